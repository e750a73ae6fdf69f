#include "ZelkorCalc.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "EnginePool.h"
#include "HistorySpins.h"
#include "ProcessRandom.h"
#include "TablePlay.h"
#include "UiYield.h"
#include "ZelkorCalcParts.h"
#include "ZelkorView.h"

std::atomic<bool> ZelkorCalcParts::g_Running{false};

using ZelkorCalcParts::g_Running;
using ZelkorCalcParts::Running;
using ZelkorCalcParts::TFlagScope;
using ZelkorDraws::CellChunk;

namespace {

// A progress report is due when more than ten seconds (in days) have passed.
constexpr double ReportInterval = 1.0 / 8640.0;

}  // namespace

bool untZelkorCalc::RunningFlag() { return Running(); }

double untZelkorCalc::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
  return double(days) + double(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

int64_t untZelkorCalc::RoundHalfEven(double Value) {
  const double floor = std::floor(Value);
  const double fraction = Value - floor;
  if (fraction > 0.5) return int64_t(floor) + 1;
  if (fraction < 0.5) return int64_t(floor);
  return std::fmod(floor, 2.0) == 0.0 ? int64_t(floor) : int64_t(floor) + 1;
}

TZelkorCalc::TZelkorCalc(int32_t Threads) : FClock(&untZelkorCalc::Now), FHistorySource(&LoadHistorySpins) {
  SetIsRunning(false);
  FIsSearching = false;
  FIsReloading = false;
  SetThreadCount(Threads);
}

TZelkorCalc::~TZelkorCalc() {
  // Only a release against the rules (from inside a yield, not through Release)
  // finds a step running; its workers write into this engine's arrays.
  if (FSteps.Active()) TEnginePool::Instance().Wait();
}

void TZelkorCalc::Release(std::unique_ptr<TZelkorCalc> Engine) {
  if (!Engine || !Engine->FCalls.InCall()) return;  // freed here
  TZelkorCalc *engine = Engine.release();
  engine->SetIsRunning(false);
  engine->FPending.clear();
  // The owner may free the view with the engine; the call that unwinds shows nothing.
  engine->FVizualizator = nullptr;
  engine->FTestVizualizator = nullptr;
  engine->FCalls.Release([engine] { delete engine; });
}

void TZelkorCalc::SetThreadCount(int32_t Count) {
  if (Count <= 0) Count = int32_t(std::thread::hardware_concurrency());
  FThreadCount = std::clamp(Count, 1, TEnginePool::MaxWorkers);
}

void TZelkorCalc::SetRunningFlags(bool Value) {
  FIsRunning = Value;
  g_Running.store(Value, std::memory_order_relaxed);
}

void TZelkorCalc::SetIsRunning(bool Value) {
  SetRunningFlags(Value);
  // A stop, which may come from inside a yield, leaves no search waiting to
  // start after the current call; the queued spins still go into the list of
  // given spins and find the engine stopped.
  if (!Value)
    std::erase_if(FPending, [](const TPendingCall &Call) { return Call.Kind != TPendingKind::Spin; });
}

void TZelkorCalc::SetClock(TZelkorClock Clock) {
  FClock = Clock ? std::move(Clock) : TZelkorClock(&untZelkorCalc::Now);
}

void TZelkorCalc::SetHistorySource(TLoadHistorySpins Source) {
  FHistorySource = Source ? std::move(Source) : TLoadHistorySpins(&LoadHistorySpins);
}

// --- Tables -----------------------------------------------------------------

uint8_t TZelkorCalc::RandomSpin() { return uint8_t(Rovcore::Random(Cells)); }

void TZelkorCalc::GenerateVirtualTables() {
  // The draws are made by jumping the generator: the shared state ends exactly
  // where drawing table after table, step after step, would leave it.
  Rovcore::SetRandSeed(FDraws.Generate(Rovcore::RandSeed()));
  FDrawsCurrent = true;
  ++FRegenCount;
}

void TZelkorCalc::ResetTables() {
  FSpinsCnt = 0;
  const size_t n = FTableIndex.size();
  for (size_t i = 0; i < n; ++i) {
    FTableIndex[i] = int32_t(i);
    FUnplayedDuration[i] = 0;
    FUnplayedCount[i] = Cells;
    FUnplayedCells[i] = TablePlay::AllCellsUnplayed;
  }
  for (int32_t j = 0; j < FHistRealStartIndx; ++j) FHistory[size_t(j)] = RandomSpin();
  GenerateVirtualTables();
}

void TZelkorCalc::FindCells(size_t From, size_t To, uint8_t N, uint8_t *Out) const {
  if (FDrawsCurrent) {
    FDraws.Entries(FTableIndex.data() + From, int32_t(To - From), N, Out);
    return;
  }
  for (size_t k = From; k < To; ++k) Out[k - From] = FVirtTables[size_t(FTableIndex[k]) * Cells + N];
}

void TZelkorCalc::ApplySpin(uint8_t N) {
  // The cells are found for a block of positions at a time, then the block is
  // played table by table with a yield before each. Nothing that runs inside a
  // yield draws new assignments or reorders the tables (the operations that
  // would are queued until the current one has ended), so a block's cells stay
  // valid through its yields.
  constexpr size_t Block = size_t(CellChunk);
  uint8_t cells[Block];
  const size_t tables = FTableIndex.size();
  for (size_t i = 0; i < tables; i += Block) {
    const size_t end = std::min(i + Block, tables);
    FindCells(i, end, N, cells);
    for (size_t k = i; k < end; ++k) {
      Rovcore::ProcessMessages();
      if (!Running()) return;
      PlayCell(size_t(FTableIndex[k]), cells[k - i]);
    }
  }
  ++FSpinsCnt;
  GenerateVirtualTables();
}

void TZelkorCalc::ReplayHistory() {
  for (size_t k = 0; k < FHistory.size(); ++k) {
    if (!Running()) return;
    ApplySpin(FHistory[k]);
  }
}

std::array<uint8_t, TZelkorCalc::Cells> TZelkorCalc::VirtTable(int32_t T) const {
  std::array<uint8_t, Cells> row;
  uint8_t *stored = FVirtTables.data() + size_t(T) * Cells;
  if (FRowStamp[size_t(T)] != FRegenCount) {
    FDraws.Row(T, stored);
    FRowStamp[size_t(T)] = FRegenCount;
  }
  std::copy(stored, stored + Cells, row.begin());
  return row;
}

void TZelkorCalc::StoreVirtTables() const {
  if (!FDrawsCurrent) return;  // the rows hold every assignment already
  const int32_t n = std::min(FDraws.TablesCnt(), int32_t(FRowStamp.size()));
  for (int32_t t = 0; t < n; ++t) {
    if (FRowStamp[size_t(t)] == FRegenCount) continue;
    FDraws.Row(t, FVirtTables.data() + size_t(t) * Cells);
    FRowStamp[size_t(t)] = FRegenCount;
  }
}

TTableMask TZelkorCalc::TableForecast(int32_t T) const {
  const std::array<uint8_t, Cells> row = VirtTable(T);
  TTableMask mask;
  for (int j = 0; j < Cells; ++j)
    if (UnplayedCell(T, row[size_t(j)])) mask.Include(j);
  return mask;
}

// --- Ranking ----------------------------------------------------------------

void TZelkorCalc::SortTables() {
  const int32_t tables = int32_t(FTableIndex.size());
  const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, tables);
  FTableKeys.resize(size_t(tables));
  TTableKey *keys = FTableKeys.data();
  for (int32_t i = 0; i < tables; ++i) {
    keys[i] = {
        TableRanking::KeyOf(FPlaySettings.Sorting, FUnplayedCount[size_t(i)], FUnplayedDuration[size_t(i)]),
        i};
  }
  // A yield before every table after the forecast tables.
  TableRanking::Rank(keys, tables, forecast, [this] {
    if (FQuiet) return true;
    Rovcore::ProcessMessages();
    return Running();
  });
  if (!FQuiet && !Running()) return;
  for (int32_t k = 0; k < tables; ++k) FTableIndex[size_t(k)] = keys[k].Table;
}

