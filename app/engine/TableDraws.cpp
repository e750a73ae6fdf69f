#include "TableDraws.h"

#include <immintrin.h>

#include <algorithm>

using namespace ZelkorDraws;

// GCC 12 reports the deliberately undefined vectors inside its own AVX-512
// intrinsics as maybe-uninitialized once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

// The entries of many tables at once, one table per vector lane, without
// branches: every lane walks all of its steps from 36 down to its start (the
// scalar walk stops early, but a mispredicted exit costs more than the extra
// steps), tracking the position p, the answer and whether it is found.
// A draw below m is the high half of seed * m: the even and the odd lanes are
// multiplied apart as 64-bit products and their high halves put back together.

// One step i of the walk for 16 lanes. A lane that has found its answer parks
// its position at NoPosition, which no draw and no step equals, so the lanes
// need no mask of their own that would carry from step to step.
constexpr int NoPosition = Cells;

template <bool Varying>
__attribute__((target("avx512f"), always_inline)) inline void WalkStep512(__m512i Base, __m512i Start,
                                                                          __m512i &P, __m512i &Answer,
                                                                          __m512i Step, __m512i Bound,
                                                                          __m512i A, __m512i C) {
  const __m512i seed = _mm512_add_epi32(_mm512_mullo_epi32(Base, A), C);
  const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(seed, Bound), 32);
  const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(seed, 32), Bound);
  const __m512i r = _mm512_mask_blend_epi32(0xAAAA, even, odd);
  __mmask16 hit, move;
  if constexpr (Varying) {
    const __mmask16 active = _mm512_cmple_epi32_mask(Start, Step);
    hit = _mm512_mask_cmpeq_epi32_mask(active, r, P);
    move = _mm512_mask_cmpeq_epi32_mask(active, P, Step);
  } else {
    hit = _mm512_cmpeq_epi32_mask(r, P);
    move = _mm512_cmpeq_epi32_mask(P, Step);
  }
  Answer = _mm512_mask_mov_epi32(Answer, hit, Step);
  P = _mm512_mask_mov_epi32(P, move, r);
  P = _mm512_mask_mov_epi32(P, hit, _mm512_set1_epi32(NoPosition));
}

// Gather: the tables are Tables[k]; otherwise Base and Start begin at the first
// table and the tables follow one another, so their entries are plain loads.
// Varying: each table has its own start (FixedStart is then unused). Two groups
// of 16 tables walk side by side, so that one group's compare-and-select chain
// from step to step hides behind the other's multiplies.
template <bool Gather, bool Varying>
__attribute__((target("avx512f"))) void EntriesAvx512(const uint32_t *Base, const int32_t *Start,
                                                      int FixedStart, const int32_t *Tables, int32_t Count,
                                                      int N, uint8_t *Out) {
  constexpr int Lanes = 16;
  const __m512i number = _mm512_set1_epi32(N);
  const __m512i none = _mm512_set1_epi32(NoPosition);
  const __m512i zero = _mm512_setzero_si512();
  for (int32_t k = 0; k < Count; k += 2 * Lanes) {
    const int32_t lanesA = std::min(Lanes, Count - k);
    const int32_t lanesB = std::clamp(Count - k - Lanes, 0, Lanes);
    const __mmask16 liveA = __mmask16((1u << lanesA) - 1);
    const __mmask16 liveB = __mmask16((1u << lanesB) - 1);
    __m512i tablesA = zero, tablesB = zero, baseA, baseB;
    if constexpr (Gather) {
      tablesA = _mm512_maskz_loadu_epi32(liveA, Tables + k);
      tablesB = _mm512_maskz_loadu_epi32(liveB, Tables + k + Lanes);
      baseA = _mm512_mask_i32gather_epi32(zero, liveA, tablesA, Base, 4);
      baseB = _mm512_mask_i32gather_epi32(zero, liveB, tablesB, Base, 4);
    } else {
      baseA = _mm512_maskz_loadu_epi32(liveA, Base + k);
      baseB = _mm512_maskz_loadu_epi32(liveB, Base + k + Lanes);
    }
    __m512i startA = _mm512_set1_epi32(FixedStart), startB = startA;
    int lowest = FixedStart;
    if constexpr (Varying) {
      const __m512i noStep = _mm512_set1_epi32(Cells);  // lanes beyond the count make no step
      if constexpr (Gather) {
        startA = _mm512_mask_i32gather_epi32(noStep, liveA, tablesA, Start, 4);
        startB = _mm512_mask_i32gather_epi32(noStep, liveB, tablesB, Start, 4);
      } else {
        startA = _mm512_mask_loadu_epi32(noStep, liveA, Start + k);
        startB = _mm512_mask_loadu_epi32(noStep, liveB, Start + k + Lanes);
      }
      lowest = _mm512_reduce_min_epi32(_mm512_min_epi32(startA, startB));
    }
    __m512i pA = number, pB = number, answerA = zero, answerB = zero;
    for (int i = Cells - 1; i >= lowest; --i) {
      const __m512i step = _mm512_set1_epi32(i);
      const __m512i bound = _mm512_set1_epi32(i + 1);
      const __m512i a = _mm512_set1_epi32(int(StepJumps[size_t(i)].A));
      const __m512i c = _mm512_set1_epi32(int(StepJumps[size_t(i)].C));
      WalkStep512<Varying>(baseA, startA, pA, answerA, step, bound, a, c);
      WalkStep512<Varying>(baseB, startB, pB, answerB, step, bound, a, c);
    }
    // A lane still holding a position has reached its start: the number stayed there.
    answerA = _mm512_mask_mov_epi32(answerA, _mm512_cmpneq_epi32_mask(pA, none), pA);
    answerB = _mm512_mask_mov_epi32(answerB, _mm512_cmpneq_epi32_mask(pB, none), pB);
    _mm512_mask_cvtepi32_storeu_epi8(Out + k, liveA, answerA);
    if (lanesB > 0) _mm512_mask_cvtepi32_storeu_epi8(Out + k + Lanes, liveB, answerB);
  }
}

