#pragma once

#include <QFileDialog>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTextBrowser;
class TIniFile;
class TNumericEdit;
class TStepsGrid;
struct TSkin;

// Reads a stake text: a finite number in the process-wide number format, else Default.
double StakeFromText(const QString &Text, double Default);

// The Progression settings frame: the number of steps, the stake of each step, the
// hit counts of a run (run-time frame only), a description of the system, and the
// settings saved to and loaded from INI files.
class TframeSettings : public QWidget {
  Q_OBJECT
 public:
  static constexpr int MinSteps = 1;
  static constexpr int MaxSteps = 1000;
  static constexpr int InitialSteps = 36;
  static constexpr int DesignWidth = 364;
  static constexpr int DesignHeight = 273;

  explicit TframeSettings(QWidget *AOwner = nullptr);
  ~TframeSettings() override;

  // Writes the settings; every stake is checked before the first key is written,
  // so a stake that is no number throws EConvertError and leaves the file as it was.
  void SaveToIni(TIniFile *ini);
  // Reads the settings if the file holds Progression settings; else changes nothing.
  void LoadFromIni(TIniFile *ini);

  // The number of steps; a count outside MinSteps..MaxSteps becomes the nearest
  // bound, and the grid follows.
  int StepCount() const;
  void SetStepCount(int Count);
  // The stake text of step Step (1-based), as the grid shows it; a text set here is
  // shown as it is.
  QString Stake(int Step) const;
  void SetStake(int Step, const QString &Text);
  // Whether the user may change the step count; the run-time frame only shows it.
  void SetStepCountEditable(bool Editable);

  // The width of the hit count column; 0 hides it (the preset frame has no counts).
  void SetHitCountWidth(int Width);
  // Sets the count of every step and of the "No Hit" row to 0.
  void ClearHitCounts();
  // One more series ended in row Row: a step (1-based) or the "No Hit" row below
  // the steps. A row outside the grid is ignored.
  void AddHit(int Row);

  // The run-time frame keeps a row below the steps for the series that ran through
  // every step without a hit; it moves along when the step count changes.
  void SetNoHitRow(bool Value);
  bool HasNoHitRow() const { return FNoHitRow; }

  // The width that the splitter gives the steps grid.
  void SetGridWidth(int Width);
  int GridWidth() const;

  // Binds the frame's skin data to the host's skin and applies it.
  void SetSkinData(TSkin *Skin);
  TSkin *SkinData() const { return bsData; }

  // Runs a file dialog; true when the user chose a file. Tests put their own here.
  std::function<bool(QFileDialog &)> ExecFileDialog;
  // Shows the message of a failed save or load of the buttons.
  std::function<void(const QString &)> ShowError;

 private:
  // Sizes and fills the steps grid for the current step count.
  void PrepareStepsTable();

  void edtProgrStepsChange();
  void grdStepsCanEditCell(int ARow, int ACol, bool &CanEdit) const;
  void grdStepsEditCellDone(int ACol, int ARow);
  void btnSaveClick();
  void btnLoadClick();

  void ConfigureDialog(QFileDialog &Dialog, bool Save) const;
  QString ChooseFile(bool Save);

  // Each control's object name is its member's name; the tests find it by that.
  QWidget *pnlProgrSteps;
  TNumericEdit *edtProgrSteps;
  QLabel *lblProgrSteps;
  QSplitter *bsSkinSplitter1;
  TStepsGrid *grdSteps;
  QTextBrowser *reDescr;
  QScrollBar *scrbDescr;
  QWidget *bsSkinPanel1;
  QPushButton *btnSave;
  QPushButton *btnLoad;

  TSkin *bsData = nullptr;  // the host's, lent for as long as the frame lives
  bool FNoHitRow = false;
  int FNoHitRowIndex = 0;  // grid row that holds "No Hit", 0 when none
};
