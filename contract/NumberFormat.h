#pragma once

// The process-wide format settings and the number texts built on them. The host
// and every plug-in share this one copy, so a plug-in that changes the decimal
// separator changes it for the host too.

#include <QChar>
#include <QString>
#include <cstdint>
#include <initializer_list>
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

}  // namespace Rovcore
