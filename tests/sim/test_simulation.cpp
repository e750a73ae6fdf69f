/*
 * Drives TSimulation against TFakeSimHost, whose scripted bet system records forecasts, outcomes
 * and notifications. It checks that spins come from a typed series or a generator, that settlement
 * depends on the payment type, and that statistics, stopping at each stage, replay through Recalc
 * and random comparison lines all behave as expected. TRunFixture seeds the process generator and
 * clears the yield hook, so each case starts from the same state. Tests that must act inside Start
 * or Recalc install a yield hook or a host callback instead of calling StartAndSettle.
 */
#include <gtest/gtest.h>

#include "ProcessRandom.h"
#include "ResultsGrid.h"
#include "SimFakes.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "mt19937.h"

namespace {

// A host with a run, settled to the end of its series.
struct TRunFixture {
  TFakeSimHost host;
  std::unique_ptr<TSimulation> run;
  // The seed defaults to 12345. Resetting the hook keeps a hook left by an earlier test from
  // firing inside this run.
  explicit TRunFixture(uint32_t seed = 12345u) {
    Rovcore::SetRandSeed(seed);
    Rovcore::ResetYieldHook();
  }
  // The run is linked to the host before Start, and Pump then handles every notification the run
  // queued, so the series is settled when this returns.
  void StartAndSettle() {
    run = std::make_unique<TSimulation>(host);
    host.Run = run.get();
    run->Start();
    host.Pump();
  }
  // Produces one number per line, in the form of a typed series.
  static QStringList Lines(std::initializer_list<int> spins) {
    QStringList l;
    for (int s : spins) l << QString::number(s);
    return l;
  }
};

// Starts from EMPTY_BET and sets only the listed numbers: {{5, 1}, {17, 1}} stakes 1 on 5 and on
// 17 and nothing elsewhere.
TBets Stakes(std::initializer_list<std::pair<int, double>> list) {
  TBets b = EMPTY_BET;
  for (auto [n, v] : list) b[size_t(n)] = v;
  return b;
}

}  // namespace

TEST(Simulation, MersenneTwisterSpins) {
  Tmt19937 mt(5489u);
  EXPECT_EQ(TSimulation::NextMTSpin(mt), 30);
  EXPECT_EQ(TSimulation::NextMTSpin(mt), 5);
  EXPECT_EQ(TSimulation::NextMTSpin(mt), 33);

  // The seven largest words would give 37: the next word is taken instead.
  struct TWords {
    std::vector<uint32_t> words;
    size_t i = 0;
    uint32_t val32() { return words[i++]; }
  } words{{4294967295u, 4294967289u, 4294967288u, 0u}};
  EXPECT_EQ(TSimulation::NextMTSpin(words), 36);
  // Three words were read, which means the first two were rejected and the third gave 36.
  EXPECT_EQ(words.i, 3u);
  EXPECT_EQ(TSimulation::NextMTSpin(words), 0);
}

TEST(Simulation, SettlementByPaymentType) {
  struct Case {
    const char *payment;
    TBets stakes;
    int outcome;
    double total, result;
  };
  // Under Standard, one winning stake of 1 nets 35 and the two losing stakes cost 2, giving 33.
  // Under 36:1, 2 on zero gives 72. The payment name must match exactly, so the lowercase name and
  // the empty name pay nothing and lose the stake.
  const Case cases[] = {
      {"Standard (35:1)", Stakes({{5, 1}, {17, 1}, {23, 1}}), 17, 3, 33},
      {"Standard (35:1)", Stakes({{5, 1}, {17, 1}, {23, 1}}), 0, 3, -3},
      {"Without House Edge (36:1)", Stakes({{0, 2}}), 0, 2, 72},
      {"standard (35:1)", Stakes({{17, 1}}), 17, 1, -1},  // no exact match: factor 0
      {"", Stakes({{17, 4}}), 17, 4, -4},
  };
  for (const Case &c : cases) {
    TRunFixture f;
    f.host.Test.PaymentType = QString::fromUtf8(c.payment);
    f.host.Manual = TRunFixture::Lines({c.outcome});
    f.host.Bets.Stakes = [&](int32_t, const TForecast &) { return c.stakes; };
    f.StartAndSettle();
    ASSERT_EQ(f.run->SpinsCnt(), 1) << c.payment;
    EXPECT_EQ(f.run->TotalBets(0), c.total) << c.payment;
    EXPECT_EQ(f.run->Result(0), c.result) << c.payment;
    EXPECT_EQ(f.run->ResultTotal(0), c.result) << c.payment;
  }
}

