#include "frmSimulator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <deque>

#include "AtomicFile.h"
#include "Buttons.h"
#include "CustomBetSystem.h"
#include "DialogPlacement.h"
#include "ErrorText.h"
#include "FileDialog.h"
#include "GroupPanel.h"
#include "HtmlRender.h"
#include "MessageDialog.h"
#include "ModalWait.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "PostedMessage.h"
#include "ResultsChart.h"
#include "ResultsExport.h"
#include "ResultsModel.h"
#include "Simulation.h"
#include "SimulatorText.h"
#include "Strings.h"

namespace {

// Sizes of the window's controls, in pixels.
constexpr int ClientWidth = 784;
constexpr int ClientHeight = 662;
constexpr int BottomBarHeight = 34;
constexpr int BarButtonWidth = 109;
constexpr int RecalcGap = 20;
constexpr int SettingsLeftWidth = 584;
constexpr int FrcParsHeight = 253;
constexpr int TreeItemHeight = 16;
constexpr int TreeIndent = 19;
constexpr int RowInputWidth = 180;
constexpr int SpinsInTestWidth = 60;
constexpr int RNGDescrHeight = 80;
constexpr int RNGDescrMinHeight = 40;
constexpr int MemoWidth = 150;
constexpr int SeriesButtonWidth = 246;
constexpr int ExportBarHeight = 34;
constexpr int PagerBarHeight = 32;
constexpr int GridRowHeight = 18;
constexpr int StopTimerInterval = 1000;  // milliseconds
constexpr int WindowFontSize = 8;        // points
// Labels, pager text, statistics and chart reach the screen at most this often
// during a run (milliseconds): about the pace a person reads them, far below the
// spins' pace.
constexpr int FlushInterval = 40;

const int ResultsColWidths[ResultsColCount] = {50, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28,
                                               28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28,
                                               28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 50, 30, 60, 100};

// The export's save dialog.
TFileDialogOptions ExportDialogOptions() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Save file");
  options.Filter = QStringLiteral("CSV-files|*.csv");
  options.DefaultExt = QStringLiteral("csv");  // a name typed without extension gets the filter's
  options.Save = true;
  return options;
}

// A button whose caption wraps onto a second line where it has no room on one
// (the typed-series buttons break at the zero-width spaces of their captions).
class TWrapButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override {
    QSize size = QPushButton::sizeHint();
    const QRect box = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width() - 2 * TextMargin), 1000),
                                                 Qt::TextWordWrap | Qt::AlignCenter, text());
    size.setHeight(std::max(size.height(), box.height() + 2 * TextMargin));
    return size;
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(TextMargin, 0, -TextMargin, 0), Qt::TextWordWrap | Qt::AlignCenter,
                     text());
  }

 private:
  static constexpr int TextMargin = 4;
};

// The width Html takes in Label's font, margins included.
int HtmlWidth(const THtmlLabel *Label, const QString &Html) {
  const QMargins m = Label->contentsMargins();
  return int(std::ceil(HtmlCellSize(Html, Label->font()).width())) + m.left() + m.right() + 2;
}

QFrame *NewBar(const QString &Name, int Height, bool Framed, QWidget *Parent) {
  auto *bar = new QFrame(Parent);
  bar->setObjectName(Name);
  bar->setFixedHeight(Height);
  if (Framed) bar->setFrameShape(QFrame::StyledPanel);
  return bar;
}

QString ExceptionText(std::exception_ptr Error) {
  return Rovcore::ExceptionText(Error, untStrings::rsUnknownError);
}

}  // namespace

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

