// The main window's "General Settings" page: the play settings, the history
// source and the forecast parameters that the play window reports.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "GroupPanel.h"
#include "HistoryManager.h"
#include "NumEdit.h"
#include "RadioGroup.h"
#include "SettingsFields.h"
#include "SettingsPageRules.h"
#include "Strings.h"
#include "frmMain.h"
#include "frmMainPages.h"

namespace {

using namespace frmMainPages;

// Fixed pixel widths of this page's own controls. The check box row is given TrackBarWidth + 1 +
// ProtectionEditWidth (60 + 1 + 37 = 98), so its label lines up with the label of the slider row
// above it.
constexpr int ShowButtonWidth = 37;
constexpr int TrackBarWidth = 60;
constexpr int ProtectionEditWidth = 37;
constexpr int SortingHeight = 81;

}  // namespace

// --- The page.

void TfrmMain::BuildGeneralPage() {
  pageGeneralSettings = new QWidget;
  pageGeneralSettings->setObjectName(QStringLiteral("pageGeneralSettings"));
  bsPages->addTab(pageGeneralSettings, QStringLiteral("General Settings"));
  auto *pageLayout = new QVBoxLayout(pageGeneralSettings);
  pageLayout->setContentsMargins(0, 0, 0, 0);

  // Only vertical scrolling is allowed. widgetResizable makes the inner box follow the viewport's
  // width, so rows never need a horizontal bar, and the vertical bar appears only when the three
  // panels are taller than the tab.
  sbGeneralSettings = new QScrollArea(pageGeneralSettings);
  sbGeneralSettings->setObjectName(QStringLiteral("sbGeneralSettings"));
  sbGeneralSettings->setWidgetResizable(true);
  sbGeneralSettings->setFrameShape(QFrame::NoFrame);
  sbGeneralSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbGeneralSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pageLayout->addWidget(sbGeneralSettings);
  // box has no parent while it is filled; setWidget at the end of this method hands it to the
  // scroll area, which then owns it.
  auto *box = new QWidget;
  auto *boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(2, 2, 2, 2);
  boxLayout->setSpacing(4);
  // The controls start with the record's defaults.
  const TPlaySettings dp;

  pnlVirtTablesGeneration =
      new TGroupPanel(QStringLiteral("Settings of virtual tables generation"), true, box);
  pnlVirtTablesGeneration->setObjectName(QStringLiteral("pnlVirtTablesGeneration"));
  QWidget *body = pnlVirtTablesGeneration->Body();
  // FieldRange ties the edit's limits to the range declared for the record field. The "(min=…,
  // max=…)" part of the label is fixed text, and changing the field's range does not change it.
  TablesCnt =
      NewNumEdit("TablesCnt", FieldRange(&TPlaySettings::TablesCnt), dp.TablesCnt, NumEditWidth, body);
  TablesCntLabel = NewLabel("TablesCntLabel", "  The number of virtual tables (min=100, max=200 000)", body);
  pnlVirtTablesGeneration->AddRow({TablesCnt}, TablesCntLabel);
  // The two history counts start without limits of their own; InitSpinControls
  // derives them from each other.
  HistSpinsVirtual = NewNumEdit("HistSpinsVirtual", FieldRange(&TPlaySettings::HistSpinsVirtual),
                                dp.HistSpinsVirtual, NumEditWidth, body);
  HistSpinsVirtualLabel = NewLabel("HistSpinsVirtualLabel", "  The number of virtual historical spins", body);
  pnlVirtTablesGeneration->AddRow({HistSpinsVirtual}, HistSpinsVirtualLabel);
  HistSpinsReal = NewNumEdit("HistSpinsReal", FieldRange(&TPlaySettings::HistSpinsReal), dp.HistSpinsReal,
                             NumEditWidth, body);
  HistSpinsRealLabel = NewLabel("HistSpinsRealLabel", "  The number of real historical spins", body);
  pnlVirtTablesGeneration->AddRow({HistSpinsReal}, HistSpinsRealLabel);
  // The total is derived and never stored: it starts as the sum of the two defaults, and
  // afterwards only HistSpinsRealChange and HistSpinsVirtualChange write it. Read-only keeps the
  // user from typing a value that is not virtual + real.
  HistSpinsTotal = NewNumEdit("HistSpinsTotal", SettingRanges::HistSpinsTotal,
                              dp.HistSpinsVirtual + dp.HistSpinsReal, NumEditWidth, body);
  HistSpinsTotal->setReadOnly(true);
  HistSpinsTotalLabel =
      NewLabel("HistSpinsTotalLabel",
               "  Total number of historical spins: virtual+real (min=10, max=2000, read only field)", body);
  pnlVirtTablesGeneration->AddRow({HistSpinsTotal}, HistSpinsTotalLabel);
  // The list starts empty; SetHistFileItems fills it and UpdateHistoryFileList refills it after
  // play.
  cbxHistFile = NewList("cbxHistFile", ListWidth, body);
  btnHistFile = new QPushButton(QStringLiteral("Show"), body);
  btnHistFile->setObjectName(QStringLiteral("btnHistFile"));
  btnHistFile->setFixedWidth(ShowButtonWidth);
  lblHistFile = NewLabel("lblHistFile", "  Source to get real historical spins from", body);
  pnlVirtTablesGeneration->AddRow({cbxHistFile, btnHistFile}, lblHistFile);
  boxLayout->addWidget(pnlVirtTablesGeneration);

  pnlAntiAdaptive = new TGroupPanel(
      QStringLiteral("Settings of protection from the casino adaptive generation"), true, box);
  pnlAntiAdaptive->setObjectName(QStringLiteral("pnlAntiAdaptive"));
  body = pnlAntiAdaptive->Body();
  // The slider's value is set before its signal is connected at the end of this method, so
  // edtProtection stays empty until InitSpinControls or the first move of the slider fills it.
  trcProtection = new QSlider(Qt::Horizontal, body);
  trcProtection->setObjectName(QStringLiteral("trcProtection"));
  trcProtection->setRange(FieldRange(&TPlaySettings::Protection).Min,
                          FieldRange(&TPlaySettings::Protection).Max);
  trcProtection->setValue(dp.Protection);
  trcProtection->setFixedWidth(TrackBarWidth);
  edtProtection = new QLineEdit(body);
  edtProtection->setObjectName(QStringLiteral("edtProtection"));
  edtProtection->setReadOnly(true);
  edtProtection->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtProtection->setFixedWidth(ProtectionEditWidth);
  lblProtection = NewLabel("lblProtection", "  The level of distortion (min=0%, max=100%)", body);
  pnlAntiAdaptive->AddRow({trcProtection, edtProtection}, lblProtection);
  cbxAdditionalProtect = new QCheckBox(body);
  cbxAdditionalProtect->setObjectName(QStringLiteral("cbxAdditionalProtect"));
  cbxAdditionalProtect->setChecked(dp.AdditionalProtect);
  cbxAdditionalProtect->setFixedWidth(TrackBarWidth + 1 + ProtectionEditWidth);
  lblAdditionalProtect = NewLabel("lblAdditionalProtect", "  Use additional protection", body);
  pnlAntiAdaptive->AddRow({cbxAdditionalProtect}, lblAdditionalProtect);
  boxLayout->addWidget(pnlAntiAdaptive);

  pnlForecastPars = new TGroupPanel(
      QStringLiteral("Settings of virtual tables filtering and forecast generation"), true, box);
  pnlForecastPars->setObjectName(QStringLiteral("pnlForecastPars"));
  body = pnlForecastPars->Body();
  edtForecastTablesCnt = NewNumEdit("edtForecastTablesCnt", FieldRange(&TPlaySettings::ForecastTablesCnt),
                                    dp.ForecastTablesCnt, NumEditWidth, body);
  lblForecastTablesCnt = NewLabel("lblForecastTablesCnt",
                                  "  The number of virtual tables in the forecast (min=1, max=100)", body);
  pnlForecastPars->AddRow({edtForecastTablesCnt}, lblForecastTablesCnt);
  edtForecastCellsCnt = NewNumEdit("edtForecastCellsCnt", FieldRange(&TPlaySettings::ForecastCellsCnt),
                                   dp.ForecastCellsCnt, NumEditWidth, body);
  lblForecastCellsCnt = NewLabel(
      "lblForecastCellsCnt", "  The total number of unplayed cells on these tables (min=1, max=3000)", body);
  pnlForecastPars->AddRow({edtForecastCellsCnt}, lblForecastCellsCnt);
  // The item order is the record's Sorting value: 0 sorts by unplayed cells, 1 by duration of the
  // current deviation, 2 by the combination. GetPlaySettings and SetPlaySettings pass ItemIndex
  // straight through.
  rgrSorting = new TRadioGroup(QStringLiteral("Kind of virtual tables sorting (type of deviation to search)"),
                               {QStringLiteral("by max number of unplayed cells"),
                                QStringLiteral("by max duration of current deviation"),
                                QStringLiteral("combination of the above two")},
                               body);
  rgrSorting->setObjectName(QStringLiteral("rgrSorting"));
  rgrSorting->setFixedHeight(SortingHeight);
  rgrSorting->SetItemIndex(dp.Sorting);
  // It goes into the body layout directly rather than through AddRow, so it has no row label.
  // ForecastParams uses its caption in that place.
  pnlForecastPars->BodyLayout()->addWidget(rgrSorting);
  boxLayout->addWidget(pnlForecastPars);
  // The stretch keeps the panels packed at the top when the viewport is taller than they are.
  boxLayout->addStretch(1);
  sbGeneralSettings->setWidget(box);

  // The handlers are connected only after every control holds its starting value, so building the
  // page runs none of them. The dependent limits and the protection text appear once
  // InitSpinControls runs.
  connect(HistSpinsVirtual, &TNumEdit::Change, this, &TfrmMain::HistSpinsVirtualChange);
  connect(HistSpinsReal, &TNumEdit::Change, this, &TfrmMain::HistSpinsRealChange);
  connect(trcProtection, &QSlider::valueChanged, this, &TfrmMain::trcProtectionChange);
}