TEST(Simulation, StatisticsFollowTheRunningTotal) {
  // Outcome 1 each time; stake a on 1 and b on 2 gives 35a - b.
  struct Case {
    // First case, worked: 35 − 30 = 5, then −8 gives −3, then 35 − 22 = 13 gives 10, then −6 gives
    // 4. Total bets are 31 + 8 + 23 + 6 = 68, Max is 10, Min is −3, and MaxDD is 8, from 5 down to
    // −3.
    std::vector<std::pair<double, double>> ab;
    std::vector<double> totals;
    TStatsInfo stats;
  };
  const Case cases[] = {
      {{{1, 30}, {0, 8}, {1, 22}, {0, 6}}, {5, -3, 10, 4}, {68, 10, -3, 8}},
      {{{0, 3}}, {-3}, {3, 0, -3, 3}},
      {{{1, 35}, {1, 35}}, {0, 0}, {72, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    TRunFixture f;
    QStringList lines;
    for (size_t i = 0; i < c.ab.size(); ++i) lines << QStringLiteral("1");
    f.host.Manual = lines;
    // Stakes are chosen by spin index, so each spin plays its own pair from ab.
    f.host.Bets.Stakes = [&](int32_t s, const TForecast &) {
      return Stakes({{1, c.ab[size_t(s)].first}, {2, c.ab[size_t(s)].second}});
    };
    f.StartAndSettle();
    ASSERT_EQ(f.run->SpinsCnt(), int32_t(c.totals.size()));
    for (size_t s = 0; s < c.totals.size(); ++s) EXPECT_EQ(f.run->ResultTotal(int32_t(s)), c.totals[s]) << s;
    const TStatsInfo &st = f.run->Stats();
    EXPECT_EQ(st.TotalBets, c.stats.TotalBets);
    EXPECT_EQ(st.Max, c.stats.Max);
    EXPECT_EQ(st.Min, c.stats.Min);
    EXPECT_EQ(st.MaxDD, c.stats.MaxDD);
  }
}

// A lone spin is settled, but its outcome never reaches the bet system. The typed spins are
// consumed, the stop timer is enabled once, and nothing is left queued.
TEST(Simulation, OneSpinSeriesNeverReportsTheOutcome) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({7});
  f.StartAndSettle();
  EXPECT_EQ(f.run->SpinsCnt(), 1);
  EXPECT_EQ(f.run->LastSpin(), 0);
  EXPECT_TRUE(f.host.Bets.Outcomes.empty());
  EXPECT_TRUE(f.run->Engine().ManualSpins().empty());
  EXPECT_EQ(f.host.StopTimerEnables, 1);
  EXPECT_EQ(f.host.Queue.Pending(), 0);
}

TEST(Simulation, EverySpinIsSettledAndReportedInOrder) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({3, 14, 15, 9, 26, 5});
  f.StartAndSettle();
  ASSERT_EQ(f.run->SpinsCnt(), 6);
  // Spin 5 is settled, but the bet system is never told its outcome.
  ASSERT_EQ(f.host.Bets.Outcomes.size(), 5u);  // all but the last
  const int expected[] = {3, 14, 15, 9, 26};
  for (size_t s = 0; s < 5; ++s) {
    EXPECT_EQ(f.host.Bets.Outcomes[s].first, expected[s]);
    EXPECT_EQ(f.host.Bets.Outcomes[s].second, f.run->Result(int32_t(s)));
  }
  // The results grid starts at row 2, so row s + 2 shows spin s.
  EXPECT_EQ(f.host.PnL.size(), 7u);  // the start point and one per spin
  EXPECT_EQ(f.host.TotalSpins, 6);
  EXPECT_EQ(f.host.TotalPages, 1);
  ASSERT_EQ(f.host.RowSpins.size(), 6u);
  for (int32_t s = 0; s < 6; ++s) EXPECT_EQ(f.host.RowSpins[s + 2], s);
  // Column 0 of the first row reads "1", one more than spin index 0.
  EXPECT_EQ(ResultsCellText(*f.run, f.host.RowSpins[2], 0), QStringLiteral("1"));
  EXPECT_EQ(ResultsCellText(*f.run, f.host.RowSpins[7], 39), QStringLiteral("5"));
  EXPECT_TRUE(f.host.StatusText.isEmpty());
  // The stored forecasts are the ones the bet system was given.
  for (int32_t s = 0; s < 6; ++s) EXPECT_EQ(f.run->StoredForecast(s), f.host.Bets.Seen[size_t(s)]) << s;
}

