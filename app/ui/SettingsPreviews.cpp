/*
 * Builds the visual-settings previews and keeps them in step with the controls. The constructor
 * puts a table frame on a clipping client widget inside the history-picker panel and a forecast
 * grid in the other panel. It then connects each control's change signal to a handler, and each
 * handler calls one of the two redraw methods. Both redraws read the controls anew each time, so
 * no setting is cached here.
 */
#include "SettingsPreviews.h"

#include <QComboBox>
#include <QLayout>
#include <QWidget>

#include "ForecastGrid.h"
#include "ForecastGridModel.h"
#include "GridLook.h"
#include "NumEdit.h"
#include "RadioGroup.h"
#include "frameRTable.h"

namespace {
// The sample grid as the form first shows it.
constexpr int32_t SampleDefaultSize = 28;
}  // namespace

TSettingsPreviews::TSettingsPreviews(const TControls &Controls, QObject *Parent)
    : QObject(Parent), FControls(Controls) {
  // The table lies on a client area that fills the panel inside its border and
  // cuts off what does not fit.
  auto *client = new QWidget(Controls.pnlHPPreview);
  client->setObjectName(QStringLiteral("pnlHPPreviewClient"));
  client->setMinimumSize(0, 0);
  if (QLayout *layout = Controls.pnlHPPreview->layout()) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
  }
  FHPFrame = new TframeRTable(client);
  FHPFrame->setObjectName(QStringLiteral("FHPFrame"));
  // The frame sits at the client's top-left corner; whatever reaches past the client's edges is
  // clipped by the client.
  FHPFrame->move(0, 0);

  sgForecast = new TForecastGrid(Controls.pnlFTPreview);
  sgForecast->setObjectName(QStringLiteral("sgForecast"));
  if (QLayout *layout = Controls.pnlFTPreview->layout()) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgForecast);
  }
  sgForecast->SetVerticalLines(false);
  sgForecast->SetLook(glVista);
  // Default sizes of 28 give the grid its first look before any redraw has read the row-height
  // edit.
  TForecastGridModel &grid = *sgForecast->GridModel();
  grid.SetColCount(SampleCols);
  grid.SetRowCount(SampleRows);
  grid.SetFixedRows(1);
  grid.SetDefaultRowHeight(SampleDefaultSize);
  grid.SetDefaultColWidth(SampleDefaultSize);
  // The heading row is sized after the defaults, because setting a default resizes every row.
  grid.SetRowHeight(0, SampleHeadingHeight);
  sgForecast->Refresh();

  connect(Controls.edtHPCellWidth, &TNumEdit::Change, this, &TSettingsPreviews::edtHPCellWidthChange);
  connect(Controls.edtHPCellHeight, &TNumEdit::Change, this, &TSettingsPreviews::edtHPCellHeightChange);
  connect(Controls.edtHPMargins, &TNumEdit::Change, this, &TSettingsPreviews::edtHPMarginsChange);
  connect(Controls.cbxHPDirection, &TRadioGroup::Click, this, &TSettingsPreviews::cbxHPDirectionClick);
  connect(Controls.cbxFTStyle, &QComboBox::currentTextChanged, this, &TSettingsPreviews::cbxFTStyleChange);
  connect(Controls.edtFTForecastFontSize, &TNumEdit::Change, this,
          &TSettingsPreviews::edtFTForecastFontSizeChange);
  connect(Controls.edtFTRowHeight, &TNumEdit::Change, this, &TSettingsPreviews::edtFTRowHeightChange);
}

void TSettingsPreviews::RedrawHistoryPicker() {
  FHPFrame->SetCellWidth(FControls.edtHPCellWidth->Value());
  FHPFrame->SetCellHeight(FControls.edtHPCellHeight->Value());
  FHPFrame->SetCellMargins(FControls.edtHPMargins->Value());
  // The current direction is passed as the fallback, so an item index of -1 (nothing selected)
  // leaves the frame as it was.
  FHPFrame->SetDirection(DirectionFromIndex(FControls.cbxHPDirection->ItemIndex(), FHPFrame->Direction()));
}

void TSettingsPreviews::RedrawForecastTable() {
  const int32_t f = FControls.edtFTForecastFontSize->Value();
  const TSampleForecast sample = SampleForecastCells(f);
  TForecastGridModel &grid = *sgForecast->GridModel();
  // Sizes are applied again before the cells are filled, so every index in the loops below lies
  // inside the grid.
  grid.SetColCount(SampleCols);
  grid.SetRowCount(SampleRows);
  grid.SetFixedRows(1);
  // Row 0 is the heading row and keeps its own font size; only the sample rows take the chosen
  // size.
  for (int32_t r = 1; r < SampleRows; ++r)
    for (int32_t c = 0; c < SampleCols; ++c)
      grid.SetCellFontSize(c, r, sample[size_t(r)][size_t(c)].FontSize);
  for (int32_t r = 0; r < SampleRows; ++r)
    for (int32_t c = 0; c < SampleCols; ++c) grid.SetCellHtml(c, r, sample[size_t(r)][size_t(c)].Html);

  sgForecast->SetLook(GridLookFromStyleText(FControls.cbxFTStyle->currentText()));

  // Setting the defaults resets every row and column, so the fixed sizes follow.
  grid.SetDefaultRowHeight(FControls.edtFTRowHeight->Value());
  // The column width copies the row height, so a row height of 28 gives cells of 28 by 28.
  grid.SetDefaultColWidth(grid.DefaultRowHeight());
  grid.SetRowHeight(0, SampleHeadingHeight);
  // Columns 3 and 4 are the count and duration columns.
  grid.SetColWidth(3, SampleCountColWidth);
  grid.SetColWidth(4, SampleCountColWidth);
  sgForecast->Refresh();
}
