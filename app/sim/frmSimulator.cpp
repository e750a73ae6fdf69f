#include "frmSimulator.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>

#include "Buttons.h"
#include "CustomBetSystem.h"
#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "FileDialog.h"
#include "GroupPanel.h"
#include "HtmlRender.h"
#include "MessageDialog.h"
#include "ModalWait.h"
#include "PostedMessage.h"
#include "ResultsChart.h"
#include "ResultsExport.h"
#include "ResultsModel.h"
#include "Simulation.h"
#include "SimulatorText.h"
#include "Strings.h"
#include "frmSimulatorPages.h"

namespace {

using namespace frmSimulatorPages;

// Sizes of the window's controls, in pixels.
constexpr int BottomBarHeight = 34;
constexpr int BarButtonWidth = 109;
constexpr int RecalcGap = 20;
constexpr int StopTimerInterval = 1000;  // milliseconds
constexpr int WindowFontSize = 8;        // points
// Labels, pager text, statistics and chart reach the screen at most this often
// during a run (milliseconds): about the pace a person reads them, far below the
// spins' pace.
constexpr int FlushInterval = 40;

// The export's save dialog.
TFileDialogOptions ExportDialogOptions() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Save file");
  options.Filter = QStringLiteral("CSV-files|*.csv");
  options.DefaultExt = QStringLiteral("csv");  // a name typed without extension gets the filter's
  options.Save = true;
  return options;
}

}  // namespace

template <class TBody>
bool TfrmSimulator::Guarded(TBody &&Body) {
  return GuardedCall(std::forward<TBody>(Body), [this](std::exception_ptr Error) { ShowError(Error); });
}

// The run's notifications, queued on the window's event loop. One queued call
// per notification costs about 1.4 microseconds in the event loop (a wake-up and
// a poll of the event dispatcher), as much as all the window's updates of a
// spin together; so one queued call delivers the notifications of up to a few
// milliseconds, in order, each after the call that posted it has returned. The
// run yields to the user interface twice per spin meanwhile, so clicks, timers
// and painting keep their pace.
class TBatchedPoster final : public TMessagePoster {
 public:
  explicit TBatchedPoster(QObject *Receiver) : FQueued(Receiver) {}

  void Post(std::function<void()> Handler) override {
    FPending.push_back(std::move(Handler));
    if (!FDraining && !FDrainQueued) QueueDrain();
  }

 private:
  // After this long the batch gives the event loop a turn of its own.
  static constexpr std::chrono::milliseconds BatchBudget{8};

  void QueueDrain() {
    FDrainQueued = true;
    FQueued.Post([this] { Drain(); });
  }
  void Drain() {
    FDrainQueued = false;
    FDraining = true;
    const auto until = std::chrono::steady_clock::now() + BatchBudget;
    while (!FPending.empty()) {
      auto handler = std::move(FPending.front());
      FPending.pop_front();
      handler();  // the window's handlers show their own errors
      if (std::chrono::steady_clock::now() >= until) break;
    }
    FDraining = false;
    if (!FPending.empty()) QueueDrain();
  }

  TQueuedPoster FQueued;
  std::deque<std::function<void()>> FPending;
  bool FDraining = false;
  bool FDrainQueued = false;
};

// Counts a call into the run (or its engine) for as long as it is on the stack;
// the last one to return frees a run that a close released meanwhile.
class TRunCall {
 public:
  explicit TRunCall(TfrmSimulator &Window) : FCall(Window.FRunRelease) {}

 private:
  const Rovcore::TDeferredRelease::TCall FCall;
};

// Holds off the second replay, clearing the random lines and the export while a
// replay runs; afterwards the state's own enables come back.
class TReplayHold {
 public:
  explicit TReplayHold(TfrmSimulator &Window) : FWindow(Window) {
    ++FWindow.FReplayHold;
    FWindow.ApplyReplayEnables();
  }
  ~TReplayHold() {
    --FWindow.FReplayHold;
    FWindow.ApplyReplayEnables();
    // A close refused during the replay goes ahead through the stop timer, which
    // the replay's own Stop has started (unless an error ended it before).
    if (FWindow.FNeedClose && FWindow.FReplayHold == 0 && !FWindow.tmrStop->isActive())
      FWindow.tmrStop->start();
  }
  TReplayHold(const TReplayHold &) = delete;
  TReplayHold &operator=(const TReplayHold &) = delete;