TEST(Simulation, RestartAnswerReloadsBeforeTheNextSpin) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4, 5});
  // The scripted bet system asks for a new forecast after spin 1, which adds one notification to
  // the count below.
  f.host.Bets.RestartAt = {1};
  f.StartAndSettle();
  EXPECT_EQ(f.run->SpinsCnt(), 5);
  EXPECT_EQ(f.host.Bets.Outcomes.size(), 4u);
  // The first search, one notification per spin fed, one more for the reload.
  EXPECT_EQ(f.host.Posted, 1 + 4 + 1);
}

TEST(Simulation, AForecastWithoutANumberIsNeverSettled) {
  // One forecast table of one cell: as spins play its cells the forecast runs dry
  // and the engine must search again.
  TRunFixture f(777u);
  // Only one forecast table is used, so its cells run out quickly and the search must run again.
  f.host.Play.ForecastTablesCnt = 1;
  f.host.Rng = QStringLiteral("Simple RNG");
  f.host.Test.SeriesLength = 400;
  f.StartAndSettle();
  ASSERT_EQ(f.run->SpinsCnt(), 400);
  EXPECT_GT(f.host.Posted, 400);  // at least one notification was a reload
  // Every stored forecast keeps at least one cell in its table.
  for (int32_t s = 0; s < 400; ++s) ASSERT_GT(f.run->StoredForecast(s)[0].Count(), 0) << s;
}

TEST(Simulation, StopDuringTheFirstSearchSettlesNothing) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3});
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  // The first yield inside Start calls Stop, during the engine's first search.
  Rovcore::SetYieldHook([](void *run) { static_cast<TSimulation *>(run)->Stop(); }, f.run.get());
  f.run->Start();
  // The hook is cleared before Pump, so later yields do not stop the run again.
  Rovcore::ResetYieldHook();
  f.host.Pump();
  EXPECT_EQ(f.run->SpinsCnt(), 0);
  EXPECT_EQ(f.run->LastSpin(), -1);
  EXPECT_EQ(f.host.Posted, 0);
  EXPECT_GE(f.host.StopTimerEnables, 1);
}

// STOP while the typed series is being cleaned: the run ends before the bet
// system or the engine start, so nothing runs on that no button can stop.
TEST(Simulation, StopWhileTheTypedSeriesIsCleanedStartsNothing) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4});
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  // DuringCheck runs while the typed series is being cleaned, before the bet system is started.
  f.host.DuringCheck = [&f] { f.run->Stop(); };
  f.run->Start();
  f.host.DuringCheck = nullptr;
  f.host.Pump();
  EXPECT_EQ(f.run->SpinsCnt(), 0);
  EXPECT_EQ(f.run->LastSpin(), -1);
  EXPECT_FALSE(f.run->Engine().IsRunning());
  EXPECT_EQ(f.host.Bets.Starts, 0);
  EXPECT_EQ(f.host.Posted, 0);
  EXPECT_GE(f.host.StopTimerEnables, 1);
}

