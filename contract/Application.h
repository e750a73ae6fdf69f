#pragma once

// The process's current application and screen objects. The host sets them at
// start-up; a plug-in's InitDll saves what it finds, installs the host's, and puts
// the saved ones back when the library is unloaded.

#include "RovcoreExport.h"

class QCoreApplication;
class QScreen;

namespace Rovcore {
ROVCORE_EXPORT QCoreApplication *CurrentApplication();
ROVCORE_EXPORT void SetCurrentApplication(QCoreApplication *App);
ROVCORE_EXPORT QScreen *CurrentScreen();
ROVCORE_EXPORT void SetCurrentScreen(QScreen *Screen);
}  // namespace Rovcore
