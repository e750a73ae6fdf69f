/*
 * Sorts key pairs in place, largest key first, by a quicksort whose pivot is the middle pair and
 * whose larger part goes on in the loop.
 */
#include "TableRanking.h"

#include <utility>

void TableRanking::SortDesc(TTableKey *Keys, int32_t Lo, int32_t Hi) {
  for (;;) {
    const int32_t n = Hi - Lo;
    if (n <= 0) return;
    if (n == 1) {
      if (Keys[Hi].Key > Keys[Lo].Key) std::swap(Keys[Lo], Keys[Hi]);
      return;
    }
    const int32_t mid = (Lo + Hi) / 2;
    const TTableKey pivot = Keys[mid];
    // Parked at Hi, the pivot stops the upward scan, which halts at any key not above it.
    std::swap(Keys[mid], Keys[Hi]);
    int32_t i = Lo;
    int32_t j = Hi - 1;
    for (;;) {
      while (j >= i && pivot.Key >= Keys[j].Key) --j;
      while (pivot.Key < Keys[i].Key) ++i;
      if (j > i) std::swap(Keys[i], Keys[j]);
      if (j < i) break;
    }
    // The pivot takes slot i: greater keys lie before it, the others after.
    Keys[Hi] = Keys[i];
    Keys[i] = pivot;
    const bool upper = i + 1 < Hi;
    const bool lower = i - 1 > Lo;
    if (upper && lower) {
      if (Hi - (i + 1) <= (i - 1) - Lo) {
        SortDesc(Keys, i + 1, Hi);
        Hi = i - 1;
      } else {
        SortDesc(Keys, Lo, i - 1);
        Lo = i + 1;
      }
    } else if (upper) {
      Lo = i + 1;
    } else if (lower) {
      Hi = i - 1;
    } else {
      return;
    }
  }
}
