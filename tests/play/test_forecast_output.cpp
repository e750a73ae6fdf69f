// What the engine makes of its ranked tables and play mode's presenter draws: the
// masks of test mode, the forecast grid and the history list of play mode, and
// the grid's popup commands.

#include "EngineTestSupport.h"
#include "GridModelView.h"
#include "SettingsFixtures.h"

using namespace Rovcore;

namespace {

// The exact texts of the grid and the history list.
QString NumberCell(int Size, int N) {
  return QStringLiteral(
             "<P align=\"center\"><FONT face=\"Arial Black\" size=\"%1\" color=\"#000000\">%2</FONT></P>")
      .arg(Size)
      .arg(N);
}
QString FigureCell(int Value) {
  return QStringLiteral("<P align=\"right\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">%1</FONT></P>")
      .arg(Value);
}
const QString AllPlayed = QStringLiteral("All unplayed cell were turn out");
const QString PlayOver = QStringLiteral(
    "<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">The play is over. You can close "
    "this "
    "window</FONT></P>");

// An engine whose ranked tables are set by hand: ten tables, the forecast
// tables ranked 4, 7, 2, ... so that rows follow the ranking, not table numbers.
class ForecastOutput : public ::testing::Test {
 protected:
  void SetUpEngine(TZelkorCalcMode Mode, int32_t Forecast, int32_t RowHeight = 15, int32_t FontSize = 32) {
    TPlaySettings s;
    s.TablesCnt = 10;
    s.ForecastTablesCnt = Forecast;
    s.HistSpinsVirtual = 5;
    s.HistSpinsReal = 5;
    TVisualSettings v;
    v.FTRowHeight = RowHeight;
    v.FTForecastFontSize = FontSize;
    engine.SetMode(Mode);
    engine.SetVisualizator(&view);
    engine.SetPlaySettings(s);
    view.SetVisualSettings(v);
    SetSourceSpins(engine, {});
    view.Grid().SetControlWidth(300);
    Probe(engine).Prepare();
    SetRandSeed(1);
    Probe(engine).ResetTables();
    std::vector<int32_t> &ranking = Probe(engine).TableIndex();
    std::swap(ranking[0], ranking[4]);
    std::swap(ranking[1], ranking[7]);
    engine.SetIsRunning(true);
  }
  int32_t Ranked(int32_t I) const { return engine.TableIndex()[size_t(I)]; }
  const TForecastGridModel &Grid() const { return view.Grid(); }

  std::vector<int32_t> ColWidths() const {
    std::vector<int32_t> w;
    for (int32_t c = 0; c < Grid().ColCount(); ++c) w.push_back(Grid().ColWidth(c));
    return w;
  }
  std::vector<int32_t> RowHeights() const {
    std::vector<int32_t> h;
    for (int32_t r = 0; r < Grid().RowCount(); ++r) h.push_back(Grid().RowHeight(r));
    return h;
  }

  TZelkorCalc engine{OneThread};
  TGridModelView view;
};

}  // namespace

TEST_F(ForecastOutput, MasksHoldEachForecastTableBitByBit) {
  SetUpEngine(mcmTest, 2);
  Probe(engine).SetTableForecast(Ranked(0), {0, 8, 36});
  Probe(engine).SetTableForecast(Ranked(1), {});
  Probe(engine).BuildForecast();
  ASSERT_EQ(engine.Forecast().size(), 2);
  EXPECT_EQ(engine.Forecast()[0].Bytes, (std::array<uint8_t, 5>{0x01, 0x01, 0x00, 0x00, 0x10}));
  EXPECT_EQ(engine.Forecast()[1].Bytes, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(engine.ForecastCount(), 3);
}

// Rows of 5, 3 and 0 numbers: m = 5 and 8 columns; with FTRowHeight 15 the
// number cells are 15 pixels square whatever their font size (32).
TEST_F(ForecastOutput, GridLayoutOfRowsWithFiveThreeAndNoNumbers) {
  SetUpEngine(mcmPlay, 3);
  Probe(engine).SetTableForecast(Ranked(0), {36, 1, 20, 5, 9}, 4);
  Probe(engine).SetTableForecast(Ranked(1), {3, 0, 2}, 0);
  Probe(engine).SetTableForecast(Ranked(2), {}, 12);
  Probe(engine).ReportForecast();

  ASSERT_EQ(Grid().RowCount(), 4);
  ASSERT_EQ(Grid().ColCount(), 8);
  EXPECT_EQ(Grid().FixedRows(), 1);
  EXPECT_EQ(Grid().DefaultColWidth(), 15);
  EXPECT_EQ(Grid().DefaultRowHeight(), 15);
  EXPECT_EQ(ColWidths(), std::vector<int32_t>({15, 15, 15, 15, 15, 15, 28, 28}));
  EXPECT_EQ(RowHeights(), std::vector<int32_t>({20, 15, 15, 15}));

  const QString F = QStringLiteral("Frc");
  const QString heading[8] = {F, F, F, F, F, {}, QStringLiteral("Cnt"), QStringLiteral("Dur")};
  const std::vector<int> numbers[3] = {{1, 5, 9, 20, 36}, {0, 2, 3}, {}};
  const int counts[3] = {5, 3, 0};
  const int durations[3] = {4, 0, 12};
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(Grid().CellHtml(c, 0), heading[c]) << c;
    EXPECT_EQ(Grid().CellFontSize(c, 0), 0) << c;
  }
  for (int32_t r = 1; r <= 3; ++r) {
    const std::vector<int> &row = numbers[r - 1];
    for (int32_t c = 0; c < 5; ++c) {
      const bool filled = size_t(c) < row.size();
      EXPECT_EQ(Grid().CellHtml(c, r), filled ? NumberCell(32, row[size_t(c)]) : QString()) << c << "," << r;
      EXPECT_EQ(Grid().CellFontSize(c, r), filled ? 32 : 0) << c << "," << r;
    }
    EXPECT_EQ(Grid().CellHtml(5, r), QString());
    EXPECT_EQ(Grid().CellHtml(6, r), FigureCell(counts[r - 1]));
    EXPECT_EQ(Grid().CellFontSize(6, r), 8);
    EXPECT_EQ(Grid().CellHtml(7, r), FigureCell(durations[r - 1]));
    EXPECT_EQ(Grid().CellFontSize(7, r), 8);
  }
  EXPECT_TRUE(engine.IsRunning());
  EXPECT_TRUE(view.RouletteTableEnabled());
}

// A hidden row keeps its numbers at height 0, stays hidden through redraws, and
// its numbers alone keep the play going; showing all brings it back.
TEST_F(ForecastOutput, HiddenRowsKeepTheirNumbersAndThePlay) {
  SetUpEngine(mcmPlay, 3);
  Probe(engine).SetTableForecast(Ranked(0), {4});
  Probe(engine).SetTableForecast(Ranked(1), {3, 0, 2});
  Probe(engine).SetTableForecast(Ranked(2), {7, 8});
  Probe(engine).ReportForecast();
  view.Grid().SetCurrentRow(2);
  view.ClickHideTable();
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>({false, true, false}));
  EXPECT_EQ(RowHeights(), std::vector<int32_t>({20, 15, 0, 15}));
  EXPECT_EQ(Grid().CellHtml(2, 2), NumberCell(32, 3));

