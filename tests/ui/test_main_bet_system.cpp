/*
 * Tests the main window's bet system choice, driven by the combo box cbxBetSystem or by the
 * BetSystem field of the test settings record. SetUp builds a program folder of test plug-ins plus
 * a file that is not a library, a run-time container and the window. Each plug-in writes its steps
 * to the test log, and the tests compare that log with fixed strings to check the order of loads
 * and unloads. Message requests are captured in messages instead of being shown, and error boxes
 * are captured in the one test that installs its own sink.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "GroupPanel.h"
#include "MessageDialog.h"
#include "NumEdit.h"
#include "Strings.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "frmMain.h"

namespace {

// Log of one successful load of Good, in order; GoodGone is the log of its object being destroyed
// and its library unloaded.
const QString GoodLife = QStringLiteral("Good:version;Good:init;Good:get;Good:draw0;");
const QString GoodGone = QStringLiteral("Good:destroy;Good:unload;");
const QString OtherLife = QStringLiteral("Other:version;Other:init;Other:get;Other:draw0;");

class MainBetSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ClearTestLog();
    // Each name becomes a plug-in file in the folder; "Junk.rbs" is listed by file name too, but
    // it can never load.
    folder = std::make_unique<TTestProgramFolder>(
        std::initializer_list<const char *>{"Good", "Other", "V2999", "NoGet", "ThrowInit", "ThrowDraw"});
    ASSERT_TRUE(folder->AddFile(QStringLiteral("Junk.rbs"), "no library"));
    runTime = std::make_unique<QWidget>();
    w = std::make_unique<TfrmMain>();
    w->setGeometry(120, 80, 521, 521);
    // The bet system's connect settings must carry this widget as ContainerRunTime, which the
    // second test checks.
    w->SetRunTimeContainer(runTime.get());
    w->CreateProjFile();
  }
  void TearDown() override {
    // The window goes first: it still holds a bet system connected to runTime, and its destruction
    // writes to the log.
    w.reset();
    runTime.reset();
    folder.reset();
  }

  // As the user picks an entry of the list.
  void Pick(const QString &Name) {
    // findText matches exactly; a missing name fails here and reports which name was missing.
    const int i = Control<QComboBox>(w, "cbxBetSystem")->findText(Name);
    ASSERT_GE(i, 0) << Name.toStdString();
    Control<QComboBox>(w, "cbxBetSystem")->setCurrentIndex(i);
  }
  // Unlike Pick, this goes through SetTestSettings, so the window must find and load the entry by
  // its text.
  void Select(const QString &Name) {
    TTestSettings ts = w->GetTestSettings();
    ts.BetSystem = Name;
    w->SetTestSettings(ts);
  }
  QWidget *Frame(const char *Name) const {
    // Returns null once the plug-in that drew the frame has been unloaded, because the frame
    // leaves the panel body with it.
    return Control<TGroupPanel>(w, "pnlBetSystemPars")->Body()->findChild<QWidget *>(QLatin1String(Name));
  }

  std::vector<TMessageRequest> messages;
  // messages is declared above sink, so the vector is built before the lambda that fills it and
  // destroyed after it.
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  std::unique_ptr<QWidget> runTime;
  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace

TEST_F(MainBetSystem, ListsThePluginsSortedWithNothingChosen) {
  QStringList items;
  for (int i = 0; i < Control<QComboBox>(w, "cbxBetSystem")->count(); ++i)
    items << Control<QComboBox>(w, "cbxBetSystem")->itemText(i);
  // The list is sorted and comes from the files alone, so "Junk" appears though it cannot load;
  // nothing is preselected, and nothing is logged.
  EXPECT_EQ(items, QStringList({"Good", "Junk", "NoGet", "Other", "ThrowDraw", "ThrowInit", "V2999"}));
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentIndex(), -1);
  EXPECT_EQ(w->BetSystem(), nullptr);
  EXPECT_EQ(TestLog(), QString());
}

TEST_F(MainBetSystem, PickingLoadsAndDrawsThenAnotherReplacesIt) {
  Pick(QStringLiteral("Good"));
  ASSERT_NE(w->BetSystem(), nullptr);
  EXPECT_EQ(TestLog(), GoodLife);
  EXPECT_TRUE(messages.empty());
  const TBSConnectSettings connect = w->BetSystem()->ConnectSettings();
  EXPECT_EQ(connect.ContainerSettings, Control<TGroupPanel>(w, "pnlBetSystemPars")->Body());
  EXPECT_EQ(connect.ContainerRunTime, runTime.get());
  EXPECT_EQ(connect.Skin, &w->bsSkin);
  EXPECT_NE(Frame("frameGood"), nullptr);

  ClearTestLog();
  Pick(QStringLiteral("Other"));
  // The old plug-in is fully gone (object, then library) before the new one's first step.
  EXPECT_EQ(TestLog(), GoodGone + OtherLife);
  EXPECT_EQ(Frame("frameGood"), nullptr);
  EXPECT_NE(Frame("frameOther"), nullptr);
  EXPECT_EQ(w->GetTestSettings().BetSystem, QStringLiteral("Other"));

  // Closing the window unloads the bet system, object before library.
  ClearTestLog();
  w.reset();
  EXPECT_EQ(TestLog(), QStringLiteral("Other:destroy;Other:unload;"));
}

// A refused pick shows its message at the error position and leaves nothing loaded:
// the old bet system went first.
TEST_F(MainBetSystem, RefusalsAreShownAndLeaveNoBetSystem) {
  // Each plug-in is paired with the message its refusal must show.
  const std::pair<const char *, QString> cases[] = {
      {"V2999", untStrings::rsBsUnknownVersion},
      {"NoGet", untStrings::rsBsBadFormat},
      {"Junk", untStrings::rsBsCannotLoad},
  };
  for (const auto &[name, message] : cases) {
    SCOPED_TRACE(name);
    Pick(QStringLiteral("Good"));
    ASSERT_NE(w->BetSystem(), nullptr);
    messages.clear();
    ClearTestLog();
    Pick(QLatin1String(name));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, message);
    EXPECT_EQ(messages[0].Type, mtError);
    EXPECT_EQ(messages[0].HelpContext, 0);
    // The dialog's corner comes from ErrorDialogPos of the window's frame geometry.
    EXPECT_EQ(messages[0].TopLeft, ErrorDialogPos(w->frameGeometry()));
    EXPECT_EQ(w->BetSystem(), nullptr);
    EXPECT_FALSE(w->BetSystemLibraryLoaded());
    // Only the prefix is checked: Good is unloaded before the refused load is tried.
    EXPECT_TRUE(TestLog().startsWith(GoodGone));
    EXPECT_EQ(Frame("frameGood"), nullptr);
  }
}

TEST_F(MainBetSystem, SelectingByTextLoadsOnlyOnAChangeOfText) {
  Select(QStringLiteral("Good"));
  EXPECT_EQ(TestLog(), GoodLife);
  TCustomBetSystem *good = w->BetSystem();
  ASSERT_NE(good, nullptr);

  // The name already shown, an empty name and an unknown one: nothing happens.
  ClearTestLog();
  for (const QString &name :
       {QStringLiteral("Good"), QString(), QStringLiteral("Missing"), QStringLiteral("good")}) {
    Select(name);
    EXPECT_EQ(w->BetSystem(), good);
    EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentText(), QStringLiteral("Good"));
  }
  EXPECT_EQ(TestLog(), QString());
  EXPECT_NE(Frame("frameGood"), nullptr);

  // A name whose load failed stays shown; selecting it again tries nothing.
  Select(QStringLiteral("V2999"));
  // One refusal message; the failed name stays as the current text, so the repeat below is not a
  // change.
  EXPECT_EQ(messages.size(), 1u);
  ClearTestLog();
  Select(QStringLiteral("V2999"));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(TestLog(), QString());
  EXPECT_EQ(w->BetSystem(), nullptr);
}

// While the simulator shows, its runs call the loaded bet system: it stays.
TEST_F(MainBetSystem, ChoiceIsLockedWhileTheSimulatorShows) {
  Select(QStringLiteral("Good"));
  TCustomBetSystem *good = w->BetSystem();
  w->SetSimulatorShowing(true);
  EXPECT_FALSE(Control<QComboBox>(w, "cbxBetSystem")->isEnabled());
  ClearTestLog();
  TTestSettings ts = w->GetTestSettings();
  ts.BetSystem = QStringLiteral("Other");
  // A second field is changed to show that the record is still applied while the bet system part
  // is ignored.
  ts.SeriesLength = 77;
  w->SetTestSettings(ts);
  EXPECT_EQ(w->BetSystem(), good);
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentText(), QStringLiteral("Good"));
  EXPECT_EQ(Control<TNumEdit>(w, "edtSpinsInTest")->Value(), 77);  // the rest of the record is taken
  EXPECT_EQ(TestLog(), QString());

  w->SetSimulatorShowing(false);
  EXPECT_TRUE(Control<QComboBox>(w, "cbxBetSystem")->isEnabled());
  Select(QStringLiteral("Other"));
  EXPECT_EQ(TestLog(), GoodGone + OtherLife);
}

// An exception of a plug-in reaches whoever made the selection; the next load
// cleans up what the failed one left.
TEST_F(MainBetSystem, PluginExceptionsReachTheUserOrTheCaller) {
  // A direct call gets the plug-in's exception itself; the library stays loaded, with no bet
  // system object.
  EXPECT_THROW(Select(QStringLiteral("ThrowInit")), std::runtime_error);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentText(), QStringLiteral("ThrowInit"));
  EXPECT_TRUE(w->BetSystemLibraryLoaded());
  EXPECT_EQ(w->BetSystem(), nullptr);

  // The user's pick: the program's error display shows it, from the event loop.
  std::vector<TErrorBox> boxes;
  TErrorBoxSinkOverride boxSink([&](const TErrorBox &Box) { boxes.push_back(Box); });
  ClearTestLog();
  // A user's pick reaches the error display only once events run, not during the pick.
  Pick(QStringLiteral("ThrowDraw"));
  EXPECT_TRUE(boxes.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("DrawSettings failed"));
  EXPECT_TRUE(messages.empty());
  // ThrowInit had no object, so only its library is unloaded before ThrowDraw loads.
  EXPECT_EQ(TestLog(), QStringLiteral("ThrowInit:unload;ThrowDraw:version;ThrowDraw:init;ThrowDraw:get;"
                                      "ThrowDraw:draw0;"));
  EXPECT_NE(w->BetSystem(), nullptr);  // obtained before DrawSettings threw

  ClearTestLog();
  Pick(QStringLiteral("Good"));
  // The object left by the failed draw is destroyed and unloaded before Good loads.
  EXPECT_EQ(TestLog(), QStringLiteral("ThrowDraw:destroy;ThrowDraw:unload;") + GoodLife);
}

// The real plug-in: its preset frame fills "Bet System Settings", and goes with it.
TEST_F(MainBetSystem, ProgressionDrawsItsFrame) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(PROGRESSION_PLUGIN_PATH), folder->BetSystems() + "Progression.rbs"));
  // A new window is built after the copy so its list includes "Progression".
  w = std::make_unique<TfrmMain>();
  w->CreateProjFile();
  ASSERT_GE(Control<QComboBox>(w, "cbxBetSystem")->findText(QStringLiteral("Progression")), 0);
  Select(QStringLiteral("Progression"));
  EXPECT_TRUE(messages.empty());
  ASSERT_NE(w->BetSystem(), nullptr);
  QWidget *frame = Control<TGroupPanel>(w, "pnlBetSystemPars")
                       ->Body()
                       ->findChild<QWidget *>(QStringLiteral("frameSettings"));
  ASSERT_NE(frame, nullptr);
  // The frame must be in the body's layout, not merely its child.
  EXPECT_GE(Control<TGroupPanel>(w, "pnlBetSystemPars")->BodyLayout()->indexOf(frame), 0);

  Select(QStringLiteral("Good"));
  EXPECT_EQ(Control<TGroupPanel>(w, "pnlBetSystemPars")
                ->Body()
                ->findChild<QWidget *>(QStringLiteral("frameSettings")),
            nullptr);
  EXPECT_NE(Frame("frameGood"), nullptr);
}
