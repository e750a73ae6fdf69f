/*
 * Drives a shown history-picker frame with mouse clicks and direct calls, then checks the recorded
 * lines, the spin callback, the running spin number and the list selection. A pick on the table
 * sets SelNumber. Add, or AddSpin, writes a coloured line on top of the list, calls OnNewSpin,
 * raises LastSpin by one and sets the selection back to -1. The fixture records each OnNewSpin
 * value in FSpins, so a test that swaps the handler must push to FSpins itself. Further tests
 * cover handlers that re-enter the picker, the scroll buttons, right-clicks, the layout and the
 * row height.
 */
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <vector>

#include "Number.h"
#include "PlayTestSupport.h"
#include "WindowControls.h"
#include "frameHistoryPicker.h"
#include "frameRTable.h"
#include "lstHist.h"

namespace {

// Template for lines added with AddHistoryLine: the first argument is the running number and the
// second the number shown. The whole line is grey, unlike a Recorded line, so the two kinds are
// easy to tell apart in the asserts.
const QString Grey = QStringLiteral("<FONT color=\"#808080\">%1: <B>%2</B></FONT>");

// Expected text of a recorded spin, with the running number outside the colour. For example,
// Recorded(311, "FF0000", 7) gives 311: <FONT color="#FF0000"><B>7</B></FONT>, the text
// RecordedSpinLine(311, 7) is checked to give in the logic tests.
QString Recorded(int Running, const char *Color, int N) {
  return QStringLiteral("%1: <FONT color=\"#%2\"><B>%3</B></FONT>")
      .arg(Running)
      .arg(QLatin1String(Color))
      .arg(N);
}

// Clicks five pixels inside the table cell for N, so the pick goes through the table's own mouse
// handling, as a user's would.
void Pick(TframeHistoryPicker &Picker, int32_t N) {
  QTest::mouseClick(Control<TframeRTable>(Picker, "frameRTable1")->Number(N), Qt::LeftButton, {},
                    QPoint(5, 5));
}

void PressAdd(TframeHistoryPicker &Picker) {
  QTest::mouseClick(Control<QPushButton>(Picker, "btnAddHist"), Qt::LeftButton);
}

// Indices of the selected lines in ascending order; it is empty for an empty list or when nothing
// is selected.
std::vector<int> SelectedLines(const TlstHist &List) {
  std::vector<int> rows;
  for (int i = 0; i < List.Count(); ++i)
    if (List.Selected(i)) rows.push_back(i);
  return rows;
}

class HistoryPickerTest : public ::testing::Test {
 protected:
  // The frame is shown and waited for before any click, so clicks land on laid-out widgets; the
  // ASSERT ends the test if showing fails.
  void SetUp() override {
    FPicker.resize(400, 140);
    ASSERT_TRUE(ShowAndWait(FPicker));
    FPicker.OnNewSpin = [this](uint8_t N) { FSpins.push_back(N); };
  }
  TlstHist &List() { return *FPicker.lstHistory(); }

  TframeHistoryPicker FPicker;
  std::vector<int> FSpins;
};

}  // namespace

TEST_F(HistoryPickerTest, PickAndAddRecordAColouredLine) {
  EXPECT_EQ(FPicker.LastSpin(), 0);
  EXPECT_EQ(FPicker.SelNumber()->N(), -1);
  Pick(FPicker, 7);
  EXPECT_EQ(FPicker.SelNumber()->N(), 7);
  EXPECT_EQ(FPicker.SelNumber()->PlainText(), QStringLiteral("7"));
  EXPECT_EQ(FPicker.SelNumber()->Color(), 0xFF0000u);

  // With a running number of 310, the next recorded spin must be numbered 311.
  FPicker.SetLastSpin(310);
  PressAdd(FPicker);
  EXPECT_EQ(List().Lines(), QStringList{Recorded(311, "FF0000", 7)});
  EXPECT_EQ(FSpins, std::vector<int>{7});
  EXPECT_EQ(FPicker.LastSpin(), 311);
  EXPECT_EQ(FPicker.SelNumber()->N(), -1);
  // After Add the cell goes back to the grey that NumberCellColor gives for -1.
  EXPECT_EQ(FPicker.SelNumber()->Color(), 0xC0C0C0u);
  // The new top line becomes the current item without being selected.
  EXPECT_EQ(List().ItemIndex(), 0);
  EXPECT_TRUE(SelectedLines(List()).empty());
}

