/*
 * Checks the text the results view builds from numbers: the coloured result and stake cells, the
 * statistics line, the random line titles and the page count. The fixture pins the process-wide
 * decimal separator to '.' before each test, so the expected strings hold whatever separator an
 * earlier test left set.
 */
#include <gtest/gtest.h>

#include "NumberFormat.h"
#include "ResultsText.h"

class ResultsText : public ::testing::Test {
 protected:
  void SetUp() override { Rovcore::SetDecimalSeparator(QLatin1Char('.')); }
};

TEST_F(ResultsText, Cells) {
  struct Case {
    double value;
    const char *result, *stake;
  };
  // Gains are green with a plus sign, losses red, and zero black with a stake of "-". -0.001
  // rounds to "0.00" but stays red, while its stake cell keeps the unrounded value.
  const Case cases[] = {
      {12, "<FONT color=\"#008000\">+12.00</FONT>", "12"},
      {-3.5, "<FONT color=\"#FF0000\">-3.50</FONT>", "-3.5"},
      {0, "<FONT color=\"#000000\">0</FONT>", "-"},
      {-0.001, "<FONT color=\"#FF0000\">0.00</FONT>", "-0.001"},
      {2.5, "<FONT color=\"#008000\">+2.50</FONT>", "2.5"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatResultCell(c.value).toStdString(), c.result) << c.value;
    EXPECT_EQ(FormatStakeCell(c.value).toStdString(), c.stake) << c.value;
  }
}

TEST_F(ResultsText, StatisticsLine) {
  // With zero total bets the line is empty. In the next case the payout is -25 / 1000 = -2.5%.
  EXPECT_TRUE(StatsLineText({0, 5, 0, 0}, 10, 5).isEmpty());
  EXPECT_EQ(
      StatsLineText({1000, 10, -3, 8}, 4, -25).toStdString(),
      "Total Spins: <b>4</b>  Total Bets: <b>1000</b>  Total Win: <b><FONT color=\"#FF0000\">-25</FONT></b>  "
      "Payout: <b><FONT color=\"#FF0000\">-2.5%</FONT></b>  Max: <b>10</b>  Min: <b>-3</b>  MaxDD: <b>8</b>");
  // A zero win is shown red here, unlike the black zero of a result cell.
  EXPECT_EQ(
      StatsLineText({3, 0, 0, 0}, 1, 0).toStdString(),
      "Total Spins: <b>1</b>  Total Bets: <b>3</b>  Total Win: <b><FONT color=\"#FF0000\">0</FONT></b>  "
      "Payout: <b><FONT color=\"#FF0000\">0%</FONT></b>  Max: <b>0</b>  Min: <b>0</b>  MaxDD: <b>0</b>");
  // Figures are rounded to two decimals, halves to even; the payout from the unrounded values.
  EXPECT_EQ(
      StatsLineText({3, 0.125, -1.005, 0.375}, 2, 1).toStdString(),
      "Total Spins: <b>2</b>  Total Bets: <b>3</b>  Total Win: <b><FONT color=\"#008000\">+1</FONT></b>  "
      "Payout: <b><FONT color=\"#008000\">+33.33%</FONT></b>  Max: <b>0.12</b>  Min: <b>-1</b>  MaxDD: "
      "<b>0.38</b>");
}

TEST_F(ResultsText, RandomLineTitles) {
  // The index is shown one-based, and the percentage is win / bets × 100 with a sign and two
  // decimals. With zero bets the title carries no percentage.
  EXPECT_EQ(RandomLineTitle(0, -25, 1000).toStdString(), "Random 1 (-2.50%)");
  EXPECT_EQ(RandomLineTitle(1, 0, 10).toStdString(), "Random 2 (+0.00%)");
  EXPECT_EQ(RandomLineTitle(2, 7, 7).toStdString(), "Random 3 (+100.00%)");
  EXPECT_EQ(RandomLineTitle(0, 5, 0).toStdString(), "Random 1");
}

TEST_F(ResultsText, PageCount) {
  // Pages hold 1000 rows, so 1001 rows need 2 pages.
  EXPECT_EQ(ResultsPageCount(0), 0);
  EXPECT_EQ(ResultsPageCount(1000), 1);
  EXPECT_EQ(ResultsPageCount(1001), 2);
}
