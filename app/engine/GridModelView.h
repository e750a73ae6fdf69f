#pragma once

// A view of the engine without widgets: the forecast grid goes into a
// TForecastGridModel, the history picker's side into plain fields. The play
// frame shows these; headless runs and tests read them directly.

#include <QStringList>
#include <cstdint>
#include <functional>

#include "ForecastGridModel.h"
#include "ZelkorView.h"

class TGridModelView : public IZelkorView {
 public:
  TForecastGridModel &Grid() { return FGrid; }
  const TForecastGridModel &Grid() const { return FGrid; }

  // The picker's spin list, line 0 at the top; the engine lists the history
  // newest first, each line an HTML text.
  const QStringList &HistoryLines() const { return FHistoryLines; }
  // The picker's running number of its most recent line.
  int32_t LastSpin() const { return FLastSpin; }
  // Whether spins can be picked on the picker's roulette table.
  bool RouletteTableEnabled() const { return FRouletteTableEnabled; }
  // Whether the panel that holds the picker is shown.
  bool HPpanelVisible() const { return FHPpanelVisible; }
  // The grid's popup items, as the engine bound them; nothing happens when
  // none is bound.
  void ClickHideTable() const;
  void ClickShowTables() const;
  // Test mode: the status label's text and the notifications posted so far.
  const QString &StatusInfo() const { return FStatusInfo; }
  int32_t PostedCount() const { return FPostedCount; }

  // --- IZelkorView: the forecast grid.
  void SetForecastCell(int32_t Col, int32_t Row, const QString &Html) override;
  void SetForecastCellFontSize(int32_t Col, int32_t Row, int32_t Size) override;
  int32_t ForecastColCount() const override;
  void SetForecastColCount(int32_t Count) override;
  int32_t ForecastRowCount() const override;
  void SetForecastRowCount(int32_t Count) override;
  int32_t ForecastColWidth(int32_t Col) const override;
  void SetForecastColWidth(int32_t Col, int32_t Width) override;
  void SetForecastDefaultColWidth(int32_t Width) override;
  void SetForecastDefaultRowHeight(int32_t Height) override;
  void SetForecastFixedRows(int32_t Count) override;
  void SetForecastRowHeight(int32_t Row, int32_t Height) override;
  void ClearForecastGrid() override;
  int32_t ForecastCurrentRow() const override;
  int32_t ForecastGridWidth() const override;
  // The waiting state: 3 rows and 1 column as wide as the grid less 5, holding
  // "Waiting for the forecast...", the long-wait note and a progress line of
  // 0 minutes and 0 arrays.
  void PrepareGrid() override;

  // --- IZelkorView: the history picker and its panel.
  void AddHistoryLine(const QString &Html) override;
  void ClearHistoryList() override;
  void SetLastSpin(int32_t Value) override;
  void DisableRouletteTable() override;
  void HideHPpanel() override;
  // Shows the panel and enables the roulette table.
  void ShowHPpanel() override;
  void BindTableMenu(std::function<void()> HideTableClick, std::function<void()> ShowTablesClick) override;

  // --- IZelkorView: test mode.
  void SetStatusInfo(const QString &Html) override;
  void PostForecastReady() override;

 private:
  TForecastGridModel FGrid;
  QStringList FHistoryLines;
  int32_t FLastSpin = 0;
  bool FRouletteTableEnabled = true;
  bool FHPpanelVisible = false;
  std::function<void()> FHideTableClick;
  std::function<void()> FShowTablesClick;
  QString FStatusInfo;
  int32_t FPostedCount = 0;
};
