/*
 * Drives the main window's settings pages through TfrmMain's Set/Get calls and simulated input. It
 * checks what the controls show, which signals they raise, and that the pages clamp a record just
 * as ClampPlaySettings and ClampVisualSettings do. Each test gets a fresh program folder and a
 * window whose settings store is created in SetUp, and reaches controls by object name through
 * Control<>. The history-count tests rest on one rule: each count's range runs from 10 minus the
 * other count (not below 0) up to 2000 minus the other count, and a changed range only takes hold
 * at that value's next change.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "GroupPanel.h"
#include "NumEdit.h"
#include "RadioGroup.h"
#include "SettingsFixtures.h"
#include "Strings.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "frmMain.h"

namespace {

class SettingsPages : public ::testing::Test {
 protected:
  // TearDown frees the window before the folder, the reverse of the order they are made here.
  void SetUp() override {
    EnsureApplication();
    folder = std::make_unique<TTestProgramFolder>();
    w = std::make_unique<TfrmMain>();
    w->CreateProjFile();
  }
  void TearDown() override {
    w.reset();
    folder.reset();
  }

  // Replaces the whole text with typed keys, then sends a focus-out so the edit rewrites its text
  // to the clamped value, as happens when a user leaves the field.
  static void Type(TNumEdit *Edit, const QString &Text) {
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Edit, &out);
  }

  // One snapshot of both history edits' values and limits plus the total; the defaulted == lets a
  // whole state be checked in a single EXPECT_EQ.
  struct TLimits {
    int32_t virt, virtMin, virtMax, real, realMin, realMax, total;
    bool operator==(const TLimits &) const = default;
  };
  // Reads the controls afresh on each call, so it reflects the state after the last Set or typed
  // change.
  TLimits Limits() const {
    return {Control<TNumEdit>(w, "HistSpinsVirtual")->Value(),
            Control<TNumEdit>(w, "HistSpinsVirtual")->MinValue(),
            Control<TNumEdit>(w, "HistSpinsVirtual")->MaxValue(),
            Control<TNumEdit>(w, "HistSpinsReal")->Value(),
            Control<TNumEdit>(w, "HistSpinsReal")->MinValue(),
            Control<TNumEdit>(w, "HistSpinsReal")->MaxValue(),
            Control<TNumEdit>(w, "HistSpinsTotal")->Value()};
  }

  std::unique_ptr<TTestProgramFolder> folder;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace

TEST_F(SettingsPages, NewWindowHoldsTheInitialValuesAndTheDefaults) {
  EXPECT_EQ(Control<QTabWidget>(w, "bsPages")->currentWidget(), Control<QWidget>(w, "pageGeneralSettings"));
  EXPECT_EQ(Control<QTabWidget>(w, "pagesVisualSettings")->currentWidget(),
            Control<QWidget>(w, "pageHistiryPicker"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Rovanta (version 3.1) [Settings: DEFAULT]"));
  EXPECT_EQ(w->GetPlaySettings(), TPlaySettings());
  EXPECT_EQ(w->GetVisualSettings(), TVisualSettings());
  const TTestSettings ts = w->GetTestSettings();
  EXPECT_EQ(ts.SeriesLength, 1000);
  EXPECT_EQ(ts.PaymentType, QStringLiteral("Standard (35:1)"));
  EXPECT_EQ(ts.BetSystem, QString());
  EXPECT_EQ(Control<QLineEdit>(w, "edtProtection")->text(), QStringLiteral("100%"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxFTStyle")->currentText(), QStringLiteral("Style 7"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxFTStyle")->count(), 9);
  EXPECT_EQ(Control<QComboBox>(w, "cbxFTStyle")->itemText(0), QStringLiteral("Style 1"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxFTStyle")->itemText(8), QStringLiteral("Style 9"));

  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->count(), 2);
  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->itemText(0),
            QStringLiteral("Auto (some last session files)"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->itemText(1), QStringLiteral("Manual Enter"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>(w, "cbxPaymentType")->count(), 2);
  EXPECT_EQ(Control<QComboBox>(w, "cbxPaymentType")->itemText(1),
            QStringLiteral("Without House Edge (36:1)"));
  EXPECT_EQ(Control<QComboBox>(w, "cbxBetSystem")->count(), 0);  // an empty plug-in folder
  EXPECT_EQ(w->BetSystem(), nullptr);

  // InitSpinControls from 310 virtual and 10 real.
  EXPECT_EQ(Limits(), (TLimits{310, 0, 1990, 10, 0, 1690, 320}));

  // Only the bracketed part of the title changes, and the path appears exactly as given.
  w->ShowSettingsFileName(QStringLiteral("/home/u/a.rv3"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Rovanta (version 3.1) [Settings: /home/u/a.rv3]"));
}

// Built without CreateProjFile, the edits hold their initial values but the lists filled at
// start-up stay empty.
TEST_F(SettingsPages, NewWindowWithoutStartupListsStillHasItsInitialValues) {
  TfrmMain fresh;
  EXPECT_EQ(Control<TNumEdit>(fresh, "edtSpinsInTest")->Value(), 1000);
  EXPECT_EQ(Control<QComboBox>(fresh, "cbxPaymentType")->currentIndex(),
            -1);  // nothing until the settings are applied
  // The history-source list is empty too; it is only filled when the store is created.
  EXPECT_EQ(Control<QComboBox>(fresh, "cbxHistFile")->count(), 0);
  EXPECT_EQ(fresh.GetVisualSettings(), TVisualSettings());
  EXPECT_EQ(Control<TNumEdit>(fresh, "HistSpinsTotal")->Value(), 320);
}

// The history counts keep each other's limits, in the order the set operation and
// the user change them.
TEST_F(SettingsPages, DependentHistoryLimits) {
  // Starts from Get, so only the two history counts differ from the current record.
  auto set = [&](int32_t virt, int32_t real) {
    TPlaySettings ps = w->GetPlaySettings();
    ps.HistSpinsVirtual = virt;
    ps.HistSpinsReal = real;
    w->SetPlaySettings(ps);
  };
  // Virtual first, against the old real count (0..1990); then real against it (0..10).
  set(1995, 5);
  // Virtual 1995 is cut to 1990, and real 5 is within 0..10. Virtual's range then becomes 5..1995
  // (10−5 and 2000−5), but its value stays 1990 until it changes again. The total is 1990+5.
  EXPECT_EQ(Limits(), (TLimits{1990, 5, 1995, 5, 0, 10, 1995}));

  set(310, 10);
  // This is the state of a new window: virtMax 1990 is 2000−10, realMax 1690 is 2000−310, and both
  // minimums are 0 because each other count is at least 10.
  EXPECT_EQ(Limits(), (TLimits{310, 0, 1990, 10, 0, 1690, 320}));
  set(1500, 400);
  // 400 fits into 0..500 (2000−1500), virtual's maximum becomes 2000−400 = 1600, and the total is
  // 1900.
  EXPECT_EQ(Limits(), (TLimits{1500, 0, 1600, 400, 0, 500, 1900}));

  // Typed: a real count of 1000 while the virtual count is 1500.
  Type(Control<TNumEdit>(w, "HistSpinsReal"), QStringLiteral("1000"));
  // The focus-out in Type clamps 1000 to real's maximum of 500 and rewrites the text. Virtual's
  // maximum then drops to 1500, and the total reaches 2000.
  EXPECT_EQ(Control<TNumEdit>(w, "HistSpinsReal")->text(), QStringLiteral("500"));
  EXPECT_EQ(Limits(), (TLimits{1500, 0, 1500, 500, 0, 500, 2000}));

  // Typed: 0 as the real count while the virtual count is 5 (real range 5..1995).
  Type(Control<TNumEdit>(w, "HistSpinsVirtual"), QStringLiteral("5"));
  // With real at 500, virtual's range is 0..1500, so 5 is kept; real's minimum then rises to 10−5
  // = 5.
  EXPECT_EQ(Control<TNumEdit>(w, "HistSpinsVirtual")->Value(), 5);
  Type(Control<TNumEdit>(w, "HistSpinsReal"), QStringLiteral("0"));
  EXPECT_EQ(Limits(), (TLimits{5, 5, 1995, 5, 5, 1995, 10}));
  // 0 is below real's minimum of 5, so the text snaps to 5 and the total sits at its minimum of
  // 10.
  EXPECT_EQ(Control<TNumEdit>(w, "HistSpinsReal")->text(), QStringLiteral("5"));
}

// The cases fit 100·(36−position)/36 rounded to a whole number: position 1 gives 97.2, shown as
// 97%, and 35 gives 2.8, shown as 3%.
TEST_F(SettingsPages, ProtectionPercentageFollowsTheTrackBar) {
  const std::pair<int32_t, const char *> cases[] = {
      {0, "100%"}, {1, "97%"}, {18, "50%"}, {35, "3%"}, {36, "0%"}};
  for (const auto &[position, text] : cases) {
    TPlaySettings ps = w->GetPlaySettings();
    ps.Protection = position;
    w->SetPlaySettings(ps);
    EXPECT_EQ(Control<QLineEdit>(w, "edtProtection")->text(), QLatin1String(text)) << position;
    EXPECT_EQ(w->GetPlaySettings().Protection, position);
  }
  // Moving the slider directly, not through SetPlaySettings, also updates the text: 9 gives 75%.
  Control<QSlider>(w, "trcProtection")->setValue(9);
  EXPECT_EQ(Control<QLineEdit>(w, "edtProtection")->text(), QStringLiteral("75%"));
  TPlaySettings ps = w->GetPlaySettings();
  ps.Protection = 99;  // the track bar keeps its range
  w->SetPlaySettings(ps);
  // 99 lands on the slider's maximum of 36, which is what reads back as the setting, shown as 0%.
  EXPECT_EQ(w->GetPlaySettings().Protection, 36);
  EXPECT_EQ(Control<QLineEdit>(w, "edtProtection")->text(), QStringLiteral("0%"));
}

// The pages and ClampPlaySettings/ClampVisualSettings make the same of any record.
TEST_F(SettingsPages, SetThenGetGivesTheClampedRecord) {
  // Adapts the argument order to PlaySettingsOf, which takes the two forecast counts before
  // protection and the add flag.
  auto ps = [](int32_t tables, int32_t virt, int32_t real, int32_t prot, bool add, int32_t ftc, int32_t fcc,
               int32_t sort) { return PlaySettingsOf(tables, virt, real, ftc, fcc, prot, add, sort); };
  const TPlaySettings plays[] = {
      ps(50, 310, 10, 0, true, 500, 20, 0),        // 50 and 500 reach the engine as 100 and 100
      ps(300000, 2500, 2500, -3, false, 0, 0, 3),  //
      ps(1500, 1995, 5, 37, true, 20, 3001, -5),   //
      ps(200000, 0, 3, 36, false, 100, 3000, -1),  //
      ps(777, 1234, 321, 17, false, 42, 999, 1),   //
      ps(100, 1990, 10, 1, true, 1, 1, 2),         //
  };
  // The real count is read before each set because the pages clamp the new virtual count against
  // the real count still in place, and ClampPlaySettings must be given that same value to agree.
  for (const TPlaySettings &p : plays) {
    const int32_t curReal = Control<TNumEdit>(w, "HistSpinsReal")->Value();
    w->SetPlaySettings(p);
    EXPECT_EQ(w->GetPlaySettings(), ClampPlaySettings(p, curReal)) << p.TablesCnt;
  }
  const TVisualSettings visuals[] = {
      {3, 50, 10, 20, 0, 32, 15},
      {-5, 5, 60, -1, 12, 5, 71},
      {-1, 33, 44, 7, -2, 17, 40},
      {9, 20, 20, 0, 6, 10, 28},
  };
  // Each record, clamped by the pages, must read back exactly as ClampVisualSettings makes it;
  // failures are labelled by HPDirection.
  for (const TVisualSettings &v : visuals) {
    w->SetVisualSettins(v);
    EXPECT_EQ(w->GetVisualSettings(), ClampVisualSettings(v)) << v.HPDirection;
  }
  // A default test record with only the series length and payment type changed: 0 rises to the
  // minimum of 1, and 2000000 falls to the maximum of 1000000.
  TTestSettings t;
  t.SeriesLength = 0;
  t.PaymentType = QStringLiteral("Without House Edge (36:1)");
  w->SetTestSettings(t);
  EXPECT_EQ(w->GetTestSettings().SeriesLength, 1);
  EXPECT_EQ(w->GetTestSettings().PaymentType, t.PaymentType);
  t.SeriesLength = 2000000;
  w->SetTestSettings(t);
  EXPECT_EQ(w->GetTestSettings().SeriesLength, 1000000);
}

TEST_F(SettingsPages, SelectionByTextTakesTheFirstEqualItemOrKeepsTheSelection) {
  QSignalSpy histText(Control<QComboBox>(w, "cbxHistFile"), &QComboBox::currentTextChanged);
  struct Case {
    const char *source, *shown;
    int events;
  };
  // Cases run in order on one combo, so each starts from the previous selection. Only a text equal
  // to an offered item, case and spaces included, moves the selection, and the signal counts only
  // real moves.
  const Case cases[] = {
      {"Manual Enter", "Manual Enter", 1},
      {"Manual Enter", "Manual Enter", 0},                  // already shown: nothing happens
      {"Auto (one last session file)", "Manual Enter", 0},  // not offered
      {"manual enter", "Manual Enter", 0},                  // case counts
      {"", "Manual Enter", 0},
      {"Auto (some last session files)", "Auto (some last session files)", 1},
  };
  for (const Case &c : cases) {
    histText.clear();
    TPlaySettings ps = w->GetPlaySettings();
    ps.HistFile = QLatin1String(c.source);
    w->SetPlaySettings(ps);
    EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentText(), QLatin1String(c.shown)) << c.source;
    EXPECT_EQ(histText.count(), c.events) << c.source;
  }

  // The first equal item wins.
  Control<QComboBox>(w, "cbxPaymentType")->addItem(untStrings::rsPaymentNoHouseEdge);
  // After the extra item, the no-house-edge text sits at index 1 and index 2; the match lands on
  // 1.
  TTestSettings ts = w->GetTestSettings();
  ts.PaymentType = untStrings::rsPaymentNoHouseEdge;
  w->SetTestSettings(ts);
  EXPECT_EQ(Control<QComboBox>(w, "cbxPaymentType")->currentIndex(), 1);
  // The trailing space makes no item match, so index 1 from the previous call stays.
  ts.PaymentType = QStringLiteral("Standard (35:1) ");
  w->SetTestSettings(ts);
  EXPECT_EQ(Control<QComboBox>(w, "cbxPaymentType")->currentIndex(), 1);
}

TEST_F(SettingsPages, SelectionByIndexClampsAndRaisesEventsOnlyOnChange) {
  QSignalSpy sorting(Control<TRadioGroup>(w, "rgrSorting"), &TRadioGroup::Click);
  QSignalSpy direction(Control<TRadioGroup>(w, "cbxHPDirection"), &TRadioGroup::Click);
  QSignalSpy style(Control<QComboBox>(w, "cbxFTStyle"), &QComboBox::currentIndexChanged);
  struct Case {
    int32_t in, index;
    int events;
  };
  // Run in order on the same groups. Sorting is held in −1..2, so 7 gives 2 and −5 gives −1. A
  // Click comes only when the index really changes: 2 after 2 raises none, and −9 after 1 raises
  // one.
  const Case radio[] = {{0, 0, 0},   {2, 2, 1},   {2, 2, 0}, {7, 2, 0},
                        {-1, -1, 1}, {-5, -1, 0}, {1, 1, 1}, {-9, -1, 1}};
  for (const Case &c : radio) {
    sorting.clear();
    direction.clear();
    TPlaySettings ps = w->GetPlaySettings();
    ps.Sorting = c.in;
    w->SetPlaySettings(ps);
    EXPECT_EQ(w->GetPlaySettings().Sorting, c.index) << c.in;
    EXPECT_EQ(sorting.count(), c.events) << c.in;
    TVisualSettings vs = w->GetVisualSettings();
    vs.HPDirection = c.in;
    w->SetVisualSettins(vs);
    // The direction group has four buttons, so its range reaches 3 and 7 gives 3 there, while
    // Sorting gives 2; for every other case both settle on the same index.
    const int32_t dirIndex = c.in > 3 ? 3 : c.index;
    EXPECT_EQ(w->GetVisualSettings().HPDirection, dirIndex) << c.in;
  }
  // Nothing selected means no button is checked; the selected item's text is empty.
  for (QAbstractButton *b : Control<TRadioGroup>(w, "rgrSorting")->findChildren<QAbstractButton *>())
    EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(Control<TRadioGroup>(w, "rgrSorting")->SelectedText(), QString());

  // The style combo is held in 0..8 and, unlike the radio groups, never goes to −1, so −3 gives 0.
  // The first case raises nothing because the window already shows index 6.
  const Case styles[] = {{6, 6, 0}, {0, 0, 1}, {8, 8, 1}, {12, 8, 0}, {-3, 0, 1}};
  for (const Case &c : styles) {
    style.clear();
    TVisualSettings vs = w->GetVisualSettings();
    vs.FTStyle = c.in;
    w->SetVisualSettins(vs);
    EXPECT_EQ(w->GetVisualSettings().FTStyle, c.index) << c.in;
    EXPECT_EQ(style.count(), c.events) << c.in;
  }

  // A user's click selects and raises the event; clicking the selected item does not.
  w->SetVisualSettins(TVisualSettings());
  direction.clear();
  auto buttons = Control<TRadioGroup>(w, "cbxHPDirection")->findChildren<QAbstractButton *>();
  ASSERT_EQ(buttons.size(), 4);
  buttons[3]->click();
  EXPECT_EQ(w->GetVisualSettings().HPDirection, 3);
  buttons[3]->click();
  EXPECT_EQ(direction.count(), 1);
}

// What the simulator lists of the pages: captions exactly, values as shown.
TEST_F(SettingsPages, ParametersForTheSimulator) {
  // A default record with only these four fields changed; the other lines show TPlaySettings'
  // defaults, such as 1500 tables and 310 + 10 history spins.
  TPlaySettings ps;
  ps.Protection = 18;
  ps.AdditionalProtect = false;
  ps.Sorting = 2;
  ps.HistFile = QStringLiteral("Manual Enter");
  w->SetPlaySettings(ps);
  // Protection 18 shows as 50%, as in the track-bar test; false shows as the word False; and
  // Sorting 2 shows as its radio button's caption.
  const QList<TParamGroup> expected = {
      {QStringLiteral("Settings of virtual tables generation"),
       {{QStringLiteral("  The number of virtual tables (min=100, max=200 000)"), QStringLiteral("1500")},
        {QStringLiteral("  The number of virtual historical spins"), QStringLiteral("310")},
        {QStringLiteral("  The number of real historical spins"), QStringLiteral("10")},
        {QStringLiteral(
             "  Total number of historical spins: virtual+real (min=10, max=2000, read only field)"),
         QStringLiteral("320")},
        {QStringLiteral("  Source to get real historical spins from"), QStringLiteral("Manual Enter")}}},
      {QStringLiteral("Settings of protection from the casino adaptive generation"),
       {{QStringLiteral("  The level of distortion (min=0%, max=100%)"), QStringLiteral("50%")},
        {QStringLiteral("  Use additional protection"), QStringLiteral("False")}}},
      {QStringLiteral("Settings of virtual tables filtering and forecast generation"),
       {{QStringLiteral("  The number of virtual tables in the forecast (min=1, max=100)"),
         QStringLiteral("20")},
        {QStringLiteral("  The total number of unplayed cells on these tables (min=1, max=3000)"),
         QStringLiteral("20")},
        {QStringLiteral("  Kind of virtual tables sorting (type of deviation to search)"),
         QStringLiteral("combination of the above two")}}},
  };
  const QList<TParamGroup> got = w->ForecastParams();
  ASSERT_EQ(got.size(), expected.size());
  // Captions and values are compared one by one, so a failure points at a single field. The line
  // count is asserted first so the inner loop never reads past either list.
  for (int g = 0; g < got.size(); ++g) {
    EXPECT_EQ(got[g].Caption, expected[g].Caption);
    ASSERT_EQ(got[g].Lines.size(), expected[g].Lines.size()) << g;
    for (int l = 0; l < got[g].Lines.size(); ++l) {
      EXPECT_EQ(got[g].Lines[l].Caption, expected[g].Lines[l].Caption);
      EXPECT_EQ(got[g].Lines[l].Value, expected[g].Lines[l].Value);
    }
  }

  // Lists the payment texts in the combo's order with index 0 selected, and an empty bet system
  // because the plug-in folder is empty.
  const TTestSettingsView view = w->TestSettingsView();
  EXPECT_EQ(view.SpinsInTest, 1000);
  EXPECT_EQ(view.SpinsInTestCaption,
            QStringLiteral("  The maximum number of spins in the test series (min=1, max=1 000 000)"));
  EXPECT_EQ(view.BetSystemCaption, QStringLiteral("  Current Bet System"));
  EXPECT_EQ(view.BetSystem, QString());
  EXPECT_EQ(view.PaymentTypes,
            QStringList({QStringLiteral("Standard (35:1)"), QStringLiteral("Without House Edge (36:1)")}));
  EXPECT_EQ(view.PaymentTypeIndex, 0);
  EXPECT_EQ(Control<QLabel>(w, "lblPaymentType")->text(), QStringLiteral("  Type of payment"));
  EXPECT_EQ(Control<TGroupPanel>(w, "pnlTesting")->Caption(), QStringLiteral("Testing parameters"));
  EXPECT_EQ(Control<TGroupPanel>(w, "pnlBetSystemPars")->Caption(), QStringLiteral("Bet System Settings"));
}

// After play the history-source list is refilled; the user's choice survives, and a
// list without a choice ends on "Manual Enter".
TEST_F(SettingsPages, UpdateHistoryFileListKeepsTheChoice) {
  struct Case {
    int before;  // index chosen before, -1 for none
    const char *after;
  };
  const Case cases[] = {
      {0, "Auto (some last session files)"},
      {1, "Manual Enter"},
      {-1, "Manual Enter"},
  };
  // Each case starts from the selection left by the previous refill. setCurrentIndex(-1) clears
  // the selection, and the refill turns that into Manual Enter.
  for (const Case &c : cases) {
    Control<QComboBox>(w, "cbxHistFile")->setCurrentIndex(c.before);
    ASSERT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentIndex(), c.before);
    w->UpdateHistoryFileList();
    EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->count(), 2);
    EXPECT_EQ(Control<QComboBox>(w, "cbxHistFile")->currentText(), QLatin1String(c.after)) << c.before;
  }
}
