// The simulator window's "Results" page: the export bar, the pager and the
// results grid, and the display's flushes at the screen's pace.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Buttons.h"
#include "GridKeys.h"
#include "HtmlRender.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "ResultsChart.h"
#include "ResultsGrid.h"
#include "ResultsModel.h"
#include "Simulation.h"
#include "Strings.h"
#include "frmSimulator.h"
#include "frmSimulatorPages.h"

namespace {

using namespace frmSimulatorPages;

// Sizes of the page's controls, in pixels.
constexpr int ExportBarHeight = 34;
constexpr int PagerBarHeight = 32;
constexpr int GridRowHeight = 18;

// Holds one width per results column, applied by InitResultsGrid. The first column and the last
// four are wider than the 28 px of the rest.
const int ResultsColWidths[ResultsColCount] = {50, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28,
                                               28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28,
                                               28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 50, 30, 60, 100};

// The width Html takes in Label's font, margins included.
int HtmlWidth(const THtmlLabel *Label, const QString &Html) {
  // The rendered width is rounded up, then the label's left and right margins and 2 px of slack
  // are added. For example, a text 103.2 px wide with 5 px margins gives 104 + 5 + 5 + 2 = 116.
  const QMargins m = Label->contentsMargins();
  return int(std::ceil(HtmlCellSize(Html, Label->font()).width())) + m.left() + m.right() + 2;
}

}  // namespace

// Lays out three rows: the export bar, the pager bar and the grid. Only the grid is added with
// stretch 1, so the two fixed-height bars keep their heights.
void TfrmSimulator::BuildResultsPage() {
  pageResults = new QWidget;
  pageResults->setObjectName(QStringLiteral("pageResults"));
  pages->addTab(pageResults, QStringLiteral("Results"));
  auto *pageLayout = new QVBoxLayout(pageResults);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);

  pnlResExport = NewBar(QStringLiteral("pnlResExport"), ExportBarHeight, true, pageResults);
  auto *exportLayout = new QHBoxLayout(pnlResExport);
  exportLayout->setContentsMargins(4, 3, 4, 3);
  btnResExport =
      NewButton(QStringLiteral("btnResExport"), QStringLiteral("Export all results to CSV"), 0, pnlResExport);
  exportLayout->addWidget(btnResExport);
  exportLayout->addStretch(1);
  connect(btnResExport, &QPushButton::clicked, this, &TfrmSimulator::btnResExportClick);
  pageLayout->addWidget(pnlResExport);

  pnlResResults = NewBar(QStringLiteral("pnlResResults"), PagerBarHeight, false, pageResults);
  auto *pager = new QHBoxLayout(pnlResResults);
  pager->setContentsMargins(4, 2, 4, 2);
  pager->setSpacing(2);
  lblTotalSpins = new THtmlLabel(Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(0)}), pnlResResults);
  lblTotalSpins->setObjectName(QStringLiteral("lblTotalSpins"));
  // The widths suit the window's font; a wider substitute font widens the
  // labels to their longest texts.
  lblTotalSpins->setFixedWidth(std::max(
      118, HtmlWidth(lblTotalSpins, Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(1000000)}))));
  btnResFirstPage =
      NewButton(QStringLiteral("btnResFirstPage"), QStringLiteral("First Page"), 66, pnlResResults);
  btnResPrevPage = NewButton(QStringLiteral("btnResPrevPage"), QStringLiteral("<<"), 33, pnlResResults);
  btnResNextPage = NewButton(QStringLiteral("btnResNextPage"), QStringLiteral(">>"), 33, pnlResResults);
  btnResLastPage =
      NewButton(QStringLiteral("btnResLastPage"), QStringLiteral("Last Page"), 66, pnlResResults);
  btnResGoToPage =
      NewButton(QStringLiteral("btnResGoToPage"), QStringLiteral("Go to page #"), 77, pnlResResults);
  edtResGotoPage = new TNumEdit(1, 1000, 1, pnlResResults);
  edtResGotoPage->setObjectName(QStringLiteral("edtResGotoPage"));
  edtResGotoPage->setFixedWidth(32);
  lblResTotalPages =
      new THtmlLabel(Rovcore::Format(untStrings::rsPageOf, {int64_t(0), int64_t(0)}), pnlResResults);
  lblResTotalPages->setObjectName(QStringLiteral("lblResTotalPages"));
  lblResTotalPages->setFixedWidth(std::max(
      108,
      HtmlWidth(lblResTotalPages, Rovcore::Format(untStrings::rsPageOf, {int64_t(1000), int64_t(1000)}))));
  pager->addWidget(lblTotalSpins);
  pager->addWidget(btnResFirstPage);
  pager->addWidget(btnResPrevPage);
  pager->addWidget(btnResNextPage);
  pager->addWidget(btnResLastPage);
  pager->addSpacing(10);
  pager->addWidget(btnResGoToPage);
  pager->addWidget(edtResGotoPage);
  pager->addSpacing(20);
  pager->addWidget(lblResTotalPages);
  pager->addStretch(1);
  // All pager controls start disabled. FPagerEnablesState = 0 records exactly that state, so
  // UpdatePager touches the buttons only once something has to be enabled.
  for (QPushButton *b : {btnResFirstPage, btnResPrevPage, btnResNextPage, btnResLastPage, btnResGoToPage})
    b->setEnabled(false);
  edtResGotoPage->setEnabled(false);
  FPagerEnablesState = 0;
  connect(btnResFirstPage, &QPushButton::clicked, this, &TfrmSimulator::btnResFirstPageClick);
  connect(btnResPrevPage, &QPushButton::clicked, this, &TfrmSimulator::btnResPrevPageClick);
  connect(btnResNextPage, &QPushButton::clicked, this, &TfrmSimulator::btnResNextPageClick);
  connect(btnResLastPage, &QPushButton::clicked, this, &TfrmSimulator::btnResLastPageClick);
  connect(btnResGoToPage, &QPushButton::clicked, this, &TfrmSimulator::btnResGoToPageClick);
  pageLayout->addWidget(pnlResResults);

  grdRes = new QTableView(pageResults);
  grdRes->setObjectName(QStringLiteral("grdRes"));
  // The model is parented to the grid, so Qt deletes it with the grid.
  FResultsModel = new TResultsModel(grdRes);
  grdRes->setHorizontalHeader(new TResultsHeader(grdRes));
  // Headers take a font of their own from the platform; the grid's is wanted.
  grdRes->horizontalHeader()->setFont(font());
  grdRes->setModel(FResultsModel);
  grdRes->setItemDelegate(new THtmlDelegate(grdRes));
  grdRes->verticalHeader()->hide();
  // Rows keep a fixed 18 px height even though the row header is hidden.
  grdRes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdRes->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  grdRes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdRes->horizontalHeader()->setMinimumSectionSize(8);
  grdRes->setShowGrid(true);
  grdRes->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grdRes->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The grid is read-only: cells can be selected in one contiguous block, but never edited.
  grdRes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetGridKeys(grdRes);
  grdRes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grdRes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grdRes->setWordWrap(false);
  pageLayout->addWidget(grdRes, 1);
}

