/*
 * Tests a single number cell and the table of 37 cells that holds the numbers 0 to 36. For the
 * cell, they check that its text and background follow the number set into it. They also check
 * that hover turns its text yellow only while it is enabled, and that it keeps its own bold font
 * and white text whatever its parent sets. For the table, they check each direction and cell size:
 * the table's size, the places of six sample cells, and that every cell lies inside the table. The
 * remaining table tests cover when a layout runs, that left clicks reach OnNumberSelect, and that
 * a disabled table is greyed out.
 */
#include <QEnterEvent>
#include <QFontMetrics>
#include <vector>

#include "Number.h"
#include "PlayTestSupport.h"
#include "frameRTable.h"

namespace {

// The cell's text colour at rest, compared against both FontColor and the palette's WindowText.
const QColor White(0xFF, 0xFF, 0xFF);
// The cell's text colour while the mouse is over an enabled cell.
const QColor Yellow(0xFF, 0xFF, 0x00);

// Sends the enter or leave event straight to the cell with sendEvent, so no real cursor has to
// move; the point (2, 2) lies inside a default 20 by 20 cell.
void Hover(QWidget *Cell, bool Enter) {
  if (Enter) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(Cell, &event);
  } else {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(Cell, &event);
  }
}

// The font is the largest whose full height fits the cell's font height.
void ExpectFontFits(const TNumber &Cell) {
  const QFont &font = Cell.font();
  // The fit is checked on a bold font only, since the cell draws its numbers in bold.
  EXPECT_TRUE(font.bold());
  EXPECT_LE(QFontMetrics(font).height(), Cell.FontHeight());
  // One pixel more must no longer fit, so the chosen size is the largest that fits and not just
  // any size that fits.
  QFont larger = font;
  larger.setPixelSize(font.pixelSize() + 1);
  EXPECT_GT(QFontMetrics(larger).height(), Cell.FontHeight());
}

}  // namespace

TEST(NumberTest, TextColourAndHoverFollowTheNumber) {
  TNumber cell;
  EXPECT_EQ(cell.size(), QSize(20, 20));
  EXPECT_EQ(cell.FontHeight(), 16);
  ExpectFontFits(cell);
  EXPECT_EQ(cell.N(), -1);
  // The second ? is escaped so that the pair cannot form a trigraph; a new cell holds -1 and shows
  // two question marks.
  EXPECT_EQ(cell.Html(), QStringLiteral("<P align=\"center\">?\?</P>"));
  EXPECT_EQ(cell.Color(), 0xC0C0C0u);
  EXPECT_EQ(cell.FontColor(), White);

  // One SetN on the same cell, with the text and background expected right after it.
  struct TStep {
    int32_t N;
    const char *Text;
    uint32_t Color;
  };
  // 37 and -5 come after 7 and keep its red.
  const TStep steps[] = {{-1, "??", 0xC0C0C0}, {0, "0", 0x008000},   {7, "7", 0xFF0000},
                         {10, "10", 0x000000}, {7, "7", 0xFF0000},   {37, "37", 0xFF0000},
                         {-5, "??", 0xFF0000}, {-1, "??", 0xC0C0C0}, {36, "36", 0xFF0000}};
  // The steps run in order on one cell, so each one also tests what the step before left behind.
  // -1 brings back a new cell's colour, and 36 after it gets 0xFF0000 with nothing carried over.
  for (const TStep &s : steps) {
    cell.SetN(s.N);
    EXPECT_EQ(cell.N(), s.N);
    // Html is PlainText wrapped in a centred paragraph; streaming s.N names the failing step.
    EXPECT_EQ(cell.Html(), QStringLiteral("<P align=\"center\">%1</P>").arg(QLatin1String(s.Text))) << s.N;
    EXPECT_EQ(cell.PlainText(), QLatin1String(s.Text));
    EXPECT_EQ(cell.Color(), s.Color) << s.N;
    // Hover is checked after every number change, so setting a number must leave the enter and
    // leave handling working, with FontColor and the palette changing together.
    Hover(&cell, true);
    EXPECT_EQ(cell.FontColor(), Yellow) << s.N;
    EXPECT_EQ(cell.palette().color(QPalette::WindowText), Yellow);
    Hover(&cell, false);
    EXPECT_EQ(cell.FontColor(), White) << s.N;
    EXPECT_EQ(cell.palette().color(QPalette::WindowText), White);
  }
  // Leaving always gives white, also when the mouse never entered.
  Hover(&cell, false);
  EXPECT_EQ(cell.FontColor(), White);
  // A disabled cell takes no picks and shows no hover; disabling ends one.
  Hover(&cell, true);
  cell.setEnabled(false);
  EXPECT_EQ(cell.FontColor(), White);
  // A second enter on the disabled cell must not bring the hover colour back.
  Hover(&cell, true);
  EXPECT_EQ(cell.FontColor(), White);
}

