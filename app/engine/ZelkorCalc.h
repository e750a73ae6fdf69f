#pragma once

// The forecast engine: virtual tables that assign the 37 numbers to 37 cells at
// random, a spin history played through them, and the search for tables whose
// unplayed cells stand out. Everything runs on the GUI thread; the long loops
// yield to the user interface through Rovcore::ProcessMessages() and check the
// engine unit's running flag right after every yield.

#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "CustomBetSystem.h"
#include "SettingsRecords.h"
#include "TableDraws.h"

class IZelkorView;

// Spins, one byte (0 to 36) each, oldest first.
using THistory = std::vector<uint8_t>;

enum TZelkorCalcMode : uint8_t { mcmPlay = 0, mcmTest = 1 };

// The current date and time as a count of days (only differences matter).
using TZelkorClock = std::function<double()>;

// Reads the newest Count spins (or fewer) of the history source Source into
// Spins, oldest first, gives Spins exactly that length and returns it.
using TLoadHistorySpins = std::function<int32_t(int32_t Count, const QString &Source, THistory &Spins)>;

namespace untZelkorCalc {

// The engine unit's running flag, shared by every engine; only
// TZelkorCalc::SetIsRunning writes it, and creating an engine clears it.
bool RunningFlag();

// The local date and time in days since 30 December 1899.
double Now();

// To the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double Value);

}  // namespace untZelkorCalc

class TZelkorCalc {
 public:
  static constexpr int Cells = 37;

  // Empty; clears the unit's running flag (and so stops any other engine's search).
  TZelkorCalc();
  // Leaves the running flag alone. Must not run while a call of this engine is active.
  virtual ~TZelkorCalc();
  TZelkorCalc(const TZelkorCalc &) = delete;
  TZelkorCalc &operator=(const TZelkorCalc &) = delete;

  // The three operations below yield to the user interface, where the user may
  // ask for the next spin or a restart before the current call is done. Such a
  // call (Start, Reload or AddManualSpin made from inside a yield of this
  // engine) is queued and carried out, in the order of arrival, as soon as the
  // current one has ended: every table sees every spin once and in the order
  // given, and no search starts in the middle of another operation. A Reload
  // that arrives during a search is ignored, queued or not; stopping the engine
  // (SetIsRunning(false)) drops the queued Reload and Start calls, so that a
  // stopped engine comes to rest.

  // One search on the calling thread; returns when it has succeeded or was
  // stopped. Set PlaySettings, Mode and Visualizator first.
  void Start();
  // A new search that keeps the spins given so far; ignored during a search.
  void Reload();
  // One new spin for a running engine: applied to every table in ranked order.
  // A value above 36 is no roulette number and is dropped.
  void AddManualSpin(uint8_t N);

  const TPlaySettings &PlaySettings() const { return FPlaySettings; }
  void SetPlaySettings(const TPlaySettings &Value) { FPlaySettings = Value; }
  const TVisualSettings &VisualSettings() const { return FVisualSettings; }
  void SetVisualSettings(const TVisualSettings &Value) { FVisualSettings = Value; }
  TZelkorCalcMode Mode() const { return FMode; }
  void SetMode(TZelkorCalcMode Value) { FMode = Value; }
  IZelkorView *Visualizator() const { return FVizualizator; }
  void SetVisualizator(IZelkorView *Value) { FVizualizator = Value; }
  bool IsRunning() const { return FIsRunning; }
  // Writes this engine's flag and the unit's running flag together; false also
  // drops the queued Reload and Start calls.
  void SetIsRunning(bool Value);
  // Test mode: one mask per forecast table, best first.
  const TForecast &Forecast() const { return FForecast; }
  int32_t ForecastCount() const { return FForecastCount; }

  // Time source of the progress reports; the system clock by default.
  void SetClock(TZelkorClock Clock);
  // Where the first searches read their real spins: the history files or the
  // manual history (LoadHistorySpins) by default; an empty function restores it.
  void SetHistorySource(TLoadHistorySpins Source);

