#pragma once

// The one way into the forecast engine's private state, for the tests and the
// benchmarks: TZelkorCalc names this struct its friend. The public operations
// run whole searches only; the checks of the yields, the ranking, the output
// and the parallel steps need the steps of a search one by one, the state
// between them, and sizes of parallel work that the program never changes.
// What the tests reach is listed here, so that a change inside the engine
// breaks this file alone. Only tests/ and bench/ include it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "ZelkorCalc.h"

struct TZelkorCalcProbe {
  TZelkorCalc &E;

  // --- The steps of a search.
  void Prepare() { E.Prepare(); }
  void ResetTables() { E.ResetTables(); }
  void Attempt() { E.Attempt(); }
  void SortTables() { E.SortTables(); }
  int64_t BestTablesUnplayed() const { return E.BestTablesUnplayed(); }
  TAttemptShape AttemptShape() const { return E.AttemptShape(); }
  void MergeManualSpins() { E.MergeManualSpins(); }
  void BuildForecast() { E.BuildForecast(); }
  void ReportForecast() { E.ReportForecast(); }
  void ReportHistory() { E.ReportHistory(); }

  // --- The state between them.
  std::vector<int32_t> &TableIndex() { return E.FTableIndex; }
  std::vector<uint8_t> &UnplayedCounts() { return E.FUnplayedCount; }
  std::vector<int32_t> &UnplayedDurations() { return E.FUnplayedDuration; }
  const std::vector<TTableKey> &TableKeys() const { return E.FTableKeys; }
  TTableDraws &Draws() { return E.FDraws; }
  void SetHistory(const THistory &History, int32_t RealStart) {
    E.FHistory = History;
    E.FHistRealStartIndx = RealStart;
  }
  void SetManualSpins(const THistory &Spins) { E.FManualSpins = Spins; }
  // Makes the forecast of table T under its current assignment exactly Numbers:
  // the cells of those numbers unplayed, every other cell played.
  void SetTableForecast(int32_t T, const std::vector<int> &Numbers, int32_t Duration = 0) {
    const std::array<uint8_t, TZelkorCalc::Cells> row = E.VirtTable(T);
    uint64_t cells = 0;
    for (int n : Numbers) cells |= uint64_t(1) << row[size_t(n)];
    E.FUnplayedCells[size_t(T)] = cells;
    E.FUnplayedCount[size_t(T)] = uint8_t(Numbers.size());
    E.FUnplayedDuration[size_t(T)] = Duration;
  }

  // --- Parallel work however small.
  // Parallel steps on Threads workers: tasks of Block tables (0: chosen by the
  // thread count), replay steps of Spins spins; one attempt's tables split,
  // never attempts side by side.
  void RunOnWorkers(int32_t Threads, int32_t Block, int32_t Spins) {
    E.SetThreadCount(Threads);
    E.FGroups.SetMaxGroupUpdates(0);
    E.FSteps.SetMinParallelUpdates(1);
    E.FSteps.SetTaskSizes(Block,
                          std::max<int64_t>(int64_t(Spins) * std::max(E.PlaySettings().TablesCnt, 1), 1));
  }
  // Attempts side by side whatever their size, PerStep of them in each step,
  // on Threads workers (one included); the replays of single attempts are split
  // however small (on more than one thread).
  void RunAttemptGroups(int32_t Threads, int32_t PerStep) {
    E.SetThreadCount(Threads);
    E.FGroups.SetOnOneThread(true);
    E.FGroups.SetMaxGroupUpdates(std::numeric_limits<int64_t>::max());
    E.FGroups.SetPerStep(PerStep);
    E.FSteps.SetMinParallelUpdates(1);
  }
  bool GroupsInUse() const { return E.UseAttemptGroups(); }
  int64_t GroupedAttempts() const { return E.FGroups.Decided(); }
  bool StepActive() const { return E.FSteps.Active(); }
  uint32_t StepSeed() const { return E.FSteps.Seed(); }
  int32_t ForeignDraws() const { return E.FSteps.ForeignDraws(); }
};

inline TZelkorCalcProbe Probe(TZelkorCalc &Engine) { return {Engine}; }
