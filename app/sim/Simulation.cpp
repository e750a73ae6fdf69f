#include "Simulation.h"

#include "NumberFormat.h"
#include "ProcessRandom.h"
#include "SimulatorText.h"
#include "Strings.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "mt19937.h"

namespace {
// The Mersenne Twister seed is one draw below this.
constexpr int32_t MTSeedRange = 16777215;
}  // namespace

TSimulation::TSimulation(ISimulationHost &Host) : FHost(Host), FZelkorCalc(std::make_unique<TZelkorCalc>()) {}

TSimulation::~TSimulation() = default;

TCustomBetSystem &TSimulation::BetSystem() {
  TCustomBetSystem *bs = FHost.BetSystem();
  if (!bs) throw EBetSystemUnavailable();
  return *bs;
}

EBetSystemUnavailable::EBetSystemUnavailable()
    : std::runtime_error(untStrings::rsBetSystemUnavailable.toStdString()) {}

bool TSimulation::RefusesEmptySeries(ISimulationHost &Host) {
  if (Host.RngText() != untStrings::rsGenManual) return false;
  // No cleaning here: it lets the user act while START is still START, and a
  // refused series keeps the typed text for the user to correct.
  return !HasManualSpin(Host.ManualSeriesLines());
}

void TSimulation::Start() {
  FHost.SetState(symStarted);
  FHost.ShowTab(tabResults);
  FTestSettings = FHost.GetTestSettings();
  ResetStats();
  GenerateSpins();
  // STOP can come while a typed series is cleaned and while the bet system
  // starts (both may let the user act: the cleaning yields, a plug-in may show a
  // dialog): then no search starts, or it would run on with no button to stop it.
  if (FStopped) return;
  BetSystem().Start();
  if (FStopped) return;
  FPlaySettings = FHost.GetPlaySettings();
  FZelkorCalc->SetPlaySettings(FPlaySettings);
  FZelkorCalc->SetMode(mcmTest);
  FZelkorCalc->SetTestVisualizator(FHost.EngineView());
  CallEngine([this] { FZelkorCalc->Start(); });
}

void TSimulation::GenerateSpins() {
  const QString rng = FHost.RngText();
  const int32_t length = FTestSettings.SeriesLength;
  FSpins.clear();
  if (rng == untStrings::rsGenSimpleRng) {
    FSpins.resize(size_t(std::max(length, 0)));
    for (uint8_t &spin : FSpins) spin = uint8_t(Rovcore::Random(37));
  } else if (rng == untStrings::rsGenMersenne) {
    FSpins.resize(size_t(std::max(length, 0)));
    FMT = std::make_unique<Tmt19937>(uint32_t(Rovcore::Random(MTSeedRange)));
    for (uint8_t &spin : FSpins) spin = NextMTSpin(*FMT);
  } else if (rng == untStrings::rsGenManual) {
    FHost.CheckManualSeries();
    const QStringList lines = FHost.ManualSeriesLines();
    const int32_t n = std::min<int32_t>(int32_t(lines.size()), std::max(length, 0));
    FSpins.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
      // The cleaned series holds numbers 0 to 36 only; anything else reads as 0.
      bool ok = false;
      const int value = lines[i].trimmed().toInt(&ok);
      FSpins[size_t(i)] = ok && value >= 0 && value <= 36 ? uint8_t(value) : 0;
    }
  }
  FSpinsCnt = FStopped ? 0 : int32_t(FSpins.size());
  const size_t spins = FSpins.size();
  FForecastTables = FHost.GetPlaySettings().ForecastTablesCnt;
  FForecasts.assign(spins * size_t(std::max(FForecastTables, 0)), TTableMask{});
  FBets.assign(spins, EMPTY_BET);
  FTotalBets.assign(spins, 0.0);
  FResults.assign(spins, 0.0);
  FResultsTotal.assign(spins, 0.0);
  FLastSpin = -1;
}

void TSimulation::SaveForecast(const TForecast &Frc, int32_t Id) {
  TTableMask *slot = FForecasts.data() + size_t(Id) * size_t(FForecastTables);
  const int32_t n = std::min<int32_t>(int32_t(Frc.size()), FForecastTables);
  for (int32_t k = 0; k < FForecastTables; ++k) slot[k] = k < n ? Frc[k] : TTableMask{};
}

