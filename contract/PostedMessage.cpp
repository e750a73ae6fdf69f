#include "PostedMessage.h"

#include <QMetaObject>
#include <QObject>

TMessagePoster::~TMessagePoster() = default;

TQueuedPoster::TQueuedPoster(QObject *Receiver) : FReceiver(Receiver) {}

void TQueuedPoster::Post(std::function<void()> Handler) {
  if (!FReceiver) return;
  QMetaObject::invokeMethod(FReceiver.data(), std::move(Handler), Qt::QueuedConnection);
}

void TManualPoster::Post(std::function<void()> Handler) { FQueue.push_back(std::move(Handler)); }

int TManualPoster::Pump(int Limit) {
  int ran = 0;
  while (!FQueue.empty() && ran < Limit) {
    auto handler = std::move(FQueue.front());
    FQueue.pop_front();
    handler();
    ++ran;
  }
  return ran;
}
