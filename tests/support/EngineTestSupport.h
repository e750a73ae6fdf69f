#pragma once

// Shared pieces of the engine tests: the spins of a first search, the
// determinism signature, a recording view, a scripted yield hook and the
// comparison with the plain oracle. The engine's steps and state are reached
// through ZelkorCalcProbe.h.

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "Fnv1a.h"
#include "PlainZelkor.h"
#include "ProcessRandom.h"
#include "ScopedOverride.h"
#include "SettingsFixtures.h"
#include "UiYield.h"
#include "ZelkorCalc.h"
#include "ZelkorCalcProbe.h"
#include "ZelkorView.h"

// The real spins that most engine tests' first searches read.
inline const std::vector<uint8_t> SourceSpins = {17, 34, 6, 27, 13, 36, 11, 30, 0, 5};

// Readable texts in failure messages.
inline void PrintTo(const QString &Text, std::ostream *Out) { *Out << '"' << Text.toStdString() << '"'; }

// The tests that count yields run the one-thread engine, which yields exactly
// where the definition does; the parallel tests choose their threads.
constexpr int32_t OneThread = 1;

// A first search of Engine reads its real spins from Spins (oldest first).
inline void SetSourceSpins(TZelkorCalc &Engine, const std::vector<uint8_t> &Spins) {
  Engine.SetHistorySource([Spins](int32_t Count, const QString &, THistory &Out) {
    const size_t n = std::min(Spins.size(), size_t(std::max(Count, 0)));
    Out.assign(Spins.end() - std::ptrdiff_t(n), Spins.end());
    return int32_t(n);
  });
}

// The engine's signatures began from this value, FNV-1a's offset basis with its
// last digit lost; the signatures recorded in the tests depend on it.
constexpr uint64_t EngineSignatureBasis = 1469598103934665603ull;

// What a search and its spins leave behind, as one number: the attempt count,
// the process-wide generator, the ranking, every table's count and duration,
// and the forecast.
inline uint64_t EngineSignature(const TZelkorCalc &Engine) {
  TFnv1a h{EngineSignatureBasis};
  h.Word(uint64_t(Engine.AttemptCount()));
  h.Word(Rovcore::RandSeed());
  for (int32_t t : Engine.TableIndex()) h.Word(uint64_t(t));
  for (int32_t t = 0; t < Engine.TablesCnt(); ++t) {
    h.Word(Engine.UnplayedCount(t));
    h.Word(uint64_t(Engine.UnplayedDuration(t)));
  }
  for (const TTableMask &m : Engine.Forecast())
    for (uint8_t b : m.Bytes) h.Word(b);
  return h.Value;
}

// The fixed-seed search of the determinism signatures: 300 tables ranked by
// count times duration, a search from Seed on the Source spins, then Spins
// given. A change that moves Signature changes what the engine computes and
// must say why.
struct TSignatureRun {
  static TPlaySettings Settings() { return PlaySettingsOf(300, 40, 10, 5, 66, 0, true, 2); }
  static inline const std::vector<uint8_t> Source = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9};
  static constexpr uint32_t Seed = 20240601u;
  static constexpr uint8_t Spins[] = {7, 0, 36};
  static constexpr uint64_t Signature = 107479838852788270ull;

  // The run on Engine, whose threads are set: its signature.
  static uint64_t On(TZelkorCalc &Engine) {
    Engine.SetMode(mcmTest);
    Engine.SetPlaySettings(Settings());
    SetSourceSpins(Engine, Source);
    Rovcore::SetRandSeed(Seed);
    Engine.Start();
    for (uint8_t spin : Spins) Engine.AddManualSpin(spin);
    return EngineSignature(Engine);
  }
};

// The yields of one failed attempt of the one-thread search: its own, one per
// table for every spin, and one per table after the forecast tables in the ranking.
inline int64_t YieldsPerAttempt(const TPlaySettings &S, int64_t Spins) {
  return 1 + Spins * S.TablesCnt + (S.TablesCnt - S.ForecastTablesCnt);
}

// Records what the engine reports to its view, in either mode.
class TFakeView : public IZelkorView, public IZelkorTestView {
 public:
  QStringList Log;  // one line per call, in order
  // The last progress report, forecast and history.
  int64_t Minutes = -1, Arrays = -1;
  TForecastRecord Forecast;
  int32_t LastSpin = -1;
  int32_t Posts = 0;
  std::function<void(int32_t)> HideTable;
  std::function<void()> ShowTables;