int64_t TZelkorCalc::BestTablesUnplayed() const {
  const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, int32_t(FTableIndex.size()));
  int64_t sum = 0;
  for (int32_t i = 0; i < forecast; ++i) sum += FUnplayedCount[size_t(FTableIndex[size_t(i)])];
  return sum;
}

bool TZelkorCalc::Succeeded() const {
  return TableRanking::Succeeds(BestTablesUnplayed(), FPlaySettings.ForecastCellsCnt);
}

// --- Search -----------------------------------------------------------------

void TZelkorCalc::SizeTables() {
  const int32_t tables = std::max<int32_t>(FPlaySettings.TablesCnt, 0);
  // The current assignments outlive a change of the draw pattern.
  StoreVirtTables();
  FVirtTables.resize(size_t(tables) * Cells, 0);
  FRowStamp.resize(size_t(tables), FRegenCount);
  FTableIndex.resize(size_t(tables), 0);
  FUnplayedCells.resize(size_t(tables), 0);
  FUnplayedCount.resize(size_t(tables), 0);
  FUnplayedDuration.resize(size_t(tables), 0);
  FTableKeys.resize(size_t(tables));
  FDraws.Configure(tables, FPlaySettings.Protection, FPlaySettings.AdditionalProtect);
  FDrawsCurrent = false;
}

