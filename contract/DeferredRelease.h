#pragma once

// Releasing something that calls on the stack may still use. The engine, the
// simulation run and the play window all let the user interface run inside
// their long calls, so a stop or a close can arrive while such a call is on the
// stack: what it would free must stay until the outermost of those calls has
// returned. The owner counts its calls with TCall; Release runs its action at
// once when none is on the stack, otherwise when the outermost one returns.

#include <cstdint>
#include <functional>
#include <vector>

#include "RovcoreExport.h"

namespace Rovcore {

class ROVCORE_EXPORT TDeferredRelease {
 public:
  TDeferredRelease() = default;
  TDeferredRelease(const TDeferredRelease &) = delete;
  TDeferredRelease &operator=(const TDeferredRelease &) = delete;

  // Counts one call for its lifetime. The last one to return runs the releases
  // that waited for it, which may destroy the helper's owner (and the helper):
  // nothing of them is touched afterwards.
  class TCall {
   public:
    explicit TCall(TDeferredRelease &Owner) : FOwner(Owner) { ++FOwner.FDepth; }
    ~TCall() { FOwner.Leave(); }
    TCall(const TCall &) = delete;
    TCall &operator=(const TCall &) = delete;

   private:
    TDeferredRelease &FOwner;
  };

  // Counted calls on the stack now.
  int32_t Depth() const { return FDepth; }
  bool InCall() const { return FDepth > 0; }
  // A release waits for the outermost call to return.
  bool IsPending() const { return !FWaiting.empty(); }

  // Runs Action now when no counted call is on the stack (true), otherwise keeps
  // it until the outermost one returns (false). Every release asked for during
  // the same calls runs then, once each, in the order asked.
  bool Release(std::function<void()> Action);

 private:
  void Leave();

  int32_t FDepth = 0;
  std::vector<std::function<void()>> FWaiting;
};

}  // namespace Rovcore
