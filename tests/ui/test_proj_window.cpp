// The main window with its settings store: the window's position across starts,
// the close, and settings files with real bet-system libraries.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <stdexcept>

#include "FileBytes.h"
#include "FileDialog.h"
#include "MessageDialog.h"
#include "NumEdit.h"
#include "Strings.h"
#include "UiTestSupport.h"
#include "VersionInfo.h"
#include "WindowControls.h"
#include "WindowPlacement.h"
#include "frmMain.h"

namespace {

// Windows here have no frame (offscreen); made-up margins show that the bounds
// are the frame's.
const QMargins FakeFrame(4, 26, 5, 6);

class ProjWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ClearTestLog();
    folder = std::make_unique<TTestProgramFolder>(
        std::initializer_list<const char *>{"IniGood", "IniOther", "IniThrowSave"});
    ASSERT_TRUE(folder->AddPlugin(QStringLiteral("Good")));
  }
  void TearDown() override {
    w.reset();
    folder.reset();
  }

  QString Root() const {
    return QDir::cleanPath(folder->BetSystems() + QStringLiteral("..")) + QLatin1Char('/');
  }
  QString DataFile() const { return Root() + QStringLiteral("rv.dat"); }
  static QByteArray Read(const QString &FileName) { return ReadFileBytes(FileName); }
  static void Write(const QString &FileName, const QByteArray &Bytes) { WriteFileBytes(FileName, Bytes); }

  // A start of the program: the window, then its settings store.
  void Start(const QStringList &Args = {}) {
    w = std::make_unique<TfrmMain>();
    w->CreateProjFile(QStringList{QStringLiteral("rovanta")} + Args);
  }
  void Select(const QString &Name) {
    TTestSettings ts = w->GetTestSettings();
    ts.BetSystem = Name;
    w->SetTestSettings(ts);
  }

  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  TFrameMarginsOverride margins{[](const QWidget &) { return FakeFrame; }};
  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace

