// The search's lifecycle, its reports to the view, its edge cases and its
// determinism signature.

#include <cmath>
#include <numeric>
#include <random>
#include <type_traits>

#include "EngineTestSupport.h"
#include "NumberFormat.h"
#include "SettingsFixtures.h"
#include "Strings.h"

using namespace Rovcore;

namespace {

TPlaySettings Settings(int32_t Tables, int32_t Forecast, int32_t Cells, int32_t Virtual = 6,
                       int32_t Real = 4) {
  return PlaySettingsOf(Tables, Virtual, Real, Forecast, Cells);
}

const std::vector<uint8_t> Source = {4, 8, 15, 16, 23, 36, 0, 21};

// Yields of one whole attempt: one before it, one per table per spin, one per
// table after the forecast tables in the ranking.
int64_t YieldsPerAttempt(const TPlaySettings &S) {
  return 1 + int64_t(S.HistSpinsVirtual + S.HistSpinsReal) * S.TablesCnt +
         (S.TablesCnt - S.ForecastTablesCnt);
}

// A progress report as the fake view logs it.
QString Progress(int64_t Minutes, int64_t Attempts) {
  return QStringLiteral("progress %1 %2").arg(Minutes).arg(Attempts);
}

// The view's log without progress reports, which depend on the clock.
QStringList Calls(const TFakeView &View) {
  QStringList result;
  for (const QString &line : View.Log)
    if (!line.startsWith(QStringLiteral("progress "))) result << line;
  return result;
}

}  // namespace

// Tests and benchmarks reach the engine's steps through its probe
// (ZelkorCalcProbe.h), never by deriving from it.
static_assert(std::is_final_v<TZelkorCalc>);

TEST(ZelkorSearch, CreatingAnEngineClearsTheRunningFlagAndDestroyingLeavesIt) {
  TZelkorCalc first;
  first.SetIsRunning(true);
  EXPECT_TRUE(untZelkorCalc::RunningFlag());
  {
    TZelkorCalc second;
    EXPECT_FALSE(untZelkorCalc::RunningFlag());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(second.IsSearching());
    EXPECT_FALSE(second.IsReloading());
    EXPECT_TRUE(first.IsRunning());  // only the shared flag is cleared
    second.SetIsRunning(true);
  }
  EXPECT_TRUE(untZelkorCalc::RunningFlag());
  first.SetIsRunning(false);
  EXPECT_FALSE(untZelkorCalc::RunningFlag());
}

TEST(ZelkorSearch, AnEngineCreatedDuringASearchStopsIt) {
  TZelkorCalc engine(OneThread);
  TFakeView view;
  engine.SetMode(mcmTest);
  SetFakeView(engine, &view);
  engine.SetPlaySettings(Settings(100, 1, 38));  // cannot succeed
  TYieldScript script;
  script.ActAt = 500;
  script.Action = [] { TZelkorCalc other; };
  TYieldScope scope(script);
  engine.Start();
  EXPECT_EQ(script.Calls, 500);
  EXPECT_FALSE(engine.IsSearching());
  EXPECT_EQ(view.Posts, 0);
}

