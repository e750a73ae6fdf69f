/*
 * Checks the text contract for numbers: FloatToStr writes doubles in a general form, Format fills
 * placeholders, FormatFixed2 writes two decimals, RoundTo2Statistics rounds to hundredths, and
 * TryStrToFloat, StrToFloat and TryStrToInt read text strictly. The decimal separator is
 * process-wide state set by SetDecimalSeparator and used by both writing and reading, so each test
 * that depends on it holds a SeparatorGuard to start from '.' and leave '.' behind. Most tests
 * walk a table of value and text pairs and stream the value into each failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NumberFormat.h"

using namespace Rovcore;

namespace {

// Every test sets the separator it needs and leaves "." behind.
struct SeparatorGuard {
  explicit SeparatorGuard(char c) { SetDecimalSeparator(QLatin1Char(c)); }
  // The destructor also runs when a test has switched to ',' partway through, so the next test
  // still starts from '.'.
  ~SeparatorGuard() { SetDecimalSeparator(QLatin1Char('.')); }
};

// A value and the text it is formatted as.
struct ValueText {
  double value;
  const char *text;
};

}  // namespace

// The texts show up to 15 significant digits, so 1/3 gives fifteen threes and 0.1 + 0.2 gives 0.3.
// E notation starts at 1e15 and below 1e-4: 0.0001 stays plain but 0.00001 becomes 1E-5. Negative
// zero loses its sign, and infinity and NaN print as INF and NAN.
TEST(NumberFormat, GeneralFormat) {
  SeparatorGuard sep('.');
  const ValueText cases[] = {
      {2.5, "2.5"},
      {10, "10"},
      {0.0001, "0.0001"},
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {1e15, "1E15"},
      {999999999999999, "999999999999999"},
      {0.00001, "1E-5"},
      {0.000099999, "9.9999E-5"},
      {-1.5e-7, "-1.5E-7"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789.125, "123456789.125"},
      {-42, "-42"},
      {2.675, "2.675"},
      {0.1 + 0.2, "0.3"},
      {1.5e300, "1.5E300"},
      {-2.5e-300, "-2.5E-300"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {std::nan(""), "NAN"},
  };
  for (const ValueText &c : cases) EXPECT_EQ(FloatToStr(c.value).toStdString(), c.text) << c.value;
  // The guard from the top of the test still restores '.', and only the separator changes: the
  // exponent keeps its E and sign.
  SetDecimalSeparator(QLatin1Char(','));
  EXPECT_EQ(FloatToStr(2.5).toStdString(), "2,5");
  EXPECT_EQ(FloatToStr(-1.5e-7).toStdString(), "-1,5E-7");
}

// Placeholders take the listed values in order, and %% gives one literal percent sign.
TEST(NumberFormat, FormatFillsInOrder) {
  SeparatorGuard sep('.');
  EXPECT_EQ(Format(QStringLiteral("Page %d of %d"), {int64_t(3), int64_t(12)}).toStdString(), "Page 3 of 12");
  EXPECT_EQ(Format(QStringLiteral("[%s] %g%%"), {QStringLiteral("x"), 2.5}).toStdString(), "[x] 2.5%");
  // Two %d placeholders but only one value throws.
  EXPECT_THROW(Format(QStringLiteral("%d %d"), {int64_t(1)}), std::invalid_argument);
  // A string given for %d throws rather than being converted.
  EXPECT_THROW(Format(QStringLiteral("%d"), {QStringLiteral("x")}), std::invalid_argument);
}

// Halves go away from zero on the exact value the double holds: 0.125 and 0.625
// are exact halves, 2.675, 1.005 and 0.995 are stored just below a half and
// 0.005 and 123456.785 just above.
TEST(NumberFormat, FixedTwoDecimals) {
  SeparatorGuard sep('.');
  // Negatives that round to zero print as 0.00 without a sign, as -0.001 and -1e-300 do. Large
  // values print every integer digit of the stored double, so 1e23 prints as
  // 99999999999999991611392.00 and not as a 1 followed by zeros.
  const ValueText cases[] = {
      {0.125, "0.13"},
      {-0.125, "-0.13"},
      {0.625, "0.63"},
      {0.375, "0.38"},
      {1234567.125, "1234567.13"},
      {2.675, "2.67"},
      {1.005, "1.00"},
      {0.995, "0.99"},
      {8.325, "8.32"},
      {0.005, "0.01"},
      {-0.005, "-0.01"},
      {123456.785, "123456.79"},
      {12, "12.00"},
      {-3.5, "-3.50"},
      {-0.001, "0.00"},
      {-0.0049, "0.00"},
      {-0.0, "0.00"},
      {0, "0.00"},
      {-1e-300, "0.00"},
      {0.5, "0.50"},
      {1e15, "1000000000000000.00"},
      {-1e15, "-1000000000000000.00"},
      {4503599627370495.5, "4503599627370495.50"},
      {1e23, "99999999999999991611392.00"},
      // Exact halves stay away from zero up to the largest ones a double holds.
      {22517998136852.625, "22517998136852.63"},
      {41255400998277.625, "41255400998277.63"},
      {-41255400998277.625, "-41255400998277.63"},
      {1000000433692646.125, "1000000433692646.13"},  // found by the number fuzzer
      {562949953421312.125, "562949953421312.13"},
      {1125899906842623.875, "1125899906842623.88"},
      {-1125899906842623.375, "-1125899906842623.38"},
      {1125899906842624.25, "1125899906842624.25"},
      {4503599627370497.0, "4503599627370497.00"},
  };
  for (const ValueText &c : cases) EXPECT_EQ(FormatFixed2(c.value).toStdString(), c.text) << c.value;
  // 1e300 prints 301 integer digits, then the separator and two decimals: 304 characters.
  EXPECT_EQ(FormatFixed2(1e300).size(), 301 + 3);
  SetDecimalSeparator(QLatin1Char(','));
  EXPECT_EQ(FormatFixed2(-3.5).toStdString(), "-3,50");
  EXPECT_EQ(FormatFixed2(0.125).toStdString(), "0,13");
}

// x 100 rounded halves to even in extended precision. The products of 0.005,
// 0.015, 0.025 and 0.075 are exact halves in double arithmetic but not in long
// double, where the stored value's excess decides.
TEST(NumberFormat, StatisticsRounding) {
  struct Case {
    long double value;
    int64_t hundredths;
  };
  // Exact halves go to even: 0.125 gives 12.5 and then 12, while 0.375 gives 37.5 and then 38.
  const Case cases[] = {
      {0.125L, 12},
      {0.375L, 38},
      {0.625L, 62},
      {0.875L, 88},
      {-0.125L, -12},
      {-0.375L, -38},
      {0.005, 1},
      {0.015, 1},
      {0.025, 3},
      {0.075, 7},
      {2.675, 267},
      {1234.5678L, 123457},
      {-1234.5678L, -123457},
      {0.0L, 0},
      {0.004L, 0},
      {1e15L, 100000000000000000},
  };
  // The expected result is the rounded count scaled back by 0.01L, so 1234.5678 becomes 123456.78,
  // rounds to 123457 and is compared with 1234.57.
  for (const Case &c : cases)
    EXPECT_EQ(RoundTo2Statistics(c.value), static_cast<long double>(c.hundredths) * 0.01L)
        << static_cast<double>(c.value);
}

// Accepted texts may have a sign, leading zeros, a separator at either end and an E of either case
// with a signed exponent. Underflow reads as 0, as 1e-400 does, but overflow such as 1E400 is
// refused. Whitespace, hex, inf, nan, grouping commas and fractional exponents are all refused.
TEST(NumberFormat, StrictFloatReading) {
  SeparatorGuard sep('.');
  struct Case {
    const char *text;
    double value;
  };
  const Case accepted[] = {
      {"0", 0},
      {"2.5", 2.5},
      {"-2.5", -2.5},
      {"+2.5", 2.5},
      {"007", 7},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1.5E-5", 1.5e-5},
      {"-1.5e+7", -1.5e7},
      {".5", 0.5},
      {"5.", 5},
      {"1E15", 1e15},
      {"0.0001", 0.0001},
      {"1e-400", 0},
      {"-0.0", 0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"2.675", 2.675},
      {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000001",
       0},
  };
  for (const Case &c : accepted) {
    // The -999 sentinel shows that an accepted text overwrites the output.
    double v = -999;
    EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(c.text), v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  const char *refused[] = {"",    " ",   "2,5", "abc",   "1 ",    " 1",  "1e",   "1e+",      "e3",
                           ".",   "-",   "+",   "1.2.3", "1..2",  "--1", "0x10", "1E400",    "-1e999",
                           "inf", "nan", "INF", "1,000", "1e3.5", "12a", "1_0",  "\xd9\xa1", "1\n"};
  for (const char *t : refused) {
    double v = -999;
    EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(t), v)) << t;
    EXPECT_EQ(v, -999) << "a refused text leaves the value alone: " << t;
  }
  // StrToFloatDef returns the default only when the text is refused.
  EXPECT_EQ(StrToFloatDef(QStringLiteral("abc"), 1.0), 1.0);
  EXPECT_EQ(StrToFloatDef(QStringLiteral("-2.5"), 1.0), -2.5);

  // Only the current separator is read: once it is ',', "2.5" is refused.
  SetDecimalSeparator(QLatin1Char(','));
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(QStringLiteral("2,5"), v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(TryStrToFloat(QStringLiteral("2.5"), v));
}

// Every text FloatToStr writes reads back as a number that writes the same text,
// up to the largest double, whose 15-digit text lies just above it.
TEST(NumberFormat, GeneralTextReadsBackOverTheWholeRange) {
  SeparatorGuard sep('.');
  constexpr double largest = std::numeric_limits<double>::max();
  const double values[] = {largest,
                           -largest,
                           std::nextafter(largest, 0.0),
                           1.7976931348623e308,
                           1e308,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           2.2250738585072e-308,
                           999999999999999.9,
                           0.1};
  for (const double value : values) {
    const QString text = FloatToStr(value);
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(text, back)) << text.toStdString();
    EXPECT_EQ(FloatToStr(back), text);
  }
  // The largest double rounds up to this 15-digit text, which lies above the largest double, so
  // reading must map it back to that double instead of treating it as overflow.
  EXPECT_EQ(FloatToStr(largest).toStdString(), "1.79769313486232E308");

  struct Case {
    const char *text;
    bool accepted;
    double value;
  };
  // The cut-off is that exact text. Longer forms of it, with trailing zeros or digits below it,
  // read as the largest double, but anything above it is refused, even by a single 1 in the
  // nineteenth decimal place.
  const Case cases[] = {
      {"1.79769313486232E308", true, largest},
      {"-1.79769313486232E308", true, -largest},
      {"179769313486232E294", true, largest},
      {"0.00179769313486232e311", true, largest},
      {"1.797693134862319999E308", true, largest},
      {"1.7976931348623157E308", true, largest},
      {"1.79769313486232000000E308", true, largest},
      {"1.7976931348623200001E308", false, 0},
      {"1.79769313486233E308", false, 0},
      {"1.8E308", false, 0},
      {"2E308", false, 0},
      {"1E309", false, 0},
      {"-1E400", false, 0},
  };
  for (const Case &c : cases) {
    double v = -999;
    EXPECT_EQ(TryStrToFloat(QLatin1String(c.text), v), c.accepted) << c.text;
    EXPECT_EQ(v, c.accepted ? c.value : -999) << c.text;
  }
}

// StrToFloat returns the value or throws EConvertError. Both Message() and what() carry the quoted
// text.
TEST(NumberFormat, StrToFloatRaisesConvertError) {
  SeparatorGuard sep('.');
  EXPECT_EQ(StrToFloat(QStringLiteral("1E3")), 1000);
  try {
    StrToFloat(QStringLiteral("2,5"));
    FAIL() << "no exception";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "'2,5' is not a valid floating point value");
    EXPECT_STREQ(e.what(), "'2,5' is not a valid floating point value");
  }
}

// Hex with 0x or 0X reads as a 32-bit pattern, so 0xFFFFFFFF gives -1 and extra leading zeros are
// allowed. A sign before the hex prefix and values wider than 32 bits are refused. Decimal text
// must fit in int32.
TEST(NumberFormat, IntegerReading) {
  struct Case {
    const char *text;
    int32_t value;
  };
  const Case accepted[] = {
      {"0", 0},
      {"42", 42},
      {"-42", -42},
      {"+42", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"0x20", 32},
      {"0X1f", 31},
      {"0x7FFFFFFF", 2147483647},
      {"0xFFFFFFFF", -1},
      {"0x00000000010", 16},
  };
  for (const Case &c : accepted) {
    int32_t v = -999;
    EXPECT_TRUE(TryStrToInt(QString::fromUtf8(c.text), v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  const char *refused[] = {"",     "abc",         "12a", "2147483648", "-2147483649", "0x",
                           "0x1G", "0x100000000", " 1",  "1 ",         "1.0",         "-0x10",
                           "true", "false",       "+",   "-",          "\xd9\xa1",    "99999999999999999999",
                           "0x-1"};
  for (const char *t : refused) {
    int32_t v = -999;
    EXPECT_FALSE(TryStrToInt(QString::fromUtf8(t), v)) << t;
    EXPECT_EQ(v, -999) << t;
  }
  // StrToIntDef reads hex as well and returns the default only on refused text.
  EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 7), 7);
  EXPECT_EQ(StrToIntDef(QStringLiteral("0x20"), 7), 32);
}
