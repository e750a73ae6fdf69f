#include "frmTableFinder.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "PlayStop.h"
#include "frameTableFinder.h"

namespace {
// A first size that shows the waiting texts; the main window then restores the
// size the user left.
constexpr QSize InitialSize(420, 560);
}  // namespace

TfrmTableFinder::TfrmTableFinder(ITableFinderHost *Host)
    // No parent: the desktop owns the window, which therefore has a taskbar entry
    // of its own and stays when the main window is minimized.
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FHost(Host) {
  setObjectName(QStringLiteral("frmTableFinder"));
  setWindowTitle(QStringLiteral("Rovanta Play"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frameTableFinder1 = new TframeTableFinder(this);
  layout->addWidget(frameTableFinder1);
  resize(InitialSize);
  show();
}

TfrmTableFinder::~TfrmTableFinder() {
  // While the window is whole: the frame's question may be owned by it.
  frameTableFinder1->Destroy();
}

void TfrmTableFinder::closeEvent(QCloseEvent *Event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose)
    Event->accept();
  else
    Event->ignore();
}

void TfrmTableFinder::FormCloseQuery(bool &CanClose) {
  frameTableFinder1->PlayStop().CloseQuery(FHost, CanClose);
}

void TfrmTableFinder::SetVisualSettings(const TVisualSettings &Value) {
  frameTableFinder1->SetVisualSettings(Value);
}

void TfrmTableFinder::Run(const TPlaySettings &PlaySettings) { frameTableFinder1->Run(PlaySettings); }

bool TfrmTableFinder::IsRunning() const {
  const TZelkorCalc *engine = frameTableFinder1->ZelkorCalc();
  return engine && engine->IsRunning();
}

void TfrmTableFinder::StopEngine() {
  if (TZelkorCalc *engine = frameTableFinder1->ZelkorCalc()) engine->SetIsRunning(false);
}

bool TfrmTableFinder::IsStopping() const { return frameTableFinder1->PlayStop().IsStopping(); }

void TfrmTableFinder::ReleaseWhenIdle(std::function<void()> Done) {
  frameTableFinder1->PlayStop().ReleaseWhenIdle([this, Done = std::move(Done)] {
    // The release runs from a queued call: nothing of this window is on the stack.
    frameTableFinder1->Destroy();
    delete this;
    if (Done) Done();
  });
}
