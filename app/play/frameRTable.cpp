/*
 * Holds the 37 number cells, created once, and lays them out from a direction, a cell size and
 * margins. A click on a cell is passed to OnNumberSelect with the cell's number. Each setter calls
 * ArrangeNumbers only on a change. ArrangeNumbers sizes every cell, asks ArrangeGeometry for the
 * positions and the table's rectangle, and resizes the frame to that rectangle.
 */
#include "frameRTable.h"

#include "Number.h"

namespace {
// The frame's size before its first layout replaces it.
constexpr int StoredWidth = 138;
constexpr int StoredHeight = 135;
constexpr int32_t DefaultCellSize = 20;
}  // namespace

TframeRTable::TframeRTable(QWidget *Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("frameRTable"));
  setAutoFillBackground(true);
  resize(StoredWidth, StoredHeight);
  for (int32_t i = 0; i < RouletteNumbers; ++i) {
    auto *cell = new TNumber(this);
    cell->SetN(i);
    cell->setCursor(Qt::PointingHandCursor);
    connect(cell, &TNumber::Click, this, [this, cell] { NumberClick(cell); });
    FNumbers[size_t(i)] = cell;
  }
  FCellWidth = DefaultCellSize;
  FCellHeight = DefaultCellSize;
  FCellMargins = 0;
  // FDirection starts as dirUnkn, so this differs and runs the first layout, with the 20 x 20
  // cells set just above.
  SetDirection(dirHorizontal);
}

TframeRTable::~TframeRTable() = default;

void TframeRTable::SetDirection(TDirection Value) {
  if (Value == FDirection) return;
  FDirection = Value;
  ArrangeNumbers();
}

void TframeRTable::SetCellWidth(int32_t Value) {
  if (Value == FCellWidth) return;
  FCellWidth = Value;
  ArrangeNumbers();
}

void TframeRTable::SetCellHeight(int32_t Value) {
  if (Value == FCellHeight) return;
  FCellHeight = Value;
  ArrangeNumbers();
}

void TframeRTable::SetCellMargins(int32_t Value) {
  if (Value == FCellMargins) return;
  FCellMargins = Value;
  ArrangeNumbers();
}

void TframeRTable::NumberClick(const TNumber *Cell) {
  if (OnNumberSelect) OnNumberSelect(Cell->N());
}

void TframeRTable::ArrangeNumbers() {
  // Counted on every call, including those whose geometry does not move the cells.
  ++FLayoutCount;
  for (TNumber *cell : FNumbers) cell->SetCellSize(FCellWidth, FCellHeight);
  const TRTableGeometry geometry = ArrangeGeometry(FDirection, FCellWidth, FCellHeight, FCellMargins);
  // Without Moves, the cells and the stored rectangle stay as they were, and the frame is still
  // resized to that rectangle.
  if (geometry.Moves) {
    for (int32_t i = 0; i < RouletteNumbers; ++i) FNumbers[size_t(i)]->move(geometry.Pos[size_t(i)]);
    FRectWidth = geometry.Rect.width();
    FRectHeight = geometry.Rect.height();
  }
  resize(FRectWidth, FRectHeight);
  // Lets the parent's layout take in the new sizeHint.
  updateGeometry();
}
