#include "PlayStop.h"

#include "PostedMessage.h"

ITableFinderHost::~ITableFinderHost() = default;

TPlayStop::TPlayStop(TMessagePoster &Poster) : FPoster(Poster), FAlive(std::make_shared<TPlayStop *>(this)) {}

bool TPlayStop::ReleaseWhenIdle(std::function<void()> Release) {
  if (FStopping) return false;
  FStopping = true;
  FRelease = std::move(Release);
  // Queued also when idle: the caller (a button's handler, a queued stop) is
  // still on the stack of the window's own code.
  PostRelease();
  return true;
}

void TPlayStop::CloseQuery(ITableFinderHost *Host, bool &CanClose) {
  CanClose = false;
  const TCall call(*this);
  if (FStopping || !Host) return;
  Host->ShowMainForm();
  if (FStopQueued) return;
  FStopQueued = true;
  const std::weak_ptr<TPlayStop *> alive = FAlive;
  FPoster.Post([alive, Host] {
    const std::shared_ptr<TPlayStop *> self = alive.lock();
    if (!self) return;
    (*self)->FStopQueued = false;
    if (!(*self)->FStopping) Host->StopPlay();
  });
}

void TPlayStop::PostRelease() {
  const std::weak_ptr<TPlayStop *> alive = FAlive;
  FPoster.Post([alive] {
    if (const std::shared_ptr<TPlayStop *> self = alive.lock()) (*self)->TryRelease();
  });
}

void TPlayStop::TryRelease() {
  if (FReleased) return;
  // An engine call is still on the stack: the last one to return queues the
  // release again.
  if (FCalls.InCall()) {
    FCalls.Release([this] { PostRelease(); });
    return;
  }
  FReleased = true;
  // Release may destroy this object: nothing of it is touched afterwards.
  const std::function<void()> release = std::move(FRelease);
  if (release) release();
}
