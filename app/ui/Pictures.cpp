/*
 * Draws the two pictures with QPainter into transparent pixmaps of the caller's size. Every length
 * is a fraction of the pixmap's smaller side, so each picture scales with Size. The wheel is
 * painted back to front: rim, pocket ring, cone and ball, each over the last.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The pockets in wheel order, clockwise from the zero.
constexpr std::array<int, 37> WheelOrder = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                            36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                            31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};

bool IsBlack(int N) {
  static constexpr std::array<int, 18> black = {2,  4,  6,  8,  10, 11, 13, 15, 17,
                                                20, 22, 24, 26, 28, 29, 31, 33, 35};
  return std::find(black.begin(), black.end(), N) != black.end();
}

// The pixmap is at least 1 by 1, so a zero or negative Size still gives a paintable device. The
// transparent fill keeps everything outside the drawn shapes see-through.
QPixmap NewPixmap(QSize Size) {
  QPixmap pixmap(Size.expandedTo(QSize(1, 1)));
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap RouletteWheelPicture(QSize Size) {
  QPixmap pixmap = NewPixmap(Size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // One pixel is kept free at the edge. A 100 by 80 pixmap gives r = 39 around the centre (50,
  // 40).
  const qreal r = std::min(pixmap.width(), pixmap.height()) / 2.0 - 1;
  const QPointF c(pixmap.width() / 2.0, pixmap.height() / 2.0);
  p.translate(c);

  // Wooden rim.
  QRadialGradient wood(QPointF(0, 0), r);
  wood.setColorAt(0.80, QColor(0x8B, 0x4A, 0x1C));
  wood.setColorAt(0.92, QColor(0x5E, 0x2E, 0x10));
  wood.setColorAt(1.00, QColor(0x3A, 0x1C, 0x0A));
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
  p.drawEllipse(QPointF(0, 0), r, r);

  // The pockets: a ring of 37 sectors.
  const qreal outer = r * 0.84, inner = r * 0.58;
  const qreal step = 360.0 / WheelOrder.size();
  for (size_t i = 0; i < WheelOrder.size(); ++i) {
    const int n = WheelOrder[i];
    const QColor colour = n == 0       ? QColor(0x00, 0x80, 0x00)
                          : IsBlack(n) ? QColor(0x10, 0x10, 0x10)
                                       : QColor(0xC8, 0x10, 0x10);
    // Qt arc angles run counter-clockwise from three o'clock, so sector i is centred at 90 - step
    // * i degrees. Pocket 0 sits at the top and the order runs clockwise.
    const qreal start = 90.0 - step * qreal(i) - step / 2;
    QPainterPath sector;
    sector.arcMoveTo(QRectF(-outer, -outer, 2 * outer, 2 * outer), start);
    sector.arcTo(QRectF(-outer, -outer, 2 * outer, 2 * outer), start, step);
    // Returning along the inner arc with -step turns the path into one ring segment between the
    // two radii.
    sector.arcTo(QRectF(-inner, -inner, 2 * inner, 2 * inner), start + step, -step);
    sector.closeSubpath();
    p.setBrush(colour);
    p.setPen(QPen(QColor(0xD4, 0xAF, 0x37), std::max<qreal>(0.5, r / 80)));
    p.drawPath(sector);
  }

  // The cone and its turret.
  QRadialGradient cone(QPointF(-inner * 0.3, -inner * 0.3), inner);
  cone.setColorAt(0, QColor(0xC0, 0x84, 0x50));
  cone.setColorAt(1, QColor(0x6A, 0x38, 0x16));
  p.setPen(Qt::NoPen);
  p.setBrush(cone);
  p.drawEllipse(QPointF(0, 0), inner, inner);
  p.setPen(QPen(QColor(0xD4, 0xAF, 0x37), std::max<qreal>(1, r / 30)));
  for (int k = 0; k < 4; ++k) {
    // Four spokes at 45, 135, 225 and 315 degrees reach 0.6 of the cone's radius.
    const qreal a = k * M_PI / 2 + M_PI / 4;
    p.drawLine(QPointF(0, 0), QPointF(std::cos(a) * inner * 0.6, std::sin(a) * inner * 0.6));
  }
  p.setBrush(QColor(0xE8, 0xC8, 0x60));
  p.drawEllipse(QPointF(0, 0), r * 0.08, r * 0.08);

  // The ball, resting in a pocket.
  const qreal ballAngle = -M_PI / 2 + 2 * M_PI * 5 / WheelOrder.size();
  // Screen angles grow clockwise from -pi/2 at the top. The ball therefore sits midway between the
  // ring's radii, at the centre of sector 5, which holds pocket 21.
  const qreal ballR = (outer + inner) / 2;
  QRadialGradient ball(
      QPointF(std::cos(ballAngle) * ballR - r * 0.015, std::sin(ballAngle) * ballR - r * 0.015), r * 0.06);
  ball.setColorAt(0, Qt::white);
  ball.setColorAt(1, QColor(0xB0, 0xB0, 0xB0));
  p.setPen(Qt::NoPen);
  p.setBrush(ball);
  p.drawEllipse(QPointF(std::cos(ballAngle) * ballR, std::sin(ballAngle) * ballR), r * 0.055, r * 0.055);
  return pixmap;
}

QPixmap WarningPicture(QSize Size) {
  QPixmap pixmap = NewPixmap(Size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Two pixels are left on each side, and h is the height of an equilateral triangle. A 40 by 40
  // pixmap gives side 36 and h of about 31.2.
  const qreal side = std::min(pixmap.width(), pixmap.height()) - 4.0;
  const qreal h = side * std::sqrt(3.0) / 2;
  const QPointF c(pixmap.width() / 2.0, pixmap.height() / 2.0);
  const QPointF top(c.x(), c.y() - h / 2), left(c.x() - side / 2, c.y() + h / 2),
      right(c.x() + side / 2, c.y() + h / 2);
  QPainterPath triangle;
  triangle.moveTo(top);
  triangle.lineTo(right);
  triangle.lineTo(left);
  triangle.closeSubpath();
  p.setPen(QPen(QColor(0xE0, 0x10, 0x10), side / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xFF, 0xD0, 0x20));
  p.drawPath(triangle);

  // The exclamation mark.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x10, 0x10, 0x10));
  const qreal w = side / 9;
  // The bar runs from 32% below the apex to 30% above the base and narrows from w to two thirds of
  // w. The dot is centred 17% above the base.
  const qreal markTop = c.y() - h / 2 + h * 0.32, markBottom = c.y() + h / 2 - h * 0.30;
  QPainterPath bar;
  bar.moveTo(c.x() - w / 2, markTop);
  bar.lineTo(c.x() + w / 2, markTop);
  bar.lineTo(c.x() + w / 3, markBottom);
  bar.lineTo(c.x() - w / 3, markBottom);
  bar.closeSubpath();
  p.drawPath(bar);
  p.drawEllipse(QPointF(c.x(), c.y() + h / 2 - h * 0.17), w * 0.55, w * 0.55);
  return pixmap;
}
