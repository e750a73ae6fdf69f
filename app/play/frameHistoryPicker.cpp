/*
 * Builds the spin-entry panel: a top strip with Add and the picked-number cell, and a horizontal
 * splitter with the spin list and its two scroll buttons on the left and the roulette table on the
 * right. A click on the table reaches the pick cell through the table's OnNumberSelect. Add takes
 * that pick, clears it and hands it to AddSpin, which numbers the spin, puts it on top of the list
 * and reports it through OnNewSpin. An event filter on the list panel and on the table keeps the
 * list to whole lines and the table's panel at least as large as the table.
 */
#include "frameHistoryPicker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "Number.h"
#include "RTableGeometry.h"
#include "frameRTable.h"
#include "lstHist.h"

namespace {
// The play window leaves 55 pixels of the picker's height and 102 of its width
// beside the roulette table: 30 for the top panel, 95 for the list and the
// splitter's handle within them.
constexpr int SplitterHandle = 5;
constexpr int ListMargin = 3;
constexpr int SelNumberGap = 10;
constexpr int SelNumberTop = 2;
constexpr QRect AddButtonRect(3, 2, 60, 24);
constexpr int ScrollButtonHeight = 20;
}  // namespace

TframeHistoryPicker::TframeHistoryPicker(QWidget *Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("frameHistoryPicker1"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  bsSkinPanel1 = new QFrame(this);
  bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
  outer->addWidget(bsSkinPanel1);
  auto *panel = new QVBoxLayout(bsSkinPanel1);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);

  panTop = new QWidget(bsSkinPanel1);
  panTop->setObjectName(QStringLiteral("panTop"));
  panTop->setFixedHeight(TopHeight);
  panel->addWidget(panTop);
  btnAddHist = new QPushButton(QStringLiteral("Add"), panTop);
  btnAddHist->setObjectName(QStringLiteral("btnAddHist"));
  btnAddHist->setGeometry(AddButtonRect);

  bsSkinSplitter1 = new QSplitter(Qt::Horizontal, bsSkinPanel1);
  bsSkinSplitter1->setObjectName(QStringLiteral("bsSkinSplitter1"));
  bsSkinSplitter1->setHandleWidth(SplitterHandle);
  bsSkinSplitter1->setChildrenCollapsible(false);
  panel->addWidget(bsSkinSplitter1, 1);

  // Created without a parent: the splitter takes it over at addWidget below, as it does the
  // table's panel.
  pnlLeft = new QWidget;
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  auto *left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(ListMargin, 0, ListMargin, 0);
  left->setSpacing(0);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  btnScrollUp = new QPushButton(QStringLiteral("\u25B2"), pnlLeft);
  btnScrollUp->setObjectName(QStringLiteral("btnScrollUp"));
  bsSkinButton1 = new QPushButton(QStringLiteral("\u25BC"), pnlLeft);
  bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
  for (QPushButton *button : {btnScrollUp, bsSkinButton1}) {
    button->setFixedHeight(ScrollButtonHeight);
    button->setMinimumWidth(1);
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }

  auto *tablePanel = new QWidget;
  tablePanel->setObjectName(QStringLiteral("pnlRTable"));
  frameRTable1 = new TframeRTable(tablePanel);
  frameRTable1->setObjectName(QStringLiteral("frameRTable1"));
  frameRTable1->move(0, 0);

  bsSkinSplitter1->addWidget(pnlLeft);
  bsSkinSplitter1->addWidget(tablePanel);
  bsSkinSplitter1->setStretchFactor(0, 0);
  bsSkinSplitter1->setStretchFactor(1, 1);
  // The list starts at LeftWidth (95) and the table's panel at the table's width; the stretch
  // factors give every later change of width to the table's side.
  bsSkinSplitter1->setSizes({LeftWidth, frameRTable1->RectWidth()});

  FSelNumber = new TNumber(panTop);
  FSelNumber->setObjectName(QStringLiteral("SelNumber"));
  FSelNumber->move(btnAddHist->x() + btnAddHist->width() + SelNumberGap, SelNumberTop);
  FSelNumber->SetN(-1);

  // Cleared in the destructor, because the table is deleted only after the picker's own destructor
  // body has run, and a call through it would then reach a half-destroyed picker.
  frameRTable1->OnNumberSelect = [this](int32_t N) { NumberSelect(N); };

  lstHist = new TlstHist(pnlLeft);
  left->addWidget(lstHist, 1);
  left->addLayout(buttons);
  // What is left below the last whole line of the list goes under the buttons.
  left->addStretch(0);
  // Installed only after the list exists: FitListToWholeLines reads lstHist, which holds no value
  // until it is created.
  pnlLeft->installEventFilter(this);
  // The border to the list stops where the table begins: the table's panel is
  // never narrower or lower than the table, whatever its layout.
  frameRTable1->installEventFilter(this);
  // The starting minimum; the filter keeps it equal to the table's size on each resize of the
  // table.
  tablePanel->setMinimumSize(frameRTable1->size());

  FLastSpin = 0;

  connect(btnAddHist, &QPushButton::clicked, this, [this] { btnAddHistClick(); });
  connect(btnScrollUp, &QPushButton::clicked, this, [this] { btnScrollUpClick(); });
  connect(bsSkinButton1, &QPushButton::clicked, this, [this] { bsSkinButton1Click(); });
}

