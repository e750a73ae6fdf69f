/*
 * Serves one page of the run's spins to a table view. Each data row maps through its row marks to
 * a spin, and its texts are read from the run only when the row is painted. The model adds
 * per-column brushes, fonts and alignment, and narrows change notices to the rows on screen.
 * TResultsHeader paints its own two heading rows from the model's CellText, with one merged cell
 * over the 37 stake columns.
 */
#include "ResultsModel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "Simulation.h"
#include "Strings.h"

namespace {
constexpr int FirstStakeCol = 1;
constexpr int LastStakeCol = 37;
constexpr int TotalBetsCol = 38;
constexpr int OutNCol = 39;
constexpr int SpinResultCol = 40;
constexpr int TotalResultCol = 41;
constexpr int StakeFontSize = 8;
}  // namespace

TResultsModel::TResultsModel(QObject *Parent)
    : QAbstractTableModel(Parent),
      FStakeBrush(QColor(0xFF, 0xCD, 0xCD)),
      FTotalBetsBrush(QColor(0xFF, 0x8D, 0x8D)),
      FResultBrush(QColor(0xCD, 0xFF, 0xCD)),
      FTotalResultBrush(QColor(0x8D, 0xFF, 0x8D)) {
  FStakeFont.setPointSize(StakeFontSize);
}

void TResultsModel::SetRun(const TSimulation *Run) {
  FRun = Run;
  // Every row of the page may now read another run, so all 1000 by 42 cells are declared changed.
  emit dataChanged(index(0, 0), index(ResultsRowsPerPage - 1, ResultsColCount - 1), {Qt::DisplayRole});
}

void TResultsModel::PublishChanges(int32_t First, int32_t Last) {
  // The pending range is taken even when none of it is on screen, so rows outside First to Last
  // are never reported later. Example: pending 5 to 900 with screen 0 to 40 reports rows 5 to 40.
  const TResultsGridRows::TRange range = FRows.TakeChanged();
  const int32_t first = std::max(range.First, First);
  const int32_t last = std::min(range.Last, Last);
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, ResultsColCount - 1), {Qt::DisplayRole});
}

int TResultsModel::rowCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : ResultsRowsPerPage;
}

int TResultsModel::columnCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : ResultsColCount;
}

QVariant TResultsModel::data(const QModelIndex &Index, int Role) const {
  const int col = Index.column();
  switch (Role) {
    case Qt::DisplayRole: {
      const int32_t spin = FRows.SpinAt(Index.row());
      if (spin < 0 || !FRun) return {};
      return ResultsCellText(*FRun, spin, col);
    }
    case Qt::BackgroundRole:
      if (col >= FirstStakeCol && col <= LastStakeCol) return FStakeBrush;
      if (col == TotalBetsCol) return FTotalBetsBrush;
      if (col == SpinResultCol) return FResultBrush;
      if (col == TotalResultCol) return FTotalResultBrush;
      return {};
    case Qt::FontRole:
      if (col >= FirstStakeCol && col <= LastStakeCol) return FStakeFont;
      return {};
    case Qt::TextAlignmentRole:
      // Numbers line up: stakes, spin numbers and outcomes centred, sums right.
      if (col == TotalBetsCol || col == SpinResultCol || col == TotalResultCol)
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TResultsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole) return {};
  // Rows are numbered as grid rows: data row 0 shows 2.
  if (Orientation == Qt::Vertical) return Section + ResultsFirstDataRow;
  // The text is that of heading row 1, so stake columns give their numbers 0 to 36 and the other
  // columns their full headings.
  return CellText(Section, 1);
}

Qt::ItemFlags TResultsModel::flags(const QModelIndex &Index) const {
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString TResultsModel::CellText(int32_t Col, int32_t Row) const {
  // Rows 0 and 1 are the headings; any other row is a data row shifted by ResultsFirstDataRow and
  // read through data's display role.
  if (Row == 0 || Row == 1) {
    if (Col >= FirstStakeCol && Col <= LastStakeCol)
      return Row == 0 ? untStrings::rsColBetsPlaced : QString::number(Col - FirstStakeCol);
    switch (Col) {
      case 0:
        return untStrings::rsColSpinNo;
      case TotalBetsCol:
        return untStrings::rsColTotalBets;
      case OutNCol:
        return untStrings::rsColOutN;
      case SpinResultCol:
        return untStrings::rsColSpinResult;
      case TotalResultCol:
        return untStrings::rsColTotalResult;
      default:
        return {};
    }
  }
  return data(index(Row - ResultsFirstDataRow, Col)).toString();
}

// --- Heading.

TResultsHeader::TResultsHeader(QWidget *Parent) : QHeaderView(Qt::Horizontal, Parent) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

QSize TResultsHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(2 * RowHeight);
  return size;
}

void TResultsHeader::PaintCell(QPainter &Painter, const QRect &Rect, const QString &Text) const {
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = Rect;
  option.text = Text;
  option.textAlignment = Qt::AlignCenter;
  option.position = QStyleOptionHeader::Middle;
  option.state |= QStyle::State_Enabled;
  // The frame from the style, the text in the painter's bold font.
  option.text.clear();
  // Save and restore keep any pen or font the style sets away from the text drawn below.
  Painter.save();
  style()->drawControl(QStyle::CE_Header, &option, &Painter, this);
  Painter.restore();
  Painter.setPen(palette().color(QPalette::ButtonText));
  // A heading over both rows may take two lines when its column is narrow.
  const int flags = Rect.height() > RowHeight ? Qt::TextWordWrap : Qt::TextSingleLine;
  // One pixel in from each side keeps the text off the frame lines.
  Painter.drawText(Rect.adjusted(1, 0, -1, 0), Qt::AlignCenter | flags, Text);
}

void TResultsHeader::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  // Headings are bold in the grid's own font.
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  const auto *grid = qobject_cast<const TResultsModel *>(model());
  if (!grid) return;
  const int h = viewport()->height();
  // A header shorter than two rows splits its height: 30 pixels give a top row of 15.
  const int top = std::min(RowHeight, h / 2);
  // visualIndexAt gives -1 where no section lies, so the first index is clamped to 0, and a
  // viewport wider than all sections draws up to the last one.
  const int first = std::max(0, visualIndexAt(0));
  int last = visualIndexAt(viewport()->width() - 1);
  if (last < 0) last = count() - 1;
  // The merged cell is painted once per event, at the first visible stake column.
  bool mergedDone = false;
  for (int visual = first; visual <= last; ++visual) {
    const int col = logicalIndex(visual);
    if (isSectionHidden(col)) continue;
    const int x = sectionViewportPosition(col);
    const int w = sectionSize(col);
    if (col >= FirstStakeCol && col <= LastStakeCol) {
      if (!mergedDone) {
        // One cell over the stake columns, however far they are scrolled.
        const int left = sectionViewportPosition(FirstStakeCol);
        const int right = sectionViewportPosition(LastStakeCol) + sectionSize(LastStakeCol);
        // Its rectangle may reach beyond the viewport; only the part inside is drawn.
        PaintCell(painter, QRect(left, 0, right - left, top), grid->CellText(col, 0));
        mergedDone = true;
      }
      PaintCell(painter, QRect(x, top, w, h - top), grid->CellText(col, 1));
    } else {
      // Columns outside the stakes fill the full height, which lets their long headings wrap.
      PaintCell(painter, QRect(x, 0, w, h), grid->CellText(col, 0));
    }
  }
}
