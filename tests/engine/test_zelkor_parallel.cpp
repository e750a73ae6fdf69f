// The engine on several threads. Against the plain oracle: searches, spins
// given after them and restarts end with the same tables, rankings, attempts
// and generator state whatever the thread count; a stop inside a parallel step
// leaves a state that the step-by-step search also reaches. Calls, popup
// commands and releases that arrive inside a step's yields wait for it; the
// yields of the parallel mode; nothing else draws while a step runs.

#include <random>
#include <sstream>

#include "EngineTestSupport.h"
#include "GridModelView.h"
#include "SettingsFixtures.h"

using namespace Rovcore;

namespace {

const std::vector<uint8_t> &Source = SourceSpins;

TPlaySettings Small(int32_t Tables, int32_t Forecast, int32_t Protection, bool Additional, int32_t Sorting,
                    int32_t Cells, int32_t Virtual = 5, int32_t Real = 4) {
  return PlaySettingsOf(Tables, Virtual, Real, Forecast, Cells, Protection, Additional, Sorting);
}

// A search that has failed this often is stopped at the yield before its next
// attempt, a point that both engines reach the same way.
constexpr int32_t MaxAttempts = 25;

struct TOutcome {
  bool Succeeded;
  int32_t Attempts;
  uint32_t Seed;
};

TOutcome SearchEngine(TZelkorCalc &E, uint32_t Seed, bool Restart = false) {
  TYieldFn hook([&] {
    if (E.AttemptCount() >= MaxAttempts && !Probe(E).StepActive()) E.SetIsRunning(false);
  });
  SetRandSeed(Seed);
  if (Restart)
    E.Reload();
  else
    E.Start();
  return {E.IsRunning(), E.AttemptCount(), RandSeed()};
}

TOutcome SearchOracle(TPlainZelkor &P, uint32_t Seed) {
  TYieldFn hook([&] {
    if (P.Attempts >= MaxAttempts) P.Running = false;
  });
  SetRandSeed(Seed);
  const bool ok = P.Search();
  return {ok, P.Attempts, RandSeed()};
}

void ExpectSame(const TOutcome &E, const TOutcome &P, const std::string &What) {
  EXPECT_EQ(E.Succeeded, P.Succeeded) << What;
  EXPECT_EQ(E.Attempts, P.Attempts) << What;
  EXPECT_EQ(E.Seed, P.Seed) << What;
}

testing::AssertionResult SameForecast(const TZelkorCalc &E, const TPlainZelkor &P) {
  for (int32_t i = 0; i < P.S.ForecastTablesCnt; ++i) {
    TTableMask mask;
    for (int n : P.ForecastOf(P.TableIndex[size_t(i)])) mask.Include(n);
    if (E.Forecast()[i] != mask) return testing::AssertionFailure() << "forecast row " << i << " differs";
  }
  return testing::AssertionSuccess();
}

// Two engines in the same state, table by table.
testing::AssertionResult SameEngines(const TZelkorCalc &A, const TZelkorCalc &B) {
  if (A.History() != B.History()) return testing::AssertionFailure() << "history differs";
  if (A.TableIndex() != B.TableIndex()) return testing::AssertionFailure() << "FTableIndex differs";
  if (A.SpinsCnt() != B.SpinsCnt()) return testing::AssertionFailure() << "FSpinsCnt differs";
  if (A.AttemptCount() != B.AttemptCount()) return testing::AssertionFailure() << "attempts differ";
  for (int32_t t = 0; t < A.TablesCnt(); ++t) {
    if (A.UnplayedCount(t) != B.UnplayedCount(t) || A.UnplayedDuration(t) != B.UnplayedDuration(t))
      return testing::AssertionFailure() << "count or duration of table " << t << " differs";
    for (int c = 0; c < 37; ++c)
      if (A.UnplayedCell(t, c) != B.UnplayedCell(t, c))
        return testing::AssertionFailure() << "cell " << c << " of table " << t << " differs";
    if (A.VirtTable(t) != B.VirtTable(t))
      return testing::AssertionFailure() << "assignment of table " << t << " differs";
  }
  return testing::AssertionSuccess();
}

}  // namespace

