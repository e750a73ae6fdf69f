#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QtGlobal>
#include <exception>
#include <memory>

#include "BetSystemLoader.h"
#include "MessageDialog.h"
#include "PlayStop.h"
#include "ProjFile.h"
#include "SettingsRecords.h"
#include "SettingsSource.h"
#include "Skin.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QFrame;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolBar;
class TfrmAbout;
class TfrmRespGambling;
class TfrmSimulator;
class TfrmTableFinder;
class TGroupPanel;
class TNumEdit;
class TRadioGroup;
class TSettingsPreviews;
class THistoryManagerPage;
class TfrmHistoryPreview;

// The run state that the two buttons show. No field keeps it: the play window's
// existence and the simulator window's visibility are the real mode.
enum TState : int32_t { stStopped = 0, stPlaying = 1, stTesting = 2 };

// The main window: closing it ends the program. Its settings pages are the only
// store of the current settings: the get operations build the records from the
// controls, the set operations put records into them as if the user had changed
// each control, so that the change events (dependent limits, the protection text,
// loading a bet system) follow. It holds the one loaded bet system, starts and
// stops play and test, and answers the program's help requests.
//
// Its handlers catch what they raise at their boundary and hand it to the error
// display (ExceptionDisplay.h); the operations themselves let errors pass, so
// that callers and tests see them.
class TfrmMain : public QMainWindow, public ISettingsSource, public IProjFileHost, public ITableFinderHost {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget *Parent = nullptr);
  // Unloads the bet system before the panels that hold its frame go.
  ~TfrmMain() override;

  // --- The other windows that this one shows, created at start-up after it.
  // Without them their commands do nothing (tests of this window alone).
  void SetRespGamblingForm(TfrmRespGambling *Form) { FRespGambling = Form; }
  void SetAboutForm(TfrmAbout *Form) { FAbout = Form; }
  // The simulator window; its "Bet System Settings" panel becomes the parent of
  // bet systems' run-time frames.
  void SetSimulatorForm(TfrmSimulator *Form);

  // --- The settings store. Creates it (restoring the window's position and
  // filling the lists), then opens the start-up settings file: the first
  // argument, else the last file used, else the defaults. When that fails it
  // throws std::runtime_error("An unknown error occurred"); the store's
  // StartupError then tells why. Otherwise the responsible-gambling window asks
  // for consent; without it the window closes (the close handling runs).
  void CreateProjFile();
  void CreateProjFile(const QStringList &Arguments);
  TProjFile *ProjFile() const { return FProjFile.get(); }
  // After a failed start-up: the store goes without recording a settings file,
  // so the next start uses the defaults.
  void DiscardProjFile();
  // The close has gone ahead (FormClose ran).
  bool IsClosed() const { return FClosed; }

  // --- Run state, play and test.
  // Caption, image and enabled state of both buttons; any other value changes nothing.
  void SetState(TState st);
  // Starts play: the play window, its saved place, this window minimized, the
  // display and play settings handed over; returns when the first search ends.
  // With a play window it stops play: while the engine runs it asks first (Yes
  // and No, parented to the play window); the engine stops, the play window's
  // place is saved unless it is minimized, and the window is released once no
  // engine call is on the stack - its unsaved-spins question first. Until then
  // the play window stays recorded, both buttons are disabled and a close gets
  // the play-mode warning; then the stopped state comes back, the history
  // sources are listed again and this window shows as it was before play.
  void btnStartPlayClick();
  // Opens the simulator with a loaded bet system, or asks it to close.
  void btnStartTestClick();
  // Restores (normal or maximized, as before it was minimized), raises and
  // activates the window.
  void ShowMainForm() override;
  // What the play window's close asks for: "Stop Play" while play runs.
  void StopPlay() override;

  // --- Menu and toolbar commands. Errors pass to the caller; the menu's own
  // connections show them.
  void actOpenExecute();
  void actSaveExecute();
  void actSaveAsExecute();
  void aDefaultSettingsExecute();
  void Exit1Click();
  void ResponsibleGambling1Click();
  void actHelpExecute();
  void About1Click();

  // --- Help: the application's one help handler (installed by the window's
  // creation). Builds the target from the application's help file and the
  // request and opens it; CallHelp is always set to false. An unlisted command
  // opens nothing and returns false. A target that cannot be opened raises
  // HelpCommands::EHelpOpenError.
  bool AppHelp(quint16 Command, qintptr Data, bool &CallHelp);

  // The index in iml of the picture an action or button shows; -1 for none.
  static int ImageIndex(const QObject *Object);
  // The title for the current settings file; empty means the defaults.
  void ShowSettingsFileName(const QString &FileName) override;

  // --- Settings records.
  TPlaySettings GetPlaySettings() const override;
  void SetPlaySettings(const TPlaySettings &ps) override;
  TVisualSettings GetVisualSettings() const override;
  void SetVisualSettins(const TVisualSettings &vs) override;
  TTestSettings GetTestSettings() const override;
  // Selecting another bet system by name loads it before this returns; an
  // exception from that plug-in passes to the caller after the selection is made.
  void SetTestSettings(const TTestSettings &ts) override;
  QList<TParamGroup> ForecastParams() const override;
  TTestSettingsView TestSettingsView() const override;

  // --- Change handlers that code also calls.
  void HistSpinsRealChange();
  void HistSpinsVirtualChange();
  void trcProtectionChange();

  // --- Bet systems.
  TCustomBetSystem *BetSystem() const override { return FLoader.BetSystem(); }
  bool BetSystemLibraryLoaded() const { return FLoader.LibraryLoaded(); }
  // Unloads the current bet system and loads ABetSys; a refusal is shown as a message.
  void LoadBetSystem(const QString &ABetSys);
  void FreeBetSystem();
  TBSConnectSettings GetConnectSettings();
  void cbxBetSystemChange();
  // The simulator window's "Bet System Settings" panel, parent of run-time frames.
  void SetRunTimeContainer(QWidget *Container) { FRunTimeContainer = Container; }
  // While the simulator window shows, the bet system that its runs call must stay:
  // the choice is disabled and settings files do not change it.
  void SetSimulatorShowing(bool Showing);
  bool SimulatorShowing() const override { return FSimulatorShowing; }
  bool IsBetSystemItem(const QString &Name) const override;

  // --- The play window while play mode runs, else null. Play start records it
  // here right after creating it and clears it before freeing it.
  QWidget *TableFinderForm() const { return FTableFinderForm; }
  void SetTableFinderForm(QWidget *Form) { FTableFinderForm = Form; }

  // --- Close: a request saves the window's position (and is refused while play
  // mode runs); the close itself records the settings file and unloads the bet
  // system. A data file that cannot be written is reported once per close and
  // does not keep the window open. An open simulator window is asked to close
  // first; while its run is still stopping the close is refused and repeated
  // once the simulator has closed, so that the bet system frees its run-time
  // frame before it is unloaded.
  void FormCloseQuery(bool &CanClose);
  void FormClose();

  // --- What the settings store asks of the window.
  // The live previews of "Visual Settings" (their own class, created with the window).
  void RedrawHistoryPicker() override;
  void RedrawForecastTable() override;
  TSettingsPreviews *Previews() const { return FPreviews; }
  void SetHistFileItems(const QStringList &Items) override;
  void SelectHistFile(int32_t Index) override;
  void SetBetSystemItems(const QStringList &Items) override;
  void SetPaymentTypeItems(const QStringList &Items) override;
  void btnHistReloadClick() override;
  TWndPlacement MainWndPlacement() const override;
  void SetMainWndMaximized() override;
  void SetMainWndBounds(const TWndBounds &Bounds) override;
  bool PlayWndPlacement(TWndPlacement &Placement) const override;
  void SetPlayWndBounds(const TWndBounds &Bounds) override;
  QList<QRect> AvailableScreens() const override;
  bool ExecuteFileDialog(const TFileDialogOptions &Dialog, QString &FileName) override;
  void ShowWarning(const QString &Text) override;

  // The program's look, lent to bet systems.
  TSkin bsSkin;

  // The pictures of the menu, the toolbar and the two buttons, by index: 0 "Start
  // Test", 1 "Stop Test", 2 "Start Play", 3 "Stop Play", 5 open, 6 save, 7 help
  // contents.
  QList<QIcon> iml;

  // Refills the history-source list after play; the user's choice survives.
  void UpdateHistoryFileList();

 protected:
  void closeEvent(QCloseEvent *Event) override;
  void changeEvent(QEvent *Event) override;

 private:
  void FormCreate();
  void BuildImageList();
  void BuildActions();
  void BuildBottomPanel();
  void BuildGeneralPage();
  void BuildTestPage();
  void BuildVisualPage();
  void InitSpinControls();
  // The first data-file error of a close is shown; the rest of that close is quiet.
  void ShowCloseError(std::exception_ptr Error);
  // Every dialog of this window: placed as asked, but moved onto the window's
  // screen if it would fall off every screen.
  void ShowDialog(TMsgDlgType Type, const QString &Text, QPoint TopLeft, int32_t HelpContext);
  // The available area of the screen that shows (or will show) this window.
  QRect ScreenArea() const;
  void SetButtonImage(QPushButton *Button, int Index);
  // Closes the window as a request to end the program (the responsible-gambling
  // window declined): only play mode may refuse it; questions on the way may
  // offer to save but not to stay.
  void EndProgram();
  void SimulatorClosed();
  // The play window when it is a real one (tests may record a stand-in).
  TfrmTableFinder *PlayWindow() const;
  void StartPlayMode();
  void StopPlayMode();
  void PlayWindowReleased();
  void UpdateHelpEnabled();

  TBetSystemLoader FLoader;
  QWidget *FRunTimeContainer = nullptr;
  bool FSimulatorShowing = false;
  // Set while SetTestSettings selects a bet system; an exception of that load is
  // kept here and rethrown to SetTestSettings' caller.
  bool FSelectingBetSystem = false;
  std::exception_ptr FSelectError;

  std::unique_ptr<TProjFile> FProjFile;
  QPointer<QWidget> FTableFinderForm;
  TfrmRespGambling *FRespGambling = nullptr;
  TfrmAbout *FAbout = nullptr;
  QPointer<TfrmSimulator> FSimulator;
  // A close was refused while the simulator's run was stopping; it is repeated
  // when the simulator has closed.
  bool FCloseAfterSimulator = false;
  bool FClosed = false;
  // The close under way ends the program (EndProgram).
  bool FEnding = false;
  // The play-stop question is open.
  bool FAskingStopPlay = false;
  int FHelpHandlerId = 0;
  // Tracked apart from the window state, which a minimized window may not keep.
  bool FMaximizedBeforeMinimized = false;
  bool FCloseErrorShown = false;
  TSettingsPreviews *FPreviews = nullptr;

  // --- Controls. Tests reach them by their object names (the same as here).
  // Menu, toolbar, actions.
  QMenuBar *bsMainMenuBar;
  QMenu *mnuFile;
  QMenu *mnuHelp;
  QToolBar *ToolBar;
  QAction *actOpen;
  QAction *actSave;
  QAction *actSaveAs;
  QAction *aDefaultSettings;
  QAction *Exit1;
  QAction *ResponsibleGambling1;
  QAction *actHelp;
  QAction *About1;

  // The bottom panel with the two buttons.
  QFrame *bsSkinPanel1;
  QPushButton *btnStartPlay;
  QPushButton *btnStartTest;

  // The pages.
  QTabWidget *bsPages;
  THistoryManagerPage *pageHistoryManager = nullptr;
  // Shows the spins of the chosen history source; owned by this window.
  TfrmHistoryPreview *frmHistoryPreview = nullptr;

  // "General Settings".
  QWidget *pageGeneralSettings;
  TNumEdit *TablesCnt;
  TNumEdit *HistSpinsVirtual;
  TNumEdit *HistSpinsReal;
  TNumEdit *HistSpinsTotal;
  QComboBox *cbxHistFile;
  QSlider *trcProtection;
  QLineEdit *edtProtection;
  TNumEdit *edtForecastTablesCnt;
  TNumEdit *edtForecastCellsCnt;
  TRadioGroup *rgrSorting;

  // "Test Settings".
  TGroupPanel *pnlTesting;
  TNumEdit *edtSpinsInTest;
  QComboBox *cbxPaymentType;
  QLabel *lblPaymentType;
  QComboBox *cbxBetSystem;
  TGroupPanel *pnlBetSystemPars;

  // "Visual Settings".
  QTabWidget *pagesVisualSettings;
  QWidget *pageHistiryPicker;
  QWidget *pnlHPPreview;
  TRadioGroup *cbxHPDirection;
  QWidget *pnlFTPreview;
  QComboBox *cbxFTStyle;

  // --- Controls that only the window's own files reach.
  // "General Settings".
  QScrollArea *sbGeneralSettings;
  TGroupPanel *pnlVirtTablesGeneration;
  QLabel *TablesCntLabel;
  QLabel *HistSpinsVirtualLabel;
  QLabel *HistSpinsRealLabel;
  QLabel *HistSpinsTotalLabel;
  QPushButton *btnHistFile;
  QLabel *lblHistFile;
  TGroupPanel *pnlAntiAdaptive;
  QLabel *lblProtection;
  QCheckBox *cbxAdditionalProtect;
  QLabel *lblAdditionalProtect;
  TGroupPanel *pnlForecastPars;
  QLabel *lblForecastTablesCnt;
  QLabel *lblForecastCellsCnt;

  // "Test Settings".
  QWidget *pageBetSystem;
  QLabel *lblSpinsInTest;
  QLabel *lblBetSystem;

  // "Visual Settings".
  QWidget *pageVisualSettings;
  QSplitter *splHistoryPicker;
  QWidget *pnlHPSettings;
  TNumEdit *edtHPCellWidth;
  QLabel *lblHPCellWidth;
  TNumEdit *edtHPCellHeight;
  QLabel *lblHPCellHeight;
  TNumEdit *edtHPMargins;
  QLabel *lblHPMargins;
  QWidget *pageForecastTable;
  QSplitter *splForecastTable;
  QWidget *pnlFTSettings;
  QLabel *lblFTStyle;
  TNumEdit *edtFTForecastFontSize;
  QLabel *lblFTForecastFontSize;
  TNumEdit *edtFTRowHeight;
  QLabel *lblFTRowHeight;
};
