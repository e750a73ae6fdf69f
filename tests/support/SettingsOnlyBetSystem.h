#pragma once

// A bet system that does nothing but keep settings: no frames, no bets, every
// spin's result accepted. Stand-ins that only write and read a settings file
// derive from it and give the two settings methods.

#include "CustomBetSystem.h"

class TSettingsOnlyBetSystem : public TCustomBetSystem {
 public:
  void DrawSettings(bool) override {}
  void FreeSettings(bool) override {}
  void Start() override {}
  TBets ProcessForecast(const TForecast &) override { return EMPTY_BET; }
  TContinuedActions ProcessSpinResults(uint8_t, double) override { return cactUseCurrentForecast; }
};
