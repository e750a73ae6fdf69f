#pragma once

// The program's display of errors that no handler of their own shows: a critical
// box titled "Rovanta" with the error's message. Errors are queued to the GUI
// thread and shown from the event loop, never inside the handler that raised
// them (a paint event among them); an error that comes while a box is open waits
// and is shown when that box closes, so none is lost and none opens over
// another. Tests replace the box with a sink.

#include <QString>
#include <exception>
#include <functional>
#include <utility>

struct TErrorBox {
  QString Text;
  QString Informative;  // a second, smaller text; empty for none
};

using TErrorBoxSink = std::function<void(const TErrorBox &)>;

// The message an exception carries: the text of the program's own exception
// types and of std::exception, "An unknown error occurred" for anything else.
QString ExceptionMessage(std::exception_ptr Error);

// Queues Error's message for display. Any thread.
void ShowException(std::exception_ptr Error);
// Queues Text for display. Any thread.
void ShowErrorMessage(const QString &Text);

// A handler's boundary: runs Body and hands what it throws to Show, so that no
// error unwinds into the event loop or a signal. Returns false when Body threw.
template <class TBody, class TShow>
bool GuardedCall(TBody &&Body, TShow &&Show) {
  try {
    Body();
    return true;
  } catch (...) {
    Show(std::current_exception());
    return false;
  }
}
// The same, with what Body throws queued for the error display.
template <class TBody>
bool GuardedCall(TBody &&Body) {
  return GuardedCall(std::forward<TBody>(Body), ShowException);
}

// Shows Box at once and waits for it to close. For the one error that comes
// when no event loop runs (a failed start-up).
void ShowErrorBoxNow(const TErrorBox &Box);

// Sends every box to Sink instead of showing it; an empty sink brings the boxes
// back. Returns the sink before.
TErrorBoxSink SetErrorBoxSink(TErrorBoxSink Sink);

class TErrorBoxSinkOverride {
 public:
  explicit TErrorBoxSinkOverride(TErrorBoxSink Sink) : FPrevious(SetErrorBoxSink(std::move(Sink))) {}
  ~TErrorBoxSinkOverride() { SetErrorBoxSink(std::move(FPrevious)); }
  TErrorBoxSinkOverride(const TErrorBoxSinkOverride &) = delete;
  TErrorBoxSinkOverride &operator=(const TErrorBoxSinkOverride &) = delete;

 private:
  TErrorBoxSink FPrevious;
};
