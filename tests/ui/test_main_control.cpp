// The main window's control: run state and buttons, menus and actions, "Start
// Test" and the simulator, the close, the placement of its dialogs and the
// display of errors that its handlers raise.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <stdexcept>

#include "DialogPlacement.h"
#include "EventWait.h"
#include "ExceptionDisplay.h"
#include "FileDialog.h"
#include "HistoryManagerPage.h"
#include "MessageDialog.h"
#include "NumEdit.h"
#include "Simulation.h"
#include "Strings.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "WindowPlacement.h"
#include "frmMain.h"
#include "frmSimulator.h"

namespace {

class MainControl : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ClearTestLog();
    folder = std::make_unique<TTestProgramFolder>(std::initializer_list<const char *>{"Good"});
    w = std::make_unique<TfrmMain>();
    w->CreateProjFile(QStringList{QStringLiteral("rovanta")});
  }
  void TearDown() override {
    if (w && sim) w->SetSimulatorForm(nullptr);
    sim.reset();
    w.reset();
    folder.reset();
  }

  QString DataFile() const { return QDir::cleanPath(folder->BetSystems() + QStringLiteral("../rv.dat")); }
  static QByteArray Read(const QString &FileName) {
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Select(const QString &Name) {
    TTestSettings ts = w->GetTestSettings();
    ts.BetSystem = Name;
    w->SetTestSettings(ts);
  }
  void AddSimulator() {
    sim = std::make_unique<TfrmSimulator>(*w);
    w->SetSimulatorForm(sim.get());
  }
  // The simulator shown with the bet system "Good" and a small run started.
  void StartARun() {
    AddSimulator();
    Select(QStringLiteral("Good"));
    SmallTest();
    w->show();
    Control<QPushButton>(w, "btnStartTest")->click();
    sim->btnStartClick();
  }
  // Settings that keep a simulation short.
  void SmallTest() {
    Control<TNumEdit>(w, "TablesCnt")->SetValue(100);
    Control<TNumEdit>(w, "HistSpinsReal")->SetValue(0);
    Control<TNumEdit>(w, "HistSpinsVirtual")->SetValue(10);
    Control<TNumEdit>(w, "edtForecastCellsCnt")->SetValue(1);
    Control<TNumEdit>(w, "edtSpinsInTest")->SetValue(50);
  }

  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  std::vector<TErrorBox> boxes;
  TErrorBoxSinkOverride boxSink{[this](const TErrorBox &b) { boxes.push_back(b); }};
  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
  std::unique_ptr<TfrmSimulator> sim;
};

struct TButtonView {
  QString Caption;
  int Image;
  bool Enabled;
};

void ExpectButton(const QPushButton *B, const TButtonView &V, const char *Where) {
  EXPECT_EQ(B->text(), V.Caption) << Where;
  EXPECT_EQ(TfrmMain::ImageIndex(B), V.Image) << Where;
  EXPECT_EQ(B->isEnabled(), V.Enabled) << Where;
}

}  // namespace

TEST_F(MainControl, SetStateTable) {
  struct Case {
    int State;
    TButtonView Play, Test;
  };
  const Case cases[] = {
      {stPlaying, {"Stop Play", 3, true}, {"Start Test", 0, false}},
      {stTesting, {"Start Play", 2, false}, {"Stop Test", 1, true}},
      {stStopped, {"Start Play", 2, true}, {"Start Test", 0, true}},
      // Any other value leaves both buttons as they are.
      {7, {"Start Play", 2, true}, {"Start Test", 0, true}},
      {-1, {"Start Play", 2, true}, {"Start Test", 0, true}},
  };
  for (const Case &c : cases) {
    w->SetState(TState(c.State));
    const std::string where = "state " + std::to_string(c.State);
    ExpectButton(Control<QPushButton>(w, "btnStartPlay"), c.Play, where.c_str());
    ExpectButton(Control<QPushButton>(w, "btnStartTest"), c.Test, where.c_str());
    // The picture follows its index.
    EXPECT_EQ(Control<QPushButton>(w, "btnStartPlay")->icon().cacheKey(),
              w->iml.value(c.Play.Image).cacheKey());
  }
}