 private:
  TfrmSimulator &FWindow;
};

TfrmSimulator::TfrmSimulator(ISettingsSource &Settings, QWidget *Parent)
    : QWidget(Parent, Qt::Window), FSettings(Settings) {
  setObjectName(QStringLiteral("frmSimulator"));
  setWindowTitle(QStringLiteral("Rovanta 3 - Simulator"));
  QFont tahoma = font();
  tahoma.setFamily(QStringLiteral("Tahoma"));
  tahoma.setPointSize(WindowFontSize);
  setFont(tahoma);
  resize(ClientWidth, ClientHeight);
  // Shown maximized; this is the size it returns to when the user restores it.
  setWindowState(Qt::WindowMaximized);

  FOwnPoster = std::make_unique<TBatchedPoster>(this);
  FPoster = FOwnPoster.get();

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("pages"));
  layout->addWidget(pages, 1);
  BuildSettingsPage();
  BuildResultsPage();
  BuildChartsPage();
  BuildBottomBar();
  layout->addWidget(pnlBott);

  tmrStop = new QTimer(this);
  tmrStop->setObjectName(QStringLiteral("tmrStop"));
  tmrStop->setInterval(StopTimerInterval);
  tmrStop->setSingleShot(false);
  connect(tmrStop, &QTimer::timeout, this, &TfrmSimulator::tmrStopTimer);

  FFlushTimer = new QTimer(this);
  FFlushTimer->setSingleShot(true);
  FFlushTimer->setInterval(FlushInterval);
  connect(FFlushTimer, &QTimer::timeout, this, &TfrmSimulator::FlushDisplay);

  // FormCreate.
  pages->setCurrentIndex(tabSettings);
  cbxRNG->clear();
  cbxRNG->addItems({untStrings::rsGenSimpleRng, untStrings::rsGenMersenne, untStrings::rsGenManual});
  cbxRNG->setCurrentIndex(1);  // raises the change event, which shows the description
  InitResultsGrid();
  SetState(symNotStarted);
}

QWidget *TfrmSimulator::RunTimeContainer() const { return pnlBetSystemPars->Body(); }

TfrmSimulator::~TfrmSimulator() {
  // FormDestroy.
  ClearRandomGraphs();
  FResultsModel->SetRun(nullptr);
}

void TfrmSimulator::BuildBottomBar() {
  pnlBott = NewBar(QStringLiteral("pnlBott"), BottomBarHeight, true, this);
  auto *bar = new QHBoxLayout(pnlBott);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(2);
  btnStart = NewButton(QStringLiteral("btnStart"), untStrings::rsStart, BarButtonWidth, pnlBott);
  lblStatusInfo = new THtmlLabel(QString(), pnlBott);
  lblStatusInfo->setObjectName(QStringLiteral("lblStatusInfo"));
  lblStatusInfo->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblStatusInfo->setContentsMargins(6, 0, 6, 0);
  lblStatusInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  btnDrawRandom =
      NewButton(QStringLiteral("btnDrawRandom"), QStringLiteral("Draw Random"), BarButtonWidth, pnlBott);
  btnClearRandoms = NewButton(QStringLiteral("btnClearRandoms"), QStringLiteral("Clear All Randoms"),
                              BarButtonWidth, pnlBott);
  btnRecalc = NewButton(QStringLiteral("btnRecalc"), QStringLiteral("Recalculate"), BarButtonWidth, pnlBott);
  bar->addWidget(btnStart);
  bar->addWidget(lblStatusInfo, 1);
  bar->addWidget(btnDrawRandom);
  bar->addWidget(btnClearRandoms);
  bar->addSpacing(RecalcGap);
  bar->addWidget(btnRecalc);
  connect(btnStart, &QPushButton::clicked, this, &TfrmSimulator::btnStartClick);
  connect(btnDrawRandom, &QPushButton::clicked, this, &TfrmSimulator::btnDrawRandomClick);
  connect(btnClearRandoms, &QPushButton::clicked, this, &TfrmSimulator::btnClearRandomsClick);
  connect(btnRecalc, &QPushButton::clicked, this, &TfrmSimulator::btnRecalcClick);
}

