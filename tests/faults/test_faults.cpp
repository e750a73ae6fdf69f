// The saves under faults, each in a child process that the test breaks: killed
// at random moments, the disk filling up, the folder read-only. Whatever happens,
// a file is either its old or its new content, byte for byte, no temporary file
// stays behind, and a failed save says so with the file's name.

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>

#include "FaultSaves.h"
#include "FaultSupport.h"

// Test names and messages show the kind by name.
void PrintTo(TSaveKind Kind, std::ostream *Out) { *Out << SaveKindName(Kind); }

namespace {

const QByteArray DataFileStart = QByteArrayLiteral("[Main]\r\nCurProj=\r\n");

// The seed of the kill moments; another can be given to explore.
uint32_t Seed() {
  const char *text = std::getenv("ROVANTA_FAULT_SEED");
  return text ? uint32_t(std::strtoul(text, nullptr, 10)) : 20211u;
}

// The file a kind's first save finds.
std::optional<QByteArray> InitialFile(TSaveKind Kind) {
  if (Kind == TSaveKind::Data) return DataFileStart;
  return std::nullopt;
}

QStringList DriverArgs(TSaveKind Kind, const QString &Folder, int32_t First, int32_t Count,
                       const QString &Journal) {
  return {QStringLiteral(ROVANTA_FAULT_DRIVER),
          QString::fromLatin1(SaveKindName(Kind)),
          Folder,
          QString::number(First),
          QString::number(Count),
          Journal};
}

// Waits until the journal has an entry (the first save has begun) or the child ended.
bool WaitForFirstSave(TChild &Child, const QString &Journal, int Ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < Ms) {
    if (!JournalEntries(Journal).empty()) return true;
    if (!Child.Running()) return false;
    QThread::usleep(200);
  }
  return false;
}

// One round of a kill test: the child (a save driver or the program) starts and,
// once its journal shows a first save, is killed after a random wait of up to
// MaxDelayUs. Entries: the journal's entries then, never empty.
void KillAfterFirstSave(const QStringList &Args, const QString &Journal, const QString &Output,
                        std::mt19937 &Random, int MaxDelayUs, std::vector<int32_t> &Entries) {
  {
    TChild child(Args, Output);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(WaitForFirstSave(child, Journal, 20000)) << child.Output().toStdString();
    QThread::usleep(unsigned(std::uniform_int_distribution<int>(0, MaxDelayUs)(Random)));
    ASSERT_TRUE(child.Running()) << "the child ended by itself: " << child.Output().toStdString();
    child.Kill();
  }
  Entries = JournalEntries(Journal);
  ASSERT_FALSE(Entries.empty());
}

// Rounds per kind, and the longest wait between the first save and the kill.
constexpr int KillRounds = 20;
constexpr int MaxKillDelayUs = 20000;

class KillDuringSaves : public ::testing::TestWithParam<TSaveKind> {};

