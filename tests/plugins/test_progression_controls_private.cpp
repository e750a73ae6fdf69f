// The Progression settings frame keeps its controls private (PrivateControls.h):
// its bet system drives it through the frame's own operations, the tests reach a
// control by its object name. The checks are made from the plug-in's headers at
// each build, so a control added to any of them, in any section, is covered.

#include <gtest/gtest.h>

#include "PrivateControlsChecks.h"

// The checks are the test; this names it in the test list.
TEST(ProgressionControls, ArePrivate) { SUCCEED(); }
