/*
 * Checks that the settings previews follow their controls. A fixture builds the visual-settings
 * controls in a shown window and hands them to TSettingsPreviews together with the two panels it
 * draws into. Each test then changes a control through its own setter and reads the result back
 * from the picker table, the forecast grid and the grid's model, so the previews are reached only
 * through the controls' change notifications. A last test drives the same previews through the
 * main window's set operation and its public redraws.
 */
#include <QComboBox>
#include <QFile>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

#include "ForecastGrid.h"
#include "ForecastGridModel.h"
#include "NumEdit.h"
#include "RadioGroup.h"
#include "SettingsPreviews.h"
#include "SettingsRecords.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "frameRTable.h"
#include "frmMain.h"

namespace {

// The visual-settings controls as the main window builds them: the preview panel
// 70 pixels high above its settings, the grid panel 222 wide.
class PreviewsTest : public ::testing::Test {
 protected:
  // The split sizes need the splitter's real height, so they are applied only after
  // qWaitForWindowExposed has returned; before that the splitter has no settled height to divide.
  void SetUp() override {
    auto *layout = new QVBoxLayout(&FWindow);
    FSplit = new QSplitter(Qt::Vertical);
    layout->addWidget(FSplit);
    FHPPanel = new QFrame;
    FHPPanel->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(FHPPanel);
    FSplit->addWidget(FHPPanel);
    auto *settings = new QWidget;
    FSplit->addWidget(settings);
    FFTPanel = new QFrame(&FWindow);
    FFTPanel->setFixedWidth(222);
    new QVBoxLayout(FFTPanel);
    layout->addWidget(FFTPanel);
    FDirection = new TRadioGroup(QStringLiteral("Direction"),
                                 {QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                  QStringLiteral("Square"), QStringLiteral("Wheel")},
                                 settings);
    FDirection->SetItemIndex(0);
    // Each TNumEdit gets a lower limit, an upper limit and a start value; the limits match
    // FieldRange for the matching fields, and the start values 20, 20, 0, 10, 28 with style index
    // 6 equal TVisualSettings' defaults.
    FCellWidth = new TNumEdit(10, 50, 20, settings);
    FCellHeight = new TNumEdit(10, 50, 20, settings);
    FMargins = new TNumEdit(0, 20, 0, settings);
    FStyle = new QComboBox(settings);
    // Nine items, indices 0 to 8, the same span as the FTStyle field's limit.
    for (int i = 1; i <= 9; ++i) FStyle->addItem(QStringLiteral("Style %1").arg(i));
    FStyle->setCurrentIndex(6);
    FFontSize = new TNumEdit(6, 32, 10, settings);
    FRowHeight = new TNumEdit(15, 70, 28, settings);
    // FPreviews is declared after FWindow, so it is destroyed first and never outlives the
    // controls and panels passed to it here.
    FPreviews = std::make_unique<TSettingsPreviews>(
        TSettingsPreviews::TControls{FHPPanel, FDirection, FCellWidth, FCellHeight, FMargins, FFTPanel,
                                     FStyle, FFontSize, FRowHeight},
        nullptr);
    FWindow.resize(600, 700);
    FWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    // The sizes must add up to the splitter's height less its handle, or QSplitter scales them;
    // this way the top panel gets exactly 70 pixels and the settings widget the rest.
    FSplit->setSizes({70, FSplit->height() - FSplit->handleWidth() - 70});
  }
  TframeRTable &Table() { return *FPreviews->HPFrame(); }
  TForecastGrid &Grid() { return *FPreviews->ForecastGrid(); }
  // Reached through the grid, so it is the same model the grid displays.
  TForecastGridModel &Model() { return *Grid().GridModel(); }

  QWidget FWindow;
  QSplitter *FSplit;
  QFrame *FHPPanel;
  QFrame *FFTPanel;
  TRadioGroup *FDirection;
  TNumEdit *FCellWidth, *FCellHeight, *FMargins, *FFontSize, *FRowHeight;
  QComboBox *FStyle;
  std::unique_ptr<TSettingsPreviews> FPreviews;
};

// One cell's html and font size; the defaulted equality lets two whole snapshots be compared with
// a single EXPECT_EQ.
struct TCellState {
  QString Html;
  int32_t FontSize;
  bool operator==(const TCellState &) const = default;
};

// Snapshots every cell row by row; the model's accessors take the column first and the row second.
std::vector<TCellState> Cells(const TForecastGridModel &Model) {
  std::vector<TCellState> cells;
  for (int r = 0; r < Model.RowCount(); ++r)
    for (int c = 0; c < Model.ColCount(); ++c)
      cells.push_back({Model.CellHtml(c, r), Model.CellFontSize(c, r)});
  return cells;
}

}  // namespace