// The parent's font and palette are set after the child exists, and Qt passes them on to children
// by default. The cell must still keep its bold font, its pixel size, its family and its white
// text.
TEST(NumberTest, KeepsItsOwnFontAndColours) {
  QWidget parent;
  // Owned by parent, which deletes it.
  auto *cell = new TNumber(&parent);
  cell->SetN(7);
  const QFont before = cell->font();
  QFont other(QStringLiteral("Serif"));
  other.setPixelSize(40);
  other.setBold(false);
  parent.setFont(other);
  QPalette pal = parent.palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  parent.setPalette(pal);
  EXPECT_EQ(cell->font().pixelSize(), before.pixelSize());
  EXPECT_TRUE(cell->font().bold());
  EXPECT_EQ(cell->font().family(), before.family());
  EXPECT_EQ(cell->palette().color(QPalette::WindowText), White);
}

// Every cell takes its size plus one margin, and one more margin closes each row and column. For
// example, horizontal 30 by 15 with margin 3 gives 13*(30+3)+3 = 432 by 3*(15+3)+3 = 57. In every
// case FontHeight is four fifths of the smaller side, rounded: 12 by 40 gives 9.6, which becomes
// 10.
TEST(RTableTest, LayoutsPlaceEveryCell) {
  struct TCase {
    TDirection Direction;
    int32_t W, H, M;
    int32_t RectW, RectH;
    QPoint Pos[6];  // numbers 0, 1, 3, 32, 26, 36
    int32_t FontHeight;
  };
  const TCase cases[] = {
      {dirHorizontal, 20, 20, 0, 260, 60, {{0, 20}, {20, 40}, {20, 0}, {220, 20}, {180, 20}, {240, 0}}, 16},
      {dirVertical, 20, 20, 0, 60, 260, {{20, 0}, {0, 20}, {40, 20}, {20, 220}, {20, 180}, {40, 240}}, 16},
      {dirSquare, 20, 20, 0, 120, 140, {{50, 0}, {0, 20}, {40, 20}, {20, 120}, {20, 100}, {100, 120}}, 16},
      {dirSquare, 21, 20, 0, 126, 140, {{52, 0}, {0, 20}, {42, 20}, {21, 120}, {21, 100}, {105, 120}}, 16},
      {dirWheel, 20, 20, 0, 256, 256, {{118, 0}, {37, 203}, {79, 7}, {138, 2}, {98, 2}, {213, 188}}, 16},
      {dirWheel, 20, 20, 2, 281, 281, {{130, 1}, {41, 224}, {87, 8}, {152, 3}, {109, 3}, {235, 208}}, 16},
      {dirWheel,
       50,
       50,
       20,
       894,
       894,
       {{422, 10}, {137, 720}, {285, 33}, {492, 16}, {352, 16}, {753, 667}},
       40},
      {dirHorizontal, 10, 10, 0, 130, 30, {{0, 10}, {10, 20}, {10, 0}, {110, 10}, {90, 10}, {120, 0}}, 8},
      {dirVertical, 15, 15, 0, 45, 195, {{15, 0}, {0, 15}, {30, 15}, {15, 165}, {15, 135}, {30, 180}}, 12},
      {dirSquare, 25, 25, 0, 150, 175, {{62, 0}, {0, 25}, {50, 25}, {25, 150}, {25, 125}, {125, 150}}, 20},
      {dirHorizontal, 50, 50, 0, 650, 150, {{0, 50}, {50, 100}, {50, 0}, {550, 50}, {450, 50}, {600, 0}}, 40},
      {dirHorizontal, 30, 15, 3, 432, 57, {{3, 21}, {36, 39}, {36, 3}, {366, 21}, {300, 21}, {399, 3}}, 12},
      {dirVertical, 12, 40, 5, 56, 590, {{22, 5}, {5, 50}, {39, 50}, {22, 500}, {22, 410}, {39, 545}}, 10},
      {dirSquare, 33, 18, 7, 247, 182, {{107, 7}, {7, 32}, {87, 32}, {47, 157}, {47, 132}, {207, 157}}, 14},
      // Oblong cells on the wheel: every cell inside the frame, no cell covered.
      {dirWheel,
       50,
       10,
       20,
       894,
       854,
       {{422, 10}, {137, 720}, {285, 33}, {492, 16}, {352, 16}, {753, 667}},
       8},
      {dirWheel, 10, 50, 0, 599, 639, {{294, 0}, {91, 507}, {196, 17}, {344, 4}, {245, 4}, {531, 470}}, 8},
  };
  // Pos holds the places of these numbers, in this order.
  const int32_t numbers[6] = {0, 1, 3, 32, 26, 36};
  for (const TCase &c : cases) {
    // A new table for each case, so the writers always start from the defaults pinned in
    // NewTableIsHorizontal.
    TframeRTable table;
    table.SetCellWidth(c.W);
    table.SetCellHeight(c.H);
    table.SetCellMargins(c.M);
    table.SetDirection(c.Direction);
    // A label for failure messages.
    const std::string name = std::to_string(int(c.Direction)) + " " + std::to_string(c.W) + "x" +
                             std::to_string(c.H) + " m" + std::to_string(c.M);
    EXPECT_EQ(table.RectWidth(), c.RectW) << name;
    EXPECT_EQ(table.RectHeight(), c.RectH) << name;
    // The widget's own size must follow RectWidth and RectHeight.
    EXPECT_EQ(table.size(), QSize(c.RectW, c.RectH)) << name;
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(table.Number(numbers[k])->pos(), c.Pos[k]) << name << " number " << numbers[k];
    for (int32_t n = 0; n <= 36; ++n) {
      const TNumber *cell = table.Number(n);
      ASSERT_EQ(cell->N(), n);
      EXPECT_EQ(cell->size(), QSize(c.W, c.H)) << name;
      EXPECT_EQ(cell->FontHeight(), c.FontHeight) << name;
      // rect() and a child's geometry() share the table's coordinates, so this fails if any cell
      // sticks out. The square cases centre 0 on the top row with rounding down: (126-21)/2 = 52.5
      // gives 52.
      EXPECT_TRUE(table.rect().contains(cell->geometry())) << name << " number " << n;
    }
    // All cells share one size and font height, so one cell stands for all in the fit check.
    ExpectFontFits(*table.Number(17));
  }
}

