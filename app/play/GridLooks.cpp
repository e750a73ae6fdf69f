#include "GridLooks.h"

#include <array>

namespace {

QColor Rgb(unsigned Value) { return QColor::fromRgb(QRgb(Value)); }

TGridLookColors Look(unsigned FixedTop, unsigned FixedBottom, unsigned FixedText, unsigned FixedLine,
                     unsigned Cell, unsigned Band, unsigned Line, unsigned Selection, unsigned SelectionText,
                     bool Banding) {
  TGridLookColors look;
  look.FixedTop = Rgb(FixedTop);
  look.FixedBottom = Rgb(FixedBottom);
  look.FixedText = Rgb(FixedText);
  look.FixedLine = Rgb(FixedLine);
  look.Cell = Rgb(Cell);
  look.Band = Rgb(Band);
  look.Text = Rgb(0x000000);
  look.Line = Rgb(Line);
  look.Selection = Rgb(Selection);
  look.SelectionText = Rgb(SelectionText);
  look.Banding = Banding;
  return look;
}

const std::array<TGridLookColors, GridLookCount> &Looks() {
  static const std::array<TGridLookColors, GridLookCount> looks = {
      // glStandard: flat grey heading, plain white cells.
      Look(0xF0F0F0, 0xF0F0F0, 0x000000, 0xA0A0A0, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x000080, 0xFFFFFF, false),
      // glSoft: pale blue-grey heading, softly banded rows.
      Look(0xF4F7FA, 0xE3E9F0, 0x303848, 0xC8D0DA, 0xFFFFFF, 0xF5F8FB, 0xE0E6EE, 0xC9DDF2, 0x000000, true),
      // glClassic: the old three-dimensional grey.
      Look(0xD4D0C8, 0xD4D0C8, 0x000000, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xA0A0A0, 0x0A246A, 0xFFFFFF, false),
      // glTMS: white to blue heading, banded rows, orange selection.
      Look(0xFFFFFF, 0xC8D8F0, 0x102050, 0x8CA8D0, 0xFFFFFF, 0xEEF3FB, 0xD0DCEE, 0xFFD080, 0x000000, true),
      // glXP: light heading over a warm line, blue selection.
      Look(0xFCFCFA, 0xE2E1DA, 0x000000, 0xC5C2B2, 0xFFFFFF, 0xFFFFFF, 0xE6E4DC, 0x316AC5, 0xFFFFFF, false),
      // glListView: a list view's flat heading and bright selection.
      Look(0xFFFFFF, 0xF2F2F2, 0x4C607A, 0xE5E5E5, 0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0x3399FF, 0xFFFFFF, false),
      // glVista: white to steel heading, pale blue selection.
      Look(0xFFFFFF, 0xE3E8EE, 0x1E395B, 0xD5D5D5, 0xFFFFFF, 0xFFFFFF, 0xE8E8E8, 0xCCE8FF, 0x000000, false),
      // glWin7: barely shaded heading, light blue selection.
      Look(0xFFFFFF, 0xF1F2F4, 0x000000, 0xDDE1E6, 0xFFFFFF, 0xFFFFFF, 0xEDEDED, 0xDCEBFC, 0x000000, false),
      // glOffice2007: blue heading, blue bands, amber selection.
      Look(0xE4EEFB, 0xC4D8F1, 0x15428B, 0x9EB6CE, 0xFFFFFF, 0xF0F6FD, 0xD5E2F2, 0xFFE38F, 0x000000, true),
  };
  return looks;
}

}  // namespace

const TGridLookColors &GridLookColors(TGridLook Look) { return Looks()[size_t(GridLookFromIndex(Look))]; }
