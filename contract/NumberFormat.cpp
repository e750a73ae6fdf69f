#include "NumberFormat.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

QChar &SeparatorSlot() {
  static QChar separator = [] {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
  }();
  return separator;
}

}  // namespace

QChar Rovcore::DecimalSeparator() { return SeparatorSlot(); }
void Rovcore::SetDecimalSeparator(QChar Separator) { SeparatorSlot() = Separator; }

QString Rovcore::FloatToStr(double Value) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // General form with 15 significant digits rounds the exact binary value, drops
  // trailing zeros and switches to the exponent form below 1E-4 and from 1E15 on.
  // std::to_chars, unlike printf, ignores the C locale, which Qt sets from the
  // environment: a German locale must not turn the point into a comma here.
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
  std::string_view digits(buf, size_t(result.ptr - buf));
  QString text;
  const size_t e = digits.find('e');
  if (e == std::string_view::npos) {
    text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
  } else {
    // "1.5e-05" -> "1.5E-5", "1e+15" -> "1E15"
    int exponent = 0;
    std::string_view tail = digits.substr(e + 1);
    if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);
    std::from_chars(tail.data(), tail.data() + tail.size(), exponent);
    text = QString::fromLatin1(digits.data(), qsizetype(e)) + QLatin1Char('E') + QString::number(exponent);
  }
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  text.replace(QLatin1Char('.'), DecimalSeparator());
  return text;
}

QString Rovcore::Format(const QString &Pattern, std::initializer_list<TFormatArg> Args) {
  QString out;
  out.reserve(Pattern.size() + 16);
  auto arg = Args.begin();
  auto next = [&]() -> const TFormatArg & {
    if (arg == Args.end()) throw std::invalid_argument("Format: too few arguments");
    return *arg++;
  };
  for (qsizetype i = 0; i < Pattern.size(); ++i) {
    const QChar c = Pattern.at(i);
    if (c != QLatin1Char('%') || i + 1 >= Pattern.size()) {
      out += c;
      continue;
    }
    const QChar kind = Pattern.at(++i);
    if (kind == QLatin1Char('%')) {
      out += kind;
    } else if (kind == QLatin1Char('d')) {
      const TFormatArg &a = next();
      if (auto *v = std::get_if<int64_t>(&a))
        out += QString::number(*v);
      else
        throw std::invalid_argument("Format: %d needs an integer");
    } else if (kind == QLatin1Char('s')) {
      const TFormatArg &a = next();
      if (auto *v = std::get_if<QString>(&a))
        out += *v;
      else
        throw std::invalid_argument("Format: %s needs a text");
    } else if (kind == QLatin1Char('g')) {
      const TFormatArg &a = next();
      if (auto *v = std::get_if<double>(&a))
        out += FloatToStr(*v);
      else
        throw std::invalid_argument("Format: %g needs a float");
    } else {
      out += c;
      out += kind;
    }
  }
  return out;
}

QString Rovcore::FormatFixed2(double Value) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  const double magnitude = std::fabs(Value);
  // to_chars rounds the exact value correctly but sends exact halves to the even
  // neighbour; the pattern wants them away from zero. A double that is an exact
  // half at two decimals ends in .125, .375, .625 or .875: it is an odd number of
  // eighths, which needs a step of 1/8 or finer, so it lies below 2^50. Times 8
  // is exact there.
  char buf[400];  // the largest double has 309 integer digits
  std::string_view text;
  std::string tie;
  const double eighths = magnitude * 8.0;
  if (magnitude < 0x1p50 && eighths == std::floor(eighths) && (uint64_t(eighths) & 1u)) {
    static constexpr const char *Up[4] = {".13", ".38", ".63", ".88"};  // 1/8, 3/8, 5/8, 7/8
    const uint64_t n = uint64_t(eighths);
    tie = std::to_string(n / 8) + Up[(n % 8) / 2];
    text = tie;
  } else {
    const auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 2);
    text = std::string_view(buf, size_t(result.ptr - buf));
  }
  const bool zero = text.find_first_not_of("0.") == std::string_view::npos;
  QString out;
  out.reserve(qsizetype(text.size()) + 1);
  if (std::signbit(Value) && !zero) out += QLatin1Char('-');
  out += QString::fromLatin1(text.data(), qsizetype(text.size()));
  out.replace(QLatin1Char('.'), DecimalSeparator());
  return out;
}

long double Rovcore::RoundTo2Statistics(long double Value) {
  // nearbyint follows the default rounding mode, nearest with halves to even.
  return std::nearbyint(Value * 100.0L) * 0.01L;
}

Rovcore::EConvertError::EConvertError(const QString &Message) : std::runtime_error(Message.toStdString()) {}
Rovcore::EConvertError::~EConvertError() = default;
QString Rovcore::EConvertError::Message() const { return QString::fromStdString(what()); }

