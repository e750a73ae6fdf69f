#pragma once

// The simulator window: the settings of a test, START/STOP, the results grid
// with its pager, the profit-and-loss chart with the statistics line, the
// replays and the export. It owns the current run, receives its engine's
// forecast-ready notifications and is the view the run and the engine draw into.

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DeferredRelease.h"
#include "SettingsSource.h"
#include "SimulationHost.h"
#include "ZelkorView.h"

class QCPGraph;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class TGroupPanel;
class THtmlLabel;
class TMessagePoster;
class TNumEdit;
class TResultsChart;
class TResultsModel;
class TSimulation;

class TfrmSimulator : public QWidget, public ISimulationHost, public IZelkorTestView {
  Q_OBJECT
 public:
  // Settings is the main window (its settings pages and its loaded bet system).
  explicit TfrmSimulator(ISettingsSource &Settings, QWidget *Parent = nullptr);
  ~TfrmSimulator() override;

  TSymulationState State() const { return FState; }
  void SetState(TSymulationState Value) override;
  // Right after the window is shown: the forecast parameters and test settings
  // copied from the main window, and the bet system's run-time frame drawn.
  void UpdateView();
  void FillForecastParams();
  void LoadTestSettings();
  void ShowRNGDescription();
  // Handles the run's forecast-ready notification; ignored when no run exists.
  void WMForecastReady();

  // --- Handlers.
  void btnStartClick();
  void btnRecalcClick();
  void btnDrawRandomClick();
  void btnClearRandomsClick();
  void btnClearManualSeriesClick();
  void btnRNGManualCheckSeriesClick();
  void cbxRNGChange();
  void tmrStopTimer();
  void btnResExportClick();
  void btnResFirstPageClick();
  void btnResPrevPageClick();
  void btnResNextPageClick();
  void btnResLastPageClick();
  void btnResGoToPageClick();

  // --- Results display.
  void InitResultsGrid();
  void ClearResultsGrid();
  void ShowResultsPage();
  int32_t ResTotalPages() const { return FResTotalPages; }
  int32_t RandomGraphCount() const { return int32_t(FRandomGraphs.size()); }
  QCPGraph *RandomGraph(int32_t Index) const { return FRandomGraphs[size_t(Index)]; }
  void ClearRandomGraphs();
  // Brings the labels, the pager text, the statistics line, the grid and the
  // chart up to date now; a run's updates otherwise reach them at the screen's
  // pace, not at every spin.
  void FlushDisplay();

  // --- ISimulationHost.
  void ShowTab(TSimulatorTab Tab) override;
  TTestSettings GetTestSettings() override;
  QString RngText() const override;
  void CheckManualSeries() override;
  QStringList ManualSeriesLines() const override;
  void EnableStopTimer() override;
  void SetTotalSpins(int32_t Count) override;
  void SetStatusInfo(const QString &Html) override;
  void AddPnLPoint(double Value) override;
  int32_t ResCurPage() const override { return FResCurPage; }
  void SetResTotalPages(int32_t Pages) override { FResTotalPages = Pages; }
  void UpdatePager() override;
  void UpdateStats() override;
  void SetResultsRowSpin(int32_t RowN, int32_t SpinID) override;
  void ClearResults() override;
  int32_t AddRandomGraph() override;
  void AddRandomGraphPoint(int32_t Index, double Value) override;
  void SetRandomGraphTitle(int32_t Index, const QString &Title) override;
  IZelkorTestView *EngineView() override { return this; }
  TPlaySettings GetPlaySettings() override;
  // The main window's bet system, but only while it is the one whose run-time
  // frame this window drew: a bet system unloaded or replaced meanwhile is never
  // called.
  TCustomBetSystem *BetSystem() override;

  // --- IZelkorTestView: the search's progress goes into the status line.
  void ShowProgress(int64_t Minutes, int64_t Arrays) override;
  void PostForecastReady() override;

  // --- What tests and the main window reach.
  TSimulation *Simulation() const { return FSimulation.get(); }
  bool NeedClose() const { return FNeedClose; }
  // Calls into the run (or its engine) now on the stack.
  int32_t CallDepth() const { return FRunRelease.Depth(); }
  // The run freed by a close while a call into it was still on the stack; it
  // goes as soon as that call returns.
  bool ReleasePending() const { return FRunRelease.IsPending(); }
  // Where the run's notifications are queued: the window's own event queue
  // unless a test hands in one it pumps itself (null restores the default).
  void SetPoster(TMessagePoster *Poster);
  // Each new run adds the time spent in its engine to *Counter (measurements).
  void SetEngineTimeCounter(std::chrono::steady_clock::duration *Counter) { FEngineTimeCounter = Counter; }
  TResultsModel *ResultsModel() const { return FResultsModel; }
  TResultsChart *Chart() const { return chrtResults; }
  // The body of "Bet System Settings": the parent of the bet system's run-time frame.
  QWidget *RunTimeContainer() const;

