/*
 * Builds the progression settings widget: a step-count edit on top, a splitter with the steps grid
 * and a read-only description in the middle, and Save and Load buttons below. Changing the count
 * runs PrepareStepsTable, which resizes the grid, numbers the steps and gives empty stakes a stake
 * of 1. When enabled, it also keeps a trailing "No Hit" row whose hit count moves with it. Typed
 * stakes are normalized when committed. SaveToIni and LoadFromIni write and read the same sections
 * the host's settings file uses. File dialogs and error messages go through the ExecFileDialog and
 * ShowError members set in the constructor.
 */
#include "frameSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QVector>
#include <cmath>
#include <exception>

#include "IniFile.h"
#include "NumberFormat.h"
#include "NumericEdit.h"
#include "ProgressionTexts.h"
#include "Skin.h"
#include "StepsGrid.h"

namespace {

// Sizes of the frame's stored form, in pixels. The buttons grow when a larger font
// needs more room for their captions.
constexpr int StepsPanelHeight = 21;
constexpr int StepsEditWidth = 60;
constexpr int ButtonPanelHeight = 33;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 27;
constexpr int SplitterWidth = 10;
constexpr int PresetGridWidth = 150;
constexpr int ColWidth[TStepsGrid::ColCount] = {36, 98, 64};

// "Description|*.ext" entries as the system states them, in the form a Qt file
// dialog expects: "Description (*.ext)", entries separated by ";;".
QString QtFileFilter(const QString &Filter) {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList entries;
  // Parts are read in pairs, and a trailing description without patterns is dropped. Semicolons
  // between patterns become spaces, so "*.ini;*.txt" becomes "*.ini *.txt".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString &description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses, so one that already names
    // them is taken as it is.
    if (description.endsWith(QLatin1Char(')')) &&
        description.mid(description.lastIndexOf(QLatin1Char('(')) + 1).chopped(1) == patterns)
      entries << description;
    else
      entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  // With the plug-in's filter "Ini Files (*.ini)|*.ini", the description already ends in
  // "(*.ini)". The single entry is therefore "Ini Files (*.ini)", and no ";;" appears.
  return entries.join(QStringLiteral(";;"));
}

// QColor::fromRgba reads the 32-bit value as 0xAARRGGBB, so the skin's alpha byte is kept.
QColor SkinColour(uint32_t Argb) { return QColor::fromRgba(Argb); }

}  // namespace

double StakeFromText(const QString &Text, double Default) {
  double value = 0.0;
  // A text that is no number, or that reads as infinity or NaN, yields Default; for example, "abc"
  // with Default 1.0 gives 1.0.
  if (!Rovcore::TryStrToFloat(Text, value) || !std::isfinite(value)) return Default;
  return value;
}