// Protection 0/1/5/36, with and without the start draw, every key, on 1, 2, 3
// and 8 threads, with 37 tables (a multiple of no thread count) in tasks of
// 5, 23 or 64 tables, replay steps of 1 to 4 spins and every kernel: a search,
// three spins given after it and a restart give what the step-by-step engine
// gives.
TEST(ZelkorParallel, SearchesSpinsAndRestartsMatchThePlainDefinitionOnAnyThreadCount) {
  std::mt19937 pick(7);
  const int32_t blocks[] = {5, 23, 0};
  const int32_t stepSpins[] = {1, 2, 4};
  const TDrawKernel kernels[] = {TDrawKernel::Scalar, TDrawKernel::Avx2, TDrawKernel::Avx512};
  int cases = 0, succeeded = 0;
  for (int32_t protection : {0, 1, 5, 36})
    for (bool additional : {true, false})
      for (int32_t sorting : {0, 1, 2})
        for (int32_t threads : {1, 2, 3, 8}) {
          const int32_t forecast = 1 + int32_t(pick() % 3);
          const int32_t cells = forecast * 30 + int32_t(pick() % 3);
          const TPlaySettings settings = Small(37, forecast, protection, additional, sorting, cells);
          const uint32_t seed = pick();
          const int32_t block = blocks[cases % 3];
          const int32_t spins = stepSpins[(cases / 3) % 3];
          // Each kernel that this processor runs, on the workers too.
          const TDrawKernel kernel = kernels[(cases / 2) % 3];
          std::ostringstream describe;
          describe << "P" << protection << " AP" << additional << " S" << sorting << " threads " << threads
                   << " block " << block << " step " << spins << " kernel " << int(kernel) << " seed "
                   << seed;
          const std::string what = describe.str();
          ++cases;

          TZelkorCalc engine(OneThread);
          engine.SetMode(mcmTest);
          engine.SetPlaySettings(settings);
          SetSourceSpins(engine, Source);
          Probe(engine).RunOnWorkers(threads, block, spins);
          Probe(engine).Draws().SetKernel(kernel);
          TPlainZelkor oracle;
          oracle.Init(settings, Source);
          const TOutcome e = SearchEngine(engine, seed);
          const TOutcome p = SearchOracle(oracle, seed);
          ExpectSame(e, p, what);
          ASSERT_TRUE(SameState(engine, oracle)) << what;
          if (!e.Succeeded) continue;
          ++succeeded;
          ASSERT_TRUE(SameForecast(engine, oracle)) << what;

          for (uint8_t spin : {uint8_t(3), uint8_t(36), uint8_t(3)}) {
            ASSERT_TRUE(SpinLikeTheOracle(engine, oracle, spin, seed ^ spin)) << what;
            ASSERT_TRUE(SameForecast(engine, oracle)) << what;
          }

          const uint32_t seed2 = pick();
          const TOutcome e2 = SearchEngine(engine, seed2, true);
          oracle.MergeManualSpins();
          const TOutcome p2 = SearchOracle(oracle, seed2);
          ExpectSame(e2, p2, what + " after restart");
          ASSERT_TRUE(SameState(engine, oracle)) << what << " after restart";
          EXPECT_EQ(Probe(engine).ForeignDraws(), 0) << what;
        }
  EXPECT_EQ(cases, 96);
  EXPECT_GT(succeeded, cases / 3);
}

