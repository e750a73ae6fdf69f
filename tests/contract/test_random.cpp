/*
 * Checks the generator behind Random. SetRandSeed sets the 32-bit state, and each Random(n) call
 * advances that state once and scales it into [0, n). RandSeed exposes the state so that a test
 * can check it after a draw.
 */
#include <gtest/gtest.h>

#include "ProcessRandom.h"

using namespace Rovcore;

TEST(ProcessRandom, KnownDrawsFromSeed) {
  // seed' = seed * 134775813 + 1 (mod 2^32); a draw below n is (seed' * n) >> 32.
  struct Case {
    uint32_t seed;
    int32_t n;
    uint32_t nextSeed;
    int32_t draw;
  };
  const Case cases[] = {
      {0u, 37, 1u, 0},                      // 1 * 37 >> 32
      {1u, 37, 134775814u, 1},              // 134775814 * 37 = 4986705118 -> 1
      {134775814u, 37, 3698175007u, 31},    // 134775814 * 134775813 + 1 mod 2^32
      {0xFFFFFFFFu, 100, 4160191484u, 96},  // -134775813 + 1 mod 2^32
  };
  for (const Case &c : cases) {
    SetRandSeed(c.seed);
    EXPECT_EQ(Random(c.n), c.draw) << c.seed;
    EXPECT_EQ(RandSeed(), c.nextSeed) << c.seed;
  }
}

TEST(ProcessRandom, DrawBelowZeroOrOneAdvancesAndGivesZero) {
  // A draw below 0 or 1 still advances the seed, so later draws do not depend on the bound of an
  // earlier one.
  for (int32_t n : {0, 1}) {
    SetRandSeed(12345u);
    EXPECT_EQ(Random(n), 0);
    EXPECT_EQ(RandSeed(), 12345u * 134775813u + 1u);
  }
}

// Checks that 10000 draws from seed 42 all fall in [0, 37).
TEST(ProcessRandom, DrawsStayBelowTheBound) {
  SetRandSeed(42u);
  for (int i = 0; i < 10000; ++i) {
    const int32_t r = Random(37);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 37);
  }
}
