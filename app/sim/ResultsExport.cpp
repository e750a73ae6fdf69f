/*
 * Writes simulation results as semicolon-separated UTF-16 text: a heading row, a row of the
 * numbers 0 to 36, then one line per spin. TExportLines appends characters to a growable char16_t
 * buffer, and TFixed2Cache remembers each value's two-decimal text by its bit pattern, so repeated
 * stakes are formatted once. ExportResults writes the buffer to the atomic file each time it
 * reaches ChunkBytes, then clears and reuses it, and commits after the last part. The single-line
 * functions run the same appenders and drop the line end.
 */
#include "ResultsExport.h"

#include <QtEndian>
#include <cstdint>
#include <cstring>

#include "AtomicFile.h"
#include "NumberFormat.h"
#include "Strings.h"

// The zero slot is filled once, so +0.0 never goes through Lookup.
TFixed2Cache::TFixed2Cache() : FSlots(Slots) { Fill(FZero, 0, 0.0); }

void TFixed2Cache::Fill(TSlot &Slot, uint64_t Bits, double Value) {
  const QString text = Rovcore::FormatFixed2(Value);
  Slot.Bits = Bits;
  Slot.Used = true;
  // Texts longer than a slot are not stored; the slot only records that the value is long.
  if (size_t(text.size()) > SlotChars) {
    FLong = text;
    Slot.Len = LongText;
    return;
  }
  Slot.Len = uint8_t(text.size());
  std::memcpy(Slot.Text, text.utf16(), size_t(text.size()) * sizeof(char16_t));
}

QStringView TFixed2Cache::Text(double Value) {
  uint64_t bits;
  // The key is the bit pattern, so +0.0 and -0.0 are different keys and only +0.0 uses the zero
  // slot.
  std::memcpy(&bits, &Value, sizeof bits);
  const TSlot &slot = bits == 0 ? FZero : Lookup(bits, Value);
  if (slot.Len != LongText) return QStringView(slot.Text, slot.Len);
  // A slot only marks a value as long; FLong may hold another long value's text.
  FLong = Rovcore::FormatFixed2(Value);
  return QStringView(FLong);
}

namespace {
// Characters a spin line needs at most while its numbers fit the cache's slots.
constexpr size_t SpinLineChars = 42 * (TFixed2Cache::SlotChars + 1) + 2;
// Lines go to the file in chunks of this many bytes: large enough that system
// calls cost little next to the copying (a 64 kB chunk costs a tenth more), and
// the atomic writer takes them without copying them into its own buffer.
constexpr size_t ChunkBytes = size_t(1) << 20;
}  // namespace

// A chunk plus two lines' reserve, so a line begun just under the chunk size fits without growing
// the buffer.
TExportLines::TExportLines() : FBuf(ChunkBytes / sizeof(char16_t) + SpinLineChars * 2) {}

void TExportLines::Ensure(size_t Chars) {
  // Grows at least by doubling: with 100 chars, FSize 90 and 20 more needed, the size becomes 200.
  if (FSize + Chars > FBuf.size()) FBuf.resize(std::max(FBuf.size() * 2, FSize + Chars));
}

void TExportLines::Put(QStringView Text) {
  Ensure(size_t(Text.size()));
  std::memcpy(FBuf.data() + FSize, Text.utf16(), size_t(Text.size()) * sizeof(char16_t));
  FSize += size_t(Text.size());
}

void TExportLines::PutUInt(uint32_t Value) {
  // Ten digits hold the largest uint32, 4294967295; they are produced lowest first and put out in
  // reverse.
  char16_t digits[10];
  int n = 0;
  do {
    digits[n++] = char16_t(u'0' + Value % 10);
    Value /= 10;
  } while (Value != 0);
  while (n > 0) Put(digits[--n]);
}

void TExportLines::PutLongFixed2(double Value) {
  Put(FCache.Text(Value));
  // A long text may have used up the reserve taken for the line; the remaining fields get it back.
  Ensure(SpinLineChars);
}