// Spins on many tables with the engine's own sizes (every core, tasks chosen by
// the thread count): the same tables as on one thread, with and without a
// varying draw count.
TEST(ZelkorParallel, LargeSearchesAndSpinsWithTheDefaultSizes) {
  for (int32_t protection : {0, 7}) {
    SCOPED_TRACE(protection);
    // 17,000 tables: above the size from which a spin runs on the workers.
    const TPlaySettings settings = Small(17000, 3, protection, true, 0, 0, 1, 1);
    TZelkorCalc one(OneThread), all(OneThread);
    for (TZelkorCalc *e : {&one, &all}) {
      e->SetMode(mcmTest);
      e->SetPlaySettings(settings);
      SetSourceSpins(*e, {8});
    }
    all.SetThreadCount(8);
    SetRandSeed(99);
    one.Start();
    const uint32_t oneSeed = RandSeed();
    SetRandSeed(99);
    all.Start();
    EXPECT_EQ(RandSeed(), oneSeed);
    ASSERT_TRUE(one.IsRunning());
    ASSERT_TRUE(SameEngines(one, all));
    for (uint8_t spin : {uint8_t(0), uint8_t(21), uint8_t(21), uint8_t(36)}) {
      SetRandSeed(1000u + spin);
      one.AddManualSpin(spin);
      const uint32_t expected = RandSeed();
      SetRandSeed(1000u + spin);
      all.AddManualSpin(spin);
      EXPECT_EQ(RandSeed(), expected) << int(spin);
      EXPECT_EQ(one.Forecast(), all.Forecast()) << int(spin);
    }
    ASSERT_TRUE(SameEngines(one, all));
    EXPECT_EQ(Probe(all).ForeignDraws(), 0);
  }
}

// A stop inside a step of an attempt takes effect when the step has joined:
// every table has had the step's spins, nothing is ranked or reported, and the
// step-by-step search stopped at the first table of the next spin (or at the
// ranking's first table after the last spin) is in the same state.
TEST(ZelkorParallel, AStopInsideAStepLeavesAStateOfTheStepByStepSearch) {
  struct TCase {
    int32_t Protection;  // 5: a varying draw count, found by the cheap pass
    int32_t Attempt;     // the attempt and the first spin of the step stopped
    int32_t StepStart;
    int32_t SpinsAfter;  // spins every table has had at the stop
  };
  const TCase cases[] = {{0, 0, 0, 2}, {0, 0, 4, 6}, {0, 2, 2, 4}, {0, 1, 8, 9},
                         {5, 0, 0, 2}, {5, 1, 6, 8}, {5, 3, 8, 9}};
  for (const TCase &c : cases) {
    std::ostringstream describe;
    describe << "P" << c.Protection << " attempt " << c.Attempt << " step at spin " << c.StepStart;
    SCOPED_TRACE(describe.str());
    // One table forecast, 38 cells asked: no attempt can succeed.
    const TPlaySettings s = Small(37, 1, c.Protection, true, 0, 38);
    const int32_t spins = s.HistSpinsVirtual + s.HistSpinsReal;
    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, s, Source);
    Probe(engine).RunOnWorkers(3, 7, 2);
    bool stopped = false;
    {
      TYieldFn hook([&] {
        if (!stopped && Probe(engine).StepActive() && engine.AttemptCount() == c.Attempt &&
            engine.SpinsCnt() == c.StepStart) {
          stopped = true;
          engine.SetIsRunning(false);
        }
      });
      SetRandSeed(31);
      engine.Start();
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(engine.SpinsCnt(), c.SpinsAfter);
    EXPECT_EQ(engine.AttemptCount(), c.Attempt);
    EXPECT_FALSE(engine.IsSearching());
    EXPECT_EQ(view.Posts, 0);
    const uint32_t engineSeed = RandSeed();

    // The step-by-step search stopped at the matching yield: attempts before,
    // the yield before the attempt, one per table per spin, then the first
    // table of the next spin or of the ranking.
    const int64_t perAttempt = YieldsPerAttempt(s, spins);
    TPlainZelkor oracle;
    oracle.Init(s, Source);
    EXPECT_FALSE(
        OracleSearch(oracle, 31, c.Attempt * perAttempt + 1 + int64_t(c.SpinsAfter) * s.TablesCnt + 1));
    EXPECT_EQ(engineSeed, RandSeed());
    EXPECT_EQ(oracle.Attempts, c.Attempt);
    EXPECT_TRUE(SameState(engine, oracle));
  }
}