TEST_F(HistoryPickerTest, EdgeCases) {
  struct TCase {
    const char *Name;
    std::vector<int> Picks;  // -2: press Add; -3: AddSpin(40); -4: AddSpin(0)
    QStringList Lines;
    std::vector<int> Spins;
    int32_t LastSpin;
  };
  // Each case starts from an empty list, LastSpin 0 and no spins, and the lines are listed newest
  // first. An Add with no pick records nothing, a second pick replaces the first, and a second Add
  // finds no pick left.
  const TCase cases[] = {
      {"add without a pick", {-2}, {}, {}, 0},
      {"two picks, one spin: the last", {5, 12, -2}, {Recorded(1, "FF0000", 12)}, {12}, 1},
      {"add twice after one pick", {32, -2, -2}, {Recorded(1, "FF0000", 32)}, {32}, 1},
      {"zero is green", {-4}, {Recorded(1, "008000", 0)}, {0}, 1},
      {"no roulette number is grey", {-3}, {Recorded(1, "808080", 40)}, {40}, 1},
      {"newest on top",
       {1, -2, 2, -2, 0, -2},
       {Recorded(3, "008000", 0), Recorded(2, "000000", 2), Recorded(1, "FF0000", 1)},
       {1, 2, 0},
       3},
  };
  for (const TCase &c : cases) {
    List().Clear();
    FPicker.SetLastSpin(0);
    FSpins.clear();
    // Negative codes stand for actions; any other value is a table number to click.
    for (int p : c.Picks) {
      if (p == -2)
        PressAdd(FPicker);
      else if (p == -3)
        FPicker.AddSpin(40);
      else if (p == -4)
        FPicker.AddSpin(0);
      else
        Pick(FPicker, p);
    }
    EXPECT_EQ(List().Lines(), c.Lines) << c.Name;
    EXPECT_EQ(FSpins, c.Spins) << c.Name;
    EXPECT_EQ(FPicker.LastSpin(), c.LastSpin) << c.Name;
    // Every case ends with no number selected, including after direct AddSpin calls.
    EXPECT_EQ(FPicker.SelNumber()->N(), -1) << c.Name;
  }
}

// The handler pumps events while the engine applies the spin: a second Add
// then finds the cell empty, and a pick made meanwhile stays for the next Add.
TEST_F(HistoryPickerTest, AddInsideTheHandlerRecordsOneSpinAndKeepsANewPick) {
  // depth lets only the outermost handler call act; nested calls only record N, so the recursion
  // stops after one level.
  int depth = 0;
  FPicker.OnNewSpin = [&](uint8_t N) {
    FSpins.push_back(N);
    if (depth++ > 0) return;
    PressAdd(FPicker);
    Pick(FPicker, 9);
  };
  Pick(FPicker, 7);
  PressAdd(FPicker);
  // The inner Add records nothing, so only 7 is recorded, and the 9 picked inside the handler
  // survives the outer Add's reset.
  EXPECT_EQ(FSpins, std::vector<int>{7});
  EXPECT_EQ(List().Lines(), QStringList{Recorded(1, "FF0000", 7)});
  EXPECT_EQ(FPicker.SelNumber()->N(), 9);
  PressAdd(FPicker);
  EXPECT_EQ(FSpins, (std::vector<int>{7, 9}));
  // The next outer Add records the kept 9 as spin 2, on top.
  EXPECT_EQ(List().Line(0), Recorded(2, "FF0000", 9));
}

TEST_F(HistoryPickerTest, AddSpinEnteredAgainFromTheHandler) {
  int depth = 0;
  FPicker.OnNewSpin = [&](uint8_t N) {
    FSpins.push_back(N);
    // Only the first call adds two spins from inside the handler; the nested calls are recorded
    // after it, in call order.
    if (depth++ == 0) {
      FPicker.AddSpin(5);
      FPicker.AddSpin(26);
    }
  };
  FPicker.SetLastSpin(10);
  FPicker.AddSpin(7);
  // Starting from LastSpin 10, the spins are numbered 11 (7), 12 (5) and 13 (26), with the newest
  // on top.
  EXPECT_EQ(FSpins, (std::vector<int>{7, 5, 26}));
  EXPECT_EQ(List().Lines(),
            (QStringList{Recorded(13, "000000", 26), Recorded(12, "FF0000", 5), Recorded(11, "FF0000", 7)}));
  EXPECT_EQ(List().ItemIndex(), 0);
  EXPECT_EQ(FPicker.LastSpin(), 13);
}

