/*
 * Sends links and files to the desktop through DesktopOpen, which calls the g_Open hook when one
 * is set and QDesktopServices otherwise. SetDesktopOpen swaps the hook and returns the old one,
 * which TDesktopOpenOverride puts back on destruction.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

#include "ExceptionDisplay.h"
#include "HelpCommands.h"
#include "Strings.h"

namespace {

TDesktopOpen g_Open;

bool DesktopOpen(const QUrl &Url) {
  if (g_Open) return g_Open(Url);
  return QDesktopServices::openUrl(Url);
}

}  // namespace

TDesktopOpen SetDesktopOpen(TDesktopOpen Open) {
  TDesktopOpen previous = std::move(g_Open);
  g_Open = std::move(Open);
  return previous;
}

bool OpenWebLink(const QString &Url) { return DesktopOpen(QUrl(Url)); }

bool OpenLocalFile(const QString &FileName) { return DesktopOpen(QUrl::fromLocalFile(FileName)); }

void InstallLocalFileOpener() { HelpCommands::SetLocalFileOpener(&OpenLocalFile); }

void OpenLabelLink(const QString &Href) {
  try {
    const QUrl url(Href);
    if (url.isLocalFile()) {
      HelpCommands::ShellOpen(url.toLocalFile());
    } else if (!OpenWebLink(Href)) {
      ShowErrorMessage(untStrings::rsUnableToOpen.arg(Href, untStrings::rsDesktopRefused));
    }
  } catch (...) {
    // Whatever either path throws, including the error message itself, ends in the error display
    // instead of escaping the label's link signal.
    ShowException(std::current_exception());
  }
}
