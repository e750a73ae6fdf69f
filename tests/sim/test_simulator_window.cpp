// The simulator window driven as a user drives it, offscreen.

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "AtomicFile.h"
#include "EventWait.h"
#include "FailDevice.h"
#include "GroupPanel.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "ProcessRandom.h"
#include "ResultsChart.h"
#include "SimWindowSupport.h"
#include "WindowControls.h"

namespace {

// Each pair sets one number's stake on an empty bet. A number named twice keeps its last stake.
TBets Stakes(std::initializer_list<std::pair<int, double>> List) {
  TBets b = EMPTY_BET;
  for (auto [n, v] : List) b[size_t(n)] = v;
  return b;
}

// These open a coloured result cell; the expectations append the value and the closing tag
// themselves.
const QString Green = QStringLiteral("<FONT color=\"#008000\">");
const QString Red = QStringLiteral("<FONT color=\"#FF0000\">");

}  // namespace

TEST(SimulatorWindow, OpensOnTheSettingsTabWithMersenneTwisterChosen) {
  TWindowFixture f;
  f.Open();
  // Open gives the window its title, shows the first tab and chooses the second generator in the
  // combo.
  EXPECT_EQ(f.w->windowTitle(), QStringLiteral("Rovanta 3 - Simulator"));
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->currentIndex(), 0);
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->tabText(0), QStringLiteral("Settings"));
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->tabText(1), QStringLiteral("Results"));
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->tabText(2), QStringLiteral("Charts"));
  ASSERT_EQ(Control<QComboBox>(f.w, "cbxRNG")->count(), 3);
  EXPECT_EQ(Control<QComboBox>(f.w, "cbxRNG")->itemText(0), QStringLiteral("Simple RNG"));
  EXPECT_EQ(Control<QComboBox>(f.w, "cbxRNG")->itemText(2), QStringLiteral("Manual Enter"));
  EXPECT_EQ(Control<QComboBox>(f.w, "cbxRNG")->currentText(), QStringLiteral("Mersenne Twister"));
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblRNGdescr")->Html(), untStrings::rsHelpMersenne);
  EXPECT_TRUE(Control<QWidget>(f.w, "pnlManualSpinsMemo")->isHidden());
  EXPECT_TRUE(Control<QPushButton>(f.w, "btnStart")->isEnabled());
  EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->text(), QStringLiteral("START"));
  // Before any run the replay actions, the export panel and the pager panel are all disabled.
  for (QWidget *off : std::initializer_list<QWidget *>{
           Control<QPushButton>(f.w, "btnRecalc"), Control<QPushButton>(f.w, "btnDrawRandom"),
           Control<QPushButton>(f.w, "btnClearRandoms"), Control<QFrame>(f.w, "pnlResExport"),
           Control<QFrame>(f.w, "pnlResResults")})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblTotalSpins")->Html(), QStringLiteral("0 spins simulated"));
  // With no spins the page count is 0 while the current page reads 1.
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(), QStringLiteral("Page 1 of 0"));
  EXPECT_EQ(Control<QPushButton>(f.w, "btnRNGManualCheckSeries")->text(),
            QStringLiteral("Check and remove invalid values \u200B\u200Bin the series"));
  EXPECT_EQ(f.bets.DrawRunTime, 1);  // the run-time frame was asked for
}

TEST(SimulatorWindow, StateTableColumnByColumn) {
  struct Case {
    TSymulationState state;
    bool start;
    const char *caption;
    bool recalc, testing, betSystem, rng, rngPars, exportPanel, pager;
    const char *status;
    bool drawRandom, clearRandoms;
  };
  // From the rows: a run leaves only the STOP button usable. Once stopped, START and the generator
  // controls are off and the replay, export and pager controls are on.
  const Case cases[] = {
      {symNotStarted, true, "START", false, true, true, true, true, false, false, "", false, false},
      {symStarted, true, "STOP", false, false, false, false, false, false, true, "Simulation started", false,
       false},
      {symStopped, false, "START", true, true, true, false, false, true, true, "", true, true},
  };
  // One window goes through the three states in order, each set directly without a run.
  TWindowFixture f;
  f.Open();
  for (const Case &c : cases) {
    f.w->SetState(c.state);
    // The trace tags each failure with the state's number.
    SCOPED_TRACE(int(c.state));
    EXPECT_EQ(f.w->State(), c.state);
    EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->isEnabled(), c.start);
    EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(Control<QPushButton>(f.w, "btnRecalc")->isEnabled(), c.recalc);
    // The testing panel's enable is shared by the payment type combo, as the check below shows.
    EXPECT_EQ(Control<TGroupPanel>(f.w, "pnlTesting")->isEnabled(), c.testing);
    EXPECT_EQ(Control<QWidget>(f.w, "pnlBetSystem")->isEnabled(), c.betSystem);
    EXPECT_EQ(Control<QComboBox>(f.w, "cbxRNG")->isEnabled(), c.rng);
    EXPECT_EQ(Control<TGroupPanel>(f.w, "pnlRNGpars")->isEnabled(), c.rngPars);
    EXPECT_EQ(Control<QFrame>(f.w, "pnlResExport")->isEnabled(), c.exportPanel);
    EXPECT_EQ(Control<QFrame>(f.w, "pnlResResults")->isEnabled(), c.pager);
    EXPECT_EQ(Control<THtmlLabel>(f.w, "lblStatusInfo")->Html(), QString::fromUtf8(c.status));
    EXPECT_EQ(Control<QPushButton>(f.w, "btnDrawRandom")->isEnabled(), c.drawRandom);
    EXPECT_EQ(Control<QPushButton>(f.w, "btnClearRandoms")->isEnabled(), c.clearRandoms);
    // The payment type stays usable after a run; the bet system's settings always.
    EXPECT_EQ(Control<QComboBox>(f.w, "cbxPaymentType")->isEnabled(), c.testing);
    EXPECT_TRUE(Control<TGroupPanel>(f.w, "pnlBetSystemPars")->isEnabled());
  }
}

TEST(SimulatorWindow, GeneratorDescriptionsSwitchTheMemoPanel) {
  struct Case {
    const char *rng;
    const QString *descr;
    bool memo;
  };
  // "Manual Enter" comes back after another generator, so switching away and back is covered.
  const Case cases[] = {{"Manual Enter", &untStrings::rsHelpManual, true},
                        {"Simple RNG", &untStrings::rsHelpSimpleRng, false},
                        {"Manual Enter", &untStrings::rsHelpManual, true},
                        {"Mersenne Twister", &untStrings::rsHelpMersenne, false}};
  // The fixture's window can be driven before Open, and the combo handler still updates the
  // description and panels.
  TWindowFixture f;
  for (const Case &c : cases) {
    Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QString::fromUtf8(c.rng));
    EXPECT_EQ(Control<THtmlLabel>(f.w, "lblRNGdescr")->Html(), *c.descr) << c.rng;
    // The memo panel and the no-parameters label are always shown one at a time: the memo for
    // manual entry, the label otherwise.
    EXPECT_EQ(!Control<QWidget>(f.w, "pnlManualSpinsMemo")->isHidden(), c.memo) << c.rng;
    EXPECT_EQ(!Control<THtmlLabel>(f.w, "lblRNGNoParameters")->isHidden(), !c.memo) << c.rng;
  }
}

