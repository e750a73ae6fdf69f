#pragma once

// The play frame: the forecast grid above, the history picker in a panel below
// (shown once the first forecast is on screen), a splitter between them. It owns
// the forecast engine in play mode and is the engine's view: the grid goes into a
// plain grid model that the grid widget shows, the history list and the roulette
// table into the picker. Every spin entered goes to the engine and into the buffer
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

#include "GridModelView.h"
#include "PlayStop.h"
#include "PostedMessage.h"
#include "SessionHistFile.h"
#include "SettingsRecords.h"
#include "ZelkorCalc.h"
#include "ZelkorView.h"

class QAction;
class QMenu;
class QSplitter;
class TForecastGrid;
class TframeHistoryPicker;

class TframeTableFinder : public QFrame, public IZelkorView {
  Q_OBJECT
 public:
  // Create: the controls, the engine in play mode with this frame as its view, the
  // picker's spins bound to DoNewSpin, the list's menu, the waiting grid. No
  // session file yet.
  explicit TframeTableFinder(QWidget *Parent = nullptr);
  // Runs Destroy when nobody did.
  ~TframeTableFinder() override;

  // Starts play with a copy of PlaySettings; returns when the engine's first search
  // has ended (with a forecast on screen, or stopped). The frame may be released
  // soon after it returns: callers hold a QPointer.
  void Run(const TPlaySettings &PlaySettings);
  // Stores the display settings, hands them to the engine and sets the grid's look
  // (a style outside 0..8 gives the default look).
  void SetVisualSettings(const TVisualSettings &Value);
  const TVisualSettings &VisualSettings() const { return FVisualSettings; }
  const TPlaySettings &PlaySettings() const { return FPlaySettings; }
  // Null after Destroy.
  TZelkorCalc *ZelkorCalc() const { return FZelkorCalc.get(); }
  // The buffer of unsaved spins, oldest first.
  const THistory &ManualSpins() const { return FManualSpins; }
  const TSessionHistFile &HistFile() const { return FHistFile; }
  // The grid as the engine wrote it.
  TForecastGridModel &GridModel() { return FGridView.Grid(); }
  TPlayStop &PlayStop() { return FStop; }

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

  // --- IZelkorView: the grid goes into the grid model.
  void SetForecastCell(int32_t Col, int32_t Row, const QString &Html) override;
  void SetForecastCellFontSize(int32_t Col, int32_t Row, int32_t Size) override;
  int32_t ForecastColCount() const override;
  void SetForecastColCount(int32_t Count) override;
  int32_t ForecastRowCount() const override;
  void SetForecastRowCount(int32_t Count) override;
  int32_t ForecastColWidth(int32_t Col) const override;
  void SetForecastColWidth(int32_t Col, int32_t Width) override;
  void SetForecastDefaultColWidth(int32_t Width) override;
  void SetForecastDefaultRowHeight(int32_t Height) override;
  void SetForecastFixedRows(int32_t Count) override;
  void SetForecastRowHeight(int32_t Row, int32_t Height) override;
  void ClearForecastGrid() override;
  int32_t ForecastCurrentRow() const override;
  int32_t ForecastGridWidth() const override;
  // The waiting state: "Waiting for the forecast...", the long-wait note and the
  // progress line at 0 minutes and 0 arrays, column 0 as wide as the grid less 5.
  void PrepareGrid() override;

  // --- IZelkorView: the picker and its panel.
  void AddHistoryLine(const QString &Html) override;
  void ClearHistoryList() override;
  void SetLastSpin(int32_t Value) override;
  void DisableRouletteTable() override;
  void HideHPpanel() override;
  // The first forecast is on screen: the panel and its splitter show, the roulette
  // table is enabled and laid out by the display settings, and the panel grows to
  // the table's height + 55 and the window to its width + 102 (never shrinking).
  void ShowHPpanel() override;
  void BindTableMenu(std::function<void()> HideTableClick, std::function<void()> ShowTablesClick) override;
  void SetStatusInfo(const QString &) override {}
  void PostForecastReady() override {}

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

  // The picker panel's height before it is first sized for its table.
  static constexpr int InitialPanelHeight = 100;

 protected:
  void resizeEvent(QResizeEvent *Event) override;

 private:
  // Nothing new reaches the engine once a stop is under way or Destroy has begun.
  bool EngineClosed() const { return FStop.IsStopping() || FDestroying; }
  int32_t PanelHeight() const;
  void SetPanelHeight(int32_t Height);

  TPlaySettings FPlaySettings;
  TVisualSettings FVisualSettings;
  TGridModelView FGridView;
  std::unique_ptr<TZelkorCalc> FZelkorCalc;
  TSessionHistFile FHistFile;
  THistory FManualSpins;
  std::function<void()> FHideTableClick;
  std::function<void()> FShowTablesClick;
  TQueuedPoster FPoster;
  TPlayStop FStop;
  int32_t FPanelHeight = InitialPanelHeight;
  bool FDestroying = false;
  bool FDestroyed = false;
};
