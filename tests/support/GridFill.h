#pragma once

// Fills a forecast grid model the way play mode draws a forecast, with the
// presenter's own drawing: the grid is cleared and rebuilt cell by cell, widths
// the user changed are remembered and given back.

#include <vector>

#include "ForecastGridModel.h"
#include "ForecastPresenter.h"

struct TGridFillRow {
  std::vector<int> Numbers;
  int Count = 0;
  int Duration = 0;
  bool Hidden = false;
};

inline void FillForecastGrid(TForecastGridModel &Grid, const std::vector<TGridFillRow> &Rows, int RowHeight,
                             int FontSize) {
  TForecastRecord record;
  for (const TGridFillRow &row : Rows) {
    TForecastTable &table = record.Tables.emplace_back();
    table.Numbers.assign(row.Numbers.begin(), row.Numbers.end());
    table.UnplayedCount = row.Count;
    table.UnplayedDuration = row.Duration;
    table.Hidden = row.Hidden;
  }
  DrawForecastTable(Grid, record, RowHeight, FontSize);
}

// Rows of Numbers numbers each, different per row.
inline std::vector<TGridFillRow> ForecastRows(int Count, int Numbers) {
  std::vector<TGridFillRow> rows(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    for (int k = 0; k < Numbers; ++k) rows[size_t(i)].Numbers.push_back((i + k) % 37);
    rows[size_t(i)].Count = Numbers;
    rows[size_t(i)].Duration = 50 + i;
  }
  return rows;
}
