#pragma once

// The forecast engine: virtual tables that assign the 37 numbers to 37 cells at
// random, a spin history played through them, and the search for tables whose
// unplayed cells stand out. The engine is called on the GUI thread; the long
// loops yield to the user interface through Rovcore::ProcessMessages() and check
// the engine unit's running flag right after every yield.
//
// Every core, in two ways, chosen by the work of one attempt (UseAttemptGroups).
//
// Attempts side by side. When every table makes the same number of draws (no
// start draw, or one below 0 or 1), attempt k + 1 begins a fixed number of
// generator steps after attempt k, so each attempt can start from its own seed.
// The workers then run several consecutive attempts at once, each on one thread
// and only as far as its outcome needs (AttemptScan.h), and the search takes the
// first successful one in attempt order; the attempts after it are dropped. The
// GUI thread then goes through the finished attempts in order, as the serial
// search would: a yield and the progress check before each, the failed ones
// counted. The successful attempt is replayed in full (below) and ranked, so its
// tables, ranking and the generator's state are the serial search's. A stop
// seen at the yield before attempt k leaves the state of the serial search
// stopped there: attempt k - 1 is replayed and ranked again, without yields.
// A search whose attempts are smaller than one parallel step is worth
// (TEngineSteps::MinParallelUpdates) makes its first attempt on the GUI
// thread, as with one thread: at such sizes most searches succeed at once.
// TAttemptGroups (AttemptGroups.h) decides when and runs each step of them.
//
// One attempt's tables split. Within one attempt the tables do not depend on
// one another: the draws of table t in regeneration g begin a known number of
// generator steps after the attempt's start, so the replay of the history is cut
// into blocks of tables that worker threads (EnginePool.h) run through whole
// runs of spins at once, each block jumping the generator to its own start; the
// shared generator is then set where the serial search would have left it. This
// serves the attempts whose draw count varies, the attempts large enough to fill
// the cores alone, and the replay of a successful attempt. A large spin given
// after a search is split the same way. Every result is the one the serial
// search gives, bit for bit.
//
// Yields. With one thread (SetThreadCount(1)) the engine yields exactly where
// the serial search does: once per attempt, once per table for every spin, once
// per table after the forecast tables in the ranking. With more threads, the
// attempts side by side, the replay of an attempt and a spin on many tables
// (from TEngineSteps::MinParallelUpdates table updates on; smaller ones stay as
// with one thread) run as parallel steps (TEngineSteps, EngineSteps.h); during
// a step the GUI thread yields once as soon as the workers have started and
// then about every PumpInterval until they have finished, and reads the
// running flag once the step has joined. A
// stop that arrives during a step therefore takes effect when the step has
// joined: in a replay every table has had the same spins (the state that the
// serial search reaches when the stop comes at the first table of the next
// spin, or of the ranking), attempts side by side leave the state before the
// first attempt not yet gone through, and no forecast is reported; a spin given
// after a search reaches every table and is shown, as when the stop comes just
// after it. The other yields (per attempt, in the ranking) are as with one
// thread.
//
// Inside a step's yields the tables belong to the workers. Every entry point
// that a handler may reach there is therefore queued until the current call
// has ended: Start, Reload and AddManualSpin (as with one thread), and the two
// popup commands that hide and show forecast rows. The release of an engine
// from there goes through TZelkorCalc::Release, which frees it once its call
// has returned. Nothing else may read the tables (the read-only accessors
// below) from inside a step's yields.
//
// Invariant: nothing but the engine draws from the process-wide generator
// while an attempt runs. A step draws ahead of the GUI thread and sets the
// generator only when it has joined, so a draw made by someone else inside a
// step's yield would be overwritten and the engine's draws would no longer
// follow the serial search. No user of the generator runs during a search (the
// simulator draws its spins and random forecasts before and after the engine's
// searches), and the engine's own draws inside yields are queued; each step
// checks, when it joins, that the generator is where it left it.

#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AttemptGroups.h"
#include "AttemptScan.h"
#include "CustomBetSystem.h"
#include "DeferredRelease.h"
#include "EngineSteps.h"
#include "SettingsRecords.h"
#include "TableDraws.h"
#include "TableRanking.h"
#include "ZelkorView.h"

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