// STOP while the bet system starts (its Start lets the user interface run, as
// a plug-in's dialog does): the engine's search never begins, so nothing runs on
// that no button can stop any more.
TEST(Simulation, StopWhileTheBetSystemStartsStartsNoSearch) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4});
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  struct TPress {
    TSimulation *Run;
    int Yields = 0;
  } press{f.run.get()};
  // The first yield is the bet system's own: STOP is pressed there. Every later
  // one would be the engine's search.
  Rovcore::SetYieldHook(
      [](void *Context) {
        auto *p = static_cast<TPress *>(Context);
        if (p->Yields++ == 0) p->Run->Stop();
      },
      &press);
  // ProcessMessages yields, so the hook's first call happens inside the bet system's Start.
  f.host.Bets.DuringStart = [] { Rovcore::ProcessMessages(); };
  f.run->Start();
  Rovcore::ResetYieldHook();
  f.host.Bets.DuringStart = nullptr;
  f.host.Pump();
  EXPECT_EQ(f.host.Bets.Starts, 1);
  // A second yield would mean the engine's search ran after STOP.
  EXPECT_EQ(press.Yields, 1) << "the engine searched after the STOP";
  EXPECT_FALSE(f.run->Engine().IsRunning());
  EXPECT_EQ(f.host.Posted, 0);
  EXPECT_EQ(f.run->SpinsCnt(), 0);
  EXPECT_EQ(f.run->LastSpin(), -1);
  EXPECT_GE(f.host.StopTimerEnables, 1);
}

TEST(Simulation, StopBetweenSpinsCutsTheSeriesAndDropsTheStaleNotification) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4, 5, 6});
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  f.run->Start();
  // Three notifications are handled and one stays queued, which Stop must turn into a no-op.
  f.host.Pump(3);
  ASSERT_EQ(f.host.Queue.Pending(), 1);
  f.run->Stop();
  f.host.Pump();
  EXPECT_EQ(f.run->SpinsCnt(), 3);
  EXPECT_EQ(f.run->LastSpin(), 2);
  // The queued notification produced no fourth forecast, so the series ends at three spins.
  EXPECT_EQ(f.host.Bets.Forecasts, 3);
}

TEST(Simulation, ANotificationDuringAReplaySettlesNothing) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4, 5, 6});
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  f.run->Start();
  f.host.Pump(3);
  f.run->Stop();
  ASSERT_EQ(f.host.Queue.Pending(), 1);  // posted before the stop, not handled yet
  std::vector<TForecast> stored;
  for (int32_t s = 0; s < 3; ++s) stored.push_back(f.run->StoredForecast(s));
  // The stale notification comes in while Recalculate yields.
  Rovcore::SetYieldHook([](void *Host) { static_cast<TFakeSimHost *>(Host)->Pump(); }, &f.host);
  f.run->Recalc();
  Rovcore::ResetYieldHook();
  EXPECT_EQ(f.host.Queue.Pending(), 0);
  EXPECT_EQ(f.run->LastSpin(), 2);
  EXPECT_EQ(f.host.Bets.Forecasts, 3);  // the replay's three spins and nothing else
  for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(f.run->StoredForecast(s), stored[size_t(s)]) << s;
  EXPECT_TRUE(f.run->Engine().ManualSpins().size() <= 3u);
}

