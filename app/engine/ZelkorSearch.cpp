// The forecast engine: the attempts of the search tried side by side on the workers.

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

#include "AttemptScan.h"
#include "LcgJump.h"
#include "ProcessRandom.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "ZelkorCalcParts.h"

using ZelkorCalcParts::Running;
using ZelkorCalcParts::TFlagScope;
using ZelkorDraws::CellChunk;

// --- Attempts side by side --------------------------------------------------

bool TZelkorCalc::UseAttemptGroups() const {
  if (FThreadCount <= 1 && !FGroupsOnOneThread) return false;
  if (!FDraws.FixedPattern() || FDraws.TablesCnt() != TablesCnt()) return false;
  return int64_t(TablesCnt()) * int64_t(FHistory.size()) <= FMaxGroupUpdates;
}

int32_t TZelkorCalc::GroupAttempts() const {
  if (FGroupAttempts > 0) return FGroupAttempts;
  // The workers claim the attempts one by one, so a step waits at its end only
  // for the attempts still running; thirty-two per worker make that wait, and
  // the event-loop passes that the step's end may have to wait for, small beside
  // the step, while a stop or a success still ends it within one attempt.
  constexpr int32_t PerWorker = 32;
  return FThreadCount * PerWorker;
}

TAttemptShape TZelkorCalc::AttemptShape() const {
  return TAttemptShape::Of(FDraws, FPlaySettings.ForecastTablesCnt, FPlaySettings.ForecastCellsCnt,
                           FPlaySettings.Sorting, FHistory, FHistRealStartIndx);
}

namespace {

// What the workers of one step share: the attempts' common shape, the first
// attempt's seed and the step between two attempts' seeds, and the first
// attempt found successful, after which the others are not needed.
struct TGroupStep {
  TAttemptShape Shape;
  uint32_t Seed = 0;
  uint64_t Steps = 0;
  std::atomic<int32_t> FirstSuccess{0};

  // The scan of attempt Index gives up once the search is stopped or an earlier
  // attempt has succeeded.
  struct TAbandon {
    const TGroupStep *Step;
    int32_t Index;
  };
  static bool Abandon(const void *Context) {
    const auto *a = static_cast<const TAbandon *>(Context);
    return !Running() || a->Step->FirstSuccess.load(std::memory_order_relaxed) < a->Index;
  }
};

}  // namespace

bool TZelkorCalc::SearchInGroups(double &LastReport) {
  const int32_t attempts = GroupAttempts();
  TGroupStep step;
  step.Shape = AttemptShape();
  step.Steps = step.Shape.AttemptSteps();
  const TLcgJump nextAttempt = LcgJump(uint32_t(step.Steps));
  FOutcomes.resize(size_t(attempts));

  const std::function<void(int32_t)> task = [&](int32_t Index) {
    TAttemptOutcome &outcome = FOutcomes[size_t(Index)];
    outcome = TAttemptOutcome::Unknown;
    const TGroupStep::TAbandon abandon{&step, Index};
    if (TGroupStep::Abandon(&abandon)) return;
    // Each worker keeps its scratch space from attempt to attempt.
    thread_local TAttemptScan scan;
    const uint32_t seed = LcgJump(uint32_t(uint64_t(Index) * step.Steps)).Apply(step.Seed);
    outcome = scan.Run(step.Shape, seed, &TGroupStep::Abandon, &abandon);
    if (outcome != TAttemptOutcome::Succeeded) return;
    int32_t first = step.FirstSuccess.load(std::memory_order_relaxed);
    while (Index < first &&
           !step.FirstSuccess.compare_exchange_weak(first, Index, std::memory_order_relaxed)) {
    }
  };

  // The generator stands at the start of the next attempt to go through;
  // Announced: the yield and the progress check before it have been made (by
  // the caller, for the first). LastStart: the start of the last attempt gone
  // through here; none while the tables hold the serial search's state.
  std::optional<uint32_t> lastStart;
  bool announced = true;
  for (;;) {
    if (!announced) {
      Rovcore::ProcessMessages();
      if (!Running()) {
        StopBefore(lastStart);
        return false;
      }
      ReportIfDue(LastReport);
    }
    announced = false;
    const uint32_t first = Rovcore::RandSeed();
    step.Seed = first;
    step.FirstSuccess.store(attempts, std::memory_order_relaxed);
    RunStep(attempts, task);
    if (!Running()) {
      Rovcore::SetRandSeed(first);
      StopBefore(lastStart);
      return false;
    }
    // The attempts in order, as the serial search goes through them; the
    // generator stands where that search has it at each yield.
    uint32_t seed = first;
    bool resume = false;  // the next step begins where the generator stands
    for (int32_t j = 0; j < attempts; ++j) {
      if (j > 0) {
        Rovcore::SetRandSeed(seed);
        Rovcore::ProcessMessages();
        if (!Running()) {
          StopBefore(lastStart);
          return false;
        }
        ReportIfDue(LastReport);
        // Someone drew inside the yield: the attempt begins where the draws left
        // the generator, so the attempts found ahead do not count.
        if (Rovcore::RandSeed() != seed) {
          ++FForeignDraws;
          announced = resume = true;
          break;
        }
      }
      const TAttemptOutcome outcome = FOutcomes[size_t(j)];
      if (outcome == TAttemptOutcome::Unknown) {
        // Given up although the search runs on (stopped and started again inside
        // a yield): this attempt again, in a new step.
        Rovcore::SetRandSeed(seed);
        announced = resume = true;
        break;
      }
      if (outcome == TAttemptOutcome::Succeeded) {
        Rovcore::SetRandSeed(seed);
        Attempt();
        if (!Running()) return false;
        SortTables();
        if (!Running()) return false;
        if (Succeeded()) return true;
        // Only a fault of the scan could come here: the full replay decides.
        ++FAttemptCount;
        lastStart = seed;
        resume = true;
        break;
      }
      ++FAttemptCount;
      ++FGroupedAttempts;
      lastStart = seed;
      seed = nextAttempt.Apply(seed);
    }
    if (!resume) Rovcore::SetRandSeed(seed);
  }
}

void TZelkorCalc::StopBefore(const std::optional<uint32_t> &PrevStart) {
  // Before the first attempt gone through side by side the tables are as
  // Prepare or the last attempt on the GUI thread left them.
  if (!PrevStart) return;
  const uint32_t now = Rovcore::RandSeed();
  ReplayQuietly(*PrevStart);
  Rovcore::SetRandSeed(now);
}
void TZelkorCalc::ReplayQuietly(uint32_t Seed) {
  TFlagScope quiet(FQuiet);
  Rovcore::SetRandSeed(Seed);
  if (UseWorkers(int64_t(TablesCnt()) * int64_t(FHistory.size()))) {
    ParallelReplay();
  } else {
    ResetTables();
    uint8_t cells[CellChunk];
    const int32_t tables = TablesCnt();
    for (size_t k = 0; k < FHistory.size(); ++k) {
      for (int32_t c = 0; c < tables; c += CellChunk) {
        const int32_t m = std::min(CellChunk, tables - c);
        FindCells(size_t(c), size_t(c + m), FHistory[k], cells);
        PlayCells(c, m, cells);
      }
      ++FSpinsCnt;
      GenerateVirtualTables();
    }
  }
  SortTables();
}