// --- Results display.

// --- Results display.

void TfrmSimulator::InitResultsGrid() {
  // Applies the column widths once, then starts from an empty grid.
  for (int col = 0; col < ResultsColCount; ++col) grdRes->setColumnWidth(col, ResultsColWidths[col]);
  ClearResultsGrid();
}

void TfrmSimulator::ClearResultsGrid() {
  // Only the model's rows are emptied. The grid learns of it through PublishGridChanges, either at
  // the next flush or from ShowResultsPage.
  FResultsModel->Rows().Clear();
  ScheduleFlush();
}

void TfrmSimulator::SetResultsRowSpin(int32_t RowN, int32_t SpinID) {
  FResultsModel->Rows().Set(RowN, SpinID);
  ScheduleFlush();
}

void TfrmSimulator::ClearResults() {
  // Resets the whole display: pager to page 1 of 0, the grid and its scroll position, the spin
  // count, the random graphs and the P&L line. The labels and the chart catch up at the next
  // flush.
  FResTotalPages = 0;
  FResCurPage = 1;
  UpdatePager();
  ClearResultsGrid();
  // A new showing starts at the grid's first column and row.
  grdRes->horizontalScrollBar()->setValue(0);
  grdRes->verticalScrollBar()->setValue(0);
  SetTotalSpins(0);
  ClearRandomGraphs();
  chrtResults->ClearPnL();
  ScheduleFlush();
}

void TfrmSimulator::SetTotalSpins(int32_t Count) {
  // The count is stored and only formatted at the flush, so many calls between two flushes produce
  // one text.
  FTotalSpins = Count;
  FTotalSpinsDirty = true;
  ScheduleFlush();
}

