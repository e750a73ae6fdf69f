// The main window's small windows and its history manager keep their controls
// private (PrivateControls.h). A window with more controls, or another window,
// adds its lines to the table.

#include "HistoryManagerPage.h"
#include "PrivateControls.h"
#include "frmAbout.h"
#include "frmHistoryPreview.h"
#include "frmMain.h"
#include "frmRespGambling.h"

namespace {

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

// The about window.
ROVANTA_ASSERT_PRIVATE(TfrmAbout, Image2);
ROVANTA_ASSERT_PRIVATE(TfrmAbout, lblVersion);
ROVANTA_ASSERT_PRIVATE(TfrmAbout, lblSupport);
ROVANTA_ASSERT_PRIVATE(TfrmAbout, btnOK);

// The responsible-gambling window.
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, AdvPanel1);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, AdvPanel1Caption);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, AdvPanel1Icon);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, AdvPanel1CaptionLabel);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, pnlTop);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, Image2);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, HTMLabel2);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, HTMLabel1);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, pnlBottom);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, btnClose);
ROVANTA_ASSERT_PRIVATE(TfrmRespGambling, btnOK);

// The history manager page.
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, btnHistReload);
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, btnHistDelFile);
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, btnSaveCommentsToHistFile);
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, lstHistFiles);
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, memHistFileContent);
ROVANTA_ASSERT_PRIVATE(THistoryManagerPage, memCommentsToHistFile);

// The history preview window.
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, memHistory);
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, memHistoryManual);
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, pnlHistory);
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, pnlHistoryManual);
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, bsSkinSplitter1);
ROVANTA_ASSERT_PRIVATE(TfrmHistoryPreview, btnHistApply);

// The main window's pages and windows that the ones above belong to.
ROVANTA_ASSERT_PRIVATE(TfrmMain, bsPages);
ROVANTA_ASSERT_PRIVATE(TfrmMain, pageHistoryManager);
ROVANTA_ASSERT_PRIVATE(TfrmMain, frmHistoryPreview);

}  // namespace
