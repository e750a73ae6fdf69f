#include "BetSystemLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "Application.h"
#include "BetSystems.h"
#include "Strings.h"

TBetSystemLoader::TBetSystemLoader() = default;

TBetSystemLoader::~TBetSystemLoader() { FreeBetSystem(); }

void TBetSystemLoader::ReleaseLibrary() {
  if (!FBetSystemLib) return;
  FBetSystemLib->unload();
  FBetSystemLib.reset();
}

void TBetSystemLoader::FreeBetSystem() {
  if (!FBetSystemLib) return;
  // The object's code lives in the library: the object goes first.
  if (FBetSystem) {
    TCustomBetSystem *object = FBetSystem;
    FBetSystem = nullptr;
    delete object;
  }
  ReleaseLibrary();
}

QString TBetSystemLoader::LoadBetSystem(const QString &ABetSys, const TBSConnectSettings &Connect) {
  FreeBetSystem();

  const QFileInfo file(BetSystemFileName(ABetSys));
  if (!file.exists()) return untStrings::rsBsNotFound;
  // Only a regular file can be a library; opening a pipe would wait for a writer.
  if (!file.isFile()) return untStrings::rsBsCannotLoad;

  // Recorded before anything runs inside the library, so that an exception from
  // it leaves a state that FreeBetSystem undoes.
  FBetSystemLib = std::make_unique<QLibrary>(file.absoluteFilePath());
  // Every name the library uses is looked up now: one missing (a plug-in built
  // against another Rovcore) refuses the load instead of ending the program at
  // its first call.
  FBetSystemLib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!FBetSystemLib->load()) {
    FBetSystemLib.reset();
    return untStrings::rsBsCannotLoad;
  }

  auto version = reinterpret_cast<TBetSystemVersion>(FBetSystemLib->resolve(BetSystemVersionExport));
  if (!version || version() != BETSYSTEM_CONTRACT_VERSION) {
    ReleaseLibrary();
    return untStrings::rsBsUnknownVersion;
  }

  auto initDll = reinterpret_cast<TInitDll>(FBetSystemLib->resolve(InitDllExport));
  if (!initDll) {
    ReleaseLibrary();
    return untStrings::rsBsUnknownVersion;
  }
  initDll(QCoreApplication::instance(), Rovcore::CurrentScreen());

  auto getBetSystem = reinterpret_cast<TGetBetSystem>(FBetSystemLib->resolve(GetBetSystemExport));
  if (!getBetSystem) {
    ReleaseLibrary();
    return untStrings::rsBsBadFormat;
  }
  // The plug-in must hand over the address of a location holding a live object;
  // a null address or a null reference is a plug-in in bad format, not a crash.
  auto *location = static_cast<TCustomBetSystem **>(getBetSystem());
  TCustomBetSystem *object = location ? *location : nullptr;
  if (!object) {
    ReleaseLibrary();
    return untStrings::rsBsBadFormat;
  }
  FBetSystem = object;

  FBetSystem->SetConnectSettings(Connect);
  FBetSystem->DrawSettings(false);
  return {};
}