TframeSettings::TframeSettings(QWidget *AOwner) : QWidget(AOwner) {
  setObjectName(QStringLiteral("frameSettings"));
  resize(DesignWidth, DesignHeight);
  setAutoFillBackground(true);  // the frame draws its own background, like the host's panels

  pnlProgrSteps = new QWidget(this);
  pnlProgrSteps->setObjectName(QStringLiteral("pnlProgrSteps"));
  pnlProgrSteps->setFixedHeight(StepsPanelHeight);
  edtProgrSteps = new TNumericEdit(pnlProgrSteps);
  edtProgrSteps->setObjectName(QStringLiteral("edtProgrSteps"));
  // The range is set before the value, so the initial value is not clamped against the spin box's
  // default range.
  edtProgrSteps->setRange(MinSteps, MaxSteps);
  edtProgrSteps->setSingleStep(1);
  edtProgrSteps->setValue(InitialSteps);
  edtProgrSteps->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtProgrSteps->setFixedWidth(StepsEditWidth);
  lblProgrSteps = new QLabel(QString::fromUtf8(untProgressionTexts::StepsCaption), pnlProgrSteps);
  lblProgrSteps->setObjectName(QStringLiteral("lblProgrSteps"));
  // A framed caption; the style's own panel frame stays visible under any palette.
  lblProgrSteps->setFrameShape(QFrame::StyledPanel);
  lblProgrSteps->setFrameShadow(QFrame::Plain);
  auto *stepsLayout = new QHBoxLayout(pnlProgrSteps);
  stepsLayout->setContentsMargins(0, 0, 0, 0);
  stepsLayout->setSpacing(0);
  stepsLayout->addWidget(edtProgrSteps);
  stepsLayout->addWidget(lblProgrSteps, 1);

  bsSkinSplitter1 = new QSplitter(Qt::Horizontal, this);
  bsSkinSplitter1->setObjectName(QStringLiteral("bsSkinSplitter1"));
  bsSkinSplitter1->setHandleWidth(SplitterWidth);
  bsSkinSplitter1->setChildrenCollapsible(false);
  grdSteps = new TStepsGrid(bsSkinSplitter1);
  grdSteps->setObjectName(QStringLiteral("grdSteps"));
  grdSteps->SetCells(0, 0, QString::fromUtf8(untProgressionTexts::ColStep));
  grdSteps->SetCells(1, 0, QString::fromUtf8(untProgressionTexts::ColBetSize));
  grdSteps->SetCells(2, 0, QString::fromUtf8(untProgressionTexts::ColHitCount));
  // These are the design widths. The run-time frame later changes column 2 through
  // SetHitCountWidth.
  for (int c = 0; c < TStepsGrid::ColCount; ++c) grdSteps->SetColWidths(c, ColWidth[c]);
  grdSteps->OnCanEditCell = [this](int ARow, int ACol, bool &CanEdit) {
    grdStepsCanEditCell(ARow, ACol, CanEdit);
  };
  grdSteps->OnEditCellDone = [this](int ACol, int ARow) { grdStepsEditCellDone(ACol, ARow); };
  reDescr = new QTextBrowser(bsSkinSplitter1);
  reDescr->setObjectName(QStringLiteral("reDescr"));
  reDescr->setReadOnly(true);
  reDescr->setOpenLinks(false);
  reDescr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrbDescr = reDescr->verticalScrollBar();
  scrbDescr->setObjectName(QStringLiteral("scrbDescr"));
  bsSkinSplitter1->addWidget(grdSteps);
  bsSkinSplitter1->addWidget(reDescr);
  // Only the description grows with the frame; the grid keeps its width.
  bsSkinSplitter1->setStretchFactor(0, 0);
  bsSkinSplitter1->setStretchFactor(1, 1);
  SetGridWidth(PresetGridWidth);

  bsSkinPanel1 = new QWidget(this);
  bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
  bsSkinPanel1->setFixedHeight(ButtonPanelHeight);
  btnSave = new QPushButton(QString::fromUtf8(untProgressionTexts::SaveCaption), bsSkinPanel1);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setMinimumSize(ButtonWidth, ButtonHeight);
  btnSave->setFixedHeight(ButtonHeight);
  btnSave->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  btnLoad = new QPushButton(QString::fromUtf8(untProgressionTexts::LoadCaption), bsSkinPanel1);
  btnLoad->setObjectName(QStringLiteral("btnLoad"));
  btnLoad->setMinimumSize(ButtonWidth, ButtonHeight);
  btnLoad->setFixedHeight(ButtonHeight);
  btnLoad->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto *buttonLayout = new QHBoxLayout(bsSkinPanel1);
  buttonLayout->setContentsMargins(3, 3, 3, 3);
  buttonLayout->setSpacing(3);
  buttonLayout->addWidget(btnSave);
  buttonLayout->addWidget(btnLoad);
  buttonLayout->addStretch(1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlProgrSteps);
  layout->addWidget(bsSkinSplitter1, 1);
  layout->addWidget(bsSkinPanel1);

  // Defaults are a modal dialog and a critical message box. Both are plain members and can be
  // replaced before the buttons are used.
  ExecFileDialog = [](QFileDialog &Dialog) { return Dialog.exec() == QDialog::Accepted; };
  ShowError = [this](const QString &Message) {
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), Message);
  };

  // This is connected after setValue(InitialSteps), so that first value triggers nothing here.
  // PrepareStepsTable is therefore called directly below.
  connect(edtProgrSteps, &QSpinBox::valueChanged, this, [this] { edtProgrStepsChange(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });

  PrepareStepsTable();

  // The description travels inside this library, so the host's resources never mix in.
  QFile descr(QStringLiteral(":/progression/Descr.html"));
  // If the resource cannot be opened, the description stays empty.
  if (descr.open(QIODevice::ReadOnly)) reDescr->setHtml(QString::fromUtf8(descr.readAll()));
}

