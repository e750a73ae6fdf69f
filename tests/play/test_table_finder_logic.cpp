// The play frame's logic without widgets: the clipboard codec, the grid states and
// sizes, and the bookkeeping that holds a stop off while engine calls are on the
// stack.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <set>
#include <vector>

#include "ForecastGridModel.h"
#include "GridModelView.h"
#include "ManualPoster.h"
#include "PlayStop.h"
#include "SpinsCodec.h"
#include "Strings.h"
#include "TableFinderRules.h"

namespace {

QString Grey(int Running, int N) {
  return QStringLiteral("<FONT color=\"#808080\">%1: <B>%2</B></FONT>").arg(Running).arg(N);
}
QString Recorded(int Running, int N) {
  return QStringLiteral("%1: <FONT color=\"#FF0000\"><B>%2</B></FONT>").arg(Running).arg(N);
}

std::vector<uint8_t> Bytes(const QByteArray &Block) { return {Block.begin(), Block.end()}; }

}  // namespace

// --- Clipboard codec.

TEST(SpinsCodec, CopyWalksTheSelectedLinesOldestFirst) {
  // Line 0 is the newest. 32 (newest), 0 and 7 (oldest) are selected, with
  // unselected lines between them and a recorded line among history lines.
  const QStringList lines = {Recorded(313, 32), Grey(312, 5), Grey(311, 0),
                             Grey(310, 11),     Grey(309, 7), Grey(308, 9)};
  struct TCase {
    const char *Name;
    std::set<int32_t> Selected;
    std::vector<uint8_t> Block;
    QString Text;
  };
  const TCase cases[] = {
      {"three spins", {0, 2, 4}, {7, 0, 32}, QStringLiteral("7 0 32 ")},
      {"no line selected", {}, {}, QString()},
      {"all lines", {0, 1, 2, 3, 4, 5}, {9, 7, 11, 0, 5, 32}, QStringLiteral("9 7 11 0 5 32 ")},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<int32_t> asked;
    const TCopiedSpins copy = CopySpins(lines, [&](int32_t Line) {
      asked.push_back(Line);
      return c.Selected.count(Line) > 0;
    });
    EXPECT_EQ(Bytes(copy.Block), c.Block);
    EXPECT_EQ(copy.Text, c.Text);
    // Walked from the last line to the first, whatever order the selection was made in.
    EXPECT_EQ(asked, (std::vector<int32_t>{5, 4, 3, 2, 1, 0}));
  }
}

TEST(SpinsCodec, LinesWithoutASpinAreSkipped) {
  const QStringList lines = {QStringLiteral("<B>x</B>"),   QStringLiteral("no bold at all"),
                             QStringLiteral("<B>255</B>"), QStringLiteral("<B>37</B>"),
                             QStringLiteral("<B></B>"),    Grey(1, 36)};
  const TCopiedSpins copy = CopySpins(lines, [](int32_t) { return true; });
  EXPECT_EQ(Bytes(copy.Block), std::vector<uint8_t>{36});
  EXPECT_EQ(copy.Text, QStringLiteral("36 "));
}

TEST(SpinsCodec, PasteKeepsRouletteNumbersInOrder) {
  struct TCase {
    QByteArray Block;
    std::vector<uint8_t> Spins;
  };
  const TCase cases[] = {
      {QByteArray("\x07\x00\x20", 3), {7, 0, 32}},
      {QByteArray("\x05\x25\x28\x03", 4), {5, 3}},  // 37 and 40 are skipped
      {QByteArray("\xff\x24\x00", 3), {36, 0}},
      {QByteArray(), {}},
  };
  for (const TCase &c : cases) EXPECT_EQ(PastedSpins(c.Block), c.Spins);
  EXPECT_EQ(SpinsText({7, 0, 32}), QStringLiteral("7 0 32 "));
  EXPECT_EQ(QByteArray(SpinsMimeType), QByteArray("application/x-qt-windows-mime;value=\"RVSPINS\""));
}

// --- Grid states and sizes.

TEST(TableFinderRules, GridStatesMenuAndSingleColumn) {
  TGridModelView view;
  TForecastGridModel &grid = view.Grid();
  grid.SetControlWidth(300);
  view.PrepareGrid();
  EXPECT_EQ(GridStateOf(grid), TGridState::Waiting);
  EXPECT_FALSE(TableMenuEnabled(grid));
  EXPECT_EQ(grid.ColWidth(0), 295);

  // Waiting: column 0 follows the width.
  grid.SetControlWidth(500);
  EXPECT_TRUE(FitSingleColumn(grid));
  EXPECT_EQ(grid.ColWidth(0), 495);
  EXPECT_FALSE(FitSingleColumn(grid));

  // A forecast: the menu is on and no width changes.
  grid.SetColCount(4);
  grid.SetCellHtml(0, 0, untStrings::rsColForecast);
  grid.SetColWidth(0, 28);
  grid.SetControlWidth(700);
  EXPECT_EQ(GridStateOf(grid), TGridState::Forecast);
  EXPECT_TRUE(TableMenuEnabled(grid));
  EXPECT_FALSE(FitSingleColumn(grid));
  EXPECT_EQ(grid.ColWidth(0), 28);

  // Over.
  grid.SetColCount(1);
  grid.SetCellHtml(0, 0, untStrings::rsAllCellsPlayed);
  EXPECT_EQ(GridStateOf(grid), TGridState::Over);
  EXPECT_FALSE(TableMenuEnabled(grid));
  EXPECT_TRUE(FitSingleColumn(grid));
  EXPECT_EQ(grid.ColWidth(0), 695);
}

