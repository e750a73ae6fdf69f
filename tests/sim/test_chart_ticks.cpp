#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "ChartTicks.h"

using namespace ChartTicks;

namespace {

const TSeparators Dot{QLatin1Char('.'), QLatin1Char(',')};

QStringList Texts(const std::vector<TTick> &Ticks) {
  QStringList texts;
  for (const TTick &t : Ticks) texts << t.Text;
  return texts;
}

QStringList List(std::initializer_list<const char *> Items) {
  QStringList list;
  for (const char *item : Items) list << QString::fromLatin1(item);
  return list;
}

}  // namespace

TEST(ChartTicks, Ranges) {
  // The start point alone, or one spin: the spin axis still spans 0 to 1.
  EXPECT_EQ(SpinRange(0), (TRange{0, 1}));
  EXPECT_EQ(SpinRange(1), (TRange{0, 1}));
  EXPECT_EQ(SpinRange(7), (TRange{0, 7}));
  EXPECT_EQ(SpinRange(1000000), (TRange{0, 1000000}));
  // An empty or all-zero series: -1 to 1. A flat series away from 0: 5% of its value.
  EXPECT_EQ(PnLRange(0, 0), (TRange{-1, 1}));
  EXPECT_EQ(PnLRange(200, 200), (TRange{190, 210}));
  EXPECT_EQ(PnLRange(-200, -200), (TRange{-210, -190}));
  // Otherwise 5% of the span on each side.
  EXPECT_EQ(PnLRange(-100, 100), (TRange{-110, 110}));
  EXPECT_EQ(PnLRange(0, 1000), (TRange{-50, 1050}));
  EXPECT_EQ(PnLRange(1000, 0), (TRange{-50, 1050}));
  // Values that are not numbers fall back to the empty chart's range; the
  // largest finite values stay finite.
  EXPECT_EQ(PnLRange(std::nan(""), 1), (TRange{-1, 1}));
  EXPECT_EQ(PnLRange(0, std::numeric_limits<double>::infinity()), (TRange{-1, 1}));
  const TRange huge = PnLRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isfinite(huge.Lower) && std::isfinite(huge.Upper));
}

// The spin axis: whole spins only, however few; thousands grouped.
TEST(ChartTicks, SpinAxisTexts) {
  struct Case {
    int64_t lastKey;
    int32_t maxTicks;
    QStringList texts;
  };
  const Case cases[] = {
      {0, 10, List({"0", "1"})},  // empty chart: no 0.1 steps
      {1, 10, List({"0", "1"})},
      {1, 1, List({"0", "1"})},
      {7, 10, List({"0", "1", "2", "3", "4", "5", "6", "7"})},
      {7, 5, List({"0", "2", "4", "6"})},
      // 2.5 would be the step: spins take 5 instead.
      {7, 3, List({"0", "5"})},
      {13, 5, List({"0", "5", "10"})},
      {1000, 4, List({"0", "250", "500", "750", "1,000"})},
      {1000, 10, List({"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1,000"})},
      {1000000, 4, List({"0", "250,000", "500,000", "750,000", "1,000,000"})},
      {1000000, 5, List({"0", "200,000", "400,000", "600,000", "800,000", "1,000,000"})},
      {1000000, 2, List({"0", "500,000", "1,000,000"})},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Texts(Ticks(SpinRange(c.lastKey), c.maxTicks, true, Dot)), c.texts)
        << c.lastKey << " spins, " << c.maxTicks << " ticks";
  }
}

// The P&L axis: steps 1, 2, 2.5 and 5 x 10^k, each text with the decimals the
// step needs.
TEST(ChartTicks, PnLAxisTexts) {
  struct Case {
    TRange range;
    int32_t maxTicks;
    QStringList texts;
  };
  const Case cases[] = {
      {PnLRange(0, 0), 4, List({"-1", "-0.5", "0", "0.5", "1"})},  // empty or flat at 0
      {PnLRange(0, 0), 10,
       List({"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1"})},
      {PnLRange(250, 250), 5, List({"240", "245", "250", "255", "260"})},  // flat series
      {PnLRange(-0.5, 0.5), 5, List({"-0.5", "-0.25", "0", "0.25", "0.5"})},
      {PnLRange(-0.01, 0.01), 5, List({"-0.01", "-0.005", "0", "0.005", "0.01"})},
      {PnLRange(-3, 3), 5, List({"-2", "0", "2"})},
      {PnLRange(-1000, 1000), 5, List({"-1,000", "-500", "0", "500", "1,000"})},
      {PnLRange(-1e7, 1e7), 5, List({"-10,000,000", "-5,000,000", "0", "5,000,000", "10,000,000"})},
      {PnLRange(-1e7, 1e7), 9,
       List({"-10,000,000", "-7,500,000", "-5,000,000", "-2,500,000", "0", "2,500,000", "5,000,000",
             "7,500,000", "10,000,000"})},
      // Steps of 2.5 keep their half: no "3, 5, 8, 10, 13".
      {TRange{0, 12.5}, 5, List({"0", "2.5", "5", "7.5", "10", "12.5"})},
      {TRange{0, 0.75}, 3, List({"0", "0.25", "0.5", "0.75"})},
      {TRange{-37.5, 12.5}, 2, List({"-25", "0"})},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Texts(Ticks(c.range, c.maxTicks, false, Dot)), c.texts)
        << c.range.Lower << " .. " << c.range.Upper << ", " << c.maxTicks << " ticks";
  }
}

