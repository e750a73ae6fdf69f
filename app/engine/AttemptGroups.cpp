#include "AttemptGroups.h"

#include <atomic>
#include <functional>

#include "LcgJump.h"
#include "ZelkorCalcParts.h"

bool TAttemptGroups::Use(int32_t Threads, bool FixedPattern, int64_t AttemptUpdates) const {
  if (Threads <= 1 && !FOnOneThread) return false;
  return FixedPattern && AttemptUpdates <= FMaxGroupUpdates;
}

int32_t TAttemptGroups::Attempts(int32_t Threads) const {
  if (FPerStep > 0) return FPerStep;
  // The workers claim the attempts one by one, so a step waits at its end only
  // for the attempts still running; thirty-two per worker make that wait, and
  // the event-loop passes that the step's end may have to wait for, small beside
  // the step, while a stop or a success still ends it within one attempt.
  constexpr int32_t PerWorker = 32;
  return Threads * PerWorker;
}

namespace {

// What the workers of one step share: the attempts' common shape, the first
// attempt's seed and the step between two attempts' seeds, and the first
// attempt found successful, after which the others are not needed.
struct TGroupStep {
  const TAttemptShape &Shape;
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
    return !ZelkorCalcParts::Running() || a->Step->FirstSuccess.load(std::memory_order_relaxed) < a->Index;
  }
};

}  // namespace

void TAttemptGroups::Scan(TEngineSteps &Steps, int32_t Threads, const TAttemptShape &Shape, uint32_t Seed,
                          int32_t Count) {
  TGroupStep step{Shape, Seed, Shape.AttemptSteps()};
  step.FirstSuccess.store(Count, std::memory_order_relaxed);
  FOutcomes.resize(size_t(Count));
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
  Steps.Run(Threads, false, Count, task);
}
