#pragma once

// The live previews of the "Visual Settings" page: a roulette table laid out as the
// history picker will show it, and a sample forecast grid in the chosen style, font
// size and row height. Each change of a visual setting, typed or set by code,
// redraws its preview; the settings-file reader also redraws both after it has
// set the controls. Nothing is connected to the preview table's clicks.

#include <QObject>

class QComboBox;
class QWidget;
class TForecastGrid;
class TNumEdit;
class TRadioGroup;
class TframeRTable;

class TSettingsPreviews : public QObject {
  Q_OBJECT
 public:
  // The controls the previews read and the panels they show in, all owned by the
  // main window.
  struct TControls {
    QWidget *pnlHPPreview;
    TRadioGroup *cbxHPDirection;
    TNumEdit *edtHPCellWidth;
    TNumEdit *edtHPCellHeight;
    TNumEdit *edtHPMargins;
    QWidget *pnlFTPreview;
    QComboBox *cbxFTStyle;
    TNumEdit *edtFTForecastFontSize;
    TNumEdit *edtFTRowHeight;
  };

  // Creates the preview table (the control's defaults) in pnlHPPreview and the
  // sample grid in pnlFTPreview, and binds the seven change handlers.
  TSettingsPreviews(const TControls &Controls, QObject *Parent);

  // Cell width, height and margins, in this order, then the direction; a
  // direction index outside 0..3 keeps the direction. The table takes the size of
  // its layout; the panel keeps its own height, so a larger table is cut off.
  void RedrawHistoryPicker();
  // Refills and restyles the sample grid: font sizes, headings, the five sample
  // rows, the look from the last character of the style's text, then the default
  // row height, the default column width (the same, so number cells are square),
  // the heading's height 20 and the widths 28 of the count and duration columns.
  void RedrawForecastTable();

  TframeRTable *HPFrame() const { return FHPFrame; }
  TForecastGrid *ForecastGrid() const { return sgForecast; }

  // --- Handlers of the controls' change events.
  void edtHPCellWidthChange() { RedrawHistoryPicker(); }
  void edtHPCellHeightChange() { RedrawHistoryPicker(); }
  void edtHPMarginsChange() { RedrawHistoryPicker(); }
  void cbxHPDirectionClick() { RedrawHistoryPicker(); }
  void cbxFTStyleChange() { RedrawForecastTable(); }
  void edtFTForecastFontSizeChange() { RedrawForecastTable(); }
  void edtFTRowHeightChange() { RedrawForecastTable(); }

 private:
  TControls FControls;
  TframeRTable *FHPFrame;
  TForecastGrid *sgForecast;
};