TEST_F(MainControl, NewWindowShowsStoppedOnTheFirstPages) {
  ExpectButton(Control<QPushButton>(w, "btnStartPlay"), {"Start Play", 2, true}, "play");
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Start Test", 0, true}, "test");
  EXPECT_EQ(Control<QTabWidget>(w, "bsPages")->currentWidget(), Control<QWidget>(w, "pageGeneralSettings"));
  EXPECT_EQ(Control<QTabWidget>(w, "bsPages")->tabText(0), QStringLiteral("General Settings"));
  EXPECT_EQ(Control<QTabWidget>(w, "pagesVisualSettings")->currentWidget(),
            Control<QWidget>(w, "pageHistiryPicker"));
}

TEST_F(MainControl, LayoutFacts) {
  EXPECT_EQ(w->size(), QSize(521, 521));  // no data file: the window's own size
  EXPECT_EQ(Control<QFrame>(w, "bsSkinPanel1")->height(), 35);
  w->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Control<QFrame>(w, "bsSkinPanel1")->height(), 35);
  EXPECT_EQ(Control<QFrame>(w, "bsSkinPanel1")->geometry().bottom(), w->centralWidget()->height() - 1);
  for (QPushButton *b : {Control<QPushButton>(w, "btnStartPlay"), Control<QPushButton>(w, "btnStartTest")}) {
    EXPECT_EQ(b->size(), QSize(75, 27));
    EXPECT_EQ(b->layoutDirection(), Qt::RightToLeft);  // picture right of the caption
  }
  EXPECT_LT(Control<QPushButton>(w, "btnStartPlay")->x(), Control<QPushButton>(w, "btnStartTest")->x());
  EXPECT_EQ(Control<QPushButton>(w, "btnStartTest")->geometry().right(),
            Control<QFrame>(w, "bsSkinPanel1")->contentsRect().right() - 4);
  EXPECT_EQ(Control<QPushButton>(w, "btnStartPlay")->x(),
            Control<QFrame>(w, "bsSkinPanel1")->contentsRect().left() + 4);
  // The toolbar shows the pictures of "&Open" and "&Save" only.
  EXPECT_EQ(Control<QToolBar>(w, "ToolBar")->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(Control<QToolBar>(w, "ToolBar")->actions(),
            (QList<QAction *>{Control<QAction>(w, "actOpen"), Control<QAction>(w, "actSave")}));
  EXPECT_LT(Control<QMenuBar>(w, "bsMainMenuBar")->geometry().bottom(),
            Control<QToolBar>(w, "ToolBar")->geometry().top());
  EXPECT_LT(Control<QToolBar>(w, "ToolBar")->geometry().bottom(), w->centralWidget()->geometry().top());
}

