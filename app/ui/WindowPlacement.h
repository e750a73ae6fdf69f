#pragma once

// Reading and setting a top-level window's bounds as the data file keeps them:
// frame position and outer size (see WindowBounds.h). The frame margins come
// from one replaceable source: the window system's frame in the program, made-up
// margins in tests (offscreen, and under X without a window manager, windows
// have no frame).

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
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
// manager put it. A window without its frame yet (not shown, or shown but not
// framed by the window manager yet) gets Bounds again, once, as soon as the
// frame comes: the frame then lies at the saved place with the saved outer
// size, so that a place saved and restored gives the same window.
void ApplyWndBounds(QWidget &Window, const TWndBounds &Bounds);

// Makes the window's client area at least Least, now and also when a restore
// waiting for the frame (ApplyWndBounds) sets its bounds later.
void GrowWindow(QWidget &Window, const QSize &Least);

// Hides Window so that it shows again where it was. A window the program never
// placed itself (the window manager or the user did) is told to the window
// system without a position, and the window manager places it anew each time
// it shows; set again while hidden, its normal place becomes the program's own.
// A maximized window keeps its normal place for when it is restored.
void HideKeepingPlace(QWidget &Window);

// The available areas of all screens.
QList<QRect> AvailableScreenAreas();
