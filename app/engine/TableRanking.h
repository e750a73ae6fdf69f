#pragma once

// The ranking of the tables by key: the best Forecast pairs end first, best
// first; the pairs after them keep the order that the swaps left.

#include <cstdint>
#include <utility>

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

// The success test of an attempt: the unplayed counts of the best
// ForecastTablesCnt tables (BestSum) add up to at least ForecastCellsCnt.
inline bool Succeeds(int64_t BestSum, int32_t ForecastCellsCnt) { return BestSum >= ForecastCellsCnt; }

// Quicksort of the pairs Lo to Hi, largest key first; the middle pair is the
// pivot. The two parts of a range are sorted one after the other and never
// overlap, so the smaller one is sorted by recursion and the larger by the
// loop: the result is the same, and runs of equal keys cannot exhaust the stack.
void SortDesc(TTableKey *Keys, int32_t Lo, int32_t Hi);

// The whole ranking: the first Forecast pairs sorted, then each later pair with
// a strictly greater key than the last of them takes its place. Before each
// later pair (whatever Forecast) Step is asked whether to go on; the ranking
// ends there when it says no. Returns whether it went through every pair.
template <class TStep>
bool Rank(TTableKey *Keys, int32_t Tables, int32_t Forecast, TStep &&Step) {
  SortDesc(Keys, 0, Forecast - 1);
  for (int32_t j = Forecast; j < Tables; ++j) {
    if (!Step()) return false;
    if (Forecast > 0 && Keys[Forecast - 1].Key < Keys[j].Key) {
      std::swap(Keys[Forecast - 1], Keys[j]);
      SortDesc(Keys, 0, Forecast - 1);
    }
  }
  return true;
}

// The same without a step in between.
inline void Rank(TTableKey *Keys, int32_t Tables, int32_t Forecast) {
  Rank(Keys, Tables, Forecast, [] { return true; });
}

}  // namespace TableRanking
