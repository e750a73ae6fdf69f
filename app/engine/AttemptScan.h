#pragma once

// One attempt of a search, run through on one thread only as far as its outcome
// needs, for searches whose attempts run side by side on the workers.
//
// When every table makes the same number of draws, an attempt's steps of the
// generator are known in advance: its virtual spins, then one regeneration of
// every table at the reset and after every spin. So attempt k + 1 begins a
// fixed number of steps after attempt k, and each attempt can run from its own
// start seed without the others. Three facts let an attempt skip work without
// changing its outcome:
// - a table whose cells are all played keeps the key 0 under every Sorting (a
//   count of 0, or a duration counted only while a cell is unplayed), so it is
//   played no further;
// - counts never grow, so the sum of the Forecast largest counts only falls;
//   once it is below ForecastCellsCnt no ranking can reach it, and the attempt
//   has failed, whatever its later spins do;
// - the outcome needs the ranked tables' counts only: with Sorting 0 the best
//   tables' counts are the largest counts, whatever the order of equal keys;
//   with the other keys the ranking runs on the keys alone, without yields.
// A successful attempt is replayed in full by the engine for its tables.

#include <cstdint>
#include <vector>

#include "LcgJump.h"
#include "TableDraws.h"
#include "TableRanking.h"

// What an attempt depends on, copied from the engine before the attempts start.
struct TAttemptShape {
  int32_t TablesCnt = 0;
  int32_t Forecast = 0;  // ForecastTablesCnt, within the tables
  int32_t CellsCnt = 0;  // ForecastCellsCnt
  int32_t Sorting = 0;
  // The history: the first Virtual entries are drawn anew by every attempt.
  const uint8_t *History = nullptr;
  int32_t Spins = 0;
  int32_t Virtual = 0;
  // The tables' fixed draw pattern (TTableDraws::FixedPattern()).
  int32_t Start = 0;
  uint32_t DrawsPerTable = 0;
  TLcgJump FirstBase;
  TDrawKernel Kernel = TDrawKernel::Scalar;

  // The attempts of a search on Draws' tables, which make a fixed pattern of
  // draws: the best ForecastTablesCnt (within the tables) must keep
  // ForecastCellsCnt cells unplayed, ranked by Sorting, after History, whose
  // first Virtual spins every attempt draws anew. History must outlive the shape.
  static TAttemptShape Of(const TTableDraws &Draws, int32_t ForecastTablesCnt, int32_t ForecastCellsCnt,
                          int32_t Sorting, const std::vector<uint8_t> &History, int32_t Virtual);

  // Generator steps of one attempt.
  uint64_t AttemptSteps() const {
    return uint64_t(Virtual) + (uint64_t(Spins) + 1) * uint64_t(TablesCnt) * DrawsPerTable;
  }
};

enum class TAttemptOutcome : uint8_t { Unknown, Failed, Succeeded };

class TAttemptScan {
 public:
  // The outcome of the attempt that begins at generator state Seed; Unknown when
  // Abandon(Context), asked before every spin, said to give up.
  TAttemptOutcome Run(const TAttemptShape &Shape, uint32_t Seed, bool (*Abandon)(const void *),
                      const void *Context);

  // Spins actually played by the last Run, summed over its tables (for the benchmarks).
  int64_t Updates() const { return FUpdates; }

 private:
  // Counts the active tables' counts into FHist; drops the tables whose cells
  // are all played from the active ones when there are enough of them.
  void Pass();
  // The sum of the Forecast largest counts, from FHist.
  int64_t BestSum(int32_t Forecast) const;

  std::vector<uint8_t> FSpins;
  // The active tables, side by side: base seed of the current regeneration,
  // unplayed cells, count, duration, table number.
  std::vector<uint32_t> FBase;
  std::vector<uint64_t> FUnplayed;
  std::vector<uint8_t> FCount;
  std::vector<int32_t> FDuration;
  std::vector<int32_t> FTable;
  int32_t FActive = 0;
  int32_t FHist[ZelkorDraws::Cells + 1] = {};  // tables by count
  std::vector<TTableKey> FKeys;
  std::vector<uint8_t> FCountOf;
  int64_t FUpdates = 0;
};
