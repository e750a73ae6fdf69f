#pragma once

#include <QString>
#include <cstdint>

#include "RovcoreExport.h"

// The host's look, handed to bet systems so their frames match the host's windows.
// Only plain data: a plug-in turns it into a style sheet and palette of its own widgets.
struct ROVCORE_EXPORT TSkin {
  QString StyleSheet;
  // Colours as 0xAARRGGBB.
  uint32_t Window = 0xFFF0F0F0;
  uint32_t WindowText = 0xFF000000;
  uint32_t Base = 0xFFFFFFFF;
  uint32_t Text = 0xFF000000;
  uint32_t Button = 0xFFE8E8E8;
  uint32_t ButtonText = 0xFF000000;
  uint32_t Highlight = 0xFF3875D7;
  uint32_t HighlightedText = 0xFFFFFFFF;
};
