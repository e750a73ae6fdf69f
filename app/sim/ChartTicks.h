#pragma once

// The scales of the profit-and-loss chart, apart from the chart widget: the range
// each axis shows and the tick marks with their texts.
//
// Ticks stand at whole multiples of a "nice" step, 1, 2, 2.5 or 5 times a power of
// ten. A tick's text carries as many decimals as the step needs and no trailing
// zeros, so two ticks never read alike. The spin axis counts spins and has whole
// steps only.

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace ChartTicks {

struct TRange {
  double Lower = 0;
  double Upper = 0;
  bool operator==(const TRange &) const = default;
};

struct TTick {
  double Value = 0;
  QString Text;
};

struct TSeparators {
  QChar Decimal = QLatin1Char('.');
  QChar Group = QLatin1Char(',');
};

// The process-wide decimal separator, with "," between thousands, or "." when the
// decimal separator is itself a comma.
TSeparators ProcessSeparators();

// The spin axis: from the start point (0) to the last point's index, at least 1,
// so that an empty chart still has a span.
TRange SpinRange(int64_t LastKey);

// The P&L axis for the lowest and highest value shown: 5% of the span added on
// each side; a flat series gets 5% of its value (1 at 0) on each side. A value that
// is not finite gives the range of an empty chart, -1 to 1.
TRange PnLRange(double Min, double Max);

// The ticks of Range, lowest first: at most about MaxTicks + 1 (MaxTicks at least
// 1), and two at least, unless whole numbers are asked for in a span below 1.
// WholeNumbers keeps the step at whole numbers (1 at least). An empty, reversed or
// not finite range has no ticks.
std::vector<TTick> Ticks(const TRange &Range, int32_t MaxTicks, bool WholeNumbers,
                         const TSeparators &Separators = ProcessSeparators());

// The pixels a tick's text takes along its axis, gap to the next label included.
using TLabelExtent = std::function<int32_t(const QString &Text)>;

// As many ticks as fit Length pixels of an axis, each label taking Extent of its
// text, at least one step: the count is lowered until the labels no longer overlap.
std::vector<TTick> FitTicks(const TRange &Range, int32_t Length, bool WholeNumbers,
                            const TLabelExtent &Extent, const TSeparators &Separators = ProcessSeparators());

}  // namespace ChartTicks
