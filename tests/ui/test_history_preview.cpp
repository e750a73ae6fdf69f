#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "GroupPanel.h"
#include "HistoryManagerPage.h"
#include "HistorySpins.h"
#include "HistoryTestFolder.h"
#include "MessageDialog.h"
#include "QuestionDismissal.h"
#include "SplitterDrag.h"
#include "Strings.h"
#include "WindowControls.h"
#include "frmHistoryPreview.h"

namespace {

QListWidget *List(const QWidget &W) { return Control<QListWidget>(W, "lstHistFiles"); }
QPlainTextEdit *Memo(const QWidget &W, const char *Name) { return Control<QPlainTextEdit>(W, Name); }
QPushButton *Button(const QWidget &W, const char *Name) { return Control<QPushButton>(W, Name); }
TGroupPanel *Panel(const QWidget &W, const char *Name) { return Control<TGroupPanel>(W, Name); }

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
  EXPECT_EQ(Panel(w, "pnlHistoryManual")->Caption(), untStrings::rsHistoryManualCaption);
  EXPECT_EQ(Button(w, "btnHistApply")->text(), QStringLiteral("Apply"));
}

TEST_F(HistoryPreviewTest, ShowManualEnterOpensThePanel) {
  TfrmHistoryPreview w;
  Memo(w, "memHistoryManual")->setPlainText(QStringLiteral("5 12 40 7"));
  Show(w, 10, untStrings::rsHistManual);
  EXPECT_TRUE(FWasVisible);
  EXPECT_EQ(Memo(w, "memHistory")->toPlainText(), QStringLiteral("5 12 7 "));
  EXPECT_TRUE(Panel(w, "pnlHistoryManual")->isEnabled());
  EXPECT_FALSE(Panel(w, "pnlHistoryManual")->Rolled());
}

TEST_F(HistoryPreviewTest, ShowFileSourceWithEmptyFolderRollsThePanelUp) {
  MakeHistoryFolder();
  TfrmHistoryPreview w;
  Memo(w, "memHistoryManual")->setPlainText(QStringLiteral("1 2"));
  Show(w, 10, untStrings::rsHistAutoSome);
  EXPECT_EQ(Memo(w, "memHistory")->toPlainText(), QString());
  EXPECT_FALSE(Panel(w, "pnlHistoryManual")->isEnabled());
  EXPECT_TRUE(Panel(w, "pnlHistoryManual")->Rolled());
  // The typed text stays between openings.
  EXPECT_EQ(Memo(w, "memHistoryManual")->toPlainText(), QStringLiteral("1 2"));
}

