#pragma once

// Each field of the three settings records, described once: its key in the
// settings file, where it lies in the record and the limits the settings pages
// keep. Reading and writing settings files, clamping records as the pages do and
// the pages' own edits all take them from here. A field's default is the
// record's own initial value.
//
// The order of a table is the order of the keys in a written settings file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "SettingsRecords.h"

// What the settings pages make of a number taken from a file.
enum class TFieldLimit {
  None,        // kept as it is (texts and flags)
  Range,       // clamped into Range
  RadioIndex,  // a radio group's item index: -1 (nothing selected) .. Range.Max
  HistPair,    // one of the two history counts, whose limits follow each other
};

template <typename TRecord>
struct TSettingField {
  constexpr TSettingField(const char *AKey, int32_t TRecord::*AMember, TFieldLimit ALimit,
                          TSettingRange ARange)
      : Key(AKey), Number(AMember), Limit(ALimit), Range(ARange) {}
  constexpr TSettingField(const char *AKey, bool TRecord::*AMember) : Key(AKey), Flag(AMember) {}
  constexpr TSettingField(const char *AKey, QString TRecord::*AMember) : Key(AKey), Text(AMember) {}

  const char *Key;
  // Exactly one of the three members is set: it tells how the value is stored
  // (decimal number, "1"/"0", text).
  int32_t TRecord::*Number = nullptr;
  bool TRecord::*Flag = nullptr;
  QString TRecord::*Text = nullptr;
  TFieldLimit Limit = TFieldLimit::None;
  // The edit's limits; for HistPair the widest ones, before the pair narrows them.
  TSettingRange Range{0, 0};
};

// The table of a record: its section in the settings file and its fields.
template <typename TRecord>
struct TSettingFields;

template <>
struct TSettingFields<TPlaySettings> {
  using R = TPlaySettings;
  static constexpr const char *Section = "PLAYSETTINGS";
  static constexpr std::array<TSettingField<R>, 9> Fields{{
      {"TablesCnt", &R::TablesCnt, TFieldLimit::Range, {100, 200000}},
      {"HistSpinsVirtual",
       &R::HistSpinsVirtual,
       TFieldLimit::HistPair,
       {0, SettingRanges::HistSpinsTotal.Max}},
      {"HistSpinsReal", &R::HistSpinsReal, TFieldLimit::HistPair, {0, SettingRanges::HistSpinsTotal.Max}},
      {"HistFile", &R::HistFile},
      {"Protection", &R::Protection, TFieldLimit::Range, {0, 36}},
      {"AdditionalProtect", &R::AdditionalProtect},
      {"ForecastTablesCnt", &R::ForecastTablesCnt, TFieldLimit::Range, {1, 100}},
      {"ForecastCellsCnt", &R::ForecastCellsCnt, TFieldLimit::Range, {1, 3000}},
      {"Sorting", &R::Sorting, TFieldLimit::RadioIndex, {0, 2}},
  }};
};

template <>
struct TSettingFields<TVisualSettings> {
  using R = TVisualSettings;
  static constexpr const char *Section = "VISUALSETTINGS";
  static constexpr std::array<TSettingField<R>, 7> Fields{{
      {"HPDirection", &R::HPDirection, TFieldLimit::RadioIndex, {0, 3}},
      {"HPCellWidth", &R::HPCellWidth, TFieldLimit::Range, {10, 50}},
      {"HPCellHeight", &R::HPCellHeight, TFieldLimit::Range, {10, 50}},
      {"HPCellMargins", &R::HPCellMargins, TFieldLimit::Range, {0, 20}},
      // Nine grid styles; a list, so a style from a file is clamped, never unselected.
      {"FTStyle", &R::FTStyle, TFieldLimit::Range, {0, 8}},
      {"FTForecastFontSize", &R::FTForecastFontSize, TFieldLimit::Range, {6, 32}},
      {"FTRowHeight", &R::FTRowHeight, TFieldLimit::Range, {15, 70}},
  }};
};

template <>
struct TSettingFields<TTestSettings> {
  using R = TTestSettings;
  static constexpr const char *Section = "TESTSETTINGS";
  static constexpr std::array<TSettingField<R>, 3> Fields{{
      {"SeriesLength", &R::SeriesLength, TFieldLimit::Range, {1, 1000000}},
      {"PaymentType", &R::PaymentType},
      {"BetSystem", &R::BetSystem},
  }};
};

// The limits of a numeric field, e.g. FieldRange(&TPlaySettings::TablesCnt),
// found at compile time: a member without a table entry does not compile.
template <typename TRecord>
consteval TSettingRange FieldRange(int32_t TRecord::*Member) {
  for (const TSettingField<TRecord> &f : TSettingFields<TRecord>::Fields)
    if (f.Number == Member) return f.Range;
  throw std::logic_error("settings field without a table entry");
}

// Clamps every Range and RadioIndex field of S as the pages do; HistPair fields
// are left to the caller, who knows the page's other count.
template <typename TRecord>
TRecord ClampFields(TRecord S) {
  for (const TSettingField<TRecord> &f : TSettingFields<TRecord>::Fields) {
    if (f.Limit == TFieldLimit::Range)
      S.*f.Number = f.Range.Clamp(S.*f.Number);
    else if (f.Limit == TFieldLimit::RadioIndex)
      S.*f.Number = SettingRanges::RadioGroupIndex(S.*f.Number, f.Range.Max + 1);
  }
  return S;
}
