// The session history file: created at the first save and grown by each, never
// replacing a file, locked while open, synced at each save; failed creations,
// writes and syncs keep the spins.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "FailDevice.h"
#include "History.h"
#include "HistorySpins.h"
#include "ProgramFolder.h"
#include "ScopedOverride.h"
#include "SessionHistFile.h"
#include "Strings.h"

namespace {

// While alive, swaps the session file's output device for a TFailDevice that wraps the real file
// with the given Limit. The override is a member, so it lives as long as the object; the tests
// bound it with braces. Limit is the count of bytes that get through before the write fails.
class TFailAfter {
 public:
  explicit TFailAfter(qint64 Limit)
      : FOverride(&SetSessionFileSinkHook,
                  [Limit](QIODevice *File) { return std::make_unique<TFailDevice>(File, Limit); }) {}

 private:
  const TScopedOverride FOverride;
};

// Each test gets a new temporary folder, served as the program folder, and a fixed clock, so the
// expected file names never change.
class SessionFileTest : public ::testing::Test {
 protected:
  // FFolder is built from FTemp's path, so FTemp must be declared first: members are initialised
  // in declaration order.
  SessionFileTest() : FFolder(FTemp.path()) {}
  // Tests set the clock again; whatever they set goes at their end.
  const TScopedOverride FClock{&SetHistoryClock,
                               [] { return QDateTime(QDate(2013, 2, 3), QTime(14, 5, 9)); }};

  // The trailing slash lets file names be appended directly.
  QString History() const { return FTemp.path() + QStringLiteral("/history/"); }
  void MakeHistoryFolder() const { ASSERT_TRUE(QDir().mkpath(History())); }
  // A file that cannot be opened reads as "<missing>", so it can never pass for an empty file.
  QByteArray Read(const QString &Path) const {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // Files only, sorted by name, so comparisons with fixed lists do not depend on directory order.
  QStringList Entries() const { return QDir(History()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir FTemp;
  TProgramFolderOverride FFolder;
};

}  // namespace

TEST_F(SessionFileTest, SavesAppendToOneFileAndEmptyTheBuffer) {
  MakeHistoryFolder();
  TSessionHistFile file;
  THistory buffer{1, 2};
  QString error;
  // A save writes the buffer and empties it only on success.
  ASSERT_TRUE(SaveManualSpins(file, buffer, error)) << error.toStdString();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(file.FileName(), History() + QStringLiteral("2013_02_03_14_05_09.hrv"));
  buffer = {3};
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  EXPECT_TRUE(buffer.empty());
  // One byte per spin; the second save appended to the same file, so the folder holds one entry.
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02\x03"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("2013_02_03_14_05_09.hrv")});
}

// A save of an empty buffer still creates the file; later empty saves create no other file.
TEST_F(SessionFileTest, EmptySavesCreateAnEmptyFileOnce) {
  MakeHistoryFolder();
  TSessionHistFile file;
  THistory buffer;
  QString error;
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  EXPECT_TRUE(QFileInfo::exists(file.FileName()));
  EXPECT_EQ(Read(file.FileName()), QByteArray());
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  EXPECT_EQ(Read(file.FileName()), QByteArray());
  EXPECT_EQ(Entries().size(), 1);
}

// Both files are created in the same second: the second gets a suffix rather than replacing the
// first.
TEST_F(SessionFileTest, TwoFilesInTheSameSecondKeepBothNames) {
  MakeHistoryFolder();
  TSessionHistFile first, second;
  THistory a{7}, b{8};
  QString error;
  ASSERT_TRUE(SaveManualSpins(first, a, error));
  ASSERT_TRUE(SaveManualSpins(second, b, error));
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("2013_02_03_14_05_09.hrv"),
                                    QStringLiteral("2013_02_03_14_05_09_02.hrv")}));
  EXPECT_EQ(Read(first.FileName()), QByteArray("\x07"));
  EXPECT_EQ(Read(second.FileName()), QByteArray("\x08"));
}