TEST(RTableTest, NewTableIsHorizontal) {
  TframeRTable table;
  EXPECT_EQ(table.Direction(), dirHorizontal);
  EXPECT_EQ(table.CellWidth(), 20);
  EXPECT_EQ(table.CellHeight(), 20);
  EXPECT_EQ(table.CellMargins(), 0);
  EXPECT_EQ(table.size(), QSize(260, 60));
  EXPECT_EQ(table.Number(2)->pos(), QPoint(20, 20));
  // Construction lays out exactly once.
  EXPECT_EQ(table.LayoutCount(), 1);
}

TEST(RTableTest, WritersLayOutOnlyOnAChange) {
  TframeRTable table;
  // Each writer below is given the value the table already holds, so none may lay out.
  const int32_t start = table.LayoutCount();
  table.SetDirection(dirHorizontal);
  table.SetCellWidth(20);
  table.SetCellHeight(20);
  table.SetCellMargins(0);
  EXPECT_EQ(table.LayoutCount(), start);

  std::vector<QPoint> before;
  for (int32_t n = 0; n <= 36; ++n) before.push_back(table.Number(n)->pos());
  // A real change lays out once and moves every cell.
  table.SetDirection(dirWheel);
  EXPECT_EQ(table.LayoutCount(), start + 1);
  for (int32_t n = 0; n <= 36; ++n) EXPECT_NE(table.Number(n)->pos(), before[size_t(n)]) << n;

  // Direction and three sizes changed: four layouts.
  table.SetDirection(dirSquare);
  table.SetCellWidth(30);
  table.SetCellHeight(25);
  table.SetCellMargins(2);
  EXPECT_EQ(table.LayoutCount(), start + 5);

  // No direction: cells take the new size but stay where they are, and so does
  // the table's size.
  std::vector<QPoint> square;
  for (int32_t n = 0; n <= 36; ++n) square.push_back(table.Number(n)->pos());
  const QSize rect(table.RectWidth(), table.RectHeight());
  // With dirUnkn, the writers still resize the cells but no layout places them.
  table.SetDirection(dirUnkn);
  table.SetCellWidth(40);
  for (int32_t n = 0; n <= 36; ++n) {
    EXPECT_EQ(table.Number(n)->pos(), square[size_t(n)]) << n;
    EXPECT_EQ(table.Number(n)->width(), 40);
  }
  EXPECT_EQ(QSize(table.RectWidth(), table.RectHeight()), rect);
  EXPECT_EQ(table.size(), rect);
}

