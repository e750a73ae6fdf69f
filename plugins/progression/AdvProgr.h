#pragma once

#include <QPointer>
#include <QVector>
#include <array>
#include <cstdint>

#include "CustomBetSystem.h"

class QWidget;
class TframeSettings;

// A set of roulette numbers: number n is bit (n mod 32) of word (n div 32).
struct TBetsMask {
  std::array<uint32_t, 2> Words{};

  bool Contains(int n) const { return n >= 0 && n <= 36 && (Words[n >> 5] >> (n & 31)) & 1u; }
  void Include(int n) { Words[n >> 5] |= 1u << (n & 31); }
  bool operator==(const TBetsMask &) const = default;
};

// A progression over a table of steps, each with its stake per forecast number. A
// miss moves to the next step and keeps the forecast; a hit, or a miss on the last
// step, ends the series: back to step 1 with a new forecast. The run-time frame
// counts at which step each series ended.
class TAdvProgr final : public TCustomBetSystem {
 public:
  TAdvProgr();
  ~TAdvProgr() override;

  void DrawSettings(bool RunTime) override;
  void FreeSettings(bool RunTime) override;
  void Start() override;
  TBets ProcessForecast(const TForecast &Forecast) override;
  TContinuedActions ProcessSpinResults(uint8_t OutN, double Win) override;
  void SaveSettingsToIni(TIniFile *AIni) override;
  void LoadSettingsFromIni(TIniFile *AIni) override;

  TframeSettings *PresetFrame() const;
  TframeSettings *RunTimeFrame() const;
  int32_t CurrentStep() const { return FCurrentStep; }
  int32_t MaxStep() const { return FMaxStep; }
  const QVector<double> &BetSizes() const { return FBetSizes; }
  const TBetsMask &CurBetsMask() const { return FCurBetsMask; }

  // Widths in the run-time frame, in pixels.
  static constexpr int RunTimeHitColWidth = 60;
  static constexpr int RunTimeGridWidth = 210;

 private:
  void AddHit(int ARow);

  // The frames are parented in the host's containers; should a container go first,
  // the pointers clear themselves instead of dangling.
  QPointer<TframeSettings> FPresetFrame;
  QPointer<TframeSettings> FRunTimeFrame;
  int32_t FMaxStep = 0;
  QVector<double> FBetSizes;
  int32_t FCurrentStep = 0;
  TBets FCurBets = EMPTY_BET;
  TBetsMask FCurBetsMask;
};
