#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <functional>

#include "AtomicFile.h"
#include "FailDevice.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "ScopedOverride.h"

using Rovcore::EFileWriteError;
using Rovcore::TAtomicFile;

namespace {

struct FailAfter {
  explicit FailAfter(qint64 Limit)
      : Override(&Rovcore::SetAtomicFileSinkHook,
                 [Limit](QIODevice *File) { return std::make_unique<TFailDevice>(File, Limit); }) {}
  const TScopedOverride Override;
};

QStringList Entries(const QString &Folder) {
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// Content of a given size that shows misplaced or lost chunks.
QByteArray Pattern(qsizetype Size, int Seed) {
  QByteArray out(Size, Qt::Uninitialized);
  uint32_t x = uint32_t(Seed) * 2654435761u + 1;
  for (qsizetype i = 0; i < Size; ++i) {
    x = x * 134775813u + 1;
    out[i] = char(x >> 24);
  }
  return out;
}

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  void TearDown() override {
    Rovcore::SetAtomicFileSinkHook({});
    Rovcore::SetAtomicFileFolderSyncHook({});
  }
  QString Path(const char *Name) const { return Dir.filePath(QLatin1String(Name)); }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(AtomicFile, ReplacesTheWholeFile) {
  const QString path = Path("a.txt");
  WriteFileBytes(path, "old content that is longer than the new one");
  Rovcore::WriteFileAtomic(path, "new");
  EXPECT_EQ(ReadFileBytes(path), QByteArray("new"));
  Rovcore::WriteFileAtomic(Path("b.txt"), QByteArray());
  EXPECT_EQ(ReadFileBytes(Path("b.txt")), QByteArray());
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

// Chunks below, at and above the buffer size, several MB in all.
TEST_F(AtomicFile, StreamsALargeFileInChunks) {
  const QString path = Path("export.txt");
  WriteFileBytes(path, "previous");
  const qsizetype sizes[] = {1, 100, 65535, 65536, 65537, 1 << 20, 7, 3 << 20, 12345};
  QCryptographicHash expected(QCryptographicHash::Sha256);
  qint64 total = 0;
  {
    TAtomicFile out(path);
    int seed = 0;
    for (qsizetype size : sizes) {
      const QByteArray chunk = Pattern(size, ++seed);
      out.Write(chunk);
      expected.addData(chunk);
      total += size;
    }
    EXPECT_EQ(ReadFileBytes(path), QByteArray("previous")) << "the old file stays until Commit";
    out.Commit();
  }
  const QByteArray written = ReadFileBytes(path);
  EXPECT_EQ(written.size(), total);
  EXPECT_EQ(QCryptographicHash::hash(written, QCryptographicHash::Sha256), expected.result());
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("export.txt")}));
}

TEST_F(AtomicFile, StreamClassesWriteThroughTheDevice) {
  const QString path = Path("stream.txt");
  TAtomicFile out(path);
  {
    QTextStream stream(out.Device());
    stream << "line " << 1 << "\r\n" << QStringLiteral("\u00e9") << "\r\n";
  }
  out.Commit();
  EXPECT_EQ(ReadFileBytes(path), QByteArray("line 1\r\n\xC3\xA9\r\n"));
}

TEST_F(AtomicFile, KeepsPermissionsAndFollowsLinks) {
  const QString path = Path("target.ini");
  WriteFileBytes(path, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(path, Path("link.ini")));
  Rovcore::WriteFileAtomic(Path("link.ini"), "new");
  EXPECT_EQ(ReadFileBytes(path), QByteArray("new"));
  EXPECT_EQ(QFileInfo(Path("link.ini")).symLinkTarget(), path) << "the link stays a link";
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each failure: the exact message, the old file byte for byte, no temporary
// file left behind. Tests run as root, so faults come from paths and from an
// injected device, never from permissions.
TEST_F(AtomicFile, FailedSavesLeaveTheOldFile) {
  const QByteArray old = "[A]\r\nk=1\r\n; the user's comment\r\n";
  const QByteArray big = Pattern(3 << 20, 7);
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling")));
  struct Case {
    const char *name;    // target inside the temporary folder
    qint64 failAfter;    // -1: no injected failure
    QByteArray content;  // what the save tries to write
  };
  const Case cases[] = {
      {"nofolder/file.ini", -1, "x"}, {"folder", -1, "x"},      {"fifo", -1, "x"},
      {"dangling", -1, "x"},          {"file.ini", 0, "x"},     {"file.ini", 10, "0123456789ABCDEF"},
      {"file.ini", 100000, big},      {"file.ini", 65536, big},
  };
  for (const Case &c : cases) {
    const QString path = Path(c.name);
    WriteFileBytes(Path("file.ini"), old);
    const QStringList before = Entries(Dir.path());
    std::unique_ptr<FailAfter> fault;
    if (c.failAfter >= 0) fault = std::make_unique<FailAfter>(c.failAfter);
    try {
      Rovcore::WriteFileAtomic(path, c.content);
      ADD_FAILURE() << "no exception for " << c.name << " after " << c.failAfter;
    } catch (const EFileWriteError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + path) << c.name;
      EXPECT_EQ(e.FileName(), path);
    }
    EXPECT_EQ(ReadFileBytes(Path("file.ini")), old) << c.name << " after " << c.failAfter;
    EXPECT_EQ(Entries(Dir.path()), before) << c.name << " after " << c.failAfter;
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_TRUE(Entries(Path("folder")).isEmpty());
  }
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(Path("fifo")).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
}

