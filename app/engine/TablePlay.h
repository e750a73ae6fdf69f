#pragma once

// One spin on a run of tables whose states lie side by side: per table, the set
// of unplayed cells (bit c for cell c), their count and the spins since the
// table last lost an unplayed cell. Shared by the engine's own arrays and the
// one-thread attempts that run beside one another.

#include <immintrin.h>

#include <cstdint>

#include "TableDraws.h"

namespace TablePlay {

// A table after a reset: every cell unplayed.
inline constexpr uint64_t AllCellsUnplayed = (uint64_t(1) << ZelkorDraws::Cells) - 1;

// Table whose cell is Cell: played, with the count and duration.
inline void PlayCell(uint64_t &Unplayed, uint8_t &Count, int32_t &Duration, uint8_t Cell) {
  const uint64_t bit = uint64_t(1) << Cell;
  const bool unplayed = (Unplayed & bit) != 0;
  Unplayed &= ~bit;
  Count = uint8_t(Count - unplayed);
  Duration = unplayed ? 0 : Duration + 1;
}

// GCC 12 reports the deliberately undefined vectors inside its own AVX-512
// intrinsics as uninitialized once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// PlayCell for 16 tables that follow one another, Cells[k] being the cell of
// table k: the cells' bits as two vectors of 64-bit masks, the counts widened
// to 32 bits and narrowed back, the durations cleared or raised by one.
__attribute__((target("avx512f"))) inline void PlayCells16(const uint8_t *Cells, uint64_t *Unplayed,
                                                           uint8_t *Count, int32_t *Duration) {
  const __m512i cells = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(Cells)));
  const __m512i one64 = _mm512_set1_epi64(1);
  const __m512i one32 = _mm512_set1_epi32(1);
  const __m512i bitLo = _mm512_sllv_epi64(one64, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(cells)));
  const __m512i bitHi = _mm512_sllv_epi64(one64, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(cells, 1)));
  const __m512i maskLo = _mm512_loadu_si512(Unplayed);
  const __m512i maskHi = _mm512_loadu_si512(Unplayed + 8);
  const __mmask16 unplayed =
      _mm512_kunpackb(_mm512_test_epi64_mask(maskHi, bitHi), _mm512_test_epi64_mask(maskLo, bitLo));
  _mm512_storeu_si512(Unplayed, _mm512_andnot_si512(bitLo, maskLo));
  _mm512_storeu_si512(Unplayed + 8, _mm512_andnot_si512(bitHi, maskHi));
  __m512i count = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(Count)));
  count = _mm512_mask_sub_epi32(count, unplayed, count, one32);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(Count), _mm512_cvtepi32_epi8(count));
  const __m512i duration = _mm512_loadu_si512(Duration);
  _mm512_storeu_si512(Duration, _mm512_maskz_add_epi32(_mm512_knot(unplayed), duration, one32));
}

#pragma GCC diagnostic pop

// PlayCell for Count tables side by side; Vector: the processor runs AVX-512.
inline void PlayCells(bool Vector, int32_t Count, const uint8_t *Cells, uint64_t *Unplayed, uint8_t *Counts,
                      int32_t *Duration) {
  int32_t k = 0;
  if (Vector)
    for (; k + 16 <= Count; k += 16) PlayCells16(Cells + k, Unplayed + k, Counts + k, Duration + k);
  for (; k < Count; ++k) PlayCell(Unplayed[k], Counts[k], Duration[k], Cells[k]);
}

}  // namespace TablePlay
