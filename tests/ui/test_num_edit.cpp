/*
 * Checks how TNumEdit keeps its integer within its limits, using its public calls, simulated keys
 * and focus events. Values set by code are clamped at once. Typed text changes Value at once, but
 * the shown text keeps the typed digits until focus leaves or Return is pressed. Text that is no
 * number keeps the last value, and new limits wait for the next change. Each test counts the
 * Change signal with a QSignalSpy.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include "NumEdit.h"
#include "UiTestSupport.h"

namespace {

// Sends a made-up focus-out straight to the widget, so the edit's leave handling runs without any
// window having real focus; this is what makes the shown text snap to the clamped value.
void LoseFocus(QWidget *W) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(W, &out);
}

class NumEdit : public ::testing::Test {
 protected:
  // Every test needs a QApplication before any widget is built.
  void SetUp() override { EnsureApplication(); }
};

}  // namespace

TEST_F(NumEdit, ValuesSetByCodeAreClampedAndRaiseChangeOnlyWhenTheTextChanges) {
  TNumEdit edit(1, 100, 20);
  QSignalSpy change(&edit, &TNumEdit::Change);
  struct Case {
    int32_t set, value;
    const char *text;
    int changes;
  };
  // Cases run in order on one edit, so each result depends on the text left by the previous case.
  // Setting 50 twice raises Change only the first time, and 500 clamps to 100 and changes the
  // text. INT32_MIN after "1" clamps to 1 again, so the text is the same and no Change is raised.
  const Case cases[] = {
      {50, 50, "50", 1}, {50, 50, "50", 0}, {500, 100, "100", 1},   {100, 100, "100", 0},
      {-5, 1, "1", 1},   {0, 1, "1", 0},    {INT32_MIN, 1, "1", 0}, {INT32_MAX, 100, "100", 1},
  };
  for (const Case &c : cases) {
    change.clear();
    edit.SetValue(c.set);
    EXPECT_EQ(edit.Value(), c.value) << c.set;
    EXPECT_EQ(edit.text(), QLatin1String(c.text)) << c.set;
    EXPECT_EQ(change.count(), c.changes) << c.set;
  }
}

TEST_F(NumEdit, TypedNumbersTakeEffectAtOnceAndShowTheBoundOnLeaving) {
  TNumEdit edit(5, 1995, 10);
  QSignalSpy change(&edit, &TNumEdit::Change);
  edit.selectAll();
  QTest::keyClicks(&edit, QStringLiteral("2500"));
  EXPECT_EQ(change.count(), 4);  // one per key, each a text change
  EXPECT_EQ(edit.Value(), 1995);
  EXPECT_EQ(edit.text(), QStringLiteral("2500"));
  LoseFocus(&edit);
  EXPECT_EQ(edit.text(), QStringLiteral("1995"));
  // The fifth Change comes from the focus-out rewriting 2500 as 1995.
  EXPECT_EQ(change.count(), 5);

  edit.selectAll();
  QTest::keyClicks(&edit, QStringLiteral("0"));
  EXPECT_EQ(edit.Value(), 5);
  QTest::keyClick(&edit, Qt::Key_Return);  // Return shows the bound too
  EXPECT_EQ(edit.text(), QStringLiteral("5"));
}

TEST_F(NumEdit, TextThatIsNoNumberKeepsTheValue) {
  TNumEdit edit(-10, 10, 7);
  QSignalSpy change(&edit, &TNumEdit::Change);
  for (const char *text : {"", "-", "abc", "1.5", " 3", "0x5"}) {
    edit.setText(QLatin1String(text));
    EXPECT_EQ(edit.Value(), 7) << text;
  }
  EXPECT_EQ(change.count(), 6);  // the text changed each time all the same
  LoseFocus(&edit);
  EXPECT_EQ(edit.text(), QStringLiteral("7"));

  // Typing is limited to digits and a minus sign: other keys change nothing.
  change.clear();
  QTest::keyClicks(&edit, QStringLiteral("x.,+ "));
  EXPECT_EQ(edit.text(), QStringLiteral("7"));
  EXPECT_EQ(change.count(), 0);
  edit.selectAll();
  QTest::keyClicks(&edit, QStringLiteral("-4"));
  EXPECT_EQ(edit.Value(), -4);

  // Far too many digits for any integer: beyond the bound of their sign.
  edit.setText(QStringLiteral("99999999999999999999999"));
  EXPECT_EQ(edit.Value(), 10);
  edit.setText(QStringLiteral("-99999999999999999999999"));
  EXPECT_EQ(edit.Value(), -10);
}

TEST_F(NumEdit, NoArrowKeyStepping) {
  TNumEdit edit(0, 100, 50);
  QSignalSpy change(&edit, &TNumEdit::Change);
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
    QTest::keyClick(&edit, key);
  EXPECT_EQ(edit.Value(), 50);
  EXPECT_EQ(edit.text(), QStringLiteral("50"));
  EXPECT_EQ(change.count(), 0);
}

TEST_F(NumEdit, NewLimitsApplyAtTheNextChange) {
  TNumEdit edit(0, 100, 50);
  QSignalSpy change(&edit, &TNumEdit::Change);
  // Lowering the limits leaves the current 50 and its text alone; the next SetValue clamps into
  // 5..10.
  edit.SetMaxValue(10);
  edit.SetMinValue(5);
  EXPECT_EQ(edit.Value(), 50);
  EXPECT_EQ(edit.text(), QStringLiteral("50"));
  EXPECT_EQ(change.count(), 0);
  edit.SetValue(50);
  EXPECT_EQ(edit.Value(), 10);
  edit.SetValue(0);
  EXPECT_EQ(edit.Value(), 5);
}