TEST_F(HistoryPickerTest, SelectionMovesWithItsLines) {
  for (int k = 3; k >= 1; --k) FPicker.AddHistoryLine(Grey.arg(k).arg(k));
  List().SelectOnly(1);
  FPicker.AddSpin(4);
  // AddSpin inserts on top, so the selected line moves from 1 to 2 and its selection goes with it.
  EXPECT_EQ(SelectedLines(List()), std::vector<int>{2});
  EXPECT_EQ(List().Line(2), Grey.arg(2).arg(2));
  EXPECT_EQ(List().ItemIndex(), 0);
}

TEST_F(HistoryPickerTest, ScrollButtons) {
  // An empty list: nothing to select.
  QTest::mouseClick(Control<QPushButton>(FPicker, "btnScrollUp"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(FPicker, "bsSkinButton1"), Qt::LeftButton);
  EXPECT_EQ(List().ItemIndex(), -1);
  EXPECT_TRUE(SelectedLines(List()).empty());

  // Five grey lines, 5 down to 1.
  for (int k = 5; k >= 1; --k) FPicker.AddHistoryLine(Grey.arg(k).arg(k));
  struct TStep {
    QPushButton *Button;
    int Line;
  };
  const TStep steps[] = {{Control<QPushButton>(FPicker, "bsSkinButton1"), 0},
                         {Control<QPushButton>(FPicker, "btnScrollUp"), 0},
                         {Control<QPushButton>(FPicker, "bsSkinButton1"), 1},
                         {Control<QPushButton>(FPicker, "bsSkinButton1"), 2},
                         {Control<QPushButton>(FPicker, "bsSkinButton1"), 3},
                         {Control<QPushButton>(FPicker, "bsSkinButton1"), 4},
                         {Control<QPushButton>(FPicker, "bsSkinButton1"), 4},
                         {Control<QPushButton>(FPicker, "btnScrollUp"), 3}};
  for (const TStep &s : steps) {
    QTest::mouseClick(s.Button, Qt::LeftButton);
    EXPECT_EQ(List().ItemIndex(), s.Line);
    EXPECT_EQ(SelectedLines(List()), std::vector<int>{s.Line});
  }

  // After a selection of several lines made with the mouse, either button leaves
  // exactly one.
  for (QPushButton *button :
       {Control<QPushButton>(FPicker, "btnScrollUp"), Control<QPushButton>(FPicker, "bsSkinButton1")}) {
    const QRect first = List().visualRect(List().model()->index(0, 0));
    const QRect third = List().visualRect(List().model()->index(2, 0));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ShiftModifier, third.center());
    ASSERT_EQ(SelectedLines(List()), (std::vector<int>{0, 1, 2}));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(SelectedLines(List()).size(), 1u);
  }
}

// The spin menu acts on the lines the user selected: a right-click on another
// line opens it without changing the selection.
TEST_F(HistoryPickerTest, RightClickKeepsTheSelection) {
  for (int k = 5; k >= 1; --k) FPicker.AddHistoryLine(Grey.arg(k).arg(k));
  // Centre of a row in viewport coordinates, where the mouse events are sent.
  const auto centre = [&](int Row) { return List().visualRect(List().model()->index(Row, 0)).center(); };
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, centre(0));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1));
  ASSERT_EQ(SelectedLines(List()), (std::vector<int>{0, 1}));
  QTest::mouseClick(List().viewport(), Qt::RightButton, {}, centre(3));
  EXPECT_EQ(SelectedLines(List()), (std::vector<int>{0, 1}));
  // The left button still selects as before.
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, centre(3));
  EXPECT_EQ(SelectedLines(List()), std::vector<int>{3});
}

