#include "ExceptionDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <deque>

#include "ErrorText.h"
#include "Strings.h"

namespace {

// GUI thread only: the queue is filled by queued calls.
std::deque<TErrorBox> &Queue() {
  static std::deque<TErrorBox> queue;
  return queue;
}
bool g_Showing = false;
TErrorBoxSink g_Sink;

void ShowBox(const TErrorBox &Box) {
  if (g_Sink) {
    g_Sink(Box);
    return;
  }
  QMessageBox box(QMessageBox::Critical, untStrings::rsApplicationTitle,
                  QString(Box.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok,
                  QApplication::activeWindow());
  if (!Box.Informative.isEmpty()) box.setInformativeText(Box.Informative);
  box.exec();
}

// Shows what is queued, one box after the other. A box opened here runs its own
// event loop; errors queued meanwhile land behind it and this loop shows them
// once it has closed.
void Drain() {
  if (g_Showing) return;
  g_Showing = true;
  while (!Queue().empty()) {
    const TErrorBox box = std::move(Queue().front());
    Queue().pop_front();
    try {
      ShowBox(box);
    } catch (...) {
      // A box that cannot be shown must not stop the ones behind it.
    }
  }
  g_Showing = false;
}

void Post(TErrorBox Box) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [Box = std::move(Box)]() mutable {
        Queue().push_back(std::move(Box));
        Drain();
      },
      Qt::QueuedConnection);
}

}  // namespace

QString ExceptionMessage(std::exception_ptr Error) {
  return Error ? Rovcore::ExceptionText(Error, untStrings::rsUnknownError) : untStrings::rsUnknownError;
}

void ShowException(std::exception_ptr Error) { Post({ExceptionMessage(Error), QString()}); }

void ShowErrorMessage(const QString &Text) { Post({Text, QString()}); }

void ShowErrorBoxNow(const TErrorBox &Box) { ShowBox(Box); }

TErrorBoxSink SetErrorBoxSink(TErrorBoxSink Sink) {
  TErrorBoxSink previous = std::move(g_Sink);
  g_Sink = std::move(Sink);
  return previous;
}