void TfrmSimulator::BuildSettingsPage() {
  pageSettings = new QWidget;
  pageSettings->setObjectName(QStringLiteral("pageSettings"));
  pages->addTab(pageSettings, QStringLiteral("Settings"));
  auto *pageLayout = new QHBoxLayout(pageSettings);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  splSettings = new QSplitter(Qt::Horizontal, pageSettings);
  pageLayout->addWidget(splSettings);

  // Left part: forecast parameters above the testing parameters.
  splLeft = new QSplitter(Qt::Vertical, splSettings);
  pnlFrcPars = new TGroupPanel(QStringLiteral("Forecast parameters"), false, splLeft);
  pnlFrcPars->setObjectName(QStringLiteral("pnlFrcPars"));
  trwFrcPars = new QTreeWidget(pnlFrcPars->Body());
  trwFrcPars->setObjectName(QStringLiteral("trwFrcPars"));
  trwFrcPars->setHeaderHidden(true);
  trwFrcPars->setIndentation(TreeIndent);
  trwFrcPars->setUniformRowHeights(true);
  trwFrcPars->setSelectionMode(QAbstractItemView::NoSelection);
  trwFrcPars->setFocusPolicy(Qt::NoFocus);
  auto *treeDelegate = new THtmlDelegate(trwFrcPars);
  treeDelegate->SetMinRowHeight(TreeItemHeight);
  trwFrcPars->setItemDelegate(treeDelegate);
  // Lines as wide as their texts, reached by the scroll bar rather than cut off.
  trwFrcPars->header()->setStretchLastSection(false);
  trwFrcPars->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  trwFrcPars->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlFrcPars->BodyLayout()->addWidget(trwFrcPars);

  pnlTesting = new TGroupPanel(QStringLiteral("Testing parameters"), true, splLeft);
  pnlTesting->setObjectName(QStringLiteral("pnlTesting"));
  QWidget *testing = pnlTesting->Body();

  edtSpinsInTest = new TNumEdit(1, 1000000, 1000, testing);
  edtSpinsInTest->setObjectName(QStringLiteral("edtSpinsInTest"));
  edtSpinsInTest->setFixedWidth(SpinsInTestWidth);
  edtSpinsInTest->setReadOnly(true);
  edtSpinsInTest->setEnabled(false);
  lblSpinsInTest = NewRowLabel(QStringLiteral("lblSpinsInTest"), QString(), testing);
  pnlTesting->AddRow({edtSpinsInTest}, lblSpinsInTest);
  pnlSpinsInTest = lblSpinsInTest->parentWidget();
  pnlSpinsInTest->setObjectName(QStringLiteral("pnlSpinsInTest"));

  cbxPaymentType = new QComboBox(testing);
  cbxPaymentType->setObjectName(QStringLiteral("cbxPaymentType"));
  cbxPaymentType->setFixedWidth(RowInputWidth);
  lblPaymentType =
      NewRowLabel(QStringLiteral("lblPaymentType"), QStringLiteral("  Type of payment"), testing);
  pnlTesting->AddRow({cbxPaymentType}, lblPaymentType);
  pnlPaymentType = lblPaymentType->parentWidget();
  pnlPaymentType->setObjectName(QStringLiteral("pnlPaymentType"));

  edtBetSystem = new QLineEdit(testing);
  edtBetSystem->setObjectName(QStringLiteral("edtBetSystem"));
  edtBetSystem->setFixedWidth(RowInputWidth);
  edtBetSystem->setReadOnly(true);
  edtBetSystem->setEnabled(false);
  lblBetSystem = NewRowLabel(QStringLiteral("lblBetSystem"), QString(), testing);
  pnlTesting->AddRow({edtBetSystem}, lblBetSystem);
  pnlBetSystem = lblBetSystem->parentWidget();
  pnlBetSystem->setObjectName(QStringLiteral("pnlBetSystem"));

  cbxRNG = new QComboBox(testing);
  cbxRNG->setObjectName(QStringLiteral("cbxRNG"));
  cbxRNG->setFixedWidth(RowInputWidth);
  lblRNG = NewRowLabel(QStringLiteral("lblRNG"),
                       QStringLiteral("  Current Random Number Generator to generate spins"), testing);
  pnlTesting->AddRow({cbxRNG}, lblRNG);
  pnlRNG = lblRNG->parentWidget();
  pnlRNG->setObjectName(QStringLiteral("pnlRNG"));
  connect(cbxRNG, &QComboBox::currentTextChanged, this, &TfrmSimulator::cbxRNGChange);

  splRNG = new QSplitter(Qt::Vertical, testing);
  lblRNGdescr = new THtmlLabel(QString(), splRNG);
  lblRNGdescr->setObjectName(QStringLiteral("lblRNGdescr"));
  lblRNGdescr->SetWordWrap(true);
  lblRNGdescr->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblRNGdescr->setContentsMargins(4, 4, 4, 4);
  lblRNGdescr->installEventFilter(this);
  lblRNGdescr->setMinimumHeight(RNGDescrMinHeight);
  connect(lblRNGdescr, &THtmlLabel::LinkActivated, this,
          [](const QString &Href) { QDesktopServices::openUrl(QUrl(Href)); });

  pnlRNGpars = new TGroupPanel(QStringLiteral("Additional parameters of current RNG"), false, splRNG);
  pnlRNGpars->setObjectName(QStringLiteral("pnlRNGpars"));
  lblRNGNoParameters = new THtmlLabel(QStringLiteral("<I>This type of RNG has no additional parameters</I>"),
                                      pnlRNGpars->Body());
  lblRNGNoParameters->setObjectName(QStringLiteral("lblRNGNoParameters"));
  lblRNGNoParameters->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblRNGNoParameters->setContentsMargins(4, 4, 4, 4);
  pnlRNGpars->BodyLayout()->addWidget(lblRNGNoParameters);
  pnlManualSpinsMemo = new QWidget(pnlRNGpars->Body());
  pnlManualSpinsMemo->setObjectName(QStringLiteral("pnlManualSpinsMemo"));
  auto *memoLayout = new QHBoxLayout(pnlManualSpinsMemo);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memManualSpinsMemo = new QPlainTextEdit(pnlManualSpinsMemo);
  memManualSpinsMemo->setObjectName(QStringLiteral("memManualSpinsMemo"));
  memManualSpinsMemo->setFixedWidth(MemoWidth);
  memManualSpinsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memManualSpinsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLayout->addWidget(memManualSpinsMemo);
  auto *memoButtons = new QVBoxLayout;
  btnClearManualSeries = new TWrapButton(QStringLiteral("Clear data in the series"), pnlManualSpinsMemo);
  btnClearManualSeries->setObjectName(QStringLiteral("btnClearManualSeries"));
  btnRNGManualCheckSeries = new TWrapButton(
      QStringLiteral("Check and remove invalid values \u200B\u200Bin the series"), pnlManualSpinsMemo);
  btnRNGManualCheckSeries->setObjectName(QStringLiteral("btnRNGManualCheckSeries"));
  for (QPushButton *button : {btnClearManualSeries, btnRNGManualCheckSeries}) {
    button->setFixedWidth(SeriesButtonWidth);
    button->setMinimumHeight(button->sizeHint().height());
  }
  memoButtons->addWidget(btnClearManualSeries);
  memoButtons->addWidget(btnRNGManualCheckSeries);
  memoButtons->addStretch(1);
  memoLayout->addLayout(memoButtons);
  memoLayout->addStretch(1);
  pnlRNGpars->BodyLayout()->addWidget(pnlManualSpinsMemo, 1);
  pnlRNGpars->BodyLayout()->addStretch(0);
  connect(btnClearManualSeries, &QPushButton::clicked, this, &TfrmSimulator::btnClearManualSeriesClick);
  connect(btnRNGManualCheckSeries, &QPushButton::clicked, this, &TfrmSimulator::btnRNGManualCheckSeriesClick);
  splRNG->addWidget(lblRNGdescr);
  splRNG->addWidget(pnlRNGpars);
  splRNG->setStretchFactor(0, 0);
  splRNG->setStretchFactor(1, 1);
  splRNG->setSizes({RNGDescrHeight, 400});
  pnlTesting->BodyLayout()->addWidget(splRNG, 1);

  splLeft->addWidget(pnlFrcPars);
  splLeft->addWidget(pnlTesting);
  splLeft->setStretchFactor(0, 0);
  splLeft->setStretchFactor(1, 1);
  splLeft->setSizes({FrcParsHeight, ClientHeight - FrcParsHeight});

  // Right part: the bet system's run-time settings.
  pnlBetSystemPars = new TGroupPanel(QStringLiteral("Bet System Settings"), false, splSettings);
  pnlBetSystemPars->setObjectName(QStringLiteral("pnlBetSystemPars"));
  pnlBetSystemPars->Body()->setObjectName(QStringLiteral("pnlBetSystemParsBody"));
  splSettings->addWidget(splLeft);
  splSettings->addWidget(pnlBetSystemPars);
  splSettings->setStretchFactor(0, 0);
  splSettings->setStretchFactor(1, 1);
  splSettings->setSizes({SettingsLeftWidth, ClientWidth - SettingsLeftWidth});
}