TEST(Simulation, ABetSystemErrorEndsTheNotificationAndStopCutsAfterIt) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({1, 2, 3, 4});
  // The bet system throws on its third forecast, and the exception leaves Pump.
  f.host.Bets.ThrowAtForecast = 2;
  f.run = std::make_unique<TSimulation>(f.host);
  f.host.Run = f.run.get();
  f.run->Start();
  EXPECT_THROW(f.host.Pump(), std::runtime_error);
  EXPECT_EQ(f.host.Queue.Pending(), 0);  // nothing further is posted
  f.run->Stop();
  // The failed spin is still counted, with zero stakes written for it.
  EXPECT_EQ(f.run->SpinsCnt(), 3);
  EXPECT_EQ(f.run->TotalBets(2), 0.0);  // nothing was written for the failed spin
}

TEST(Simulation, ManualSeriesIsCutToTheSeriesLength) {
  TRunFixture f;
  // " 17 " is trimmed, while "40" and "x" are dropped as outside 0–36. The remaining 5, 17, 0, 9
  // are then cut to the three the series length allows.
  f.host.Manual = {QStringLiteral("5"), QStringLiteral(" 17 "), QStringLiteral("40"),
                   QStringLiteral("x"), QStringLiteral("0"),    QStringLiteral("9")};
  f.host.Test.SeriesLength = 3;
  f.StartAndSettle();
  ASSERT_EQ(f.run->SpinsCnt(), 3);
  EXPECT_EQ(f.run->Spin(0), 5);
  EXPECT_EQ(f.run->Spin(1), 17);
  EXPECT_EQ(f.run->Spin(2), 0);
}

TEST(Simulation, AnEmptyTypedSeriesIsRefused) {
  struct Case {
    const char *rng;
    QStringList lines;
    bool refused;
  };
  // Only "Manual Enter" is checked. It is refused when no line holds a number from 0 to 36, and
  // the generators ignore the lines.
  const Case cases[] = {
      {"Manual Enter", {}, true},
      {"Manual Enter", {QStringLiteral("x"), QStringLiteral("37"), QStringLiteral("")}, true},
      {"Manual Enter", {QStringLiteral("x"), QStringLiteral("36")}, false},
      {"Simple RNG", {}, false},
      {"Mersenne Twister", {}, false},
  };
  // The check lets nothing run (a second START could come in) and keeps the text.
  int yields = 0;
  Rovcore::SetYieldHook([](void *Count) { ++*static_cast<int *>(Count); }, &yields);
  for (const Case &c : cases) {
    TFakeSimHost host;
    host.Rng = QString::fromUtf8(c.rng);
    host.Manual = c.lines;
    EXPECT_EQ(TSimulation::RefusesEmptySeries(host), c.refused) << c.rng << " " << c.lines.size();
    // The check leaves the typed text unchanged.
    EXPECT_EQ(host.Manual, c.lines);
  }
  Rovcore::ResetYieldHook();
  EXPECT_EQ(yields, 0);
}

TEST(Simulation, MersenneSeriesIsSeededByOneDrawOfTheProcessGenerator) {
  TRunFixture f(42u);
  f.host.Rng = QStringLiteral("Mersenne Twister");
  f.host.Test.SeriesLength = 5;
  Rovcore::SetRandSeed(42u);
  // This is the same single draw the run makes. Reseeding with 42 below makes the run draw this
  // value again, so mt yields the run's spins.
  const uint32_t seed = uint32_t(Rovcore::Random(16777215));
  Tmt19937 mt(seed);
  Rovcore::SetRandSeed(42u);
  f.StartAndSettle();
  for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(f.run->Spin(s), TSimulation::NextMTSpin(mt)) << s;
}

