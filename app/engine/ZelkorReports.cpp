// The forecast engine: the forecast, the history and the hidden rows reported to its view.

#include <algorithm>

#include "ZelkorCalc.h"
#include "ZelkorView.h"

// --- Output -----------------------------------------------------------------

void TZelkorCalc::BuildForecast() {
  FForecastCount = 0;
  const int32_t forecast = std::min(int32_t(FForecast.size()), int32_t(FTableIndex.size()));
  for (int32_t i = 0; i < forecast; ++i) {
    const TTableMask mask = TableForecast(FTableIndex[size_t(i)]);
    FForecast[i] = mask;
    FForecastCount += mask.Count();
  }
}

int32_t TZelkorCalc::ForecastRows() const {
  const int32_t forecast = std::clamp(FPlaySettings.ForecastTablesCnt, 0, int32_t(FTableIndex.size()));
  return std::min(forecast, int32_t(FHiddenTables.size()));
}

void TZelkorCalc::ReportProgress(int64_t Minutes, int64_t Arrays) {
  if (FMode == mcmPlay) {
    if (FVizualizator) FVizualizator->ShowProgress(Minutes, Arrays);
  } else if (FTestVizualizator) {
    FTestVizualizator->ShowProgress(Minutes, Arrays);
  }
}

void TZelkorCalc::ReportForecast() {
  IZelkorView *view = FVizualizator;
  if (!view) return;
  const int32_t rows = ForecastRows();
  TForecastRecord &record = FForecastRecord;
  record.Tables.resize(size_t(rows));
  size_t counted = 0;
  for (int32_t i = 0; i < rows; ++i) {
    const size_t t = size_t(FTableIndex[size_t(i)]);
    const TTableMask forecast = TableForecast(int32_t(t));
    TForecastTable &table = record.Tables[size_t(i)];
    table.Numbers.clear();
    for (int j = 0; j < Cells; ++j)
      if (forecast.Contains(j)) table.Numbers.push_back(uint8_t(j));
    table.UnplayedCount = FUnplayedCount[t];
    table.UnplayedDuration = FUnplayedDuration[t];
    table.Hidden = FHiddenTables[size_t(i)];
    counted += table.Numbers.size();
  }
  // Hidden rows count too: their numbers alone keep the play going.
  record.PlayIsOver = counted == 0;
  if (record.PlayIsOver) SetRunningFlags(false);
  view->ShowForecast(record);
}

void TZelkorCalc::ReportHistory() {
  if (FVizualizator) FVizualizator->ShowHistory(FHistory);
}

void TZelkorCalc::PopupCommand(const TPendingCall &Call) {
  // Inside a step's yields the tables belong to the workers: the command waits
  // until the step is done.
  if (FSteps.Active())
    FPending.push_back(Call);
  else
    Do(Call);
}

void TZelkorCalc::HideTableClick(int32_t Row) {
  if (!FVizualizator || FIsSearching) return;
  // The row chosen now, drawn now or once the step's workers are done.
  PopupCommand({TPendingKind::Hide, 0, Row});
}

void TZelkorCalc::DoHideTable(int32_t Row) {
  if (!FVizualizator || FIsSearching) return;
  // Only a forecast row can be hidden; the heading row (-1) or a row beyond the
  // forecast (the view in another state) hides nothing.
  if (Row < 0 || Row >= ForecastRows()) return;
  FHiddenTables[size_t(Row)] = true;
  ReportForecast();
}

void TZelkorCalc::ShowTablesClick() {
  if (FIsSearching) return;
  PopupCommand({TPendingKind::Show, 0});
}

void TZelkorCalc::DoShowTables() {
  if (FIsSearching) return;
  std::fill(FHiddenTables.begin(), FHiddenTables.end(), false);
  ReportForecast();
}
