#pragma once

// The parallel steps of one engine (see the top of ZelkorCalc.h): tasks on the
// worker pool while the GUI thread yields, the sizes of that work, and the
// cheap pass that finds where each block of tables begins to draw when the
// draw count varies. Used on the GUI thread only; the tasks are the engine's.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "TableDraws.h"

class TEngineSteps {
 public:
  // How often the GUI thread yields while a step runs: the program's yield pumps
  // the event loop at most every 10 ms, and a slice of 1 ms keeps it close to that.
  static constexpr std::chrono::microseconds PumpInterval{1000};

  // Whether an operation of Updates table updates runs on Threads workers.
  bool UseWorkers(int32_t Threads, int64_t Updates) const {
    return Threads > 1 && Updates > 0 && Updates >= FMinParallelUpdates;
  }
  int64_t MinParallelUpdates() const { return FMinParallelUpdates; }
  // Table updates per step of a replay.
  int64_t StepUpdates() const { return FStepUpdates; }
  // Tables per task for Tables tables on Threads threads: a few tasks per thread
  // so that a slow thread holds up the step for one small task at most; whole
  // cache lines of every per-table array.
  int32_t BlockTables(int32_t Threads, int32_t Tables) const;

  // Runs Task(0) to Task(Count - 1) on Threads workers while the GUI thread
  // yields (once at once, then every PumpInterval; not at all when Quiet);
  // Between, when given, runs on the GUI thread meanwhile and yields itself.
  // Returns once the step has joined.
  void Run(int32_t Threads, bool Quiet, int32_t Count, const std::function<void(int32_t)> &Task,
           const std::function<void()> &Between = {});
  // Yields when a PumpInterval has passed since the last yield of a step that yields.
  void PumpIfDue();

  // The cheap pass over regenerations From to To of Draws (the tables' start
  // draws only): the generator state before every block's first table, blocks
  // of Block tables, regeneration by regeneration, into BlockSeeds(Buffer);
  // Seed is the state before regeneration From and becomes the state after
  // regeneration To.
  void PassBlockSeeds(const TTableDraws &Draws, int32_t Block, uint32_t &Seed, int32_t From, int32_t To,
                      int32_t Buffer);
  const std::vector<uint32_t> &BlockSeeds(int32_t Buffer) const { return FBlockSeeds[Buffer]; }

  // A step runs.
  bool Active() const { return FActive; }
  // The generator's state when the current or last step began.
  uint32_t Seed() const { return FSeed; }
  // Steps (and attempts side by side) at whose end the generator had moved.
  int32_t ForeignDraws() const { return FForeignDraws; }
  void CountForeignDraw() { ++FForeignDraws; }

  // Other sizes, for the tests: parallel from Updates table updates on; tasks
  // of BlockTables tables (0 chooses by the thread count) and replay steps of
  // StepUpdates table updates.
  void SetMinParallelUpdates(int64_t Updates) { FMinParallelUpdates = Updates; }
  void SetTaskSizes(int32_t BlockTables, int64_t StepUpdates) {
    FBlockTables = BlockTables;
    FStepUpdates = StepUpdates;
  }

 private:
  // Below this many table updates an operation stays on the GUI thread: waking
  // and joining the workers costs some tens of microseconds, the time of a few
  // thousand table updates.
  int64_t FMinParallelUpdates = 16384;
  // Table updates per step of a replay: one attempt at the defaults, under a
  // millisecond on eight idle cores and a few on a busy machine, so that a stop
  // takes effect well within the 10 ms between two event-loop passes.
  int64_t FStepUpdates = int64_t(1) << 20;
  int32_t FBlockTables = 0;  // tables per task; 0 chooses by the thread count
  bool FActive = false;
  bool FQuiet = false;  // the running step does not yield
  std::chrono::steady_clock::time_point FLastPump;
  uint32_t FSeed = 0;
  int32_t FForeignDraws = 0;
  std::vector<uint32_t> FBlockSeeds[2];  // the cheap pass's output, per step
};
