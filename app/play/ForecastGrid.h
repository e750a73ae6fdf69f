#pragma once

// The forecast grid: a table view over the engine's plain grid model
// (TForecastGridModel), cells drawn by the program's HTML delegate. The model's
// first row, when it is a fixed row, is drawn as the heading and stays in view
// while the grid scrolls; a row of height 0 is hidden; column widths come from the
// model, and a width the user drags is written back to it, as are the current row
// and the control's width. The model reports every single change; the grid
// gathers them into one reset when the event loop next runs (or at Refresh).

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <cstdint>
#include <memory>

#include "GridLook.h"
#include "GridLooks.h"

class TForecastGridModel;

// The plain model as an item model: the rows below the heading, as they stood at
// the last reset.
class TForecastGridItemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TForecastGridItemModel(QObject *Parent = nullptr);

  void SetGrid(const TForecastGridModel *Grid);
  // Takes the grid's shape anew and tells the views so: one reset.
  void Reset();
  // Rows of the grid above the first item row (0 or 1: the heading).
  int32_t HeadingRows() const { return FHeadingRows; }

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;

 private:
  QVariant FontFor(int32_t Size) const;

  const TForecastGridModel *FGrid = nullptr;
  int32_t FHeadingRows = 0;
  int32_t FRows = 0;
  int32_t FCols = 0;
  mutable QHash<int32_t, QFont> FFonts;
};

// The heading: the grid's fixed row, drawn in the look's colours.
class TForecastGridHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TForecastGridHeader(QWidget *Parent = nullptr);
  void SetLook(const TGridLookColors *Look) { FLook = Look; }
  void SetHeight(int Height);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter *Painter, const QRect &Rect, int LogicalIndex) const override;

 private:
  const TGridLookColors *FLook;
  int FHeight = 20;
};

class TForecastGrid : public QTableView {
  Q_OBJECT
 public:
  // Shows a model of its own until SetGridModel gives it another.
  explicit TForecastGrid(QWidget *Parent = nullptr);
  ~TForecastGrid() override;

  // Shows Grid (not owned), or the grid's own model for none. The grid takes the
  // model's change handler; a grid freed before its model leaves a handler that
  // does nothing.
  void SetGridModel(TForecastGridModel *Grid);
  TForecastGridModel *GridModel() const { return FGrid; }
  TForecastGridItemModel *ItemModel() const { return FItems; }

  // Takes the model's changes now: one reset, then the sizes, the hidden rows,
  // the current row and the scroll position.
  void Refresh();
  // Resets so far (for checks).
  int32_t ResetCount() const { return FResetCount; }

  TGridLook Look() const { return FLook; }
  void SetLook(TGridLook Value);
  // The look of a style index; outside 0..8 the default look.
  void SetLookIndex(int32_t Index) { SetLook(GridLookFromIndex(Index)); }
  // Lines between the ordinary cells of one row (lines between rows always show).
  void SetVerticalLines(bool Value);
  bool VerticalLines() const { return FVerticalLines; }
  // The heading's font; the cells use the grid's font.
  void SetFixedFont(const QFont &Font);
  QFont FixedFont() const;
  // The grid's font at point size Size (the grid's own size for 0 or less).
  const QFont &CellFont(int32_t Size) const;

 protected:
  void resizeEvent(QResizeEvent *Event) override;
  void changeEvent(QEvent *Event) override;
  // Cells, then the lines between rows (and columns) in one pass.
  void paintEvent(QPaintEvent *Event) override;
  void currentChanged(const QModelIndex &Current, const QModelIndex &Previous) override;

 private:
  void ModelChanged();
  void PendingRefresh();
  void ColumnResized(int Col, int OldSize, int NewSize);
  void ApplyLook();
  // Runs a write of the grid's own into the model without a refresh.
  template <typename F>
  void WriteBack(F Write);

  std::unique_ptr<TForecastGridModel> FOwnGrid;
  TForecastGridModel *FGrid = nullptr;
  TForecastGridItemModel *FItems;
  TForecastGridHeader *FHeader;
  TGridLook FLook = glVista;
  bool FVerticalLines = false;
  bool FRefreshPending = false;
  bool FApplying = false;
  bool FWriting = false;
  int32_t FResetCount = 0;
  mutable QHash<int32_t, QFont> FCellFonts;
};
