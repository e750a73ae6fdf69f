// A whole run with the real Progression plug-in, loaded as the host loads it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLibrary>
#include <QWidget>

#include "Application.h"
#include "ProcessRandom.h"
#include "SimFakes.h"
#include "Skin.h"
#include "UiYield.h"

TEST(SimulationWithProgression, RunSettlesEverySpinAndRecalcReproducesIt) {
  int argc = 0;
  QApplication app(argc, nullptr);
  Rovcore::ResetYieldHook();
  QLibrary lib(QStringLiteral(PROGRESSION_PLUGIN_PATH));
  ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
  auto version = reinterpret_cast<TBetSystemVersion>(lib.resolve(BetSystemVersionExport));
  auto init = reinterpret_cast<TInitDll>(lib.resolve(InitDllExport));
  auto get = reinterpret_cast<TGetBetSystem>(lib.resolve(GetBetSystemExport));
  ASSERT_TRUE(version && init && get);
  ASSERT_EQ(version(), 3000);
  init(&app, nullptr);
  std::unique_ptr<TCustomBetSystem> bs(*static_cast<TCustomBetSystem **>(get()));
  QWidget settings, runtime;
  TSkin skin;
  bs->SetConnectSettings({&settings, &runtime, &skin});
  bs->DrawSettings(false);
  bs->DrawSettings(true);

  // The host's fake with the plug-in in place of the scripted bet system.
  struct THost : TFakeSimHost {
    TCustomBetSystem *Plugin = nullptr;
    TCustomBetSystem *BetSystem() override { return Plugin; }
  } host;
  host.Plugin = bs.get();
  host.Rng = QStringLiteral("Simple RNG");
  host.Test.SeriesLength = 300;
  Rovcore::SetRandSeed(4242u);
  TSimulation run(host);
  host.Run = &run;
  run.Start();
  host.Pump();
  ASSERT_EQ(run.SpinsCnt(), 300);
  double total = 0;
  std::vector<double> totals;
  for (int32_t s = 0; s < 300; ++s) {
    total += run.Result(s);
    EXPECT_DOUBLE_EQ(run.ResultTotal(s), total) << s;
    EXPECT_GT(run.TotalBets(s), 0) << s;  // Progression stakes on every forecast number
    totals.push_back(run.ResultTotal(s));
  }
  run.Recalc();
  for (int32_t s = 0; s < 300; ++s) EXPECT_EQ(run.ResultTotal(s), totals[size_t(s)]) << s;

  bs->FreeSettings(true);
  bs.reset();
  EXPECT_TRUE(lib.unload());
}