// --- Its lists.

void TfrmMain::SetHistFileItems(const QStringList &Items) { FillItems(cbxHistFile, Items); }

// Index -1 leaves the list with no selection, and GetPlaySettings then reports an empty HistFile.
void TfrmMain::SelectHistFile(int32_t Index) { cbxHistFile->setCurrentIndex(Index); }

// The chosen text is read before the reload, so that HistorySourceIndexAfterRefill can place the
// selection again among the items the list holds afterwards.
void TfrmMain::UpdateHistoryFileList() {
  // Without a project file there is nothing to reload, and the list and its selection stay as they
  // are.
  if (!FProjFile) return;
  const QString choice = cbxHistFile->currentText();
  FProjFile->ReloadHistoryFilesList();
  QStringList items;
  for (int i = 0; i < cbxHistFile->count(); ++i) items << cbxHistFile->itemText(i);
  cbxHistFile->setCurrentIndex(HistorySourceIndexAfterRefill(items, choice));
}

// --- Dependent limits and the protection text.

void TfrmMain::HistSpinsRealChange() {
  // The real count sets the limits allowed for the virtual count. The total is then taken from the
  // virtual edit's value as it stands under those new limits, not from its value before.
  const int32_t real = HistSpinsReal->Value();
  const TSettingRange limits = SettingRanges::HistSpinsVirtualFor(real);
  HistSpinsVirtual->SetMinValue(limits.Min);
  HistSpinsVirtual->SetMaxValue(limits.Max);
  HistSpinsTotal->SetValue(HistSpinsVirtual->Value() + real);
}

