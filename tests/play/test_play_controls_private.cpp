// The play window, its frame and its picker keep their controls private
// (PrivateControls.h); the main window drives play through the play window's own
// operations.

#include <gtest/gtest.h>

#include "PrivateControls.h"
#include "frameHistoryPicker.h"
#include "frameTableFinder.h"
#include "frmTableFinder.h"

namespace {

ROVANTA_REACHABLE(frameTableFinder1);
ROVANTA_REACHABLE(splitBott);
ROVANTA_REACHABLE(sgForecast);
ROVANTA_REACHABLE(bsSkinPanel1);
ROVANTA_REACHABLE(frameHistoryPicker1);
ROVANTA_REACHABLE(popup);
ROVANTA_REACHABLE(mHideVTable);
ROVANTA_REACHABLE(mShowVTables);
ROVANTA_REACHABLE(popupHistory);
ROVANTA_REACHABLE(mSaveSpins);
ROVANTA_REACHABLE(mRestartSearch);
ROVANTA_REACHABLE(mCopySpins);
ROVANTA_REACHABLE(mPasteSpins);
ROVANTA_REACHABLE(panTop);
ROVANTA_REACHABLE(btnAddHist);
ROVANTA_REACHABLE(pnlLeft);
ROVANTA_REACHABLE(btnScrollUp);
ROVANTA_REACHABLE(bsSkinButton1);
ROVANTA_REACHABLE(frameRTable1);
ROVANTA_REACHABLE(bsSkinSplitter1);
ROVANTA_REACHABLE(lstHist);

ROVANTA_ASSERT_PRIVATE(TfrmTableFinder, frameTableFinder1);

ROVANTA_ASSERT_PRIVATE(TframeTableFinder, splitBott);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, sgForecast);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, bsSkinPanel1);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, frameHistoryPicker1);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, popup);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mHideVTable);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mShowVTables);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, popupHistory);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mSaveSpins);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mRestartSearch);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mCopySpins);
ROVANTA_ASSERT_PRIVATE(TframeTableFinder, mPasteSpins);

ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, bsSkinPanel1);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, panTop);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, btnAddHist);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, pnlLeft);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, btnScrollUp);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, bsSkinButton1);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, frameRTable1);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, bsSkinSplitter1);
ROVANTA_ASSERT_PRIVATE(TframeHistoryPicker, lstHist);

}  // namespace

// The checks above are the test; this names it in the test list.
TEST(PlayControls, ArePrivate) { SUCCEED(); }
