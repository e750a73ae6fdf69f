// Bet-system libraries that keep settings in the host's settings file: one
// section named after the library with the keys "Steps" and "Kind". The kind
// "IniThrowSave" writes its two keys and then fails. What the library sees goes
// into the application object's property "testbs.log" as "<name>:<event>;".

#include <QCoreApplication>
#include <QVariant>
#include <stdexcept>

#include "CustomBetSystem.h"
#include "IniFile.h"
#include "SettingsOnlyBetSystem.h"

namespace {

void Log(const QString &Event) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return;
  const QString entry = QStringLiteral(TEST_BS_NAME ":") + Event + QLatin1Char(';');
  app->setProperty("testbs.log", app->property("testbs.log").toString() + entry);
}

class TIniBetSystem final : public TSettingsOnlyBetSystem {
 public:
  ~TIniBetSystem() override { Log(QStringLiteral("destroy")); }
  void SaveSettingsToIni(TIniFile *AIni) override {
    Log(QStringLiteral("save"));
    AIni->WriteInteger(QStringLiteral(TEST_BS_NAME), QStringLiteral("Steps"), FSteps);
    AIni->WriteString(QStringLiteral(TEST_BS_NAME), QStringLiteral("Kind"), QStringLiteral(TEST_BS_NAME));
#ifdef TEST_BS_THROW_SAVE
    throw std::runtime_error("SaveSettingsToIni failed");
#endif
  }
  void LoadSettingsFromIni(TIniFile *AIni) override {
    FSteps = AIni->ReadInteger(QStringLiteral(TEST_BS_NAME), QStringLiteral("Steps"), FSteps);
    Log(QStringLiteral("load=") + QString::number(FSteps));
  }

 private:
  int32_t FSteps = 36;
};

TCustomBetSystem *BetSystemRef = nullptr;

}  // namespace

ROV_PLUGIN_EXPORT int32_t BetSystemVersion() { return 3000; }

ROV_PLUGIN_EXPORT void InitDll(QCoreApplication *, QScreen *) {}

ROV_PLUGIN_EXPORT void *GetBetSystem() {
  Log(QStringLiteral("get"));
  BetSystemRef = new TIniBetSystem;
  return &BetSystemRef;
}
