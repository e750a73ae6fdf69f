#pragma once

// The profit-and-loss chart of the simulator: the run's line "P&L" (red, not in
// the legend) and the random-bets lines (blue, in the legend beside the plot, so
// that it never hides a line). Points are added as they come; the chart redraws
// only when Replot is called and it is visible, so a run adds points at the
// spin's pace and repaints at the screen's.

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

class TFittedTicker;

class TResultsChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TResultsChart(QWidget *Parent = nullptr);
  ~TResultsChart() override;

  // The column beside the plot that holds the legend; in the layout only while
  // the legend names a line.
  QCPLayoutGrid *LegendColumn() const { return FLegendColumn; }
  bool LegendPlaced() const;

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
  // The legend sits right of the plot, never over a line, and only while it has
  // a line to name; it wraps into more columns when the lines outgrow its height.
  // Returns whether the layout changed.
  bool PlaceLegend();
  // Ticks are laid out for the plot's size at the time; when a replot changed
  // that size, another pass lays them out again.
  void RefitTicks();

  QCPLayoutGrid *FLegendColumn = nullptr;
  QSharedPointer<TFittedTicker> FSpinTicker;
  QSharedPointer<TFittedTicker> FPnLTicker;
  int FRefits = 0;

  QCPGraph *FPnL = nullptr;
  QCPTextElement *FTitle = nullptr;
  // The value range of every point shown, kept as points come: rescaling from
  // the data would read a million points on every replot.
  double FMin = 0;
  double FMax = 0;
  int64_t FMaxKey = 0;
  bool FDirty = true;
};
