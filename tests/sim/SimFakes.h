/*
 * Records every host and engine-view call into public fields that tests read back afterwards. The
 * simulation reaches the bet system only through BetSystem, which hands out the embedded scripted
 * one. Start clears that bet system's counters, so its stakes, outcomes and forecasts cover only
 * the latest run. PostForecastReady only queues work on the manual poster, so a run advances only
 * when the test calls Pump. ClearResults puts the pager, grid rows, random lines and P&L back to
 * their constructed values.
 */
#pragma once

// A headless simulator window and a scripted bet system for driving runs in tests.

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CustomBetSystem.h"
#include "ManualPoster.h"
#include "SettingsFixtures.h"
#include "Simulation.h"
#include "SimulatorText.h"
#include "ZelkorView.h"

// Stakes by spin index; answers cactRestartForecast at the listed spins.
class TScriptedBetSystem : public TCustomBetSystem {
 public:
  // By default each mask adds one unit to every number it contains, so a number in two masks gets
  // 2.
  std::function<TBets(int32_t Spin, const TForecast &)> Stakes = [](int32_t, const TForecast &F) {
    TBets b = EMPTY_BET;
    for (const TTableMask &m : F)
      for (int n = 0; n <= 36; ++n)
        if (m.Contains(n)) b[size_t(n)] += 1;
    return b;
  };
  std::vector<int32_t> RestartAt;
  // At -1 this never fires, because Forecasts starts at 0 and only grows; at n the (n+1)th
  // forecast after Start throws.
  int32_t ThrowAtForecast = -1;
  int32_t Starts = 0;
  int32_t Forecasts = 0;  // ProcessForecast calls since Start
  std::vector<std::pair<int, double>> Outcomes;
  std::vector<TForecast> Seen;
  // Runs inside Start, where a plug-in may show a dialog and so let the user act.
  std::function<void()> DuringStart;

  void DrawSettings(bool) override {}
  void FreeSettings(bool) override {}
  void Start() override {
    ++Starts;
    Forecasts = 0;
    Outcomes.clear();
    Seen.clear();
    if (DuringStart) DuringStart();
  }
  TBets ProcessForecast(const TForecast &F) override {
    // The throw comes before recording or counting, so Seen and Forecasts stop at the call before
    // the failing one.
    if (Forecasts == ThrowAtForecast) throw std::runtime_error("bet system failed");
    Seen.emplace_back(F.begin(), F.end());
    // The script gets the count before the increment, so the first forecast after Start is spin 0.
    return Stakes(Forecasts++, F);
  }
  TContinuedActions ProcessSpinResults(uint8_t OutN, double Win) override {
    Outcomes.emplace_back(OutN, Win);
    // The newest outcome's index is size minus 1, so RestartAt {0} restarts after the first spin
    // result.
    for (int32_t s : RestartAt)
      if (s == int32_t(Outcomes.size()) - 1) return cactRestartForecast;
    return cactUseCurrentForecast;
  }
  void SaveSettingsToIni(TIniFile *) override {}
  void LoadSettingsFromIni(TIniFile *) override {}
};

class TFakeSimHost : public ISimulationHost, public IZelkorTestView {
 public:
  TSimulation *Run = nullptr;
  TManualPoster Queue;
  TScriptedBetSystem Bets;
  TPlaySettings Play;
  TTestSettings Test;
  QString Rng = QStringLiteral("Manual Enter");
  QStringList Manual;
  std::vector<TSymulationState> States;
  std::vector<int> Tabs;
  int StopTimerEnables = 0;
  int32_t TotalSpins = 0;
  QString StatusText;
  // The curve starts from a single 0 point, the same state ClearResults restores.
  std::vector<double> PnL{0.0};
  int32_t CurPage = 1, TotalPages = 0;
  int UpdateStatsCalls = 0;
  std::map<int32_t, int32_t> RowSpins;  // grid row -> spin drawn there
  std::vector<std::vector<double>> RandomLines;
  std::vector<QString> RandomTitles;
  int Posted = 0;
  // Runs inside CheckManualSeries, where the real window lets the user act.
  std::function<void()> DuringCheck;

  TFakeSimHost() {
    Play = SimulationPlaySettings();
    Test.SeriesLength = 1000;
  }

  // Settles spins until nothing more is posted (or Limit notifications ran).
  int Pump(int Limit = 1 << 30) { return Queue.Pump(Limit); }

  // ISimulationHost
  void SetState(TSymulationState S) override { States.push_back(S); }
  void ShowTab(TSimulatorTab T) override { Tabs.push_back(T); }
  TTestSettings GetTestSettings() override { return Test; }
  QString RngText() const override { return Rng; }
  void CheckManualSeries() override {
    // DuringCheck runs before the filter, so any lines it adds are filtered as well.
    if (DuringCheck) DuringCheck();
    QStringList kept;
    for (const QString &line : Manual) {
      bool ok = false;
      const int v = line.trimmed().toInt(&ok);
      // Only whole numbers 0 to 36 are kept, rewritten in plain form: " 07 " becomes "7", while
      // "37" and "x" are dropped.
      if (ok && v >= 0 && v <= 36) kept << QString::number(v);
    }
    Manual = kept;
  }
  QStringList ManualSeriesLines() const override { return Manual; }
  void EnableStopTimer() override { ++StopTimerEnables; }
  void SetTotalSpins(int32_t Count) override { TotalSpins = Count; }
  void SetStatusInfo(const QString &H) override { StatusText = H; }
  void AddPnLPoint(double V) override { PnL.push_back(V); }
  int32_t ResCurPage() const override { return CurPage; }
  void SetResTotalPages(int32_t P) override { TotalPages = P; }
  void UpdatePager() override {}
  void UpdateStats() override { ++UpdateStatsCalls; }
  void SetResultsRowSpin(int32_t RowN, int32_t SpinID) override { RowSpins[RowN] = SpinID; }
  void ClearResults() override {
    TotalPages = 0;
    CurPage = 1;
    RowSpins.clear();
    RandomLines.clear();
    RandomTitles.clear();
    PnL.assign(1, 0.0);
  }
  int32_t AddRandomGraph() override {
    RandomLines.push_back({0.0});
    // Titles count from 1 but the returned index counts from 0: the first graph is index 0,
    // "Random 1".
    RandomTitles.push_back(QStringLiteral("Random %1").arg(RandomLines.size()));
    return int32_t(RandomLines.size()) - 1;
  }
  void AddRandomGraphPoint(int32_t I, double V) override { RandomLines[size_t(I)].push_back(V); }
  void SetRandomGraphTitle(int32_t I, const QString &T) override { RandomTitles[size_t(I)] = T; }
  IZelkorTestView *EngineView() override { return this; }
  TPlaySettings GetPlaySettings() override { return Play; }
  TCustomBetSystem *BetSystem() override { return &Bets; }

  // IZelkorTestView, as the simulator window: the progress into the status line.
  void ShowProgress(int64_t Minutes, int64_t Arrays) override {
    SetStatusInfo(SearchProgressText(Minutes, Arrays));
  }
  void PostForecastReady() override {
    ++Posted;
    // Run is read when the queued call runs, not when it is posted; with Run unset the pumped call
    // does nothing.
    Queue.Post([this] {
      if (Run) Run->ProcessForecast();
    });
  }
};
