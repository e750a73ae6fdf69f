#pragma once

// A bet-system plug-in loaded as the host loads it: the library and its three
// entry points, for the tests and benchmarks that run a real plug-in.

#include <QLibrary>
#include <memory>
#include <string>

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

// Loads Lib (nothing more when it is loaded already) and resolves the entry
// points into Out: empty when all went well, else what failed, for the failure
// message (ASSERT_EQ(LoadPlugin(lib, entries), "")).
inline std::string LoadPlugin(QLibrary &Lib, TPluginEntries &Out) {
  if (!Lib.load()) return Lib.errorString().toStdString();
  Out.Version = reinterpret_cast<TBetSystemVersion>(Lib.resolve(BetSystemVersionExport));
  Out.Init = reinterpret_cast<TInitDll>(Lib.resolve(InitDllExport));
  Out.Get = reinterpret_cast<TGetBetSystem>(Lib.resolve(GetBetSystemExport));
  if (!Out.Version || !Out.Init || !Out.Get)
    return "an entry point is missing in " + Lib.fileName().toStdString();
  return {};
}