// Save, restart, save: the same numbers, and the window where it was.
TEST_F(ProjWindow, BoundsSurviveARestart) {
  Start();
  const QSize min = w->minimumSizeHint().expandedTo(w->minimumSize());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect client(screen.left() + 40, screen.top() + 60, std::max(min.width(), 420),
                     std::max(min.height(), 380));
  ASSERT_TRUE(screen.contains(client.marginsAdded(FakeFrame))) << "screen too small for the test";
  w->setGeometry(client);
  EXPECT_TRUE(w->close());
  const QByteArray first = Read(DataFile());
  const QRect frame = client.marginsAdded(FakeFrame);
  EXPECT_TRUE(
      first.contains(QStringLiteral("[MainWnd]\r\nMax=0\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                         .arg(frame.left())
                         .arg(frame.top())
                         .arg(frame.width())
                         .arg(frame.height())
                         .toUtf8()))
      << first.constData();

  Start();
  EXPECT_EQ(w->geometry(), client);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(Read(DataFile()), first);
}

// Under a window manager the frame comes only when the window shows: the restored
// outer size still holds the frame, so the window does not grow at each start.
TEST_F(ProjWindow, FrameKnownOnlyOnceShown) {
  Start();
  const QSize min = w->minimumSizeHint().expandedTo(w->minimumSize());
  const QSize client(std::max(min.width(), 420), std::max(min.height(), 380));
  w->move(100, 80);  // placed, so that its bounds are saved
  w->resize(client);
  EXPECT_TRUE(w->close());

  TFrameMarginsOverride late([](const QWidget &W) { return W.isVisible() ? FakeFrame : QMargins(); });
  Start();
  EXPECT_EQ(w->size(), client.grownBy(FakeFrame));  // no frame yet: the outer size
  w->show();
  EXPECT_EQ(w->size(), client);
  w->resize(client + QSize(30, 20));  // the user's own size stays
  QCoreApplication::processEvents();
  EXPECT_EQ(w->size(), client + QSize(30, 20));
}

// Maximized, also when minimized from there: only Max; from the normal state a
// minimized window writes its normal bounds.
TEST_F(ProjWindow, MaximizedAndMinimized) {
  Start();
  w->move(100, 80);  // placed, so that its position is saved from the start
  const QRect client = w->geometry();
  bool canClose = true;
  w->FormCloseQuery(canClose);
  const QByteArray normal = Read(DataFile());

  w->setWindowState(Qt::WindowMaximized);
  w->FormCloseQuery(canClose);
  QByteArray expected = normal;
  expected.replace("Max=0", "Max=1");
  EXPECT_EQ(Read(DataFile()), expected);

  w->setWindowState(Qt::WindowMinimized);  // the window system may drop the maximized flag
  w->FormCloseQuery(canClose);
  EXPECT_EQ(Read(DataFile()), expected);

  w->setWindowState(Qt::WindowNoState);
  w->setWindowState(Qt::WindowMinimized);
  w->FormCloseQuery(canClose);
  EXPECT_EQ(Read(DataFile()), normal);
  EXPECT_TRUE(canClose);

  w->setWindowState(Qt::WindowMaximized);
  w->FormCloseQuery(canClose);
  Start();  // comes back maximized
  EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
  (void)client;
}

// A refused close (play mode) still saves the position; the close itself records
// the settings file and unloads the bet system.
TEST_F(ProjWindow, RefusedCloseStillSaves) {
  Start();
  QWidget play;
  w->SetTableFinderForm(&play);
  EXPECT_FALSE(w->close());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, untStrings::rsCannotCloseWhilePlaying);
  EXPECT_EQ(messages[0].Type, mtWarning);
  EXPECT_TRUE(Read(DataFile()).contains("[MainWnd]\r\nMax=0\r\n"));
  EXPECT_NE(w->ProjFile(), nullptr);

  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "[TESTSETTINGS]\nBetSystem=IniGood\n");
  w->ProjFile()->OpenAs(f);
  ASSERT_NE(w->BetSystem(), nullptr);
  EXPECT_TRUE(Read(DataFile()).contains("CurProj=\r\n"));
  w->SetTableFinderForm(nullptr);
  ClearTestLog();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(w->ProjFile(), nullptr);
  EXPECT_EQ(w->BetSystem(), nullptr);
  EXPECT_EQ(TestLog(), QStringLiteral("IniGood:destroy;"));
  EXPECT_TRUE(Read(DataFile()).contains("CurProj=" + f.toUtf8() + "\r\n"));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ProjWindow, UnwritableDataFile) {
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("rv.dat")));
  w = std::make_unique<TfrmMain>();
  try {
    w->CreateProjFile({QStringLiteral("rovanta")});
    ADD_FAILURE() << "the start-up went on";
  } catch (const std::runtime_error &e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("An unknown error occurred"));
  }
  ASSERT_NE(w->ProjFile(), nullptr);
  EXPECT_EQ(w->ProjFile()->StartupError(), QStringLiteral("Unable to write to ") + DataFile());
  w.reset();
  ASSERT_TRUE(QDir(DataFile()).removeRecursively());

  // Broken during a run: the window still closes, with one message.
  Start();
  ASSERT_TRUE(QFile::remove(DataFile()));
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("rv.dat")));
  EXPECT_TRUE(w->close());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, QStringLiteral("Unable to write to ") + DataFile());
  EXPECT_EQ(messages[0].Type, mtError);
  EXPECT_EQ(w->ProjFile(), nullptr);
}

