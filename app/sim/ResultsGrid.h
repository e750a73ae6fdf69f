#pragma once

// What the results grid shows. The grid is a drawn buffer: a data row shows a
// spin from the moment the run draws it there until the grid is cleared, and
// nothing else puts a spin into it. The marks below say which spin each data row
// shows; the cell texts are read from the run's arrays when the row is painted,
// so a page holds no copy of the run's figures.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "ResultsText.h"

class TSimulation;

inline constexpr int32_t ResultsColCount = 42;
// Grid rows in all: the two heading rows and one page of data rows.
inline constexpr int32_t ResultsGridRows = ResultsFirstDataRow + ResultsRowsPerPage;

// One data row of the results grid: 42 cell texts, column 0 to 41.
using TResultsRow = std::array<QString, ResultsColCount>;

class TResultsGridRows {
 public:
  TResultsGridRows();

  // Every data row empty.
  void Clear();
  // Grid row RowN (2 to 1001) shows spin SpinID; other rows are ignored.
  void Set(int32_t RowN, int32_t SpinID);
  // The spin shown in data row DataRow (0 to 999), -1 when the row is empty.
  int32_t SpinAt(int32_t DataRow) const { return FSpins[size_t(DataRow)]; }
  int32_t DrawnCount() const { return FDrawn; }

  // The data rows set since the last call, as a range (empty: First > Last).
  struct TRange {
    int32_t First;
    int32_t Last;
  };
  TRange TakeChanged();

 private:
  std::vector<int32_t> FSpins;
  int32_t FDrawn = 0;
  int32_t FChangedFirst = ResultsRowsPerPage;
  int32_t FChangedLast = -1;
};

// The text of column Col of spin SpinID: the spin number, the stakes ("-" for 0,
// else the general format), the total stake, the outcome and the two results.
QString ResultsCellText(const TSimulation &Run, int32_t SpinID, int32_t Col);
TResultsRow ResultsRowCells(const TSimulation &Run, int32_t SpinID);

// The pager's buttons for page Cur of Total.
struct TPagerEnables {
  bool First = false;  // "First Page" and "<<"
  bool Next = false;   // ">>" and "Last Page"
  bool GoTo = false;   // "Go to page #" and its edit
  bool operator==(const TPagerEnables &) const = default;
};
TPagerEnables PagerEnables(int32_t Cur, int32_t Total);
// The page that "Go to page #" shows for the edit's value.
inline int32_t GoToPageTarget(int32_t Value, int32_t Total) { return Value >= Total ? Total : Value; }