namespace {

// Runs Attempt as an ordinary user and gives its result. Root may write any
// file and read any folder, so as root it runs in a child process that gives
// up root first; 2 when it cannot.
int AsOrdinaryUser(const std::function<int()> &Attempt) {
  if (::geteuid() != 0) return Attempt();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(Attempt());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// 0 when the save of Path was refused with its message, 1 when it went through.
int RefusedSave(const QString &Path) {
  try {
    Rovcore::WriteFileAtomic(Path, "new");
    return 1;
  } catch (const EFileWriteError &e) {
    return e.Message() == QStringLiteral("Unable to write to ") + Path ? 0 : 3;
  }
}

}  // namespace

// A file made read-only refuses the save although its folder would let a
// rename replace it; so does a folder that cannot be opened to sync it.
TEST_F(AtomicFile, AReadOnlyFileOrAnUnreadableFolderRefusesTheSave) {
  ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0777), 0);
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("unreadable")));
  struct Case {
    const char *name;
    mode_t fileMode;
  };
  for (const Case c : {Case{"locked.ini", 0444}, Case{"unreadable/file.ini", 0644}}) {
    const QString path = Path(c.name);
    WriteFileBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
  }
  // Writable and searchable, but not readable.
  ASSERT_EQ(::chmod(QFile::encodeName(Path("unreadable")).constData(), 0333), 0);
  for (const char *name : {"locked.ini", "unreadable/file.ini"}) {
    EXPECT_EQ(AsOrdinaryUser([&] { return RefusedSave(Path(name)); }), 0)
        << name << "; 1: the save went through, 2: no ordinary user, 3: another message";
    EXPECT_EQ(ReadFileBytes(Path(name)), QByteArray("old")) << name;
  }
  ASSERT_EQ(::chmod(QFile::encodeName(Path("unreadable")).constData(), 0755), 0);
  EXPECT_EQ(Entries(Path("unreadable")), QStringList{QStringLiteral("file.ini")});
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("locked.ini"), QStringLiteral("unreadable")}));
}

// The folder is synced once a save, after the rename. When that sync fails the
// new content is in place but may not outlast a power cut: the save is reported
// as failed, with its own error, and saving again is harmless.
TEST_F(AtomicFile, TheFolderIsSyncedAndAFailedSyncIsReported) {
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(Dir.path()).constData(), &folder), 0);
  const QString path = Path("a.ini");
  WriteFileBytes(path, "[A]\r\nk=1\r\n");
  for (const bool syncs : {true, false}) {
    int calls = 0;
    QByteArray seen;  // the target as the sync found it
    const TScopedOverride hook(&Rovcore::SetAtomicFileFolderSyncHook, [&](int FolderFd) {
      struct stat st {};
      ++calls;
      seen = ReadFileBytes(path);
      return ::fstat(FolderFd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_ino == folder.st_ino &&
             st.st_dev == folder.st_dev && syncs;
    });
    TIniFile ini(path);
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), syncs ? 2 : 3);
    const QByteArray expected = syncs ? "[A]\r\nk=2\r\n" : "[A]\r\nk=3\r\n";
    if (syncs) {
      EXPECT_NO_THROW(ini.UpdateFile());
    } else {
      try {
        ini.UpdateFile();
        ADD_FAILURE() << "no exception";
      } catch (const Rovcore::EFileSyncError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + path);
      }
    }
    EXPECT_EQ(calls, 1) << syncs;
    EXPECT_EQ(seen, expected) << "the folder is synced after the rename";
    EXPECT_EQ(ReadFileBytes(path), expected) << "the new content is in place either way";
    EXPECT_EQ(Entries(Dir.path()), QStringList{QStringLiteral("a.ini")});
  }
  // Another try, with a folder that syncs, writes nothing new and fails no more.
  TIniFile again(path);
  again.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 3);
  EXPECT_NO_THROW(again.UpdateFile());
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[A]\r\nk=3\r\n"));
}

