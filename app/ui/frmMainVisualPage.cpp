// The main window's "Visual Settings" page: the history picker's and the
// forecast grid's looks, each beside its live preview.

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "NumEdit.h"
#include "RadioGroup.h"
#include "SettingsFields.h"
#include "SettingsPreviews.h"
#include "frmMain.h"
#include "frmMainPages.h"

namespace {

using namespace frmMainPages;

constexpr int NarrowNumEditWidth = 25;  // the "Forecast grid" sub-page
constexpr int StyleListWidth = 105;
constexpr int DirectionHeight = 90;
// These are the starting sizes of the two previews along their splitters. The settings side is
// asked for ClientSize (521), and setSizes scales both to the room the splitter really has, so at
// first show they act as proportions.
constexpr int HPPreviewHeight = 70;
constexpr int FTPreviewWidth = 222;

}  // namespace

// --- The page.

void TfrmMain::BuildVisualPage() {
  pageVisualSettings = new QWidget;
  pageVisualSettings->setObjectName(QStringLiteral("pageVisualSettings"));
  bsPages->addTab(pageVisualSettings, QStringLiteral("Visual Settings"));
  auto *pageLayout = new QVBoxLayout(pageVisualSettings);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  // The two looks sit in a tab widget of their own. documentMode drops its frame so it sits flush
  // inside the outer tab.
  pagesVisualSettings = new QTabWidget(pageVisualSettings);
  pagesVisualSettings->setObjectName(QStringLiteral("pagesVisualSettings"));
  pagesVisualSettings->setDocumentMode(true);
  pageLayout->addWidget(pagesVisualSettings);

  // The controls start with the record's defaults.
  const TVisualSettings dv;

  // "History Picker": the table preview above its settings.
  pageHistiryPicker = new QWidget;
  pageHistiryPicker->setObjectName(QStringLiteral("pageHistiryPicker"));
  pagesVisualSettings->addTab(pageHistiryPicker, QStringLiteral("History Picker"));
  auto *hpLayout = new QVBoxLayout(pageHistiryPicker);
  hpLayout->setContentsMargins(0, 2, 0, 0);
  // Neither side can be dragged down to nothing; the preview also keeps a minimum of 20 pixels.
  splHistoryPicker = new QSplitter(Qt::Vertical, pageHistiryPicker);
  splHistoryPicker->setChildrenCollapsible(false);
  hpLayout->addWidget(splHistoryPicker);
  auto *hpPreview = new QFrame;
  hpPreview->setFrameShape(QFrame::StyledPanel);
  pnlHPPreview = hpPreview;
  pnlHPPreview->setObjectName(QStringLiteral("pnlHPPreview"));
  pnlHPPreview->setMinimumHeight(20);
  new QVBoxLayout(pnlHPPreview);
  pnlHPSettings = new QWidget;
  pnlHPSettings->setObjectName(QStringLiteral("pnlHPSettings"));
  auto *hpSettings = new QVBoxLayout(pnlHPSettings);
  hpSettings->setContentsMargins(2, 2, 2, 2);
  hpSettings->setSpacing(1);
  // The item index is the record's HPDirection: 0 Horizontal, 1 Vertical, 2 Square, 3 Wheel.
  cbxHPDirection = new TRadioGroup(QStringLiteral("Direction"),
                                   {QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                    QStringLiteral("Square"), QStringLiteral("Wheel")},
                                   pnlHPSettings);
  cbxHPDirection->setObjectName(QStringLiteral("cbxHPDirection"));
  cbxHPDirection->setFixedHeight(DirectionHeight);
  cbxHPDirection->SetItemIndex(dv.HPDirection);
  hpSettings->addWidget(cbxHPDirection);
  edtHPCellWidth = NewNumEdit("edtHPCellWidth", FieldRange(&TVisualSettings::HPCellWidth), dv.HPCellWidth,
                              NumEditWidth, pnlHPSettings);
  lblHPCellWidth = NewLabel("lblHPCellWidth", "  Cell width", pnlHPSettings);
  AddSettingRow(hpSettings, {edtHPCellWidth}, lblHPCellWidth);
  edtHPCellHeight = NewNumEdit("edtHPCellHeight", FieldRange(&TVisualSettings::HPCellHeight), dv.HPCellHeight,
                               NumEditWidth, pnlHPSettings);
  lblHPCellHeight = NewLabel("lblHPCellHeight", "  Cell height", pnlHPSettings);
  AddSettingRow(hpSettings, {edtHPCellHeight}, lblHPCellHeight);
  edtHPMargins = NewNumEdit("edtHPMargins", FieldRange(&TVisualSettings::HPCellMargins), dv.HPCellMargins,
                            NumEditWidth, pnlHPSettings);
  lblHPMargins = NewLabel("lblHPMargins", "  Cell margins", pnlHPSettings);
  AddSettingRow(hpSettings, {edtHPMargins}, lblHPMargins);
  hpSettings->addStretch(1);
  splHistoryPicker->addWidget(pnlHPPreview);
  splHistoryPicker->addWidget(pnlHPSettings);
  // With stretch 0 for the preview and 1 for the settings, any height the window gains goes to the
  // settings, and the preview keeps its size.
  splHistoryPicker->setStretchFactor(0, 0);
  splHistoryPicker->setStretchFactor(1, 1);
  splHistoryPicker->setSizes({HPPreviewHeight, ClientSize});

  // "Forecast grid": the sample grid left of its settings.
  pageForecastTable = new QWidget;
  pageForecastTable->setObjectName(QStringLiteral("pageForecastTable"));
  pagesVisualSettings->addTab(pageForecastTable, QStringLiteral("Forecast grid"));
  auto *ftLayout = new QHBoxLayout(pageForecastTable);
  ftLayout->setContentsMargins(0, 2, 0, 0);
  splForecastTable = new QSplitter(Qt::Horizontal, pageForecastTable);
  splForecastTable->setChildrenCollapsible(false);
  ftLayout->addWidget(splForecastTable);
  auto *ftPreview = new QFrame;
  ftPreview->setFrameShape(QFrame::StyledPanel);
  pnlFTPreview = ftPreview;
  pnlFTPreview->setObjectName(QStringLiteral("pnlFTPreview"));
  pnlFTPreview->setMinimumWidth(20);
  new QVBoxLayout(pnlFTPreview);
  pnlFTSettings = new QWidget;
  pnlFTSettings->setObjectName(QStringLiteral("pnlFTSettings"));
  auto *ftSettings = new QVBoxLayout(pnlFTSettings);
  ftSettings->setContentsMargins(2, 2, 2, 2);
  ftSettings->setSpacing(1);
  cbxFTStyle = NewList("cbxFTStyle", StyleListWidth, pnlFTSettings);
  QStringList styles;
  // The loop runs from 0 up to the range's maximum inclusive, so item i is style value i, shown as
  // "Style i+1". A maximum of 8 gives "Style 1" to "Style 9" at indexes 0 to 8.
  for (int i = 0; i <= FieldRange(&TVisualSettings::FTStyle).Max; ++i)
    styles << QStringLiteral("Style %1").arg(i + 1);
  cbxFTStyle->addItems(styles);
  // NewList leaves the list with no selection, so the default style is chosen here, after the
  // items exist.
  cbxFTStyle->setCurrentIndex(dv.FTStyle);
  lblFTStyle = NewLabel("lblFTStyle", "  Grid Style", pnlFTSettings);
  AddSettingRow(ftSettings, {cbxFTStyle}, lblFTStyle);
  edtFTForecastFontSize =
      NewNumEdit("edtFTForecastFontSize", FieldRange(&TVisualSettings::FTForecastFontSize),
                 dv.FTForecastFontSize, NarrowNumEditWidth, pnlFTSettings);
  lblFTForecastFontSize = NewLabel("lblFTForecastFontSize", "  Forecast cell font size", pnlFTSettings);
  AddSettingRow(ftSettings, {edtFTForecastFontSize}, lblFTForecastFontSize);
  edtFTRowHeight = NewNumEdit("edtFTRowHeight", FieldRange(&TVisualSettings::FTRowHeight), dv.FTRowHeight,
                              NarrowNumEditWidth, pnlFTSettings);
  lblFTRowHeight = NewLabel("lblFTRowHeight", "  Forecast cell height", pnlFTSettings);
  AddSettingRow(ftSettings, {edtFTRowHeight}, lblFTRowHeight);
  ftSettings->addStretch(1);
  splForecastTable->addWidget(pnlFTPreview);
  splForecastTable->addWidget(pnlFTSettings);
  splForecastTable->setStretchFactor(0, 0);
  splForecastTable->setStretchFactor(1, 1);
  splForecastTable->setSizes({FTPreviewWidth, ClientSize});
}

