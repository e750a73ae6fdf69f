/*
 * Keeps the process-wide yield hook in g_Yield, a no-op until one is installed: the caller's own,
 * one pumping the Qt event loop on every call, or a throttled one pumping only after a background
 * ticker raises a flag. Replacing the throttled hook through SetYieldHook stops the ticker thread.
 */
#include "UiYield.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void NoYield(void *) {}

void LiteralYield(void *) { QCoreApplication::processEvents(); }

// A background thread raises the flag every interval; the hook pays one relaxed
// atomic load per call and pumps the event loop only when the flag is up.
class TTicker {
 public:
  void Start(int IntervalMs) {
    Stop();
    // Stop leaves FStop true, so it must be cleared before the new thread starts.
    FStop = false;
    FThread = std::thread([this, IntervalMs] {
      std::unique_lock lock(FMutex);
      while (!FStop) {
        // The predicate returns true only when Stop asked, ending the loop; a plain timeout raises
        // the flag.
        if (FWake.wait_for(lock, std::chrono::milliseconds(IntervalMs), [this] { return FStop; })) break;
        FDue.store(true, std::memory_order_relaxed);
      }
    });
  }
  void Stop() {
    if (!FThread.joinable()) return;
    {
      // Set under the mutex so the waiting thread cannot miss it between its check and its sleep.
      std::lock_guard lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  ~TTicker() { Stop(); }

  std::atomic<bool> FDue{true};

 private:
  std::thread FThread;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStop = false;
};

TTicker &Ticker() {
  static TTicker ticker;
  return ticker;
}

void ThrottledYield(void *Context) {
  auto *due = static_cast<std::atomic<bool> *>(Context);
  if (due->load(std::memory_order_relaxed)) {
    due->store(false, std::memory_order_relaxed);
    QCoreApplication::processEvents();
  }
}

}  // namespace

Rovcore::TYieldSlot Rovcore::g_Yield{&NoYield, nullptr};

void Rovcore::SetYieldHook(TYieldHook Hook, void *Context) {
  if (g_Yield.Hook == &ThrottledYield) Ticker().Stop();
  g_Yield = Hook ? TYieldSlot{Hook, Context} : TYieldSlot{&NoYield, nullptr};
}

void Rovcore::InstallThrottledEventLoopYield(int IntervalMs) {
  SetYieldHook(nullptr);
  Ticker().FDue.store(true, std::memory_order_relaxed);
  Ticker().Start(IntervalMs);
  g_Yield = TYieldSlot{&ThrottledYield, &Ticker().FDue};
}

void Rovcore::InstallLiteralEventLoopYield() { SetYieldHook(&LiteralYield, nullptr); }

void Rovcore::ResetYieldHook() { SetYieldHook(nullptr); }
