#include "ChartTicks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "NumberFormat.h"

namespace ChartTicks {

namespace {

// Part of the span added above and below the lines, so that they never run along
// the plot's edge.
constexpr double Margin = 0.05;
// A tick's text is built from a whole count of its last decimal while that count
// stays exact in 64 bits; beyond that the general format takes over.
constexpr long double ExactUnits = 9e18L;
// More ticks than this would be no axis but a smear; the count asked for is capped.
constexpr int32_t MostTicks = 1000;

int64_t Pow10(int32_t Exponent) {
  int64_t p = 1;
  for (int32_t i = 0; i < Exponent; ++i) p *= 10;
  return p;
}

QString Grouped(uint64_t Whole, QChar Group) {
  QString digits = QString::number(Whole);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, Group);
  return digits;
}

// Units counts of the last decimal: Units / 10^Decimals, without trailing zeros.
QString UnitsText(int64_t Units, int32_t Decimals, const TSeparators &Separators) {
  const bool negative = Units < 0;
  const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(Units) : uint64_t(Units);
  const auto scale = uint64_t(Pow10(Decimals));
  QString text = Grouped(magnitude / scale, Separators.Group);
  if (Decimals > 0) {
    QString fraction = QString::number(magnitude % scale).rightJustified(Decimals, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (!fraction.isEmpty()) text += Separators.Decimal + fraction;
  }
  return negative && magnitude != 0 ? QLatin1Char('-') + text : text;
}

QString GeneralText(double Value, const TSeparators &Separators) {
  QString text = QString::number(Value, 'g', 15);
  text.replace(QLatin1Char('.'), Separators.Decimal);
  return text;
}

}  // namespace

TSeparators ProcessSeparators() {
  const QChar decimal = Rovcore::DecimalSeparator();
  return {decimal, decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',')};
}

TRange SpinRange(int64_t LastKey) { return {0, double(std::max<int64_t>(LastKey, 1))}; }

TRange PnLRange(double Min, double Max) {
  if (!std::isfinite(Min) || !std::isfinite(Max)) return {-1, 1};
  if (Min > Max) std::swap(Min, Max);
  // Each side's share taken apart, so that the span of two huge values cannot overflow.
  double pad = Max * Margin - Min * Margin;
  if (pad <= 0) pad = Max == 0 ? 1 : std::abs(Max) * Margin;
  return {std::max(-DBL_MAX, Min - pad), std::min(DBL_MAX, Max + pad)};
}

std::vector<TTick> Ticks(const TRange &Range, int32_t MaxTicks, bool WholeNumbers,
                         const TSeparators &Separators) {
  const double lower = Range.Lower;
  const double upper = Range.Upper;
  if (!std::isfinite(lower) || !std::isfinite(upper) || !(upper > lower)) return {};
  MaxTicks = std::clamp(MaxTicks, 1, MostTicks);
  const long double rough = ((long double)upper - lower) / MaxTicks;

  // The step is Mantissa10 / 10 x 10^Exponent with Mantissa10 one of 10, 20, 25, 50:
  // the smallest of them not below the rough step.
  int32_t exponent = int32_t(std::floor(std::log10(rough)));
  const long double power = std::pow(10.0L, exponent);
  int32_t mantissa10 = 100;
  for (const int32_t m : {10, 20, 25, 50, 100}) {
    // A hair's tolerance: a rough step of exactly 2 must not become 2.5 by rounding.
    if (m / 10.0L * power >= rough * (1 - 1e-12L)) {
      mantissa10 = m;
      break;
    }
  }
  if (mantissa10 == 100) {
    mantissa10 = 10;
    ++exponent;
  }
  if (WholeNumbers) {
    if (exponent < 0) {
      exponent = 0;
      mantissa10 = 10;
    } else if (exponent == 0 && mantissa10 == 25) {
      mantissa10 = 50;
    }
  }
  long double step = 0;
  long double first = 0;
  long double last = -1;
  // Each step down divides the step by 2 to 2.5; a span holds two multiples long
  // before this many.
  for (int32_t down = 0; down <= 64; ++down) {
    step = mantissa10 / 10.0L * std::pow(10.0L, exponent);
    first = std::ceil((long double)lower / step - 1e-9L);
    last = std::floor((long double)upper / step + 1e-9L);
    // A range narrow for its step, a flat series away from 0 say, may hold one
    // multiple of it or none: the next smaller step gives the axis two labels.
    if (last - first >= 1 || (WholeNumbers && exponent == 0 && mantissa10 == 10)) break;
    switch (mantissa10) {
      case 10:
        mantissa10 = 50;
        --exponent;
        break;
      case 20:
        mantissa10 = 10;
        break;
      case 25:
        mantissa10 = 20;
        break;
      default:
        mantissa10 = WholeNumbers && exponent == 0 ? 20 : 25;
        break;
    }
  }
  if (last < first || last - first > MostTicks) return {};
  // Decimals the step needs: 2.5 x 10^k has one more than 10^k.
  const int32_t decimals = mantissa10 == 25 ? std::max(0, 1 - exponent) : std::max(0, -exponent);
  // The step as a whole count of the last decimal, when that is exact.
  const int32_t unitExponent = (mantissa10 == 25 ? exponent - 1 : exponent) + decimals;
  const int64_t stepUnits = unitExponent <= 17 && decimals <= 17
                                ? (mantissa10 == 25 ? 25 : mantissa10 / 10) * Pow10(unitExponent)
                                : 0;
  const bool exact = stepUnits > 0 && std::max(std::abs(first), std::abs(last)) * stepUnits < ExactUnits;

  std::vector<TTick> ticks;
  ticks.reserve(size_t(last - first) + 1);
  for (long double i = first; i <= last; i += 1) {
    TTick tick;
    if (exact) {
      const int64_t units = int64_t(i) * stepUnits;
      // Both exact as doubles in any range a chart shows, so the quotient is the
      // double nearest the text, as reading the text back gives.
      tick.Value = double(units) / double(Pow10(decimals));
      tick.Text = UnitsText(units, decimals, Separators);
    } else {
      tick.Value = double(i * step);
      tick.Text = GeneralText(tick.Value, Separators);
    }
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

std::vector<TTick> FitTicks(const TRange &Range, int32_t Length, bool WholeNumbers,
                            const TLabelExtent &Extent, const TSeparators &Separators) {
  int32_t count = std::clamp(Length / std::max(1, Extent(QStringLiteral("0"))), 1, MostTicks);
  for (;;) {
    std::vector<TTick> ticks = Ticks(Range, count, WholeNumbers, Separators);
    int32_t widest = 1;
    for (const TTick &tick : ticks) widest = std::max(widest, Extent(tick.Text));
    if (count == 1 || int64_t(widest) * int64_t(ticks.size()) <= Length) return ticks;
    count = std::min(count - 1, std::max(1, Length / widest));
  }
}

}  // namespace ChartTicks
