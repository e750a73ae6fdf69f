#pragma once

// Bet systems for the benchmarks.

#include <chrono>

#include "CustomBetSystem.h"

// Stakes 1 on every forecast number and keeps the forecast; counts its own time.
class TFlatBetSystem final : public TCustomBetSystem {
 public:
  std::chrono::steady_clock::duration Spent{};
  void DrawSettings(bool) override {}
  void FreeSettings(bool) override {}
  void Start() override {}
  TBets ProcessForecast(const TForecast &F) override {
    const auto t0 = std::chrono::steady_clock::now();
    TBets b = EMPTY_BET;
    for (const TTableMask &m : F)
      for (int n = 0; n <= 36; ++n)
        if (m.Contains(n)) b[size_t(n)] += 1;
    Spent += std::chrono::steady_clock::now() - t0;
    return b;
  }
  TContinuedActions ProcessSpinResults(uint8_t, double) override { return cactUseCurrentForecast; }
  void SaveSettingsToIni(TIniFile *) override {}
  void LoadSettingsFromIni(TIniFile *) override {}
};
