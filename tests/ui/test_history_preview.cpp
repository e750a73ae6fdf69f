#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "GroupPanel.h"
#include "HistoryManagerPage.h"
#include "HistorySpins.h"
#include "HistoryTestFolder.h"
#include "MessageDialog.h"
#include "Strings.h"
#include "frmHistoryPreview.h"

namespace {

class HistoryPreviewTest : public HistoryTestFolder {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "history_preview_test";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) FApp = std::make_unique<QApplication>(argc, argv);
  }
  // Released after the last test, so that what it holds (fonts among them) is freed.
  static void TearDownTestSuite() { FApp.reset(); }
  static inline std::unique_ptr<QApplication> FApp;

  // "Show", closed again as soon as the window runs modally.
  void Show(TfrmHistoryPreview &W, int32_t Len, const QString &Source, QWidget *Owner = nullptr) {
    QTimer::singleShot(0, &W, [&W] {
      FWasVisible = W.isVisible() && W.isModal();
      FShownAt = W.frameGeometry();
      W.reject();
    });
    W.ShowFor(Len, Source, Owner);
  }

  static inline bool FWasVisible = false;
  static inline QRect FShownAt;
};

TEST_F(HistoryPreviewTest, FixedDialogWithItsCaption) {
  TfrmHistoryPreview w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("History Preview"));
  EXPECT_EQ(w.size(), QSize(580, 229));
  EXPECT_EQ(w.pnlHistoryManual->Caption(), untStrings::rsHistoryManualCaption);
  EXPECT_EQ(w.btnHistApply->text(), QStringLiteral("Apply"));
}

TEST_F(HistoryPreviewTest, ShowManualEnterOpensThePanel) {
  TfrmHistoryPreview w;
  w.memHistoryManual->setPlainText(QStringLiteral("5 12 40 7"));
  Show(w, 10, untStrings::rsHistManual);
  EXPECT_TRUE(FWasVisible);
  EXPECT_EQ(w.memHistory->toPlainText(), QStringLiteral("5 12 7 "));
  EXPECT_TRUE(w.pnlHistoryManual->isEnabled());
  EXPECT_FALSE(w.pnlHistoryManual->Rolled());
}

TEST_F(HistoryPreviewTest, ShowFileSourceWithEmptyFolderRollsThePanelUp) {
  MakeHistoryFolder();
  TfrmHistoryPreview w;
  w.memHistoryManual->setPlainText(QStringLiteral("1 2"));
  Show(w, 10, untStrings::rsHistAutoSome);
  EXPECT_EQ(w.memHistory->toPlainText(), QString());
  EXPECT_FALSE(w.pnlHistoryManual->isEnabled());
  EXPECT_TRUE(w.pnlHistoryManual->Rolled());
  // The typed text stays between openings.
  EXPECT_EQ(w.memHistoryManual->toPlainText(), QStringLiteral("1 2"));
}

// Rolled up, the manual panel gives its room to the spins above and takes it
// back when it opens again; its long caption ends in an ellipsis with the whole
// text as the tip.
TEST_F(HistoryPreviewTest, RollingMovesTheRoomBetweenThePanels) {
  MakeHistoryFolder();
  TfrmHistoryPreview w;
  QList<int> open;
  Show(w, 10, untStrings::rsHistManual);
  open = w.bsSkinSplitter1->sizes();
  EXPECT_GE(open[1], 107);  // at least: the memo and the button bar need their room
  // The long caption wraps whole onto a taller bar rather than being cut off.
  const QLabel *caption = w.pnlHistoryManual->findChild<QLabel *>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), untStrings::rsHistoryManualCaption);
  const int line = caption->fontMetrics().height();
  if (caption->fontMetrics().horizontalAdvance(caption->text()) > caption->width()) {
    EXPECT_GE(caption->height(), 2 * line) << caption->width();
  }

  Show(w, 10, untStrings::rsHistAutoSome);
  const QList<int> rolled = w.bsSkinSplitter1->sizes();
  EXPECT_LT(rolled[1], 50);  // the caption bar alone
  EXPECT_EQ(rolled[0] + rolled[1], open[0] + open[1]);
  EXPECT_GT(w.memHistory->height(), 150);

  Show(w, 10, untStrings::rsHistManual);
  EXPECT_EQ(w.bsSkinSplitter1->sizes(), open);
  EXPECT_FALSE(w.pnlHistoryManual->Rolled());
}

