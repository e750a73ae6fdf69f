// The forecast engine's attempt against the serial generator chain it replaces.
// Compare by name in one run, best of five repetitions each
// (--benchmark_repetitions=5; the machine is shared):
// - EngineAttempt_Defaults, one attempt of a search as a worker runs it (only
//   as far as its outcome needs), at most 0.12 x SerialChainBound_Defaults;
// - EngineReplay_Defaults, the whole replay and ranking of one attempt on one
//   thread (what a successful attempt costs), at least 20 x faster than
//   EngineReplay_Defaults_LiteralYield, the same with a real event-loop pass at
//   every yield;
// - on every core, EngineAttempt_Defaults_AllCores and EngineAttempt_Max_AllCores
//   (one attempt's tables split) at most 0.3 x EngineReplay_Defaults and
//   EngineAttempt_Max, with the yield's share (counter yield_share) under 1 %;
// - EngineSearch_Defaults_AllCores, a whole search at the defaults (attempts
//   side by side), at most 0.15 x EngineSearch_Defaults_1Thread, the same
//   search with its attempts on one worker; the counter attempts is its
//   failed attempts.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "AttemptScan.h"
#include "LcgJump.h"
#include "ProcessRandom.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "ZelkorCalcProbe.h"

namespace {

constexpr uint32_t BenchSeed = 20240601u;

// One attempt of a search, as the search loop runs it, on an engine whose
// history and tables are prepared once.
void RecentSpins(TZelkorCalc &Engine) {
  Engine.SetHistorySource([](int32_t Count, const QString &, THistory &Spins) {
    static const uint8_t recent[] = {17, 34, 6, 27, 13, 36, 11, 30, 0, 5};
    const int32_t n = std::min<int32_t>(Count, int32_t(std::size(recent)));
    Spins.assign(std::end(recent) - n, std::end(recent));
    return n;
  });
}

// An engine whose history and tables are prepared once. Threads: 1 for the
// GUI thread alone, 0 for every core.
struct TBenchEngine {
  TZelkorCalc Engine;
  TBenchEngine(const TPlaySettings &Settings, int32_t Threads) : Engine(Threads) {
    Engine.SetMode(mcmTest);
    Engine.SetPlaySettings(Settings);
    RecentSpins(Engine);
    Probe(Engine).Prepare();
    Engine.SetIsRunning(true);
  }
  TAttemptShape AttemptShape() { return Probe(Engine).AttemptShape(); }
  // One attempt as the workers of a search run it, from Seed; returns the
  // outcome and the tables it played.
  TAttemptOutcome ScanAttempt(TAttemptScan &Scan, uint32_t Seed, int64_t &Updates) {
    const TAttemptOutcome outcome = Scan.Run(
        AttemptShape(), Seed, [](const void *) { return false; }, nullptr);
    Updates += Scan.Updates();
    return outcome;
  }
  // One attempt as the search loop runs it: what its success test adds up.
  int64_t RunAttempt() {
    TZelkorCalcProbe probe = Probe(Engine);
    probe.Attempt();
    probe.SortTables();
    return probe.BestTablesUnplayed();
  }
};

// Generator draws of one attempt: the virtual spins, then every table's start
// draw and 37 shuffle draws at the reset and after every spin.
int64_t DrawsPerAttempt(const TPlaySettings &S) {
  const int64_t spins = S.HistSpinsVirtual + S.HistSpinsReal;
  return S.HistSpinsVirtual +
         int64_t(S.TablesCnt) * (S.AdditionalProtect ? 38 : 37 - S.Protection) * (spins + 1);
}

// Wraps the installed yield: counts the calls, and times those that pump the
// event loop (the throttled yield's flag is up), so that the timing does not
// cost more than the yields it measures. A call that does not pump costs a
// flag read (ThrottledYieldCall).
struct TYieldMeter {
  Rovcore::TYieldSlot Inner{};
  int64_t Calls = 0;
  int64_t Pumps = 0;
  std::chrono::steady_clock::duration Pumping{};