  // Only the hidden row has numbers left: not the end.
  Probe(engine).SetTableForecast(Ranked(0), {});
  Probe(engine).SetTableForecast(Ranked(2), {});
  Probe(engine).ReportForecast();
  EXPECT_EQ(Grid().ColCount(), 6);
  EXPECT_EQ(Grid().CellHtml(0, 2), NumberCell(32, 0));
  EXPECT_EQ(RowHeights(), std::vector<int32_t>({20, 15, 0, 15}));
  EXPECT_TRUE(engine.IsRunning());

  view.ClickShowTables();
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>(3, false));
  EXPECT_EQ(RowHeights(), std::vector<int32_t>({20, 15, 15, 15}));
}

// The heading row, or a current row beyond the forecast rows, hides nothing (a
// row number that would index past the hidden-row list).
TEST_F(ForecastOutput, HideActsOnlyOnForecastRows) {
  SetUpEngine(mcmPlay, 3);
  Probe(engine).SetTableForecast(Ranked(0), {4});
  Probe(engine).ReportForecast();
  // Such a click changes nothing, not even the grid.
  view.Grid().SetCellHtml(0, 0, QStringLiteral("untouched"));
  for (int32_t row : {0, -1, 4, 9}) {
    view.Grid().SetCurrentRow(row);
    view.ClickHideTable();
    EXPECT_EQ(engine.HiddenTables(), std::vector<bool>(3, false)) << row;
    EXPECT_EQ(Grid().CellHtml(0, 0), QStringLiteral("untouched")) << row;
  }
  view.Grid().SetCurrentRow(3);
  view.ClickHideTable();
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>({false, false, true}));
}

