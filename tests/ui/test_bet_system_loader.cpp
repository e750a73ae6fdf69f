/*
 * Tests how TBetSystemLoader loads a bet system plug-in by name from the test program folder,
 * judged by the calls each test plug-in records in the test log. A load returns an empty string on
 * success and a message when it refuses. After a refusal, no object and no library remain.
 * FreeBetSystem, and the loader's destructor, destroy the object before unloading the library. An
 * exception thrown by a plug-in reaches the caller and leaves the library loaded until
 * FreeBetSystem runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "BetSystemLoader.h"
#include "Skin.h"
#include "Strings.h"
#include "UiTestSupport.h"

namespace {

// A successful load of Good logs these calls in order: the version query, init, getting the
// object, then one draw.
const QString GoodLife = QStringLiteral("Good:version;Good:init;Good:get;Good:draw0;");
// Freeing Good logs the object's destroy before the library's unload.
const QString GoodGone = QStringLiteral("Good:destroy;Good:unload;");

class BetSystemLoader : public ::testing::Test {
 protected:
  // The log is cleared here so that each test's expected log starts from nothing.
  void SetUp() override {
    EnsureApplication();
    ClearTestLog();
  }
};

}  // namespace

// Every refusal, each after a loaded bet system: the old one goes first, whatever
// follows, and a refused library is released before the load returns.
TEST_F(BetSystemLoader, EveryRefusalHasItsMessageAndLeavesNothingLoaded) {
  struct Case {
    QString name;
    QString message;
    QString log;  // what the refused plug-in saw, its unloading included
  };
  // The cases follow the order of the checks. A name that resolves to no file gives not found, and
  // a file that will not load as a library gives cannot load. Both leave the log empty, because no
  // plug-in code ran. After that come the version query, init and get, and each refused plug-in
  // still logs its unload.
  const Case cases[] = {
      {QString(), untStrings::rsBsNotFound, QString()},
      {QStringLiteral("Missing"), untStrings::rsBsNotFound, QString()},
      {QStringLiteral("Dangling"), untStrings::rsBsNotFound, QString()},
      {QStringLiteral("Junk"), untStrings::rsBsCannotLoad, QString()},
      {QStringLiteral("Empty"), untStrings::rsBsCannotLoad, QString()},
      {QStringLiteral("Folder"), untStrings::rsBsCannotLoad, QString()},
      {QStringLiteral("Pipe"), untStrings::rsBsCannotLoad, QString()},  // opening it would block
      {QStringLiteral("Unresolved"), untStrings::rsBsCannotLoad, QString()},
      {QStringLiteral("V2999"), untStrings::rsBsUnknownVersion,
       QStringLiteral("V2999:version;V2999:unload;")},
      {QStringLiteral("V3001"), untStrings::rsBsUnknownVersion,
       QStringLiteral("V3001:version;V3001:unload;")},
      {QStringLiteral("NoVersion"), untStrings::rsBsUnknownVersion, QStringLiteral("NoVersion:unload;")},
      {QStringLiteral("NoInit"), untStrings::rsBsUnknownVersion,
       QStringLiteral("NoInit:version;NoInit:unload;")},
      {QStringLiteral("NoGet"), untStrings::rsBsBadFormat,
       QStringLiteral("NoGet:version;NoGet:init;NoGet:unload;")},
      {QStringLiteral("NullGet"), untStrings::rsBsBadFormat,
       QStringLiteral("NullGet:version;NullGet:init;NullGet:get;NullGet:unload;")},
      {QStringLiteral("NullRef"), untStrings::rsBsBadFormat,
       QStringLiteral("NullRef:version;NullRef:init;NullRef:get;NullRef:unload;")},
  };
  // Dangling links to a Gone.rbs that is never created, so it counts as not found rather than
  // cannot load.
  TTestProgramFolder folder(
      {"Good", "V2999", "V3001", "NoVersion", "NoInit", "NoGet", "NullGet", "NullRef", "Unresolved"});
  ASSERT_TRUE(folder.AddFile(QStringLiteral("Junk.rbs"), "This is not a shared library.\n"));
  ASSERT_TRUE(folder.AddFile(QStringLiteral("Empty.rbs"), QByteArray()));
  ASSERT_TRUE(folder.AddFolder(QStringLiteral("Folder.rbs")));
  ASSERT_EQ(mkfifo(QFile::encodeName(folder.BetSystems() + QStringLiteral("Pipe.rbs")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(folder.BetSystems() + QStringLiteral("Gone.rbs"),
                          folder.BetSystems() + QStringLiteral("Dangling.rbs")));

  TBetSystemLoader loader;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ClearTestLog();
    // Good is loaded first in every round, so each case also shows that the old system is released
    // before the new name is even checked.
    ASSERT_TRUE(loader.LoadBetSystem(QStringLiteral("Good"), {}).isEmpty());
    ASSERT_NE(loader.BetSystem(), nullptr);
    EXPECT_EQ(loader.LoadBetSystem(c.name, {}), c.message);
    EXPECT_EQ(loader.BetSystem(), nullptr);
    EXPECT_FALSE(loader.LibraryLoaded());
    // For V2999 the expected log is Good's four calls, then Good's destroy and unload, then
    // V2999:version;V2999:unload;.
    EXPECT_EQ(TestLog(), GoodLife + GoodGone + c.log);
  }
}

TEST_F(BetSystemLoader, LoadsBindsAndFreesObjectBeforeLibrary) {
  TTestProgramFolder folder({"Good", "Other"});
  // Links are followed to the library.
  ASSERT_TRUE(QFile::link(folder.BetSystems() + QStringLiteral("Good.rbs"),
                          folder.BetSystems() + QStringLiteral("Linked.rbs")));
  TBetSystemLoader loader;
  TSkin skin;
  // No widgets here: the test plug-in draws into a container only when it has one.
  ASSERT_TRUE(loader.LoadBetSystem(QStringLiteral("Good"), {nullptr, nullptr, &skin}).isEmpty());
  TCustomBetSystem *good = loader.BetSystem();
  ASSERT_NE(good, nullptr);
  EXPECT_TRUE(loader.LibraryLoaded());
  EXPECT_EQ(good->ConnectSettings().Skin, &skin);
  EXPECT_EQ(TestLog(), GoodLife);

  ClearTestLog();
  ASSERT_TRUE(loader.LoadBetSystem(QStringLiteral("Other"), {}).isEmpty());
  // Good is gone before Other's version query runs.
  EXPECT_EQ(TestLog(), GoodGone + QStringLiteral("Other:version;Other:init;Other:get;Other:draw0;"));

  ClearTestLog();
  loader.FreeBetSystem();
  EXPECT_EQ(TestLog(), QStringLiteral("Other:destroy;Other:unload;"));
  EXPECT_EQ(loader.BetSystem(), nullptr);
  EXPECT_FALSE(loader.LibraryLoaded());
  // The second FreeBetSystem finds nothing loaded, so the log below is unchanged.
  loader.FreeBetSystem();  // nothing loaded: nothing happens
  EXPECT_EQ(TestLog(), QStringLiteral("Other:destroy;Other:unload;"));

  ClearTestLog();
  {
    // The Good: prefix in the log shows that the link resolved to Good's library, and leaving the
    // scope frees it just as FreeBetSystem would.
    TBetSystemLoader scoped;
    ASSERT_TRUE(scoped.LoadBetSystem(QStringLiteral("Linked"), {}).isEmpty());
  }
  EXPECT_EQ(TestLog(), GoodLife + GoodGone);
}

// A plug-in that throws leaves what it got recorded; FreeBetSystem cleans it up.
TEST_F(BetSystemLoader, ExceptionsPassToTheCallerAndFreeCleansUp) {
  struct Case {
    QString name;
    bool objectObtained;
    QString log;
  };
  // ThrowInit and ThrowGet never yield an object, so FreeBetSystem only unloads the library.
  // ThrowDraw already holds one, so destroy comes before unload.
  const Case cases[] = {
      {QStringLiteral("ThrowInit"), false,
       QStringLiteral("ThrowInit:version;ThrowInit:init;ThrowInit:unload;")},
      {QStringLiteral("ThrowGet"), false,
       QStringLiteral("ThrowGet:version;ThrowGet:init;ThrowGet:get;ThrowGet:unload;")},
      {QStringLiteral("ThrowDraw"), true,
       QStringLiteral("ThrowDraw:version;ThrowDraw:init;ThrowDraw:get;ThrowDraw:draw0;ThrowDraw:destroy;"
                      "ThrowDraw:unload;")},
  };
  TTestProgramFolder folder({"ThrowInit", "ThrowGet", "ThrowDraw"});
  TBetSystemLoader loader;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ClearTestLog();
    EXPECT_THROW(loader.LoadBetSystem(c.name, {}), std::runtime_error);
    EXPECT_TRUE(loader.LibraryLoaded());
    EXPECT_EQ(loader.BetSystem() != nullptr, c.objectObtained);
    loader.FreeBetSystem();
    EXPECT_FALSE(loader.LibraryLoaded());
    EXPECT_EQ(loader.BetSystem(), nullptr);
    EXPECT_EQ(TestLog(), c.log);
  }
}
