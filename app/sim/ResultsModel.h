#pragma once

// The results grid: a table model over one page of the run's spins and the
// two-row heading (rows 0 and 1 of the grid, with their merged cells), shown by
// a QTableView with the program's HTML delegate.

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QHeaderView>

#include "ResultsGrid.h"

class TSimulation;

// Data rows 0 to 999 are grid rows 2 to 1001. A row shows a spin only while
// the marks say it was drawn there; its texts come from the run's arrays.
class TResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TResultsModel(QObject *Parent = nullptr);

  // The run whose arrays the drawn rows read; null shows every row empty.
  void SetRun(const TSimulation *Run);
  const TSimulation *Run() const { return FRun; }
  TResultsGridRows &Rows() { return FRows; }
  const TResultsGridRows &Rows() const { return FRows; }
  // Tells the view about the rows set or cleared since the last call that lie
  // within data rows First to Last (those on screen); the view reads the others
  // when they scroll into sight. A repaint costs a whole screen of cells, so rows
  // out of sight must not trigger one.
  void PublishChanges(int32_t First = 0, int32_t Last = ResultsRowsPerPage - 1);

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;

  // The text of grid cell (Col, Row), headings included: what the grid shows.
  QString CellText(int32_t Col, int32_t Row) const;

 private:
  const TSimulation *FRun = nullptr;
  TResultsGridRows FRows;
  QBrush FStakeBrush, FTotalBetsBrush, FResultBrush, FTotalResultBrush;
  QFont FStakeFont;
};

// The grid's heading rows: "Spin #", "Total Bets", "Out N", "Spin Result" and
// "Total Result" over both rows; "Bets placed to each cell on roulette table"
// over columns 1 to 37 in the first row and the numbers 0 to 36 below it.
class TResultsHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TResultsHeader(QWidget *Parent = nullptr);
  // Each of the two heading rows is this high.
  static constexpr int RowHeight = 22;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *Event) override;

 private:
  void PaintCell(QPainter &Painter, const QRect &Rect, const QString &Text) const;
};
