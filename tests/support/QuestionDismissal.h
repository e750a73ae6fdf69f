#pragma once

// A real question box sent away as a user sends it away without a button, then
// answered by a button if it is still open. For the questions where a dismissal
// must not count as an answer.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The ways to send a box away without its buttons: the Escape key, and the
// window manager's close, in which the title bar's close button and Alt+F4 both
// reach the program (a close request of the window).
enum class TDismissWay { Escape, WindowClose };

inline constexpr TDismissWay AllDismissWays[] = {TDismissWay::Escape, TDismissWay::WindowClose};

inline const char *DismissWayName(TDismissWay Way) {
  return Way == TDismissWay::Escape ? "Escape" : "window close";
}

// What a question box went through.
struct TDismissTrial {
  QString Caption;                  // the box's title; empty when no box showed
  QString Text;                     // its text
  bool OpenAfterDismissal = false;  // still on screen after the dismissal
  bool Answered = false;            // Answer was pressed on it
};

// Runs Open, which shows modal question boxes and returns once they have gone.
// At the first box titled Caption: Way, and then, while the box still shows, its
// button Answer. Every other box gets Answer at once.
template <class TOpen>
TDismissTrial DismissThenAnswer(TDismissWay Way, const QString &Caption, QMessageBox::StandardButton Answer,
                                TOpen Open) {
  TDismissTrial trial;
  bool dismissed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!dismissed && box->windowTitle() == Caption) {
      dismissed = true;
      trial.Caption = box->windowTitle();
      trial.Text = box->text();
      if (Way == TDismissWay::Escape) {
        QWidget *target = box->focusWidget() ? box->focusWidget() : box.data();
        QTest::keyClick(target, Qt::Key_Escape);
      } else {
        box->windowHandle()->close();
      }
      QApplication::processEvents();
      trial.OpenAfterDismissal = box && box->isVisible();
      if (!trial.OpenAfterDismissal) return;
    }
    if (QAbstractButton *button = box->button(Answer)) {
      trial.Answered = true;
      button->click();
    } else {
      // No such button: the box goes without an answer, so that no test waits.
      box->hide();
    }
  });
  poll.start(0);
  Open();
  return trial;
}
