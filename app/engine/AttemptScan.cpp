#include "AttemptScan.h"

#include <algorithm>

#include "ProcessRandom.h"
#include "TablePlay.h"

namespace {

using ZelkorDraws::CellChunk;
using ZelkorDraws::Cells;
// The counts are looked at after every few spins: often enough that a failed
// attempt stops soon after its best sum has fallen, rarely enough that the
// look costs little beside the spins.
constexpr int32_t PassSpins = 4;

}  // namespace

TAttemptShape TAttemptShape::Of(const TTableDraws &Draws, int32_t ForecastTablesCnt, int32_t ForecastCellsCnt,
                                int32_t Sorting, const std::vector<uint8_t> &History, int32_t Virtual) {
  TAttemptShape shape;
  shape.TablesCnt = Draws.TablesCnt();
  shape.Forecast = std::clamp(ForecastTablesCnt, 0, shape.TablesCnt);
  shape.CellsCnt = ForecastCellsCnt;
  shape.Sorting = Sorting;
  shape.History = History.data();
  shape.Spins = int32_t(History.size());
  shape.Virtual = Virtual;
  shape.Start = Draws.FixedStart();
  shape.DrawsPerTable = Draws.DrawsPerTable();
  shape.FirstBase = Draws.FirstBase();
  shape.Kernel = Draws.Kernel();
  return shape;
}

TAttemptOutcome TAttemptScan::Run(const TAttemptShape &Shape, uint32_t Seed, bool (*Abandon)(const void *),
                                  const void *Context) {
  const int32_t tables = std::max(Shape.TablesCnt, 0);
  const int32_t forecast = std::clamp(Shape.Forecast, 0, tables);
  FUpdates = 0;
  FSpins.assign(Shape.History, Shape.History + Shape.Spins);
  uint32_t seed = Seed;
  for (int32_t j = 0; j < Shape.Virtual; ++j) {
    seed = Rovcore::NextSeed(seed);
    FSpins[size_t(j)] = uint8_t(Rovcore::DrawFromSeed(seed, Cells));
  }

  // Regeneration 0 begins here; regeneration g of table t begins (g * T + t) * d
  // steps later, so each table's base seed moves on by T * d steps per spin.
  FBase.resize(size_t(tables));
  FUnplayed.assign(size_t(tables), TablePlay::AllCellsUnplayed);
  FCount.assign(size_t(tables), uint8_t(Cells));
  FDuration.assign(size_t(tables), 0);
  FTable.resize(size_t(tables));
  const TLcgJump nextTable = LcgJump(Shape.DrawsPerTable);
  uint32_t base = Shape.FirstBase.Apply(seed);
  for (int32_t t = 0; t < tables; ++t) {
    FBase[size_t(t)] = base;
    FTable[size_t(t)] = t;
    base = nextTable.Apply(base);
  }
  FActive = tables;
  std::fill(std::begin(FHist), std::end(FHist), 0);
  FHist[Cells] = tables;
  const TLcgJump nextRegen = LcgJump(uint32_t(uint64_t(tables) * Shape.DrawsPerTable));
  const bool vector = Shape.Kernel == TDrawKernel::Avx512;

  uint8_t cells[CellChunk];
  for (int32_t k = 0; k < Shape.Spins; ++k) {
    if (Abandon(Context)) return TAttemptOutcome::Unknown;
    const int n = FSpins[size_t(k)];
    uint32_t *bases = FBase.data();
    for (int32_t c = 0; c < FActive; c += CellChunk) {
      const int32_t m = std::min(CellChunk, FActive - c);
      TTableDraws::EntriesFromBases(Shape.Kernel, bases + c, m, Shape.Start, n, cells);
      TablePlay::PlayCells(vector, m, cells, FUnplayed.data() + c, FCount.data() + c, FDuration.data() + c);
    }
    for (int32_t i = 0; i < FActive; ++i) bases[i] = nextRegen.Apply(bases[i]);
    FUpdates += FActive;
    if ((k + 1) % PassSpins == 0 || k + 1 == Shape.Spins) {
      Pass();
      // Counts only fall: once the best sum misses, no later spin mends it.
      if (!TableRanking::Succeeds(BestSum(forecast), Shape.CellsCnt)) return TAttemptOutcome::Failed;
    }
  }

  int64_t sum = 0;
  if (Shape.Sorting == 0) {
    // The best tables by count hold the largest counts.
    sum = BestSum(forecast);
  } else {
    // A table dropped from the active ones has the count 0 and the key 0.
    FKeys.resize(size_t(tables));
    FCountOf.assign(size_t(tables), 0);
    for (int32_t t = 0; t < tables; ++t) FKeys[size_t(t)] = {0, t};
    for (int32_t i = 0; i < FActive; ++i) {
      const int32_t t = FTable[size_t(i)];
      FKeys[size_t(t)].Key = TableRanking::KeyOf(Shape.Sorting, FCount[size_t(i)], FDuration[size_t(i)]);
      FCountOf[size_t(t)] = FCount[size_t(i)];
    }
    TableRanking::Rank(FKeys.data(), tables, forecast);
    for (int32_t i = 0; i < forecast; ++i) sum += FCountOf[size_t(FKeys[size_t(i)].Table)];
  }
  return TableRanking::Succeeds(sum, Shape.CellsCnt) ? TAttemptOutcome::Succeeded : TAttemptOutcome::Failed;
}

void TAttemptScan::Pass() {
  std::fill(std::begin(FHist), std::end(FHist), 0);
  const uint8_t *count = FCount.data();
  for (int32_t i = 0; i < FActive; ++i) ++FHist[count[i]];
  // Dropping costs a pass over every array: worth it once an eighth is done.
  if (FHist[0] * 8 < FActive) return;
  int32_t kept = 0;
  for (int32_t i = 0; i < FActive; ++i) {
    if (count[i] == 0) continue;
    FBase[size_t(kept)] = FBase[size_t(i)];
    FUnplayed[size_t(kept)] = FUnplayed[size_t(i)];
    FCount[size_t(kept)] = FCount[size_t(i)];
    FDuration[size_t(kept)] = FDuration[size_t(i)];
    FTable[size_t(kept)] = FTable[size_t(i)];
    ++kept;
  }
  FActive = kept;
  FHist[0] = 0;
}

int64_t TAttemptScan::BestSum(int32_t Forecast) const {
  int64_t sum = 0;
  int32_t left = Forecast;
  for (int c = Cells; c > 0 && left > 0; --c) {
    const int32_t take = std::min(left, FHist[c]);
    sum += int64_t(take) * c;
    left -= take;
  }
  return sum;
}
