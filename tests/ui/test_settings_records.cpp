#include <gtest/gtest.h>

#include "SettingsFixtures.h"
#include "SettingsRecords.h"

TEST(SettingsRecords, Defaults) {
  const TPlaySettings p;
  EXPECT_EQ(p.TablesCnt, 1500);
  EXPECT_EQ(p.HistSpinsVirtual, 310);
  EXPECT_EQ(p.HistSpinsReal, 10);
  EXPECT_EQ(p.HistFile, QStringLiteral("Auto (some last session files)"));
  EXPECT_EQ(p.Protection, 0);
  EXPECT_TRUE(p.AdditionalProtect);
  EXPECT_EQ(p.ForecastTablesCnt, 20);
  EXPECT_EQ(p.ForecastCellsCnt, 20);
  EXPECT_EQ(p.Sorting, 0);
  const TVisualSettings v;
  EXPECT_EQ(v, (TVisualSettings{0, 20, 20, 0, 6, 10, 28}));
  const TTestSettings t;
  EXPECT_EQ(t.SeriesLength, 1000);
  EXPECT_EQ(t.PaymentType, QStringLiteral("Standard (35:1)"));
  EXPECT_TRUE(t.BetSystem.isEmpty());
}

TEST(SettingsRecords, ClampTable) {
  struct Case {
    TPlaySettings in;
    int32_t curReal;
    TPlaySettings out;
  };
  // The record's own AdditionalProtect (true) stays.
  auto ps = [](int32_t tables, int32_t virt, int32_t real, int32_t prot, int32_t ftc, int32_t fcc,
               int32_t sort) { return PlaySettingsOf(tables, virt, real, ftc, fcc, prot, true, sort); };
  const Case cases[] = {
      {ps(50, 310, 10, 0, 500, 20, 0), 10, ps(100, 310, 10, 0, 100, 20, 0)},
      {ps(300000, 310, 10, -1, 0, 0, 3), 10, ps(200000, 310, 10, 0, 1, 1, 2)},
      // A radio group takes an index below -1 as -1, nothing selected.
      {ps(1500, 310, 10, 37, 20, 3001, -5), 10, ps(1500, 310, 10, 36, 20, 3000, -1)},
      {ps(1500, 310, 10, 0, 20, 20, -1), 10, ps(1500, 310, 10, 0, 20, 20, -1)},
      // The virtual count is clamped against the page's old real count (0..1990), then the real count
      // against the new virtual count (0..10).
      {ps(1500, 1995, 5, 0, 20, 20, 0), 10, ps(1500, 1990, 5, 0, 20, 20, 0)},
      {ps(1500, 0, 3, 0, 20, 20, 0), 10, ps(1500, 0, 10, 0, 20, 20, 0)},
      {ps(1500, 5000, 5000, 0, 20, 20, 0), 0, ps(1500, 2000, 0, 0, 20, 20, 0)},
  };
  for (const Case &c : cases) {
    const TPlaySettings got = ClampPlaySettings(c.in, c.curReal);
    EXPECT_EQ(got, c.out) << c.in.TablesCnt << " " << c.in.HistSpinsVirtual << " " << c.in.HistSpinsReal;
  }
  EXPECT_EQ(ClampVisualSettings({-1, 5, 60, 21, 9, 5, 71}), (TVisualSettings{-1, 10, 50, 20, 8, 6, 70}));
  EXPECT_EQ(ClampVisualSettings({-7, 20, 20, 0, -1, 10, 28}), (TVisualSettings{-1, 20, 20, 0, 0, 10, 28}));
  EXPECT_EQ(ClampVisualSettings({4, 20, 20, 0, 6, 10, 28}).HPDirection, 3);
  TTestSettings t;
  t.SeriesLength = 0;
  EXPECT_EQ(ClampTestSettings(t).SeriesLength, 1);
  t.SeriesLength = 2000000;
  EXPECT_EQ(ClampTestSettings(t).SeriesLength, 1000000);
}
