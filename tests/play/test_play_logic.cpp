/*
 * Checks the widget-free rules behind the play view. These cover the wheel order, directions from
 * a settings index, the cell positions ArrangeGeometry gives, font height, number colours and
 * texts, recorded lines, the history list's scroll and height rules, grid looks, and the sample
 * forecast cells against a fixture file. PlainSquareWheel rebuilds the plain circle layout as a
 * reference, so the wheel tests can show where ArrangeGeometry matches it and where it must
 * differ.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QStringList>
#include <cmath>
#include <numbers>

#include "GridLook.h"
#include "RTableGeometry.h"

namespace {

// Pos is indexed by number and holds the top-left of that number's cell; every cell is W by H.
QRect CellRect(const TRTableGeometry &G, int32_t N, int32_t W, int32_t H) {
  return {G.Pos[size_t(N)], QSize(W, H)};
}

// The wheel as first drawn, radius from the cell width and one side for both axes.
TRTableGeometry PlainSquareWheel(int32_t W, int32_t H, int32_t M) {
  // The 37 cells lie evenly on a circle whose circumference is 37 times (W + M), so r = 37(W +
  // M)/2π. For W = 20 and M = 0, r ≈ 117.77, and the side s = round(2r + H + M) = round(255.54) =
  // 256.
  TRTableGeometry g;
  g.Moves = true;
  const double r = (W + M) * 37.0 / (2 * std::numbers::pi);
  const int32_t s = int32_t(std::nearbyint(2 * r + H + M));
  for (int i = 0; i < 37; ++i) {
    // The angle starts at -π/2, so WHEEL_ORDER[0] is at the top, and with y growing downwards the
    // numbers run clockwise.
    const double a = 2 * std::numbers::pi * i / 37 - std::numbers::pi / 2;
    // Centred at s/2 and shifted by half a cell, so each cell's centre lies on the circle.
    g.Pos[size_t(WHEEL_ORDER[size_t(i)])] = {int(std::nearbyint(r * std::cos(a) + s / 2.0 - W / 2.0)),
                                             int(std::nearbyint(r * std::sin(a) + s / 2.0 - H / 2.0))};
  }
  g.Rect = {s, s};
  return g;
}

}  // namespace

TEST(RTableGeometryTest, WheelOrderHoldsEveryNumberOnce) {
  std::array<int, 37> seen{};
  // at() throws for a number outside 0 to 36, and each count must be exactly one.
  for (int32_t n : WHEEL_ORDER) ++seen.at(size_t(n));
  for (int count : seen) EXPECT_EQ(count, 1);
  EXPECT_EQ(WHEEL_ORDER[0], 0);
  EXPECT_EQ(WHEEL_ORDER[1], 32);
  EXPECT_EQ(WHEEL_ORDER[36], 26);
}

TEST(RTableGeometryTest, DirectionFromSettingsIndex) {
  struct TCase {
    int32_t Index;
    TDirection Current;
    TDirection Expected;
  };
  // Indices 0 to 3 give horizontal, vertical, square and wheel. Any other index, negative or too
  // large, keeps the current direction, even dirUnkn.
  const TCase cases[] = {
      {0, dirWheel, dirHorizontal},      {1, dirHorizontal, dirVertical}, {2, dirHorizontal, dirSquare},
      {3, dirHorizontal, dirWheel},      {-1, dirSquare, dirSquare},      {4, dirVertical, dirVertical},
      {7, dirHorizontal, dirHorizontal}, {-1, dirUnkn, dirUnkn},
  };
  for (const TCase &c : cases) EXPECT_EQ(DirectionFromIndex(c.Index, c.Current), c.Expected) << c.Index;
}

TEST(RTableGeometryTest, UnknownDirectionMovesNothing) {
  EXPECT_FALSE(ArrangeGeometry(dirUnkn, 20, 20, 0).Moves);
  // A value outside the enum is treated like dirUnkn.
  EXPECT_FALSE(ArrangeGeometry(TDirection(9), 20, 20, 0).Moves);
}

// Square cells give the plain circle of cells to the pixel; any cells stay
// inside the rectangle.
TEST(RTableGeometryTest, WheelKeepsEveryCellInsideAndSquareCellsOnThePlainCircle) {
  // There are 41 × 41 × 21 size combinations; ASSERT stops at the first failure instead of
  // repeating it thousands of times.
  for (int32_t w = 10; w <= 50; ++w)
    for (int32_t h = 10; h <= 50; ++h)
      for (int32_t m = 0; m <= 20; ++m) {
        const TRTableGeometry g = ArrangeGeometry(dirWheel, w, h, m);
        const QRect rect(QPoint(0, 0), g.Rect);
        for (int32_t n = 0; n < 37; ++n)
          ASSERT_TRUE(rect.contains(CellRect(g, n, w, h))) << w << "x" << h << " m " << m << " number " << n;
        if (w == h) {
          const TRTableGeometry plain = PlainSquareWheel(w, h, m);
          ASSERT_EQ(g.Rect, plain.Rect) << w << " m " << m;
          ASSERT_EQ(g.Pos, plain.Pos) << w << " m " << m;
        }
      }
}

// Cells wider than high no longer stick out of the frame, cells higher than wide
// no longer cover their neighbours at 3 and 9 o'clock.
TEST(RTableGeometryTest, WheelOfOblongCellsNeitherCutsNorCovers) {
  struct TCase {
    int32_t W, H, M;
    QSize Rect;
  };
  // Neighbouring cells on the wheel may share at most one pixel row or column.
  for (const TCase &c : {TCase{50, 10, 20, {894, 854}}, TCase{10, 50, 0, {599, 639}}}) {
    const TRTableGeometry g = ArrangeGeometry(dirWheel, c.W, c.H, c.M);
    EXPECT_EQ(g.Rect, c.Rect);
    for (int i = 0; i < 37; ++i) {
      const QRect a = CellRect(g, WHEEL_ORDER[size_t(i)], c.W, c.H);
      const QRect b = CellRect(g, WHEEL_ORDER[size_t((i + 1) % 37)], c.W, c.H);
      const QRect overlap = a.intersected(b);
      EXPECT_LE(std::min(overlap.width(), overlap.height()), 1) << c.W << "x" << c.H << " at " << i;
      EXPECT_TRUE(QRect(QPoint(0, 0), g.Rect).contains(a));
    }
    // The plain circle fails here: cut off or covered.
    const TRTableGeometry plain = PlainSquareWheel(c.W, c.H, c.M);
    int cut = 0, covered = 0;
    for (int i = 0; i < 37; ++i) {
      const QRect a = CellRect(plain, WHEEL_ORDER[size_t(i)], c.W, c.H);
      const QRect b = CellRect(plain, WHEEL_ORDER[size_t((i + 1) % 37)], c.W, c.H);
      if (!QRect(QPoint(0, 0), plain.Rect).contains(a)) ++cut;
      const QRect overlap = a.intersected(b);
      if (std::min(overlap.width(), overlap.height()) > 1) ++covered;
    }
    // For each case the plain circle cuts or covers at least once, so these cases tell
    // ArrangeGeometry apart from it.
    EXPECT_GT(cut + covered, 0);
  }
}

TEST(RTableGeometryTest, FontHeightIsFourFifthsOfTheSmallerSide) {
  struct TCase {
    int32_t W, H, Expected;
  };
  // The font height is four fifths of the smaller side, rounded to nearest: 11 × 50 gives 8.8,
  // which becomes 9, and 13 × 13 gives 10.4, which becomes 10.
  const TCase cases[] = {{10, 10, 8},  {15, 15, 12}, {20, 20, 16}, {25, 25, 20}, {50, 50, 40},
                         {30, 15, 12}, {12, 40, 10}, {11, 50, 9},  {13, 13, 10}};
  for (const TCase &c : cases) EXPECT_EQ(CellFontHeight(c.W, c.H), c.Expected) << c.W << "x" << c.H;
}

TEST(RTableTextsTest, NumberColoursAndTexts) {
  struct TCase {
    int32_t N;
    uint32_t Previous;
    uint32_t Color;
    const char *Text;
    const char *Hex;
  };
  const TCase cases[] = {
      {-1, 0xFF0000, 0xC0C0C0, "<P align=\"center\">?\?</P>", "808080"},
      {0, 0xC0C0C0, 0x008000, "<P align=\"center\">0</P>", "008000"},
      {7, 0x000000, 0xFF0000, "<P align=\"center\">7</P>", "FF0000"},
      {10, 0xFF0000, 0x000000, "<P align=\"center\">10</P>", "000000"},
      {11, 0xFF0000, 0x000000, "<P align=\"center\">11</P>", "000000"},
      {19, 0x000000, 0xFF0000, "<P align=\"center\">19</P>", "FF0000"},
      {36, 0x000000, 0xFF0000, "<P align=\"center\">36</P>", "FF0000"},
      {37, 0xFF0000, 0xFF0000, "<P align=\"center\">37</P>", "808080"},
      {37, 0x008000, 0x008000, "<P align=\"center\">37</P>", "808080"},
      {-5, 0x000000, 0x000000, "<P align=\"center\">?\?</P>", "808080"},
      {255, 0x000000, 0x000000, "<P align=\"center\">255</P>", "808080"},
  };
  for (const TCase &c : cases) {
    EXPECT_EQ(NumberCellColor(c.N, c.Previous), c.Color) << c.N;
    EXPECT_EQ(NumberCellText(c.N), QString::fromUtf8(c.Text)) << c.N;
    EXPECT_EQ(SpinColorHex(c.N), QLatin1String(c.Hex)) << c.N;
  }
  int black = 0;
  // Exactly 18 of the numbers 0 to 36 count as black.
  for (int32_t n = 0; n <= 36; ++n) black += IsBlackNumber(n);
  EXPECT_EQ(black, 18);
}

TEST(RTableTextsTest, RecordedSpinLines) {
  EXPECT_EQ(RecordedSpinLine(311, 7), QStringLiteral("311: <FONT color=\"#FF0000\"><B>7</B></FONT>"));
  EXPECT_EQ(RecordedSpinLine(1, 0), QStringLiteral("1: <FONT color=\"#008000\"><B>0</B></FONT>"));
  EXPECT_EQ(RecordedSpinLine(12, 40), QStringLiteral("12: <FONT color=\"#808080\"><B>40</B></FONT>"));
  EXPECT_EQ(RecordedSpinLine(2000, 26), QStringLiteral("2000: <FONT color=\"#000000\"><B>26</B></FONT>"));
}

TEST(HistoryPickerRulesTest, ScrollLines) {
  struct TCase {
    int32_t Current, Count, Up, Down;
  };
  const TCase cases[] = {
      {-1, 0, -1, -1}, {0, 0, -1, -1}, {0, 1, 0, 0}, {0, 5, 0, 1}, {4, 5, 3, 4}, {2, 5, 1, 3}, {-1, 5, 0, 0},
  };
  for (const TCase &c : cases) {
    EXPECT_EQ(ScrollUpLine(c.Current, c.Count), c.Up) << c.Current << "/" << c.Count;
    EXPECT_EQ(ScrollDownLine(c.Current, c.Count), c.Down) << c.Current << "/" << c.Count;
  }
}

TEST(HistoryPickerRulesTest, WholeLinesHeight) {
  struct TCase {
    int32_t Room, Row, Frame, Height;
  };
  // The height is whole rows plus the frame on both sides. For room 65, row 14 and frame 1: (65 -
  // 2)/14 = 4 rows, and 4 × 14 + 2 = 58. The result is at least one row, and a row height of 0
  // returns the room unchanged.
  const TCase cases[] = {
      {65, 14, 1, 58},                    // 4 lines and a half: 4
      {58, 14, 1, 58},                    // exactly 4
      {57, 14, 1, 44},                    // a pixel short of 4
      {300, 18, 2, 292},                  // 16 lines
      {10, 14, 1, 16},                    // not even one: one, cut by the room
      {0, 14, 0, 14},    {65, 0, 1, 65},  // no line height known yet
  };
  for (const TCase &c : cases)
    EXPECT_EQ(WholeLinesHeight(c.Room, c.Row, c.Frame), c.Height) << c.Room << " " << c.Row << " " << c.Frame;
}

TEST(GridLookTest, StyleTextAndIndexGiveTheLook) {
  struct TCase {
    const char *Text;
    TGridLook Look;
  };
  // Style 0, an empty text and a text with no number all give glVista, while the bare text 5 gives
  // glXP.
  const TCase cases[] = {{"Style 1", glStandard}, {"Style 2", glSoft},
                         {"Style 6", glListView}, {"Style 7", glVista},
                         {"Style 8", glWin7},     {"Style 9", glOffice2007},
                         {"", glVista},           {"Style x", glVista},
                         {"Style 0", glVista},    {"5", glXP}};
  for (const TCase &c : cases) EXPECT_EQ(GridLookFromStyleText(QString::fromUtf8(c.Text)), c.Look) << c.Text;
  for (int32_t i = 0; i < GridLookCount; ++i) EXPECT_EQ(GridLookFromIndex(i), TGridLook(i));
  // Indices outside the range of looks give glVista.
  for (int32_t i : {-100, -1, 9, 12}) EXPECT_EQ(GridLookFromIndex(i), glVista) << i;
}

TEST(SampleForecastTest, CellsMatchTheFixture) {
  // Each fixture line holds the row, column, font size and HTML, separated by tabs, and lines
  // starting with # are skipped.
  QFile file(QStringLiteral(ROVANTA_TEST_DATA "/play/sample_forecast_10.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const TSampleForecast cells = SampleForecastCells(10);
  int checked = 0;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (line.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4) << line.toStdString();
    const int r = fields[0].toInt(), c = fields[1].toInt();
    const TSampleCell &cell = cells.at(size_t(r)).at(size_t(c));
    EXPECT_EQ(cell.FontSize, fields[2].toInt()) << r << "," << c;
    EXPECT_EQ(cell.Html, fields[3]) << r << "," << c;
    ++checked;
  }
  EXPECT_EQ(checked, SampleRows * SampleCols);
}

TEST(SampleForecastTest, FontSizeReachesOnlyTheNumbers) {
  const TSampleForecast small = SampleForecastCells(10);
  const TSampleForecast large = SampleForecastCells(32);
  // The font size reaches only columns 0 to 2 of rows below row 0; row 0 and columns 3 and 4 are
  // the same at both sizes.
  EXPECT_EQ(large[0], small[0]);
  EXPECT_EQ(large[1][0].Html,
            QStringLiteral(
                "<P align=\"center\"><FONT face=\"Arial Black\" size=\"32\" color=\"#000000\">7</FONT></P>"));
  for (size_t r = 1; r < size_t(SampleRows); ++r) {
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(large[r][c].FontSize, 32);
    EXPECT_EQ(large[r][3], small[r][3]);
    EXPECT_EQ(large[r][4], small[r][4]);
  }
  EXPECT_TRUE(large[2][2].Html.isEmpty());
}
