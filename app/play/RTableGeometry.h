#pragma once

// Where the 37 cells of a roulette table go, and what they show, without widgets:
// the four arrangements, the font height of a cell, the number colours and texts.

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

enum TDirection : int32_t { dirUnkn, dirHorizontal, dirVertical, dirSquare, dirWheel };

inline constexpr int32_t RouletteNumbers = 37;

// The numbers of a single-zero wheel clockwise from 0.
extern const std::array<int32_t, RouletteNumbers> WHEEL_ORDER;

// The settings value HPDirection: 0..3 give dirHorizontal..dirWheel, anything else
// keeps Current.
TDirection DirectionFromIndex(int32_t Index, TDirection Current);

struct TRTableGeometry {
  // False for dirUnkn: no cell moves and the table keeps its size.
  bool Moves = false;
  // Top-left corner of the cell of each number, indexed by number.
  std::array<QPoint, RouletteNumbers> Pos{};
  QSize Rect;
};

// The layout of cells W x H with the gap M between them and around the table.
// The wheel keeps every cell inside its rectangle also when W != H: its radius
// comes from the larger side and each axis is centred on its own size (for square
// cells this is the plain circle of cells).
TRTableGeometry ArrangeGeometry(TDirection Direction, int32_t W, int32_t H, int32_t M);

// The full character height (internal leading included) of a cell's text.
int32_t CellFontHeight(int32_t W, int32_t H);

bool IsBlackNumber(int32_t N);

// Background of a number cell as 0xRRGGBB: silver for -1, green, black or red for
// 0..36, Previous for any other value.
uint32_t NumberCellColor(int32_t N, uint32_t Previous);

// The cell's HTML text: the number centred, "??" below 0.
QString NumberCellText(int32_t N);

// Six hexadecimal digits, red first, for a spin in the list: green, black, red,
// and grey for a value that is no roulette number.
QString SpinColorHex(int32_t N);

// The list line of a spin recorded on the picker, e.g. "311: <FONT color="#FF0000"><B>7</B></FONT>".
QString RecordedSpinLine(int32_t RunningNumber, int32_t N);

// The line the scroll buttons move to in a list of Count lines whose current line
// is Current (-1: none); -1 when the list is empty.
int32_t ScrollUpLine(int32_t Current, int32_t Count);
int32_t ScrollDownLine(int32_t Current, int32_t Count);

// The height of the spin list in Room pixels that shows whole lines of
// RowHeight only, inside a frame of FrameWidth: as many lines as fit, at least
// one; Room itself when the lines' height is not known yet.
int32_t WholeLinesHeight(int32_t Room, int32_t RowHeight, int32_t FrameWidth);
