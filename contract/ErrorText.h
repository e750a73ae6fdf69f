#pragma once

// The message of an exception, for showing it to the user.

#include <QString>
#include <exception>

#include "RovcoreExport.h"

namespace Rovcore {
// The text of Error: the message of the program's own errors, what() of any
// other std::exception, else Fallback.
ROVCORE_EXPORT QString ExceptionText(std::exception_ptr Error, const QString &Fallback);
}  // namespace Rovcore
