/*
 * Implements the widgetless engine view. Every forecast-grid call of IZelkorView is forwarded
 * unchanged to the TForecastGridModel in FGrid. The history picker, its panel, the status text and
 * the posted notifications only update plain fields that headless runs and tests read back. The
 * popup items run whichever callbacks BindTableMenu stored last.
 */
#include "GridModelView.h"

#include "NumberFormat.h"
#include "Strings.h"

namespace {

// Column 0 of the waiting grid fills the grid but for its border.
constexpr int32_t GridBorder = 5;

}  // namespace

// An unbound std::function throws when called, so this check makes a click before BindTableMenu do
// nothing.
void TGridModelView::ClickHideTable() const {
  if (FHideTableClick) FHideTableClick();
}

void TGridModelView::ClickShowTables() const {
  if (FShowTablesClick) FShowTablesClick();
}

// The grid calls below pass straight through to FGrid, keeping column-then-row order.
void TGridModelView::SetForecastCell(int32_t Col, int32_t Row, const QString &Html) {
  FGrid.SetCellHtml(Col, Row, Html);
}

void TGridModelView::SetForecastCellFontSize(int32_t Col, int32_t Row, int32_t Size) {
  FGrid.SetCellFontSize(Col, Row, Size);
}

int32_t TGridModelView::ForecastColCount() const { return FGrid.ColCount(); }
void TGridModelView::SetForecastColCount(int32_t Count) { FGrid.SetColCount(Count); }
int32_t TGridModelView::ForecastRowCount() const { return FGrid.RowCount(); }
void TGridModelView::SetForecastRowCount(int32_t Count) { FGrid.SetRowCount(Count); }
int32_t TGridModelView::ForecastColWidth(int32_t Col) const { return FGrid.ColWidth(Col); }
void TGridModelView::SetForecastColWidth(int32_t Col, int32_t Width) { FGrid.SetColWidth(Col, Width); }
void TGridModelView::SetForecastDefaultColWidth(int32_t Width) { FGrid.SetDefaultColWidth(Width); }
void TGridModelView::SetForecastDefaultRowHeight(int32_t Height) { FGrid.SetDefaultRowHeight(Height); }
void TGridModelView::SetForecastFixedRows(int32_t Count) { FGrid.SetFixedRows(Count); }
void TGridModelView::SetForecastRowHeight(int32_t Row, int32_t Height) { FGrid.SetRowHeight(Row, Height); }
void TGridModelView::ClearForecastGrid() { FGrid.Clear(); }
int32_t TGridModelView::ForecastCurrentRow() const { return FGrid.CurrentRow(); }
int32_t TGridModelView::ForecastGridWidth() const { return FGrid.ControlWidth(); }

void TGridModelView::PrepareGrid() {
  FGrid.Clear();
  FGrid.SetRowCount(3);
  // After a forecast (a restart) row 0 was its heading and the user may have
  // hidden rows 1 and 2; the waiting lines must all show, the progress above all.
  FGrid.SetFixedRows(0);
  for (int32_t r = 0; r < 3; ++r) FGrid.SetRowHeight(r, FGrid.DefaultRowHeight());
  FGrid.SetColCount(1);
  // For example, a control 400 wide gets a single column of 395, leaving GridBorder for the frame.
  FGrid.SetColWidth(0, FGrid.ControlWidth() - GridBorder);
  FGrid.SetCellHtml(0, 0, untStrings::rsWaitingForecast);
  FGrid.SetCellHtml(0, 1, untStrings::rsLongWait);
  // The progress line starts from two zero counts, filled into rsWaitingProgress.
  FGrid.SetCellHtml(0, 2, Rovcore::Format(untStrings::rsWaitingProgress, {int64_t(0), int64_t(0)}));
}

void TGridModelView::AddHistoryLine(const QString &Html) { FHistoryLines.append(Html); }
void TGridModelView::ClearHistoryList() { FHistoryLines.clear(); }
void TGridModelView::SetLastSpin(int32_t Value) { FLastSpin = Value; }
void TGridModelView::DisableRouletteTable() { FRouletteTableEnabled = false; }
void TGridModelView::HideHPpanel() { FHPpanelVisible = false; }

// Showing the panel also re-enables the roulette table, undoing an earlier DisableRouletteTable;
// hiding the panel leaves that flag alone.
void TGridModelView::ShowHPpanel() {
  FHPpanelVisible = true;
  FRouletteTableEnabled = true;
}

void TGridModelView::BindTableMenu(std::function<void()> HideTableClick,
                                   std::function<void()> ShowTablesClick) {
  // A later call replaces both callbacks; an empty one makes its item do nothing in the Click
  // methods.
  FHideTableClick = std::move(HideTableClick);
  FShowTablesClick = std::move(ShowTablesClick);
}

void TGridModelView::SetStatusInfo(const QString &Html) { FStatusInfo = Html; }
// Nothing is posted here; the count alone lets tests see how many notifications the engine sent.
void TGridModelView::PostForecastReady() { ++FPostedCount; }
