// A whole run with the real Progression plug-in, loaded as the host loads it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLibrary>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "Application.h"
#include "Fnv1a.h"
#include "IniFile.h"
#include "PluginEntries.h"
#include "ProcessRandom.h"
#include "SimFakes.h"
#include "Skin.h"
#include "UiYield.h"

namespace {

// The host's fake with the plug-in in place of the scripted bet system.
struct TPluginHost : TFakeSimHost {
  TCustomBetSystem *Plugin = nullptr;
  TCustomBetSystem *BetSystem() override { return Plugin; }
};

}  // namespace

TEST(SimulationWithProgression, RunSettlesEverySpinAndRecalcReproducesIt) {
  int argc = 0;
  QApplication app(argc, nullptr);
  Rovcore::ResetYieldHook();
  QLibrary lib(QStringLiteral(PROGRESSION_PLUGIN_PATH));
  TPluginEntries plugin;
  ASSERT_EQ(LoadPlugin(lib, plugin), "");
  ASSERT_EQ(plugin.Version(), 3000);
  plugin.Init(&app, nullptr);
  std::unique_ptr<TCustomBetSystem> bs = plugin.NewBetSystem();
  QWidget settings, runtime;
  TSkin skin;
  bs->SetConnectSettings({&settings, &runtime, &skin});
  bs->DrawSettings(false);
  bs->DrawSettings(true);

  TPluginHost host;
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

// A whole 10,000-spin run from fixed seeds, reduced to one number: the spins, every
// forecast the engine gave, every stake the plug-in made, every settlement and the
// statistics. Any change to what a run yields moves it; a change that means to move
// it must say why and put the new value here.
//
// The settings keep the run to about a second while still reaching every part of a
// search: 100 tables and 10 history spins are the smallest the settings pages allow;
// 3 forecast tables asked for 90 unplayed cells, about what three tables keep after
// ten spins, so most searches end at their first attempt and some need more (at 85
// cells none does, and the signature differs); the three-step progression (1, 2, 4)
// asks for a new forecast after every hit and every third miss, so the run searches
// thousands of times.
TEST(SimulationWithProgression, FixedSeedRunKeepsItsSignature) {
  int argc = 0;
  QApplication app(argc, nullptr);
  Rovcore::ResetYieldHook();
  QLibrary lib(QStringLiteral(PROGRESSION_PLUGIN_PATH));
  TPluginEntries plugin;
  ASSERT_EQ(LoadPlugin(lib, plugin), "");
  plugin.Init(&app, nullptr);
  std::unique_ptr<TCustomBetSystem> bs = plugin.NewBetSystem();
  QWidget settings, runtime;
  TSkin skin;
  bs->SetConnectSettings({&settings, &runtime, &skin});
  bs->DrawSettings(false);
  {
    TIniFile steps(QStringLiteral(ROVANTA_TEST_DATA "/progression/steps-1-2-4.ini"));
    bs->LoadSettingsFromIni(&steps);
  }
  bs->DrawSettings(true);

  TPluginHost host;
  host.Plugin = bs.get();
  host.Rng = QStringLiteral("Simple RNG");
  host.Play.TablesCnt = 100;
  host.Play.HistSpinsVirtual = 10;
  host.Play.HistSpinsReal = 0;
  host.Play.ForecastTablesCnt = 3;
  host.Play.ForecastCellsCnt = 90;
  host.Test.SeriesLength = 10000;
  Rovcore::SetRandSeed(20240611u);
  TSimulation run(host);
  host.Run = &run;
  run.Start();
  host.Pump();
  ASSERT_EQ(run.SpinsCnt(), 10000);
  ASSERT_EQ(run.LastSpin(), 9999);

  TFnv1a sig;
  for (int32_t s = 0; s < run.SpinsCnt(); ++s) {
    sig.Add(run.Spin(s));
    for (const TTableMask &mask : run.StoredForecast(s)) sig.Add(mask.Bytes);
    sig.Add(run.Bets(s));
    sig.Add(run.TotalBets(s));
    sig.Add(run.Result(s));
    sig.Add(run.ResultTotal(s));
  }
  sig.Add(run.Stats().TotalBets);
  sig.Add(run.Stats().Max);
  sig.Add(run.Stats().Min);
  sig.Add(run.Stats().MaxDD);
  EXPECT_EQ(sig.Value, 0x29bc64737b02b023ull) << std::hex << "signature 0x" << sig.Value;

  bs->FreeSettings(true);
  bs.reset();
  EXPECT_TRUE(lib.unload());
}
