// The play window's widgets, offscreen: the forecast grid refilled the way the
// engine draws a forecast and painted, and the history picker's list filled with
// the engine's history and given one new spin on top.
// Targets: ForecastGrid_Redraw_Max <= 10 ms, ForecastGrid_Redraw_Defaults <= 3 ms,
// HistoryList_Fill_2000 <= 20 ms, HistoryList_AddSpin_Top <= 1 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include "ForecastGrid.h"
#include "ForecastGridModel.h"
#include "NumberFormat.h"
#include "Strings.h"
#include "frameHistoryPicker.h"
#include "lstHist.h"

namespace {

// One forecast drawn step by step as the engine does: cleared, rows and columns
// added one by one, each cell written with its font size, remembered widths given
// back. Rows hold Numbers numbers each.
void DrawForecast(TForecastGridModel &Grid, int Rows, int Numbers) {
  constexpr int RowHeight = 28;
  constexpr int FontSize = 10;
  std::vector<int> widths;
  if (Grid.ColCount() > 1)
    for (int c = 0; c < Grid.ColCount(); ++c) widths.push_back(Grid.ColWidth(c));
  Grid.Clear();
  Grid.SetRowCount(2);
  Grid.SetColCount(1);
  Grid.SetDefaultColWidth(RowHeight);
  Grid.SetDefaultRowHeight(RowHeight);
  Grid.SetFixedRows(1);
  Grid.SetRowHeight(0, 20);
  for (int i = 0; i < Rows; ++i) {
    const int r = i + 1;
    Grid.SetRowCount(r + 1);
    for (int c = 0; c < Numbers; ++c) {
      if (Grid.ColCount() < c + 1) Grid.SetColCount(c + 1);
      Grid.SetCellHtml(
          c, r, Rovcore::Format(untStrings::rsForecastNumber, {int64_t(FontSize), int64_t((i + c) % 37)}));
      Grid.SetCellFontSize(c, r, FontSize);
    }
  }
  const int m = Grid.ColCount();
  Grid.SetColCount(m + 3);
  Grid.SetColWidth(m + 1, 28);
  Grid.SetColWidth(m + 2, 28);
  for (int r = 1; r <= Rows; ++r) {
    Grid.SetCellHtml(m + 1, r, Rovcore::Format(untStrings::rsUnplayedCount, {int64_t(Numbers)}));
    Grid.SetCellFontSize(m + 1, r, 8);
    Grid.SetCellHtml(m + 2, r, Rovcore::Format(untStrings::rsUnplayedDuration, {int64_t(40 + r)}));
    Grid.SetCellFontSize(m + 2, r, 8);
  }
  for (int c = 0; c < m; ++c) Grid.SetCellHtml(c, 0, untStrings::rsColForecast);
  Grid.SetCellHtml(m + 1, 0, untStrings::rsColCount);
  Grid.SetCellHtml(m + 2, 0, untStrings::rsColDuration);
  if (widths.size() > 3) {
    for (int c = 0; c < m && c < int(widths.size()); ++c) Grid.SetColWidth(c, widths[size_t(c)]);
    for (int k = 0; k < 3; ++k) Grid.SetColWidth(m + k, widths[widths.size() - 3 + size_t(k)]);
  }
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The play window's grid at a usual size: the redraw, then the event loop runs
// the one reset it causes and paints what changed, as after a spin in play.
void RedrawGrid(benchmark::State &State, int Rows, int Numbers) {
  TForecastGridModel model;
  TForecastGrid grid;
  grid.SetGridModel(&model);
  grid.resize(700, 500);
  grid.show();
  DrawForecast(model, Rows, Numbers);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  TPaintCounter counter;
  grid.viewport()->installEventFilter(&counter);
  const int32_t resets = grid.ResetCount();
  for (auto _ : State) {
    DrawForecast(model, Rows, Numbers);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  State.counters["resets_per_redraw"] = double(grid.ResetCount() - resets) / double(State.iterations());
  State.counters["paints_per_redraw"] = double(counter.Paints) / double(State.iterations());
}

void ForecastGrid_Redraw_Max(benchmark::State &State) { RedrawGrid(State, 100, 37); }
BENCHMARK(ForecastGrid_Redraw_Max)->Unit(benchmark::kMillisecond);

void ForecastGrid_Redraw_Defaults(benchmark::State &State) { RedrawGrid(State, 20, 20); }
BENCHMARK(ForecastGrid_Redraw_Defaults)->Unit(benchmark::kMillisecond);

constexpr int HistoryLines = 2000;

void FillHistory(TframeHistoryPicker &Picker) {
  for (int k = HistoryLines; k >= 1; --k)
    Picker.AddHistoryLine(Rovcore::Format(untStrings::rsHistoryLine, {int64_t(k), int64_t(k * 7 % 37)}));
  Picker.SetLastSpin(HistoryLines);
}

// The engine lists a history of 2000 spins after its search, then the list shows.
void HistoryList_Fill_2000(benchmark::State &State) {
  TframeHistoryPicker picker;
  picker.resize(400, 300);
  picker.show();
  QCoreApplication::processEvents();
  for (auto _ : State) {
    picker.ClearHistoryList();
    FillHistory(picker);
    picker.repaint();
  }
}
BENCHMARK(HistoryList_Fill_2000)->Unit(benchmark::kMillisecond);

// One spin recorded on top of a 2000-line list, then shown.
void HistoryList_AddSpin_Top(benchmark::State &State) {
  TframeHistoryPicker picker;
  picker.resize(400, 300);
  picker.show();
  FillHistory(picker);
  QCoreApplication::processEvents();
  int n = 0;
  for (auto _ : State) {
    if (picker.lstHistory()->Count() > HistoryLines + 100) {
      State.PauseTiming();
      picker.ClearHistoryList();
      FillHistory(picker);
      picker.repaint();
      State.ResumeTiming();
    }
    picker.AddSpin(uint8_t(n++ % 37));
    picker.repaint();
  }
}
BENCHMARK(HistoryList_AddSpin_Top)->Unit(benchmark::kMicrosecond);

}  // namespace