TEST_F(MainControl, MenusAndActions) {
  struct Case {
    QAction *Action;
    const char *Caption;
    QKeySequence Shortcut;
    int Image;
    QMenu *Menu;
  };
  const Case cases[] = {
      {Control<QAction>(w, "actOpen"), "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), 5,
       Control<QMenu>(w, "mnuFile")},
      {Control<QAction>(w, "actSave"), "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), 6,
       Control<QMenu>(w, "mnuFile")},
      {Control<QAction>(w, "actSaveAs"), "Save &As...", QKeySequence(), -1, Control<QMenu>(w, "mnuFile")},
      {Control<QAction>(w, "aDefaultSettings"), "Default Settings", QKeySequence(), -1,
       Control<QMenu>(w, "mnuFile")},
      {Control<QAction>(w, "Exit1"), "Exit", QKeySequence(), -1, Control<QMenu>(w, "mnuFile")},
      {Control<QAction>(w, "ResponsibleGambling1"), "Responsible Gambling", QKeySequence(), -1,
       Control<QMenu>(w, "mnuHelp")},
      {Control<QAction>(w, "actHelp"), "&Contents", QKeySequence(Qt::Key_F1), 7,
       Control<QMenu>(w, "mnuHelp")},
      {Control<QAction>(w, "About1"), "About Rovanta 3", QKeySequence(), -1, Control<QMenu>(w, "mnuHelp")},
  };
  QStringList fileItems, helpItems;
  for (const Case &c : cases) {
    EXPECT_EQ(c.Action->text(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(c.Action->shortcut(), c.Shortcut) << c.Caption;
    EXPECT_EQ(TfrmMain::ImageIndex(c.Action), c.Image) << c.Caption;
    EXPECT_TRUE(c.Menu->actions().contains(c.Action)) << c.Caption;
  }
  EXPECT_EQ(Control<QAction>(w, "actHelp")->toolTip(), QStringLiteral("Help Contents"));
  QStringList menus;
  for (QAction *a : Control<QMenuBar>(w, "bsMainMenuBar")->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Help"}));
}

// --- "Start Test".

TEST_F(MainControl, StartTestWithoutABetSystemShowsItsInformation) {
  AddSimulator();
  w->setGeometry(100, 50, 521, 521);
  const QRect frame = w->frameGeometry();
  w->btnStartTestClick();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Type, mtInformation);
  EXPECT_EQ(messages[0].Text, QStringLiteral("Please select a bet system on the tab \"Test Settings\"\r\n"
                                             "before try to start simulation"));
  EXPECT_EQ(messages[0].HelpContext, -1);
  EXPECT_EQ(messages[0].TopLeft,
            QPoint(frame.left() + frame.width() / 2 - 150, frame.top() + frame.height() / 2 - 50));
  EXPECT_FALSE(sim->isVisible());
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Start Test", 0, true}, "unchanged");
}

TEST_F(MainControl, StartTestOpensTheSimulatorAndStopTestClosesIt) {
  AddSimulator();
  Select(QStringLiteral("Good"));
  ClearTestLog();
  Control<QPushButton>(w, "btnStartTest")->click();
  EXPECT_TRUE(sim->isVisible());
  EXPECT_TRUE(sim->windowState() & Qt::WindowMaximized);
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Stop Test", 1, true}, "testing");
  ExpectButton(Control<QPushButton>(w, "btnStartPlay"), {"Start Play", 2, false}, "testing");
  EXPECT_EQ(TestLog(), QStringLiteral("Good:draw1;"));  // UpdateView: the run-time frame
  EXPECT_EQ(Control<QLineEdit>(sim, "edtBetSystem")->text(), QStringLiteral("Good"));
  EXPECT_FALSE(Control<QComboBox>(w, "cbxBetSystem")->isEnabled());

  Control<QPushButton>(w, "btnStartTest")->click();  // "Stop Test", no run: closes at once
  EXPECT_FALSE(sim->isVisible());
  EXPECT_EQ(TestLog(), QStringLiteral("Good:draw1;Good:free1;"));
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Start Test", 0, true}, "stopped");
  ExpectButton(Control<QPushButton>(w, "btnStartPlay"), {"Start Play", 2, true}, "stopped");
  EXPECT_TRUE(Control<QComboBox>(w, "cbxBetSystem")->isEnabled());
  EXPECT_TRUE(messages.empty());
}

// "Stop Test" during a run: the simulator stops it and closes a second later;
// only then is the main window stopped again.
TEST_F(MainControl, StopTestDuringARunWaitsForTheSimulator) {
  AddSimulator();
  Select(QStringLiteral("Good"));
  SmallTest();
  Control<QPushButton>(w, "btnStartTest")->click();
  sim->btnStartClick();
  ASSERT_NE(sim->Simulation(), nullptr);
  Control<QPushButton>(w, "btnStartTest")->click();
  EXPECT_TRUE(sim->isVisible());
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Stop Test", 1, true}, "still testing");
  sim->tmrStopTimer();  // the stop timer's second is over
  EXPECT_FALSE(sim->isVisible());
  ExpectButton(Control<QPushButton>(w, "btnStartTest"), {"Start Test", 0, true}, "stopped");
}

// Closing the program while a run stops: refused, repeated when the simulator
// has closed; the bet system frees its run-time frame before it is unloaded.
TEST_F(MainControl, CloseWhileARunStopsIsDeferred) {
  StartARun();
  ASSERT_NE(sim->Simulation(), nullptr);
  ClearTestLog();

  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->IsClosed());
  EXPECT_TRUE(sim->isVisible());
  EXPECT_TRUE(Read(DataFile()).contains("[MainWnd]"));  // saved at the refused request
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(TestLog(), QString());

  sim->tmrStopTimer();
  EXPECT_FALSE(sim->isVisible());
  EXPECT_EQ(TestLog(), QStringLiteral("Good:free1;"));
  QCoreApplication::processEvents();  // the repeated close
  EXPECT_TRUE(w->IsClosed());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(TestLog(), QStringLiteral("Good:free1;Good:destroy;Good:unload;"));
}

// The repeated close frees and unloads the bet system: when the simulator closes
// while a dialog runs its loop (the bet system's own file dialog, say), the
// close waits until that dialog is gone.
TEST_F(MainControl, TheRepeatedCloseWaitsForAnOpenDialog) {
  StartARun();
  ASSERT_NE(sim->Simulation(), nullptr);
  ASSERT_FALSE(w->close());
  ClearTestLog();

  QDialog dialog(w.get());
  QString logInside = QStringLiteral("?");
  bool closedInside = true, simulatorInside = false;
  QTimer::singleShot(0, &dialog, [&] {
    sim->tmrStopTimer();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    closedInside = w->IsClosed();
    simulatorInside = sim->isVisible();
    logInside = TestLog();
    dialog.reject();
  });
  dialog.exec();
  // Under the dialog nothing is freed: not the simulator's frame, not the bet system.
  EXPECT_FALSE(closedInside);
  EXPECT_TRUE(simulatorInside);
  EXPECT_EQ(logInside, QString());
  EXPECT_TRUE(ProcessEventsUntil([&] { return w->IsClosed(); }));
  EXPECT_EQ(TestLog(), QStringLiteral("Good:free1;Good:destroy;Good:unload;"));
}

// Without a run the simulator closes with the main window, first.
TEST_F(MainControl, CloseWithTheSimulatorOpenClosesItFirst) {
  AddSimulator();
  Select(QStringLiteral("Good"));
  Control<QPushButton>(w, "btnStartTest")->click();
  ClearTestLog();
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(sim->isVisible());
  EXPECT_EQ(TestLog(), QStringLiteral("Good:free1;Good:destroy;Good:unload;"));
}

// --- Close while playing.

TEST_F(MainControl, CloseWhilePlayingIsRefusedAndSavesThePosition) {
  QWidget playWindow;
  w->SetTableFinderForm(&playWindow);
  w->setGeometry(60, 40, 521, 521);
  w->show();
  QCoreApplication::processEvents();
  const QRect frame = w->frameGeometry();
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Type, mtWarning);
  EXPECT_EQ(messages[0].Text, QStringLiteral("You can not stop the program because it runs a play mode.\r\n"
                                             "Click on the \"Stop Play\" button at first."));
  EXPECT_EQ(messages[0].TopLeft,
            QPoint(frame.left() + (frame.width() - 300) / 2, frame.top() + frame.height() / 2));
  const QByteArray data = Read(DataFile());
  EXPECT_TRUE(data.contains(QStringLiteral("[MainWnd]\r\nMax=0\r\nLeft=%1\r\nTop=%2\r\n")
                                .arg(frame.left())
                                .arg(frame.top())
                                .toUtf8()))
      << data.constData();
  w->SetTableFinderForm(nullptr);
  EXPECT_TRUE(w->close());
}