TEST(RTableTest, ClicksReportTheNumber) {
  TframeRTable table;
  ASSERT_TRUE(ShowAndWait(table));
  std::vector<int32_t> picked;
  table.OnNumberSelect = [&](int32_t N) { picked.push_back(N); };
  // (10, 10) lies inside a default 20 by 20 cell.
  for (int32_t n : {0, 17, 36, 5}) QTest::mouseClick(table.Number(n), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(picked, (std::vector<int32_t>{0, 17, 36, 5}));
  // Every cell shows the pointing hand, since each one is clickable.
  EXPECT_EQ(table.Number(5)->cursor().shape(), Qt::PointingHandCursor);

  // Other buttons pick nothing.
  QTest::mouseClick(table.Number(8), Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(picked.size(), 4u);

  // Without a handler a click does nothing.
  table.OnNumberSelect = nullptr;
  // There is nothing to assert: the click must simply run through with a null handler.
  QTest::mouseClick(table.Number(9), Qt::LeftButton, {}, QPoint(10, 10));

  // A disabled table takes no clicks.
  table.OnNumberSelect = [&](int32_t N) { picked.push_back(N); };
  table.setEnabled(false);
  QTest::mouseClick(table.Number(12), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(picked.size(), 4u);
  table.setEnabled(true);
  QTest::mouseClick(table.Number(12), Qt::LeftButton, {}, QPoint(10, 10));
  // Enabling again lets clicks through.
  EXPECT_EQ(picked.back(), 12);
}

// A disabled table takes no picks, so it must look disabled: every cell greyed
// out as the style greys a disabled control's picture, the numbers' colours
// still told apart, and the colours back once the table is enabled again.
TEST(RTableTest, ADisabledTableIsGreyedOut) {
  TframeRTable table;
  ASSERT_TRUE(ShowAndWait(table));
  // Just inside the cell's border: background, never text.
  const auto background = [&](int32_t N) { return table.Number(N)->grab().toImage().pixelColor(1, 1); };
  // The pixel at (0, 0) is on the border, which is 0x808080 while enabled.
  const auto border = [&](int32_t N) { return table.Number(N)->grab().toImage().pixelColor(0, 0); };
  const struct {
    int32_t N;
    QColor Enabled;
  } cells[] = {{0, QColor(0x00, 0x80, 0x00)}, {1, QColor(0xFF, 0x00, 0x00)}, {2, QColor(0x00, 0x00, 0x00)}};
  for (const auto &c : cells) {
    EXPECT_EQ(background(c.N), c.Enabled) << c.N;
    EXPECT_EQ(border(c.N), QColor(0x80, 0x80, 0x80)) << c.N;
  }

  table.setEnabled(false);
  std::vector<QColor> greyed;
  for (const auto &c : cells) {
    const QColor shown = background(c.N);
    EXPECT_NE(shown, c.Enabled) << c.N;
    // Background, border and text must each match DisabledLook for that cell and its enabled
    // colour.
    EXPECT_EQ(shown, DisabledLook(*table.Number(c.N), c.Enabled)) << c.N;
    // Grey: no colour left (the style's tint of a light grey window at most).
    EXPECT_LE(shown.hsvSaturation(), 16) << c.N << " " << shown.name().toStdString();
    EXPECT_EQ(border(c.N), DisabledLook(*table.Number(c.N), QColor(0x80, 0x80, 0x80))) << c.N;
    EXPECT_EQ(table.Number(c.N)->palette().color(QPalette::Disabled, QPalette::WindowText),
              DisabledLook(*table.Number(c.N), White));
    greyed.push_back(shown);
  }
  // Red and black stay apart, as on any greyed picture.
  EXPECT_NE(greyed[1], greyed[2]);

  table.setEnabled(true);
  // Re-enabling brings every background back exactly.
  for (const auto &c : cells) EXPECT_EQ(background(c.N), c.Enabled) << c.N;
}