TEST(Simulation, RowsAreDrawnOnlyOnThePageShown) {
  TRunFixture f;
  f.host.Rng = QStringLiteral("Simple RNG");
  // 1001 spins fill two pages of 1000 rows.
  f.host.Test.SeriesLength = 1001;
  f.host.Bets.Stakes = [](int32_t, const TForecast &) { return Stakes({{0, 1}}); };
  f.StartAndSettle();
  EXPECT_EQ(f.host.TotalPages, 2);
  // Only the first page is drawn: rows 2 to 1001 hold spins 0 to 999.
  EXPECT_EQ(f.host.RowSpins.size(), 1000u);
  EXPECT_EQ(f.host.RowSpins.rbegin()->first, 1001);
  EXPECT_EQ(f.host.RowSpins.rbegin()->second, 999);
  // The chart still gets every point: the start plus 1001 spins.
  EXPECT_EQ(f.host.PnL.size(), 1002u);
}

TEST(Simulation, RecalcReproducesTheRun) {
  TRunFixture f;
  f.host.Rng = QStringLiteral("Simple RNG");
  f.host.Test.SeriesLength = 60;
  // Two bet-system restarts must be replayed, so Recalc must reproduce the reloads as well.
  f.host.Bets.RestartAt = {10, 30};
  f.StartAndSettle();
  ASSERT_EQ(f.run->SpinsCnt(), 60);
  std::vector<double> totals, results;
  std::vector<TBets> bets;
  for (int32_t s = 0; s < 60; ++s) {
    totals.push_back(f.run->ResultTotal(s));
    results.push_back(f.run->Result(s));
    bets.push_back(f.run->Bets(s));
  }
  const TStatsInfo stats = f.run->Stats();
  const QString line = f.run->StatsLine();
  // Recalc clears the random lines and ends on the charts tab.
  f.host.AddRandomGraph();
  f.run->Recalc();
  EXPECT_TRUE(f.host.RandomLines.empty());
  EXPECT_EQ(f.run->SpinsCnt(), 60);
  EXPECT_EQ(f.run->LastSpin(), 59);
  for (int32_t s = 0; s < 60; ++s) {
    EXPECT_EQ(f.run->ResultTotal(s), totals[size_t(s)]);
    EXPECT_EQ(f.run->Result(s), results[size_t(s)]);
    EXPECT_EQ(f.run->Bets(s), bets[size_t(s)]);
  }
  EXPECT_EQ(f.run->Stats().MaxDD, stats.MaxDD);
  EXPECT_EQ(f.run->StatsLine(), line);
  EXPECT_EQ(f.host.Tabs.back(), tabCharts);
}

TEST(Simulation, RecalcWithoutHouseEdgeGainsTheStakeOnTheOutcome) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({4, 7, 4});
  f.host.Bets.Stakes = [](int32_t, const TForecast &) { return Stakes({{4, 2}, {9, 1}}); };
  f.StartAndSettle();
  const double before[] = {f.run->Result(0), f.run->Result(1), f.run->Result(2)};
  // Outcome 4 with 2 staked on it pays 2 × 36 − 1 = 71 instead of 2 × 35 − 1 = 69, which is the +2
  // expected. On spin 1 both stakes lose under either payment.
  f.host.Test.PaymentType = QStringLiteral("Without House Edge (36:1)");
  f.run->Recalc();
  EXPECT_EQ(f.run->Result(0), before[0] + 2);
  EXPECT_EQ(f.run->Result(1), before[1]);
  EXPECT_EQ(f.run->Result(2), before[2] + 2);
}

TEST(Simulation, DrawRandomLinesAndTitles) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({4, 7, 4, 12, 30});
  f.StartAndSettle();
  const double totalBefore = f.run->ResultTotal(4);
  f.run->DrawRandom();
  f.run->DrawRandom();
  ASSERT_EQ(f.host.RandomLines.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    // Each line has 6 points: the start plus the five spins.
    EXPECT_EQ(f.host.RandomLines[k].size(), 6u);
    EXPECT_TRUE(f.host.RandomTitles[k].startsWith(QStringLiteral("Random %1 (").arg(k + 1))) << k;
    EXPECT_TRUE(f.host.RandomTitles[k].endsWith(QStringLiteral("%)")));
  }
  EXPECT_EQ(f.run->ResultTotal(4), totalBefore);  // the run's own results stay
  EXPECT_EQ(f.run->LastSpin(), 4);
}

