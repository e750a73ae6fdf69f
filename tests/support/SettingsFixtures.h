#pragma once

// Play settings as tests and benchmarks build them: the record's own defaults
// but for the fields named.

#include <cstdint>

#include "SettingsRecords.h"

// The size of the search: tables, the virtual and real spins of the history,
// the forecast tables and the unplayed cells that they must hold together.
inline TPlaySettings PlaySettingsOf(int32_t Tables, int32_t Virtual, int32_t Real, int32_t Forecast,
                                    int32_t Cells) {
  TPlaySettings s;
  s.TablesCnt = Tables;
  s.HistSpinsVirtual = Virtual;
  s.HistSpinsReal = Real;
  s.ForecastTablesCnt = Forecast;
  s.ForecastCellsCnt = Cells;
  return s;
}

// The same with the draw pattern and the ranking key.
inline TPlaySettings PlaySettingsOf(int32_t Tables, int32_t Virtual, int32_t Real, int32_t Forecast,
                                    int32_t Cells, int32_t Protection, bool Additional, int32_t Sorting) {
  TPlaySettings s = PlaySettingsOf(Tables, Virtual, Real, Forecast, Cells);
  s.Protection = Protection;
  s.AdditionalProtect = Additional;
  s.Sorting = Sorting;
  return s;
}

// Small, fast searches for runs of the simulation: a hundred tables, ten
// virtual spins, any one unplayed cell in twenty forecast tables.
inline TPlaySettings SimulationPlaySettings() { return PlaySettingsOf(100, 10, 0, 20, 1); }