TframeSettings::~TframeSettings() = default;

void TframeSettings::PrepareStepsTable() {
  const int n = edtProgrSteps->value();
  const int noHitRow = n + 1;
  QString noHitCount;
  // Example: 3 steps with "No Hit" at row 4, and the count is raised to 5. Row 4 is emptied and
  // its count kept, and the grid grows to 7 rows. Row 4 becomes step 4 with stake 1, and row 6
  // becomes "No Hit" with the kept count.
  if (FNoHitRowIndex > 0 && (!FNoHitRow || FNoHitRowIndex != noHitRow)) {
    // The row stops being the "No Hit" row; it must not come back later as a step
    // whose stake reads "No Hit".
    noHitCount = grdSteps->Cells(2, FNoHitRowIndex);
    // The row is emptied before SetRowCount below. If the count falls, the old row would already
    // be hidden, and the grid would drop these writes.
    for (int c = 0; c < TStepsGrid::ColCount; ++c) grdSteps->SetCells(c, FNoHitRowIndex, QString());
    FNoHitRowIndex = 0;
  }
  // The rows are the heading row, the n step rows and, when enabled, the "No Hit" row.
  grdSteps->SetRowCount(n + 1 + (FNoHitRow ? 1 : 0));
  for (int i = 1; i <= n; ++i) {
    grdSteps->SetCells(0, i, QString::number(i));
    // Only empty stakes get the default. Stakes typed earlier stay, including those of rows that
    // were hidden and shown again.
    if (grdSteps->Cells(1, i).isEmpty()) grdSteps->SetCells(1, i, QStringLiteral("1"));
  }
  if (FNoHitRow && FNoHitRowIndex != noHitRow) {
    grdSteps->SetCells(0, noHitRow, QString());
    grdSteps->SetCells(1, noHitRow, QString::fromUtf8(untProgressionTexts::NoHit));
    if (!noHitCount.isEmpty()) grdSteps->SetCells(2, noHitRow, noHitCount);
    FNoHitRowIndex = noHitRow;
  }
}

void TframeSettings::SetNoHitRow(bool Value) {
  // The table is rebuilt only on a real change; turning the option off empties the old "No Hit"
  // row.
  if (FNoHitRow == Value) return;
  FNoHitRow = Value;
  PrepareStepsTable();
}

int TframeSettings::StepCount() const { return edtProgrSteps->value(); }

// setValue clamps to the edit's range. If the value changes, the valueChanged connection rebuilds
// the grid.
void TframeSettings::SetStepCount(int Count) { edtProgrSteps->setValue(Count); }

QString TframeSettings::Stake(int Step) const { return grdSteps->Cells(1, Step); }

void TframeSettings::SetStake(int Step, const QString &Text) { grdSteps->SetCells(1, Step, Text); }

void TframeSettings::SetStepCountEditable(bool Editable) { edtProgrSteps->setEnabled(Editable); }

void TframeSettings::SetHitCountWidth(int Width) { grdSteps->SetColWidths(2, Width); }

