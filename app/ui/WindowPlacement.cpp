#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

TFrameMarginsSource g_Source;

// How long after the window shows its frame may still come: a window manager
// frames a window when it maps it, well within this.
constexpr int FrameWaitMs = 2000;
// How often the margins are asked for meanwhile: the window system does not
// always tell the window when its frame comes (a frame put around a window that
// stays in place moves nothing).
constexpr int FramePollMs = 20;

const QString FrameFixName = QStringLiteral("FrameFix");

// Sets Bounds with the margins M: the frame goes where Bounds say, the client
// area loses the margins, and the size is never below Least.
void ApplyWithMargins(QWidget &Window, const TWndBounds &Bounds, const QMargins &M, const QSize &Least) {
  if (Bounds.HasPosition()) {
    const QRect frame = Window.geometry().marginsAdded(M);
    // move() places the frame the window system knows of; the client area then
    // lies where the margins in use say it does.
    const QMargins real = SystemFrameMargins(Window);
    Window.move(Bounds.Left.value_or(frame.left()) + M.left() - real.left(),
                Bounds.Top.value_or(frame.top()) + M.top() - real.top());
  }
  if (Bounds.HasSize()) {
    const QRect frame = Window.geometry().marginsAdded(M);
    const QSize outer(Bounds.Width.value_or(frame.width()), Bounds.Height.value_or(frame.height()));
    Window.resize(std::max({0, outer.width() - M.left() - M.right(), Least.width()}),
                  std::max({0, outer.height() - M.top() - M.bottom(), Least.height()}));
  } else if (Window.width() < Least.width() || Window.height() < Least.height()) {
    Window.resize(Window.size().expandedTo(Least));
  }
}

// Before a window is shown, and for a moment after, a window manager has not
// framed it and its margins read as zero: a restored position would then become
// the client area's (the frame going above and left of the saved place, so the
// window would creep at every start) and a restored outer size the client size
// (the window would grow by its frame). This sets the bounds again, once, as
// soon as the window has its frame, and goes away after that or after the wait.
// A size the window was grown to meanwhile stays (KeepSizeAtLeast).
class TFrameFix final : public QObject {
 public:
  TFrameFix(QWidget &Window, const TWndBounds &Bounds) : QObject(&Window), FWindow(&Window), FBounds(Bounds) {
    setObjectName(FrameFixName);
    Window.installEventFilter(this);
    connect(&FPoll, &QTimer::timeout, this, [this] { Check(); });
    // Already shown (the play window shows as it is made): the frame is on its way.
    if (Window.isVisible()) StartWaiting();
  }

  void KeepSizeAtLeast(const QSize &Size) { FLeast = FLeast.expandedTo(Size); }

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched != FWindow || FDone) return false;
    switch (Event->type()) {
      case QEvent::Show:
        StartWaiting();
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
  void StartWaiting() {
    if (FPoll.isActive()) return;
    FPoll.start(FramePollMs);
    QTimer::singleShot(FrameWaitMs, this, [this] { Finish(); });
  }
  void Check() {
    if (FDone || !FWindow) return;
    const QMargins m = FrameMargins(*FWindow);
    if (m.isNull()) return;
    Finish();
    ApplyWithMargins(*FWindow, FBounds, m, FLeast);
  }
  void Finish() {
    FDone = true;
    FPoll.stop();
    if (FWindow) FWindow->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> FWindow;
  TWndBounds FBounds;
  QTimer FPoll;
  QSize FLeast{0, 0};
  bool FDone = false;
};

TFrameFix *PendingFrameFix(QWidget &Window) {
  return Window.findChild<TFrameFix *>(FrameFixName, Qt::FindDirectChildrenOnly);
}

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
  delete PendingFrameFix(Window);
  const QMargins m = FrameMargins(Window);
  ApplyWithMargins(Window, Bounds, m, QSize(0, 0));
  if (m.isNull() && Bounds.Any()) new TFrameFix(Window, Bounds);
}

void GrowWindow(QWidget &Window, const QSize &Least) {
  if (TFrameFix *fix = PendingFrameFix(Window)) fix->KeepSizeAtLeast(Least);
  if (Window.width() < Least.width() || Window.height() < Least.height())
    Window.resize(Window.size().expandedTo(Least));
}

void HideKeepingPlace(QWidget &Window) {
  QRect normal = Window.normalGeometry();
  if (!normal.isValid()) normal = Window.geometry();
  const Qt::WindowStates state = Window.windowState();
  const bool maximized = state.testFlag(Qt::WindowMaximized);
  Window.hide();
  // A hidden window's state is only a wish for its next show: the window
  // manager does not act on it. Out of the maximized state for a moment, the
  // normal place can be set; maximized again, the window shows with it as the
  // place the window manager restores it to.
  if (maximized) Window.setWindowState(state & ~Qt::WindowMaximized);
  // Client-area bounds: they hold whatever frame the window manager puts around
  // the window when it shows again. Given to the native window too: the widget
  // passes on only a change, and the place of a window left unmoved would stay
  // the window manager's to choose.
  Window.setGeometry(normal);
  if (QWindow *handle = Window.windowHandle()) handle->setGeometry(normal);
  if (maximized) Window.setWindowState(state);
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}
