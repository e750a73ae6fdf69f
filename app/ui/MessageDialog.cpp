/*
 * Shows a warning, error or information message, either through a replaceable sink or as a modal
 * message box whose icon and caption follow the message type. While a sink is set, no box is built
 * at all.
 */
#include "MessageDialog.h"

#include <QFont>
#include <QMessageBox>

#include "Strings.h"

namespace {

TMessageSink g_Sink;

// Any type value other than the three named ones falls back to the error icon and caption, here
// and in CaptionOf.
QMessageBox::Icon IconOf(TMsgDlgType Type) {
  switch (Type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtInformation:
      return QMessageBox::Information;
    case mtError:
    default:
      return QMessageBox::Critical;
  }
}

QString CaptionOf(TMsgDlgType Type) {
  switch (Type) {
    case mtWarning:
      return untStrings::rsDlgWarning;
    case mtInformation:
      return untStrings::rsDlgInformation;
    case mtError:
    default:
      return untStrings::rsDlgError;
  }
}

}  // namespace

TMessageSink SetMessageSink(TMessageSink Sink) {
  TMessageSink previous = std::move(g_Sink);
  g_Sink = std::move(Sink);
  return previous;
}

void MessageDlgPos(QWidget *Owner, TMsgDlgType Type, const QString &Text, QPoint TopLeft,
                   int32_t HelpContext) {
  // A sink receives the text unchanged, with its "\r\n" still in it.
  if (g_Sink) {
    g_Sink({Type, Text, TopLeft, HelpContext});
    return;
  }
  QMessageBox box(IconOf(Type), CaptionOf(Type),
                  QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok,
                  Owner);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  box.setFont(font);
  box.move(TopLeft);
  box.exec();
}
