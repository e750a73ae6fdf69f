// A headless million-spin simulation run: the run's own cost per spin, apart from
// the engine's and the bet system's, and the memory its per-spin arrays hold.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchBetSystems.h"
#include "PostedMessage.h"
#include "ProcessRandom.h"
#include "QuietSimHost.h"
#include "SettingsFixtures.h"
#include "Simulation.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "ZelkorView.h"

namespace {

using TClock = std::chrono::steady_clock;

// A million spins per run, and the divisor of every per-spin counter below.
constexpr int32_t SpinsInRun = 1000000;
// The seed is set again before each run, so every iteration replays the same spins.
constexpr uint32_t BenchSeed = 20261212u;

// A window that shows nothing: only the notification queue is real.
class TNullHost final : public TQuietSimHost {
 public:
  // Its Spent time is subtracted from the run's wall time, together with the engine's time.
  TFlatBetSystem Bets;
  TCustomBetSystem *BetSystem() override { return &Bets; }
  void PostForecastReady() override {
    // The forecast is handled later, when Queue.Pump drains the queue, so Run must be set before
    // Start posts anything.
    Queue.Post([this] { Run->ProcessForecast(); });
  }
};

TPlaySettings BenchPlaySettings() { return SimulationPlaySettings(); }

void SimulationRun_1M(benchmark::State &state) {
  Rovcore::ResetYieldHook();
  double runSeconds = 0, engineSeconds = 0, betSeconds = 0;
  TClock::duration engineTime{};
  size_t bytes = 0;
  for (auto _ : state) {
    TNullHost host;
    host.Play = BenchPlaySettings();
    host.Test.SeriesLength = SpinsInRun;
    Rovcore::SetRandSeed(BenchSeed);
    TSimulation run(host);
    host.Run = &run;
    // Cleared each iteration, because the run adds the engine's time into it as it goes.
    engineTime = {};
    run.SetEngineTimeCounter(&engineTime);
    const auto t0 = TClock::now();
    run.Start();
    // Pumping until the queue is empty makes runSeconds span Start through the last posted
    // forecast.
    host.Queue.Pump();
    runSeconds = std::chrono::duration<double>(TClock::now() - t0).count();
    betSeconds = std::chrono::duration<double>(host.Bets.Spent).count();
    bytes = run.PerSpinBytes();
    // Keeps the last running total live, so the run's results cannot be optimised away.
    benchmark::DoNotOptimize(run.ResultTotal(run.SpinsCnt() - 1));

    engineSeconds = std::chrono::duration<double>(engineTime).count();
  }
  // The run's own cost per spin: with 3 s in all, 1.8 s in the engine and 0.2 s in bets, (3 - 1.8
  // - 0.2) * 1e6 / 1e6 gives 1 µs.
  state.counters["run_us_per_spin"] = (runSeconds - engineSeconds - betSeconds) * 1e6 / SpinsInRun;
  state.counters["engine_us_per_spin"] = engineSeconds * 1e6 / SpinsInRun;
  state.counters["bytes_per_spin"] = double(bytes) / SpinsInRun;
  // A fixed figure for comparison with bytes_per_spin: 296 + 24 + 1 + 100 = 421 bytes.
  state.counters["payload_bytes_per_spin"] = 37 * 8 + 3 * 8 + 1 + 5 * 20;
}

}  // namespace

// A single timed iteration, reported in seconds.
BENCHMARK(SimulationRun_1M)->Iterations(1)->Unit(benchmark::kSecond);
