#include <benchmark/benchmark.h>

#include "ProcessRandom.h"

// The bare generator chain: the floor any work built on the process-wide generator sits on.
static void ProcessRandomDraw(benchmark::State &state) {
  Rovcore::SetRandSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(Rovcore::Random(37));
}
BENCHMARK(ProcessRandomDraw);
