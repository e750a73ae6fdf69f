#pragma once

// The export of a run's results: a ";"-separated text in UTF-16 little-endian
// without byte-order mark, CRLF line ends, 42 fields per line, two heading lines
// and one line per spin. Numbers take the fixed "0.00" form with the process-wide
// decimal separator.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ResultsText.h"

// Memoizes the fixed "0.00" texts of one export: a run's stakes and results take
// few distinct values, and formatting each of the 41 numbers of a line afresh
// would cost more than writing the line. The texts are Rovcore's FormatFixed2.
class TFixed2Cache {
 public:
  // A slot holds texts of up to this many characters ("-1234567890123.50").
  static constexpr size_t SlotChars = 16;

  TFixed2Cache();
  // Valid until the next call.
  QStringView Text(double Value);
  // Copies the text of Value to Out, which has room for SlotChars characters,
  // and returns its length; a longer text is not copied (SIZE_MAX), and Text
  // gives it. Inline: an export calls it 41 times a line.
  size_t CopyShort(double Value, char16_t *Out) {
    uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    // Most stakes of a spin are zero: their text is kept apart from the table.
    const TSlot &slot = bits == 0 ? FZero : Lookup(bits, Value);
    if (slot.Len == LongText) return SIZE_MAX;
    // The whole slot in one fixed-size copy, cheaper than one of the exact length.
    std::memcpy(Out, slot.Text, sizeof slot.Text);
    return slot.Len;
  }

 private:
  // Direct-mapped on the value's bits; a collision only costs a new format.
  static constexpr size_t Slots = 4096;
  static constexpr uint8_t LongText = 0xFF;
  struct TSlot {
    uint64_t Bits = 0;
    uint8_t Len = 0;  // LongText: FLong holds it
    bool Used = false;
    char16_t Text[SlotChars];
  };
  const TSlot &Lookup(uint64_t Bits, double Value) {
    // Fibonacci hashing spreads the bits of nearby values over the slots.
    TSlot &slot = FSlots[size_t((Bits * 0x9E3779B97F4A7C15ull) >> 52) % Slots];
    if (slot.Used && slot.Bits == Bits) return slot;
    Fill(slot, Bits, Value);
    return slot;
  }
  void Fill(TSlot &Slot, uint64_t Bits, double Value);
  std::vector<TSlot> FSlots;
  TSlot FZero;
  QString FLong;  // the text of the last long value asked for (values far beyond any stake)
};

// Lines of the export as UTF-16 code units, each ended by CR LF.
class TExportLines {
 public:
  TExportLines();
  // "Spin #;Bets placed to each cell on roulette table;;...;Total Bets;Out N;Spin Result;Total Result"
  void AppendHeading();
  // ";0;1;...;36;;;;"
  void AppendNumbers();
  // The 42 fields of spin S.
  void AppendSpin(const TResultsArrays &Arrays, int32_t S);

  const char16_t *Data() const { return FBuf.data(); }
  size_t Size() const { return FSize; }
  void Clear() { FSize = 0; }

 private:
  void Ensure(size_t Chars);
  void Put(QStringView Text);
  void Put(char16_t C) {
    if (FSize == FBuf.size()) Ensure(1);
    FBuf[FSize++] = C;
  }
  void PutUInt(uint32_t Value);
  void PutFixed2(double Value) {
    // Room for SlotChars characters is there: AppendSpin makes room for a whole
    // line of short texts first, and again after a long one.
    const size_t n = FCache.CopyShort(Value, FBuf.data() + FSize);
    if (n != SIZE_MAX)
      FSize += n;
    else
      PutLongFixed2(Value);
  }
  void PutLongFixed2(double Value);
  void PutEnd();

  std::vector<char16_t> FBuf;
  size_t FSize = 0;
  TFixed2Cache FCache;
};

// The lines as the export writes them, without their line ends.
QString ExportHeadingLine();
QString ExportNumbersLine();
QString ExportSpinLine(const TResultsArrays &Arrays, int32_t S);

// Writes the spins 0 to Arrays.Count - 1 to FileName through the atomic writer:
// the file appears complete or not at all, and a file it replaces stays as it
// was when anything fails. Throws Rovcore::EFileWriteError.
void ExportResults(const TResultsArrays &Arrays, const QString &FileName);
