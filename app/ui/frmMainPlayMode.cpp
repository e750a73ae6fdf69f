// The main window's play mode: starting it with the play window, and stopping
// it once no engine call is on the stack.

#include <QPointer>
#include <QPushButton>

#include "ExceptionDisplay.h"
#include "PlayMessageBox.h"
#include "Strings.h"
#include "WindowPlacement.h"
#include "frmMain.h"
#include "frmTableFinder.h"

// --- Play.

TfrmTableFinder *TfrmMain::PlayWindow() const {
  return qobject_cast<TfrmTableFinder *>(FTableFinderForm.data());
}

void TfrmMain::btnStartPlayClick() {
  if (FTableFinderForm)
    StopPlayMode();
  else
    StartPlayMode();
}

void TfrmMain::StopPlay() {
  if (FTableFinderForm) StopPlayMode();
}

void TfrmMain::StartPlayMode() {
  SetState(stPlaying);
  // The play window shows as soon as it exists; its life is this window's.
  auto *form = new TfrmTableFinder(this);
  FTableFinderForm = form;
  if (FProjFile) FProjFile->PlayModeWndStateLoad();
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
  // The window may be released inside Run (a stop from one of its yields).
  const QPointer<TfrmTableFinder> guard = form;
  form->SetVisualSettings(GetVisualSettings());
  if (guard) guard->Run(GetPlaySettings());
}

void TfrmMain::StopPlayMode() {
  const QPointer<TfrmTableFinder> form = PlayWindow();
  // A stop under way, or its question open: this request adds nothing.
  if (!form || form->IsStopping() || FAskingStopPlay) return;
  if (form->IsRunning()) {
    FAskingStopPlay = true;
    const bool yes = MessageBoxYesNo(form, untStrings::rsStopPlayQuestion, untStrings::rsConfirmation);
    FAskingStopPlay = false;
    if (!yes || !form || form->IsStopping()) return;
  }
  form->StopEngine();
  // The place is saved unless the window is minimized (the store checks). A data
  // file that cannot be written must not keep play from stopping.
  if (FProjFile) GuardedCall([this] { FProjFile->PlayModeWndStateSave(); });
  btnStartPlay->setEnabled(false);
  btnStartTest->setEnabled(false);
  form->ReleaseWhenIdle([this] { PlayWindowReleased(); });
}

// The play window is gone: nothing of play is on the stack any more.
void TfrmMain::PlayWindowReleased() {
  FTableFinderForm = nullptr;
  SetState(stStopped);
  UpdateHistoryFileList();
  // Hidden and shown again, in its place and state before play.
  HideKeepingPlace(*this);
  ShowMainForm();
}
