#pragma once

// A bet-system plug-in loaded as the host loads it: the library and its three
// entry points, for tests that run a real plug-in.

#include <gtest/gtest.h>

#include <QLibrary>
#include <memory>

#include "CustomBetSystem.h"

struct TPluginEntries {
  TBetSystemVersion Version = nullptr;
  TInitDll Init = nullptr;
  TGetBetSystem Get = nullptr;

  // The bet system that a call of the plug-in's getter creates; the caller owns it.
  std::unique_ptr<TCustomBetSystem> NewBetSystem() const {
    return std::unique_ptr<TCustomBetSystem>(*static_cast<TCustomBetSystem **>(Get()));
  }
};

// Loads Lib and resolves the entry points; a fatal test failure when one is missing.
inline void LoadPlugin(QLibrary &Lib, TPluginEntries &Out) {
  ASSERT_TRUE(Lib.load()) << Lib.errorString().toStdString();
  Out.Version = reinterpret_cast<TBetSystemVersion>(Lib.resolve(BetSystemVersionExport));
  Out.Init = reinterpret_cast<TInitDll>(Lib.resolve(InitDllExport));
  Out.Get = reinterpret_cast<TGetBetSystem>(Lib.resolve(GetBetSystemExport));
  ASSERT_TRUE(Out.Version && Out.Init && Out.Get);
}