template <bool Gather>
__attribute__((target("avx2"))) void EntriesAvx2(const uint32_t *Base, const int32_t *Start, int FixedStart,
                                                 const int32_t *Tables, int32_t Count, int N, uint8_t *Out) {
  constexpr int Lanes = 8;
  const __m256i number = _mm256_set1_epi32(N);
  const __m256i laneNo = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t k = 0; k < Count; k += Lanes) {
    const int32_t lanes = std::min(Lanes, Count - k);
    const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes), laneNo);
    __m256i tables = _mm256_setzero_si256();
    __m256i base;
    if constexpr (Gather) {
      tables = _mm256_maskload_epi32(Tables + k, live);
      base = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int *>(Base), tables,
                                         live, 4);
    } else {
      base = _mm256_maskload_epi32(reinterpret_cast<const int *>(Base + k), live);
    }
    __m256i start = _mm256_set1_epi32(FixedStart);
    int lowest = FixedStart;
    if (FixedStart < 0) {
      if constexpr (Gather) {
        start = _mm256_mask_i32gather_epi32(_mm256_set1_epi32(Cells), Start, tables, live, 4);
      } else {
        // Lanes beyond the count make no step.
        start = _mm256_blendv_epi8(_mm256_set1_epi32(Cells), _mm256_maskload_epi32(Start + k, live), live);
      }
      alignas(32) int32_t starts[Lanes];
      _mm256_store_si256(reinterpret_cast<__m256i *>(starts), start);
      lowest = *std::min_element(starts, starts + Lanes);
    }
    __m256i p = number;
    __m256i answer = _mm256_setzero_si256();
    __m256i open = live;
    for (int i = Cells - 1; i >= lowest; --i) {
      const __m256i step = _mm256_set1_epi32(i);
      const __m256i bound = _mm256_set1_epi32(i + 1);
      const __m256i seed =
          _mm256_add_epi32(_mm256_mullo_epi32(base, _mm256_set1_epi32(int(StepJumps[size_t(i)].A))),
                           _mm256_set1_epi32(int(StepJumps[size_t(i)].C)));
      const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(seed, bound), 32);
      const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(seed, 32), bound);
      const __m256i r = _mm256_blend_epi32(even, odd, 0xAA);
      const __m256i active =
          FixedStart < 0 ? _mm256_andnot_si256(_mm256_cmpgt_epi32(start, step), open) : open;
      const __m256i hit = _mm256_and_si256(active, _mm256_cmpeq_epi32(r, p));
      answer = _mm256_blendv_epi8(answer, step, hit);
      open = _mm256_andnot_si256(hit, open);
      const __m256i move = _mm256_and_si256(_mm256_andnot_si256(hit, active), _mm256_cmpeq_epi32(p, step));
      p = _mm256_blendv_epi8(p, r, move);
    }
    answer = _mm256_blendv_epi8(answer, p, open);
    alignas(32) int32_t cells[Lanes];
    _mm256_store_si256(reinterpret_cast<__m256i *>(cells), answer);
    for (int32_t j = 0; j < lanes; ++j) Out[k + j] = uint8_t(cells[j]);
  }
}

}  // namespace

#pragma GCC diagnostic pop

bool TTableDraws::KernelSupported(TDrawKernel Kernel) {
  __builtin_cpu_init();  // an engine may be built before the run-time library has looked
  switch (Kernel) {
    case TDrawKernel::Avx512:
      return __builtin_cpu_supports("avx512f");
    case TDrawKernel::Avx2:
      return __builtin_cpu_supports("avx2");
    case TDrawKernel::Scalar:
      return true;
  }
  return false;
}

TDrawKernel TTableDraws::BestKernel() {
  static const TDrawKernel best = KernelSupported(TDrawKernel::Avx512) ? TDrawKernel::Avx512
                                  : KernelSupported(TDrawKernel::Avx2) ? TDrawKernel::Avx2
                                                                       : TDrawKernel::Scalar;
  return best;
}