TEST(ZelkorSearch, SpinsOfTheSourceBecomeTheNewestRealSpins) {
  struct Case {
    int32_t Virtual, Real;
    std::vector<uint8_t> Spins;
    int32_t RealStart;
    std::vector<uint8_t> RealPart;
  };
  const Case cases[] = {
      {310, 10, {1, 2, 3, 4}, 316, {1, 2, 3, 4}},  // a short source grows the virtual part
      {3, 2, {1, 2, 3, 4}, 3, {3, 4}},             // only the newest
      {5, 5, {}, 10, {}},                          // no source spins: all virtual
      {2, 3, {7, 40, 9, 255, 11}, 3, {9, 11}},     // no roulette number among the newest: skipped
      {0,
       10,
       {0, 36, 1, 35, 2, 34, 3, 33, 4, 32, 5},
       0,
       {36, 1, 35, 2, 34, 3, 33, 4, 32, 5}},  // no virtual part
  };
  for (const Case &c : cases) {
    TZelkorCalc engine(OneThread);
    TPlaySettings s = Settings(100, 1, 1, c.Virtual, c.Real);
    engine.SetPlaySettings(s);
    engine.SetMode(mcmTest);
    SetSourceSpins(engine, c.Spins);
    Probe(engine).Prepare();
    EXPECT_EQ(int32_t(engine.History().size()), c.Virtual + c.Real);
    EXPECT_EQ(engine.HistRealStartIndx(), c.RealStart);
    EXPECT_EQ(THistory(engine.History().begin() + c.RealStart, engine.History().end()), c.RealPart);
  }
}

TEST(ZelkorSearch, MergingGivenSpinsKeepsTheLengthAndDropsTheOldest) {
  struct Case {
    THistory History;
    int32_t RealStart;
    THistory Manual;
    THistory Expected;
    int32_t ExpectedStart;
  };
  const Case cases[] = {
      // S = 2, L = 10, m = 5: three of the eight real spins are dropped from the front.
      {{90, 91, 1, 2, 3, 4, 5, 6, 7, 8}, 2, {11, 12, 13, 14, 15}, {4, 5, 6, 7, 8, 11, 12, 13, 14, 15}, 0},
      // As many given spins as virtual ones: the history is all real.
      {{90, 91, 92, 1, 2}, 3, {7, 8, 9}, {1, 2, 7, 8, 9}, 0},
      // Fewer given spins than virtual ones: the virtual part shrinks by as many.
      {{90, 91, 92, 93, 1, 2}, 4, {7, 8}, {90, 91, 1, 2, 7, 8}, 2},
      // Nothing given: nothing moves.
      {{90, 91, 1}, 2, {}, {90, 91, 1}, 2},
  };
  for (const Case &c : cases) {
    TZelkorCalc engine(OneThread);
    Probe(engine).SetHistory(c.History, c.RealStart);
    Probe(engine).SetManualSpins(c.Manual);
    Probe(engine).MergeManualSpins();
    EXPECT_EQ(engine.History(), c.Expected);
    EXPECT_EQ(engine.HistRealStartIndx(), c.ExpectedStart);
    EXPECT_TRUE(engine.ManualSpins().empty());
  }
}

TEST(ZelkorSearch, KeysBySorting) {
  struct Case {
    int32_t Sorting;
    uint8_t Count;
    int32_t Duration;
    int32_t Key;
  };
  const Case cases[] = {
      {0, 17, 4, 17}, {0, 0, 9, 0},   {1, 3, 5, 5},
      {1, 0, 5, 0},  // every cell played: 0 whatever the duration
      {2, 3, 5, 15},  {2, 30, 0, 0},  {2, 37, 100000000, int32_t(uint32_t(3700000000u))},  // a 32-bit product
      {3, 17, 4, 0},  {-1, 17, 4, 0}, {7, 37, 99, 0},
  };
  for (const Case &c : cases) {
    TZelkorCalc engine(OneThread);
    TPlaySettings s = Settings(2, 2, 1, 0, 0);
    s.Sorting = c.Sorting;
    engine.SetPlaySettings(s);
    Probe(engine).Prepare();
    Probe(engine).ResetTables();
    Probe(engine).UnplayedCounts() = {c.Count, 0};
    Probe(engine).UnplayedDurations() = {c.Duration, 0};
    engine.SetIsRunning(true);
    Probe(engine).SortTables();
    int32_t key = -12345;
    for (const auto &pair : Probe(engine).TableKeys())
      if (pair.Table == 0) key = pair.Key;
    EXPECT_EQ(key, c.Key) << c.Sorting << " " << int(c.Count) << " " << c.Duration;
  }
}

