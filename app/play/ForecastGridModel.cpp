/*
 * Keeps the forecast grid as plain vectors: one width per column, one height per row, and the
 * cells row by row, so the two size vectors' lengths are the grid's shape. Each setter checks or
 * clamps its argument, changes the data and then calls Changed so the owner's handler can react.
 * The count setters return without calling it when the count stays the same.
 */
#include "ForecastGridModel.h"

#include <algorithm>

namespace {

// The usual string-grid defaults, in effect until the owner sets its own.
constexpr int32_t InitialColWidth = 64;
constexpr int32_t InitialRowHeight = 24;

}  // namespace

// Starts as one column and one row holding an empty cell, with the default sizes.
TForecastGridModel::TForecastGridModel()
    : FColWidths(1, InitialColWidth),
      FRowHeights(1, InitialRowHeight),
      FCells(1),
      FDefaultColWidth(InitialColWidth),
      FDefaultRowHeight(InitialRowHeight) {}

void TForecastGridModel::Reshape(size_t Cols, size_t Rows) {
  const size_t oldCols = FColWidths.size();
  const size_t oldRows = FRowHeights.size();
  // Rows are stored one after another, so a change of the row count alone keeps
  // every cell in place: the forecast adds its rows one at a time.
  if (Cols == oldCols) {
    FCells.resize(Cols * Rows);
    return;
  }
  // A new column count changes each row's stride, so cells move to a new vector at r * Cols + c;
  // from 3 columns to 2, cell (1, 1) moves from index 4 to index 3. Cells outside the new shape
  // are dropped, and new ones start empty.
  std::vector<TCell> cells(Cols * Rows);
  for (size_t r = 0; r < std::min(Rows, oldRows); ++r)
    for (size_t c = 0; c < std::min(Cols, oldCols); ++c)
      cells[r * Cols + c] = std::move(FCells[r * oldCols + c]);
  FCells = std::move(cells);
}

void TForecastGridModel::SetRowCount(int32_t Count) {
  // A count of 0 or less becomes 1.
  const size_t rows = size_t(std::max(Count, 1));
  if (rows == FRowHeights.size()) return;
  // Reshape must run before the heights are resized, because it reads the old row count from
  // FRowHeights.size(); SetColCount keeps the same order for the widths.
  Reshape(FColWidths.size(), rows);
  FRowHeights.resize(rows, FDefaultRowHeight);
  Changed();
}

void TForecastGridModel::SetColCount(int32_t Count) {
  const size_t cols = size_t(std::max(Count, 1));
  if (cols == FColWidths.size()) return;
  Reshape(cols, FRowHeights.size());
  FColWidths.resize(cols, FDefaultColWidth);
  Changed();
}

void TForecastGridModel::SetDefaultColWidth(int32_t Width) {
  FDefaultColWidth = Width;
  // Widths set earlier, including those the user dragged, are overwritten too.
  std::fill(FColWidths.begin(), FColWidths.end(), Width);
  Changed();
}

void TForecastGridModel::SetDefaultRowHeight(int32_t Height) {
  FDefaultRowHeight = Height;
  std::fill(FRowHeights.begin(), FRowHeights.end(), Height);
  Changed();
}

void TForecastGridModel::SetFixedRows(int32_t Count) {
  FFixedRows = std::max(Count, 0);
  Changed();
}

int32_t TForecastGridModel::ColWidth(int32_t Col) const {
  return Col >= 0 && Col < ColCount() ? FColWidths[size_t(Col)] : 0;
}

void TForecastGridModel::SetColWidth(int32_t Col, int32_t Width) {
  if (Col < 0 || Col >= ColCount()) return;
  FColWidths[size_t(Col)] = Width;
  Changed();
}

int32_t TForecastGridModel::RowHeight(int32_t Row) const {
  return Row >= 0 && Row < RowCount() ? FRowHeights[size_t(Row)] : 0;
}

void TForecastGridModel::SetRowHeight(int32_t Row, int32_t Height) {
  if (Row < 0 || Row >= RowCount()) return;
  FRowHeights[size_t(Row)] = Height;
  Changed();
}

QString TForecastGridModel::CellHtml(int32_t Col, int32_t Row) const {
  return Inside(Col, Row) ? At(Col, Row).Html : QString();
}

void TForecastGridModel::SetCellHtml(int32_t Col, int32_t Row, const QString &Html) {
  if (!Inside(Col, Row)) return;
  At(Col, Row).Html = Html;
  Changed();
}

int32_t TForecastGridModel::CellFontSize(int32_t Col, int32_t Row) const {
  return Inside(Col, Row) ? At(Col, Row).FontSize : 0;
}

void TForecastGridModel::SetCellFontSize(int32_t Col, int32_t Row, int32_t Size) {
  if (!Inside(Col, Row)) return;
  At(Col, Row).FontSize = Size;
  Changed();
}

void TForecastGridModel::Clear() {
  // The vector keeps its size, so the shape is unchanged.
  for (TCell &cell : FCells) cell = TCell();
  Changed();
}

void TForecastGridModel::SetCurrentRow(int32_t Row) {
  // No range check, so the row may lie outside the grid.
  FCurrentRow = Row;
  Changed();
}

void TForecastGridModel::SetControlWidth(int32_t Width) {
  FControlWidth = Width;
  Changed();
}