// Atomic saves: after every kill the file holds the last save that may have been
// under way, or the one before it, and no temporary file outlives the next save.
TEST_P(KillDuringSaves, FileIsOldOrNewAndNoTemporaryFileStays) {
  const TSaveKind kind = GetParam();
  QTemporaryDir folder, work;
  ASSERT_TRUE(folder.isValid() && work.isValid());
  const QString target = SaveTarget(kind, folder.path());
  const std::optional<QByteArray> initial = InitialFile(kind);
  QByteArray previous = RenderVersion(kind, initial ? &*initial : nullptr, 1);
  ASSERT_TRUE(WriteAll(target, previous));

  std::mt19937 random(Seed() + uint32_t(kind));
  int keptOld = 0, tookNew = 0, savesDone = 0, wholeTemps = 0;
  QMap<QString, QByteArray> leftovers;
  for (int round = 0; round < KillRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int32_t first = (round + 1) * 100000;
    const QString journal = work.filePath(QStringLiteral("journal%1").arg(round));
    std::vector<int32_t> saves;
    ASSERT_NO_FATAL_FAILURE(KillAfterFirstSave(DriverArgs(kind, folder.path(), first, 99999, journal),
                                               journal, work.filePath(QStringLiteral("out")), random,
                                               MaxKillDelayUs, saves));
    const int32_t last = saves.back();
    savesDone += last - first;
    const QByteArray now = ReadAll(target);
    // The save under way may have landed or not; the one before it had.
    const QByteArray before =
        last == first ? previous : RenderVersion(kind, initial ? &*initial : nullptr, last - 1);
    if (now == before) {
      ++keptOld;
    } else {
      ASSERT_EQ(now, RenderVersion(kind, initial ? &*initial : nullptr, last))
          << "neither save " << last - 1 << " nor " << last << " of " << target.toStdString();
      ++tookNew;
    }
    // A kill between the naming of the finished temporary file and the rename
    // (a few microseconds) leaves it, whole; anything else leaves none.
    // One left in an earlier round stays as it was until a save removes it.
    QMap<QString, QByteArray> temps;
    for (const QString &temp : TempFilesIn(folder.path())) {
      temps[temp] = ReadAll(folder.filePath(temp));
      if (leftovers.contains(temp)) {
        EXPECT_EQ(temps[temp], leftovers[temp]) << temp.toStdString();
      } else {
        EXPECT_EQ(temps[temp], RenderVersion(kind, initial ? &*initial : nullptr, last))
            << temp.toStdString();
        ++wholeTemps;
      }
    }
    leftovers = temps;
    previous = now;
  }
  // The next save removes such a file.
  TChild save(DriverArgs(kind, folder.path(), 1, 1, work.filePath(QStringLiteral("journal"))),
              work.filePath(QStringLiteral("out")));
  ASSERT_TRUE(save.Wait(30000));
  EXPECT_EQ(save.ExitStatus(), 0) << save.Output().toStdString();
  EXPECT_EQ(TempFilesIn(folder.path()), QStringList());
  std::cout << SaveKindName(kind) << ": " << KillRounds << " kills after " << savesDone
            << " completed saves; the save under way had not landed " << keptOld << " times, had landed "
            << tookNew << " times; " << wholeTemps << " whole temporary files until the next save\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, KillDuringSaves,
                         ::testing::Values(TSaveKind::Settings, TSaveKind::Data, TSaveKind::Export),
                         [](const auto &Info) { return std::string(SaveKindName(Info.param)); });

// The session history grows by appends: after every kill, each run's file holds
// the spins of its saves before the one under way, in order and nothing else.
// The system may cut the append under way at a page boundary: its first spins
// are then there too (each spin is one byte, so none is broken).
TEST(KillDuringSessionSaves, FileHoldsTheSavedSpinsInOrder) {
  QTemporaryDir folder, work;
  ASSERT_TRUE(folder.isValid() && work.isValid());
  const QString history = SaveTarget(TSaveKind::Session, folder.path());
  ASSERT_TRUE(QDir().mkpath(history));
  std::mt19937 random(Seed() + 7);
  QMap<QString, QByteArray> files;  // the files of earlier rounds, as they were checked
  int spins = 0, cut = 0;
  for (int round = 0; round < KillRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int32_t first = (round + 1) * 100000;
    const QString journal = work.filePath(QStringLiteral("journal%1").arg(round));
    std::vector<int32_t> saves;
    ASSERT_NO_FATAL_FAILURE(
        KillAfterFirstSave(DriverArgs(TSaveKind::Session, folder.path(), first, 99999, journal), journal,
                           work.filePath(QStringLiteral("out")), random, MaxKillDelayUs, saves));
    const int32_t last = saves.back();
    QStringList added;
    for (const QString &name :
         QDir(history).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      if (files.contains(name)) {
        EXPECT_EQ(ReadAll(history + name), files[name]) << name.toStdString();
      } else {
        added << name;
      }
    }
    // The first save creates the file: a kill before that leaves none.
    ASSERT_LE(added.size(), 1) << added.join(QLatin1Char(' ')).toStdString();
    if (added.isEmpty()) continue;
    EXPECT_TRUE(added[0].endsWith(QLatin1String(".hrv"))) << added[0].toStdString();
    const QByteArray now = ReadAll(history + added[0]);
    const QByteArray done = SessionContent(first, last - 1), upTo = SessionContent(first, last);
    EXPECT_TRUE(now.startsWith(done) && upTo.startsWith(now))
        << now.size() << " bytes, saves " << first << " to " << last;
    if (now != done && now != upTo) ++cut;
    spins += int(now.size());
    files[added[0]] = now;
  }
  std::cout << "session: " << KillRounds << " kills, " << files.size() << " files, " << spins
            << " spins saved, " << cut << " saves cut by the kill\n";
}

