// The program's start-up and end as main runs them, with the user's answer to
// the responsible-gambling window given through the start-up's hook; and the
// two small windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ExceptionDisplay.h"
#include "HistoryManagerPage.h"
#include "HtmlButton.h"
#include "HtmlRender.h"
#include "MainSkin.h"
#include "MessageDialog.h"
#include "RovantaApplication.h"
#include "Startup.h"
#include "UiTestSupport.h"
#include "UrlOpener.h"
#include "VersionInfo.h"
#include "WindowControls.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmRespGambling.h"
#include "frmSimulator.h"

namespace {

// How the responsible-gambling window is answered in a run: consent by its OK button, or a decline
// by its Close button or by Escape.
enum class TAnswer { Consent, DeclineButton, DeclineEscape };

// Each test runs the whole start-up against a fresh test program folder; the application object is
// shared, and the sinks collect message and error boxes instead of showing them.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    app = TRovantaApplication::Instance();
    ASSERT_NE(app, nullptr);
    ClearTestLog();
    // Made with the entries Good and ThrowDraw; the failing cases use ThrowDraw, whose calls then
    // appear in the test log.
    folder = std::make_unique<TTestProgramFolder>(std::initializer_list<const char *>{"Good", "ThrowDraw"});
  }
  void TearDown() override { folder.reset(); }

  // The program root is the parent of the bet-systems folder, with a trailing slash so file names
  // can be appended directly.
  QString Root() const {
    return QDir::cleanPath(folder->BetSystems() + QStringLiteral("..")) + QLatin1Char('/');
  }
  QString DataFile() const { return Root() + QStringLiteral("rv.dat"); }
  // QFile::copy does not overwrite an existing file, so a fixture copied a second time keeps its
  // first copy; the target path is returned either way.
  QString Fixture(const QString &Name) const {
    QString target = Root() + Name;
    QFile::copy(QStringLiteral(ROVANTA_TEST_DATA "/ui/") + Name, target);
    return target;
  }
  // A missing data file reads as an empty array, so every contains check on it fails instead of
  // erroring.
  QByteArray Data() const {
    QFile f(DataFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteData(const QByteArray &Bytes) {
    QFile f(DataFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
  }

  // One start of the program; Loop runs inside the message loop, then the main
  // window is closed as the user would.
  int Run(const QStringList &Args, TAnswer Answer, const std::function<void()> &Loop = {}) {
    // The hooks are how the test answers: the consent hook records whether its window showed while
    // the main window was still hidden, then answers; the loop hook records the main window's
    // state and title, runs Loop and closes the main window so the run returns.
    TStartupHooks hooks;
    hooks.RespGamblingShown = [this, Answer](TfrmRespGambling &W) {
      ++respShown;
      // frmMain must already exist but not yet be visible, so consent is asked before the main
      // window shows.
      respVisibleAlone = W.isVisible() && frmMain && !frmMain->isVisible();
      switch (Answer) {
        case TAnswer::Consent:
          Control<THtmlButton>(W, "btnOK")->click();
          break;
        case TAnswer::DeclineButton:
          Control<THtmlButton>(W, "btnClose")->click();
          break;
        case TAnswer::DeclineEscape:
          QTest::keyClick(&W, Qt::Key_Escape);
          break;
      }
    };
    hooks.LoopStarted = [this, Loop] {
      loopEntered = true;
      mainVisible = frmMain->isVisible();
      title = frmMain->windowTitle();
      if (Loop) Loop();
      // Closing the main window is what ends the message loop; without it Run would not return.
      frmMain->close();
    };
    // The program name goes first, as on a real command line, so Args holds only what a user would
    // add, such as a settings file.
    return RunRovanta(*app, QStringList{QStringLiteral("rovanta")} + Args, hooks);
  }

  // Run with consent; should the loop not end, it is ended after ten seconds
  // with the status 99, which the test rejects.
  int RunToTheEnd(const std::function<void()> &Loop) {
    // The guard lives only for this run; if the loop is still running after 10000 ms, it is exited
    // with 99, a status no test expects.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, app, [this] { app->exit(99); });
    guard.start(10000);
    return Run({}, TAnswer::Consent, Loop);
  }

  TRovantaApplication *app = nullptr;
  std::unique_ptr<TTestProgramFolder> folder;
  int respShown = 0;
  bool respVisibleAlone = false;
  bool loopEntered = false;
  bool mainVisible = false;
  QString title;
  std::vector<TMessageRequest> messages;
  // Declared after the vectors they fill, the sinks are constructed after them and destroyed
  // before them.
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  std::vector<TErrorBox> boxes;
  TErrorBoxSinkOverride boxSink{[this](const TErrorBox &b) { boxes.push_back(b); }};
};

}  // namespace

TEST_F(Startup, Table) {
  struct Case {
    const char *Name;
    const char *Settings;  // fixture given on the command line; nullptr: none
    TAnswer Answer;
    bool LoopEntered;
    int Status;
    bool MainWndWritten;
    bool CurProjIsTheFile;
  };
  // Fields: the settings fixture, the answer, whether the loop is entered, the exit status,
  // whether the main window section is written and whether CurProj names the file. A decline still
  // ends with 0 and writes the section; only the failing file gives 1, enters no loop and writes
  // no section.
  const Case cases[] = {
      {"consent", nullptr, TAnswer::Consent, true, 0, true, false},
      {"consent with a file", "good.rv3", TAnswer::Consent, true, 0, true, true},
      {"declined by the button", "good.rv3", TAnswer::DeclineButton, false, 0, true, true},
      {"declined by Escape", nullptr, TAnswer::DeclineEscape, false, 0, true, false},
      {"failure", "throwing.rv3", TAnswer::Consent, false, 1, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts with no data file and cleared recorders, so nothing carries over from the
    // previous case.
    QFile::remove(DataFile());
    respShown = 0;
    loopEntered = mainVisible = respVisibleAlone = false;
    title.clear();
    boxes.clear();
    const QString file = c.Settings ? Fixture(QString::fromUtf8(c.Settings)) : QString();
    // Cleared after the copy, so the log holds only this run's calls.
    ClearTestLog();
    const int status = Run(c.Settings ? QStringList{file} : QStringList{}, c.Answer);
    EXPECT_EQ(status, c.Status);
    EXPECT_EQ(loopEntered, c.LoopEntered);
    // The consent window shows once per run, except on failure, where start-up stops before
    // asking.
    EXPECT_EQ(respShown, c.Status == 1 ? 0 : 1);
    if (respShown) {
      EXPECT_TRUE(respVisibleAlone);
    }
    if (c.LoopEntered) {
      EXPECT_TRUE(mainVisible);
      // The title names the file given on the command line, or DEFAULT when none was given.
      EXPECT_EQ(title, QStringLiteral("Rovanta (version 3.1) [Settings: %1]")
                           .arg(c.Settings ? file : QStringLiteral("DEFAULT")));
    }
    const QByteArray data = Data();
    // The data file uses CRLF line ends; Max=0 directly after the header shows the main window
    // section was written.
    EXPECT_EQ(data.contains("[MainWnd]\r\nMax=0\r\n"), c.MainWndWritten) << data.constData();
    // A main window never shown has no place of its own, and its size lacks
    // the frame it has not got: declined at a first start, the next start lets
    // the window system place it at its own size.
    EXPECT_EQ(data.contains("Left="), c.LoopEntered) << data.constData();
    EXPECT_EQ(data.contains("Width="), c.LoopEntered) << data.constData();
    // CurProj holds the file only when one was given and loaded; with no file or on failure it is
    // written empty.
    const QByteArray curProj = "CurProj=" + (c.CurProjIsTheFile ? file.toUtf8() : QByteArray()) + "\r\n";
    EXPECT_TRUE(data.contains(curProj)) << data.constData();
    if (c.Status == 1) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Text, QStringLiteral("An unknown error occurred"));
      EXPECT_EQ(boxes[0].Informative, QStringLiteral("DrawSettings failed"));
      // The ThrowDraw calls in order: after the failing draw, destroy and unload still run.
      EXPECT_EQ(TestLog(), QStringLiteral("ThrowDraw:version;ThrowDraw:init;ThrowDraw:get;ThrowDraw:draw0;"
                                          "ThrowDraw:destroy;ThrowDraw:unload;"));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // The windows are gone with the run.
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(frmSimulator, nullptr);
  }
}

// A failed start-up leaves the empty name in the data file: the next start uses
// the defaults instead of failing again.
TEST_F(Startup, AfterAFailureTheNextStartUsesTheDefaults) {
  const QString file = Fixture(QStringLiteral("throwing.rv3"));
  // CurProj in the seeded data file points at the failing fixture, so start-up loads it without a
  // command-line argument.
  WriteData("[Main]\r\nCurProj=" + file.toUtf8() + "\r\n");
  EXPECT_EQ(Run({}, TAnswer::Consent), 1);
  // The failed run rewrites the whole data file to just the Main section with an empty CurProj.
  EXPECT_EQ(Data(), QByteArray("[Main]\r\nCurProj=\r\n"));
  boxes.clear();
  EXPECT_EQ(Run({}, TAnswer::Consent), 0);
  EXPECT_TRUE(loopEntered);
  EXPECT_EQ(title, QStringLiteral("Rovanta (version 3.1) [Settings: DEFAULT]"));
  EXPECT_TRUE(boxes.empty());
}

// The application as the start-up leaves it.
TEST_F(Startup, ApplicationSettings) {
  QString helpFile, name, display;
  // Read inside the loop, while the application is as start-up left it.
  Run({}, TAnswer::Consent, [&] {
    helpFile = app->HelpFile();
    name = QCoreApplication::applicationName();
    display = QGuiApplication::applicationDisplayName();
  });
  // The help file sits in the program root, beside the data file.
  EXPECT_EQ(helpFile, Root() + QStringLiteral("RV3.chm"));
  EXPECT_EQ(name, QStringLiteral("Rovanta"));
  EXPECT_EQ(display, QStringLiteral("Rovanta"));  // derived from the name, never set: no suffix on titles
}

// The main window's close ends the program even while another window shows.
TEST_F(Startup, MainWindowCloseEndsTheLoop) {
  // A second top-level window stays shown; the run must still end with 0, not the guard's 99.
  QWidget other;
  bool otherShown = false;
  const int status = RunToTheEnd([&] {
    other.show();
    otherShown = other.isVisible();
  });
  EXPECT_TRUE(otherShown);
  EXPECT_EQ(status, 0);
}

// Declined from the Help menu while play runs: the close is refused with the
// play-mode warning and the program goes on.
TEST_F(Startup, DeclinedFromTheMenuDuringPlay) {
  bool stillOpen = false;
  Run({}, TAnswer::Consent, [&] {
    // A widget set as the table finder form makes the main window count as in play; it is a local
    // of the lambda, so the form is reset to nullptr before it goes out of scope.
    QWidget playWindow;
    frmMain->SetTableFinderForm(&playWindow);
    // The hook declines as soon as the window shows and is removed afterwards, so later shows are
    // not answered by it.
    frmRespGambling->SetShownHook([](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnClose")->click(); });
    Control<QAction>(frmMain, "ResponsibleGambling1")->trigger();
    frmRespGambling->SetShownHook(nullptr);
    stillOpen = frmMain->isVisible() && !frmMain->IsClosed();
    frmMain->SetTableFinderForm(nullptr);
  });
  EXPECT_TRUE(stillOpen);
  // Exactly one message, the play-mode warning, reaches the message sink.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, QStringLiteral("You can not stop the program because it runs a play mode.\r\n"
                                             "Click on the \"Stop Play\" button at first."));
}

// Declined from the menu without play: the program ends; consent: it goes on.
TEST_F(Startup, TheMenuAsksAgain) {
  bool openAfterConsent = false, closedAfterDecline = false;
  // The same menu action is triggered twice with different hooks: consent must leave the main
  // window open, the later decline must close it.
  Run({}, TAnswer::Consent, [&] {
    frmRespGambling->SetShownHook([](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnOK")->click(); });
    Control<QAction>(frmMain, "ResponsibleGambling1")->trigger();
    openAfterConsent = !frmMain->IsClosed();
    frmRespGambling->SetShownHook([](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnClose")->click(); });
    Control<QAction>(frmMain, "ResponsibleGambling1")->trigger();
    closedAfterDecline = frmMain->IsClosed();
  });
  EXPECT_TRUE(openAfterConsent);
  EXPECT_TRUE(closedAfterDecline);
}

// Declined from the Help menu with a typed comment not yet saved: the comment
// question may still save it, but it offers no Cancel, and the program ends
// whatever the answer.
TEST_F(Startup, DeclinedFromTheMenuWithAnUnsavedComment) {
  struct Case {
    const char *Name;
    std::function<void(QMessageBox &)> Answer;
    bool Saved;
  };
  const Case cases[] = {
      {"Yes", [](QMessageBox &B) { B.button(QMessageBox::Yes)->click(); }, true},
      {"No", [](QMessageBox &B) { B.button(QMessageBox::No)->click(); }, false},
      {"Escape", [](QMessageBox &B) { QTest::keyClick(&B, Qt::Key_Escape); }, false},
  };
  // One spins file, a.hrv, gives the history page a file to select; its two bytes are written with
  // an explicit length.
  const QString history = Root() + QStringLiteral("history/");
  ASSERT_TRUE(QDir().mkpath(history));
  {
    QFile spins(history + QStringLiteral("a.hrv"));
    ASSERT_TRUE(spins.open(QIODevice::WriteOnly));
    spins.write(QByteArray("\x05\x07", 2));
  }
  for (const Case &c : cases) {
    // The comment file is removed before each case, so only this case's answer can create it.
    QFile::remove(history + QStringLiteral("a.txt"));
    QString question;
    QMessageBox::StandardButtons offered;
    bool closed = false;
    const int status = RunToTheEnd([&] {
      auto *page = Control<THistoryManagerPage>(frmMain, "pageHistoryManager");
      Control<QTabWidget>(frmMain, "bsPages")->setCurrentWidget(page);
      page->btnHistReloadClick();
      Control<QListWidget>(page, "lstHistFiles")->setCurrentRow(0);
      Control<QPlainTextEdit>(page, "memCommentsToHistFile")->setPlainText(QStringLiteral("typed"));
      // The comment question runs modally inside the trigger call, so it cannot be answered after
      // that call; a 10 ms timer polls for the active modal box, records its text and buttons,
      // stops itself and answers.
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        question = box->text();
        offered = box->standardButtons();
        c.Answer(*box);
      });
      poll.start(10);
      frmRespGambling->SetShownHook(
          [](TfrmRespGambling &W) { Control<QPushButton>(W, "btnClose")->click(); });
      Control<QAction>(frmMain, "ResponsibleGambling1")->trigger();
      frmRespGambling->SetShownHook(nullptr);
      // After the decline the main window must be closed and hidden, whatever the comment answer
      // was.
      closed = frmMain->IsClosed() && !frmMain->isVisible();
    });
    EXPECT_EQ(status, 0) << c.Name;
    EXPECT_TRUE(closed) << c.Name;
    EXPECT_EQ(question, QStringLiteral("Save the comment of a.hrv?")) << c.Name;
    // Only Yes and No are offered: with no Cancel, the end cannot be called off.
    EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No) << c.Name;
    QFile comment(history + QStringLiteral("a.txt"));
    // Yes writes exactly the typed text to a.txt beside a.hrv; No and Escape leave no file.
    EXPECT_EQ(comment.open(QIODevice::ReadOnly) ? comment.readAll() : QByteArray(),
              c.Saved ? QByteArray("typed") : QByteArray())
        << c.Name;
  }
}

// The about window shows the four-part version every time it opens, centred on
// the screen.
TEST_F(Startup, AboutShowsTheVersionEachTime) {
  std::vector<QString> versions;
  std::vector<QRect> frames;
  QRect screen;
  Run({}, TAnswer::Consent, [&] {
    screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The hook records the version text and the frame as the window shows, then closes it; two
    // triggers show the text is set on each opening.
    frmAbout->SetShownHook([&](TfrmAbout &W) {
      versions.push_back(Control<THtmlLabel>(W, "lblVersion")->PlainText());
      frames.push_back(W.frameGeometry());
      Control<QPushButton>(W, "btnOK")->click();
    });
    Control<QAction>(frmMain, "About1")->trigger();
    Control<QAction>(frmMain, "About1")->trigger();
    frmAbout->SetShownHook(nullptr);
  });
  EXPECT_EQ(versions, (std::vector<QString>{"Rovanta Version 3.1.0.126", "Rovanta Version 3.1.0.126"}));
  ASSERT_EQ(frames.size(), 2u);
  // Centred; the window system's frame may come on top of the window's own size.
  const QPoint fromCentre = frames[0].center() - screen.center();
  EXPECT_LE(std::abs(fromCentre.x()), 3);
  EXPECT_LE(std::abs(fromCentre.y()), 3);
}

// --- The responsible-gambling window on its own.

class RespGambling : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  TfrmRespGambling w;
};

TEST_F(RespGambling, LooksAsStated) {
  // The window is frameless and kept above other windows, at a fixed 517 by 502.
  EXPECT_EQ(w.size(), QSize(517, 502));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);  // above the play window
  EXPECT_EQ(w.font().family(), QStringLiteral("Tahoma"));
  for (const char *panel : {"AdvPanel1", "pnlTop", "pnlBottom"})
    EXPECT_EQ(Control<QFrame>(w, panel)->palette().color(QPalette::Window), QColor(Qt::black)) << panel;
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Control<QWidget>(w, "AdvPanel1Caption")->height(), 22);
  EXPECT_EQ(Control<QFrame>(w, "pnlTop")->height(), 92);
  EXPECT_EQ(Control<QFrame>(w, "pnlBottom")->height(), 34);
  EXPECT_EQ(Control<QLabel>(w, "Image2")->size(), QSize(89, 86));
  EXPECT_EQ(Control<THtmlButton>(w, "btnClose")->size(), QSize(218, 28));
  EXPECT_EQ(Control<THtmlButton>(w, "btnOK")->size(), QSize(218, 28));
  EXPECT_LT(Control<THtmlButton>(w, "btnClose")->x(), Control<THtmlButton>(w, "btnOK")->x());
  EXPECT_EQ(Control<THtmlLabel>(w, "HTMLabel1")->x(), 0);
  // A contents left of 10 and width minus right minus one of 10 give a 10-pixel inner margin on
  // each side; right() is left plus width minus one, hence the extra subtraction.
  EXPECT_EQ(Control<THtmlLabel>(w, "HTMLabel1")->contentsRect().left(), 10);
  EXPECT_EQ(Control<THtmlLabel>(w, "HTMLabel1")->width() -
                Control<THtmlLabel>(w, "HTMLabel1")->contentsRect().right() - 1,
            10);
  // The message fits between the warning and the buttons.
  EXPECT_LE(Control<THtmlLabel>(w, "HTMLabel1")->heightForWidth(Control<THtmlLabel>(w, "HTMLabel1")->width()),
            Control<THtmlLabel>(w, "HTMLabel1")->height());
  w.hide();
}

