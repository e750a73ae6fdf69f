// The forecast engine's attempt against the serial generator chain it replaces,
// and against the same attempt with a real event-loop pass at every yield.
// Compare by name in one run: EngineAttempt_Defaults should stay at most 0.75 x
// SerialChainBound_Defaults and at least 20 x faster than
// EngineAttempt_Defaults_LiteralYield.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "ProcessRandom.h"
#include "UiYield.h"
#include "ZelkorCalc.h"

namespace {

constexpr uint32_t BenchSeed = 20240601u;

// One attempt of a search, as the search loop runs it, on an engine whose
// history and tables are prepared once.
class TBenchEngine : public TZelkorCalc {
 public:
  explicit TBenchEngine(const TPlaySettings &Settings) {
    SetMode(mcmTest);
    SetPlaySettings(Settings);
    SetHistorySource([](int32_t Count, const QString &, THistory &Spins) {
      static const uint8_t recent[] = {17, 34, 6, 27, 13, 36, 11, 30, 0, 5};
      const int32_t n = std::min<int32_t>(Count, int32_t(std::size(recent)));
      Spins.assign(std::end(recent) - n, std::end(recent));
      return n;
    });
    Prepare();
    SetIsRunning(true);
  }
  int32_t Attempt() {
    ResetTables();
    ReplayHistory();
    SortTables();
    int32_t sum = 0;
    for (int32_t i = 0; i < FPlaySettings.ForecastTablesCnt; ++i)
      sum += FUnplayedCount[size_t(FTableIndex[size_t(i)])];
    return sum;
  }
};

// Generator draws of one attempt: the virtual spins, then every table's start
// draw and 37 shuffle draws at the reset and after every spin.
int64_t DrawsPerAttempt(const TPlaySettings &S) {
  const int64_t spins = S.HistSpinsVirtual + S.HistSpinsReal;
  return S.HistSpinsVirtual +
         int64_t(S.TablesCnt) * (S.AdditionalProtect ? 38 : 37 - S.Protection) * (spins + 1);
}

void RunAttempts(benchmark::State &State, const TPlaySettings &Settings) {
  TBenchEngine engine(Settings);
  Rovcore::SetRandSeed(BenchSeed);
  for (auto _ : State) benchmark::DoNotOptimize(engine.Attempt());
  const int64_t updates = int64_t(Settings.TablesCnt) * (Settings.HistSpinsVirtual + Settings.HistSpinsReal);
  State.SetItemsProcessed(State.iterations() * updates);  // table updates
  State.counters["draws"] = double(DrawsPerAttempt(Settings));
}

TPlaySettings MaxSettings() {
  TPlaySettings s;
  s.TablesCnt = 200000;
  s.HistSpinsVirtual = 1990;
  s.HistSpinsReal = 10;
  return s;
}

void EngineAttempt_Defaults(benchmark::State &State) {
  Rovcore::InstallThrottledEventLoopYield();
  RunAttempts(State, TPlaySettings{});
  Rovcore::ResetYieldHook();
}
BENCHMARK(EngineAttempt_Defaults)->Unit(benchmark::kMillisecond);

void EngineAttempt_Defaults_LiteralYield(benchmark::State &State) {
  Rovcore::InstallLiteralEventLoopYield();
  RunAttempts(State, TPlaySettings{});
  Rovcore::ResetYieldHook();
}
BENCHMARK(EngineAttempt_Defaults_LiteralYield)->Unit(benchmark::kMillisecond);

// The floor of the step-by-step definition: the same number of generator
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