// Calls that arrive inside a step of a spin on the workers (and inside a step of
// the search that a queued restart starts) run once the spin has ended, in the
// order given; a stop takes effect when the step has joined. The plain engine
// doing the same calls one after the other ends in the same state.
TEST(ZelkorParallel, CallsArrivingInsideAStepWaitForIt) {
  struct TArrival {
    char When;  // 'A': the first step of spin 9; 'Q': the first step of the queued search
    char Kind;  // 'S' spin, 'R' Reload, 'B' Start, 'X' stop
    uint8_t Spin = 0;
  };
  struct TCase {
    const char *Name;
    std::vector<TArrival> Arrivals;
    THistory Manual;
    bool Reloading;
    int32_t Posts;  // after the first search's
  };
  const TCase cases[] = {
      {"spin", {{'A', 'S', 21}}, {9, 21}, false, 2},
      {"two spins", {{'A', 'S', 21}, {'A', 'S', 0}}, {9, 21, 0}, false, 3},
      {"restart", {{'A', 'R'}}, {}, true, 2},
      {"restart, then spin", {{'A', 'R'}, {'A', 'S', 21}}, {21}, true, 3},
      {"spin, then restart", {{'A', 'S', 21}, {'A', 'R'}}, {}, true, 3},
      {"spin during the queued restart's search", {{'A', 'R'}, {'Q', 'S', 21}}, {21}, true, 3},
      {"restart during the queued restart's search", {{'A', 'R'}, {'Q', 'R'}}, {}, true, 2},
      {"search", {{'A', 'B'}}, {9}, false, 2},
      {"stop", {{'A', 'X'}}, {9}, false, 1},
      {"restart, then stop", {{'A', 'R'}, {'A', 'X'}}, {9}, false, 1},
      {"spin, then stop", {{'A', 'S', 21}, {'A', 'X'}}, {9, 21}, false, 2},
  };
  const TPlaySettings settings = Small(150, 2, 0, true, 0, 60, 3, 4);
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, settings, Source);
    Probe(engine).RunOnWorkers(3, 16, 3);
    TPlainZelkor plain;
    plain.Init(settings, Source);
    ASSERT_TRUE(SearchLikeTheOracle(engine, plain, 5));
    const uint32_t afterSearch = RandSeed();

    bool firedA = false, firedQ = false;
    auto fire = [&](char When) {
      for (const TArrival &a : c.Arrivals) {
        if (a.When != When) continue;
        if (a.Kind == 'S') engine.AddManualSpin(a.Spin);
        if (a.Kind == 'R') engine.Reload();
        if (a.Kind == 'B') engine.Start();
        if (a.Kind == 'X') engine.SetIsRunning(false);
      }
    };
    {
      TYieldFn hook([&] {
        if (!Probe(engine).StepActive()) return;
        EXPECT_EQ(RandSeed(), Probe(engine).StepSeed());
        if (!engine.IsSearching() && !firedA) {
          firedA = true;
          fire('A');
        } else if (engine.IsSearching() && !firedQ) {
          firedQ = true;
          fire('Q');
        }
      });
      engine.AddManualSpin(9);
    }
    EXPECT_TRUE(firedA);
    const uint32_t engineSeed = RandSeed();

    // The plain engine: spin 9 whole, then the calls that arrived during it.
    SetRandSeed(afterSearch);
    TQueuedOracle oracle(plain, Source);
    bool plainQ = false;
    {
      TYieldFn hook([&] {
        if (!oracle.Searching || plainQ) return;
        plainQ = true;
        for (const TArrival &a : c.Arrivals)
          if (a.When == 'Q') oracle.Arrive(a.Kind, a.Spin);
      });
      plain.Running = true;
      oracle.Spin(9);
      for (const TArrival &a : c.Arrivals)
        if (a.When == 'A') oracle.Arrive(a.Kind, a.Spin);
      oracle.Drain();
    }
    EXPECT_EQ(engineSeed, RandSeed());
    ASSERT_TRUE(SameState(engine, plain));
    EXPECT_EQ(engine.ManualSpins(), c.Manual);
    EXPECT_EQ(engine.IsReloading(), c.Reloading);
    EXPECT_EQ(view.Posts - 1, c.Posts);
    EXPECT_EQ(oracle.Posts, c.Posts);
    EXPECT_FALSE(engine.IsSearching());
    EXPECT_EQ(Probe(engine).ForeignDraws(), 0);
    if (engine.IsRunning()) {
      EXPECT_TRUE(SameForecast(engine, plain));
    }
  }
}

