#include "SettingsRecords.h"

using namespace SettingRanges;

TPlaySettings ClampPlaySettings(TPlaySettings S, int32_t CurReal) {
  S.TablesCnt = TablesCnt.Clamp(S.TablesCnt);
  const int32_t virt = HistSpinsVirtualFor(CurReal).Clamp(S.HistSpinsVirtual);
  const int32_t real = HistSpinsRealFor(virt).Clamp(S.HistSpinsReal);
  S.HistSpinsVirtual = HistSpinsVirtualFor(real).Clamp(virt);
  S.HistSpinsReal = real;
  S.Protection = Protection.Clamp(S.Protection);
  S.ForecastTablesCnt = ForecastTablesCnt.Clamp(S.ForecastTablesCnt);
  S.ForecastCellsCnt = ForecastCellsCnt.Clamp(S.ForecastCellsCnt);
  S.Sorting = RadioGroupIndex(S.Sorting, Sorting.Max + 1);
  return S;
}

TVisualSettings ClampVisualSettings(TVisualSettings S) {
  S.HPDirection = RadioGroupIndex(S.HPDirection, HPDirection.Max + 1);
  S.HPCellWidth = HPCellWidth.Clamp(S.HPCellWidth);
  S.HPCellHeight = HPCellHeight.Clamp(S.HPCellHeight);
  S.HPCellMargins = HPCellMargins.Clamp(S.HPCellMargins);
  S.FTStyle = FTStyle.Clamp(S.FTStyle);
  S.FTForecastFontSize = FTForecastFontSize.Clamp(S.FTForecastFontSize);
  S.FTRowHeight = FTRowHeight.Clamp(S.FTRowHeight);
  return S;
}

TTestSettings ClampTestSettings(TTestSettings S) {
  S.SeriesLength = SeriesLength.Clamp(S.SeriesLength);
  return S;
}
