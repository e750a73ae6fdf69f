// The simulator window keeps its controls private (PrivateControls.h): the main
// window drives it through its own operations, the tests reach a control by its
// object name. The checks are made from the window headers of app/sim at each
// build, so a control added to any of them, in any section, is covered.

#include <gtest/gtest.h>

#include "PrivateControlsChecks.h"

// The checks are the test; this names it in the test list.
TEST(SimulatorControls, ArePrivate) { SUCCEED(); }