TEST_F(RespGambling, Texts) {
  EXPECT_EQ(Control<THtmlLabel>(w, "AdvPanel1CaptionLabel")->Html(),
            QStringLiteral(
                "<IMG src=\"idx:0\"> <FONT color=\"#000040\">Rovanta</FONT> - <B>Responsible Gambling</B>"));
  EXPECT_EQ(Control<THtmlLabel>(w, "HTMLabel2")->Html(),
            QStringLiteral(
                "<FONT color=\"#FF0000\"  size=\"36\"   face=\"Arial Black\">ATTENTION!</FONT><BR><FONT  "
                "size=\"14\" color=\"#FFFFFF\" face=\"Arial\">Be sure to read this message.</FONT>"));
  EXPECT_EQ(Control<THtmlButton>(w, "btnClose")->Html(),
            QStringLiteral("<FONT color=\"#008000\"  >I will not play today </FONT> (<B>Close</B>"
                           "<FONT color=\"#0000A0\"> Rovanta</FONT>)"));
  EXPECT_EQ(Control<THtmlButton>(w, "btnOK")->Html(),
            QStringLiteral("<FONT color=\"#FF0000\">I understand the risk</FONT> (<B>Start</B>"
                           "<FONT color=\"#0000A0\"> Rovanta</FONT>)"));
  // The plain text splits into 9 paragraphs: 0 and 2 open with two no-break spaces, and 4 to 8
  // each hold one help site after a single no-break space.
  const QString text = Control<THtmlLabel>(w, "HTMLabel1")->PlainText();
  const QString nbsp2 = QString(2, QChar(0xA0));
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  ASSERT_EQ(paragraphs.size(), 9);
  EXPECT_EQ(paragraphs[0],
            nbsp2 + QStringLiteral("Rovanta is a software that is designed especially for roulette "
                                   "players. We as a team of Rovanta software developers believe, that "
                                   "our software, if used properly, will help you to constantly win at "
                                   "online roulette."));
  EXPECT_EQ(paragraphs[2],
            nbsp2 + QStringLiteral("In any case, roulette is a gamble. We must warn you that any "
                                   "gambling can cause serious problems, because they can cause "
                                   "compulsive gambling."));
  const QStringList sites = TfrmRespGambling::HelpSites();
  ASSERT_EQ(sites.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(paragraphs[4 + i], QString(QChar(0xA0)) + sites[i]);
    EXPECT_TRUE(sites[i].startsWith(QStringLiteral("https://")));
  }
  // Sizes and styles of the paragraphs: 12, 12, 14 bold, 12.
  const THtmlDoc doc = ParseHtml(Control<THtmlLabel>(w, "HTMLabel1")->Html());
  // The whole message parses as one paragraph whose lines are separated by break runs; the first
  // run after each break gives that line's size and weight.
  ASSERT_EQ(doc.Paragraphs.size(), 1u);
  std::vector<std::pair<qreal, bool>> styles;  // size and bold of each line's first run
  bool lineStart = true;
  for (const THtmlRun &run : doc.Paragraphs[0].Runs) {
    if (run.Break) {
      lineStart = true;
      continue;
    }
    if (lineStart) styles.emplace_back(run.PointSize, run.Bold);
    lineStart = false;
    // Runs holding only a no-break space are indents and are exempt from the face check.
    if (run.Text != QString(QChar(0xA0))) {
      EXPECT_EQ(run.Face, QStringLiteral("Arial")) << run.Text.toStdString();
    }
  }
  ASSERT_EQ(styles.size(), 9u);
  EXPECT_EQ(styles[0], std::make_pair(qreal(12), false));
  EXPECT_EQ(styles[1], std::make_pair(qreal(12), false));
  EXPECT_EQ(styles[2], std::make_pair(qreal(14), true));
  EXPECT_EQ(styles[3], std::make_pair(qreal(12), false));
}

