#pragma once

// Lets the event loop run, timers included, until Done holds or about two
// seconds have passed; returns whether it holds. For work that waits on a timer
// of its own, such as a close put off while a dialog is open.

#include <QCoreApplication>
#include <QThread>

template <class TDone>
bool ProcessEventsUntil(TDone Done) {
  for (int i = 0; i < 200 && !Done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
  return Done();
}
