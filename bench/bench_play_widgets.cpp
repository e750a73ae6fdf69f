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
#include "GridFill.h"
#include "NumberFormat.h"
#include "Strings.h"
#include "frameHistoryPicker.h"
#include "lstHist.h"

namespace {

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
  const std::vector<TGridFillRow> rows = ForecastRows(Rows, Numbers);
  FillForecastGrid(model, rows, 28, 10);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  TPaintCounter counter;
  grid.viewport()->installEventFilter(&counter);
  const int32_t resets = grid.ResetCount();
  for (auto _ : State) {
    FillForecastGrid(model, rows, 28, 10);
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
