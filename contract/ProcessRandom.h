#pragma once

// The process-wide linear congruential generator that the engine, the simple
// simulator generator and the random-bets replay all draw from, in call order.

#include <cstdint>

#include "RovcoreExport.h"

namespace Rovcore {

// Seed step: seed * 134775813 + 1 modulo 2^32.
inline constexpr uint32_t RandMultiplier = 134775813u;

ROVCORE_EXPORT uint32_t RandSeed();
ROVCORE_EXPORT void SetRandSeed(uint32_t Seed);

// One draw below N: advances the seed, then takes the high 32 bits of seed * N.
// N of 0 or 1 (or below) still advances the seed and yields 0.
ROVCORE_EXPORT int32_t Random(int32_t N);

// Seeds the generator once from the high-resolution clock (low 32 bits).
ROVCORE_EXPORT void Randomize();

// Pure helpers for code that walks the same sequence without the shared state.
inline constexpr uint32_t NextSeed(uint32_t Seed) { return Seed * RandMultiplier + 1u; }
inline constexpr int32_t DrawFromSeed(uint32_t Seed, int32_t N) {
  return N <= 0 ? 0 : int32_t((uint64_t(Seed) * uint64_t(uint32_t(N))) >> 32);
}

}  // namespace Rovcore