void TZelkorCalc::Prepare() {
  if (FIsReloading)
    MergeManualSpins();
  else
    LoadHistory();
  SizeTables();
  const int32_t forecast = std::max<int32_t>(FPlaySettings.ForecastTablesCnt, 0);
  if (FMode == mcmPlay) {
    FHiddenTables.assign(size_t(forecast), false);
    if (FVizualizator)
      FVizualizator->BindTableMenu([this](int32_t Row) { HideTableClick(Row); },
                                   [this] { ShowTablesClick(); });
  } else {
    FForecast.resize(forecast);
  }
}

void TZelkorCalc::Start() { Enter({TPendingKind::Start, 0}); }

void TZelkorCalc::Reload() {
  if (FIsSearching) return;
  Enter({TPendingKind::Reload, 0});
}

void TZelkorCalc::AddManualSpin(uint8_t N) {
  if (N >= Cells) return;
  Enter({TPendingKind::Spin, N});
}

void TZelkorCalc::Enter(const TPendingCall &Call) {
  if (FCalls.InCall()) {
    FPending.push_back(Call);
    return;
  }
  // The engine may be released inside the call and freed when it returns.
  const Rovcore::TDeferredRelease::TCall call(FCalls);
  Do(Call);
  RunPending();
}

void TZelkorCalc::RunPending() {
  while (!FPending.empty()) {
    const TPendingCall call = FPending.front();
    FPending.pop_front();
    Do(call);
  }
}

void TZelkorCalc::Do(const TPendingCall &Call) {
  switch (Call.Kind) {
    case TPendingKind::Spin:
      DoAddManualSpin(Call.Spin);
      break;
    case TPendingKind::Reload:
      DoReload();
      break;
    case TPendingKind::Start:
      DoStart();
      break;
    case TPendingKind::Hide:
      DoHideTable(Call.Row);
      break;
    case TPendingKind::Show:
      DoShowTables();
      break;
  }
}

