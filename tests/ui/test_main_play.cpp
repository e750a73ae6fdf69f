// Play mode from the main window: "Start Play", "Stop Play" with its question,
// the play window's place, and what is held off while a stop is under way.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ExceptionDisplay.h"
#include "MessageDialog.h"
#include "NumEdit.h"
#include "PlayMessageBox.h"
#include "ProcessRandom.h"
#include "Strings.h"
#include "UiTestSupport.h"
#include "UiYield.h"
#include "WindowControls.h"
#include "WindowPlacement.h"
#include "ZelkorCalc.h"
#include "frameTableFinder.h"
#include "frmHistoryPreview.h"
#include "frmMain.h"
#include "frmTableFinder.h"

namespace {

// Every yield lets the event loop run, as the program's does, and runs the
// action planned for it.
struct TScriptedYield {
  int64_t Calls = 0;
  std::map<int64_t, std::function<void()>> Actions;
  static void Hook(void *Context) {
    auto *self = static_cast<TScriptedYield *>(Context);
    const auto it = self->Actions.find(++self->Calls);
    if (it != self->Actions.end()) {
      const std::function<void()> action = std::move(it->second);
      self->Actions.erase(it);
      action();
    }
    QCoreApplication::processEvents();
  }
};

class MainPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    Rovcore::SetRandSeed(20130203u);
    Rovcore::SetYieldHook(&TScriptedYield::Hook, &yield);
    folder = std::make_unique<TTestProgramFolder>();
    w = std::make_unique<TfrmMain>();
    w->CreateProjFile(QStringList{QStringLiteral("rovanta")});
    // Small tables: the first search succeeds at once, and play lasts.
    Control<TNumEdit>(w, "TablesCnt")->SetValue(100);
    Control<TNumEdit>(w, "HistSpinsReal")->SetValue(0);
    Control<TNumEdit>(w, "HistSpinsVirtual")->SetValue(40);
    Control<TNumEdit>(w, "edtForecastTablesCnt")->SetValue(3);
    Control<TNumEdit>(w, "edtForecastCellsCnt")->SetValue(20);
    w->setGeometry(100, 80, 521, 521);
    w->show();
  }
  void TearDown() override {
    saveAnswer = false;
    w.reset();
    folder.reset();
    Rovcore::ResetYieldHook();
  }

  // A search that never succeeds: it runs until play is stopped.
  void Endless() { Control<TNumEdit>(w, "edtForecastCellsCnt")->SetValue(3000); }
  TfrmTableFinder *Form() const { return qobject_cast<TfrmTableFinder *>(w->TableFinderForm()); }
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QByteArray Data() const {
    QFile f(QDir::cleanPath(folder->BetSystems() + QStringLiteral("../rv.dat")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int Count(const QString &Caption) const {
    int n = 0;
    for (const TPlayBoxRequest &r : boxes) n += r.Caption == Caption ? 1 : 0;
    return n;
  }
  void ExpectStopped(const char *Where) {
    EXPECT_EQ(w->TableFinderForm(), nullptr) << Where;
    EXPECT_EQ(Control<QPushButton>(w, "btnStartPlay")->text(), QStringLiteral("Start Play")) << Where;
    EXPECT_EQ(TfrmMain::ImageIndex(Control<QPushButton>(w, "btnStartPlay")), 2) << Where;
    EXPECT_TRUE(Control<QPushButton>(w, "btnStartPlay")->isEnabled()) << Where;
    EXPECT_TRUE(Control<QPushButton>(w, "btnStartTest")->isEnabled()) << Where;
    EXPECT_TRUE(w->isVisible()) << Where;
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized) << Where;
  }

  TScriptedYield yield;
  bool stopAnswer = true;
  bool saveAnswer = true;
  std::function<void()> onQuestion;
  std::vector<TPlayBoxRequest> boxes;
  TPlayBoxSinkOverride boxSink{[this](const TPlayBoxRequest &R) {
    boxes.push_back(R);
    if (R.Kind == TPlayBoxKind::Question && onQuestion) std::exchange(onQuestion, nullptr)();
    return R.Caption == untStrings::rsConfirmation ? stopAnswer : saveAnswer;
  }};
  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  std::vector<TErrorBox> errors;
  TErrorBoxSinkOverride errorSink{[this](const TErrorBox &b) { errors.push_back(b); }};
  TFrameMarginsOverride margins{[](const QWidget &) { return QMargins(); }};
  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace

TEST_F(MainPlay, StartPlayOpensThePlayWindowAtItsPlace) {
  QFile data(QDir::cleanPath(folder->BetSystems() + QStringLiteral("../rv.dat")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("[PlayModeWnd]\r\nLeft=200\r\nTop=150\r\nWidth=430\r\nHeight=600\r\n");
  data.close();

  Control<QPushButton>(w, "btnStartPlay")->click();
  TfrmTableFinder *form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->geometry(), QRect(200, 150, 430, 600));
  EXPECT_TRUE(form->IsRunning());  // first forecast found
  EXPECT_EQ(Control<TframeTableFinder>(form, "frameTableFinder1")->PlaySettings().TablesCnt, 100);
  EXPECT_EQ(Control<TframeTableFinder>(form, "frameTableFinder1")->VisualSettings().FTStyle, 6);
  EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(Control<QPushButton>(w, "btnStartPlay")->text(), QStringLiteral("Stop Play"));
  EXPECT_EQ(TfrmMain::ImageIndex(Control<QPushButton>(w, "btnStartPlay")), 3);
  EXPECT_FALSE(Control<QPushButton>(w, "btnStartTest")->isEnabled());
  EXPECT_TRUE(boxes.empty());
}

// "Stop Play": asked while the engine runs (Yes goes on, No changes nothing),
// not asked when it has stopped.
TEST_F(MainPlay, StopPlayTable) {
  struct Case {
    const char *Name;
    bool EngineRunning;
    bool Answer;
    bool Asked;
    bool Stopped;
  };
  const Case cases[] = {
      {"running, No", true, false, true, false},
      {"running, Yes", true, true, true, true},
      {"not running", false, true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    boxes.clear();
    if (!w->TableFinderForm()) Control<QPushButton>(w, "btnStartPlay")->click();
    const QPointer<TfrmTableFinder> form = Form();
    ASSERT_TRUE(form);
    if (!c.EngineRunning) form->StopEngine();
    stopAnswer = c.Answer;
    Control<QPushButton>(w, "btnStartPlay")->click();
    ASSERT_EQ(Count(untStrings::rsConfirmation), c.Asked ? 1 : 0);
    if (c.Asked) {
      EXPECT_EQ(boxes[0].Kind, TPlayBoxKind::Question);
      EXPECT_EQ(boxes[0].Text, QStringLiteral("The play is not over yet. Are you sure you want to stop it?"));
    }
    if (!c.Stopped) {
      Pump();
      EXPECT_TRUE(form);
      EXPECT_FALSE(form->IsStopping());
      EXPECT_TRUE(form->IsRunning());
      EXPECT_EQ(Control<QPushButton>(w, "btnStartPlay")->text(), QStringLiteral("Stop Play"));
      EXPECT_TRUE(Control<QPushButton>(w, "btnStartPlay")->isEnabled());
      EXPECT_FALSE(Data().contains("[PlayModeWnd]"));
      continue;
    }
    // The release waits for the event loop: meanwhile the window stays recorded.
    EXPECT_TRUE(form);
    EXPECT_EQ(w->TableFinderForm(), form.data());
    EXPECT_FALSE(Control<QPushButton>(w, "btnStartPlay")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(w, "btnStartTest")->isEnabled());
    Pump();
    EXPECT_FALSE(form);
    ExpectStopped(c.Name);
    EXPECT_TRUE(Data().contains("[PlayModeWnd]\r\nLeft="));
  }
}

TEST_F(MainPlay, MinimizedPlayWindowKeepsItsSavedPlace) {
  Control<QPushButton>(w, "btnStartPlay")->click();
  ASSERT_NE(Form(), nullptr);
  Form()->showMinimized();
  Control<QPushButton>(w, "btnStartPlay")->click();  // Yes
  Pump();
  ExpectStopped("minimized");
  EXPECT_FALSE(Data().contains("[PlayModeWnd]"));
}

// After play the main window shows in its state before play: maximized here,
// with its normal place kept for the restore.
TEST_F(MainPlay, MaximizedWindowComesBackMaximized) {
  w->showMaximized();
  Control<QPushButton>(w, "btnStartPlay")->click();
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
  Control<QPushButton>(w, "btnStartPlay")->click();
  Pump();
  EXPECT_EQ(w->TableFinderForm(), nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowMaximized);
  // Restored, it is where it was before it was maximized.
  w->showNormal();
  Pump();
  EXPECT_EQ(w->geometry(), QRect(100, 80, 521, 521));
}

// The play window shows before its place is restored, when a window manager
// has not framed it yet: the saved outer size must still lose the frame once it
// comes, or the window would grow by its frame at every session.
TEST_F(MainPlay, PlayWindowKeepsItsSavedSizeWhenFramedLate) {
  QFile data(QDir::cleanPath(folder->BetSystems() + QStringLiteral("../rv.dat")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("[PlayModeWnd]\r\nLeft=200\r\nTop=150\r\nWidth=430\r\nHeight=600\r\n");
  data.close();
  const QMargins frame(4, 24, 4, 4);
  bool framed = false;
  TFrameMarginsOverride late([&](const QWidget &W) {
    return framed && W.objectName() == QStringLiteral("frmTableFinder") ? frame : QMargins();
  });
  Control<QPushButton>(w, "btnStartPlay")->click();
  TfrmTableFinder *form = Form();
  ASSERT_NE(form, nullptr);
  framed = true;  // the window manager frames the window; it tells by a move
  form->move(form->pos() + QPoint(1, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->size(), QSize(430 - 8, 600 - 28));
  Control<QPushButton>(w, "btnStartPlay")->click();  // Yes
  Pump();
  ExpectStopped("framed late");
  EXPECT_TRUE(Data().contains("Width=430\r\nHeight=600\r\n")) << Data().toStdString();
}

// The typed manual history of the preview window is what play starts from, and
// the source stays chosen after play (the list is refilled then).
TEST_F(MainPlay, PlayStartsFromTheTypedManualHistory) {
  Control<TNumEdit>(w, "HistSpinsReal")->SetValue(3);
  Control<QComboBox>(w, "cbxHistFile")->setCurrentText(untStrings::rsHistManual);
  ASSERT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentText(), untStrings::rsHistManual);
  Control<QPlainTextEdit>(w, "memHistoryManual")->setPlainText(QStringLiteral("5 12 40 7"));
  Control<QPushButton>(w, "btnStartPlay")->click();
  TfrmTableFinder *form = Form();
  ASSERT_NE(form, nullptr);
  const TZelkorCalc *engine = Control<TframeTableFinder>(form, "frameTableFinder1")->ZelkorCalc();
  const THistory &history = engine->History();
  ASSERT_EQ(engine->HistRealStartIndx(), int32_t(history.size()) - 3);
  EXPECT_EQ(THistory(history.end() - 3, history.end()), (THistory{5, 12, 7}));
  Control<QPushButton>(w, "btnStartPlay")->click();  // Yes
  Pump();
  ExpectStopped("manual");
  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentText(), untStrings::rsHistManual);
  EXPECT_EQ(Control<QPlainTextEdit>(w, "memHistoryManual")->toPlainText(), QStringLiteral("5 12 40 7"));
}

// The play window's close: the main window comes back and play stops as "Stop
// Play" does, outside the close's own handling.
TEST_F(MainPlay, ClosingThePlayWindowStopsPlay) {
  Control<QPushButton>(w, "btnStartPlay")->click();
  const QPointer<TfrmTableFinder> form = Form();
  ASSERT_TRUE(form);
  stopAnswer = false;
  form->close();
  EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);  // shown at once
  EXPECT_TRUE(boxes.empty());                            // the stop is queued
  Pump();
  EXPECT_EQ(Count(untStrings::rsConfirmation), 1);
  EXPECT_TRUE(form);  // No: play goes on

  stopAnswer = true;
  form->close();
  Pump();
  EXPECT_FALSE(form);
  ExpectStopped("closed");
}

// While the stopping play window asks about its unsaved spins, a new "Start Play"
// and a close of the main window wait: the window is still recorded.
TEST_F(MainPlay, UnsavedSpinsQuestionHoldsOffStartAndClose) {
  Control<QPushButton>(w, "btnStartPlay")->click();
  const QPointer<TfrmTableFinder> form = Form();
  ASSERT_TRUE(form);
  Control<TframeTableFinder>(form, "frameTableFinder1")->DoNewSpin(5);
  Control<TframeTableFinder>(form, "frameTableFinder1")->DoNewSpin(17);
  saveAnswer = false;
  bool inside = false;
  onQuestion = [&] {
    // The first question is the stop's; the unsaved spins' comes with the release.
    onQuestion = [&] {
      inside = true;
      EXPECT_EQ(w->TableFinderForm(), form.data());
      EXPECT_FALSE(Control<QPushButton>(w, "btnStartPlay")->isEnabled());
      EXPECT_FALSE(Control<QPushButton>(w, "btnStartTest")->isEnabled());
      w->btnStartPlayClick();  // as a click that got through
      EXPECT_EQ(w->TableFinderForm(), form.data());
      EXPECT_FALSE(w->close());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].Text, untStrings::rsCannotCloseWhilePlaying);
    };
  };
  Control<QPushButton>(w, "btnStartPlay")->click();
  Pump();
  EXPECT_TRUE(inside);
  EXPECT_EQ(Count(untStrings::rsSaveSpinsTitle), 1);
  EXPECT_EQ(Count(untStrings::rsConfirmation), 1);
  EXPECT_FALSE(form);
  ExpectStopped("after the question");
  EXPECT_TRUE(w->close());
}

// "Stop Play" inside the engine's search: the loop ends at its next check, the
// window goes only after "Start Play" has returned; until then nothing new starts
// and the program does not close.
TEST_F(MainPlay, StopInsideTheSearchWaitsForTheLoop) {
  Endless();
  bool stoppedInside = false;
  yield.Actions[40] = [&] {
    TfrmTableFinder *form = Form();
    ASSERT_NE(form, nullptr);
    Control<QPushButton>(w, "btnStartPlay")->click();  // Yes
    EXPECT_EQ(Count(untStrings::rsConfirmation), 1);
    EXPECT_FALSE(form->IsRunning());
    EXPECT_TRUE(form->IsStopping());
    EXPECT_FALSE(Control<QPushButton>(w, "btnStartPlay")->isEnabled());
    EXPECT_FALSE(w->close());
    w->btnStartPlayClick();
    EXPECT_EQ(Count(untStrings::rsConfirmation), 1);
    stoppedInside = true;
  };
  Control<QPushButton>(w, "btnStartPlay")->click();  // returns when the stopped search has ended
  EXPECT_TRUE(stoppedInside);
  Pump();
  ExpectStopped("after the search");
  EXPECT_EQ(messages.size(), 1u);  // the refused close
  EXPECT_TRUE(errors.empty());
}

// A stop whose place cannot be written still stops play; the error is shown.
TEST_F(MainPlay, UnwritableDataFileDoesNotKeepPlayRunning) {
  Control<QPushButton>(w, "btnStartPlay")->click();
  ASSERT_NE(Form(), nullptr);
  const QString dataFile = QDir::cleanPath(folder->BetSystems() + QStringLiteral("../rv.dat"));
  QFile::remove(dataFile);
  ASSERT_TRUE(QDir().mkpath(dataFile));
  Control<QPushButton>(w, "btnStartPlay")->click();
  Pump();
  ExpectStopped("unwritable");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].Text.startsWith(QStringLiteral("Unable to write to ")))
      << errors[0].Text.toStdString();
  QDir().rmdir(dataFile);
}
