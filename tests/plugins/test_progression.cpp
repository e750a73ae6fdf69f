// The Progression bet system driven through the contract, with its frames made
// offscreen inside stand-ins for the host's panels.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <vector>

#include "AdvProgr.h"
#include "IniFile.h"
#include "NumericEdit.h"
#include "ProgressionTestSupport.h"
#include "Skin.h"
#include "StepsGrid.h"
#include "frameSettings.h"

namespace {

[[maybe_unused]] ::testing::Environment *const AppEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.resize(364, 273);
    RunTime.resize(400, 300);
    Settings.show();
    RunTime.show();
    Skin.StyleSheet = QStringLiteral("QWidget { font-size: 9pt; }");
    Bs.SetConnectSettings({&Settings, &RunTime, &Skin});
    Bs.DrawSettings(false);
  }

  // Steps with these stake texts in the preset frame, then the simulator's frame.
  void OpenSimulator(const std::vector<QString> &Stakes) {
    TframeSettings *preset = Bs.PresetFrame();
    preset->SetStepCount(int(Stakes.size()));
    for (size_t i = 0; i < Stakes.size(); ++i) preset->SetStake(int(i) + 1, Stakes[i]);
    Bs.DrawSettings(true);
  }

  QString Count(int Row) const { return StepsGrid(Bs.RunTimeFrame())->Cells(2, Row); }

  QWidget Settings;
  QWidget RunTime;
  TSkin Skin;
  TAdvProgr Bs;
};

TBets BetsOn(std::initializer_list<std::pair<int, double>> Stakes) {
  TBets b = EMPTY_BET;
  for (auto [n, s] : Stakes) b[n] = s;
  return b;
}

TBets Everywhere(double Stake) {
  TBets b;
  b.fill(Stake);
  return b;
}

}  // namespace

TEST_F(ProgressionTest, ForecastStakes) {
  TTableMask withSpareBits = MaskOf({3, 36});
  withSpareBits.Bytes[4] |= 0xE0;  // bits 37..39 carry no number
  TTableMask onlySpareBits;
  onlySpareBits.Bytes[4] = 0xE0;
  TBets allButSeventeen = EMPTY_BET;
  allButSeventeen[17] = 1.0;

  struct Case {
    const char *Name;
    QString Stake;
    TForecast Forecast;
    TBets Expected;
    std::vector<int> Hits;  // numbers that count as hits afterwards
  };
  std::vector<int> all;
  for (int n = 0; n <= 36; ++n) all.push_back(n);
  const Case cases[] = {
      {"one mask", "1", {MaskOf({7, 11})}, BetsOn({{7, 1}, {11, 1}}), {7, 11}},
      {"a number in two masks is staked twice",
       "1",
       {MaskOf({5, 9}), MaskOf({5})},
       BetsOn({{5, 2}, {9, 1}}),
       {5, 9}},
      {"k times the stake size",
       "2.5",
       {MaskOf({1}), MaskOf({1, 2}), MaskOf({1})},
       BetsOn({{1, 7.5}, {2, 2.5}}),
       {1, 2}},
      {"all numbers, 17 twice: only the difference is staked",
       "1",
       {AllNumbers(), MaskOf({17})},
       allButSeventeen,
       all},
      {"all numbers once: nothing staked, still all hits", "3", {AllNumbers()}, EMPTY_BET, all},
      {"bits 37 to 39 ignored", "1", {withSpareBits, onlySpareBits}, BetsOn({{3, 1}, {36, 1}}), {3, 36}},
      {"no masks", "1", {}, EMPTY_BET, {}},
      {"masks without numbers", "1", {TTableMask{}, TTableMask{}}, EMPTY_BET, {}},
      {"negative stake size", "-2", {MaskOf({0, 36})}, BetsOn({{0, -2}, {36, -2}}), {0, 36}},
      {"negative on every number: no reduction", "-2", {AllNumbers()}, Everywhere(-2), all},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // The stake is set in the simulator's frame, as the user may do before a run.
    OpenSimulator({QStringLiteral("1")});
    Bs.RunTimeFrame()->SetStake(1, c.Stake);
    Bs.Start();
    EXPECT_EQ(Bs.ProcessForecast(c.Forecast), c.Expected);
    TBetsMask hits;
    for (int n : c.Hits) hits.Include(n);
    EXPECT_EQ(Bs.CurBetsMask(), hits);
    Bs.FreeSettings(true);
  }
}

