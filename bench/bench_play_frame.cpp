// One spin added on the play window's picker, with the default settings and the
// real engine, offscreen, after the search has found its forecast: the engine
// applies it to every table and redraws the forecast, then the window shows the
// new list line and grid and is painted. Target: PlaySpin_Defaults at most 4 ms.
// Counters: engine_ms, the time inside the engine's call (every table, the
// redraw into the grid model), and frame_ms, the window's own share (list line,
// the grid taking the model's changes, the paint).
//
// PlayFirstForecast_Defaults: from the play frame's start to the first forecast
// painted, at the defaults, with the program's yield and the search of
// EngineSearch_Defaults_AllCores (rovanta_bench: the same seed and recent
// spins), at most 1.1 x that benchmark; PlayFirstForecast_SearchOnly is that
// search on a bare engine in this program, for a comparison in one run. Counters: run_ms, the frame's Run
// (the search, the history list and the grid model filled), and show_ms, the window taking the changes and
// painted.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <chrono>

#include "ForecastGrid.h"
#include "PlayMessageBox.h"
#include "PlayStop.h"
#include "ProcessRandom.h"
#include "ProgramFolder.h"
#include "TableFinderRules.h"
#include "UiYield.h"
#include "WindowControls.h"
#include "frameHistoryPicker.h"
#include "frameTableFinder.h"
#include "frmTableFinder.h"
#include "lstHist.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr uint32_t PlaySeed = 20130203u;

class TBenchHost : public ITableFinderHost {
 public:
  void ShowMainForm() override {}
  void StopPlay() override {}
};

// A play window at the defaults whose first search has ended, its picker's spins
// timed on their way into the engine.
class TPlayBench {
 public:
  explicit TPlayBench(double &EngineSeconds) : FEngineSeconds(EngineSeconds) { Start(); }
  ~TPlayBench() { Close(); }

  TframeTableFinder &Frame() { return *Control<TframeTableFinder>(FForm, "frameTableFinder1"); }
  TframeHistoryPicker &Picker() { return *Control<TframeHistoryPicker>(Frame(), "frameHistoryPicker1"); }
  TfrmTableFinder &Form() { return *FForm; }

  // A new window and search once the play is over.
  void Restart() {
    Close();
    Start();
  }