// --- A disk that fills up, a folder that is read-only.

// What a failed save of Kind in Folder must name.
QString NamedInError(TSaveKind Kind, const QString &Folder) {
  return Kind == TSaveKind::Session ? SaveTarget(Kind, Folder)
                                    : QStringLiteral("Unable to write to ") + SaveTarget(Kind, Folder);
}

// The entries of Folder (and of its history folder), without the filler.
QStringList Entries(const QString &Folder) {
  QStringList all;
  const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  for (const QString &name : QDir(Folder).entryList(filter))
    if (name != QLatin1String("filler")) all << name;
  for (const QString &name : QDir(Folder + QStringLiteral("/history")).entryList(filter))
    all << QStringLiteral("history/") + name;
  return all;
}

// The only file in the history folder, empty when there is not exactly one.
QString OnlyHistoryFile(const QString &Folder) {
  const QStringList files =
      QDir(SaveTarget(TSaveKind::Session, Folder))
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return files.size() == 1 ? SaveTarget(TSaveKind::Session, Folder) + files[0] : QString();
}

struct TDiskCase {
  const char *Name;
  TSaveKind Kind;
  int64_t FreeBytes;  // left when the disk fills up
  bool ReadOnly;      // instead of filling up, the folder turns read-only
};
void PrintTo(const TDiskCase &Case, std::ostream *Out) { *Out << Case.Name; }

// A small disk of its own for the saves and a work folder for the child's
// journal and output.
template <class TParam>
class TOnScratchDisk : public ::testing::TestWithParam<TParam> {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MOUNTED(Disk);
    ASSERT_TRUE(Work.isValid());
  }
  TScratchMount Disk{"size=2m,mode=0755"};
  QTemporaryDir Work;
};

class BrokenDisk : public TOnScratchDisk<TDiskCase> {};

