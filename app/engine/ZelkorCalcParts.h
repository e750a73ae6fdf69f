#pragma once

// What the files of the forecast engine share (ZelkorCalc.cpp, ZelkorParallel.cpp,
// ZelkorSearch.cpp, AttemptGroups.cpp); not for use outside the engine.

#include <atomic>
#include <cstdint>

#include "TablePlay.h"
#include "ZelkorCalc.h"

namespace ZelkorCalcParts {

// The unit's running flag. Atomic only so that helpers on other threads may
// read it; the engine itself reads and writes it on the GUI thread.
extern std::atomic<bool> g_Running;

inline bool Running() { return g_Running.load(std::memory_order_relaxed); }

// Sets a flag for a scope and clears it however the scope is left.
struct TFlagScope {
  bool &Flag;
  explicit TFlagScope(bool &F) : Flag(F) { Flag = true; }
  ~TFlagScope() { Flag = false; }
  TFlagScope(const TFlagScope &) = delete;
  TFlagScope &operator=(const TFlagScope &) = delete;
};

}  // namespace ZelkorCalcParts

// Inline here, where both the serial and the parallel steps see it.
inline void TZelkorCalc::PlayCell(size_t T, uint8_t Cell) {
  TablePlay::PlayCell(FUnplayedCells[T], FUnplayedCount[T], FUnplayedDuration[T], Cell);
}
