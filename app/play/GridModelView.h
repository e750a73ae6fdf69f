#pragma once

// Play mode's view without widgets: the presenter's grid model, and the history
// picker's side as plain fields. Headless runs and tests read them directly.

#include <QStringList>
#include <cstdint>

#include "ForecastPresenter.h"

class TGridModelView : public IHistoryPickerView, public TForecastPresenter {
 public:
  TGridModelView() : TForecastPresenter(static_cast<IHistoryPickerView &>(*this)) {}

  // The picker's spin list, line 0 at the top, each line an HTML text.
  const QStringList &HistoryLines() const { return FHistoryLines; }
  // The picker's running number of its most recent line.
  int32_t LastSpin() const { return FLastSpin; }
  // Whether spins can be picked on the picker's roulette table.
  bool RouletteTableEnabled() const { return FRouletteTableEnabled; }
  // Whether the panel that holds the picker is shown.
  bool HPpanelVisible() const { return FHPpanelVisible; }

  // --- IHistoryPickerView.
  void AddHistoryLine(const QString &Html) override { FHistoryLines.append(Html); }
  void ClearHistoryList() override { FHistoryLines.clear(); }
  void SetLastSpin(int32_t Value) override { FLastSpin = Value; }
  void DisableRouletteTable() override { FRouletteTableEnabled = false; }
  void HideHPpanel() override { FHPpanelVisible = false; }
  // Shows the panel and enables the roulette table.
  void ShowHPpanel() override {
    FHPpanelVisible = true;
    FRouletteTableEnabled = true;
  }

 private:
  QStringList FHistoryLines;
  int32_t FLastSpin = 0;
  bool FRouletteTableEnabled = true;
  bool FHPpanelVisible = false;
};