  void ShowProgress(int64_t M, int64_t A) override {
    Minutes = M;
    Arrays = A;
    Log << QStringLiteral("progress %1 %2").arg(M).arg(A);
  }
  void ShowWaiting() override { Log << QStringLiteral("ShowWaiting"); }
  void ShowHistory(const THistory &History) override {
    LastSpin = int32_t(History.size());
    Log << QStringLiteral("history %1").arg(History.size());
  }
  void ShowForecast(const TForecastRecord &F) override {
    Forecast = F;
    Log << QStringLiteral("forecast");
  }
  void ShowHPpanel() override { Log << QStringLiteral("ShowHPpanel"); }
  void BindTableMenu(std::function<void(int32_t)> Hide, std::function<void()> Show) override {
    HideTable = std::move(Hide);
    ShowTables = std::move(Show);
    Log << QStringLiteral("BindTableMenu");
  }
  void PostForecastReady() override {
    ++Posts;
    Log << QStringLiteral("PostForecastReady");
  }
};

// The fake as the view of both modes.
inline void SetFakeView(TZelkorCalc &Engine, TFakeView *View) {
  Engine.SetVisualizator(View);
  Engine.SetTestVisualizator(View);
}

// The usual set-up: the mode, the fake as the view, the settings and the spins
// that a first search reads as real ones.
inline void SetUpEngine(TZelkorCalc &Engine, TZelkorCalcMode Mode, TFakeView &View,
                        const TPlaySettings &Settings, const std::vector<uint8_t> &SourceSpins) {
  Engine.SetMode(Mode);
  SetFakeView(Engine, &View);
  Engine.SetPlaySettings(Settings);
  SetSourceSpins(Engine, SourceSpins);
}

// Counts yields and runs an action at a chosen one (numbered from 1).
struct TYieldScript {
  int64_t Calls = 0;
  int64_t ActAt = -1;
  std::function<void()> Action;

  static void Hook(void *Context) {
    auto *script = static_cast<TYieldScript *>(Context);
    if (++script->Calls == script->ActAt && script->Action) script->Action();
  }
};

// Installs a script for the life of the object.
class TYieldScope : TYieldOverride {
 public:
  explicit TYieldScope(TYieldScript &Script) : TYieldOverride(&TYieldScript::Hook, &Script) {}
};

// Counts yields and runs the planned action at each chosen one (numbered from 1).
struct TYieldPlan {
  int64_t Calls = 0;
  std::map<int64_t, std::function<void()>> Actions;

  static void Hook(void *Context) {
    auto *plan = static_cast<TYieldPlan *>(Context);
    const auto it = plan->Actions.find(++plan->Calls);
    if (it != plan->Actions.end()) it->second();
  }
};

class TYieldPlanScope : TYieldOverride {
 public:
  explicit TYieldPlanScope(TYieldPlan &Plan) : TYieldOverride(&TYieldPlan::Hook, &Plan) {}
};

// The oracle's search from generator state Seed, stopped at its yield StopAt
// (numbered from 1; never when -1): whether it succeeded. Yields, when given,
// receives the count of its yields.
inline bool OracleSearch(TPlainZelkor &P, uint32_t Seed, int64_t StopAt, int64_t *Yields = nullptr) {
  TYieldScript script;
  script.ActAt = StopAt;
  script.Action = [&] { P.Running = false; };
  TYieldScope scope(script);
  Rovcore::SetRandSeed(Seed);
  const bool succeeded = P.Search();
  if (Yields) *Yields = script.Calls;
  return succeeded;
}

