#pragma once

// The program's one way to hand a link or a file to the desktop, with two
// entries: web links, opened as the URLs they are, and local files (the help
// file and its targets), turned into URLs only by QUrl::fromLocalFile, so that
// "?", "#" or "%" in a name stay part of the file name. The final desktop call
// can be replaced, so that tests see the URLs without a browser.

#include <QString>
#include <QUrl>
#include <functional>

// Hands Url to the desktop; false when it refused. QDesktopServices in the
// program.
using TDesktopOpen = std::function<bool(const QUrl &Url)>;
// Returns the call before; an empty one brings back QDesktopServices.
TDesktopOpen SetDesktopOpen(TDesktopOpen Open);

class TDesktopOpenOverride {
 public:
  explicit TDesktopOpenOverride(TDesktopOpen Open) : FPrevious(SetDesktopOpen(std::move(Open))) {}
  ~TDesktopOpenOverride() { SetDesktopOpen(std::move(FPrevious)); }
  TDesktopOpenOverride(const TDesktopOpenOverride &) = delete;
  TDesktopOpenOverride &operator=(const TDesktopOpenOverride &) = delete;

 private:
  TDesktopOpen FPrevious;
};

// A web link ("https://..."). False when the desktop refused it.
bool OpenWebLink(const QString &Url);

// A local file, whatever characters its name holds. False when the desktop
// refused it. The caller checks first that the file exists: the desktop reports
// success for a missing file once its helper has started.
bool OpenLocalFile(const QString &FileName);

// Makes OpenLocalFile the local-file opener of the help requests (HelpCommands.h).
void InstallLocalFileOpener();

// Opens a link that a label of the program shows: a "file:" URL through the
// help requests' checked local-file opening, anything else as a web link. A
// failure is shown by the error display.
void OpenLabelLink(const QString &Href);