TEST_F(PreviewsTest, StartsWithTheControlsDefaults) {
  EXPECT_EQ(Table().Direction(), dirHorizontal);
  // 260 by 60 is the table's size for the horizontal direction with 20 by 20 cells and no margins.
  EXPECT_EQ(Table().size(), QSize(260, 60));
  EXPECT_FALSE(Table().OnNumberSelect);
  EXPECT_EQ(Grid().Look(), glVista);
  // 5 columns by 6 rows, the first row fixed: the 30 cells that SampleTextsAndFontSizes reads.
  EXPECT_EQ(Model().ColCount(), 5);
  EXPECT_EQ(Model().RowCount(), 6);
  EXPECT_EQ(Model().FixedRows(), 1);
  // Column 0 starts at 28, the row-height control's start value; the header height stays 20
  // independently.
  EXPECT_EQ(Grid().columnWidth(0), 28);
  EXPECT_EQ(Grid().horizontalHeader()->height(), 20);
  EXPECT_FALSE(Grid().VerticalLines());
  EXPECT_EQ(Grid().editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(Grid().font().family(), QStringLiteral("Arial Black"));
  EXPECT_EQ(Grid().font().pixelSize(), 13);
  EXPECT_TRUE(Grid().font().bold());
  EXPECT_EQ(Grid().FixedFont().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(Grid().FixedFont().pixelSize(), 11);
  EXPECT_TRUE(Grid().FixedFont().bold());
}

TEST_F(PreviewsTest, SampleTextsAndFontSizes) {
  // Redrawn first so the model holds the sample before it is compared.
  FPreviews->RedrawForecastTable();
  // Each non-comment line is tab-separated: row, column, expected font size, expected html; lines
  // starting with # are skipped.
  QFile file(QStringLiteral(ROVANTA_TEST_DATA "/play/sample_forecast_10.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  int checked = 0;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (line.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = line.split(QLatin1Char('\t'));
    const int r = f[0].toInt(), c = f[1].toInt();
    EXPECT_EQ(Model().CellHtml(c, r), f[3]) << r << "," << c;
    EXPECT_EQ(Model().CellFontSize(c, r), f[2].toInt()) << r << "," << c;
    ++checked;
  }
  // 30 = 5 columns × 6 rows, so every cell of the model is checked once.
  EXPECT_EQ(checked, 30);
}

TEST_F(PreviewsTest, StyleTextGivesTheLook) {
  // A tenth item whose text names none of the nine styles.
  FStyle->addItem(QStringLiteral("Style x"));
  struct TCase {
    int Index;
    TGridLook Look;
  };
  // Index 9, the added item, and -1, no selection, both give the same look as the start index 6,
  // so a text that names no style falls back to that look.
  for (const TCase &c : {TCase{0, glStandard}, TCase{8, glOffice2007}, TCase{-1, glVista}, TCase{9, glVista},
                         TCase{4, glXP}, TCase{6, glVista}}) {
    FStyle->setCurrentIndex(c.Index);
    EXPECT_EQ(Grid().Look(), c.Look) << c.Index;
  }
}

TEST_F(PreviewsTest, FontSizeAndRowHeight) {
  FFontSize->SetValue(32);
  FRowHeight->SetValue(15);
  // With font 32 and row height 15, the first three columns shrink to the row height while columns
  // 3 and 4 keep 28 and the header stays 20 high.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Grid().columnWidth(c), 15);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Grid().rowHeight(r), 15);
  EXPECT_EQ(Grid().horizontalHeader()->height(), 20);
  EXPECT_EQ(Grid().columnWidth(3), 28);
  EXPECT_EQ(Grid().columnWidth(4), 28);
  const QAbstractItemModel *items = Grid().ItemModel();
  // The font role carries the font-size value 32 in column 0 but 8 in column 3, so the size
  // applies to the first columns only; the html carries it as a size attribute.
  EXPECT_EQ(items->data(items->index(0, 0), Qt::FontRole).value<QFont>().pointSize(), 32);
  EXPECT_EQ(items->data(items->index(0, 3), Qt::FontRole).value<QFont>().pointSize(), 8);
  EXPECT_TRUE(Model().CellHtml(0, 1).contains(QStringLiteral("size=\"32\"")));

  // Only the row height changed: the whole sample again, the same cells.
  const std::vector<TCellState> before = Cells(Model());
  // ResetCount rising by exactly one shows a single full rebuild; the unchanged snapshot shows the
  // rebuild gives the same cells, while column 0 and the rows follow the new height 40.
  const int32_t resets = Grid().ResetCount();
  FRowHeight->SetValue(40);
  EXPECT_EQ(Grid().ResetCount(), resets + 1);
  EXPECT_EQ(Cells(Model()), before);
  EXPECT_EQ(Grid().columnWidth(0), 40);
  EXPECT_EQ(Grid().rowHeight(4), 40);
  EXPECT_EQ(Grid().columnWidth(3), 28);
}

TEST_F(PreviewsTest, HistoryPickerPreviewFollowsTheControls) {
  FCellWidth->SetValue(30);
  FCellHeight->SetValue(25);
  FMargins->SetValue(2);
  FDirection->SetItemIndex(2);
  EXPECT_EQ(Table().Direction(), dirSquare);
  EXPECT_EQ(Table().CellWidth(), 30);
  EXPECT_EQ(Table().CellHeight(), 25);
  EXPECT_EQ(Table().CellMargins(), 2);
  // Square direction: 6 cells and 7 margins across, 7 cells and 8 margins down, so 6*30+7*2 = 194
  // wide and 7*25+8*2 = 191 high.
  EXPECT_EQ(Table().size(), QSize(6 * 30 + 7 * 2, 7 * 25 + 8 * 2));

  // Nothing selected: sizes still apply, the direction stays.
  FDirection->SetItemIndex(-1);
  FCellWidth->SetValue(20);
  EXPECT_EQ(Table().Direction(), dirSquare);
  EXPECT_EQ(Table().CellWidth(), 20);
  // With no direction selected the table keeps dirSquare, yet the new width still applies:
  // 6*20+7*2 = 134 wide.
  EXPECT_EQ(Table().size(), QSize(6 * 20 + 7 * 2, 7 * 25 + 8 * 2));
}

TEST_F(PreviewsTest, LargeWheelIsCutOffByThePanel) {
  const int panelHeight = FHPPanel->height();
  // Asserted, not expected, because the rest of the test measures against this height.
  ASSERT_EQ(panelHeight, 70);
  FCellWidth->SetValue(50);
  FCellHeight->SetValue(50);
  FMargins->SetValue(20);
  FDirection->SetItemIndex(3);
  // Lets pending layout and resize events run before any size is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Table().Direction(), dirWheel);
  // Cells of 50 with margins of 20 make the wheel table 894 square, far larger than the panel; the
  // panel keeps its height and only a strip of the table, no taller than the panel but not empty,
  // is visible.
  EXPECT_EQ(Table().size(), QSize(894, 894));
  EXPECT_EQ(FHPPanel->height(), panelHeight);
  const QRect shown = Table().visibleRegion().boundingRect();
  EXPECT_LE(shown.height(), panelHeight);
  EXPECT_GT(shown.height(), 0);
}

// The main window's own pages: the set operation reaches both previews through the
// change events, and both redraws are public.
TEST(MainWindowPreviewsTest, SettingsSetByCodeReachThePreviews) {
  // The real main window; its previews must sit inside the panels named pnlHPPreview and
  // pnlFTPreview.
  TfrmMain window;
  TSettingsPreviews *previews = window.Previews();
  ASSERT_NE(previews, nullptr);
  EXPECT_TRUE(Control<QWidget>(window, "pnlHPPreview")->isAncestorOf(previews->HPFrame()));
  EXPECT_TRUE(Control<QWidget>(window, "pnlFTPreview")->isAncestorOf(previews->ForecastGrid()));
  EXPECT_EQ(previews->HPFrame()->Direction(), dirHorizontal);

  // Each value differs from its default, so each check shows the set operation reached the
  // preview: direction 3 is the wheel, style 8 another look, font size 20 appears in the html and
  // row height 40 in column 0's width and row 0's height.
  TVisualSettings vs;
  vs.HPDirection = 3;
  vs.HPCellWidth = 30;
  vs.HPCellHeight = 25;
  vs.HPCellMargins = 2;
  vs.FTStyle = 8;
  vs.FTForecastFontSize = 20;
  vs.FTRowHeight = 40;
  window.SetVisualSettins(vs);
  const TframeRTable &table = *previews->HPFrame();
  EXPECT_EQ(table.Direction(), dirWheel);
  EXPECT_EQ(QSize(table.CellWidth(), table.CellHeight()), QSize(30, 25));
  EXPECT_EQ(table.CellMargins(), 2);
  TForecastGrid &grid = *previews->ForecastGrid();
  EXPECT_EQ(grid.Look(), glOffice2007);
  EXPECT_EQ(grid.columnWidth(0), 40);
  EXPECT_EQ(grid.rowHeight(0), 40);
  EXPECT_TRUE(grid.GridModel()->CellHtml(0, 1).contains(QStringLiteral("size=\"20\"")));

  // The redraws run again whenever asked, with the same result.
  const int32_t layouts = table.LayoutCount();
  window.RedrawHistoryPicker();
  window.RedrawForecastTable();
  EXPECT_EQ(table.LayoutCount(), layouts);
  EXPECT_EQ(grid.Look(), glOffice2007);
}