void TTableDraws::Entries(const int32_t *Tables, int32_t Count, int N, uint8_t *Out) const {
  const int fixedStart = FFixed ? int(FFixedStart) : -1;
  switch (FKernel) {
    case TDrawKernel::Avx512:
      if (FFixed)
        EntriesAvx512<true, false>(FBase.data(), FStart.data(), fixedStart, Tables, Count, N, Out);
      else
        EntriesAvx512<true, true>(FBase.data(), FStart.data(), fixedStart, Tables, Count, N, Out);
      return;
    case TDrawKernel::Avx2:
      EntriesAvx2<true>(FBase.data(), FStart.data(), fixedStart, Tables, Count, N, Out);
      return;
    case TDrawKernel::Scalar:
      break;
  }
  for (int32_t k = 0; k < Count; ++k) Out[k] = Entry(Tables[k], N);
}

void TTableDraws::EntriesOfRange(int32_t From, int32_t Count, int N, uint8_t *Out) const {
  const int fixedStart = FFixed ? int(FFixedStart) : -1;
  const uint32_t *base = FBase.data() + From;
  const int32_t *start = FStart.data() + From;
  switch (FKernel) {
    case TDrawKernel::Avx512:
      if (FFixed)
        EntriesAvx512<false, false>(base, start, fixedStart, nullptr, Count, N, Out);
      else
        EntriesAvx512<false, true>(base, start, fixedStart, nullptr, Count, N, Out);
      return;
    case TDrawKernel::Avx2:
      EntriesAvx2<false>(base, start, fixedStart, nullptr, Count, N, Out);
      return;
    case TDrawKernel::Scalar:
      break;
  }
  for (int32_t k = 0; k < Count; ++k) Out[k] = EntryFrom(base[k], start[k], N);
}

void TTableDraws::EntriesFromBases(TDrawKernel Kernel, const uint32_t *Base, int32_t Count, int Start, int N,
                                   uint8_t *Out) {
  switch (Kernel) {
    case TDrawKernel::Avx512:
      EntriesAvx512<false, false>(Base, nullptr, Start, nullptr, Count, N, Out);
      return;
    case TDrawKernel::Avx2:
      EntriesAvx2<false>(Base, nullptr, Start, nullptr, Count, N, Out);
      return;
    case TDrawKernel::Scalar:
      break;
  }
  for (int32_t k = 0; k < Count; ++k) Out[k] = EntryFrom(Base[k], Start, N);
}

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

uint32_t TTableDraws::GenerateRange(uint32_t Seed, int32_t From, int32_t To) {
  uint32_t *base = FBase.data();
  int32_t *start = FStart.data();
  if (FFixed) {
    // Four interleaved chains, each jumping four tables at once, so that the
    // multiply latency of one chain hides behind the others.
    const TLcgJump next4 = FNextTable.After(FNextTable).After(FNextTable.After(FNextTable));
    uint32_t b0 = FFirstBase.Apply(Seed);
    uint32_t b1 = FNextTable.Apply(b0);
    uint32_t b2 = FNextTable.Apply(b1);
    uint32_t b3 = FNextTable.Apply(b2);
    int32_t t = From;
    for (; t + 4 <= To; t += 4) {
      base[t] = b0;
      base[t + 1] = b1;
      base[t + 2] = b2;
      base[t + 3] = b3;
      b0 = next4.Apply(b0);
      b1 = next4.Apply(b1);
      b2 = next4.Apply(b2);
      b3 = next4.Apply(b3);
    }
    for (; t < To; ++t) {
      base[t] = b0;
      b0 = FNextTable.Apply(b0);
    }
    std::fill(start + From, start + std::max(From, To), int32_t(FFixedStart));
    return SkipTables(Seed, To - From);
  }
  // The start draw decides how many draws the table makes, so the tables follow
  // one another: one draw and one jump per table.
  uint32_t seed = Seed;
  for (int32_t t = From; t < To; ++t) {
    const uint32_t afterStart = Rovcore::NextSeed(seed);
    const int s = std::min(Rovcore::DrawFromSeed(afterStart, FProtection), Cells);
    base[t] = FBaseAfterStartDraw[size_t(s)].Apply(afterStart);
    start[t] = s;
    seed = FNextAfterStartDraw[size_t(s)].Apply(afterStart);
  }
  return seed;
}

uint32_t TTableDraws::SkipTables(uint32_t Seed, int64_t Count) const {
  if (Count <= 0) return Seed;
  if (FFixed) return LcgJump(uint32_t(uint64_t(Count) * FDrawsPerTable)).Apply(Seed);
  uint32_t seed = Seed;
  for (int64_t t = 0; t < Count; ++t) {
    const uint32_t afterStart = Rovcore::NextSeed(seed);
    const int s = std::min(Rovcore::DrawFromSeed(afterStart, FProtection), Cells);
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
