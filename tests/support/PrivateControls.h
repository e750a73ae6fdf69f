#pragma once

// Compile-time checks that a window keeps its controls private: code outside a
// window reaches one only through the window's operations, tests through its
// object name (WindowControls.h). The checks are made at each build from the
// window headers (ControlScan.h, rovanta_private_controls in tests/CMakeLists.txt):
// one concept per control name and, per window and control, an assertion that
// the member cannot be reached from outside; a control made public again fails
// the build, naming it.

// "TWindow lets anyone reach its member Name"; once per name, shared by all the
// windows that have a control of that name.
#define ROVANTA_REACHABLE(Name)                         \
  template <class TWindow>                              \
  concept Reaches_##Name = requires(TWindow & Window) { \
    Window.Name;                                        \
  }

#define ROVANTA_ASSERT_PRIVATE(Window, Name) \
  static_assert(!Reaches_##Name<Window>, #Window "::" #Name " is a public control")

// The check itself: a concept that sees a public member does see it.
namespace PrivateControlsSelfCheck {
ROVANTA_REACHABLE(Probe);
struct TOpen {
  int Probe;
};
static_assert(Reaches_Probe<TOpen>);
}  // namespace PrivateControlsSelfCheck
