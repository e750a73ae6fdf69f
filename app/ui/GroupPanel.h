#pragma once

// The group panels of the settings pages: a caption bar (with a roll button that
// folds the panel up to its caption, where the panel has one) above a body. A
// setting row inside is 21 pixels high: the input on the left, a framed label
// filling the rest.

#include <QFrame>
#include <QString>
#include <initializer_list>

class QLabel;
class QToolButton;
class QVBoxLayout;

class TGroupPanel : public QFrame {
  Q_OBJECT
 public:
  TGroupPanel(const QString &Caption, bool RollButton, QWidget *Parent = nullptr);

  QString Caption() const;
  // Holds the rows, or whatever a user of the panel puts there (it has a layout).
  QWidget *Body() const { return FBody; }
  QVBoxLayout *BodyLayout() const { return FBodyLayout; }

  bool Rolled() const { return FRolled; }
  // Folds the panel up to its caption bar, or opens it again. In a vertical
  // splitter the room goes to (and comes back from) the next pane, or the
  // previous one for the last pane, so no empty band is left.
  void SetRolled(bool Rolled);

  // Appends a setting row: the inputs side by side at their fixed widths, then Label.
  void AddRow(std::initializer_list<QWidget *> Inputs, QLabel *Label);

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  // The caption bar's height for the caption's lines at the bar's width.
  void ShowCaption();
  // The panel's height folded up to its caption bar.
  int RolledHeight() const;

  QString FCaptionText;
  int FUnrolledHeight = 0;
  QWidget *FBar;
  QLabel *FCaption;
  QToolButton *FRollButton = nullptr;
  QWidget *FBody;
  QVBoxLayout *FBodyLayout;
  bool FRolled = false;
};

// Appends a setting row to Layout (whose widget becomes the row's parent): the
// inputs side by side at their fixed widths, then Label filling the rest.
void AddSettingRow(QVBoxLayout *Layout, std::initializer_list<QWidget *> Inputs, QLabel *Label);

// The framed label of a setting row.
QLabel *NewRowLabel(const QString &ObjectName, const QString &Caption, QWidget *Parent);

inline constexpr int SettingRowHeight = 21;