// This mirrors HistSpinsRealChange with the roles swapped: the virtual count bounds the real
// count, and the total is rebuilt from both values.
void TfrmMain::HistSpinsVirtualChange() {
  const int32_t virt = HistSpinsVirtual->Value();
  const TSettingRange limits = SettingRanges::HistSpinsRealFor(virt);
  HistSpinsReal->SetMinValue(limits.Min);
  HistSpinsReal->SetMaxValue(limits.Max);
  HistSpinsTotal->SetValue(virt + HistSpinsReal->Value());
}

void TfrmMain::trcProtectionChange() { edtProtection->setText(ProtectionText(trcProtection->value())); }

// The order matters: the real count first sets the virtual count's limits, then the virtual count
// sets the real count's limits and the final total. The protection text is filled last, from the
// slider's value.
void TfrmMain::InitSpinControls() {
  HistSpinsRealChange();
  HistSpinsVirtualChange();
  trcProtectionChange();
}

// --- Records.

TPlaySettings TfrmMain::GetPlaySettings() const {
  // The record holds no total, because it is always virtual + real. HistFile is the list's text,
  // which is empty when nothing is selected.
  TPlaySettings ps;
  ps.TablesCnt = TablesCnt->Value();
  ps.HistSpinsVirtual = HistSpinsVirtual->Value();
  ps.HistSpinsReal = HistSpinsReal->Value();
  ps.HistFile = cbxHistFile->currentText();
  ps.Protection = trcProtection->value();
  ps.AdditionalProtect = cbxAdditionalProtect->isChecked();
  ps.ForecastTablesCnt = edtForecastTablesCnt->Value();
  ps.ForecastCellsCnt = edtForecastCellsCnt->Value();
  ps.Sorting = rgrSorting->ItemIndex();
  return ps;
}

