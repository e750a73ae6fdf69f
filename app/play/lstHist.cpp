/*
 * Keeps the spin lines as HTML strings in a QStringList model and shows them in a QListView
 * through the program's HTML delegate. Every change goes through the model's begin/end calls, so
 * the view keeps its selection and current line on the same lines as rows come and go. Each method
 * that takes a row turns it into a model index and does nothing when the row is out of range. A
 * right click only gives focus and leaves the selection unchanged.
 */
#include "lstHist.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

#include "HtmlRender.h"

int THistLinesModel::rowCount(const QModelIndex &Parent) const {
  // A flat list: only the invisible root has rows, so any valid parent reports none.
  return Parent.isValid() ? 0 : int(FLines.size());
}

QVariant THistLinesModel::data(const QModelIndex &Index, int Role) const {
  // The check rejects out-of-range rows and indexes from other models; every role but display gets
  // an empty QVariant, so the delegate sees only the HTML text.
  if (Role != Qt::DisplayRole || !checkIndex(Index, CheckIndexOption::IndexIsValid)) return {};
  return FLines.at(Index.row());
}

void THistLinesModel::Insert(int32_t Index, const QString &Html) {
  // Announcing the row first lets the view shift the selected and current rows at or below Index
  // down by one.
  beginInsertRows(QModelIndex(), Index, Index);
  FLines.insert(Index, Html);
  endInsertRows();
}

void THistLinesModel::Clear() {
  beginResetModel();
  FLines.clear();
  endResetModel();
}

TlstHist::TlstHist(QWidget *Parent) : QListView(Parent), FModel(new THistLinesModel(this)) {
  setObjectName(QStringLiteral("lstHist"));
  setModel(FModel);
  setItemDelegate(new THtmlDelegate(this));
  setUniformItemSizes(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TlstHist::AddLine(const QString &Html) { FModel->Insert(Count(), Html); }

void TlstHist::InsertLine(int32_t Index, const QString &Html) {
  // Out-of-range indexes are clamped, not refused: with 3 lines, Index 7 appends at 3 and Index -2
  // inserts at the top.
  FModel->Insert(std::clamp(Index, 0, Count()), Html);
}

void TlstHist::Clear() { FModel->Clear(); }

int32_t TlstHist::ItemIndex() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TlstHist::SetCurrentLine(int32_t Index) {
  const QModelIndex index = FModel->index(Index, 0);
  if (!index.isValid()) return;
  // NoUpdate moves only the current index, leaving the selection as it is.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

void TlstHist::SelectOnly(int32_t Index) {
  const QModelIndex index = FModel->index(Index, 0);
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

int32_t TlstHist::RowHeight() const {
  // With uniform item sizes, row 0's hint stands for every row; an empty list asks the delegate
  // with an invalid index and the view's own option.
  if (Count() > 0) return sizeHintForRow(0);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return itemDelegate()->sizeHint(option, QModelIndex()).height();
}

bool TlstHist::Selected(int32_t Index) const {
  const QModelIndex index = FModel->index(Index, 0);
  return index.isValid() && selectionModel()->isSelected(index);
}

void TlstHist::SetSelected(int32_t Index, bool Value) {
  const QModelIndex index = FModel->index(Index, 0);
  if (!index.isValid()) return;
  selectionModel()->select(index, Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TlstHist::mousePressEvent(QMouseEvent *Event) {
  // Not passed on to QListView, so the press neither moves the current line nor changes the
  // selection.
  if (Event->button() == Qt::RightButton) {
    setFocus(Qt::MouseFocusReason);
    Event->accept();
    return;
  }
  QListView::mousePressEvent(Event);
}

void TlstHist::mouseReleaseEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::RightButton) {
    Event->accept();
    return;
  }
  QListView::mouseReleaseEvent(Event);
}
