/*
 * A push button that draws its own HTML caption: the style paints the bezel with its text emptied,
 * then PaintHtmlCell centres the caption inside the style's contents rectangle. sizeHint wraps the
 * caption's measured size in the style's button frame, and SetHtml keeps the accessible name as
 * the caption's plain text.
 */
#include "HtmlButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

#include "HtmlRender.h"

THtmlButton::THtmlButton(const QString &Html, QWidget *Parent) : QPushButton(Parent) { SetHtml(Html); }

void THtmlButton::SetHtml(const QString &Html) {
  FHtml = Html;
  setAccessibleName(PlainText());
  updateGeometry();
  update();
}

QString THtmlButton::PlainText() const { return HtmlToPlainText(FHtml); }

QSize THtmlButton::sizeHint() const {
  const QSizeF text = HtmlCellSize(FHtml, font());
  QStyleOptionButton option;
  initStyleOption(&option);
  // Emptied so the style adds only frame and padding to the caption size passed in.
  option.text.clear();
  return style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                   QSize(int(std::ceil(text.width())), int(std::ceil(text.height()))), this);
}

void THtmlButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  const QColor color =
      palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText);
  PaintHtmlCell(painter, contents, FHtml, CaptionFont(contents.width()), Qt::AlignHCenter, Qt::AlignVCenter,
                color);
}

// A face that falls back to a wider one than it was laid out for would cut the
// caption at both ends: the caption then takes a smaller size that fits.
QFont THtmlButton::CaptionFont(int Width) const {
  QFont f = font();
  const qreal textWidth = HtmlCellSize(FHtml, f).width();
  if (textWidth <= Width || textWidth <= 0 || f.pointSizeF() <= 0) return f;
  // Shrinks in proportion to the overhang: a 10 pt caption measuring 120 in a 90 wide area gets
  // 7.5 pt, never below MinCaptionPointSize.
  f.setPointSizeF(std::max(MinCaptionPointSize, f.pointSizeF() * Width / textWidth));
  return f;
}
