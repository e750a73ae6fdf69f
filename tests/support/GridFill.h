#pragma once

// Fills a forecast grid model the way the engine draws a forecast: the grid is
// cleared and rebuilt cell by cell, widths the user changed are remembered and
// given back.

#include <vector>

#include "ForecastGridModel.h"
#include "NumberFormat.h"
#include "Strings.h"

struct TGridFillRow {
  std::vector<int> Numbers;
  int Count = 0;
  int Duration = 0;
  bool Hidden = false;
};

inline void FillForecastGrid(TForecastGridModel &Grid, const std::vector<TGridFillRow> &Rows, int RowHeight,
                             int FontSize) {
  std::vector<int> widths;
  if (Grid.ColCount() > 1)
    for (int c = 0; c < Grid.ColCount(); ++c) widths.push_back(Grid.ColWidth(c));
  Grid.Clear();
  Grid.SetRowCount(2);
  Grid.SetColCount(1);
  Grid.SetDefaultColWidth(RowHeight);
  Grid.SetDefaultRowHeight(RowHeight);
  Grid.SetFixedRows(1);
  Grid.SetRowHeight(0, 20);
  for (size_t i = 0; i < Rows.size(); ++i) {
    const int r = int(i) + 1;
    Grid.SetRowCount(r + 1);
    int c = 0;
    for (int n : Rows[i].Numbers) {
      if (Grid.ColCount() < c + 1) Grid.SetColCount(c + 1);
      Grid.SetCellHtml(c, r, Rovcore::Format(untStrings::rsForecastNumber, {int64_t(FontSize), int64_t(n)}));
      Grid.SetCellFontSize(c, r, FontSize);
      ++c;
    }
    if (Rows[i].Hidden) Grid.SetRowHeight(r, 0);
  }
  const int m = Grid.ColCount();
  Grid.SetColCount(m + 3);
  Grid.SetColWidth(m + 1, 28);
  Grid.SetColWidth(m + 2, 28);
  for (size_t i = 0; i < Rows.size(); ++i) {
    const int r = int(i) + 1;
    Grid.SetCellHtml(m + 1, r, Rovcore::Format(untStrings::rsUnplayedCount, {int64_t(Rows[i].Count)}));
    Grid.SetCellFontSize(m + 1, r, 8);
    Grid.SetCellHtml(m + 2, r, Rovcore::Format(untStrings::rsUnplayedDuration, {int64_t(Rows[i].Duration)}));
    Grid.SetCellFontSize(m + 2, r, 8);
  }
  for (int c = 0; c < m; ++c) Grid.SetCellHtml(c, 0, untStrings::rsColForecast);
  Grid.SetCellHtml(m + 1, 0, untStrings::rsColCount);
  Grid.SetCellHtml(m + 2, 0, untStrings::rsColDuration);
  if (widths.size() > 3) {
    for (int c = 0; c < m && c < int(widths.size()); ++c) Grid.SetColWidth(c, widths[size_t(c)]);
    for (int k = 0; k < 3; ++k) Grid.SetColWidth(m + k, widths[widths.size() - 3 + size_t(k)]);
  }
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