TEST(TableFinderRules, SaveCaptionAndPanelSizes) {
  EXPECT_EQ(SaveSpinsCaption(3), QStringLiteral("Save 3 unsaved spins to a file"));
  EXPECT_EQ(SaveSpinsCaption(0), QStringLiteral("Save 0 unsaved spins to a file"));
  struct TCase {
    int32_t RectW, RectH, PanelH, WindowW;
    THPpanelSizes Sizes;
  };
  const TCase cases[] = {
      {256, 256, 100, 300, {311, 358}},  // the wheel of 20 x 20 cells
      {260, 60, 100, 300, {115, 362}},   // the lying table
      {260, 60, 400, 900, {400, 900}},   // neither shrinks
      {256, 256, 311, 358, {311, 358}},  // exactly enough: unchanged
  };
  for (const TCase &c : cases) EXPECT_EQ(HPpanelSizes(c.RectW, c.RectH, c.PanelH, c.WindowW), c.Sizes);
}

// --- Stop bookkeeping.

namespace {

struct THostLog : ITableFinderHost {
  int ShowMainFormCalls = 0;
  int StopCalls = 0;
  std::function<void()> OnStop;
  void ShowMainForm() override { ++ShowMainFormCalls; }
  void StopPlay() override {
    ++StopCalls;
    if (OnStop) OnStop();
  }
};

}  // namespace

TEST(PlayStop, ReleaseWaitsForTheLastCallAndRunsOnce) {
  TManualPoster poster;
  auto stop = std::make_unique<TPlayStop>(poster);
  int released = 0;
  {
    const TPlayStop::TCall outer(*stop);
    {
      const TPlayStop::TCall inner(*stop);
      EXPECT_TRUE(stop->ReleaseWhenIdle([&] { ++released; }));
      EXPECT_TRUE(stop->IsStopping());
      // A second stop while stopping does nothing.
      EXPECT_FALSE(stop->ReleaseWhenIdle([&] { released += 100; }));
      // The queued release runs inside a later yield: calls are still on the stack.
      poster.Pump();
      EXPECT_EQ(released, 0);
    }
    poster.Pump();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(stop->Depth(), 1);
  }
  EXPECT_EQ(released, 0);  // never inside the call that returns
  poster.Pump();
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(stop->IsReleased());
  poster.Pump();
  EXPECT_EQ(released, 1);
}

TEST(PlayStop, IdleReleaseIsQueuedAndMayDestroyItsOwner) {
  TManualPoster poster;
  auto stop = std::make_unique<TPlayStop>(poster);
  bool released = false;
  stop->ReleaseWhenIdle([&] {
    stop.reset();
    released = true;
  });
  EXPECT_FALSE(released);
  poster.Pump();
  EXPECT_TRUE(released);
  EXPECT_EQ(stop, nullptr);
}

TEST(PlayStop, QueuedCallsOfAGoneObjectDoNothing) {
  TManualPoster poster;
  THostLog host;
  auto stop = std::make_unique<TPlayStop>(poster);
  bool canClose = true;
  stop->CloseQuery(&host, canClose);
  int released = 0;
  {
    const TPlayStop::TCall call(*stop);
    stop->ReleaseWhenIdle([&] { ++released; });
  }
  stop.reset();
  poster.Pump();
  EXPECT_EQ(host.StopCalls, 0);
  EXPECT_EQ(released, 0);
}

TEST(PlayStop, CloseQueuesOneStopAndNothingWhileStopping) {
  TManualPoster poster;
  THostLog host;
  TPlayStop stop(poster);
  int released = 0;
  host.OnStop = [&] { stop.ReleaseWhenIdle([&] { ++released; }); };

  bool canClose = true;
  stop.CloseQuery(&host, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(host.ShowMainFormCalls, 1);
  EXPECT_EQ(host.StopCalls, 0);  // never inside the close handling
  EXPECT_EQ(stop.Depth(), 0);
  // A second close before the queued stop ran queues no second one.
  stop.CloseQuery(&host, canClose);
  EXPECT_EQ(host.ShowMainFormCalls, 2);
  poster.Pump(1);
  EXPECT_EQ(host.StopCalls, 1);
  EXPECT_TRUE(stop.IsStopping());
  // Closing while stopping: refused, nothing else.
  canClose = true;
  stop.CloseQuery(&host, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(host.ShowMainFormCalls, 2);
  poster.Pump();
  EXPECT_EQ(host.StopCalls, 1);
  EXPECT_EQ(released, 1);
}

TEST(PlayStop, AStopThatIsRefusedLeavesTheCloseAvailableAgain) {
  TManualPoster poster;
  THostLog host;  // answers No: does not release
  TPlayStop stop(poster);
  bool canClose = true;
  stop.CloseQuery(&host, canClose);
  poster.Pump();
  EXPECT_EQ(host.StopCalls, 1);
  EXPECT_FALSE(stop.IsStopping());
  stop.CloseQuery(&host, canClose);
  poster.Pump();
  EXPECT_EQ(host.StopCalls, 2);
}
