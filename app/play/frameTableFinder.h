#pragma once

// The play frame: the forecast grid above, the history picker in a panel below
// (shown once the first forecast is on screen), a splitter between them. It owns
// the forecast engine in play mode and its presenter, which draws the engine's
// reports into a plain grid model that the grid widget shows and, through this
// frame, into the picker. Every spin entered goes to the engine and into the buffer
// of unsaved spins, which the user saves to the session history file.
//
// The engine lets the user interface run inside its calls, so a stop can arrive
// while one of them is on the stack. The frame counts those calls (PlayStop());
// once a stop is under way nothing new reaches the engine, a paste stops adding,
// and the window is released only when no counted call is left.

#include <QFrame>
#include <cstdint>
#include <functional>
#include <memory>

#include "ForecastPresenter.h"
#include "PlayStop.h"
#include "PostedMessage.h"
#include "SessionHistFile.h"
#include "SettingsRecords.h"
#include "ZelkorCalc.h"

class QAction;
class QMenu;
class QSplitter;
class TForecastGrid;
class TframeHistoryPicker;

class TframeTableFinder : public QFrame, public IHistoryPickerView {
  Q_OBJECT
 public:
  // Create: the controls, the engine in play mode with the presenter as its view, the
  // picker's spins bound to DoNewSpin, the list's menu, the waiting grid. No
  // session file yet.
  explicit TframeTableFinder(QWidget *Parent = nullptr);
  // Runs Destroy when nobody did.
  ~TframeTableFinder() override;

  // Starts play with a copy of PlaySettings; returns when the engine's first search
  // has ended (with a forecast on screen, or stopped). The frame may be released
  // soon after it returns: callers hold a QPointer.
  void Run(const TPlaySettings &PlaySettings);
  // Stores the display settings, hands them to the presenter and sets the grid's look
  // (a style outside 0..8 gives the default look).
  void SetVisualSettings(const TVisualSettings &Value);
  const TVisualSettings &VisualSettings() const { return FVisualSettings; }
  const TPlaySettings &PlaySettings() const { return FPlaySettings; }
  // Null after Destroy.
  TZelkorCalc *ZelkorCalc() const { return FZelkorCalc.get(); }
  // The buffer of unsaved spins, oldest first.
  const THistory &ManualSpins() const { return FManualSpins; }
  const TSessionHistFile &HistFile() const { return FHistFile; }
  // The grid as the presenter drew it.
  TForecastGridModel &GridModel() { return FPresenter.Grid(); }
  TPlayStop &PlayStop() { return FStop; }
  TForecastPresenter &Presenter() { return FPresenter; }

  // Destroy's work before the controls go, once: the unsaved-spins question (and
  // the save on Yes, whose failure is shown with the spins and stops nothing), the
  // engine stopped and freed, the session file closed. Call only when no counted
  // call is on the stack.
  void Destroy();

  // The session history file: created at the first save; a save appends the
  // buffer and empties it. A failure is shown and keeps the buffer. True when
  // the file was created (or the spins written).
  bool CreateHistFile();
  bool SaveManualSpins();

  // --- Handlers.
  // A spin added on the picker: into the buffer, then to the engine.
  void DoNewSpin(uint8_t N);
  // Column 0 of the waiting and the end grid follows the grid's width.
  void FrameResize();
  void popupPopup();
  void popupHistoryPopup();
  void mHideVTableClick();
  void mShowVTablesClick();
  void mRestartSearchClick();
  void mSaveSpinsClick();
  void mCopySpinsClick();
  void mPasteSpinsClick();
  // Every cell is centred both ways.
  void sgForecastGetAlignment(int32_t ARow, int32_t ACol, Qt::Alignment &HAlign, Qt::Alignment &VAlign) const;

  // --- IHistoryPickerView: the picker and its panel.
  void AddHistoryLine(const QString &Html) override;
  void ClearHistoryList() override;
  void SetLastSpin(int32_t Value) override;
  void DisableRouletteTable() override;
  void HideHPpanel() override;
  // The first forecast is on screen: the panel and its splitter show, the roulette
  // table is enabled and laid out by the display settings, and the panel grows to
  // the table's height + 55 and the window to its width + 102 and to the height
  // that holds the panel below the grid (never shrinking). While the panel shows,
  // neither the window nor the splitter can be made to cut the table.
  void ShowHPpanel() override;

  // The picker panel's height before it is first sized for its table.
  static constexpr int InitialPanelHeight = 100;

 protected:
  void resizeEvent(QResizeEvent *Event) override;

 private:
  // --- Controls.
  QSplitter *splitBott;
  TForecastGrid *sgForecast;
  QFrame *bsSkinPanel1;
  TframeHistoryPicker *frameHistoryPicker1;
  QMenu *popup;
  QAction *mHideVTable;
  QAction *mShowVTables;
  QMenu *popupHistory;
  QAction *mSaveSpins;
  QAction *mRestartSearch;
  QAction *mCopySpins;
  QAction *mPasteSpins;

  // Nothing new reaches the engine once a stop is under way or Destroy has begun.
  bool EngineClosed() const { return FStop.IsStopping() || FDestroying; }
  int32_t PanelHeight() const;
  void SetPanelHeight(int32_t Height);

  TPlaySettings FPlaySettings;
  TVisualSettings FVisualSettings;
  TForecastPresenter FPresenter{*this};
  std::unique_ptr<TZelkorCalc> FZelkorCalc;
  TSessionHistFile FHistFile;
  THistory FManualSpins;
  TQueuedPoster FPoster;
  TPlayStop FStop;
  int32_t FPanelHeight = InitialPanelHeight;
  bool FDestroying = false;
  bool FDestroyed = false;
};
