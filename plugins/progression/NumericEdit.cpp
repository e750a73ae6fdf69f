#include "NumericEdit.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

namespace {

// A sign followed by at least one digit, nothing else.
bool IsIntegerText(const QString &Text) {
  qsizetype i = 0;
  if (i < Text.size() && (Text[i] == QLatin1Char('-') || Text[i] == QLatin1Char('+'))) ++i;
  if (i == Text.size()) return false;
  for (; i < Text.size(); ++i)
    if (Text[i] < QLatin1Char('0') || Text[i] > QLatin1Char('9')) return false;
  return true;
}

// Clamps while reading, so that a text of any length gives a bound, never an overflow.
int ClampedValue(const QString &Text, int Min, int Max) {
  qsizetype i = 0;
  const bool negative = Text[0] == QLatin1Char('-');
  if (Text[0] == QLatin1Char('-') || Text[0] == QLatin1Char('+')) i = 1;
  long long v = 0;
  for (; i < Text.size(); ++i) {
    v = v * 10 + (Text[i].unicode() - '0');
    if (v > 1'000'000'000'000LL) break;  // far beyond any bound an int can hold
  }
  if (negative) v = -v;
  return int(std::clamp<long long>(v, Min, Max));
}

}  // namespace

// A plain numeric edit: typed values only, no arrows to step it.
TNumericEdit::TNumericEdit(QWidget *Parent) : QSpinBox(Parent) {
  setButtonSymbols(QAbstractSpinBox::NoButtons);
}

// The wheel would step the count, and with it resize the steps table, as the
// pointer passes over the edit.
void TNumericEdit::wheelEvent(QWheelEvent *Event) { Event->ignore(); }

QValidator::State TNumericEdit::validate(QString &Input, int &Pos) const {
  if (Input.isEmpty() || Input == QLatin1String("-") || Input == QLatin1String("+"))
    return QValidator::Intermediate;
  if (!IsIntegerText(Input)) return QValidator::Invalid;
  const int v = ClampedValue(Input, minimum(), maximum());
  const QString bounded = QString::number(v);
  if (ClampedValue(Input, INT_MIN, INT_MAX) != v) {
    // Out of range: the edit shows the bound at once.
    Input = bounded;
    Pos = int(Input.size());
  }
  return QValidator::Acceptable;
}

int TNumericEdit::valueFromText(const QString &Text) const {
  if (!IsIntegerText(Text)) return value();
  return ClampedValue(Text, minimum(), maximum());
}

void TNumericEdit::keyPressEvent(QKeyEvent *Event) {
  switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      Event->ignore();
      return;
    default:
      QSpinBox::keyPressEvent(Event);
  }
}
