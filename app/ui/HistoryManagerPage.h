#pragma once

// The "History Manager" page of the main window: thin widgets over THistoryManager.
// The main window places it as its fourth page and runs btnHistReloadClick once
// at start-up.

#include <QWidget>
#include <functional>

#include "HistoryManager.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The answers to "Save the comment of <file>?".
enum class TCommentAnswer { Yes, No, Cancel };
// Asks the question of Text; a message box in the program, a script in tests.
using TCommentQuestion = std::function<TCommentAnswer(const QString &Text)>;

class THistoryManagerPage : public QWidget {
  Q_OBJECT
 public:
  explicit THistoryManagerPage(QWidget *Parent = nullptr);

  void btnHistReloadClick();
  void lstHistFilesListBoxClick();
  void btnHistDelFileClick();
  void btnSaveCommentsToHistFileClick();

  const THistoryManager &Manager() const { return FManager; }

  // Before typed comment text would be left unsaved (another file chosen, the
  // page or the program left): asks whether to save it. Yes saves, No leaves it
  // unsaved; false when the user cancels or the save fails, and the caller stays.
  bool ConfirmLeave();
  // Asks the same when Pages is about to show another page than this one; a
  // cancelled question keeps this page shown.
  void GuardLeaving(QTabWidget *Pages);
  // Replaces the question; an empty one brings back the message box.
  void SetCommentQuestion(TCommentQuestion Question) { FQuestion = std::move(Question); }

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

  TCommentAnswer Ask(const QString &Text);

  THistoryManager FManager;
  bool FFilling = false;
  TCommentQuestion FQuestion;
  QTabWidget *FPages = nullptr;
  int FShownPage = -1;
};