void TExportLines::PutEnd() {
  Put(u'\r');
  Put(u'\n');
}

void TExportLines::AppendHeading() {
  Put(untStrings::rsColSpinNo);
  Put(u';');
  Put(untStrings::rsColBetsPlaced);
  Put(u';');
  // BetsPlaced stands over number 0; these 36 empty fields cover numbers 1 to 36, so TotalBets
  // lands in column 39.
  for (int i = 0; i < 36; ++i) Put(u';');
  Put(untStrings::rsColTotalBets);
  Put(u';');
  Put(untStrings::rsColOutN);
  Put(u';');
  Put(untStrings::rsColSpinResult);
  Put(u';');
  Put(untStrings::rsColTotalResult);
  PutEnd();
}

void TExportLines::AppendNumbers() {
  Put(u';');
  for (uint32_t n = 0; n <= 36; ++n) {
    PutUInt(n);
    Put(u';');
  }
  // The last number's separator plus these three leave the four total and result columns empty.
  Put(QStringView(u";;;"));
  PutEnd();
}

void TExportLines::AppendSpin(const TResultsArrays &Arrays, int32_t S) {
  const size_t s = size_t(S);
  // One reserve for the whole line, so its fields need no growth while their numbers fit the
  // slots.
  Ensure(SpinLineChars);
  PutUInt(uint32_t(S) + 1);
  for (double stake : Arrays.Bets[s]) {
    Put(u';');
    PutFixed2(stake);
  }
  Put(u';');
  PutFixed2(Arrays.TotalBets[s]);
  Put(u';');
  PutUInt(Arrays.Spins[s]);
  Put(u';');
  PutFixed2(Arrays.Results[s]);
  Put(u';');
  PutFixed2(Arrays.ResultsTotal[s]);
  PutEnd();
}

namespace {
template <class TAppend>
QString OneLine(TAppend Append) {
  TExportLines lines;
  Append(lines);
  // Size minus 2 leaves out the CR LF that PutEnd always writes last.
  return QString::fromUtf16(lines.Data(), qsizetype(lines.Size()) - 2);  // without CR LF
}
}  // namespace

QString ExportHeadingLine() {
  return OneLine([](TExportLines &L) { L.AppendHeading(); });
}

QString ExportNumbersLine() {
  return OneLine([](TExportLines &L) { L.AppendNumbers(); });
}

QString ExportSpinLine(const TResultsArrays &Arrays, int32_t S) {
  return OneLine([&](TExportLines &L) { L.AppendSpin(Arrays, S); });
}

namespace {
void WriteOut(Rovcore::TAtomicFile &File, const TExportLines &Lines) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  // On a little-endian host the buffer already holds UTF-16LE bytes; otherwise each unit is
  // swapped into a byte array first.
  File.Write(reinterpret_cast<const char *>(Lines.Data()), int64_t(Lines.Size() * sizeof(char16_t)));
#else
  QByteArray bytes(qsizetype(Lines.Size() * 2), Qt::Uninitialized);
  qToLittleEndian<char16_t>(Lines.Data(), qsizetype(Lines.Size()), bytes.data());
  File.Write(bytes);
#endif
}
}  // namespace

void ExportResults(const TResultsArrays &Arrays, const QString &FileName) {
  Rovcore::TAtomicFile file(FileName);
  TExportLines lines;
  lines.AppendHeading();
  lines.AppendNumbers();
  for (int32_t s = 0; s < Arrays.Count; ++s) {
    lines.AppendSpin(Arrays, s);
    // Only whole lines are flushed, so a chunk may exceed ChunkBytes by part of one line.
    if (lines.Size() * sizeof(char16_t) >= ChunkBytes) {
      WriteOut(file, lines);
      lines.Clear();
    }
  }
  WriteOut(file, lines);
  file.Commit();
}
