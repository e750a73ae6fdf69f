// A test-mode run at every default setting with the real Progression plug-in at
// its defaults: 1,000 spins, a new search whenever the run asks for one, from a
// fixed seed. SimulationRun_Defaults_1000_AllCores should take at most 0.15 x
// SimulationRun_Defaults_1000_1Thread, the same run with the searches'
// attempts on one worker. Counters: spins_per_s, searches and attempts (failed
// attempts over all searches). The first 100 spins of the same run
// (SimulationRun_Defaults_100_*) make a comparison short enough to repeat.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLibrary>
#include <QWidget>
#include <chrono>
#include <memory>

#include "CustomBetSystem.h"
#include "PluginEntries.h"
#include "PostedMessage.h"
#include "ProcessRandom.h"
#include "QuietSimHost.h"
#include "Simulation.h"
#include "Skin.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "ZelkorView.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr uint32_t RunSeed = 20261212u;

// A window that shows nothing: the notification queue is real, and every
// search's end is counted with the attempts it took.
class TDefaultsHost final : public TQuietSimHost {
 public:
  TCustomBetSystem *Bets = nullptr;
  int64_t Searches = 0, Attempts = 0;
  TCustomBetSystem *BetSystem() override { return Bets; }
  void PostForecastReady() override {
    if (Run->Engine().SpinsCnt() == int32_t(Run->Engine().History().size())) {
      ++Searches;
      Attempts += Run->Engine().AttemptCount();
    }
    Queue.Post([this] { Run->ProcessForecast(); });
  }
};

// The plug-in, loaded as the host loads it, with its settings at their defaults.
class TProgressionPlugin {
 public:
  TProgressionPlugin() : FLib(QStringLiteral(ROVANTA_PROGRESSION_PLUGIN)) {
    TPluginEntries entries;
    if (!LoadPlugin(FLib, entries).empty()) std::abort();
    entries.Init(QCoreApplication::instance(), nullptr);
    FBets = entries.NewBetSystem();
    FBets->SetConnectSettings({&FSettings, &FRuntime, &FSkin});
    FBets->DrawSettings(false);
    FBets->DrawSettings(true);
  }
  ~TProgressionPlugin() {
    FBets->FreeSettings(true);
    FBets->FreeSettings(false);
    FBets.reset();
  }
  TCustomBetSystem *Bets() const { return FBets.get(); }

 private:
  QLibrary FLib;
  QWidget FSettings, FRuntime;
  TSkin FSkin;
  std::unique_ptr<TCustomBetSystem> FBets;
};

void RunDefaults(benchmark::State &State, int32_t Threads, int32_t Spins) {
  TProgressionPlugin plugin;
  Rovcore::InstallThrottledEventLoopYield();
  double seconds = 0;
  int64_t searches = 0, attempts = 0;
  for (auto _ : State) {
    TDefaultsHost host;
    host.Bets = plugin.Bets();
    host.Test.SeriesLength = Spins;
    Rovcore::SetRandSeed(RunSeed);
    TSimulation run(host);
    host.Run = &run;
    run.Engine().SetThreadCount(Threads);
    run.Engine().SetGroupsOnOneThread(true);
    const auto t0 = TClock::now();
    run.Start();
    host.Queue.Pump();
    seconds = std::chrono::duration<double>(TClock::now() - t0).count();
    if (run.SpinsCnt() != Spins) std::abort();
    searches = host.Searches;
    attempts = host.Attempts;
    benchmark::DoNotOptimize(run.ResultTotal(run.SpinsCnt() - 1));
  }
  Rovcore::ResetYieldHook();
  State.counters["spins_per_s"] = Spins / std::max(seconds, 1e-9);
  State.counters["searches"] = double(searches);
  State.counters["attempts"] = double(attempts);
}

void SimulationRun_Defaults_1000_1Thread(benchmark::State &State) { RunDefaults(State, 1, 1000); }
BENCHMARK(SimulationRun_Defaults_1000_1Thread)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void SimulationRun_Defaults_1000_AllCores(benchmark::State &State) { RunDefaults(State, 0, 1000); }
BENCHMARK(SimulationRun_Defaults_1000_AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void SimulationRun_Defaults_100_1Thread(benchmark::State &State) { RunDefaults(State, 1, 100); }
BENCHMARK(SimulationRun_Defaults_100_1Thread)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void SimulationRun_Defaults_100_AllCores(benchmark::State &State) { RunDefaults(State, 0, 100); }
BENCHMARK(SimulationRun_Defaults_100_AllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
