// Whole searches and rankings computed by an independent implementation of the
// same rules; the engine must reproduce every value.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "EngineTestSupport.h"
#include "LcgJump.h"

using namespace Rovcore;

namespace {

// Failures are reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. A missing or malformed file yields an empty object, and the callers' size checks then
// fail on it.
QJsonObject ReadJson(const char *Name) {
  QFile file(QStringLiteral(ROVANTA_TEST_DATA "/engine/") + QString::fromLatin1(Name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  EXPECT_TRUE(doc.isObject()) << Name;
  return doc.object();
}

template <typename T>
std::vector<T> Ints(const QJsonValue &Value) {
  std::vector<T> out;
  for (const QJsonValue v : Value.toArray()) out.push_back(T(v.toInteger()));
  return out;
}

}  // namespace

TEST(ZelkorGolden, SearchesReproduceEveryValue) {
  const QJsonObject cases = ReadJson("engine_search.json").value(QStringLiteral("cases")).toObject();
  ASSERT_EQ(cases.size(), 2);
  for (auto it = cases.begin(); it != cases.end(); ++it) {
    const std::string name = it.key().toStdString();
    const QJsonObject c = it.value().toObject();
    const QJsonObject js = c.value(QStringLiteral("settings")).toObject();
    const QJsonObject r = c.value(QStringLiteral("result")).toObject();
    TPlaySettings s;
    s.TablesCnt = js.value(QStringLiteral("TablesCnt")).toInt();
    // Each setting is copied from the case's settings object; a missing field reads as 0, false or
    // an empty string.
    s.HistSpinsVirtual = js.value(QStringLiteral("HistSpinsVirtual")).toInt();
    s.HistSpinsReal = js.value(QStringLiteral("HistSpinsReal")).toInt();
    s.HistFile = js.value(QStringLiteral("HistFile")).toString();
    s.Protection = js.value(QStringLiteral("Protection")).toInt();
    s.AdditionalProtect = js.value(QStringLiteral("AdditionalProtect")).toBool();
    s.ForecastTablesCnt = js.value(QStringLiteral("ForecastTablesCnt")).toInt();
    s.ForecastCellsCnt = js.value(QStringLiteral("ForecastCellsCnt")).toInt();
    s.Sorting = js.value(QStringLiteral("Sorting")).toInt();
    const uint32_t seed = uint32_t(c.value(QStringLiteral("seed")).toInteger());

    TZelkorCalc engine(OneThread);
    TFakeView view;
    SetUpEngine(engine, mcmTest, view, s, Ints<uint8_t>(c.value(QStringLiteral("history_source"))));
    // The seed is set just before Start, so every draw of the search comes from this known state
    // and can be compared with the reference's end state.
    SetRandSeed(seed);
    engine.Start();

    const uint32_t seedAfter = uint32_t(r.value(QStringLiteral("seed_after")).toInteger());
    const uint32_t draws = uint32_t(r.value(QStringLiteral("lcg_calls")).toInteger());
    EXPECT_EQ(RandSeed(), seedAfter) << name;
    // The reference also records how many generator steps the search took; jumping that many steps
    // from the seed must reach the same end, which checks the count itself.
    EXPECT_EQ(LcgJump(draws).Apply(seed), seedAfter) << name << ": draw count";
    // AttemptCount holds only the failed attempts; the reference's total adds the one that
    // succeeded.
    EXPECT_EQ(engine.AttemptCount(), r.value(QStringLiteral("failed_attempts")).toInt()) << name;
    EXPECT_EQ(engine.AttemptCount() + 1, r.value(QStringLiteral("total_attempts")).toInt()) << name;
    EXPECT_EQ(engine.HistRealStartIndx(), r.value(QStringLiteral("hist_real_start")).toInt()) << name;
    EXPECT_EQ(engine.History(), Ints<uint8_t>(r.value(QStringLiteral("history")))) << name;
    EXPECT_EQ(engine.SpinsCnt(), r.value(QStringLiteral("spins_cnt")).toInt()) << name;
    EXPECT_EQ(engine.TableIndex(), Ints<int32_t>(r.value(QStringLiteral("table_index")))) << name;
    const auto counts = Ints<int32_t>(r.value(QStringLiteral("unplayed_count")));
    const auto durations = Ints<int32_t>(r.value(QStringLiteral("unplayed_duration")));
    // The per-table lists must cover every table, so the loop below cannot read past them.
    ASSERT_EQ(int32_t(counts.size()), engine.TablesCnt()) << name;
    for (int32_t t = 0; t < engine.TablesCnt(); ++t) {
      EXPECT_EQ(engine.UnplayedCount(t), counts[size_t(t)]) << name << " table " << t;
      EXPECT_EQ(engine.UnplayedDuration(t), durations[size_t(t)]) << name << " table " << t;
    }

    const QJsonArray tables = r.value(QStringLiteral("forecast_tables")).toArray();
    ASSERT_EQ(tables.size(), s.ForecastTablesCnt) << name;
    for (const QJsonValue v : tables) {
      const QJsonObject ft = v.toObject();
      const int32_t position = ft.value(QStringLiteral("position")).toInt();
      const int32_t t = ft.value(QStringLiteral("table")).toInt();
      // Each forecast table is found through its position in the ranking, and then its assignment
      // row, unplayed count and duration are compared.
      EXPECT_EQ(engine.TableIndex()[size_t(position)], t) << name;
      const auto row = engine.VirtTable(t);
      EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.end()),
                Ints<uint8_t>(ft.value(QStringLiteral("assignment"))))
          << name << " table " << t;
      EXPECT_EQ(engine.UnplayedCount(t), ft.value(QStringLiteral("count")).toInt()) << name;
      EXPECT_EQ(engine.UnplayedDuration(t), ft.value(QStringLiteral("duration")).toInt()) << name;
      std::vector<int> cells, numbers;
      // Lists the cells that the table has not yet played and, from the forecast mask at the same
      // position, the numbers that it bets, for comparison with the reference's lists.
      for (int cell = 0; cell < 37; ++cell)
        if (engine.UnplayedCell(t, cell)) cells.push_back(cell);
      const TTableMask forecast = engine.Forecast()[position];
      for (int n = 0; n < 37; ++n)
        if (forecast.Contains(n)) numbers.push_back(n);
      EXPECT_EQ(cells, Ints<int>(ft.value(QStringLiteral("unplayed_cells")))) << name << " table " << t;
      EXPECT_EQ(numbers, Ints<int>(ft.value(QStringLiteral("numbers")))) << name << " table " << t;
    }
    const QJsonArray masks = r.value(QStringLiteral("masks")).toArray();
    ASSERT_EQ(engine.Forecast().size(), masks.size()) << name;
    for (qsizetype i = 0; i < masks.size(); ++i) {
      // Every mask is also compared as raw bytes.
      const auto bytes = Ints<uint8_t>(masks[i]);
      EXPECT_EQ(std::vector<uint8_t>(engine.Forecast()[i].Bytes.begin(), engine.Forecast()[i].Bytes.end()),
                bytes)
          << name << " mask " << i;
    }
    EXPECT_EQ(engine.ForecastCount(), r.value(QStringLiteral("forecast_count")).toInt()) << name;
    // One post to the view, with the engine still running but no longer searching, is what a
    // finished successful search leaves.
    EXPECT_EQ(view.Posts, 1) << name;
    EXPECT_TRUE(engine.IsRunning()) << name;
    EXPECT_FALSE(engine.IsSearching()) << name;
  }
}

