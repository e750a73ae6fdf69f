#pragma once

// What a file dialog is asked for, without the dialog itself: the logic says what
// to choose, the windows show the dialog (and tests answer in its place).

#include <QString>

struct TFileDialogOptions {
  QString Title;
  // Entries in the form "Description|*.ext", several joined by '|'; the windows
  // turn them into their dialog's own form.
  QString Filter;
  QString DefaultExt;          // without the dot; added to a name typed without one
  bool Save = false;           // a save dialog: asks before choosing an existing file
  bool FileMustExist = false;  // only an existing file can be chosen
  bool ShowHidden = false;     // hidden files are listed
  bool operator==(const TFileDialogOptions &) const = default;
};
