#include "frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "AtomicFile.h"
#include "BetSystems.h"
#include "DialogFit.h"
#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "FileDialog.h"
#include "GroupPanel.h"
#include "HelpCommands.h"
#include "History.h"
#include "HistoryManagerPage.h"
#include "MainSkin.h"
#include "ModalWait.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "PlayMessageBox.h"
#include "RadioGroup.h"
#include "RovantaApplication.h"
#include "SettingsFields.h"
#include "SettingsPageRules.h"
#include "SettingsPreviews.h"
#include "Strings.h"
#include "VersionInfo.h"
#include "WindowPlacement.h"
#include "frameTableFinder.h"
#include "frmAbout.h"
#include "frmHistoryPreview.h"
#include "frmRespGambling.h"
#include "frmSimulator.h"
#include "frmTableFinder.h"

namespace {

constexpr int ClientSize = 521;
constexpr int NumEditWidth = 60;
constexpr int NarrowNumEditWidth = 25;  // the "Forecast grid" sub-page
constexpr int ListWidth = 180;
constexpr int StyleListWidth = 105;
constexpr int ShowButtonWidth = 37;
constexpr int TrackBarWidth = 60;
constexpr int ProtectionEditWidth = 37;
constexpr int SortingHeight = 81;
constexpr int DirectionHeight = 90;
constexpr int HPPreviewHeight = 70;
constexpr int FTPreviewWidth = 222;
constexpr int BottomPanelHeight = 35;
constexpr int StateButtonWidth = 75;
constexpr int StateButtonHeight = 27;
constexpr int StateButtonMargin = 4;

// Indexes of the image list iml.
constexpr int imgStartTest = 0;
constexpr int imgStopTest = 1;
constexpr int imgStartPlay = 2;
constexpr int imgStopPlay = 3;
constexpr int imgOpen = 5;
constexpr int imgSave = 6;
constexpr int imgHelpContents = 7;
// The help request of "&Contents": the contents, with data the help file ignores.
constexpr qintptr ContentsHelpData = 101;
const char *const ImageIndexProperty = "imageIndex";

TNumEdit *NewNumEdit(const char *Name, TSettingRange Range, int32_t Value, int Width, QWidget *Parent) {
  auto *edit = new TNumEdit(Range.Min, Range.Max, Value, Parent);
  edit->setObjectName(QLatin1String(Name));
  edit->setFixedWidth(Width);
  return edit;
}

QComboBox *NewList(const char *Name, int Width, QWidget *Parent) {
  auto *list = new QComboBox(Parent);
  list->setObjectName(QLatin1String(Name));
  list->setEditable(false);
  list->setFixedWidth(Width);
  return list;
}

QLabel *NewLabel(const char *Name, const char *Caption, QWidget *Parent) {
  return NewRowLabel(QLatin1String(Name), QString::fromUtf8(Caption), Parent);
}

// Replaces the items of a fixed list with Items and leaves nothing selected. The
// list starts empty or its text is about to be set by its caller, so filling it
// raises no change event of its own.
void FillItems(QComboBox *List, const QStringList &Items) {
  const QSignalBlocker blocker(List);
  List->clear();
  List->addItems(Items);
  List->setCurrentIndex(-1);
}

// The first item equal to Text (exactly, case-sensitively) becomes the selection;
// without one the selection stays. The list raises its change event only when its
// text changes.
void SelectByText(QComboBox *List, const QString &Text) {
  for (int i = 0; i < List->count(); ++i)
    if (List->itemText(i) == Text) {
      List->setCurrentIndex(i);
      return;
    }
}

}  // namespace

