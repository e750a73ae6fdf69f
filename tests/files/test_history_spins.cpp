#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <cstring>

#include "HistorySpins.h"
#include "HistoryTestFolder.h"
#include "ScopedOverride.h"
#include "Strings.h"

namespace {

const QString Manual = untStrings::rsHistManual;
const QString AutoOne = untStrings::rsHistAutoOne;
const QString AutoSome = untStrings::rsHistAutoSome;

THistory Load(int32_t Count, const QString &Source) {
  THistory spins{99, 99};  // whatever the list held before is replaced
  const int32_t n = LoadHistorySpins(Count, Source, spins);
  EXPECT_EQ(size_t(n), spins.size());
  return spins;
}

// The manual text for one test.
class TManualText {
 public:
  void Set(const QString &Text) { FText = Text; }

 private:
  QString FText;
  const TScopedOverride FOverride{&SetManualHistoryTextProvider, [this] { return FText; }};
};

// A readable, random-access device whose reads fail once they would deliver more
// than FailAfter bytes in all, like a medium that breaks down while it is read.
class TFailingReader : public QIODevice {
 public:
  TFailingReader(QByteArray Data, qint64 FailAfter) : FData(std::move(Data)), FFailAfter(FailAfter) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  qint64 size() const override { return FData.size(); }

 protected:
  qint64 readData(char *Data, qint64 MaxSize) override {
    const qint64 n = std::min(MaxSize, FData.size() - pos());
    if (FDelivered + n > FFailAfter) {
      setErrorString(QStringLiteral("injected read failure"));
      return -1;
    }
    std::memcpy(Data, FData.constData() + pos(), size_t(n));
    FDelivered += n;
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QByteArray FData;
  qint64 FFailAfter;
  qint64 FDelivered = 0;
};

// Files whose name ends with FailingName are read through a TFailingReader.
class TInjectedReader {
 public:
  TInjectedReader(const QString &FailingName, qint64 FailAfter)
      : FOverride(&SetHistoryReader, [=](const QString &Path) -> std::unique_ptr<QIODevice> {
          if (!Path.endsWith(FailingName)) return OpenHistoryFile(Path);
          QFile file(Path);
          if (!file.open(QIODevice::ReadOnly)) return nullptr;
          return std::make_unique<TFailingReader>(file.readAll(), FailAfter);
        }) {}

