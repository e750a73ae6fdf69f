#pragma once

// The worker threads of the engine's parallel steps: a small pool that lives as
// long as the process, shared by every engine (only one engine runs at a time).
//
// A step is a number of independent tasks. The calling thread launches it and
// returns at once, so that it can go on running the event loop while the
// workers compute; it then waits, in short slices, until every task is done.
// One step is in flight at a time; the calling thread never runs tasks.
//
// Plain std::thread rather than a library: an OpenMP parallel region blocks the
// thread that starts it, which here must keep pumping the event loop; Qt
// Concurrent would add a module and hand the work to the global pool that the
// rest of the program shares; oneTBB is one more dependency for the same few
// lines. What is needed is small: launch N tasks on k threads, wait with a
// timeout, keep the threads between steps, and join them at exit.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TEnginePool {
 public:
  using TTask = std::function<void(int32_t Index)>;

  // The process-wide pool; its threads start on first use and end at exit.
  static TEnginePool &Instance();

  // The most threads one step may use.
  static constexpr int32_t MaxWorkers = 64;

  // Starts tasks 0 to Count - 1 on Workers threads (1 to MaxWorkers) and returns
  // at once, once the previous step has finished. Task must stay valid until the
  // step has finished.
  void Launch(int32_t Workers, int32_t Count, const TTask *Task);
  // Waits until the step has finished or Timeout has passed; true when finished.
  // Everything the tasks wrote is visible to the caller once this returns true.
  bool WaitFor(std::chrono::microseconds Timeout);
  // Waits until the step has finished.
  void Wait();
  bool Finished() const;

  TEnginePool(const TEnginePool &) = delete;
  TEnginePool &operator=(const TEnginePool &) = delete;
  ~TEnginePool();

 private:
  TEnginePool() = default;
  void Work(int32_t Index);

  std::mutex FMutex;
  std::condition_variable FWake;      // workers: a new step
  std::condition_variable FFinished;  // the caller: the last task is done
  std::vector<std::thread> FThreads;
  bool FQuit = false;
  // The current step, written under FMutex before it is published.
  uint32_t FGeneration = 0;
  int32_t FWorkers = 0;
  int32_t FCount = 0;
  const TTask *FTask = nullptr;
  // Tasks are claimed by raising the low half; the high half is the step's
  // generation, so a worker that wakes late can never claim a task of a later
  // step with the function of an earlier one.
  std::atomic<uint64_t> FClaim{0};
  std::atomic<int32_t> FDone{0};
};
