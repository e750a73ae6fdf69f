/*
 * Queues each handler on the receiver's event loop through Qt's queued invocation.
 */
#include "PostedMessage.h"

#include <QMetaObject>
#include <QObject>

TMessagePoster::~TMessagePoster() = default;

TQueuedPoster::TQueuedPoster(QObject *Receiver) : FReceiver(Receiver) {}

void TQueuedPoster::Post(std::function<void()> Handler) {
  // A receiver already destroyed drops the handler.
  if (!FReceiver) return;
  QMetaObject::invokeMethod(FReceiver.data(), std::move(Handler), Qt::QueuedConnection);
}
