#pragma once

// What a simulation run needs of the simulator window and of the main window.
// The real windows implement it; tests use a recording fake.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "SettingsRecords.h"

class IZelkorTestView;
class TCustomBetSystem;

enum TSymulationState : uint8_t { symNotStarted = 0, symStarted = 1, symStopped = 2 };

// Tabs of the simulator window.
enum TSimulatorTab : int32_t { tabSettings = 0, tabResults = 1, tabCharts = 2 };

class ISimulationHost {
 public:
  virtual ~ISimulationHost();

  // --- The simulator window.
  virtual void SetState(TSymulationState State) = 0;
  virtual void ShowTab(TSimulatorTab Tab) = 0;
  virtual TTestSettings GetTestSettings() = 0;
  // The text of the generator choice.
  virtual QString RngText() const = 0;
  // Cleans the typed series in place, then hands out its lines, top first.
  virtual void CheckManualSeries() = 0;
  virtual QStringList ManualSeriesLines() const = 0;
  // Starts the one-second timer that completes a stop.
  virtual void EnableStopTimer() = 0;
  // The spin counter: Count spins simulated.
  virtual void SetTotalSpins(int32_t Count) = 0;
  virtual void SetStatusInfo(const QString &Html) = 0;
  virtual void AddPnLPoint(double Value) = 0;
  virtual int32_t ResCurPage() const = 0;
  virtual void SetResTotalPages(int32_t Pages) = 0;
  virtual void UpdatePager() = 0;
  // Redraws the statistics line from the run's figures.
  virtual void UpdateStats() = 0;
  // Grid row RowN now shows spin SpinID of the run (the grid reads the run's arrays).
  virtual void SetResultsRowSpin(int32_t RowN, int32_t SpinID) = 0;
  virtual void ClearResults() = 0;
  // A new random-bets line holding its first point 0; returns its index.
  virtual int32_t AddRandomGraph() = 0;
  virtual void AddRandomGraphPoint(int32_t Index, double Value) = 0;
  virtual void SetRandomGraphTitle(int32_t Index, const QString &Title) = 0;
  // The engine's view in test mode (its forecast-ready notification comes back
  // to the run's ProcessForecast through the window's queue).
  virtual IZelkorTestView *EngineView() = 0;

  // --- The main window.
  virtual TPlaySettings GetPlaySettings() = 0;
  // The bet system that the run calls; null when the one this window was opened
  // with has been unloaded or replaced (it must not be called then).
  virtual TCustomBetSystem *BetSystem() = 0;
};
