#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>

#include "ForecastGrid.h"
#include "ForecastGridModel.h"
#include "GridFill.h"
#include "GridModelView.h"
#include "PlayTestSupport.h"

namespace {

class ForecastGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FGrid.resize(300, 200);
    ASSERT_TRUE(ShowAndWait(FGrid));
    FGrid.SetGridModel(&FModel);
  }
  void Redraw(const std::vector<TGridFillRow> &Rows, int RowHeight = 28, int FontSize = 10) {
    FillForecastGrid(FModel, Rows, RowHeight, FontSize);
    QCoreApplication::processEvents();
  }

  TForecastGridModel FModel;
  TForecastGrid FGrid;
};

}  // namespace

TEST_F(ForecastGridTest, ItemModelStaysConsistentThroughRedraws) {
  QAbstractItemModelTester tester(FGrid.ItemModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  Redraw(ForecastRows(5, 3));
  EXPECT_EQ(FGrid.ItemModel()->rowCount(), 5);
  EXPECT_EQ(FGrid.ItemModel()->columnCount(), 6);
  Redraw(ForecastRows(20, 7), 15, 32);
  Redraw(ForecastRows(1, 0));
  // The waiting grid of a search: one column, no fixed row.
  FModel.Clear();
  FModel.SetRowCount(3);
  FModel.SetColCount(1);
  FModel.SetFixedRows(0);
  FModel.SetCellHtml(0, 0, QStringLiteral("Waiting for the forecast..."));
  QCoreApplication::processEvents();
  EXPECT_EQ(FGrid.ItemModel()->rowCount(), 3);
  EXPECT_FALSE(FGrid.horizontalHeader()->isVisible());
  Redraw(ForecastRows(100, 37));
  EXPECT_EQ(FGrid.ItemModel()->rowCount(), 100);
}

TEST_F(ForecastGridTest, CellsShowTheModelsTextsSizesAndCentring) {
  Redraw({{{0, 8, 36}, 3, 124}, {{9}, 1, 7}});
  const QAbstractItemModel *items = FGrid.ItemModel();
  EXPECT_EQ(items->data(items->index(0, 1)).toString(),
            QStringLiteral(
                "<P align=\"center\"><FONT face=\"Arial Black\" size=\"10\" color=\"#000000\">8</FONT></P>"));
  EXPECT_EQ(items->data(items->index(0, 1), Qt::FontRole).value<QFont>().pointSize(), 10);
  EXPECT_EQ(items->data(items->index(1, 4), Qt::FontRole).value<QFont>().pointSize(), 8);
  EXPECT_FALSE(items->data(items->index(1, 1), Qt::FontRole).isValid());
  EXPECT_EQ(items->data(items->index(1, 2)).toString(), QString());
  EXPECT_EQ(items->data(items->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
  EXPECT_EQ(items->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Frc"));
  EXPECT_EQ(items->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
  EXPECT_EQ(items->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Cnt"));
  EXPECT_EQ(items->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Dur"));
  // Widths and heights from the model: square number cells, 28 for the counts.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(FGrid.columnWidth(c), 28);
  EXPECT_EQ(FGrid.horizontalHeader()->height(), 20);
  EXPECT_EQ(FGrid.rowHeight(0), 28);
  // The next search starts from the one-column waiting grid, so no width is remembered.
  FModel.SetColCount(1);
  Redraw({{{0, 8, 36}, 3, 124}}, 15, 32);
  EXPECT_EQ(FGrid.columnWidth(0), 15);
  EXPECT_EQ(FGrid.rowHeight(0), 15);
  EXPECT_EQ(FGrid.columnWidth(4), 28);
  EXPECT_EQ(FGrid.horizontalHeader()->height(), 20);
}

TEST_F(ForecastGridTest, OneResetPerRedraw) {
  QSignalSpy resets(FGrid.ItemModel(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(FGrid.ItemModel(), &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(FGrid.ItemModel(), &QAbstractItemModel::dataChanged);
  const int32_t before = FGrid.ResetCount();
  Redraw(ForecastRows(100, 37));
  EXPECT_EQ(FGrid.ResetCount(), before + 1);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  // A change of the grid's own (current row, width) starts no reset.
  FGrid.resize(320, 200);
  FGrid.setCurrentIndex(FGrid.ItemModel()->index(3, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(resets.count(), 1);
}

TEST_F(ForecastGridTest, FixedRowStaysInViewWhileScrolling) {
  Redraw(ForecastRows(100, 12));
  FGrid.verticalScrollBar()->setValue(FGrid.verticalScrollBar()->maximum());
  FGrid.horizontalScrollBar()->setValue(FGrid.horizontalScrollBar()->maximum());
  QCoreApplication::processEvents();
  ASSERT_GT(FGrid.verticalScrollBar()->value(), 0);
  const QHeaderView *heading = FGrid.horizontalHeader();
  EXPECT_TRUE(heading->isVisible());
  EXPECT_EQ(heading->mapTo(&FGrid, QPoint(0, 0)).y(), FGrid.frameWidth());
  EXPECT_EQ(heading->height(), 20);
  EXPECT_EQ(FGrid.viewport()->mapTo(&FGrid, QPoint(0, 0)).y(), FGrid.frameWidth() + 20);
  // The heading scrolls sideways with the columns.
  EXPECT_EQ(heading->offset(), FGrid.horizontalScrollBar()->value());
  // A redraw keeps the place the user scrolled to.
  const int place = FGrid.verticalScrollBar()->value();
  Redraw(ForecastRows(100, 12));
  EXPECT_EQ(FGrid.verticalScrollBar()->value(), place);
}

TEST_F(ForecastGridTest, RowOfHeightZeroIsHidden) {
  std::vector<TGridFillRow> rows = ForecastRows(5, 4);
  rows[2].Hidden = true;
  Redraw(rows);
  EXPECT_TRUE(FGrid.isRowHidden(2));
  EXPECT_FALSE(FGrid.isRowHidden(1));
  EXPECT_FALSE(FGrid.isRowHidden(3));
  EXPECT_EQ(FGrid.rowViewportPosition(3) - FGrid.rowViewportPosition(1), 28);
  // Shown again by the next redraw.
  rows[2].Hidden = false;
  Redraw(rows);
  EXPECT_FALSE(FGrid.isRowHidden(2));
  EXPECT_EQ(FGrid.rowHeight(2), 28);
}

TEST_F(ForecastGridTest, DraggedWidthSurvivesTheNextRedraw) {
  Redraw(ForecastRows(5, 4));
  QHeaderView *heading = FGrid.horizontalHeader();
  // Drag the right border of column 1 by 12 pixels.
  const int border = heading->sectionViewportPosition(1) + heading->sectionSize(1) - 1;
  QTest::mousePress(heading->viewport(), Qt::LeftButton, {}, QPoint(border, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(border + 12, 10),
                   heading->viewport()->mapToGlobal(QPointF(border + 12, 10)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(heading->viewport(), &move);
  QTest::mouseRelease(heading->viewport(), Qt::LeftButton, {}, QPoint(border + 12, 10));
  EXPECT_EQ(FGrid.columnWidth(1), 40);
  EXPECT_EQ(FModel.ColWidth(1), 40);
  // The count column, set from code between two redraws, too.
  heading->resizeSection(5, 50);
  EXPECT_EQ(FModel.ColWidth(5), 50);
  Redraw(ForecastRows(5, 4));
  EXPECT_EQ(FGrid.columnWidth(1), 40);
  EXPECT_EQ(FGrid.columnWidth(0), 28);
  EXPECT_EQ(FGrid.columnWidth(5), 50);
}

TEST_F(ForecastGridTest, FeedsCurrentRowAndWidthToTheModel) {
  Redraw(ForecastRows(5, 4));
  FGrid.resize(333, 200);
  EXPECT_EQ(FModel.ControlWidth(), 333);
  QTest::mouseClick(FGrid.viewport(), Qt::LeftButton, {},
                    FGrid.visualRect(FGrid.ItemModel()->index(2, 1)).center());
  EXPECT_EQ(FModel.CurrentRow(), 3);
  Redraw(ForecastRows(5, 4));
  EXPECT_EQ(FGrid.currentIndex().row(), 2);
  EXPECT_EQ(FModel.CurrentRow(), 3);
}

// The waiting texts span the whole grid: when its width becomes known only as it
// shows (the play window's first showing), their column widens with it.
TEST_F(ForecastGridTest, WaitingColumnFollowsTheGridsWidth) {
  TGridModelView view;
  TForecastGrid grid;
  grid.SetGridModel(&view.Grid());
  view.PrepareGrid();  // before the grid knows its width
  grid.resize(420, 300);
  ASSERT_TRUE(ShowAndWait(grid));
  EXPECT_EQ(view.Grid().ColWidth(0), 415);
  grid.resize(500, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Grid().ColWidth(0), 495);
  // Messages, not rows to pick: none looks selected.
  EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(ForecastGridTest, LooksByIndex) {
  struct TCase {
    int32_t Index;
    TGridLook Look;
  };
  for (const TCase &c : {TCase{0, glStandard}, TCase{8, glOffice2007}, TCase{6, glVista}, TCase{-1, glVista},
                         TCase{9, glVista}, TCase{3, glTMS}}) {
    FGrid.SetLookIndex(c.Index);
    EXPECT_EQ(FGrid.Look(), c.Look) << c.Index;
    EXPECT_EQ(FGrid.palette().color(QPalette::Highlight), GridLookColors(c.Look).Selection);
  }
  // Nine presets, each of its own.
  for (int a = 0; a < GridLookCount; ++a)
    for (int b = a + 1; b < GridLookCount; ++b) {
      const TGridLookColors &x = GridLookColors(TGridLook(a));
      const TGridLookColors &y = GridLookColors(TGridLook(b));
      EXPECT_FALSE(x.FixedTop == y.FixedTop && x.FixedBottom == y.FixedBottom && x.Selection == y.Selection &&
                   x.Line == y.Line)
          << a << " " << b;
    }
}

// As in a string grid, the heading is never the current row, and a grid that
// shrank moves the current row onto its last row.
TEST_F(ForecastGridTest, CurrentRowStaysBelowTheHeading) {
  Redraw(ForecastRows(5, 4));
  EXPECT_EQ(FModel.CurrentRow(), 1);
  EXPECT_EQ(FGrid.currentIndex().row(), 0);
  FGrid.setCurrentIndex(FGrid.ItemModel()->index(4, 0));
  EXPECT_EQ(FModel.CurrentRow(), 5);
  Redraw(ForecastRows(3, 4));
  EXPECT_EQ(FModel.CurrentRow(), 3);
  EXPECT_EQ(FGrid.currentIndex().row(), 2);
}