// The spin that plays the last unplayed cell of the last forecast table with
// numbers ends the play: the grid's end state, the engine stopped, the picker's
// table disabled; a later spin applies nothing and shows the end state again.
TEST_F(ForecastOutput, TheLastCellPlayedEndsThePlay) {
  SetUpEngine(mcmPlay, 3);
  Probe(engine).SetTableForecast(Ranked(0), {});
  Probe(engine).SetTableForecast(Ranked(1), {17});
  Probe(engine).SetTableForecast(Ranked(2), {});
  Probe(engine).ReportForecast();
  // The end state's note stays visible even when its row was that of a hidden table.
  view.Grid().SetCurrentRow(1);
  view.ClickHideTable();
  ASSERT_TRUE(engine.IsRunning());

  engine.AddManualSpin(17);
  EXPECT_EQ(engine.SpinsCnt(), 1);
  EXPECT_EQ(engine.UnplayedCount(Ranked(1)), 0);
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Grid().ColCount(), 1);
  EXPECT_EQ(Grid().ColWidth(0), 295);
  EXPECT_EQ(Grid().RowHeight(1), 15);
  EXPECT_EQ(Grid().CellHtml(0, 0), AllPlayed);
  EXPECT_EQ(Grid().CellHtml(0, 1), PlayOver);
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_FALSE(untZelkorCalc::RunningFlag());
  EXPECT_FALSE(view.RouletteTableEnabled());

  engine.AddManualSpin(5);
  EXPECT_EQ(engine.SpinsCnt(), 1);
  EXPECT_EQ(engine.ManualSpins(), THistory({17, 5}));
  EXPECT_EQ(Grid().CellHtml(0, 0), AllPlayed);
  EXPECT_EQ(Grid().ColCount(), 1);
}

// Column widths that the user changed survive the next redraw; when the widest
// row loses a number, the number columns keep theirs and the last three columns
// take the last three widths.
TEST_F(ForecastOutput, ChangedColumnWidthsAreKept) {
  SetUpEngine(mcmPlay, 2);
  Probe(engine).SetTableForecast(Ranked(0), {1, 2, 3, 4, 5});
  Probe(engine).SetTableForecast(Ranked(1), {6});
  Probe(engine).ReportForecast();
  ASSERT_EQ(Grid().ColCount(), 8);
  view.Grid().SetColWidth(0, 40);
  view.Grid().SetColWidth(3, 33);
  view.Grid().SetColWidth(4, 44);
  view.Grid().SetColWidth(5, 9);
  view.Grid().SetColWidth(6, 50);
  view.Grid().SetColWidth(7, 60);
  Probe(engine).ReportForecast();
  EXPECT_EQ(ColWidths(), std::vector<int32_t>({40, 15, 15, 33, 44, 9, 50, 60}));

  Probe(engine).SetTableForecast(Ranked(0), {1, 2, 3, 4});
  Probe(engine).ReportForecast();
  EXPECT_EQ(ColWidths(), std::vector<int32_t>({40, 15, 15, 33, 9, 50, 60}));

  // The waiting grid of a restart has one column: nothing is remembered from it.
  view.PrepareGrid();
  Probe(engine).ReportForecast();
  EXPECT_EQ(ColWidths(), std::vector<int32_t>({15, 15, 15, 15, 15, 28, 28}));
}

