// A play-mode engine driven without widgets from start to the end of the play:
// history from files or typed text, a search, spins given one by one, a
// restart, until no forecast number is left. Everything is read back from the
// grid model and the history list, as the play window would show it.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "EngineTestSupport.h"
#include "GridModelView.h"
#include "HistorySpins.h"
#include "ProgramFolder.h"
#include "ScopedOverride.h"
#include "SettingsFixtures.h"

using namespace Rovcore;

namespace {

const QString AllPlayed = QStringLiteral("All unplayed cell were turn out");

QString HistoryLine(int Number, int Spin) {
  return QStringLiteral("<FONT color=\"#808080\">%1: <B>%2</B></FONT>").arg(Number).arg(Spin);
}

// The number an HTML cell shows, -1 for none.
int CellNumber(const QString &Html) {
  static const QRegularExpression number(QStringLiteral(">(\\d+)</FONT>"));
  const QRegularExpressionMatch m = number.match(Html);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// What the grid shows of one forecast row.
struct TShownRow {
  std::vector<int> Numbers;
  int Count = -1;
};

std::vector<TShownRow> ShownRows(const TForecastGridModel &Grid) {
  std::vector<TShownRow> rows;
  const int32_t m = Grid.ColCount() - 3;
  for (int32_t r = 1; r < Grid.RowCount(); ++r) {
    TShownRow row;
    for (int32_t c = 0; c < m; ++c) {
      const int n = CellNumber(Grid.CellHtml(c, r));
      if (n >= 0) row.Numbers.push_back(n);
    }
    row.Count = CellNumber(Grid.CellHtml(m + 1, r));
    rows.push_back(row);
  }
  return rows;
}

struct TSourceCase {
  const char *Name;
  QString HistFile;
  QString ManualText;
  THistory RealSpins;  // the newest HistSpinsReal spins of the source, oldest first
};

}  // namespace

TEST(ZelkorPlay, HeadlessPlayFromHistoryToTheEnd) {
  const TSourceCase cases[] = {
      {"history files", QStringLiteral("Auto (some last session files)"), QString(), {3, 4, 5, 6, 7}},
      {"typed history",
       QStringLiteral("Manual Enter"),
       QStringLiteral("17 4\r\n33 0 36\r\n"),
       {17, 4, 33, 0, 36}},
  };
  for (const TSourceCase &c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir temp;
    TProgramFolderOverride folder(temp.path());
    ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/history")));
    for (const auto &[name, spins] : {std::pair{"2012_12_31_23_59_59.hrv", QByteArray("\x01\x02\x03\x04")},
                                      std::pair{"2013_01_02_10_00_00.hrv", QByteArray("\x05\x06\x07")}}) {
      QFile file(temp.path() + QStringLiteral("/history/") + QLatin1String(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(spins);
    }
    QString text = c.ManualText;
    const TScopedOverride manual(&SetManualHistoryTextProvider, [text] { return text; });

    TPlaySettings play;
    play.TablesCnt = 100;
    play.HistSpinsVirtual = 6;
    play.HistSpinsReal = 5;
    play.HistFile = c.HistFile;
    play.ForecastTablesCnt = 3;
    play.ForecastCellsCnt = 85;
    TVisualSettings visual;
    visual.FTRowHeight = 20;
    visual.FTForecastFontSize = 12;

    // As the play frame does: the waiting grid, then the engine's first search.
    TGridModelView view;
    view.Grid().SetControlWidth(400);
    view.PrepareGrid();
    TZelkorCalc engine;
    engine.SetMode(mcmPlay);
    engine.SetVisualizator(&view);
    view.SetVisualSettings(visual);
    engine.SetPlaySettings(play);
    SetRandSeed(2013);
    engine.Start();

    ASSERT_TRUE(engine.IsRunning());
    EXPECT_TRUE(view.HPpanelVisible());
    EXPECT_TRUE(view.RouletteTableEnabled());
    // The whole history, newest first, the real spins at the top.
    ASSERT_EQ(view.HistoryLines().size(), 11);
    EXPECT_EQ(view.LastSpin(), 11);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(view.HistoryLines()[k], HistoryLine(11 - k, c.RealSpins[size_t(4 - k)])) << k;
    for (int k = 0; k < 11; ++k)
      EXPECT_EQ(view.HistoryLines()[k], HistoryLine(11 - k, engine.History()[size_t(10 - k)])) << k;

    // Spins one by one, each a number the grid shows: its row loses one cell.
    THistory given;
    int spins = 0;
    bool restarted = false;
    while (view.Grid().CellHtml(0, 0) != AllPlayed) {
      // Every spin plays a forecast cell: the three tables of each search run out.
      ASSERT_LE(spins, 3 + 3 * 37) << "the play must end";
      const std::vector<TShownRow> before = ShownRows(view.Grid());
      ASSERT_EQ(before.size(), 3u);
      size_t row = 0;
      while (before[row].Numbers.empty()) ++row;
      EXPECT_EQ(int(before[row].Numbers.size()), before[row].Count);
      const uint8_t spin = uint8_t(before[row].Numbers.front());
      engine.AddManualSpin(spin);
      given.push_back(spin);
      ++spins;
      if (view.Grid().CellHtml(0, 0) == AllPlayed) break;
      const std::vector<TShownRow> after = ShownRows(view.Grid());
      ASSERT_EQ(after.size(), 3u);
      EXPECT_EQ(after[row].Count, before[row].Count - 1);
      for (size_t r = 0; r < 3; ++r) EXPECT_LE(after[r].Count, before[r].Count);

      // A restart after three spins: a new search over the history with the
      // given spins as its newest, listed again in the picker.
      if (spins == 3 && !restarted) {
        restarted = true;
        engine.Reload();
        ASSERT_TRUE(engine.IsRunning());
        EXPECT_TRUE(engine.IsReloading());
        EXPECT_TRUE(view.HPpanelVisible());
        ASSERT_EQ(view.HistoryLines().size(), 11);
        EXPECT_EQ(view.HistoryLines()[0], HistoryLine(11, given[2]));
        EXPECT_EQ(view.HistoryLines()[1], HistoryLine(10, given[1]));
        EXPECT_EQ(view.HistoryLines()[2], HistoryLine(9, given[0]));
        EXPECT_EQ(view.HistoryLines()[3], HistoryLine(8, c.RealSpins[4]));
        EXPECT_TRUE(engine.ManualSpins().empty());
        given.clear();
      }
    }
    ASSERT_TRUE(restarted);
    EXPECT_EQ(engine.ManualSpins(), given);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(view.RouletteTableEnabled());
    EXPECT_EQ(view.Grid().RowCount(), 2);
    EXPECT_EQ(view.Grid().ColCount(), 1);
    EXPECT_EQ(view.Grid().ColWidth(0), 395);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(engine.UnplayedCount(engine.TableIndex()[size_t(i)]), 0);
  }
}

// While a spin is applied the user gives the next one (the picker's Add runs
// inside a yield): both reach every table, in the order given, and the grid
// shows what giving them one after the other shows.
TEST(ZelkorPlay, ASpinGivenWhileTheLastIsAppliedFollowsIt) {
  const TPlaySettings play = PlaySettingsOf(100, 10, 0, 2, 50);
  TVisualSettings visual;
  visual.FTRowHeight = 20;
  visual.FTForecastFontSize = 12;
  struct TPlay {
    TGridModelView View;
    TZelkorCalc Engine;
  };
  auto begin = [&](TPlay &P) {
    P.Engine.SetMode(mcmPlay);
    P.Engine.SetVisualizator(&P.View);
    P.View.SetVisualSettings(visual);
    P.Engine.SetPlaySettings(play);
    SetRandSeed(77);
    P.Engine.Start();
    ASSERT_TRUE(P.Engine.IsRunning());
  };
  TPlay nested, serial;
  begin(nested);
  TYieldPlan plan;
  plan.Actions[40] = [&] { nested.Engine.AddManualSpin(30); };
  {
    TYieldPlanScope scope(plan);
    nested.Engine.AddManualSpin(12);
  }
  EXPECT_EQ(plan.Calls, 200);  // each spin once per table
  EXPECT_EQ(nested.Engine.ManualSpins(), THistory({12, 30}));
  EXPECT_EQ(nested.Engine.SpinsCnt(), 12);

  begin(serial);
  serial.Engine.AddManualSpin(12);
  serial.Engine.AddManualSpin(30);
  const TForecastGridModel &a = nested.View.Grid();
  const TForecastGridModel &b = serial.View.Grid();
  ASSERT_EQ(a.RowCount(), b.RowCount());
  ASSERT_EQ(a.ColCount(), b.ColCount());
  for (int32_t r = 0; r < a.RowCount(); ++r)
    for (int32_t c = 0; c < a.ColCount(); ++c) EXPECT_EQ(a.CellHtml(c, r), b.CellHtml(c, r)) << c << "," << r;
  const std::vector<TShownRow> rows = ShownRows(a);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].Numbers.empty());
}
