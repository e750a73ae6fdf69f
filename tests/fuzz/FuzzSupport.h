#pragma once

// What the property fuzzers share: a failed property prints what it expected and
// aborts, so that libFuzzer keeps the input as a crash file; small file helpers;
// and plain reference versions of the number texts, written for clarity, not speed.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

[[noreturn]] inline void FuzzFail(const char *File, int Line, const char *What, const std::string &Detail) {
  std::fprintf(stderr, "\n%s:%d: property failed: %s\n%s\n", File, Line, What, Detail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(Condition, Detail)                                                \
  do {                                                                               \
    if (!(Condition)) FuzzFail(__FILE__, __LINE__, #Condition, std::string(Detail)); \
  } while (0)

// Printable forms for the failure report.
inline std::string Hex(const QByteArray &Bytes) { return Bytes.toHex(' ').toStdString(); }
inline std::string Show(const QString &Text) {
  std::string out = "\"";
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) {
      out += char(u);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(u));
      out += buf;
    }
  }
  return out + "\"";
}
inline std::string Show(double Value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g (%a)", Value, Value);
  return buf;
}

// One temporary folder for the whole run.
inline const QString &FuzzDir() {
  static QTemporaryDir dir;
  static const QString path = dir.path() + QLatin1Char('/');
  return path;
}

inline void WriteBytes(const QString &Path, const QByteArray &Bytes) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes) != Bytes.size())
    FuzzFail(__FILE__, __LINE__, "fixture written", Path.toStdString());
}

// "<missing>" when there is no file.
inline QByteArray ReadBytes(const QString &Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<missing>");
  return file.readAll();
}

// --- Plain reference texts of numbers ---------------------------------------

// The digits of printf's output as ASCII, whatever the C locale's point is.
inline std::string WithPoint(std::string Text) {
  for (char &c : Text)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
  return Text;
}

// The general format: printf's %.15G, exponent without "+" and leading zeros.
inline QString ReferenceGeneral(double Value, QChar Separator) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", Value);
  std::string text = WithPoint(buf);
  const size_t e = text.find('E');
  if (e != std::string::npos) {
    const int exponent = std::atoi(text.c_str() + e + 1);
    text = text.substr(0, e) + "E" + std::to_string(exponent);
  }
  if (text == "-0") text = "0";
  QString out = QString::fromLatin1(text.c_str());
  out.replace(QLatin1Char('.'), Separator);
  return out;
}

// Fixed "0.00" from the exact decimal value of the double (printf writes it
// exactly with enough decimals), rounded half away from zero by hand.
inline QString ReferenceFixed2(double Value, QChar Separator) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // A double of magnitude 2^-8 or more has at most 61 binary places, so 62
  // decimals are its exact value; anything smaller rounds to zero, and from 2^53
  // on it is whole.
  const double magnitude = std::fabs(Value);
  if (magnitude < 0x1p-8) return QStringLiteral("0") + Separator + QStringLiteral("00");
  static char buf[400];
  std::snprintf(buf, sizeof buf, magnitude >= 0x1p53 ? "%.0f.000" : "%.62f", magnitude);
  const std::string exact = WithPoint(buf);
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, 2);
  if (exact[point + 3] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string text = digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  if (std::signbit(Value) && !zero) text.insert(text.begin(), '-');
  QString out = QString::fromLatin1(text.c_str());
  out.replace(QLatin1Char('.'), Separator);
  return out;
}

// Decimal or "0x" hexadecimal up to 32 bits, as the INI files read integers.
inline bool ReferenceInt(const QString &Text, int32_t &Value) {
  const qsizetype n = Text.size();
  if (n > 2 && Text[0] == QLatin1Char('0') && (Text[1] == QLatin1Char('x') || Text[1] == QLatin1Char('X'))) {
    uint64_t v = 0;
    for (qsizetype i = 2; i < n; ++i) {
      bool ok = false;
      const uint digit = QString(Text[i]).toUInt(&ok, 16);
      if (!ok || !(Text[i].unicode() < 0x80)) return false;
      v = v * 16 + digit;
      if (v > 0xFFFFFFFFull) return false;
    }
    Value = int32_t(uint32_t(v));
    return true;
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-')))
    negative = Text[i++] == QLatin1Char('-');
  if (i >= n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (!(Text[i].unicode() >= '0' && Text[i].unicode() <= '9')) return false;
    v = v * 10 + (Text[i].unicode() - '0');
    if (v > (int64_t(1) << 31)) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  Value = int32_t(v);
  return true;
}