TEST_F(ForecastOutput, HistoryListIsGreyNewestFirst) {
  SetUpEngine(mcmPlay, 1);
  Probe(engine).SetHistory({5, 0, 36}, 1);
  view.AddHistoryLine(QStringLiteral("kept"));
  Probe(engine).ReportHistory();
  EXPECT_EQ(view.HistoryLines(), QStringList({QStringLiteral("kept"),
                                              QStringLiteral("<FONT color=\"#808080\">3: <B>36</B></FONT>"),
                                              QStringLiteral("<FONT color=\"#808080\">2: <B>0</B></FONT>"),
                                              QStringLiteral("<FONT color=\"#808080\">1: <B>5</B></FONT>")}));
  EXPECT_EQ(view.LastSpin(), 3);
}

// A progress report goes into the third line of the waiting grid.
TEST(GridModelView, ProgressGoesIntoTheWaitingGrid) {
  TGridModelView view;
  view.Grid().SetControlWidth(200);
  view.PrepareGrid();
  view.ShowProgress(22, 3);
  EXPECT_EQ(
      view.Grid().CellHtml(0, 2),
      QStringLiteral("<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">Waiting time 22 "
                     "minutes, 3 arrays of tables generated</FONT></P>"));
  EXPECT_EQ(view.Grid().CellHtml(0, 0), QStringLiteral("Waiting for the forecast..."));
}

// A restart's waiting state: the waiting grid, an empty history list, the
// picker's panel hidden.
TEST(GridModelView, WaitingStateEmptiesTheListAndHidesThePanel) {
  TGridModelView view;
  view.Grid().SetControlWidth(200);
  view.FillHistoryList({5, 0});
  view.ShowHPpanel();
  view.ShowWaiting();
  EXPECT_EQ(view.HistoryLines(), QStringList());
  EXPECT_FALSE(view.HPpanelVisible());
  EXPECT_EQ(view.Grid().CellHtml(0, 0), QStringLiteral("Waiting for the forecast..."));
  EXPECT_EQ(view.Grid().ColWidth(0), 195);
}

// The waiting grid that the view shows before a search.
TEST(GridModelView, PrepareGridShowsTheWaitingTexts) {
  TGridModelView view;
  view.Grid().SetControlWidth(200);
  view.Grid().SetColCount(6);
  view.Grid().SetCellHtml(4, 0, QStringLiteral("old"));
  view.PrepareGrid();
  const TForecastGridModel &g = view.Grid();
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_EQ(g.ColWidth(0), 195);
  EXPECT_EQ(g.CellHtml(0, 0), QStringLiteral("Waiting for the forecast..."));
  EXPECT_EQ(g.CellHtml(0, 1),
            QStringLiteral(
                "<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">It may take a long "
                "time, depending on the settings</FONT></P>"));
  EXPECT_EQ(
      g.CellHtml(0, 2),
      QStringLiteral("<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">Waiting time 0 "
                     "minutes, 0 arrays of tables generated</FONT></P>"));
  view.Grid().SetColCount(6);
  EXPECT_EQ(g.CellHtml(4, 0), QString());  // dropped when the grid shrank
}

// A restart after the user hid forecast tables: the waiting texts stand in rows
// that the forecast had hidden or made its heading, and must all show plainly.
TEST(GridModelView, PrepareGridAfterAForecastShowsEveryWaitingLine) {
  TGridModelView view;
  TForecastGridModel &g = view.Grid();
  g.SetRowCount(6);
  g.SetDefaultRowHeight(28);
  g.SetFixedRows(1);
  g.SetRowHeight(0, 20);
  g.SetRowHeight(1, 0);
  g.SetRowHeight(2, 0);
  view.PrepareGrid();
  EXPECT_EQ(g.FixedRows(), 0);
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(g.RowHeight(r), 28) << r;
}

