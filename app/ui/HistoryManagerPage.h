#pragma once

// The "History Manager" page of the main window: thin widgets over THistoryManager.
// The main window places it as its fourth page and runs btnHistReloadClick once
// at start-up.

#include <QWidget>

#include "HistoryManager.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class THistoryManagerPage : public QWidget {
  Q_OBJECT
 public:
  explicit THistoryManagerPage(QWidget *Parent = nullptr);

  void btnHistReloadClick();
  void lstHistFilesListBoxClick();
  void btnHistDelFileClick();
  void btnSaveCommentsToHistFileClick();

  const THistoryManager &Manager() const { return FManager; }

  QPushButton *btnHistReload = nullptr;
  QPushButton *btnHistDelFile = nullptr;
  QPushButton *btnSaveCommentsToHistFile = nullptr;
  QListWidget *lstHistFiles = nullptr;
  QPlainTextEdit *memHistFileContent = nullptr;
  QPlainTextEdit *memCommentsToHistFile = nullptr;

 private:
  // Shows the manager's list, selection and boxes.
  void ShowState();
  void ShowError(const QString &Text);

  THistoryManager FManager;
  bool FFilling = false;
};
