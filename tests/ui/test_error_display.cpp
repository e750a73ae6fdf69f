// The program's display of errors that no handler shows itself: the application
// object catches what an event handler throws; boxes come from the event loop,
// one after the other.

#include <gtest/gtest.h>

#include <QEvent>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ExceptionDisplay.h"
#include "RovantaApplication.h"
#include "UiTestSupport.h"

namespace {

const QEvent::Type ThrowStd = QEvent::Type(QEvent::User + 1);
const QEvent::Type ThrowOther = QEvent::Type(QEvent::User + 2);

class TThrowingWidget : public QWidget {
 public:
  bool inPaint = false;
  bool throwInPaint = false;

 protected:
  bool event(QEvent *Event) override {
    if (Event->type() == ThrowStd) throw std::runtime_error("the handler failed");
    if (Event->type() == ThrowOther) throw 42;
    return QWidget::event(Event);
  }
  void paintEvent(QPaintEvent *) override {
    if (!throwInPaint) return;
    inPaint = true;
    struct TLeave {
      bool &Flag;
      ~TLeave() { Flag = false; }
    } leave{inPaint};
    throw std::runtime_error("paint failed");
  }
};

class ErrorDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_NE(TRovantaApplication::Instance(), nullptr);
  }
  std::vector<TErrorBox> boxes;
  TErrorBoxSinkOverride sink{[this](const TErrorBox &b) { boxes.push_back(b); }};
};

}  // namespace

TEST_F(ErrorDisplay, ExceptionOfAnEventHandlerShowsOneBox) {
  TThrowingWidget widget;
  QEvent std(ThrowStd), other(ThrowOther);
  EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &std));
  EXPECT_TRUE(boxes.empty());  // never inside the handler's own call
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("the handler failed"));

  QCoreApplication::sendEvent(&widget, &other);
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].Text, QStringLiteral("An unknown error occurred"));
}

TEST_F(ErrorDisplay, NeverInsideAPaintEvent) {
  TThrowingWidget widget;
  widget.resize(50, 50);
  widget.show();
  QCoreApplication::processEvents();
  bool shownInPaint = false;
  TErrorBoxSinkOverride check([&](const TErrorBox &b) {
    shownInPaint = shownInPaint || widget.inPaint;
    boxes.push_back(b);
  });
  widget.throwInPaint = true;
  widget.repaint();
  EXPECT_TRUE(boxes.empty());
  widget.throwInPaint = false;
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("paint failed"));
  EXPECT_FALSE(shownInPaint);
}

// Two errors at once give two boxes, the second after the first has closed; an
// error raised while a box is open waits behind it. None is lost.
TEST_F(ErrorDisplay, ErrorsWaitForTheOpenBox) {
  int open = 0, mostOpen = 0;
  std::vector<QString> order;
  TErrorBoxSinkOverride modal([&](const TErrorBox &b) {
    mostOpen = std::max(mostOpen, ++open);
    order.push_back(b.Text);
    if (b.Text == QStringLiteral("first")) ShowErrorMessage(QStringLiteral("raised meanwhile"));
    // The box's own event loop.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    --open;
  });
  ShowErrorMessage(QStringLiteral("first"));
  ShowErrorMessage(QStringLiteral("second"));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<QString>{"first", "second", "raised meanwhile"}));
  EXPECT_EQ(mostOpen, 1);
}

// An error from another thread is shown on the GUI thread.
TEST_F(ErrorDisplay, ErrorsOfOtherThreadsReachTheGuiThread) {
  QThread *shownOn = nullptr;
  TErrorBoxSinkOverride where([&](const TErrorBox &b) {
    shownOn = QThread::currentThread();
    boxes.push_back(b);
  });
  std::thread worker([] { ShowException(std::make_exception_ptr(std::runtime_error("from a worker"))); });
  worker.join();
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("from a worker"));
  EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

// The boundary of the windows' handlers: what the body throws goes to the chosen
// display once, with the message the error display shows, and never further.
TEST_F(ErrorDisplay, GuardedCallHandsWhatItsBodyThrowsToTheDisplay) {
  struct Case {
    std::function<void()> body;
    bool ok;
    QString message;
  };
  const Case cases[] = {
      {[] {}, true, QString()},
      {[] { throw std::runtime_error("the handler failed"); }, false, QStringLiteral("the handler failed")},
      {[] { throw 42; }, false, QStringLiteral("An unknown error occurred")},
  };
  for (const Case &c : cases) {
    QStringList shown;
    int ran = 0;
    const bool ok = GuardedCall(
        [&] {
          ++ran;
          c.body();
        },
        [&](std::exception_ptr Error) { shown << ExceptionMessage(Error); });
    EXPECT_EQ(ok, c.ok) << c.message.toStdString();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(shown, c.ok ? QStringList() : QStringList{c.message});
  }
  // Without a display of its own, the error display shows it from the event loop.
  EXPECT_FALSE(GuardedCall([] { throw std::runtime_error("queued"); }));
  EXPECT_TRUE(boxes.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, QStringLiteral("queued"));
}
