#pragma once

// The texts of the results grid and the statistics line.

#include <QString>
#include <cstdint>

#include "CustomBetSystem.h"

struct TStatsInfo {
  double TotalBets = 0;
  double Max = 0;    // highest running total so far
  double Min = 0;    // lowest running total so far
  double MaxDD = 0;  // largest fall of the running total below the highest value reached before
};

// A run's per-spin arrays, read-only, for the spins 0 to Count - 1.
struct TResultsArrays {
  int32_t Count = 0;
  const uint8_t *Spins = nullptr;
  const TBets *Bets = nullptr;
  const double *TotalBets = nullptr;
  const double *Results = nullptr;
  const double *ResultsTotal = nullptr;
};

inline constexpr int32_t ResultsRowsPerPage = 1000;
// Grid rows 0 and 1 hold the headings.
inline constexpr int32_t ResultsFirstDataRow = 2;

// A result cell: green "+12.00", red "-3.50", black "0".
QString FormatResultCell(double Value);
// A signed statistic: green "+x" for positive values, red otherwise.
QString FormatSignedHtml(const QString &Suffix, double Value);
// A stake cell: "-" for exactly 0, else the general format.
QString FormatStakeCell(double Stake);
// The statistics line; empty while nothing was staked. Spins is the count
// settled, Total the running total after the last one.
QString StatsLineText(const TStatsInfo &Stats, int32_t Spins, double Total);
// The page count for a number of settled spins.
inline int32_t ResultsPageCount(int32_t Spins) {
  return (Spins + ResultsRowsPerPage - 1) / ResultsRowsPerPage;
}
// Title of a finished random-bets line: "Random 1 (-2.50%)".
QString RandomLineTitle(int32_t Index, double Total, double Stakes);