void TfrmSimulator::BuildResultsPage() {
  pageResults = new QWidget;
  pageResults->setObjectName(QStringLiteral("pageResults"));
  pages->addTab(pageResults, QStringLiteral("Results"));
  auto *pageLayout = new QVBoxLayout(pageResults);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);

  pnlResExport = NewBar(QStringLiteral("pnlResExport"), ExportBarHeight, true, pageResults);
  auto *exportLayout = new QHBoxLayout(pnlResExport);
  exportLayout->setContentsMargins(4, 3, 4, 3);
  btnResExport =
      NewButton(QStringLiteral("btnResExport"), QStringLiteral("Export all results to CSV"), 0, pnlResExport);
  exportLayout->addWidget(btnResExport);
  exportLayout->addStretch(1);
  connect(btnResExport, &QPushButton::clicked, this, &TfrmSimulator::btnResExportClick);
  pageLayout->addWidget(pnlResExport);

  pnlResResults = NewBar(QStringLiteral("pnlResResults"), PagerBarHeight, false, pageResults);
  auto *pager = new QHBoxLayout(pnlResResults);
  pager->setContentsMargins(4, 2, 4, 2);
  pager->setSpacing(2);
  lblTotalSpins = new THtmlLabel(Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(0)}), pnlResResults);
  lblTotalSpins->setObjectName(QStringLiteral("lblTotalSpins"));
  // The widths suit the window's font; a wider substitute font widens the
  // labels to their longest texts.
  lblTotalSpins->setFixedWidth(std::max(
      118, HtmlWidth(lblTotalSpins, Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(1000000)}))));
  btnResFirstPage =
      NewButton(QStringLiteral("btnResFirstPage"), QStringLiteral("First Page"), 66, pnlResResults);
  btnResPrevPage = NewButton(QStringLiteral("btnResPrevPage"), QStringLiteral("<<"), 33, pnlResResults);
  btnResNextPage = NewButton(QStringLiteral("btnResNextPage"), QStringLiteral(">>"), 33, pnlResResults);
  btnResLastPage =
      NewButton(QStringLiteral("btnResLastPage"), QStringLiteral("Last Page"), 66, pnlResResults);
  btnResGoToPage =
      NewButton(QStringLiteral("btnResGoToPage"), QStringLiteral("Go to page #"), 77, pnlResResults);
  edtResGotoPage = new TNumEdit(1, 1000, 1, pnlResResults);
  edtResGotoPage->setObjectName(QStringLiteral("edtResGotoPage"));
  edtResGotoPage->setFixedWidth(32);
  lblResTotalPages =
      new THtmlLabel(Rovcore::Format(untStrings::rsPageOf, {int64_t(0), int64_t(0)}), pnlResResults);
  lblResTotalPages->setObjectName(QStringLiteral("lblResTotalPages"));
  lblResTotalPages->setFixedWidth(std::max(
      108,
      HtmlWidth(lblResTotalPages, Rovcore::Format(untStrings::rsPageOf, {int64_t(1000), int64_t(1000)}))));
  pager->addWidget(lblTotalSpins);
  pager->addWidget(btnResFirstPage);
  pager->addWidget(btnResPrevPage);
  pager->addWidget(btnResNextPage);
  pager->addWidget(btnResLastPage);
  pager->addSpacing(10);
  pager->addWidget(btnResGoToPage);
  pager->addWidget(edtResGotoPage);
  pager->addSpacing(20);
  pager->addWidget(lblResTotalPages);
  pager->addStretch(1);
  for (QPushButton *b : {btnResFirstPage, btnResPrevPage, btnResNextPage, btnResLastPage, btnResGoToPage})
    b->setEnabled(false);
  edtResGotoPage->setEnabled(false);
  FPagerEnablesState = 0;
  connect(btnResFirstPage, &QPushButton::clicked, this, &TfrmSimulator::btnResFirstPageClick);
  connect(btnResPrevPage, &QPushButton::clicked, this, &TfrmSimulator::btnResPrevPageClick);
  connect(btnResNextPage, &QPushButton::clicked, this, &TfrmSimulator::btnResNextPageClick);
  connect(btnResLastPage, &QPushButton::clicked, this, &TfrmSimulator::btnResLastPageClick);
  connect(btnResGoToPage, &QPushButton::clicked, this, &TfrmSimulator::btnResGoToPageClick);
  pageLayout->addWidget(pnlResResults);

  grdRes = new QTableView(pageResults);
  grdRes->setObjectName(QStringLiteral("grdRes"));
  FResultsModel = new TResultsModel(grdRes);
  grdRes->setHorizontalHeader(new TResultsHeader(grdRes));
  // Headers take a font of their own from the platform; the grid's is wanted.
  grdRes->horizontalHeader()->setFont(font());
  grdRes->setModel(FResultsModel);
  grdRes->setItemDelegate(new THtmlDelegate(grdRes));
  grdRes->verticalHeader()->hide();
  grdRes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdRes->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  grdRes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdRes->horizontalHeader()->setMinimumSectionSize(8);
  grdRes->setShowGrid(true);
  grdRes->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grdRes->setSelectionBehavior(QAbstractItemView::SelectItems);
  grdRes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdRes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grdRes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grdRes->setWordWrap(false);
  pageLayout->addWidget(grdRes, 1);
}