namespace {

// Every cell, height and width of a grid.
QStringList GridText(const TForecastGridModel &Grid) {
  QStringList text;
  text << QStringLiteral("%1x%2").arg(Grid.ColCount()).arg(Grid.RowCount());
  for (int32_t r = 0; r < Grid.RowCount(); ++r) {
    text << QStringLiteral("height %1").arg(Grid.RowHeight(r));
    for (int32_t c = 0; c < Grid.ColCount(); ++c) text << Grid.CellHtml(c, r);
  }
  return text;
}

struct TPlayEngine {
  TGridModelView View;
  TZelkorCalc Engine{OneThread};
  explicit TPlayEngine(int32_t Threads) {
    TPlaySettings s = Small(100, 3, 0, true, 0, 60, 6, 4);
    TVisualSettings visual;
    visual.FTRowHeight = 20;
    View.PrepareGrid();
    Engine.SetMode(mcmPlay);
    Engine.SetVisualizator(&View);
    View.SetVisualSettings(visual);
    Engine.SetPlaySettings(s);
    SetSourceSpins(Engine, Source);
    if (Threads > 1) Probe(Engine).RunOnWorkers(Threads, 9, 2);
    SetRandSeed(12);
    Engine.Start();
  }
};

}  // namespace

// The popup commands chosen while a spin's step runs draw nothing then; they
// act when the spin has ended, on the row chosen, as if chosen just after it.
TEST(ZelkorParallel, PopupCommandsInsideAStepWaitForTheSpin) {
  struct TClick {
    bool Hide;        // else show all rows
    int32_t Row = 0;  // the grid's current row when hiding
  };
  struct TCase {
    const char *Name;
    std::vector<TClick> Clicks;
    std::vector<bool> Hidden;
  };
  const TCase cases[] = {
      {"hide", {{true, 2}}, {false, true, false}},
      {"hide twice, then show", {{true, 2}, {true, 3}, {false}}, {false, false, false}},
      {"show, then hide", {{false}, {true, 1}}, {true, false, false}},
      {"the heading row hides nothing", {{true, 0}}, {false, false, false}},
  };
  auto click = [](TPlayEngine &P, const TClick &C) {
    if (C.Hide) {
      P.View.Grid().SetCurrentRow(C.Row);
      P.View.ClickHideTable();
    } else {
      P.View.ClickShowTables();
    }
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TPlayEngine parallel(3), serial(1);
    ASSERT_TRUE(parallel.Engine.IsRunning());
    const uint32_t seed = RandSeed();
    bool fired = false, unchanged = false;
    {
      TYieldFn hook([&] {
        if (fired || !Probe(parallel.Engine).StepActive()) return;
        fired = true;
        const QStringList before = GridText(parallel.View.Grid());
        for (const TClick &k : c.Clicks) click(parallel, k);
        unchanged = GridText(parallel.View.Grid()) == before;
      });
      SetRandSeed(seed);
      parallel.Engine.AddManualSpin(12);
    }
    ASSERT_TRUE(fired);
    EXPECT_TRUE(unchanged);
    SetRandSeed(seed);
    serial.Engine.AddManualSpin(12);
    for (const TClick &k : c.Clicks) click(serial, k);
    EXPECT_EQ(parallel.Engine.HiddenTables(), c.Hidden);
    EXPECT_EQ(serial.Engine.HiddenTables(), c.Hidden);
    EXPECT_EQ(GridText(parallel.View.Grid()), GridText(serial.View.Grid()));
  }
}

