#pragma once

// The colours of the nine forecast-grid looks, all in one place. They are our own
// presets in the spirit of the look names: plain, soft, classic, blue, XP, list
// view, Vista (the default), Windows 7 and Office 2007.

#include <QColor>

#include "GridLook.h"

struct TGridLookColors {
  // The fixed row: a vertical gradient from top to bottom, its text and lines.
  QColor FixedTop;
  QColor FixedBottom;
  QColor FixedText;
  QColor FixedLine;
  // Ordinary cells: background, every second row when banded, text and lines.
  QColor Cell;
  QColor Band;
  QColor Text;
  QColor Line;
  QColor Selection;
  QColor SelectionText;
  bool Banding = false;
};

const TGridLookColors &GridLookColors(TGridLook Look);
