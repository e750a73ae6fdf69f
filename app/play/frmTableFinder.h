#pragma once

// The play window: one play frame, in a window of its own that stays above the
// other windows, has its own taskbar entry and stays on screen while the main
// window is minimized. It is visible as soon as it exists. The main window owns
// its life: it starts play on the frame and releases the window through
// ReleaseWhenIdle, which waits until no call into the engine is on the stack.
// The window's own close button only asks the main window to stop play.

#include <QWidget>
#include <functional>

class ITableFinderHost;
class TframeTableFinder;
struct TPlaySettings;
struct TVisualSettings;

class TfrmTableFinder : public QWidget {
  Q_OBJECT
 public:
  // Host, the main window, must outlive the window.
  explicit TfrmTableFinder(ITableFinderHost *Host);
  ~TfrmTableFinder() override;

  // The close request: refused; the host shows the main window, and its stop runs
  // from a queued call, never inside this handling. Nothing while stopping.
  void FormCloseQuery(bool &CanClose);

  // A stop is under way (ReleaseWhenIdle was called).
  bool IsStopping() const;
  // Destroys the window from a queued call once no call into the engine is on the
  // stack - the frame's unsaved-spins question first - and then calls Done. A
  // second call while stopping does nothing.
  void ReleaseWhenIdle(std::function<void()> Done);

  // --- What the owner does with play.
  // The display settings, before Run.
  void SetVisualSettings(const TVisualSettings &Value);
  // Starts play; returns when the first search has ended. The window may be
  // released before it returns: callers hold a QPointer.
  void Run(const TPlaySettings &PlaySettings);
  // The engine runs: from the first search until the play is over or stopped.
  bool IsRunning() const;
  // Clears the engine's running flag: its loops end at their next check.
  void StopEngine();

 protected:
  void closeEvent(QCloseEvent *Event) override;

 private:
  ITableFinderHost *FHost;
  TframeTableFinder *frameTableFinder1;
};