// A narrower settings tab gives the description more lines: its part of the
// splitter grows with them, so no line is cut off.
TEST(SimulatorWindow, GeneratorDescriptionKeepsEveryLineWhenNarrowed) {
  TWindowFixture f;
  // The size is set before Open so the window first lays out at it.
  f.w->resize(1280, 860);
  f.Open();
  Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QStringLiteral("Mersenne Twister"));
  QCoreApplication::processEvents();
  // Each width makes the text wrap into more lines than the one before.
  for (const int left : {584, 420, 300}) {
    Control<QSplitter>(f.w, "splSettings")->setSizes({left, 1280 - left});
    QCoreApplication::processEvents();
    // heightForWidth gives the height the label needs at its present width. A smaller height would
    // clip the last lines.
    const int needed = Control<THtmlLabel>(f.w, "lblRNGdescr")
                           ->heightForWidth(Control<THtmlLabel>(f.w, "lblRNGdescr")->width());
    EXPECT_GE(Control<THtmlLabel>(f.w, "lblRNGdescr")->height(), needed) << left;
  }
}

namespace {

// The generator's description shows its whole text above the parameters
// below it, which keep at least their least height: nothing overlaps.
void ExpectDescriptionWholeAboveTheParameters(TWindowFixture &F, const std::string &Where) {
  // The description must be as tall as its wrapped text needs and end above the parameters' panel.
  // The panel must keep at least its minimum height.
  const auto *descr = Control<THtmlLabel>(F.w, "lblRNGdescr");
  const auto *pars = Control<TGroupPanel>(F.w, "pnlRNGpars");
  EXPECT_GE(descr->height(), descr->heightForWidth(descr->width())) << Where;
  // QRect's bottom is the last row inside, so a strict less-than means the two share no pixel row.
  EXPECT_LT(descr->geometry().bottom(), pars->geometry().top()) << Where;
  EXPECT_GE(pars->height(), pars->minimumSizeHint().height()) << Where;
  EXPECT_GT(pars->height(), 0) << Where;
}

// These are the combo texts in the combo's order.
const char *const Generators[] = {"Simple RNG", "Mersenne Twister", "Manual Enter"};

}  // namespace

// Restored from maximized to 784 x 662, with the left part at its own width or
// narrowed (a wide run-time frame of the bet system takes the room): each
// generator's text shows whole, its link above the parameters' caption.
TEST(SimulatorWindow, GeneratorDescriptionShowsWholeAtTheNormalSize) {
  // A new fixture for each of the six combinations keeps earlier sizes and splitter moves out of
  // the layout.
  for (const char *rng : Generators)
    for (const int left : {584, 395}) {
      TWindowFixture f;
      f.w->resize(1400, 981);
      f.Open();
      Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QString::fromUtf8(rng));
      QCoreApplication::processEvents();
      f.w->resize(784, 662);
      QCoreApplication::processEvents();
      // The two sizes add up to the window width, so 395 gives the right part the rest.
      Control<QSplitter>(f.w, "splSettings")->setSizes({left, 784 - left});
      QCoreApplication::processEvents();
      ExpectDescriptionWholeAboveTheParameters(f, std::string(rng) + ", left part " + std::to_string(left));
    }
}

// The window made as small as it goes while another tab is shown, then the
// "Settings" tab and the window enlarged again: the parameters of the generator
// come back with the room. The bet system's run-time frame is as wide as the
// Progression frame, so the left part is narrow at the least size.
TEST(SimulatorWindow, GeneratorParametersComeBackAfterTheLeastSize) {
  for (const char *rng : Generators) {
    TWindowFixture f;
    f.w->resize(784, 662);
    f.Open();
    // The added frame stands in the run-time container with a 380 minimum width, which keeps the
    // left part narrow.
    auto *frame = new QWidget(f.w->RunTimeContainer());
    frame->setMinimumWidth(380);
    f.w->RunTimeContainer()->layout()->addWidget(frame);
    Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QString::fromUtf8(rng));
    QCoreApplication::processEvents();
    // The size change happens while the settings tab is hidden, so its layout is redone only when
    // the tab comes back.
    Control<QTabWidget>(f.w, "pages")->setCurrentIndex(tabResults);
    // A resize below the least size is held at the least size.
    f.w->resize(1, 1);  // held at the window's least size
    QCoreApplication::processEvents();
    Control<QTabWidget>(f.w, "pages")->setCurrentIndex(tabSettings);
    QCoreApplication::processEvents();
    f.w->resize(784, 662);
    QCoreApplication::processEvents();
    ExpectDescriptionWholeAboveTheParameters(f, rng);
  }
}

TEST(SimulatorWindow, CheckButtonCleansTheTypedSeries) {
  struct Case {
    const char *typed;
    const char *cleaned;
  };
  // From the window's side: a space inside a line drops it ("4 5"), tabs and CR are trimmed, and
  // "+8" is kept as 8.
  const Case cases[] = {
      {"5\n 07 \nx\n37\n-1\n\n36", "5\n7\n36"},
      {"", ""},
      {"\n\n", ""},
      {"12\r\n\t3\t\r\n0\r\n", "12\n3\n0"},
      {"4 5\n+8\n36\n", "8\n36"},
  };
  TWindowFixture f;
  Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QStringLiteral("Manual Enter"));
  for (const Case &c : cases) {
    // The text is set directly and then checked through the button's click, as a user would.
    Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->setPlainText(QString::fromUtf8(c.typed));
    Control<QPushButton>(f.w, "btnRNGManualCheckSeries")->click();
    EXPECT_EQ(Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->toPlainText(), QString::fromUtf8(c.cleaned))
        << c.typed;
  }
  // The clear button empties the memo whatever it holds.
  Control<QPushButton>(f.w, "btnClearManualSeries")->click();
  EXPECT_TRUE(Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->toPlainText().isEmpty());
}