void TfrmSimulator::BuildChartsPage() {
  pageCharts = new QWidget;
  pageCharts->setObjectName(QStringLiteral("pageCharts"));
  pages->addTab(pageCharts, QStringLiteral("Charts"));
  auto *pageLayout = new QVBoxLayout(pageCharts);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  lblStats = new THtmlLabel(QString(), pageCharts);
  lblStats->setObjectName(QStringLiteral("lblStats"));
  lblStats->setContentsMargins(10, 5, 10, 0);
  lblStats->setMinimumHeight(22);
  // It fills the width whatever its text: no relayout as the figures change.
  lblStats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblStats->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  pageLayout->addWidget(lblStats);
  // The chart's navy frame with rounded corners.
  pnlChart = new QFrame(pageCharts);
  pnlChart->setObjectName(QStringLiteral("pnlChart"));
  pnlChart->setStyleSheet(
      QStringLiteral("#pnlChart { border: 6px solid #000080; border-radius: 10px; background: white; }"));
  auto *chartLayout = new QVBoxLayout(pnlChart);
  chartLayout->setContentsMargins(8, 8, 8, 8);
  chrtResults = new TResultsChart(pnlChart);
  chartLayout->addWidget(chrtResults);
  pageLayout->addWidget(pnlChart, 1);
}