// An owner that releases its engine from inside a yield (the play window
// closed during a search or a spin) frees it once the call has returned; the
// call ends without touching the view again. Outside a call it is freed at once.
TEST(ZelkorParallel, AReleaseInsideAYieldWaitsForTheCall) {
  // An engine that tells when it is freed: its clock, the usual one, holds the
  // only copy of a token that sets Freed as it goes.
  auto countedEngine = [](bool &Freed) {
    auto engine = std::make_unique<TZelkorCalc>(OneThread);
    const std::shared_ptr<void> token(nullptr, [&Freed](void *) { Freed = true; });
    engine->SetClock([token] { return untZelkorCalc::Now(); });
    return engine;
  };
  struct TCase {
    const char *Name;
    int32_t Threads;
    bool DuringSearch;  // else during a spin given after the search
  };
  const TCase cases[] = {{"search, on workers", 3, true},
                         {"spin, on workers", 3, false},
                         {"search, one thread", 1, true},
                         {"spin, one thread", 1, false}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    bool freed = false;
    TFakeView view;
    std::unique_ptr<TZelkorCalc> owned = countedEngine(freed);
    TZelkorCalc *engine = owned.get();
    SetUpEngine(*engine, mcmTest, view, Small(150, 2, 5, true, 0, 60, 3, 4), Source);
    if (c.Threads > 1) Probe(*engine).RunOnWorkers(c.Threads, 16, 2);
    SetRandSeed(8);
    if (!c.DuringSearch) {
      engine->Start();
      ASSERT_TRUE(engine->IsRunning());
    }
    const int32_t postsBefore = view.Posts;
    bool released = false, freedInside = true;
    {
      TYieldFn hook([&] {
        if (released || (c.Threads > 1 && !Probe(*engine).StepActive())) return;
        released = true;
        engine->AddManualSpin(4);  // queued, and dropped with the release
        TZelkorCalc::Release(std::move(owned));
        freedInside = freed;
      });
      if (c.DuringSearch)
        engine->Start();
      else
        engine->AddManualSpin(30);
    }
    ASSERT_TRUE(released);
    EXPECT_FALSE(freedInside);
    EXPECT_TRUE(freed);
    EXPECT_EQ(view.Posts, postsBefore);
    EXPECT_FALSE(untZelkorCalc::RunningFlag());
  }
  bool freed = false;
  TZelkorCalc::Release(countedEngine(freed));
  EXPECT_TRUE(freed);
}

// The yields of a search on the workers: as on one thread before every attempt
// and for every table after the forecast tables in the ranking; inside each
// replay step, at least one, all with the workers running and the generator
// where the step found it.
TEST(ZelkorParallel, YieldsOfTheParallelMode) {
  for (int32_t protection : {0, 5}) {
    SCOPED_TRACE(protection);
    const TPlaySettings s = Small(40, 2, protection, true, 0, 64, 5, 4);
    TZelkorCalc engine(OneThread);
    engine.SetMode(mcmTest);
    engine.SetPlaySettings(s);
    SetSourceSpins(engine, Source);
    Probe(engine).RunOnWorkers(4, 6, 2);
    int64_t outside = 0, inside = 0, steps = 0, seedMoved = 0;
    int32_t lastSpins = -1, lastAttempt = -1;
    {
      TYieldFn hook([&] {
        if (!Probe(engine).StepActive()) {
          ++outside;
          lastSpins = -1;
          return;
        }
        ++inside;
        if (RandSeed() != Probe(engine).StepSeed()) ++seedMoved;
        // A step is known by the attempt and the spin it starts at.
        if (engine.SpinsCnt() != lastSpins || engine.AttemptCount() != lastAttempt) ++steps;
        lastSpins = engine.SpinsCnt();
        lastAttempt = engine.AttemptCount();
      });
      SetRandSeed(17);
      engine.Start();
    }
    ASSERT_TRUE(engine.IsRunning());
    const int64_t attempts = engine.AttemptCount() + 1;
    ASSERT_GE(attempts, 2);
    EXPECT_EQ(outside, attempts * (1 + s.TablesCnt - s.ForecastTablesCnt));
    // Nine spins in steps of two.
    EXPECT_EQ(steps, attempts * 5);
    EXPECT_GE(inside, steps);
    EXPECT_EQ(seedMoved, 0);
    EXPECT_EQ(Probe(engine).ForeignDraws(), 0);
  }
}