inline testing::AssertionResult SameState(const TZelkorCalc &E, const TPlainZelkor &P) {
  if (E.History() != P.History) return testing::AssertionFailure() << "history differs";
  if (E.HistRealStartIndx() != P.HistRealStartIndx)
    return testing::AssertionFailure() << "real start differs";
  if (E.TableIndex() != P.TableIndex) return testing::AssertionFailure() << "FTableIndex differs";
  if (E.SpinsCnt() != P.SpinsCnt) return testing::AssertionFailure() << "FSpinsCnt differs";
  for (int32_t t = 0; t < E.TablesCnt(); ++t) {
    if (E.UnplayedCount(t) != P.UnplayedCount[size_t(t)])
      return testing::AssertionFailure() << "count of table " << t << " differs";
    if (E.UnplayedDuration(t) != P.UnplayedDuration[size_t(t)])
      return testing::AssertionFailure() << "duration of table " << t << " differs";
    for (int c = 0; c < TZelkorCalc::Cells; ++c)
      if (E.UnplayedCell(t, c) != P.UnplayedCells[size_t(t)][size_t(c)])
        return testing::AssertionFailure() << "cell " << c << " of table " << t << " differs";
    if (E.VirtTable(t) != P.VirtTables[size_t(t)])
      return testing::AssertionFailure() << "assignment of table " << t << " differs";
  }
  return testing::AssertionSuccess();
}

// A search by the engine and one by the oracle, each from generator state Seed:
// the oracle's succeeds and both end in the same state.
inline testing::AssertionResult SearchLikeTheOracle(TZelkorCalc &E, TPlainZelkor &P, uint32_t Seed) {
  Rovcore::SetRandSeed(Seed);
  E.Start();
  Rovcore::SetRandSeed(Seed);
  if (!P.Search()) return testing::AssertionFailure() << "the oracle's search failed";
  return SameState(E, P);
}

// One spin given to the engine and to the oracle, each from generator state
// Seed: both leave the generator alike and end in the same state.
inline testing::AssertionResult SpinLikeTheOracle(TZelkorCalc &E, TPlainZelkor &P, uint8_t Spin,
                                                  uint32_t Seed) {
  Rovcore::SetRandSeed(Seed);
  E.AddManualSpin(Spin);
  const uint32_t engineSeed = Rovcore::RandSeed();
  Rovcore::SetRandSeed(Seed);
  P.AddManualSpin(Spin);
  if (engineSeed != Rovcore::RandSeed()) return testing::AssertionFailure() << "the generators differ";
  return SameState(E, P);
}

// The plain engine does what the queue promises: the spin being applied ends,
// then the calls that arrived meanwhile run in order; a restart that arrives
// during a search is ignored, a stop drops the restarts still waiting.
struct TQueuedOracle {
  TQueuedOracle(TPlainZelkor &Plain, const std::vector<uint8_t> &Spins) : P(Plain), SourceSpins(Spins) {}
  TPlainZelkor &P;
  const std::vector<uint8_t> &SourceSpins;
  struct TCall {
    char Kind;
    uint8_t Spin;
  };
  std::deque<TCall> Pending;
  bool Searching = false;
  int32_t Posts = 0;
  bool Reloading = false;

  // Kind: 'S' spin, 'R' Reload, 'B' Start, 'X' stop.
  void Arrive(char Kind, uint8_t Spin = 0) {
    if (Kind == 'X') {
      P.Running = false;
      std::erase_if(Pending, [](const TCall &C) { return C.Kind != 'S'; });
    } else if (Kind != 'R' || !Searching) {
      Pending.push_back({Kind, Spin});
    }
  }
  void Spin(uint8_t N) {
    P.AddManualSpin(N);
    ++Posts;
  }
  void Search() {
    Searching = true;
    if (P.Search()) ++Posts;
    Searching = false;
  }
  void Drain() {
    while (!Pending.empty()) {
      const TCall c = Pending.front();
      Pending.pop_front();
      if (c.Kind == 'S') {
        Spin(c.Spin);
      } else if (c.Kind == 'R') {
        Reloading = true;
        P.MergeManualSpins();
        Search();
      } else {
        // A new search that is no restart reads the source again.
        const std::vector<uint8_t> manual = P.ManualSpins;
        P.Init(P.S, SourceSpins);
        P.ManualSpins = manual;
        Search();
      }
    }
  }
};

// Runs Fn at every yield for the life of the object.
class TYieldFn : TYieldOverride {
 public:
  explicit TYieldFn(std::function<void()> Fn) : TYieldOverride(&Call, this), FFn(std::move(Fn)) {}

 private:
  static void Call(void *Context) { static_cast<TYieldFn *>(Context)->FFn(); }
  std::function<void()> FFn;
};
