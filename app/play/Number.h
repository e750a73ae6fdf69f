#pragma once

// One number cell of the roulette table: the number in bold white on its roulette
// colour, framed in grey, yellow while the mouse is over it. Also used alone, as
// the history picker's selected-number cell.

#include <QColor>
#include <cstdint>

#include "HtmlRender.h"

class TNumber : public THtmlLabel {
  Q_OBJECT
 public:
  // A 20 x 20 cell showing "??" on silver.
  explicit TNumber(QWidget *Parent = nullptr);

  int32_t N() const { return FN; }
  // Shows Value; the colour follows for -1..36 and stays for any other value.
  void SetN(int32_t Value);

  // Gives the cell the size W x H and the largest font that fits it.
  void SetCellSize(int32_t W, int32_t H);
  // The character height the font was chosen for: the font's full height
  // (internal leading included) is at most this.
  int32_t FontHeight() const { return FFontHeight; }

  // Background as 0xRRGGBB.
  uint32_t Color() const { return FColor; }
  QColor FontColor() const { return FFontColor; }

 signals:
  // A left click: pressed and released over the cell.
  void Click();

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  void changeEvent(QEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;

 private:
  void SetFontColor(const QColor &Color);

  int32_t FN = -1;
  uint32_t FColor = 0;
  QColor FFontColor;
  int32_t FFontHeight = 0;
  bool FPressed = false;
};

// Color as the style shows it in a disabled control's picture (greyed out).
QColor DisabledLook(const QWidget &Widget, const QColor &Color);

// The largest pixel size of Base whose full height is at most Height (at least 1).
int PixelSizeForHeight(const QFont &Base, int Height);
