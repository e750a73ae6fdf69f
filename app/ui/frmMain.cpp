#include "frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <stdexcept>
#include <utility>

#include "DialogFit.h"
#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "FileDialog.h"
#include "HelpCommands.h"
#include "HistoryManagerPage.h"
#include "MainSkin.h"
#include "RovantaApplication.h"
#include "SettingsPreviews.h"
#include "Strings.h"
#include "VersionInfo.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "frmHistoryPreview.h"
#include "frmMainPages.h"
#include "frmRespGambling.h"
#include "frmSimulator.h"
#include "frmTableFinder.h"

namespace {

using namespace frmMainPages;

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
    form->StopEngine();
    delete form;
  }
  FreeBetSystem();
}

void TfrmMain::FormCreate() {
  InitSpinControls();
  SetState(stStopped);
  bsPages->setCurrentWidget(pageGeneralSettings);
  // Typed comment text is not left unsaved without a question.
  pageHistoryManager->GuardLeaving(bsPages);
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
            [this, handler = handler] { GuardedCall([&] { (this->*handler)(); }); });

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
  connect(btnStartPlay, &QPushButton::clicked, this,
          [this] { GuardedCall([this] { btnStartPlayClick(); }); });
  connect(btnStartTest, &QPushButton::clicked, this,
          [this] { GuardedCall([this] { btnStartTestClick(); }); });
}

int TfrmMain::ImageIndex(const QObject *Object) {
  const QVariant index = Object ? Object->property(ImageIndexProperty) : QVariant();
  return index.isValid() ? index.toInt() : -1;
}

void TfrmMain::SetButtonImage(QPushButton *Button, int Index) {
  Button->setProperty(ImageIndexProperty, Index);
  Button->setIcon(iml.value(Index));
}

// --- The settings store and the title.

void TfrmMain::CreateProjFile() { CreateProjFile(QCoreApplication::arguments()); }

void TfrmMain::CreateProjFile(const QStringList &Arguments) {
  FProjFile = std::make_unique<TProjFile>(*this);
  if (!FProjFile->Open(Arguments)) throw std::runtime_error(untStrings::rsUnknownError.toStdString());
  if (FRespGambling && FRespGambling->ShowModal(ScreenArea()) != TfrmRespGambling::mrOk) EndProgram();
}

void TfrmMain::DiscardProjFile() {
  if (!FProjFile) return;
  // The store records its name when it goes; with the empty name that the
  // start-up wrote first there is nothing left to write.
  FProjFile->SetFileName(QString());
  FProjFile.reset();
}

void TfrmMain::ShowSettingsFileName(const QString &FileName) { setWindowTitle(MainTitle(FileName)); }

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

void TfrmMain::EndProgram() {
  FEnding = true;
  close();
  // Refused because play mode runs: the program goes on, and a later close is an
  // ordinary one. A close put off until the simulator has closed still ends it.
  if (!FClosed && !FCloseAfterSimulator) FEnding = false;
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
  } else if (!pageHistoryManager->ConfirmLeave(FEnding ? TLeaving::MustLeave : TLeaving::MayStay)) {
    CanClose = false;
  }
  // Saved on every request, also a refused one. A data file that cannot be
  // written must not make the window impossible to close.
  if (!FProjFile) return;
  GuardedCall([this] { FProjFile->MainWndStateSave(); },
              [this](std::exception_ptr Error) { ShowCloseError(Error); });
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
    GuardedCall([this] { FProjFile->Close(); }, [this](std::exception_ptr Error) { ShowCloseError(Error); });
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

namespace {

// The window system's hints of a hidden window tell the window manager in which
// state to show it. Qt writes them when it changes the window's state, not when
// the window manager does: a window minimized by the program and restored by the
// user through the window manager still asks to start minimized, and shown again
// it would come back minimized. Passing the hidden window through another state
// and back writes them anew; the window manager does not act on a hidden window,
// so nothing shows meanwhile.
void RenewShowState(QWidget &Window) {
  QWindow *handle = Window.windowHandle();
  if (!handle || Window.isVisible()) return;
  const Qt::WindowStates state = Window.windowState() & ~Qt::WindowActive;
  handle->setWindowStates(state ^ Qt::WindowMaximized);
  handle->setWindowStates(state);
}

}  // namespace

void TfrmMain::ShowMainForm() {
  Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
  if (FMaximizedBeforeMinimized) state |= Qt::WindowMaximized;
  setWindowState(state);
  RenewShowState(*this);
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
  if (FRespGambling && FRespGambling->ShowModal(ScreenArea()) != TfrmRespGambling::mrOk) EndProgram();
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
