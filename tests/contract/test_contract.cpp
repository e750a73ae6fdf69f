/*
 * Pins the contract that host and bet-system plug-ins share: the five-byte layout of TTableMask
 * and how it treats indices outside 0..36, the size and content of EMPTY_BET, the version number
 * and enum values, and that storing connect settings calls no virtual of the bet system. Each
 * check compares raw bytes or integers, so a layout change shows up as a failed comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "CustomBetSystem.h"
#include "Skin.h"

TEST(TableMask, BitLayout) {
  struct Case {
    int number;
    std::array<uint8_t, 5> bytes;
  };
  const Case cases[] = {
      {0, {1, 0, 0, 0, 0}},    {7, {128, 0, 0, 0, 0}}, {8, {0, 1, 0, 0, 0}},
      {23, {0, 0, 128, 0, 0}}, {32, {0, 0, 0, 0, 1}},  {36, {0, 0, 0, 0, 16}},
  };
  for (const Case &c : cases) {
    TTableMask m;
    m.Include(c.number);
    EXPECT_EQ(m.Bytes, c.bytes) << c.number;
    // Contains must be true for the included number alone among 0..36.
    for (int n = 0; n <= 36; ++n) EXPECT_EQ(m.Contains(n), n == c.number) << c.number << " " << n;
    EXPECT_EQ(m.Count(), 1);
    m.Exclude(c.number);
    EXPECT_EQ(m.Count(), 0);
  }
}

TEST(TableMask, BitsBeyondThirtySixAreNoNumber) {
  TTableMask m;
  // 0xE0 sets only the three top bits of byte 4, which stand for no number, so Count stays 0. 0xFF
  // adds the five low bits, numbers 32 to 36, and Count becomes 5.
  m.Bytes = {0, 0, 0, 0, 0xE0};
  EXPECT_EQ(m.Count(), 0);
  EXPECT_FALSE(m.Contains(37));
  m.Bytes[4] = 0xFF;
  EXPECT_EQ(m.Count(), 5);
}

// A plug-in's index outside the five bytes changes nothing; bits 37 to 39 are
// kept but stand for no number.
TEST(TableMask, IndicesOutsideTheBytesAreIgnored) {
  struct Case {
    int number;
    std::array<uint8_t, 5> bytesAfterInclude;
  };
  const Case cases[] = {
      {-1, {0, 0, 0, 0, 0}},
      {-8, {0, 0, 0, 0, 0}},
      {37, {0, 0, 0, 0, 0x20}},
      {38, {0, 0, 0, 0, 0x40}},
      {39, {0, 0, 0, 0, 0x80}},
      {40, {0, 0, 0, 0, 0}},
      {47, {0, 0, 0, 0, 0}},
      {1000, {0, 0, 0, 0, 0}},
      {std::numeric_limits<int>::max(), {0, 0, 0, 0, 0}},
      {std::numeric_limits<int>::min(), {0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    // Guards on both sides show a write past either end.
    struct {
      uint8_t before[8];
      TTableMask m;
      uint8_t after[8];
    } guarded;
    // The mask sits between two filled guard arrays; a changed guard byte after Include or Exclude
    // means a write outside the mask.
    std::memset(guarded.before, 0xA5, sizeof guarded.before);
    std::memset(guarded.after, 0x5A, sizeof guarded.after);
    guarded.m.Include(c.number);
    EXPECT_EQ(guarded.m.Bytes, c.bytesAfterInclude) << c.number;
    EXPECT_EQ(guarded.m.Count(), 0) << c.number;
    EXPECT_FALSE(guarded.m.Contains(c.number)) << c.number;

    // With every byte set, Exclude of an ignored index leaves all 37 numbers counted. Only 37 to
    // 39 clear a bit: for example 38 clears bit 6 of byte 4, which leaves 0xBF.
    guarded.m.Bytes.fill(0xFF);
    guarded.m.Exclude(c.number);
    std::array<uint8_t, 5> afterExclude{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (c.number >= 37 && c.number <= 39) afterExclude[4] = uint8_t(0xFF & ~(1u << (c.number - 32)));
    EXPECT_EQ(guarded.m.Bytes, afterExclude) << c.number;
    EXPECT_EQ(guarded.m.Count(), 37) << c.number;
    for (uint8_t b : guarded.before) EXPECT_EQ(b, 0xA5) << c.number;
    for (uint8_t b : guarded.after) EXPECT_EQ(b, 0x5A) << c.number;
  }
}

TEST(Contract, EmptyBetIsAllZeros) {
  // One stake per number, 0 to 36.
  ASSERT_EQ(EMPTY_BET.size(), 37u);
  for (double stake : EMPTY_BET) EXPECT_EQ(stake, 0.0);
}

TEST(Contract, VersionAndEnumValues) {
  EXPECT_EQ(untCustomBetSystem::BetSystemVersion(), 3000);
  EXPECT_EQ(int(cactRestartForecast), 0);
  EXPECT_EQ(int(cactUseCurrentForecast), 1);
}

namespace {
class TCountingBetSystem : public TCustomBetSystem {
 public:
  int calls = 0;
  void DrawSettings(bool) override { ++calls; }
  void FreeSettings(bool) override { ++calls; }
  void Start() override { ++calls; }
  // The comma operator counts the call and then returns the value.
  TBets ProcessForecast(const TForecast &) override { return ++calls, EMPTY_BET; }
  TContinuedActions ProcessSpinResults(uint8_t, double) override { return ++calls, cactRestartForecast; }
  void SaveSettingsToIni(TIniFile *) override { ++calls; }
  void LoadSettingsFromIni(TIniFile *) override { ++calls; }
};
}  // namespace

TEST(Contract, ConnectSettingsRoundTripWithoutCallingTheBetSystem) {
  TCountingBetSystem bs;
  TSkin skin;
  // Arbitrary addresses that the test only compares against what ConnectSettings gives back.
  auto *a = reinterpret_cast<QWidget *>(0x1000);
  auto *b = reinterpret_cast<QWidget *>(0x2000);
  bs.SetConnectSettings({a, b, &skin});
  const TBSConnectSettings got = bs.ConnectSettings();
  EXPECT_EQ(got.ContainerSettings, a);
  EXPECT_EQ(got.ContainerRunTime, b);
  EXPECT_EQ(got.Skin, &skin);
  // Storing and reading the connect settings must not go through any overridden virtual.
  EXPECT_EQ(bs.calls, 0);
}
