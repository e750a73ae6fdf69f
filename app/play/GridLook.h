#pragma once

// The nine looks of the forecast grid, chosen by the grid-style setting, and the
// sample forecast that the settings page shows in the chosen look.

#include <QString>
#include <array>
#include <cstdint>

enum TGridLook : int32_t {
  glStandard,
  glSoft,
  glClassic,
  glTMS,
  glXP,
  glListView,
  glVista,
  glWin7,
  glOffice2007
};

inline constexpr int32_t GridLookCount = 9;

// The look of style index Index ("Style n" is index n - 1); any index outside
// 0..8 gives glVista, the default style.
TGridLook GridLookFromIndex(int32_t Index);

// The look named by the style list's text: its last character as a decimal digit
// (7 when it is none, also for an empty text), less 1.
TGridLook GridLookFromStyleText(const QString &Text);

// One cell of the sample forecast: its HTML text and its font size (0: the grid's
// own font).
struct TSampleCell {
  QString Html;
  int32_t FontSize = 0;
  bool operator==(const TSampleCell &) const = default;
};

inline constexpr int32_t SampleCols = 5;
inline constexpr int32_t SampleRows = 6;
// Width of the count and duration columns and height of the heading row, in pixels.
inline constexpr int32_t SampleCountColWidth = 28;
inline constexpr int32_t SampleHeadingHeight = 20;

using TSampleForecast = std::array<std::array<TSampleCell, SampleCols>, SampleRows>;  // [row][column]

// Five fixed forecast rows under the headings "Frc", "Frc", "Frc", "Cnt", "Dur",
// numbers drawn at FontSize, counts and durations at 8, as the play window draws
// a forecast.
TSampleForecast SampleForecastCells(int32_t FontSize);
