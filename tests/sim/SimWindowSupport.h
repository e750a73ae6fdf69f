#pragma once

// The simulator window under test: one application object per test program, a
// stand-in for the main window's settings pages, a queue of notifications the
// test pumps itself, and sinks for the message and save dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>

#include "FileDialog.h"
#include "HtmlRender.h"
#include "ManualPoster.h"
#include "MessageDialog.h"
#include "NumEdit.h"
#include "ResultsModel.h"
#include "SettingsFixtures.h"
#include "SettingsSource.h"
#include "SimFakes.h"
#include "Simulation.h"
#include "UiYield.h"
#include "WindowControls.h"
#include "frmSimulator.h"

class TWindowTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rovanta_sim_window_test";
    static char *argv[] = {name, nullptr};
    FApp = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::unique_ptr<QApplication> FApp;
};
inline ::testing::Environment *const WindowTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new TWindowTestEnvironment);

// What the main window's pages would show, with a bet system that may be swapped.
class TSettingsStandIn : public ISettingsSource {
 public:
  TPlaySettings Play;
  TTestSettings Test;
  TCustomBetSystem *Bs = nullptr;
  QList<TParamGroup> Groups;
  TTestSettingsView View;

  TSettingsStandIn() {
    // Small and fast engine settings.
    Play = SimulationPlaySettings();
    View.SpinsInTest = 1000;
    View.SpinsInTestCaption = QStringLiteral("  Spins in test (min=1, max=1 000 000)");
    View.BetSystem = QStringLiteral("Scripted");
    View.BetSystemCaption = QStringLiteral("  Bet system");
    View.PaymentTypes = {QStringLiteral("Standard (35:1)"), QStringLiteral("Without House Edge (36:1)")};
    View.PaymentTypeIndex = 0;
    Groups = {
        {QStringLiteral("Virtual tables"),
         {{QStringLiteral("  The number of virtual tables (min=100, max=200 000)"), QStringLiteral("100")},
          {QStringLiteral("  History source"), QStringLiteral("Auto (one last session file)")}}},
        {QStringLiteral("Anti-adaptive protection"),
         {{QStringLiteral("  Protection"), QStringLiteral("50%")},
          {QStringLiteral("  Additional protection"), QStringLiteral("False")}}},
        {QStringLiteral("Forecast"), {{QStringLiteral("  Sorting"), QStringLiteral("By count")}}}};
  }
  TPlaySettings GetPlaySettings() const override { return Play; }
  TTestSettings GetTestSettings() const override { return Test; }
  TCustomBetSystem *BetSystem() const override { return Bs; }
  QList<TParamGroup> ForecastParams() const override { return Groups; }
  TTestSettingsView TestSettingsView() const override { return View; }
};

// A bet system that also records its run-time frame calls.
class TWindowBetSystem : public TScriptedBetSystem {
 public:
  int DrawRunTime = 0;
  int FreeRunTime = 0;
  void DrawSettings(bool RunTime) override { DrawRunTime += RunTime; }
  void FreeSettings(bool RunTime) override { FreeRunTime += RunTime; }
};

// A window with its notifications in a queue the test pumps, its messages and
// save dialog answered by the test.
struct TWindowFixture {
  TSettingsStandIn settings;
  TWindowBetSystem bets;
  TManualPoster queue;
  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &R) { messages.push_back(R); }};
  // The save dialog answers with SaveAs; an empty name cancels it.
  QString saveAs;
  int dialogs = 0;
  TFileDialogOptions lastDialog;
  TFileDialogSinkOverride dialogSink{[this](const TFileDialogOptions &Options, QString &FileName) {
    ++dialogs;
    lastDialog = Options;
    FileName = saveAs;
    return !saveAs.isEmpty();
  }};
  std::unique_ptr<TfrmSimulator> w;
  int closedSignals = 0;

  TWindowFixture() {
    Rovcore::ResetYieldHook();
    settings.Bs = &bets;
    w = std::make_unique<TfrmSimulator>(settings);
    w->SetPoster(&queue);
    QObject::connect(w.get(), &TfrmSimulator::Closed, [this] { ++closedSignals; });
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    w->setWindowState(Qt::WindowNoState);  // a known size for the tests
    w->resize(1000, 700);
  }
  ~TWindowFixture() { Rovcore::ResetYieldHook(); }

  // Shows the window and lets it read the main window, as "Start Test" does.
  void Open() {
    w->show();
    w->UpdateView();
  }
  void TypeSeries(std::initializer_list<int> Spins) {
    Control<QComboBox>(w, "cbxRNG")->setCurrentText(QStringLiteral("Manual Enter"));
    QStringList lines;
    for (int s : Spins) lines << QString::number(s);
    Control<QPlainTextEdit>(w, "memManualSpinsMemo")->setPlainText(lines.join(QLatin1Char('\n')));
  }
  void UseSimpleRng(int32_t Spins) {
    Control<QComboBox>(w, "cbxRNG")->setCurrentText(QStringLiteral("Simple RNG"));
    Control<TNumEdit>(w, "edtSpinsInTest")->SetValue(Spins);
  }
  // START, then every notification until the series ends.
  void RunToEnd() {
    Control<QPushButton>(w, "btnStart")->click();
    queue.Pump();
    w->FlushDisplay();
  }
  // A 400-spin run started and five spins into it.
  void StartARun() {
    Open();
    UseSimpleRng(400);
    Control<QPushButton>(w, "btnStart")->click();
    queue.Pump(5);
  }
  // What the stop timer does one second after a stop.
  void FireStopTimer() {
    ASSERT_TRUE(Control<QTimer>(w, "tmrStop")->isActive());
    w->tmrStopTimer();
  }
  QString Cell(int32_t Col, int32_t Row) const { return w->ResultsModel()->CellText(Col, Row); }
};