// Enter does not consent; Escape declines; the buttons give OK and Close.
TEST_F(RespGambling, Answers) {
  // ShowModal returns 1 for OK, 11 for Close, and 0 for a decline by Escape or by closing the
  // window.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    std::function<void(TfrmRespGambling &)> Answer;
    int Result;
  };
  const Case cases[] = {
      {[](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnOK")->click(); }, 1},
      {[](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnClose")->click(); }, 11},
      {[](TfrmRespGambling &W) {
         // Return and Enter must leave the window open; Escape is sent only if it still shows, so
         // a consent by Enter would give 1 instead of the expected 0.
         QTest::keyClick(&W, Qt::Key_Return);
         QTest::keyClick(&W, Qt::Key_Enter);
         if (W.isVisible()) QTest::keyClick(&W, Qt::Key_Escape);
       },
       0},
      {[](TfrmRespGambling &W) { W.close(); }, 0},
  };
  for (const Case &c : cases) {
    QRect shownAt;
    // Replaced for each case; it captures that case by reference and records the geometry at show
    // time.
    w.SetShownHook([&](TfrmRespGambling &W) {
      shownAt = W.geometry();
      c.Answer(W);
    });
    EXPECT_EQ(w.ShowModal(screen), c.Result);
    // Centred on the available area: on 1920 by 1040 at the origin the window shows at
    // ((1920-517)/2, (1040-502)/2) = (701, 269).
    EXPECT_EQ(shownAt.topLeft(),
              QPoint(screen.left() + (screen.width() - 517) / 2, screen.top() + (screen.height() - 502) / 2));
  }
  // Neither button is default or auto-default, which is why Enter answers nothing.
  EXPECT_FALSE(Control<THtmlButton>(w, "btnOK")->isDefault() ||
               Control<THtmlButton>(w, "btnOK")->autoDefault());
  EXPECT_FALSE(Control<THtmlButton>(w, "btnClose")->isDefault() ||
               Control<THtmlButton>(w, "btnClose")->autoDefault());
}

// A control that is off looks off: its texts are grey, not the skin's text colour.
TEST(MainSkin, DisabledControlsLookOff) {
  EnsureApplication();
  // The palette is saved and restored, so the skin's palette does not reach later tests.
  const QPalette before = QApplication::palette();
  ApplySkin(DefaultSkin());
  const QPalette p = QApplication::palette();
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    EXPECT_EQ(p.color(QPalette::Active, role), QColor(0x1E, 0x26, 0x33)) << role;
    EXPECT_EQ(p.color(QPalette::Inactive, role), QColor(0x1E, 0x26, 0x33)) << role;
    // Disabled texts must differ from the active colour, whatever colour they take.
    EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role)) << role;
  }
  QApplication::setPalette(before);
  // The visual settings' sub-pages are flat buttons; other tab bars keep the style's tabs.
  EXPECT_TRUE(
      DefaultSkin().StyleSheet.contains(QStringLiteral("QTabWidget#pagesVisualSettings QTabBar::tab {")));
  // A QTabBar::tab rule at the start of a line would be unscoped and reach every tab bar.
  EXPECT_FALSE(DefaultSkin().StyleSheet.contains(QStringLiteral("\nQTabBar::tab")));
}

