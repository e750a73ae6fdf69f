#pragma once

// The profit-and-loss chart of the simulator: the run's line "P&L" (red, not in
// the legend) and the random-bets lines (blue, in the legend). Points are added
// as they come; the chart redraws only when Replot is called and it is visible,
// so a run adds points at the spin's pace and repaints at the screen's.

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

class TResultsChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TResultsChart(QWidget *Parent = nullptr);

  QCPGraph *PnL() const { return FPnL; }
  // The line emptied and given its start point 0 at X 0.
  void ClearPnL();
  // The next point: X is the count of points so far.
  void AddPnLPoint(double Value);

  // A new blue line titled Title holding its start point 0.
  QCPGraph *NewRandomGraph(const QString &Title);
  void AddPoint(QCPGraph *Graph, double Value);
  // Takes the lines off the chart (and the legend) and frees them.
  void RemoveGraphs(const std::vector<QCPGraph *> &Graphs);

  // Something changed since the last replot.
  bool Dirty() const { return FDirty; }
  void MarkDirty() { FDirty = true; }
  // Rescales and redraws when something changed and the chart is visible.
  void Replot();

  QString Title() const;

 protected:
  void showEvent(QShowEvent *Event) override;

 private:
  void Extend(double Value);
  void RecomputeRange();

  QCPGraph *FPnL = nullptr;
  QCPTextElement *FTitle = nullptr;
  // The value range of every point shown, kept as points come: rescaling from
  // the data would read a million points on every replot.
  double FMin = 0;
  double FMax = 0;
  int64_t FMaxKey = 0;
  bool FDirty = true;
};