namespace {

bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Whether the digits of Plain from First on (the mantissa, up to an exponent),
// of decimal order Order, are at most the largest double written with 15
// significant digits.
bool WithinLargestText(const std::string &Plain, size_t First, int64_t Order) {
  constexpr int64_t LargestOrder = 308;
  constexpr std::string_view LargestDigits = "179769313486232";
  if (Order != LargestOrder) return Order < LargestOrder;
  std::string digits;
  for (size_t i = First; i < Plain.size() && Plain[i] != 'e'; ++i)
    if (Plain[i] != '.') digits += Plain[i];
  std::string largest(LargestDigits);
  const size_t width = std::max(digits.size(), largest.size());
  digits.resize(width, '0');
  largest.resize(width, '0');
  return digits <= largest;
}

}  // namespace

bool Rovcore::TryStrToFloat(const QString &Text, double &Value) {
  const QChar separator = DecimalSeparator();
  const qsizetype n = Text.size();
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (Text.at(i) == QLatin1Char('+') || Text.at(i) == QLatin1Char('-'))) {
    negative = Text.at(i) == QLatin1Char('-');
    ++i;
  }
  // The digits go to from_chars with "." whatever the separator is.
  std::string plain;
  plain.reserve(size_t(n) + 1);
  qsizetype integerDigits = 0;
  qsizetype fractionDigits = 0;
  while (i < n && IsAsciiDigit(Text.at(i))) {
    plain += char(Text.at(i++).unicode());
    ++integerDigits;
  }
  if (i < n && Text.at(i) == separator) {
    plain += '.';
    ++i;
    while (i < n && IsAsciiDigit(Text.at(i))) {
      plain += char(Text.at(i++).unicode());
      ++fractionDigits;
    }
  }
  if (integerDigits + fractionDigits == 0) return false;
  int64_t exponent = 0;
  if (i < n && (Text.at(i) == QLatin1Char('e') || Text.at(i) == QLatin1Char('E'))) {
    plain += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < n && (Text.at(i) == QLatin1Char('+') || Text.at(i) == QLatin1Char('-'))) {
      negativeExponent = Text.at(i) == QLatin1Char('-');
      plain += char(Text.at(i++).unicode());
    }
    if (i >= n || !IsAsciiDigit(Text.at(i))) return false;
    while (i < n && IsAsciiDigit(Text.at(i))) {
      exponent = std::min<int64_t>(exponent * 10 + (Text.at(i).unicode() - '0'), 1000000);
      plain += char(Text.at(i++).unicode());
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return false;

  double parsed = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large is no number; too small is zero. The decimal order of the first
    // significant digit tells which.
    const size_t first = plain.find_first_of("123456789");
    const size_t point = plain.find('.');
    const int64_t pointAt = int64_t(point == std::string::npos ? size_t(integerDigits) : point);
    const int64_t order = pointAt - int64_t(first) - (int64_t(first) > pointAt ? 0 : 1) + exponent;
    if (order >= 0) {
      // FloatToStr writes the largest double with 15 digits as
      // 1.79769313486232E308, a little above it; such a text stands for it.
      if (!WithinLargestText(plain, first, order)) return false;
      parsed = std::numeric_limits<double>::max();
    } else {
      parsed = 0.0;
    }
  } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
    return false;
  }
  Value = negative ? -parsed : parsed;
  return true;
}

double Rovcore::StrToFloatDef(const QString &Text, double Default) {
  double value;
  return TryStrToFloat(Text, value) ? value : Default;
}

double Rovcore::StrToFloat(const QString &Text) {
  double value;
  if (!TryStrToFloat(Text, value)) throw EConvertError(Format(QString::fromLatin1(rsInvalidFloat), {Text}));
  return value;
}

bool Rovcore::TryStrToInt(const QString &Text, int32_t &Value) {
  const qsizetype n = Text.size();
  if (n > 2 && Text.at(0) == QLatin1Char('0') &&
      (Text.at(1) == QLatin1Char('x') || Text.at(1) == QLatin1Char('X'))) {
    uint64_t v = 0;
    for (qsizetype i = 2; i < n; ++i) {
      const int digit = HexDigit(Text.at(i));
      if (digit < 0) return false;
      v = v * 16 + uint64_t(digit);
      if (v > 0xFFFFFFFFu) return false;
    }
    Value = int32_t(uint32_t(v));
    return true;
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (Text.at(i) == QLatin1Char('+') || Text.at(i) == QLatin1Char('-'))) {
    negative = Text.at(i) == QLatin1Char('-');
    ++i;
  }
  if (i >= n) return false;
  const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsAsciiDigit(Text.at(i))) return false;
    v = v * 10 + (Text.at(i).unicode() - '0');
    if (v > limit) return false;
  }
  Value = int32_t(negative ? -v : v);
  return true;
}

int32_t Rovcore::StrToIntDef(const QString &Text, int32_t Default) {
  int32_t value;
  return TryStrToInt(Text, value) ? value : Default;
}