// --- Settings tab.

void TfrmSimulator::UpdateView() {
  FillForecastParams();
  LoadTestSettings();
  TCustomBetSystem *bs = FSettings.BetSystem();
  FDrawnBetSystem = bs;
  if (bs) bs->DrawSettings(true);
}

void TfrmSimulator::FillForecastParams() {
  trwFrcPars->clear();
  for (const TParamGroup &group : FSettings.ForecastParams()) {
    auto *root = new QTreeWidgetItem(trwFrcPars, {HtmlGroupCaption(group.Caption)});
    for (const TParamLine &line : group.Lines)
      new QTreeWidgetItem(root, {HtmlParamLine(line.Caption, line.Value)});
  }
  trwFrcPars->expandAll();
}

void TfrmSimulator::LoadTestSettings() {
  const TTestSettingsView view = FSettings.TestSettingsView();
  edtSpinsInTest->SetValue(view.SpinsInTest);
  lblSpinsInTest->setText(view.SpinsInTestCaption);
  edtBetSystem->setText(view.BetSystem);
  lblBetSystem->setText(view.BetSystemCaption);
  cbxPaymentType->clear();
  cbxPaymentType->addItems(view.PaymentTypes);
  cbxPaymentType->setCurrentIndex(view.PaymentTypeIndex);
}

