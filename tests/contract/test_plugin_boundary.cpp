#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibrary>
#include <stdexcept>
#include <typeinfo>

#include "Application.h"
#include "CustomBetSystem.h"
#include "PluginEntries.h"

// Loads the test plug-in as the host loads bet systems and drives the whole contract.
TEST(PluginBoundary, EveryVirtualCrossesTheLibraryBoundary) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  Rovcore::SetCurrentApplication(nullptr);

  QLibrary lib(QStringLiteral(TEST_PLUGIN_PATH));
  TPluginEntries plugin;
  ASSERT_EQ(LoadPlugin(lib, plugin), "");
  // The test plug-in's own record of the calls it received, beside the entry points.
  auto log = reinterpret_cast<const char *(*)()>(lib.resolve("TestLog"));
  ASSERT_TRUE(log);
  EXPECT_EQ(plugin.Version(), 3000);

  plugin.Init(&app, nullptr);
  EXPECT_EQ(Rovcore::CurrentApplication(), &app);  // one hand-over point for both sides

  TCustomBetSystem *bs = plugin.NewBetSystem().release();
  ASSERT_NE(bs, nullptr);
  // Type information is shared: the host sees the plug-in's class as a contract class.
  EXPECT_NE(dynamic_cast<TCustomBetSystem *>(bs), nullptr);

  bs->SetConnectSettings({});
  bs->DrawSettings(false);
  bs->DrawSettings(true);
  bs->Start();
  TTableMask a, b;
  a.Include(5);
  b.Include(5);
  b.Include(36);
  const TBets bets = bs->ProcessForecast(TForecast{a, b});
  EXPECT_EQ(bets[5], 2.0);  // a number in two masks is seen twice
  EXPECT_EQ(bets[36], 1.0);
  EXPECT_EQ(bets[0], 0.0);
  EXPECT_EQ(bs->ProcessSpinResults(5, 10.0), cactUseCurrentForecast);
  EXPECT_EQ(bs->ProcessSpinResults(7, -3.0), cactRestartForecast);
  // An exception thrown inside the plug-in reaches the host's caller unchanged.
  EXPECT_THROW(bs->ProcessSpinResults(99, 0.0), std::runtime_error);
  bs->SaveSettingsToIni(nullptr);
  bs->LoadSettingsFromIni(nullptr);
  bs->FreeSettings(true);
  delete bs;  // through the virtual destructor, before the library goes

  EXPECT_STREQ(log(), "init;draw0;draw1;start;forecast;results;results;results;save;load;free1;destroy;");
  EXPECT_TRUE(lib.unload());
}
