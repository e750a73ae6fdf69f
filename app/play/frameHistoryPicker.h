#pragma once

// The spin-entry panel of play mode: a roulette table to pick the number that has
// just fallen, a cell that shows the pick, "Add" to record it, and the spin list
// (newest on top) with two buttons that move the selection through it. Each
// recorded spin gets the next running number and is reported through OnNewSpin.
// The forecast engine fills the same list with its history (grey lines).

#include <QFrame>
#include <cstdint>
#include <functional>

class QPushButton;
class QSplitter;
class TNumber;
class TframeRTable;
class TlstHist;

using TOnNewSpin = std::function<void(uint8_t N)>;

class TframeHistoryPicker : public QFrame {
  Q_OBJECT
 public:
  explicit TframeHistoryPicker(QWidget *Parent = nullptr);
  ~TframeHistoryPicker() override;

  // Records spin N: the next running number, a coloured line on top of the list,
  // OnNewSpin, then line 0 becomes the current line (the selection stays). The
  // handler may pump events, so this may be entered again meanwhile.
  void AddSpin(uint8_t N);

  // The running number of the newest line; the next spin gets LastSpin + 1.
  int32_t LastSpin() const { return FLastSpin; }
  void SetLastSpin(int32_t Value) { FLastSpin = Value; }
  TlstHist *lstHistory() const { return lstHist; }
  // The selected-number cell: -1 when nothing is picked.
  TNumber *SelNumber() const { return FSelNumber; }

  // --- What the forecast engine's play view needs of the picker.
  // Appends a line at the bottom of the list.
  void AddHistoryLine(const QString &Html);
  void ClearHistoryList();
  // No further spin can be picked on the table (the play is over).
  void DisableRouletteTable();

  // --- Handlers.
  // Records the picked number, if any. The pick is taken and the cell cleared
  // before the spin is recorded, so an Add or a pick made while the spin is being
  // applied is neither recorded twice nor lost.
  void btnAddHistClick();
  void btnScrollUpClick();
  void bsSkinButton1Click();
  void NumberSelect(int32_t N);

  // The roulette table enabled and laid out again: the direction by its index
  // (an unknown index keeps the direction), then the cells. The table's size.
  QSize ShowRouletteTable(int32_t DirectionIndex, int32_t CellWidth, int32_t CellHeight, int32_t CellMargins);

  // Called once per recorded spin with its value.
  TOnNewSpin OnNewSpin;

  // Height of the top panel and width of the list panel, in pixels.
  static constexpr int TopHeight = 30;
  static constexpr int LeftWidth = 95;

 protected:
  // The list panel's resizes: the list keeps to whole lines. The table's: its
  // panel keeps room for the whole table.
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  // The list takes the height its panel gives it, down to the last whole line.
  void FitListToWholeLines();

  // --- Controls.
  QFrame *bsSkinPanel1;
  QWidget *panTop;
  QPushButton *btnAddHist;
  QWidget *pnlLeft;
  QPushButton *btnScrollUp;
  QPushButton *bsSkinButton1;
  TframeRTable *frameRTable1;
  QSplitter *bsSkinSplitter1;
  TlstHist *lstHist;

  TNumber *FSelNumber;
  int32_t FLastSpin = 0;
};