void TfrmSimulator::ShowRNGDescription() {
  const QString rng = cbxRNG->currentText();
  bool manual;
  if (rng == untStrings::rsGenSimpleRng) {
    lblRNGdescr->SetHtml(untStrings::rsHelpSimpleRng);
    manual = false;
  } else if (rng == untStrings::rsGenMersenne) {
    lblRNGdescr->SetHtml(untStrings::rsHelpMersenne);
    manual = false;
  } else if (rng == untStrings::rsGenManual) {
    lblRNGdescr->SetHtml(untStrings::rsHelpManual);
    manual = true;
  } else {
    return;
  }
  lblRNGNoParameters->setVisible(!manual);
  pnlManualSpinsMemo->setVisible(manual);
  FitRNGDescription();
}

void TfrmSimulator::FitRNGDescription() {
  // The description keeps its height of 80 pixels unless its text needs more.
  const int width = lblRNGdescr->width() > 1 ? lblRNGdescr->width() : SettingsLeftWidth;
  const int wanted = std::max(RNGDescrHeight, lblRNGdescr->heightForWidth(width));
  QList<int> sizes = splRNG->sizes();
  if (sizes.size() != 2 || sizes[0] == wanted) return;
  const int total = sizes[0] + sizes[1];
  if (total <= 0) return;
  splRNG->setSizes({wanted, std::max(0, total - wanted)});
}

bool TfrmSimulator::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == lblRNGdescr && Event->type() == QEvent::Resize) {
    const auto *resize = static_cast<QResizeEvent *>(Event);
    if (resize->size().width() != resize->oldSize().width()) FitRNGDescription();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfrmSimulator::cbxRNGChange() { ShowRNGDescription(); }

void TfrmSimulator::CheckManualSeries() {
  memManualSpinsMemo->setPlainText(CheckManualSeriesText(memManualSpinsMemo->toPlainText()));
}

QStringList TfrmSimulator::ManualSeriesLines() const {
  return memManualSpinsMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TfrmSimulator::btnClearManualSeriesClick() { memManualSpinsMemo->clear(); }

void TfrmSimulator::btnRNGManualCheckSeriesClick() { CheckManualSeries(); }

QString TfrmSimulator::RngText() const { return cbxRNG->currentText(); }

TTestSettings TfrmSimulator::GetTestSettings() {
  TTestSettings ts;
  ts.SeriesLength = edtSpinsInTest->Value();
  ts.PaymentType = cbxPaymentType->currentText();
  ts.BetSystem = edtBetSystem->text();
  return ts;
}

TPlaySettings TfrmSimulator::GetPlaySettings() { return FSettings.GetPlaySettings(); }

TCustomBetSystem *TfrmSimulator::BetSystem() {
  TCustomBetSystem *current = FSettings.BetSystem();
  return current && current == FDrawnBetSystem ? current : nullptr;
}

// --- State.

void TfrmSimulator::SetState(TSymulationState Value) {
  FState = Value;
  const bool notStarted = Value == symNotStarted;
  const bool started = Value == symStarted;
  btnStart->setEnabled(!(Value == symStopped));
  btnStart->setText(started ? untStrings::rsStop : untStrings::rsStart);
  btnRecalc->setEnabled(Value == symStopped && FReplayHold == 0);
  pnlTesting->setEnabled(!started);
  pnlBetSystem->setEnabled(!started);
  cbxRNG->setEnabled(notStarted);
  pnlRNGpars->setEnabled(notStarted);
  pnlResExport->setEnabled(Value == symStopped && FReplayHold == 0);
  pnlResResults->setEnabled(!notStarted);
  lblStatusInfo->SetHtml(started ? untStrings::rsSimulationStarted : QString());
  btnDrawRandom->setEnabled(Value == symStopped && FReplayHold == 0);
  btnClearRandoms->setEnabled(Value == symStopped && FReplayHold == 0);
}

void TfrmSimulator::ApplyReplayEnables() {
  const bool on = FState == symStopped && FReplayHold == 0;
  btnRecalc->setEnabled(on);
  pnlResExport->setEnabled(on);
  btnDrawRandom->setEnabled(on);
  btnClearRandoms->setEnabled(on);
}

void TfrmSimulator::ShowTab(TSimulatorTab Tab) { pages->setCurrentIndex(Tab); }

void TfrmSimulator::SetPoster(TMessagePoster *Poster) { FPoster = Poster ? Poster : FOwnPoster.get(); }

void TfrmSimulator::ShowMessage(int Type, const QString &Text) {
  MessageDlgPos(this, TMsgDlgType(Type), Text, ErrorDialogPos(frameGeometry()), 0);
}

void TfrmSimulator::ShowError(std::exception_ptr Error) { ShowMessage(mtError, ExceptionText(Error)); }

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
      try {
        FSimulation->Start();
      } catch (...) {
        ShowError(std::current_exception());
      }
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
  try {
    FSimulation->ProcessForecast();
  } catch (...) {
    ShowError(std::current_exception());
  }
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
  try {
    FSimulation->Recalc();
  } catch (...) {
    ShowError(std::current_exception());
  }
  FlushDisplay();
}

void TfrmSimulator::btnDrawRandomClick() {
  if (!FSimulation || FSimulation->IsReplaying() || FState != symStopped) return;
  TReplayHold hold(*this);
  TRunCall call(*this);
  try {
    FSimulation->DrawRandom();
  } catch (...) {
    ShowError(std::current_exception());
  }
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
    try {
      ExportResults(FSimulation->ResultsArrays(), fileName);
    } catch (...) {
      ShowError(std::current_exception());
      return;
    }
  }
  ShowMessage(mtInformation, untStrings::rsExportCompleted);
}