// --- State.

void TfrmSimulator::SetState(TSymulationState Value) {
  FState = Value;
  const TSimulatorEnables e = SimulatorEnables(Value, FReplayHold > 0);
  btnStart->setEnabled(e.Start);
  btnStart->setText(e.StartCaption);
  btnRecalc->setEnabled(e.Recalc);
  pnlTesting->setEnabled(e.Testing);
  pnlBetSystem->setEnabled(e.Testing);
  cbxRNG->setEnabled(e.Generator);
  pnlRNGpars->setEnabled(e.Generator);
  pnlResExport->setEnabled(e.Export);
  pnlResResults->setEnabled(e.Pager);
  lblStatusInfo->SetHtml(e.StatusHtml);
  btnDrawRandom->setEnabled(e.DrawRandom);
  btnClearRandoms->setEnabled(e.DrawRandom);
}

void TfrmSimulator::ApplyReplayEnables() {
  const TSimulatorEnables e = SimulatorEnables(FState, FReplayHold > 0);
  btnRecalc->setEnabled(e.Recalc);
  pnlResExport->setEnabled(e.Export);
  btnDrawRandom->setEnabled(e.DrawRandom);
  btnClearRandoms->setEnabled(e.DrawRandom);
}

void TfrmSimulator::ShowTab(TSimulatorTab Tab) { pages->setCurrentIndex(Tab); }

void TfrmSimulator::SetPoster(TMessagePoster *Poster) { FPoster = Poster ? Poster : FOwnPoster.get(); }

void TfrmSimulator::ShowMessage(int Type, const QString &Text) {
  MessageDlgPos(this, TMsgDlgType(Type), Text, ErrorDialogPos(frameGeometry()), 0);
}

void TfrmSimulator::ShowError(std::exception_ptr Error) { ShowMessage(mtError, ExceptionMessage(Error)); }

// --- The run.

void TfrmSimulator::btnStartClick() {
  switch (FState) {
    case symNotStarted: {
      if (!BetSystem()) {
        ShowMessage(mtError, untStrings::rsBetSystemUnavailable);
        return;
      }
      if (TSimulation::RefusesEmptySeries(*this)) {
        ShowMessage(mtWarning, untStrings::rsEmptyManualSeries);
        return;
      }
      FSimulation = std::make_unique<TSimulation>(*this);
      FSimulation->SetEngineTimeCounter(FEngineTimeCounter);
      FResultsModel->SetRun(FSimulation.get());
      TRunCall call(*this);
      Guarded([&] { FSimulation->Start(); });
      break;
    }
    case symStarted:
      if (FSimulation) {
        TRunCall call(*this);
        FSimulation->Stop();
      }
      break;
    case symStopped:
      break;
  }
}

void TfrmSimulator::ShowProgress(int64_t Minutes, int64_t Arrays) {
  SetStatusInfo(SearchProgressText(Minutes, Arrays));
}

void TfrmSimulator::PostForecastReady() {
  FPoster->Post([this] { WMForecastReady(); });
}

void TfrmSimulator::WMForecastReady() {
  if (!FSimulation) return;
  TRunCall call(*this);
  Guarded([&] { FSimulation->ProcessForecast(); });
}

void TfrmSimulator::EnableStopTimer() { tmrStop->start(); }

