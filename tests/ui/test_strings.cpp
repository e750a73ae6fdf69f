#include <gtest/gtest.h>

#include <QStringList>

#include "Strings.h"

TEST(ExtractBetween, Cases) {
  struct Case {
    const char *source, *startDelim, *endDelim;
    int startCount, endCount;
    const char *expected;
  };
  const Case cases[] = {
      // A line of the history list: the spin stands between <B> and </B> after the line's number.
      {"12. <B>17</B>", "<B>", "</B>", 1, 1, "17"},
      {"", "<B>", "</B>", 1, 1, ""},
      {"abc", "x", "c", 1, 1, ""},          // start delimiter missing
      {"a<B>17", "<B>", "</B>", 1, 1, ""},  // end delimiter missing
      // Nothing between: the search for the end starts one past the start, so the next </B> ends it.
      {"<B></B>x</B>", "<B>", "</B>", 1, 1, "</B>x"},
      {"<B></B>", "<B>", "</B>", 1, 1, ""},
      {"abc]def", "", "]", 1, 1, "abc"},  // empty start delimiter: from the first character
      {"x[abc", "[", "", 1, 1, "abc"},    // empty end delimiter: to the end
      {"x[abc]", "[", "]", 1, 0, ""},     // EndCount 0 with an end delimiter
      {"[a][b][c]", "[", "]", 2, 1, "b"},
      {"[a][b][c]", "[", "]", 1, 2, "a][b"},
      {"[a][b][c]", "[", "]", 0, 1, "[a"},  // StartCount 0: from the first character
      {"[a][b][c]", "[", "]", 4, 1, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ExtractBetween(QString::fromUtf8(c.source), QString::fromUtf8(c.startDelim),
                             QString::fromUtf8(c.endDelim), c.startCount, c.endCount)
                  .toStdString(),
              c.expected)
        << c.source << " | " << c.startDelim << " | " << c.endDelim << " | " << c.startCount << c.endCount;
  }
}

TEST(UserTexts, QuotesAndLineBreaksAreExact) {
  using namespace untStrings;
  EXPECT_EQ(rsSelectBetSystem.toStdString(),
            "Please select a bet system on the tab \"Test Settings\"\r\nbefore try to start simulation");
  EXPECT_EQ(rsStatistics.count(QStringLiteral("  ")), 6);
  EXPECT_TRUE(
      rsHelpMersenne.contains(QStringLiteral("A very fast random number generator of period "
                                             "2<SUP>19937</SUP>-1.")));
  EXPECT_TRUE(rsHelpManual.contains(
      QStringLiteral("Please note that all numbers in the series should be formatted in one column.")));
}

// The generator's account: a generator from 1997, built on a matrix linear
// recurrence over the field of two elements, in two sentences.
TEST(UserTexts, MersenneTwisterAccountNamesItsYear) {
  using namespace untStrings;
  const QStringList paragraphs = rsHelpMersenne.split(QStringLiteral("<P>"), Qt::SkipEmptyParts);
  ASSERT_EQ(paragraphs.size(), 3);
  const QString &account = paragraphs[1];
  EXPECT_TRUE(account.contains(QStringLiteral(" in 1997 "))) << account.toStdString();
  EXPECT_FALSE(rsHelpMersenne.contains(QStringLiteral("1998")));
  EXPECT_TRUE(account.contains(QStringLiteral("matrix linear recurrence over the field of two elements")));
  EXPECT_EQ(account.count(QStringLiteral(". ")) + account.endsWith(QStringLiteral(".</P>")), 2)
      << account.toStdString();
}
