#include "WindowBounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

QRect TWndBounds::Over(const QRect &Frame) const {
  return QRect(Left.value_or(Frame.left()), Top.value_or(Frame.top()), Width.value_or(Frame.width()),
               Height.value_or(Frame.height()));
}

TWndBounds TWndBounds::All(const QRect &Frame) {
  return {Frame.left(), Frame.top(), Frame.width(), Frame.height()};
}

namespace {

// Squared distance from a point to a rectangle; 0 inside. 64 bits: screens lie
// far apart on large desktops and restored values may be anything.
int64_t DistanceSq(const QPoint &P, const QRect &R) {
  const int64_t dx =
      P.x() < R.left() ? int64_t(R.left()) - P.x() : (P.x() > R.right() ? int64_t(P.x()) - R.right() : 0);
  const int64_t dy =
      P.y() < R.top() ? int64_t(R.top()) - P.y() : (P.y() > R.bottom() ? int64_t(P.y()) - R.bottom() : 0);
  return dx * dx + dy * dy;
}

// The part of the caption strip on Screen, or an empty rectangle.
QRect StripOn(const QRect &Frame, const QRect &Screen) {
  const QRect strip(Frame.left(), Frame.top(), Frame.width(), std::min(Frame.height(), CaptionStripHeight));
  return strip.intersected(Screen);
}

// The caption can be grabbed on Screen: the whole height of the strip lies on it,
// over at least CaptionStripMinWidth pixels (or the whole width of a narrower window).
bool CaptionOn(const QRect &Frame, const QRect &Screen) {
  const QRect on = StripOn(Frame, Screen);
  if (on.isEmpty()) return false;
  return on.height() >= std::min(Frame.height(), CaptionStripHeight) &&
         on.width() >= std::min(Frame.width(), CaptionStripMinWidth);
}

int32_t Clamp(int64_t Value, int64_t Low, int64_t High) {
  return int32_t(std::max(Low, std::min(Value, High)));
}

}  // namespace

QRect FitToScreens(const QRect &Frame, const QList<QRect> &Screens, const QSize &MinSize) {
  if (Screens.isEmpty()) return Frame;
  const int32_t minW = std::max(MinSize.width(), 1);
  const int32_t minH = std::max(MinSize.height(), 1);
  // A width or height below 1 leaves no strip to test; it counts as the minimum.
  QRect frame = Frame;
  if (frame.width() < minW) frame.setWidth(minW);
  if (frame.height() < minH) frame.setHeight(minH);

  // The screen the caption lies on (the one with most of it), else the nearest.
  qsizetype target = -1;
  int64_t bestArea = 0;
  for (qsizetype i = 0; i < Screens.size(); ++i)
    if (CaptionOn(frame, Screens[i])) {
      const QRect on = StripOn(frame, Screens[i]);
      const int64_t area = int64_t(on.width()) * on.height();
      if (area > bestArea) {
        bestArea = area;
        target = i;
      }
    }
  // A window the user can reach keeps its place and size: it may span screens.
  if (target >= 0) return frame;

  // Otherwise onto the screen nearest its centre.
  const QPoint centre(Clamp(int64_t(frame.left()) + frame.width() / 2, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()),
                      Clamp(int64_t(frame.top()) + frame.height() / 2, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()));
  int64_t best = std::numeric_limits<int64_t>::max();
  for (qsizetype i = 0; i < Screens.size(); ++i) {
    const int64_t d = DistanceSq(centre, Screens[i]);
    if (d < best) {
      best = d;
      target = i;
    }
  }
  const QRect screen = Screens[target];

  // Never larger than the screen's area, never smaller than the window allows;
  // inside the screen where it fits, else with its top-left corner on it.
  const int32_t w = std::max(std::min(frame.width(), screen.width()), minW);
  const int32_t h = std::max(std::min(frame.height(), screen.height()), minH);
  frame.setSize(QSize(w, h));
  const int32_t left = Clamp(frame.left(), screen.left(),
                             std::max<int64_t>(screen.left(), int64_t(screen.left()) + screen.width() - w));
  const int32_t top = Clamp(frame.top(), screen.top(),
                            std::max<int64_t>(screen.top(), int64_t(screen.top()) + screen.height() - h));
  frame.moveTo(left, top);
  return frame;
}