TEST(SimulatorWindow, ForecastParametersAndTestSettingsAreCopied) {
  TWindowFixture f;
  // Settings changed before Open are what the window copies into its controls.
  f.settings.View.PaymentTypeIndex = 1;
  f.settings.View.SpinsInTest = 250;
  f.Open();
  // The tree has three groups. The first holds two parameter lines and is expanded.
  ASSERT_EQ(Control<QTreeWidget>(f.w, "trwFrcPars")->topLevelItemCount(), 3);
  const QTreeWidgetItem *first = Control<QTreeWidget>(f.w, "trwFrcPars")->topLevelItem(0);
  EXPECT_EQ(first->text(0),
            QStringLiteral("<FONT size=\"10\" color=\"#0000A0\"><B>Virtual tables</B></FONT>"));
  ASSERT_EQ(first->childCount(), 2);
  EXPECT_EQ(first->child(0)->text(0),
            QStringLiteral("<I>  The number of virtual tables (min=100, max=200 000): </I><B>100</B>"));
  EXPECT_TRUE(first->isExpanded());
  EXPECT_EQ(Control<TNumEdit>(f.w, "edtSpinsInTest")->Value(), 250);
  EXPECT_EQ(Control<QLabel>(f.w, "lblSpinsInTest")->text(), f.settings.View.SpinsInTestCaption);
  EXPECT_EQ(Control<QLineEdit>(f.w, "edtBetSystem")->text(), QStringLiteral("Scripted"));
  EXPECT_EQ(Control<QLabel>(f.w, "lblBetSystem")->text(), f.settings.View.BetSystemCaption);
  ASSERT_EQ(Control<QComboBox>(f.w, "cbxPaymentType")->count(), 2);
  EXPECT_EQ(Control<QComboBox>(f.w, "cbxPaymentType")->currentIndex(), 1);
  // The test settings are read back from the controls, so index 1 gives that payment type's text.
  const TTestSettings ts = f.w->GetTestSettings();
  EXPECT_EQ(ts.SeriesLength, 250);
  EXPECT_EQ(ts.PaymentType, QStringLiteral("Without House Edge (36:1)"));
  EXPECT_EQ(ts.BetSystem, QStringLiteral("Scripted"));
}

TEST(SimulatorWindow, StopThenTimer) {
  TWindowFixture f;
  f.Open();
  // 500 spins are far more than ten notifications settle, so the run is still going when STOP is
  // clicked.
  f.UseSimpleRng(500);
  Control<QPushButton>(f.w, "btnStart")->click();
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->currentIndex(), 1);  // "Results" comes to the front
  // Pump with a count settles at most that many queued notifications.
  f.queue.Pump(10);
  EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->text(), QStringLiteral("STOP"));
  Control<QPushButton>(f.w, "btnStart")->click();
  // Until the timer fires the button keeps its caption and stays enabled.
  EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->text(), QStringLiteral("STOP"));
  EXPECT_TRUE(Control<QPushButton>(f.w, "btnStart")->isEnabled());
  // STOP starts the 1000 ms stop timer, and the state changes only when it fires.
  EXPECT_EQ(Control<QTimer>(f.w, "tmrStop")->interval(), 1000);
  // Notifications already queued settle, but the stopped run adds no more, so fewer than 500 spins
  // end up counted.
  f.queue.Pump();
  const int32_t settled = f.w->Simulation()->SpinsCnt();
  EXPECT_LT(settled, 500);
  // LastSpin is an index, one below the count.
  EXPECT_EQ(f.w->Simulation()->LastSpin(), settled - 1);
  // Only the timer moves the window to the stopped state and lets the run be freed.
  f.FireStopTimer();
  EXPECT_FALSE(Control<QTimer>(f.w, "tmrStop")->isActive());
  EXPECT_TRUE(f.w->Simulation()->CanFree());
  EXPECT_EQ(f.w->State(), symStopped);
  EXPECT_EQ(Control<QPushButton>(f.w, "btnStart")->text(), QStringLiteral("START"));
  EXPECT_FALSE(Control<QPushButton>(f.w, "btnStart")->isEnabled());
  for (QWidget *on : std::initializer_list<QWidget *>{
           Control<QPushButton>(f.w, "btnRecalc"), Control<QPushButton>(f.w, "btnDrawRandom"),
           Control<QPushButton>(f.w, "btnClearRandoms"), Control<QFrame>(f.w, "pnlResExport")})
    EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
  // START is disabled in the stopped state: a click does nothing.
  f.w->btnStartClick();
  EXPECT_EQ(f.w->State(), symStopped);
}

TEST(SimulatorWindow, CloseDuringARunIsRefusedThenDoneByTheTimer) {
  TWindowFixture f;
  // StartARun leaves a run going, so the close must wait.
  f.StartARun();
  EXPECT_FALSE(f.w->close());
  EXPECT_TRUE(f.w->isVisible());
  // The refused close is remembered, and it started the stop timer as STOP does.
  EXPECT_TRUE(f.w->NeedClose());
  EXPECT_TRUE(Control<QTimer>(f.w, "tmrStop")->isActive());  // the close stopped the run
  f.queue.Pump();                                            // a notification already queued settles nothing
  // The count and the last index still agree after the queued notification.
  EXPECT_EQ(f.w->Simulation()->SpinsCnt(), f.w->Simulation()->LastSpin() + 1);
  EXPECT_EQ(f.closedSignals, 0);
  // Firing the timer carries out the remembered close: the window hides, the closed signal comes
  // once, the run is freed and the run-time frame is freed once.
  f.FireStopTimer();
  EXPECT_FALSE(f.w->isVisible());
  EXPECT_EQ(f.closedSignals, 1);
  EXPECT_EQ(f.w->Simulation(), nullptr);
  EXPECT_EQ(f.bets.FreeRunTime, 1);
  // A notification that comes with no run is ignored.
  f.w->WMForecastReady();
}

