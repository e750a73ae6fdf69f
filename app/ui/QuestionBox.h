#pragma once

// A question box that may refuse to be sent away. A plain message box takes
// Escape, the title bar's close button and the window manager's close (Alt+F4)
// for its escape answer. Where that answer throws the user's work away and no
// button means "leave it", the guess may not be made: the box then stays until
// one of its buttons is pressed.

#include <QMessageBox>

// What sending a question away without a button does.
enum class TDismissal {
  AnswersNo,  // the box's escape answer (its Cancel, else its No)
  Refused,    // nothing: the question stays until a button answers it
};

class TQuestionBox : public QMessageBox {
  Q_OBJECT
 public:
  TQuestionBox(TDismissal Dismissal, Icon BoxIcon, const QString &Caption, const QString &Text,
               StandardButtons Buttons, QWidget *Parent);

 protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;

 private:
  TDismissal FDismissal;
};