// Centred over the main window; a main window smaller than the preview at the
// screen's edge does not push it off the screen.
TEST_F(HistoryPreviewTest, CentredOverTheOwnerAndKeptOnItsScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  struct Case {
    QRect Owner;
    QPoint Centre;  // of the preview; the owner's own centre when it fits
  };
  const QPoint middle = screen.center();
  const Case cases[] = {
      {QRect(middle - QPoint(300, 250), QSize(601, 501)), middle},
      {QRect(screen.topLeft(), QSize(521, 521)), QPoint()},
  };
  for (const Case &c : cases) {
    owner.setGeometry(c.Owner);
    owner.show();
    TfrmHistoryPreview w;
    Show(w, 10, untStrings::rsHistAutoSome, &owner);
    if (!c.Centre.isNull()) {
      // Within the frame's margins, which are known only once it has been shown.
      EXPECT_LE((FShownAt.center() - owner.frameGeometry().center()).manhattanLength(), 4);
    } else {
      EXPECT_GE(FShownAt.left(), screen.left());
      EXPECT_GE(FShownAt.top(), screen.top());
    }
    EXPECT_TRUE(screen.contains(FShownAt)) << FShownAt.x() << "," << FShownAt.y();
  }
}

TEST_F(HistoryPreviewTest, ApplyShowsWhatTheEngineReadsAndKeepsTheText) {
  TfrmHistoryPreview w;
  QString typed;
  for (int i = 0; i < 2100; ++i) typed += QString::number(i % 37) + QStringLiteral(", ");
  typed += QStringLiteral("99 x 3");
  w.memHistoryManual->setPlainText(typed);
  w.btnHistApply->click();
  EXPECT_EQ(w.memHistoryManual->toPlainText(), typed);
  const QStringList shown = w.memHistory->toPlainText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_EQ(shown.size(), 2000);
  EXPECT_EQ(shown.last(), QStringLiteral("3"));
  // The engine reads the typed text itself.
  THistory spins;
  EXPECT_EQ(LoadHistorySpins(3, untStrings::rsHistManual, spins), 3);
  EXPECT_EQ(spins, (THistory{26, 27, 3}));  // 2098 % 37, 2099 % 37, then 99 dropped
}

TEST_F(HistoryPreviewTest, ManagerPageBrowsesCommentsAndDeletes) {
  WriteSpins(QStringLiteral("a.hrv"), {1, 2});
  WriteSpins(QStringLiteral("b.hrv"), {3});
  WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
  QStringList shown;
  TMessageSinkOverride sink([&shown](const TMessageRequest &R) { shown << R.Text; });
  THistoryManagerPage page;
  page.btnHistReloadClick();
  ASSERT_EQ(page.lstHistFiles->count(), 2);
  EXPECT_EQ(page.lstHistFiles->item(0)->text(), QStringLiteral("b.hrv"));
  EXPECT_TRUE(page.lstHistFiles->selectedItems().isEmpty());
  page.lstHistFiles->setCurrentRow(0);
  EXPECT_EQ(page.memHistFileContent->toPlainText(),
            QStringLiteral("Here are the contents of the file \"b.hrv\"\n3 "));
  EXPECT_EQ(page.memCommentsToHistFile->toPlainText(), QStringLiteral("note"));
  // Typed text survives a reload and is what gets saved.
  page.memCommentsToHistFile->setPlainText(QStringLiteral("new\nnote"));
  page.btnHistReload->click();
  EXPECT_EQ(page.memCommentsToHistFile->toPlainText(), QStringLiteral("new\nnote"));
  page.btnSaveCommentsToHistFile->click();
  EXPECT_EQ(ReadFile(History() + QStringLiteral("b.txt")), QByteArray("new\r\nnote"));
  page.btnHistDelFile->click();
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("b.hrv")));
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("b.txt")));
  EXPECT_EQ(page.lstHistFiles->count(), 1);
  EXPECT_EQ(page.memCommentsToHistFile->toPlainText(), QString());
  // A failing save is shown.
  page.lstHistFiles->setCurrentRow(0);
  MakeFolderEntry(QStringLiteral("a.txt"));
  page.memCommentsToHistFile->setPlainText(QStringLiteral("x"));
  page.btnSaveCommentsToHistFile->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("a.txt"))) << shown[0].toStdString();
}

