// The Progression settings frame keeps its controls private (PrivateControls.h):
// its bet system drives it through the frame's own operations, the tests reach a
// control by its object name.

#include <gtest/gtest.h>

#include "PrivateControls.h"
#include "frameSettings.h"

namespace {

ROVANTA_REACHABLE(bsData);
ROVANTA_REACHABLE(pnlProgrSteps);
ROVANTA_REACHABLE(edtProgrSteps);
ROVANTA_REACHABLE(lblProgrSteps);
ROVANTA_REACHABLE(bsSkinSplitter1);
ROVANTA_REACHABLE(grdSteps);
ROVANTA_REACHABLE(reDescr);
ROVANTA_REACHABLE(scrbDescr);
ROVANTA_REACHABLE(bsSkinPanel1);
ROVANTA_REACHABLE(btnSave);
ROVANTA_REACHABLE(btnLoad);

ROVANTA_ASSERT_PRIVATE(TframeSettings, bsData);
ROVANTA_ASSERT_PRIVATE(TframeSettings, pnlProgrSteps);
ROVANTA_ASSERT_PRIVATE(TframeSettings, edtProgrSteps);
ROVANTA_ASSERT_PRIVATE(TframeSettings, lblProgrSteps);
ROVANTA_ASSERT_PRIVATE(TframeSettings, bsSkinSplitter1);
ROVANTA_ASSERT_PRIVATE(TframeSettings, grdSteps);
ROVANTA_ASSERT_PRIVATE(TframeSettings, reDescr);
ROVANTA_ASSERT_PRIVATE(TframeSettings, scrbDescr);
ROVANTA_ASSERT_PRIVATE(TframeSettings, bsSkinPanel1);
ROVANTA_ASSERT_PRIVATE(TframeSettings, btnSave);
ROVANTA_ASSERT_PRIVATE(TframeSettings, btnLoad);

}  // namespace

// The checks above are the test; this names it in the test list.
TEST(ProgressionControls, ArePrivate) { SUCCEED(); }