TfrmMain::TfrmMain(QWidget *Parent) : QMainWindow(Parent), bsSkin(DefaultSkin()) {
  setObjectName(QStringLiteral("frmMain"));
  ApplySkin(bsSkin);
  BuildImageList();
  BuildActions();

  auto *client = new QWidget(this);
  client->setObjectName(QStringLiteral("pnlClient"));
  auto *clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);
  setCentralWidget(client);
  bsPages = new QTabWidget(client);
  bsPages->setObjectName(QStringLiteral("bsPages"));
  clientLayout->addWidget(bsPages, 1);
  BuildBottomPanel();
  clientLayout->addWidget(bsSkinPanel1);
  BuildGeneralPage();
  BuildTestPage();
  BuildVisualPage();
  pageHistoryManager = new THistoryManagerPage;
  bsPages->addTab(pageHistoryManager, QStringLiteral("History Manager"));
  frmHistoryPreview = new TfrmHistoryPreview(this);
  connect(btnHistFile, &QPushButton::clicked, this, [this] {
    frmHistoryPreview->ShowFor(int32_t(HistSpinsReal->Value()), cbxHistFile->currentText(), this);
  });
  FPreviews =
      new TSettingsPreviews({pnlHPPreview, cbxHPDirection, edtHPCellWidth, edtHPCellHeight, edtHPMargins,
                             pnlFTPreview, cbxFTStyle, edtFTForecastFontSize, edtFTRowHeight},
                            this);

  resize(ClientSize, ClientSize);
  ShowSettingsFileName(QString());
  FormCreate();
}

TfrmMain::~TfrmMain() {
  if (TRovantaApplication *app = TRovantaApplication::Instance()) app->RemoveHelpHandler(FHelpHandlerId);
  // A play window left over (the program never closes this window during play)
  // must not outlive its host.
  if (TfrmTableFinder *form = PlayWindow()) {
    if (TZelkorCalc *engine = form->frameTableFinder1->ZelkorCalc()) engine->SetIsRunning(false);
    delete form;
  }
  FreeBetSystem();
}

void TfrmMain::FormCreate() {
  InitSpinControls();
  SetState(stStopped);
  bsPages->setCurrentWidget(pageGeneralSettings);
  pagesVisualSettings->setCurrentWidget(pageHistiryPicker);
  // The preview table was created with the pages (FPreviews). Help requests of
  // the whole program come here.
  if (TRovantaApplication *app = TRovantaApplication::Instance()) {
    FHelpHandlerId = app->SetHelpHandler(
        [this](quint16 Command, qintptr Data, bool &CallHelp) { return AppHelp(Command, Data, CallHelp); });
    connect(app, &TRovantaApplication::HelpFileChanged, this, &TfrmMain::UpdateHelpEnabled);
  }
  UpdateHelpEnabled();
}

// Qt's standard pictures stand in for the image list's own.
void TfrmMain::BuildImageList() {
  const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_MediaSeekForward,  // 0 Start Test
      QStyle::SP_BrowserStop,       // 1 Stop Test
      QStyle::SP_MediaPlay,         // 2 Start Play
      QStyle::SP_MediaStop,         // 3 Stop Play
      QStyle::SP_FileIcon,          // 4 (not used)
      QStyle::SP_DialogOpenButton,  // 5 open
      QStyle::SP_DialogSaveButton,  // 6 save
      QStyle::SP_DialogHelpButton,  // 7 help contents
  };
  for (QStyle::StandardPixmap picture : pictures) iml.append(style()->standardIcon(picture));
}

