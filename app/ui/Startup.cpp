#include "Startup.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <memory>

#include "Application.h"
#include "ExceptionDisplay.h"
#include "ProcessRandom.h"
#include "ProgramFolder.h"
#include "ProjFile.h"
#include "RovantaApplication.h"
#include "Strings.h"
#include "UiYield.h"
#include "UrlOpener.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmRespGambling.h"
#include "frmSimulator.h"

TfrmMain *frmMain = nullptr;
TfrmRespGambling *frmRespGambling = nullptr;
TfrmAbout *frmAbout = nullptr;
TfrmSimulator *frmSimulator = nullptr;

namespace {

// The windows, owned here in the order of their creation and destroyed in the
// reverse order; the process-wide references follow them.
class TWindows {
 public:
  TWindows() {
    FMain = std::make_unique<TfrmMain>();
    frmMain = FMain.get();
    // The history preview window, second in the order, comes with the history
    // manager.
    FRespGambling = std::make_unique<TfrmRespGambling>();
    frmRespGambling = FRespGambling.get();
    FAbout = std::make_unique<TfrmAbout>();
    frmAbout = FAbout.get();
    FSimulator = std::make_unique<TfrmSimulator>(*FMain);
    frmSimulator = FSimulator.get();
    FMain->SetRespGamblingForm(frmRespGambling);
    FMain->SetAboutForm(frmAbout);
    FMain->SetSimulatorForm(frmSimulator);
  }
  ~TWindows() {
    // A bet system still loaded goes before the panels that hold its frames.
    FMain->FreeBetSystem();
    FMain->SetSimulatorForm(nullptr);
    FSimulator.reset();
    frmSimulator = nullptr;
    FAbout.reset();
    frmAbout = nullptr;
    FRespGambling.reset();
    frmRespGambling = nullptr;
    FMain.reset();
    frmMain = nullptr;
  }
  TWindows(const TWindows &) = delete;
  TWindows &operator=(const TWindows &) = delete;

 private:
  std::unique_ptr<TfrmMain> FMain;
  std::unique_ptr<TfrmRespGambling> FRespGambling;
  std::unique_ptr<TfrmAbout> FAbout;
  std::unique_ptr<TfrmSimulator> FSimulator;
};

void SetUpApplication(TRovantaApplication &App) {
  App.setApplicationName(QStringLiteral("Rovanta"));
  // The program ends when its main window closes, not with its last window: the
  // main window is hidden for a moment when play stops.
  App.setQuitOnLastWindowClosed(false);
  if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) App.setStyle(fusion);
  // The windows were laid out for Tahoma 8. Where it is not installed the font
  // system would take a much wider face and cut captions off; a face of about
  // its width stands in.
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"),
                                                        QStringLiteral("Arimo"), QStringLiteral("Arial")});
  QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  App.setFont(QFont(QStringLiteral("Tahoma"), 8));
  Rovcore::SetCurrentApplication(&App);
  Rovcore::SetCurrentScreen(QGuiApplication::primaryScreen());
  Rovcore::InstallThrottledEventLoopYield();
  App.SetHelpFile(ProgramHelpFile());
  InstallLocalFileOpener();
}

}  // namespace

int RunRovanta(TRovantaApplication &App, const QStringList &Arguments, const TStartupHooks &Hooks) {
  // The units' start-up work. The clipboard format for spins is a MIME type of
  // its own, which needs no registration.
  Rovcore::Randomize();
  SetUpApplication(App);
  // Every file of the program lies beside it: without a usable folder name,
  // nothing is read or written anywhere else.
  if (const QString problem = ProgramFolderProblem(); !problem.isEmpty()) {
    ShowErrorBoxNow({untStrings::rsUnknownError, problem});
    Rovcore::ResetYieldHook();
    return 1;
  }

  int rc = 0;
  {
    TWindows windows;
    frmRespGambling->SetShownHook(Hooks.RespGamblingShown);
    bool failed = false;
    QString cause;
    try {
      frmMain->CreateProjFile(Arguments);
    } catch (...) {
      failed = true;
      cause = frmMain->ProjFile() && !frmMain->ProjFile()->StartupError().isEmpty()
                  ? frmMain->ProjFile()->StartupError()
                  : ExceptionMessage(std::current_exception());
    }
    frmRespGambling->SetShownHook(nullptr);
    if (failed) {
      ShowErrorBoxNow({untStrings::rsUnknownError, cause});
      frmMain->DiscardProjFile();
      rc = 1;
    } else if (!frmMain->IsClosed()) {
      frmMain->show();
      frmMain->raise();
      frmMain->activateWindow();
      if (Hooks.LoopStarted) QTimer::singleShot(0, &App, Hooks.LoopStarted);
      rc = App.RunMainLoop();
    }
  }
  Rovcore::ResetYieldHook();
  return rc;
}
