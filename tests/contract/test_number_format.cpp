#include <gtest/gtest.h>

#include "NumberFormat.h"

using namespace Rovcore;

TEST(NumberFormat, GeneralFormat) {
  SetDecimalSeparator(QLatin1Char('.'));
  struct Case {
    double value;
    const char *text;
  };
  const Case cases[] = {
      {2.5, "2.5"},   {10, "10"},         {0.0001, "0.0001"}, {0, "0"},          {-0.0, "0"},
      {0.1, "0.1"},   {1e15, "1E15"},     {999999999999999, "999999999999999"}, {0.00001, "1E-5"},
      {-1.5e-7, "-1.5E-7"}, {1.0 / 3.0, "0.333333333333333"}, {123456789.125, "123456789.125"},
      {-42, "-42"},
  };
  for (const Case &c : cases) EXPECT_EQ(FloatToStr(c.value).toStdString(), c.text) << c.value;
  SetDecimalSeparator(QLatin1Char(','));
  EXPECT_EQ(FloatToStr(2.5).toStdString(), "2,5");
  SetDecimalSeparator(QLatin1Char('.'));
}

TEST(NumberFormat, FormatFillsInOrder) {
  SetDecimalSeparator(QLatin1Char('.'));
  EXPECT_EQ(Format(QStringLiteral("Page %d of %d"), {int64_t(3), int64_t(12)}).toStdString(), "Page 3 of 12");
  EXPECT_EQ(Format(QStringLiteral("[%s] %g%%"), {QStringLiteral("x"), 2.5}).toStdString(), "[x] 2.5%");
  EXPECT_THROW(Format(QStringLiteral("%d %d"), {int64_t(1)}), std::invalid_argument);
  EXPECT_THROW(Format(QStringLiteral("%d"), {QStringLiteral("x")}), std::invalid_argument);
}