// Under the program's style and style sheet the captions keep the window's font
// and fit their buttons: the first and the last coloured pixels of each caption
// lie inside the button's face.
TEST_F(RespGambling, CaptionsFitTheirButtons) {
  // Style and skin are set application-wide before the window is made, so it is built under both.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ApplySkin(DefaultSkin());
  TfrmRespGambling styled;
  styled.show();
  QCoreApplication::processEvents();
  struct Case {
    THtmlButton *Button;
    std::function<bool(const QColor &)> Caption;
  };
  // OK's caption is found by strongly red pixels and Close's by green ones, matching the font
  // colours in their html.
  const Case cases[] = {
      {Control<THtmlButton>(styled, "btnOK"),
       [](const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }},
      {Control<THtmlButton>(styled, "btnClose"),
       [](const QColor &c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; }},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Button->font().family(), QStringLiteral("Tahoma"));
    const QImage image = c.Button->grab().toImage();
    // With no matching pixel, first stays at the width and last at -1, so EXPECT_GT(last, first)
    // fails.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (c.Caption(image.pixelColor(x, y))) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    // The caption's coloured pixels must keep at least 3 pixels from each side of the grabbed
    // button.
    EXPECT_GE(first, 3) << c.Button->objectName().toStdString();
    EXPECT_GT(last, first);
    EXPECT_LT(last, image.width() - 3);
  }
}

