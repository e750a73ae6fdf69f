#include "Buttons.h"

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

namespace {
// Room beside the caption for the button's frame and a little air.
constexpr int CaptionPadding = 12;
}  // namespace

QPushButton *NewButton(const QString &Name, const QString &Caption, int Width, QWidget *Parent) {
  auto *button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  if (Width > 0)
    button->setFixedWidth(std::max(Width, button->fontMetrics().horizontalAdvance(Caption) + CaptionPadding));
  return button;
}
