#include "TableDraws.h"

#include <algorithm>

using namespace ZelkorDraws;

void TTableDraws::Configure(int32_t TablesCnt, int32_t Protection, bool AdditionalProtect) {
  FTablesCnt = std::max<int32_t>(TablesCnt, 0);
  FProtection = Protection;
  FAdditional = AdditionalProtect;
  FBase.assign(size_t(FTablesCnt), 0u);
  FStart.assign(size_t(FTablesCnt), 0);

  // A draw below 0 or 1 yields 0, so with those bounds the start is fixed too.
  FFixed = !AdditionalProtect || Protection <= 1;
  // Starts outside 0..37 are kept inside the row: 37 and more make no step.
  FFixedStart = AdditionalProtect ? 0 : uint8_t(std::clamp<int32_t>(Protection, 0, Cells));
  const uint32_t startDraws = AdditionalProtect ? 1u : 0u;
  FDrawsPerTable = startDraws + uint32_t(Cells - FFixedStart);
  FFirstBase = LcgJump(startDraws - FFixedStart);
  FNextTable = LcgJump(FDrawsPerTable);
  for (int s = 0; s <= Cells; ++s) {
    FBaseAfterStartDraw[size_t(s)] = LcgJump(uint32_t(-s));
    FNextAfterStartDraw[size_t(s)] = LcgJump(uint32_t(Cells - s));
  }
}

uint32_t TTableDraws::Generate(uint32_t Seed) {
  uint32_t *base = FBase.data();
  uint8_t *start = FStart.data();
  const int32_t n = FTablesCnt;
  if (FFixed) {
    // Four interleaved chains, each jumping four tables at once, so that the
    // multiply latency of one chain hides behind the others.
    const TLcgJump next4 = FNextTable.After(FNextTable).After(FNextTable.After(FNextTable));
    uint32_t b0 = FFirstBase.Apply(Seed);
    uint32_t b1 = FNextTable.Apply(b0);
    uint32_t b2 = FNextTable.Apply(b1);
    uint32_t b3 = FNextTable.Apply(b2);
    int32_t t = 0;
    for (; t + 4 <= n; t += 4) {
      base[t] = b0;
      base[t + 1] = b1;
      base[t + 2] = b2;
      base[t + 3] = b3;
      b0 = next4.Apply(b0);
      b1 = next4.Apply(b1);
      b2 = next4.Apply(b2);
      b3 = next4.Apply(b3);
    }
    for (; t < n; ++t) {
      base[t] = b0;
      b0 = FNextTable.Apply(b0);
    }
    std::fill(start, start + n, FFixedStart);
    return LcgJump(uint32_t(uint64_t(n) * FDrawsPerTable)).Apply(Seed);
  }
  // The start draw decides how many draws the table makes, so the tables follow
  // one another: one draw and one jump per table.
  uint32_t seed = Seed;
  for (int32_t t = 0; t < n; ++t) {
    const uint32_t afterStart = Rovcore::NextSeed(seed);
    const int s = std::min(Rovcore::DrawFromSeed(afterStart, FProtection), Cells);
    base[t] = FBaseAfterStartDraw[size_t(s)].Apply(afterStart);
    start[t] = uint8_t(s);
    seed = FNextAfterStartDraw[size_t(s)].Apply(afterStart);
  }
  return seed;
}

// Follows number N's position back through the swaps, newest first. Step i of
// the shuffle exchanges positions i and r_i (r_i <= i), and position i holds i
// just before it. So, tracking the position p whose value ends at N's place:
// a step with r_i = p brought value i there (the answer); a step i = p came
// from r_i; before the first step every position holds its own number. Only
// about half of the draws are looked at on average, and while p < i a draw is
// tested against the interval of seeds that yield p, without a multiplication.
uint8_t TTableDraws::EntryFrom(uint32_t Base, int Start, int N) {
  int p = N;
  int i = Cells - 1;
  for (;;) {
    const int stop = std::max(p + 1, Start);
    const TDrawRange *range = DrawRanges[size_t(p)].data();
    for (; i >= stop; --i) {
      const uint32_t seed = StepJumps[size_t(i)].Apply(Base);
      if (seed - range[i].Lo < range[i].Width) return uint8_t(i);
    }
    if (i < Start) return uint8_t(p);
    const int r = Rovcore::DrawFromSeed(StepJumps[size_t(i)].Apply(Base), i + 1);
    if (r == i) return uint8_t(i);
    p = r;
    --i;
  }
}

void TTableDraws::RowFrom(uint32_t Base, int Start, uint8_t *Out) {
  for (int j = 0; j < Cells; ++j) Out[j] = uint8_t(j);
  for (int i = Start; i < Cells; ++i) {
    const int r = Rovcore::DrawFromSeed(StepJumps[size_t(i)].Apply(Base), i + 1);
    Out[i] = Out[r];
    Out[r] = uint8_t(i);
  }
}

void TTableDraws::Row(int32_t T, uint8_t *Out) const { RowFrom(FBase[size_t(T)], FStart[size_t(T)], Out); }