// --- Showing and closing.

void TfrmSimulator::showEvent(QShowEvent *Event) {
  QWidget::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TfrmSimulator::FormShow() {
  FitRNGDescription();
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
  try {
    if (bs) bs->FreeSettings(true);
  } catch (...) {
    ShowError(std::current_exception());
  }
  emit Closed();
  ReleaseRun();
}

void TfrmSimulator::ReleaseRun() {
  FResultsModel->Rows().Clear();
  FResultsModel->SetRun(nullptr);
  // Freed now, or when the call on the stack returns.
  FRunRelease.Release([run = std::shared_ptr<TSimulation>(std::move(FSimulation))]() mutable { run.reset(); });
}

// --- Results display.

void TfrmSimulator::InitResultsGrid() {
  for (int col = 0; col < ResultsColCount; ++col) grdRes->setColumnWidth(col, ResultsColWidths[col]);
  ClearResultsGrid();
}

void TfrmSimulator::ClearResultsGrid() {
  FResultsModel->Rows().Clear();
  ScheduleFlush();
}

void TfrmSimulator::SetResultsRowSpin(int32_t RowN, int32_t SpinID) {
  FResultsModel->Rows().Set(RowN, SpinID);
  ScheduleFlush();
}

void TfrmSimulator::ClearResults() {
  FResTotalPages = 0;
  FResCurPage = 1;
  UpdatePager();
  ClearResultsGrid();
  // A new showing starts at the grid's first column and row.
  grdRes->horizontalScrollBar()->setValue(0);
  grdRes->verticalScrollBar()->setValue(0);
  SetTotalSpins(0);
  ClearRandomGraphs();
  chrtResults->ClearPnL();
  ScheduleFlush();
}

void TfrmSimulator::SetTotalSpins(int32_t Count) {
  FTotalSpins = Count;
  FTotalSpinsDirty = true;
  ScheduleFlush();
}

void TfrmSimulator::SetStatusInfo(const QString &Html) { lblStatusInfo->SetHtml(Html); }

void TfrmSimulator::UpdatePager() {
  FPagerTextDirty = true;
  ScheduleFlush();
  // Enables follow at once (cheap when unchanged), so a click lands on the
  // buttons as they stand after the spin.
  const TPagerEnables e = PagerEnables(FResCurPage, FResTotalPages);
  const int32_t packed = int32_t(e.First) | int32_t(e.Next) << 1 | int32_t(e.GoTo) << 2;
  if (packed == FPagerEnablesState) return;
  FPagerEnablesState = packed;
  btnResFirstPage->setEnabled(e.First);
  btnResPrevPage->setEnabled(e.First);
  btnResNextPage->setEnabled(e.Next);
  btnResLastPage->setEnabled(e.Next);
  btnResGoToPage->setEnabled(e.GoTo);
  edtResGotoPage->setEnabled(e.GoTo);
}

void TfrmSimulator::SetResCurPage(int32_t Page) {
  FResCurPage = Page;
  ShowResultsPage();
}

void TfrmSimulator::ShowResultsPage() {
  UpdatePager();
  ClearResultsGrid();
  if (FSimulation) {
    const int32_t first = (FResCurPage - 1) * ResultsRowsPerPage;
    const int32_t last = std::min(FResCurPage * ResultsRowsPerPage - 1, FSimulation->LastSpin());
    for (int32_t s = first; s <= last; ++s) FSimulation->DrawResulsRow(s, s - first + ResultsFirstDataRow);
  }
  // A page turned by the user shows at once, not at the next flush.
  PublishGridChanges();
  lblResTotalPages->SetHtml(
      Rovcore::Format(untStrings::rsPageOf, {int64_t(FResCurPage), int64_t(FResTotalPages)}));
  FPagerTextDirty = false;
}

void TfrmSimulator::btnResFirstPageClick() { SetResCurPage(1); }
void TfrmSimulator::btnResPrevPageClick() { SetResCurPage(FResCurPage - 1); }
void TfrmSimulator::btnResNextPageClick() { SetResCurPage(FResCurPage + 1); }
void TfrmSimulator::btnResLastPageClick() { SetResCurPage(FResTotalPages); }
void TfrmSimulator::btnResGoToPageClick() {
  SetResCurPage(GoToPageTarget(edtResGotoPage->Value(), FResTotalPages));
}

void TfrmSimulator::UpdateStats() {
  FStatsDirty = true;
  ScheduleFlush();
}

void TfrmSimulator::AddPnLPoint(double Value) {
  chrtResults->AddPnLPoint(Value);
  ScheduleFlush();
}

int32_t TfrmSimulator::AddRandomGraph() {
  const int32_t k = int32_t(FRandomGraphs.size());
  FRandomGraphs.push_back(
      chrtResults->NewRandomGraph(untStrings::rsRandom + QLatin1Char(' ') + QString::number(k + 1)));
  ScheduleFlush();
  return k;
}

void TfrmSimulator::AddRandomGraphPoint(int32_t Index, double Value) {
  chrtResults->AddPoint(FRandomGraphs[size_t(Index)], Value);
  ScheduleFlush();
}

void TfrmSimulator::SetRandomGraphTitle(int32_t Index, const QString &Title) {
  FRandomGraphs[size_t(Index)]->setName(Title);
  chrtResults->MarkDirty();
  ScheduleFlush();
}

void TfrmSimulator::ClearRandomGraphs() {
  chrtResults->RemoveGraphs(FRandomGraphs);
  FRandomGraphs.clear();
  ScheduleFlush();
}

void TfrmSimulator::ScheduleFlush() {
  if (!FFlushTimer->isActive()) FFlushTimer->start();
}

void TfrmSimulator::FlushDisplay() {
  FFlushTimer->stop();
  if (FTotalSpinsDirty) {
    lblTotalSpins->SetHtml(Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(FTotalSpins)}));
    FTotalSpinsDirty = false;
  }
  if (FPagerTextDirty) {
    lblResTotalPages->SetHtml(
        Rovcore::Format(untStrings::rsPageOf, {int64_t(FResCurPage), int64_t(FResTotalPages)}));
    FPagerTextDirty = false;
  }
  if (FStatsDirty && FSimulation) {
    lblStats->SetHtml(FSimulation->StatsLine());
    FStatsDirty = false;
  }
  PublishGridChanges();
  chrtResults->Replot();
}

void TfrmSimulator::PublishGridChanges() {
  if (!grdRes->isVisible()) {
    FResultsModel->PublishChanges(0, -1);  // painted afresh when the tab is shown
    return;
  }
  const int first = grdRes->rowAt(0);
  int last = grdRes->rowAt(grdRes->viewport()->height() - 1);
  if (last < 0) last = ResultsRowsPerPage - 1;
  FResultsModel->PublishChanges(std::max(first, 0), last);
}
