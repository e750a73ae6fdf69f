#pragma once

#include <QMainWindow>
#include <exception>

#include "BetSystemLoader.h"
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

// The main window. Its settings pages are the only store of the current settings:
// the get operations build the records from the controls, the set operations put
// records into them as if the user had changed each control, so that the change
// events (dependent limits, the protection text, loading a bet system) follow.
// It also holds the one loaded bet system.
class TfrmMain : public QMainWindow, public ISettingsSource {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget *Parent = nullptr);
  // Unloads the bet system before the panels that hold its frame go.
  ~TfrmMain() override;

  // --- Start-up of the settings store's lists, run here until the store does it:
  // the history sources (the first selected), the bet systems, the two payment
  // types, then the default records through the set operations and the title
  // without a settings file.
  void CreateProjFile();
  // The history-source choice gets its two items, nothing selected.
  void ReloadHistoryFilesList();
  // The bet-system choice gets one item per plug-in file, nothing selected.
  void LoadBetSystemsList();
  // The title for the current settings file; empty means the defaults.
  void ShowSettingsFileName(const QString &FileName);

  // --- Settings records.
  TPlaySettings GetPlaySettings() const override;
  void SetPlaySettings(const TPlaySettings &ps);
  TVisualSettings GetVisualSettings() const;
  void SetVisualSettins(const TVisualSettings &vs);
  TTestSettings GetTestSettings() const override;
  // Selecting another bet system by name loads it before this returns; an
  // exception from that plug-in passes to the caller after the selection is made.
  void SetTestSettings(const TTestSettings &ts);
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
  bool SimulatorShowing() const { return FSimulatorShowing; }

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

 private:
  void BuildGeneralPage();
  void BuildTestPage();
  void BuildVisualPage();
  void InitSpinControls();
  // Shows an exception that a bet system raised on the user's pick.
  void ShowBetSystemException(std::exception_ptr Error);

  TBetSystemLoader FLoader;
  QWidget *FRunTimeContainer = nullptr;
  bool FSimulatorShowing = false;
  // Set while SetTestSettings selects a bet system; an exception of that load is
  // kept here and rethrown to SetTestSettings' caller.
  bool FSelectingBetSystem = false;
  std::exception_ptr FSelectError;
};