void TframeSettings::ClearHitCounts() {
  // Row n + 1 is the "No Hit" row; without one the grid ignores the write.
  const int n = edtProgrSteps->value();
  for (int i = 1; i <= n + 1; ++i) grdSteps->SetCells(2, i, QStringLiteral("0"));
}

void TframeSettings::AddHit(int Row) {
  if (Row < 1 || Row >= grdSteps->RowCount()) return;
  // The current text is read with 0 as its fallback and written back one higher. A Row equal to
  // RowCount() or above lies outside the grid and is ignored.
  const int32_t count = Rovcore::StrToIntDef(grdSteps->Cells(2, Row), 0);
  grdSteps->SetCells(2, Row, QString::number(count + 1));
}

void TframeSettings::edtProgrStepsChange() { PrepareStepsTable(); }

void TframeSettings::grdStepsCanEditCell(int ARow, int ACol, bool &CanEdit) const {
  // Column 2 holds hit counts, which only AddHit changes. A row past the step count is the "No
  // Hit" row, whose stake cell holds its caption.
  if (ACol == 2 || ARow > edtProgrSteps->value()) CanEdit = false;
}

void TframeSettings::grdStepsEditCellDone(int ACol, int ARow) {
  if (ACol != 1) return;
  // Normalizes the committed text: a non-number becomes 1, and a negative stake loses its sign, so
  // "-2.5" is stored as FloatToStr of 2.5.
  const double value = StakeFromText(grdSteps->Cells(1, ARow), 1.0);
  grdSteps->SetCells(1, ARow, Rovcore::FloatToStr(std::fabs(value)));
}

void TframeSettings::SaveToIni(TIniFile *ini) {
  namespace T = untProgressionTexts;
  const int n = edtProgrSteps->value();
  // Every stake is read before the first write: a cell that is no number stops the
  // save with nothing written, never with half of the keys in the file.
  QVector<double> stakes(n);
  for (int i = 1; i <= n; ++i) {
    const QString text = grdSteps->Cells(1, i);
    const double value = Rovcore::StrToFloat(text);
    if (!std::isfinite(value))
      throw Rovcore::EConvertError(Rovcore::Format(QString::fromUtf8(Rovcore::rsInvalidFloat), {text}));
    stakes[i - 1] = value;
  }
  const QString info = QString::fromUtf8(T::SectionVersionInfo);
  const QString data = QString::fromUtf8(T::SectionData);
  // This is reached only after every stake has parsed. The identity keys come first, then StepCnt,
  // then Step1..StepN.
  ini->WriteString(info, QString::fromUtf8(T::KeyName), QString::fromUtf8(T::SystemName));
  ini->WriteString(info, QString::fromUtf8(T::KeyVersion), QString::fromUtf8(T::SystemVersion));
  ini->WriteInteger(data, QString::fromUtf8(T::KeyStepCnt), n);
  for (int i = 1; i <= n; ++i)
    ini->WriteString(data, QString::fromUtf8(T::KeyStep) + QString::number(i),
                     Rovcore::FloatToStr(stakes[i - 1]));
}

void TframeSettings::LoadFromIni(TIniFile *ini) {
  namespace T = untProgressionTexts;
  const QString info = QString::fromUtf8(T::SectionVersionInfo);
  const QString data = QString::fromUtf8(T::SectionData);
  // A file that names another system or version is ignored, and the frame stays unchanged.
  if (ini->ReadString(info, QString::fromUtf8(T::KeyName), QString()) != QString::fromUtf8(T::SystemName))
    return;
  if (ini->ReadString(info, QString::fromUtf8(T::KeyVersion), QString()) !=
      QString::fromUtf8(T::SystemVersion))
    return;
  // The edit keeps the count within its range; a changed count resizes the grid.
  edtProgrSteps->setValue(ini->ReadInteger(data, QString::fromUtf8(T::KeyStepCnt), 1));
  // n is read back from the edit, not from the file, so stakes are read only up to the clamped
  // count.
  const int n = edtProgrSteps->value();
  for (int i = 1; i <= n; ++i) {
    const QString text = ini->ReadString(data, QString::fromUtf8(T::KeyStep) + QString::number(i), QString());
    // A missing key reads as empty and, like any other non-number, loads as stake 1.
    grdSteps->SetCells(1, i, Rovcore::FloatToStr(StakeFromText(text, 1.0)));
  }
}