// A writer that stops part-way (an exception of its own) or never commits.
TEST_F(AtomicFile, UncommittedSaveChangesNothing) {
  const QString path = Path("keep.txt");
  WriteFileBytes(path, "keep");
  try {
    TAtomicFile out(path);
    out.Write(Pattern(200000, 1));
    throw std::runtime_error("writer failed");
  } catch (const std::runtime_error &) {
  }
  { TAtomicFile out(path); }
  EXPECT_EQ(ReadFileBytes(path), QByteArray("keep"));
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("keep.txt")}));
}

// A stream writer that ignores write results still cannot commit partial content.
TEST_F(AtomicFile, FailedDeviceWriteMakesCommitFail) {
  const QString path = Path("s.txt");
  WriteFileBytes(path, "old");
  FailAfter fault(5);
  TAtomicFile out(path);
  QIODevice *device = out.Device();
  EXPECT_EQ(device->write(Pattern(70000, 3)), -1);
  EXPECT_THROW(out.Commit(), EFileWriteError);
  EXPECT_EQ(ReadFileBytes(path), QByteArray("old"));
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("s.txt")}));
}

// The INI object saves through the same writer: a failed UpdateFile leaves the
// file as it was and keeps the writes pending for another try.
TEST_F(AtomicFile, IniUpdateFileFailureLeavesTheFile) {
  const QString path = Path("settings.rv3");
  const QByteArray old = "[PLAYSETTINGS]\r\nTablesCnt=1500\r\n";
  WriteFileBytes(path, old);
  TIniFile ini(path);
  for (int i = 0; i < 50; ++i)
    ini.WriteInteger(QStringLiteral("BetSystemData"), QStringLiteral("Step%1").arg(i + 1), i);
  {
    FailAfter fault(40);
    try {
      ini.UpdateFile();
      FAIL() << "no exception";
    } catch (const EFileWriteError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + path);
    }
  }
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("settings.rv3")}));
  ini.UpdateFile();
  EXPECT_EQ(TIniFile(path).ReadInteger(QStringLiteral("BetSystemData"), QStringLiteral("Step50"), 0), 49);

  // The target turned into a directory after it was read.
  TIniFile later(Path("gone.ini"));
  later.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("gone.ini")));
  try {
    later.UpdateFile();
    FAIL() << "no exception";
  } catch (const EFileWriteError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + Path("gone.ini"));
  }
  EXPECT_TRUE(QFileInfo(Path("gone.ini")).isDir());
}

// A save killed while it writes leaves nothing beside the target: the content
// goes into a file without a name until the commit.
TEST_F(AtomicFile, KilledSaveLeavesNoTemporaryFile) {
  const QString path = Path("killed.txt");
  WriteFileBytes(path, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TAtomicFile out(path);
    out.Write(Pattern(300000, 4));
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFileBytes(path), QByteArray("old"));
  EXPECT_EQ(Entries(Dir.path()), QStringList({QStringLiteral("killed.txt")}));
}

// A save killed between naming its finished file and the rename leaves that
// file; the next save of the same target removes it, and only such files.
TEST_F(AtomicFile, NextSaveRemovesALeftoverTemporaryFile) {
  const QStringList removed{QStringLiteral(".a.txt.1abc.tmp"), QStringLiteral(".a.txt.zzzzzz1.tmp")};
  const QStringList kept{QStringLiteral(".a.txt.1ABC.tmp"),     QStringLiteral(".a.txt..tmp"),
                         QStringLiteral(".a.txt.12345678.tmp"), QStringLiteral(".a.txt.1abc.tmp.bak"),
                         QStringLiteral(".b.txt.1abc.tmp"),     QStringLiteral("a.txt.1abc.tmp"),
                         QStringLiteral(".a.txt.x.1abc.tmp")};
  for (const QString &name : removed + kept) WriteFileBytes(Dir.filePath(name), "left");
  Rovcore::WriteFileAtomic(Path("a.txt"), "new");
  EXPECT_EQ(ReadFileBytes(Path("a.txt")), QByteArray("new"));
  QStringList expected = kept;
  expected << QStringLiteral("a.txt");
  expected.sort();
  EXPECT_EQ(Entries(Dir.path()), expected);
}
