#pragma once

// A notification posted to a window's queue: it runs later, after the poster's
// call has returned, never inside it. The program queues it on the Qt event loop;
// tests hold it in a queue they pump themselves (tests/support/ManualPoster.h).

#include <QPointer>
#include <functional>

#include "RovcoreExport.h"

class QObject;

class ROVCORE_EXPORT TMessagePoster {
 public:
  virtual ~TMessagePoster();
  virtual void Post(std::function<void()> Handler) = 0;
};

// Runs each posted handler from the event loop of Receiver's thread; a handler
// posted to a receiver that is gone by then is dropped.
class ROVCORE_EXPORT TQueuedPoster final : public TMessagePoster {
 public:
  explicit TQueuedPoster(QObject *Receiver);
  void Post(std::function<void()> Handler) override;

 private:
  QPointer<QObject> FReceiver;
};
