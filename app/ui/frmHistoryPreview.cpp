/*
 * Builds a fixed 580x229 dialog whose vertical splitter stacks a read-only history memo above a
 * manual panel that holds an editable memo and an Apply button. ShowFor fills the upper memo from
 * SpinsText, and it enables and unrolls the manual panel only when the source equals rsHistManual.
 * It then places the dialog over its owner, clamped by FitDialogPos, and runs it modally. The
 * constructor registers the lower memo as the manual history text provider, and the destructor
 * clears it.
 */
#include "frmHistoryPreview.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "DialogFit.h"
#include "GroupPanel.h"
#include "HistoryManager.h"
#include "HistorySpins.h"
#include "Strings.h"
#include "WindowPlacement.h"

namespace {

QPlainTextEdit *NewMemo(const QString &Name, bool ReadOnly, QWidget *Parent) {
  auto *memo = new QPlainTextEdit(Parent);
  memo->setObjectName(Name);
  memo->setReadOnly(ReadOnly);
  memo->setFont(QFont(QStringLiteral("Arial")));
  // With the vertical bar always present, the text width stays the same whether or not the text
  // overflows.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A memo may be made as low as one line of text: with its scroll bars' own
  // least height the two panels would need more than the fixed window holds, and
  // the border would push a caption or "Apply" out of the window.
  const int oneLine = memo->fontMetrics().lineSpacing() + 2 * int(memo->document()->documentMargin()) +
                      2 * memo->frameWidth();
  memo->setMinimumHeight(oneLine);
  return memo;
}

}  // namespace

TfrmHistoryPreview::TfrmHistoryPreview(QWidget *Parent)
    : QDialog(Parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmHistoryPreview"));
  setWindowTitle(untStrings::rsHistoryPreviewCaption);
  setFixedSize(580, 229);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bsSkinSplitter1 = new QSplitter(Qt::Vertical, this);
  bsSkinSplitter1->setObjectName(QStringLiteral("bsSkinSplitter1"));
  bsSkinSplitter1->setHandleWidth(10);
  // Neither panel can be dragged down to zero height, so both captions stay reachable.
  bsSkinSplitter1->setChildrenCollapsible(false);
  layout->addWidget(bsSkinSplitter1);

  pnlHistory = new TGroupPanel(untStrings::rsHistoryPanelCaption, false, bsSkinSplitter1);
  pnlHistory->setObjectName(QStringLiteral("pnlHistory"));
  memHistory = NewMemo(QStringLiteral("memHistory"), true, pnlHistory->Body());
  pnlHistory->BodyLayout()->addWidget(memHistory);

  pnlHistoryManual = new TGroupPanel(untStrings::rsHistoryManualCaption, true, bsSkinSplitter1);
  pnlHistoryManual->setObjectName(QStringLiteral("pnlHistoryManual"));
  memHistoryManual = NewMemo(QStringLiteral("memHistoryManual"), false, pnlHistoryManual->Body());
  pnlHistoryManual->BodyLayout()->addWidget(memHistoryManual);
  auto *bar = new QWidget(pnlHistoryManual->Body());
  bar->setFixedHeight(30);
  auto *barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 2, 0, 2);
  btnHistApply = new QPushButton(untStrings::rsHistApply, bar);
  btnHistApply->setObjectName(QStringLiteral("btnHistApply"));
  btnHistApply->setFixedWidth(75);
  barLayout->addWidget(btnHistApply);
  barLayout->addStretch();
  pnlHistoryManual->BodyLayout()->addWidget(bar);
  // The window height of 229, minus 107 for the manual panel and the 10-pixel handle, leaves 112
  // for the history panel.
  bsSkinSplitter1->setSizes({229 - 107 - 10, 107});

  connect(btnHistApply, &QPushButton::clicked, this, &TfrmHistoryPreview::btnHistApplyClick);

  // The engine reads the typed text whenever its source is "Manual Enter".
  SetManualHistoryTextProvider([this] { return memHistoryManual->toPlainText(); });
}

// Clearing the provider means the engine cannot read the memo after it has been destroyed.
TfrmHistoryPreview::~TfrmHistoryPreview() { SetManualHistoryTextProvider({}); }

void TfrmHistoryPreview::LoadHistoryToMemo(int32_t Len, const QString &HistFile) {
  memHistory->setPlainText(SpinsText(Len, HistFile));
}

// Apply reloads the upper memo from the manual source with a length of 2000.
void TfrmHistoryPreview::btnHistApplyClick() { LoadHistoryToMemo(2000, untStrings::rsHistManual); }

void TfrmHistoryPreview::ShowFor(int32_t Len, const QString &HistFile, QWidget *Owner) {
  LoadHistoryToMemo(Len, HistFile);
  // The manual source is recognised only by an exact match with rsHistManual.
  const bool manual = HistFile == untStrings::rsHistManual;
  pnlHistoryManual->setEnabled(manual);
  pnlHistoryManual->SetRolled(!manual);
  // Centred over the owner, but never pushed off its screen by a small owner.
  if (Owner) {
    // For example, an owner frame spanning 100..899 by 100..699 has its centre at (499, 399). A
    // 580x229 frame centred there starts at (209, 285), before FitDialogPos keeps it on the
    // owner's screen.
    const QSize frame = frameGeometry().size();
    const QPoint centred = Owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
    move(FitDialogPos(centred, frame, Owner->frameGeometry(), AvailableScreenAreas()));
  }
  exec();
}