TEST_F(ProgressionTest, ProgressionStates) {
  struct Spin {
    int OutN;
    double StakeOn7;  // what ProcessForecast put on 7 before this spin
    TContinuedActions Result;
    int StepAfter;  // 1-based
  };
  struct Case {
    const char *Name;
    std::vector<QString> Steps;
    std::vector<Spin> Spins;
    std::vector<QString> Counts;  // hit counts of rows 1..N, then "No Hit"
  };
  const Case cases[] = {
      {"hit at step 2",
       {"1", "2", "4"},
       {{20, 1, cactUseCurrentForecast, 2},
        {11, 2, cactRestartForecast, 1},
        {30, 1, cactUseCurrentForecast, 2}},
       {"0", "1", "0", "0"}},
      {"hit at step 1 and at the last step",
       {"1", "2", "4"},
       {{7, 1, cactRestartForecast, 1},
        {0, 1, cactUseCurrentForecast, 2},
        {1, 2, cactUseCurrentForecast, 3},
        {11, 4, cactRestartForecast, 1}},
       {"1", "0", "1", "0"}},
      {"misses through every step",
       {"1", "2", "4"},
       {{20, 1, cactUseCurrentForecast, 2},
        {21, 2, cactUseCurrentForecast, 3},
        {22, 4, cactRestartForecast, 1}},
       {"0", "0", "0", "1"}},
      {"one step: every miss ends the series",
       {"5"},
       {{0, 5, cactRestartForecast, 1}, {36, 5, cactRestartForecast, 1}, {11, 5, cactRestartForecast, 1}},
       {"1", "2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    OpenSimulator(c.Steps);
    Bs.Start();
    double win = -1e9;
    for (const Spin &s : c.Spins) {
      EXPECT_EQ(Bs.ProcessForecast({MaskOf({7, 11})})[7], s.StakeOn7);
      EXPECT_EQ(Bs.ProcessSpinResults(uint8_t(s.OutN), win), s.Result) << "outcome " << s.OutN;
      EXPECT_EQ(Bs.CurrentStep() + 1, s.StepAfter);
      win = -win;  // the result never depends on the win
    }
    const int n = int(c.Steps.size());
    ASSERT_EQ(StepsGrid(Bs.RunTimeFrame())->RowCount(), n + 2);
    for (int row = 1; row <= n + 1; ++row) EXPECT_EQ(Count(row), c.Counts[row - 1]) << "row " << row;
    Bs.FreeSettings(true);
  }
}

TEST_F(ProgressionTest, StartReadsTheSimulatorsStakesAndClearsCounts) {
  OpenSimulator({"1", "1", "1", "1"});
  TStepsGrid *grid = StepsGrid(Bs.RunTimeFrame());
  grid->SetCells(1, 1, QStringLiteral("2.5"));
  grid->SetCells(1, 2, QStringLiteral("abc"));
  grid->SetCells(1, 3, QStringLiteral("-3"));
  grid->SetCells(1, 4, QStringLiteral("2,5"));
  Bs.Start();
  EXPECT_EQ(Bs.BetSizes(), (QVector<double>{2.5, 1.0, -3.0, 1.0}));
  EXPECT_EQ(Bs.MaxStep(), 3);

  Bs.ProcessForecast({MaskOf({1})});
  Bs.ProcessSpinResults(1, 0);  // a hit at step 1
  Bs.ProcessForecast({MaskOf({1})});
  Bs.ProcessSpinResults(2, 0);  // now at step 2
  EXPECT_EQ(Count(1), "1");
  // A second Start clears every count and begins at step 1 again.
  Bs.Start();
  EXPECT_EQ(Bs.CurrentStep(), 0);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Count(row), "0") << "row " << row;
  // The preset frame's stakes are not what Start reads.
  EXPECT_EQ(Bs.PresetFrame()->Stake(1), "1");
}

TEST_F(ProgressionTest, SimulatorFrameCopiesThePresetSteps) {
  OpenSimulator({"1", "2.5", "4"});
  TframeSettings *rt = Bs.RunTimeFrame();
  TframeSettings *preset = Bs.PresetFrame();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->parentWidget(), &RunTime);
  EXPECT_EQ(preset->parentWidget(), &Settings);
  EXPECT_EQ(rt->geometry(), RunTime.rect());  // fills its panel
  EXPECT_EQ(preset->geometry(), Settings.rect());
  EXPECT_EQ(rt->SkinData(), &Skin);
  EXPECT_EQ(rt->styleSheet(), Skin.StyleSheet);

  EXPECT_EQ(rt->StepCount(), 3);
  EXPECT_FALSE(StepsEdit(rt)->isEnabled());
  EXPECT_TRUE(StepsEdit(preset)->isEnabled());
  EXPECT_EQ(StepsGrid(rt)->ColWidths(2), 60);
  EXPECT_EQ(StepsGrid(preset)->ColWidths(2), 0);
  ASSERT_EQ(StepsGrid(rt)->RowCount(), 5);
  const char *expected[5][2] = {
      {"Step", "Bet Size (1 cell)"}, {"1", "1"}, {"2", "2.5"}, {"3", "4"}, {"", "No Hit"}};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(StepsGrid(rt)->Cells(0, row), expected[row][0]) << row;
    EXPECT_EQ(StepsGrid(rt)->Cells(1, row), expected[row][1]) << row;
  }
  // Neither the hit counts nor the "No Hit" row can be edited.
  for (int row = 1; row <= 4; ++row) {
    const QModelIndex hits = StepsGrid(rt)->model()->index(row - 1, 2);
    const QModelIndex stake = StepsGrid(rt)->model()->index(row - 1, 1);
    EXPECT_FALSE(hits.flags() & Qt::ItemIsEditable) << row;
    EXPECT_EQ(bool(stake.flags() & Qt::ItemIsEditable), row <= 3) << row;
  }

  // Resizing the panel carries the frame along.
  RunTime.resize(500, 320);
  EXPECT_EQ(rt->geometry(), RunTime.rect());

  Bs.FreeSettings(true);
  EXPECT_EQ(Bs.RunTimeFrame(), nullptr);
  EXPECT_EQ(RunTime.findChild<TframeSettings *>(), nullptr);
  Bs.FreeSettings(true);  // nothing left to free
  EXPECT_NE(Bs.PresetFrame(), nullptr);
}

