#pragma once

// The play frame's rules that need no widgets: which state the forecast grid
// shows, when its single column follows the grid's width, the enabling of the
// grid's menu, the save command's caption and how far the picker panel and the
// window grow for the roulette table.

#include <QString>
#include <cstdint>

class TForecastGridModel;

enum class TGridState : uint8_t {
  Waiting,   // "Waiting for the forecast..." in cell (0, 0)
  Forecast,  // anything else: the engine's forecast
  Over       // "All unplayed cell were turn out" in cell (0, 0)
};

// The state that the text of cell (0, 0) tells.
TGridState GridStateOf(const TForecastGridModel &Grid);

// Column 0 of the waiting and the end grid fills the grid but for its border.
inline constexpr int32_t GridBorder = 5;

// On a resize: in the waiting and the over state column 0 becomes the grid's
// width less the border; while a forecast is shown the engine sizes the columns
// and nothing changes. True when it changed the grid.
bool FitSingleColumn(TForecastGridModel &Grid);

// Both items of the grid's menu (hide this table, show all tables) are enabled
// exactly while a forecast is shown.
bool TableMenuEnabled(const TForecastGridModel &Grid);

// "Save 3 unsaved spins to a file".
QString SaveSpinsCaption(int64_t Count);

// Room that the picker panel and the window leave beside the roulette table.
inline constexpr int32_t HPpanelExtraHeight = 55;
inline constexpr int32_t WindowExtraWidth = 102;

struct THPpanelSizes {
  int32_t PanelHeight;
  int32_t WindowWidth;
  bool operator==(const THPpanelSizes &) const = default;
};

// The panel's height and the window's width once a table of RectWidth x
// RectHeight is shown: each grows to hold the table and never shrinks.
THPpanelSizes HPpanelSizes(int32_t RectWidth, int32_t RectHeight, int32_t PanelHeight, int32_t WindowWidth);
