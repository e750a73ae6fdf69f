// Where the main window's dialogs go: the placement from the window's frame,
// then onto the owner's screen when the dialog would fall off every screen.

#include <gtest/gtest.h>

#include "DialogFit.h"
#include "DialogPlacement.h"

namespace {
const QRect Left(0, 0, 1280, 900);
const QRect Right(1280, 0, 1920, 1080);
const QSize Box(350, 120);
}  // namespace

TEST(DialogFit, PositionsTable) {
  struct Case {
    const char *Name;
    QRect Owner;
    bool Info;  // the information of "Start Test", else an error or warning
    QList<QRect> Screens;
    QSize Dialog;
    QPoint Placed;  // before the fit
    QPoint Shown;
  };
  const Case cases[] = {
      {"inside", {100, 50, 521, 521}, false, {Left}, Box, {210, 310}, {210, 310}},
      {"information", {100, 50, 521, 521}, true, {Left}, Box, {210, 260}, {210, 260}},
      // Halves truncate toward zero, as div does: (299 - 300) div 2 = 0, not -1.
      {"width 299", {40, 100, 299, 200}, false, {Left}, Box, {40, 200}, {40, 200}},
      {"width below 300", {0, 100, 100, 200}, false, {Left}, Box, {-100, 200}, {0, 200}},
      {"odd negative", {-7, 100, 101, 201}, false, {Left}, Box, {-7 - 99, 200}, {0, 200}},
      {"negative left", {-400, 50, 521, 521}, false, {Left}, Box, {-290, 310}, {0, 310}},
      {"info, negative left", {-400, 50, 521, 521}, true, {Left}, Box, {-290, 260}, {0, 260}},
      {"off every screen", {3000, 2000, 521, 521}, false, {Left}, Box, {3110, 2260}, {930, 780}},
      {"above every screen", {200, -900, 521, 521}, false, {Left}, Box, {310, -640}, {310, 0}},
      {"right screen's edge", {2900, 100, 300, 300}, false, {Left, Right}, Box, {2900, 250}, {2850, 250}},
      {"on the right screen", {1500, 100, 521, 521}, false, {Left, Right}, Box, {1610, 360}, {1610, 360}},
      // Across two screens: onto the one that holds most of the owner (280 of
      // its 521 pixels lie on the left one).
      {"across two screens",
       {1000, 100, 521, 521},
       false,
       {Left, Right},
       {400, 120},
       {1110, 360},
       {880, 360}},
      {"larger than the screen", {100, 50, 521, 521}, false, {Left}, {2000, 1000}, {210, 310}, {0, 0}},
      {"no screens", {-5000, 0, 521, 521}, false, {}, Box, {-4890, 260}, {-4890, 260}},
  };
  for (const Case &c : cases) {
    const QPoint placed = c.Info ? InfoDialogPos(c.Owner) : ErrorDialogPos(c.Owner);
    EXPECT_EQ(placed, c.Placed) << c.Name;
    EXPECT_EQ(FitDialogPos(placed, c.Dialog, c.Owner, c.Screens), c.Shown) << c.Name;
  }
}

TEST(DialogFit, OwnerScreen) {
  EXPECT_EQ(OwnerScreenArea({1000, 0, 521, 100}, {Left, Right}), Left);   // 280 columns against 241
  EXPECT_EQ(OwnerScreenArea({1100, 0, 521, 100}, {Left, Right}), Right);  // 180 against 341
  EXPECT_EQ(OwnerScreenArea({5000, 0, 10, 10}, {Left, Right}), Right);    // nearest
  EXPECT_EQ(OwnerScreenArea({-500, -500, 10, 10}, {Left, Right}), Left);
  EXPECT_EQ(OwnerScreenArea({0, 0, 10, 10}, {}), QRect());
}