// A comment typed on the history manager page and not saved: leaving the page or
// closing the window asks first, and Cancel keeps the page and the window.
TEST_F(MainControl, UnsavedCommentIsAskedForOnLeavingThePageAndOnClose) {
  const QString history = QDir::cleanPath(folder->BetSystems() + QStringLiteral("../history/"));
  ASSERT_TRUE(QDir().mkpath(history));
  {
    QFile spins(history + QStringLiteral("/a.hrv"));
    ASSERT_TRUE(spins.open(QIODevice::WriteOnly));
    spins.write(QByteArray("\x05\x07", 2));
  }
  THistoryManagerPage *page = Control<THistoryManagerPage>(w, "pageHistoryManager");
  QTabWidget *pages = Control<QTabWidget>(w, "bsPages");
  QStringList asked;
  QList<QWidget *> shownAsked;  // the page on screen while the question is open
  TCommentAnswer answer = TCommentAnswer::Cancel;
  page->SetCommentQuestion([&](const QString &Text, bool MayCancel) {
    asked << Text;
    shownAsked << pages->currentWidget();
    EXPECT_TRUE(MayCancel);
    return answer;
  });
  w->show();
  Control<QTabWidget>(w, "bsPages")->setCurrentWidget(page);
  page->btnHistReloadClick();
  Control<QListWidget>(page, "lstHistFiles")->setCurrentRow(0);
  Control<QPlainTextEdit>(page, "memCommentsToHistFile")->setPlainText(QStringLiteral("typed"));
  QTabBar *tabs = Control<QTabWidget>(w, "bsPages")->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(Control<QTabWidget>(w, "bsPages")->currentWidget(), page);
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(asked, QStringList(2, QStringLiteral("Save the comment of a.hrv?")));
  EXPECT_EQ(shownAsked, QList<QWidget *>(2, page));
  answer = TCommentAnswer::Yes;
  EXPECT_TRUE(w->close());
  EXPECT_EQ(Read(history + QStringLiteral("/a.txt")), QByteArray("typed"));
  EXPECT_EQ(asked.size(), 3);
}