// The first save lands; then the disk fills up (or turns read-only) and the
// second fails: it says so with the file's name, and the first one's file stays
// byte for byte with nothing beside it.
TEST_P(BrokenDisk, SaveFailsWithTheNameAndTheOldFileStays) {
  const TDiskCase c = GetParam();
  const std::optional<QByteArray> initial = InitialFile(c.Kind);
  const QString target = SaveTarget(c.Kind, Disk.Path);
  // Session saves of negative versions need more than the page that a file
  // already has.
  const int32_t first = c.Kind == TSaveKind::Session ? -2 : 1;
  if (c.Kind == TSaveKind::Session) {
    ASSERT_TRUE(QDir().mkpath(target));
  }
  if (initial) {
    ASSERT_TRUE(WriteAll(target, *initial));
  }

  QStringList args;
  if (c.ReadOnly) {
    // The first save before the folder turns read-only, then the second alone.
    TChild save(DriverArgs(c.Kind, Disk.Path, first, 1, Work.filePath(QStringLiteral("journal"))),
                Work.filePath(QStringLiteral("out1")));
    ASSERT_TRUE(save.Wait(30000));
    ASSERT_EQ(save.ExitStatus(), 0) << save.Output().toStdString();
    ASSERT_TRUE(Disk.MakeReadOnly()) << std::strerror(errno);
    args = DriverArgs(c.Kind, Disk.Path, first + 1, 1, Work.filePath(QStringLiteral("journal")));
  } else {
    args = DriverArgs(c.Kind, Disk.Path, first, 2, Work.filePath(QStringLiteral("journal")));
    args << QStringLiteral("1") << QString::number(c.FreeBytes);
  }
  const QString written = c.Kind == TSaveKind::Session ? QString() : target;
  const QByteArray old = c.Kind == TSaveKind::Session
                             ? SessionSpins(first)
                             : RenderVersion(c.Kind, initial ? &*initial : nullptr, first);
  const QStringList entriesBefore = c.ReadOnly ? Entries(Disk.Path) : QStringList();

  TChild child(args, Work.filePath(QStringLiteral("out")));
  ASSERT_TRUE(child.Wait(30000));
  const QString output = child.Output();
  EXPECT_EQ(child.ExitStatus(), 3) << output.toStdString();
  EXPECT_TRUE(output.startsWith(QLatin1String("error: "))) << output.toStdString();
  EXPECT_TRUE(output.contains(NamedInError(c.Kind, Disk.Path))) << output.toStdString();

  if (c.Kind == TSaveKind::Session) {
    // A read-only folder refuses the file itself; a full disk its second save.
    const QString file = OnlyHistoryFile(Disk.Path);
    ASSERT_FALSE(file.isEmpty()) << Entries(Disk.Path).join(QLatin1Char(' ')).toStdString();
    if (!c.ReadOnly) {
      EXPECT_TRUE(output.contains(file)) << output.toStdString();
    }
    EXPECT_EQ(ReadAll(file), old);
  } else {
    EXPECT_EQ(ReadAll(written), old);
  }
  EXPECT_EQ(TempFilesIn(Disk.Path), QStringList());
  if (c.ReadOnly) {
    EXPECT_EQ(Entries(Disk.Path), entriesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenDisk,
                         ::testing::Values(TDiskCase{"SettingsFull", TSaveKind::Settings, 0, false},
                                           TDiskCase{"DataFull", TSaveKind::Data, 0, false},
                                           TDiskCase{"ExportFull", TSaveKind::Export, 0, false},
                                           TDiskCase{"ExportFullHalfway", TSaveKind::Export,
                                                     int64_t(128) * 1024, false},
                                           TDiskCase{"SessionFull", TSaveKind::Session, 0, false},
                                           TDiskCase{"SettingsReadOnly", TSaveKind::Settings, 0, true},
                                           TDiskCase{"DataReadOnly", TSaveKind::Data, 0, true},
                                           TDiskCase{"ExportReadOnly", TSaveKind::Export, 0, true},
                                           TDiskCase{"SessionReadOnly", TSaveKind::Session, 0, true}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// --- The program's own start and end.

// A data file with every key that the start and the close write, so that each
// save only changes values.
const QByteArray ProgramDataFile =
    DataFileStart +
    QByteArrayLiteral("[MainWnd]\r\nMax=0\r\nLeft=10\r\nTop=20\r\nWidth=600\r\nHeight=500\r\n");

// The window's left edge in the data file when the whole file is one the
// program wrote (or the prepared one); nullopt otherwise.
std::optional<int> WholeDataFileLeft(const QByteArray &Bytes) {
  static const QRegularExpression whole(QStringLiteral(
      "\\A\\[Main\\]\\r\\nCurProj=\\r\\n\\[MainWnd\\]\\r\\nMax=0\\r\\nLeft=(\\d+)\\r\\nTop=(\\d+)\\r\\n"
      "Width=(\\d+)\\r\\nHeight=(\\d+)\\r\\n\\z"));
  const QRegularExpressionMatch m = whole.match(QString::fromLatin1(Bytes));
  if (!m.hasMatch()) return std::nullopt;
  const int left = m.captured(1).toInt(), top = m.captured(2).toInt();
  // The prepared file, or a run's position: (100 + run, 50 + run).
  if (!(left == 10 && top == 20) && left - top != 50) return std::nullopt;
  return left;
}

QStringList ProgramArgs(const QString &Folder, int Runs, const QString &Journal,
                        const QString &Control = {}) {
  QStringList args{QStringLiteral(ROVANTA_FAULT_PROGRAM), Folder, QString::number(Runs), Journal};
  if (!Control.isEmpty()) args << Control;
  return args;
}

// Rounds of the program and the longest wait before the kill; a start and close
// take some 100 ms, so the kills land in the start, the loop and the close.
constexpr int ProgramKillRounds = 6;
constexpr int MaxProgramKillDelayUs = 600000;

// The data file is written at every start and close: killed at any moment, it is
// the last one written or the one before, byte for byte, and no temporary file
// outlives the next save.
TEST(KillTheProgram, DataFileIsOldOrNew) {
  QTemporaryDir folder, work;
  ASSERT_TRUE(folder.isValid() && work.isValid());
  const QString dataFile = folder.filePath(QStringLiteral("rv.dat"));
  ASSERT_TRUE(WriteAll(dataFile, ProgramDataFile));
  std::mt19937 random(Seed() + 11);
  int previousLeft = 10, runsDone = 0, wholeTemps = 0;
  for (int round = 0; round < ProgramKillRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const QString journal = work.filePath(QStringLiteral("journal%1").arg(round));
    std::vector<int32_t> runs;
    ASSERT_NO_FATAL_FAILURE(KillAfterFirstSave(ProgramArgs(folder.path(), 1000, journal), journal,
                                               work.filePath(QStringLiteral("out")), random,
                                               MaxProgramKillDelayUs, runs));
    runsDone += runs.back();
    const QByteArray now = ReadAll(dataFile);
    const std::optional<int> left = WholeDataFileLeft(now);
    ASSERT_TRUE(left.has_value()) << now.toStdString();
    // A run's own close, or the last one before it (of this round or the round before).
    const int last = 100 + runs.back();
    EXPECT_TRUE(*left == last || *left == last - 1 || (runs.back() == 0 && *left == previousLeft))
        << *left << " after run " << runs.back();
    // A kill between the naming of the finished temporary file and the rename
    // leaves it, whole, until the next save.
    for (const QString &temp : TempFilesIn(folder.path())) {
      EXPECT_TRUE(WholeDataFileLeft(ReadAll(folder.filePath(temp))).has_value()) << temp.toStdString();
      ++wholeTemps;
    }
    previousLeft = *left;
  }
  TChild run(ProgramArgs(folder.path(), 1, work.filePath(QStringLiteral("journal"))),
             work.filePath(QStringLiteral("out")));
  ASSERT_TRUE(run.Wait(30000));
  EXPECT_EQ(run.ExitStatus(), 0) << run.Output().toStdString();
  EXPECT_TRUE(WholeDataFileLeft(ReadAll(dataFile)).has_value());
  EXPECT_EQ(TempFilesIn(folder.path()), QStringList());
  std::cout << "program: " << ProgramKillRounds << " kills after " << runsDone << " complete runs; "
            << wholeTemps << " whole temporary files until the next save\n";
}

class ProgramCloseOnBrokenDisk : public TOnScratchDisk<bool> {};

// The disk fills up (or turns read-only) while the program runs: its close
// reports the data file's name once and leaves the file as it was.
TEST_P(ProgramCloseOnBrokenDisk, ReportsTheDataFileAndKeepsIt) {
  const bool readOnly = GetParam();
  const QString dataFile = Disk.Path + QStringLiteral("/rv.dat");
  ASSERT_TRUE(WriteAll(dataFile, ProgramDataFile));
  TChild child(ProgramArgs(Disk.Path, 1, Work.filePath(QStringLiteral("journal")), Work.path()),
               Work.filePath(QStringLiteral("out")));
  ASSERT_TRUE(child.Started());
  QElapsedTimer clock;
  clock.start();
  while (!QFile::exists(Work.filePath(QStringLiteral("ready"))) && child.Running() && clock.elapsed() < 30000)
    QThread::msleep(5);
  ASSERT_TRUE(child.Running()) << child.Output().toStdString();
  ASSERT_TRUE(QFile::exists(Work.filePath(QStringLiteral("ready"))));
  const QByteArray old = ReadAll(dataFile);
  ASSERT_TRUE(WholeDataFileLeft(old).has_value()) << old.toStdString();
  if (readOnly) {
    ASSERT_TRUE(Disk.MakeReadOnly()) << std::strerror(errno);
  } else {
    ASSERT_TRUE(FillFileSystem(Disk.Path + QStringLiteral("/filler"), 0));
  }
  ASSERT_TRUE(WriteAll(Work.filePath(QStringLiteral("go")), {}));
  ASSERT_TRUE(child.Wait(30000));
  const QString output = child.Output();
  EXPECT_EQ(child.ExitStatus(), 3) << output.toStdString();
  EXPECT_EQ(child.OutputLines(QStringLiteral("message: ")),
            QStringList{QStringLiteral("message: Unable to write to %1").arg(dataFile)});
  EXPECT_EQ(ReadAll(dataFile), old);
  EXPECT_EQ(TempFilesIn(Disk.Path), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramCloseOnBrokenDisk, ::testing::Values(false, true),
                         [](const auto &Info) { return std::string(Info.param ? "ReadOnly" : "DiskFull"); });

}  // namespace