TForecast TSimulation::StoredForecast(int32_t S) const {
  const TTableMask *slot = FForecasts.data() + size_t(S) * size_t(FForecastTables);
  return TForecast(slot, slot + FForecastTables);
}

const TForecast &TSimulation::ForecastFor(int32_t S) {
  // Reuses the list's own storage: no allocation per spin once it has the size.
  if (FScratch.size() != FForecastTables) FScratch.resize(FForecastTables);
  const TTableMask *slot = FForecasts.data() + size_t(S) * size_t(FForecastTables);
  std::copy(slot, slot + FForecastTables, FScratch.begin());
  return FScratch;
}

void TSimulation::ProcessForecast() {
  Rovcore::ProcessMessages();
  // The series is over, or the run was stopped. A replay counts FLastSpin from
  // -1 again, so a stale notification during one must be told apart by the stop.
  if (FStopped || FLastSpin + 1 >= FSpinsCnt) return;
  if (FZelkorCalc->ForecastCount() == 0 || FNeedReload) {
    FNeedReload = false;
    CallEngine([this] { FZelkorCalc->Reload(); });
    return;
  }
  const int32_t s = ++FLastSpin;
  SaveForecast(FZelkorCalc->Forecast(), s);
  FBets[size_t(s)] = BetSystem().ProcessForecast(ForecastFor(s));
  UpdateResults(false);
  UpdateReport(false);
  if (s == FSpinsCnt - 1) {
    Stop();
    return;
  }
  if (BetSystem().ProcessSpinResults(FSpins[size_t(s)], FResults[size_t(s)]) == cactRestartForecast)
    FNeedReload = true;
  CallEngine([this, s] { FZelkorCalc->AddManualSpin(FSpins[size_t(s)]); });
}

void TSimulation::UpdateResults(bool RandomGraph) {
  const size_t s = size_t(FLastSpin);
  const TBets &bets = RandomGraph ? FBetsRnd : FBets[s];
  double total = 0;
  for (double stake : bets) total += stake;
  double factor = 0;
  if (FTestSettings.PaymentType == untStrings::rsPaymentStandard)
    factor = 36;
  else if (FTestSettings.PaymentType == untStrings::rsPaymentNoHouseEdge)
    factor = 37;
  const double result = factor * bets[FSpins[s]] - total;
  if (RandomGraph) {
    FTotalBetsRnd = total;
    FResultsRnd = result;
    FResultsTotalRnd = s == 0 ? result : FResultsTotalRnd + result;
    return;
  }
  FTotalBets[s] = total;
  FResults[s] = result;
  const double running = s == 0 ? result : FResultsTotal[s - 1] + result;
  FResultsTotal[s] = running;
  FStats.TotalBets += total;
  if (running > FStats.Max) FStats.Max = running;
  if (running < FStats.Min) FStats.Min = running;
  if (FStats.Max - running > FStats.MaxDD) FStats.MaxDD = FStats.Max - running;
}

void TSimulation::UpdateReport(bool RandomGraph) {
  if (RandomGraph) {
    FHost.AddRandomGraphPoint(FRndLineIdx, FResultsTotalRnd);
  } else {
    const int32_t s = FLastSpin;
    FHost.SetTotalSpins(s + 1);
    FHost.SetResTotalPages(ResultsPageCount(s + 1));
    FHost.UpdatePager();
    if (s / ResultsRowsPerPage + 1 == FHost.ResCurPage())
      DrawResulsRow(s, s % ResultsRowsPerPage + ResultsFirstDataRow);
    FHost.AddPnLPoint(FResultsTotal[size_t(s)]);
    FHost.SetStatusInfo(QString());
    FHost.UpdateStats();
  }
  Rovcore::ProcessMessages();
}

void TSimulation::DrawResulsRow(int32_t SpinID, int32_t RowN) { FHost.SetResultsRowSpin(RowN, SpinID); }

QString TSimulation::StatsLine() const {
  if (FLastSpin < 0) return {};
  return StatsLineText(FStats, FLastSpin + 1, FResultsTotal[size_t(FLastSpin)]);
}