// A HistFile missing from the list leaves the current selection in place rather than clearing it.
// Setting the slider raises valueChanged only when the value differs, and that signal updates
// edtProtection through trcProtectionChange.
void TfrmMain::SetPlaySettings(const TPlaySettings &ps) {
  TablesCnt->SetValue(ps.TablesCnt);
  HistSpinsVirtual->SetValue(ps.HistSpinsVirtual);
  HistSpinsReal->SetValue(ps.HistSpinsReal);
  SelectByText(cbxHistFile, ps.HistFile);
  trcProtection->setValue(ps.Protection);
  cbxAdditionalProtect->setChecked(ps.AdditionalProtect);
  edtForecastTablesCnt->SetValue(ps.ForecastTablesCnt);
  edtForecastCellsCnt->SetValue(ps.ForecastCellsCnt);
  rgrSorting->SetItemIndex(ps.Sorting);
}

// The report is built as groups of (label, value) pairs. Each group is named by its panel's
// caption and each row by its own label's text, so the report uses the page's wording. Protection
// is reported as the text in edtProtection, not as the slider's number. The sorting caption gets
// two leading spaces to line up with the labels, which all begin with two spaces.
QList<TParamGroup> TfrmMain::ForecastParams() const {
  auto number = [](const TNumEdit *Edit) { return QString::number(Edit->Value()); };
  return {
      {pnlVirtTablesGeneration->Caption(),
       {{TablesCntLabel->text(), number(TablesCnt)},
        {HistSpinsVirtualLabel->text(), number(HistSpinsVirtual)},
        {HistSpinsRealLabel->text(), number(HistSpinsReal)},
        {HistSpinsTotalLabel->text(), number(HistSpinsTotal)},
        {lblHistFile->text(), cbxHistFile->currentText()}}},
      {pnlAntiAdaptive->Caption(),
       {{lblProtection->text(), edtProtection->text()},
        {lblAdditionalProtect->text(),
         cbxAdditionalProtect->isChecked() ? untStrings::rsBoolTrue : untStrings::rsBoolFalse}}},
      {pnlForecastPars->Caption(),
       {{lblForecastTablesCnt->text(), number(edtForecastTablesCnt)},
        {lblForecastCellsCnt->text(), number(edtForecastCellsCnt)},
        {QStringLiteral("  ") + rgrSorting->Caption(), rgrSorting->SelectedText()}}},
  };
}
