#pragma once

// The process-wide format settings and the number texts built on them. The host
// and every plug-in share this one copy, so a plug-in that changes the decimal
// separator changes it for the host too.

#include <QChar>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <variant>

#include "RovcoreExport.h"

namespace Rovcore {

// Starts as the system locale's decimal point.
ROVCORE_EXPORT QChar DecimalSeparator();
ROVCORE_EXPORT void SetDecimalSeparator(QChar Separator);

// General format: 15 significant digits, the shortest text for them, no trailing
// zeros, no separator for whole numbers; exponent form ("1E15", "1.5E-5") only for
// magnitudes of 10^15 and above or below 0.0001.
ROVCORE_EXPORT QString FloatToStr(double Value);

// Fills %d (integer), %s (text), %g (general float format) and %% in order.
using TFormatArg = std::variant<int64_t, double, QString>;
ROVCORE_EXPORT QString Format(const QString &Pattern, std::initializer_list<TFormatArg> Args);

// Fixed "0.00": at least one integer digit, two decimals rounded half away from
// zero on the exact value of the double (2.675 is stored below 2.675 and gives
// "2.67"), no sign for a value that rounds to zero.
ROVCORE_EXPORT QString FormatFixed2(double Value);

// Statistics are rounded to two decimals before they are shown: value x 100
// rounded to the nearest integer, halves to the even neighbour, then x 0.01.
ROVCORE_EXPORT long double RoundTo2Statistics(long double Value);

// Raised where a text must be a number and is not.
inline constexpr char rsInvalidFloat[] = "'%s' is not a valid floating point value";

class ROVCORE_EXPORT EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString &Message);
  ~EConvertError() override;
  QString Message() const;
};

// Strict reading of a float: the whole text is an optional sign, digits with at
// most one process-wide decimal separator (at least one digit), and an optional
// exponent "E"/"e" with optional sign and digits. No blanks, no thousands
// separators; with "." as separator a comma is no decimal point. A value too large
// for a double is refused, except one up to 1.79769313486232E308 (the largest
// double as FloatToStr writes it), which reads as the largest double, so every
// text FloatToStr gives reads back; one too small reads as zero.
ROVCORE_EXPORT bool TryStrToFloat(const QString &Text, double &Value);
ROVCORE_EXPORT double StrToFloatDef(const QString &Text, double Default);
// Throws EConvertError with rsInvalidFloat.
ROVCORE_EXPORT double StrToFloat(const QString &Text);

// Integer reading shared with the INI files: decimal digits with an optional sign,
// or "0x"/"0X" followed by hexadecimal digits (up to 0xFFFFFFFF, taken as the
// 32-bit pattern, so 0xFFFFFFFF is -1). Anything else, including blanks, trailing
// characters and values outside 32 bits, is no integer.
ROVCORE_EXPORT bool TryStrToInt(const QString &Text, int32_t &Value);
ROVCORE_EXPORT int32_t StrToIntDef(const QString &Text, int32_t Default);

}  // namespace Rovcore