void TSimulation::ResetStats() {
  FStats = TStatsInfo{};
  FHost.UpdateStats();
}

void TSimulation::Stop() {
  FStopped = true;
  FZelkorCalc->SetIsRunning(false);
  FHost.EnableStopTimer();
  FSpinsCnt = FLastSpin + 1;
}

namespace {
// Marks a replay as running for as long as it is on the stack, errors included.
class TReplayGuard {
 public:
  explicit TReplayGuard(bool &Flag) : FFlag(Flag) { FFlag = true; }
  ~TReplayGuard() { FFlag = false; }

 private:
  bool &FFlag;
};
}  // namespace

void TSimulation::Recalc() {
  if (FReplaying) return;
  TReplayGuard guard(FReplaying);
  FHost.ClearResults();
  ResetStats();
  FTestSettings = FHost.GetTestSettings();
  BetSystem().Start();
  FLastSpin = -1;
  FHost.ShowTab(tabCharts);
  for (int32_t s = 0; s < FSpinsCnt; ++s) {
    Rovcore::ProcessMessages();
    FLastSpin = s;
    FBets[size_t(s)] = BetSystem().ProcessForecast(ForecastFor(s));
    UpdateResults(false);
    UpdateReport(false);
    if (s < FSpinsCnt - 1) BetSystem().ProcessSpinResults(FSpins[size_t(s)], FResults[size_t(s)]);
  }
  Stop();
}

TTableMask TSimulation::RandomTableMask(int32_t N) {
  TTableMask mask;
  if (N >= 37) {
    mask.Bytes.fill(0xFF);
    return mask;
  }
  if (N <= 0) return mask;
  // Draw the smaller side: the numbers in the mask, or those left out of it.
  const int32_t draws = N <= 19 ? N : 37 - N;
  for (int32_t set = 0; set < draws;) {
    const int32_t r = Rovcore::Random(37);
    if (!mask.Contains(r)) {
      mask.Include(r);
      ++set;
    }
  }
  if (N >= 20)
    for (uint8_t &byte : mask.Bytes) byte = uint8_t(~byte);
  return mask;
}

void TSimulation::MakeRandomForecast(TForecast &Forecast) const {
  const int32_t t = FPlaySettings.ForecastTablesCnt;
  int32_t c = FPlaySettings.ForecastCellsCnt;
  Forecast.resize(t);
  for (int32_t i = t; i >= 1; --i) {
    int32_t a = c / i;
    if (a == 0) a = 1;
    Forecast[i - 1] = RandomTableMask(a);
    c -= a;
    if (c < 0) c = 0;
  }
}

void TSimulation::DrawRandom() {
  if (FReplaying) return;
  TReplayGuard guard(FReplaying);
  FResultsTotalRnd = 0;
  double stakes = 0;
  FRndLineIdx = FHost.AddRandomGraph();
  // Any error ends the replay quietly; the line keeps its points and its plain title.
  try {
    BetSystem().Start();
    FLastSpin = -1;
    FHost.ShowTab(tabCharts);
    TForecast forecast;
    for (int32_t s = 0; s < FSpinsCnt; ++s) {
      Rovcore::ProcessMessages();
      FLastSpin = s;
      MakeRandomForecast(forecast);
      FBetsRnd = BetSystem().ProcessForecast(forecast);
      UpdateResults(true);
      UpdateReport(true);
      stakes += FTotalBetsRnd;
      if (s < FSpinsCnt - 1) BetSystem().ProcessSpinResults(FSpins[size_t(s)], FResultsRnd);
    }
    Stop();
  } catch (...) {
    return;
  }
  FHost.SetRandomGraphTitle(FRndLineIdx, RandomLineTitle(FRndLineIdx, FResultsTotalRnd, stakes));
}

size_t TSimulation::PerSpinBytes() const {
  return FSpins.capacity() * sizeof(uint8_t) + FForecasts.capacity() * sizeof(TTableMask) +
         FBets.capacity() * sizeof(TBets) +
         (FTotalBets.capacity() + FResults.capacity() + FResultsTotal.capacity()) * sizeof(double);
}
