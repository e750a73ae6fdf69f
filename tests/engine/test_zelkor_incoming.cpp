// How the engine gets its history and the spins given after a search: the
// default history source, and the calls that arrive inside a yield while a spin
// is being applied, which wait for the current call and then run in order.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "EngineTestSupport.h"
#include "HistorySpins.h"
#include "ProgramFolder.h"
#include "ScopedOverride.h"

using namespace Rovcore;

namespace {

const std::vector<uint8_t> &Source = SourceSpins;

// 150 tables: more than one block of positions, so that the yields fall before,
// inside and after a block's border; searches that succeed in a few attempts.
TPlaySettings QueueSettings() {
  TPlaySettings s;
  s.TablesCnt = 150;
  s.HistSpinsVirtual = 3;
  s.HistSpinsReal = 4;
  s.Protection = 0;
  s.AdditionalProtect = true;
  s.ForecastTablesCnt = 2;
  s.ForecastCellsCnt = 60;
  s.Sorting = 0;
  return s;
}

void WriteSpins(const QString &Path, const std::vector<uint8_t> &Spins) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char *>(Spins.data()), qint64(Spins.size()));
}

// Restores the manual-history provider that was in effect.
class TManualTextScope {
 public:
  explicit TManualTextScope(QString Text)
      : FOverride(&SetManualHistoryTextProvider, [Text = std::move(Text)] { return Text; }) {}

 private:
  const TScopedOverride FOverride;
};

}  // namespace