TEST_F(ProgressionTest, SimulatorLoadKeepsTheNoHitRow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("five.ini"));
  ASSERT_TRUE(WriteAll(path,
                       "[BetSystemVersionInfo]\nBetSystemName=Progression\nBetSystemVersion=1.0\n"
                       "[BetSystemData]\nStepCnt=5\nStep1=1\nStep2=2\nStep3=3\nStep4=4\nStep5=5\n"));
  OpenSimulator({"1", "1", "1"});
  TframeSettings *rt = Bs.RunTimeFrame();
  Bs.Start();
  for (int i = 0; i < 3; ++i) {
    Bs.ProcessForecast({MaskOf({1})});
    Bs.ProcessSpinResults(2, 0);
  }
  EXPECT_EQ(Count(4), "1");

  rt->ExecFileDialog = [&](QFileDialog &Dialog) {
    Dialog.selectFile(path);
    return true;
  };
  Control<QPushButton>(rt, "btnLoad")->click();
  TStepsGrid *grid = StepsGrid(rt);
  ASSERT_EQ(rt->StepCount(), 5);
  ASSERT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Cells(0, 4), "4");  // the old "No Hit" row is a step again
  EXPECT_EQ(grid->Cells(1, 4), "4");
  EXPECT_EQ(grid->Cells(0, 6), "");
  EXPECT_EQ(grid->Cells(1, 6), "No Hit");
  EXPECT_EQ(grid->Cells(2, 6), "1");  // the count moves with its row

  // A run over the loaded steps counts its series without a hit in that row.
  Bs.Start();
  EXPECT_EQ(Bs.BetSizes(), (QVector<double>{1, 2, 3, 4, 5}));
  for (int i = 0; i < 5; ++i) {
    Bs.ProcessForecast({MaskOf({1})});
    Bs.ProcessSpinResults(2, 0);
  }
  EXPECT_EQ(Count(6), "1");
  EXPECT_EQ(Count(5), "0");

  // Down to two steps: the "No Hit" row follows and nothing is left of it below.
  ASSERT_TRUE(WriteAll(path,
                       "[BetSystemVersionInfo]\nBetSystemName=Progression\nBetSystemVersion=1.0\n"
                       "[BetSystemData]\nStepCnt=2\nStep1=7\nStep2=8\n"));
  Control<QPushButton>(rt, "btnLoad")->click();
  ASSERT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cells(1, 3), "No Hit");
  rt->SetNoHitRow(false);  // shows the kept rows below as steps again
  rt->SetStepCount(6);
  EXPECT_EQ(grid->Cells(1, 5), "5");
  EXPECT_EQ(grid->Cells(1, 6), "1");  // was "No Hit", never a stake
}