TEST_F(ProjWindow, StartsWithTheFileOfTheArgument) {
  const QString f = Root() + QStringLiteral("start.rv3");
  Write(f,
        "[PLAYSETTINGS]\nTablesCnt=0x20\nHistFile=Auto (one last session "
        "file)\n[TESTSETTINGS]\nBetSystem=IniGood\n"
        "[IniGood]\nSteps=5\n");
  Start({f});
  EXPECT_EQ(w->windowTitle(), MainTitle(f));
  EXPECT_EQ(Control<TNumEdit>(w, "TablesCnt")->Value(), 100);  // 32, raised by the control
  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentText(), untStrings::rsHistAutoSome);
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentText(), QStringLiteral("IniGood"));
  EXPECT_EQ(TestLog(), QStringLiteral("IniGood:get;IniGood:load=5;"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxPaymentType")->count(), 2);
  EXPECT_TRUE(QDir(Root() + QStringLiteral("history")).exists());
}

// The file names the loaded bet system: the same object gets it. It names
// another: the old one goes first. While the simulator shows: kept, with a message.
TEST_F(ProjWindow, BetSystemOfAFile) {
  Start();
  const QString good = Root() + QStringLiteral("good.rv3");
  const QString other = Root() + QStringLiteral("other.rv3");
  Write(good, "[TESTSETTINGS]\nBetSystem=IniGood\n[IniGood]\nSteps=5\n");
  Write(other,
        "[TESTSETTINGS]\nSeriesLength=77\nBetSystem=IniOther\n[IniGood]\nSteps=6\n[IniOther]\nSteps=9\n");
  Select(QStringLiteral("IniGood"));
  TCustomBetSystem *bs = w->BetSystem();
  ClearTestLog();
  w->ProjFile()->OpenAs(good);
  EXPECT_EQ(w->BetSystem(), bs);
  EXPECT_EQ(TestLog(), QStringLiteral("IniGood:load=5;"));

  w->SetSimulatorShowing(true);
  ClearTestLog();
  w->ProjFile()->OpenAs(other);
  EXPECT_EQ(w->BetSystem(), bs);
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->currentText(), QStringLiteral("IniGood"));
  EXPECT_EQ(Control<TNumEdit>(w, "edtSpinsInTest")->Value(), 77);
  EXPECT_EQ(TestLog(), QStringLiteral("IniGood:load=6;"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text,
            QStringLiteral("The bet system can not be changed while the simulator window is open."));

  w->SetSimulatorShowing(false);
  ClearTestLog();
  w->ProjFile()->OpenAs(other);
  EXPECT_EQ(TestLog(), QStringLiteral("IniGood:destroy;IniOther:get;IniOther:load=9;"));
  EXPECT_EQ(messages.size(), 1u);
}

// The plug-in fails in the middle of its save: the old file, name and title stay.
TEST_F(ProjWindow, FailingPluginSaveKeepsTheOldFile) {
  const QString f = Root() + QStringLiteral("keep.rv3");
  const QByteArray old = "[PLAYSETTINGS]\r\nTablesCnt=700\r\n";
  Write(f, old);
  Start({f});
  const QString title = w->windowTitle();
  Select(QStringLiteral("IniThrowSave"));
  ASSERT_NE(w->BetSystem(), nullptr);
  try {
    w->ProjFile()->Save();
    ADD_FAILURE() << "no error";
  } catch (const std::exception &e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("SaveSettingsToIni failed"));
  }
  EXPECT_EQ(Read(f), old);
  EXPECT_EQ(w->windowTitle(), title);

  // Another name: nothing is created.
  try {
    w->ProjFile()->SaveAs(Root() + QStringLiteral("new.rv3"));
    ADD_FAILURE() << "no error";
  } catch (const std::exception &) {
  }
  EXPECT_FALSE(QFile::exists(Root() + QStringLiteral("new.rv3")));
  EXPECT_EQ(w->ProjFile()->FileName(), f);

  Select(QStringLiteral("IniGood"));
  w->ProjFile()->Save();
  EXPECT_TRUE(Read(f).endsWith("[IniGood]\r\nSteps=36\r\nKind=IniGood\r\n"));
}

// "Save &As..." through the file dialog of the window.
TEST_F(ProjWindow, SaveAsAsksThroughTheDialog) {
  Start();
  std::vector<TFileDialogOptions> asked;
  const QString chosen = Root() + QStringLiteral("chosen.rv3");
  TFileDialogSinkOverride dialogs([&](const TFileDialogOptions &o, QString &Name) {
    asked.push_back(o);
    Name = chosen;
    return true;
  });
  w->ProjFile()->SaveAs(QString());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], dlgSaveOptions());
  EXPECT_EQ(w->windowTitle(), MainTitle(chosen));
  EXPECT_TRUE(Read(chosen).startsWith("[PLAYSETTINGS]\r\nTablesCnt=1500\r\n"));
}

TEST(FileDialogTest, QtFilter) {
  struct {
    const char *In, *Out;
  } cases[] = {
      {"Rovanta 3 settings files (rv3)|*.rv3", "Rovanta 3 settings files (rv3) (*.rv3)"},
      {"Ini Files (*.ini)|*.ini", "Ini Files (*.ini)"},
      {"Text|*.txt;*.csv|All|*", "Text (*.txt *.csv);;All (*)"},
      {"", ""},
      {"Odd entry without patterns", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST(FileDialogTest, Configure) {
  EnsureApplication();
  QFileDialog save;
  ConfigureFileDialog(save, dlgSaveOptions());
  EXPECT_EQ(save.windowTitle(), QStringLiteral("Save settings file"));
  EXPECT_EQ(save.nameFilters(), QStringList({"Rovanta 3 settings files (rv3) (*.rv3)"}));
  EXPECT_EQ(save.defaultSuffix(), QStringLiteral("rv3"));
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
  EXPECT_TRUE(save.filter().testFlag(QDir::Hidden));
  EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(save.testOption(QFileDialog::HideNameFilterDetails));  // shown: "...(rv3)" alone

  QFileDialog open;
  ConfigureFileDialog(open, dlgOpenOptions());
  EXPECT_EQ(open.windowTitle(), QStringLiteral("Open settings file"));
  EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
  EXPECT_FALSE(open.filter().testFlag(QDir::Hidden));
}
