#include "CustomBetSystem.h"

const TBets EMPTY_BET{};

// Out of line so the vtable and type information live in Rovcore alone.
TCustomBetSystem::TCustomBetSystem() = default;
TCustomBetSystem::~TCustomBetSystem() = default;

void TCustomBetSystem::SetConnectSettings(const TBSConnectSettings &Value) {
  FConnectSett.ContainerSettings = Value.ContainerSettings;
  FConnectSett.ContainerRunTime = Value.ContainerRunTime;
  FConnectSett.Skin = Value.Skin;
}

int32_t untCustomBetSystem::BetSystemVersion() { return BETSYSTEM_CONTRACT_VERSION; }
