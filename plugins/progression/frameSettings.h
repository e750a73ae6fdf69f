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

  // Sizes and fills the steps grid for the current step count.
  void PrepareStepsTable();
  // Writes the settings; every stake is checked before the first key is written,
  // so a stake that is no number throws EConvertError and leaves the file as it was.
  void SaveToIni(TIniFile *ini);
  // Reads the settings if the file holds Progression settings; else changes nothing.
  void LoadFromIni(TIniFile *ini);

  void edtProgrStepsChange();
  void grdStepsCanEditCell(int ARow, int ACol, bool &CanEdit) const;
  void grdStepsEditCellDone(int ACol, int ARow);
  void btnSaveClick();
  void btnLoadClick();

  // The run-time frame keeps a row below the steps for the series that ran through
  // every step without a hit; it moves along when the step count changes.
  void SetNoHitRow(bool Value);
  bool HasNoHitRow() const { return FNoHitRow; }

  // The width that the splitter gives the steps grid.
  void SetGridWidth(int Width);
  int GridWidth() const;

  // Binds the frame's skin data to the host's skin and applies it.
  void SetSkinData(TSkin *Skin);

  TSkin *bsData = nullptr;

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

  // Runs a file dialog; true when the user chose a file. Tests put their own here.
  std::function<bool(QFileDialog &)> ExecFileDialog;
  // Shows the message of a failed save or load of the buttons.
  std::function<void(const QString &)> ShowError;

 private:
  void ConfigureDialog(QFileDialog &Dialog, bool Save) const;
  QString ChooseFile(bool Save);

  bool FNoHitRow = false;
  int FNoHitRowIndex = 0;  // grid row that holds "No Hit", 0 when none
};
