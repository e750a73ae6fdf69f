#include "frameTableFinder.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

#include "ForecastGrid.h"
#include "NumberFormat.h"
#include "PlayMessageBox.h"
#include "SpinsClipboard.h"
#include "SpinsCodec.h"
#include "Strings.h"
#include "TableFinderRules.h"
#include "WindowPlacement.h"
#include "frameHistoryPicker.h"
#include "lstHist.h"

TframeTableFinder::TframeTableFinder(QWidget *Parent)
    // Queued calls go to the application object: the release they carry out
    // destroys this frame, which must not be the receiver of the running call.
    : QFrame(Parent), FPoster(QCoreApplication::instance()), FStop(FPoster) {
  setObjectName(QStringLiteral("frameTableFinder1"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The splitter holds the grid and the picker panel; its handle, the border that
  // the user moves, shows only while both do.
  splitBott = new QSplitter(Qt::Vertical, this);
  splitBott->setObjectName(QStringLiteral("splitBott"));
  splitBott->setChildrenCollapsible(false);
  layout->addWidget(splitBott);

  sgForecast = new TForecastGrid(splitBott);
  sgForecast->setObjectName(QStringLiteral("sgForecast"));
  sgForecast->SetGridModel(&FPresenter.Grid());
  splitBott->addWidget(sgForecast);

  bsSkinPanel1 = new QFrame(splitBott);
  bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
  auto *panel = new QVBoxLayout(bsSkinPanel1);
  panel->setContentsMargins(0, 0, 0, 0);
  frameHistoryPicker1 = new TframeHistoryPicker(bsSkinPanel1);
  panel->addWidget(frameHistoryPicker1);
  splitBott->addWidget(bsSkinPanel1);
  // The grid takes what the window gains or loses; the panel keeps its height
  // until the user moves the border, and its spin list follows the panel.
  splitBott->setStretchFactor(0, 1);
  splitBott->setStretchFactor(1, 0);
  bsSkinPanel1->hide();
  connect(splitBott, &QSplitter::splitterMoved, this, [this] {
    if (bsSkinPanel1->isVisible()) FPanelHeight = bsSkinPanel1->height();
  });

  popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("popup"));
  mHideVTable = popup->addAction(QStringLiteral("Hide this table"));
  mHideVTable->setObjectName(QStringLiteral("mHideVTable"));
  mShowVTables = popup->addAction(QStringLiteral("Show all tables"));
  mShowVTables->setObjectName(QStringLiteral("mShowVTables"));
  connect(mHideVTable, &QAction::triggered, this, [this] { mHideVTableClick(); });
  connect(mShowVTables, &QAction::triggered, this, [this] { mShowVTablesClick(); });
  // Menus open without a nested event loop, so that no release can run while one
  // of them is on the stack.
  sgForecast->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sgForecast, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
    popupPopup();
    popup->popup(sgForecast->viewport()->mapToGlobal(Pos));
  });

  popupHistory = new QMenu(this);
  popupHistory->setObjectName(QStringLiteral("popupHistory"));
  mSaveSpins = popupHistory->addAction(SaveSpinsCaption(0));
  mSaveSpins->setObjectName(QStringLiteral("mSaveSpins"));
  mRestartSearch = popupHistory->addAction(QStringLiteral("Restart search"));
  mRestartSearch->setObjectName(QStringLiteral("mRestartSearch"));
  mCopySpins = popupHistory->addAction(QStringLiteral("Copy selected spins"));
  mCopySpins->setObjectName(QStringLiteral("mCopySpins"));
  mPasteSpins = popupHistory->addAction(QStringLiteral("Paste spins"));
  mPasteSpins->setObjectName(QStringLiteral("mPasteSpins"));
  connect(mSaveSpins, &QAction::triggered, this, [this] { mSaveSpinsClick(); });
  connect(mRestartSearch, &QAction::triggered, this, [this] { mRestartSearchClick(); });
  connect(mCopySpins, &QAction::triggered, this, [this] { mCopySpinsClick(); });
  connect(mPasteSpins, &QAction::triggered, this, [this] { mPasteSpinsClick(); });
  TlstHist *list = frameHistoryPicker1->lstHistory();
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &Pos) {
    popupHistoryPopup();
    popupHistory->popup(list->viewport()->mapToGlobal(Pos));
  });

  FZelkorCalc = std::make_unique<TZelkorCalc>();
  FZelkorCalc->SetMode(mcmPlay);
  FZelkorCalc->SetVisualizator(&FPresenter);
  frameHistoryPicker1->OnNewSpin = [this](uint8_t N) { DoNewSpin(N); };
  FPresenter.PrepareGrid();
}

