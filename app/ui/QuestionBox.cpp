#include "QuestionBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

TQuestionBox::TQuestionBox(TDismissal Dismissal, Icon BoxIcon, const QString &Caption, const QString &Text,
                           StandardButtons Buttons, QWidget *Parent)
    : QMessageBox(BoxIcon, Caption, Text, Buttons, Parent), FDismissal(Dismissal) {}

void TQuestionBox::keyPressEvent(QKeyEvent *Event) {
  if (FDismissal == TDismissal::Refused && Event->matches(QKeySequence::Cancel)) {
    Event->accept();
    return;
  }
  QMessageBox::keyPressEvent(Event);
}

// A button's answer closes the box without this event; only a request from
// outside the box arrives here.
void TQuestionBox::closeEvent(QCloseEvent *Event) {
  if (FDismissal == TDismissal::Refused) {
    Event->ignore();
    return;
  }
  QMessageBox::closeEvent(Event);
}
