// The settings store's files: a settings file with the Progression bet system's
// 1000 steps saved and opened, and the data file's save of the main window's
// position (read afresh, one atomic commit: temporary file, fsync, rename, fsync
// of the folder).
//
// SettingsFile_Save and SettingsFile_Open should stay under 10 ms each. The real
// Progression plug-in draws a settings frame, so it runs only where the program
// has a widget application object (counter real_plugin = 1); otherwise a stand-in
// writes and reads the same keys (real_plugin = 0), which measures the host's part.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BetSystemLoader.h"
#include "CustomBetSystem.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "ProgramFolder.h"
#include "ProjFile.h"
#include "QuietProjFileHost.h"
#include "SettingsOnlyBetSystem.h"
#include "Skin.h"

namespace {

constexpr int32_t BenchSteps = 1000;  // the largest step count Progression allows

// Writes and reads what Progression keeps in a settings file, without its frame.
class TProgressionFormat final : public TSettingsOnlyBetSystem {
 public:
  void SaveSettingsToIni(TIniFile *AIni) override {
    AIni->WriteString(QStringLiteral("BetSystemVersionInfo"), QStringLiteral("BetSystemName"),
                      QStringLiteral("Progression"));
    AIni->WriteString(QStringLiteral("BetSystemVersionInfo"), QStringLiteral("BetSystemVersion"),
                      QStringLiteral("1.0"));
    AIni->WriteInteger(QStringLiteral("BetSystemData"), QStringLiteral("StepCnt"), BenchSteps);
    for (int32_t i = 1; i <= BenchSteps; ++i)
      AIni->WriteString(QStringLiteral("BetSystemData"), QStringLiteral("Step") + QString::number(i),
                        Rovcore::FloatToStr(FStakes[size_t(i - 1)]));
  }
  void LoadSettingsFromIni(TIniFile *AIni) override {
    const int32_t n = AIni->ReadInteger(QStringLiteral("BetSystemData"), QStringLiteral("StepCnt"), 0);
    FStakes.assign(size_t(std::max(n, 0)), 1.0);
    for (int32_t i = 1; i <= n; ++i)
      FStakes[size_t(i - 1)] =
          AIni->ReadFloat(QStringLiteral("BetSystemData"), QStringLiteral("Step") + QString::number(i), 1.0);
  }

 private:
  std::vector<double> FStakes = std::vector<double>(BenchSteps, 1.5);
};

// The main window as the store sees it, with plain fields.
class TBenchHost final : public TQuietProjFileHost {
 public:
  TBenchHost() {
    Main = TWndPlacement{false, false, QRect(120, 80, 537, 560), QSize(300, 300)};
    Test = TTestSettings{1000, QStringLiteral("Standard (35:1)"), QStringLiteral("Progression")};
    Screen = QRect(0, 0, 1920, 1080);
  }
  void SetPlaySettings(const TPlaySettings &ps) override { Play = ps; }
  void SetVisualSettins(const TVisualSettings &vs) override { Visual = vs; }
  void SetTestSettings(const TTestSettings &ts) override {
    Test.SeriesLength = ts.SeriesLength;
    Test.PaymentType = ts.PaymentType;
  }
  TCustomBetSystem *BetSystem() const override { return Bs; }

  TCustomBetSystem *Bs = nullptr;
  using TQuietProjFileHost::Main;
};

// A program folder of its own with the bet system loaded: the real plug-in where
// widgets can be made, else the stand-in.
class TBenchStore {
  QTemporaryDir FTemp;  // first made, last gone: everything below writes into it
  TProgramFolderOverride FFolder;
  TSkin FSkin;
  TBetSystemLoader FLoader;  // the bet systems outlive the store that calls them
  TProgressionFormat FStandIn;

 public:
  TBenchStore() : FFolder(FTemp.path()) {
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->inherits("QApplication")) {
      QDir(FTemp.path()).mkpath(QStringLiteral("BetSystems"));
      QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/BetSystems/Progression.rbs"),
                  FTemp.path() + QStringLiteral("/BetSystems/Progression.rbs"));
      if (FLoader.LoadBetSystem(QStringLiteral("Progression"), {nullptr, nullptr, &FSkin}).isEmpty())
        Host.Bs = FLoader.BetSystem();
    }
    RealPlugin = Host.Bs != nullptr;
    if (!RealPlugin) Host.Bs = &FStandIn;
    Store = std::make_unique<TProjFile>(Host);
    FileName = FTemp.path() + QStringLiteral("/bench.rv3");
    // The first save writes the stand-in's 1000 steps; opening it gives the
    // plug-in its 1000 steps too.
    TProgressionFormat format;
    TCustomBetSystem *bs = Host.Bs;
    Host.Bs = &format;
    Store->SaveAs(FileName);
    Host.Bs = bs;
    Store->OpenAs(FileName);
  }

  TBenchHost Host;
  std::unique_ptr<TProjFile> Store;
  QString FileName;
  bool RealPlugin = false;
};

void SettingsFile_Save(benchmark::State &State) {
  TBenchStore bench;
  int32_t tables = 100;
  for (auto _ : State) {
    // A changed value, so that every save really replaces the file.
    bench.Host.SetPlaySettings([&] {
      TPlaySettings ps = bench.Host.GetPlaySettings();
      ps.TablesCnt = tables = tables == 100 ? 101 : 100;
      return ps;
    }());
    bench.Store->SaveAs(bench.FileName);
  }
  State.counters["real_plugin"] = bench.RealPlugin ? 1 : 0;
  State.counters["bytes"] = double(QFile(bench.FileName).size());
}
BENCHMARK(SettingsFile_Save)->Unit(benchmark::kMillisecond);

void SettingsFile_Open(benchmark::State &State) {
  TBenchStore bench;
  for (auto _ : State) benchmark::DoNotOptimize(bench.Store->OpenAs(bench.FileName));
  State.counters["real_plugin"] = bench.RealPlugin ? 1 : 0;
}
BENCHMARK(SettingsFile_Open)->Unit(benchmark::kMillisecond);

// One close request's save of the main window's bounds into an existing data file.
void DataFile_MainWndStateSave(benchmark::State &State) {
  QTemporaryDir temp;
  TProgramFolderOverride folder(temp.path());
  TBenchHost host;
  TProjFile store(host);
  store.Open({QStringLiteral("rovanta")});
  int32_t left = 120;
  for (auto _ : State) {
    host.Main.Bounds.moveLeft(left = left == 120 ? 121 : 120);  // a real change each time
    store.MainWndStateSave();
  }
}
BENCHMARK(DataFile_MainWndStateSave)->Unit(benchmark::kMicrosecond);

}  // namespace