TEST(ZelkorSearch, SortTablesDescEdgeCases) {
  struct Case {
    std::vector<int32_t> Keys;
    int32_t Lo, Hi;
    std::vector<int32_t> Tables;  // order after the sort
  };
  const Case cases[] = {
      {{5, 5}, 0, 1, {0, 1}},  // two equal keys: not swapped
      {{1, 2}, 0, 1, {1, 0}},  // the second greater: swapped
      {{2, 1}, 0, 1, {0, 1}},
      {{4}, 0, 0, {0}},                          // one pair: nothing to do
      {{1, 2, 3}, 1, 0, {0, 1, 2}},              // an empty range
      {{1, 9, 3, 7}, 1, 3, {0, 1, 3, 2}},        // only the given range moves
      {{3, 3, 3, 3, 3}, 0, 4, {2, 4, 3, 1, 0}},  // the pivot scheme's order of ties
  };
  for (const Case &c : cases) {
    std::vector<TTableKey> keys;
    for (size_t i = 0; i < c.Keys.size(); ++i) keys.push_back({c.Keys[i], int32_t(i)});
    TableRanking::SortDesc(keys.data(), c.Lo, c.Hi);
    std::vector<int32_t> tables;
    for (const auto &pair : keys) tables.push_back(pair.Table);
    EXPECT_EQ(tables, c.Tables);
  }
}

// The ranking asks before every table after the forecast tables, however many
// forecast tables there are (the engine yields there), and ends where it is
// told to: the forecast tables then hold the best of the tables looked at.
TEST(ZelkorSearch, RankAsksBeforeEveryLaterTable) {
  struct Case {
    int32_t Forecast;
    int32_t StopAt;  // the ask that says no (from 1); -1: none
    int32_t Asked;
    bool Whole;
    std::vector<int32_t> Best;  // the forecast tables, best first
  };
  const std::vector<int32_t> keys = {3, 9, 1, 7, 5, 8};
  const Case cases[] = {
      {0, -1, 6, true, {}},                  // no forecast table: asked all the same
      {2, -1, 4, true, {1, 5}},              //
      {2, 3, 3, false, {1, 3}},              // stopped before table 4
      {2, 1, 1, false, {1, 0}},              // stopped before table 3
      {6, -1, 0, true, {1, 5, 3, 4, 0, 2}},  // every table a forecast table: sorted, never asked
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Forecast << " " << c.StopAt);
    std::vector<TTableKey> ranked;
    for (size_t i = 0; i < keys.size(); ++i) ranked.push_back({keys[i], int32_t(i)});
    int32_t asked = 0;
    const bool whole = TableRanking::Rank(ranked.data(), int32_t(ranked.size()), c.Forecast,
                                          [&] { return ++asked != c.StopAt; });
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(whole, c.Whole);
    std::vector<int32_t> best;
    for (int32_t i = 0; i < c.Forecast; ++i) best.push_back(ranked[size_t(i)].Table);
    EXPECT_EQ(best, c.Best);
  }
}

// The engine sorts the larger part of a range in a loop instead of by recursion;
// the order it leaves must be the plain recursion's, ties included.
TEST(ZelkorSearch, SortTablesDescMatchesThePlainRecursionOnManyTies) {
  std::mt19937 pick(9);
  for (int round = 0; round < 300; ++round) {
    const int32_t n = 1 + int32_t(pick() % 120);
    const int32_t spread = 1 + int32_t(pick() % 6);
    std::vector<TTableKey> keys;
    TPlainZelkor plain;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t key = int32_t(pick() % uint32_t(spread));
      keys.push_back({key, i});
      plain.Keys.emplace_back(key, i);
    }
    TableRanking::SortDesc(keys.data(), 0, n - 1);
    plain.SortDesc(0, n - 1);
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_EQ(keys[size_t(i)].Table, plain.Keys[size_t(i)].second) << round;
      ASSERT_EQ(keys[size_t(i)].Key, plain.Keys[size_t(i)].first) << round;
    }
  }
}