// Should the host free a panel before the bet system frees its frame, the frame
// goes with the panel and the bet system carries on without it.
TEST_F(ProgressionTest, APanelFreedFirstTakesItsFrameAlong) {
  auto *panel = new QWidget;
  Bs.SetConnectSettings({&Settings, panel, &Skin});
  OpenSimulator({"1", "2"});
  ASSERT_NE(Bs.RunTimeFrame(), nullptr);
  Bs.Start();
  delete panel;
  EXPECT_EQ(Bs.RunTimeFrame(), nullptr);
  EXPECT_EQ(Bs.ProcessForecast({MaskOf({7})})[7], 1.0);
  EXPECT_EQ(Bs.ProcessSpinResults(8, 0), cactUseCurrentForecast);
  Bs.FreeSettings(true);
}

TEST_F(ProgressionTest, WithoutASimulatorFrame) {
  // A new object that never had one: Start only resets the step, and with no stake
  // sizes known nothing is staked.
  Bs.Start();
  EXPECT_EQ(Bs.MaxStep(), 0);
  EXPECT_TRUE(Bs.BetSizes().isEmpty());
  EXPECT_EQ(Bs.ProcessForecast({MaskOf({7, 11})}), EMPTY_BET);
  EXPECT_EQ(Bs.ProcessSpinResults(7, 0), cactRestartForecast);
  EXPECT_EQ(Bs.ProcessForecast({MaskOf({7})}), EMPTY_BET);
  EXPECT_EQ(Bs.ProcessSpinResults(8, 0), cactRestartForecast);
  EXPECT_EQ(Bs.CurrentStep(), 0);

  // After the simulator's frame is gone, the last stakes stay in use and no count is kept.
  OpenSimulator({"1", "2"});
  Bs.Start();
  Bs.FreeSettings(true);
  Bs.Start();
  EXPECT_EQ(Bs.BetSizes(), (QVector<double>{1, 2}));
  EXPECT_EQ(Bs.ProcessForecast({MaskOf({7})})[7], 1.0);
  EXPECT_EQ(Bs.ProcessSpinResults(8, 0), cactUseCurrentForecast);
  EXPECT_EQ(Bs.ProcessForecast({MaskOf({7})})[7], 2.0);
  EXPECT_EQ(Bs.ProcessSpinResults(8, 0), cactRestartForecast);
}

TEST_F(ProgressionTest, SettingsGoThroughThePresetFrame) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("host.rv3"));
  ASSERT_TRUE(WriteAll(path, "[TESTSETTINGS]\r\nBetSystem=Progression\r\n"));
  OpenSimulator({"1", "2", "4"});
  StepsGrid(Bs.RunTimeFrame())->SetCells(1, 1, QStringLiteral("9"));  // not what is saved
  {
    TIniFile ini(path);
    Bs.SaveSettingsToIni(&ini);
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadAll(path),
            "[TESTSETTINGS]\r\nBetSystem=Progression\r\n"
            "[BetSystemVersionInfo]\r\nBetSystemName=Progression\r\nBetSystemVersion=1.0\r\n"
            "[BetSystemData]\r\nStepCnt=3\r\nStep1=1\r\nStep2=2\r\nStep3=4\r\n");

  TAdvProgr other;
  QWidget panel;
  other.SetConnectSettings({&panel, nullptr, nullptr});
  {
    TIniFile ini(path);
    other.LoadSettingsFromIni(&ini);  // no preset frame yet: nothing happens
  }
  other.DrawSettings(false);
  {
    TIniFile ini(path);
    other.LoadSettingsFromIni(&ini);
  }
  EXPECT_EQ(other.PresetFrame()->StepCount(), 3);
  EXPECT_EQ(other.PresetFrame()->Stake(3), "4");
}
