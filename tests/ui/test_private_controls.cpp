// The main window, its pages and its small windows keep their controls private
// (PrivateControls.h). The checks are made from the window headers of app/ui at
// each build, so a control added to any of them, in any section, is covered.

#include "PrivateControlsChecks.h"
