#include "ResultsExport.h"

#include <QtEndian>
#include <cstring>

#include "AtomicFile.h"
#include "NumberFormat.h"
#include "Strings.h"

const QString &TFixed2Cache::Text(double Value) {
  uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  // Fibonacci hashing spreads the bits of nearby values over the slots.
  if (FSlots.empty()) FSlots.resize(Slots);
  TSlot &slot = FSlots[size_t((bits * 0x9E3779B97F4A7C15ull) >> 52) % Slots];
  if (!slot.Used || slot.Bits != bits) {
    slot.Bits = bits;
    slot.Used = true;
    slot.Text = Rovcore::FormatFixed2(Value);
  }
  return slot.Text;
}

namespace {
const QChar Sep = QLatin1Char(';');
const QString LineEnd = QStringLiteral("\r\n");
// A spin line is about 220 characters.
constexpr qsizetype LineReserve = 512;

void WriteLine(Rovcore::TAtomicFile &File, QString &Line) {
  Line += LineEnd;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  File.Write(reinterpret_cast<const char *>(Line.utf16()), int64_t(Line.size()) * 2);
#else
  QByteArray bytes(Line.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(Line.utf16(), Line.size(), bytes.data());
  File.Write(bytes);
#endif
  Line.resize(0);  // keeps the capacity for the next line
}
}  // namespace

QString ExportHeadingLine() {
  QString line = untStrings::rsColSpinNo + Sep + untStrings::rsColBetsPlaced + Sep;
  for (int i = 0; i < 36; ++i) line += Sep;
  line += untStrings::rsColTotalBets + Sep + untStrings::rsColOutN + Sep + untStrings::rsColSpinResult + Sep +
          untStrings::rsColTotalResult;
  return line;
}

QString ExportNumbersLine() {
  QString line = Sep;
  for (int n = 0; n <= 36; ++n) line += QString::number(n) + Sep;
  line += QStringLiteral(";;;");
  return line;
}

void AppendExportLine(QString &Line, const TResultsArrays &Arrays, int32_t S, TFixed2Cache &Cache) {
  const size_t s = size_t(S);
  Line += QString::number(S + 1);
  for (double stake : Arrays.Bets[s]) {
    Line += Sep;
    Line += Cache.Text(stake);
  }
  Line += Sep;
  Line += Cache.Text(Arrays.TotalBets[s]);
  Line += Sep;
  Line += QString::number(Arrays.Spins[s]);
  Line += Sep;
  Line += Cache.Text(Arrays.Results[s]);
  Line += Sep;
  Line += Cache.Text(Arrays.ResultsTotal[s]);
}

void ExportResults(const TResultsArrays &Arrays, const QString &FileName) {
  Rovcore::TAtomicFile file(FileName);
  QString line = ExportHeadingLine();
  WriteLine(file, line);
  line = ExportNumbersLine();
  WriteLine(file, line);
  line.reserve(LineReserve);
  TFixed2Cache cache;
  for (int32_t s = 0; s < Arrays.Count; ++s) {
    AppendExportLine(line, Arrays, s, cache);
    WriteLine(file, line);
  }
  file.Commit();
}
