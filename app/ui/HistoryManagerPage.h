#pragma once

// The "History Manager" page of the main window: thin widgets over THistoryManager.
// The main window places it as its fourth page and runs btnHistReloadClick once
// at start-up.

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "HistoryManager.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The answers to "Save the comment of <file>?".
enum class TCommentAnswer { Yes, No, Cancel };
// Asks the question of Text, offering Cancel when MayCancel; a message box in
// the program, a script in tests.
using TCommentQuestion = std::function<TCommentAnswer(const QString &Text, bool MayCancel)>;

// Whether the user may stay when typed comment text would be left: not when the
// program must end.
enum class TLeaving { MayStay, MustLeave };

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
  // unsaved. With MayStay, false when the user cancels or the save fails, and the
  // caller stays; with MustLeave the question has no Cancel and the answer is
  // always true.
  bool ConfirmLeave(TLeaving Leaving = TLeaving::MayStay);
  // Asks the same before Pages shows another page than this one, whether the
  // user clicks a tab or uses the keys: while the question is open this page
  // still shows, and a cancelled question leaves Pages as it was.
  void GuardLeaving(QTabWidget *Pages);
  // Replaces the question; an empty one brings back the message box.
  void SetCommentQuestion(TCommentQuestion Question) { FQuestion = std::move(Question); }

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  // Shows the manager's list, selection and boxes.
  void ShowState();
  void ShowError(const QString &Text);
  TCommentAnswer Ask(const QString &Text, bool MayCancel);
  // Takes the typed comment into the manager: whether it differs from the saved one.
  bool TypedCommentUnsaved();
  // Whether the list may move to Row: asks first when that would leave typed text.
  bool MayChoose(int Row);
  // The page that Event, sent to Watched, would make Pages show; -1 for none.
  int PageAfter(QObject *Watched, QEvent *Event);

  THistoryManager FManager;
  bool FFilling = false;
  TCommentQuestion FQuestion;
  QPointer<QTabWidget> FPages;
  // Set while an event is tried out on the tabs to see where it leads.
  bool FTryingTabs = false;

  // Tests reach the controls by their object names (the same as here).
  QPushButton *btnHistReload = nullptr;
  QPushButton *btnHistDelFile = nullptr;
  QPushButton *btnSaveCommentsToHistFile = nullptr;
  QListWidget *lstHistFiles = nullptr;
  QPlainTextEdit *memHistFileContent = nullptr;
  QPlainTextEdit *memCommentsToHistFile = nullptr;
};