// A page over two history files, "b.hrv" with the comment "note" browsed and
// typed over, and a scripted answer to the save question.
class CommentQuestionTest : public HistoryPreviewTest {
 protected:
  void SetUp() override {
    WriteSpins(QStringLiteral("a.hrv"), {1, 2});
    WriteSpins(QStringLiteral("b.hrv"), {3});
    WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
    page.SetCommentQuestion([this](const QString &Text) {
      asked << Text;
      return answer;
    });
    page.btnHistReloadClick();
    page.lstHistFiles->setCurrentRow(Row(QStringLiteral("b.hrv")));
    ASSERT_EQ(page.memCommentsToHistFile->toPlainText(), QStringLiteral("note"));
  }
  int Row(const QString &Name) const { return int(page.Manager().Items().indexOf(Name)); }
  QString Comment() const { return page.memCommentsToHistFile->toPlainText(); }
  QByteArray SavedComment() const { return ReadFile(History() + QStringLiteral("b.txt")); }
  // Typed at the end of the box, key by key.
  void Type(const QString &Text) {
    page.memCommentsToHistFile->moveCursor(QTextCursor::End);
    QTest::keyClicks(page.memCommentsToHistFile, Text);
    ASSERT_TRUE(Comment().endsWith(Text));
  }

  QStringList shown;
  TMessageSinkOverride sink{[this](const TMessageRequest &R) { shown << R.Text; }};
  THistoryManagerPage page;
  QStringList asked;
  TCommentAnswer answer = TCommentAnswer::Cancel;
};

// Choosing another file with a comment just read, or read and left as it was:
// no question.
TEST_F(CommentQuestionTest, UnchangedCommentAsksNothing) {
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("a.hrv"));
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("b.hrv")));
  page.btnHistReload->click();
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_TRUE(page.ConfirmLeave());
  // Typed and saved: nothing left to ask about either.
  Type(QStringLiteral("x"));
  page.btnSaveCommentsToHistFile->click();
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("b.hrv")));
  EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(ReadFile(History() + QStringLiteral("a.txt")), QByteArray("x"));
}

// Typed text and another file chosen: each answer.
TEST_F(CommentQuestionTest, ChoosingAnotherFileAsks) {
  struct Case {
    TCommentAnswer answer;
    const char *browsed;      // the file browsed afterwards
    QByteArray savedComment;  // b.txt afterwards
    const char *box;          // the comment box afterwards
  };
  const Case cases[] = {
      {TCommentAnswer::Yes, "a.hrv", QByteArray("note, seen twice"), ""},
      {TCommentAnswer::No, "a.hrv", QByteArray("note"), ""},
      {TCommentAnswer::Cancel, "b.hrv", QByteArray("note"), "note, seen twice"},
  };
  for (const Case &c : cases) {
    WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
    page.lstHistFiles->setCurrentRow(Row(QStringLiteral("b.hrv")));
    ASSERT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("b.hrv"));
    asked.clear();
    Type(QStringLiteral(", seen twice"));
    answer = c.answer;
    page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Save the comment of b.hrv?")}) << int(c.answer);
    EXPECT_EQ(page.Manager().BrowsedFileName(), QString::fromLatin1(c.browsed)) << int(c.answer);
    EXPECT_EQ(page.lstHistFiles->currentRow(), Row(QString::fromLatin1(c.browsed))) << int(c.answer);
    EXPECT_EQ(SavedComment(), c.savedComment) << int(c.answer);
    EXPECT_EQ(Comment(), QString::fromLatin1(c.box)) << int(c.answer);
  }
  // After Cancel the typed text is still the one "Save comments" writes.
  page.btnSaveCommentsToHistFile->click();
  EXPECT_EQ(SavedComment(), QByteArray("note, seen twice"));
  EXPECT_TRUE(shown.isEmpty());
}

// "Reload list" keeps typed text, and it stays unsaved; a file gone since it was
// chosen takes its comment with it, so there is nothing to ask.
TEST_F(CommentQuestionTest, ReloadKeepsTheTextAndAFileGoneAsksNothing) {
  Type(QStringLiteral("!"));
  page.btnHistReload->click();
  EXPECT_EQ(Comment(), QStringLiteral("note!"));
  EXPECT_TRUE(asked.isEmpty());
  answer = TCommentAnswer::Yes;
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(SavedComment(), QByteArray("note!"));

  asked.clear();
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("b.hrv")));
  Type(QStringLiteral("?"));
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("b.hrv")));
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("a.hrv"));
}

