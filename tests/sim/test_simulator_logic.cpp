// The simulator window's logic without widgets: texts, paging, drawn-row marks
// and the export writer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <vector>

#include "AtomicFile.h"
#include "FailDevice.h"
#include "NumberFormat.h"
#include "ResultsExport.h"
#include "ResultsGrid.h"
#include "SimulatorText.h"
#include "Strings.h"
#include "UiYield.h"

// Each case pairs what is typed with what the check leaves. In the first case " 07 " comes back as
// 7, and "x", 37, -1 and the empty line are dropped. The later cases cover several things: CR and
// CR LF line ends, control characters around a number, and leading zeros ("0036" gives 36). A hex
// form and signs are taken (0x10 gives 16, -0 gives 0, +3 gives 3). A decimal point, a comma, an
// exponent and 40 are all dropped.
TEST(SimulatorText, CheckManualSeriesText) {
  struct Case {
    const char *typed;
    const char *cleaned;
  };
  // An empty text and a lone line end both give an empty text. A trailing line end is not kept in
  // the cleaned text ("...36\n" gives "36").
  const Case cases[] = {
      {"5\n 07 \nx\n37\n-1\n\n36", "5\n7\n36"},
      {"5\n 17 \n40\nx\n0", "5\n17\n0"},
      {"", ""},
      {"\n", ""},
      {"0036\r\n\x01 4\x1f\r12", "36\n4\n12"},
      {"1.5\n3,0\n2e1\n36\n", "36"},
      {"0x10\n-0\n+3", "16\n0\n3"},
  };
  // The typed text is streamed with a failure, so a failing case names itself.
  for (const Case &c : cases)
    EXPECT_EQ(CheckManualSeriesText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.cleaned)) << c.typed;
}

// The four lines include an invalid one ("x"), and the count is still four, so the check yields
// once per line it reads, not once per kept value.
TEST(SimulatorText, CheckManualSeriesYieldsOncePerLine) {
  // The hook is a lambda without captures, so the counter it bumps must be static rather than a
  // captured local.
  static int yields = 0;
  // Reset here because a static keeps its value when the test is run again in the same process.
  yields = 0;
  Rovcore::SetYieldHook([](void *) { ++yields; });
  CheckManualSeriesText(QStringLiteral("1\n2\nx\n4"));
  // Reset before the check so that no later test counts into this one or calls a hook that points
  // at it.
  Rovcore::ResetYieldHook();
  EXPECT_EQ(yields, 4);
}

// The caption is wrapped in a fixed font tag. The parameter line keeps the leading spaces of its
// name inside the italic part and adds ": " before the bold value.
TEST(SimulatorText, TreeTexts) {
  EXPECT_EQ(HtmlGroupCaption(QStringLiteral("Forecast")),
            QStringLiteral("<FONT size=\"10\" color=\"#0000A0\"><B>Forecast</B></FONT>"));
  EXPECT_EQ(HtmlParamLine(QStringLiteral("  Tables"), QStringLiteral("20")),
            QStringLiteral("<I>  Tables: </I><B>20</B>"));
}

