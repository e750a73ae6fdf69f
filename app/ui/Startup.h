#pragma once

// How the program starts and ends. The program's main only creates the
// application object and calls RunRovanta; tests and benchmarks call it the
// same way, answering the responsible-gambling window through a hook.

#include <QStringList>
#include <functional>

class TRovantaApplication;
class TfrmAbout;
class TfrmMain;
class TfrmRespGambling;
class TfrmSimulator;

// The program's windows while RunRovanta runs, else null.
extern TfrmMain *frmMain;
extern TfrmRespGambling *frmRespGambling;
extern TfrmAbout *frmAbout;
extern TfrmSimulator *frmSimulator;

struct TStartupHooks {
  // Runs once the responsible-gambling window shows at start-up, with its modal
  // loop running: the user's answer in tests and benchmarks. None in the program.
  std::function<void(TfrmRespGambling &)> RespGamblingShown;
  // Runs from the message loop once it has started, with the main window shown.
  std::function<void()> LoopStarted;
};

// Runs the program with Arguments (the program's name first, then an optional
// settings file):
// 1. the start-up work of the units: the process-wide random generator is seeded;
// 2. the application object: name "Rovanta", Fusion style, help file, yield hook;
// 3. the windows, in this order: main, (history preview,) responsible gambling,
//    about, simulator;
// 4. the main window's settings store, then the responsible-gambling window;
// 5. unless declined, the main window and the message loop, until the main
//    window closes;
// 6. the windows are destroyed in the reverse order.
// Returns the exit status: 0 after the loop or a declined start-up, 1 when the
// start-up failed ("An unknown error occurred", with the cause, is shown; the
// settings file is not recorded, so the next start uses the defaults).
int RunRovanta(TRovantaApplication &App, const QStringList &Arguments, const TStartupHooks &Hooks = {});
