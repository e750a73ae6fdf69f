// The program's start to its main window: the windows, the settings store, a
// settings file naming Progression, the plug-in loaded, 2,000 history files
// listed, the responsible-gambling window answered at once, and the main window
// painted. Startup_ToMainWindow should stay under 100 ms warm; the counter
// cold_ms is the first start in the process (fonts, styles and the plug-in
// loaded for the first time).

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "History.h"
#include "HtmlButton.h"
#include "ProgramFolder.h"
#include "RovantaApplication.h"
#include "Startup.h"
#include "WindowControls.h"
#include "frmMain.h"
#include "frmRespGambling.h"

namespace {

void WriteFile(const QString &Path, const QByteArray &Bytes) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size()) std::abort();
}

// One start as the user makes it: consent at once, then the main window closed
// as soon as it has painted. Returns the time from the start to the painted
// main window; the close (which saves the data file) is not counted.
double StartOnceMs(const QString &SettingsFile) {
  using TClock = std::chrono::steady_clock;
  TClock::time_point painted;
  TStartupHooks hooks;
  hooks.RespGamblingShown = [](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnOK")->click(); };
  hooks.LoopStarted = [&painted] {
    frmMain->repaint();
    painted = TClock::now();
    frmMain->close();
  };
  const TClock::time_point start = TClock::now();
  if (RunRovanta(*TRovantaApplication::Instance(), {QStringLiteral("Rovanta"), SettingsFile}, hooks) != 0)
    std::abort();
  return std::chrono::duration<double, std::milli>(painted - start).count();
}

void Startup_ToMainWindow(benchmark::State &State) {
  QTemporaryDir dir;
  TProgramFolderOverride program(dir.path() + QLatin1Char('/'));
  QDir(dir.path()).mkpath(QStringLiteral("BetSystems"));
  if (!QFile::copy(QStringLiteral(ROVANTA_PROGRESSION_PLUGIN),
                   dir.path() + QStringLiteral("/BetSystems/Progression.rbs")))
    std::abort();
  QDir().mkpath(HistoryFolder());
  const QDateTime start(QDate(2026, 1, 1), QTime(0, 0, 0));
  for (int i = 0; i < 2000; ++i)
    WriteFile(HistoryFolder() + HistoryFileNameAt(start.addSecs(qint64(i) * 61)), "\x07\x11");
  const QString settings = dir.path() + QStringLiteral("/bench.rv3");
  WriteFile(settings,
            "[PLAYSETTINGS]\r\nTablesCnt=1000\r\n[TESTSETTINGS]\r\nSeriesLength=100\r\n"
            "PaymentType=Standard (35:1)\r\nBetSystem=Progression\r\n");

  const double cold = StartOnceMs(settings);
  for (auto _ : State) State.SetIterationTime(StartOnceMs(settings) / 1000.0);
  State.counters["cold_ms"] = cold;
}
BENCHMARK(Startup_ToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
