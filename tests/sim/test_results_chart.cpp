#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTabWidget>
#include <set>

#include "ChartTicks.h"
#include "ResultsChart.h"
#include "SimWindowSupport.h"
#include "WindowControls.h"

namespace {

// Replots and lets the chart's own follow-up passes run.
void Settle(TResultsChart &Chart) {
  Chart.MarkDirty();
  Chart.Replot();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The labels of Axis: distinct, each reading back as its tick, and none running
// into its neighbour.
void ExpectReadable(QCPAxis *Axis, const std::string &Where) {
  const QVector<double> ticks = Axis->tickVector();
  const QVector<QString> labels = Axis->tickVectorLabels();
  ASSERT_EQ(ticks.size(), labels.size()) << Where;
  ASSERT_GE(ticks.size(), 2) << Where;
  std::set<QString> seen;
  const QFontMetrics metrics(Axis->tickLabelFont());
  const bool horizontal = Axis->orientation() == Qt::Horizontal;
  for (qsizetype i = 0; i < ticks.size(); ++i) {
    EXPECT_TRUE(seen.insert(labels[i]).second) << Where << " repeats " << labels[i].toStdString();
    EXPECT_EQ(QString(labels[i]).remove(QLatin1Char(',')).toDouble(), ticks[i])
        << Where << labels[i].toStdString();
    EXPECT_TRUE(Axis->range().contains(ticks[i])) << Where;
    if (i == 0) continue;
    const double apart = std::abs(Axis->coordToPixel(ticks[i]) - Axis->coordToPixel(ticks[i - 1]));
    const double needed =
        horizontal ? (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i - 1])) / 2.0
                   : metrics.height();
    EXPECT_GT(apart, needed) << Where << " " << labels[i - 1].toStdString() << " | "
                             << labels[i].toStdString();
  }
}

struct TSeries {
  const char *name;
  int32_t points;
  double scale;  // the line's swing
};

}  // namespace

// Empty, flat, short and long series, small and large swings: the spin axis shows
// whole spins, and no axis repeats or crowds its labels.
TEST(ResultsChart, TickLabelsAreReadable) {
  const TSeries series[] = {{"empty", 0, 0},
                            {"flat", 50, 0},
                            {"one spin", 1, 35},
                            {"seven spins", 7, 2.5},
                            {"1000 spins", 1000, 0.5},
                            {"1000 spins, 1e7", 1000, 1e7},
                            {"a million spins", 1000000, 3000}};
  for (const QSize size : {QSize(900, 500), QSize(420, 260)}) {
    for (const TSeries &s : series) {
      TResultsChart chart;
      chart.resize(size);
      chart.show();
      for (int32_t i = 1; i <= s.points; ++i)
        chart.AddPnLPoint(s.scale * std::sin(i * 0.37) * (i % 3 ? 1 : -1));
      Settle(chart);
      const std::string where = std::string(s.name) + " at " + std::to_string(size.width());
      ExpectReadable(chart.xAxis, where + " spins");
      ExpectReadable(chart.yAxis, where + " P&L");
      for (const double tick : chart.xAxis->tickVector()) EXPECT_EQ(tick, std::round(tick)) << where;
      if (s.points <= 1) {
        EXPECT_EQ(chart.xAxis->tickVectorLabels(),
                  (QVector<QString>{QStringLiteral("0"), QStringLiteral("1")}))
            << where;
      }
      if (s.scale == 0) {
        // The empty or flat line lies in the middle of a range from -1 to 1.
        EXPECT_EQ(chart.yAxis->range().lower, -1);
        EXPECT_EQ(chart.yAxis->range().upper, 1);
        const QVector<QString> labels = chart.yAxis->tickVectorLabels();
        EXPECT_EQ(labels.first(), QStringLiteral("-1")) << where;
        EXPECT_TRUE(labels.contains(QStringLiteral("0"))) << where;
        EXPECT_EQ(labels.last(), QStringLiteral("1")) << where;
        EXPECT_GE(labels.size(), 3) << where;
      }
    }
  }
}

// The legend stands beside the plot, names every random line in full, and goes
// when the last line goes.
TEST(ResultsChart, LegendBesideThePlot) {
  for (const int lines : {1, 10, 40}) {
    TResultsChart chart;
    chart.resize(900, 400);
    chart.show();
    std::vector<QCPGraph *> graphs;
    for (int k = 0; k < lines; ++k) {
      graphs.push_back(chart.NewRandomGraph(QStringLiteral("Random %1 (-12.34%)").arg(k + 1)));
      for (int i = 1; i <= 100; ++i) chart.AddPoint(graphs.back(), (k + 1) * std::sin(i * 0.1));
    }
    Settle(chart);
    const std::string where = std::to_string(lines) + " lines";
    ASSERT_TRUE(chart.LegendPlaced()) << where;
    EXPECT_TRUE(chart.legend->visible());
    const QRect plot = chart.axisRect()->rect();
    const QRect legend = chart.legend->outerRect();
    EXPECT_FALSE(legend.intersects(plot)) << where;
    EXPECT_GE(legend.left(), chart.axisRect()->outerRect().right()) << where;
    const QFontMetrics metrics(chart.legend->font());
    for (size_t i = 0; i < graphs.size(); ++i) {
      QCPAbstractLegendItem *entry = chart.legend->itemWithPlottable(graphs[i]);
      ASSERT_NE(entry, nullptr) << where << " line " << i;
      const QRect item = entry->rect();
      EXPECT_TRUE(chart.rect().contains(item)) << where << " line " << i;
      EXPECT_TRUE(legend.contains(item)) << where << " line " << i;
      EXPECT_GE(item.width(), metrics.horizontalAdvance(graphs[i]->name())) << where;
    }
    // Ten lines leave the plot most of the width; forty take more columns.
    EXPECT_GT(plot.width(), chart.width() / (lines <= 10 ? 2 : 4)) << where;
    chart.RemoveGraphs(graphs);
    Settle(chart);
    EXPECT_FALSE(chart.LegendPlaced());
    EXPECT_EQ(chart.plotLayout()->columnCount(), 1);
  }
}

// Pictures of the simulator's chart after a short run with ten random lines, when asked for.
TEST(ResultsChart, Screenshots) {
  const QString dir = QString::fromLocal8Bit(qgetenv("ROVANTA_SCREENSHOT_DIR"));
  if (dir.isEmpty()) GTEST_SKIP() << "ROVANTA_SCREENSHOT_DIR not set";
  for (const int spins : {0, 7, 1000}) {
    TWindowFixture f;
    f.Open();
    f.UseSimpleRng(std::max(spins, 1));
    if (spins > 0) f.RunToEnd();
    for (int k = 0; spins > 0 && k < 10; ++k) {
      f.FireStopTimer();
      Control<QPushButton>(f.w, "btnDrawRandom")->click();
      f.queue.Pump();
    }
    Control<QTabWidget>(f.w, "pages")->setCurrentIndex(2);
    f.w->Chart()->MarkDirty();
    f.w->FlushDisplay();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(f.w->grab().save(QDir(dir).filePath(QStringLiteral("simulator_chart_%1.png").arg(spins))));
  }
}
