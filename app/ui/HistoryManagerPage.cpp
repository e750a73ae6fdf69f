#include "HistoryManagerPage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Buttons.h"
#include "DialogPlacement.h"
#include "MessageDialog.h"
#include "NumberFormat.h"
#include "QuestionBox.h"
#include "Strings.h"

namespace {

// A title above Body, in one widget.
QWidget *Titled(const QString &Title, QWidget *Body, QWidget *Parent) {
  auto *box = new QWidget(Parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(new QLabel(Title, box));
  Body->setParent(box);
  layout->addWidget(Body);
  return box;
}

// The list's selection, moved only with the page's consent, so that the question
// about the browsed file's comment is answered while the list still shows that
// file, whether the user clicks, uses the keys or types a name. Refused, nothing
// moves; and as only the current item may be selected, the highlight stays too.
class TConsentingSelection : public QItemSelectionModel {
 public:
  TConsentingSelection(QAbstractItemModel *Model, std::function<bool(int)> MayMoveTo, QObject *Parent)
      : QItemSelectionModel(Model, Parent), FMayMoveTo(std::move(MayMoveTo)) {}

  using QItemSelectionModel::select;

  void setCurrentIndex(const QModelIndex &Index, SelectionFlags Command) override {
    if (Index.isValid() && Index.row() != currentIndex().row() && !FMayMoveTo(Index.row())) return;
    QItemSelectionModel::setCurrentIndex(Index, Command);
  }

  void select(const QItemSelection &Selection, SelectionFlags Command) override {
    if (Command.testFlag(Select))
      for (const QModelIndex &index : Selection.indexes())
        if (index.row() != currentIndex().row()) return;
    QItemSelectionModel::select(Selection, Command);
  }

 private:
  std::function<bool(int)> FMayMoveTo;
};

}  // namespace

THistoryManagerPage::THistoryManagerPage(QWidget *Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("pageHistoryManager"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto *bar = new QWidget(this);
  bar->setFixedHeight(30);
  auto *barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(2, 2, 2, 2);
  btnHistReload = NewButton(QStringLiteral("btnHistReload"), untStrings::rsHistReload, 75, bar);
  btnHistDelFile = NewButton(QStringLiteral("btnHistDelFile"), untStrings::rsHistDelFile, 75, bar);
  btnSaveCommentsToHistFile =
      NewButton(QStringLiteral("btnSaveCommentsToHistFile"), untStrings::rsSaveCommentsToHistFile, 91, bar);
  for (QPushButton *b : {btnHistReload, btnHistDelFile, btnSaveCommentsToHistFile}) barLayout->addWidget(b);
  barLayout->addStretch();
  layout->addWidget(bar);

  lstHistFiles = new QListWidget;
  lstHistFiles->setObjectName(QStringLiteral("lstHistFiles"));
  lstHistFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  QItemSelectionModel *plainSelection = lstHistFiles->selectionModel();
  lstHistFiles->setSelectionModel(new TConsentingSelection(
      lstHistFiles->model(), [this](int Row) { return MayChoose(Row); }, lstHistFiles));
  delete plainSelection;
  memHistFileContent = new QPlainTextEdit;
  memHistFileContent->setObjectName(QStringLiteral("memHistFileContent"));
  memHistFileContent->setReadOnly(true);
  memHistFileContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memCommentsToHistFile = new QPlainTextEdit;
  memCommentsToHistFile->setObjectName(QStringLiteral("memCommentsToHistFile"));
  memCommentsToHistFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto *across = new QSplitter(Qt::Horizontal, this);
  across->setChildrenCollapsible(false);
  QWidget *left = Titled(untStrings::rsHistFilesTitle, lstHistFiles, across);
  across->addWidget(left);
  auto *right = new QSplitter(Qt::Vertical, across);
  right->setChildrenCollapsible(false);
  right->addWidget(Titled(untStrings::rsHistContentTitle, memHistFileContent, right));
  QWidget *bottom = Titled(untStrings::rsHistCommentsTitle, memCommentsToHistFile, right);
  right->addWidget(bottom);
  across->addWidget(right);
  // Wide enough for a history file's name, so the list shows whole names.
  const int nameWidth =
      lstHistFiles->fontMetrics().horizontalAdvance(QStringLiteral("0000_00_00_00_00_00.hrv")) +
      2 * lstHistFiles->frameWidth() + 8;
  across->setSizes({std::max(150, nameWidth), 10000});
  right->setSizes({10000, 150});
  across->setStretchFactor(1, 1);
  right->setStretchFactor(0, 1);
  layout->addWidget(across, 1);

  connect(btnHistReload, &QPushButton::clicked, this, &THistoryManagerPage::btnHistReloadClick);
  connect(btnHistDelFile, &QPushButton::clicked, this, &THistoryManagerPage::btnHistDelFileClick);
  connect(btnSaveCommentsToHistFile, &QPushButton::clicked, this,
          &THistoryManagerPage::btnSaveCommentsToHistFileClick);
  connect(lstHistFiles, &QListWidget::itemSelectionChanged, this, [this] {
    if (!FFilling) lstHistFilesListBoxClick();
  });
  connect(memCommentsToHistFile, &QPlainTextEdit::textChanged, this, [this] {
    if (!FFilling) FManager.EditComment(memCommentsToHistFile->toPlainText());
  });
}

TCommentAnswer THistoryManagerPage::Ask(const QString &Text, bool MayCancel) {
  if (FQuestion) return FQuestion(Text, MayCancel);
  // Escape and the close button mean "do not leave" where the user may stay.
  // Where not, they would have to mean "do not save" and lose the text: only the
  // buttons answer there.
  TQuestionBox box(
      MayCancel ? TDismissal::AnswersNo : TDismissal::Refused, QMessageBox::Question,
      untStrings::rsConfirmation, Text,
      QMessageBox::Yes | QMessageBox::No | (MayCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
      window());
  box.setDefaultButton(QMessageBox::Yes);
  // Like every modal window of the program: above a top-most play window.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TCommentAnswer::Yes;
    case QMessageBox::No:
      return TCommentAnswer::No;
    default:
      return MayCancel ? TCommentAnswer::Cancel : TCommentAnswer::No;
  }
}

bool THistoryManagerPage::ConfirmLeave(TLeaving Leaving) {
  const bool mayStay = Leaving == TLeaving::MayStay;
  if (!TypedCommentUnsaved()) return true;
  switch (Ask(Rovcore::Format(untStrings::rsSaveCommentQuestion, {FManager.BrowsedFileName()}), mayStay)) {
    case TCommentAnswer::Yes: {
      const QString error = FManager.SaveComments();
      // Not saved: where the user may stay, the text stays where they can still
      // save or copy it.
      ShowError(error);
      return error.isEmpty() || !mayStay;
    }
    case TCommentAnswer::No:
      FManager.DiscardCommentEdits();
      return true;
    case TCommentAnswer::Cancel:
      break;
  }
  return !mayStay;
}

bool THistoryManagerPage::TypedCommentUnsaved() {
  FManager.SetComment(memCommentsToHistFile->toPlainText());
  return FManager.CommentUnsaved();
}

bool THistoryManagerPage::MayChoose(int Row) {
  return FFilling || !FManager.ChoiceLoadsComment(Row) || ConfirmLeave();
}

void THistoryManagerPage::GuardLeaving(QTabWidget *Pages) {
  FPages = Pages;
  // The tabs change pages on a click, a wheel turn or the arrow keys, the pages
  // themselves on Ctrl+Tab and Ctrl+Shift+Tab.
  Pages->installEventFilter(this);
  Pages->tabBar()->installEventFilter(this);
}

bool THistoryManagerPage::eventFilter(QObject *Watched, QEvent *Event) {
  // Only input may change the page; the rest, the tabs' own end among it, passes
  // untouched.
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
      break;
    default:
      return QWidget::eventFilter(Watched, Event);
  }
  if (FTryingTabs || !FPages || (Watched != FPages && Watched != FPages->tabBar()) ||
      FPages->currentWidget() != this)
    return QWidget::eventFilter(Watched, Event);
  if (!TypedCommentUnsaved()) return false;
  const int target = PageAfter(Watched, Event);
  if (target >= 0 && ConfirmLeave()) FPages->setCurrentIndex(target);
  // Delivered already, while it was tried.
  Event->accept();
  return true;
}

int THistoryManagerPage::PageAfter(QObject *Watched, QEvent *Event) {
  // The tabs work out where the event leads themselves, with their signal held
  // back so that no page changes, and are put back before anything is drawn.
  QTabBar *tabs = FPages->tabBar();
  const int shown = tabs->currentIndex();
  const QSignalBlocker hold(tabs);
  FTryingTabs = true;
  QCoreApplication::sendEvent(Watched, Event);
  // A press is tried as a whole click, so that no tab stays pressed.
  if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
    const auto *press = static_cast<const QMouseEvent *>(Event);
    QMouseEvent release(QEvent::MouseButtonRelease, press->position(), press->scenePosition(),
                        press->globalPosition(), press->button(), Qt::NoButton, press->modifiers());
    QCoreApplication::sendEvent(Watched, &release);
  }
  FTryingTabs = false;
  const int after = tabs->currentIndex();
  if (after == shown) return -1;
  tabs->setCurrentIndex(shown);
  return after;
}

