/*
 * Runs the same search as the engine, one plain step at a time, so that its tables and the shared
 * generator can be compared with the engine's. Init must run first: it sizes every table and
 * places the real spins at the tail of History. Search then repeats attempts until one succeeds or
 * Running is cleared. Each attempt draws the virtual history and the tables, replays every spin,
 * and ranks the tables. Running is the stop flag that a yield hook clears inside ProcessMessages,
 * and each loop checks it after yielding.
 */
#pragma once

// The search written the plain way, draw by draw through the shared generator,
// with 37-byte rows and 37 Booleans per table: the oracle the fast engine is
// checked against. Keep it literal; it must never share code with the engine.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "ProcessRandom.h"
#include "SettingsRecords.h"
#include "UiYield.h"

struct TPlainZelkor {
  TPlaySettings S;
  std::vector<uint8_t> History;
  int32_t HistRealStartIndx = 0;
  std::vector<std::array<uint8_t, 37>> VirtTables;
  std::vector<int32_t> TableIndex;
  std::vector<std::array<bool, 37>> UnplayedCells;
  std::vector<uint8_t> UnplayedCount;
  std::vector<int32_t> UnplayedDuration;
  std::vector<std::pair<int32_t, int32_t>> Keys;  // (key, table)
  int32_t SpinsCnt = 0;
  int32_t Attempts = 0;
  bool Running = false;

  // The history of a first search: Real are the newest spins of the source.
  void Init(const TPlaySettings &Settings, const std::vector<uint8_t> &SourceSpins) {
    S = Settings;
    // Example: 40 virtual and 10 real with 15 source spins gives n = 10 and a real start of 40, so
    // the last 10 source spins fill slots 40 to 49; with 3 source spins the start is 47.
    const int32_t length = S.HistSpinsVirtual + S.HistSpinsReal;
    History.assign(size_t(length), 0);
    size_t n = SourceSpins.size() < size_t(S.HistSpinsReal) ? SourceSpins.size() : size_t(S.HistSpinsReal);
    HistRealStartIndx = length - int32_t(n);
    for (size_t k = 0; k < n; ++k)
      History[size_t(HistRealStartIndx) + k] = SourceSpins[SourceSpins.size() - n + k];
    VirtTables.assign(size_t(S.TablesCnt), {});
    TableIndex.assign(size_t(S.TablesCnt), 0);
    UnplayedCells.assign(size_t(S.TablesCnt), {});
    UnplayedCount.assign(size_t(S.TablesCnt), 0);
    UnplayedDuration.assign(size_t(S.TablesCnt), 0);
  }

  void GenerateVirtualTables() {
    for (auto &row : VirtTables) {
      // With AdditionalProtect each table costs one more draw. Cells below s keep their own
      // number; from s upward each i trades places with the drawn cell r. Draw order must match
      // the engine's, or the generators part.
      const int32_t s = S.AdditionalProtect ? Rovcore::Random(S.Protection) : S.Protection;
      for (int j = 0; j <= 36; ++j) row[size_t(j)] = uint8_t(j);
      for (int32_t i = s; i <= 36; ++i) {
        const int32_t r = Rovcore::Random(i + 1);
        row[size_t(i)] = row[size_t(r)];
        row[size_t(r)] = uint8_t(i);
      }
    }
  }

  void ResetTables() {
    SpinsCnt = 0;
    for (int32_t i = 0; i < S.TablesCnt; ++i) {
      TableIndex[size_t(i)] = i;
      UnplayedDuration[size_t(i)] = 0;
      UnplayedCount[size_t(i)] = 37;
      UnplayedCells[size_t(i)].fill(true);
    }
    // Every slot before the real start is drawn again on each attempt, before the tables are
    // drawn.
    for (int32_t j = 0; j < HistRealStartIndx; ++j) History[size_t(j)] = uint8_t(Rovcore::Random(37));
    GenerateVirtualTables();
  }

  void ApplySpin(uint8_t N) {
    for (int32_t i = 0; i < S.TablesCnt; ++i) {
      // One yield per table per spin. A stop ends the spin part-way, without counting it and
      // without drawing new tables.
      Rovcore::ProcessMessages();
      if (!Running) return;
      const int32_t t = TableIndex[size_t(i)];
      const uint8_t c = VirtTables[size_t(t)][N];
      // A hit on an unplayed cell plays it and resets the table's wait; a hit on a played cell
      // lengthens the wait.
      if (UnplayedCells[size_t(t)][c]) {
        UnplayedCells[size_t(t)][c] = false;
        UnplayedCount[size_t(t)]--;
        UnplayedDuration[size_t(t)] = 0;
      } else {
        UnplayedDuration[size_t(t)]++;
      }
    }
    SpinsCnt++;
    // Every spin is read through freshly drawn tables.
    GenerateVirtualTables();
  }

  void ReplayHistory() {
    for (uint8_t spin : History) {
      if (!Running) return;
      ApplySpin(spin);
    }
  }

