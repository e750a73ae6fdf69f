#pragma once

// The bet-system contract shared by the program and every plug-in.

#include <QVector>
#include <array>
#include <cstdint>

#include "RovcoreExport.h"

class QWidget;
class QCoreApplication;
class QScreen;
class TIniFile;
struct TSkin;

// Stakes on the 37 numbers for one spin, indexed by roulette number.
using TBets = std::array<double, 37>;

// Every bet system starts each stake vector from this.
ROVCORE_EXPORT extern const TBets EMPTY_BET;

// A set of roulette numbers: number n is bit (n mod 8) of byte (n div 8).
// Bits 37..39 (bits 5..7 of byte 4) stand for no number; readers ignore them.
// Include and Exclude ignore a bit outside the five bytes: the type is shared
// with plug-ins, and a plug-in's wrong index must not write into the host's memory.
struct TTableMask {
  static constexpr int Bits = 40;
  std::array<uint8_t, 5> Bytes{};

  bool Contains(int n) const { return n >= 0 && n <= 36 && (Bytes[n >> 3] >> (n & 7)) & 1; }
  void Include(int n) {
    if (InRange(n)) Bytes[n >> 3] = uint8_t(Bytes[n >> 3] | (1u << (n & 7)));
  }
  void Exclude(int n) {
    if (InRange(n)) Bytes[n >> 3] = uint8_t(Bytes[n >> 3] & ~(1u << (n & 7)));
  }
  int Count() const {
    int c = 0;
    for (int n = 0; n <= 36; ++n) c += Contains(n);
    return c;
  }
  bool operator==(const TTableMask &) const = default;

 private:
  // One unsigned comparison: a negative index wraps to a large value.
  static bool InRange(int n) { return static_cast<unsigned>(n) < unsigned(Bits); }
};
static_assert(sizeof(TTableMask) == 5);

// One mask per forecast table, best table first. QVector shares its data on copy,
// as the forecast list is shared between the engine, the run and the bet system.
using TForecast = QVector<TTableMask>;

enum TContinuedActions : uint8_t { cactRestartForecast = 0, cactUseCurrentForecast = 1 };
static_assert(sizeof(TContinuedActions) == 1);

// What the host lends a bet system; the host owns all three and keeps them alive
// for as long as the bet-system object lives.
struct TBSConnectSettings {
  QWidget *ContainerSettings = nullptr;  // parent of the preset settings frame
  QWidget *ContainerRunTime = nullptr;   // parent of the run-time settings frame
  TSkin *Skin = nullptr;                 // the host's look
};

// Base of every bet system. The host calls everything on its GUI thread, one call
// at a time. An exception thrown by a bet system passes unchanged to the host's caller.
class ROVCORE_EXPORT TCustomBetSystem {
 public:
  TCustomBetSystem();
  // The host destroys a bet system only through this; a derived class frees its
  // own frames here (FreeSettings(false) is never called).
  virtual ~TCustomBetSystem();

  TCustomBetSystem(const TCustomBetSystem &) = delete;
  TCustomBetSystem &operator=(const TCustomBetSystem &) = delete;

  // Creates the preset frame in ContainerSettings (RunTime false) or the run-time
  // frame in ContainerRunTime (RunTime true). Called only after ConnectSettings is set.
  virtual void DrawSettings(bool RunTime) = 0;
  // Frees the frame that DrawSettings made with the same argument.
  virtual void FreeSettings(bool RunTime) = 0;
  // Prepares a new run: takes the run-time settings, resets all running state.
  virtual void Start() = 0;
  // Stakes for the next spin. The forecast stays the host's; keep no reference to it.
  virtual TBets ProcessForecast(const TForecast &Forecast) = 0;
  // OutN came up; Win is the net result of the stakes last returned.
  virtual TContinuedActions ProcessSpinResults(uint8_t OutN, double Win) = 0;
  // Writes the bet system's own sections into the host's open settings file.
  virtual void SaveSettingsToIni(TIniFile *AIni) = 0;
  // Reads the bet system's own sections from the host's open settings file.
  virtual void LoadSettingsFromIni(TIniFile *AIni) = 0;

  TBSConnectSettings ConnectSettings() const { return FConnectSett; }
  void SetConnectSettings(const TBSConnectSettings &Value);

 private:
  TBSConnectSettings FConnectSett;
};

// The contract version; the host accepts a plug-in only when it reports exactly this.
// In a namespace of its own so that a plug-in can export a C function of the same name.
constexpr int32_t BETSYSTEM_CONTRACT_VERSION = 3000;
namespace untCustomBetSystem {
ROVCORE_EXPORT int32_t BetSystemVersion();
}

// The three exports of a plug-in library, looked up by these names.
using TBetSystemVersion = int32_t (*)();
using TGetBetSystem = void *(*)();  // address of a location holding a TCustomBetSystem*
using TInitDll = void (*)(QCoreApplication *Appl, QScreen *AScreen);

inline constexpr const char *BetSystemVersionExport = "BetSystemVersion";
inline constexpr const char *InitDllExport = "InitDll";
inline constexpr const char *GetBetSystemExport = "GetBetSystem";