// Without an injected source the first search reads the history files or the
// manual text; a source short of HistSpinsReal grows the virtual part.
TEST(ZelkorHistory, TheDefaultSourceFillsTheRealPart) {
  struct Case {
    const char *Source;
    bool Files;
    int32_t Virtual, Real;
    int32_t RealStart;
    THistory RealPart;
  };
  const Case cases[] = {
      {"Auto (some last session files)", true, 3, 5, 3, {3, 4, 5, 6, 7}},
      {"Auto (some last session files)", true, 310, 10, 313, {1, 2, 3, 4, 5, 6, 7}},
      {"Auto (one last session file)", true, 3, 5, 5, {5, 6, 7}},
      {"2012_12_31_23_59_59.hrv", true, 6, 4, 6, {1, 2, 3, 4}},
      {"2012_12_31_23_59_59.hrv", true, 6, 2, 6, {3, 4}},
      {"", true, 6, 4, 10, {}},
      {"Auto (some last session files)", false, 6, 4, 10, {}},  // no history folder
      {"Manual Enter", false, 310, 10, 316, {1, 23, 36, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Source);
    QTemporaryDir temp;
    TProgramFolderOverride folder(temp.path());
    if (c.Files) {
      ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/history")));
      WriteSpins(temp.path() + QStringLiteral("/history/2012_12_31_23_59_59.hrv"), {1, 2, 3, 4});
      WriteSpins(temp.path() + QStringLiteral("/history/2013_01_02_10_00_00.hrv"), {5, 6, 7});
    }
    TManualTextScope manual(QStringLiteral("123 x36\r\n0 99"));
    TZelkorCalc engine(OneThread);
    TPlaySettings s = QueueSettings();
    s.HistSpinsVirtual = c.Virtual;
    s.HistSpinsReal = c.Real;
    s.HistFile = QString::fromUtf8(c.Source);
    engine.SetPlaySettings(s);
    engine.SetMode(mcmTest);
    Probe(engine).Prepare();
    EXPECT_EQ(int32_t(engine.History().size()), c.Virtual + c.Real);
    EXPECT_EQ(engine.HistRealStartIndx(), c.RealStart);
    EXPECT_EQ(THistory(engine.History().begin() + c.RealStart, engine.History().end()), c.RealPart);
  }
}

namespace {

// One call that arrives inside a yield: a spin, a restart, a search, or a stop.
struct TArrival {
  int64_t At;  // the yield, counted from the first of the spin 9's application
  char Kind;   // 'S' spin, 'R' Reload, 'B' Start, 'X' stop
  uint8_t Spin = 0;
};

struct TQueueCase {
  const char *Name;
  std::vector<TArrival> Arrivals;
  THistory Manual;  // FManualSpins at the end
  bool Reloading;
  int32_t Posts;  // notifications posted after the first search's
};

}  // namespace

// A spin, a restart or a search asked for while spin 9 is still being applied
// (a yield hook injects the call at a chosen table) is carried out after spin 9
// has reached every table: the fast engine ends exactly where the plain engine
// doing the calls one after the other ends.
TEST(ZelkorQueue, CallsArrivingInsideAYieldRunInOrderAfterTheCurrentSpin) {
  // Spin 9's application takes yields 1 to 150; a queued spin's the next 150.
  const TQueueCase cases[] = {
      {"spin at the first table", {{1, 'S', 21}}, {9, 21}, false, 2},
      {"spin at a block's last table", {{64, 'S', 21}}, {9, 21}, false, 2},
      {"spin at a block's first table", {{65, 'S', 21}}, {9, 21}, false, 2},
      {"spin at the last table", {{150, 'S', 21}}, {9, 21}, false, 2},
      {"two spins", {{3, 'S', 21}, {4, 'S', 0}}, {9, 21, 0}, false, 3},
      {"a spin inside the queued spin", {{10, 'S', 21}, {200, 'S', 5}}, {9, 21, 5}, false, 3},
      {"restart", {{70, 'R'}}, {}, true, 2},
      {"restart, then spin", {{10, 'R'}, {20, 'S', 21}}, {21}, true, 3},
      {"spin, then restart", {{10, 'S', 21}, {20, 'R'}}, {}, true, 3},
      {"spin during the queued restart's search", {{10, 'R'}, {200, 'S', 21}}, {21}, true, 3},
      {"restart during the queued restart's search", {{10, 'R'}, {200, 'R'}}, {}, true, 2},
      {"search", {{30, 'B'}}, {9}, false, 2},
      {"restart, then stop", {{10, 'R'}, {20, 'X'}}, {9}, false, 1},
      {"spin, then stop", {{10, 'S', 21}, {20, 'X'}}, {9, 21}, false, 2},
  };
  const TPlaySettings settings = QueueSettings();
  for (const TQueueCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, settings, Source);
    TPlainZelkor plain;
    plain.Init(settings, Source);
    ASSERT_TRUE(SearchLikeTheOracle(engine, plain, 5));
    ASSERT_EQ(view.Posts, 1);
    const uint32_t afterSearch = RandSeed();

    TYieldPlan enginePlan;
    for (const TArrival &a : c.Arrivals) {
      enginePlan.Actions[a.At] = [&engine, a] {
        if (a.Kind == 'S') engine.AddManualSpin(a.Spin);
        if (a.Kind == 'R') engine.Reload();
        if (a.Kind == 'B') engine.Start();
        if (a.Kind == 'X') engine.SetIsRunning(false);
      };
    }
    {
      TYieldPlanScope scope(enginePlan);
      engine.AddManualSpin(9);
    }
    const uint32_t engineSeed = RandSeed();

    SetRandSeed(afterSearch);
    TQueuedOracle oracle(plain, Source);
    TYieldPlan plainPlan;
    for (const TArrival &a : c.Arrivals)
      plainPlan.Actions[a.At] = [&oracle, a] { oracle.Arrive(a.Kind, a.Spin); };
    {
      TYieldPlanScope scope(plainPlan);
      plain.Running = true;
      oracle.Spin(9);
      oracle.Drain();
    }

    EXPECT_EQ(enginePlan.Calls, plainPlan.Calls);
    EXPECT_EQ(engineSeed, RandSeed());
    ASSERT_TRUE(SameState(engine, plain));
    EXPECT_EQ(engine.ManualSpins(), c.Manual);
    EXPECT_EQ(engine.ManualSpins(), THistory(plain.ManualSpins));
    EXPECT_EQ(engine.IsReloading(), c.Reloading);
    EXPECT_EQ(view.Posts - 1, c.Posts);
    EXPECT_EQ(oracle.Posts, c.Posts);
    EXPECT_FALSE(engine.IsSearching());
    // The forecast that the last call posted is that of the final tables.
    for (int32_t i = 0; i < settings.ForecastTablesCnt && engine.IsRunning(); ++i) {
      TTableMask mask;
      for (int n : plain.ForecastOf(plain.TableIndex[size_t(i)])) mask.Include(n);
      EXPECT_EQ(engine.Forecast()[i], mask) << i;
    }
  }
}

// A restart asked for during the first search is ignored; one asked for while a
// spin is applied after that search waits for the spin and then searches.
TEST(ZelkorQueue, RestartsDuringSearchesAreIgnored) {
  TZelkorCalc engine(OneThread);
  TFakeView view;
  SetUpEngine(engine, mcmPlay, view, QueueSettings(), Source);
  TYieldPlan plan;
  plan.Actions[5] = [&] { engine.Reload(); };
  {
    TYieldPlanScope scope(plan);
    SetRandSeed(9);
    engine.Start();
  }
  EXPECT_FALSE(engine.IsReloading());
  EXPECT_FALSE(view.Log.contains(QStringLiteral("ShowWaiting")));
  EXPECT_TRUE(engine.IsRunning());
}