void TfrmSimulator::UpdatePager() {
  FPagerTextDirty = true;
  ScheduleFlush();
  // Enables follow at once (cheap when unchanged), so a click lands on the
  // buttons as they stand after the spin.
  const TPagerEnables e = PagerEnables(FResCurPage, FResTotalPages);
  // Packs the enables into bits: bit 0 First (which also drives Prev), bit 1 Next (which also
  // drives Last), bit 2 GoTo. For example, First off with Next and GoTo on gives 0 | 2 | 4 = 6.
  const int32_t packed = int32_t(e.First) | int32_t(e.Next) << 1 | int32_t(e.GoTo) << 2;
  // When the packed state is unchanged, the six setEnabled calls are skipped.
  if (packed == FPagerEnablesState) return;
  FPagerEnablesState = packed;
  btnResFirstPage->setEnabled(e.First);
  btnResPrevPage->setEnabled(e.First);
  btnResNextPage->setEnabled(e.Next);
  btnResLastPage->setEnabled(e.Next);
  btnResGoToPage->setEnabled(e.GoTo);
  edtResGotoPage->setEnabled(e.GoTo);
}

void TfrmSimulator::SetResCurPage(int32_t Page) {
  // The page is used as given, with no clamping to 1..FResTotalPages.
  FResCurPage = Page;
  ShowResultsPage();
}

void TfrmSimulator::ShowResultsPage() {
  UpdatePager();
  ClearResultsGrid();
  if (FSimulation) {
    // Converts the page number to spin indices. If ResultsRowsPerPage were 100, page 3 would give
    // first = 200 and last = min(299, LastSpin()). With LastSpin() = 250, spins 200..250 are drawn
    // onto grid rows ResultsFirstDataRow..ResultsFirstDataRow + 50.
    const int32_t first = (FResCurPage - 1) * ResultsRowsPerPage;
    const int32_t last = std::min(FResCurPage * ResultsRowsPerPage - 1, FSimulation->LastSpin());
    for (int32_t s = first; s <= last; ++s) FSimulation->DrawResulsRow(s, s - first + ResultsFirstDataRow);
  }
  // A page turned by the user shows at once, not at the next flush.
  PublishGridChanges();
  // Writes the pager text here and clears its flag, so the flush that UpdatePager queued does not
  // format it again.
  lblResTotalPages->SetHtml(
      Rovcore::Format(untStrings::rsPageOf, {int64_t(FResCurPage), int64_t(FResTotalPages)}));
  FPagerTextDirty = false;
}

void TfrmSimulator::btnResFirstPageClick() { SetResCurPage(1); }
// Both compute from the current page without bounds checks.
void TfrmSimulator::btnResPrevPageClick() { SetResCurPage(FResCurPage - 1); }
void TfrmSimulator::btnResNextPageClick() { SetResCurPage(FResCurPage + 1); }
void TfrmSimulator::btnResLastPageClick() { SetResCurPage(FResTotalPages); }
void TfrmSimulator::btnResGoToPageClick() {
  // GoToPageTarget turns the typed number and the page total into the page to show.
  SetResCurPage(GoToPageTarget(edtResGotoPage->Value(), FResTotalPages));
}

void TfrmSimulator::ScheduleFlush() {
  // An active timer is left running rather than restarted. A stream of changes therefore cannot
  // keep pushing the flush back; it still comes one interval after the first change.
  if (!FFlushTimer->isActive()) FFlushTimer->start();
}

void TfrmSimulator::FlushDisplay() {
  // Stopping the timer first means a flush run outside the timer also cancels the pending one.
  // Each flag is cleared only after its label has been written.
  FFlushTimer->stop();
  if (FTotalSpinsDirty) {
    lblTotalSpins->SetHtml(Rovcore::Format(untStrings::rsSpinsSimulated, {int64_t(FTotalSpins)}));
    FTotalSpinsDirty = false;
  }
  if (FPagerTextDirty) {
    lblResTotalPages->SetHtml(
        Rovcore::Format(untStrings::rsPageOf, {int64_t(FResCurPage), int64_t(FResTotalPages)}));
    FPagerTextDirty = false;
  }
  // With no simulation the stats flag stays set, so the line appears at the first flush after a
  // simulation exists.
  if (FStatsDirty && FSimulation) {
    lblStats->SetHtml(FSimulation->StatsLine());
    FStatsDirty = false;
  }
  // The grid and the chart are published on every flush, whatever the flags say.
  PublishGridChanges();
  chrtResults->Replot();
}

void TfrmSimulator::PublishGridChanges() {
  if (!grdRes->isVisible()) {
    FResultsModel->PublishChanges(0, -1);  // painted afresh when the tab is shown
    return;
  }
  // rowAt on the viewport's top and bottom pixels finds the visible rows. The bottom gives -1 when
  // the rows end above it, and last then becomes the page's final row, ResultsRowsPerPage - 1. The
  // top gives -1 when there are no rows, which max clamps to 0.
  const int first = grdRes->rowAt(0);
  int last = grdRes->rowAt(grdRes->viewport()->height() - 1);
  if (last < 0) last = ResultsRowsPerPage - 1;
  FResultsModel->PublishChanges(std::max(first, 0), last);
}
