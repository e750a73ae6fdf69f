// One spin added on the play window's picker, with the default settings and the
// real engine, offscreen, after the search has found its forecast: the engine
// applies it to every table and redraws the forecast, then the window shows the
// new list line and grid and is painted. Target: PlaySpin_Defaults at most 4 ms.
// Counters: engine_ms, the time inside the engine's call (every table, the
// redraw into the grid model), and frame_ms, the window's own share (list line,
// the grid taking the model's changes, the paint).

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

  TframeTableFinder &Frame() { return *FForm->frameTableFinder1; }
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
    TframeHistoryPicker *picker = Frame().frameHistoryPicker1;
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
    Frame().ZelkorCalc()->SetIsRunning(false);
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
      play.Frame().frameHistoryPicker1->AddSpin(uint8_t(spin));
      QCoreApplication::processEvents();  // the grid and the list take their changes
      // What a spin changes, painted now rather than whenever the window system
      // asks: the grid and the list.
      play.Frame().sgForecast->viewport()->repaint();
      play.Frame().frameHistoryPicker1->lstHistory()->viewport()->repaint();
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

}  // namespace
