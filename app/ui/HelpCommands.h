#pragma once

// Help requests: what each command asks the desktop to open, built from the help
// file path HF. The main window's AppHelp hands the target to ShellOpen.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <stdexcept>

namespace HelpCommands {

inline constexpr quint16 HELP_CONTEXT = 1;
inline constexpr quint16 HELP_CONTENTS = 3;
inline constexpr quint16 HELP_CONTEXTPOPUP = 8;
inline constexpr quint16 HELP_FINDER = 11;
inline constexpr quint16 HELP_TAB = 15;
inline constexpr quint16 HELP_KEY = 0x101;
inline constexpr quint16 HELP_COMMAND = 0x102;

struct THelpTarget {
  bool Handled = false;
  std::optional<QString> Target;  // nothing to open for an unlisted command
};

// The text a request's data points to: a NUL-terminated UTF-16 text; a null
// address reads as the empty text.
QString DataText(qintptr Data);

// The target of one help request; text data is read through DataText.
THelpTarget TargetFor(quint16 Command, qintptr Data, const QString &HF);

// Opens a local file with the desktop. The program installs the real opener
// (QDesktopServices); tests install a recorder. It must report whether the
// desktop took the request.
using TLocalFileOpener = std::function<bool(const QString &LocalFile)>;
TLocalFileOpener SetLocalFileOpener(TLocalFileOpener Opener);

class EHelpOpenError : public std::runtime_error {
 public:
  explicit EHelpOpenError(const QString &Message);
  QString Message() const;
};

// Opens Target as a local file. A target that names no existing file, or one
// the desktop refuses, raises "Unable to open %1: %2" with the system's reason:
// the desktop would report success for a missing file once its helper started.
void ShellOpen(const QString &Target);

}  // namespace HelpCommands
