/*
 * Sends the play window's questions and errors to the installed sink when one is set, and
 * otherwise shows them in an application-modal QMessageBox; with a sink no box appears and the
 * sink's answer is the result.
 */
#include "PlayMessageBox.h"

#include <QMessageBox>

#include "Strings.h"

namespace {

TPlayBoxSink g_Sink;

// Turns each CRLF into a single LF for the box; a lone CR stays as it is.
QString BoxText(const QString &Text) {
  return QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

TPlayBoxSink SetPlayBoxSink(TPlayBoxSink Sink) {
  TPlayBoxSink previous = std::move(g_Sink);
  g_Sink = std::move(Sink);
  return previous;
}

bool MessageBoxYesNo(QWidget *Owner, const QString &Text, const QString &Caption, TDismissal Dismissal) {
  // The sink's answer is returned as it is, and Dismissal plays no part here.
  if (g_Sink) return g_Sink({TPlayBoxKind::Question, Caption, Text, QString()});
  TQuestionBox box(Dismissal, QMessageBox::NoIcon, Caption, BoxText(Text), QMessageBox::Yes | QMessageBox::No,
                   Owner);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Yes;
}

void ShowPlayError(QWidget *Owner, const QString &Text, const QString &Details) {
  if (g_Sink) {
    g_Sink({TPlayBoxKind::Error, untStrings::rsDlgError, Text, Details});
    return;
  }
  QMessageBox box(QMessageBox::Critical, untStrings::rsDlgError, BoxText(Text), QMessageBox::Ok, Owner);
  box.setWindowModality(Qt::ApplicationModal);
  if (!Details.isEmpty()) box.setDetailedText(Details);
  box.exec();
}
