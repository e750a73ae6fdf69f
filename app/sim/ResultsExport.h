#pragma once

// The export of a run's results: a ";"-separated text in UTF-16 little-endian
// without byte-order mark, CRLF line ends, 42 fields per line, two heading lines
// and one line per spin. Numbers take the fixed "0.00" form with the process-wide
// decimal separator.

#include <QString>
#include <cstdint>
#include <vector>

#include "ResultsText.h"

// Memoizes the fixed "0.00" texts of one export: a run's stakes and results take
// few distinct values, and formatting each of the 41 numbers of a line afresh
// would cost more than writing the line.
class TFixed2Cache {
 public:
  const QString &Text(double Value);

 private:
  // Direct-mapped on the value's bits; a collision only costs a new format.
  static constexpr size_t Slots = 4096;
  struct TSlot {
    uint64_t Bits = 0;
    bool Used = false;
    QString Text;
  };
  std::vector<TSlot> FSlots;
};

// "Spin #;Bets placed to each cell on roulette table;;...;Total Bets;Out N;Spin Result;Total Result"
QString ExportHeadingLine();
// ";0;1;...;36;;;;"
QString ExportNumbersLine();
// Appends the 42 fields of spin S (without the line end) to Line.
void AppendExportLine(QString &Line, const TResultsArrays &Arrays, int32_t S, TFixed2Cache &Cache);

// Writes the spins 0 to Arrays.Count - 1 to FileName through the atomic writer:
// the file appears complete or not at all, and a file it replaces stays as it
// was when anything fails. Throws Rovcore::EFileWriteError.
void ExportResults(const TResultsArrays &Arrays, const QString &FileName);
