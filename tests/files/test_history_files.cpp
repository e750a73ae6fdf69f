/*
 * Tests that the program folder follows overrides and falls back to the application's folder, and
 * how history file names are formed, listed and created. TFixedClock pins the history clock so
 * that names made from the time are known in advance, and Listed runs the listing on an empty
 * list. The HistoryFiles tests work in the temporary folder that HistoryTestFolder provides,
 * writing entries into it and then checking the listing and the names that creation picks.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "History.h"
#include "HistoryTestFolder.h"
#include "ProgramFolder.h"
#include "ScopedOverride.h"

namespace {

// Sets the history clock for one test.
class TFixedClock {
 public:
  explicit TFixedClock(const QDateTime &Time) : FTime(Time) {}
  void Set(const QDateTime &Time) { FTime = Time; }

 private:
  QDateTime FTime;
  // Declared after FTime, so FTime is set before the clock reads it and the override ends before
  // FTime is destroyed; the lambda reads FTime on each call, so Set changes what later calls see.
  const TScopedOverride FOverride{&SetHistoryClock, [this] { return FTime; }};
};

// No time spec is given, so these are local times, the ones the expected names spell out.
QDateTime Local(int Y, int Mo, int D, int H, int Mi, int S) {
  return QDateTime(QDate(Y, Mo, D), QTime(H, Mi, S));
}

QStringList Listed() {
  QStringList list;
  ListHistoryFiles(list);
  return list;
}

}  // namespace

TEST(ProgramFolder, EndsWithASlashAndFollowsTheOverride) {
  {
    TProgramFolderOverride outer(QStringLiteral("/tmp/outer"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/outer/"));
    {
      TProgramFolderOverride inner(QStringLiteral("/tmp/inner/"));
      EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/inner/"));
    }
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/outer/"));
  }
  // With both overrides gone, the folder comes from the application's directory plus a trailing
  // slash, which needs an application object.
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

// A folder name that is no text in the system's encoding cannot be named back:
// the program refuses to start rather than use the root folder.
TEST(ProgramFolder, NamesThatCannotBeReadBackAreAProblem) {
  struct Case {
    QByteArray Folder;
    bool Problem;
  };
  const Case cases[] = {
      {"/opt/rovanta", false},   {"/home/anna/Spiele/Rouletté", false},  // UTF-8 is text
      {"/tmp/audit-\xE9", true},                                         // a Latin-1 byte
      {"/tmp/\xFF\xFE", true},   {"", true},
  };
  // A UTF-8 name counts as text; a lone Latin-1 byte, invalid bytes and the empty name each
  // produce the fixed message prefix.
  for (const Case &c : cases) {
    const QString problem = FolderNameProblem(c.Folder);
    EXPECT_EQ(!problem.isEmpty(), c.Problem) << c.Folder.toStdString();
    if (c.Problem) {
      EXPECT_TRUE(problem.startsWith(QStringLiteral("The name of the program's folder cannot be read: ")));
    }
  }
  // The folder this test program runs from has a readable name, so no problem is reported.
  EXPECT_EQ(ProgramFolderProblem(), QString());  // the test program's own folder
}

TEST(ProgramFolder, WithoutApplicationIsTheRunningProgramsFolder) {
  const QString folder = ProgramFolder();
  ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("test_files")));
}

TEST(HistoryNames, TwoDigits) {
  const struct {
    int32_t Value;
    const char *Text;
  } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {2014, "2014"}, {-5, "-5"}};
  // Values 0 to 9 get a leading zero; anything else, including 2014 and -5, stays as its plain
  // decimal text.
  for (const auto &c : cases) EXPECT_EQ(TwoDigits(c.Value), QLatin1String(c.Text)) << c.Value;
}

TEST(HistoryNames, TimeStampNames) {
  const struct {
    QDateTime Time;
    const char *Name;
  } cases[] = {
      {Local(2014, 1, 1, 9, 7, 3), "2014_01_01_09_07_03.hrv"},
      {Local(2013, 2, 3, 14, 5, 9), "2013_02_03_14_05_09.hrv"},
      {Local(2012, 12, 31, 23, 59, 59), "2012_12_31_23_59_59.hrv"},
      {Local(2013, 1, 2, 0, 0, 0), "2013_01_02_00_00_00.hrv"},
  };
  TProgramFolderOverride folder(QStringLiteral("/opt/rovanta"));
  for (const auto &c : cases) {
    EXPECT_EQ(HistoryFileNameAt(c.Time), QLatin1String(c.Name));
    // NewHistoryFileName joins the program folder, "history/" and the stamp of the pinned time.
    TFixedClock clock(c.Time);
    EXPECT_EQ(NewHistoryFileName(), QStringLiteral("/opt/rovanta/history/") + QLatin1String(c.Name));
  }
}

using HistoryFiles = HistoryTestFolder;

TEST_F(HistoryFiles, MissingFolderIsCreatedAndListsNothing) {
  ASSERT_FALSE(QFileInfo::exists(History()));
  QStringList list;
  ListHistoryFiles(list);
  EXPECT_TRUE(list.isEmpty());
  // Listing a missing history folder creates it as a side effect.
  EXPECT_TRUE(QFileInfo(History()).isDir());
}

TEST_F(HistoryFiles, FolderThatCannotBeCreatedListsNothing) {
  {  // a file where the folder should be
    // A plain file named "history" keeps the folder from being created.
    QFile blocker(Root() + QStringLiteral("history"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(Listed().isEmpty());
  // A missing program folder: the history folder is created one level only.
  TProgramFolderOverride gone(Root() + QStringLiteral("no/such/folder"));
  EXPECT_TRUE(Listed().isEmpty());
  // The missing parents are not created, so nothing under "no" appears.
  EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("no")));
}

TEST_F(HistoryFiles, OrderAcrossYearsWhateverTheFolderOrder) {
  // Written newest first, so that a listing in creation order would be wrong.
  for (const char *name : {"2013_01_02_10_00_00.hrv", "2014_01_01_09_07_03.hrv", "2012_12_31_23_59_59.hrv",
                           "2013_01_01_00_00_00.hrv"})
    WriteFile(QLatin1String(name), QByteArray());
  // The zero-padded stamps make name order the same as time order.
  EXPECT_EQ(Listed(), (QStringList{"2012_12_31_23_59_59.hrv", "2013_01_01_00_00_00.hrv",
                                   "2013_01_02_10_00_00.hrv", "2014_01_01_09_07_03.hrv"}));
}

TEST_F(HistoryFiles, EveryMatchingEntryIsListedAndSortedIgnoringCase) {
  CopyFixture(QStringLiteral("mixed_entries"));
  // A directory whose name ends in ".hrv" is listed like a file.
  MakeFolderEntry(QStringLiteral("2013_05_05_05_05_05.hrv"));
  // Case-sensitive order would put "B.HRV" before "a.hrv".
  EXPECT_EQ(Listed(), (QStringList{".hidden.hrv", "2013_05_05_05_05_05.hrv", "a.hrv", "B.HRV", "c.hrv"}));
}

TEST_F(HistoryFiles, WhatTheListHeldIsSortedWithTheNames) {
  WriteFile(QStringLiteral("2013_01_02_10_00_00.hrv"), QByteArray());
  QStringList list{QStringLiteral("zz"), QStringLiteral("A")};
  ListHistoryFiles(list);
  // Entries already in the list are kept and sorted together with the found names.
  EXPECT_EQ(list, (QStringList{"2013_01_02_10_00_00.hrv", "A", "zz"}));
}

TEST_F(HistoryFiles, SameSecondNamesNeverRepeatAndSortInCreationOrder) {
  TFixedClock clock(Local(2014, 1, 1, 9, 7, 3));
  const QString stem = History() + QStringLiteral("2014_01_01_09_07_03");
  MakeHistoryFolder();
  // The second name of the same second gets "_02"; no "_01" is ever made.
  const QStringList expected{stem + ".hrv", stem + "_02.hrv", stem + "_03.hrv"};
  for (const QString &path : expected) {
    EXPECT_EQ(NewHistoryFileName(), path);
    WriteFile(QFileInfo(path).fileName(), QByteArray());
  }
  // A folder takes its name as well.
  MakeFolderEntry(QStringLiteral("2014_01_01_09_07_03_04.hrv"));
  EXPECT_EQ(NewHistoryFileName(), stem + "_05.hrv");
  WriteFile(QStringLiteral("2014_01_01_09_07_03_05.hrv"), QByteArray());
  // The counter stays in order past 9, and the next second sorts after all of them.
  for (int i = 6; i <= 10; ++i) WriteFile(QFileInfo(NewHistoryFileName()).fileName(), QByteArray());
  clock.Set(Local(2014, 1, 1, 9, 7, 4));
  WriteFile(QFileInfo(NewHistoryFileName()).fileName(), QByteArray());
  QStringList created;
  for (int i = 1; i <= 10; ++i)
    created << QStringLiteral("2014_01_01_09_07_03") + (i == 1 ? QString() : "_" + TwoDigits(i)) + ".hrv";
  created << QStringLiteral("2014_01_01_09_07_04.hrv");
  // "..._09_07_04.hrv" sorts after "..._09_07_03_10.hrv" because "04" is greater than "03" at the
  // seconds.
  EXPECT_EQ(Listed(), created);
}

TEST_F(HistoryFiles, CreationIsExclusiveAndKeepsEarlierFiles) {
  TFixedClock clock(Local(2014, 1, 1, 9, 7, 3));
  MakeHistoryFolder();
  QFile first;
  ASSERT_TRUE(CreateNewHistoryFile(first)) << first.errorString().toStdString();
  EXPECT_TRUE(first.isOpen() && first.isReadable() && first.isWritable());
  EXPECT_EQ(first.fileName(), History() + "2014_01_01_09_07_03.hrv");
  // Three bytes, one of them zero, which must survive the next creation unchanged.
  ASSERT_EQ(first.write("\x07\x00\x20", 3), 3);
  first.flush();

  QFile second;
  ASSERT_TRUE(CreateNewHistoryFile(second));
  EXPECT_EQ(second.fileName(), History() + "2014_01_01_09_07_03_02.hrv");
  // The new file starts empty and the earlier file keeps its bytes, so creation never opened an
  // existing name.
  EXPECT_EQ(second.size(), 0);
  EXPECT_EQ(ReadFile(first.fileName()), QByteArray("\x07\x00\x20", 3));
}

TEST_F(HistoryFiles, CreationFailsWithoutReplacingAnything) {
  TFixedClock clock(Local(2014, 1, 1, 9, 7, 3));
  {  // no history folder: the system's reason and the file's name come back
    QFile file;
    EXPECT_FALSE(CreateNewHistoryFile(file));
    EXPECT_FALSE(file.isOpen());
    // Even on failure the file carries the name that was tried, the first of that second.
    EXPECT_EQ(file.fileName(), History() + "2014_01_01_09_07_03.hrv");
    EXPECT_FALSE(file.errorString().isEmpty());
  }
  // Every name of that second taken: the last one is refused, not replaced.
  WriteFile(QStringLiteral("2014_01_01_09_07_03.hrv"), "plain");
  // Fills every counter up to 99, the last one creation tries.
  for (int i = 2; i <= 99; ++i) WriteFile("2014_01_01_09_07_03_" + TwoDigits(i) + ".hrv", "taken");
  QFile file;
  EXPECT_FALSE(CreateNewHistoryFile(file));
  // The refused name is "_99", and its content "taken" shows it was not overwritten.
  EXPECT_EQ(file.fileName(), History() + "2014_01_01_09_07_03_99.hrv");
  EXPECT_EQ(ReadFile(History() + "2014_01_01_09_07_03_99.hrv"), QByteArray("taken"));
  // A second later there is room again.
  clock.Set(Local(2014, 1, 1, 9, 7, 4));
  // A new second frees the plain name again.
  EXPECT_TRUE(CreateNewHistoryFile(file));
}
