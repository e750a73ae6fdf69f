#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

TFrameMarginsSource g_Source;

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
    Window.resize(std::max(0, Bounds.Width.value_or(frame.width()) - m.left() - m.right()),
                  std::max(0, Bounds.Height.value_or(frame.height()) - m.top() - m.bottom()));
  }
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen *screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}
