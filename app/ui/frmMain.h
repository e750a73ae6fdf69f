#pragma once

#include <QMainWindow>
#include <QPointer>
#include <exception>
#include <memory>

#include "BetSystemLoader.h"
#include "ProjFile.h"
#include "SettingsRecords.h"
#include "SettingsSource.h"
#include "Skin.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class TGroupPanel;
class TNumEdit;
class TRadioGroup;
class TSettingsPreviews;

// The main window. Its settings pages are the only store of the current settings:
// the get operations build the records from the controls, the set operations put
// records into them as if the user had changed each control, so that the change
// events (dependent limits, the protection text, loading a bet system) follow.
// It also holds the one loaded bet system.
class TfrmMain : public QMainWindow, public ISettingsSource, public IProjFileHost {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget *Parent = nullptr);
  // Unloads the bet system before the panels that hold its frame go.
  ~TfrmMain() override;

  // --- The settings store. Creates it (restoring the window's position and
  // filling the lists), then opens the start-up settings file: the first
  // argument, else the last file used, else the defaults. When that fails it
  // throws std::runtime_error("An unknown error occurred"); the store's
  // StartupError then tells why.
  void CreateProjFile();
  void CreateProjFile(const QStringList &Arguments);
  TProjFile *ProjFile() const { return FProjFile.get(); }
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
  // does not keep the window open.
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

  // --- Controls.
  QTabWidget *bsPages;
  QWidget *pageGeneralSettings;
  QWidget *pageBetSystem;
  QWidget *pageVisualSettings;

  QScrollArea *sbGeneralSettings;
  TGroupPanel *pnlVirtTablesGeneration;
  TNumEdit *TablesCnt;
  QLabel *TablesCntLabel;
  TNumEdit *HistSpinsVirtual;
  QLabel *HistSpinsVirtualLabel;
  TNumEdit *HistSpinsReal;
  QLabel *HistSpinsRealLabel;
  TNumEdit *HistSpinsTotal;
  QLabel *HistSpinsTotalLabel;
  QComboBox *cbxHistFile;
  QPushButton *btnHistFile;
  QLabel *lblHistFile;

  TGroupPanel *pnlAntiAdaptive;
  QSlider *trcProtection;
  QLineEdit *edtProtection;
  QLabel *lblProtection;
  QCheckBox *cbxAdditionalProtect;
  QLabel *lblAdditionalProtect;

  TGroupPanel *pnlForecastPars;
  TNumEdit *edtForecastTablesCnt;
  QLabel *lblForecastTablesCnt;
  TNumEdit *edtForecastCellsCnt;
  QLabel *lblForecastCellsCnt;
  TRadioGroup *rgrSorting;

  TGroupPanel *pnlTesting;
  TNumEdit *edtSpinsInTest;
  QLabel *lblSpinsInTest;
  QComboBox *cbxPaymentType;
  QLabel *lblPaymentType;
  QComboBox *cbxBetSystem;
  QLabel *lblBetSystem;
  TGroupPanel *pnlBetSystemPars;

  QTabWidget *pagesVisualSettings;
  QWidget *pageHistiryPicker;
  QSplitter *splHistoryPicker;
  QWidget *pnlHPPreview;
  QWidget *pnlHPSettings;
  TRadioGroup *cbxHPDirection;
  TNumEdit *edtHPCellWidth;
  QLabel *lblHPCellWidth;
  TNumEdit *edtHPCellHeight;
  QLabel *lblHPCellHeight;
  TNumEdit *edtHPMargins;
  QLabel *lblHPMargins;
  QWidget *pageForecastTable;
  QSplitter *splForecastTable;
  QWidget *pnlFTPreview;
  QWidget *pnlFTSettings;
  QComboBox *cbxFTStyle;
  QLabel *lblFTStyle;
  TNumEdit *edtFTForecastFontSize;
  QLabel *lblFTForecastFontSize;
  TNumEdit *edtFTRowHeight;
  QLabel *lblFTRowHeight;

 protected:
  void closeEvent(QCloseEvent *Event) override;
  void changeEvent(QEvent *Event) override;

 private:
  void BuildGeneralPage();
  void BuildTestPage();
  void BuildVisualPage();
  void InitSpinControls();
  // Shows an exception that a bet system raised on the user's pick.
  void ShowBetSystemException(std::exception_ptr Error);
  // The first data-file error of a close is shown; the rest of that close is quiet.
  void ShowCloseError(std::exception_ptr Error);

  TBetSystemLoader FLoader;
  QWidget *FRunTimeContainer = nullptr;
  bool FSimulatorShowing = false;
  // Set while SetTestSettings selects a bet system; an exception of that load is
  // kept here and rethrown to SetTestSettings' caller.
  bool FSelectingBetSystem = false;
  std::exception_ptr FSelectError;

  std::unique_ptr<TProjFile> FProjFile;
  QPointer<QWidget> FTableFinderForm;
  // Tracked apart from the window state, which a minimized window may not keep.
  bool FMaximizedBeforeMinimized = false;
  bool FCloseErrorShown = false;
  TSettingsPreviews *FPreviews = nullptr;
};