 private:
  const TScopedOverride FOverride;
};

THistory Range(int From, int To) {  // From..To inclusive, as spins (mod 37)
  THistory spins;
  for (int i = From; i <= To; ++i) spins.push_back(uint8_t(i % 37));
  return spins;
}

}  // namespace

TEST(ManualHistory, TokensArePairedFromTheRight) {
  const struct {
    const char16_t *Text;
    int32_t Count;
    THistory Spins;
  } cases[] = {
      {u"36 5", 10, {36, 5}},
      {u"123", 10, {1, 23}},
      {u"37 4", 10, {4}},
      {u"07", 10, {7}},
      {u"", 10, {}},
      {u"7 0 32", 10, {7, 0, 32}},
      {u"99 5", 10, {5}},
      {u"5 12 40 7", 10, {5, 12, 7}},
      {u"12345", 10, {1, 23}},  // 45 is no roulette number
      {u"000", 10, {0, 0}},
      {u"3", 10, {3}},  // a digit at the very start is a token of its own
      {u"36", 10, {36}},
      {u"3a", 10, {3}},
      {u"a3", 10, {3}},
      {u"1,2;3\r\n4\tx5-6", 10, {1, 2, 3, 4, 5, 6}},
      {u"1\u06632", 10, {1, 2}},  // only 0 to 9 are digits
      {u" \r\n ,", 10, {}},
      {u"1 2 3 4 5", 3, {3, 4, 5}},  // the newest, those at the end
      {u"1 2 3 4 5", 5, {1, 2, 3, 4, 5}},
      {u"1 2 3 4 5", 0, {}},
      {u"1 2 3 4 5", -1, {}},
      {u"40 41 1 2", 3, {1, 2}},
  };
  TManualText manual;
  for (const auto &c : cases) {
    const QString text = QString::fromUtf16(c.Text);
    manual.Set(text);
    EXPECT_EQ(Load(c.Count, Manual), c.Spins) << text.toStdString() << " count " << c.Count;
  }
}

TEST(ManualHistory, WithoutProviderTheTextIsEmpty) {
  const TScopedOverride none(&SetManualHistoryTextProvider, {});
  EXPECT_EQ(Load(10, Manual), THistory{});
}

using HistorySpins = HistoryTestFolder;

TEST_F(HistorySpins, SessionFilesNewestFirst) {
  CopyFixture(QStringLiteral("two_sessions"));  // 1 2 3 4 (2012), 5 6 7 (2013)
  const struct {
    const QString &Source;
    int32_t Count;
    THistory Spins;
  } cases[] = {
      {AutoSome, 5, {3, 4, 5, 6, 7}},
      {AutoSome, 10, {1, 2, 3, 4, 5, 6, 7}},
      {AutoSome, 2, {6, 7}},  // fewer than the newest file holds
      {AutoSome, 0, {}},
      {AutoOne, 10, {5, 6, 7}},  // no spin of the older file
      {AutoOne, 1, {7}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Load(c.Count, c.Source), c.Spins) << c.Source.toStdString() << c.Count;
}

TEST_F(HistorySpins, OneNamedFile) {
  CopyFixture(QStringLiteral("two_sessions"));
  const QString older = QStringLiteral("2012_12_31_23_59_59.hrv");
  EXPECT_EQ(Load(10, older), (THistory{1, 2, 3, 4}));
  EXPECT_EQ(Load(2, older), (THistory{3, 4}));
  EXPECT_EQ(Load(10, QStringLiteral("2011_01_01_00_00_00.hrv")), THistory{});  // missing
  EXPECT_EQ(Load(10, QString()), THistory{});  // no source chosen: the folder itself
  // Only names inside the history folder count.
  WriteFile(QStringLiteral("../outside.hrv"), QByteArray("\x01\x02", 2));
  EXPECT_EQ(Load(10, QStringLiteral("../outside.hrv")), THistory{});
}

TEST_F(HistorySpins, ShortMissingAndUnreadableFilesAreSkipped) {
  WriteSpins(QStringLiteral("2013_01_01_00_00_00.hrv"), {1, 2, 3, 4, 5});
  MakeFolderEntry(QStringLiteral("2013_01_02_00_00_00.hrv"));
  WriteSpins(QStringLiteral("2013_01_03_00_00_00.hrv"), {});
  ASSERT_EQ(::mkfifo((History() + QStringLiteral("2013_01_04_00_00_00.hrv")).toLocal8Bit().constData(), 0600),
            0);
  WriteSpins(QStringLiteral("2013_01_05_00_00_00.hrv"), {35, 36});
  EXPECT_EQ(Load(6, AutoSome), (THistory{2, 3, 4, 5, 35, 36}));
  EXPECT_EQ(Load(100, AutoSome), (THistory{1, 2, 3, 4, 5, 35, 36}));
  // A file that vanished since the listing is skipped like any other.
  EXPECT_EQ(Load(6, QStringLiteral("2013_01_02_00_00_00.hrv")), THistory{});
  // The newest entry unreadable: "one last file" does not fall back to an older one.
  MakeFolderEntry(QStringLiteral("2013_01_06_00_00_00.hrv"));
  EXPECT_EQ(Load(6, AutoOne), THistory{});
}

TEST_F(HistorySpins, EmptyOrMissingFolderGivesNothing) {
  EXPECT_EQ(Load(10, AutoSome), THistory{});
  EXPECT_TRUE(QFileInfo(History()).isDir());
  EXPECT_EQ(Load(10, AutoOne), THistory{});
}

TEST_F(HistorySpins, BytesAboveThirtySixAreSkipped) {
  CopyFixture(QStringLiteral("not_spins"));  // 05 25 FF 06 24
  const QString name = QStringLiteral("2013_02_03_14_05_09.hrv");
  EXPECT_EQ(Load(10, name), (THistory{5, 6, 36}));
  EXPECT_EQ(Load(2, name), (THistory{6, 36}));
  EXPECT_EQ(Load(3, AutoOne), (THistory{5, 6, 36}));
}

TEST_F(HistorySpins, AFileFailingMidwayKeepsItsNewestSpins) {
  WriteSpins(QStringLiteral("2013_01_01_00_00_00.hrv"), {1, 2, 3, 4});
  WriteSpins(QStringLiteral("2013_01_02_00_00_00.hrv"), Range(10, 19));
  TInjectedReader failing(QStringLiteral("2013_01_02_00_00_00.hrv"), 3);
  EXPECT_EQ(Load(6, AutoSome), (THistory{2, 3, 4, 17, 18, 19}));
  EXPECT_EQ(Load(2, AutoSome), (THistory{18, 19}));  // no failure before Count is reached
}

TEST_F(HistorySpins, LongFilesMatchAPlainReader) {
  // Longer than one read block, with bytes that are no spins spread through it.
  QByteArray bytes;
  for (int i = 0; i < 10000; ++i) bytes.append(char((i * 7919) % 256));
  WriteFile(QStringLiteral("2013_01_01_00_00_00.hrv"), bytes);
  const auto oracle = [&](int32_t Count, qsizetype ReadableFromEnd) {
    THistory spins;
    for (qsizetype i = bytes.size() - 1;
         i >= bytes.size() - ReadableFromEnd && qsizetype(spins.size()) < Count; --i)
      if (uint8_t(bytes[i]) <= 36) spins.insert(spins.begin(), uint8_t(bytes[i]));
    return spins;
  };
  for (int32_t count : {1, 100, 2000, 1500, 4096, 9000})
    EXPECT_EQ(Load(count, AutoOne), oracle(count, 10000)) << count;
  for (qint64 failAfter : {0, 1, 5000, 4095, 4097}) {
    TInjectedReader failing(QStringLiteral(".hrv"), failAfter);
    EXPECT_EQ(Load(9000, AutoOne), oracle(9000, failAfter)) << failAfter;
  }
}

// A play window keeps an exclusive advisory lock on its open session file. Such a
// file is skipped like one that cannot be opened; a shared lock hides nothing.
TEST_F(HistorySpins, AFileHeldByAPlayWindowIsSkipped) {
  WriteSpins(QStringLiteral("2013_01_01_00_00_00.hrv"), {1, 2});
  WriteSpins(QStringLiteral("2013_01_02_00_00_00.hrv"), {3, 4});
  const QString newest = History() + QStringLiteral("2013_01_02_00_00_00.hrv");
  QFile held(newest);
  ASSERT_TRUE(held.open(QIODevice::ReadWrite));
  struct TCase {
    int Lock;
    THistory Some, One, Named;
    bool InUse;
  };
  const TCase cases[] = {
      {LOCK_EX, {1, 2}, {}, {}, true},
      {LOCK_SH, {1, 2, 3, 4}, {3, 4}, {3, 4}, false},
      {LOCK_UN, {1, 2, 3, 4}, {3, 4}, {3, 4}, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Lock);
    ASSERT_EQ(::flock(held.handle(), c.Lock | LOCK_NB), 0);
    EXPECT_EQ(Load(10, AutoSome), c.Some);
    EXPECT_EQ(Load(10, AutoOne), c.One);
    EXPECT_EQ(Load(10, QStringLiteral("2013_01_02_00_00_00.hrv")), c.Named);
    EXPECT_EQ(HistoryFileInUse(newest), c.InUse);
  }
}
