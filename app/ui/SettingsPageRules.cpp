#include "SettingsPageRules.h"

#include "NumberFormat.h"
#include "SettingsFields.h"

QString ProtectionText(int32_t Position) {
  const int32_t steps = FieldRange(&TPlaySettings::Protection).Max;
  // Integer rounding of (steps - p) * 100 / steps; no position falls on a half.
  const int64_t scaled = int64_t(steps - Position) * 100;
  const int64_t rounded = scaled >= 0 ? (scaled + steps / 2) / steps : -((-scaled + steps / 2) / steps);
  return Rovcore::Format(untStrings::rsProtectionPercent, {rounded});
}
