#pragma once

// The attempts of a search side by side (see the top of ZelkorCalc.h): when a
// search runs them so, and one step of them on the workers, each attempt
// scanned on one thread only as far as its outcome needs (AttemptScan.h). The
// engine goes through the outcomes in attempt order afterwards.

#include <cstdint>
#include <vector>

#include "AttemptScan.h"
#include "EngineSteps.h"

class TAttemptGroups {
 public:
  // Whether a search runs its attempts side by side: a fixed draw pattern
  // (FixedPattern), workers to run them (Threads above one, or one worker when
  // asked), and attempts of at most MaxGroupUpdates table updates.
  bool Use(int32_t Threads, bool FixedPattern, int64_t AttemptUpdates) const;
  // With one thread, attempts side by side all the same, on one worker.
  void SetOnOneThread(bool Value) { FOnOneThread = Value; }
  // Attempts per step on Threads threads: a few per worker.
  int32_t Attempts(int32_t Threads) const;

  // One step on the workers of Steps: the Count attempts of Shape that begin at
  // Seed and every Shape.AttemptSteps() generator steps after it, up to the
  // first that succeeds; each gives up once the search is stopped.
  void Scan(TEngineSteps &Steps, int32_t Threads, const TAttemptShape &Shape, uint32_t Seed, int32_t Count);
  // The outcome of attempt J of the last step: Unknown for one given up (the
  // search stopped, or an earlier attempt succeeded).
  TAttemptOutcome Outcome(int32_t J) const { return FOutcomes[size_t(J)]; }

  // Attempts found failed side by side and gone through, for the checks.
  int64_t Decided() const { return FDecided; }
  void CountDecided() { ++FDecided; }

  // Other sizes, for the tests: attempts of up to Updates table updates side
  // by side; PerStep in each step (0 chooses by the thread count).
  void SetMaxGroupUpdates(int64_t Updates) { FMaxGroupUpdates = Updates; }
  void SetPerStep(int32_t PerStep) { FPerStep = PerStep; }

 private:
  // Up to this many table updates per attempt: above it one attempt has tables
  // enough to keep every core busy by itself, and an attempt on one thread
  // would keep a search whose first attempts succeed waiting several times
  // longer than the split replay.
  int64_t FMaxGroupUpdates = int64_t(1) << 22;
  // Attempts side by side on one worker too (one thread otherwise means the
  // serial search on the GUI thread): to compare the two on equal terms.
  bool FOnOneThread = false;
  int32_t FPerStep = 0;
  std::vector<TAttemptOutcome> FOutcomes;
  int64_t FDecided = 0;
};
