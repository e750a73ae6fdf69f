#pragma once

// The tests' stand-in for a window's queue: posted handlers wait until Pump runs
// them, in the order they were posted.

#include <deque>
#include <functional>
#include <utility>

#include "PostedMessage.h"

class TManualPoster final : public TMessagePoster {
 public:
  void Post(std::function<void()> Handler) override { FQueue.push_back(std::move(Handler)); }
  // Runs what is queued, including what the handlers post meanwhile, up to Limit handlers.
  int Pump(int Limit = 1 << 30) {
    int ran = 0;
    while (!FQueue.empty() && ran < Limit) {
      auto handler = std::move(FQueue.front());
      FQueue.pop_front();
      handler();
      ++ran;
    }
    return ran;
  }
  int Pending() const { return int(FQueue.size()); }

 private:
  std::deque<std::function<void()>> FQueue;
};
