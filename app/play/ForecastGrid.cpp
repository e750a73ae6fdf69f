/*
 * Shows a TForecastGridModel in a table view. When the grid has fixed rows, its first row becomes
 * the horizontal heading, so each view row is a grid row minus HeadingRows. User changes (column
 * widths, the current row, the control width) go back to the grid model inside WriteBack, whose
 * flag keeps the model's change notice from echoing. Other notices coalesce into one queued
 * Refresh, which re-reads counts, sizes, hidden rows, the heading and the current row. The
 * delegate and heading paint HTML cells in the current look's colours, and paintEvent draws the
 * grid lines.
 */
#include "ForecastGrid.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "ForecastGridModel.h"
#include "GridKeys.h"
#include "HtmlRender.h"
#include "TableFinderRules.h"

namespace {

// Blank pixels between a cell's border and its text.
constexpr int HeadingTextMargin = 2;
constexpr int CellTextMargin = 2;

// Draws a cell in the look's colours through the shared HTML renderer: every
// text centred vertically, and horizontally unless its paragraph says otherwise.
// The grid draws the lines between cells itself, in one pass.
class TForecastCellDelegate : public THtmlDelegate {
 public:
  explicit TForecastCellDelegate(TForecastGrid *Grid) : THtmlDelegate(Grid), FGrid(Grid) {}

  // The background is painted first: the selection colour, the band colour on odd rows when the
  // look bands, else the cell colour; an empty text leaves only that background.
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    const TGridLookColors &look = GridLookColors(FGrid->Look());
    const bool selected = Option.state & QStyle::State_Selected;
    Painter->fillRect(Option.rect, selected ? look.Selection
                                            : (look.Banding && Index.row() % 2 == 1 ? look.Band : look.Cell));
    const TForecastGridModel *grid = FGrid->GridModel();
    // The view's row plus HeadingRows addresses the grid model: with a heading, view row 0 is grid
    // row 1.
    const int32_t row = Index.row() + FGrid->ItemModel()->HeadingRows();
    const QString html = grid->CellHtml(Index.column(), row);
    if (html.isEmpty()) return;
    // CellFont gives the grid's own font for a size of 0 or less, else a cached copy at that point
    // size.
    const QFont &font = FGrid->CellFont(grid->CellFontSize(Index.column(), row));
    const QRectF rect = QRectF(Option.rect).adjusted(CellTextMargin, 0, -CellTextMargin, 0);
    // Clipping costs more than the text itself; only a text larger than its cell needs it.
    const QSizeF size = HtmlCellSize(html, font);
    // The text is measured against the cell less its side margins, but clipping is to the whole
    // cell.
    const bool clip = size.width() > rect.width() || size.height() > rect.height();
    if (clip) {
      // Saved and restored around the clip so that it does not carry over to the next cell
      // painted.
      Painter->save();
      Painter->setClipRect(Option.rect);
    }
    PaintHtmlCell(*Painter, rect, html, font, Qt::AlignHCenter, Qt::AlignVCenter,
                  selected ? look.SelectionText : look.Text, selected);
    if (clip) Painter->restore();
  }

 private:
  TForecastGrid *FGrid;
};

}  // namespace

// --- The item model.

TForecastGridItemModel::TForecastGridItemModel(QObject *Parent) : QAbstractTableModel(Parent) {}

void TForecastGridItemModel::SetGrid(const TForecastGridModel *Grid) {
  FGrid = Grid;
  Reset();
}

void TForecastGridItemModel::Reset() {
  beginResetModel();
  if (FGrid) {
    // At most one heading row, however many fixed rows the grid has: FixedRows 2 with RowCount 10
    // gives HeadingRows 1 and FRows 9; the max keeps a grid with fixed rows but no rows at 0.
    FHeadingRows = FGrid->FixedRows() > 0 ? 1 : 0;
    FRows = std::max(0, FGrid->RowCount() - FHeadingRows);
    FCols = FGrid->ColCount();
  } else {
    FHeadingRows = FRows = FCols = 0;
  }
  endResetModel();
}

int TForecastGridItemModel::rowCount(const QModelIndex &Parent) const { return Parent.isValid() ? 0 : FRows; }

int TForecastGridItemModel::columnCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : FCols;
}

// Fonts are cached per size; a size of 0 or less gives no font, so the view's own font applies.
QVariant TForecastGridItemModel::FontFor(int32_t Size) const {
  if (Size <= 0) return {};
  auto it = FFonts.find(Size);
  if (it == FFonts.end()) {
    QFont font;
    font.setPointSize(Size);
    // Only the size is the cell's own; the rest comes from the grid's font.
    font.setResolveMask(QFont::SizeResolved);
    it = FFonts.insert(Size, font);
  }
  return *it;
}