// The stop timer's close frees the bet system's run-time frame: while a dialog
// (the frame's own file dialog, say) runs its loop, the close waits for it.
TEST(SimulatorWindow, TheTimersCloseWaitsForAnOpenDialog) {
  TWindowFixture f;
  f.StartARun();
  ASSERT_FALSE(f.w->close());
  // The dialog is a child of the window and runs its own event loop in exec.
  QDialog dialog(f.w.get());
  bool visibleInside = false;
  int closedInside = -1;
  // The single-shot runs inside that loop, so the timer fires while the dialog is open.
  QTimer::singleShot(0, &dialog, [&] {
    f.FireStopTimer();
    QCoreApplication::processEvents();
    // Inside the dialog's loop the window stays visible and has not signalled its close.
    visibleInside = f.w->isVisible();
    closedInside = f.closedSignals;
    // Rejecting ends exec and lets the waiting close go ahead.
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(visibleInside);
  EXPECT_EQ(closedInside, 0);
  // The close finishes once control is back in the normal event loop, so the test waits for the
  // signal there.
  EXPECT_TRUE(ProcessEventsUntil([&] { return f.closedSignals == 1; }));
  EXPECT_FALSE(f.w->isVisible());
  EXPECT_EQ(f.bets.FreeRunTime, 1);
}

// The export's dialog runs its own loop: when the run is gone on its return (a
// close waited for it), nothing is written and nothing breaks.
TEST(SimulatorWindowExport, ARunGoneWhileTheDialogWasOpenWritesNothing) {
  TWindowFixture f;
  QTemporaryDir dir;
  f.Open();
  // The two-spin series is run to its end and stopped, so export is enabled.
  f.TypeSeries({17, 5});
  f.RunToEnd();
  f.FireStopTimer();
  f.saveAs = dir.filePath(QStringLiteral("gone.csv"));
  TFileDialogSinkOverride closing([&f](const TFileDialogOptions &, QString &FileName) {
    f.w->close();
    FileName = f.saveAs;
    return true;
  });
  Control<QPushButton>(f.w, "btnResExport")->click();
  // The run was freed by the close, so the export writes no file and shows no message.
  EXPECT_EQ(f.w->Simulation(), nullptr);
  EXPECT_FALSE(QFile::exists(f.saveAs));
  EXPECT_TRUE(f.messages.empty());
}

TEST(SimulatorWindow, ReopeningClearsTheResultsButKeepsTheStatisticsUntilStart) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({1, 2, 3, 4, 5});
  f.RunToEnd();
  f.FireStopTimer();
  // One random line and the statistics text exist before the window closes.
  Control<QPushButton>(f.w, "btnDrawRandom")->click();
  const QString stats = Control<THtmlLabel>(f.w, "lblStats")->Html();
  ASSERT_FALSE(stats.isEmpty());
  ASSERT_EQ(f.w->RandomGraphCount(), 1);
  // Closing succeeds at once when the run is stopped.
  ASSERT_TRUE(f.w->close());
  f.Open();
  EXPECT_EQ(f.w->State(), symNotStarted);
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblTotalSpins")->Html(), QStringLiteral("0 spins simulated"));
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(), QStringLiteral("Page 1 of 0"));
  EXPECT_EQ(f.w->ResultsModel()->Rows().DrawnCount(), 0);
  EXPECT_TRUE(f.Cell(0, 2).isEmpty());
  EXPECT_EQ(f.w->RandomGraphCount(), 0);
  // The chart keeps one point, the starting point (spin 0, value 0), while the statistics text
  // stays as it was.
  EXPECT_EQ(f.w->Chart()->PnL()->dataCount(), 1);
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblStats")->Html(), stats);
  // The generator choice and the typed series are kept.
  EXPECT_EQ(Control<QComboBox>(f.w, "cbxRNG")->currentText(), QStringLiteral("Manual Enter"));
  EXPECT_EQ(Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->toPlainText(),
            QStringLiteral("1\n2\n3\n4\n5"));
  // START clears the statistics, but only once the display is flushed.
  Control<QPushButton>(f.w, "btnStart")->click();
  f.w->FlushDisplay();
  EXPECT_TRUE(Control<THtmlLabel>(f.w, "lblStats")->Html().isEmpty());
}

TEST(SimulatorWindow, PagingOverOneThousandRows) {
  struct Case {
    int32_t spins;
    const char *label;
    bool next, goTo;
  };
  // 1000 spins fill exactly one page, and one more adds a second page that enables Next, Last and
  // Go To.
  const Case cases[] = {{1000, "Page 1 of 1", false, false}, {1001, "Page 1 of 2", true, true}};
  for (const Case &c : cases) {
    TWindowFixture f;
    f.Open();
    f.UseSimpleRng(c.spins);
    f.RunToEnd();
    EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(), QString::fromUtf8(c.label));
    EXPECT_EQ(Control<THtmlLabel>(f.w, "lblTotalSpins")->Html(),
              QStringLiteral("%1 spins simulated").arg(c.spins));
    EXPECT_FALSE(Control<QPushButton>(f.w, "btnResFirstPage")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(f.w, "btnResPrevPage")->isEnabled());
    EXPECT_EQ(Control<QPushButton>(f.w, "btnResNextPage")->isEnabled(), c.next);
    EXPECT_EQ(Control<QPushButton>(f.w, "btnResLastPage")->isEnabled(), c.next);
    EXPECT_EQ(Control<QPushButton>(f.w, "btnResGoToPage")->isEnabled(), c.goTo);
    EXPECT_EQ(Control<TNumEdit>(f.w, "edtResGotoPage")->isEnabled(), c.goTo);
    EXPECT_EQ(f.w->ResultsModel()->Rows().DrawnCount(), 1000);
    // Grid row 2 shows a page's first spin, so row 1001 shows the thousandth.
    EXPECT_EQ(f.Cell(0, 1001), QStringLiteral("1000"));
    if (c.next) {
      Control<QPushButton>(f.w, "btnResLastPage")->click();
      EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(), QStringLiteral("Page 2 of 2"));
      EXPECT_EQ(f.Cell(0, 2), QStringLiteral("1001"));
      EXPECT_TRUE(f.Cell(0, 3).isEmpty());
      // Page 2 holds only spin 1001, so one row is drawn.
      EXPECT_EQ(f.w->ResultsModel()->Rows().DrawnCount(), 1);
      EXPECT_TRUE(Control<QPushButton>(f.w, "btnResFirstPage")->isEnabled());
      EXPECT_FALSE(Control<QPushButton>(f.w, "btnResNextPage")->isEnabled());
    }
  }
}

TEST(SimulatorWindow, GoToPageIsCappedAtThePageCount) {
  TWindowFixture f;
  f.Open();
  f.UseSimpleRng(2500);
  f.RunToEnd();
  // 2500 spins at 1000 per page give 3 pages.
  ASSERT_EQ(f.w->ResTotalPages(), 3);
  struct Case {
    int32_t typed;
    int32_t page;
  };
  // A typed 7 is capped at 3, and pages in range are kept.
  for (const Case c : {Case{7, 3}, Case{2, 2}, Case{3, 3}, Case{1, 1}}) {
    Control<TNumEdit>(f.w, "edtResGotoPage")->SetValue(c.typed);
    Control<QPushButton>(f.w, "btnResGoToPage")->click();
    EXPECT_EQ(f.w->ResCurPage(), c.page) << c.typed;
    EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(),
              QStringLiteral("Page %1 of 3").arg(c.page));
    // Page p starts with spin (p − 1) × 1000 + 1, so page 3 starts at 2001.
    EXPECT_EQ(f.Cell(0, 2), QString::number((c.page - 1) * 1000 + 1));
  }
  Control<QPushButton>(f.w, "btnResFirstPage")->click();
  Control<QPushButton>(f.w, "btnResNextPage")->click();
  EXPECT_EQ(f.w->ResCurPage(), 2);
  Control<QPushButton>(f.w, "btnResPrevPage")->click();
  EXPECT_EQ(f.w->ResCurPage(), 1);
}

