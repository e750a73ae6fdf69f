#pragma once

// Shared helpers of the play window tests: a stand-in main window that starts play
// and runs the stop of "Stop Play" (ask while the engine runs, stop the engine,
// release the window), a yield hook that pumps the event loop like the program's
// and runs scripted actions at chosen yields, and the message boxes answered by
// the test.

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "PlayMessageBox.h"
#include "PlayStop.h"
#include "PlayTestSupport.h"
#include "ProcessRandom.h"
#include "ProgramFolder.h"
#include "SettingsFixtures.h"
#include "Strings.h"
#include "UiYield.h"
#include "WindowControls.h"
#include "ZelkorCalc.h"
#include "frameTableFinder.h"
#include "frmTableFinder.h"

// The play window's frame and the frame's picker, by name.
template <class TWindow>
TframeTableFinder &FrameOf(const TWindow &Form) {
  return *Control<TframeTableFinder>(Form, "frameTableFinder1");
}
inline TframeHistoryPicker &PickerOf(const TframeTableFinder &Frame) {
  return *Control<TframeHistoryPicker>(Frame, "frameHistoryPicker1");
}

// Every yield lets the event loop run, as the program's does at its pace, and
// runs the action planned for it (numbered from 1).
struct TScriptedYield {
  int64_t Calls = 0;
  std::map<int64_t, std::function<void()>> Actions;

  // Action runs at the N-th yield from now.
  void At(int64_t N, std::function<void()> Action) { Actions[Calls + N] = std::move(Action); }

  static void Hook(void *Context) {
    auto *self = static_cast<TScriptedYield *>(Context);
    const auto it = self->Actions.find(++self->Calls);
    if (it != self->Actions.end()) {
      const std::function<void()> action = std::move(it->second);
      self->Actions.erase(it);
      action();
    }
    QCoreApplication::processEvents();
  }
};

// The boxes, answered and recorded.
struct TBoxes {
  bool StopAnswer = true;  // "Confirmation"
  bool SaveAnswer = true;  // "Save spins to a file?"
  std::vector<TPlayBoxRequest> Requests;
  std::function<void()> OnQuestion;  // runs inside a question, as a nested event loop would

  int Count(const QString &Caption) const {
    int n = 0;
    for (const TPlayBoxRequest &r : Requests) n += r.Caption == Caption ? 1 : 0;
    return n;
  }
  bool Answer(const TPlayBoxRequest &R) {
    Requests.push_back(R);
    if (R.Kind == TPlayBoxKind::Question && OnQuestion) {
      const std::function<void()> nested = std::move(OnQuestion);
      OnQuestion = nullptr;
      nested();
    }
    return R.Caption == untStrings::rsConfirmation ? StopAnswer : SaveAnswer;
  }
};

// The main window's part: start play, and stop it as "Stop Play" does (the
// question while the engine runs, the engine stopped, the window released).
class TStandInHost : public ITableFinderHost {
 public:
  QPointer<TfrmTableFinder> Form;
  int ShowMainFormCalls = 0;
  int Released = 0;
  // Whether the window was gone when its release reported back.
  bool GoneAtRelease = false;

  // Creates the window and runs play; returns the window, or null when it was
  // released meanwhile (the caller holds it by a QPointer, as Run asks).
  TfrmTableFinder *StartPlay(const TPlaySettings &Play, const TVisualSettings &Visual,
                             const QSize &Size = QSize(420, 640)) {
    Form = new TfrmTableFinder(this);
    Form->resize(Size);
    Form->SetVisualSettings(Visual);
    const QPointer<TfrmTableFinder> form = Form;
    form->Run(Play);
    return form;
  }

  void ShowMainForm() override { ++ShowMainFormCalls; }

  void StopPlay() override {
    if (!Form || Form->IsStopping() || FAsking) return;
    if (Form->IsRunning()) {
      FAsking = true;
      const bool yes = MessageBoxYesNo(Form, untStrings::rsStopPlayQuestion, untStrings::rsConfirmation);
      FAsking = false;
      if (!yes || !Form || Form->IsStopping()) return;
    }
    Form->StopEngine();
    const QPointer<TfrmTableFinder> form = Form;
    Form->ReleaseWhenIdle([this, form] {
      ++Released;
      GoneAtRelease = form.isNull();
    });
  }

 private:
  bool FAsking = false;
};

// A temporary program folder, the yield hook and the boxes for one test.
class TableFinderTest : public ::testing::Test {
 protected:
  TableFinderTest()
      : FFolder(FTemp.path()), FBoxSink([this](const TPlayBoxRequest &R) { return FBoxes.Answer(R); }) {
    // The settings store makes the history folder at start-up.
    QDir().mkpath(FTemp.path() + QStringLiteral("/history"));
    Rovcore::SetRandSeed(20130203u);
    Rovcore::SetYieldHook(&TScriptedYield::Hook, &FYield);
  }
  ~TableFinderTest() override {
    if (FHost.Form) {
      FHost.Form->StopEngine();
      FBoxes.SaveAnswer = false;
      delete FHost.Form.data();
    }
    Rovcore::ResetYieldHook();
  }

  // Small tables whose first search succeeds in its first attempt or so, and whose
  // play lasts well over a hundred spins.
  static TPlaySettings Easy() { return PlaySettingsOf(100, 40, 0, 3, 20); }
  // A forecast within the first attempt, after a long history.
  static TPlaySettings Instant() {
    TPlaySettings s = Easy();
    s.HistSpinsVirtual = 150;
    s.ForecastTablesCnt = 1;
    s.ForecastCellsCnt = 1;
    return s;
  }
  // The wheel picker at wide cells (30 x 20, margins 3): a table of 422 x 412.
  static TVisualSettings WideWheel() {
    TVisualSettings v;
    v.HPDirection = 3;
    v.HPCellWidth = 30;
    v.HPCellHeight = 20;
    v.HPCellMargins = 3;
    return v;
  }
  // A search that can never succeed: it runs until play is stopped.
  static TPlaySettings Endless() {
    TPlaySettings s = Easy();
    s.ForecastCellsCnt = 3000;
    return s;
  }

  // Runs the event loop until nothing is left to do now.
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QTemporaryDir FTemp;
  TProgramFolderOverride FFolder;
  TBoxes FBoxes;
  TPlayBoxSinkOverride FBoxSink;
  TScriptedYield FYield;
  TStandInHost FHost;
};