// Rolled up, the manual panel gives its room to the spins above and takes it
// back when it opens again; its long caption ends in an ellipsis with the whole
// text as the tip.
TEST_F(HistoryPreviewTest, RollingMovesTheRoomBetweenThePanels) {
  MakeHistoryFolder();
  TfrmHistoryPreview w;
  QList<int> open;
  Show(w, 10, untStrings::rsHistManual);
  open = Control<QSplitter>(w, "bsSkinSplitter1")->sizes();
  EXPECT_GE(open[1], 107);  // at least: the memo and the button bar need their room
  // The long caption wraps whole onto a taller bar rather than being cut off.
  const QLabel *caption = Panel(w, "pnlHistoryManual")->findChild<QLabel *>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), untStrings::rsHistoryManualCaption);
  const int line = caption->fontMetrics().height();
  if (caption->fontMetrics().horizontalAdvance(caption->text()) > caption->width()) {
    EXPECT_GE(caption->height(), 2 * line) << caption->width();
  }

  Show(w, 10, untStrings::rsHistAutoSome);
  const QList<int> rolled = Control<QSplitter>(w, "bsSkinSplitter1")->sizes();
  EXPECT_LT(rolled[1], 50);  // the caption bar alone
  EXPECT_EQ(rolled[0] + rolled[1], open[0] + open[1]);
  EXPECT_GT(Memo(w, "memHistory")->height(), 150);

  Show(w, 10, untStrings::rsHistManual);
  EXPECT_EQ(Control<QSplitter>(w, "bsSkinSplitter1")->sizes(), open);
  EXPECT_FALSE(Panel(w, "pnlHistoryManual")->Rolled());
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
  Memo(w, "memHistoryManual")->setPlainText(typed);
  Button(w, "btnHistApply")->click();
  EXPECT_EQ(Memo(w, "memHistoryManual")->toPlainText(), typed);
  const QStringList shown = Memo(w, "memHistory")->toPlainText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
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
  ASSERT_EQ(List(page)->count(), 2);
  EXPECT_EQ(List(page)->item(0)->text(), QStringLiteral("b.hrv"));
  EXPECT_TRUE(List(page)->selectedItems().isEmpty());
  List(page)->setCurrentRow(0);
  EXPECT_EQ(Memo(page, "memHistFileContent")->toPlainText(),
            QStringLiteral("Here are the contents of the file \"b.hrv\"\n3 "));
  EXPECT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QStringLiteral("note"));
  // Typed text survives a reload and is what gets saved.
  Memo(page, "memCommentsToHistFile")->setPlainText(QStringLiteral("new\nnote"));
  Button(page, "btnHistReload")->click();
  EXPECT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QStringLiteral("new\nnote"));
  Button(page, "btnSaveCommentsToHistFile")->click();
  EXPECT_EQ(ReadFile(History() + QStringLiteral("b.txt")), QByteArray("new\r\nnote"));
  Button(page, "btnHistDelFile")->click();
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("b.hrv")));
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("b.txt")));
  EXPECT_EQ(List(page)->count(), 1);
  EXPECT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QString());
  // A failing save is shown.
  List(page)->setCurrentRow(0);
  MakeFolderEntry(QStringLiteral("a.txt"));
  Memo(page, "memCommentsToHistFile")->setPlainText(QStringLiteral("x"));
  Button(page, "btnSaveCommentsToHistFile")->click();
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
    page.SetCommentQuestion([this](const QString &Text, bool MayCancel) {
      asked << Text;
      EXPECT_TRUE(MayCancel);
      if (OnAsk) OnAsk();
      return answer;
    });
    page.btnHistReloadClick();
    List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
    ASSERT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QStringLiteral("note"));
  }
  int Row(const QString &Name) const { return int(page.Manager().Items().indexOf(Name)); }
  QString Comment() const { return Memo(page, "memCommentsToHistFile")->toPlainText(); }
  QByteArray SavedComment() const { return ReadFile(History() + QStringLiteral("b.txt")); }
  // Typed at the end of the box, key by key.
  void Type(const QString &Text) {
    Memo(page, "memCommentsToHistFile")->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo(page, "memCommentsToHistFile"), Text);
    ASSERT_TRUE(Comment().endsWith(Text));
  }

  QStringList shown;
  TMessageSinkOverride sink{[this](const TMessageRequest &R) { shown << R.Text; }};
  THistoryManagerPage page;
  QStringList asked;
  TCommentAnswer answer = TCommentAnswer::Cancel;
  // Looks at the screen while the question is open.
  std::function<void()> OnAsk;
};

// The rows the list highlights.
QList<int> SelectedRows(const QListWidget &List) {
  QList<int> rows;
  for (const QListWidgetItem *item : List.selectedItems()) rows << List.row(item);
  return rows;
}

const TCommentAnswer AllAnswers[] = {TCommentAnswer::Cancel, TCommentAnswer::No, TCommentAnswer::Yes};
const char *AnswerName(TCommentAnswer A) {
  return A == TCommentAnswer::Yes ? "Yes" : A == TCommentAnswer::No ? "No" : "Cancel";
}