class TZelkorCalc final {
 public:
  static constexpr int Cells = ZelkorDraws::Cells;

  // Empty; clears the unit's running flag (and so stops any other engine's
  // search). Threads as for SetThreadCount.
  explicit TZelkorCalc(int32_t Threads = 0);
  // Leaves the running flag alone. Must not run while a call of this engine is
  // active; an owner that may release the engine from inside one of its yields
  // uses Release.
  ~TZelkorCalc();
  // Frees Engine at once when none of its calls is on the stack; otherwise (the
  // release comes from inside one of its yields) stops it, detaches it from its
  // view, drops its queued calls and frees it as soon as its current call has
  // returned.
  static void Release(std::unique_ptr<TZelkorCalc> Engine);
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
  TZelkorCalcMode Mode() const { return FMode; }
  void SetMode(TZelkorCalcMode Value) { FMode = Value; }
  // The view of each mode; the engine reports only to that of its mode.
  IZelkorView *Visualizator() const { return FVizualizator; }
  void SetVisualizator(IZelkorView *Value) { FVizualizator = Value; }
  IZelkorTestView *TestVisualizator() const { return FTestVizualizator; }
  void SetTestVisualizator(IZelkorTestView *Value) { FTestVizualizator = Value; }
  bool IsRunning() const { return FIsRunning; }
  // Writes this engine's flag and the unit's running flag together; false also
  // drops the queued Reload and Start calls.
  void SetIsRunning(bool Value);
  // Test mode: one mask per forecast table, best first.
  const TForecast &Forecast() const { return FForecast; }
  int32_t ForecastCount() const { return FForecastCount; }

  // Threads that run attempts side by side, the replay of an attempt and the
  // spins on many tables: 0 (the default) for every core of the processor; 1
  // for the GUI thread alone, which yields exactly as described above. Any count
  // gives the same results.
  void SetThreadCount(int32_t Count);
  // The count in effect (0 resolved to the number of cores).
  int32_t ThreadCount() const { return FThreadCount; }
  // With one thread, run the attempts of a search side by side all the same, on
  // one worker, instead of the serial search on the GUI thread (the default):
  // to compare the search on one core and on all on equal terms.
  void SetGroupsOnOneThread(bool Value) { FGroups.SetOnOneThread(Value); }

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

 private:
  // The tests and the benchmarks reach the steps of a search and the state
  // between them through this one seam (tests/support/ZelkorCalcProbe.h): the
  // public operations run whole searches only, and the checks of the yields,
  // the ranking and the parallel steps need the pieces. Nothing else in the
  // program uses it.
  friend struct TZelkorCalcProbe;

  // The steps of a search.
  void GenerateVirtualTables();
  void ResetTables();
  uint8_t RandomSpin();
  void ApplySpin(uint8_t N);
  void ReplayHistory();
  // Ranks the tables (TableRanking::Rank), with a yield before every table
  // after the forecast tables.
  void SortTables();
  // The unplayed counts of the forecast tables, the first ForecastTablesCnt in
  // the ranking, added up.
  int64_t BestTablesUnplayed() const;
  // The success test of an attempt, on the ranked tables.
  bool Succeeded() const;
  void Prepare();
  void LoadHistory();
  void MergeManualSpins();
  void BuildForecast();
  // Play mode: the forecast and the history go to the view, which draws them;
  // the end of the play (no forecast number left) stops the engine.
  void ReportForecast();
  void ReportHistory();
  void ReportProgress(int64_t Minutes, int64_t Arrays);
  void HideTableClick(int32_t Row);
  void ShowTablesClick();

  // ResetTables and ReplayHistory, on the worker threads when the thread count
  // and the attempt's size call for it.
  void Attempt();
  // The progress text, when one is due at the start of an attempt.
  void ReportIfDue(double &LastReport);

  // The operations themselves, without the queue.
  void DoStart();
  void DoReload();
  void DoAddManualSpin(uint8_t N);
  void DoHideTable(int32_t Row);
  void DoShowTables();
  // Writes both running flags and nothing else.
  void SetRunningFlags(bool Value);
  // Rows of the forecast that play mode shows: ForecastTablesCnt, within the tables.
  int32_t ForecastRows() const;

