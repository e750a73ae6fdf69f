#pragma once

// The history preview window: shows the real historical spins that the engine
// would take from a history source, and holds the manual history that the user
// types for the source "Manual Enter". Created once and kept, so the typed text
// lives until the program ends (it is never saved).

#include <QDialog>
#include <QString>
#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class TGroupPanel;

class TfrmHistoryPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHistoryPreview(QWidget *Parent = nullptr);
  ~TfrmHistoryPreview() override;

  // Len newest spins of HistFile (a history source or a file name in the history folder).
  void LoadHistoryToMemo(int32_t Len, const QString &HistFile);
  // "Show": loads the source, opens the manual panel only for "Manual Enter",
  // centres the window over Owner and shows it modally.
  void ShowFor(int32_t Len, const QString &HistFile, QWidget *Owner);

 private slots:
  void btnHistApplyClick();

 private:
  // Tests reach the controls by their object names (the same as here).
  QPlainTextEdit *memHistory = nullptr;
  QPlainTextEdit *memHistoryManual = nullptr;
  TGroupPanel *pnlHistory = nullptr;
  TGroupPanel *pnlHistoryManual = nullptr;
  QSplitter *bsSkinSplitter1 = nullptr;
  QPushButton *btnHistApply = nullptr;
};
