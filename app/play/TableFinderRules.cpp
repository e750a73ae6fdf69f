/*
 * Classifies the forecast grid by the text of its first cell and derives from that state the
 * single-column fit and the table menu's enabled state, beside helpers for a caption and the panel
 * sizes.
 */
#include "TableFinderRules.h"

#include <algorithm>

#include "ForecastGridModel.h"
#include "NumberFormat.h"
#include "Strings.h"

TGridState GridStateOf(const TForecastGridModel &Grid) {
  // Only cell (0,0) is read. The waiting and all-played texts are recognised there, and any other
  // text counts as a forecast.
  const QString text = Grid.CellHtml(0, 0);
  if (text == untStrings::rsWaitingForecast) return TGridState::Waiting;
  if (text == untStrings::rsAllCellsPlayed) return TGridState::Over;
  return TGridState::Forecast;
}

bool FitSingleColumn(TForecastGridModel &Grid) {
  if (GridStateOf(Grid) == TGridState::Forecast) return false;
  // Returns true only when the width actually changed, so a caller can tell whether anything was
  // done.
  const int32_t width = Grid.ControlWidth() - GridBorder;
  if (Grid.ColWidth(0) == width) return false;
  Grid.SetColWidth(0, width);
  return true;
}

bool TableMenuEnabled(const TForecastGridModel &Grid) { return GridStateOf(Grid) == TGridState::Forecast; }

QString SaveSpinsCaption(int64_t Count) { return Rovcore::Format(untStrings::rsSaveSpinsCommand, {Count}); }

THPpanelSizes HPpanelSizes(int32_t RectWidth, int32_t RectHeight, int32_t PanelHeight, int32_t WindowWidth) {
  // Each size grows to hold the table rectangle plus its extra, and never drops below the current
  // panel height or window width.
  return {std::max(PanelHeight, RectHeight + HPpanelExtraHeight),
          std::max(WindowWidth, RectWidth + WindowExtraWidth)};
}
