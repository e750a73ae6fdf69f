#pragma once

// The simulator window's rules that need no widget: the texts of its settings
// tab and status line, and which controls each state enables.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "SimulationHost.h"

// A group of the forecast-parameter tree: its caption, bold, dark blue, 10 points.
QString HtmlGroupCaption(const QString &Text);
// A line of the tree: the caption in italics, then the value in bold.
QString HtmlParamLine(const QString &Caption, const QString &Value);

// Cleans a typed spin series, line by line from the last to the first, letting
// the user interface run once per line: a line that is no whole number from 0 to
// 36 (blanks and control characters around it ignored) is removed, the others are
// written as plain numbers. The result has one number per line, separated by
// "\n", with no line break at the end.
QString CheckManualSeriesText(const QString &Text);
// Whether cleaning would keep any line: the same rule, without letting the user
// interface run and without changing the text.
bool HasManualSpin(const QStringList &Lines);

// What the generator list's choice shows below it: its description, and whether
// it takes a typed series (the series box instead of "no additional parameters").
struct TRngDescription {
  QString Html;
  bool Manual = false;
  bool operator==(const TRngDescription &) const = default;
};
// Empty for a name that is no item of the generator list: the page stays as it is.
std::optional<TRngDescription> RngDescription(const QString &Rng);

// The controls that a state of the simulator window enables, with the START
// button's caption and the status line. While a replay runs (ReplayHeld) the
// replays, clearing the random lines and the export wait.
struct TSimulatorEnables {
  bool Start = false;
  QString StartCaption;
  bool Recalc = false;
  bool Testing = false;    // the testing parameters and the bet system's row
  bool Generator = false;  // the generator's list and its parameters
  bool Export = false;
  bool Pager = false;
  bool DrawRandom = false;  // also "Clear All Randoms"
  QString StatusHtml;
  bool operator==(const TSimulatorEnables &) const = default;
};
TSimulatorEnables SimulatorEnables(TSymulationState State, bool ReplayHeld);
// The status line while the engine searches: Minutes since the search began,
// Arrays of tables drawn without success so far.
QString SearchProgressText(int64_t Minutes, int64_t Arrays);
