#pragma once

// Replaces a process-wide hook (a clock, a reader, a sink, a provider) for the
// life of the object and puts back what was in effect before, however the scope
// is left, so that no test leaks its stand-in into the next one.

#include <functional>
#include <type_traits>
#include <utility>

#include "UiYield.h"

class TScopedOverride {
 public:
  // Setter installs a hook and returns the one it replaced, which comes back at the end.
  template <class T>
  TScopedOverride(T (*Setter)(T), std::type_identity_t<T> Value)
      : FRestore([Setter, previous = Setter(std::move(Value))]() mutable { Setter(std::move(previous)); }) {}
  // Setter returns nothing: the default (an empty hook) comes back at the end.
  template <class T>
  TScopedOverride(void (*Setter)(T), std::type_identity_t<T> Value) : FRestore([Setter] { Setter(T{}); }) {
    Setter(std::move(Value));
  }
  ~TScopedOverride() { FRestore(); }
  TScopedOverride(const TScopedOverride &) = delete;
  TScopedOverride &operator=(const TScopedOverride &) = delete;

 private:
  std::function<void()> FRestore;
};

// The same for the yield hook, whose default is the hook that does nothing.
class TYieldOverride {
 public:
  TYieldOverride(Rovcore::TYieldHook Hook, void *Context) { Rovcore::SetYieldHook(Hook, Context); }
  ~TYieldOverride() { Rovcore::ResetYieldHook(); }
  TYieldOverride(const TYieldOverride &) = delete;
  TYieldOverride &operator=(const TYieldOverride &) = delete;
};
