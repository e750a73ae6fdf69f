// The forecast engine: the attempts of the search tried side by side on the workers.

#include <algorithm>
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
  return FGroups.Use(FThreadCount, FDraws.FixedPattern() && FDraws.TablesCnt() == TablesCnt(),
                     int64_t(TablesCnt()) * int64_t(FHistory.size()));
}

TAttemptShape TZelkorCalc::AttemptShape() const {
  return TAttemptShape::Of(FDraws, FPlaySettings.ForecastTablesCnt, FPlaySettings.ForecastCellsCnt,
                           FPlaySettings.Sorting, FHistory, FHistRealStartIndx);
}

bool TZelkorCalc::SearchInGroups(double &LastReport) {
  const int32_t attempts = FGroups.Attempts(FThreadCount);
  const TAttemptShape shape = AttemptShape();
  const TLcgJump nextAttempt = LcgJump(uint32_t(shape.AttemptSteps()));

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
    FGroups.Scan(FSteps, FThreadCount, shape, first, attempts);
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
          FSteps.CountForeignDraw();
          announced = resume = true;
          break;
        }
      }
      const TAttemptOutcome outcome = FGroups.Outcome(j);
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
      FGroups.CountDecided();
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