  // --- Read-only state, for the displays of the owners and for checks.
  const THistory &History() const { return FHistory; }
  int32_t HistRealStartIndx() const { return FHistRealStartIndx; }
  const THistory &ManualSpins() const { return FManualSpins; }
  // Table numbers in ranked order; the first ForecastTablesCnt are the forecast tables.
  const std::vector<int32_t> &TableIndex() const { return FTableIndex; }
  int32_t TablesCnt() const { return int32_t(FTableIndex.size()); }
  uint8_t UnplayedCount(int32_t T) const { return FUnplayedCount[size_t(T)]; }
  int32_t UnplayedDuration(int32_t T) const { return FUnplayedDuration[size_t(T)]; }
  bool UnplayedCell(int32_t T, int32_t C) const { return (FUnplayedCells[size_t(T)] >> C) & 1u; }
  // Table T's current assignment: entry n is the cell of number n.
  std::array<uint8_t, Cells> VirtTable(int32_t T) const;
  // The numbers whose cells are unplayed under table T's current assignment.
  TTableMask TableForecast(int32_t T) const;
  int32_t SpinsCnt() const { return FSpinsCnt; }
  // Failed attempts of the current or last search.
  int32_t AttemptCount() const { return FAttemptCount; }
  bool IsSearching() const { return FIsSearching; }
  bool IsReloading() const { return FIsReloading; }
  const std::vector<bool> &HiddenTables() const { return FHiddenTables; }

 protected:
  // The steps of a search. Owners call only the public operations above.
  void GenerateVirtualTables();
  void ResetTables();
  uint8_t RandomSpin();
  void ApplySpin(uint8_t N);
  void ReplayHistory();
  void SortTables();
  void SortTablesDesc(int32_t Lo, int32_t Hi);
  void SwapTableKeys(int32_t A, int32_t B);
  void Prepare();
  void LoadHistory();
  void MergeManualSpins();
  void BuildForecast();
  void DrawForecastTable();
  void FillHistoryList();
  void HideTableClick();
  void ShowTablesClick();

  // The operations themselves, without the queue.
  void DoStart();
  void DoReload();
  void DoAddManualSpin(uint8_t N);
  // Carries out the queued calls, oldest first, including those queued meanwhile.
  void RunPending();
  // Writes both running flags and nothing else.
  void SetRunningFlags(bool Value);
  // Rows of the forecast that the grid shows: ForecastTablesCnt, within the tables.
  int32_t ForecastRows() const;

  // Gives every per-table array TablesCnt entries and sizes the search's scratch space.
  void SizeTables();
  // Out[k - From] := the cell of number N under the current assignment of
  // table FTableIndex[k], for positions From <= k < To.
  void FindCells(size_t From, size_t To, uint8_t N, uint8_t *Out) const;
  // Makes FVirtTables hold every table's current assignment.
  void StoreVirtTables() const;

  TPlaySettings FPlaySettings;
  TVisualSettings FVisualSettings;
  TZelkorCalcMode FMode = mcmPlay;
  IZelkorView *FVizualizator = nullptr;
  THistory FHistory;
  int32_t FHistRealStartIndx = 0;
  THistory FManualSpins;
  // Rows of 37 entries, table by table, filled only when read: while
  // FDrawsCurrent, FDraws holds every current assignment and a row is up to date
  // only when its stamp equals FRegenCount; otherwise the rows hold them all.
  mutable std::vector<uint8_t> FVirtTables;
  std::vector<int32_t> FTableIndex;
  // Per table, bit c set while cell c has not been played since the last reset.
  std::vector<uint64_t> FUnplayedCells;
  std::vector<uint8_t> FUnplayedCount;
  std::vector<int32_t> FUnplayedDuration;
  TForecast FForecast;
  int32_t FForecastCount = 0;
  std::vector<bool> FHiddenTables;
  int32_t FSpinsCnt = 0;
  double FStartTime = 0.0;
  bool FIsRunning = false;
  bool FIsSearching = false;
  bool FIsReloading = false;

  // Working state of the search.
  struct TTableKey {
    int32_t Key;
    int32_t Table;
  };
  std::vector<TTableKey> FTableKeys;
  TTableDraws FDraws;
  bool FDrawsCurrent = false;
  uint64_t FRegenCount = 0;  // assignments drawn so far
  mutable std::vector<uint64_t> FRowStamp;
  int32_t FAttemptCount = 0;
  TZelkorClock FClock;
  TLoadHistorySpins FHistorySource;

  // Calls that arrived while one of the public operations was on the stack.
  enum class TPendingKind : uint8_t { Spin, Reload, Start };
  struct TPendingCall {
    TPendingKind Kind;
    uint8_t Spin;
  };
  std::deque<TPendingCall> FPending;
  bool FInCall = false;  // Start, Reload or AddManualSpin is on the stack
};
