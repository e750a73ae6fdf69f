#pragma once

// Texts of the simulator window's settings tab and status line.

#include <QString>
#include <QStringList>
#include <cstdint>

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

// The status line while the engine searches: Minutes since the search began,
// Arrays of tables drawn without success so far.
QString SearchProgressText(int64_t Minutes, int64_t Arrays);
