/*
 * Tests how bet-system names are found and where their files lie: ListBetSystems turns a folder's
 * entries into sorted names, and BetSystemsFolder and BetSystemFileName build paths from the
 * program folder that TProgramFolderOverride sets for its lifetime.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BetSystems.h"
#include "ProgramFolder.h"

namespace {

// Creates the entries in the order given (a name ending in '/' is a folder).
QStringList ListOf(const QStringList &Entries) {
  // The folder is deleted when this function returns, so the listing below must finish first.
  QTemporaryDir dir;
  for (const QString &name : Entries) {
    if (name.endsWith(QLatin1Char('/'))) {
      QDir(dir.path()).mkpath(name);
    } else {
      QFile f(dir.path() + QLatin1Char('/') + name);
      // Opening for writing creates the file empty; only its name matters to the listing.
      f.open(QIODevice::WriteOnly);
    }
  }
  return ListBetSystems(dir.path());
}

}  // namespace

TEST(BetSystemList, NamesLessTheirExtensionSortedWhateverTheFolderOrder) {
  struct Case {
    QStringList entries;
    QStringList names;
  };
  // "b", "C", "A" coming back as A, b, C shows a case-blind sort, while F.RBS being dropped shows
  // the extension match is case-exact.
  const Case cases[] = {
      {{"B.rbs", "A.rbs"}, {"A", "B"}},
      {{"A.rbs", "B.rbs"}, {"A", "B"}},
      {{"x.rbs"}, {"x"}},  // a single letter
      {{"b.rbs", "C.rbs", "A.rbs"}, {"A", "b", "C"}},
      {{"readme.txt", "E.rbs", "E.rbs.bak", "F.RBS", "rbs"}, {"E"}},
      {{"Dir.rbs/", "Z.rbs"}, {"Dir", "Z"}},  // a folder is listed like a file
      {{".hidden.rbs"}, {".hidden"}},
      {{".rbs", "G.rbs"}, {"G"}},  // an empty name would read as "none chosen"
      {{}, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ListOf(c.entries), c.names) << c.names.join(QLatin1Char(',')).toStdString();
}

TEST(BetSystemList, MissingFolderGivesNoNames) {
  QTemporaryDir dir;
  EXPECT_TRUE(ListBetSystems(dir.path() + QStringLiteral("/none")).isEmpty());
  EXPECT_TRUE(ListBetSystems(QString()).isEmpty());
}

TEST(BetSystemList, PluginFileBesideTheProgram) {
  TProgramFolderOverride folder(QStringLiteral("/opt/rv"));
  EXPECT_EQ(BetSystemsFolder(), QStringLiteral("/opt/rv/BetSystems/"));
  EXPECT_EQ(BetSystemFileName(QStringLiteral("Progression")),
            QStringLiteral("/opt/rv/BetSystems/Progression.rbs"));
  // An empty name is not refused: it still yields a path ending in ".rbs".
  EXPECT_EQ(BetSystemFileName(QString()), QStringLiteral("/opt/rv/BetSystems/.rbs"));
}
