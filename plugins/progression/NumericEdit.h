#pragma once

#include <QSpinBox>

// An integer edit that takes any whole number typed into it and puts the nearest
// bound in its place when the number lies outside the range (a plain spin box
// would refuse the keystroke instead). The arrow keys do not step the value.
class TNumericEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TNumericEdit(QWidget *Parent = nullptr);

 protected:
  QValidator::State validate(QString &Input, int &Pos) const override;
  int valueFromText(const QString &Text) const override;
  void keyPressEvent(QKeyEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;
};