TEST(ZelkorSearch, AllTablesForecastSortsThemAllWithoutSelectionYields) {
  const TPlaySettings s = Settings(100, 100, 1);
  TZelkorCalc engine(OneThread);
  engine.SetMode(mcmTest);
  engine.SetPlaySettings(s);
  SetSourceSpins(engine, Source);
  TPlainZelkor oracle;
  oracle.Init(s, Source);
  TYieldScript script;
  {
    TYieldScope scope(script);
    SetRandSeed(31);
    engine.Start();
  }
  const uint32_t seed = RandSeed();
  EXPECT_EQ(script.Calls, YieldsPerAttempt(s));  // the first attempt succeeds; no ranking yields
  EXPECT_EQ(script.Calls, 1 + 10 * 100);
  for (int32_t i = 1; i < 100; ++i)
    EXPECT_GE(engine.UnplayedCount(engine.TableIndex()[size_t(i - 1)]),
              engine.UnplayedCount(engine.TableIndex()[size_t(i)]));
  SetRandSeed(31);
  oracle.Search();
  EXPECT_EQ(RandSeed(), seed);
  EXPECT_TRUE(SameState(engine, oracle));
  EXPECT_EQ(engine.ForecastCount(),
            int32_t(std::accumulate(oracle.UnplayedCount.begin(), oracle.UnplayedCount.end(), 0)));
}

TEST(ZelkorSearch, AStopDuringTheReplayKeepsTheIdentityAndReportsNothing) {
  for (TZelkorCalcMode mode : {mcmPlay, mcmTest}) {
    TZelkorCalc engine(OneThread);
    TFakeView view;
    engine.SetMode(mode);
    SetFakeView(engine, &view);
    engine.SetPlaySettings(Settings(100, 3, 1));  // the first ranking would succeed
    SetSourceSpins(engine, Source);
    TYieldScript script;
    script.ActAt = 1 + 5 * 100 + 42;  // spin 6, table 42
    script.Action = [&] { engine.SetIsRunning(false); };
    TYieldScope scope(script);
    engine.Start();
    EXPECT_EQ(script.Calls, script.ActAt);
    EXPECT_EQ(engine.SpinsCnt(), 5);
    for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(engine.TableIndex()[size_t(i)], i);
    // Tables 0 to 40 have had six spins, the others five.
    for (int32_t t = 0; t < 100; ++t) EXPECT_LE(37 - engine.UnplayedCount(t), t < 41 ? 6 : 5);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(engine.IsSearching());
    EXPECT_FALSE(view.Log.contains(QStringLiteral("ShowHPpanel")));
    EXPECT_EQ(view.Posts, 0);
  }
}

