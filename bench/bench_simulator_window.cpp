// The simulator window under load, offscreen: a 100,000-spin run through the
// real window, grid and chart; switching a full page of results; the export of
// a million spins against the plain cost of writing the same bytes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "AtomicFile.h"
#include "BenchBetSystems.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "ProcessRandom.h"
#include "ResultsExport.h"
#include "RovantaApplication.h"
#include "SettingsFixtures.h"
#include "SettingsSource.h"
#include "Simulation.h"
#include "UiYield.h"
#include "WindowControls.h"
#include "frmSimulator.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int32_t WindowRunSpins = 100000;
constexpr int32_t ExportSpins = 1000000;
constexpr uint32_t BenchSeed = 20261212u;

double Seconds(TClock::duration D) { return std::chrono::duration<double>(D).count(); }

// The main window's pages with fast engine settings.
class TBenchSettings final : public ISettingsSource {
 public:
  TFlatBetSystem Bets;
  TPlaySettings GetPlaySettings() const override { return SimulationPlaySettings(); }
  TTestSettings GetTestSettings() const override { return {}; }
  TCustomBetSystem *BetSystem() const override { return const_cast<TFlatBetSystem *>(&Bets); }
  QList<TParamGroup> ForecastParams() const override { return {}; }
  TTestSettingsView TestSettingsView() const override {
    TTestSettingsView v;
    v.SpinsInTest = WindowRunSpins;
    v.BetSystem = QStringLiteral("Flat");
    v.PaymentTypes = {QStringLiteral("Standard (35:1)"), QStringLiteral("Without House Edge (36:1)")};
    v.PaymentTypeIndex = 0;
    return v;
  }
};

// A shown window that has run Spins spins through the program's event loop.
struct TWindowRun {
  TBenchSettings settings;
  TfrmSimulator window{settings};
  TClock::duration engineTime{};
  double runSeconds = 0;

  explicit TWindowRun(int32_t Spins, TSimulatorTab Watched = tabResults) {
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 900);
    window.show();
    window.UpdateView();
    Control<QComboBox>(window, "cbxRNG")->setCurrentText(QStringLiteral("Simple RNG"));
    Control<TNumEdit>(window, "edtSpinsInTest")->SetValue(Spins);
    window.SetEngineTimeCounter(&engineTime);
    // Every tab painted once first: fonts, glyphs and styles are loaded before
    // the clock starts, as in a program that has been shown for a while.
    for (int tab : {tabResults, tabCharts, tabSettings}) {
      Control<QTabWidget>(window, "pages")->setCurrentIndex(tab);
      window.repaint();
      QCoreApplication::processEvents();
    }
    Rovcore::SetRandSeed(BenchSeed);
    Rovcore::InstallThrottledEventLoopYield();
    QEventLoop loop;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
      if (window.Simulation() && window.Simulation()->LastSpin() + 1 >= Spins) loop.quit();
    });
    done.start(5);
    const auto t0 = TClock::now();
    window.btnStartClick();
    window.ShowTab(Watched);  // START brings "Results" to the front; the user may look elsewhere
    loop.exec();
    window.FlushDisplay();
    window.repaint();
    runSeconds = Seconds(TClock::now() - t0);
    Rovcore::ResetYieldHook();
  }
};

void RunInWindow(benchmark::State &state, TSimulatorTab Watched) {
  double ui = 0, engine = 0, bets = 0, total = 0;
  for (auto _ : state) {
    TWindowRun run(WindowRunSpins, Watched);
    total = run.runSeconds;
    engine = Seconds(run.engineTime);
    bets = Seconds(run.settings.Bets.Spent);
    ui = total - engine - bets;
    benchmark::DoNotOptimize(run.window.Simulation()->ResultTotal(WindowRunSpins - 1));
  }
  state.counters["ui_us_per_spin"] = ui * 1e6 / WindowRunSpins;
  state.counters["engine_us_per_spin"] = engine * 1e6 / WindowRunSpins;
  state.counters["total_us_per_spin"] = total * 1e6 / WindowRunSpins;
}

// The run watched on the results grid, as START leaves it.
void SimulatorWindow_Run_100k(benchmark::State &state) { RunInWindow(state, tabResults); }
BENCHMARK(SimulatorWindow_Run_100k)->Iterations(1)->Unit(benchmark::kSecond);

// The same run watched on the chart, which then redraws at the screen's pace.
void SimulatorWindow_Run_100k_Chart(benchmark::State &state) { RunInWindow(state, tabCharts); }
BENCHMARK(SimulatorWindow_Run_100k_Chart)->Iterations(1)->Unit(benchmark::kSecond);

