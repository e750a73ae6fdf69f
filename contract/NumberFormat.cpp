#include "NumberFormat.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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
  // %.15g rounds the exact binary value to 15 significant digits, drops trailing
  // zeros and switches to the exponent form below 1E-4 and from 1E15 on.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", Value);
  QString text = QString::fromLatin1(buf);
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // "1.5e-05" -> "1.5E-5", "1e+15" -> "1E15"
    const int exponent = std::atoi(buf + e + 1);
    text = text.left(e) + QLatin1Char('E') + QString::number(exponent);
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
      if (auto *v = std::get_if<int64_t>(&a)) out += QString::number(*v);
      else throw std::invalid_argument("Format: %d needs an integer");
    } else if (kind == QLatin1Char('s')) {
      const TFormatArg &a = next();
      if (auto *v = std::get_if<QString>(&a)) out += *v;
      else throw std::invalid_argument("Format: %s needs a text");
    } else if (kind == QLatin1Char('g')) {
      const TFormatArg &a = next();
      if (auto *v = std::get_if<double>(&a)) out += FloatToStr(*v);
      else throw std::invalid_argument("Format: %g needs a float");
    } else {
      out += c;
      out += kind;
    }
  }
  return out;
}
