// Attempts side by side. The one-thread attempt that decides an outcome (the
// scan) against a whole attempt of the plain oracle; whole searches against the
// oracle and against the serial engine's progress texts, for every draw pattern
// and key on 1, 2, 3 and 8 threads; a stop, a spin, a restart and a new search
// arriving while several attempts run.

#include <random>
#include <sstream>

#include "AttemptScan.h"
#include "EngineTestSupport.h"
#include "SettingsFixtures.h"

using namespace Rovcore;

namespace {

const std::vector<uint8_t> Source = {17, 34, 6, 27, 13, 36, 11, 30, 0, 5};

TPlaySettings Small(int32_t Tables, int32_t Forecast, int32_t Protection, bool Additional, int32_t Sorting,
                    int32_t Cells, int32_t Virtual = 5, int32_t Real = 4) {
  return PlaySettingsOf(Tables, Virtual, Real, Forecast, Cells, Protection, Additional, Sorting);
}

// One attempt of the oracle from the generator's current state: its outcome.
bool OracleAttempt(TPlainZelkor &P) {
  P.Running = true;
  P.ResetTables();
  P.ReplayHistory();
  P.SortTables();
  return P.Succeeded();
}

bool Never(const void *) { return false; }

// A search that has failed this often is stopped at the yield before its next
// attempt, a point that both engines reach the same way.
constexpr int32_t MaxAttempts = 25;

// A clock that moves four seconds at every reading: a progress text at every
// third attempt.
struct TSteppingClock {
  double Now = 1000.0;
  double operator()() { return Now += 4.0 / 86400.0; }
};

struct TSearch {
  bool Succeeded;
  int32_t Attempts;
  uint32_t Seed;
  QStringList Log;
};

TSearch RunEngine(TZelkorCalc &E, TFakeView &View, uint32_t Seed) {
  TYieldFn hook([&] {
    if (E.AttemptCount() >= MaxAttempts && !Probe(E).StepActive()) E.SetIsRunning(false);
  });
  SetRandSeed(Seed);
  E.Start();
  return {E.IsRunning(), E.AttemptCount(), RandSeed(), View.Log};
}

}  // namespace

// The scan's outcome is the oracle's, attempt after attempt from one seed (each
// attempt beginning where the scan says the previous one ended), for every
// draw pattern that the scan serves, every key, several forecast sizes and
// asks, and every kernel: no skipped table, early failure or missing ranking
// changes an outcome.
TEST(ZelkorGroups, TheScanDecidesEveryAttemptAsTheOracle) {
  std::mt19937 pick(11);
  const TDrawKernel kernels[] = {TDrawKernel::Scalar, TDrawKernel::Avx2, TDrawKernel::Avx512};
  int attempts = 0, succeeded = 0, cases = 0;
  for (int32_t protection : {0, 1, 5, 36})
    for (bool additional : {true, false}) {
      if (additional && protection > 1) continue;  // a varying draw count: never scanned
      for (int32_t sorting : {0, 1, 2, 3})
        for (int32_t forecast : {1, 3, 40}) {
          const int32_t tables = 40;
          const int32_t spins = 6 + int32_t(pick() % 60);
          // Around the best sum that these spins leave, so that both outcomes come.
          const double perTable = 37.0 * std::pow(36.0 / 37.0, spins);
          const int32_t cells = int32_t(forecast * (perTable + 2.0)) + int32_t(pick() % 5) - 2;
          const TPlaySettings s =
              Small(tables, forecast, protection, additional, sorting, cells, spins - 3, 3);
          const TDrawKernel kernel = kernels[cases % 3];
          ++cases;
          std::ostringstream describe;
          describe << "P" << protection << " AP" << additional << " S" << sorting << " F" << forecast << " C"
                   << cells << " spins " << spins << " kernel " << int(kernel);
          SCOPED_TRACE(describe.str());
          if (!TTableDraws::KernelSupported(kernel)) continue;

          TTableDraws draws;
          draws.Configure(tables, protection, additional);
          draws.SetKernel(kernel);
          TPlainZelkor oracle;
          oracle.Init(s, Source);
          const TAttemptShape shape =
              TAttemptShape::Of(draws, forecast, cells, sorting, oracle.History, oracle.HistRealStartIndx);
          TAttemptScan scan;
          uint32_t seed = pick();
          for (int a = 0; a < 12; ++a) {
            SetRandSeed(seed);
            const bool expected = OracleAttempt(oracle);
            const uint32_t end = RandSeed();
            const TAttemptOutcome outcome = scan.Run(shape, seed, &Never, nullptr);
            ASSERT_EQ(outcome, expected ? TAttemptOutcome::Succeeded : TAttemptOutcome::Failed)
                << "attempt " << a;
            ASSERT_EQ(LcgJump(uint32_t(shape.AttemptSteps())).Apply(seed), end) << "attempt " << a;
            seed = end;
            ++attempts;
            succeeded += expected;
          }
        }
    }
  EXPECT_EQ(attempts, 12 * 3 * 4 * 6);
  EXPECT_GT(succeeded, attempts / 10);
  EXPECT_LT(succeeded, attempts - attempts / 10);
}