TframeTableFinder::~TframeTableFinder() {
  Destroy();
  frameHistoryPicker1->OnNewSpin = nullptr;
}

void TframeTableFinder::Run(const TPlaySettings &PlaySettings) {
  FPlaySettings = PlaySettings;
  frameHistoryPicker1->SetLastSpin(PlaySettings.HistSpinsVirtual + PlaySettings.HistSpinsReal);
  if (EngineClosed()) return;
  const TPlayStop::TCall call(FStop);
  FZelkorCalc->SetPlaySettings(PlaySettings);
  FZelkorCalc->Start();
}

void TframeTableFinder::SetVisualSettings(const TVisualSettings &Value) {
  FVisualSettings = Value;
  FPresenter.SetVisualSettings(Value);
  sgForecast->SetLookIndex(Value.FTStyle);
}

void TframeTableFinder::Destroy() {
  if (FDestroyed || FDestroying) return;
  FDestroying = true;
  if (!FManualSpins.empty()) {
    const QString question = Rovcore::Format(untStrings::rsSaveSpinsQuestion, {int64_t(FManualSpins.size())});
    // The frame goes whatever the answer, so only No may drop the spins.
    if (MessageBoxYesNo(this, question, untStrings::rsSaveSpinsTitle, TDismissal::Refused)) {
      QString error;
      // The frame goes in any case: the spins that did not reach the file are
      // shown, so that the user can still note them.
      if (!::SaveManualSpins(FHistFile, FManualSpins, error))
        ShowPlayError(this, error + QStringLiteral("\r\n") + untStrings::rsUnsavedSpinsInDetails,
                      SpinsText(FManualSpins));
    }
  }
  if (FZelkorCalc) FZelkorCalc->SetIsRunning(false);
  // The menu's handlers call into the engine.
  FPresenter.BindTableMenu(nullptr, nullptr);
  FZelkorCalc.reset();
  FManualSpins.clear();
  FHistFile.Close();
  FDestroyed = true;
}

bool TframeTableFinder::CreateHistFile() {
  QString error;
  if (FHistFile.CreateHistFile(error)) return true;
  ShowPlayError(this, error);
  return false;
}

bool TframeTableFinder::SaveManualSpins() {
  QString error;
  if (::SaveManualSpins(FHistFile, FManualSpins, error)) return true;
  ShowPlayError(this, error);
  return false;
}

// --- Handlers.

void TframeTableFinder::DoNewSpin(uint8_t N) {
  FManualSpins.push_back(N);
  if (EngineClosed()) return;
  const TPlayStop::TCall call(FStop);
  FZelkorCalc->AddManualSpin(N);
}

void TframeTableFinder::FrameResize() { FitSingleColumn(FPresenter.Grid()); }

void TframeTableFinder::resizeEvent(QResizeEvent *Event) {
  QFrame::resizeEvent(Event);
  FrameResize();
}

void TframeTableFinder::popupPopup() {
  const bool enabled = TableMenuEnabled(FPresenter.Grid());
  mHideVTable->setEnabled(enabled);
  mShowVTables->setEnabled(enabled);
}

void TframeTableFinder::popupHistoryPopup() {
  mSaveSpins->setText(SaveSpinsCaption(int64_t(FManualSpins.size())));
  mSaveSpins->setEnabled(true);
}

void TframeTableFinder::mHideVTableClick() {
  if (EngineClosed()) return;
  const TPlayStop::TCall call(FStop);
  FPresenter.ClickHideTable();
}

void TframeTableFinder::mShowVTablesClick() {
  if (EngineClosed()) return;
  const TPlayStop::TCall call(FStop);
  FPresenter.ClickShowTables();
}