QVariant TForecastGridItemModel::data(const QModelIndex &Index, int Role) const {
  if (!FGrid || !Index.isValid()) return {};
  const int32_t col = Index.column();
  const int32_t row = Index.row() + FHeadingRows;
  switch (Role) {
    case Qt::DisplayRole:
      return FGrid->CellHtml(col, row);
    case Qt::FontRole:
      return FontFor(FGrid->CellFontSize(col, row));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
      return {};
  }
}

QVariant TForecastGridItemModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // Only the horizontal heading exists, and only when the grid has a heading row; its cells are
  // grid row 0.
  if (!FGrid || Orientation != Qt::Horizontal || FHeadingRows == 0 || Section < 0 || Section >= FCols)
    return {};
  switch (Role) {
    case Qt::DisplayRole:
      return FGrid->CellHtml(Section, 0);
    case Qt::FontRole:
      return FontFor(FGrid->CellFontSize(Section, 0));
    default:
      return {};
  }
}

Qt::ItemFlags TForecastGridItemModel::flags(const QModelIndex &Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- The heading.

TForecastGridHeader::TForecastGridHeader(QWidget *Parent)
    : QHeaderView(Qt::Horizontal, Parent), FLook(&GridLookColors(glVista)) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  // A minimum of 0 lets a grid column width of 0 stand as given; widths come from Refresh or from
  // the user dragging, never from clicks.
  setMinimumSectionSize(0);
  setSectionResizeMode(QHeaderView::Interactive);
}

// Only a changed height asks for new geometry; sizeHint reports FHeight, so the view gives the
// heading exactly that height.
void TForecastGridHeader::SetHeight(int Height) {
  if (Height == FHeight) return;
  FHeight = Height;
  updateGeometry();
}

QSize TForecastGridHeader::sizeHint() const { return {QHeaderView::sizeHint().width(), FHeight}; }