// Page 1 and page 2 in turn, each a full page of 1000 rows, painted at once.
void ResultsPage_Switch(benchmark::State &state) {
  TWindowRun run(3000);
  Control<QTabWidget>(run.window, "pages")->setCurrentIndex(tabResults);
  QCoreApplication::processEvents();
  bool forward = true;
  for (auto _ : state) {
    (forward ? Control<QPushButton>(run.window, "btnResNextPage")
             : Control<QPushButton>(run.window, "btnResPrevPage"))
        ->click();
    Control<QTableView>(run.window, "grdRes")->viewport()->repaint();
    forward = !forward;
  }
}
BENCHMARK(ResultsPage_Switch)->Unit(benchmark::kMillisecond);

// A million spins with progression-like stakes: a few numbers staked per spin,
// stakes and results of a handful of values, a running total of many.
struct TExportData {
  std::vector<uint8_t> spins;
  std::vector<TBets> bets;
  std::vector<double> totalBets, results, totals;
  TExportData() {
    Rovcore::SetRandSeed(BenchSeed);
    spins.resize(ExportSpins);
    bets.assign(ExportSpins, EMPTY_BET);
    totalBets.resize(ExportSpins);
    results.resize(ExportSpins);
    totals.resize(ExportSpins);
    double running = 0;
    int32_t step = 0;
    for (int32_t s = 0; s < ExportSpins; ++s) {
      const double stake = double(1 << step) * 0.5;
      double total = 0;
      for (int k = 0; k < 5; ++k) {
        const int n = Rovcore::Random(37);
        bets[size_t(s)][size_t(n)] = stake;
      }
      for (double b : bets[size_t(s)]) total += b;
      spins[size_t(s)] = uint8_t(Rovcore::Random(37));
      const double result = 36 * bets[size_t(s)][spins[size_t(s)]] - total;
      step = result > 0 ? 0 : (step + 1) % 6;
      running += result;
      totalBets[size_t(s)] = total;
      results[size_t(s)] = result;
      totals[size_t(s)] = running;
    }
  }
  TResultsArrays View() const {
    return {ExportSpins, spins.data(), bets.data(), totalBets.data(), results.data(), totals.data()};
  }
};

void Export_1M(benchmark::State &state) {
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  const TExportData data;
  QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/export-bench-XXXXXX"));
  const QString name = dir.filePath(QStringLiteral("export.csv"));
  double exportSeconds = 0, plainSeconds = 0;
  int64_t bytes = 0;
  // The floor: the same number of bytes in one write, through the same
  // temporary file, sync and rename. Every timed write starts with the disk's
  // earlier work done (sync), so that none pays for another's pages.
  auto plainWrite = [&](int64_t Bytes) {
    const QByteArray plain(Bytes, 'x');
    ::sync();
    const auto t0 = TClock::now();
    Rovcore::WriteFileAtomic(name, plain);
    const double seconds = Seconds(TClock::now() - t0);
    QFile::remove(name);
    return seconds;
  };
  for (auto _ : state) {
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
    const auto t0 = TClock::now();
    ExportResults(data.View(), name);
    exportSeconds = Seconds(TClock::now() - t0);
    bytes = QFileInfo(name).size();
    QFile::remove(name);
    state.PauseTiming();
    plainSeconds = std::min(plainWrite(bytes), plainWrite(bytes));
    state.ResumeTiming();
  }
  // The export's own work apart from the disk: the processor time of the same
  // export into a device that drops what it is given.
  class TDropDevice final : public QIODevice {
   public:
    TDropDevice() { open(WriteOnly | Unbuffered); }

   protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 Size) override { return Size; }
  };
  Rovcore::SetAtomicFileSinkHook(
      [](QIODevice *) -> std::unique_ptr<QIODevice> { return std::make_unique<TDropDevice>(); });
  timespec c0{}, c1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  ExportResults(data.View(), name);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  const double formatSeconds = double(c1.tv_sec - c0.tv_sec) + double(c1.tv_nsec - c0.tv_nsec) * 1e-9;
  Rovcore::SetAtomicFileSinkHook({});
  QFile::remove(name);
  state.counters["format_cpu_s"] = formatSeconds;
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.counters["export_s"] = exportSeconds;
  state.counters["plain_write_s"] = plainSeconds;
  state.counters["ratio"] = exportSeconds / plainSeconds;
}
BENCHMARK(Export_1M)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv) {
  // Widgets without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's own application object: the start-up benchmark runs the program.
  TRovantaApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