TEST(Simulation, DrawRandomWithoutStakesOrWithAnErrorKeepsThePlainTitle) {
  TRunFixture f;
  f.host.Manual = TRunFixture::Lines({4, 7, 4, 12, 30});
  f.StartAndSettle();
  // With no stakes the title drops the percentage, as RandomLineTitle does when bets are zero.
  f.host.Bets.Stakes = [](int32_t, const TForecast &) { return EMPTY_BET; };
  f.run->DrawRandom();
  EXPECT_EQ(f.host.RandomTitles[0], QStringLiteral("Random 1"));
  f.host.Bets.ThrowAtForecast = 2;
  f.run->DrawRandom();  // ends quietly
  EXPECT_EQ(f.host.RandomTitles[1], QStringLiteral("Random 2"));
  // The failure at the third forecast leaves the start point and two settled spins.
  EXPECT_EQ(f.host.RandomLines[1].size(), 3u);
  // After the failed line, LastSpin is 2 and replay mode is off.
  EXPECT_EQ(f.run->LastSpin(), 2);
  EXPECT_FALSE(f.run->IsReplaying());
}

TEST(Simulation, RandomForecastsSpreadTheCells) {
  struct Case {
    int32_t tables, cells;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {3, 10, {4, 3, 3}}, {5, 37, {8, 8, 7, 7, 7}}, {3, 2, {1, 1, 1}}, {1, 20, {20}}, {2, 60, {30, 30}}};
  for (const Case &c : cases) {
    TRunFixture g;
    g.host.Play.ForecastTablesCnt = c.tables;
    g.host.Play.ForecastCellsCnt = c.cells;
    g.host.Manual = TRunFixture::Lines({4, 7});
    g.StartAndSettle();
    g.run->DrawRandom();
    ASSERT_EQ(g.host.Bets.Seen.size(), 2u);
    for (const TForecast &frc : g.host.Bets.Seen) {
      ASSERT_EQ(frc.size(), qsizetype(c.counts.size()));
      for (size_t k = 0; k < c.counts.size(); ++k) EXPECT_EQ(frc[qsizetype(k)].Count(), c.counts[k]);
    }
  }
}

TEST(Simulation, RandomTableMaskEdges) {
  Rovcore::SetRandSeed(99u);
  const std::array<uint8_t, 5> all{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Any count of 37 or more sets all 40 bits, while zero or a negative count sets none.
  EXPECT_EQ(TSimulation::RandomTableMask(37).Bytes, all);
  EXPECT_EQ(TSimulation::RandomTableMask(40).Bytes, all);
  EXPECT_EQ(TSimulation::RandomTableMask(0).Bytes, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(TSimulation::RandomTableMask(-3).Bytes, (std::array<uint8_t, 5>{}));
  for (int n = 1; n <= 36; ++n) {
    const TTableMask m = TSimulation::RandomTableMask(n);
    EXPECT_EQ(m.Count(), n) << n;
    EXPECT_EQ(m.Bytes[4] >> 5, n >= 20 ? 7 : 0) << n;  // the inverted masks carry bits 37 to 39
  }
}

TEST(Simulation, PerSpinMemoryIsThePayload) {
  TRunFixture f;
  f.host.Rng = QStringLiteral("Simple RNG");
  f.host.Test.SeriesLength = 2000;
  f.StartAndSettle();
  // Per spin this is 37 × 8 + 3 × 8 + 1 + 20 masks × 5 bytes = 421 bytes, which is 842,000 for
  // 2000 spins.
  const size_t payload = 37 * 8 + 3 * 8 + 1 + 5 * 20;
  EXPECT_EQ(f.run->PerSpinBytes(), payload * 2000);
}