// Choosing another file with a comment just read, or read and left as it was:
// no question.
TEST_F(CommentQuestionTest, UnchangedCommentAsksNothing) {
  List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("a.hrv"));
  List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
  Button(page, "btnHistReload")->click();
  List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_TRUE(page.ConfirmLeave());
  // Typed and saved: nothing left to ask about either.
  Type(QStringLiteral("x"));
  Button(page, "btnSaveCommentsToHistFile")->click();
  List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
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
    List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
    ASSERT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("b.hrv"));
    asked.clear();
    Type(QStringLiteral(", seen twice"));
    answer = c.answer;
    List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Save the comment of b.hrv?")}) << int(c.answer);
    EXPECT_EQ(page.Manager().BrowsedFileName(), QString::fromLatin1(c.browsed)) << int(c.answer);
    EXPECT_EQ(List(page)->currentRow(), Row(QString::fromLatin1(c.browsed))) << int(c.answer);
    EXPECT_EQ(SavedComment(), c.savedComment) << int(c.answer);
    EXPECT_EQ(Comment(), QString::fromLatin1(c.box)) << int(c.answer);
  }
  // After Cancel the typed text is still the one "Save comments" writes.
  Button(page, "btnSaveCommentsToHistFile")->click();
  EXPECT_EQ(SavedComment(), QByteArray("note, seen twice"));
  EXPECT_TRUE(shown.isEmpty());
}

// "Reload list" keeps typed text, and it stays unsaved; a file gone since it was
// chosen takes its comment with it, so there is nothing to ask.
TEST_F(CommentQuestionTest, ReloadKeepsTheTextAndAFileGoneAsksNothing) {
  Type(QStringLiteral("!"));
  Button(page, "btnHistReload")->click();
  EXPECT_EQ(Comment(), QStringLiteral("note!"));
  EXPECT_TRUE(asked.isEmpty());
  answer = TCommentAnswer::Yes;
  List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(SavedComment(), QByteArray("note!"));

  asked.clear();
  List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
  Type(QStringLiteral("?"));
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("b.hrv")));
  List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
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
  List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
  EXPECT_EQ(asked.size(), 1);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("b.txt"))) << shown[0].toStdString();
  EXPECT_EQ(page.Manager().BrowsedFileName(), QStringLiteral("b.hrv"));
  EXPECT_EQ(Comment(), QStringLiteral("note!"));
}

// Another file chosen by the mouse, the keys or a call: the question comes while
// the list still shows the browsed file. Cancel leaves the list as it was, without
// a move and back; Yes and No then move it once.
TEST_F(CommentQuestionTest, TheListMovesOnlyAfterTheAnswer) {
  page.resize(505, 420);
  page.show();
  QListWidget *list = List(page);
  const int a = Row(QStringLiteral("a.hrv"));
  const int b = Row(QStringLiteral("b.hrv"));
  struct TWay {
    const char *Name;
    std::function<void()> ChooseA;
  };
  const TWay ways[] = {
      {"click",
       [&] {
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(a)).center());
       }},
      {"arrow key", [&] { QTest::keyClick(list, a > b ? Qt::Key_Down : Qt::Key_Up); }},
      {"call", [&] { list->setCurrentRow(a); }},
  };
  for (const TWay &way : ways) {
    for (const TCommentAnswer given : AllAnswers) {
      const std::string where = std::string(way.Name) + ", " + AnswerName(given);
      OnAsk = nullptr;  // it looked at the last round's variables
      answer = TCommentAnswer::No;
      list->setCurrentRow(a);
      WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
      list->setCurrentRow(b);
      Type(QStringLiteral(", seen twice"));
      asked.clear();
      int rowAsked = -1;
      QList<int> selectedAsked;
      OnAsk = [&] {
        rowAsked = list->currentRow();
        selectedAsked = SelectedRows(*list);
      };
      const QSignalSpy moves(list, &QListWidget::currentRowChanged);
      answer = given;
      way.ChooseA();
      EXPECT_EQ(asked, QStringList{QStringLiteral("Save the comment of b.hrv?")}) << where;
      EXPECT_EQ(rowAsked, b) << where;
      EXPECT_EQ(selectedAsked, QList<int>{b}) << where;
      const bool moved = given != TCommentAnswer::Cancel;
      EXPECT_EQ(moves.count(), moved ? 1 : 0) << where;
      EXPECT_EQ(list->currentRow(), moved ? a : b) << where;
      EXPECT_EQ(SelectedRows(*list), QList<int>{moved ? a : b}) << where;
      EXPECT_EQ(page.Manager().BrowsedFileName(), moved ? QStringLiteral("a.hrv") : QStringLiteral("b.hrv"))
          << where;
      EXPECT_EQ(Comment(), moved ? QString() : QStringLiteral("note, seen twice")) << where;
      EXPECT_EQ(SavedComment(),
                given == TCommentAnswer::Yes ? QByteArray("note, seen twice") : QByteArray("note"))
          << where;
    }
  }
}

