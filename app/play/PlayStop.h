#pragma once

// Stopping play while the engine may be on the call stack. The engine lets the
// user interface run inside its loops, so "Stop Play" or the play window's close
// can arrive while a search runs or a spin is being applied, and the play window,
// its frame and its engine must outlive every such call. The frame counts its own
// calls into the engine (and the window's close handling) while they are on the
// stack; the release of the window waits, through a queued call, until that count
// is 0. A queued call rather than a deferred delete: a later yield may pump the
// event loop while an engine call is still on the stack, and the queued call
// checks the count again whenever it runs.

#include <cstdint>
#include <functional>
#include <memory>

#include "DeferredRelease.h"

class TMessagePoster;

// What the play window needs of the main window that owns it.
class ITableFinderHost {
 public:
  virtual ~ITableFinderHost();
  // Brings the main window back (normal state, shown from the tray).
  virtual void ShowMainForm() = 0;
  // Exactly what the main window's "Stop Play" does: may ask, stops the engine,
  // saves the play window's position and releases it (ReleaseWhenIdle).
  virtual void StopPlay() = 0;
};

class TPlayStop {
 public:
  // Queued calls go through Poster, which must outlive this object or drop what
  // it holds when its receiver goes.
  explicit TPlayStop(TMessagePoster &Poster);
  TPlayStop(const TPlayStop &) = delete;
  TPlayStop &operator=(const TPlayStop &) = delete;

  // Counts one call into the engine (or one close handling) for its lifetime.
  class TCall {
   public:
    explicit TCall(TPlayStop &Stop) : FCall(Stop.FCalls) {}

   private:
    const Rovcore::TDeferredRelease::TCall FCall;
  };

  // Counted calls on the stack now.
  int32_t Depth() const { return FCalls.Depth(); }
  // A release has been asked for; from now on nothing new reaches the engine.
  bool IsStopping() const { return FStopping; }
  // The release has run.
  bool IsReleased() const { return FReleased; }

  // Starts the stop: Release runs once, from a queued call made when no counted
  // call is on the stack. Release may destroy this object. A second request while
  // stopping does nothing and returns false.
  bool ReleaseWhenIdle(std::function<void()> Release);

  // The window's close request: refused always. Unless a stop is under way, the
  // host shows the main window and its stop is queued, so that it never runs
  // inside the close handling; a close while such a stop is still queued queues
  // no second one.
  void CloseQuery(ITableFinderHost *Host, bool &CanClose);

 private:
  void PostRelease();
  void TryRelease();

  TMessagePoster &FPoster;
  Rovcore::TDeferredRelease FCalls;
  bool FStopping = false;
  bool FReleased = false;
  bool FStopQueued = false;
  std::function<void()> FRelease;
  // Queued calls hold a weak reference: one that runs after this object is gone
  // does nothing.
  std::shared_ptr<TPlayStop *> FAlive;
};
