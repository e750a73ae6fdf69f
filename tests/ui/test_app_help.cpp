// The main window's help handler, the program's local-file opener and the help
// command of the menu and F1.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ExceptionDisplay.h"
#include "HelpCommands.h"
#include "MessageDialog.h"
#include "RovantaApplication.h"
#include "UiTestSupport.h"
#include "UrlOpener.h"
#include "WindowControls.h"
#include "frmMain.h"

namespace {

qintptr TextData(const std::u16string &Text) { return reinterpret_cast<qintptr>(Text.c_str()); }

class AppHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    app = TRovantaApplication::Instance();
    ASSERT_NE(app, nullptr);
    previousHelpFile = app->HelpFile();
    InstallLocalFileOpener();
    // The help file: a name with blanks, '#', '?', '%' and letters beyond ASCII.
    hf = dir.path() + QStringLiteral("/Hilfe und Support #1 ?%20 \u00e9\u4e2d/RV3.chm");
    QDir().mkpath(QFileInfo(hf).path());
    QFile f(hf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    app->SetHelpFile(hf);
    folder = std::make_unique<TTestProgramFolder>();
    w = std::make_unique<TfrmMain>();
  }
  void TearDown() override {
    w.reset();
    folder.reset();
    app->SetHelpFile(previousHelpFile);
    HelpCommands::SetLocalFileOpener(nullptr);
  }

  TRovantaApplication *app = nullptr;
  QString previousHelpFile;
  QTemporaryDir dir;
  QString hf;
  std::vector<QUrl> launched;
  TDesktopOpenOverride desktop{[this](const QUrl &Url) {
    launched.push_back(Url);
    return true;
  }};
  std::vector<TErrorBox> boxes;
  TErrorBoxSinkOverride boxSink{[this](const TErrorBox &b) { boxes.push_back(b); }};
  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace

// Every command through the window's handler: the target it opens (only the help
// file itself exists, so targets with a suffix fail), the result, and CallHelp,
// which starts true and always ends false.
TEST_F(AppHelp, CommandTable) {
  struct Case {
    quint16 Command;
    bool TextData;
    qintptr Number;
    std::u16string Text;
    bool Handled;
    const char *Suffix;  // appended to HF; nullptr: nothing opened
  };
  // The system's reason why a target with a suffix cannot be opened: HF is a
  // file, so "HF/..." has a file where a folder should be.
  auto reason = [](const char *Suffix) {
    return QString::fromLatin1(Suffix).startsWith(QLatin1Char('/'))
               ? QStringLiteral("Not a directory")
               : QStringLiteral("No such file or directory");
  };
  const Case cases[] = {
      {3, false, 101, u"", true, ""},
      {11, false, 0, u"", true, ""},
      {15, false, 0, u"", true, ""},
      {1, false, 12, u"", true, "/article12.html"},
      {1, false, -7, u"", true, "/article-7.html"},
      {8, false, 0, u"", true, "/article0.html"},
      {0x101, true, 0, u"roulette wheel", true, "?q=roulette wheel"},
      {0x102, true, 0, u"SEARCH(x)", true, ""},
      {0x102, true, 0, u"FIND(", true, ""},
      {0x102, true, 0, u"search(x)", true, "?q=search(x)"},
      {0x102, true, 0, u"JI(  topic)", true, "/topic.html"},
      {0x102, true, 0, u"JI(  topic )", true, "/topic .html"},
      {0x102, true, 0, u"JI(", true, "/.html"},
      {0x102, true, 0, u"JI(\"a.chm\",\"t\")", true, "/\"a.chm\",\"t\".html"},
      {0x102, true, 0, u"JI(x\U0001F600", true, "/x.html"},
      {0x102, false, 0, u"", true, "?q="},  // null address: the empty text
      {0x101, false, 0, u"", true, "?q="},
      {2, false, 0, u"", false, nullptr},
      {0xFFFF, false, 0, u"", false, nullptr},
  };
  for (const Case &c : cases) {
    launched.clear();
    const std::string where =
        std::to_string(c.Command) + " " + QString::fromStdU16String(c.Text).toStdString();
    bool callHelp = true;
    const qintptr data = c.TextData ? TextData(c.Text) : c.Number;
    if (c.Suffix && *c.Suffix) {
      const QString target = hf + QString::fromUtf8(c.Suffix);
      try {
        w->AppHelp(c.Command, data, callHelp);
        ADD_FAILURE() << where << ": no error for a target that names no file";
      } catch (const HelpCommands::EHelpOpenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open %1: %2").arg(target, reason(c.Suffix)))
            << where;
      }
      EXPECT_TRUE(launched.empty()) << where;
    } else {
      EXPECT_EQ(w->AppHelp(c.Command, data, callHelp), c.Handled) << where;
      if (c.Suffix) {
        ASSERT_EQ(launched.size(), 1u) << where;
        EXPECT_EQ(launched[0], QUrl::fromLocalFile(hf)) << where;
      } else {
        EXPECT_TRUE(launched.empty()) << where;
      }
    }
    EXPECT_FALSE(callHelp) << where;
  }
}

// The help file path is read at every request.
TEST_F(AppHelp, HelpFileIsReadAtEveryRequest) {
  const QString other = dir.path() + QStringLiteral("/other.chm");
  QFile(other).open(QIODevice::WriteOnly);
  app->SetHelpFile(other);
  bool callHelp = true;
  EXPECT_TRUE(w->AppHelp(3, 101, callHelp));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].toLocalFile(), other);
}

