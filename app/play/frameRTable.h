#pragma once

// The roulette table: 37 clickable number cells in one of four arrangements
// (the three-row table lying or standing, a square of six by six, the wheel). It
// is the number pad of the history picker and the preview on the settings page.

#include <QFrame>
#include <array>
#include <cstdint>
#include <functional>

#include "RTableGeometry.h"

class TNumber;

using TNumberSelectEvent = std::function<void(int32_t N)>;

class TframeRTable : public QFrame {
  Q_OBJECT
 public:
  // Laid out horizontally with cells of 20 x 20 and no margins.
  explicit TframeRTable(QWidget *Parent = nullptr);
  ~TframeRTable() override;

  // Each writer lays the table out again only when the value changes.
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection Value);
  int32_t CellWidth() const { return FCellWidth; }
  void SetCellWidth(int32_t Value);
  int32_t CellHeight() const { return FCellHeight; }
  void SetCellHeight(int32_t Value);
  int32_t CellMargins() const { return FCellMargins; }
  void SetCellMargins(int32_t Value);

  // Size of the laid-out table; the frame has this size.
  int32_t RectWidth() const { return FRectWidth; }
  int32_t RectHeight() const { return FRectHeight; }

  // The cell that shows number N (0..36).
  TNumber *Number(int32_t N) const { return FNumbers.at(size_t(N)); }
  // Layouts run so far (for checks).
  int32_t LayoutCount() const { return FLayoutCount; }

  QSize sizeHint() const override { return {FRectWidth, FRectHeight}; }

  // Called with the number of a clicked cell; none while the table is disabled.
  TNumberSelectEvent OnNumberSelect;

 private:
  void NumberClick(const TNumber *Cell);
  void ArrangeNumbers();

  TDirection FDirection = dirUnkn;
  std::array<TNumber *, RouletteNumbers> FNumbers{};
  int32_t FCellWidth = 0;
  int32_t FCellHeight = 0;
  int32_t FCellMargins = 0;
  int32_t FRectWidth = 0;
  int32_t FRectHeight = 0;
  int32_t FLayoutCount = 0;
};
