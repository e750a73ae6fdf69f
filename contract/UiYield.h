#pragma once

// Yield to the user interface: long loops call ProcessMessages() at every point
// where pending user actions may run, then check their running flag.
// The call goes through one replaceable hook so that tests can script actions at
// a chosen call, and the program can pump its event loop without paying for a
// real event-loop pass on every one of the hundreds of thousands of calls a search makes.

#include "RovcoreExport.h"

namespace Rovcore {

using TYieldHook = void (*)(void *Context);

struct TYieldSlot {
  TYieldHook Hook;
  void *Context;
};
ROVCORE_EXPORT extern TYieldSlot g_Yield;

// Lets pending user-interface work run (or whatever hook is installed).
inline void ProcessMessages() { g_Yield.Hook(g_Yield.Context); }

// Installs a hook; nullptr restores the default that does nothing.
ROVCORE_EXPORT void SetYieldHook(TYieldHook Hook, void *Context = nullptr);

// The program's hook: a real event-loop pass at most every IntervalMs
// milliseconds, otherwise a return after reading one flag that a ticker thread
// raises. Stops the ticker when another hook replaces it.
ROVCORE_EXPORT void InstallThrottledEventLoopYield(int IntervalMs = 10);

// A real event-loop pass on every call.
ROVCORE_EXPORT void InstallLiteralEventLoopYield();

// Restores the no-op hook (and stops the throttling ticker, if any).
ROVCORE_EXPORT void ResetYieldHook();

}  // namespace Rovcore