TEST_F(SessionFileTest, CreationFailureKeepsTheBufferAndTheNextSaveTriesANewName) {
  // "history" is a regular file: nothing can be created inside it.
  {
    QFile blocker(FTemp.path() + QStringLiteral("/history"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  TSessionHistFile file;
  THistory buffer{7, 0, 32};
  QString error;
  EXPECT_FALSE(SaveManualSpins(file, buffer, error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(buffer, (THistory{7, 0, 32}));
  // The message names the full path, then a reason after ". ".
  EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create file \"") + History() +
                               QStringLiteral("2013_02_03_14_05_09.hrv\". ")))
      << error.toStdString();
  // The file name is 23 characters long, so this checks that a non-empty reason follows the fixed
  // text and the path.
  EXPECT_GT(error.size(), QStringLiteral("Cannot create file \"\". ").size() + History().size() + 23);

  ASSERT_TRUE(QFile::remove(FTemp.path() + QStringLiteral("/history")));
  MakeHistoryFolder();
  // The clock now reads a later minute. The retry takes its name from the clock at the save that
  // creates the file, not at construction.
  SetHistoryClock([] { return QDateTime(QDate(2013, 2, 3), QTime(14, 6, 0)); });
  ASSERT_TRUE(SaveManualSpins(file, buffer, error)) << error.toStdString();
  EXPECT_EQ(file.FileName(), History() + QStringLiteral("2013_02_03_14_06_00.hrv"));
  // The explicit length is needed because the literal holds a zero byte, which would otherwise end
  // it.
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x07\x00\x20", 3));
}

TEST_F(SessionFileTest, FailedWriteCutsBackAndTheRetryWritesEachSpinOnce) {
  MakeHistoryFolder();
  TSessionHistFile file;
  THistory buffer{1, 2};
  QString error;
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  buffer = {3, 4, 5};
  {
    const TFailAfter fail(2);  // two of the three bytes reach the file
    EXPECT_FALSE(SaveManualSpins(file, buffer, error));
  }
  EXPECT_EQ(error,
            QStringLiteral("Cannot write to file \"%1\". injected write failure").arg(file.FileName()));
  EXPECT_EQ(buffer, (THistory{3, 4, 5}));
  // The two bytes that got through are cut off again, so the file holds whole saves only.
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02"));
  {
    // Limit 0 fails on the first byte; the file stays as it was.
    const TFailAfter fail(0);
    EXPECT_FALSE(SaveManualSpins(file, buffer, error));
  }
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02"));
  buffer.push_back(6);
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  EXPECT_TRUE(buffer.empty());
  // The spins from both failed saves are written once, followed by the spin added since.
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02\x03\x04\x05\x06"));
}

// A save counts only once its bytes are on the disk: each save syncs the file
// after writing, and a failed sync is a failed save.
TEST_F(SessionFileTest, EachSaveSyncsItsBytesAndAFailedSyncKeepsTheSpins) {
  MakeHistoryFolder();
  TSessionHistFile file;
  std::vector<off_t> syncedSizes;  // the file's size at each sync
  bool failSync = false;
  // Stands in for the sync: it records the file's size (-1 if fstat fails), then either fails with
  // errno set to EIO or runs fdatasync.
  const TScopedOverride sync(&SetSessionFileSyncHook, [&](int Fd) {
    struct stat st {};
    syncedSizes.push_back(::fstat(Fd, &st) == 0 ? st.st_size : -1);
    if (failSync) {
      errno = EIO;
      return false;
    }
    return ::fdatasync(Fd) == 0;
  });
  THistory buffer{1, 2};
  QString error;
  ASSERT_TRUE(SaveManualSpins(file, buffer, error)) << error.toStdString();
  // The sync runs after the two bytes are written, not before.
  EXPECT_EQ(syncedSizes, (std::vector<off_t>{2}));

  buffer = {3, 4, 5};
  failSync = true;
  EXPECT_FALSE(SaveManualSpins(file, buffer, error));
  // The failed sync saw all 5 bytes on the file, yet the read below finds only 2: the save's bytes
  // were cut back.
  EXPECT_EQ(syncedSizes, (std::vector<off_t>{2, 5}));
  // The reason is strerror of the errno the hook set.
  EXPECT_EQ(error.toStdString(), QStringLiteral("Cannot write to file \"%1\". %2")
                                     .arg(file.FileName(), QString::fromLocal8Bit(strerror(EIO)))
                                     .toStdString());
  EXPECT_EQ(buffer, (THistory{3, 4, 5}));
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02"));

  failSync = false;
  ASSERT_TRUE(SaveManualSpins(file, buffer, error)) << error.toStdString();
  EXPECT_TRUE(buffer.empty());
  // The retry syncs at 5 bytes again: the three spins were written once.
  EXPECT_EQ(syncedSizes, (std::vector<off_t>{2, 5, 5}));
  EXPECT_EQ(Read(file.FileName()), QByteArray("\x01\x02\x03\x04\x05"));
}

TEST_F(SessionFileTest, AnOpenSessionFileIsSkippedByReadersAndSurvivesADelete) {
  MakeHistoryFolder();
  {
    QFile older(History() + QStringLiteral("2013_01_01_10_00_00.hrv"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // A closed, older file holding the spins 11 and 12.
    older.write(QByteArray("\x0b\x0c"));
  }
  TSessionHistFile file;
  THistory buffer{7, 0, 32};
  QString error;
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));

  // The newest file is in use: the readers take the older one only.
  THistory spins;
  // Only the older file counts: 2 spins.
  EXPECT_EQ(LoadHistorySpins(10, untStrings::rsHistAutoSome, spins), 2);
  EXPECT_EQ(spins, (THistory{11, 12}));
  // Named directly, the open file still loads nothing.
  EXPECT_EQ(LoadHistorySpins(10, QStringLiteral("2013_02_03_14_05_09.hrv"), spins), 0);
  // The history manager's delete asks first and leaves it alone.
  EXPECT_TRUE(HistoryFileInUse(file.FileName()));
  EXPECT_FALSE(HistoryFileInUse(History() + QStringLiteral("2013_01_01_10_00_00.hrv")));
  // A missing file is not in use.
  EXPECT_FALSE(HistoryFileInUse(History() + QStringLiteral("missing.hrv")));

  // Later saves still reach the file that the readers will see once it is closed.
  buffer = {5};
  ASSERT_TRUE(SaveManualSpins(file, buffer, error));
  file.Close();
  EXPECT_FALSE(HistoryFileInUse(History() + QStringLiteral("2013_02_03_14_05_09.hrv")));
  // Once closed, the session file is read after the older one: 2 + 3 + 1 = 6 spins, in file order.
  EXPECT_EQ(LoadHistorySpins(10, untStrings::rsHistAutoSome, spins), 6);
  EXPECT_EQ(spins, (THistory{11, 12, 7, 0, 32, 5}));
}
