#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QTableView>
#include <QVector>
#include <array>
#include <functional>

// The steps grid, addressed the way the frame thinks of it: row 0 is the heading
// row (shown as the header), rows 1.. hold the steps, column 0 is the fixed
// step-number column. Texts of rows that a lower row count took away are kept and
// come back when the count is raised again.
class TStepsGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int ColCount = 3;

  // CanEdit arrives as the grid proposes it; the handler may forbid the edit.
  using TCanEditCell = std::function<void(int ARow, int ACol, bool &CanEdit)>;
  using TEditCellDone = std::function<void(int ACol, int ARow)>;

  explicit TStepsGrid(QWidget *Parent = nullptr);

  // Rows including the heading row.
  int RowCount() const;
  void SetRowCount(int Value);

  QString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const QString &Text);

  int ColWidths(int ACol) const { return columnWidth(ACol); }
  void SetColWidths(int ACol, int Width) { setColumnWidth(ACol, Width); }

  void SetFixedColumnBrush(const QBrush &Brush);

  TCanEditCell OnCanEditCell;
  TEditCellDone OnEditCellDone;

 protected:
  // Tab from a stake being typed keeps the stake and goes on to the next control,
  // as Tab from the grid itself does.
  void closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) override;

 private:
  class TModel;
  TModel *FModel;
};