// The help organisations' links go to the web entry of the opener.
TEST_F(RespGambling, LinksOpenAsWebAddresses) {
  std::vector<QUrl> opened;
  // The override takes the desktop opener's place, records each URL and reports success, so
  // nothing is opened.
  TDesktopOpenOverride desktop([&](const QUrl &Url) {
    opened.push_back(Url);
    return true;
  });
  // Emitting the label's signal directly acts as a click on each site's link.
  for (const QString &site : TfrmRespGambling::HelpSites())
    emit Control<THtmlLabel>(w, "HTMLabel1")->LinkActivated(site);
  // All five sites reach the opener; the first is checked whole and the last by host.
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.gamblersanonymous.org")));
  EXPECT_EQ(opened[4].host(), QStringLiteral("www.gamblingtherapy.org"));
}

// --- The about window on its own.

TEST(About, LooksAsStated) {
  EnsureApplication();
  TfrmAbout w;
  EXPECT_EQ(w.size(), QSize(526, 198));  // the client area
  EXPECT_EQ(w.windowTitle(), QStringLiteral(" About Rovanta 3"));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  // The title bar offers no close, minimise, maximise, system menu or context-help button.
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint));
  EXPECT_EQ(Control<QLabel>(w, "Image2")->size(), QSize(160, 150));
}