// Yes with a comment that cannot be written: the error is shown and the file
// with its typed text stays chosen.
TEST_F(CommentQuestionTest, FailedSaveKeepsTheFileChosen) {
  Type(QStringLiteral("!"));
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("b.txt")));
  MakeFolderEntry(QStringLiteral("b.txt"));
  answer = TCommentAnswer::Yes;
  page.lstHistFiles->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(asked.size(), 1);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("b.txt"))) << shown[0].toStdString();
  EXPECT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("b.hrv"));
  EXPECT_EQ(Comment(), QStringLiteral("note!"));
}

// Leaving the page for another one of the main window's pages: each answer.
TEST_F(CommentQuestionTest, LeavingThePageAsks) {
  QTabWidget pages;
  auto *other = new QWidget;
  pages.addTab(other, QStringLiteral("General Settings"));
  page.setParent(nullptr);
  THistoryManagerPage *const managerPage = &page;
  pages.addTab(managerPage, QStringLiteral("History Manager"));
  pages.setCurrentWidget(managerPage);
  page.GuardLeaving(&pages);
  pages.show();
  // Unchanged: the page is left without a word.
  pages.setCurrentWidget(other);
  EXPECT_TRUE(asked.isEmpty());
  pages.setCurrentWidget(managerPage);
  Type(QStringLiteral("!"));
  answer = TCommentAnswer::Cancel;
  pages.setCurrentWidget(other);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(pages.currentWidget(), managerPage);
  EXPECT_EQ(SavedComment(), QByteArray("note"));
  answer = TCommentAnswer::No;
  pages.setCurrentWidget(other);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(pages.currentWidget(), other);
  EXPECT_EQ(SavedComment(), QByteArray("note"));
  EXPECT_EQ(Comment(), QStringLiteral("note!"));  // declined, not thrown away
  pages.setCurrentWidget(managerPage);
  Type(QStringLiteral("?"));
  answer = TCommentAnswer::Yes;
  pages.setCurrentIndex(0);
  EXPECT_EQ(asked.size(), 3);
  EXPECT_EQ(pages.currentWidget(), other);
  EXPECT_EQ(SavedComment(), QByteArray("note!?"));
  // The page belongs to the fixture, not to the tab widget.
  pages.removeTab(1);
  page.setParent(nullptr);
}

// Pictures of the page and of the preview, when asked for.
TEST_F(HistoryPreviewTest, Screenshots) {
  const QString dir = QString::fromLocal8Bit(qgetenv("ROVANTA_SCREENSHOT_DIR"));
  if (dir.isEmpty()) GTEST_SKIP() << "ROVANTA_SCREENSHOT_DIR not set";
  std::vector<uint8_t> spins;
  for (int i = 0; i < 120; ++i) spins.push_back(uint8_t((i * 7 + 3) % 37));
  WriteSpins(QStringLiteral("2026_12_11_21_14_05.hrv"), spins);
  WriteSpins(QStringLiteral("2026_12_12_10_00_00.hrv"), {7, 0, 32, 5});
  WriteFile(QStringLiteral("2026_12_11_21_14_05.txt"),
            QByteArray("Casino evening, table 4.\r\nStopped after 120 spins."));
  const auto save = [&](QWidget &W, const char *Name) {
    QApplication::processEvents();
    EXPECT_TRUE(W.grab().save(dir + QLatin1Char('/') + QLatin1String(Name)));
  };
  {
    THistoryManagerPage page;
    page.resize(505, 420);
    page.show();
    page.btnHistReloadClick();
    page.lstHistFiles->setCurrentRow(1);
    save(page, "history_manager.png");
  }
  TfrmHistoryPreview w;
  w.memHistoryManual->setPlainText(QStringLiteral("17 34 6 27 13 36 11 30 8 23 10 5 24"));
  const auto shoot = [&](const QString &Source, const char *Name) {
    QTimer::singleShot(0, &w, [&] {
      save(w, Name);
      w.reject();
    });
    w.ShowFor(10, Source, nullptr);
  };
  shoot(untStrings::rsHistManual, "history_preview_manual.png");
  shoot(untStrings::rsHistAutoSome, "history_preview_files.png");
}

}  // namespace
