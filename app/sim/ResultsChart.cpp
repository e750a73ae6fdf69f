#include "ResultsChart.h"

#include <QFontMetrics>
#include <QShowEvent>

#include "ChartTicks.h"

namespace {
const QColor PnLColor(0xFF, 0x00, 0x00);
const QColor RandomColor(0x00, 0x00, 0xFF);
constexpr int PnLWidth = 2;
// The legend's column is kept narrow next to the plot.
constexpr double LegendStretch = 0.001;
// Layout passes a replot may add while the tick layout follows the plot's size.
constexpr int MostRefits = 2;
}  // namespace

// Ticks at nice steps that fit the axis's length, with texts as precise as the
// step: QCustomPlot's own ticker prints every tick with the axis's one precision.
class TFittedTicker : public QCPAxisTicker {
 public:
  TFittedTicker(QCPAxis *Axis, bool WholeNumbers) : FAxis(Axis), FWholeNumbers(WholeNumbers) {}

  int AxisLength() const {
    const QRect rect = FAxis->axisRect()->rect();
    return FAxis->orientation() == Qt::Horizontal ? rect.width() : rect.height();
  }
  int UsedLength() const { return FUsedLength; }

  void generate(const QCPRange &Range, const QLocale &, QChar, int, QVector<double> &Ticks,
                QVector<double> *SubTicks, QVector<QString> *TickLabels) override {
    FUsedLength = AxisLength();
    const QFontMetrics metrics(FAxis->tickLabelFont());
    // Across the axis a label needs its width and a gap of a few digits; along a
    // vertical axis two lines of text.
    const int gap = metrics.horizontalAdvance(QStringLiteral("000"));
    const bool horizontal = FAxis->orientation() == Qt::Horizontal;
    const ChartTicks::TLabelExtent extent = [&](const QString &Text) {
      return int32_t(horizontal ? metrics.horizontalAdvance(Text) + gap : 2 * metrics.height());
    };
    const std::vector<ChartTicks::TTick> ticks =
        ChartTicks::FitTicks({Range.lower, Range.upper}, FUsedLength, FWholeNumbers, extent);
    Ticks.clear();
    if (SubTicks) SubTicks->clear();
    if (TickLabels) TickLabels->clear();
    for (const ChartTicks::TTick &tick : ticks) {
      Ticks.append(tick.Value);
      if (TickLabels) TickLabels->append(tick.Text);
    }
  }

 private:
  QCPAxis *FAxis;
  bool FWholeNumbers;
  int FUsedLength = 0;
};

TResultsChart::TResultsChart(QWidget *Parent) : QCustomPlot(Parent) {
  setObjectName(QStringLiteral("chrtResults"));
  // Spins are counted: whole ticks only. P&L ticks show thousands separators and
  // the decimals of their step.
  FSpinTicker = QSharedPointer<TFittedTicker>::create(xAxis, true);
  FPnLTicker = QSharedPointer<TFittedTicker>::create(yAxis, false);
  xAxis->setTicker(FSpinTicker);
  yAxis->setTicker(FPnLTicker);
  connect(this, &QCustomPlot::afterReplot, this, &TResultsChart::RefitTicks);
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
  legendFill.setColorAt(0, Qt::white);
  legendFill.setColorAt(1, QColor(0xFF, 0xFF, 0x80));
  legend->setBrush(QBrush(legendFill));
  legend->setFillOrder(QCPLayoutGrid::foRowsFirst);
  legend->setLayer(QStringLiteral("legend"));
  // Out of the plot's inset layout into a column of its own, at the column's top;
  // PlaceLegend puts the column beside the plot.
  axisRect()->insetLayout()->take(legend);
  axisRect()->insetLayout()->simplify();
  FLegendColumn = new QCPLayoutGrid;
  FLegendColumn->addElement(0, 0, legend);
  FLegendColumn->addElement(1, 0, new QCPLayoutElement(this));
  FLegendColumn->setRowStretchFactor(0, LegendStretch);
  FLegendColumn->setMargins(QMargins(0, 6, 6, 6));
  legend->setVisible(false);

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
  PlaceLegend();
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
  PlaceLegend();
  RecomputeRange();
}

TResultsChart::~TResultsChart() {
  // Back in the layout, the plot frees it with everything else.
  if (!LegendPlaced()) plotLayout()->addElement(1, 1, FLegendColumn);
}

bool TResultsChart::LegendPlaced() const {
  return plotLayout()->columnCount() > 1 && plotLayout()->element(1, 1) == FLegendColumn;
}

bool TResultsChart::PlaceLegend() {
  const bool shown = legend->itemCount() > 0;
  const bool placed = LegendPlaced();
  bool changed = shown != placed;
  QCPLayoutGrid *grid = plotLayout();
  if (shown && !placed) {
    grid->addElement(1, 1, FLegendColumn);
    grid->setColumnStretchFactor(1, LegendStretch);
  } else if (!shown && placed) {
    grid->take(FLegendColumn);
    grid->simplify();
  }
  legend->setVisible(shown);
  if (shown) {
    // As many names in a column as the plot's height holds.
    const int itemHeight =
        std::max(1, legend->item(0)->minimumOuterSizeHint().height() + legend->rowSpacing());
    // Before the first layout the plot has no height yet: the widget's stands in.
    const int plotHeight = axisRect()->rect().height() > 0 ? axisRect()->rect().height() : height();
    const int wrap = std::max(1, (plotHeight + legend->rowSpacing()) / itemHeight);
    if (wrap != legend->wrap()) {
      legend->setWrap(wrap);
      legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
      changed = true;
    }
  }
  return changed;
}

void TResultsChart::Replot() {
  if (!FDirty || !isVisible()) return;
  FDirty = false;
  const ChartTicks::TRange spins = ChartTicks::SpinRange(FMaxKey);
  xAxis->setRange(spins.Lower, spins.Upper);
  const ChartTicks::TRange pnl = ChartTicks::PnLRange(FMin, FMax);
  yAxis->setRange(pnl.Lower, pnl.Upper);
  PlaceLegend();
  FRefits = 0;
  replot();
}

void TResultsChart::RefitTicks() {
  const bool legendChanged = PlaceLegend();
  if (!legendChanged && FSpinTicker->UsedLength() == FSpinTicker->AxisLength() &&
      FPnLTicker->UsedLength() == FPnLTicker->AxisLength()) {
    FRefits = 0;
    return;
  }
  if (FRefits >= MostRefits) return;
  ++FRefits;
  replot(rpQueuedReplot);
}

void TResultsChart::showEvent(QShowEvent *Event) {
  QCustomPlot::showEvent(Event);
  Replot();
}
