// The simulator window's "Charts" page: the statistics line above the
// profit-and-loss chart with its random lines.

#include <QTabWidget>
#include <QVBoxLayout>

#include "HtmlRender.h"
#include "ResultsChart.h"
#include "Strings.h"
#include "frmSimulator.h"

// Stacks the statistics label above the framed chart. Only the frame is added with stretch 1, so
// the chart takes all the height the label leaves, and the label keeps its own height (at least 22
// px).
void TfrmSimulator::BuildChartsPage() {
  pageCharts = new QWidget;
  pageCharts->setObjectName(QStringLiteral("pageCharts"));
  pages->addTab(pageCharts, QStringLiteral("Charts"));
  auto *pageLayout = new QVBoxLayout(pageCharts);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  lblStats = new THtmlLabel(QString(), pageCharts);
  lblStats->setObjectName(QStringLiteral("lblStats"));
  lblStats->setContentsMargins(10, 5, 10, 0);
  lblStats->setMinimumHeight(22);
  // It fills the width whatever its text: no relayout as the figures change.
  lblStats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblStats->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pageLayout->addWidget(lblStats);
  // The chart's navy frame with rounded corners.
  pnlChart = new QFrame(pageCharts);
  pnlChart->setObjectName(QStringLiteral("pnlChart"));
  pnlChart->setStyleSheet(
      QStringLiteral("#pnlChart { border: 6px solid #000080; border-radius: 10px; background: white; }"));
  auto *chartLayout = new QVBoxLayout(pnlChart);
  chartLayout->setContentsMargins(8, 8, 8, 8);
  chrtResults = new TResultsChart(pnlChart);
  chartLayout->addWidget(chrtResults);
  pageLayout->addWidget(pnlChart, 1);
}

// --- Chart and statistics.

void TfrmSimulator::UpdateStats() {
  // Only marks the statistics as stale. FlushDisplay fetches the line from the simulation, so
  // several updates between two flushes cost one render.
  FStatsDirty = true;
  ScheduleFlush();
}

void TfrmSimulator::AddPnLPoint(double Value) {
  // The point goes to the chart at once, but the chart is replotted only when FlushDisplay calls
  // Replot.
  chrtResults->AddPnLPoint(Value);
  ScheduleFlush();
}

int32_t TfrmSimulator::AddRandomGraph() {
  // k is the index the new graph gets in FRandomGraphs. Callers keep it for AddRandomGraphPoint
  // and SetRandomGraphTitle. Captions count from 1, so the first graph (k = 0) is titled rsRandom
  // followed by " 1".
  const int32_t k = int32_t(FRandomGraphs.size());
  FRandomGraphs.push_back(
      chrtResults->NewRandomGraph(untStrings::rsRandom + QLatin1Char(' ') + QString::number(k + 1)));
  ScheduleFlush();
  return k;
}

void TfrmSimulator::AddRandomGraphPoint(int32_t Index, double Value) {
  // Index is not checked. It must be one returned by AddRandomGraph since the last
  // ClearRandomGraphs.
  chrtResults->AddPoint(FRandomGraphs[size_t(Index)], Value);
  ScheduleFlush();
}

void TfrmSimulator::SetRandomGraphTitle(int32_t Index, const QString &Title) {
  FRandomGraphs[size_t(Index)]->setName(Title);
  // The rename changes the graph object directly rather than going through the chart, so the chart
  // is marked dirty by hand.
  chrtResults->MarkDirty();
  ScheduleFlush();
}

void TfrmSimulator::ClearRandomGraphs() {
  // The graphs leave the chart before the list is emptied. Indices handed out earlier become
  // invalid, and numbering restarts at 1.
  chrtResults->RemoveGraphs(FRandomGraphs);
  FRandomGraphs.clear();
  ScheduleFlush();
}
