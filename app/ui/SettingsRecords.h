#pragma once

// The three settings records that travel by value between the settings pages,
// the settings files, the forecast engine, the play frame and the simulation run.

#include <QString>
#include <cstdint>

#include "Strings.h"

struct TPlaySettings {
  int32_t TablesCnt = 1500;
  int32_t HistSpinsVirtual = 310;
  int32_t HistSpinsReal = 10;
  QString HistFile = untStrings::rsHistAutoSome;
  int32_t Protection = 0;
  bool AdditionalProtect = true;
  int32_t ForecastTablesCnt = 20;
  int32_t ForecastCellsCnt = 20;
  int32_t Sorting = 0;
  bool operator==(const TPlaySettings &) const = default;
};

struct TVisualSettings {
  int32_t HPDirection = 0;
  int32_t HPCellWidth = 20;
  int32_t HPCellHeight = 20;
  int32_t HPCellMargins = 0;
  int32_t FTStyle = 6;
  int32_t FTForecastFontSize = 10;
  int32_t FTRowHeight = 28;
  bool operator==(const TVisualSettings &) const = default;
};

struct TTestSettings {
  int32_t SeriesLength = 1000;
  QString PaymentType = untStrings::rsPaymentStandard;
  QString BetSystem;
  bool operator==(const TTestSettings &) const = default;
};

// The limits the settings pages keep. Nothing after the pages checks values again:
// the engine relies on them. Each field's own limits stand in its table
// (SettingsFields.h); here are the rules that join fields.
struct TSettingRange {
  int32_t Min;
  int32_t Max;
  constexpr int32_t Clamp(int32_t Value) const { return Value < Min ? Min : (Value > Max ? Max : Value); }
};

namespace SettingRanges {
// Each of the two history counts is at least 0; their sum lies in HistSpinsTotal.
inline constexpr TSettingRange HistSpinsTotal{10, 2000};

// The history pair as the settings page keeps it: each edit's limits follow the
// other's value, so HistSpinsVirtual lies in [max(0, 10 - real), 2000 - real] and
// HistSpinsReal in [max(0, 10 - virtual), 2000 - virtual].
inline TSettingRange HistSpinsVirtualFor(int32_t Real) {
  return {Real >= HistSpinsTotal.Min ? 0 : HistSpinsTotal.Min - Real, HistSpinsTotal.Max - Real};
}
inline TSettingRange HistSpinsRealFor(int32_t Virtual) {
  return {Virtual >= HistSpinsTotal.Min ? 0 : HistSpinsTotal.Min - Virtual, HistSpinsTotal.Max - Virtual};
}

// A radio group's item index as the page takes it: below -1 becomes -1 (nothing
// selected), above the last index the last index.
inline int32_t RadioGroupIndex(int32_t Value, int32_t ItemCount) {
  return Value < -1 ? -1 : (Value > ItemCount - 1 ? ItemCount - 1 : Value);
}
}  // namespace SettingRanges

// Puts every field into what the settings pages make of it, as they do with values
// read from a file: numbers into their ranges, the radio-group indexes Sorting and
// HPDirection into -1 (nothing selected) .. their last item, the grid style into
// its nine styles. The history pair goes through the pages' dependent limits,
// starting from the real count the page holds before (CurReal): the virtual
// count is clamped first against the old real count, then the real count
// against the new virtual count.
TPlaySettings ClampPlaySettings(TPlaySettings S, int32_t CurReal = 10);
TVisualSettings ClampVisualSettings(TVisualSettings S);
TTestSettings ClampTestSettings(TTestSettings S);