// Each section gets a vertical gradient between the look's fixed colours, lines on its right and
// bottom edges, then the HTML text clipped to the section.
void TForecastGridHeader::paintSection(QPainter *Painter, const QRect &Rect, int LogicalIndex) const {
  if (!Rect.isValid()) return;
  Painter->save();
  QLinearGradient gradient(Rect.topLeft(), Rect.bottomLeft());
  gradient.setColorAt(0, FLook->FixedTop);
  gradient.setColorAt(1, FLook->FixedBottom);
  Painter->fillRect(Rect, gradient);
  Painter->setPen(FLook->FixedLine);
  Painter->drawLine(Rect.topRight(), Rect.bottomRight());
  Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
  if (model()) {
    const QString text = model()->headerData(LogicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    QFont font = this->font();
    const QVariant size = model()->headerData(LogicalIndex, Qt::Horizontal, Qt::FontRole);
    // The model's font carries only a size, so resolving it over the heading's font keeps the
    // heading's face and weight.
    if (size.isValid()) font = size.value<QFont>().resolve(font);
    Painter->setClipRect(Rect);
    PaintHtmlCell(*Painter, QRectF(Rect).adjusted(HeadingTextMargin, 0, -HeadingTextMargin, 0), text, font,
                  Qt::AlignHCenter, Qt::AlignVCenter, FLook->FixedText);
  }
  Painter->restore();
}

// --- The grid.

TForecastGrid::TForecastGrid(QWidget *Parent)
    : QTableView(Parent),
      FOwnGrid(std::make_unique<TForecastGridModel>()),
      FItems(new TForecastGridItemModel(this)),
      FHeader(new TForecastGridHeader(this)) {
  setObjectName(QStringLiteral("sgForecast"));
  setHorizontalHeader(FHeader);
  setModel(FItems);
  setItemDelegate(new TForecastCellDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // No built-in grid is drawn: paintEvent draws the row lines, and column lines when
  // FVerticalLines is set, in the look's line colour.
  setShowGrid(false);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetGridKeys(this);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  QFont cells(QStringLiteral("Arial Black"));
  cells.setPixelSize(13);
  cells.setBold(true);
  setFont(cells);
  QFont heading(QStringLiteral("Tahoma"));
  heading.setPixelSize(11);
  heading.setBold(true);
  SetFixedFont(heading);

  connect(FHeader, &QHeaderView::sectionResized, this,
          [this](int Col, int OldSize, int NewSize) { ColumnResized(Col, OldSize, NewSize); });
  ApplyLook();
  // Null binds the model the grid owns and runs a first Refresh.
  SetGridModel(nullptr);
}

TForecastGrid::~TForecastGrid() {
  // An outside model keeps its handler, which holds only a QPointer and so does nothing once this
  // view is gone.
  if (FGrid == FOwnGrid.get()) FGrid->SetChangeHandler(nullptr);
}

void TForecastGrid::SetGridModel(TForecastGridModel *Grid) {
  if (FGrid) FGrid->SetChangeHandler(nullptr);
  FGrid = Grid ? Grid : FOwnGrid.get();
  const QPointer<TForecastGrid> self(this);
  // The handler holds a QPointer, so a notice that comes after the view is destroyed does nothing.
  FGrid->SetChangeHandler([self] {
    if (self) self->ModelChanged();
  });
  FItems->SetGrid(FGrid);
  // Done inside WriteBack, so the notice this write may raise does not queue a refresh; Refresh
  // then runs at once.
  WriteBack([this] { FGrid->SetControlWidth(width()); });
  Refresh();
}

template <typename F>
void TForecastGrid::WriteBack(F Write) {
  // The previous flag is restored rather than cleared, so a nested write-back does not end the
  // outer one early.
  const bool writing = FWriting;
  FWriting = true;
  Write();
  FWriting = writing;
}

void TForecastGrid::ModelChanged() {
  // Notices are dropped during the view's own writes and during Refresh, and coalesce while one is
  // queued: five changes in one event-loop turn cause one Refresh.
  if (FWriting || FApplying || FRefreshPending) return;
  FRefreshPending = true;
  QMetaObject::invokeMethod(this, &TForecastGrid::PendingRefresh, Qt::QueuedConnection);
}

void TForecastGrid::PendingRefresh() {
  if (FRefreshPending) Refresh();
}

void TForecastGrid::Refresh() {
  FRefreshPending = false;
  // FApplying makes ColumnResized and currentChanged ignore the signals the view raises while it
  // rebuilds.
  FApplying = true;
  // Scroll positions are taken before the reset and put back after updateGeometries, which sets
  // the scroll ranges they need.
  const int vertical = verticalScrollBar()->value();
  const int horizontal = horizontalScrollBar()->value();
  const int colWidth = std::max(0, FGrid->DefaultColWidth());
  const int rowHeight = std::max(0, FGrid->DefaultRowHeight());
  FHeader->setDefaultSectionSize(colWidth);
  verticalHeader()->setDefaultSectionSize(rowHeight);

  FItems->Reset();
  ++FResetCount;

  const int32_t heading = FItems->HeadingRows();
  const int32_t cols = FItems->columnCount();
  const int32_t rows = FItems->rowCount();
  for (int32_t c = 0; c < cols; ++c) {
    const int w = std::max(0, FGrid->ColWidth(c));
    if (w != colWidth) FHeader->resizeSection(c, w);
  }
  for (int32_t r = 0; r < rows; ++r) {
    const int h = FGrid->RowHeight(r + heading);
    if (h <= 0) {
      setRowHidden(r, true);
      continue;
    }
    // The view keeps hidden rows through a reset.
    if (isRowHidden(r)) setRowHidden(r, false);
    if (h != rowHeight) verticalHeader()->resizeSection(r, h);
  }
  const int headingHeight = heading > 0 ? FGrid->RowHeight(0) : 0;
  FHeader->SetHeight(std::max(0, headingHeight));
  FHeader->setVisible(headingHeight > 0);

  // Like a string grid's, the current row is always one below the heading: a
  // grid that shrank below it, or a heading that grew over it, moves it.
  if (rows > 0 && cols > 0) {
    // Example: HeadingRows 1, 5 view rows and CurrentRow 10 give current 4, and grid row 5 is
    // written back; CurrentRow 0, the heading, gives current 0 and grid row 1.
    const int32_t current = std::clamp(FGrid->CurrentRow() - heading, 0, rows - 1);
    if (current + heading != FGrid->CurrentRow()) WriteBack([&] { FGrid->SetCurrentRow(current + heading); });
    // The waiting and end texts are messages, not rows to pick: none looks selected.
    const bool messages = GridStateOf(*FGrid) != TGridState::Forecast;
    // Setting the current index raises currentChanged, which FApplying keeps from writing back.
    selectionModel()->setCurrentIndex(FItems->index(current, 0),
                                      messages
                                          ? QItemSelectionModel::Clear
                                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  updateGeometries();
  verticalScrollBar()->setValue(vertical);
  horizontalScrollBar()->setValue(horizontal);
  viewport()->update();
  FApplying = false;
}

void TForecastGrid::ColumnResized(int Col, int, int NewSize) {
  // Only a user's drag reaches the grid; sizes set by Refresh are skipped.
  if (FApplying) return;
  WriteBack([&] { FGrid->SetColWidth(Col, NewSize); });
}

void TForecastGrid::currentChanged(const QModelIndex &Current, const QModelIndex &Previous) {
  QTableView::currentChanged(Current, Previous);
  if (FApplying || !Current.isValid()) return;
  WriteBack([&] { FGrid->SetCurrentRow(Current.row() + FItems->HeadingRows()); });
}

void TForecastGrid::resizeEvent(QResizeEvent *Event) {
  QTableView::resizeEvent(Event);
  // The control width is reported on each resize, inside WriteBack so that it causes no queued
  // refresh.
  WriteBack([this] { FGrid->SetControlWidth(width()); });
  // The waiting and end texts span the grid: a width that becomes known only
  // now (the window's first showing) widens their column as well.
  if (FGrid) FitSingleColumn(*FGrid);
}

void TForecastGrid::SetLook(TGridLook Value) {
  FLook = GridLookFromIndex(Value);
  ApplyLook();
}

void TForecastGrid::ApplyLook() {
  const TGridLookColors &look = GridLookColors(FLook);
  FHeader->SetLook(&look);
  QPalette pal = palette();
  // The palette serves the view's own painting; the delegate and heading take their colours from
  // the look directly.
  pal.setColor(QPalette::Base, look.Cell);
  pal.setColor(QPalette::Text, look.Text);
  pal.setColor(QPalette::Highlight, look.Selection);
  pal.setColor(QPalette::HighlightedText, look.SelectionText);
  setPalette(pal);
  FHeader->viewport()->update();
  viewport()->update();
}

void TForecastGrid::SetVerticalLines(bool Value) {
  FVerticalLines = Value;
  viewport()->update();
}

void TForecastGrid::SetFixedFont(const QFont &Font) { FHeader->setFont(Font); }

const QFont &TForecastGrid::CellFont(int32_t Size) const {
  // The cache is built from the grid's font and cleared by changeEvent on a font change, so cached
  // sizes never keep an old face.
  if (Size <= 0) return font();
  auto it = FCellFonts.find(Size);
  if (it == FCellFonts.end()) {
    QFont sized = font();
    sized.setPointSize(Size);
    it = FCellFonts.insert(Size, sized);
  }
  return *it;
}

void TForecastGrid::changeEvent(QEvent *Event) {
  if (Event->type() == QEvent::FontChange) FCellFonts.clear();
  QTableView::changeEvent(Event);
}

void TForecastGrid::paintEvent(QPaintEvent *Event) {
  QTableView::paintEvent(Event);
  // After the base painting, lines are drawn over the viewport: a bottom line under each shown
  // row, stopping at the last column's right edge or the viewport's, whichever comes first.
  const int rows = FItems->rowCount();
  const int cols = FItems->columnCount();
  if (rows == 0 || cols == 0) return;
  const QRect area = viewport()->rect();
  const int right = std::min(area.right(), columnViewportPosition(cols - 1) + columnWidth(cols - 1) - 1);
  const int firstRow = std::max(0, rowAt(area.top()));
  const int lastRow = rowAt(area.bottom()) < 0 ? rows - 1 : rowAt(area.bottom());
  QPainter painter(viewport());
  painter.setPen(GridLookColors(FLook).Line);
  int bottom = area.top() - 1;
  for (int r = firstRow; r <= lastRow; ++r) {
    // Hidden rows get no line; bottom keeps the last drawn row's line, which is where the column
    // lines end.
    if (isRowHidden(r)) continue;
    bottom = rowViewportPosition(r) + rowHeight(r) - 1;
    painter.drawLine(area.left(), bottom, right, bottom);
  }
  if (!FVerticalLines) return;
  const int firstCol = std::max(0, columnAt(area.left()));
  const int lastCol = columnAt(area.right()) < 0 ? cols - 1 : columnAt(area.right());
  for (int c = firstCol; c <= lastCol; ++c) {
    // Column lines lie on each visible column's right edge, from the viewport top down to the last
    // row line.
    const int x = columnViewportPosition(c) + columnWidth(c) - 1;
    painter.drawLine(x, area.top(), x, bottom);
  }
}

QFont TForecastGrid::FixedFont() const { return FHeader->font(); }
