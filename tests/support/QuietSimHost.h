#pragma once

// A simulator window that shows nothing, for measurements of whole runs: the
// notification queue is real (pumped by the caller), the settings are plain
// fields, and every display call is answered with nothing. The bet system and
// what a search's end does are left to the measurement.

#include <QString>
#include <QStringList>

#include "ManualPoster.h"
#include "Simulation.h"
#include "ZelkorView.h"

class TQuietSimHost : public ISimulationHost, public IZelkorTestView {
 public:
  TSimulation *Run = nullptr;
  TManualPoster Queue;
  TPlaySettings Play;
  TTestSettings Test;

  void SetState(TSymulationState) override {}
  void ShowTab(TSimulatorTab) override {}
  TTestSettings GetTestSettings() override { return Test; }
  QString RngText() const override { return QStringLiteral("Simple RNG"); }
  void CheckManualSeries() override {}
  QStringList ManualSeriesLines() const override { return {}; }
  void EnableStopTimer() override {}
  void SetTotalSpins(int32_t) override {}
  void SetStatusInfo(const QString &) override {}
  void AddPnLPoint(double) override {}
  int32_t ResCurPage() const override { return 1; }
  void SetResTotalPages(int32_t) override {}
  void UpdatePager() override {}
  void UpdateStats() override {}
  void SetResultsRowSpin(int32_t, int32_t) override {}
  void ClearResults() override {}
  int32_t AddRandomGraph() override { return 0; }
  void AddRandomGraphPoint(int32_t, double) override {}
  void SetRandomGraphTitle(int32_t, const QString &) override {}
  IZelkorTestView *EngineView() override { return this; }
  void ShowProgress(int64_t, int64_t) override {}
  TPlaySettings GetPlaySettings() override { return Play; }
};