  // Sorts Keys[lo..hi], both ends included, by key from high to low; two entries are ordered
  // directly.
  void SortDesc(int32_t lo, int32_t hi) {
    const int32_t n = hi - lo;
    if (n <= 0) return;
    if (n == 1) {
      if (Keys[size_t(hi)].first > Keys[size_t(lo)].first) std::swap(Keys[size_t(lo)], Keys[size_t(hi)]);
      return;
    }
    const int32_t mid = (lo + hi) / 2;
    const auto pivot = Keys[size_t(mid)];
    std::swap(Keys[size_t(mid)], Keys[size_t(hi)]);
    int32_t i = lo;
    int32_t j = hi - 1;
    for (;;) {
      while (j >= i && pivot.first >= Keys[size_t(j)].first) j--;
      while (pivot.first < Keys[size_t(i)].first) i++;
      if (j > i) std::swap(Keys[size_t(i)], Keys[size_t(j)]);
      if (j < i) break;
    }
    Keys[size_t(hi)] = Keys[size_t(i)];
    Keys[size_t(i)] = pivot;
    if (i + 1 < hi) SortDesc(i + 1, hi);
    if (i - 1 > lo) SortDesc(lo, i - 1);
  }

  static int32_t KeyOf(int32_t Sorting, uint8_t Count, int32_t Duration) {
    if (Sorting == 0) return Count;
    if (Sorting == 1) return Count != 0 ? Duration : 0;
    // Example: count 5 and duration 12 give key 60. The product is taken in 64 bits. Any other
    // Sorting gives key 0 to every table.
    if (Sorting == 2) return int32_t(int64_t(Count) * Duration);
    return 0;
  }

  void SortTables() {
    const int32_t F = S.ForecastTablesCnt, T = S.TablesCnt;
    Keys.clear();
    for (int32_t i = 0; i < T; ++i)
      Keys.emplace_back(KeyOf(S.Sorting, UnplayedCount[size_t(i)], UnplayedDuration[size_t(i)]), i);
    // Only the first F places are ranked. Any later key above the F-th takes its place, and the
    // first F are sorted again. The rest stay in scan order.
    SortDesc(0, F - 1);
    for (int32_t j = F; j < T; ++j) {
      Rovcore::ProcessMessages();
      if (!Running) break;
      if (Keys[size_t(F - 1)].first < Keys[size_t(j)].first) {
        std::swap(Keys[size_t(F - 1)], Keys[size_t(j)]);
        SortDesc(0, F - 1);
      }
    }
    // After a stop, TableIndex keeps the previous ranking.
    if (!Running) return;
    for (int32_t k = 0; k < T; ++k) TableIndex[size_t(k)] = Keys[size_t(k)].second;
  }

  // The success test of an attempt, on the ranked tables.
  bool Succeeded() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < S.ForecastTablesCnt; ++i) sum += UnplayedCount[size_t(TableIndex[size_t(i)])];
    return sum >= S.ForecastCellsCnt;
  }

  // The search loop without its reports; true when it succeeded.
  bool Search() {
    Running = true;
    // Attempts counts the failed attempts of this search only.
    Attempts = 0;
    while (Running) {
      Rovcore::ProcessMessages();
      if (!Running) break;
      ResetTables();
      ReplayHistory();
      if (!Running) break;
      SortTables();
      if (!Running) break;
      if (Succeeded()) return true;
      Attempts++;
    }
    return false;
  }

  // A spin given after the search: the same tables, in ranked order.
  std::vector<uint8_t> ManualSpins;
  void AddManualSpin(uint8_t N) {
    ManualSpins.push_back(N);
    ApplySpin(N);
  }

  // Before a search that follows a restart: the given spins join the real ones.
  void MergeManualSpins() {
    // The real spins and then the manual ones are copied right-aligned into History, and the
    // oldest are dropped. Example: length 50, start 40 and 3 manual spins give 13 spins in slots
    // 37 to 49 and a start of 37. The start never falls below 0.
    const int32_t s = HistRealStartIndx, m = int32_t(ManualSpins.size()), length = int32_t(History.size());
    std::vector<uint8_t> list(History.begin() + s, History.end());
    list.insert(list.end(), ManualSpins.begin(), ManualSpins.end());
    int32_t to = length - 1;
    for (int32_t from = int32_t(list.size()) - 1; from >= 0 && to >= 0; --from, --to)
      History[size_t(to)] = list[size_t(from)];
    HistRealStartIndx = s - m < 0 ? 0 : s - m;
    ManualSpins.clear();
  }

  // The forecast of table T: numbers whose cell is unplayed.
  std::vector<int> ForecastOf(int32_t T) const {
    std::vector<int> numbers;
    for (int j = 0; j <= 36; ++j)
      if (UnplayedCells[size_t(T)][VirtTables[size_t(T)][size_t(j)]]) numbers.push_back(j);
    return numbers;
  }
};