void THistoryManagerPage::ShowState() {
  FFilling = true;
  if (lstHistFiles->count() != FManager.Items().size() || [this] {
        for (int i = 0; i < lstHistFiles->count(); ++i)
          if (lstHistFiles->item(i)->text() != FManager.Items()[i]) return true;
        return false;
      }()) {
    lstHistFiles->clear();
    lstHistFiles->addItems(FManager.Items());
  }
  lstHistFiles->setCurrentRow(FManager.Selected());
  if (FManager.Selected() < 0) lstHistFiles->clearSelection();
  // Boxes already showing their text keep their cursor and undo steps.
  if (memHistFileContent->toPlainText() != FManager.Content())
    memHistFileContent->setPlainText(FManager.Content());
  if (memCommentsToHistFile->toPlainText() != FManager.Comment())
    memCommentsToHistFile->setPlainText(FManager.Comment());
  FFilling = false;
}

void THistoryManagerPage::ShowError(const QString &Text) {
  if (Text.isEmpty()) return;
  QWidget *owner = window();
  MessageDlgPos(owner, mtError, Text, ErrorDialogPos(owner->frameGeometry()), 0);
}

void THistoryManagerPage::btnHistReloadClick() {
  // The comment box keeps what was typed: the manager shows it back.
  FManager.SetComment(memCommentsToHistFile->toPlainText());
  FManager.Reload();
  ShowState();
}

void THistoryManagerPage::lstHistFilesListBoxClick() {
  FManager.SetComment(memCommentsToHistFile->toPlainText());
  const int32_t row = lstHistFiles->currentRow();
  // The list asked before it moved; typed text is still unsaved here only when
  // the browsed file itself is chosen again, which would read its comment anew.
  if (FManager.ChoiceLoadsComment(row) && !ConfirmLeave()) {
    // Cancelled: the browsed file stays chosen, its typed comment in the box.
    ShowState();
    return;
  }
  const QString error = FManager.Choose(row);
  ShowState();
  ShowError(error);
}

void THistoryManagerPage::btnHistDelFileClick() {
  FManager.DeleteFile();
  ShowState();
}

void THistoryManagerPage::btnSaveCommentsToHistFileClick() {
  FManager.SetComment(memCommentsToHistFile->toPlainText());
  ShowError(FManager.SaveComments());
}
