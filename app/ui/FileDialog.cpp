#include "FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace {

TFileDialogSink g_Sink;

}  // namespace

QString QtFileFilter(const QString &Filter) {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString &description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses, so a description that
    // already names them is taken as it is.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (description.endsWith(QLatin1Char(')')) && open >= 0 &&
        description.mid(open + 1).chopped(1) == patterns)
      entries << description;
    else
      entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

void ConfigureFileDialog(QFileDialog &Dialog, const TFileDialogOptions &Options) {
  Dialog.setWindowTitle(Options.Title);
  Dialog.setNameFilter(QtFileFilter(Options.Filter));
  // The patterns are there for Qt to read; the user sees each description as
  // the program names it.
  Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  Dialog.setDefaultSuffix(Options.DefaultExt);
  Dialog.setAcceptMode(Options.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog.setFileMode(Options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // A save asks before it takes an existing file (the dialog's own question).
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  QDir::Filters filter = Dialog.filter();
  filter.setFlag(QDir::Hidden, Options.ShowHidden);
  Dialog.setFilter(filter);
}

bool ExecuteFileDialog(QWidget *Owner, const TFileDialogOptions &Options, QString &FileName) {
  if (g_Sink) return g_Sink(Options, FileName);
  QFileDialog dialog(Owner);
  ConfigureFileDialog(dialog, Options);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  FileName = files.first();
  return true;
}

TFileDialogSink SetFileDialogSink(TFileDialogSink Sink) {
  TFileDialogSink previous = std::move(g_Sink);
  g_Sink = std::move(Sink);
  return previous;
}