// Each case ranks tables whose keys are given: table i has key i (as its
// duration, ranked by Sorting 1 with one unplayed cell each).
TEST(ZelkorGolden, RankingsWithTies) {
  const QJsonArray cases = ReadJson("sort_tables.json").value(QStringLiteral("cases")).toArray();
  ASSERT_EQ(cases.size(), 11);
  for (const QJsonValue v : cases) {
    const QJsonObject c = v.toObject();
    const auto keys = Ints<int32_t>(c.value(QStringLiteral("keys")));
    const int32_t tables = int32_t(keys.size());
    TPlaySettings s;
    s.TablesCnt = tables;
    s.ForecastTablesCnt = c.value(QStringLiteral("F")).toInt();
    s.Sorting = 1;
    s.HistSpinsVirtual = 0;
    s.HistSpinsReal = 0;
    TZelkorCalc engine(OneThread);
    engine.SetPlaySettings(s);
    engine.SetMode(mcmTest);
    // Counts and durations are written after Prepare and ResetTables. Each table gets one unplayed
    // cell and its case key as duration; keys [3, 3, 1], for example, give tables 0 and 1 a tie at
    // 3.
    Probe(engine).Prepare();
    Probe(engine).ResetTables();
    for (int32_t t = 0; t < tables; ++t) {
      Probe(engine).UnplayedCounts()[size_t(t)] = 1;
      Probe(engine).UnplayedDurations()[size_t(t)] = keys[size_t(t)];
    }
    engine.SetIsRunning(true);
    Probe(engine).SortTables();
    // Both the table order and the keys in ranked order are compared, so ties must be broken the
    // way the reference breaks them.
    EXPECT_EQ(engine.TableIndex(), Ints<int32_t>(c.value(QStringLiteral("order"))))
        << QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString();
    std::vector<int32_t> sortedKeys;
    for (const auto &pair : Probe(engine).TableKeys()) sortedKeys.push_back(pair.Key);
    EXPECT_EQ(sortedKeys, Ints<int32_t>(c.value(QStringLiteral("sorted_keys"))));
  }
}