  static void Hook(void *Context) {
    auto *meter = static_cast<TYieldMeter *>(Context);
    ++meter->Calls;
    if (!static_cast<std::atomic<bool> *>(meter->Inner.Context)->load(std::memory_order_relaxed)) {
      meter->Inner.Hook(meter->Inner.Context);
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    meter->Inner.Hook(meter->Inner.Context);
    meter->Pumping += std::chrono::steady_clock::now() - t0;
    ++meter->Pumps;
  }
};

void RunAttempts(benchmark::State &State, const TPlaySettings &Settings, int32_t Threads = 1) {
  TBenchEngine engine(Settings, Threads);
  Rovcore::SetRandSeed(BenchSeed);
  for (auto _ : State) benchmark::DoNotOptimize(engine.RunAttempt());
  const int64_t updates = int64_t(Settings.TablesCnt) * (Settings.HistSpinsVirtual + Settings.HistSpinsReal);
  State.SetItemsProcessed(State.iterations() * updates);  // table updates
  State.counters["draws"] = double(DrawsPerAttempt(Settings));
  State.counters["threads"] = double(engine.Engine.ThreadCount());
}

// All cores, under the program's throttled yield, measured.
void RunAttemptsAllCores(benchmark::State &State, const TPlaySettings &Settings) {
  Rovcore::InstallThrottledEventLoopYield();
  TYieldMeter meter;
  meter.Inner = Rovcore::g_Yield;
  // Set directly: SetYieldHook would stop the throttled yield's ticker.
  Rovcore::g_Yield = {&TYieldMeter::Hook, &meter};
  const auto t0 = std::chrono::steady_clock::now();
  RunAttempts(State, Settings, 0);
  const auto elapsed = std::chrono::steady_clock::now() - t0;
  // The meter replaced the throttled yield: put it back to stop its ticker.
  Rovcore::g_Yield = meter.Inner;
  Rovcore::ResetYieldHook();
  const double attempts = double(std::max<int64_t>(State.iterations(), 1));
  State.counters["yields"] = double(meter.Calls) / attempts;
  State.counters["pumps"] = double(meter.Pumps) / attempts;
  State.counters["yield_share"] = std::chrono::duration<double>(meter.Pumping).count() /
                                  std::max(std::chrono::duration<double>(elapsed).count(), 1e-9);
}

TPlaySettings MaxSettings() {
  TPlaySettings s;
  s.TablesCnt = 200000;
  s.HistSpinsVirtual = 1990;
  s.HistSpinsReal = 10;
  return s;
}

// Consecutive attempts of a search from the bench seed, each as a worker runs
// it: share of the table updates of a whole replay that it plays (played) and
// of the attempts that succeed.
void EngineAttempt_Defaults(benchmark::State &State) {
  TBenchEngine engine(TPlaySettings{}, 1);
  TAttemptScan scan;
  const TAttemptShape shape = engine.AttemptShape();
  const TLcgJump next = LcgJump(uint32_t(shape.AttemptSteps()));
  uint32_t seed = BenchSeed;
  int64_t updates = 0, succeeded = 0;
  for (auto _ : State) {
    succeeded += engine.ScanAttempt(scan, seed, updates) == TAttemptOutcome::Succeeded;
    seed = next.Apply(seed);
  }
  const double attempts = double(std::max<int64_t>(State.iterations(), 1));
  State.counters["played"] = double(updates) / attempts / (double(shape.TablesCnt) * shape.Spins);
  State.counters["succeeded"] = double(succeeded) / attempts;
}
BENCHMARK(EngineAttempt_Defaults)->Unit(benchmark::kMillisecond);

void EngineReplay_Defaults(benchmark::State &State) {
  Rovcore::InstallThrottledEventLoopYield();
  RunAttempts(State, TPlaySettings{});
  Rovcore::ResetYieldHook();
}
BENCHMARK(EngineReplay_Defaults)->Unit(benchmark::kMillisecond);

void EngineAttempt_Defaults_AllCores(benchmark::State &State) { RunAttemptsAllCores(State, TPlaySettings{}); }
BENCHMARK(EngineAttempt_Defaults_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void EngineReplay_Defaults_LiteralYield(benchmark::State &State) {
  Rovcore::InstallLiteralEventLoopYield();
  RunAttempts(State, TPlaySettings{});
  Rovcore::ResetYieldHook();
}
BENCHMARK(EngineReplay_Defaults_LiteralYield)->Unit(benchmark::kMillisecond);

// The floor of the serial search: the same number of generator
// steps and draws, one after the other, with nothing else around them.
void SerialChainBound_Defaults(benchmark::State &State) {
  const int64_t draws = DrawsPerAttempt(TPlaySettings{});
  uint32_t seed = BenchSeed;
  for (auto _ : State) {
    uint32_t sum = 0;
    for (int64_t k = 0; k < draws; ++k) {
      seed = Rovcore::NextSeed(seed);
      sum += uint32_t(Rovcore::DrawFromSeed(seed, 37));
    }
    benchmark::DoNotOptimize(sum);
  }
  State.SetItemsProcessed(State.iterations() * draws);
  State.counters["draws"] = double(draws);
}
BENCHMARK(SerialChainBound_Defaults)->Unit(benchmark::kMillisecond);

// The largest settings: 200,000 tables and 2,000 spins of history. One attempt
// is 400 million table updates, so it runs once.
void EngineAttempt_Max(benchmark::State &State) {
  Rovcore::InstallThrottledEventLoopYield();
  RunAttempts(State, MaxSettings());
  Rovcore::ResetYieldHook();
}
BENCHMARK(EngineAttempt_Max)->Unit(benchmark::kMillisecond)->Iterations(1);

void EngineAttempt_Max_AllCores(benchmark::State &State) { RunAttemptsAllCores(State, MaxSettings()); }
BENCHMARK(EngineAttempt_Max_AllCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A whole search at the defaults, as play mode and a simulation wait for it:
// from a fixed seed it always takes the same attempts (1,043 failed ones from
// SearchSeed, somewhat fewer than the 1,400 or so of an average search). On
// every core, and with the attempts on one worker.
constexpr uint32_t SearchSeed = 1u;

void RunSearch(benchmark::State &State, int32_t Threads) {
  Rovcore::InstallThrottledEventLoopYield();
  int32_t attempts = 0;
  for (auto _ : State) {
    TZelkorCalc engine(Threads);
    engine.SetMode(mcmTest);
    engine.SetPlaySettings(TPlaySettings{});
    RecentSpins(engine);
    engine.SetGroupsOnOneThread(true);
    Rovcore::SetRandSeed(SearchSeed);
    engine.Start();
    attempts = engine.AttemptCount();
    State.counters["threads"] = double(engine.ThreadCount());
  }
  Rovcore::ResetYieldHook();
  State.counters["attempts"] = double(attempts);
}

void EngineSearch_Defaults_1Thread(benchmark::State &State) { RunSearch(State, 1); }
BENCHMARK(EngineSearch_Defaults_1Thread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void EngineSearch_Defaults_AllCores(benchmark::State &State) { RunSearch(State, 0); }
BENCHMARK(EngineSearch_Defaults_AllCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// One yield of the program's throttled hook that does not pump.
void ThrottledYieldCall(benchmark::State &State) {
  Rovcore::InstallThrottledEventLoopYield(1000000);
  Rovcore::ProcessMessages();  // the first call pumps
  for (auto _ : State) Rovcore::ProcessMessages();
  Rovcore::ResetYieldHook();
}
BENCHMARK(ThrottledYieldCall);

// The bare generator chain through the shared library's entry point.
void ProcessRandomDraw(benchmark::State &State) {
  Rovcore::SetRandSeed(1);
  for (auto _ : State) benchmark::DoNotOptimize(Rovcore::Random(37));
}
BENCHMARK(ProcessRandomDraw);

}  // namespace

// The yields pump a real event loop, so the program has its application object.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