// The scan gives up when asked, before any spin.
TEST(ZelkorGroups, TheScanGivesUpWhenAsked) {
  TTableDraws draws;
  draws.Configure(10, 0, true);
  const std::vector<uint8_t> history(6, 3);
  const TAttemptShape shape = TAttemptShape::Of(draws, 1, 1, 0, history, 0);
  TAttemptScan scan;
  EXPECT_EQ(scan.Run(
                shape, 5, [](const void *) { return true; }, nullptr),
            TAttemptOutcome::Unknown);
  EXPECT_EQ(scan.Run(shape, 5, &Never, nullptr), TAttemptOutcome::Succeeded);
}

// Whole searches with attempts side by side against the oracle and the serial
// engine: Protection 0/1/5 with and without the start draw (5 with it varies
// the draw count, and the search keeps to one attempt at a time), every key,
// on 1, 2, 3 and 8 threads, steps of 1 to 5 attempts, several seeds. The
// attempts, the generator, every table, the ranking, the forecast and the
// progress texts are the same; searches whose first attempt succeeds, whose
// success falls inside a step, and that are stopped after 25 failures all come.
TEST(ZelkorGroups, SearchesMatchTheOracleAndTheSerialEngine) {
  std::mt19937 pick(23);
  int cases = 0, firstSucceeds = 0, insideStep = 0, stopped = 0, grouped = 0;
  for (int32_t protection : {0, 1, 5})
    for (bool additional : {true, false})
      for (int32_t sorting : {0, 1, 2})
        for (int32_t threads : {1, 2, 3, 8})
          for (int seedNo = 0; seedNo < 3; ++seedNo) {
            const int32_t forecast = 1 + int32_t(pick() % 3);
            const int32_t cells = forecast * 30 + int32_t(pick() % 4);
            const TPlaySettings s = Small(37, forecast, protection, additional, sorting, cells);
            const uint32_t seed = pick();
            const int32_t perStep = 1 + int32_t(pick() % 5);
            std::ostringstream describe;
            describe << "P" << protection << " AP" << additional << " S" << sorting << " threads " << threads
                     << " step " << perStep << " F" << forecast << " C" << cells << " seed " << seed;
            SCOPED_TRACE(describe.str());
            ++cases;

            TZelkorCalc serial(OneThread), groups(OneThread);
            TFakeView serialView, groupsView;
            for (auto [e, v] : {std::pair{&serial, &serialView}, std::pair{&groups, &groupsView}}) {
              e->SetMode(mcmTest);
              SetFakeView(*e, v);
              e->SetPlaySettings(s);
              SetSourceSpins(*e, Source);
              e->SetClock(TSteppingClock());
            }
            Probe(groups).RunAttemptGroups(threads, perStep);
            const TSearch one = RunEngine(serial, serialView, seed);
            const TSearch many = RunEngine(groups, groupsView, seed);
            TPlainZelkor oracle;
            oracle.Init(s, Source);
            {
              TYieldFn hook([&] {
                if (oracle.Attempts >= MaxAttempts) oracle.Running = false;
              });
              SetRandSeed(seed);
              oracle.Search();
            }
            EXPECT_EQ(one.Attempts, oracle.Attempts);
            EXPECT_EQ(one.Seed, RandSeed());
            ASSERT_TRUE(SameState(serial, oracle));

            EXPECT_EQ(many.Succeeded, one.Succeeded);
            EXPECT_EQ(many.Attempts, one.Attempts);
            EXPECT_EQ(many.Seed, one.Seed);
            EXPECT_EQ(many.Log, one.Log);
            ASSERT_TRUE(SameState(groups, oracle));
            if (one.Succeeded) {
              EXPECT_EQ(groups.Forecast(), serial.Forecast());
            }
            EXPECT_EQ(Probe(groups).ForeignDraws(), 0);
            const bool fixed = !additional || protection <= 1;
            EXPECT_EQ(Probe(groups).GroupedAttempts(), fixed ? many.Attempts : 0);
            grouped += Probe(groups).GroupedAttempts() > 0;
            if (one.Succeeded && one.Attempts == 0) ++firstSucceeds;
            if (one.Succeeded && fixed && one.Attempts % perStep != 0) ++insideStep;
            if (!one.Succeeded) ++stopped;
          }
  EXPECT_EQ(cases, 216);
  EXPECT_GT(firstSucceeds, 20);
  EXPECT_GT(insideStep, 20);
  EXPECT_GT(stopped, 10);
  EXPECT_GT(grouped, 50);
}