TEST(SimulatorWindow, ASpinOnAnotherPageOnlyUpdatesThePager) {
  TWindowFixture f;
  f.Open();
  f.UseSimpleRng(1200);
  Control<QPushButton>(f.w, "btnStart")->click();
  // Settle spins until spin 1001 (index 1000) is in, page 1 shown.
  while (f.w->Simulation()->LastSpin() < 1000) ASSERT_EQ(f.queue.Pump(1), 1);
  // FlushDisplay applies display updates that are still pending, so the labels and cells can be
  // read.
  f.w->FlushDisplay();
  EXPECT_EQ(f.w->ResCurPage(), 1);
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblResTotalPages")->Html(), QStringLiteral("Page 1 of 2"));
  EXPECT_TRUE(Control<QPushButton>(f.w, "btnResNextPage")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(f.w, "btnResLastPage")->isEnabled());
  EXPECT_EQ(f.Cell(0, 2), QStringLiteral("1"));
  EXPECT_EQ(f.Cell(0, 1001), QStringLiteral("1000"));
  // Paging during the run: page 2 shows the rows from spin 1001 on, and new
  // rows appear there.
  Control<QPushButton>(f.w, "btnResNextPage")->click();
  EXPECT_EQ(f.Cell(0, 2), QStringLiteral("1001"));
  EXPECT_TRUE(f.Cell(0, 3).isEmpty());
  // The next settled spin, 1002, appears on the page now shown.
  ASSERT_EQ(f.queue.Pump(1), 1);
  EXPECT_EQ(f.Cell(0, 3), QStringLiteral("1002"));
}

TEST(SimulatorWindow, StakeAndResultCells) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({4, 9, 9});
  // Outcome 4: +12; outcome 9: -3.5; outcome 9: 0.
  const TBets stakes[] = {Stakes({{4, 0.5}, {7, 6}}), Stakes({{0, 2.5}, {1, 1}}), Stakes({{9, 1}, {10, 35}})};
  f.bets.Stakes = [&](int32_t s, const TForecast &) { return stakes[s]; };
  f.RunToEnd();
  // Cell takes the column first. Column n + 1 holds number n, then 38 the total stake, 39 the
  // outcome, 40 the spin result and 41 the running total.
  EXPECT_EQ(f.Cell(0, 2), QStringLiteral("1"));
  // A stake cell with no stake shows "-". Stakes are written in short form (0.5, 35), while
  // results get two decimals and a sign.
  EXPECT_EQ(f.Cell(1, 2), QStringLiteral("-"));     // number 0, no stake
  EXPECT_EQ(f.Cell(5, 2), QStringLiteral("0.5"));   // number 4
  EXPECT_EQ(f.Cell(1, 3), QStringLiteral("2.5"));   // number 0
  EXPECT_EQ(f.Cell(11, 4), QStringLiteral("35"));   // number 10
  EXPECT_EQ(f.Cell(38, 2), QStringLiteral("6.5"));  // total stake
  EXPECT_EQ(f.Cell(39, 3), QStringLiteral("9"));    // outcome
  EXPECT_EQ(f.Cell(40, 2), Green + QStringLiteral("+11.50</FONT>"));
  EXPECT_EQ(f.Cell(40, 3), Red + QStringLiteral("-3.50</FONT>"));
  // A zero result is written "0" in black, not in green or red.
  EXPECT_EQ(f.Cell(40, 4), QStringLiteral("<FONT color=\"#000000\">0</FONT>"));
  EXPECT_EQ(f.Cell(41, 4), Green + QStringLiteral("+8.00</FONT>"));
  // Headings.
  EXPECT_EQ(f.Cell(0, 0), QStringLiteral("Spin #"));
  EXPECT_EQ(f.Cell(1, 0), QStringLiteral("Bets placed to each cell on roulette table"));
  EXPECT_EQ(f.Cell(37, 0), QStringLiteral("Bets placed to each cell on roulette table"));
  EXPECT_EQ(f.Cell(1, 1), QStringLiteral("0"));
  EXPECT_EQ(f.Cell(37, 1), QStringLiteral("36"));
  EXPECT_EQ(f.Cell(38, 0), QStringLiteral("Total Bets"));
  EXPECT_EQ(f.Cell(39, 0), QStringLiteral("Out N"));
  EXPECT_EQ(f.Cell(40, 0), QStringLiteral("Spin Result"));
  EXPECT_EQ(f.Cell(41, 0), QStringLiteral("Total Result"));
  // Widths and colours of the data cells.
  const int widths[] = {50, 28, 28, 50, 30, 60, 100};
  const int cols[] = {0, 1, 37, 38, 39, 40, 41};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(Control<QTableView>(f.w, "grdRes")->columnWidth(cols[i]), widths[i]) << cols[i];
  // Model row 999, the page's last row, still carries the column's background though it holds no
  // spin.
  auto colour = [&](int col) {
    return f.w->ResultsModel()->index(999, col).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(colour(1), QColor(0xFF, 0xCD, 0xCD));
  EXPECT_EQ(colour(38), QColor(0xFF, 0x8D, 0x8D));
  EXPECT_EQ(colour(40), QColor(0xCD, 0xFF, 0xCD));
  EXPECT_EQ(colour(41), QColor(0x8D, 0xFF, 0x8D));
  // The outcome column has no background at all.
  EXPECT_FALSE(f.w->ResultsModel()->index(999, 39).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(f.w->ResultsModel()->index(0, 5).data(Qt::FontRole).value<QFont>().pointSize(), 8);
}

TEST(SimulatorWindow, ResultsModelPassesTheModelTester) {
  TWindowFixture f;
  f.Open();
  // In Warning mode the tester reports a broken model rule as a warning, not as a failed check. It
  // follows the model through the run, the stop and the recalculation.
  QAbstractItemModelTester tester(f.w->ResultsModel(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  f.TypeSeries({3, 4, 5});
  f.RunToEnd();
  f.FireStopTimer();
  Control<QPushButton>(f.w, "btnRecalc")->click();
  // The model always shows a full page of 1000 rows and 42 columns, even for three spins.
  EXPECT_EQ(f.w->ResultsModel()->rowCount(), 1000);
  EXPECT_EQ(f.w->ResultsModel()->columnCount(), 42);
}

TEST(SimulatorWindow, StatisticsWithAZeroTotalShowRedZeros) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({1});
  // One spin, outcome 1: 1 on 1 wins 35 and the 35 on 2 is lost, so a 36 stake nets 0. A zero
  // total is shown in red with a 0% payout.
  f.bets.Stakes = [](int32_t, const TForecast &) { return Stakes({{1, 1}, {2, 35}}); };
  f.RunToEnd();
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblStats")->Html(),
            QStringLiteral("Total Spins: <b>1</b>  Total Bets: <b>36</b>  Total Win: <b>") + Red +
                QStringLiteral("0</FONT></b>  Payout: <b>") + Red +
                QStringLiteral("0%</FONT></b>  Max: <b>0</b>  Min: <b>0</b>  MaxDD: <b>0</b>"));
}

TEST(SimulatorWindow, NoStakesLeaveTheStatisticsEmpty) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({1, 2, 3});
  // With every stake empty, spins are still counted but the statistics stay blank.
  f.bets.Stakes = [](int32_t, const TForecast &) { return EMPTY_BET; };
  f.RunToEnd();
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblTotalSpins")->Html(), QStringLiteral("3 spins simulated"));
  EXPECT_TRUE(Control<THtmlLabel>(f.w, "lblStats")->Html().isEmpty());
}

