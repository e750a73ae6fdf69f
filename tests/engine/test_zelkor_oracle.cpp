// The fast engine against the plain oracle: same seed, same settings, same
// history, same stop point -> the same tables, ranking, counts, durations,
// assignments, attempts and generator state.

#include <random>
#include <sstream>

#include "DrawKernels.h"
#include "EngineTestSupport.h"
#include "SettingsFixtures.h"

using namespace Rovcore;

namespace {

struct TRunResult {
  bool Succeeded;
  int32_t Attempts;
  uint32_t Seed;
  int64_t Yields;
};

const std::vector<uint8_t> &Source = SourceSpins;

TPlaySettings Small(int32_t Tables, int32_t Forecast, int32_t Protection, bool Additional, int32_t Sorting,
                    int32_t Cells) {
  return PlaySettingsOf(Tables, 3, 4, Forecast, Cells, Protection, Additional, Sorting);
}

// Runs the engine's search, stopping at yield StopAt (never when -1).
TRunResult RunEngine(TZelkorCalc &E, uint32_t Seed, int64_t StopAt) {
  TYieldScript script;
  script.ActAt = StopAt;
  script.Action = [&] { E.SetIsRunning(false); };
  TYieldScope scope(script);
  SetRandSeed(Seed);
  E.Start();
  return {E.IsRunning() && !E.IsSearching(), E.AttemptCount(), RandSeed(), script.Calls};
}

TRunResult RunOracle(TPlainZelkor &P, uint32_t Seed, int64_t StopAt) {
  int64_t yields = 0;
  const bool ok = OracleSearch(P, Seed, StopAt, &yields);
  return {ok, P.Attempts, RandSeed(), yields};
}

void ExpectSameRun(const TRunResult &E, const TRunResult &P, const std::string &What) {
  EXPECT_EQ(E.Succeeded, P.Succeeded) << What;
  EXPECT_EQ(E.Attempts, P.Attempts) << What;
  EXPECT_EQ(E.Seed, P.Seed) << What;
  EXPECT_EQ(E.Yields, P.Yields) << What;
}

}  // namespace

// Many seeds and small settings: whole searches, then spins given after them,
// then a restarted search over the merged history.
static void CompareSearches(TDrawKernel Kernel) {
  SCOPED_TRACE(int(Kernel));
  std::mt19937 pick(2024);
  const int32_t protections[] = {0, 1, 2, 5, 36};
  const int32_t sortings[] = {0, 1, 2, 7};
  const int32_t tableCounts[] = {1, 2, 3, 17, 40, 130};
  int cases = 0, succeeded = 0;
  for (int32_t tables : tableCounts)
    for (int32_t protection : protections)
      for (bool additional : {true, false})
        for (int32_t sorting : sortings) {
          const int32_t forecast = std::min<int32_t>(tables, 1 + int32_t(pick() % 3));
          // Asks for a little more than a fresh table gives after a few spins, so
          // that searches take several attempts; an impossible one is cut by the stop.
          const int32_t cells = forecast * 30 + int32_t(pick() % 3);
          const TPlaySettings settings = Small(tables, forecast, protection, additional, sorting, cells);
          const uint32_t seed = pick();
          std::ostringstream describe;
          describe << "T" << tables << " P" << protection << " AP" << additional << " S" << sorting
                   << " seed " << seed;
          const std::string what = describe.str();
          const int64_t limit = 20000;

          TZelkorCalc engine(OneThread);
          Probe(engine).Draws().SetKernel(Kernel);
          engine.SetMode(mcmTest);
          engine.SetPlaySettings(settings);
          SetSourceSpins(engine, Source);
          TPlainZelkor oracle;
          oracle.Init(settings, Source);

          const TRunResult e = RunEngine(engine, seed, limit);
          const TRunResult p = RunOracle(oracle, seed, limit);
          ExpectSameRun(e, p, what);
          ASSERT_TRUE(SameState(engine, oracle)) << what;
          ++cases;

          // Spins after the search go to the same tables in ranked order.
          if (!e.Succeeded) continue;
          ++succeeded;
          for (uint8_t spin : {uint8_t(3), uint8_t(36), uint8_t(0), uint8_t(3)}) {
            ASSERT_TRUE(SpinLikeTheOracle(engine, oracle, spin, seed ^ spin)) << what;
            for (int32_t i = 0; i < forecast; ++i) {
              const auto numbers = oracle.ForecastOf(oracle.TableIndex[size_t(i)]);
              TTableMask mask;
              for (int n : numbers) mask.Include(n);
              ASSERT_EQ(engine.Forecast()[i], mask) << what;
            }
          }

          // A restart merges the given spins and searches again.
          const uint32_t seed2 = pick();
          {
            TYieldScript script;
            script.ActAt = limit;
            script.Action = [&] { engine.SetIsRunning(false); };
            TYieldScope scope(script);
            SetRandSeed(seed2);
            engine.Reload();
          }
          oracle.MergeManualSpins();
          const TRunResult p2 = RunOracle(oracle, seed2, limit);
          EXPECT_TRUE(engine.IsReloading());
          EXPECT_EQ(engine.AttemptCount(), p2.Attempts) << what;
          ASSERT_TRUE(SameState(engine, oracle)) << what << " after restart";
        }
  EXPECT_EQ(cases, 6 * 5 * 2 * 4);
  EXPECT_GT(succeeded, cases / 2);  // most searches go on to spins and a restart
}

