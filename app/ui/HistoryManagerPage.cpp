#include "HistoryManagerPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Buttons.h"
#include "DialogPlacement.h"
#include "MessageDialog.h"
#include "NumberFormat.h"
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
  memHistFileContent = new QPlainTextEdit;
  memHistFileContent->setObjectName(QStringLiteral("memHistFileContent"));
  memHistFileContent->setReadOnly(true);
  memHistFileContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memCommentsToHistFile = new QPlainTextEdit;
  memCommentsToHistFile->setObjectName(QStringLiteral("memCommentsToHistFile"));
  memCommentsToHistFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto *across = new QSplitter(Qt::Horizontal, this);
  QWidget *left = Titled(untStrings::rsHistFilesTitle, lstHistFiles, across);
  across->addWidget(left);
  auto *right = new QSplitter(Qt::Vertical, across);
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

TCommentAnswer THistoryManagerPage::Ask(const QString &Text) {
  if (FQuestion) return FQuestion(Text);
  QMessageBox box(QMessageBox::Question, untStrings::rsConfirmation, Text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  // Like every modal window of the program: above a top-most play window.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TCommentAnswer::Yes;
    case QMessageBox::No:
      return TCommentAnswer::No;
    default:
      return TCommentAnswer::Cancel;
  }
}

bool THistoryManagerPage::ConfirmLeave() {
  FManager.SetComment(memCommentsToHistFile->toPlainText());
  if (!FManager.CommentUnsaved()) return true;
  switch (Ask(Rovcore::Format(untStrings::rsSaveCommentQuestion, {FManager.BrowsedFileName()}))) {
    case TCommentAnswer::Yes: {
      const QString error = FManager.SaveComments();
      // Not saved: the text stays where the user can still save or copy it.
      ShowError(error);
      return error.isEmpty();
    }
    case TCommentAnswer::No:
      FManager.DiscardCommentEdits();
      return true;
    case TCommentAnswer::Cancel:
      break;
  }
  return false;
}

void THistoryManagerPage::GuardLeaving(QTabWidget *Pages) {
  FPages = Pages;
  FShownPage = Pages->currentIndex();
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    if (Index != FShownPage && FPages->widget(FShownPage) == this && !ConfirmLeave()) {
      const QSignalBlocker blocker(FPages);
      FPages->setCurrentIndex(FShownPage);
      return;
    }
    FShownPage = Index;
  });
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
