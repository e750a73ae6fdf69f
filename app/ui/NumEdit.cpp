#include "NumEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

TNumEdit::TNumEdit(int32_t MinValue, int32_t MaxValue, int32_t Value, QWidget *Parent)
    : QLineEdit(Parent), FMinValue(MinValue), FMaxValue(MaxValue), FValue(Clamp(Value)) {
  // Digits and a leading minus sign; pasted or typed text of any other kind is refused.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setText(QString::number(FValue));
  connect(this, &QLineEdit::textChanged, this, &TNumEdit::TextChanged);
  connect(this, &QLineEdit::returnPressed, this, &TNumEdit::ShowValue);
}

int32_t TNumEdit::Clamp(int64_t Value) const {
  if (Value < FMinValue) return FMinValue;
  if (Value > FMaxValue) return FMaxValue;
  return int32_t(Value);
}

void TNumEdit::SetValue(int32_t Value) {
  FValue = Clamp(Value);
  // Raises Change through the text only when the text really changes.
  ShowValue();
}

void TNumEdit::ShowValue() {
  const QString text = QString::number(FValue);
  if (QLineEdit::text() != text) setText(text);
}

void TNumEdit::TextChanged(const QString &Text) {
  static const QRegularExpression Number(QStringLiteral("^-?[0-9]+$"));
  if (Number.match(Text).hasMatch()) {
    bool ok = false;
    const qlonglong value = Text.toLongLong(&ok);
    // Too many digits for any integer: beyond every bound on the side of its sign.
    FValue = ok ? Clamp(value) : (Text.startsWith(QLatin1Char('-')) ? FMinValue : FMaxValue);
  }
  emit Change();
}

void TNumEdit::keyPressEvent(QKeyEvent *Event) {
  switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // No stepping: the keys are taken and do nothing.
      Event->accept();
      return;
    default:
      QLineEdit::keyPressEvent(Event);
  }
}

void TNumEdit::focusOutEvent(QFocusEvent *Event) {
  ShowValue();
  QLineEdit::focusOutEvent(Event);
}
