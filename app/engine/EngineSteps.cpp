#include "EngineSteps.h"

#include <algorithm>

#include "EnginePool.h"
#include "ProcessRandom.h"
#include "UiYield.h"

int32_t TEngineSteps::BlockTables(int32_t Threads, int32_t Tables) const {
  if (FBlockTables > 0) return FBlockTables;
  // Sixteen tasks per thread leave a slow thread (the machine is shared) at most
  // a sixteenth of its share to finish late; 64 tables fill whole cache lines
  // of the byte arrays, so no two tasks write into one line but at the borders.
  constexpr int32_t TasksPerThread = 16;
  constexpr int32_t LineTables = 64;
  const int64_t tasks = int64_t(Threads) * TasksPerThread;
  const int64_t per = (int64_t(Tables) + tasks - 1) / tasks;
  return int32_t(std::max<int64_t>(LineTables, (per + LineTables - 1) / LineTables * LineTables));
}

void TEngineSteps::PumpIfDue() {
  if (!FActive || FQuiet) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - FLastPump < PumpInterval) return;
  FLastPump = now;
  Rovcore::ProcessMessages();
}

void TEngineSteps::Run(int32_t Threads, bool Quiet, int32_t Count, const std::function<void(int32_t)> &Task,
                       const std::function<void()> &Between) {
  TEnginePool &pool = TEnginePool::Instance();
  // However the GUI thread leaves (a handler that throws), the workers are done
  // with the arrays before anything else happens to them.
  struct TJoin {
    TEngineSteps &Steps;
    TEnginePool &Pool;
    ~TJoin() {
      if (!Pool.Finished()) Pool.Wait();
      Steps.FActive = false;
    }
  };
  FSeed = Rovcore::RandSeed();
  pool.Launch(Threads, Count, &Task);
  FActive = true;
  FQuiet = Quiet;
  if (Quiet) {
    TJoin join{*this, pool};
    if (Between) Between();
    return;
  }
  {
    TJoin join{*this, pool};
    FLastPump = std::chrono::steady_clock::now();
    Rovcore::ProcessMessages();
    if (Between) Between();
    while (!pool.WaitFor(PumpInterval)) {
      FLastPump = std::chrono::steady_clock::now();
      Rovcore::ProcessMessages();
    }
  }
  // The invariant at the top of ZelkorCalc.h: the step drew ahead from FSeed.
  if (Rovcore::RandSeed() != FSeed) ++FForeignDraws;
}

void TEngineSteps::PassBlockSeeds(const TTableDraws &Draws, int32_t Block, uint32_t &Seed, int32_t From,
                                  int32_t To, int32_t Buffer) {
  const int32_t tables = Draws.TablesCnt();
  const int32_t blocks = (tables + Block - 1) / Block;
  std::vector<uint32_t> &out = FBlockSeeds[Buffer];
  out.resize(size_t(std::max(To - From + 1, 0)) * size_t(blocks));
  size_t k = 0;
  for (int32_t g = From; g <= To; ++g) {
    for (int32_t b = 0; b < blocks; ++b) {
      out[k++] = Seed;
      Seed = Draws.SkipTables(Seed, std::min(Block, tables - b * Block));
    }
    PumpIfDue();
  }
}
