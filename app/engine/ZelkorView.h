#pragma once

// What the forecast engine reports, and to whom. The engine hands over plain
// results (numbers, counts, the state of the play); how they look on screen is
// the business of the object that shows them: the play frame in play mode, the
// simulator window in test mode. The engine does not own its view, calls it only
// on the GUI thread, and calls only the members of its mode.

#include <cstdint>
#include <functional>
#include <vector>

// Spins, one byte (0 to 36) each, oldest first.
using THistory = std::vector<uint8_t>;

// One forecast table as the ranking placed it.
struct TForecastTable {
  // The numbers whose cells are unplayed under the table's current assignment,
  // in increasing order.
  std::vector<uint8_t> Numbers;
  int32_t UnplayedCount = 0;
  int32_t UnplayedDuration = 0;
  // The user hid the table's row.
  bool Hidden = false;
};

// Play mode's forecast: the forecast tables, the best first.
struct TForecastRecord {
  std::vector<TForecastTable> Tables;
  // No forecast number is left in any table (hidden ones count too): the engine
  // has stopped and takes no further spin.
  bool PlayIsOver = false;
};

// What both modes show while a search runs.
class IZelkorProgressView {
 public:
  virtual ~IZelkorProgressView();
  // A progress report: Minutes since the search began, Arrays of tables drawn
  // without success so far.
  virtual void ShowProgress(int64_t Minutes, int64_t Arrays) = 0;
};

// Test mode.
class IZelkorTestView : public IZelkorProgressView {
 public:
  // A forecast is ready: queue the notification (never handle it inside this call).
  virtual void PostForecastReady() = 0;
};

// Play mode.
class IZelkorView : public IZelkorProgressView {
 public:
  // A restart is about to search: the waiting state, an empty history list and
  // the picker's panel hidden.
  virtual void ShowWaiting() = 0;
  // The whole history, after a successful search (before its forecast).
  virtual void ShowHistory(const THistory &History) = 0;
  // The forecast, after a search, a spin or a popup command.
  virtual void ShowForecast(const TForecastRecord &Forecast) = 0;
  // Called after a successful search, once the forecast is shown.
  virtual void ShowHPpanel() = 0;
  // Sets the handlers of the popup commands that hide a forecast row (Row 0 is
  // the best table) and show all rows again. The handlers call into the engine,
  // so the view drops them (or the engine's owner rebinds them) before the engine goes.
  virtual void BindTableMenu(std::function<void(int32_t Row)> HideTableClick,
                             std::function<void()> ShowTablesClick) = 0;
};
