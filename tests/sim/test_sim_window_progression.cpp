// A Progression run through the real window and the program's event loop:
// started, watched, stopped, replayed, compared with random lines and exported.
// Its own program, as loading the plug-in sets the decimal separator for good.
// With ROVANTA_SCREENSHOT_DIR set it saves a picture of each tab there.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "Application.h"
#include "GroupPanel.h"
#include "NumberFormat.h"
#include "PluginEntries.h"
#include "ProcessRandom.h"
#include "ResultsChart.h"
#include "SimWindowSupport.h"
#include "Skin.h"
#include "WindowControls.h"

namespace {

// Runs the event loop until Done holds (checked every few milliseconds).
template <class TDone>
void RunUntil(TDone Done) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (Done()) loop.quit();
  });
  check.start(2);
  loop.exec();
}

// The stop timer's second, cut short: it fires as soon as it is running.
void FinishStop(TfrmSimulator &W) {
  if (Control<QTimer>(W, "tmrStop")->isActive()) W.tmrStopTimer();
}

void Shoot(TfrmSimulator &W, int Tab, const char *Name) {
  const QByteArray dir = qgetenv("ROVANTA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  Control<QTabWidget>(W, "pages")->setCurrentIndex(Tab);
  W.FlushDisplay();
  QCoreApplication::processEvents();
  W.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(Name));
}

}  // namespace

TEST(SimulatorWindowWithProgression, RunStopReplayRandomAndExport) {
  QLibrary lib(QStringLiteral(PROGRESSION_PLUGIN_PATH));
  TPluginEntries plugin;
  ASSERT_EQ(LoadPlugin(lib, plugin), "");
  ASSERT_EQ(plugin.Version(), 3000);
  plugin.Init(qApp, nullptr);
  EXPECT_EQ(Rovcore::DecimalSeparator(), QLatin1Char('.'));
  std::unique_ptr<TCustomBetSystem> bs = plugin.NewBetSystem();

  TSettingsStandIn settings;
  settings.Bs = bs.get();
  settings.View.BetSystem = QStringLiteral("Progression");
  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink([&](const TMessageRequest &R) { messages.push_back(R); });
  {
    TfrmSimulator w(settings);
    QWidget presets;
    TSkin skin;
    // What the main window hands every bet system it loads: its own settings
    // panel and the simulator's run-time panel.
    bs->SetConnectSettings({&presets, Control<TGroupPanel>(w, "pnlBetSystemPars")->Body(), &skin});
    bs->DrawSettings(false);
    w.setWindowState(Qt::WindowNoState);
    w.resize(1280, 860);
    w.show();
    w.UpdateView();
    EXPECT_FALSE(Control<TGroupPanel>(w, "pnlBetSystemPars")->Body()->findChildren<QWidget *>().isEmpty());
    Shoot(w, 0, "sim-settings.png");
    Control<QComboBox>(w, "cbxRNG")->setCurrentText(QStringLiteral("Manual Enter"));
    Control<QPlainTextEdit>(w, "memManualSpinsMemo")->setPlainText(QStringLiteral("17\n5\n32"));
    Shoot(w, 0, "sim-settings-manual.png");

    // A 3000-spin run, stopped by the user after 1200 spins or more.
    Control<QComboBox>(w, "cbxRNG")->setCurrentText(QStringLiteral("Simple RNG"));
    Control<TNumEdit>(w, "edtSpinsInTest")->SetValue(3000);
    Rovcore::SetRandSeed(4242u);
    Rovcore::InstallThrottledEventLoopYield();
    Control<QPushButton>(w, "btnStart")->click();
    RunUntil([&] { return w.Simulation()->LastSpin() >= 1199; });
    Control<QPushButton>(w, "btnStart")->click();  // STOP
    FinishStop(w);
    const int32_t spins = w.Simulation()->SpinsCnt();
    EXPECT_GE(spins, 1200);
    EXPECT_LT(spins, 3000);
    EXPECT_EQ(w.ResTotalPages(), ResultsPageCount(spins));
    EXPECT_EQ(w.Chart()->PnL()->dataCount(), spins + 1);
    EXPECT_FALSE(Control<THtmlLabel>(w, "lblStats")->Html().isEmpty());
    Shoot(w, 1, "sim-results.png");

    // Recalculate reproduces the run; Draw Random adds a line.
    const double total = w.Simulation()->ResultTotal(spins - 1);
    const QString stats = Control<THtmlLabel>(w, "lblStats")->Html();
    std::vector<double> before;
    for (int32_t i = 0; i < spins; ++i) before.push_back(w.Simulation()->Result(i));
    Control<QPushButton>(w, "btnRecalc")->click();
    for (int32_t i = 0; i < spins; ++i)
      if (before[size_t(i)] != w.Simulation()->Result(i)) {
        ADD_FAILURE() << "first difference at " << i << " of " << spins << ": " << before[size_t(i)] << " vs "
                      << w.Simulation()->Result(i) << " bets " << w.Simulation()->TotalBets(i);
        break;
      }
    EXPECT_EQ(w.Simulation()->ResultTotal(spins - 1), total);
    EXPECT_EQ(Control<THtmlLabel>(w, "lblStats")->Html(), stats);
    FinishStop(w);
    Control<QPushButton>(w, "btnDrawRandom")->click();
    FinishStop(w);
    Control<QPushButton>(w, "btnDrawRandom")->click();
    ASSERT_EQ(w.RandomGraphCount(), 2);
    EXPECT_TRUE(w.RandomGraph(1)->name().startsWith(QStringLiteral("Random 2 (")));
    EXPECT_EQ(w.RandomGraph(1)->dataCount(), spins + 1);
    Shoot(w, 2, "sim-charts.png");
    Rovcore::ResetYieldHook();

    // The export writes "." as the separator, as the plug-in set it.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("progression.csv"));
    TFileDialogSinkOverride dialog([&](const TFileDialogOptions &, QString &FileName) {
      FileName = name;
      return true;
    });
    FinishStop(w);
    Control<QPushButton>(w, "btnResExport")->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, QStringLiteral("Export completed"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), spins + 3);
    const QStringList last = lines[spins + 1].split(QLatin1Char(';'));
    ASSERT_EQ(last.size(), 42);
    EXPECT_EQ(last[0], QString::number(spins));
    EXPECT_EQ(last[41], Rovcore::FormatFixed2(total));
    EXPECT_TRUE(last[41].contains(QLatin1Char('.')));

    EXPECT_TRUE(w.close());
  }
  bs->FreeSettings(false);
  bs.reset();
  EXPECT_TRUE(lib.unload());
}