TframeHistoryPicker::~TframeHistoryPicker() { frameRTable1->OnNumberSelect = nullptr; }

bool TframeHistoryPicker::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::Resize) {
    if (Watched == pnlLeft) FitListToWholeLines();
    // The table's parent is the panel that the splitter holds, so the splitter cannot be dragged
    // to cut the table.
    if (Watched == frameRTable1) frameRTable1->parentWidget()->setMinimumSize(frameRTable1->size());
  }
  // Nothing is consumed here: each resize still reaches the watched widget.
  return QFrame::eventFilter(Watched, Event);
}

void TframeHistoryPicker::FitListToWholeLines() {
  // The room left under the list is the panel's height less the row of scroll buttons (20); only
  // the list's maximum height is set, so the stretch below takes what is left over.
  const int32_t room = pnlLeft->height() - ScrollButtonHeight;
  lstHist->setMaximumHeight(WholeLinesHeight(room, lstHist->RowHeight(), lstHist->frameWidth()));
}

void TframeHistoryPicker::NumberSelect(int32_t N) { FSelNumber->SetN(N); }

void TframeHistoryPicker::btnAddHistClick() {
  const int32_t n = FSelNumber->N();
  // Covers both "nothing picked" (-1) and any value that would not fit into the spin's byte.
  if (n < 0 || n > 255) return;
  FSelNumber->SetN(-1);
  AddSpin(uint8_t(n));
}

void TframeHistoryPicker::AddSpin(uint8_t N) {
  // Numbered before the line is built: with LastSpin 10, the new line shows 11 and LastSpin
  // becomes 11.
  ++FLastSpin;
  lstHist->InsertLine(0, RecordedSpinLine(FLastSpin, N));
  if (OnNewSpin) {
    // The handler pumps events for as long as the engine applies the spin; the
    // picker may be gone when it returns.
    const QPointer<TframeHistoryPicker> self(this);
    OnNewSpin(N);
    if (!self) return;
  }
  // Also reached when no handler is bound.
  lstHist->SetCurrentLine(0);
}

void TframeHistoryPicker::btnScrollUpClick() {
  // The list's current index and line count give the line to select; the down button does the same
  // with its own helper.
  lstHist->SelectOnly(ScrollUpLine(lstHist->ItemIndex(), lstHist->Count()));
}

void TframeHistoryPicker::bsSkinButton1Click() {
  lstHist->SelectOnly(ScrollDownLine(lstHist->ItemIndex(), lstHist->Count()));
}

void TframeHistoryPicker::AddHistoryLine(const QString &Html) { lstHist->AddLine(Html); }

void TframeHistoryPicker::ClearHistoryList() { lstHist->Clear(); }

void TframeHistoryPicker::DisableRouletteTable() { frameRTable1->setEnabled(false); }

QSize TframeHistoryPicker::ShowRouletteTable(int32_t DirectionIndex, int32_t CellWidth, int32_t CellHeight,
                                             int32_t CellMargins) {
  // Enabled first, so that the table accepts picks again after DisableRouletteTable.
  frameRTable1->setEnabled(true);
  // The current direction goes in as the fallback for an index that maps to none.
  frameRTable1->SetDirection(DirectionFromIndex(DirectionIndex, frameRTable1->Direction()));
  frameRTable1->SetCellWidth(CellWidth);
  frameRTable1->SetCellHeight(CellHeight);
  frameRTable1->SetCellMargins(CellMargins);
  // Each setter lays the table out again only on a change, so after all four the rectangle
  // reflects the values just passed.
  return {frameRTable1->RectWidth(), frameRTable1->RectHeight()};
}