// A stop while a step of attempts runs leaves the state of the serial search
// stopped at the yield before the step's first attempt: the attempt before it
// ranked, the generator at the step's start, nothing reported.
TEST(ZelkorGroups, AStopWhileSeveralAttemptsRunLeavesASerialState) {
  // One table forecast, 38 cells asked: no attempt can succeed.
  const TPlaySettings s = Small(37, 1, 0, true, 1, 38);
  const int32_t spins = s.HistSpinsVirtual + s.HistSpinsReal;
  for (int32_t stepStart : {0, 4, 12}) {
    SCOPED_TRACE(stepStart);
    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, s, Source);
    Probe(engine).RunAttemptGroups(3, 4);
    bool stopped = false;
    {
      TYieldFn hook([&] {
        if (!stopped && Probe(engine).StepActive() && engine.AttemptCount() == stepStart) {
          stopped = true;
          engine.SetIsRunning(false);
        }
      });
      SetRandSeed(31);
      engine.Start();
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(engine.AttemptCount(), stepStart);
    EXPECT_FALSE(engine.IsSearching());
    EXPECT_EQ(view.Posts, 0);
    const uint32_t engineSeed = RandSeed();

    // The serial search stopped at the yield before attempt stepStart.
    const int64_t perAttempt = YieldsPerAttempt(s, spins);
    TPlainZelkor oracle;
    oracle.Init(s, Source);
    EXPECT_FALSE(OracleSearch(oracle, 31, stepStart * perAttempt + 1));
    EXPECT_EQ(engineSeed, RandSeed());
    EXPECT_EQ(oracle.Attempts, stepStart);
    if (stepStart > 0) {
      EXPECT_TRUE(SameState(engine, oracle));
    }
  }
}

// A spin, a restart and a new search that arrive while several attempts run:
// the restart is ignored (a search runs), the spin and the new search wait for
// the search to end and then run in order, as the serial engine does them.
TEST(ZelkorGroups, CallsArrivingWhileSeveralAttemptsRunWaitForTheSearch) {
  struct TCase {
    const char *Name;
    std::string Kinds;  // 'S' spin 21, 'R' Reload, 'B' Start, 'X' stop
    THistory Manual;
    int32_t Posts;
  };
  const TCase cases[] = {
      {"spin", "S", {21}, 2},
      {"restart", "R", {}, 1},
      {"spin, then restart", "SR", {21}, 2},
      {"restart, then spin", "RS", {21}, 2},
      {"new search", "B", {}, 2},
      {"spin, then stop", "SX", {21}, 1},
  };
  const TPlaySettings settings = Small(40, 2, 0, true, 0, 64);
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, settings, Source);
    Probe(engine).RunAttemptGroups(3, 4);
    bool fired = false;
    int32_t firedAt = -1;
    {
      TYieldFn hook([&] {
        if (fired || !Probe(engine).StepActive() || !engine.IsSearching() || engine.AttemptCount() < 4)
          return;
        fired = true;
        firedAt = engine.AttemptCount();
        for (char k : c.Kinds) {
          if (k == 'S') engine.AddManualSpin(21);
          if (k == 'R') engine.Reload();
          if (k == 'B') engine.Start();
          if (k == 'X') engine.SetIsRunning(false);
        }
      });
      SetRandSeed(9);
      engine.Start();
    }
    ASSERT_TRUE(fired);
    const uint32_t engineSeed = RandSeed();

    TPlainZelkor plain;
    plain.Init(settings, Source);
    TQueuedOracle oracle(plain, Source);
    SetRandSeed(9);
    if (c.Kinds.find('X') != std::string::npos) {
      // Stopped at the yield before the step's first attempt.
      const int64_t perAttempt = YieldsPerAttempt(settings, int64_t(plain.History.size()));
      TYieldScript script;
      script.ActAt = firedAt * perAttempt + 1;
      script.Action = [&] { plain.Running = false; };
      TYieldScope scope(script);
      EXPECT_FALSE(plain.Search());
      oracle.Arrive('S', 21);
      oracle.Arrive('X');
    } else {
      oracle.Search();
      oracle.Searching = true;
      for (char k : c.Kinds) oracle.Arrive(k, 21);
      oracle.Searching = false;
    }
    oracle.Drain();
    EXPECT_EQ(engineSeed, RandSeed());
    ASSERT_TRUE(SameState(engine, plain));
    EXPECT_EQ(engine.ManualSpins(), c.Manual);
    EXPECT_EQ(view.Posts, c.Posts);
    EXPECT_EQ(oracle.Posts, c.Posts);
    EXPECT_FALSE(engine.IsSearching());
    EXPECT_EQ(Probe(engine).ForeignDraws(), 0);
    EXPECT_GT(Probe(engine).GroupedAttempts(), 0);
  }
}