// The support line links the program's support web page, with the address as
// the link's text, and the link opens that page.
TEST(About, SupportLinkOpensTheSupportPage) {
  EnsureApplication();
  const QString url = QStringLiteral("https://www.rovanta.com/support/");
  // The program's support constant must hold exactly this address.
  EXPECT_EQ(QString::fromLatin1(ProgramSupportUrl), url);
  TfrmAbout w;
  // FormShow is called without showing the window; the label texts are read after it.
  w.FormShow();
  EXPECT_EQ(Control<THtmlLabel>(w, "lblSupport")->PlainText(), QStringLiteral("Help and support: ") + url);
  const THtmlDoc doc = ParseHtml(Control<THtmlLabel>(w, "lblSupport")->Html());
  std::vector<QString> links;
  // Each run that carries a link is collected; the single link must be the address, shown as its
  // own text.
  for (const THtmlParagraph &p : doc.Paragraphs)
    for (const THtmlRun &run : p.Runs)
      if (!run.Href.isEmpty()) {
        links.push_back(run.Href);
        EXPECT_EQ(run.Text, url);
      }
  ASSERT_EQ(links, std::vector<QString>{url});
  std::vector<QUrl> opened;
  TDesktopOpenOverride desktop([&](const QUrl &Url) {
    opened.push_back(Url);
    return true;
  });
  emit Control<THtmlLabel>(w, "lblSupport")->LinkActivated(links[0]);
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(url)});
  // The whole line fits beside the picture.
  w.show();
  QApplication::processEvents();
  EXPECT_GE(Control<THtmlLabel>(w, "lblSupport")->width(),
            Control<THtmlLabel>(w, "lblSupport")->sizeHint().width());
  EXPECT_LE(Control<THtmlLabel>(w, "lblSupport")->geometry().right(), w.width());
  // A screenshot is saved only when the screenshot directory variable is set; otherwise nothing is
  // written.
  const QString dir = QString::fromLocal8Bit(qgetenv("ROVANTA_SCREENSHOT_DIR"));
  if (!dir.isEmpty()) {
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("about.png"))));
  }
  w.hide();
}