// The program's opener: the URL names exactly the file, whatever its name holds.
TEST_F(AppHelp, LocalFileUrlNamesExactlyTheFile) {
  HelpCommands::ShellOpen(hf);
  ASSERT_EQ(launched.size(), 1u);
  const QUrl url = launched[0];
  EXPECT_TRUE(url.isLocalFile());
  EXPECT_EQ(url.toLocalFile(), hf);
  EXPECT_FALSE(url.hasQuery());
  EXPECT_FALSE(url.hasFragment());
  EXPECT_EQ(QUrl(url.toString(QUrl::FullyEncoded)).toLocalFile(), hf);  // survives the round trip

  const QString missing = dir.path() + QStringLiteral("/RV3.chm");
  try {
    HelpCommands::ShellOpen(missing);
    FAIL() << "no error for a missing file";
  } catch (const HelpCommands::EHelpOpenError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to open %1: No such file or directory").arg(missing));
  }
  EXPECT_EQ(launched.size(), 1u);  // nothing more launched
}

TEST_F(AppHelp, DesktopRefusalIsAnError) {
  TDesktopOpenOverride refuse([](const QUrl &) { return false; });
  EXPECT_THROW(HelpCommands::ShellOpen(hf), HelpCommands::EHelpOpenError);
}

// "&Contents" (the action, its menu entry, F1) asks for command 3 with data 101:
// the help file itself is opened, once per request.
TEST_F(AppHelp, ContentsOpensTheHelpFile) {
  EXPECT_TRUE(Control<QAction>(w, "actHelp")->isEnabled());
  EXPECT_EQ(Control<QAction>(w, "actHelp")->shortcut(), QKeySequence(Qt::Key_F1));
  Control<QAction>(w, "actHelp")->trigger();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], QUrl::fromLocalFile(hf));

  QAction *entry = nullptr;
  for (QAction *a : Control<QMenu>(w, "mnuHelp")->actions())
    if (a->text() == QStringLiteral("&Contents")) entry = a;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_EQ(launched.size(), 2u);

  w->show();
  w->activateWindow();
  QApplication::setActiveWindow(w.get());
  QTest::keyClick(w.get(), Qt::Key_F1);
  EXPECT_EQ(launched.size(), 3u);
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.empty());
}

// Without a help file "&Contents" shows one error box, and the program goes on.
TEST_F(AppHelp, ContentsWithoutAHelpFileShowsTheError) {
  QFile::remove(hf);
  Control<QAction>(w, "actHelp")->trigger();
  EXPECT_TRUE(launched.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("Unable to open %1: No such file or directory").arg(hf));
  EXPECT_TRUE(messages.empty());
  Control<QAction>(w, "actHelp")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.size(), 2u);
}

// The application routes requests to the handler installed last; none installed: false.
TEST_F(AppHelp, ApplicationRoutesToTheInstalledHandler) {
  EXPECT_TRUE(app->HelpCommand(11, 0));
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_FALSE(app->HelpCommand(2, 0));
  w.reset();  // the window removes its handler
  EXPECT_FALSE(app->HelpCommand(3, 101));
  EXPECT_EQ(launched.size(), 1u);
}

// "&Contents" is enabled whenever a help file path is set.
TEST_F(AppHelp, ContentsFollowsTheHelpFilePath) {
  app->SetHelpFile(QString());
  EXPECT_FALSE(Control<QAction>(w, "actHelp")->isEnabled());
  app->SetHelpFile(hf);
  EXPECT_TRUE(Control<QAction>(w, "actHelp")->isEnabled());
}