// The window's dialogs as they really show: Arial, 14 pixels high, at their place.
TEST_F(MainControl, MessageDialogFontAndPlace) {
  TMessageSinkOverride realBoxes{nullptr};
  w->setGeometry(120, 90, 521, 521);
  const QRect frame = w->frameGeometry();
  QFont font;
  QPoint at;
  QString text;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    font = box->font();
    at = box->pos();
    text = box->text();
    box->accept();
  });
  w->btnStartTestClick();
  EXPECT_EQ(font.family(), QStringLiteral("Arial"));
  EXPECT_EQ(font.pixelSize(), 14);
  EXPECT_EQ(at, QPoint(frame.left() + frame.width() / 2 - 150, frame.top() + frame.height() / 2 - 50));
  EXPECT_EQ(text,
            QStringLiteral(
                "Please select a bet system on the tab \"Test Settings\"\nbefore try to start simulation"));
}

// --- Dialog placement on the real window.

TEST_F(MainControl, DialogsStayOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    QRect Geometry;  // the window's
    bool Moved;
  };
  const Case cases[] = {
      {QRect(screen.left() + 100, screen.top() + 50, 521, 521), false},
      // Off every screen: the dialog comes onto the nearest one.
      {QRect(screen.right() + 2000, screen.top() + 50, 521, 521), true},
      {QRect(screen.left() - 3000, screen.bottom() + 3000, 521, 521), true},
  };
  for (const Case &c : cases) {
    messages.clear();
    w->setGeometry(c.Geometry);
    const QRect frame = w->frameGeometry();
    w->btnStartTestClick();  // no simulator, no bet system: the information
    ASSERT_EQ(messages.size(), 1u);
    const QPoint placed(frame.left() + frame.width() / 2 - 150, frame.top() + frame.height() / 2 - 50);
    if (c.Moved) {
      EXPECT_NE(messages[0].TopLeft, placed);
      EXPECT_TRUE(screen.contains(messages[0].TopLeft))
          << messages[0].TopLeft.x() << "," << messages[0].TopLeft.y();
    } else {
      EXPECT_EQ(messages[0].TopLeft, placed);
    }
  }
}

// --- Errors of the window's handlers.

// A handler that throws: the error reaches the user in one box, from the event
// loop; the program goes on.
TEST_F(MainControl, AThrowingHandlerShowsOneBox) {
  // A data file that is a folder cannot be written: "&Open" stops at its first step.
  QFile::remove(DataFile());
  ASSERT_TRUE(QDir().mkpath(DataFile()));
  TFileDialogSinkOverride dialog([](const TFileDialogOptions &, QString &FileName) {
    FileName = QStringLiteral("/nonexistent/x.rv3");
    return true;
  });
  EXPECT_THROW(w->actOpenExecute(), std::exception);
  Control<QAction>(w, "actOpen")->trigger();
  EXPECT_TRUE(boxes.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].Text.startsWith(QStringLiteral("Unable to write to "))) << boxes[0].Text.toStdString();
  QDir().rmdir(DataFile());
}