// One forecast table can hold at most 37 cells: the search goes on, reporting
// by the clock, until it is stopped.
TEST(ZelkorSearch, AnImpossibleSearchReportsProgressByTheClockUntilStopped) {
  // Clock readings in days: the start, then one per attempt. Multiples of 2^-11
  // days make the minutes exact: 32 of them are 22.5 minutes, 96 are 67.5.
  const double unit = std::ldexp(1.0, -11);
  const std::vector<double> readings = {
      0.0,
      1.0 / 8640.0,                      // attempt 0: exactly ten seconds, not more: no report
      std::ldexp(1.0, -13),              // attempt 1: 10.5 s: report, 0 minutes, 1 attempt
      std::ldexp(1.5, -13),              // attempt 2: 5.3 s after the last report: none
      32 * unit,                         // attempt 3: report, 22.5 minutes -> 22
      96 * unit,                         // attempt 4: report, 67.5 minutes -> 68
      96 * unit + std::ldexp(1.0, -14),  // attempt 5: 5.3 s: none
  };
  ASSERT_EQ((32 * unit) * 24 * 60, 22.5);
  ASSERT_EQ((96 * unit) * 24 * 60, 67.5);
  const QStringList expected = {Progress(0, 1), Progress(22, 3), Progress(68, 4)};  // minutes, attempts

  for (TZelkorCalcMode mode : {mcmPlay, mcmTest}) {
    TZelkorCalc engine(OneThread);
    TFakeView view;
    engine.SetMode(mode);
    SetFakeView(engine, &view);
    const TPlaySettings s = Settings(100, 1, 38);
    engine.SetPlaySettings(s);
    size_t read = 0;
    engine.SetClock([&] { return readings[std::min(read++, readings.size() - 1)]; });
    TYieldScript script;
    script.ActAt = 6 * YieldsPerAttempt(s) + 1;  // the yield before attempt 6
    script.Action = [&] { engine.SetIsRunning(false); };
    TYieldScope scope(script);
    engine.Start();

    EXPECT_EQ(engine.AttemptCount(), 6);
    EXPECT_EQ(read, 7u);
    // Each mode's view gets the same counts.
    EXPECT_EQ(view.Log.filter(QStringLiteral("progress ")), expected) << int(mode);
    EXPECT_FALSE(view.Log.contains(QStringLiteral("ShowHPpanel")));
    EXPECT_EQ(view.Posts, 0);
  }
}

TEST(ZelkorSearch, RoundHalfEven) {
  const std::pair<double, int64_t> cases[] = {{52.5, 52},  {53.5, 54}, {0.5, 0}, {1.5, 2},  {2.4999, 2},
                                              {2.5001, 3}, {0.0, 0},   {7.0, 7}, {-0.5, 0}, {-1.5, -2}};
  for (const auto &[value, rounded] : cases) EXPECT_EQ(untZelkorCalc::RoundHalfEven(value), rounded) << value;
}

TEST(ZelkorSearch, PlayModeShowsTheResultAndBindsTheTableMenu) {
  TZelkorCalc engine(OneThread);
  TFakeView view;
  SetUpEngine(engine, mcmPlay, view, Settings(100, 3, 60), Source);
  SetRandSeed(3);
  engine.Start();
  EXPECT_TRUE(engine.IsRunning());  // the play is on
  EXPECT_FALSE(engine.IsSearching());
  // What the view was given (drawn as the grid model's tests check).
  EXPECT_EQ(Calls(view), QStringList({QStringLiteral("BindTableMenu"), QStringLiteral("history 10"),
                                      QStringLiteral("forecast"), QStringLiteral("ShowHPpanel")}));
  EXPECT_EQ(view.LastSpin, 10);
  ASSERT_EQ(view.Forecast.Tables.size(), 3u);
  EXPECT_FALSE(view.Forecast.PlayIsOver);
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>(3, false));
  view.HideTable(1);  // the grid's row 2
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>({false, true, false}));
  view.ShowTables();
  EXPECT_EQ(engine.HiddenTables(), std::vector<bool>(3, false));
  EXPECT_TRUE(engine.Forecast().isEmpty());  // masks are for test mode

  // A restart shows the waiting grid, empties and hides the picker, searches again.
  view.Log.clear();
  engine.Reload();
  EXPECT_TRUE(engine.IsReloading());
  EXPECT_EQ(Calls(view), QStringList({QStringLiteral("ShowWaiting"), QStringLiteral("BindTableMenu"),
                                      QStringLiteral("history 10"), QStringLiteral("forecast"),
                                      QStringLiteral("ShowHPpanel")}));
}

