// The play window, its frame and its picker keep their controls private: tests
// reach them by object name (WindowControls.h), the main window through the play
// window's own operations. A control made public again fails this file's build.

#include <gtest/gtest.h>

#include "frameHistoryPicker.h"
#include "frameTableFinder.h"
#include "frmTableFinder.h"

namespace {

// One concept per control name: true when T offers a member of that name to
// anyone outside it.
#define ROV_PUBLIC_MEMBER(Name)                \
  template <class T>                           \
  concept HasPublic_##Name = requires(T & t) { \
    t.Name;                                    \
  };

// The window and the control it must not show: one line per case.
#define ROV_PRIVATE_CONTROLS(X)             \
  X(TfrmTableFinder, frameTableFinder1)     \
  X(TframeTableFinder, splitBott)           \
  X(TframeTableFinder, sgForecast)          \
  X(TframeTableFinder, bsSkinPanel1)        \
  X(TframeTableFinder, frameHistoryPicker1) \
  X(TframeTableFinder, popup)               \
  X(TframeTableFinder, mHideVTable)         \
  X(TframeTableFinder, mShowVTables)        \
  X(TframeTableFinder, popupHistory)        \
  X(TframeTableFinder, mSaveSpins)          \
  X(TframeTableFinder, mRestartSearch)      \
  X(TframeTableFinder, mCopySpins)          \
  X(TframeTableFinder, mPasteSpins)         \
  X(TframeHistoryPicker, bsSkinPanel1)      \
  X(TframeHistoryPicker, panTop)            \
  X(TframeHistoryPicker, btnAddHist)        \
  X(TframeHistoryPicker, pnlLeft)           \
  X(TframeHistoryPicker, btnScrollUp)       \
  X(TframeHistoryPicker, bsSkinButton1)     \
  X(TframeHistoryPicker, frameRTable1)      \
  X(TframeHistoryPicker, bsSkinSplitter1)   \
  X(TframeHistoryPicker, lstHist)

// A concept is declared once per name, even where several windows share it.
ROV_PUBLIC_MEMBER(frameTableFinder1)
ROV_PUBLIC_MEMBER(splitBott)
ROV_PUBLIC_MEMBER(sgForecast)
ROV_PUBLIC_MEMBER(bsSkinPanel1)
ROV_PUBLIC_MEMBER(frameHistoryPicker1)
ROV_PUBLIC_MEMBER(popup)
ROV_PUBLIC_MEMBER(mHideVTable)
ROV_PUBLIC_MEMBER(mShowVTables)
ROV_PUBLIC_MEMBER(popupHistory)
ROV_PUBLIC_MEMBER(mSaveSpins)
ROV_PUBLIC_MEMBER(mRestartSearch)
ROV_PUBLIC_MEMBER(mCopySpins)
ROV_PUBLIC_MEMBER(mPasteSpins)
ROV_PUBLIC_MEMBER(panTop)
ROV_PUBLIC_MEMBER(btnAddHist)
ROV_PUBLIC_MEMBER(pnlLeft)
ROV_PUBLIC_MEMBER(btnScrollUp)
ROV_PUBLIC_MEMBER(bsSkinButton1)
ROV_PUBLIC_MEMBER(frameRTable1)
ROV_PUBLIC_MEMBER(bsSkinSplitter1)
ROV_PUBLIC_MEMBER(lstHist)

#define ROV_ASSERT_PRIVATE(Window, Name) \
  static_assert(!HasPublic_##Name<Window>, #Window "::" #Name " is a public control");
ROV_PRIVATE_CONTROLS(ROV_ASSERT_PRIVATE)

// The check itself: a concept that sees a public member does see it.
struct TOpen {
  int lstHist;
};
static_assert(HasPublic_lstHist<TOpen>);

}  // namespace

// The checks above are the test; this names it in the test list.
TEST(PlayControls, ArePrivate) { SUCCEED(); }