// The invariant at the top of ZelkorCalc.h: someone drawing from the shared
// generator inside a step's yield is caught when the step joins.
TEST(ZelkorParallel, ADrawInsideAStepIsCaught) {
  TZelkorCalc engine(OneThread);
  engine.SetMode(mcmTest);
  engine.SetPlaySettings(Small(40, 2, 0, true, 0, 30, 5, 4));
  SetSourceSpins(engine, Source);
  Probe(engine).RunOnWorkers(2, 8, 9);
  bool drawn = false;
  {
    TYieldFn hook([&] {
      if (drawn || !Probe(engine).StepActive()) return;
      drawn = true;
      Random(37);
    });
    SetRandSeed(3);
    engine.Start();
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(Probe(engine).ForeignDraws(), 1);
}

// A second engine run from inside a step of the first (against the rule of one
// engine at a time) waits for that step and then runs its own on the same
// workers: its search is the one it makes alone, and the first engine, whose
// generator it drew from, notices.
TEST(ZelkorParallel, ASecondEngineInsideAStepRunsAfterIt) {
  const TPlaySettings s = Small(60, 2, 0, true, 0, 60, 6, 4);
  auto prepare = [&](TZelkorCalc &E) {
    E.SetMode(mcmTest);
    E.SetPlaySettings(s);
    SetSourceSpins(E, Source);
    Probe(E).RunOnWorkers(4, 8, 3);
  };
  TZelkorCalc alone(OneThread);
  prepare(alone);
  SetRandSeed(44);
  alone.Start();
  ASSERT_TRUE(alone.IsRunning());

  TZelkorCalc first(OneThread);
  prepare(first);
  // Never ends; one long step, still running at its first yield.
  first.SetPlaySettings(Small(30000, 1, 0, true, 0, 38, 6, 4));
  Probe(first).RunOnWorkers(4, 0, 10);
  std::unique_ptr<TZelkorCalc> second;
  {
    TYieldFn hook([&] {
      if (second || !Probe(first).StepActive()) return;
      second = std::make_unique<TZelkorCalc>(OneThread);
      prepare(*second);
      SetRandSeed(44);
      second->Start();
      second->SetIsRunning(false);  // and with it the first engine's search
    });
    SetRandSeed(3);
    first.Start();
  }
  const uint32_t firstSeed = RandSeed();
  ASSERT_TRUE(second);
  EXPECT_TRUE(SameEngines(alone, *second));
  EXPECT_FALSE(first.IsSearching());
  EXPECT_EQ(Probe(first).ForeignDraws(), 1);
  // The first engine's step, drawn ahead from where it began, reached every
  // table: its tables are those of the search stopped at the ranking's first
  // yield, without the second engine's draws.
  ASSERT_EQ(first.SpinsCnt(), 10);
  TPlainZelkor oracle;
  oracle.Init(first.PlaySettings(), Source);
  OracleSearch(oracle, 3, 1 + 10 * 30000 + 1);
  EXPECT_EQ(firstSeed, RandSeed());
  EXPECT_TRUE(SameState(first, oracle));
}

TEST(ZelkorParallel, ThreadCountSetting) {
  TZelkorCalc engine;
  EXPECT_EQ(engine.ThreadCount(), int32_t(std::max(1u, std::thread::hardware_concurrency())));
  engine.SetThreadCount(1);
  EXPECT_EQ(engine.ThreadCount(), 1);
  engine.SetThreadCount(3);
  EXPECT_EQ(engine.ThreadCount(), 3);
  engine.SetThreadCount(100000);
  EXPECT_EQ(engine.ThreadCount(), 64);
  engine.SetThreadCount(-2);
  EXPECT_EQ(engine.ThreadCount(), int32_t(std::max(1u, std::thread::hardware_concurrency())));
}
