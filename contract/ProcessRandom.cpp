/*
 * Holds the one shared seed; Random steps it before drawing, so each draw uses the stepped seed.
 */
#include "ProcessRandom.h"

#include <chrono>

namespace {
uint32_t g_seed = 0;
}

uint32_t Rovcore::RandSeed() { return g_seed; }
void Rovcore::SetRandSeed(uint32_t Seed) { g_seed = Seed; }

int32_t Rovcore::Random(int32_t N) {
  g_seed = NextSeed(g_seed);
  return DrawFromSeed(g_seed, N);
}

void Rovcore::Randomize() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Keeps only the clock count's low 32 bits.
  g_seed = uint32_t(uint64_t(ticks));
}
