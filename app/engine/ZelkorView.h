#pragma once

// What the forecast engine needs of the object that shows its results: the play
// frame in play mode, the simulator window in test mode. The engine does not own
// it, calls it only on the GUI thread, and calls only the members of its mode.

#include <QString>
#include <cstdint>
#include <functional>

class IZelkorView {
 public:
  virtual ~IZelkorView();

  // --- Play mode: the forecast grid (an HTML string grid; cells are (column, row)).
  // During a search the progress text goes into cell (0, 2), the third line of the
  // waiting grid.
  virtual void SetForecastCell(int32_t Col, int32_t Row, const QString &Html) = 0;
  virtual void SetForecastCellFontSize(int32_t Col, int32_t Row, int32_t Size) = 0;
  virtual int32_t ForecastColCount() const = 0;
  virtual void SetForecastColCount(int32_t Count) = 0;
  virtual int32_t ForecastRowCount() const = 0;
  virtual void SetForecastRowCount(int32_t Count) = 0;
  // The width in effect, which the user may have changed.
  virtual int32_t ForecastColWidth(int32_t Col) const = 0;
  virtual void SetForecastColWidth(int32_t Col, int32_t Width) = 0;
  virtual void SetForecastDefaultColWidth(int32_t Width) = 0;
  virtual void SetForecastDefaultRowHeight(int32_t Height) = 0;
  virtual void SetForecastFixedRows(int32_t Count) = 0;
  virtual void SetForecastRowHeight(int32_t Row, int32_t Height) = 0;
  // Empties every cell.
  virtual void ClearForecastGrid() = 0;
  virtual int32_t ForecastCurrentRow() const = 0;
  virtual int32_t ForecastGridWidth() const = 0;
  // Puts the waiting texts into the grid before a search.
  virtual void PrepareGrid() = 0;

  // --- Play mode: the history picker and the panel that holds it.
  virtual void AddHistoryLine(const QString &Html) = 0;  // appended at the end of the list
  virtual void ClearHistoryList() = 0;
  virtual void SetLastSpin(int32_t Value) = 0;
  // No further spin can be picked on the picker's roulette table.
  virtual void DisableRouletteTable() = 0;
  virtual void HideHPpanel() = 0;
  // Called after a successful search, once the forecast is drawn.
  virtual void ShowHPpanel() = 0;
  // Sets the click handlers of the grid's popup items that hide the current
  // forecast row and show all rows again. The handlers call into the engine, so
  // the view drops them (or the engine's owner rebinds them) before the engine goes.
  virtual void BindTableMenu(std::function<void()> HideTableClick, std::function<void()> ShowTablesClick) = 0;

  // --- Test mode.
  // The status label's HTML text during a search.
  virtual void SetStatusInfo(const QString &Html) = 0;
  // A forecast is ready: queue the notification (never handle it inside this call).
  virtual void PostForecastReady() = 0;
};