  // Gives every per-table array TablesCnt entries and sizes the search's scratch space.
  void SizeTables();
  // Spin on table T whose cell is Cell: played, with the count and duration.
  void PlayCell(size_t T, uint8_t Cell);
  // The same for tables From to From + Count - 1, Cells[k] being table From + k's.
  void PlayCells(int32_t From, int32_t Count, const uint8_t *Cells);
  // Out[k - From] := the cell of number N under the current assignment of
  // table FTableIndex[k], for positions From <= k < To.
  void FindCells(size_t From, size_t To, uint8_t N, uint8_t *Out) const;
  // Makes FVirtTables hold every table's current assignment.
  void StoreVirtTables() const;

  // --- Parallel steps (see the top of this file; EngineSteps.h).
  // Whether an operation of Updates table updates runs on the workers.
  bool UseWorkers(int64_t Updates) const { return FSteps.UseWorkers(FThreadCount, Updates); }
  // Tables per task of a step over every table.
  int32_t BlockTables() const { return FSteps.BlockTables(FThreadCount, TablesCnt()); }
  // One step on this engine's threads, quiet inside ReplayQuietly.
  void RunStep(int32_t Count, const std::function<void(int32_t)> &Task,
               const std::function<void()> &Between = {});
  void ParallelReplay();
  void ParallelSpin(uint8_t N);

  // --- Attempts side by side (see the top of this file; AttemptGroups.h).
  // Whether this search runs its attempts side by side.
  bool UseAttemptGroups() const;
  // The search loop with attempts side by side, from the attempt whose yield
  // and progress check have just been made; true when it has succeeded.
  bool SearchInGroups(double &LastReport);
  // What the attempts of this search depend on (fixed draw pattern only).
  TAttemptShape AttemptShape() const;
  // The state of the serial search stopped at the yield before the next
  // attempt: the attempt before it, which began at PrevStart, replayed and
  // ranked again without yields (when there was one); the generator stays.
  void StopBefore(const std::optional<uint32_t> &PrevStart);
  // Replays and ranks the attempt that begins at Seed without yielding and
  // whatever the running flag; leaves the generator after the attempt.
  void ReplayQuietly(uint32_t Seed);

  TPlaySettings FPlaySettings;
  TZelkorCalcMode FMode = mcmPlay;
  IZelkorView *FVizualizator = nullptr;
  IZelkorTestView *FTestVizualizator = nullptr;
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
  TForecastRecord FForecastRecord;  // play mode; kept to reuse its room
  std::vector<bool> FHiddenTables;
  int32_t FSpinsCnt = 0;
  double FStartTime = 0.0;
  bool FIsRunning = false;
  bool FIsSearching = false;
  bool FIsReloading = false;

  // Working state of the search.
  std::vector<TTableKey> FTableKeys;
  TTableDraws FDraws;
  bool FDrawsCurrent = false;
  uint64_t FRegenCount = 0;  // assignments drawn so far
  mutable std::vector<uint64_t> FRowStamp;
  int32_t FAttemptCount = 0;
  TZelkorClock FClock;
  TLoadHistorySpins FHistorySource;

  // Calls that arrived while one of the public operations was on the stack (and
  // popup commands that arrived during a parallel step).
  enum class TPendingKind : uint8_t { Spin, Reload, Start, Hide, Show };
  struct TPendingCall {
    TPendingKind Kind;
    uint8_t Spin;
    int32_t Row = 0;  // Hide: the forecast row chosen
  };
  std::deque<TPendingCall> FPending;
  // A public operation: carried out now, then the calls queued meanwhile;
  // queued itself when a call of this engine is on the stack.
  void Enter(const TPendingCall &Call);
  // A popup command: carried out now, or after the parallel step that runs.
  void PopupCommand(const TPendingCall &Call);
  // Carries out the queued calls, oldest first, including those queued meanwhile.
  void RunPending();
  void Do(const TPendingCall &Call);
  // Start, Reload or AddManualSpin on the stack; a release during one frees the
  // engine when it returns.
  Rovcore::TDeferredRelease FCalls;

  int32_t FThreadCount = 1;
  TEngineSteps FSteps;
  TAttemptGroups FGroups;
  // Inside ReplayQuietly: steps do not yield, the replay and the ranking do not
  // look at the running flag.
  bool FQuiet = false;
};
