#include "ZelkorCalc.h"

#include <immintrin.h>

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "EnginePool.h"
#include "HistorySpins.h"
#include "LcgJump.h"
#include "ProcessRandom.h"
#include "TablePlay.h"
#include "UiYield.h"
#include "ZelkorView.h"

namespace {

// The unit's running flag. Atomic only so that helpers on other threads may
// read it; the engine itself reads and writes it on the GUI thread.
std::atomic<bool> g_Running{false};

inline bool Running() { return g_Running.load(std::memory_order_relaxed); }

// A progress report is due when more than ten seconds (in days) have passed.
constexpr double ReportInterval = 1.0 / 8640.0;

constexpr uint64_t AllCellsUnplayed = (uint64_t(1) << TZelkorCalc::Cells) - 1;

// Sets a flag for a scope and clears it however the scope is left.
struct TFlagScope {
  bool &Flag;
  explicit TFlagScope(bool &F) : Flag(F) { Flag = true; }
  ~TFlagScope() { Flag = false; }
  TFlagScope(const TFlagScope &) = delete;
  TFlagScope &operator=(const TFlagScope &) = delete;
};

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

TZelkorCalc::TZelkorCalc() : FClock(&untZelkorCalc::Now), FHistorySource(&LoadHistorySpins) {
  SetIsRunning(false);
  FIsSearching = false;
  FIsReloading = false;
  SetThreadCount(0);
}

TZelkorCalc::~TZelkorCalc() {
  // Only a release against the rules (from inside a yield, not through Release)
  // finds a step running; its workers write into this engine's arrays.
  if (FStepActive) TEnginePool::Instance().Wait();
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
    FUnplayedCells[i] = AllCellsUnplayed;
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

inline void TZelkorCalc::PlayCell(size_t T, uint8_t Cell) {
  TablePlay::PlayCell(FUnplayedCells[T], FUnplayedCount[T], FUnplayedDuration[T], Cell);
}

void TZelkorCalc::ApplySpin(uint8_t N) {
  // The cells are found for a block of positions at a time, then the block is
  // played table by table with a yield before each. Nothing that runs inside a
  // yield draws new assignments or reorders the tables (the operations that
  // would are queued until the current one has ended), so a block's cells stay
  // valid through its yields.
  constexpr size_t Block = 64;  // a multiple of every kernel's lane count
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

void TZelkorCalc::SwapTableKeys(int32_t A, int32_t B) {
  std::swap(FTableKeys[size_t(A)], FTableKeys[size_t(B)]);
}

void TZelkorCalc::SortTablesDesc(int32_t Lo, int32_t Hi) {
  TableRanking::SortDesc(FTableKeys.data(), Lo, Hi);
}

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
  SortTablesDesc(0, forecast - 1);
  // Only the best tables are kept sorted: a later table enters them only with a
  // strictly greater key than the last of them.
  for (int32_t j = forecast; j < tables; ++j) {
    if (!FQuiet) {
      Rovcore::ProcessMessages();
      if (!Running()) break;
    }
    if (forecast > 0 && FTableKeys[size_t(forecast - 1)].Key < FTableKeys[size_t(j)].Key) {
      SwapTableKeys(forecast - 1, j);
      SortTablesDesc(0, forecast - 1);
    }
  }
  if (!FQuiet && !Running()) return;
  for (int32_t k = 0; k < tables; ++k) FTableIndex[size_t(k)] = FTableKeys[size_t(k)].Table;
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

void TZelkorCalc::Start() {
  if (FCalls.InCall()) {
    FPending.push_back({TPendingKind::Start, 0});
    return;
  }
  // The engine may be released inside the call and freed when it returns.
  const Rovcore::TDeferredRelease::TCall call(FCalls);
  DoStart();
  RunPending();
}

void TZelkorCalc::Reload() {
  if (FIsSearching) return;
  if (FCalls.InCall()) {
    FPending.push_back({TPendingKind::Reload, 0});
    return;
  }
  // The engine may be released inside the call and freed when it returns.
  const Rovcore::TDeferredRelease::TCall call(FCalls);
  DoReload();
  RunPending();
}

void TZelkorCalc::AddManualSpin(uint8_t N) {
  if (N >= Cells) return;
  if (FCalls.InCall()) {
    FPending.push_back({TPendingKind::Spin, N});
    return;
  }
  // The engine may be released inside the call and freed when it returns.
  const Rovcore::TDeferredRelease::TCall call(FCalls);
  DoAddManualSpin(N);
  RunPending();
}

void TZelkorCalc::RunPending() {
  while (!FPending.empty()) {
    const TPendingCall call = FPending.front();
    FPending.pop_front();
    switch (call.Kind) {
      case TPendingKind::Spin:
        DoAddManualSpin(call.Spin);
        break;
      case TPendingKind::Reload:
        DoReload();
        break;
      case TPendingKind::Start:
        DoStart();
        break;
      case TPendingKind::Hide:
        DoHideTable(call.Row);
        break;
      case TPendingKind::Show:
        DoShowTables();
        break;
    }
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
  const int32_t firstGrouped = int64_t(TablesCnt()) * int64_t(FHistory.size()) < FMinParallelUpdates ? 1 : 0;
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
    const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, int32_t(FTableIndex.size()));
    int64_t sum = 0;
    for (int32_t i = 0; i < forecast; ++i) sum += FUnplayedCount[size_t(FTableIndex[size_t(i)])];
    if (sum >= FPlaySettings.ForecastCellsCnt) {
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

// --- Output -----------------------------------------------------------------

void TZelkorCalc::BuildForecast() {
  FForecastCount = 0;
  const int32_t forecast = std::min(int32_t(FForecast.size()), int32_t(FTableIndex.size()));
  for (int32_t i = 0; i < forecast; ++i) {
    const TTableMask mask = TableForecast(FTableIndex[size_t(i)]);
    FForecast[i] = mask;
    FForecastCount += mask.Count();
  }
}

int32_t TZelkorCalc::ForecastRows() const {
  const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, int32_t(FTableIndex.size()));
  return std::min(forecast, int32_t(FHiddenTables.size()));
}

void TZelkorCalc::ReportProgress(int64_t Minutes, int64_t Arrays) {
  if (FMode == mcmPlay) {
    if (FVizualizator) FVizualizator->ShowProgress(Minutes, Arrays);
  } else if (FTestVizualizator) {
    FTestVizualizator->ShowProgress(Minutes, Arrays);
  }
}

void TZelkorCalc::ReportForecast() {
  IZelkorView *view = FVizualizator;
  if (!view) return;
  const int32_t rows = ForecastRows();
  TForecastRecord &record = FForecastRecord;
  record.Tables.resize(size_t(rows));
  size_t counted = 0;
  for (int32_t i = 0; i < rows; ++i) {
    const size_t t = size_t(FTableIndex[size_t(i)]);
    const TTableMask forecast = TableForecast(int32_t(t));
    TForecastTable &table = record.Tables[size_t(i)];
    table.Numbers.clear();
    for (int j = 0; j < Cells; ++j)
      if (forecast.Contains(j)) table.Numbers.push_back(uint8_t(j));
    table.UnplayedCount = FUnplayedCount[t];
    table.UnplayedDuration = FUnplayedDuration[t];
    table.Hidden = FHiddenTables[size_t(i)];
    counted += table.Numbers.size();
  }
  // Hidden rows count too: their numbers alone keep the play going.
  record.PlayIsOver = counted == 0;
  if (record.PlayIsOver) SetRunningFlags(false);
  view->ShowForecast(record);
}

void TZelkorCalc::ReportHistory() {
  if (FVizualizator) FVizualizator->ShowHistory(FHistory);
}

void TZelkorCalc::HideTableClick(int32_t Row) {
  if (!FVizualizator || FIsSearching) return;
  // The row chosen now, drawn now or once the step's workers are done.
  if (FStepActive) {
    FPending.push_back({TPendingKind::Hide, 0, Row});
    return;
  }
  DoHideTable(Row);
}

void TZelkorCalc::DoHideTable(int32_t Row) {
  if (!FVizualizator || FIsSearching) return;
  // Only a forecast row can be hidden; the heading row (-1) or a row beyond the
  // forecast (the view in another state) hides nothing.
  if (Row < 0 || Row >= ForecastRows()) return;
  FHiddenTables[size_t(Row)] = true;
  ReportForecast();
}

void TZelkorCalc::ShowTablesClick() {
  if (FIsSearching) return;
  if (FStepActive) {
    FPending.push_back({TPendingKind::Show, 0});
    return;
  }
  DoShowTables();
}

void TZelkorCalc::DoShowTables() {
  if (FIsSearching) return;
  std::fill(FHiddenTables.begin(), FHiddenTables.end(), false);
  ReportForecast();
}

// --- Parallel steps ---------------------------------------------------------

namespace {
// Tables whose cells are found at once: a whole number of every kernel's lanes,
// small enough for the stack.
constexpr int32_t CellChunk = 64;

}  // namespace

void TZelkorCalc::PlayCells(int32_t From, int32_t Count, const uint8_t *Cells) {
  TablePlay::PlayCells(FDraws.Kernel() == TDrawKernel::Avx512, Count, Cells, FUnplayedCells.data() + From,
                       FUnplayedCount.data() + From, FUnplayedDuration.data() + From);
}

bool TZelkorCalc::UseWorkers(int64_t Updates) const {
  return FThreadCount > 1 && Updates > 0 && Updates >= FMinParallelUpdates;
}

int32_t TZelkorCalc::BlockTables() const {
  if (FBlockTables > 0) return FBlockTables;
  // Sixteen tasks per thread leave a slow thread (the machine is shared) at most
  // a sixteenth of its share to finish late; 64 tables fill whole cache lines
  // of the byte arrays, so no two tasks write into one line but at the borders.
  constexpr int32_t TasksPerThread = 16;
  constexpr int32_t LineTables = 64;
  const int64_t tasks = int64_t(FThreadCount) * TasksPerThread;
  const int64_t per = (int64_t(TablesCnt()) + tasks - 1) / tasks;
  return int32_t(std::max<int64_t>(LineTables, (per + LineTables - 1) / LineTables * LineTables));
}

void TZelkorCalc::PumpIfDue() {
  if (!FStepActive || FQuiet) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - FLastPump < PumpInterval) return;
  FLastPump = now;
  Rovcore::ProcessMessages();
}

void TZelkorCalc::RunStep(int32_t Count, const std::function<void(int32_t)> &Task,
                          const std::function<void()> &Between) {
  TEnginePool &pool = TEnginePool::Instance();
  // However the GUI thread leaves (a handler that throws), the workers are done
  // with the arrays before anything else happens to them.
  struct TJoin {
    TZelkorCalc &Engine;
    TEnginePool &Pool;
    ~TJoin() {
      if (!Pool.Finished()) Pool.Wait();
      Engine.FStepActive = false;
    }
  };
  FStepSeed = Rovcore::RandSeed();
  pool.Launch(FThreadCount, Count, &Task);
  FStepActive = true;
  if (FQuiet) {
    TJoin join{*this, pool};
    if (Between) Between();
    return;
  }
  {
    TJoin join{*this, pool};
    FLastPump = std::chrono::steady_clock::now();
    Rovcore::ProcessMessages();
    if (Between) Between();
    while (!pool.WaitFor(PumpInterval)) {
      FLastPump = std::chrono::steady_clock::now();
      Rovcore::ProcessMessages();
    }
  }
  // The invariant at the top of ZelkorCalc.h: the step drew ahead from FStepSeed.
  if (Rovcore::RandSeed() != FStepSeed) ++FForeignDraws;
}

void TZelkorCalc::PassBlockSeeds(uint32_t &Seed, int32_t From, int32_t To, std::vector<uint32_t> &Out) {
  const int32_t tables = TablesCnt();
  const int32_t block = BlockTables();
  const int32_t blocks = (tables + block - 1) / block;
  Out.resize(size_t(std::max(To - From + 1, 0)) * size_t(blocks));
  size_t k = 0;
  for (int32_t g = From; g <= To; ++g) {
    for (int32_t b = 0; b < blocks; ++b) {
      Out[k++] = Seed;
      Seed = FDraws.SkipTables(Seed, std::min(block, tables - b * block));
    }
    PumpIfDue();
  }
}

void TZelkorCalc::ParallelReplay() {
  const int32_t tables = TablesCnt();
  const int32_t spins = int32_t(FHistory.size());
  FSpinsCnt = 0;
  for (int32_t j = 0; j < FHistRealStartIndx; ++j) FHistory[size_t(j)] = RandomSpin();
  // Regeneration g of table t begins (g * T + t) * d steps after seed0 when every
  // table makes d draws; otherwise the cheap pass finds where each block begins.
  const uint32_t seed0 = Rovcore::RandSeed();
  const bool fixed = FDraws.FixedPattern();
  const uint64_t perTable = FDraws.DrawsPerTable();
  const uint64_t perRegen = uint64_t(tables) * perTable;
  const TLcgJump nextRegen = LcgJump(uint32_t(perRegen));
  const int32_t block = BlockTables();
  const int32_t blocks = (tables + block - 1) / block;
  int64_t perStep = std::clamp<int64_t>(FStepUpdates / std::max(tables, 1), 1, spins);
  // With a varying draw count the GUI thread makes the pass for the next step
  // while the workers run the current one: a few steps let the two overlap.
  constexpr int32_t PassSteps = 4;
  if (!fixed) perStep = std::min<int64_t>(perStep, (spins + PassSteps - 1) / PassSteps);
  auto stepEnd = [&](int32_t K0) { return int32_t(std::min<int64_t>(spins, K0 + perStep)); };

  // Step s covers spins K0 to K1 - 1 and draws regenerations G0 to K1 (the first
  // step also resets the tables and draws regeneration 0).
  uint32_t passSeed = seed0;
  uint32_t passEnd[2] = {0, 0};  // the state after each buffer's last regeneration
  int32_t buffer = 0;
  if (!fixed) {
    PassBlockSeeds(passSeed, 0, stepEnd(0), FBlockSeeds[0]);
    passEnd[0] = passSeed;
  }
  for (int32_t k0 = 0;;) {
    const int32_t k1 = stepEnd(k0);
    const bool first = k0 == 0;
    const int32_t g0 = first ? 0 : k0 + 1;
    const uint32_t *blockSeeds = FBlockSeeds[buffer].data();
    const std::function<void(int32_t)> task = [&, k0, k1, first, g0, blockSeeds](int32_t b) {
      const int32_t from = b * block;
      const int32_t to = std::min(tables, from + block);
      uint32_t seed =
          fixed ? LcgJump(uint32_t(uint64_t(g0) * perRegen + uint64_t(from) * perTable)).Apply(seed0) : 0u;
      auto regenerate = [&](int32_t g) {
        FDraws.GenerateRange(fixed ? seed : blockSeeds[size_t(g - g0) * size_t(blocks) + size_t(b)], from,
                             to);
        seed = nextRegen.Apply(seed);
      };
      if (first) {
        for (int32_t t = from; t < to; ++t) {
          FTableIndex[size_t(t)] = t;
          FUnplayedDuration[size_t(t)] = 0;
          FUnplayedCount[size_t(t)] = Cells;
          FUnplayedCells[size_t(t)] = AllCellsUnplayed;
        }
        regenerate(0);
      }
      uint8_t cells[CellChunk];
      for (int32_t k = k0; k < k1; ++k) {
        const uint8_t n = FHistory[size_t(k)];
        for (int32_t c = from; c < to; c += CellChunk) {
          const int32_t m = std::min(CellChunk, to - c);
          FDraws.EntriesOfRange(c, m, n, cells);
          PlayCells(c, m, cells);
        }
        regenerate(k + 1);
      }
    };
    std::function<void()> between;
    if (!fixed && k1 < spins) {
      between = [&, k1] {
        PassBlockSeeds(passSeed, k1 + 1, stepEnd(k1), FBlockSeeds[buffer ^ 1]);
        passEnd[buffer ^ 1] = passSeed;
      };
    }
    RunStep(blocks, task, between);

    FSpinsCnt = k1;
    FRegenCount += uint64_t(k1 - g0 + 1);
    FDrawsCurrent = true;
    Rovcore::SetRandSeed(fixed ? LcgJump(uint32_t(uint64_t(k1 + 1) * perRegen)).Apply(seed0)
                               : passEnd[buffer]);
    if (k1 >= spins || (!FQuiet && !Running())) return;
    k0 = k1;
    buffer ^= 1;
  }
}

void TZelkorCalc::ParallelSpin(uint8_t N) {
  const int32_t tables = TablesCnt();
  const int32_t block = BlockTables();
  const int32_t blocks = (tables + block - 1) / block;
  const bool fixed = FDraws.FixedPattern();
  const uint32_t seed = Rovcore::RandSeed();
  uint32_t end = seed;

  // Every table, in ranked order, under its current assignment; meanwhile the
  // GUI thread finds where the next assignments' blocks begin.
  const std::function<void(int32_t)> play = [&](int32_t b) {
    const int32_t from = b * block;
    const int32_t to = std::min(tables, from + block);
    uint8_t cells[CellChunk];
    for (int32_t c = from; c < to; c += CellChunk) {
      const int32_t m = std::min(CellChunk, to - c);
      FindCells(size_t(c), size_t(c + m), N, cells);
      for (int32_t i = 0; i < m; ++i) PlayCell(size_t(FTableIndex[size_t(c + i)]), cells[i]);
    }
  };
  std::function<void()> pass;
  if (!fixed) pass = [&] { PassBlockSeeds(end, 0, 0, FBlockSeeds[0]); };
  RunStep(blocks, play, pass);
  ++FSpinsCnt;

  // The new assignments, block by block.
  const uint64_t perTable = FDraws.DrawsPerTable();
  const std::function<void(int32_t)> regenerate = [&](int32_t b) {
    const int32_t from = b * block;
    const int32_t to = std::min(tables, from + block);
    const uint32_t start =
        fixed ? LcgJump(uint32_t(uint64_t(from) * perTable)).Apply(seed) : FBlockSeeds[0][size_t(b)];
    FDraws.GenerateRange(start, from, to);
  };
  RunStep(blocks, regenerate);
  if (fixed) end = FDraws.SkipTables(seed, tables);
  Rovcore::SetRandSeed(end);
  FDrawsCurrent = true;
  ++FRegenCount;
}

void TZelkorCalc::Attempt() {
  if (UseWorkers(int64_t(TablesCnt()) * int64_t(FHistory.size()))) {
    ParallelReplay();
    return;
  }
  ResetTables();
  ReplayHistory();
}

// --- Attempts side by side --------------------------------------------------

bool TZelkorCalc::UseAttemptGroups() const {
  if (FThreadCount <= 1 && !FGroupsOnOneThread) return false;
  if (!FDraws.FixedPattern() || FDraws.TablesCnt() != TablesCnt()) return false;
  return int64_t(TablesCnt()) * int64_t(FHistory.size()) <= FMaxGroupUpdates;
}

int32_t TZelkorCalc::GroupAttempts() const {
  if (FGroupAttempts > 0) return FGroupAttempts;
  // The workers claim the attempts one by one, so a step waits at its end only
  // for the attempts still running; thirty-two per worker make that wait, and
  // the event-loop passes that the step's end may have to wait for, small beside
  // the step, while a stop or a success still ends it within one attempt.
  constexpr int32_t PerWorker = 32;
  return FThreadCount * PerWorker;
}

TAttemptShape TZelkorCalc::AttemptShape() const {
  TAttemptShape shape;
  shape.TablesCnt = TablesCnt();
  shape.Forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, TablesCnt());
  shape.CellsCnt = FPlaySettings.ForecastCellsCnt;
  shape.Sorting = FPlaySettings.Sorting;
  shape.History = FHistory.data();
  shape.Spins = int32_t(FHistory.size());
  shape.Virtual = FHistRealStartIndx;
  shape.Start = FDraws.FixedStart();
  shape.DrawsPerTable = FDraws.DrawsPerTable();
  shape.FirstBase = FDraws.FirstBase();
  shape.Kernel = FDraws.Kernel();
  return shape;
}

namespace {

// What the workers of one step share: the attempts' common shape, the first
// attempt's seed and the step between two attempts' seeds, and the first
// attempt found successful, after which the others are not needed.
struct TGroupStep {
  TAttemptShape Shape;
  uint32_t Seed = 0;
  uint64_t Steps = 0;
  std::atomic<int32_t> FirstSuccess{0};

  // The scan of attempt Index gives up once the search is stopped or an earlier
  // attempt has succeeded.
  struct TAbandon {
    const TGroupStep *Step;
    int32_t Index;
  };
  static bool Abandon(const void *Context) {
    const auto *a = static_cast<const TAbandon *>(Context);
    return !Running() || a->Step->FirstSuccess.load(std::memory_order_relaxed) < a->Index;
  }
};

}  // namespace

bool TZelkorCalc::SearchInGroups(double &LastReport) {
  const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, TablesCnt());
  const int32_t attempts = GroupAttempts();
  TGroupStep step;
  step.Shape = AttemptShape();
  step.Steps = step.Shape.AttemptSteps();
  const TLcgJump nextAttempt = LcgJump(uint32_t(step.Steps));
  FOutcomes.resize(size_t(attempts));

  const std::function<void(int32_t)> task = [&](int32_t Index) {
    TAttemptOutcome &outcome = FOutcomes[size_t(Index)];
    outcome = TAttemptOutcome::Unknown;
    const TGroupStep::TAbandon abandon{&step, Index};
    if (TGroupStep::Abandon(&abandon)) return;
    // Each worker keeps its scratch space from attempt to attempt.
    thread_local TAttemptScan scan;
    const uint32_t seed = LcgJump(uint32_t(uint64_t(Index) * step.Steps)).Apply(step.Seed);
    outcome = scan.Run(step.Shape, seed, &TGroupStep::Abandon, &abandon);
    if (outcome != TAttemptOutcome::Succeeded) return;
    int32_t first = step.FirstSuccess.load(std::memory_order_relaxed);
    while (Index < first &&
           !step.FirstSuccess.compare_exchange_weak(first, Index, std::memory_order_relaxed)) {
    }
  };

  // The generator stands at the start of the next attempt to go through;
  // Announced: the yield and the progress check before it have been made (by
  // the caller, for the first). LastStart: the start of the last attempt gone
  // through here; none while the tables hold the serial search's state.
  std::optional<uint32_t> lastStart;
  bool announced = true;
  for (;;) {
    if (!announced) {
      Rovcore::ProcessMessages();
      if (!Running()) {
        StopBefore(lastStart);
        return false;
      }
      ReportIfDue(LastReport);
    }
    announced = false;
    const uint32_t first = Rovcore::RandSeed();
    step.Seed = first;
    step.FirstSuccess.store(attempts, std::memory_order_relaxed);
    RunStep(attempts, task);
    if (!Running()) {
      Rovcore::SetRandSeed(first);
      StopBefore(lastStart);
      return false;
    }
    // The attempts in order, as the serial search goes through them; the
    // generator stands where that search has it at each yield.
    uint32_t seed = first;
    bool resume = false;  // the next step begins where the generator stands
    for (int32_t j = 0; j < attempts; ++j) {
      if (j > 0) {
        Rovcore::SetRandSeed(seed);
        Rovcore::ProcessMessages();
        if (!Running()) {
          StopBefore(lastStart);
          return false;
        }
        ReportIfDue(LastReport);
        // Someone drew inside the yield: the attempt begins where the draws left
        // the generator, so the attempts found ahead do not count.
        if (Rovcore::RandSeed() != seed) {
          ++FForeignDraws;
          announced = resume = true;
          break;
        }
      }
      const TAttemptOutcome outcome = FOutcomes[size_t(j)];
      if (outcome == TAttemptOutcome::Unknown) {
        // Given up although the search runs on (stopped and started again inside
        // a yield): this attempt again, in a new step.
        Rovcore::SetRandSeed(seed);
        announced = resume = true;
        break;
      }
      if (outcome == TAttemptOutcome::Succeeded) {
        Rovcore::SetRandSeed(seed);
        Attempt();
        if (!Running()) return false;
        SortTables();
        if (!Running()) return false;
        int64_t sum = 0;
        for (int32_t i = 0; i < forecast; ++i) sum += FUnplayedCount[size_t(FTableIndex[size_t(i)])];
        if (sum >= FPlaySettings.ForecastCellsCnt) return true;
        // Only a fault of the scan could come here: the full replay decides.
        ++FAttemptCount;
        lastStart = seed;
        resume = true;
        break;
      }
      ++FAttemptCount;
      ++FGroupedAttempts;
      lastStart = seed;
      seed = nextAttempt.Apply(seed);
    }
    if (!resume) Rovcore::SetRandSeed(seed);
  }
}

void TZelkorCalc::StopBefore(const std::optional<uint32_t> &PrevStart) {
  // Before the first attempt gone through side by side the tables are as
  // Prepare or the last attempt on the GUI thread left them.
  if (!PrevStart) return;
  const uint32_t now = Rovcore::RandSeed();
  ReplayQuietly(*PrevStart);
  Rovcore::SetRandSeed(now);
}
void TZelkorCalc::ReplayQuietly(uint32_t Seed) {
  TFlagScope quiet(FQuiet);
  Rovcore::SetRandSeed(Seed);
  if (UseWorkers(int64_t(TablesCnt()) * int64_t(FHistory.size()))) {
    ParallelReplay();
  } else {
    ResetTables();
    uint8_t cells[CellChunk];
    const int32_t tables = TablesCnt();
    for (size_t k = 0; k < FHistory.size(); ++k) {
      for (int32_t c = 0; c < tables; c += CellChunk) {
        const int32_t m = std::min(CellChunk, tables - c);
        FindCells(size_t(c), size_t(c + m), FHistory[k], cells);
        PlayCells(c, m, cells);
      }
      ++FSpinsCnt;
      GenerateVirtualTables();
    }
  }
  SortTables();
}