TEST(SimulatorWindow, ChartLines) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({4, 7, 4, 12, 30});
  f.RunToEnd();
  QCPGraph *pnl = f.w->Chart()->PnL();
  // Five spins give six points, starting from key 0 at value 0.
  ASSERT_EQ(pnl->dataCount(), 6);
  EXPECT_EQ(pnl->data()->at(0)->key, 0);
  EXPECT_EQ(pnl->data()->at(0)->value, 0);
  EXPECT_EQ(pnl->data()->at(5)->key, 5);
  // The last point, key 5, holds the total after index 4, the fifth spin.
  EXPECT_EQ(pnl->data()->at(5)->value, f.w->Simulation()->ResultTotal(4));
  EXPECT_EQ(pnl->pen().color(), QColor(Qt::red));
  EXPECT_EQ(pnl->pen().width(), 2);
  EXPECT_EQ(f.w->Chart()->legend->itemWithPlottable(pnl), nullptr);
  EXPECT_EQ(f.w->Chart()->Title(), QStringLiteral("Results of simulation"));
  EXPECT_EQ(f.w->Chart()->xAxis->label(), QStringLiteral("Spins"));
  EXPECT_EQ(f.w->Chart()->yAxis->label(), QStringLiteral("P&L"));
  // The timer settles the stopped state, so Draw Random is enabled.
  f.FireStopTimer();

  // Random lines: numbered from 1, percentage added at the end, numbering
  // starting again after "Clear All Randoms".
  Control<QPushButton>(f.w, "btnDrawRandom")->click();
  Control<QPushButton>(f.w, "btnDrawRandom")->click();
  // Drawing brings the Charts tab to the front.
  EXPECT_EQ(Control<QTabWidget>(f.w, "pages")->currentIndex(), 2);
  ASSERT_EQ(f.w->RandomGraphCount(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    QCPGraph *line = f.w->RandomGraph(k);
    // Lines are numbered from 1 in drawing order, and each name ends with a percentage.
    EXPECT_TRUE(line->name().startsWith(QStringLiteral("Random %1 (").arg(k + 1)))
        << line->name().toStdString();
    EXPECT_TRUE(line->name().endsWith(QStringLiteral("%)")));
    EXPECT_EQ(line->dataCount(), 6);
    EXPECT_EQ(line->pen().color(), QColor(0, 0, 0xFF));
    EXPECT_NE(f.w->Chart()->legend->itemWithPlottable(line), nullptr);
  }
  // The legend stands beside the plot, where it hides no line.
  EXPECT_TRUE(f.w->Chart()->LegendPlaced());
  // Clearing leaves only the P&L line.
  Control<QPushButton>(f.w, "btnClearRandoms")->click();
  EXPECT_EQ(f.w->RandomGraphCount(), 0);
  EXPECT_EQ(f.w->Chart()->graphCount(), 1);
  // The timer is fired after each replay, as after the run, before the next action.
  f.FireStopTimer();
  Control<QPushButton>(f.w, "btnDrawRandom")->click();
  ASSERT_EQ(f.w->RandomGraphCount(), 1);
  EXPECT_TRUE(f.w->RandomGraph(0)->name().startsWith(QStringLiteral("Random 1 (")));
  // Recalculate removes the random lines and shows page 1 again.
  f.FireStopTimer();
  Control<QPushButton>(f.w, "btnRecalc")->click();
  EXPECT_EQ(f.w->RandomGraphCount(), 0);
  EXPECT_EQ(f.w->ResCurPage(), 1);
  // Recalculation removes the random lines and keeps the six-point P&L.
  EXPECT_EQ(f.w->Chart()->PnL()->dataCount(), 6);
  // Grid row 6 shows the fifth spin on page 1.
  EXPECT_EQ(f.Cell(0, 6), QStringLiteral("5"));
}

TEST(SimulatorWindow, PaymentTypeChosenAfterTheRunIsUsedByRecalculate) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({4, 7, 4});
  // Outcome 4 with 2 on 4 and 1 on 9 at spin 0: changing the payment type changes only the winning
  // 2 units.
  f.bets.Stakes = [](int32_t, const TForecast &) { return Stakes({{4, 2}, {9, 1}}); };
  f.RunToEnd();
  f.FireStopTimer();
  const double before = f.w->Simulation()->Result(0);
  Control<QComboBox>(f.w, "cbxPaymentType")->setCurrentIndex(1);
  Control<QPushButton>(f.w, "btnRecalc")->click();
  EXPECT_EQ(f.w->Simulation()->TestSettings().PaymentType, QStringLiteral("Without House Edge (36:1)"));
  // At 36 instead of 35 per unit, the 2 staked on the winning number add 2.
  EXPECT_EQ(f.w->Simulation()->Result(0), before + 2);
  // The choice is used for the recalculation but not written back to the settings.
  EXPECT_EQ(f.settings.View.PaymentTypeIndex, 0);  // nothing is written back
}

TEST(SimulatorWindow, ReplaysHoldOffTheOtherActionsAndAClose) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({4, 7, 4, 12, 30, 1, 2});
  f.RunToEnd();
  f.FireStopTimer();
  struct TProbe {
    TWindowFixture *f;
    int calls = 0;
    bool allHeld = true;
    bool closeRefused = false;
  } probe{&f};
  Rovcore::SetYieldHook(
      [](void *Context) {
        auto &p = *static_cast<TProbe *>(Context);
        TfrmSimulator &w = *p.f->w;
        if (!w.Simulation() || !w.Simulation()->IsReplaying()) return;
        ++p.calls;
        // While a replay runs, the replay and export actions must stay disabled at every yield.
        p.allHeld = p.allHeld && !Control<QPushButton>(w, "btnRecalc")->isEnabled() &&
                    !Control<QPushButton>(w, "btnDrawRandom")->isEnabled() &&
                    !Control<QPushButton>(w, "btnClearRandoms")->isEnabled() &&
                    !Control<QFrame>(w, "pnlResExport")->isEnabled();
        // Handlers reached anyway (a queued click) do nothing either.
        w.btnDrawRandomClick();
        w.btnRecalcClick();
        w.btnClearRandomsClick();
        w.btnResExportClick();
        // The stop timer of the run may fire during the replay; it must not
        // re-enable the held actions.
        if (p.calls == 2 && Control<QTimer>(w, "tmrStop")->isActive()) w.tmrStopTimer();
        // On the third yield a close is tried, and it must be refused and remembered.
        if (p.calls == 3) p.closeRefused = !w.close();
      },
      &probe);
  // The stop timer of an earlier replay is still pending when this one starts.
  Control<QTimer>(f.w, "tmrStop")->start();
  // The replay runs inside this click, so the hook's calls are all done when it returns.
  Control<QPushButton>(f.w, "btnDrawRandom")->click();
  Rovcore::ResetYieldHook();
  // More than three calls show that both the timer and the close were reached.
  EXPECT_GT(probe.calls, 3);
  EXPECT_EQ(f.w->State(), symStopped);
  EXPECT_TRUE(probe.allHeld);
  // The export handler called during the replay opened no file dialog.
  EXPECT_EQ(f.dialogs, 0);
  EXPECT_EQ(f.w->RandomGraphCount(), 1);  // the second Draw Random did not start
  EXPECT_TRUE(probe.closeRefused);
  EXPECT_TRUE(f.w->NeedClose());
  EXPECT_TRUE(f.w->isVisible());
  // Afterwards the state's enables are back, and the close goes ahead through the
  // replay's own stop timer.
  EXPECT_TRUE(Control<QPushButton>(f.w, "btnRecalc")->isEnabled());
  EXPECT_TRUE(Control<QFrame>(f.w, "pnlResExport")->isEnabled());
  // Firing the timer afterwards carries out the close remembered during the replay.
  f.FireStopTimer();
  EXPECT_FALSE(f.w->isVisible());
  EXPECT_EQ(f.closedSignals, 1);
}

