#include "ResultsChart.h"

#include <QShowEvent>

namespace {
const QColor PnLColor(0xFF, 0x00, 0x00);
const QColor RandomColor(0x00, 0x00, 0xFF);
constexpr int PnLWidth = 2;
}  // namespace

TResultsChart::TResultsChart(QWidget *Parent) : QCustomPlot(Parent) {
  setObjectName(QStringLiteral("chrtResults"));
  // "#,##0": whole numbers with thousands separators.
  QLocale locale(QLocale::English, QLocale::UnitedStates);
  setLocale(locale);
  yAxis->setNumberFormat(QStringLiteral("f"));
  yAxis->setNumberPrecision(0);
  xAxis->setNumberFormat(QStringLiteral("f"));
  xAxis->setNumberPrecision(0);
  xAxis->setLabel(QStringLiteral("Spins"));
  yAxis->setLabel(QStringLiteral("P&L"));

  plotLayout()->insertRow(0);
  QFont titleFont = font();
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  FTitle = new QCPTextElement(this, QStringLiteral("Results of simulation"), titleFont);
  plotLayout()->addElement(0, 0, FTitle);

  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::ObjectMode);
  background.setColorAt(0, Qt::white);
  background.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
  setBackground(QBrush(background));
  axisRect()->setBackground(Qt::white);

  QLinearGradient legendFill(0, 0, 0, 1);
  legendFill.setCoordinateMode(QGradient::ObjectMode);
  // See-through, so that the lines behind the legend stay visible.
  legendFill.setColorAt(0, QColor(0xFF, 0xFF, 0xFF, 0xA0));
  legendFill.setColorAt(1, QColor(0xFF, 0xFF, 0x80, 0xA0));
  legend->setBrush(QBrush(legendFill));
  legend->setVisible(false);
  axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

  // Lines of up to a million points are redrawn several times a second during
  // a run: joins drawn the fast way cost a fraction of the exact ones.
  setPlottingHint(QCP::phFastPolylines, true);

  FPnL = addGraph();
  FPnL->setName(QStringLiteral("P&L"));
  FPnL->setPen(QPen(PnLColor, PnLWidth));
  FPnL->setAdaptiveSampling(true);
  FPnL->removeFromLegend();
  ClearPnL();
}

QString TResultsChart::Title() const { return FTitle->text(); }

void TResultsChart::Extend(double Value) {
  FMin = std::min(FMin, Value);
  FMax = std::max(FMax, Value);
}

void TResultsChart::RecomputeRange() {
  FMin = FMax = 0;
  FMaxKey = 0;
  for (int i = 0; i < graphCount(); ++i) {
    for (auto it = graph(i)->data()->constBegin(); it != graph(i)->data()->constEnd(); ++it)
      Extend(it->value);
    FMaxKey = std::max<int64_t>(FMaxKey, graph(i)->dataCount() - 1);
  }
  FDirty = true;
}

void TResultsChart::ClearPnL() {
  FPnL->data()->clear();
  FPnL->addData(0, 0);
  RecomputeRange();
}

void TResultsChart::AddPnLPoint(double Value) {
  const int64_t key = FPnL->dataCount();
  FPnL->addData(double(key), Value);
  Extend(Value);
  if (key > FMaxKey) FMaxKey = key;
  FDirty = true;
}

QCPGraph *TResultsChart::NewRandomGraph(const QString &Title) {
  QCPGraph *graph = addGraph();
  graph->setName(Title);
  graph->setPen(QPen(RandomColor));
  graph->setBrush(Qt::NoBrush);
  graph->setAdaptiveSampling(true);
  graph->addData(0, 0);
  legend->setVisible(true);
  FDirty = true;
  return graph;
}

void TResultsChart::AddPoint(QCPGraph *Graph, double Value) {
  const int64_t key = Graph->dataCount();
  Graph->addData(double(key), Value);
  Extend(Value);
  if (key > FMaxKey) FMaxKey = key;
  FDirty = true;
}

void TResultsChart::RemoveGraphs(const std::vector<QCPGraph *> &Graphs) {
  if (Graphs.empty()) return;
  for (QCPGraph *graph : Graphs) {
    graph->data()->clear();
    removeGraph(graph);
  }
  legend->setVisible(graphCount() > 1);
  RecomputeRange();
}

void TResultsChart::Replot() {
  if (!FDirty || !isVisible()) return;
  FDirty = false;
  xAxis->setRange(0, std::max<double>(1, double(FMaxKey)));
  const double span = FMax - FMin;
  const double pad = span > 0 ? span * 0.05 : 1;
  yAxis->setRange(FMin - pad, FMax + pad);
  replot();
}

void TResultsChart::showEvent(QShowEvent *Event) {
  QCustomPlot::showEvent(Event);
  Replot();
}
