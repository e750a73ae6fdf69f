/*
 * Retries every RetryMs through single-shot timers bound to Context, so destroying Context drops
 * the pending retry and its Action.
 */
#include "ModalWait.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int RetryMs = 100;
}

void RunWhenNoModalDialog(QObject *Context, std::function<void()> Action) {
  if (!QApplication::activeModalWidget()) {
    Action();
    return;
  }
  QTimer::singleShot(RetryMs, Context, [Context, Action = std::move(Action)]() mutable {
    RunWhenNoModalDialog(Context, std::move(Action));
  });
}
