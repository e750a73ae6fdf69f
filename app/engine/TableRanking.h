#pragma once

// The ranking of the tables by key: the best Forecast pairs end first, best
// first; the pairs after them keep the order that the swaps left.

#include <cstdint>

struct TTableKey {
  int32_t Key;
  int32_t Table;
};

namespace TableRanking {

// The key of a table by the Sorting setting.
inline int32_t KeyOf(int32_t Sorting, int32_t Count, int32_t Duration) {
  switch (Sorting) {
    case 0:
      return Count;
    case 1:
      return Count != 0 ? Duration : 0;
    case 2:
      return int32_t(uint32_t(Count) * uint32_t(Duration));
    default:
      return 0;
  }
}

// Quicksort of the pairs Lo to Hi, largest key first; the middle pair is the
// pivot. The two parts of a range are sorted one after the other and never
// overlap, so the smaller one is sorted by recursion and the larger by the
// loop: the result is the same, and runs of equal keys cannot exhaust the stack.
void SortDesc(TTableKey *Keys, int32_t Lo, int32_t Hi);

// The whole ranking without yields: the first Forecast pairs sorted, then each
// later pair with a strictly greater key than the last of them takes its place.
void Rank(TTableKey *Keys, int32_t Tables, int32_t Forecast);

}  // namespace TableRanking