TEST(ZelkorSearch, TestModePostsEachForecast) {
  TZelkorCalc engine(OneThread);
  TFakeView view;
  SetUpEngine(engine, mcmTest, view, Settings(100, 2, 60), Source);
  SetRandSeed(11);
  engine.Start();
  EXPECT_EQ(view.Log, QStringList({QStringLiteral("PostForecastReady")}));
  ASSERT_EQ(engine.Forecast().size(), 2);
  int32_t total = 0;
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t t = engine.TableIndex()[size_t(i)];
    EXPECT_EQ(engine.Forecast()[i], engine.TableForecast(t));
    EXPECT_EQ(engine.Forecast()[i].Count(), engine.UnplayedCount(t));
    EXPECT_EQ(engine.Forecast()[i].Bytes[4] & 0xE0, 0);
    total += engine.UnplayedCount(t);
  }
  EXPECT_EQ(engine.ForecastCount(), total);
  EXPECT_GE(total, 60);

  // The forecast that a reader kept stays as it was when the engine moves on.
  const TForecast kept = engine.Forecast();
  const std::vector<TTableMask> before(kept.begin(), kept.end());
  engine.AddManualSpin(17);
  EXPECT_EQ(view.Posts, 2);
  EXPECT_EQ(engine.ManualSpins(), THistory({17}));
  EXPECT_EQ(engine.SpinsCnt(), 11);
  EXPECT_LE(engine.ForecastCount(), total);
  EXPECT_EQ(std::vector<TTableMask>(kept.begin(), kept.end()), before);

  // No roulette number: dropped.
  engine.AddManualSpin(37);
  EXPECT_EQ(view.Posts, 2);
  EXPECT_EQ(engine.ManualSpins(), THistory({17}));
}

TEST(ZelkorSearch, ARestartDuringASearchChangesNothing) {
  TZelkorCalc engine(OneThread);
  TFakeView view;
  engine.SetMode(mcmPlay);
  SetFakeView(engine, &view);
  engine.SetPlaySettings(Settings(100, 1, 38));
  TYieldScript script;
  script.ActAt = 10;
  script.Action = [&] {
    engine.Reload();
    engine.SetIsRunning(false);
  };
  TYieldScope scope(script);
  engine.Start();
  EXPECT_FALSE(engine.IsReloading());
  EXPECT_FALSE(view.Log.contains(QStringLiteral("ShowWaiting")));
}

// A fixed-seed search at moderate settings, reduced to one number, by the
// engine on one and on eight threads and by the oracle.
TEST(ZelkorSearch, DeterminismSignature) {
  auto engineSignature = [&](int32_t Threads) {
    TZelkorCalc engine(OneThread);
    // On eight threads in steps of eight spins.
    if (Threads > 1) Probe(engine).RunOnWorkers(Threads, 0, 8);
    return TSignatureRun::On(engine);
  };
  auto oracleSignature = [&] {
    const TPlaySettings s = TSignatureRun::Settings();
    TPlainZelkor oracle;
    oracle.Init(s, TSignatureRun::Source);
    SetRandSeed(TSignatureRun::Seed);
    EXPECT_TRUE(oracle.Search());
    for (uint8_t spin : TSignatureRun::Spins) oracle.AddManualSpin(spin);
    TFnv1a h{EngineSignatureBasis};
    h.Word(uint64_t(oracle.Attempts));
    h.Word(RandSeed());
    for (int32_t t : oracle.TableIndex) h.Word(uint64_t(t));
    for (int32_t t = 0; t < s.TablesCnt; ++t) {
      h.Word(oracle.UnplayedCount[size_t(t)]);
      h.Word(uint64_t(oracle.UnplayedDuration[size_t(t)]));
    }
    for (int32_t i = 0; i < s.ForecastTablesCnt; ++i) {
      TTableMask m;
      for (int n : oracle.ForecastOf(oracle.TableIndex[size_t(i)])) m.Include(n);
      for (uint8_t b : m.Bytes) h.Word(b);
    }
    return h.Value;
  };
  const uint64_t signature = engineSignature(1);
  EXPECT_EQ(signature, engineSignature(1));
  EXPECT_EQ(signature, engineSignature(8));
  EXPECT_EQ(signature, oracleSignature());
  EXPECT_EQ(signature, TSignatureRun::Signature);
}
