#pragma once

// One application object for the whole widget test program, made before the first
// test and destroyed after the last, so that what it holds (fonts among them) is
// released before the program ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &Text, std::ostream *Out) { *Out << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QPoint &P, std::ostream *Out) { *Out << '(' << P.x() << ", " << P.y() << ')'; }
inline void PrintTo(const QSize &S, std::ostream *Out) { *Out << S.width() << " x " << S.height(); }
inline void PrintTo(const QRect &R, std::ostream *Out) {
  *Out << '(' << R.left() << ", " << R.top() << ") " << R.width() << " x " << R.height();
}

class TPlayApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rovanta_play_test";
    static char *argv[] = {name, nullptr};
    FApp = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::unique_ptr<QApplication> FApp;
};
inline ::testing::Environment *const PlayApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPlayApplicationEnvironment);

// Shows Widget as a window and waits until it is on screen, so that mouse events
// reach its children.
inline bool ShowAndWait(QWidget &Widget) {
  Widget.show();
  return QTest::qWaitForWindowExposed(&Widget);
}