 signals:
  // The window closed: the main window returns to its stopped state.
  void Closed();

 protected:
  void showEvent(QShowEvent *Event) override;
  void hideEvent(QHideEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;

 private:
  friend class TRunCall;
  friend class TReplayHold;

  void BuildBottomBar();
  void BuildSettingsPage();
  void BuildResultsPage();
  void BuildChartsPage();
  void FormShow();
  // Fits the generator's description to its text: always when Refit (a new
  // text or width), otherwise only where the text no longer fits.
  void FitRNGDescription(bool Refit);
  bool FormCloseQuery();
  void FormClose();
  void ApplyReplayEnables();
  void ScheduleFlush();
  void PublishGridChanges();
  void ShowError(std::exception_ptr Error);
  // A handler's boundary: what Body throws is shown in this window's error box.
  template <class TBody>
  bool Guarded(TBody &&Body);
  void ShowMessage(int Type, const QString &Text);
  void SetResCurPage(int32_t Page);
  void ReleaseRun();

  ISettingsSource &FSettings;
  std::unique_ptr<TSimulation> FSimulation;
  TSymulationState FState = symNotStarted;
  bool FNeedClose = false;
  int32_t FResCurPage = 1;
  int32_t FResTotalPages = 0;
  std::vector<QCPGraph *> FRandomGraphs;

  // The bet system whose run-time frame this window drew.
  TCustomBetSystem *FDrawnBetSystem = nullptr;
  // Calls into the run on the stack; a close during one frees the run when it returns.
  Rovcore::TDeferredRelease FRunRelease;
  // Replays under way: they hold off the other replays, clearing and export.
  int32_t FReplayHold = 0;

  std::unique_ptr<TMessagePoster> FOwnPoster;
  TMessagePoster *FPoster = nullptr;
  std::chrono::steady_clock::duration *FEngineTimeCounter = nullptr;

  TResultsModel *FResultsModel = nullptr;
  // What the next flush brings to the screen.
  QTimer *FFlushTimer = nullptr;
  int32_t FTotalSpins = 0;
  bool FTotalSpinsDirty = true;
  bool FPagerTextDirty = true;
  bool FStatsDirty = false;
  int32_t FPagerEnablesState = -1;

  // --- Controls. Tests reach them by their object names (the same as here).
  QTabWidget *pages;
  QPushButton *btnStart;
  THtmlLabel *lblStatusInfo;
  QPushButton *btnDrawRandom;
  QPushButton *btnClearRandoms;
  QPushButton *btnRecalc;
  QSplitter *splSettings;
  QTreeWidget *trwFrcPars;
  TGroupPanel *pnlTesting;
  TNumEdit *edtSpinsInTest;
  QLabel *lblSpinsInTest;
  QComboBox *cbxPaymentType;
  QWidget *pnlBetSystem;
  QLineEdit *edtBetSystem;
  QLabel *lblBetSystem;
  QComboBox *cbxRNG;
  THtmlLabel *lblRNGdescr;
  TGroupPanel *pnlRNGpars;
  THtmlLabel *lblRNGNoParameters;
  QWidget *pnlManualSpinsMemo;
  QPlainTextEdit *memManualSpinsMemo;
  QPushButton *btnClearManualSeries;
  QPushButton *btnRNGManualCheckSeries;
  QFrame *pnlResExport;
  QPushButton *btnResExport;
  QFrame *pnlResResults;
  THtmlLabel *lblTotalSpins;
  QPushButton *btnResFirstPage;
  QPushButton *btnResPrevPage;
  QPushButton *btnResNextPage;
  QPushButton *btnResLastPage;
  QPushButton *btnResGoToPage;
  TNumEdit *edtResGotoPage;
  THtmlLabel *lblResTotalPages;
  QTableView *grdRes;
  THtmlLabel *lblStats;
  QTimer *tmrStop;
  // The bet system's run-time frame lives in its body (ContainerRunTime).
  TGroupPanel *pnlBetSystemPars;

  // --- Controls that only the window's own files reach.
  QWidget *pageSettings;
  QWidget *pageResults;
  QWidget *pageCharts;
  QFrame *pnlBott;
  QSplitter *splLeft;
  TGroupPanel *pnlFrcPars;
  QWidget *pnlSpinsInTest;
  QWidget *pnlPaymentType;
  QLabel *lblPaymentType;
  QWidget *pnlRNG;
  QLabel *lblRNG;
  QSplitter *splRNG;
  QFrame *pnlChart;
  TResultsChart *chrtResults;
};
