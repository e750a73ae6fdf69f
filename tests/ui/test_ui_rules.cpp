/*
 * Checks UI rules against fixed expectations: the running program's version text, the main title,
 * dialog corners relative to a frame, the protection percentage and radio index clamping. Each
 * table-driven test prints the failing input.
 */
#include <gtest/gtest.h>

#include "DialogPlacement.h"
#include "SettingsPageRules.h"
#include "SettingsRecords.h"
#include "UiTestSupport.h"
#include "VersionInfo.h"

TEST(VersionInfo, ProgramVersionByParts) {
  EnsureApplication();
  const QString program = ProgramFileName();
  // Part counts 1 to 4 cut the version to that many fields; 0, 5 and -1 give all four.
  const std::pair<int32_t, const char *> cases[] = {
      {1, "3"},         {2, "3.1"},       {3, "3.1.0"},      {4, "3.1.0.126"},
      {0, "3.1.0.126"}, {5, "3.1.0.126"}, {-1, "3.1.0.126"},
  };
  for (const auto &[parts, text] : cases)
    EXPECT_EQ(GetVersionStr(program, parts), QLatin1String(text)) << parts;

  TFixedFileVersion v;
  ASSERT_TRUE(ReadFixedFileVersion(program, v));
  // FileVersionMS holds 3 and 1 in its two words; FileVersionLS holds release 0 and build 0x7E =
  // 126.
  EXPECT_EQ(v.FileVersionMS, 0x00030001u);
  EXPECT_EQ(v.FileVersionLS, 0x0000007Eu);
}

TEST(VersionInfo, FileWithoutVersionLeavesOutputsAndReadsZero) {
  EnsureApplication();
  const QString other = QStringLiteral(TEST_BS_DIR "/Good.rbs");
  // Each output starts at 7, so a sum of 28 shows they stay untouched when the file has no version
  // data.
  int32_t major = 7, minor = 7, release = 7, build = 7;
  GetFileVersion(other, major, minor, release, build);
  EXPECT_EQ(major + minor + release + build, 28);
  EXPECT_EQ(GetVersionStr(other, 2), QStringLiteral("0.0"));
  EXPECT_EQ(GetVersionStr(other, 4), QStringLiteral("0.0.0.0"));
  EXPECT_EQ(GetVersionStr(QStringLiteral("/no/such/file"), 4), QStringLiteral("0.0.0.0"));
  EXPECT_EQ(GetVersionStr(QString(), 2), QStringLiteral("0.0"));
}

TEST(VersionInfo, MainTitle) {
  EnsureApplication();
  EXPECT_EQ(MainTitle(QString()), QStringLiteral("Rovanta (version 3.1) [Settings: DEFAULT]"));
  EXPECT_EQ(MainTitle(QStringLiteral("/home/u/my settings.rv3")),
            QStringLiteral("Rovanta (version 3.1) [Settings: /home/u/my settings.rv3]"));
  EXPECT_EQ(MainTitle(QStringLiteral("0.0"), QString()),
            QStringLiteral("Rovanta (version 0.0) [Settings: DEFAULT]"));
}

TEST(DialogPlacement, ErrorAndInformationCorners) {
  struct Case {
    QRect frame;
    QPoint error, info;
  };
  // Per these rows, error x adds (width − 300)/2 and info x adds width/2 − 150, so width 201 gives
  // −49 against −50; info y is 50 above error y.
  const Case cases[] = {
      {{100, 50, 521, 560}, {210, 330}, {210, 280}},
      {{0, 0, 800, 600}, {250, 300}, {250, 250}},
      // Narrower than the dialog: halving truncates toward zero.
      {{10, 10, 201, 101}, {10 - 49, 10 + 50}, {10 + 100 - 150, 10 + 50 - 50}},
      {{-300, -20, 300, 41}, {-300, 0}, {-300, -50}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ErrorDialogPos(c.frame), c.error);
    EXPECT_EQ(InfoDialogPos(c.frame), c.info);
  }
}

TEST(SettingsPageRules, ProtectionPercentage) {
  // The text is the rounded share of 36 steps left: position 35 gives 2.8%, shown as 3%.
  const std::pair<int32_t, const char *> cases[] = {
      {0, "100%"}, {1, "97%"}, {18, "50%"}, {35, "3%"}, {36, "0%"}, {9, "75%"}, {27, "25%"}, {2, "94%"},
  };
  for (const auto &[position, text] : cases)
    EXPECT_EQ(ProtectionText(position), QLatin1String(text)) << position;
}

TEST(SettingsPageRules, RadioGroupIndex) {
  // Negatives and a count of 0 give -1; values past the end clamp to count − 1.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {-5, 3, -1}, {-1, 3, -1}, {0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {100, 4, 3}, {INT32_MIN, 3, -1}, {5, 0, -1},
  };
  for (const auto &[value, count, index] : cases)
    EXPECT_EQ(SettingRanges::RadioGroupIndex(value, count), index) << value << " of " << count;
}
