#pragma once

// The one way the windows show a file dialog for the logic's requests
// (TFileDialogOptions). Tests answer in place of the dialog through a sink.

#include <QString>
#include <functional>

#include "FileDialogOptions.h"

class QFileDialog;
class QWidget;

// "Description|*.ext" entries (several joined by '|', patterns of one entry by
// ';') in the form of a Qt file dialog: "Description (*.ext)", joined by ";;".
// A description that already ends with its patterns in parentheses is kept.
QString QtFileFilter(const QString &Filter);

// Sets title, filter, default suffix, mode, hidden files and the overwrite question.
void ConfigureFileDialog(QFileDialog &Dialog, const TFileDialogOptions &Options);

// Shows the dialog; true with the chosen file in FileName, false when cancelled.
bool ExecuteFileDialog(QWidget *Owner, const TFileDialogOptions &Options, QString &FileName);

using TFileDialogSink = std::function<bool(const TFileDialogOptions &Options, QString &FileName)>;
// Answers every file dialog through Sink; an empty sink brings the dialog back.
// Returns the sink before.
TFileDialogSink SetFileDialogSink(TFileDialogSink Sink);

class TFileDialogSinkOverride {
 public:
  explicit TFileDialogSinkOverride(TFileDialogSink Sink) : FPrevious(SetFileDialogSink(std::move(Sink))) {}
  ~TFileDialogSinkOverride() { SetFileDialogSink(std::move(FPrevious)); }
  TFileDialogSinkOverride(const TFileDialogSinkOverride &) = delete;
  TFileDialogSinkOverride &operator=(const TFileDialogSinkOverride &) = delete;

 private:
  TFileDialogSink FPrevious;
};
