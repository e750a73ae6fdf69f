/*
 * Tests the table draws against a step-by-step walk of the shared generator. Jumps by a step count
 * must match stepping, and each draw's seed interval must match the draw. Every table's shuffle
 * must match a plain inside-out shuffle, single entries and kernel batches must match whole rows,
 * and a regeneration drawn in skipped pieces must match one drawn whole. The serial reference is
 * always rebuilt from SetRandSeed, so RandSeed after it is the state that a generation must end
 * at.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "DrawKernels.h"
#include "LcgJump.h"
#include "ProcessRandom.h"
#include "TableDraws.h"

using namespace Rovcore;

TEST(LcgJump, MatchesSteppingForwardAndBack) {
  for (uint32_t seed : {0u, 1u, 20240601u, 0xFFFFFFFFu}) {
    uint32_t stepped = seed;
    for (uint32_t k = 0; k < 300; ++k) {
      EXPECT_EQ(LcgJump(k).Apply(seed), stepped) << k;
      // A jump by 0 - k wraps to 2^32 - k and must undo k steps, so a backward jump is written as
      // an unsigned negative count.
      EXPECT_EQ(LcgJump(uint32_t(0) - k).Apply(stepped), seed) << k;
      stepped = NextSeed(stepped);
    }
  }
  // A long jump equals the same steps walked one by one.
  uint32_t walked = 7;
  for (int k = 0; k < 1347080; ++k) walked = NextSeed(walked);
  EXPECT_EQ(LcgJump(1347080).Apply(7), walked);
}

TEST(TableDraws, DrawRangesHoldExactlyTheSeedsOfEachDraw) {
  // Around every interval border, and at random seeds, the interval test and
  // the draw itself agree.
  uint32_t seed = 99;
  for (int i = 1; i < 37; ++i) {
    for (int p = 0; p < i; ++p) {
      const auto range = ZelkorDraws::DrawRanges[size_t(p)][size_t(i)];
      for (uint32_t probe :
           {range.Lo - 1, range.Lo, range.Lo + 1, range.Lo + range.Width - 1, range.Lo + range.Width}) {
        // Unsigned subtraction makes this one comparison: a probe below Lo wraps to a huge value
        // and fails, and an interval running past 2^32 still holds its wrapped seeds. Lo - 1 and
        // Lo + Width lie just outside the interval, the other three probes inside it.
        const bool inside = probe - range.Lo < range.Width;
        EXPECT_EQ(inside, DrawFromSeed(probe, i + 1) == p) << i << " " << p << " " << probe;
      }
      for (int k = 0; k < 50; ++k) {
        seed = NextSeed(seed);
        EXPECT_EQ(seed - range.Lo < range.Width, DrawFromSeed(seed, i + 1) == p);
      }
    }
  }
}

// The shuffle of one table, drawn step by step from the shared generator.
static std::array<uint8_t, 37> PlainShuffle(int32_t Start) {
  std::array<uint8_t, 37> row{};
  for (int j = 0; j < 37; ++j) row[size_t(j)] = uint8_t(j);
  // An inside-out shuffle from the identity, where each step draws r with Random(i + 1), moves the
  // cell at r to i and puts i at r. With Start 36 and r = 4, the row is the identity with 4 and 36
  // swapped. With Start 37 nothing is drawn and the row stays the identity.
  for (int32_t i = Start; i <= 36; ++i) {
    const int32_t r = Random(i + 1);
    row[size_t(i)] = row[size_t(r)];
    row[size_t(r)] = uint8_t(i);
  }
  return row;
}

TEST(TableDraws, GenerateMatchesTheDrawsTableByTable) {
  struct Case {
    int32_t Tables, Protection;
    bool Additional;
  };
  const Case cases[] = {{1, 0, true},  {3, 0, false},  {5, 1, true}, {4, 5, true},   {7, 5, false},
                        {3, 36, true}, {3, 36, false}, {2, 2, true}, {9, 37, false}, {6, 20, true}};
  for (const Case &c : cases) {
    for (uint32_t seed : {1u, 12345u, 0xDEADBEEFu}) {
      TTableDraws draws;
      draws.Configure(c.Tables, c.Protection, c.Additional);
      const uint32_t end = draws.Generate(seed);
      SetRandSeed(seed);
      for (int32_t t = 0; t < c.Tables; ++t) {
        // With the start draw, each table first draws its own start below Protection; without it,
        // every table starts at Protection.
        const int32_t s = c.Additional ? Random(c.Protection) : c.Protection;
        const auto expected = PlainShuffle(s);
        std::array<uint8_t, 37> row{};
        draws.Row(t, row.data());
        ASSERT_EQ(row, expected) << c.Tables << "/" << c.Protection << "/" << c.Additional << " table " << t;
        for (int n = 0; n < 37; ++n) ASSERT_EQ(draws.Entry(t, n), expected[size_t(n)]) << "number " << n;
      }
      EXPECT_EQ(end, RandSeed()) << c.Tables << "/" << c.Protection << "/" << c.Additional;
      // FixedDrawCount is negative when the draw count varies, and then the jump check is skipped.
      if (draws.FixedDrawCount() >= 0) {
        EXPECT_EQ(LcgJump(uint32_t(draws.FixedDrawCount())).Apply(seed), end);
      }
    }
  }
}

TEST(TableDraws, EntryFollowsTheRowForEveryNumberAndStart) {
  uint32_t base = 424242;
  for (int k = 0; k < 3000; ++k) {
    base = NextSeed(base) ^ (base >> 7);
    const int start = k % 38;
    std::array<uint8_t, 37> row{};
    TTableDraws::RowFrom(base, start, row.data());
    for (int n = 0; n < 37; ++n)
      ASSERT_EQ(TTableDraws::EntryFrom(base, start, n), row[size_t(n)]) << base << " " << start;
  }
}

TEST(TableDraws, KnownRows) {
  // Protection 36 without the start draw: the identity in which 36 and one number
  // drawn below 37 exchange their cells.
  {
    TTableDraws draws;
    draws.Configure(1, 36, false);
    const uint32_t seed = 5;
    EXPECT_EQ(draws.Generate(seed), NextSeed(seed));
    const int r = DrawFromSeed(NextSeed(seed), 37);
    std::array<uint8_t, 37> row{};
    draws.Row(0, row.data());
    for (int n = 0; n < 37; ++n) {
      const int expected = n == 36 ? r : (n == r ? 36 : n);
      EXPECT_EQ(row[size_t(n)], expected) << n;
    }
  }
  // Protection 0 with the start draw: one draw below 0 (yields 0, still a step),
  // then 37 shuffle draws.
  {
    TTableDraws draws;
    draws.Configure(2, 0, true);
    // Two tables, each with one start draw and 37 shuffle draws: 2 × (1 + 37) = 76.
    EXPECT_EQ(draws.FixedDrawCount(), 76);
    SetRandSeed(8);
    EXPECT_EQ(Random(0), 0);
    const auto expected = PlainShuffle(0);
    std::array<uint8_t, 37> row{};
    draws.Generate(8);
    draws.Row(0, row.data());
    EXPECT_EQ(row, expected);
  }
}

// Every kernel gives the scalar walk's entries, for fixed and drawn starts, any
// order of tables and any count (full vectors and tails).
class TableDrawsKernel : public ::testing::TestWithParam<TDrawKernel> {};

TEST_P(TableDrawsKernel, GivesTheSameEntries) {
  const TDrawKernel kernel = GetParam();
  if (!TTableDraws::KernelSupported(kernel)) GTEST_SKIP() << MissingDrawKernel(kernel);
  struct Case {
    int32_t Tables, Protection;
    bool Additional;
  };
  const Case cases[] = {{37, 0, true}, {40, 5, false}, {33, 36, false},
                        {50, 7, true}, {19, 36, true}, {8, 1, true}};
  for (const Case &c : cases) {
    TTableDraws draws;
    draws.SetKernel(kernel);
    ASSERT_EQ(draws.Kernel(), kernel);
    draws.Configure(c.Tables, c.Protection, c.Additional);
    uint32_t seed = 1000u + uint32_t(c.Tables);
    for (int round = 0; round < 20; ++round) {
      seed = draws.Generate(seed);
      std::vector<int32_t> order(size_t(c.Tables));
      // Tables are visited in a mixed order that changes each round, so a kernel cannot rely on
      // consecutive tables.
      for (int32_t t = 0; t < c.Tables; ++t) order[size_t(t)] = (t * 7 + round) % c.Tables;
      for (int n = 0; n < 37; ++n) {
        // Counts cover all tables, one short of all, and sizes on both sides of 8 and 16, so both
        // full vectors and leftover tails run; counts above the table count are skipped.
        for (int32_t count : {c.Tables, c.Tables - 1, 17, 16, 9, 8, 1}) {
          if (count > c.Tables || count < 1) continue;
          // 99 lies outside 0..36, so a cell that the kernel leaves unwritten shows as a mismatch.
          std::vector<uint8_t> cells(size_t(count), 99);
          draws.Entries(order.data(), count, n, cells.data());
          for (int32_t k = 0; k < count; ++k)
            ASSERT_EQ(cells[size_t(k)], draws.Entry(order[size_t(k)], n))
                << int(kernel) << " " << c.Tables << "/" << c.Protection << "/" << c.Additional << " n " << n;
          // Tables one after the other, from any first table.
          const int32_t from = (round * 3) % (c.Tables - count + 1);
          std::fill(cells.begin(), cells.end(), 99);
          draws.EntriesOfRange(from, count, n, cells.data());
          for (int32_t k = 0; k < count; ++k)
            ASSERT_EQ(cells[size_t(k)], draws.Entry(from + k, n))
                << int(kernel) << " " << c.Tables << "/" << c.Protection << "/" << c.Additional << " n " << n
                << " from " << from;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, TableDrawsKernel, ROVANTA_ALL_DRAW_KERNELS, DrawKernelParamName);

// A regeneration drawn in pieces (as the worker threads draw it, each piece from
// the state that skipping the tables before it gives) is the whole one.
TEST(TableDraws, RangesAndSkipsMakeTheWholeRegeneration) {
  struct Case {
    int32_t Tables, Protection;
    bool Additional;
  };
  const Case cases[] = {{41, 0, true},  {41, 0, false},  {41, 1, true}, {41, 5, true},
                        {41, 36, true}, {41, 36, false}, {23, 2, true}, {9, 40, false}};
  for (const Case &c : cases) {
    for (uint32_t seed : {7u, 0xFFFFFFFFu, 0x8000AAAAu}) {
      TTableDraws whole, pieces;
      whole.Configure(c.Tables, c.Protection, c.Additional);
      pieces.Configure(c.Tables, c.Protection, c.Additional);
      const uint32_t end = whole.Generate(seed);
      // SkipTables gives the generator state after the draws of the first n tables without writing
      // them. Skipping all tables equals Generate's end; skipping none leaves the seed.
      EXPECT_EQ(pieces.SkipTables(seed, c.Tables), end);
      EXPECT_EQ(pieces.SkipTables(seed, 0), seed);
      uint32_t at = seed;
      for (int32_t from = 0; from < c.Tables; from += 6) {
        const int32_t to = std::min(c.Tables, from + 6);
        // Each piece of six tables (the last piece of 41 has five) is drawn from the state that
        // skipping its predecessors gives, and must end where skipping through it ends.
        EXPECT_EQ(pieces.GenerateRange(pieces.SkipTables(seed, from), from, to), pieces.SkipTables(seed, to));
        // Skips chained piece by piece must reach the end of one whole skip, also with a varying
        // draw count.
        at = pieces.SkipTables(at, to - from);
      }
      EXPECT_EQ(at, end);
      for (int32_t t = 0; t < c.Tables; ++t) {
        std::array<uint8_t, 37> a{}, b{};
        whole.Row(t, a.data());
        pieces.Row(t, b.data());
        ASSERT_EQ(a, b) << c.Tables << "/" << c.Protection << "/" << c.Additional << " table " << t;
      }
    }
  }
}