 private:
  void Start() {
    FForm = new TfrmTableFinder(&FHost);
    FForm->resize(420, 640);
    Frame().SetVisualSettings(TVisualSettings{});
    Frame().Run(TPlaySettings{});
    TframeHistoryPicker *picker = &Picker();
    const TOnNewSpin inner = picker->OnNewSpin;
    picker->OnNewSpin = [this, inner](uint8_t N) {
      const TClock::time_point start = TClock::now();
      inner(N);
      FEngineSeconds += std::chrono::duration<double>(TClock::now() - start).count();
    };
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void Close() {
    if (!FForm) return;
    FForm->StopEngine();
    // The spins added are not saved.
    const TPlayBoxSinkOverride no([](const TPlayBoxRequest &) { return false; });
    delete FForm.data();
  }

  TBenchHost FHost;
  QPointer<TfrmTableFinder> FForm;
  double &FEngineSeconds;
};

void PlaySpin_Defaults(benchmark::State &State) {
  QTemporaryDir temp;
  const TProgramFolderOverride folder(temp.path());
  QDir().mkpath(temp.path() + QStringLiteral("/history"));
  Rovcore::InstallThrottledEventLoopYield();
  Rovcore::SetRandSeed(PlaySeed);
  double engineSeconds = 0;
  double totalSeconds = 0;
  {
    TPlayBench play(engineSeconds);
    int32_t spin = 0;
    for (auto _ : State) {
      if (GridStateOf(play.Frame().GridModel()) != TGridState::Forecast) {
        State.PauseTiming();
        play.Restart();
        State.ResumeTiming();
      }
      const double engineBefore = engineSeconds;
      const TClock::time_point start = TClock::now();
      play.Picker().AddSpin(uint8_t(spin));
      QCoreApplication::processEvents();  // the grid and the list take their changes
      // What a spin changes, painted now rather than whenever the window system
      // asks: the grid and the list.
      Control<TForecastGrid>(play.Frame(), "sgForecast")->viewport()->repaint();
      play.Picker().lstHistory()->viewport()->repaint();
      totalSeconds += std::chrono::duration<double>(TClock::now() - start).count();
      benchmark::DoNotOptimize(engineSeconds - engineBefore);
      spin = (spin + 13) % 37;
    }
  }
  Rovcore::ResetYieldHook();
  const double n = double(State.iterations());
  State.counters["engine_ms"] = engineSeconds / n * 1e3;
  State.counters["frame_ms"] = (totalSeconds - engineSeconds) / n * 1e3;
}
BENCHMARK(PlaySpin_Defaults)->Unit(benchmark::kMillisecond);

// The recent spins and the seed of EngineSearch_Defaults_AllCores.
constexpr uint32_t SearchSeed = 1u;
const uint8_t RecentSpins[] = {17, 34, 6, 27, 13, 36, 11, 30, 0, 5};

void PlayFirstForecast_Defaults(benchmark::State &State) {
  QTemporaryDir temp;
  const TProgramFolderOverride folder(temp.path());
  QDir().mkpath(temp.path() + QStringLiteral("/history"));
  Rovcore::InstallThrottledEventLoopYield();
  int32_t attempts = 0;
  double runSeconds = 0, showSeconds = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TBenchHost host;
    QPointer<TfrmTableFinder> form = new TfrmTableFinder(&host);
    form->resize(420, 640);
    form->show();
    TframeTableFinder &frame = *Control<TframeTableFinder>(form, "frameTableFinder1");
    frame.SetVisualSettings(TVisualSettings{});
    frame.ZelkorCalc()->SetHistorySource([](int32_t Count, const QString &, THistory &Spins) {
      const int32_t n = std::min<int32_t>(Count, int32_t(std::size(RecentSpins)));
      Spins.assign(std::end(RecentSpins) - n, std::end(RecentSpins));
      return n;
    });
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    Rovcore::SetRandSeed(SearchSeed);
    State.ResumeTiming();

    const TClock::time_point start = TClock::now();
    frame.Run(TPlaySettings{});
    const TClock::time_point ran = TClock::now();
    QCoreApplication::processEvents();  // the grid and the list take their changes
    form->repaint();
    runSeconds += std::chrono::duration<double>(ran - start).count();
    showSeconds += std::chrono::duration<double>(TClock::now() - ran).count();

    State.PauseTiming();
    if (GridStateOf(frame.GridModel()) != TGridState::Forecast) std::abort();
    attempts = frame.ZelkorCalc()->AttemptCount();
    frame.ZelkorCalc()->SetIsRunning(false);
    delete form.data();
    State.ResumeTiming();
  }
  Rovcore::ResetYieldHook();
  const double n = double(std::max<int64_t>(State.iterations(), 1));
  State.counters["attempts"] = double(attempts);
  State.counters["run_ms"] = runSeconds / n * 1e3;
  State.counters["show_ms"] = showSeconds / n * 1e3;
}
BENCHMARK(PlayFirstForecast_Defaults)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void PlayFirstForecast_SearchOnly(benchmark::State &State) {
  Rovcore::InstallThrottledEventLoopYield();
  int32_t attempts = 0;
  for (auto _ : State) {
    TZelkorCalc engine;
    engine.SetMode(mcmTest);
    engine.SetPlaySettings(TPlaySettings{});
    engine.SetHistorySource([](int32_t Count, const QString &, THistory &Spins) {
      const int32_t n = std::min<int32_t>(Count, int32_t(std::size(RecentSpins)));
      Spins.assign(std::end(RecentSpins) - n, std::end(RecentSpins));
      return n;
    });
    Rovcore::SetRandSeed(SearchSeed);
    engine.Start();
    attempts = engine.AttemptCount();
  }
  Rovcore::ResetYieldHook();
  State.counters["attempts"] = double(attempts);
}
BENCHMARK(PlayFirstForecast_SearchOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
