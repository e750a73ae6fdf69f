/*
 * Checks the generator against fixed output words for two integer seeds and one key, then the
 * integer and real outputs derived from those words, then the limits on key length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mt19937.h"

TEST(Mt19937, ReferenceOutputs) {
  Tmt19937 a(5489u);
  EXPECT_EQ(a.val32(), 3499211612u);
  EXPECT_EQ(a.val32(), 581869302u);
  EXPECT_EQ(a.val32(), 3890346734u);
  // Calls 4 to 9999 are drawn and thrown away, so the next check is on the 10000th word.
  for (int i = 4; i < 10000; ++i) a.val32();
  EXPECT_EQ(a.val32(), 4123659995u);

  Tmt19937 b(1u);
  EXPECT_EQ(b.val32(), 1791095845u);
  EXPECT_EQ(b.val32(), 4282876139u);

  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  Tmt19937 c{std::span<const uint32_t>(key)};
  for (uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u})
    EXPECT_EQ(c.val32(), expected);
}

TEST(Mt19937, DerivedOutputs) {
  Tmt19937 a(5489u);
  EXPECT_EQ(a.val31(), 1749605806);
  Tmt19937 b(5489u), c(5489u), d(5489u);
  EXPECT_DOUBLE_EQ(b.real1(), 3499211612.0 / 4294967295.0);
  EXPECT_DOUBLE_EQ(c.real2(), 3499211612.0 / 4294967296.0);
  EXPECT_DOUBLE_EQ(d.real3(), 3499211612.5 / 4294967296.0);
  Tmt19937 e(5489u);
  // res53 joins two words: the first word's top 27 bits times 2^26, plus the second word's top 26
  // bits, all over 2^53.
  EXPECT_DOUBLE_EQ(e.res53(), ((3499211612u >> 5) * 67108864.0 + (581869302u >> 6)) / 9007199254740992.0);
  // Bounds of the real outputs at the extreme words.
  EXPECT_EQ(4294967295u * (1.0 / 4294967295.0), 1.0);
  EXPECT_LT(4294967295u * (1.0 / 4294967296.0), 1.0);
  EXPECT_GT((0 + 0.5) * (1.0 / 4294967296.0), 0.0);
  EXPECT_LT((4294967295.0 + 0.5) * (1.0 / 4294967296.0), 1.0);
}

TEST(Mt19937, KeyLengthLimits) {
  std::vector<uint32_t> empty;
  EXPECT_THROW(Tmt19937{std::span<const uint32_t>(empty)}, std::invalid_argument);
  // A key of 32768 words is rejected and one of 32767 is accepted; an empty key is rejected as
  // well.
  std::vector<uint32_t> tooLong(32768, 1u);
  EXPECT_THROW(Tmt19937{std::span<const uint32_t>(tooLong)}, std::invalid_argument);
  std::vector<uint32_t> longest(32767, 1u);
  Tmt19937 g{std::span<const uint32_t>(longest)};
  g.val32();
}