void TframeSettings::ConfigureDialog(QFileDialog &Dialog, bool Save) const {
  namespace T = untProgressionTexts;
  Dialog.setWindowTitle(QString::fromUtf8(Save ? T::SaveDialogTitle : T::OpenDialogTitle));
  Dialog.setNameFilter(QtFileFilter(QString::fromUtf8(T::IniFilter)));
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save asks before it overwrites (the dialog's default); an open takes only a file that exists.
  Dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
}

QString TframeSettings::ChooseFile(bool Save) {
  QFileDialog dialog(this);
  ConfigureDialog(dialog, Save);
  // An empty path means there is nothing to do: no hook is set, the dialog was cancelled or
  // nothing was selected.
  if (!ExecFileDialog || !ExecFileDialog(dialog)) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void TframeSettings::btnSaveClick() {
  const QString path = ChooseFile(true);
  if (path.isEmpty()) return;
  try {
    TIniFile ini(path);
    SaveToIni(&ini);
    // Runs only when SaveToIni returned normally; an exception from it skips this call and goes to
    // the handler.
    ini.UpdateFile();
  } catch (const std::exception &e) {
    // A click has no caller to pass the failure to: it is shown here, as the
    // host shows a failure that reaches it.
    if (ShowError) ShowError(QString::fromUtf8(e.what()));
  }
}

void TframeSettings::btnLoadClick() {
  const QString path = ChooseFile(false);
  if (path.isEmpty()) return;
  try {
    TIniFile ini(path);
    LoadFromIni(&ini);
  } catch (const std::exception &e) {
    if (ShowError) ShowError(QString::fromUtf8(e.what()));
  }
}

void TframeSettings::SetGridWidth(int Width) {
  QList<int> sizes = bsSkinSplitter1->sizes();
  int total = 0;
  for (int s : sizes) total += s;
  if (total <= Width) total = Width + DesignWidth;  // not laid out yet: keep the proportion sane
  // Example: before the first layout, sizes() may be all zeros, so setting 150 gives the sizes
  // {150, DesignWidth}.
  bsSkinSplitter1->setSizes({Width, total - Width});
}

// Returns zero when the splitter reports no sizes.
int TframeSettings::GridWidth() const { return bsSkinSplitter1->sizes().value(0); }

void TframeSettings::SetSkinData(TSkin *Skin) {
  bsData = Skin;
  // A null skin is stored but leaves the palette, the style sheet and the grid's brush as they
  // were.
  if (!Skin) return;
  QPalette p = palette();
  p.setColor(QPalette::Window, SkinColour(Skin->Window));
  p.setColor(QPalette::WindowText, SkinColour(Skin->WindowText));
  p.setColor(QPalette::Base, SkinColour(Skin->Base));
  p.setColor(QPalette::Text, SkinColour(Skin->Text));
  p.setColor(QPalette::Button, SkinColour(Skin->Button));
  p.setColor(QPalette::ButtonText, SkinColour(Skin->ButtonText));
  p.setColor(QPalette::Highlight, SkinColour(Skin->Highlight));
  p.setColor(QPalette::HighlightedText, SkinColour(Skin->HighlightedText));
  setPalette(p);
  // Set after the palette; where a style-sheet rule and a palette colour both apply, Qt uses the
  // style sheet.
  setStyleSheet(Skin->StyleSheet);
  // The fixed column looks like the heading row.
  grdSteps->SetFixedColumnBrush(SkinColour(Skin->Button));
}
