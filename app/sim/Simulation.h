#pragma once

// One simulation run: a spin series, its own forecast engine in test mode, and
// one spin settled per forecast-ready notification.

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "CustomBetSystem.h"
#include "ResultsText.h"
#include "SettingsRecords.h"
#include "SimulationHost.h"

class TZelkorCalc;
class Tmt19937;

// The window no longer has the bet system it was opened with: the run stops
// calling it rather than call one that may be gone.
class EBetSystemUnavailable : public std::runtime_error {
 public:
  EBetSystemUnavailable();
};

class TSimulation {
 public:
  explicit TSimulation(ISimulationHost &Host);
  virtual ~TSimulation();
  TSimulation(const TSimulation &) = delete;
  TSimulation &operator=(const TSimulation &) = delete;

  // A typed series that holds no valid spin after cleaning gives a run of no
  // spin at all: START refuses it. True when the host's choice is such a series;
  // the check neither cleans the text nor lets the user interface run.
  static bool RefusesEmptySeries(ISimulationHost &Host);

  void Start();
  void Stop();
  // Settles one spin on a forecast-ready notification.
  void ProcessForecast();
  void GenerateSpins();
  // The replays of a stopped run.
  void Recalc();
  void DrawRandom();
  // Shows spin SpinID in grid row RowN.
  void DrawResulsRow(int32_t SpinID, int32_t RowN);

  bool CanFree() const { return FCanFree; }
  void SetCanFree(bool Value) { FCanFree = Value; }
  // A replay is under way: a second replay, clearing the random lines or freeing
  // the run must wait until it has returned.
  bool IsReplaying() const { return FReplaying; }

  // --- What the displays and the export read.
  int32_t SpinsCnt() const { return FSpinsCnt; }
  int32_t LastSpin() const { return FLastSpin; }
  uint8_t Spin(int32_t S) const { return FSpins[size_t(S)]; }
  const TBets &Bets(int32_t S) const { return FBets[size_t(S)]; }
  double TotalBets(int32_t S) const { return FTotalBets[size_t(S)]; }
  double Result(int32_t S) const { return FResults[size_t(S)]; }
  double ResultTotal(int32_t S) const { return FResultsTotal[size_t(S)]; }
  // The settled spins 0 to SpinsCnt() - 1, as the export writes them.
  TResultsArrays ResultsArrays() const {
    return {FSpinsCnt, FSpins.data(), FBets.data(), FTotalBets.data(), FResults.data(), FResultsTotal.data()};
  }
  // The forecast spin S was settled with (a copy; the engine's own changes later).
  TForecast StoredForecast(int32_t S) const;
  const TStatsInfo &Stats() const { return FStats; }
  const TTestSettings &TestSettings() const { return FTestSettings; }
  const TPlaySettings &PlaySettings() const { return FPlaySettings; }
  // The statistics line as the window shows it.
  QString StatsLine() const;
  // The run's own engine (for tests and for the window's stop handling).
  TZelkorCalc &Engine() { return *FZelkorCalc; }
  // Bytes the run's per-spin arrays hold.
  size_t PerSpinBytes() const;
  // Adds the time spent inside the engine's calls to *Counter (for measurements).
  void SetEngineTimeCounter(std::chrono::steady_clock::duration *Counter) { FEngineTime = Counter; }

  // The spin a Mersenne Twister draw gives: val32 div 116080197, drawing again
  // for the seven largest words, whose quotient 37 is no roulette number.
  template <class TWordSource>
  static uint8_t NextMTSpin(TWordSource &Generator) {
    for (;;) {
      const uint32_t quotient = Generator.val32() / MTSpinDivisor;
      if (quotient <= 36) return uint8_t(quotient);
    }
  }
  // 2^32 div 37.
  static constexpr uint32_t MTSpinDivisor = 116080197u;
  // A random forecast mask of n numbers from the process-wide generator.
  static TTableMask RandomTableMask(int32_t N);

 private:
  void SaveForecast(const TForecast &Frc, int32_t Id);
  void UpdateResults(bool RandomGraph);
  void UpdateReport(bool RandomGraph);
  void ResetStats();
  void MakeRandomForecast(TForecast &Forecast) const;
  // Hands the bet system the stored forecast of spin S.
  const TForecast &ForecastFor(int32_t S);
  TCustomBetSystem &BetSystem();
  template <class TCall>
  void CallEngine(TCall &&Call) {
    if (!FEngineTime) return Call();
    const auto t0 = std::chrono::steady_clock::now();
    Call();
    *FEngineTime += std::chrono::steady_clock::now() - t0;
  }

  ISimulationHost &FHost;
  std::unique_ptr<TZelkorCalc> FZelkorCalc;
  TPlaySettings FPlaySettings;
  TTestSettings FTestSettings;
  std::vector<uint8_t> FSpins;
  // Per spin, its forecast's FForecastTables masks side by side: every forecast
  // of a run has one mask per forecast table, and one flat array keeps a
  // million-spin run free of a heap object per spin.
  std::vector<TTableMask> FForecasts;
  int32_t FForecastTables = 0;
  std::vector<TBets> FBets;
  TBets FBetsRnd{};
  std::vector<double> FTotalBets;
  double FTotalBetsRnd = 0;
  std::vector<double> FResults;
  double FResultsRnd = 0;
  std::vector<double> FResultsTotal;
  double FResultsTotalRnd = 0;
  int32_t FLastSpin = -1;
  int32_t FSpinsCnt = 0;
  std::unique_ptr<Tmt19937> FMT;
  bool FCanFree = false;
  bool FNeedReload = false;
  bool FReplaying = false;
  // Stop has run: no notification settles a spin any more.
  bool FStopped = false;
  int32_t FRndLineIdx = 0;
  TStatsInfo FStats;
  // The list handed to the bet system, reused so a spin allocates nothing.
  TForecast FScratch;
  std::chrono::steady_clock::duration *FEngineTime = nullptr;
};
