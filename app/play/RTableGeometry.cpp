/*
 * Computes where each of the 37 cells goes in each arrangement, and the colours, HTML texts and
 * list-scrolling helpers for single numbers, as plain functions that keep no widget state.
 */
#include "RTableGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "NumberFormat.h"
#include "Strings.h"
#include "ZelkorCalc.h"

const std::array<int32_t, RouletteNumbers> WHEEL_ORDER = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                                          36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                                          31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};

namespace {

// Every derived pixel value in this file goes through RoundHalfEven and is narrowed to int32_t
// here.
int32_t Rounded(double Value) { return int32_t(untZelkorCalc::RoundHalfEven(Value)); }

// A cell in column C and row R of the three rectangular layouts.
QPoint GridPos(int32_t C, int32_t R, int32_t W, int32_t H, int32_t M) {
  // Each step is one cell plus one gap, with a gap before the first; with W=20 and M=2, column 3
  // starts at 2 + 3*22 = 68.
  return {M + C * (W + M), M + R * (H + M)};
}

}  // namespace

TDirection DirectionFromIndex(int32_t Index, TDirection Current) {
  switch (Index) {
    case 0:
      return dirHorizontal;
    case 1:
      return dirVertical;
    case 2:
      return dirSquare;
    case 3:
      return dirWheel;
    default:
      return Current;
  }
}

TRTableGeometry ArrangeGeometry(TDirection Direction, int32_t W, int32_t H, int32_t M) {
  TRTableGeometry g;
  g.Moves = true;
  switch (Direction) {
    case dirHorizontal:
      // Zero sits alone in column 0, middle row. Column j holds 3j on top, 3j-1 in the middle and
      // 3j-2 at the bottom, so column 1 reads 3, 2, 1 from top to bottom.
      g.Pos[0] = {M, 2 * M + H};
      for (int32_t j = 1; j <= 12; ++j) {
        g.Pos[size_t(3 * j)] = GridPos(j, 0, W, H, M);
        g.Pos[size_t(3 * j - 1)] = GridPos(j, 1, W, H, M);
        g.Pos[size_t(3 * j - 2)] = GridPos(j, 2, W, H, M);
      }
      // Thirteen columns and three rows, each with a gap before it, plus one closing gap.
      g.Rect = {13 * W + 14 * M, 3 * H + 4 * M};
      break;
    case dirVertical:
      // Zero takes the middle column of row 0, and row j holds 3j-2, 3j-1 and 3j from left to
      // right.
      g.Pos[0] = {2 * M + W, M};
      for (int32_t j = 1; j <= 12; ++j)
        for (int32_t c = 0; c < 3; ++c) g.Pos[size_t(3 * j - 2 + c)] = GridPos(c, j, W, H, M);
      g.Rect = {3 * W + 4 * M, 13 * H + 14 * M};
      break;
    case dirSquare:
      // Zero is centred over six columns at column 2.5: M + 2.5(W+M) = 3.5M + 2.5W, which gives 57
      // for W=20 and M=2.
      g.Pos[0] = {Rounded(3.5 * M + 2.5 * W), M};
      for (int32_t j = 1; j <= 6; ++j)
        for (int32_t c = 0; c < 6; ++c) g.Pos[size_t(6 * j - 5 + c)] = GridPos(c, j, W, H, M);
      g.Rect = {6 * W + 7 * M, 7 * H + 8 * M};
      break;
    case dirWheel: {
      // One step along the circle must hold the larger side of a cell and a gap,
      // or neighbours overlap where that side lies along the circle.
      const double r = double(std::max(W, H) + M) * RouletteNumbers / (2 * std::numbers::pi);
      const int32_t width = Rounded(2 * r + W + M);
      const int32_t height = Rounded(2 * r + H + M);
      for (int32_t i = 0; i < RouletteNumbers; ++i) {
        // Angles start at -π/2, so index 0 (number 0) sits at the top. Because y grows downwards
        // on screen, rising angles run clockwise.
        const double a = 2 * std::numbers::pi * i / RouletteNumbers - std::numbers::pi / 2;
        // The circle is centred in the rectangle and gives the cell's centre; subtracting half the
        // cell turns that centre into the top-left corner.
        g.Pos[size_t(WHEEL_ORDER[size_t(i)])] = {Rounded(r * std::cos(a) + width / 2.0 - W / 2.0),
                                                 Rounded(r * std::sin(a) + height / 2.0 - H / 2.0)};
      }
      g.Rect = {width, height};
      break;
    }
    case dirUnkn:
    default:
      // Pos stays all (0,0) and Rect a default QSize, so nothing of g is meant to be applied.
      g.Moves = false;
      break;
  }
  return g;
}

// 80 percent of the shorter side; a 20 x 20 cell gets 16 pixels.
int32_t CellFontHeight(int32_t W, int32_t H) { return Rounded(std::min(W, H) * 0.8); }

bool IsBlackNumber(int32_t N) {
  switch (N) {
    case 2:
    case 4:
    case 6:
    case 8:
    case 10:
    case 11:
    case 13:
    case 15:
    case 17:
    case 20:
    case 22:
    case 24:
    case 26:
    case 28:
    case 29:
    case 31:
    case 33:
    case 35:
      return true;
    default:
      return false;
  }
}

uint32_t NumberCellColor(int32_t N, uint32_t Previous) {
  if (N == -1) return 0xC0C0C0;
  // Any value outside -1..36 keeps the cell's last colour.
  if (N < 0 || N > 36) return Previous;
  if (N == 0) return 0x008000;
  return IsBlackNumber(N) ? 0x000000 : 0xFF0000;
}

QString NumberCellText(int32_t N) {
  // Any negative value shows the unknown text, not only -1; values above 36 are formatted like any
  // other number.
  if (N < 0) return untStrings::rsNumberUnknown;
  return Rovcore::Format(untStrings::rsNumberCell, {int64_t(N)});
}

QString SpinColorHex(int32_t N) {
  // There is no previous colour to keep here, so every out-of-range value, -1 included, gets grey.
  if (N < 0 || N > 36) return QStringLiteral("808080");
  if (N == 0) return QStringLiteral("008000");
  return IsBlackNumber(N) ? QStringLiteral("000000") : QStringLiteral("FF0000");
}

QString RecordedSpinLine(int32_t RunningNumber, int32_t N) {
  return Rovcore::Format(untStrings::rsRecordedSpin, {int64_t(RunningNumber), SpinColorHex(N), int64_t(N)});
}

int32_t ScrollUpLine(int32_t Current, int32_t Count) {
  if (Count <= 0) return -1;
  return std::clamp(Current - 1, 0, Count - 1);
}

int32_t ScrollDownLine(int32_t Current, int32_t Count) {
  if (Count <= 0) return -1;
  return std::clamp(Current + 1, 0, Count - 1);
}

int32_t WholeLinesHeight(int32_t Room, int32_t RowHeight, int32_t FrameWidth) {
  if (RowHeight <= 0) return Room;
  // Whole rows inside the frame, at least one even when Room is too small. Room 100, RowHeight 18
  // and FrameWidth 2 give 96/18 = 5 lines and a height of 94.
  const int32_t lines = std::max(1, (Room - 2 * FrameWidth) / RowHeight);
  return lines * RowHeight + 2 * FrameWidth;
}
