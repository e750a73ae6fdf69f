/*
 * Checks the settings records: their default values, the clamp functions that move each field into
 * its limits, and the per-record field tables that give every field a key, one storage kind and,
 * for numbers, a range. The tables are first checked generically for consistency, then against the
 * exact limits and key order. The two history counts are checked as a pair whose limits depend on
 * each other, which is also why clamping takes the page's current real count.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "SettingsFields.h"
#include "SettingsFixtures.h"
#include "SettingsRecords.h"

TEST(SettingsRecords, Defaults) {
  // Each numeric default must also lie inside its field's range, which TablesAreSound checks.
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
  // Aggregate order is HPDirection, HPCellWidth, HPCellHeight, HPCellMargins, FTStyle,
  // FTForecastFontSize, FTRowHeight, the same order as the keys in LimitsAndKeyOrder.
  EXPECT_EQ(v, (TVisualSettings{0, 20, 20, 0, 6, 10, 28}));
  const TTestSettings t;
  EXPECT_EQ(t.SeriesLength, 1000);
  EXPECT_EQ(t.PaymentType, QStringLiteral("Standard (35:1)"));
  EXPECT_TRUE(t.BetSystem.isEmpty());
}

TEST(SettingsRecords, ClampTable) {
  // Each case gives an input record, the page's current real history count that the virtual count
  // is clamped against, and the expected record.
  struct Case {
    TPlaySettings in;
    int32_t curReal;
    TPlaySettings out;
  };
  // The record's own AdditionalProtect (true) stays.
  auto ps = [](int32_t tables, int32_t virt, int32_t real, int32_t prot, int32_t ftc, int32_t fcc,
               int32_t sort) { return PlaySettingsOf(tables, virt, real, ftc, fcc, prot, true, sort); };
  // ps takes protection before the two forecast counts and passes it on after them. First case: 50
  // tables rises to 100 and 500 forecast tables falls to 100; second: 300000 falls to 200000 while
  // -1, 0, 0 and 3 become 0, 1, 1 and 2.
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
  // Last case: with a current real count of 0 the virtual 5000 meets 10..2000 and becomes 2000;
  // the real 5000 then meets 0..0 against 2000 and becomes 0.
  for (const Case &c : cases) {
    const TPlaySettings got = ClampPlaySettings(c.in, c.curReal);
    EXPECT_EQ(got, c.out) << c.in.TablesCnt << " " << c.in.HistSpinsVirtual << " " << c.in.HistSpinsReal;
  }
  // Out-of-range values move to the nearest limit, yet HPDirection -1 stays and -7 becomes -1,
  // while FTStyle -1 becomes 0 and direction 4 becomes 3; only the direction keeps -1 as nothing
  // selected.
  EXPECT_EQ(ClampVisualSettings({-1, 5, 60, 21, 9, 5, 71}), (TVisualSettings{-1, 10, 50, 20, 8, 6, 70}));
  EXPECT_EQ(ClampVisualSettings({-7, 20, 20, 0, -1, 10, 28}), (TVisualSettings{-1, 20, 20, 0, 0, 10, 28}));
  EXPECT_EQ(ClampVisualSettings({4, 20, 20, 0, 6, 10, 28}).HPDirection, 3);
  TTestSettings t;
  t.SeriesLength = 0;
  // SeriesLength is held to 1..1000000 at both ends.
  EXPECT_EQ(ClampTestSettings(t).SeriesLength, 1);
  t.SeriesLength = 2000000;
  EXPECT_EQ(ClampTestSettings(t).SeriesLength, 1000000);
}

namespace {

// What every table must hold: one storage kind per field, distinct keys and
// members, sound limits that the record's default keeps.
template <typename TRecord>
void ExpectSoundTable() {
  // A default-constructed record, whose numeric fields must each lie within their own range.
  const TRecord d;
  const auto &fields = TSettingFields<TRecord>::Fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TSettingField<TRecord> &f = fields[i];
    SCOPED_TRACE(f.Key);
    // Exactly one of the three member pointers is set, so each field has one storage kind; a limit
    // is present exactly when the field is numeric.
    EXPECT_EQ(int(f.Number != nullptr) + int(f.Flag != nullptr) + int(f.Text != nullptr), 1);
    EXPECT_EQ(f.Limit != TFieldLimit::None, f.Number != nullptr);
    // Compared with every earlier field: keys must differ, and two fields of the same kind must
    // not point at the same member.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_STRNE(fields[j].Key, f.Key);
      if (f.Number) {
        EXPECT_TRUE(fields[j].Number != f.Number);
      }
      if (f.Flag) {
        EXPECT_TRUE(fields[j].Flag != f.Flag);
      }
      if (f.Text) {
        EXPECT_TRUE(fields[j].Text != f.Text);
      }
    }
    if (!f.Number) continue;
    EXPECT_LE(f.Range.Min, f.Range.Max);
    // Clamping the default must leave it unchanged, which holds only when it lies within Min..Max.
    EXPECT_EQ(f.Range.Clamp(d.*f.Number), d.*f.Number);
  }
}

}  // namespace

TEST(SettingsFields, TablesAreSound) {
  ExpectSoundTable<TPlaySettings>();
  ExpectSoundTable<TVisualSettings>();
  ExpectSoundTable<TTestSettings>();
  // Each record's table names the section its keys are written under.
  EXPECT_STREQ(TSettingFields<TPlaySettings>::Section, "PLAYSETTINGS");
  EXPECT_STREQ(TSettingFields<TVisualSettings>::Section, "VISUALSETTINGS");
  EXPECT_STREQ(TSettingFields<TTestSettings>::Section, "TESTSETTINGS");
}

// The limits that the pages' captions state, and the order of the keys in a file.
TEST(SettingsFields, LimitsAndKeyOrder) {
  struct Case {
    TSettingRange got;
    int32_t min;
    int32_t max;
  };
  // Each case pairs a field's range with the limits the pages state; the two history counts show
  // their widest span here, before the pair rule narrows them.
  const Case cases[] = {
      {FieldRange(&TPlaySettings::TablesCnt), 100, 200000},
      {FieldRange(&TPlaySettings::HistSpinsVirtual), 0, 2000},
      {FieldRange(&TPlaySettings::HistSpinsReal), 0, 2000},
      {FieldRange(&TPlaySettings::Protection), 0, 36},
      {FieldRange(&TPlaySettings::ForecastTablesCnt), 1, 100},
      {FieldRange(&TPlaySettings::ForecastCellsCnt), 1, 3000},
      {FieldRange(&TPlaySettings::Sorting), 0, 2},
      {FieldRange(&TVisualSettings::HPDirection), 0, 3},
      {FieldRange(&TVisualSettings::HPCellWidth), 10, 50},
      {FieldRange(&TVisualSettings::HPCellHeight), 10, 50},
      {FieldRange(&TVisualSettings::HPCellMargins), 0, 20},
      {FieldRange(&TVisualSettings::FTStyle), 0, 8},
      {FieldRange(&TVisualSettings::FTForecastFontSize), 6, 32},
      {FieldRange(&TVisualSettings::FTRowHeight), 15, 70},
      {FieldRange(&TTestSettings::SeriesLength), 1, 1000000},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.got.Min, c.min);
    EXPECT_EQ(c.got.Max, c.max);
  }
  // Joins the keys with single spaces in table order, so the whole order compares as one string.
  auto keys = [](const auto &Fields) {
    QStringList list;
    for (const auto &f : Fields) list << QString::fromLatin1(f.Key);
    return list.join(QLatin1Char(' '));
  };
  EXPECT_EQ(keys(TSettingFields<TPlaySettings>::Fields),
            QStringLiteral("TablesCnt HistSpinsVirtual HistSpinsReal HistFile Protection AdditionalProtect "
                           "ForecastTablesCnt ForecastCellsCnt Sorting"));
  EXPECT_EQ(keys(TSettingFields<TVisualSettings>::Fields),
            QStringLiteral("HPDirection HPCellWidth HPCellHeight HPCellMargins FTStyle FTForecastFontSize "
                           "FTRowHeight"));
  EXPECT_EQ(keys(TSettingFields<TTestSettings>::Fields),
            QStringLiteral("SeriesLength PaymentType BetSystem"));
}

// The history pair's limits, as each count's edit takes them from the other.
TEST(SettingsRecords, HistoryPairLimits) {
  struct Case {
    int32_t other;
    int32_t min;
    int32_t max;
  };
  // The maximum is 2000 minus the other count and the minimum is 10 minus it, but not below 0, so
  // a pair inside these ranges sums to between 10 and 2000; the other at 5 gives 5..1995, at 1990
  // gives 0..10.
  const Case cases[] = {{0, 10, 2000}, {5, 5, 1995},  {9, 1, 1991},
                        {10, 0, 1990}, {1990, 0, 10}, {2000, 0, 0}};
  for (const Case &c : cases) {
    // Both functions must give the same range for the same other count, so the rule is the same
    // from either side.
    for (const TSettingRange r :
         {SettingRanges::HistSpinsVirtualFor(c.other), SettingRanges::HistSpinsRealFor(c.other)}) {
      EXPECT_EQ(r.Min, c.min) << c.other;
      EXPECT_EQ(r.Max, c.max) << c.other;
    }
  }
}
