// The number writers and readers of Rovcore against plain reference versions:
// the general and fixed texts of any double (from its raw bits), the strict float
// and integer readers on any text, and that every written text reads back.

#include <cerrno>
#include <cstring>
#include <limits>

#include "FuzzSupport.h"
#include "NumberFormat.h"

namespace {

bool IsDigit(QChar C) { return C.unicode() >= '0' && C.unicode() <= '9'; }

// Whether Text has the reader's form; Plain gets it in ASCII with "." as the point.
bool ReferenceFloatForm(const QString &Text, QChar Separator, std::string &Plain) {
  qsizetype i = 0;
  const qsizetype n = Text.size();
  Plain.clear();
  if (i < n && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-')))
    Plain += char(Text[i++].unicode());
  int mantissaDigits = 0;
  for (; i < n && IsDigit(Text[i]); ++i, ++mantissaDigits) Plain += char(Text[i].unicode());
  if (i < n && Text[i] == Separator) {
    Plain += '.';
    for (++i; i < n && IsDigit(Text[i]); ++i, ++mantissaDigits) Plain += char(Text[i].unicode());
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (Text[i] == QLatin1Char('e') || Text[i] == QLatin1Char('E'))) {
    Plain += 'e';
    ++i;
    if (i < n && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-')))
      Plain += char(Text[i++].unicode());
    if (i >= n || !IsDigit(Text[i])) return false;
    for (; i < n && IsDigit(Text[i]); ++i) Plain += char(Text[i].unicode());
  }
  return i == n;
}

void CheckWriters(double Value, QChar Separator) {
  const QString general = Rovcore::FloatToStr(Value);
  FUZZ_CHECK(
      general == ReferenceGeneral(Value, Separator),
      Show(Value) + " gives " + Show(general) + ", expected " + Show(ReferenceGeneral(Value, Separator)));
  FUZZ_CHECK(Rovcore::Format(QStringLiteral("%g"), {Value}) == general, Show(Value));
  const QString fixed = Rovcore::FormatFixed2(Value);
  FUZZ_CHECK(fixed == ReferenceFixed2(Value, Separator),
             Show(Value) + " gives " + Show(fixed) + ", expected " + Show(ReferenceFixed2(Value, Separator)));
  if (!std::isfinite(Value)) return;
  // Every general text reads back, as a number with the same text.
  double back = 0;
  FUZZ_CHECK(Rovcore::TryStrToFloat(general, back),
             Show(general) + " of " + Show(Value) + " does not read back");
  FUZZ_CHECK(Rovcore::FloatToStr(back) == general, Show(general) + " reads back as " + Show(back));
  // A fixed text reads back within half a cent, when it is no longer than a double holds.
  if (std::fabs(Value) < 1e15) {
    FUZZ_CHECK(Rovcore::TryStrToFloat(fixed, back), Show(fixed));
    FUZZ_CHECK(std::fabs(back - Value) <= 0.005 + std::fabs(Value) * 1e-15,
               Show(fixed) + " of " + Show(Value));
  }
}

void CheckFloatReader(const QString &Text, QChar Separator) {
  double value = -12345.5;
  const bool accepted = Rovcore::TryStrToFloat(Text, value);
  std::string plain;
  if (!ReferenceFloatForm(Text, Separator, plain)) {
    FUZZ_CHECK(!accepted, Show(Text) + " has no number's form but reads as " + Show(value));
    FUZZ_CHECK(value == -12345.5, "a refused text changed the value: " + Show(Text));
    return;
  }
  errno = 0;
  const long double wide = std::strtold(plain.c_str(), nullptr);
  const double reference = std::strtod(plain.c_str(), nullptr);
  constexpr long double largestText = 1.79769313486232e308L;  // the largest double as written
  if (std::isinf(reference)) {
    // Too large: refused, except up to the largest double's own text.
    if (std::fabs(wide) <= largestText * (1 - 1e-18L)) {
      FUZZ_CHECK(accepted && std::fabs(value) == std::numeric_limits<double>::max(), Show(Text));
    } else if (std::fabs(wide) > largestText * (1 + 1e-18L)) {
      FUZZ_CHECK(!accepted, Show(Text) + " is too large but reads as " + Show(value));
    }
    return;
  }
  FUZZ_CHECK(accepted, Show(Text) + " is a number (" + Show(reference) + ") but is refused");
  FUZZ_CHECK(value == reference, Show(Text) + " reads as " + Show(value) + ", expected " + Show(reference));
  FUZZ_CHECK(std::signbit(value) == std::signbit(reference) || value != 0, Show(Text));
}

void CheckIntReader(const QString &Text) {
  int32_t value = 77, reference = 0;
  const bool accepted = Rovcore::TryStrToInt(Text, value);
  const bool expected = ReferenceInt(Text, reference);
  FUZZ_CHECK(accepted == expected, Show(Text) + (expected ? " is refused" : " is taken"));
  if (accepted) FUZZ_CHECK(value == reference, Show(Text) + " reads as " + std::to_string(value));
  FUZZ_CHECK(Rovcore::StrToIntDef(Text, 5) == (expected ? reference : 5), Show(Text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  const QChar separator = QLatin1Char(in.ConsumeBool() ? ',' : '.');
  Rovcore::SetDecimalSeparator(separator);
  const uint64_t bits = in.ConsumeIntegral<uint64_t>();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  CheckWriters(value, separator);
  const int32_t integer = in.ConsumeIntegral<int32_t>();
  int32_t back = 0;
  FUZZ_CHECK(Rovcore::TryStrToInt(QString::number(integer), back) && back == integer,
             std::to_string(integer));
  FUZZ_CHECK(Rovcore::TryStrToInt(QStringLiteral("0x") + QString::number(uint32_t(integer), 16), back) &&
                 back == integer,
             std::to_string(integer));

  const std::string rest = in.ConsumeRemainingBytesAsString();
  // Both as bytes (Latin-1) and as UTF-8, so that other scripts' digits come by.
  for (const QString &text : {QString::fromLatin1(rest.data(), qsizetype(rest.size())),
                              QString::fromUtf8(rest.data(), qsizetype(rest.size()))}) {
    CheckFloatReader(text, separator);
    CheckIntReader(text);
  }
  return 0;
}
