// The windows keep their controls private: code outside a window reaches one
// only through the window's operations, tests through its object name
// (WindowControls.h). Each line below names a control as a member of its window
// and compiles only while that member cannot be reached from outside. A window
// with more controls, or another window, adds its lines to the table.

#include "HistoryManagerPage.h"
#include "frmAbout.h"
#include "frmHistoryPreview.h"
#include "frmMain.h"
#include "frmRespGambling.h"

namespace {

// One concept per control name: "TWindow lets anyone reach its member Name".
#define ROVANTA_REACHABLE(Name)                         \
  template <class TWindow>                              \
  concept Reaches_##Name = requires(TWindow & Window) { \
    Window.Name;                                        \
  }

ROVANTA_REACHABLE(AdvPanel1);
ROVANTA_REACHABLE(AdvPanel1Caption);
ROVANTA_REACHABLE(AdvPanel1CaptionLabel);
ROVANTA_REACHABLE(AdvPanel1Icon);
ROVANTA_REACHABLE(HTMLabel1);
ROVANTA_REACHABLE(HTMLabel2);
ROVANTA_REACHABLE(Image2);
ROVANTA_REACHABLE(bsPages);
ROVANTA_REACHABLE(bsSkinSplitter1);
ROVANTA_REACHABLE(btnClose);
ROVANTA_REACHABLE(btnHistApply);
ROVANTA_REACHABLE(btnHistDelFile);
ROVANTA_REACHABLE(btnHistReload);
ROVANTA_REACHABLE(btnOK);
ROVANTA_REACHABLE(btnSaveCommentsToHistFile);
ROVANTA_REACHABLE(frmHistoryPreview);
ROVANTA_REACHABLE(lblSupport);
ROVANTA_REACHABLE(lblVersion);
ROVANTA_REACHABLE(lstHistFiles);
ROVANTA_REACHABLE(memCommentsToHistFile);
ROVANTA_REACHABLE(memHistFileContent);
ROVANTA_REACHABLE(memHistory);
ROVANTA_REACHABLE(memHistoryManual);
ROVANTA_REACHABLE(pageHistoryManager);
ROVANTA_REACHABLE(pnlBottom);
ROVANTA_REACHABLE(pnlHistory);
ROVANTA_REACHABLE(pnlHistoryManual);
ROVANTA_REACHABLE(pnlTop);

#undef ROVANTA_REACHABLE

// The about window.
static_assert(!Reaches_Image2<TfrmAbout>);
static_assert(!Reaches_lblVersion<TfrmAbout>);
static_assert(!Reaches_lblSupport<TfrmAbout>);
static_assert(!Reaches_btnOK<TfrmAbout>);

// The responsible-gambling window.
static_assert(!Reaches_AdvPanel1<TfrmRespGambling>);
static_assert(!Reaches_AdvPanel1Caption<TfrmRespGambling>);
static_assert(!Reaches_AdvPanel1Icon<TfrmRespGambling>);
static_assert(!Reaches_AdvPanel1CaptionLabel<TfrmRespGambling>);
static_assert(!Reaches_pnlTop<TfrmRespGambling>);
static_assert(!Reaches_Image2<TfrmRespGambling>);
static_assert(!Reaches_HTMLabel2<TfrmRespGambling>);
static_assert(!Reaches_HTMLabel1<TfrmRespGambling>);
static_assert(!Reaches_pnlBottom<TfrmRespGambling>);
static_assert(!Reaches_btnClose<TfrmRespGambling>);
static_assert(!Reaches_btnOK<TfrmRespGambling>);

// The history manager page.
static_assert(!Reaches_btnHistReload<THistoryManagerPage>);
static_assert(!Reaches_btnHistDelFile<THistoryManagerPage>);
static_assert(!Reaches_btnSaveCommentsToHistFile<THistoryManagerPage>);
static_assert(!Reaches_lstHistFiles<THistoryManagerPage>);
static_assert(!Reaches_memHistFileContent<THistoryManagerPage>);
static_assert(!Reaches_memCommentsToHistFile<THistoryManagerPage>);

// The history preview window.
static_assert(!Reaches_memHistory<TfrmHistoryPreview>);
static_assert(!Reaches_memHistoryManual<TfrmHistoryPreview>);
static_assert(!Reaches_pnlHistory<TfrmHistoryPreview>);
static_assert(!Reaches_pnlHistoryManual<TfrmHistoryPreview>);
static_assert(!Reaches_bsSkinSplitter1<TfrmHistoryPreview>);
static_assert(!Reaches_btnHistApply<TfrmHistoryPreview>);

// The main window's pages and windows that the ones above belong to.
static_assert(!Reaches_bsPages<TfrmMain>);
static_assert(!Reaches_pageHistoryManager<TfrmMain>);
static_assert(!Reaches_frmHistoryPreview<TfrmMain>);

}  // namespace
