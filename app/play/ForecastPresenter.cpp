#include "ForecastPresenter.h"

#include <vector>

#include "NumberFormat.h"
#include "Strings.h"

namespace {

// The forecast grid's layout: the heading row's height and the width of the
// count and duration columns, in pixels; the end state's column fills the grid
// but for its border.
constexpr int32_t HeadingRowHeight = 20;
constexpr int32_t FigureColWidth = 28;
constexpr int32_t FigureFontSize = 8;
constexpr int32_t GridBorder = 5;

}  // namespace

IHistoryPickerView::~IHistoryPickerView() = default;

void DrawForecastTable(TForecastGridModel &Grid, const TForecastRecord &Forecast, int32_t CellSize,
                       int32_t FontSize) {
  // The widths in effect, which the user may have changed; a grid of one column
  // is a waiting or end state and has none worth keeping.
  std::vector<int32_t> widths;
  if (Grid.ColCount() > 1) {
    widths.resize(size_t(Grid.ColCount()));
    for (size_t c = 0; c < widths.size(); ++c) widths[c] = Grid.ColWidth(int32_t(c));
  }

  Grid.Clear();
  Grid.SetRowCount(2);
  Grid.SetColCount(1);
  Grid.SetDefaultColWidth(CellSize);
  Grid.SetDefaultRowHeight(CellSize);
  Grid.SetFixedRows(1);
  Grid.SetRowHeight(0, HeadingRowHeight);

  const int32_t rows = int32_t(Forecast.Tables.size());
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t r = i + 1;
    const TForecastTable &table = Forecast.Tables[size_t(i)];
    Grid.SetRowCount(r + 1);
    int32_t c = 0;
    for (const uint8_t j : table.Numbers) {
      if (Grid.ColCount() < c + 1) Grid.SetColCount(c + 1);
      Grid.SetCellHtml(c, r, Rovcore::Format(untStrings::rsForecastNumber, {int64_t(FontSize), int64_t(j)}));
      Grid.SetCellFontSize(c, r, FontSize);
      ++c;
    }
    if (table.Hidden) Grid.SetRowHeight(r, 0);
  }

  const int32_t m = Grid.ColCount();
  Grid.SetColCount(m + 3);
  Grid.SetColWidth(m + 1, FigureColWidth);
  Grid.SetColWidth(m + 2, FigureColWidth);
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t r = i + 1;
    const TForecastTable &table = Forecast.Tables[size_t(i)];
    Grid.SetCellHtml(m + 1, r, Rovcore::Format(untStrings::rsUnplayedCount, {int64_t(table.UnplayedCount)}));
    Grid.SetCellFontSize(m + 1, r, FigureFontSize);
    Grid.SetCellHtml(m + 2, r,
                     Rovcore::Format(untStrings::rsUnplayedDuration, {int64_t(table.UnplayedDuration)}));
    Grid.SetCellFontSize(m + 2, r, FigureFontSize);
  }
  for (int32_t c = 0; c < m; ++c) Grid.SetCellHtml(c, 0, untStrings::rsColForecast);
  Grid.SetCellHtml(m + 1, 0, untStrings::rsColCount);
  Grid.SetCellHtml(m + 2, 0, untStrings::rsColDuration);

  if (Forecast.PlayIsOver) {
    // Row 1 holds the closing note: shown even when the row was that of a
    // hidden table.
    Grid.SetRowCount(2);
    Grid.SetColCount(1);
    Grid.SetColWidth(0, Grid.ControlWidth() - GridBorder);
    Grid.SetRowHeight(1, CellSize);
    Grid.SetCellHtml(0, 0, untStrings::rsAllCellsPlayed);
    Grid.SetCellHtml(0, 1, untStrings::rsPlayIsOver);
    return;
  }
  // Between two searches a table's count only falls, so the widths remembered
  // cover the number columns; one that does not keeps the default width.
  const size_t remembered = widths.size();
  if (remembered > 3) {
    for (int32_t c = 0; c < m && size_t(c) < remembered - 3; ++c) Grid.SetColWidth(c, widths[size_t(c)]);
    for (int32_t k = 0; k < 3; ++k) Grid.SetColWidth(m + k, widths[remembered - 3 + size_t(k)]);
  }
}

void PrepareGrid(TForecastGridModel &Grid) {
  Grid.Clear();
  Grid.SetRowCount(3);
  // After a forecast (a restart) row 0 was its heading and the user may have
  // hidden rows 1 and 2; the waiting lines must all show, the progress above all.
  Grid.SetFixedRows(0);
  for (int32_t r = 0; r < 3; ++r) Grid.SetRowHeight(r, Grid.DefaultRowHeight());
  Grid.SetColCount(1);
  Grid.SetColWidth(0, Grid.ControlWidth() - GridBorder);
  Grid.SetCellHtml(0, 0, untStrings::rsWaitingForecast);
  Grid.SetCellHtml(0, 1, untStrings::rsLongWait);
  Grid.SetCellHtml(0, 2, Rovcore::Format(untStrings::rsWaitingProgress, {int64_t(0), int64_t(0)}));
}

void TForecastPresenter::ClickHideTable() const {
  if (FHideTableClick) FHideTableClick(FGrid.CurrentRow() - 1);
}

void TForecastPresenter::ClickShowTables() const {
  if (FShowTablesClick) FShowTablesClick();
}

void TForecastPresenter::DrawForecastTable(const TForecastRecord &Forecast) {
  ::DrawForecastTable(FGrid, Forecast, FVisualSettings.FTRowHeight, FVisualSettings.FTForecastFontSize);
  if (Forecast.PlayIsOver) FPicker.DisableRouletteTable();
}

void TForecastPresenter::FillHistoryList(const THistory &History) {
  for (size_t k = History.size(); k-- > 0;)
    FPicker.AddHistoryLine(Rovcore::Format(untStrings::rsHistoryLine, {int64_t(k + 1), int64_t(History[k])}));
  FPicker.SetLastSpin(int32_t(History.size()));
}

void TForecastPresenter::ShowProgress(int64_t Minutes, int64_t Arrays) {
  FGrid.SetCellHtml(0, 2, Rovcore::Format(untStrings::rsWaitingProgress, {Minutes, Arrays}));
}

void TForecastPresenter::ShowWaiting() {
  PrepareGrid();
  FPicker.ClearHistoryList();
  FPicker.HideHPpanel();
}

void TForecastPresenter::BindTableMenu(std::function<void(int32_t Row)> HideTableClick,
                                       std::function<void()> ShowTablesClick) {
  FHideTableClick = std::move(HideTableClick);
  FShowTablesClick = std::move(ShowTablesClick);
}
