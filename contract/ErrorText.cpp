/*
 * Turns a stored exception into user-facing text by rethrowing it and catching the program's own
 * error types ahead of std::exception.
 */
#include "ErrorText.h"

#include "AtomicFile.h"
#include "NumberFormat.h"

QString Rovcore::ExceptionText(std::exception_ptr Error, const QString &Fallback) {
  try {
    std::rethrow_exception(Error);
  } catch (const EFileError &e) {
    return e.Message();
  } catch (const EConvertError &e) {
    return e.Message();
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  // Reached only when the thrown value is no std::exception.
  return Fallback;
}
