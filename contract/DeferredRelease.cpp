#include "DeferredRelease.h"

#include <cassert>

namespace Rovcore {

bool TDeferredRelease::Release(std::function<void()> Action) {
  if (FDepth > 0) {
    FWaiting.push_back(std::move(Action));
    return false;
  }
  if (Action) Action();
  return true;
}

void TDeferredRelease::Leave() {
  assert(FDepth > 0);
  if (--FDepth > 0 || FWaiting.empty()) return;
  // The first action may destroy this object: the list is taken out first and
  // only the local copy is used afterwards.
  std::vector<std::function<void()>> waiting;
  waiting.swap(FWaiting);
  for (const std::function<void()> &action : waiting)
    if (action) action();
}

}  // namespace Rovcore
