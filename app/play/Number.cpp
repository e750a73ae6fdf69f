#include "Number.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "RTableGeometry.h"

namespace {

const QColor BorderColor(0x80, 0x80, 0x80);
const QColor TextColor(0xFF, 0xFF, 0xFF);
const QColor HoverColor(0xFF, 0xFF, 0x00);
constexpr int32_t LoneCellSize = 20;

}  // namespace

QColor DisabledLook(const QWidget &Widget, const QColor &Color) {
  QPixmap dot(1, 1);
  dot.fill(Color);
  QStyleOption option;
  option.initFrom(&Widget);
  return Widget.style()->generatedIconPixmap(QIcon::Disabled, dot, &option).toImage().pixelColor(0, 0);
}

int PixelSizeForHeight(const QFont &Base, int Height) {
  // Every cell of a table asks for the same few heights on every layout.
  static QHash<QString, int> cache;
  const QString key = Base.key() + QLatin1Char('/') + QString::number(Height);
  const auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  QFont font = Base;
  int size = std::max(1, Height);
  for (; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= Height) break;
  }
  cache.insert(key, size);
  return size;
}

TNumber::TNumber(QWidget *Parent) : THtmlLabel(QString(), Parent) {
  setMouseTracking(false);
  setContentsMargins(1, 1, 1, 1);
  SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  SetFontColor(TextColor);
  SetN(-1);
  SetCellSize(LoneCellSize, LoneCellSize);
}

void TNumber::SetN(int32_t Value) {
  FN = Value;
  SetHtml(NumberCellText(Value));
  const uint32_t color = NumberCellColor(Value, FColor);
  if (color != FColor) {
    FColor = color;
    update();
  }
}

void TNumber::SetCellSize(int32_t W, int32_t H) {
  resize(W, H);
  const int32_t height = CellFontHeight(W, H);
  if (height == FFontHeight) return;
  FFontHeight = height;
  // The cell's own font, whatever its parent's.
  QFont font = QApplication::font();
  font.setFamily(font.family());
  font.setBold(true);
  font.setPixelSize(PixelSizeForHeight(font, height));
  setFont(font);
}

void TNumber::SetFontColor(const QColor &Color) {
  FFontColor = Color;
  QPalette pal = palette();
  pal.setColor(QPalette::All, QPalette::WindowText, Color);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, DisabledLook(*this, Color));
  setPalette(pal);
}

void TNumber::paintEvent(QPaintEvent *Event) {
  {
    // A disabled table must look it (it takes no picks), as any disabled control does.
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.fillRect(rect(),
                     enabled ? QColor::fromRgb(FColor) : DisabledLook(*this, QColor::fromRgb(FColor)));
    painter.setPen(enabled ? BorderColor : DisabledLook(*this, BorderColor));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  THtmlLabel::paintEvent(Event);
}

void TNumber::enterEvent(QEnterEvent *Event) {
  // A disabled table takes no picks: nothing may look pickable.
  if (isEnabled()) SetFontColor(HoverColor);
  THtmlLabel::enterEvent(Event);
}

void TNumber::changeEvent(QEvent *Event) {
  if (Event->type() == QEvent::EnabledChange && !isEnabled()) SetFontColor(TextColor);
  THtmlLabel::changeEvent(Event);
}

void TNumber::leaveEvent(QEvent *Event) {
  SetFontColor(TextColor);
  THtmlLabel::leaveEvent(Event);
}

void TNumber::mousePressEvent(QMouseEvent *Event) {
  FPressed = Event->button() == Qt::LeftButton;
  Event->accept();
}

void TNumber::mouseReleaseEvent(QMouseEvent *Event) {
  const bool click =
      FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FPressed = false;
  Event->accept();
  // The click may end in a handler that frees this cell: nothing after it.
  if (click) emit Click();
}

// Cells hold no links: the pointing cursor that the table gives them stays.
void TNumber::mouseMoveEvent(QMouseEvent *Event) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): past the label's link cursor, on purpose
  QWidget::mouseMoveEvent(Event);
}
