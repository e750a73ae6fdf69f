/*
 * Holds the simulator window's rules that need no widget, as plain strings and flags: HTML pieces
 * for the parameter tree, the cleaning and checking of a typed spin series, the generator's
 * description, the controls each state enables and the search progress line. Cleaning splits the
 * text into lines itself, judges each line with ManualSpin and joins the survivors again.
 * HasManualSpin applies the same ManualSpin test without changing anything.
 */
#include "SimulatorText.h"

#include <QStringList>
#include <algorithm>

#include "NumberFormat.h"
#include "Strings.h"
#include "UiYield.h"

QString HtmlGroupCaption(const QString &Text) {
  return QStringLiteral("<FONT size=\"10\" color=\"#0000A0\"><B>") + Text + QStringLiteral("</B></FONT>");
}

QString HtmlParamLine(const QString &Caption, const QString &Value) {
  return QStringLiteral("<I>") + Caption + QStringLiteral(": </I>") + QStringLiteral("<B>") + Value +
         QStringLiteral("</B>");
}

namespace {

// Blanks and control characters, as the typed series is trimmed.
bool IsTrimmed(QChar C) { return C.unicode() <= 0x20; }

// Returns a view into Text, so Text must outlive it; " 7\t" gives "7".
QStringView TrimControls(QStringView Text) {
  qsizetype start = 0, end = Text.size();
  while (start < end && IsTrimmed(Text[start])) ++start;
  while (end > start && IsTrimmed(Text[end - 1])) --end;
  return Text.mid(start, end - start);
}

// Lines as a list of lines sees them: broken at CR, LF or CR LF, and a break at
// the very end opens no further line.
QStringList SplitLines(const QString &Text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << Text.mid(start, i - start);
    // CR LF counts as one break: skipping the LF keeps it from opening an empty line.
    if (c == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // Only text after the last break forms a final line: "1\n2\n" gives two lines, not three.
  if (start < n) lines << Text.mid(start);
  return lines;
}

}  // namespace

// The spin a typed line stands for, -1 for none.
int32_t ManualSpin(const QString &Line) {
  const int32_t value = Rovcore::StrToIntDef(TrimControls(Line).toString(), -1);
  // Numbers outside 0 to 36 fall to -1 as well, so "37" counts as no spin.
  return value >= 0 && value <= 36 ? value : -1;
}

QString CheckManualSeriesText(const QString &Text) {
  QStringList lines = SplitLines(Text);
  // Walking from the end lets removeAt drop a line without shifting the lines still to visit.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    Rovcore::ProcessMessages();
    const int32_t value = ManualSpin(lines[i]);
    if (value < 0)
      lines.removeAt(i);
    else
      lines[i] = QString::number(value);
  }
  // Joining with "\n" leaves no break at the end; a series with no valid line gives an empty
  // string.
  return lines.join(QLatin1Char('\n'));
}

bool HasManualSpin(const QStringList &Lines) {
  return std::any_of(Lines.begin(), Lines.end(), [](const QString &Line) { return ManualSpin(Line) >= 0; });
}

std::optional<TRngDescription> RngDescription(const QString &Rng) {
  // Names must match exactly; only the typed-series choice sets Manual.
  if (Rng == untStrings::rsGenSimpleRng) return TRngDescription{untStrings::rsHelpSimpleRng, false};
  if (Rng == untStrings::rsGenMersenne) return TRngDescription{untStrings::rsHelpMersenne, false};
  if (Rng == untStrings::rsGenManual) return TRngDescription{untStrings::rsHelpManual, true};
  return std::nullopt;
}

TSimulatorEnables SimulatorEnables(TSymulationState State, bool ReplayHeld) {
  const bool notStarted = State == symNotStarted;
  const bool started = State == symStarted;
  const bool replayable = State == symStopped && !ReplayHeld;
  TSimulatorEnables e;
  // Stays enabled while started, since the same button then serves as STOP; only the stopped state
  // disables it.
  e.Start = State != symStopped;
  e.StartCaption = started ? untStrings::rsStop : untStrings::rsStart;
  // A replay in progress turns off Recalc, Export and DrawRandom together, even in the stopped
  // state.
  e.Recalc = replayable;
  e.Testing = !started;
  e.Generator = notStarted;
  e.Export = replayable;
  e.Pager = !notStarted;
  e.DrawRandom = replayable;
  e.StatusHtml = started ? untStrings::rsSimulationStarted : QString();
  return e;
}

QString SearchProgressText(int64_t Minutes, int64_t Arrays) {
  return untStrings::rsWaitingForecast + QStringLiteral(" ") +
         Rovcore::Format(untStrings::rsWaitingProgress, {Minutes, Arrays});
}
