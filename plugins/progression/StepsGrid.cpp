/*
 * Shows a three-column steps table through a model that the grid owns. The frame addresses cells
 * by grid row: row 0 is the heading row, drawn as the horizontal header, and grid row r is view
 * row r - 1. The model keeps every row it ever held and exposes only the first FRowCount of them,
 * so shrinking and regrowing the table brings old texts back. Edits reach the frame through the
 * OnCanEditCell and OnEditCellDone handlers. Tab out of an open editor moves focus to the next
 * control rather than to the next cell.
 */
#include "StepsGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// The stake being typed stands where the stakes are shown: at the right.
class TRightAlignedDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option,
                        const QModelIndex &Index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    // Any other kind of editor is returned unchanged.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return editor;
  }
};

}  // namespace

// Holds every row ever shown; the row count only decides how many of them the view sees.
class TStepsGrid::TModel : public QAbstractTableModel {
 public:
  explicit TModel(TStepsGrid *Grid) : QAbstractTableModel(Grid), FGrid(Grid), FRows(1), FRowCount(1) {}

  int GridRowCount() const { return FRowCount; }

  void SetGridRowCount(int Value) {
    if (Value < 1) Value = 1;  // the heading row always stays
    if (Value == FRowCount) return;
    // FRows only ever grows, so rows hidden by a smaller count keep their texts.
    if (Value > FRows.size()) FRows.resize(Value);
    if (Value > FRowCount) {
      // View rows are grid rows minus one. Growing from 3 to 5 grid rows inserts view rows 2..3;
      // shrinking from 5 to 2 removes view rows 1..3.
      beginInsertRows(QModelIndex(), FRowCount - 1, Value - 2);
      FRowCount = Value;
      endInsertRows();
    } else {
      beginRemoveRows(QModelIndex(), Value - 1, FRowCount - 2);
      FRowCount = Value;
      endRemoveRows();
    }
  }

  QString Cell(int ACol, int ARow) const {
    // The bound is FRowCount, not FRows.size(). A hidden row therefore reads as empty, and SetCell
    // drops any write to it.
    if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= FRowCount) return QString();
    return FRows[ARow][ACol];
  }

  void SetCell(int ACol, int ARow, const QString &Text) {
    if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= FRowCount) return;
    FRows[ARow][ACol] = Text;
    // Row 0 lives in the header, so its change is announced as header data; any other row maps to
    // view row ARow - 1.
    if (ARow == 0) {
      emit headerDataChanged(Qt::Horizontal, ACol, ACol);
    } else {
      const QModelIndex i = index(ARow - 1, ACol);
      emit dataChanged(i, i);
    }
  }

  void SetFixedBrush(const QBrush &Brush) {
    FFixedBrush = Brush;
    // Repaints column 0 of every visible row. When only the heading row exists there is nothing to
    // repaint.
    if (FRowCount > 1) emit dataChanged(index(0, 0), index(FRowCount - 2, 0), {Qt::BackgroundRole});
  }

  int rowCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : FRowCount - 1; }
  int columnCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : ColCount; }

  QVariant data(const QModelIndex &Index, int Role) const override {
    if (!Index.isValid()) return {};
    switch (Role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Cell(Index.column(), Index.row() + 1);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      case Qt::BackgroundRole:
        // A default QBrush has style NoBrush, so until SetFixedBrush is called column 0 keeps the
        // view's normal background.
        if (Index.column() == 0 && FFixedBrush.style() != Qt::NoBrush) return FFixedBrush;
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole) return Cell(Section, 0);
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  }

  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    if (!Index.isValid()) return Qt::NoItemFlags;
    // Column 0 is fixed like the heading row: never selected or edited.
    if (Index.column() == 0) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    bool canEdit = true;
    // The handler receives the grid row (view row + 1) and may clear canEdit. Without a handler,
    // every non-fixed cell is editable.
    if (FGrid->OnCanEditCell) FGrid->OnCanEditCell(Index.row() + 1, Index.column(), canEdit);
    if (canEdit) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override {
    if (!Index.isValid() || Role != Qt::EditRole) return false;
    const int row = Index.row() + 1;
    const int col = Index.column();
    // The text is stored first, so OnEditCellDone reads the new text from the grid and may rewrite
    // it.
    SetCell(col, row, Value.toString());
    if (FGrid->OnEditCellDone) FGrid->OnEditCellDone(col, row);
    return true;
  }

 private:
  TStepsGrid *FGrid;
  QVector<std::array<QString, ColCount>> FRows;
  int FRowCount;
  QBrush FFixedBrush;
};

// The model and the delegate both take the grid as their parent and are destroyed with it.
TStepsGrid::TStepsGrid(QWidget *Parent) : QTableView(Parent), FModel(new TModel(this)) {
  setModel(FModel);
  setItemDelegate(new TRightAlignedDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setFixedHeight(22);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrap(false);
  // Tab goes on to the next control, as from every other control; the arrow keys
  // move from cell to cell. Walking the cells by Tab would take two presses per step.
  setTabKeyNavigation(false);
}

void TStepsGrid::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) {
  // Only Tab and Backtab produce these two hints. Every other hint, such as submit or revert,
  // keeps the standard handling.
  const bool forward = Hint == QAbstractItemDelegate::EditNextItem;
  if (!forward && Hint != QAbstractItemDelegate::EditPreviousItem) {
    QTableView::closeEditor(Editor, Hint);
    return;
  }
  // The typed text has been handed over already; the focus comes back to the grid
  // and leaves it from there.
  QTableView::closeEditor(Editor, QAbstractItemDelegate::NoHint);
  focusNextPrevChild(forward);
}

// These forward to the model and use grid addressing, with the heading row counted as row 0.
int TStepsGrid::RowCount() const { return FModel->GridRowCount(); }
void TStepsGrid::SetRowCount(int Value) { FModel->SetGridRowCount(Value); }
QString TStepsGrid::Cells(int ACol, int ARow) const { return FModel->Cell(ACol, ARow); }
void TStepsGrid::SetCells(int ACol, int ARow, const QString &Text) { FModel->SetCell(ACol, ARow, Text); }
void TStepsGrid::SetFixedColumnBrush(const QBrush &Brush) { FModel->SetFixedBrush(Brush); }
