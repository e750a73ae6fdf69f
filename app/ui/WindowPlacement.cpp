#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

TFrameMarginsSource g_Source;

// How long after the window shows its frame may still come: a window manager
// frames a window when it maps it, well within this.
constexpr int FrameWaitMs = 2000;

// Before a window is shown, and for a moment after, a window manager has not
// framed it and its margins read as zero, so a restored outer size would become the client size and the
// window would grow by its frame at every start. This takes the frame off once,
// as soon as the window has one, and goes away after that or after the wait.
class TOuterSizeFix final : public QObject {
 public:
  TOuterSizeFix(QWidget &Window, const QSize &Outer) : QObject(&Window), FWindow(&Window), FOuter(Outer) {
    setObjectName(QStringLiteral("OuterSizeFix"));
    Window.installEventFilter(this);
    // Already shown (the play window shows as it is made): the frame is on its way.
    if (Window.isVisible()) QTimer::singleShot(FrameWaitMs, this, [this] { Finish(); });
  }

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched != FWindow || FDone) return false;
    switch (Event->type()) {
      case QEvent::Show:
        QTimer::singleShot(FrameWaitMs, this, [this] { Finish(); });
        Check();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (FWindow->isVisible()) Check();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Check() {
    const QMargins m = FrameMargins(*FWindow);
    if (m.isNull()) return;
    Finish();
    FWindow->resize(std::max(0, FOuter.width() - m.left() - m.right()),
                    std::max(0, FOuter.height() - m.top() - m.bottom()));
  }
  void Finish() {
    FDone = true;
    if (FWindow) FWindow->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> FWindow;
  QSize FOuter;
  bool FDone = false;
};

QSize Outer(const QSize &Client, const QMargins &M) {
  return {Client.width() + M.left() + M.right(), Client.height() + M.top() + M.bottom()};
}

}  // namespace

QMargins SystemFrameMargins(const QWidget &Window) {
  const QRect frame = Window.frameGeometry();
  const QRect client = Window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QMargins FrameMargins(const QWidget &Window) {
  return g_Source ? g_Source(Window) : SystemFrameMargins(Window);
}

TFrameMarginsSource SetFrameMarginsSource(TFrameMarginsSource Source) {
  TFrameMarginsSource previous = std::move(g_Source);
  g_Source = std::move(Source);
  return previous;
}

TWndPlacement ReadWndPlacement(const QWidget &Window, bool MaximizedBeforeMinimized) {
  const QMargins m = FrameMargins(Window);
  const Qt::WindowStates state = Window.windowState();
  TWndPlacement p;
  p.Minimized = state.testFlag(Qt::WindowMinimized);
  p.Maximized = state.testFlag(Qt::WindowMaximized) || (p.Minimized && MaximizedBeforeMinimized);
  QRect normal = Window.normalGeometry();
  if (!normal.isValid()) normal = Window.geometry();
  p.Bounds = normal.marginsAdded(m);
  p.MinSize = Outer(Window.minimumSize().expandedTo(Window.minimumSizeHint()), m);
  p.Placed = Window.testAttribute(Qt::WA_Moved) || Window.testAttribute(Qt::WA_WState_Created);
  return p;
}

void ApplyWndBounds(QWidget &Window, const TWndBounds &Bounds) {
  const QMargins m = FrameMargins(Window);
  if (Bounds.HasPosition()) {
    const QRect frame = Window.geometry().marginsAdded(m);
    // move() places the frame the window system knows of; the client area then
    // lies where the margins in use say it does.
    const QMargins real = SystemFrameMargins(Window);
    Window.move(Bounds.Left.value_or(frame.left()) + m.left() - real.left(),
                Bounds.Top.value_or(frame.top()) + m.top() - real.top());
  }
  if (Bounds.HasSize()) {
    const QRect frame = Window.geometry().marginsAdded(m);
    const QSize outer(Bounds.Width.value_or(frame.width()), Bounds.Height.value_or(frame.height()));
    Window.resize(std::max(0, outer.width() - m.left() - m.right()),
                  std::max(0, outer.height() - m.top() - m.bottom()));
    delete Window.findChild<QObject *>(QStringLiteral("OuterSizeFix"), Qt::FindDirectChildrenOnly);
    if (m.isNull()) new TOuterSizeFix(Window, outer);
  }
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}
