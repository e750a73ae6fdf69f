// The built Progression library loaded as the host loads a bet system. The library
// sets the process-wide decimal separator for good, so this runs in its own program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "Application.h"
#include "CustomBetSystem.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "PluginEntries.h"
#include "Skin.h"

namespace {

bool LibraryMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("Progression.rbs");
}

}  // namespace

TEST(ProgressionPlugin, LoadsRunsAndUnloads) {
  int argc = 1;
  char arg0[] = "test_progression_plugin";
  char *argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  // Stand-ins for what the process had before the host handed its objects over.
  static char before;
  QCoreApplication *const earlier = reinterpret_cast<QCoreApplication *>(&before);
  Rovcore::SetCurrentApplication(earlier);
  Rovcore::SetDecimalSeparator(QLatin1Char(','));

  QLibrary lib(QStringLiteral(PROGRESSION_PLUGIN_PATH));
  ASSERT_TRUE(lib.fileName().endsWith("/BetSystems/Progression.rbs")) << lib.fileName().toStdString();
  ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
  // Loading alone sets the separator, before any entry point is called.
  EXPECT_EQ(Rovcore::DecimalSeparator(), QLatin1Char('.'));

  TPluginEntries plugin;
  ASSERT_EQ(LoadPlugin(lib, plugin), "");
  EXPECT_EQ(plugin.Version(), 3000);

  plugin.Init(&app, nullptr);
  EXPECT_EQ(Rovcore::CurrentApplication(), &app);

  // Every call makes a new object; the returned location holds it after the call.
  std::unique_ptr<TCustomBetSystem> owned = plugin.NewBetSystem();
  TCustomBetSystem *bs = owned.get();
  ASSERT_NE(bs, nullptr);
  EXPECT_NE(plugin.NewBetSystem().get(), bs);

  QWidget settings, runTime;
  settings.resize(364, 273);
  runTime.resize(364, 273);
  TSkin skin;
  bs->SetConnectSettings({&settings, &runTime, &skin});
  bs->DrawSettings(false);
  EXPECT_NE(settings.findChild<QWidget *>(QStringLiteral("frameSettings")), nullptr);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("settings.rv3"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[BetSystemVersionInfo]\r\nBetSystemName=Progression\r\nBetSystemVersion=1.0\r\n"
      "[BetSystemData]\r\nStepCnt=2\r\nStep1=0.5\r\nStep2=1.5\r\n");
  f.close();
  {
    TIniFile ini(file);
    bs->LoadSettingsFromIni(&ini);
  }

  bs->DrawSettings(true);
  EXPECT_NE(runTime.findChild<QWidget *>(QStringLiteral("frameSettings")), nullptr);
  bs->Start();
  TTableMask mask;
  mask.Include(4);
  mask.Include(30);
  TBets bets = bs->ProcessForecast({mask});
  EXPECT_EQ(bets[4], 0.5);
  EXPECT_EQ(bets[30], 0.5);
  EXPECT_EQ(bs->ProcessSpinResults(5, -1.0), cactUseCurrentForecast);
  bets = bs->ProcessForecast({mask, mask});
  EXPECT_EQ(bets[30], 3.0);
  EXPECT_EQ(bs->ProcessSpinResults(30, 105.0), cactRestartForecast);
  // Stake texts are written with the separator the library set.
  {
    TIniFile ini(file);
    bs->SaveSettingsToIni(&ini);
    ini.UpdateFile();
  }
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("Step1=0.5"));
  bs->FreeSettings(true);
  EXPECT_EQ(runTime.findChild<QWidget *>(QStringLiteral("frameSettings")), nullptr);

  owned.reset();  // through the contract's virtual destructor; it takes the preset frame along
  EXPECT_EQ(settings.findChild<QWidget *>(QStringLiteral("frameSettings")), nullptr);

  EXPECT_TRUE(LibraryMapped());
  EXPECT_TRUE(lib.unload());
  // Really gone from the process, and the saved application object is back.
  EXPECT_FALSE(LibraryMapped());
  EXPECT_EQ(Rovcore::CurrentApplication(), earlier);
  // The separator is never put back.
  EXPECT_EQ(Rovcore::DecimalSeparator(), QLatin1Char('.'));
  Rovcore::SetCurrentApplication(nullptr);
}
