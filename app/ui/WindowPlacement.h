#pragma once

// Reading and setting a top-level window's bounds as the data file keeps them:
// frame position and outer size (see WindowBounds.h). The frame margins come
// from one replaceable source: the window system's frame in the program, made-up
// margins in tests (offscreen, and under X without a window manager, windows
// have no frame).

#include <QList>
#include <QMargins>
#include <QRect>
#include <functional>

#include "WindowBounds.h"

class QWidget;

using TFrameMarginsSource = std::function<QMargins(const QWidget &Window)>;

// The frame around Window's client area as the window system reports it; zero
// before the window is shown or where windows have no frame.
QMargins SystemFrameMargins(const QWidget &Window);
// The margins the bounds are computed with: the source's, else the system's.
QMargins FrameMargins(const QWidget &Window);
// Returns the source before; an empty one brings back the system's margins.
TFrameMarginsSource SetFrameMarginsSource(TFrameMarginsSource Source);

class TFrameMarginsOverride {
 public:
  explicit TFrameMarginsOverride(TFrameMarginsSource Source)
      : FPrevious(SetFrameMarginsSource(std::move(Source))) {}
  ~TFrameMarginsOverride() { SetFrameMarginsSource(std::move(FPrevious)); }
  TFrameMarginsOverride(const TFrameMarginsOverride &) = delete;
  TFrameMarginsOverride &operator=(const TFrameMarginsOverride &) = delete;

 private:
  TFrameMarginsSource FPrevious;
};

// The normal (restored) bounds, never those of a minimized or maximized state,
// with the frame; Maximized also when the window was maximized before it was
// minimized (MaximizedBeforeMinimized, which the window tracks itself).
TWndPlacement ReadWndPlacement(const QWidget &Window, bool MaximizedBeforeMinimized);

// Sets the parts of Bounds that are present; position before size. Only what is
// given is set, so a window without saved bounds stays where the window
// manager put it. A window not shown yet has no frame: its position is taken as
// the frame's when the frame comes (the window system's rule for a window not
// yet shown), and its size loses the frame's margins once they are known.
void ApplyWndBounds(QWidget &Window, const TWndBounds &Bounds);

// The available areas of all screens.
QList<QRect> AvailableScreenAreas();