TEST(SimulatorWindow, StopTimerInsideACallIntoTheRunDefersTheRelease) {
  TWindowFixture f;
  f.Open();
  f.TypeSeries({4, 7, 4, 12, 30, 1, 2});
  Control<QPushButton>(f.w, "btnStart")->click();
  // Two spins settle and one notification stays queued.
  f.queue.Pump(2);
  ASSERT_EQ(f.queue.Pending(), 1);
  ASSERT_FALSE(f.w->close());  // refused: the run stops, the close waits for the timer
  struct TProbe {
    TWindowFixture *f;
    bool fired = false;
    bool pendingInside = false;
    int depthInside = 0;
  } probe{&f};
  // The timer fires inside the yield of the notification still queued.
  Rovcore::SetYieldHook(
      [](void *Context) {
        auto &p = *static_cast<TProbe *>(Context);
        // The hook fires the timer only once, and only while it is running.
        if (p.fired || !Control<QTimer>(p.f->w, "tmrStop")->isActive()) return;
        p.fired = true;
        // The timer fires inside a call into the run, so the window hides but the release waits,
        // with the depth at 1.
        p.f->w->tmrStopTimer();
        p.pendingInside = p.f->w->ReleasePending();
        p.depthInside = p.f->w->CallDepth();
      },
      &probe);
  // Pumping delivers the queued notification whose yield fires the timer.
  f.queue.Pump();
  Rovcore::ResetYieldHook();
  ASSERT_TRUE(probe.fired);
  EXPECT_TRUE(probe.pendingInside);  // closed, but the run is still on the stack
  EXPECT_EQ(probe.depthInside, 1);
  EXPECT_FALSE(f.w->isVisible());
  EXPECT_EQ(f.w->Simulation(), nullptr);
  // Once the call into the run returns, the release happens and the depth is back to 0.
  EXPECT_FALSE(f.w->ReleasePending());  // freed once the call returned
  EXPECT_EQ(f.w->CallDepth(), 0);
}

TEST(SimulatorWindow, StopAndPagerPressedDuringALongRunTakeEffectAtOnce) {
  TWindowFixture f;
  f.Open();
  // The hook acts inside the run, at index 1500 and again at index 1700.
  f.UseSimpleRng(3000);
  struct TProbe {
    TWindowFixture *f;
    int32_t pagedAt = -1;
    int32_t stoppedAt = -1;
    int32_t pageAfterClick = 0;
    QString firstRowAfterClick = QString();
  } probe{&f};
  Rovcore::SetYieldHook(
      [](void *Context) {
        auto &p = *static_cast<TProbe *>(Context);
        TfrmSimulator &w = *p.f->w;
        if (!w.Simulation()) return;
        const int32_t s = w.Simulation()->LastSpin();
        // The Next click takes effect at once: page 2 is shown with spin 1001 on its first row
        // while the run goes on.
        if (p.pagedAt < 0 && s == 1500) {
          p.pagedAt = s;
          Control<QPushButton>(w, "btnResNextPage")->click();
          p.pageAfterClick = w.ResCurPage();
          p.firstRowAfterClick = p.f->Cell(0, 2);
        }
        // STOP at index 1700 means no later spin is settled.
        if (p.stoppedAt < 0 && s == 1700) {
          p.stoppedAt = s;
          Control<QPushButton>(w, "btnStart")->click();
        }
      },
      &probe);
  Control<QPushButton>(f.w, "btnStart")->click();
  f.queue.Pump();
  Rovcore::ResetYieldHook();
  EXPECT_EQ(probe.pageAfterClick, 2);
  EXPECT_EQ(probe.firstRowAfterClick, QStringLiteral("1001"));
  // The run ends with 1701 spins, the last at index 1700.
  EXPECT_EQ(f.w->Simulation()->SpinsCnt(), 1701);
  EXPECT_EQ(f.w->Simulation()->LastSpin(), 1700);
  f.w->FlushDisplay();
  // On page 2, grid row 702 holds spin 1000 + 702 − 1 = 1701, and the row after it is empty.
  EXPECT_EQ(f.Cell(0, 702), QStringLiteral("1701"));
  EXPECT_TRUE(f.Cell(0, 703).isEmpty());
  EXPECT_EQ(Control<THtmlLabel>(f.w, "lblTotalSpins")->Html(), QStringLiteral("1701 spins simulated"));
}

TEST(SimulatorWindow, ABetSystemReplacedOrUnloadedIsNeverCalled) {
  // Replaced during the run: the next notification does not reach either.
  {
    TWindowFixture f;
    f.Open();
    f.TypeSeries({4, 7, 4, 12, 30});
    Control<QPushButton>(f.w, "btnStart")->click();
    f.queue.Pump(2);
    // Swapping the settings' bet system mid-run stops calls to both. One error message is shown
    // and no forecast reaches either system.
    const int32_t seen = f.bets.Forecasts;
    TWindowBetSystem other;
    f.settings.Bs = &other;
    f.queue.Pump();
    EXPECT_EQ(f.bets.Forecasts, seen);
    EXPECT_EQ(other.Forecasts, 0);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].Type, mtError);
    EXPECT_EQ(f.messages[0].Text, untStrings::rsBetSystemUnavailable);
    Control<QPushButton>(f.w, "btnStart")->click();  // STOP
    f.FireStopTimer();
    // The replays refuse as well, and the close frees no frame it did not draw.
    Control<QPushButton>(f.w, "btnRecalc")->click();
    Control<QPushButton>(f.w, "btnDrawRandom")->click();
    EXPECT_EQ(other.Starts, 0);
    EXPECT_EQ(f.bets.Starts, 1);
    ASSERT_TRUE(f.w->close());
    EXPECT_EQ(other.FreeRunTime, 0);
    EXPECT_EQ(f.bets.FreeRunTime, 0);
  }
  // Unloaded before START: START refuses with a message.
  {
    TWindowFixture f;
    f.Open();
    // With no bet system, START shows one message and leaves the window not started, so the close
    // goes ahead.
    f.settings.Bs = nullptr;
    Control<QPushButton>(f.w, "btnStart")->click();
    EXPECT_EQ(f.w->Simulation(), nullptr);
    EXPECT_EQ(f.w->State(), symNotStarted);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.w->close());
  }
}

