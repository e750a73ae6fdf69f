// Which settings file the program opens at start-up. A FIFO among the candidates
// would hang a start-up that opened it: this program runs under a CTest time limit.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>

#include "ProjFileTestSupport.h"

namespace {

// Kinds of command-line argument tried. Both argAbsent and argEmpty make Arg return an empty
// string, but argAbsent adds nothing to the argument list, while argEmpty passes an empty
// argument.
enum TArg { argAbsent, argExisting, argMissing, argFolder, argFifo, argDevice, argRelative, argEmpty };
// What the data file's CurProj names; curNone removes the data file instead of writing one.
enum TCur { curExisting, curMissing, curFifo, curNone };

// The name tables are indexed by the enum values, so their order must match the enum declarations.
const char *ArgName(TArg a) {
  static const char *names[] = {"absent", "existing", "missing",  "folder",
                                "FIFO",   "device",   "relative", "empty"};
  return names[a];
}
const char *CurName(TCur c) {
  static const char *names[] = {"existing", "missing", "FIFO", "none"};
  return names[c];
}

// SetUp makes Root the working folder so that "sub/rel.rv3" resolves under it. Each readable
// candidate holds its own TablesCnt (111, 222, 333), so host.Play.TablesCnt shows which file was
// actually loaded.
class StartupCandidate : public ProjFileTest {
 protected:
  void SetUp() override {
    FPrevCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Root()));
    ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("sub/folder.rv3")));
    Write(Root() + QStringLiteral("arg.rv3"), "[PLAYSETTINGS]\nTablesCnt=111\n");
    Write(Root() + QStringLiteral("cur.rv3"), "[PLAYSETTINGS]\nTablesCnt=222\n");
    Write(Root() + QStringLiteral("sub/rel.rv3"), "[PLAYSETTINGS]\nTablesCnt=333\n");
    // The FIFO serves as both argFifo and curFifo; any start-up that opened it would block until
    // the CTest time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Root() + QStringLiteral("pipe.rv3")).constData(), 0600), 0);
  }
  // The working folder changed in SetUp is restored here so that later tests start from where they
  // began.
  void TearDown() override { QDir::setCurrent(FPrevCwd); }

  QString Arg(TArg a) const {
    switch (a) {
      case argExisting:
        return Root() + QStringLiteral("arg.rv3");
      case argMissing:
        return Root() + QStringLiteral("gone.rv3");
      case argFolder:
        return Root() + QStringLiteral("sub/folder.rv3");
      case argFifo:
        return Root() + QStringLiteral("pipe.rv3");
      case argDevice:
        return QStringLiteral("/dev/null");
      case argRelative:
        return QStringLiteral("sub/rel.rv3");
      default:
        return QString();
    }
  }
  QString Cur(TCur c) const {
    switch (c) {
      case curExisting:
        return Root() + QStringLiteral("cur.rv3");
      case curMissing:
        // old.rv3 is never created, so this CurProj points at a missing file.
        return Root() + QStringLiteral("old.rv3");
      case curFifo:
        return Root() + QStringLiteral("pipe.rv3");
      default:
        return QString();
    }
  }

  QString FPrevCwd;
};

}  // namespace

TEST_F(StartupCandidate, ArgumentThenLastFileThenDefaults) {
  // Eight argument kinds times four CurProj kinds gives 32 cases, each with a fresh host and
  // store.
  for (TArg a : {argAbsent, argExisting, argMissing, argFolder, argFifo, argDevice, argRelative, argEmpty})
    for (TCur c : {curExisting, curMissing, curFifo, curNone}) {
      SCOPED_TRACE(std::string("argument ") + ArgName(a) + ", CurProj " + CurName(c));
      // The data file is removed only if it exists, so a missing file also passes.
      if (c == curNone)
        ASSERT_TRUE(!QFile::exists(DataFile()) || QFile::remove(DataFile()));
      else
        Write(DataFile(), "[Main]\r\nCurProj=" + Cur(c).toUtf8() + "\r\n");

      // A usable argument wins over CurProj, and an existing CurProj wins over defaults. For
      // example, argMissing with curExisting expects cur.rv3 and 222, while argFifo with curFifo
      // expects an empty name, the default TablesCnt and the title "DEFAULT".
      QString expected;
      int32_t tables = TPlaySettings().TablesCnt;
      if (a == argExisting || a == argRelative) {
        expected = Arg(a);
        tables = a == argExisting ? 111 : 333;
      } else if (c == curExisting) {
        expected = Cur(c);
        tables = 222;
      }

      TStandInHost host;
      auto store = std::make_unique<TProjFile>(host);
      // The first entry stands for the program name, so a chosen argument is second.
      QStringList args{QStringLiteral("rovanta")};
      if (a != argAbsent) args << Arg(a);
      ASSERT_TRUE(store->Open(args));
      EXPECT_EQ(store->FileName(), expected);  // a relative name is kept as it was given
      EXPECT_EQ(host.Title, expected.isEmpty() ? QStringLiteral("DEFAULT") : expected);
      EXPECT_EQ(host.Play.TablesCnt, tables);
      // While the store is open, CurProj is blank. Destroying the store writes the chosen name
      // back, or a blank name when defaults were used.
      EXPECT_EQ(ProjFileTest::Read(DataFile()), QByteArray("[Main]\r\nCurProj=\r\n"));  // during the run
      store.reset();
      EXPECT_EQ(ProjFileTest::Read(DataFile()),
                "[Main]\r\nCurProj=" + expected.toUtf8() + "\r\n");  // after close
    }
}

// Only regular files count, reached directly or through a symlink. A dangling link, a folder, a
// FIFO, a device, a missing path and an empty name are all rejected.
TEST(SettingsFileExistsTest, OnlyRegularFiles) {
  QTemporaryDir dir;
  const QString root = dir.path() + QLatin1Char('/');
  QFile f(root + QStringLiteral("f.rv3"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ASSERT_TRUE(QFile::link(root + QStringLiteral("f.rv3"), root + QStringLiteral("link.rv3")));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("none.rv3"), root + QStringLiteral("dangling.rv3")));
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("d.rv3")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("p.rv3")).constData(), 0600), 0);
  EXPECT_TRUE(SettingsFileExists(root + QStringLiteral("f.rv3")));
  EXPECT_TRUE(SettingsFileExists(root + QStringLiteral("link.rv3")));
  EXPECT_FALSE(SettingsFileExists(root + QStringLiteral("dangling.rv3")));
  EXPECT_FALSE(SettingsFileExists(root + QStringLiteral("d.rv3")));
  EXPECT_FALSE(SettingsFileExists(root + QStringLiteral("p.rv3")));
  EXPECT_FALSE(SettingsFileExists(QStringLiteral("/dev/null")));
  EXPECT_FALSE(SettingsFileExists(root + QStringLiteral("missing.rv3")));
  EXPECT_FALSE(SettingsFileExists(QString()));
}
