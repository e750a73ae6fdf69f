// One bet-system library per way a plug-in can be right or wrong; the build picks
// the way with compile definitions. Everything the library sees is appended to the
// application object's property "testbs.log", which outlives the library, as
// "<name>:<event>;".

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QVariant>
#include <stdexcept>

#include "CustomBetSystem.h"

namespace {

void Log(const char *Event) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return;
  const QString entry = QStringLiteral(TEST_BS_NAME ":") + QLatin1String(Event) + QLatin1Char(';');
  app->setProperty("testbs.log", app->property("testbs.log").toString() + entry);
}

// Logs when the library itself is unloaded, so a test sees that the object went first.
struct TLibraryLife {
  ~TLibraryLife() { Log("unload"); }
} LibraryLife;

class TTestBetSystem final : public TCustomBetSystem {
 public:
  ~TTestBetSystem() override {
    delete FFrame;
    Log("destroy");
  }
  void DrawSettings(bool RunTime) override {
    Log(RunTime ? "draw1" : "draw0");
#ifdef TEST_BS_THROW_DRAW
    throw std::runtime_error("DrawSettings failed");
#endif
    QWidget *container = RunTime ? ConnectSettings().ContainerRunTime : ConnectSettings().ContainerSettings;
    if (RunTime || !container) return;
    FFrame = new QLabel(QStringLiteral(TEST_BS_NAME), container);
    FFrame->setObjectName(QStringLiteral("frame" TEST_BS_NAME));
    if (container->layout()) container->layout()->addWidget(FFrame);
  }
  void FreeSettings(bool RunTime) override { Log(RunTime ? "free1" : "free0"); }
  void Start() override {}
  TBets ProcessForecast(const TForecast &) override { return EMPTY_BET; }
  TContinuedActions ProcessSpinResults(uint8_t, double) override { return cactUseCurrentForecast; }
  void SaveSettingsToIni(TIniFile *) override {}
  void LoadSettingsFromIni(TIniFile *) override {}

 private:
  QLabel *FFrame = nullptr;
};

[[maybe_unused]] TCustomBetSystem *BetSystemRef = nullptr;

}  // namespace

#ifndef TEST_BS_NO_VERSION
ROV_PLUGIN_EXPORT int32_t BetSystemVersion() {
  Log("version");
  return TEST_BS_VERSION;
}
#endif

#ifdef TEST_BS_UNRESOLVED
extern "C" void RovTestFunctionNoLibraryHas();
#endif

#ifndef TEST_BS_NO_INIT
ROV_PLUGIN_EXPORT void InitDll(QCoreApplication *Appl, QScreen *) {
  Log(Appl == QCoreApplication::instance() ? "init" : "init-wrong-app");
#ifdef TEST_BS_UNRESOLVED
  RovTestFunctionNoLibraryHas();
#endif
#ifdef TEST_BS_THROW_INIT
  throw std::runtime_error("InitDll failed");
#endif
}
#endif

#ifndef TEST_BS_NO_GET
ROV_PLUGIN_EXPORT void *GetBetSystem() {
  Log("get");
#if defined(TEST_BS_THROW_GET)
  throw std::runtime_error("GetBetSystem failed");
#elif defined(TEST_BS_NULL_GET)
  return nullptr;
#elif defined(TEST_BS_NULL_REF)
  BetSystemRef = nullptr;
  return &BetSystemRef;
#else
  BetSystemRef = new TTestBetSystem;
  return &BetSystemRef;
#endif
}
#endif