TEST(SimulatorWindow, AnEmptyTypedSeriesIsRefusedAtStart) {
  TWindowFixture f;
  f.Open();
  Control<QComboBox>(f.w, "cbxRNG")->setCurrentText(QStringLiteral("Manual Enter"));
  // Neither line is a valid value, so the series is empty after cleaning.
  Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->setPlainText(QStringLiteral("x\n40"));
  Control<QPushButton>(f.w, "btnStart")->click();
  EXPECT_EQ(f.w->Simulation(), nullptr);
  EXPECT_EQ(f.w->State(), symNotStarted);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].Text, untStrings::rsEmptyManualSeries);
  // The refusal leaves the typed text as it was, rather than cleaning it.
  EXPECT_EQ(Control<QPlainTextEdit>(f.w, "memManualSpinsMemo")->toPlainText(),
            QStringLiteral("x\n40"));  // left to correct
}

// --- Export.

namespace {

// A file that cannot be opened reads as an empty array.
QByteArray ReadAll(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A finished two-spin run: stake 1 on 17 (outcome 17), then 3.5 on 0 (outcome 5).
void RunTwoSpins(TWindowFixture &f) {
  f.Open();
  f.TypeSeries({17, 5});
  // Spin 1 wins 35 on 17. Spin 2 loses 3.5 on 0, so the total ends at 31.5.
  const TBets stakes[] = {Stakes({{17, 1}}), Stakes({{0, 3.5}})};
  // The array is captured by copy, so the lambda stays valid after this function returns.
  f.bets.Stakes = [stakes](int32_t s, const TForecast &) { return stakes[s]; };
  f.RunToEnd();
  // The timer brings the stopped state, in which export is enabled.
  f.FireStopTimer();
}

}  // namespace

TEST(SimulatorWindowExport, TwoSpinsGiveTheExactBytes) {
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  TWindowFixture f;
  RunTwoSpins(f);
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("run.csv"));
  f.saveAs = name;
  Control<QPushButton>(f.w, "btnResExport")->click();
  // The dialog is asked to save, with a CSV filter and "csv" as the default extension.
  EXPECT_EQ(f.lastDialog.Title, QStringLiteral("Save file"));
  EXPECT_EQ(f.lastDialog.Filter, QStringLiteral("CSV-files|*.csv"));
  EXPECT_EQ(f.lastDialog.DefaultExt, QStringLiteral("csv"));
  EXPECT_TRUE(f.lastDialog.Save);
  // The written bytes must equal the stored reference file byte for byte.
  const QByteArray expected = ReadAll(QStringLiteral(ROVANTA_TEST_DATA "/sim/export_two_spins.csv"));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(ReadAll(name), expected);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].Type, mtInformation);
  EXPECT_EQ(f.messages[0].Text, QStringLiteral("Export completed"));
  // The message is centred across a 300-wide box and placed at mid-height. A 800×600 frame at
  // (100, 50) puts it at (350, 350).
  const QRect frame = f.w->frameGeometry();
  EXPECT_EQ(f.messages[0].TopLeft,
            QPoint(frame.left() + (frame.width() - 300) / 2, frame.top() + frame.height() / 2));

  // Again over the same file: replaced as a whole.
  Control<QPushButton>(f.w, "btnResExport")->click();
  EXPECT_EQ(ReadAll(name), expected);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // Cancelled: nothing written, nothing shown.
  f.saveAs.clear();
  Control<QPushButton>(f.w, "btnResExport")->click();
  EXPECT_EQ(f.messages.size(), 2u);
}

TEST(SimulatorWindowExport, UsesTheProcessWideDecimalSeparator) {
  TWindowFixture f;
  RunTwoSpins(f);
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("comma.csv"));
  f.saveAs = name;
  // The comma is set only for this export and put back at once, as the setting is process-wide.
  Rovcore::SetDecimalSeparator(QLatin1Char(','));
  Control<QPushButton>(f.w, "btnResExport")->click();
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(ReadAll(name).constData()),
                                          ReadAll(name).size() / 2);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);  // four lines and the empty rest after the last line end
  // Spin 2's last fields: total stake 3,50, outcome 5 with no decimals, result -3,50 and total
  // 31,50.
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral(";3,50;5;-3,50;31,50"))) << lines[3].toStdString();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].count(QLatin1Char(';')), 41) << i;
}

TEST(SimulatorWindowExport, AFailedWriteIsReportedAndLeavesTheOldFile) {
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  TWindowFixture f;
  RunTwoSpins(f);
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("old.csv"));
  {
    // The old file is written with a plain QFile, outside the atomic writer.
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
  }
  struct Case {
    const char *what;
    QString target;
    qint64 failAfter;  // -1: no injected failure
  };
  // Injected failures come at 0, 300 and 1200 bytes. Two more cases fail on their own: a target in
  // a folder that does not exist, and a target that is a folder.
  const Case cases[] = {
      {"fails at once", existing, 0},
      {"fails within the second line", existing, 300},
      {"fails on the last line", existing, 1200},
      {"folder vanished", dir.filePath(QStringLiteral("gone/run.csv")), -1},
      {"a folder in the way", dir.path(), -1},
  };
  for (const Case &c : cases) {
    f.messages.clear();
    // A hook is set only for injected failures, and it is cleared after every click.
    if (c.failAfter >= 0)
      Rovcore::SetAtomicFileSinkHook([limit = c.failAfter](QIODevice *File) -> std::unique_ptr<QIODevice> {
        return std::make_unique<TFailDevice>(File, limit);
      });
    f.saveAs = c.target;
    Control<QPushButton>(f.w, "btnResExport")->click();
    Rovcore::SetAtomicFileSinkHook({});
    // Each failure gives exactly one error naming the target path.
    ASSERT_EQ(f.messages.size(), 1u) << c.what;
    EXPECT_EQ(f.messages[0].Type, mtError) << c.what;
    EXPECT_EQ(f.messages[0].Text, QStringLiteral("Unable to write to %1").arg(c.target)) << c.what;
    // The old file is left unchanged in every case.
    EXPECT_EQ(ReadAll(existing), QByteArray("old content")) << c.what;
    // No temporary or partial file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.what;
  }
}
