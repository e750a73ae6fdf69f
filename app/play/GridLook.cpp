/*
 * Turns a style index or a style list's text into one of the grid looks, and builds the sample
 * forecast that is drawn in that look.
 */
#include "GridLook.h"

#include "NumberFormat.h"
#include "Strings.h"

TGridLook GridLookFromIndex(int32_t Index) {
  if (Index < 0 || Index >= GridLookCount) return glVista;
  return TGridLook(Index);
}

TGridLook GridLookFromStyleText(const QString &Text) {
  // 7 is the fallback, giving index 6 (glVista). "Style 3" gives 3 - 1 = 2 (glClassic), and a text
  // ending in "0" gives -1, which also falls back to glVista.
  int32_t n = 7;
  if (!Text.isEmpty()) {
    const QChar last = Text.back();
    if (last >= QLatin1Char('0') && last <= QLatin1Char('9')) n = last.unicode() - '0';
  }
  return GridLookFromIndex(n - 1);
}

TSampleForecast SampleForecastCells(int32_t FontSize) {
  // Numbers of the forecast columns (-1: empty), count and duration of each row.
  struct TRow {
    int32_t Numbers[3];
    int32_t Count;
    int32_t Duration;
  };
  // Row 0 holds the headings, so only SampleRows - 1 rows of data are listed.
  static constexpr TRow Rows[SampleRows - 1] = {
      {{7, 31, 33}, 3, 124}, {{9, 32, -1}, 2, 109}, {{22, 29, -1}, 2, 88},
      {{8, 16, -1}, 2, 99},  {{0, 33, -1}, 2, 53},
  };
  constexpr int32_t SmallFont = 8;
  TSampleForecast cells;
  cells[0] = {TSampleCell{untStrings::rsColForecast}, TSampleCell{untStrings::rsColForecast},
              TSampleCell{untStrings::rsColForecast}, TSampleCell{untStrings::rsColCount},
              TSampleCell{untStrings::rsColDuration}};
  for (int32_t r = 1; r < SampleRows; ++r) {
    const TRow &row = Rows[r - 1];
    auto &line = cells[size_t(r)];
    for (int32_t c = 0; c < 3; ++c) {
      line[size_t(c)].FontSize = FontSize;
      // An entry of -1 leaves the text empty, but the cell still takes the font size.
      if (row.Numbers[c] >= 0)
        line[size_t(c)].Html =
            Rovcore::Format(untStrings::rsForecastNumber, {int64_t(FontSize), int64_t(row.Numbers[c])});
    }
    line[3] = {Rovcore::Format(untStrings::rsUnplayedCount, {int64_t(row.Count)}), SmallFont};
    line[4] = {Rovcore::Format(untStrings::rsUnplayedDuration, {int64_t(row.Duration)}), SmallFont};
  }
  return cells;
}