// ... with each kernel.
class ZelkorOracleKernel : public ::testing::TestWithParam<TDrawKernel> {};

TEST_P(ZelkorOracleKernel, SearchesSpinsAndRestartsMatchThePlainDefinition) {
  if (!TTableDraws::KernelSupported(GetParam())) GTEST_SKIP() << MissingDrawKernel(GetParam());
  CompareSearches(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kernels, ZelkorOracleKernel, ROVANTA_ALL_DRAW_KERNELS, DrawKernelParamName);

// A stop at every single yield of a small search: the fast engine unwinds at the
// same point with the same state as the plain one (mid-replay, mid-ranking and
// between attempts).
TEST(ZelkorOracle, StopAtEveryYieldLeavesTheSameState) {
  struct Case {
    int32_t Protection;
    bool Additional;
    int32_t Sorting;
  };
  for (const Case c : {Case{0, true, 0}, Case{5, true, 1}, Case{36, false, 2}}) {
    // Three tables, the best one forecast, a history of 3 + 4 spins.
    const TPlaySettings settings = Small(3, 1, c.Protection, c.Additional, c.Sorting, 32);
    const uint32_t seed = 77;
    TPlainZelkor full;
    full.Init(settings, Source);
    const TRunResult whole = RunOracle(full, seed, -1);
    ASSERT_TRUE(whole.Succeeded);
    // Failed attempts put stops between attempts too; few keep the sweep short.
    ASSERT_GE(whole.Attempts, 2);
    ASSERT_LT(whole.Attempts, 20);
    // Each attempt: 1 yield, 7 spins x 3 tables, 2 yields of the ranking.
    ASSERT_EQ(whole.Yields, (whole.Attempts + 1) * (1 + 7 * 3 + 2));
    for (int64_t stop = 1; stop <= whole.Yields; ++stop) {
      TZelkorCalc engine(OneThread);
      engine.SetMode(mcmTest);
      engine.SetPlaySettings(settings);
      SetSourceSpins(engine, Source);
      TFakeView view;
      SetFakeView(engine, &view);
      TPlainZelkor oracle;
      oracle.Init(settings, Source);
      const TRunResult e = RunEngine(engine, seed, stop);
      const TRunResult p = RunOracle(oracle, seed, stop);
      std::ostringstream describe;
      describe << "stop at " << stop;
      const std::string what = describe.str();
      ExpectSameRun(e, p, what);
      EXPECT_FALSE(engine.IsSearching()) << what;
      EXPECT_FALSE(untZelkorCalc::RunningFlag()) << what;
      EXPECT_EQ(view.Posts, 0) << what;  // a stopped search reports nothing
      ASSERT_TRUE(SameState(engine, oracle)) << what;
    }
  }
}

// A spin given after the search that is stopped part way through its tables:
// both engines stop at the same table. (Spins and restarts that arrive inside
// a yield are queued: test_zelkor_incoming.cpp.)
TEST(ZelkorOracle, SpinsStoppedInsideAYieldMatch) {
  // More tables than one block of positions, so that the yields fall before,
  // inside and after a block's border.
  const TPlaySettings settings = Small(150, 2, 0, true, 0, 60);
  for (int64_t at : {1, 5, 63, 64, 65, 100, 128, 129, 150}) {
    TZelkorCalc engine(OneThread);
    engine.SetMode(mcmTest);
    engine.SetPlaySettings(settings);
    SetSourceSpins(engine, Source);
    TPlainZelkor oracle;
    oracle.Init(settings, Source);
    ExpectSameRun(RunEngine(engine, 5, -1), RunOracle(oracle, 5, -1), "search");
    ASSERT_TRUE(engine.IsRunning());
    const uint32_t afterSearch = RandSeed();
    {
      TYieldScript script;
      script.ActAt = at;
      script.Action = [&] { engine.SetIsRunning(false); };
      TYieldScope scope(script);
      engine.AddManualSpin(9);
    }
    const uint32_t engineSeed = RandSeed();
    SetRandSeed(afterSearch);
    {
      TYieldScript script;
      script.ActAt = at;
      script.Action = [&] { oracle.Running = false; };
      TYieldScope scope(script);
      oracle.Running = true;
      oracle.AddManualSpin(9);
    }
    std::ostringstream describe;
    describe << "stopped at " << at;
    const std::string what = describe.str();
    EXPECT_EQ(engineSeed, RandSeed()) << what;
    ASSERT_TRUE(SameState(engine, oracle)) << what;
    EXPECT_EQ(engine.ManualSpins(), THistory({9})) << what;
  }
}
