// Spins on the clipboard and the export line against plain references: a pasted
// block gives its bytes 0..36; a copy of selected list lines (well-formed or any
// text) gives the spins of those lines, oldest first, in both formats, and the
// block pastes back to them; an export line is the spin number, 41 fixed texts of
// the exact values and the outcome, ";"-separated, also with the texts cached over
// many lines, and the export file is those lines in UTF-16 little-endian.

#include <QtEndian>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "NumberFormat.h"
#include "ResultsExport.h"
#include "SpinsCodec.h"
#include "Strings.h"

namespace {

// The text between the first "<B>" and the next "</B>" at least one character
// after it; empty when either is missing.
QString ReferenceBetweenB(const QString &Line) {
  const qsizetype open = Line.indexOf(QStringLiteral("<B>"));
  if (open < 0) return QString();
  const qsizetype start = open + 3;
  const qsizetype close = Line.indexOf(QStringLiteral("</B>"), start + 1);
  if (close < 0) return QString();
  return Line.mid(start, close - start);
}

std::string Show(const std::vector<uint8_t> &Spins) {
  std::string out;
  for (const uint8_t s : Spins) out += std::to_string(s) + ' ';
  return out;
}

void CheckClipboard(FuzzedDataProvider &In) {
  const std::string block = In.ConsumeRandomLengthString(200);
  std::vector<uint8_t> expected;
  for (const char c : block)
    if (uint8_t(c) <= 36) expected.push_back(uint8_t(c));
  const std::vector<uint8_t> pasted = PastedSpins(QByteArray(block.data(), qsizetype(block.size())));
  FUZZ_CHECK(pasted == expected, Show(pasted));

  QStringList lines;
  std::vector<bool> selected;
  const int count = In.ConsumeIntegralInRange(0, 40);
  for (int i = 0; i < count; ++i) {
    selected.push_back(In.ConsumeBool());
    if (In.ConsumeBool()) {
      // A line as the spin list writes it, with some text around the spin.
      const int spin = In.ConsumeIntegralInRange(0, 36);
      lines << QStringLiteral("%1. <FONT color=\"#FF0000\"><B>%2</B></FONT>").arg(i + 1).arg(spin);
    } else {
      const std::string text = In.ConsumeRandomLengthString(40);
      lines << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
  }
  std::vector<uint8_t> copied;
  QString copiedText;
  for (int i = count - 1; i >= 0; --i) {
    if (!selected[size_t(i)]) continue;
    int32_t value = -1;
    if (!ReferenceInt(ReferenceBetweenB(lines[i]), value) || value < 0 || value > 36) continue;
    copied.push_back(uint8_t(value));
    copiedText += QString::number(value) + QLatin1Char(' ');
  }
  const TCopiedSpins copy = CopySpins(lines, [&](int32_t Line) { return bool(selected.at(size_t(Line))); });
  const std::vector<uint8_t> block2(copy.Block.begin(), copy.Block.end());
  FUZZ_CHECK(block2 == copied, Show(block2) + " expected " + Show(copied));
  FUZZ_CHECK(copy.Text == copiedText, Show(copy.Text));
  FUZZ_CHECK(PastedSpins(copy.Block) == copied, "the copy pastes back");
  FUZZ_CHECK(SpinsText(copied) == copiedText, "text form");
}

void CheckExport(FuzzedDataProvider &In, QChar Separator) {
  const int32_t spins = In.ConsumeIntegralInRange(0, 30);
  std::vector<uint8_t> outs;
  std::vector<TBets> bets;
  std::vector<double> totals, results, resultTotals, palette;
  // Values from their raw bits, or again one seen before, so that the cached
  // texts are met again and collide.
  const auto next = [&]() {
    if (!palette.empty() && In.ConsumeBool())
      return palette[In.ConsumeIntegralInRange<size_t>(0, palette.size() - 1)];
    const uint64_t bits = In.ConsumeIntegral<uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    palette.push_back(value);
    return value;
  };
  for (int32_t s = 0; s < spins; ++s) {
    TBets b;
    for (double &stake : b) stake = next();
    bets.push_back(b);
    totals.push_back(next());
    outs.push_back(In.ConsumeIntegral<uint8_t>());
    results.push_back(next());
    resultTotals.push_back(next());
  }
  const TResultsArrays arrays{spins,         outs.data(),    bets.data(),
                              totals.data(), results.data(), resultTotals.data()};
  // Each line buffer starts with a megabyte, which coverage counting makes dear:
  // the line on its own and the file are checked for some inputs only.
  const bool whole = In.ConsumeIntegralInRange(0, 7) == 0;
  TExportLines all;
  all.AppendHeading();
  all.AppendNumbers();
  QString expectedAll = untStrings::rsColSpinNo + QLatin1Char(';') + untStrings::rsColBetsPlaced +
                        QString(37, QLatin1Char(';')) + untStrings::rsColTotalBets + QLatin1Char(';') +
                        untStrings::rsColOutN + QLatin1Char(';') + untStrings::rsColSpinResult +
                        QLatin1Char(';') + untStrings::rsColTotalResult + QStringLiteral("\r\n");
  for (int n = 0; n <= 36; ++n) expectedAll += QLatin1Char(';') + QString::number(n);
  expectedAll += QStringLiteral(";;;;\r\n");
  for (int32_t s = 0; s < spins; ++s) {
    QString expected = QString::number(s + 1);
    for (const double stake : bets[size_t(s)])
      expected += QLatin1Char(';') + ReferenceFixed2(stake, Separator);
    expected += QLatin1Char(';') + ReferenceFixed2(totals[size_t(s)], Separator);
    expected += QLatin1Char(';') + QString::number(outs[size_t(s)]);
    expected += QLatin1Char(';') + ReferenceFixed2(results[size_t(s)], Separator);
    expected += QLatin1Char(';') + ReferenceFixed2(resultTotals[size_t(s)], Separator);
    // A line on its own, as the results grid copies it.
    if (s == 0 && whole) {
      const QString line = ExportSpinLine(arrays, s);
      FUZZ_CHECK(line == expected, "line 0: " + Show(line) + "\nexpected " + Show(expected));
    }
    FUZZ_CHECK(expected.split(QLatin1Char(';')).size() == 42, Show(expected));
    all.AppendSpin(arrays, s);
    expectedAll += expected + QStringLiteral("\r\n");
  }
  const QString cached = QString::fromUtf16(all.Data(), qsizetype(all.Size()));
  FUZZ_CHECK(cached == expectedAll, "lines with cached texts differ: " + Show(cached));

  if (!whole) return;
  const QString path = FuzzDir() + QStringLiteral("export.csv");
  ExportResults(arrays, path);
  QByteArray bytes(expectedAll.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(expectedAll.utf16(), expectedAll.size(), bytes.data());
  FUZZ_CHECK(ReadBytes(path) == bytes, "export file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  const QChar separator = QLatin1Char(in.ConsumeBool() ? ',' : '.');
  Rovcore::SetDecimalSeparator(separator);
  CheckClipboard(in);
  CheckExport(in, separator);
  return 0;
}
