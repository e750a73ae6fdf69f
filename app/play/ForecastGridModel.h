#pragma once

// The forecast grid of play mode as plain data: what the presenter draws into it
// and what the grid widget shows. Cells are named (column, row), both from 0.
// Sizes behave as in the string grid the layout was made for: a new default
// column width or row height applies to every column or row, columns and rows
// added later take the default, and shrinking the grid drops the cells beyond.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TForecastGridModel {
 public:
  TForecastGridModel();

  int32_t RowCount() const { return int32_t(FRowHeights.size()); }
  // At least one row; new rows take the default row height.
  void SetRowCount(int32_t Count);
  int32_t ColCount() const { return int32_t(FColWidths.size()); }
  // At least one column; new columns take the default column width.
  void SetColCount(int32_t Count);

  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  // Every column takes the new width.
  void SetDefaultColWidth(int32_t Width);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  // Every row takes the new height.
  void SetDefaultRowHeight(int32_t Height);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t Count);

  // The width in effect; the widget writes it back when the user drags a border.
  // 0 outside the grid; writes outside the grid are ignored.
  int32_t ColWidth(int32_t Col) const;
  void SetColWidth(int32_t Col, int32_t Width);
  // 0 hides the row. 0 outside the grid; writes outside the grid are ignored.
  int32_t RowHeight(int32_t Row) const;
  void SetRowHeight(int32_t Row, int32_t Height);

  // A cell's HTML text (the grid's small HTML subset) and its font size, 0 for
  // the grid's own font. Reads outside the grid give an empty text and 0; writes
  // outside it are ignored.
  QString CellHtml(int32_t Col, int32_t Row) const;
  void SetCellHtml(int32_t Col, int32_t Row, const QString &Html);
  int32_t CellFontSize(int32_t Col, int32_t Row) const;
  void SetCellFontSize(int32_t Col, int32_t Row, int32_t Size);
  // Empties every cell (text and font size); counts and sizes stay.
  void Clear();

  // The row of the current cell, as the widget last set it; kept across redraws,
  // even when it lies outside the grid for a while.
  int32_t CurrentRow() const { return FCurrentRow; }
  void SetCurrentRow(int32_t Row);
  // The width of the grid control, pixels.
  int32_t ControlWidth() const { return FControlWidth; }
  void SetControlWidth(int32_t Width);

  // Called after every change, so that a widget can schedule a repaint. The
  // engine makes many changes per redraw: coalesce them.
  void SetChangeHandler(std::function<void()> Handler) { FChanged = std::move(Handler); }

 private:
  struct TCell {
    QString Html;
    int32_t FontSize = 0;
  };
  bool Inside(int32_t Col, int32_t Row) const {
    return Col >= 0 && Row >= 0 && Col < ColCount() && Row < RowCount();
  }
  TCell &At(int32_t Col, int32_t Row) { return FCells[size_t(Row) * FColWidths.size() + size_t(Col)]; }
  const TCell &At(int32_t Col, int32_t Row) const {
    return FCells[size_t(Row) * FColWidths.size() + size_t(Col)];
  }
  // Re-lays the cells out for a new shape, keeping those inside both shapes.
  void Reshape(size_t Cols, size_t Rows);
  void Changed() const {
    if (FChanged) FChanged();
  }

  std::vector<int32_t> FColWidths;
  std::vector<int32_t> FRowHeights;
  std::vector<TCell> FCells;  // row by row
  int32_t FDefaultColWidth;
  int32_t FDefaultRowHeight;
  int32_t FFixedRows = 0;
  int32_t FCurrentRow = 0;
  int32_t FControlWidth = 0;
  std::function<void()> FChanged;
};
