/*
 * Tracks which spin each data row of a page shows, how many rows are drawn and which rows changed
 * since TakeChanged last ran. Cell texts come from the run on demand.
 */
#include "ResultsGrid.h"

#include "NumberFormat.h"
#include "Simulation.h"

TResultsGridRows::TResultsGridRows() : FSpins(size_t(ResultsRowsPerPage), -1) {}

void TResultsGridRows::Clear() {
  // When nothing is drawn, no range is posted, so clearing an already empty grid costs no repaint.
  if (FDrawn == 0) return;
  std::fill(FSpins.begin(), FSpins.end(), -1);
  FChangedFirst = 0;
  FChangedLast = ResultsRowsPerPage - 1;
  FDrawn = 0;
}

void TResultsGridRows::Set(int32_t RowN, int32_t SpinID) {
  const int32_t row = RowN - ResultsFirstDataRow;
  // Grid row 2 is data row 0 and 1001 is 999; the heading rows and rows past the page are ignored.
  if (row < 0 || row >= ResultsRowsPerPage) return;
  int32_t &slot = FSpins[size_t(row)];
  // Only a row that was empty raises the count, so redrawing a row with another spin leaves it
  // unchanged.
  if (slot < 0) ++FDrawn;
  slot = SpinID;
  FChangedFirst = std::min(FChangedFirst, row);
  FChangedLast = std::max(FChangedLast, row);
}

TResultsGridRows::TRange TResultsGridRows::TakeChanged() {
  const TRange range{FChangedFirst, FChangedLast};
  FChangedFirst = ResultsRowsPerPage;
  FChangedLast = -1;
  return range;
}

QString ResultsCellText(const TSimulation &Run, int32_t SpinID, int32_t Col) {
  if (Col == 0) return QString::number(SpinID + 1);
  // Columns 1 to 37 are the stakes on numbers 0 to 36: column 1 reads Bets[0].
  if (Col <= 37) return FormatStakeCell(Run.Bets(SpinID)[size_t(Col - 1)]);
  switch (Col) {
    case 38:
      return Rovcore::FloatToStr(Run.TotalBets(SpinID));
    case 39:
      return QString::number(Run.Spin(SpinID));
    case 40:
      return FormatResultCell(Run.Result(SpinID));
    case 41:
      return FormatResultCell(Run.ResultTotal(SpinID));
    default:
      return {};
  }
}

TResultsRow ResultsRowCells(const TSimulation &Run, int32_t SpinID) {
  TResultsRow cells;
  for (int32_t col = 0; col < ResultsColCount; ++col) cells[size_t(col)] = ResultsCellText(Run, SpinID, col);
  return cells;
}

TPagerEnables PagerEnables(int32_t Cur, int32_t Total) { return {Cur > 1, Cur<Total, Total> 1}; }
