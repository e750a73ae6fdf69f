#pragma once

// Window positions as the data file keeps them: Left and Top are the position of
// the window's frame, Width and Height its outer size, all in screen pixels. Plain
// rectangles only, so that the logic never needs a window to compute them.

#include <QList>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

// The bounds read back from a file. A key that is missing or not an integer stays
// empty: the window keeps that part of its placement, so a first start leaves
// the window where the window manager puts it.
struct TWndBounds {
  std::optional<int32_t> Left;
  std::optional<int32_t> Top;
  std::optional<int32_t> Width;
  std::optional<int32_t> Height;

  bool Any() const { return Left || Top || Width || Height; }
  bool HasPosition() const { return Left || Top; }
  bool HasSize() const { return Width || Height; }
  // Frame with the parts that are set taken from here.
  QRect Over(const QRect &Frame) const;
  static TWndBounds All(const QRect &Frame);
  bool operator==(const TWndBounds &) const = default;
};

// What a window tells about itself when its position is saved or restored.
struct TWndPlacement {
  bool Maximized = false;  // also when minimized from the maximized state
  bool Minimized = false;
  QRect Bounds;   // frame position and outer size of the normal (restored) geometry
  QSize MinSize;  // the smallest outer size the window accepts
  // False for a window never shown nor moved: its position is none the window
  // system gave and its size lacks the frame that it has not got yet, so
  // neither is saved (the next start lets the system place it at its own size).
  bool Placed = true;
};

// Height of the strip at the top of a window that must lie on a screen for the
// user to reach the caption, and the least visible width of it.
inline constexpr int32_t CaptionStripHeight = 30;
inline constexpr int32_t CaptionStripMinWidth = 100;

// Keeps a restored window reachable. Screens are the available areas of the
// screens (without task bars). A size below MinSize (and at least 1 x 1) is
// brought up to it. A window whose caption strip lies on a screen comes back
// otherwise unchanged (it may span screens), as does any window when no screen
// is known; otherwise it moves inside the screen nearest its centre, brought
// within that screen's area.
QRect FitToScreens(const QRect &Frame, const QList<QRect> &Screens, const QSize &MinSize);
