/*
 * Clamps settings records through their field tables; the play record also reconciles its
 * interdependent history pair.
 */
#include "SettingsRecords.h"

#include <utility>

#include "SettingsFields.h"

using namespace SettingRanges;

TPlaySettings ClampPlaySettings(TPlaySettings S, int32_t CurReal) {
  S = ClampFields(S);
  const int32_t virt = HistSpinsVirtualFor(CurReal).Clamp(S.HistSpinsVirtual);
  const int32_t real = HistSpinsRealFor(virt).Clamp(S.HistSpinsReal);
  // The virtual count is clamped again against the final real count. For example, CurReal 10 with
  // virtual 5 and real 3 ends as 5 and 5.
  S.HistSpinsVirtual = HistSpinsVirtualFor(real).Clamp(virt);
  S.HistSpinsReal = real;
  return S;
}

TVisualSettings ClampVisualSettings(TVisualSettings S) { return ClampFields(S); }

TTestSettings ClampTestSettings(TTestSettings S) { return ClampFields(std::move(S)); }