void TfrmMain::BuildActions() {
  auto newAction = [this](const char *Name, const char *Caption, int Image) {
    auto *action = new QAction(QString::fromUtf8(Caption), this);
    action->setObjectName(QLatin1String(Name));
    action->setProperty(ImageIndexProperty, Image);
    if (Image >= 0) action->setIcon(iml.value(Image));
    return action;
  };
  actOpen = newAction("actOpen", "&Open", imgOpen);
  actOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  actSave = newAction("actSave", "&Save", imgSave);
  actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  actSaveAs = newAction("actSaveAs", "Save &As...", -1);
  aDefaultSettings = newAction("aDefaultSettings", "Default Settings", -1);
  Exit1 = newAction("Exit1", "Exit", -1);
  ResponsibleGambling1 = newAction("ResponsibleGambling1", "Responsible Gambling", -1);
  actHelp = newAction("actHelp", "&Contents", imgHelpContents);
  actHelp->setToolTip(QStringLiteral("Help Contents"));
  actHelp->setStatusTip(QStringLiteral("Help Contents"));
  actHelp->setShortcut(QKeySequence(Qt::Key_F1));
  actHelp->setEnabled(false);  // until a help file is set
  About1 = newAction("About1", "About Rovanta 3", -1);

  const std::pair<QAction *, void (TfrmMain::*)()> handlers[] = {
      {actOpen, &TfrmMain::actOpenExecute},     {actSave, &TfrmMain::actSaveExecute},
      {actSaveAs, &TfrmMain::actSaveAsExecute}, {aDefaultSettings, &TfrmMain::aDefaultSettingsExecute},
      {Exit1, &TfrmMain::Exit1Click},           {ResponsibleGambling1, &TfrmMain::ResponsibleGambling1Click},
      {actHelp, &TfrmMain::actHelpExecute},     {About1, &TfrmMain::About1Click},
  };
  for (const auto &[action, handler] : handlers)
    connect(action, &QAction::triggered, this,
            [this, handler = handler] { Guarded([&] { (this->*handler)(); }); });

  bsMainMenuBar = menuBar();
  bsMainMenuBar->setObjectName(QStringLiteral("bsMainMenuBar"));
  mnuFile = bsMainMenuBar->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFile->addActions({actOpen, actSave, actSaveAs, aDefaultSettings});
  mnuFile->addSeparator();
  mnuFile->addAction(Exit1);
  mnuHelp = bsMainMenuBar->addMenu(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuHelp->addActions({ResponsibleGambling1, actHelp});
  mnuHelp->addSeparator();
  mnuHelp->addAction(About1);

  ToolBar = addToolBar(QStringLiteral("ToolBar"));
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar->addActions({actOpen, actSave});
}

void TfrmMain::BuildBottomPanel() {
  bsSkinPanel1 = new QFrame(centralWidget());
  bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
  bsSkinPanel1->setFrameShape(QFrame::StyledPanel);
  bsSkinPanel1->setFixedHeight(BottomPanelHeight);
  auto *layout = new QHBoxLayout(bsSkinPanel1);
  layout->setContentsMargins(StateButtonMargin, 0, StateButtonMargin, 0);
  auto newButton = [this](const char *Name) {
    auto *button = new QPushButton(bsSkinPanel1);
    button->setObjectName(QLatin1String(Name));
    button->setFixedSize(StateButtonWidth, StateButtonHeight);
    // The picture stands right of the caption.
    button->setLayoutDirection(Qt::RightToLeft);
    return button;
  };
  btnStartPlay = newButton("btnStartPlay");
  btnStartTest = newButton("btnStartTest");
  layout->addWidget(btnStartPlay, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  layout->addWidget(btnStartTest, 0, Qt::AlignVCenter);
  connect(btnStartPlay, &QPushButton::clicked, this, [this] { Guarded([this] { btnStartPlayClick(); }); });
  connect(btnStartTest, &QPushButton::clicked, this, [this] { Guarded([this] { btnStartTestClick(); }); });
}

int TfrmMain::ImageIndex(const QObject *Object) {
  const QVariant index = Object ? Object->property(ImageIndexProperty) : QVariant();
  return index.isValid() ? index.toInt() : -1;
}

void TfrmMain::SetButtonImage(QPushButton *Button, int Index) {
  Button->setProperty(ImageIndexProperty, Index);
  Button->setIcon(iml.value(Index));
}

template <class TBody>
void TfrmMain::Guarded(TBody &&Body) {
  try {
    Body();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

void TfrmMain::BuildGeneralPage() {
  pageGeneralSettings = new QWidget;
  pageGeneralSettings->setObjectName(QStringLiteral("pageGeneralSettings"));
  bsPages->addTab(pageGeneralSettings, QStringLiteral("General Settings"));
  auto *pageLayout = new QVBoxLayout(pageGeneralSettings);
  pageLayout->setContentsMargins(0, 0, 0, 0);

  sbGeneralSettings = new QScrollArea(pageGeneralSettings);
  sbGeneralSettings->setObjectName(QStringLiteral("sbGeneralSettings"));
  sbGeneralSettings->setWidgetResizable(true);
  sbGeneralSettings->setFrameShape(QFrame::NoFrame);
  sbGeneralSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbGeneralSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pageLayout->addWidget(sbGeneralSettings);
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
  HistSpinsTotal = NewNumEdit("HistSpinsTotal", SettingRanges::HistSpinsTotal,
                              dp.HistSpinsVirtual + dp.HistSpinsReal, NumEditWidth, body);
  HistSpinsTotal->setReadOnly(true);
  HistSpinsTotalLabel =
      NewLabel("HistSpinsTotalLabel",
               "  Total number of historical spins: virtual+real (min=10, max=2000, read only field)", body);
  pnlVirtTablesGeneration->AddRow({HistSpinsTotal}, HistSpinsTotalLabel);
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
  rgrSorting = new TRadioGroup(QStringLiteral("Kind of virtual tables sorting (type of deviation to search)"),
                               {QStringLiteral("by max number of unplayed cells"),
                                QStringLiteral("by max duration of current deviation"),
                                QStringLiteral("combination of the above two")},
                               body);
  rgrSorting->setObjectName(QStringLiteral("rgrSorting"));
  rgrSorting->setFixedHeight(SortingHeight);
  rgrSorting->SetItemIndex(dp.Sorting);
  pnlForecastPars->BodyLayout()->addWidget(rgrSorting);
  boxLayout->addWidget(pnlForecastPars);
  boxLayout->addStretch(1);
  sbGeneralSettings->setWidget(box);

  connect(HistSpinsVirtual, &TNumEdit::Change, this, &TfrmMain::HistSpinsVirtualChange);
  connect(HistSpinsReal, &TNumEdit::Change, this, &TfrmMain::HistSpinsRealChange);
  connect(trcProtection, &QSlider::valueChanged, this, &TfrmMain::trcProtectionChange);
}

void TfrmMain::BuildTestPage() {
  pageBetSystem = new QWidget;
  pageBetSystem->setObjectName(QStringLiteral("pageBetSystem"));
  bsPages->addTab(pageBetSystem, QStringLiteral("Test Settings"));
  auto *pageLayout = new QVBoxLayout(pageBetSystem);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  pageLayout->setSpacing(4);

  pnlTesting = new TGroupPanel(QStringLiteral("Testing parameters"), true, pageBetSystem);
  pnlTesting->setObjectName(QStringLiteral("pnlTesting"));
  QWidget *body = pnlTesting->Body();
  edtSpinsInTest = NewNumEdit("edtSpinsInTest", FieldRange(&TTestSettings::SeriesLength),
                              TTestSettings().SeriesLength, NumEditWidth, body);
  lblSpinsInTest = NewLabel("lblSpinsInTest",
                            "  The maximum number of spins in the test series (min=1, max=1 000 000)", body);
  pnlTesting->AddRow({edtSpinsInTest}, lblSpinsInTest);
  cbxPaymentType = NewList("cbxPaymentType", ListWidth, body);
  lblPaymentType = NewLabel("lblPaymentType", "  Type of payment", body);
  pnlTesting->AddRow({cbxPaymentType}, lblPaymentType);
  cbxBetSystem = NewList("cbxBetSystem", ListWidth, body);
  lblBetSystem = NewLabel("lblBetSystem", "  Current Bet System", body);
  pnlTesting->AddRow({cbxBetSystem}, lblBetSystem);
  pageLayout->addWidget(pnlTesting);

  pnlBetSystemPars = new TGroupPanel(QStringLiteral("Bet System Settings"), false, pageBetSystem);
  pnlBetSystemPars->setObjectName(QStringLiteral("pnlBetSystemPars"));
  pnlBetSystemPars->BodyLayout()->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(pnlBetSystemPars, 1);

  // The list's text is what the user chose; it changes only on a real change.
  connect(cbxBetSystem, &QComboBox::currentTextChanged, this, &TfrmMain::cbxBetSystemChange);
}

void TfrmMain::BuildVisualPage() {
  pageVisualSettings = new QWidget;
  pageVisualSettings->setObjectName(QStringLiteral("pageVisualSettings"));
  bsPages->addTab(pageVisualSettings, QStringLiteral("Visual Settings"));
  auto *pageLayout = new QVBoxLayout(pageVisualSettings);
  pageLayout->setContentsMargins(2, 2, 2, 2);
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
  for (int i = 0; i <= FieldRange(&TVisualSettings::FTStyle).Max; ++i)
    styles << QStringLiteral("Style %1").arg(i + 1);
  cbxFTStyle->addItems(styles);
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

// --- The settings store and the title.

void TfrmMain::CreateProjFile() { CreateProjFile(QCoreApplication::arguments()); }

void TfrmMain::CreateProjFile(const QStringList &Arguments) {
  FProjFile = std::make_unique<TProjFile>(*this);
  if (!FProjFile->Open(Arguments)) throw std::runtime_error(untStrings::rsUnknownError.toStdString());
  if (FRespGambling && FRespGambling->ShowModal(ScreenArea()) != TfrmRespGambling::mrOk) close();
}

void TfrmMain::DiscardProjFile() {
  if (!FProjFile) return;
  // The store records its name when it goes; with the empty name that the
  // start-up wrote first there is nothing left to write.
  FProjFile->SetFileName(QString());
  FProjFile.reset();
}

void TfrmMain::ShowSettingsFileName(const QString &FileName) { setWindowTitle(MainTitle(FileName)); }

void TfrmMain::SetHistFileItems(const QStringList &Items) { FillItems(cbxHistFile, Items); }

void TfrmMain::SelectHistFile(int32_t Index) { cbxHistFile->setCurrentIndex(Index); }

void TfrmMain::SetBetSystemItems(const QStringList &Items) { FillItems(cbxBetSystem, Items); }

void TfrmMain::SetPaymentTypeItems(const QStringList &Items) { FillItems(cbxPaymentType, Items); }

bool TfrmMain::IsBetSystemItem(const QString &Name) const {
  for (int i = 0; i < cbxBetSystem->count(); ++i)
    if (cbxBetSystem->itemText(i) == Name) return true;
  return false;
}

// The previews of "Visual Settings" follow the controls they show; these are the
// points where a settings file has set them all. The close frees them.
void TfrmMain::RedrawHistoryPicker() {
  if (FPreviews) FPreviews->RedrawHistoryPicker();
}
void TfrmMain::RedrawForecastTable() {
  if (FPreviews) FPreviews->RedrawForecastTable();
}

// The history manager's list; listing also creates the history folder on the first start.
void TfrmMain::btnHistReloadClick() { pageHistoryManager->btnHistReloadClick(); }

// --- Window positions.

TWndPlacement TfrmMain::MainWndPlacement() const {
  return ReadWndPlacement(*this, FMaximizedBeforeMinimized);
}

void TfrmMain::SetMainWndMaximized() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  FMaximizedBeforeMinimized = true;
}

void TfrmMain::SetMainWndBounds(const TWndBounds &Bounds) { ApplyWndBounds(*this, Bounds); }

bool TfrmMain::PlayWndPlacement(TWndPlacement &Placement) const {
  if (!FTableFinderForm) return false;
  Placement = ReadWndPlacement(*FTableFinderForm, false);
  return true;
}

void TfrmMain::SetPlayWndBounds(const TWndBounds &Bounds) {
  if (FTableFinderForm) ApplyWndBounds(*FTableFinderForm, Bounds);
}

QList<QRect> TfrmMain::AvailableScreens() const { return AvailableScreenAreas(); }

void TfrmMain::changeEvent(QEvent *Event) {
  if (Event->type() == QEvent::WindowStateChange && !windowState().testFlag(Qt::WindowMinimized))
    FMaximizedBeforeMinimized = windowState().testFlag(Qt::WindowMaximized);
  QMainWindow::changeEvent(Event);
}

// --- Dialogs.

bool TfrmMain::ExecuteFileDialog(const TFileDialogOptions &Dialog, QString &FileName) {
  return ::ExecuteFileDialog(this, Dialog, FileName);
}

void TfrmMain::ShowWarning(const QString &Text) {
  ShowDialog(mtWarning, Text, ErrorDialogPos(frameGeometry()), 0);
}

namespace {

// The size the message box of MessageDlgPos takes for Text.
QSize MessageBoxSize(TMsgDlgType Type, const QString &Text, QWidget *Owner) {
  QMessageBox box(Type == mtWarning       ? QMessageBox::Warning
                  : Type == mtInformation ? QMessageBox::Information
                                          : QMessageBox::Critical,
                  QString(), QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QMessageBox::Ok, Owner);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  box.setFont(font);
  box.ensurePolished();
  return box.sizeHint();
}

}  // namespace

void TfrmMain::ShowDialog(TMsgDlgType Type, const QString &Text, QPoint TopLeft, int32_t HelpContext) {
  const QPoint pos =
      FitDialogPos(TopLeft, MessageBoxSize(Type, Text, this), frameGeometry(), AvailableScreenAreas());
  MessageDlgPos(this, Type, Text, pos, HelpContext);
}

QRect TfrmMain::ScreenArea() const { return OwnerScreenArea(frameGeometry(), AvailableScreenAreas()); }

// --- Close.

void TfrmMain::closeEvent(QCloseEvent *Event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    Event->ignore();
    return;
  }
  FormClose();
  Event->accept();
}

void TfrmMain::FormCloseQuery(bool &CanClose) {
  FCloseErrorShown = false;
  if (FTableFinderForm) {
    ShowDialog(mtWarning, untStrings::rsCannotCloseWhilePlaying, ErrorDialogPos(frameGeometry()), 0);
    CanClose = false;
  } else if (FSimulator && FSimulator->isVisible() && !FSimulator->close()) {
    // The simulator's run is stopping: it closes itself about a second later,
    // and this close comes again then.
    FCloseAfterSimulator = true;
    CanClose = false;
  }
  // Saved on every request, also a refused one. A data file that cannot be
  // written must not make the window impossible to close.
  if (!FProjFile) return;
  try {
    FProjFile->MainWndStateSave();
  } catch (...) {
    ShowCloseError(std::current_exception());
  }
}

void TfrmMain::FormClose() {
  FClosed = true;
  FCloseAfterSimulator = false;
  if (FTableFinderForm) {
    delete FTableFinderForm.data();
    FTableFinderForm = nullptr;
  }
  delete FPreviews;
  FPreviews = nullptr;
  if (FProjFile) {
    try {
      FProjFile->Close();
    } catch (...) {
      ShowCloseError(std::current_exception());
    }
    FProjFile.reset();
  }
  FreeBetSystem();
  // The program ends with this window, whatever other windows still show.
  if (TRovantaApplication *app = TRovantaApplication::Instance(); app && app->MainLoopRunning()) app->quit();
}

void TfrmMain::ShowCloseError(std::exception_ptr Error) {
  if (FCloseErrorShown) return;
  FCloseErrorShown = true;
  ShowDialog(mtError, ExceptionMessage(Error), ErrorDialogPos(frameGeometry()), 0);
}

// --- Dependent limits and the protection text.

void TfrmMain::HistSpinsRealChange() {
  const int32_t real = HistSpinsReal->Value();
  HistSpinsVirtual->SetMinValue(std::max(0, HistSpinsTotal->MinValue() - real));
  HistSpinsVirtual->SetMaxValue(HistSpinsTotal->MaxValue() - real);
  HistSpinsTotal->SetValue(HistSpinsVirtual->Value() + real);
}

void TfrmMain::HistSpinsVirtualChange() {
  const int32_t virt = HistSpinsVirtual->Value();
  HistSpinsReal->SetMinValue(std::max(0, HistSpinsTotal->MinValue() - virt));
  HistSpinsReal->SetMaxValue(HistSpinsTotal->MaxValue() - virt);
  HistSpinsTotal->SetValue(virt + HistSpinsReal->Value());
}

void TfrmMain::trcProtectionChange() { edtProtection->setText(ProtectionText(trcProtection->value())); }

void TfrmMain::InitSpinControls() {
  HistSpinsRealChange();
  HistSpinsVirtualChange();
  trcProtectionChange();
}

// --- Records.

TPlaySettings TfrmMain::GetPlaySettings() const {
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

TVisualSettings TfrmMain::GetVisualSettings() const {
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

TTestSettings TfrmMain::GetTestSettings() const {
  TTestSettings ts;
  ts.SeriesLength = edtSpinsInTest->Value();
  ts.PaymentType = cbxPaymentType->currentText();
  ts.BetSystem = cbxBetSystem->currentText();
  return ts;
}

void TfrmMain::SetTestSettings(const TTestSettings &ts) {
  edtSpinsInTest->SetValue(ts.SeriesLength);
  SelectByText(cbxPaymentType, ts.PaymentType);
  if (FSimulatorShowing) return;
  FSelectingBetSystem = true;
  FSelectError = nullptr;
  SelectByText(cbxBetSystem, ts.BetSystem);
  FSelectingBetSystem = false;
  if (std::exception_ptr error = std::exchange(FSelectError, nullptr)) std::rethrow_exception(error);
}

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

TTestSettingsView TfrmMain::TestSettingsView() const {
  TTestSettingsView view;
  view.SpinsInTest = edtSpinsInTest->Value();
  view.SpinsInTestCaption = lblSpinsInTest->text();
  view.BetSystem = cbxBetSystem->currentText();
  view.BetSystemCaption = lblBetSystem->text();
  for (int i = 0; i < cbxPaymentType->count(); ++i) view.PaymentTypes << cbxPaymentType->itemText(i);
  view.PaymentTypeIndex = cbxPaymentType->currentIndex();
  return view;
}

// --- Bet systems.

TBSConnectSettings TfrmMain::GetConnectSettings() {
  return {pnlBetSystemPars->Body(), FRunTimeContainer, &bsSkin};
}

void TfrmMain::LoadBetSystem(const QString &ABetSys) {
  const QString message = FLoader.LoadBetSystem(ABetSys, GetConnectSettings());
  if (!message.isEmpty()) ShowDialog(mtError, message, ErrorDialogPos(frameGeometry()), 0);
}

void TfrmMain::FreeBetSystem() { FLoader.FreeBetSystem(); }

void TfrmMain::cbxBetSystemChange() {
  // A plug-in's exception must not unwind through the list's signal; it goes to
  // whoever made the selection: the settings being set, or the user.
  try {
    LoadBetSystem(cbxBetSystem->currentText());
  } catch (...) {
    if (FSelectingBetSystem)
      FSelectError = std::current_exception();
    else
      ShowException(std::current_exception());
  }
}

void TfrmMain::SetSimulatorShowing(bool Showing) {
  FSimulatorShowing = Showing;
  cbxBetSystem->setEnabled(!Showing);
}

void TfrmMain::SetSimulatorForm(TfrmSimulator *Form) {
  if (FSimulator) disconnect(FSimulator, nullptr, this, nullptr);
  FSimulator = Form;
  SetRunTimeContainer(Form ? Form->pnlBetSystemPars->Body() : nullptr);
  if (Form) connect(Form, &TfrmSimulator::Closed, this, &TfrmMain::SimulatorClosed);
}

// --- Run state.

void TfrmMain::SetState(TState st) {
  struct TButtonState {
    const QString &Caption;
    int Image;
    bool Enabled;
  };
  auto apply = [this](QPushButton *Button, const TButtonState &State) {
    Button->setText(State.Caption);
    SetButtonImage(Button, State.Image);
    Button->setEnabled(State.Enabled);
  };
  switch (st) {
    case stStopped:
      apply(btnStartPlay, {untStrings::rsStartPlay, imgStartPlay, true});
      apply(btnStartTest, {untStrings::rsStartTest, imgStartTest, true});
      break;
    case stPlaying:
      apply(btnStartPlay, {untStrings::rsStopPlay, imgStopPlay, true});
      apply(btnStartTest, {untStrings::rsStartTest, imgStartTest, false});
      break;
    case stTesting:
      apply(btnStartPlay, {untStrings::rsStartPlay, imgStartPlay, false});
      apply(btnStartTest, {untStrings::rsStopTest, imgStopTest, true});
      break;
    default:
      break;
  }
}

// --- Test.

void TfrmMain::btnStartTestClick() {
  if (FSimulator && FSimulator->isVisible()) {
    // During a run the simulator stops it first and closes a second later; its
    // close brings the stopped state back here.
    FSimulator->close();
    return;
  }
  if (BetSystem()) {
    if (!FSimulator) return;
    SetState(stTesting);
    SetSimulatorShowing(true);
    FSimulator->show();
    FSimulator->setWindowState((FSimulator->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    FSimulator->UpdateView();
    return;
  }
  ShowDialog(mtInformation, untStrings::rsSelectBetSystem, InfoDialogPos(frameGeometry()), -1);
}

void TfrmMain::SimulatorClosed() {
  SetSimulatorShowing(false);
  SetState(stStopped);
  // The close that waited for the simulator frees the bet system: never inside
  // a dialog of the bet system's own frame.
  if (std::exchange(FCloseAfterSimulator, false))
    QTimer::singleShot(0, this, [this] {
      RunWhenNoModalDialog(this, [this] {
        if (!FClosed) close();
      });
    });
}

// --- Play.

TfrmTableFinder *TfrmMain::PlayWindow() const {
  return qobject_cast<TfrmTableFinder *>(FTableFinderForm.data());
}

void TfrmMain::btnStartPlayClick() {
  if (FTableFinderForm)
    StopPlayMode();
  else
    StartPlayMode();
}

void TfrmMain::StopPlay() {
  if (FTableFinderForm) StopPlayMode();
}

void TfrmMain::StartPlayMode() {
  SetState(stPlaying);
  // The play window shows as soon as it exists; its life is this window's.
  auto *form = new TfrmTableFinder(this);
  FTableFinderForm = form;
  if (FProjFile) FProjFile->PlayModeWndStateLoad();
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
  // The window may be released inside Run (a stop from one of its yields).
  const QPointer<TfrmTableFinder> guard = form;
  form->frameTableFinder1->SetVisualSettings(GetVisualSettings());
  if (guard) guard->frameTableFinder1->Run(GetPlaySettings());
}

void TfrmMain::StopPlayMode() {
  const QPointer<TfrmTableFinder> form = PlayWindow();
  // A stop under way, or its question open: this request adds nothing.
  if (!form || form->IsStopping() || FAskingStopPlay) return;
  TZelkorCalc *engine = form->frameTableFinder1->ZelkorCalc();
  if (engine && engine->IsRunning()) {
    FAskingStopPlay = true;
    const bool yes = MessageBoxYesNo(form, untStrings::rsStopPlayQuestion, untStrings::rsConfirmation);
    FAskingStopPlay = false;
    if (!yes || !form || form->IsStopping()) return;
    engine = form->frameTableFinder1->ZelkorCalc();
  }
  if (engine) engine->SetIsRunning(false);
  // The place is saved unless the window is minimized (the store checks). A data
  // file that cannot be written must not keep play from stopping.
  if (FProjFile) {
    try {
      FProjFile->PlayModeWndStateSave();
    } catch (...) {
      ShowException(std::current_exception());
    }
  }
  btnStartPlay->setEnabled(false);
  btnStartTest->setEnabled(false);
  form->ReleaseWhenIdle([this] { PlayWindowReleased(); });
}

// The play window is gone: nothing of play is on the stack any more.
void TfrmMain::PlayWindowReleased() {
  FTableFinderForm = nullptr;
  SetState(stStopped);
  UpdateHistoryFileList();
  // Hidden and shown again, in its state before play.
  hide();
  ShowMainForm();
}

void TfrmMain::UpdateHistoryFileList() {
  if (!FProjFile) return;
  const QString choice = cbxHistFile->currentText();
  FProjFile->ReloadHistoryFilesList();
  QStringList items;
  for (int i = 0; i < cbxHistFile->count(); ++i) items << cbxHistFile->itemText(i);
  cbxHistFile->setCurrentIndex(HistorySourceIndexAfterRefill(items, choice));
}

void TfrmMain::ShowMainForm() {
  Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
  if (FMaximizedBeforeMinimized) state |= Qt::WindowMaximized;
  setWindowState(state);
  show();
  raise();
  activateWindow();
}

// --- Menu and toolbar.

void TfrmMain::actOpenExecute() {
  if (!FProjFile) return;
  QString fileName;
  if (ExecuteFileDialog(dlgOpenOptions(), fileName)) FProjFile->OpenAs(fileName);
}

void TfrmMain::actSaveExecute() {
  if (FProjFile) FProjFile->Save();
}

void TfrmMain::actSaveAsExecute() {
  if (FProjFile) FProjFile->SaveAs(QString());
}

void TfrmMain::aDefaultSettingsExecute() {
  if (FProjFile) FProjFile->DefaultSettings();
}

void TfrmMain::Exit1Click() { close(); }

void TfrmMain::ResponsibleGambling1Click() {
  if (FRespGambling && FRespGambling->ShowModal(ScreenArea()) != TfrmRespGambling::mrOk) close();
}

void TfrmMain::actHelpExecute() {
  if (TRovantaApplication *app = TRovantaApplication::Instance())
    app->HelpCommand(HelpCommands::HELP_CONTENTS, ContentsHelpData);
}

void TfrmMain::About1Click() {
  if (FAbout) FAbout->ShowModal(ScreenArea());
}

// --- Help.

bool TfrmMain::AppHelp(quint16 Command, qintptr Data, bool &CallHelp) {
  CallHelp = false;
  const TRovantaApplication *app = TRovantaApplication::Instance();
  const QString hf = app ? app->HelpFile() : QString();
  const HelpCommands::THelpTarget target = HelpCommands::TargetFor(Command, Data, hf);
  if (target.Target) HelpCommands::ShellOpen(*target.Target);
  return target.Handled;
}

void TfrmMain::UpdateHelpEnabled() {
  const TRovantaApplication *app = TRovantaApplication::Instance();
  actHelp->setEnabled(app && !app->HelpFile().isEmpty());
}