// Over P&L ranges from +-0.5 to +-10^7, one-sided, uneven and flat ones among
// them, over spin counts up to a million, and any tick count: ticks inside the
// range, evenly spaced at a nice step, no two texts alike, and each text reads
// back as its tick's value.
TEST(ChartTicks, EveryRangeGivesDistinctExactTexts) {
  std::vector<std::pair<TRange, bool>> ranges;
  for (double size = 0.5; size <= 1e7; size *= 3.7) {
    ranges.emplace_back(PnLRange(-size, size), false);
    ranges.emplace_back(PnLRange(0, size), false);
    ranges.emplace_back(PnLRange(-size, size / 7.3), false);
    ranges.emplace_back(PnLRange(size, size), false);
  }
  ranges.emplace_back(PnLRange(-1e7, 1e7), false);
  for (const int64_t spins : {0, 1, 7, 13, 999, 1000, 123457, 1000000})
    ranges.emplace_back(SpinRange(spins), true);
  for (const auto &[range, whole] : ranges) {
    for (int32_t maxTicks = 1; maxTicks <= 25; ++maxTicks) {
      const std::vector<TTick> ticks = Ticks(range, maxTicks, whole, Dot);
      const std::string where = std::to_string(range.Lower) + " .. " + std::to_string(range.Upper) + " / " +
                                std::to_string(maxTicks) + (whole ? " whole" : "");
      ASSERT_GE(ticks.size(), 2u) << where;
      // A narrow range takes a smaller step to get its two labels.
      EXPECT_LE(ticks.size(), std::max<size_t>(size_t(maxTicks) + 1, 5)) << where;
      std::set<QString> seen;
      for (const TTick &t : ticks) {
        EXPECT_TRUE(seen.insert(t.Text).second) << where << " repeats " << t.Text.toStdString();
        EXPECT_GE(t.Value, range.Lower) << where;
        EXPECT_LE(t.Value, range.Upper) << where;
        QString plain = t.Text;
        plain.remove(QLatin1Char(','));
        bool ok = false;
        EXPECT_EQ(plain.toDouble(&ok), t.Value) << where << " " << t.Text.toStdString();
        EXPECT_TRUE(ok) << t.Text.toStdString();
        if (whole) {
          EXPECT_EQ(t.Value, std::round(t.Value)) << where;
        }
      }
      if (ticks.size() < 2) continue;
      const double step = ticks[1].Value - ticks[0].Value;
      const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
      const double mantissa = step / power;
      EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                  std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
          << where << " step " << step;
      for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i].Value - ticks[i - 1].Value, step, step * 1e-9) << where;
    }
  }
}

TEST(ChartTicks, SeparatorsFollowTheProcess) {
  const TSeparators comma{QLatin1Char(','), QLatin1Char('.')};
  EXPECT_EQ(Texts(Ticks(TRange{0, 12.5}, 5, false, comma)), List({"0", "2,5", "5", "7,5", "10", "12,5"}));
  EXPECT_EQ(Texts(Ticks(SpinRange(1000000), 2, true, comma)), List({"0", "500.000", "1.000.000"}));
}

TEST(ChartTicks, RangesWithoutTicks) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const TRange &range : {TRange{1, 1}, TRange{2, 1}, TRange{0, inf}, TRange{std::nan(""), 1}})
    EXPECT_TRUE(Ticks(range, 5, false, Dot).empty()) << range.Lower << " " << range.Upper;
  // Beyond exact whole counts the general format takes over, still one text per tick.
  const std::vector<TTick> huge = Ticks(TRange{-1e300, 1e300}, 4, false, Dot);
  EXPECT_EQ(Texts(huge), List({"-1e+300", "-5e+299", "0", "5e+299", "1e+300"}));
  const std::vector<TTick> tiny = Ticks(TRange{0, 1e-20}, 2, false, Dot);
  EXPECT_EQ(Texts(tiny), List({"0", "5e-21", "1e-20"}));
}

// Labels that would overlap make fewer ticks: with 7 pixels a character and a gap
// of 21, "1,000,000" takes 84 pixels.
TEST(ChartTicks, FitTicksLowersTheCountUntilLabelsFit) {
  const TLabelExtent extent = [](const QString &Text) { return int32_t(Text.size() * 7 + 21); };
  EXPECT_EQ(Texts(FitTicks(SpinRange(1000000), 300, true, extent, Dot)), List({"0", "500,000", "1,000,000"}));
  EXPECT_EQ(Texts(FitTicks(SpinRange(7), 300, true, extent, Dot)),
            List({"0", "1", "2", "3", "4", "5", "6", "7"}));
  // Too short for two labels: still the ends of the range.
  EXPECT_EQ(Texts(FitTicks(SpinRange(1000000), 10, true, extent, Dot)), List({"0", "1,000,000"}));
  for (int32_t length = 50; length <= 2000; length += 37) {
    for (const TRange &range : {SpinRange(1000000), SpinRange(999), PnLRange(-12345.6, 789)}) {
      const std::vector<TTick> ticks = FitTicks(range, length, false, extent, Dot);
      ASSERT_FALSE(ticks.empty()) << length;
      int32_t widest = 0;
      for (const TTick &t : ticks) widest = std::max(widest, extent(t.Text));
      if (ticks.size() > 2) {
        EXPECT_LE(widest * int32_t(ticks.size()), length) << length;
      }
    }
  }
}