TEST_F(HistoryPickerTest, NoVerticalScrollBarAndNewLinesScrollIntoView) {
  // Five hundred lines far overflow the 140-pixel frame, so a shown scroll bar would be visible
  // here.
  for (int k = 500; k >= 1; --k) FPicker.AddHistoryLine(Grey.arg(k).arg(k % 37));
  QCoreApplication::processEvents();
  EXPECT_EQ(List().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(List().verticalScrollBar()->isVisible());
  EXPECT_EQ(List().selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(List().uniformItemSizes());

  // Scrolling to the bottom moves row 0 out of view; the new spin, added on top, must bring it
  // back into view.
  List().scrollToBottom();
  FPicker.SetLastSpin(500);
  FPicker.AddSpin(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(List().Count(), 501);
  EXPECT_TRUE(List().viewport()->rect().intersects(List().visualRect(List().model()->index(0, 0))));
  EXPECT_FALSE(List().verticalScrollBar()->isVisible());
}

TEST_F(HistoryPickerTest, ServesTheEnginesPlayView) {
  // AddHistoryLine appends in call order, AddSpin puts a line on top numbered LastSpin plus one,
  // and ClearHistoryList empties the list.
  FPicker.AddHistoryLine(Grey.arg(2).arg(17));
  FPicker.AddHistoryLine(Grey.arg(1).arg(0));
  EXPECT_EQ(List().Lines(), (QStringList{Grey.arg(2).arg(17), Grey.arg(1).arg(0)}));
  FPicker.SetLastSpin(2);
  FPicker.AddSpin(36);
  EXPECT_EQ(List().Line(0), Recorded(3, "FF0000", 36));
  FPicker.ClearHistoryList();
  EXPECT_EQ(List().Count(), 0);

  FPicker.DisableRouletteTable();
  EXPECT_FALSE(Control<TframeRTable>(FPicker, "frameRTable1")->isEnabled());
  // With the table disabled, the click does not pick, so SelNumber stays at -1.
  Pick(FPicker, 4);
  EXPECT_EQ(FPicker.SelNumber()->N(), -1);
}

TEST_F(HistoryPickerTest, LayoutLeavesTheTableItsRoom) {
  const QRect add = Control<QPushButton>(FPicker, "btnAddHist")->geometry();
  EXPECT_EQ(Control<QWidget>(FPicker, "panTop")->height(), TframeHistoryPicker::TopHeight);
  EXPECT_EQ(FPicker.SelNumber()->parentWidget(), Control<QWidget>(FPicker, "panTop"));
  // SelNumber sits 10 pixels to the right of the Add button and 2 pixels below the top of panTop.
  EXPECT_EQ(FPicker.SelNumber()->pos(), QPoint(add.x() + add.width() + 10, 2));
  EXPECT_EQ(FPicker.SelNumber()->size(), QSize(20, 20));
  EXPECT_EQ(FPicker.SelNumber()->FontHeight(), 16);
  EXPECT_EQ(Control<QWidget>(FPicker, "pnlLeft")->width(), TframeHistoryPicker::LeftWidth);
  const QRect list = FPicker.lstHistory()->geometry();
  EXPECT_EQ(list.left(), 3);
  // QRect::right is inclusive, so width minus right minus one is the gap on the right; the list
  // keeps 3 pixels on each side.
  EXPECT_EQ(Control<QWidget>(FPicker, "pnlLeft")->width() - list.right() - 1, 3);
  EXPECT_EQ(list.top(), 0);

  // The play window gives the picker 55 pixels of height and 102 of width more
  // than the table: all of it shows.
  struct TCase {
    int32_t Direction, W, H, M;
  };
  for (const TCase &c :
       {TCase{0, 20, 20, 0}, TCase{3, 20, 20, 0}, TCase{1, 50, 50, 20}, TCase{2, 10, 10, 0}}) {
    TframeRTable *table = Control<TframeRTable>(FPicker, "frameRTable1");
    table->SetDirection(DirectionFromIndex(c.Direction, table->Direction()));
    table->SetCellWidth(c.W);
    table->SetCellHeight(c.H);
    table->SetCellMargins(c.M);
    FPicker.resize(table->RectWidth() + 102, table->RectHeight() + 55);
    QCoreApplication::processEvents();
    EXPECT_TRUE(table->parentWidget()->rect().contains(table->geometry())) << c.Direction;
    EXPECT_TRUE(FPicker.rect().contains(table->mapTo(&FPicker, table->rect().bottomRight())));
  }
}

// Whole lines also from an empty list: the line height is known before the
// first line comes, and is that of the lines.
TEST_F(HistoryPickerTest, AnEmptyListKnowsItsLineHeight) {
  // The row height read from the empty list must equal the height of a real row once one exists,
  // and must not change.
  const int32_t empty = List().RowHeight();
  FPicker.AddSpin(7);
  EXPECT_EQ(empty, List().sizeHintForRow(0));
  EXPECT_EQ(List().RowHeight(), empty);
  FPicker.resize(400, 300);
  QCoreApplication::processEvents();
  const int viewport = List().viewport()->height();
  EXPECT_GT(viewport, 10 * empty);
  // The viewport height is a whole number of rows, so no line is cut, and at 300 pixels more than
  // ten rows fit.
  EXPECT_EQ(viewport % empty, 0) << viewport << " " << empty;
}
