#pragma once

// Jump-ahead for the process-wide generator. One step is the affine map
// x -> x * RandMultiplier + 1 (mod 2^32); k steps are again an affine map, found
// by squaring in O(log k). The generator's period is the full 2^32 (odd increment,
// multiplier = 1 mod 4), so k = 2^32 - j steps go back j steps.

#include <cstdint>

#include "ProcessRandom.h"

struct TLcgJump {
  uint32_t A = 1;
  uint32_t C = 0;

  constexpr uint32_t Apply(uint32_t Seed) const { return A * Seed + C; }
  // This jump taken after Other.
  constexpr TLcgJump After(const TLcgJump &Other) const { return {A * Other.A, A * Other.C + C}; }
};

// The map of Steps generator steps (modulo 2^32, so a "negative" count goes back).
constexpr TLcgJump LcgJump(uint32_t Steps) {
  TLcgJump result;
  TLcgJump power{Rovcore::RandMultiplier, 1u};
  while (Steps != 0) {
    if (Steps & 1u) result = power.After(result);
    power = power.After(power);
    Steps >>= 1;
  }
  return result;
}

static_assert(LcgJump(1).Apply(0) == 1u);
static_assert(LcgJump(2).Apply(0) == Rovcore::NextSeed(1u));
static_assert(LcgJump(uint32_t(-1)).Apply(Rovcore::NextSeed(12345u)) == 12345u);
