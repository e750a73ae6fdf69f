/*
 * Keeps the current application and screen pointers in file-local globals; each getter returns
 * null until its setter has run.
 */
#include "Application.h"

namespace {
QCoreApplication *g_application = nullptr;
QScreen *g_screen = nullptr;
}  // namespace

QCoreApplication *Rovcore::CurrentApplication() { return g_application; }
void Rovcore::SetCurrentApplication(QCoreApplication *App) { g_application = App; }
QScreen *Rovcore::CurrentScreen() { return g_screen; }
void Rovcore::SetCurrentScreen(QScreen *Screen) { g_screen = Screen; }
