#pragma once

// The settings store: the program's one object for files that outlive a run.
//
// The data file "rv.dat" in the program folder remembers the current settings
// file (section Main) and the positions of the main window (MainWnd) and the play
// window (PlayModeWnd). Every operation reads it afresh, and every save sets its
// keys on what is on disk at that moment and commits them in one atomic save:
// the bytes are those of writing key by key, but two running copies keep each
// other's keys and no failure leaves half a set of bounds.
//
// Settings files ("*.rv3") hold sections PLAYSETTINGS, VISUALSETTINGS and
// TESTSETTINGS, then the sections of the bet system loaded when they were saved.
// They are read at start-up and on request, and written only on request; a save
// lands whole or not at all.
//
// The store reaches the main window, and through it the play window, only
// through IProjFileHost.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "FileDialogOptions.h"
#include "SettingsRecords.h"
#include "WindowBounds.h"

class TCustomBetSystem;
class TIniFile;

// What the settings store needs of the main window. The main window implements
// it; tests implement it with plain fields.
class IProjFileHost {
 public:
  virtual ~IProjFileHost() = default;

  // --- The settings pages. Setting a record works like the user changing each
  // control; selecting another bet system by name loads it before SetTestSettings
  // returns, and a plug-in's exception passes to the caller.
  virtual TPlaySettings GetPlaySettings() const = 0;
  virtual void SetPlaySettings(const TPlaySettings &ps) = 0;
  virtual TVisualSettings GetVisualSettings() const = 0;
  virtual void SetVisualSettins(const TVisualSettings &vs) = 0;
  virtual TTestSettings GetTestSettings() const = 0;
  virtual void SetTestSettings(const TTestSettings &ts) = 0;
  // The loaded bet system, null when none is loaded.
  virtual TCustomBetSystem *BetSystem() const = 0;
  // While the simulator window shows, the bet system must stay (its runs call it).
  virtual bool SimulatorShowing() const = 0;
  // Name is an item of the bet-system choice.
  virtual bool IsBetSystemItem(const QString &Name) const = 0;
  virtual void RedrawHistoryPicker() = 0;
  virtual void RedrawForecastTable() = 0;

  // --- Lists of the pages and of the history manager.
  // The history-source choice gets exactly Items, nothing selected.
  virtual void SetHistFileItems(const QStringList &Items) = 0;
  virtual void SelectHistFile(int32_t Index) = 0;
  // The bet-system choice gets exactly Items, nothing selected.
  virtual void SetBetSystemItems(const QStringList &Items) = 0;
  // The payment-type choice gets exactly Items, nothing selected.
  virtual void SetPaymentTypeItems(const QStringList &Items) = 0;
  // The history manager's "Reload list".
  virtual void btnHistReloadClick() = 0;

  // --- The title: the version and FileName, "DEFAULT" when it is empty.
  virtual void ShowSettingsFileName(const QString &FileName) = 0;

  // --- Windows. Bounds are frame position and outer size (see WindowBounds.h).
  virtual TWndPlacement MainWndPlacement() const = 0;
  virtual void SetMainWndMaximized() = 0;
  // Sets the parts of the bounds that are present, in the order Left, Top,
  // Width, Height; the others stay as they are.
  virtual void SetMainWndBounds(const TWndBounds &Bounds) = 0;
  // False when no play window exists.
  virtual bool PlayWndPlacement(TWndPlacement &Placement) const = 0;
  virtual void SetPlayWndBounds(const TWndBounds &Bounds) = 0;
  // The available areas of the screens (without task bars).
  virtual QList<QRect> AvailableScreens() const = 0;

  // --- Dialogs. Returns true with the chosen name in FileName, false when the
  // user cancels.
  virtual bool ExecuteFileDialog(const TFileDialogOptions &Dialog, QString &FileName) = 0;
  virtual void ShowWarning(const QString &Text) = 0;
};

// The data file: the program folder followed by "rv.dat".
QString DataFileName();

// A name "exists" only as a regular file (links followed). A folder, FIFO, device
// or socket does not: opening one would hang, or read or later replace something
// that is no settings file.
bool SettingsFileExists(const QString &FileName);

// The two file dialogs of the settings files.
TFileDialogOptions dlgOpenOptions();
TFileDialogOptions dlgSaveOptions();

class TProjFile {
 public:
  // Restores the main window's position from the data file and fills the lists:
  // history sources (the first selected), bet systems, payment types and the
  // history manager's list. A data file that cannot be read reads as defaults.
  explicit TProjFile(IProjFileHost &Host);
  // Records the current settings file in the data file. A failure is dropped here:
  // a caller that must report it calls Close first.
  ~TProjFile();
  TProjFile(const TProjFile &) = delete;
  TProjFile &operator=(const TProjFile &) = delete;

  // Writes the current name as CurProj. Throws Rovcore::EFileWriteError.
  bool Close();

  void MainWndStateLoad();
  // Throws Rovcore::EFileWriteError; the data file then stays as it was.
  void MainWndStateSave();
  // Nothing happens without a play window.
  void PlayModeWndStateLoad();
  // Nothing happens without a play window or while it is minimized (its bounds
  // are then no real place); throws Rovcore::EFileWriteError.
  void PlayModeWndStateSave();

  // Start-up: the first program argument when it names an existing file, else the
  // data file's CurProj when that does, else the defaults. Every error is caught:
  // the result is then false, what was done stays done, and StartupError tells
  // what went wrong. Arguments as the application has them (the program first).
  bool Open();
  bool Open(const QStringList &Arguments);
  const QString &StartupError() const { return FStartupError; }

  // Leaves the current file (recorded in the data file), takes AFileName when it
  // exists, else the defaults, and loads it. Returns true whenever it returns.
  bool OpenAs(const QString &AFileName);
  // Saves to the current file, or asks for a name when it no longer exists.
  bool Save();
  // Empty AFileName asks for a name. The host's sections and the bet system's go
  // into one commit: an error (also one of the bet system's) leaves the file,
  // the current name and the title as they were and passes to the caller.
  // Returns false in every case.
  bool SaveAs(const QString &AFileName);
  // The defaults, with no current file; writes nothing.
  void DefaultSettings();

  void ReloadHistoryFilesList();
  void LoadBetSystemsList();

  const QString &FileName() const { return FFileName; }
  void SetFileName(const QString &Value);

 private:
  void LoadSettings();
  void PrepareLoad() {}

  IProjFileHost &FHost;
  // The data file, fixed at creation; read afresh by every operation.
  QString FDataFile;
  QString FFileName;
  QString FStartupError;
  // The CurProj value of this store's last completed Close.
  std::optional<QString> FCurProjWritten;
};
