#pragma once

// Play mode's presenter: turns what the engine reports into the forecast grid's
// cells and the history picker's lines, with the play window's texts, fonts and
// sizes. The grid goes into a plain grid model that the grid widget shows; the
// picker and its panel are reached through IHistoryPickerView.

#include <QString>
#include <cstdint>
#include <functional>

#include "ForecastGridModel.h"
#include "SettingsRecords.h"
#include "ZelkorView.h"

// The history picker and the panel that holds it, as the presenter drives them.
class IHistoryPickerView {
 public:
  virtual ~IHistoryPickerView();
  virtual void AddHistoryLine(const QString &Html) = 0;  // appended at the end of the list
  virtual void ClearHistoryList() = 0;
  // The running number of the list's most recent line.
  virtual void SetLastSpin(int32_t Value) = 0;
  // No further spin can be picked on the picker's roulette table.
  virtual void DisableRouletteTable() = 0;
  virtual void HideHPpanel() = 0;
  // The first forecast is on screen.
  virtual void ShowHPpanel() = 0;
};

// The forecast grid as Forecast fills it: a fixed heading row of height 20, one
// row per table of height CellSize (0 when hidden), its numbers from column 0 as
// CellSize-square cells at font size FontSize, a spacer column, the count and the
// duration in columns 28 wide. Widths the user changed (a grid of more than one
// column) are kept. When the play is over, the end state: two rows, one column
// as wide as the grid less its border, the closing texts.
void DrawForecastTable(TForecastGridModel &Grid, const TForecastRecord &Forecast, int32_t CellSize,
                       int32_t FontSize);

// The waiting grid before a search: 3 rows and 1 column as wide as the grid less
// its border, holding "Waiting for the forecast...", the long-wait note and a
// progress line of 0 minutes and 0 arrays.
void PrepareGrid(TForecastGridModel &Grid);

class TForecastPresenter : public IZelkorView {
 public:
  // Picker must outlive the presenter; it is only stored here.
  explicit TForecastPresenter(IHistoryPickerView &Picker) : FPicker(Picker) {}

  TForecastGridModel &Grid() { return FGrid; }
  const TForecastGridModel &Grid() const { return FGrid; }
  // The display settings of the grid: FTRowHeight and FTForecastFontSize.
  const TVisualSettings &VisualSettings() const { return FVisualSettings; }
  void SetVisualSettings(const TVisualSettings &Value) { FVisualSettings = Value; }

  // The grid's popup items, as the engine bound them, acting on the grid's
  // current row; nothing happens when none is bound.
  void ClickHideTable() const;
  void ClickShowTables() const;

  // The grid's waiting state.
  void PrepareGrid() { ::PrepareGrid(FGrid); }
  // The forecast into the grid; at the end of the play the picker's roulette
  // table is disabled.
  void DrawForecastTable(const TForecastRecord &Forecast);
  // The whole history into the picker's list, newest first, numbered from 1 for
  // the oldest, all in grey; the picker's counter becomes its length. The list
  // is not cleared first.
  void FillHistoryList(const THistory &History);

  // --- IZelkorView.
  // The progress line goes into cell (0, 2), the third line of the waiting grid.
  void ShowProgress(int64_t Minutes, int64_t Arrays) override;
  void ShowWaiting() override;
  void ShowHistory(const THistory &History) override { FillHistoryList(History); }
  void ShowForecast(const TForecastRecord &Forecast) override { DrawForecastTable(Forecast); }
  void ShowHPpanel() override { FPicker.ShowHPpanel(); }
  void BindTableMenu(std::function<void(int32_t Row)> HideTableClick,
                     std::function<void()> ShowTablesClick) override;

 private:
  IHistoryPickerView &FPicker;
  TForecastGridModel FGrid;
  TVisualSettings FVisualSettings;
  std::function<void(int32_t)> FHideTableClick;
  std::function<void()> FShowTablesClick;
};