void TfrmSimulator::tmrStopTimer() {
  tmrStop->stop();
  if (FSimulation) FSimulation->SetCanFree(true);
  SetState(symStopped);
  FlushDisplay();
  // The close frees the bet system's run-time frame: never under its own dialog.
  if (FNeedClose)
    RunWhenNoModalDialog(this, [this] {
      if (FNeedClose && isVisible()) close();
    });
}

void TfrmSimulator::btnRecalcClick() {
  if (!FSimulation || FSimulation->IsReplaying() || FState != symStopped) return;
  TReplayHold hold(*this);
  TRunCall call(*this);
  Guarded([&] { FSimulation->Recalc(); });
  FlushDisplay();
}

void TfrmSimulator::btnDrawRandomClick() {
  if (!FSimulation || FSimulation->IsReplaying() || FState != symStopped) return;
  TReplayHold hold(*this);
  TRunCall call(*this);
  Guarded([&] { FSimulation->DrawRandom(); });
  FlushDisplay();
}

void TfrmSimulator::btnClearRandomsClick() {
  if (FReplayHold > 0) return;
  ClearRandomGraphs();
  FlushDisplay();
}

void TfrmSimulator::btnResExportClick() {
  if (!FSimulation || FReplayHold > 0) return;
  QString fileName;
  if (!ExecuteFileDialog(this, ExportDialogOptions(), fileName) || fileName.isEmpty()) return;
  // The dialog ran its own event loop: the run may be gone or replaying now.
  if (!FSimulation || FReplayHold > 0) return;
  {
    TRunCall call(*this);
    if (!Guarded([&] { ExportResults(FSimulation->ResultsArrays(), fileName); })) return;
  }
  ShowMessage(mtInformation, untStrings::rsExportCompleted);
}

// --- Showing and closing.

void TfrmSimulator::showEvent(QShowEvent *Event) {
  QWidget::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TfrmSimulator::hideEvent(QHideEvent *Event) {
  QWidget::hideEvent(Event);
  if (Event->spontaneous() || !windowState().testFlag(Qt::WindowMaximized)) return;
  // A window mapped again while maximized gives the window manager only its
  // maximized size, which it then keeps as the size to restore to. Hidden, the
  // window takes back its normal size, so the next showing is maximized over it
  // and restoring it returns there, as at the first showing.
  const QRect normal = normalGeometry();
  setWindowState(windowState() & ~Qt::WindowMaximized);
  resize(normal.isValid() ? normal.size() : QSize(ClientWidth, ClientHeight));
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmSimulator::FormShow() {
  FitRNGDescription(true);
  SetState(symNotStarted);
  FNeedClose = false;
  ClearResults();
  FlushDisplay();
}

void TfrmSimulator::closeEvent(QCloseEvent *Event) {
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  Event->accept();
  FormClose();
}

bool TfrmSimulator::FormCloseQuery() {
  if (!FSimulation) return true;
  // A replay cannot be cut short: the close waits for its end and the stop
  // timer that its Stop starts.
  if (FSimulation->IsReplaying()) {
    FNeedClose = true;
    return false;
  }
  if (!FSimulation->CanFree()) {
    {
      TRunCall call(*this);
      FSimulation->Stop();
    }
    FNeedClose = true;
    return false;
  }
  return true;
}

void TfrmSimulator::FormClose() {
  // The statistics line keeps the last run's figures until the next START.
  FlushDisplay();
  tmrStop->stop();
  TCustomBetSystem *bs = BetSystem();
  FDrawnBetSystem = nullptr;
  Guarded([&] {
    if (bs) bs->FreeSettings(true);
  });
  emit Closed();
  ReleaseRun();
}

void TfrmSimulator::ReleaseRun() {
  FResultsModel->Rows().Clear();
  FResultsModel->SetRun(nullptr);
  // Freed now, or when the call on the stack returns.
  FRunRelease.Release(
      [run = std::shared_ptr<TSimulation>(std::move(FSimulation))]() mutable { run.reset(); });
}

void TfrmSimulator::SetStatusInfo(const QString &Html) { lblStatusInfo->SetHtml(Html); }
