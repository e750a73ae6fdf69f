#pragma once

// The numeric edit of the settings pages: integers only, no spin buttons and no
// arrow-key stepping. The value always lies within the current minimum and
// maximum: a number typed or set outside them becomes the nearest bound (the text
// shows that bound at the latest when the edit loses the focus, or on Return), and
// text that is no number leaves the value as it was. Change is raised whenever the
// text changes, typed or set by code, and only then.

#include <QLineEdit>
#include <cstdint>

class TNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  TNumEdit(int32_t MinValue, int32_t MaxValue, int32_t Value, QWidget *Parent = nullptr);

  int32_t Value() const { return FValue; }
  // Takes Value within the current limits and shows it.
  void SetValue(int32_t Value);

  int32_t MinValue() const { return FMinValue; }
  int32_t MaxValue() const { return FMaxValue; }
  // New limits apply when the value is next typed or set; the value stays.
  void SetMinValue(int32_t Value) { FMinValue = Value; }
  void SetMaxValue(int32_t Value) { FMaxValue = Value; }

 signals:
  void Change();

 protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;

 private:
  void TextChanged(const QString &Text);
  void ShowValue();
  int32_t Clamp(int64_t Value) const;

  int32_t FMinValue;
  int32_t FMaxValue;
  int32_t FValue;
};