// The page among the main window's pages, left by the mouse or the keys: the
// question comes while the page still shows. Cancel keeps it without a switch
// and back; Yes and No then switch once. Left unchanged, it goes without a word.
TEST_F(CommentQuestionTest, LeavingThePageAsksBeforeItSwitches) {
  QTabWidget pages;
  auto *other = new QWidget;
  pages.addTab(other, QStringLiteral("General Settings"));
  page.setParent(nullptr);
  THistoryManagerPage *const managerPage = &page;
  pages.addTab(managerPage, QStringLiteral("History Manager"));
  pages.setCurrentWidget(managerPage);
  page.GuardLeaving(&pages);
  pages.show();
  QTabBar *bar = pages.tabBar();
  const auto clickOther = [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center()); };
  clickOther();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(pages.currentWidget(), other);

  struct TWay {
    const char *Name;
    std::function<void()> Leave;
  };
  const TWay ways[] = {
      {"click on the other tab", clickOther},
      {"arrow key on the tabs", [&] { QTest::keyClick(bar, Qt::Key_Left); }},
      {"Ctrl+Tab", [&] { QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier); }},
      {"wheel over the tabs",
       [&] {
         const QPointF at = bar->tabRect(1).center();
         QWheelEvent turn(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
         QCoreApplication::sendEvent(bar, &turn);
       }},
  };
  for (const TWay &way : ways) {
    for (const TCommentAnswer given : AllAnswers) {
      const std::string where = std::string(way.Name) + ", " + AnswerName(given);
      OnAsk = nullptr;  // it looked at the last round's variables
      answer = TCommentAnswer::No;
      pages.setCurrentWidget(managerPage);
      List(page)->setCurrentRow(Row(QStringLiteral("a.hrv")));
      WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
      List(page)->setCurrentRow(Row(QStringLiteral("b.hrv")));
      Type(QStringLiteral("!"));
      asked.clear();
      int shownAsked = -1;
      OnAsk = [&] { shownAsked = pages.currentIndex(); };
      const QSignalSpy switches(&pages, &QTabWidget::currentChanged);
      answer = given;
      way.Leave();
      EXPECT_EQ(asked, QStringList{QStringLiteral("Save the comment of b.hrv?")}) << where;
      EXPECT_EQ(shownAsked, pages.indexOf(managerPage)) << where;
      const bool left = given != TCommentAnswer::Cancel;
      EXPECT_EQ(switches.count(), left ? 1 : 0) << where;
      EXPECT_EQ(pages.currentWidget(), left ? other : managerPage) << where;
      EXPECT_EQ(bar->currentIndex(), pages.currentIndex()) << where;
      EXPECT_EQ(SavedComment(), given == TCommentAnswer::Yes ? QByteArray("note!") : QByteArray("note"))
          << where;
      // Declined, not thrown away: the text stays in the box.
      EXPECT_EQ(Comment(), QStringLiteral("note!")) << where;
    }
  }
  // The page belongs to the fixture, not to the tab widget.
  pages.removeTab(1);
  page.setParent(nullptr);
}

