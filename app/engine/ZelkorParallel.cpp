// The forecast engine: the steps that replay and play spins on the worker pool.

#include <algorithm>
#include <functional>
#include <vector>

#include "LcgJump.h"
#include "ProcessRandom.h"
#include "TablePlay.h"
#include "ZelkorCalc.h"
#include "ZelkorCalcParts.h"

using ZelkorCalcParts::Running;
using ZelkorDraws::CellChunk;

// --- Parallel steps ---------------------------------------------------------

void TZelkorCalc::PlayCells(int32_t From, int32_t Count, const uint8_t *Cells) {
  TablePlay::PlayCells(FDraws.Kernel() == TDrawKernel::Avx512, Count, Cells, FUnplayedCells.data() + From,
                       FUnplayedCount.data() + From, FUnplayedDuration.data() + From);
}

void TZelkorCalc::RunStep(int32_t Count, const std::function<void(int32_t)> &Task,
                          const std::function<void()> &Between) {
  FSteps.Run(FThreadCount, FQuiet, Count, Task, Between);
}

void TZelkorCalc::ParallelReplay() {
  const int32_t tables = TablesCnt();
  const int32_t spins = int32_t(FHistory.size());
  FSpinsCnt = 0;
  for (int32_t j = 0; j < FHistRealStartIndx; ++j) FHistory[size_t(j)] = RandomSpin();
  // Regeneration g of table t begins (g * T + t) * d steps after seed0 when every
  // table makes d draws; otherwise the cheap pass finds where each block begins.
  const uint32_t seed0 = Rovcore::RandSeed();
  const bool fixed = FDraws.FixedPattern();
  const uint64_t perTable = FDraws.DrawsPerTable();
  const uint64_t perRegen = uint64_t(tables) * perTable;
  const TLcgJump nextRegen = LcgJump(uint32_t(perRegen));
  const int32_t block = BlockTables();
  const int32_t blocks = (tables + block - 1) / block;
  int64_t perStep = std::clamp<int64_t>(FSteps.StepUpdates() / std::max(tables, 1), 1, spins);
  // With a varying draw count the GUI thread makes the pass for the next step
  // while the workers run the current one: a few steps let the two overlap.
  constexpr int32_t PassSteps = 4;
  if (!fixed) perStep = std::min<int64_t>(perStep, (spins + PassSteps - 1) / PassSteps);
  auto stepEnd = [&](int32_t K0) { return int32_t(std::min<int64_t>(spins, K0 + perStep)); };

  // Step s covers spins K0 to K1 - 1 and draws regenerations G0 to K1 (the first
  // step also resets the tables and draws regeneration 0).
  uint32_t passSeed = seed0;
  uint32_t passEnd[2] = {0, 0};  // the state after each buffer's last regeneration
  int32_t buffer = 0;
  if (!fixed) {
    FSteps.PassBlockSeeds(FDraws, block, passSeed, 0, stepEnd(0), 0);
    passEnd[0] = passSeed;
  }
  for (int32_t k0 = 0;;) {
    const int32_t k1 = stepEnd(k0);
    const bool first = k0 == 0;
    const int32_t g0 = first ? 0 : k0 + 1;
    const uint32_t *blockSeeds = FSteps.BlockSeeds(buffer).data();
    const std::function<void(int32_t)> task = [&, k0, k1, first, g0, blockSeeds](int32_t b) {
      const int32_t from = b * block;
      const int32_t to = std::min(tables, from + block);
      uint32_t seed =
          fixed ? LcgJump(uint32_t(uint64_t(g0) * perRegen + uint64_t(from) * perTable)).Apply(seed0) : 0u;
      auto regenerate = [&](int32_t g) {
        FDraws.GenerateRange(fixed ? seed : blockSeeds[size_t(g - g0) * size_t(blocks) + size_t(b)], from,
                             to);
        seed = nextRegen.Apply(seed);
      };
      if (first) {
        for (int32_t t = from; t < to; ++t) {
          FTableIndex[size_t(t)] = t;
          FUnplayedDuration[size_t(t)] = 0;
          FUnplayedCount[size_t(t)] = Cells;
          FUnplayedCells[size_t(t)] = TablePlay::AllCellsUnplayed;
        }
        regenerate(0);
      }
      uint8_t cells[CellChunk];
      for (int32_t k = k0; k < k1; ++k) {
        const uint8_t n = FHistory[size_t(k)];
        for (int32_t c = from; c < to; c += CellChunk) {
          const int32_t m = std::min(CellChunk, to - c);
          FDraws.EntriesOfRange(c, m, n, cells);
          PlayCells(c, m, cells);
        }
        regenerate(k + 1);
      }
    };
    std::function<void()> between;
    if (!fixed && k1 < spins) {
      between = [&, k1] {
        FSteps.PassBlockSeeds(FDraws, block, passSeed, k1 + 1, stepEnd(k1), buffer ^ 1);
        passEnd[buffer ^ 1] = passSeed;
      };
    }
    RunStep(blocks, task, between);

    FSpinsCnt = k1;
    FRegenCount += uint64_t(k1 - g0 + 1);
    FDrawsCurrent = true;
    Rovcore::SetRandSeed(fixed ? LcgJump(uint32_t(uint64_t(k1 + 1) * perRegen)).Apply(seed0)
                               : passEnd[buffer]);
    if (k1 >= spins || (!FQuiet && !Running())) return;
    k0 = k1;
    buffer ^= 1;
  }
}

void TZelkorCalc::ParallelSpin(uint8_t N) {
  const int32_t tables = TablesCnt();
  const int32_t block = BlockTables();
  const int32_t blocks = (tables + block - 1) / block;
  const bool fixed = FDraws.FixedPattern();
  const uint32_t seed = Rovcore::RandSeed();
  uint32_t end = seed;

  // Every table, in ranked order, under its current assignment; meanwhile the
  // GUI thread finds where the next assignments' blocks begin.
  const std::function<void(int32_t)> play = [&](int32_t b) {
    const int32_t from = b * block;
    const int32_t to = std::min(tables, from + block);
    uint8_t cells[CellChunk];
    for (int32_t c = from; c < to; c += CellChunk) {
      const int32_t m = std::min(CellChunk, to - c);
      FindCells(size_t(c), size_t(c + m), N, cells);
      for (int32_t i = 0; i < m; ++i) PlayCell(size_t(FTableIndex[size_t(c + i)]), cells[i]);
    }
  };
  std::function<void()> pass;
  if (!fixed) pass = [&] { FSteps.PassBlockSeeds(FDraws, block, end, 0, 0, 0); };
  RunStep(blocks, play, pass);
  ++FSpinsCnt;

  // The new assignments, block by block.
  const uint64_t perTable = FDraws.DrawsPerTable();
  const std::function<void(int32_t)> regenerate = [&](int32_t b) {
    const int32_t from = b * block;
    const int32_t to = std::min(tables, from + block);
    const uint32_t start =
        fixed ? LcgJump(uint32_t(uint64_t(from) * perTable)).Apply(seed) : FSteps.BlockSeeds(0)[size_t(b)];
    FDraws.GenerateRange(start, from, to);
  };
  RunStep(blocks, regenerate);
  if (fixed) end = FDraws.SkipTables(seed, tables);
  Rovcore::SetRandSeed(end);
  FDrawsCurrent = true;
  ++FRegenCount;
}

void TZelkorCalc::Attempt() {
  if (UseWorkers(int64_t(TablesCnt()) * int64_t(FHistory.size()))) {
    ParallelReplay();
    return;
  }
  ResetTables();
  ReplayHistory();
}
