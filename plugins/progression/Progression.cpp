// The library's entry points and its start and end.

#include <QCoreApplication>

#include "AdvProgr.h"
#include "Application.h"
#include "CustomBetSystem.h"
#include "NumberFormat.h"

namespace {

// The application object the process had before InitDll handed it the host's.
QCoreApplication *SavedApplication = nullptr;

// Holds the newest object's reference after GetBetSystem returns; the host reads it at once.
TCustomBetSystem *BetSystemRef = nullptr;

// Runs when the library is loaded and when it is unloaded. The stake texts are
// written and read with "." whatever the user's locale says; the separator is
// process-wide and is deliberately left at "." after unloading, as the host's
// number texts already follow it.
struct TLibraryLife {
  TLibraryLife() {
    Rovcore::SetDecimalSeparator(QLatin1Char('.'));
    SavedApplication = nullptr;
  }
  ~TLibraryLife() {
    if (SavedApplication) Rovcore::SetCurrentApplication(SavedApplication);
  }
};
const TLibraryLife LibraryLife;

}  // namespace

ROV_PLUGIN_EXPORT int32_t BetSystemVersion() { return untCustomBetSystem::BetSystemVersion(); }

ROV_PLUGIN_EXPORT void InitDll(QCoreApplication *Appl, QScreen * /*AScreen*/) {
  SavedApplication = Rovcore::CurrentApplication();
  Rovcore::SetCurrentApplication(Appl);
}

ROV_PLUGIN_EXPORT void *GetBetSystem() {
  BetSystemRef = new TAdvProgr;
  return &BetSystemRef;
}
