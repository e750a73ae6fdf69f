#include "EnginePool.h"

#include <algorithm>

TEnginePool &TEnginePool::Instance() {
  static TEnginePool pool;
  return pool;
}

TEnginePool::~TEnginePool() {
  {
    std::lock_guard lock(FMutex);
    FQuit = true;
  }
  FWake.notify_all();
  for (std::thread &thread : FThreads) thread.join();
}

void TEnginePool::Launch(int32_t Workers, int32_t Count, const TTask *Task) {
  Workers = std::clamp(Workers, 1, MaxWorkers);
  {
    std::unique_lock lock(FMutex);
    // A step launched from inside the yields of another (a second engine run
    // from a handler) waits for that one to finish; the first then finds its
    // step done when it asks.
    FFinished.wait(lock, [this] { return Finished(); });
    while (int32_t(FThreads.size()) < Workers) {
      const int32_t index = int32_t(FThreads.size());
      FThreads.emplace_back([this, index] { Work(index); });
    }
    ++FGeneration;
    FWorkers = Workers;
    FCount = std::max(Count, 0);
    FTask = Task;
    FDone.store(0, std::memory_order_relaxed);
    FClaim.store(uint64_t(FGeneration) << 32, std::memory_order_release);
  }
  FWake.notify_all();
}

bool TEnginePool::Finished() const { return FDone.load(std::memory_order_acquire) >= FCount; }

bool TEnginePool::WaitFor(std::chrono::microseconds Timeout) {
  std::unique_lock lock(FMutex);
  return FFinished.wait_for(lock, Timeout, [this] { return Finished(); });
}

void TEnginePool::Wait() {
  std::unique_lock lock(FMutex);
  FFinished.wait(lock, [this] { return Finished(); });
}

void TEnginePool::Work(int32_t Index) {
  uint32_t seen = 0;
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [&] { return FQuit || (FGeneration != seen && Index < FWorkers); });
    if (FQuit) return;
    seen = FGeneration;
    const uint32_t generation = FGeneration;
    const int32_t count = FCount;
    const TTask *task = FTask;
    lock.unlock();
    uint64_t claim = FClaim.load(std::memory_order_acquire);
    for (;;) {
      if (uint32_t(claim >> 32) != generation) break;
      const int32_t index = int32_t(uint32_t(claim));
      if (index >= count) break;
      if (!FClaim.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel)) continue;
      (*task)(index);
      if (FDone.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
        // Under the lock, so that a caller between its check and its wait cannot miss it.
        std::lock_guard done(FMutex);
        FFinished.notify_all();
      }
      claim = FClaim.load(std::memory_order_acquire);
    }
    lock.lock();
  }
}
