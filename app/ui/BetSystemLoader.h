#pragma once

// Holds at most one loaded bet system: the plug-in library and the object it made.
// Plug-in files are untrusted: every way a file can fail to be a bet system ends in
// one of four messages with nothing loaded.

#include <QString>
#include <memory>

#include "CustomBetSystem.h"

class QLibrary;

class TBetSystemLoader {
 public:
  TBetSystemLoader();
  // Unloads what is loaded.
  ~TBetSystemLoader();
  TBetSystemLoader(const TBetSystemLoader &) = delete;
  TBetSystemLoader &operator=(const TBetSystemLoader &) = delete;

  // Unloads the current bet system first, whatever follows, then binds the plug-in
  // file of ABetSys: its version must be 3000, InitDll receives the application and
  // screen objects, GetBetSystem yields the object, which gets Connect and draws its
  // preset frame. Returns the empty text when the bet system is loaded, else the
  // message for the user; a refused library is released before this returns.
  //
  // An exception thrown by the plug-in (InitDll, GetBetSystem, DrawSettings) passes
  // to the caller; the library and any object obtained stay recorded, so that
  // FreeBetSystem cleans up.
  QString LoadBetSystem(const QString &ABetSys, const TBSConnectSettings &Connect);

  // Destroys the object through its virtual destructor, then releases the library.
  // Does nothing when no library is loaded.
  void FreeBetSystem();

  // The loaded object, or null.
  TCustomBetSystem *BetSystem() const { return FBetSystem; }
  bool LibraryLoaded() const { return FBetSystemLib != nullptr; }

 private:
  void ReleaseLibrary();

  TCustomBetSystem *FBetSystem = nullptr;
  std::unique_ptr<QLibrary> FBetSystemLib;
};