void TZelkorCalc::DoStart() {
  SetRunningFlags(true);
  TFlagScope searching(FIsSearching);
  Prepare();
  double now = FClock();
  FStartTime = now;
  FAttemptCount = 0;
  double lastReport = now;
  bool succeeded = false;
  // Attempts side by side from the first one on; attempts smaller than a
  // parallel step is worth run their first on the GUI thread, since most
  // searches at such sizes succeed at once and starting and joining the
  // workers would cost more than the attempt.
  const bool groups = UseAttemptGroups();
  const int32_t firstGrouped =
      int64_t(TablesCnt()) * int64_t(FHistory.size()) < FSteps.MinParallelUpdates() ? 1 : 0;
  while (Running()) {
    Rovcore::ProcessMessages();
    if (!Running()) break;
    ReportIfDue(lastReport);
    if (groups && FAttemptCount >= firstGrouped) {
      succeeded = SearchInGroups(lastReport);
      break;
    }
    Attempt();
    if (!Running()) break;
    SortTables();
    if (!Running()) break;
    if (Succeeded()) {
      succeeded = true;
      break;
    }
    ++FAttemptCount;
  }
  if (succeeded && FIsRunning) {
    if (FMode == mcmPlay) {
      ReportHistory();
      ReportForecast();
      if (FVizualizator) FVizualizator->ShowHPpanel();
    } else {
      BuildForecast();
      if (FTestVizualizator) FTestVizualizator->PostForecastReady();
    }
  }
}

void TZelkorCalc::ReportIfDue(double &LastReport) {
  const double now = FClock();
  if (now - LastReport <= ReportInterval) return;
  LastReport = now;
  const int64_t minutes = untZelkorCalc::RoundHalfEven((now - FStartTime) * 24 * 60);
  ReportProgress(minutes, int64_t(FAttemptCount));
}

// --- History ----------------------------------------------------------------

void TZelkorCalc::LoadHistory() {
  const int32_t real = std::max<int32_t>(FPlaySettings.HistSpinsReal, 0);
  const int32_t length = std::max<int32_t>(FPlaySettings.HistSpinsVirtual + FPlaySettings.HistSpinsReal, 0);
  FHistory.resize(size_t(length), 0);
  THistory spins;
  if (FHistorySource) FHistorySource(real, FPlaySettings.HistFile, spins);
  // The tables take roulette numbers only; anything else from a source is skipped,
  // and the virtual part grows by what is missing.
  spins.erase(std::remove_if(spins.begin(), spins.end(), [](uint8_t s) { return s >= Cells; }), spins.end());
  const size_t n = std::min({spins.size(), size_t(real), size_t(length)});
  FHistRealStartIndx = length - int32_t(n);
  std::copy(spins.end() - std::ptrdiff_t(n), spins.end(), FHistory.begin() + FHistRealStartIndx);
}

void TZelkorCalc::MergeManualSpins() {
  const size_t start = size_t(std::clamp<int32_t>(FHistRealStartIndx, 0, int32_t(FHistory.size())));
  THistory merged(FHistory.begin() + std::ptrdiff_t(start), FHistory.end());
  merged.insert(merged.end(), FManualSpins.begin(), FManualSpins.end());
  const size_t fit = std::min(merged.size(), FHistory.size());
  std::copy(merged.end() - std::ptrdiff_t(fit), merged.end(), FHistory.end() - std::ptrdiff_t(fit));
  FHistRealStartIndx = std::max<int32_t>(int32_t(start) - int32_t(FManualSpins.size()), 0);
  FManualSpins.clear();
}

void TZelkorCalc::DoAddManualSpin(uint8_t N) {
  FManualSpins.push_back(N);
  // A stopped engine makes its one yield and applies nothing, on one thread.
  if (Running() && UseWorkers(TablesCnt()))
    ParallelSpin(N);
  else
    ApplySpin(N);
  if (FMode == mcmPlay) {
    ReportForecast();
  } else {
    BuildForecast();
    if (FTestVizualizator) FTestVizualizator->PostForecastReady();
  }
}

void TZelkorCalc::DoReload() {
  if (FIsSearching) return;
  FIsReloading = true;
  if (FMode == mcmPlay && FVizualizator) FVizualizator->ShowWaiting();
  DoStart();
}
