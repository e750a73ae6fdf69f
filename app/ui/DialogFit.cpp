#include "DialogFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int64_t Area(const QRect &R) { return R.isEmpty() ? 0 : int64_t(R.width()) * R.height(); }

// Squared distance between two rectangles (0 when they touch or overlap).
int64_t Distance2(const QRect &A, const QRect &B) {
  const int64_t dx = std::max<int64_t>({0, int64_t(B.left()) - A.right(), int64_t(A.left()) - B.right()});
  const int64_t dy = std::max<int64_t>({0, int64_t(B.top()) - A.bottom(), int64_t(A.top()) - B.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QRect OwnerScreenArea(const QRect &Frame, const QList<QRect> &Screens) {
  QRect best;
  int64_t bestArea = 0;
  for (const QRect &s : Screens) {
    const int64_t a = Area(s.intersected(Frame));
    if (a > bestArea) {
      bestArea = a;
      best = s;
    }
  }
  if (bestArea > 0) return best;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (const QRect &s : Screens) {
    const int64_t d = Distance2(s, Frame);
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best;
}

QPoint FitDialogPos(QPoint TopLeft, QSize Size, const QRect &OwnerFrame, const QList<QRect> &Screens) {
  const QRect dialog(TopLeft, Size);
  for (const QRect &s : Screens)
    if (s.contains(dialog)) return TopLeft;
  const QRect screen = OwnerScreenArea(OwnerFrame, Screens);
  if (screen.isEmpty()) return TopLeft;
  // Right and bottom edges first, so that a dialog too large for the screen
  // ends with its top-left corner on it.
  int x = std::min(TopLeft.x(), screen.left() + screen.width() - Size.width());
  int y = std::min(TopLeft.y(), screen.top() + screen.height() - Size.height());
  x = std::max(x, screen.left());
  y = std::max(y, screen.top());
  return {x, y};
}