void TframeTableFinder::mRestartSearchClick() {
  if (EngineClosed()) return;
  const TPlayStop::TCall call(FStop);
  FZelkorCalc->Reload();
}

void TframeTableFinder::mSaveSpinsClick() {
  // The error box waits for the user: counted, so that no release runs meanwhile.
  const TPlayStop::TCall call(FStop);
  SaveManualSpins();
}

void TframeTableFinder::mCopySpinsClick() {
  const TlstHist *list = frameHistoryPicker1->lstHistory();
  PutSpinsOnClipboard(CopySpins(list->Lines(), [list](int32_t Line) { return list->Selected(Line); }));
}

void TframeTableFinder::mPasteSpinsClick() {
  const std::optional<QByteArray> block = SpinsOnClipboard();
  if (!block) return;
  // The whole loop is one counted call: the frame stays while it runs.
  const TPlayStop::TCall call(FStop);
  for (const uint8_t spin : PastedSpins(*block)) {
    // A stop under way ends the paste: what is not added yet is not recorded.
    if (EngineClosed()) break;
    frameHistoryPicker1->AddSpin(spin);
  }
}

void TframeTableFinder::sgForecastGetAlignment(int32_t, int32_t, Qt::Alignment &HAlign,
                                               Qt::Alignment &VAlign) const {
  HAlign = Qt::AlignHCenter;
  VAlign = Qt::AlignVCenter;
}

// --- The presenter's picker and its panel.

void TframeTableFinder::AddHistoryLine(const QString &Html) { frameHistoryPicker1->AddHistoryLine(Html); }
void TframeTableFinder::ClearHistoryList() { frameHistoryPicker1->ClearHistoryList(); }
void TframeTableFinder::SetLastSpin(int32_t Value) { frameHistoryPicker1->SetLastSpin(Value); }
void TframeTableFinder::DisableRouletteTable() { frameHistoryPicker1->DisableRouletteTable(); }
void TframeTableFinder::HideHPpanel() {
  bsSkinPanel1->hide();
  // Without the picker the window's layout alone sets its least size again.
  window()->setMinimumSize(0, 0);
}

void TframeTableFinder::ShowHPpanel() {
  bsSkinPanel1->show();
  const QSize table =
      frameHistoryPicker1->ShowRouletteTable(FVisualSettings.HPDirection, FVisualSettings.HPCellWidth,
                                             FVisualSettings.HPCellHeight, FVisualSettings.HPCellMargins);
  QWidget *form = window();
  const THPpanelSizes sizes = HPpanelSizes(table.width(), table.height(), PanelHeight(), form->width());
  // The whole table shows whatever size the window had: the splitter may not make
  // the panel lower than the table needs, and the window grows to hold the panel
  // below the grid's least height. That is also the least size the user can give
  // the window while the picker shows. Neither ever shrinks here, and what the
  // window needs holds also against a restored place that is still waiting for
  // the frame. The least sizes are what the table needs from nothing.
  const THPpanelSizes needed = HPpanelSizes(table.width(), table.height(), 0, 0);
  bsSkinPanel1->setMinimumHeight(needed.PanelHeight);
  const int32_t splitterLeast =
      sgForecast->minimumSizeHint().height() + splitBott->handleWidth() + needed.PanelHeight;
  const QSize least(needed.WindowWidth, form->height() - splitBott->height() + splitterLeast);
  form->setMinimumSize(least);
  GrowWindow(*form, least);
  SetPanelHeight(sizes.PanelHeight);
}

int32_t TframeTableFinder::PanelHeight() const { return FPanelHeight; }

void TframeTableFinder::SetPanelHeight(int32_t Height) {
  FPanelHeight = Height;
  // The grid gives up what the panel takes; a window too low for the panel gives
  // the grid nothing.
  // The splitter first takes in the panel just shown (its handle shows with it),
  // so that what is set here is not shared out again afterwards.
  QCoreApplication::sendPostedEvents(splitBott, QEvent::LayoutRequest);
  const int32_t room = splitBott->height() - splitBott->handleWidth();
  const int32_t panel = std::min(Height, std::max(room, 0));
  splitBott->setSizes({std::max(room - panel, 0), panel});
}
