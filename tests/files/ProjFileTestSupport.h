#pragma once

// A stand-in for the main window as the settings store sees it: plain fields, a
// log of what the store asked for, and bet systems that live in the test itself.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

#include "CustomBetSystem.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ProjFile.h"
#include "SettingsOnlyBetSystem.h"

// A bet system whose settings are one section named after it. Save writes
// "Steps" and "Stake"; Save can be told to throw after those two keys.
class TFakeBetSystem final : public TSettingsOnlyBetSystem {
 public:
  explicit TFakeBetSystem(QString Name, QStringList *Log) : FName(std::move(Name)), FLog(Log) {}
  ~TFakeBetSystem() override { Note(QStringLiteral("destroy")); }
  void SaveSettingsToIni(TIniFile *AIni) override {
    Note(QStringLiteral("save"));
    AIni->WriteInteger(FName, QStringLiteral("Steps"), Steps);
    AIni->WriteString(FName, QStringLiteral("Stake"), QStringLiteral("2.5"));
    if (ThrowOnSave) throw std::runtime_error("SaveSettingsToIni failed");
  }
  void LoadSettingsFromIni(TIniFile *AIni) override {
    LoadedFrom = AIni->FileName();
    LoadedSections = AIni->SectionExists(QStringLiteral("PLAYSETTINGS"));
    Steps = AIni->ReadInteger(FName, QStringLiteral("Steps"), Steps);
    Note(QStringLiteral("load"));
    if (ThrowOnLoad) throw std::runtime_error("LoadSettingsFromIni failed");
  }

  int32_t Steps = 36;
  bool ThrowOnSave = false;
  bool ThrowOnLoad = false;
  QString LoadedFrom = QStringLiteral("(never)");
  bool LoadedSections = false;

 private:
  void Note(const QString &Event) {
    if (FLog) FLog->append(FName + QLatin1Char(':') + Event);
  }
  QString FName;
  QStringList *FLog;
};

class TStandInHost : public IProjFileHost {
 public:
  // --- Pages: the records as they were set; selecting a listed bet system that
  // differs from the chosen one unloads the chosen one and "loads" the other.
  TPlaySettings GetPlaySettings() const override { return Play; }
  void SetPlaySettings(const TPlaySettings &ps) override { Play = ps; }
  TVisualSettings GetVisualSettings() const override { return Visual; }
  void SetVisualSettins(const TVisualSettings &vs) override { Visual = vs; }
  TTestSettings GetTestSettings() const override { return Test; }
  void SetTestSettings(const TTestSettings &ts) override {
    Test.SeriesLength = ts.SeriesLength;
    Test.PaymentType = ts.PaymentType;
    if (ts.BetSystem == Test.BetSystem || !BetSystemItems.contains(ts.BetSystem)) return;
    Test.BetSystem = ts.BetSystem;
    Bs.reset();
    Log << QStringLiteral("select:") + ts.BetSystem;
    if (ts.BetSystem.startsWith(QLatin1String("Broken"))) return;  // a plug-in that fails to load
    Bs = std::make_unique<TFakeBetSystem>(ts.BetSystem, &Log);
  }
  TCustomBetSystem *BetSystem() const override { return Bs.get(); }
  TFakeBetSystem *Fake() const { return Bs.get(); }
  bool SimulatorShowing() const override { return Simulator; }
  bool IsBetSystemItem(const QString &Name) const override { return BetSystemItems.contains(Name); }
  void RedrawHistoryPicker() override { Log << QStringLiteral("redrawHP"); }
  void RedrawForecastTable() override { Log << QStringLiteral("redrawFT"); }

  void SetHistFileItems(const QStringList &Items) override {
    HistFileItems = Items;
    HistFileIndex = -1;
  }
  void SelectHistFile(int32_t Index) override { HistFileIndex = Index; }
  void SetBetSystemItems(const QStringList &Items) override { BetSystemItems = Items; }
  void SetPaymentTypeItems(const QStringList &Items) override { PaymentTypeItems = Items; }
  void btnHistReloadClick() override { Log << QStringLiteral("histReload"); }
  void ShowSettingsFileName(const QString &FileName) override {
    Title = FileName.isEmpty() ? QStringLiteral("DEFAULT") : FileName;
  }

  TWndPlacement MainWndPlacement() const override { return Main; }
  void SetMainWndMaximized() override { Log << QStringLiteral("maximize"); }
  void SetMainWndBounds(const TWndBounds &Bounds) override {
    MainSet.push_back(Bounds);
    Main.Bounds = Bounds.Over(Main.Bounds);
  }
  bool PlayWndPlacement(TWndPlacement &Placement) const override {
    if (!HasPlay) return false;
    Placement = Play_;
    return true;
  }
  void SetPlayWndBounds(const TWndBounds &Bounds) override {
    PlaySet.push_back(Bounds);
    Play_.Bounds = Bounds.Over(Play_.Bounds);
  }
  QList<QRect> AvailableScreens() const override { return Screens; }

  bool ExecuteFileDialog(const TFileDialogOptions &Dialog, QString &FileName) override {
    Dialogs.push_back(Dialog);
    if (DialogAnswer.isEmpty()) return false;
    FileName = DialogAnswer;
    return true;
  }
  void ShowWarning(const QString &Text) override { Warnings << Text; }

  QStringList Log;  // first, so that it outlives the bet system that writes to it
  TPlaySettings Play;
  TVisualSettings Visual;
  TTestSettings Test;
  std::unique_ptr<TFakeBetSystem> Bs;
  bool Simulator = false;
  QStringList HistFileItems, BetSystemItems, PaymentTypeItems;
  int32_t HistFileIndex = -2;
  QString Title;
  TWndPlacement Main{false, false, QRect(50, 40, 521, 560), QSize(200, 150)};
  std::vector<TWndBounds> MainSet;
  bool HasPlay = false;
  TWndPlacement Play_{false, false, QRect(30, 30, 600, 400), QSize(100, 100)};
  std::vector<TWndBounds> PlaySet;
  QList<QRect> Screens{QRect(0, 0, 1280, 1024)};
  std::vector<TFileDialogOptions> Dialogs;
  QString DialogAnswer;
  QStringList Warnings;
};

// A temporary program folder (with "BetSystems") for one test.
class ProjFileTest : public ::testing::Test {
 protected:
  ProjFileTest() : FOverride(FTemp.path()) { QDir(FTemp.path()).mkpath(QStringLiteral("BetSystems")); }

  QString Root() const { return FTemp.path() + QLatin1Char('/'); }
  QString DataFile() const { return Root() + QStringLiteral("rv.dat"); }

  static QByteArray Read(const QString &FileName) { return ReadFileBytes(FileName); }
  static void Write(const QString &FileName, const QByteArray &Bytes) { WriteFileBytes(FileName, Bytes); }
  static QByteArray Fixture(const char *Name) {
    return Read(QStringLiteral(ROVANTA_TEST_DATA "/settings/") + QLatin1String(Name));
  }
  // Lines joined with the line end that new INI files get.
  static QByteArray Crlf(std::initializer_list<const char *> Lines) {
    QByteArray out;
    for (const char *line : Lines) out += QByteArray(line) + "\r\n";
    return out;
  }

  QTemporaryDir FTemp;
  TProgramFolderOverride FOverride;
};