// A draw made by someone else at a yield between two attempts gone through is
// followed, as the serial search follows it: the attempts found ahead of it
// are searched again from where it left the generator.
TEST(ZelkorGroups, ADrawBetweenAttemptsIsFollowed) {
  const TPlaySettings s = Small(37, 2, 0, true, 0, 64);
  TZelkorCalc engine(OneThread);
  engine.SetMode(mcmTest);
  engine.SetPlaySettings(s);
  SetSourceSpins(engine, Source);
  Probe(engine).RunAttemptGroups(2, 5);
  TPlainZelkor oracle;
  oracle.Init(s, Source);
  auto drawAtThird = [](int32_t Attempts, bool &Drawn) {
    if (!Drawn && Attempts == 3) {
      Drawn = true;
      Random(37);
    }
  };
  bool engineDrew = false, oracleDrew = false;
  {
    TYieldFn hook([&] {
      if (!Probe(engine).StepActive()) drawAtThird(engine.AttemptCount(), engineDrew);
    });
    SetRandSeed(77);
    engine.Start();
  }
  const uint32_t engineSeed = RandSeed();
  {
    TYieldFn hook([&] { drawAtThird(oracle.Attempts, oracleDrew); });
    SetRandSeed(77);
    ASSERT_TRUE(oracle.Search());
  }
  ASSERT_TRUE(engineDrew);
  ASSERT_GT(oracle.Attempts, 3);
  EXPECT_EQ(engine.AttemptCount(), oracle.Attempts);
  EXPECT_EQ(engineSeed, RandSeed());
  EXPECT_TRUE(SameState(engine, oracle));
  EXPECT_EQ(Probe(engine).ForeignDraws(), 1);
}

// The engine's own choice: attempts side by side on several threads when the
// draw count is fixed and an attempt is not too large; never on one thread.
TEST(ZelkorGroups, WhenAttemptsRunSideBySide) {
  struct TCase {
    int32_t Threads;
    int32_t Tables, Virtual;
    int32_t Protection;
    bool Additional;
    bool Groups;
  };
  const TCase cases[] = {
      {8, 1500, 310, 0, true, true},   {8, 1500, 310, 1, true, true},     {8, 1500, 310, 30, false, true},
      {8, 1500, 310, 2, true, false},  {1, 1500, 310, 0, true, false},    {8, 13000, 310, 0, true, true},
      {8, 14000, 310, 0, true, false}, {8, 200000, 1990, 0, true, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Tables);
    TZelkorCalc engine(OneThread);
    engine.SetMode(mcmTest);
    engine.SetPlaySettings(Small(c.Tables, 1, c.Protection, c.Additional, 0, 0, c.Virtual, 10));
    SetSourceSpins(engine, Source);
    engine.SetThreadCount(c.Threads);
    Probe(engine).Prepare();
    EXPECT_EQ(Probe(engine).GroupsInUse(), c.Groups);
  }
}

// The fixed-seed signature of the search tests, with attempts side by side.
TEST(ZelkorGroups, DeterminismSignatureUnchanged) {
  for (int32_t threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    TZelkorCalc engine(OneThread);
    Probe(engine).RunAttemptGroups(threads, 0);
    EXPECT_EQ(TSignatureRun::On(engine), TSignatureRun::Signature);
    EXPECT_GT(Probe(engine).GroupedAttempts(), 0);
  }
}