// Pictures of the page and of the preview, when asked for.
// Where the program must end, the comment question has only Yes and No: Escape
// and the window manager's close leave it open, so that the typed text goes only
// when the user answers No. Where the user may stay, they cancel, as before.
TEST_F(HistoryPreviewTest, DismissingTheCommentQuestion) {
  struct Case {
    TLeaving leaving;
    QMessageBox::StandardButton answer;  // pressed while the question is open
    bool openAfterDismissal;
    bool left;                // ConfirmLeave's result
    QByteArray savedComment;  // b.txt afterwards
  };
  const Case cases[] = {
      {TLeaving::MustLeave, QMessageBox::Yes, true, true, QByteArray("note, typed")},
      {TLeaving::MustLeave, QMessageBox::No, true, true, QByteArray("note")},
      {TLeaving::MayStay, QMessageBox::Yes, false, false, QByteArray("note")},
  };
  WriteSpins(QStringLiteral("b.hrv"), {3});
  QStringList shown;
  const TMessageSinkOverride sink{[&](const TMessageRequest &R) { shown << R.Text; }};
  for (const Case &c : cases) {
    for (const TDismissWay way : AllDismissWays) {
      const std::string name = std::string(DismissWayName(way)) +
                               (c.leaving == TLeaving::MustLeave ? ", must leave, " : ", may stay, ") +
                               (c.answer == QMessageBox::Yes ? "Yes" : "No");
      WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
      THistoryManagerPage page;
      page.btnHistReloadClick();
      List(page)->setCurrentRow(0);
      ASSERT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QStringLiteral("note")) << name;
      Memo(page, "memCommentsToHistFile")->setPlainText(QStringLiteral("note, typed"));
      bool left = !c.left;
      const TDismissTrial trial = DismissThenAnswer(way, untStrings::rsConfirmation, c.answer,
                                                    [&] { left = page.ConfirmLeave(c.leaving); });
      EXPECT_EQ(trial.Text, QStringLiteral("Save the comment of b.hrv?")) << name;
      EXPECT_EQ(trial.OpenAfterDismissal, c.openAfterDismissal) << name;
      EXPECT_EQ(left, c.left) << name;
      EXPECT_EQ(ReadFile(History() + QStringLiteral("b.txt")), c.savedComment) << name;
      if (!c.left) {
        EXPECT_EQ(Memo(page, "memCommentsToHistFile")->toPlainText(), QStringLiteral("note, typed")) << name;
      }
    }
  }
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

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
    List(page)->setCurrentRow(1);
    save(page, "history_manager.png");
  }
  TfrmHistoryPreview w;
  Memo(w, "memHistoryManual")->setPlainText(QStringLiteral("17 34 6 27 13 36 11 30 8 23 10 5 24"));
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

// The border between the two panels dragged with the mouse, a little and as far
// as it goes, both ways, with the manual panel open: the border stops where a
// panel would lose what it must show, so both captions and "Apply" stay whole in
// the window and the panels fill the window between them, no more.
TEST_F(HistoryPreviewTest, TheBorderKeepsBothCaptionsAndApplyInView) {
  TfrmHistoryPreview w;
  QStringList faults;
  QTimer::singleShot(0, &w, [&] {
    auto *splitter = Control<QSplitter>(w, "bsSkinSplitter1");
    const auto whole = [&](const QWidget *Part) {
      return Part->isVisible() && Part->visibleRegion().boundingRect() == Part->rect() &&
             w.rect().contains(QRect(Part->mapTo(&w, QPoint(0, 0)), Part->size()));
    };
    for (const int drag : {-20, 20, 20, -20, -300, 300}) {
      DragSplitterHandle(*splitter, 1, QPoint(0, drag));
      QCoreApplication::processEvents();

      const QString where = QStringLiteral("after %1 px: ").arg(drag);
      const QList<int> sizes = splitter->sizes();
      if (sizes[0] + sizes[1] + splitter->handleWidth() != splitter->height())
        faults << where + QStringLiteral("the panels take %1 + %2 of %3 px")
                              .arg(sizes[0])
                              .arg(sizes[1])
                              .arg(splitter->height() - splitter->handleWidth());
      const struct {
        const char *Name;
        const QWidget *Part;
      } parts[] = {
          {"the upper caption", Panel(w, "pnlHistory")->findChild<QLabel *>()},
          {"the lower caption", Panel(w, "pnlHistoryManual")->findChild<QLabel *>()},
          {"Apply", Button(w, "btnHistApply")},
          {"the typed spins", Memo(w, "memHistoryManual")},
      };
      for (const auto &part : parts)
        if (!whole(part.Part)) faults << where + QLatin1String(part.Name) + QStringLiteral(" is cut off");
    }
    w.reject();
  });
  w.ShowFor(10, untStrings::rsHistManual, nullptr);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