// The previews of "Visual Settings" follow the controls they show; these are the
// points where a settings file has set them all. The close frees them.
void TfrmMain::RedrawHistoryPicker() {
  // Each redraw goes through FPreviews, and a null FPreviews means there is no preview to redraw,
  // so a call at that time does nothing.
  if (FPreviews) FPreviews->RedrawHistoryPicker();
}
void TfrmMain::RedrawForecastTable() {
  if (FPreviews) FPreviews->RedrawForecastTable();
}

// --- Its record.

TVisualSettings TfrmMain::GetVisualSettings() const {
  // FTStyle is the list's index, which equals the style value because the items are numbered from
  // value 0.
  TVisualSettings vs;
  vs.HPDirection = cbxHPDirection->ItemIndex();
  vs.HPCellWidth = edtHPCellWidth->Value();
  vs.HPCellHeight = edtHPCellHeight->Value();
  vs.HPCellMargins = edtHPMargins->Value();
  vs.FTStyle = cbxFTStyle->currentIndex();
  vs.FTForecastFontSize = edtFTForecastFontSize->Value();
  vs.FTRowHeight = edtFTRowHeight->Value();
  return vs;
}

// Only the controls are set here, field by field; the previews follow through RedrawHistoryPicker
// and RedrawForecastTable.
void TfrmMain::SetVisualSettins(const TVisualSettings &vs) {
  cbxHPDirection->SetItemIndex(vs.HPDirection);
  edtHPCellWidth->SetValue(vs.HPCellWidth);
  edtHPCellHeight->SetValue(vs.HPCellHeight);
  edtHPMargins->SetValue(vs.HPCellMargins);
  // A style outside the nine (from a hand-edited file) shows the nearest one, so
  // the grid always has a look.
  cbxFTStyle->setCurrentIndex(FieldRange(&TVisualSettings::FTStyle).Clamp(vs.FTStyle));
  edtFTForecastFontSize->SetValue(vs.FTForecastFontSize);
  edtFTRowHeight->SetValue(vs.FTRowHeight);
}
