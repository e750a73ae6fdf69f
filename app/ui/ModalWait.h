#pragma once

// Work that frees windows must not run inside a modal dialog's own event loop:
// the dialog's owner (a bet system's settings frame, the simulator) is then on
// the stack below it, and freeing it would pull it from under the dialog. Timers
// and queued calls fire inside such loops, so they wait here instead.

#include <QObject>
#include <functional>

// Runs Action now when no modal dialog is open, else as soon as none is (checked
// every 100 ms). Dropped when Context goes first.
void RunWhenNoModalDialog(QObject *Context, std::function<void()> Action);