// The grid model behaves like the string grid the layout was made for.
TEST(ForecastGridModel, SizesAndCells) {
  TForecastGridModel g;
  int changes = 0;
  g.SetChangeHandler([&] { ++changes; });
  g.SetColCount(3);
  g.SetRowCount(2);
  g.SetColWidth(1, 50);
  g.SetRowHeight(1, 0);
  g.SetDefaultColWidth(30);  // every column takes it
  EXPECT_EQ(g.ColWidth(1), 30);
  g.SetColCount(4);  // a new column takes the default
  EXPECT_EQ(g.ColWidth(3), 30);
  g.SetDefaultRowHeight(12);
  EXPECT_EQ(g.RowHeight(1), 12);
  g.SetRowCount(3);
  EXPECT_EQ(g.RowHeight(2), 12);

  g.SetCellHtml(3, 2, QStringLiteral("x"));
  g.SetCellFontSize(3, 2, 9);
  g.SetCellHtml(1, 1, QStringLiteral("y"));
  EXPECT_EQ(g.CellHtml(3, 2), QStringLiteral("x"));
  EXPECT_EQ(g.CellFontSize(3, 2), 9);
  // Outside the grid: ignored, read as empty.
  g.SetCellHtml(4, 0, QStringLiteral("z"));
  g.SetColWidth(7, 99);
  g.SetRowHeight(-1, 99);
  EXPECT_EQ(g.CellHtml(4, 0), QString());
  EXPECT_EQ(g.ColWidth(7), 0);
  // Shrinking keeps the cells inside both shapes and drops the rest.
  g.SetColCount(2);
  g.SetColCount(4);
  EXPECT_EQ(g.CellHtml(1, 1), QStringLiteral("y"));
  EXPECT_EQ(g.CellHtml(3, 2), QString());
  EXPECT_EQ(g.CellFontSize(3, 2), 0);
  g.SetCellHtml(0, 2, QStringLiteral("w"));
  g.SetRowCount(2);
  g.SetRowCount(3);
  EXPECT_EQ(g.CellHtml(1, 1), QStringLiteral("y"));
  EXPECT_EQ(g.CellHtml(0, 2), QString());
  // Clearing empties the cells and keeps the shape.
  g.Clear();
  EXPECT_EQ(g.CellHtml(1, 1), QString());
  EXPECT_EQ(g.ColCount(), 4);
  // At least one row and one column.
  g.SetRowCount(0);
  g.SetColCount(-3);
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_GT(changes, 10);
}

// The popup commands bound at the start of a search draw nothing while it runs:
// the waiting grid stays, and the ranking being built is never shown.
TEST(ForecastOutputDuringSearch, PopupCommandsDrawNothing) {
  const TPlaySettings s = PlaySettingsOf(100, 10, 0, 2, 50);
  TZelkorCalc engine(OneThread);
  TGridModelView view;
  view.PrepareGrid();
  engine.SetMode(mcmPlay);
  engine.SetVisualizator(&view);
  engine.SetPlaySettings(s);
  QString during;
  TYieldPlan plan;
  plan.Actions[5] = [&] {
    view.Grid().SetCurrentRow(1);
    view.ClickHideTable();
    view.ClickShowTables();
  };
  plan.Actions[6] = [&] { during = view.Grid().CellHtml(0, 0); };
  {
    TYieldPlanScope scope(plan);
    SetRandSeed(4);
    engine.Start();
  }
  EXPECT_EQ(during, QStringLiteral("Waiting for the forecast..."));
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>(2, false));
  EXPECT_EQ(view.Grid().CellHtml(0, 0), QStringLiteral("Frc"));  // the forecast, once found
}
