// The play window, its frame and its picker keep their controls private
// (PrivateControls.h); the main window drives play through the play window's own
// operations. The checks are made from the window headers of app/play at each
// build, so a control added to any of them, in any section, is covered.

#include <gtest/gtest.h>

#include "PrivateControlsChecks.h"

// The checks are the test; this names it in the test list.
TEST(PlayControls, ArePrivate) { SUCCEED(); }