// The lookup matches the combo texts exactly. A lower-case name or an empty one gives no
// description, and only "Manual Enter" has the flag set.
TEST(SimulatorText, RngDescriptions) {
  struct Case {
    QString rng;
    std::optional<TRngDescription> description;
  };
  const Case cases[] = {
      {QStringLiteral("Simple RNG"), TRngDescription{untStrings::rsHelpSimpleRng, false}},
      {QStringLiteral("Mersenne Twister"), TRngDescription{untStrings::rsHelpMersenne, false}},
      {QStringLiteral("Manual Enter"), TRngDescription{untStrings::rsHelpManual, true}},
      {QString(), std::nullopt},
      {QStringLiteral("mersenne twister"), std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(RngDescription(c.rng), c.description) << c.rng.toStdString();
}

// Each state, with and without a replay under way.
TEST(SimulatorText, StateEnables) {
  const QString start = QStringLiteral("START"), stop = QStringLiteral("STOP");
  // The nine fields of e are compared in the order of TSimulatorEnables, with the START or STOP
  // caption in second place and the status text last.
  struct Case {
    TSymulationState state;
    bool held;
    TSimulatorEnables e;
  };
  const QString started = untStrings::rsSimulationStarted;
  // Only a stopped state is changed by a replay being held. Its third, sixth and eighth fields go
  // false, while the not-started rows are equal with and without one.
  const Case cases[] = {
      {symNotStarted, false, {true, start, false, true, true, false, false, false, QString()}},
      {symStarted, false, {true, stop, false, false, false, false, true, false, started}},
      {symStopped, false, {false, start, true, true, false, true, true, true, QString()}},
      {symStopped, true, {false, start, false, true, false, false, true, false, QString()}},
      {symNotStarted, true, {true, start, false, true, true, false, false, false, QString()}},
  };
  // The state is printed as an int so that a failing row can be told apart.
  for (const Case &c : cases) EXPECT_EQ(SimulatorEnables(c.state, c.held), c.e) << int(c.state) << c.held;
}

// The status line while the engine searches.
TEST(SimulatorText, SearchProgressText) {
  // The first number is the minutes and the second the count of table arrays, both put into the
  // text as they are.
  EXPECT_EQ(
      SearchProgressText(68, 4),
      QStringLiteral("Waiting for the forecast... <P align=\"center\"><FONT face=\"Arial\" size=\"8\" "
                     "color=\"#515688\">Waiting time 68 minutes, 4 arrays of tables generated</FONT></P>"));
}

// From the cases: nothing is enabled for 0 or 1 page. The first field is on once past page 1, the
// second while a later page exists, and the third whenever there are at least two pages.
TEST(ResultsPager, EnablesAndGoTo) {
  struct Case {
    int32_t cur, total;
    TPagerEnables enables;
  };
  const Case cases[] = {
      {1, 0, {false, false, false}}, {1, 1, {false, false, false}}, {1, 2, {false, true, true}},
      {2, 2, {true, false, true}},   {2, 3, {true, true, true}},
  };
  for (const Case &c : cases) EXPECT_EQ(PagerEnables(c.cur, c.total), c.enables) << c.cur << "/" << c.total;
  // The target is capped at the page count, so 7 of 3 pages goes to page 3, while a page in range
  // is kept.
  EXPECT_EQ(GoToPageTarget(7, 3), 3);
  EXPECT_EQ(GoToPageTarget(3, 3), 3);
  EXPECT_EQ(GoToPageTarget(2, 3), 2);
  EXPECT_EQ(GoToPageTarget(1000, 1000), 1000);
  // Pages hold 1000 spins and are rounded up: 1001 spins make 2 pages, a million make 1000, and
  // none make 0.
  EXPECT_EQ(ResultsPageCount(0), 0);
  EXPECT_EQ(ResultsPageCount(1000), 1);
  EXPECT_EQ(ResultsPageCount(1001), 2);
  EXPECT_EQ(ResultsPageCount(1000000), 1000);
}

// Grid rows 2 to 1001 map to slots 0 to 999, so Set(2, 1000) fills slot 0 and Set(1001, 1999)
// fills slot 999. Rows outside that span are ignored, and an unset slot reads -1.
TEST(ResultsGridRows, MarksOnlyTheDrawnRows) {
  TResultsGridRows rows;
  EXPECT_EQ(rows.DrawnCount(), 0);
  rows.Set(2, 1000);
  rows.Set(1001, 1999);
  rows.Set(1, 5);     // a heading row: ignored
  rows.Set(1002, 5);  // past the page: ignored
  EXPECT_EQ(rows.SpinAt(0), 1000);
  EXPECT_EQ(rows.SpinAt(999), 1999);
  EXPECT_EQ(rows.SpinAt(1), -1);
  EXPECT_EQ(rows.DrawnCount(), 2);
  // The changed span covers the slots set since the last take, here 0 to 999. A second take right
  // after gives an empty span with First above Last.
  const auto changed = rows.TakeChanged();
  EXPECT_EQ(changed.First, 0);
  EXPECT_EQ(changed.Last, 999);
  const auto none = rows.TakeChanged();
  EXPECT_GT(none.First, none.Last);
  // Setting a row that is already drawn replaces its spin without counting it twice.
  rows.Set(2, 7);  // redrawn: still one row
  EXPECT_EQ(rows.DrawnCount(), 2);
  rows.Clear();
  EXPECT_EQ(rows.DrawnCount(), 0);
  EXPECT_EQ(rows.SpinAt(0), -1);
}

// --- Export.

namespace {

// The vectors own the data and View hands out raw pointers to it, so the view is valid only while
// this TArrays lives and is unchanged. The count comes from spins, so every other vector must be
// at least as long.
struct TArrays {
  std::vector<uint8_t> spins;
  std::vector<TBets> bets;
  std::vector<double> totalBets, results, totals;
  TResultsArrays View() const {
    return {int32_t(spins.size()), spins.data(),   bets.data(),
            totalBets.data(),      results.data(), totals.data()};
  }
};

// Spin s: outcome s mod 37, stakes 1 on the outcome every third spin, else 0.5 on 0.
TArrays MakeArrays(int32_t Count) {
  TArrays a;
  double running = 0;
  for (int32_t s = 0; s < Count; ++s) {
    TBets b = EMPTY_BET;
    const uint8_t out = uint8_t(s % 37);
    double result;
    // Every third spin stakes 1 on its own outcome and wins 35. The others put 0.5 on 0, which
    // wins 17.5 when the outcome is 0 and loses 0.5 otherwise: spin 0 gives +35, spin 1 gives
    // -0.5, and spin 37 (outcome 0) gives +17.5.
    if (s % 3 == 0) {
      b[out] = 1;
      result = 35;
    } else {
      // Added to the empty bet rather than set, matching how stakes build up in a TBets.
      b[0] += 0.5;
      result = out == 0 ? 17.5 : -0.5;
    }
    // The running sum gives the total column, so totals[s] is the sum of results 0..s.
    running += result;
    a.spins.push_back(out);
    a.bets.push_back(b);
    a.totalBets.push_back(s % 3 == 0 ? 1 : 0.5);
    a.results.push_back(result);
    a.totals.push_back(running);
  }
  return a;
}

// A file that cannot be opened reads as an empty array, so a missing file fails a byte comparison
// instead of throwing.
QByteArray ReadAll(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Both heading lines have 41 separators, that is 42 fields, as each spin line has.
TEST(ResultsExport, HeadingLines) {
  const QString h1 = ExportHeadingLine();
  // After the first caption come the empty fields that the bet caption spans.
  EXPECT_TRUE(h1.startsWith(QStringLiteral("Spin #;Bets placed to each cell on roulette table;;;")));
  EXPECT_TRUE(h1.endsWith(QStringLiteral(";;Total Bets;Out N;Spin Result;Total Result")));
  EXPECT_EQ(h1.count(QLatin1Char(';')), 41);
  const QString h2 = ExportNumbersLine();
  // The numbers line starts with an empty field under "Spin #" and ends with four empty fields
  // under the last four captions.
  EXPECT_TRUE(h2.startsWith(QStringLiteral(";0;1;2;")));
  EXPECT_TRUE(h2.endsWith(QStringLiteral(";35;36;;;;")));
  EXPECT_EQ(h2.count(QLatin1Char(';')), 41);
}

TEST(ResultsExport, SpinLine) {
  // The separator is process-wide and another test switches it to a comma, so it is set here
  // before any text is formatted.
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  TArrays a;
  TBets b = EMPTY_BET;
  b[17] = 1;
  a.spins = {17};
  a.bets = {b};
  a.totalBets = {1};
  a.results = {35};
  a.totals = {35};
  // Index 0 is written as spin "1". Then come 37 stakes with two decimals, the total stake, the
  // outcome as a plain integer, the spin result and the running total.
  QString line = ExportSpinLine(a.View(), 0);
  QString expected = QStringLiteral("1");
  for (int n = 0; n <= 36; ++n) expected += n == 17 ? QStringLiteral(";1.00") : QStringLiteral(";0.00");
  expected += QStringLiteral(";1.00;17;35.00;35.00");
  EXPECT_EQ(line, expected);

  // Negative and zero results, and a value that rounds to zero.
  a.results = {-3.5};
  a.totals = {-0.001};
  line = ExportSpinLine(a.View(), 0);
  EXPECT_TRUE(line.endsWith(QStringLiteral(";17;-3.50;0.00"))) << line.toStdString();
}

TEST(ResultsExport, Fixed2CacheGivesTheFormatterText) {
  TFixed2Cache cache;
  // Many distinct values through the small table: every text must be the
  // formatter's own, collisions included.
  for (int i = -20000; i <= 20000; ++i) {
    // Steps of 0.37 over 40001 values give far more texts than the table has slots, so entries
    // that share a slot are checked too.
    const double v = i * 0.37;
    ASSERT_EQ(cache.Text(v), Rovcore::FormatFixed2(v)) << v;
  }
  // Negative zero gives the same text as zero.
  EXPECT_EQ(cache.Text(-0.0), QStringLiteral("0.00"));
  EXPECT_EQ(cache.Text(0.0), QStringLiteral("0.00"));
  // Texts longer than a slot holds come through whole.
  EXPECT_EQ(cache.Text(1e40), Rovcore::FormatFixed2(1e40));
  EXPECT_EQ(cache.Text(-1e300), Rovcore::FormatFixed2(-1e300));
  EXPECT_EQ(cache.Text(12.5), QStringLiteral("12.50"));
  // A long value asked for again after another long one keeps its own text.
  for (const double v : {-1e12, -2e12, -1e12, 1e13, -1e12})
    EXPECT_EQ(cache.Text(v), Rovcore::FormatFixed2(v)) << v;
}

TEST(ResultsExport, HugeValuesMakeLongLines) {
  // Far beyond any stake, but a bet system's answer is taken as it is.
  TArrays a = MakeArrays(1);
  // Each of the 37 stakes is set to 1e300, whose two-decimal text has over 300 characters.
  for (double &b : a.bets[0]) b = 1e300;
  a.totalBets[0] = 3.7e301;
  const QString line = ExportSpinLine(a.View(), 0);
  // However long the fields grow, the line keeps its 41 separators.
  EXPECT_EQ(line.count(QLatin1Char(';')), 41);
  EXPECT_TRUE(line.startsWith(QStringLiteral("1;") + Rovcore::FormatFixed2(1e300) + QLatin1Char(';')));
  // 37 stake fields of more than 300 characters each put the line above 11100 characters.
  EXPECT_GT(line.size(), 37 * 300);
}

TEST(ResultsExport, FileBytes) {
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  const TArrays a = MakeArrays(250);
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("r.csv"));
  // 250 spins fill two heading lines plus 250 spin lines.
  ExportResults(a.View(), name);
  const QByteArray bytes = ReadAll(name);
  ASSERT_GE(bytes.size(), 4);
  EXPECT_EQ(uint8_t(bytes[0]), 0x53);  // "S", no byte-order mark
  // A zero second byte after "S" shows the text is written as little-endian UTF-16 with no mark in
  // front.
  EXPECT_EQ(uint8_t(bytes[1]), 0x00);
  // The byte count is halved because each UTF-16 unit takes two bytes.
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
  // Every line, the last included, ends with CR LF, so the split leaves one empty part at the end.
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 253);  // two headings, 250 spins, the empty rest
  for (int i = 0; i < 252; ++i) ASSERT_EQ(lines[i].count(QLatin1Char(';')), 41) << i;
  EXPECT_TRUE(lines[250].startsWith(QStringLiteral("249;0.50;"))) << lines[250].toStdString();
  EXPECT_TRUE(lines[251].startsWith(QStringLiteral("250;0.00;"))) << lines[251].toStdString();
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ResultsExport, AWriteThatFailsAfterNBytesLeavesTheOldFile) {
  // Above 3 × 65536 bytes the write passes through several flushes, and the failure points below
  // land before, between and near the end of them.
  const TArrays a = MakeArrays(1000);  // several buffer flushes
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("old.csv"));
  ExportResults(a.View(), name);
  const qint64 size = ReadAll(name).size();
  ASSERT_GT(size, 3 * 65536);
  // The file is first given a short known content, so that any partial export would show.
  Rovcore::WriteFileAtomic(name, QByteArray("old"));
  // The write fails at once, after 1 byte, after 70000 bytes, at half the size and two bytes
  // before the end.
  for (qint64 limit : {qint64(0), qint64(1), qint64(70000), size / 2, size - 2}) {
    // The hook wraps the device the atomic writer writes to in a TFailDevice with the given limit.
    Rovcore::SetAtomicFileSinkHook([limit](QIODevice *File) -> std::unique_ptr<QIODevice> {
      return std::make_unique<TFailDevice>(File, limit);
    });
    // The failure surfaces as EFileWriteError, not as a short file.
    EXPECT_THROW(ExportResults(a.View(), name), Rovcore::EFileWriteError) << limit;
    // The hook is cleared before the checks and the next round, so reads and later writes go to
    // real devices.
    Rovcore::SetAtomicFileSinkHook({});
    EXPECT_EQ(ReadAll(name), QByteArray("old")) << limit;
    // Besides the old content, no temporary file may be left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << limit;
  }
  ExportResults(a.View(), name);  // without a failure the file is replaced
  EXPECT_EQ(ReadAll(name).size(), size);
}

// A default TResultsArrays has no spins, so only the two heading lines are written.
TEST(ResultsExport, AnEmptyRunWritesTheHeadingsOnly) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("e.csv"));
  ExportResults(TResultsArrays{}, name);
  const QByteArray bytes = ReadAll(name);
  // Each heading line ends with CR LF (2 units, 4 for both), and every unit takes 2 bytes in
  // UTF-16.
  EXPECT_EQ(bytes.size(), (ExportHeadingLine().size() + ExportNumbersLine().size() + 4) * 2);
}
