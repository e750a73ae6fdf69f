// Dialogs above the window that stays on top: with the program's application
// object, every dialog, whichever window opens it and by whichever way, is made
// transient for the shown window that stays on top (the play window), so that
// the window manager keeps it above that window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "FileDialog.h"
#include "MessageDialog.h"
#include "PlayMessageBox.h"
#include "UiTestSupport.h"

namespace {

class DialogStacking : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    main.setWindowTitle(QStringLiteral("main"));
    main.setGeometry(100, 80, 521, 521);
    main.show();
    onTop.setWindowTitle(QStringLiteral("on top"));
    onTop.setGeometry(300, 100, 420, 560);
  }

  // Runs Open, which shows a modal dialog and waits for it; returns the window
  // the dialog was transient for while it showed, and closes it.
  static QWindow *TransientParentOf(const std::function<void()> &Open) {
    QWindow *parent = nullptr;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->windowHandle()) return;
      seen = true;
      parent = dialog->windowHandle()->transientParent();
      dialog->done(QDialog::Rejected);
    });
    poll.start(0);
    Open();
    EXPECT_TRUE(seen) << "no dialog showed";
    return parent;
  }

  QWidget main;
  QWidget onTop{nullptr, Qt::Window | Qt::WindowStaysOnTopHint};
};

struct TSource {
  const char *Name;
  std::function<void(QWidget &Main, QWidget &OnTop)> Open;
};

const TSource Sources[] = {
    {"the main window's warning",
     [](QWidget &Main, QWidget &) {
       MessageDlgPos(&Main, mtWarning, QStringLiteral("You can not stop the program"),
                     ErrorDialogPos(Main.frameGeometry()), 0);
     }},
    {"a file dialog of the main window",
     [](QWidget &Main, QWidget &) {
       TFileDialogOptions options;
       options.Title = QStringLiteral("Open");
       options.Filter = QStringLiteral("Settings|*.rvs");
       QString name;
       ExecuteFileDialog(&Main, options, name);
     }},
    {"the error display",
     [](QWidget &, QWidget &) {
       ShowErrorBoxNow({QStringLiteral("failed"), QString()});
     }},
    {"a question of the history manager",
     [](QWidget &Main, QWidget &) {
       QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), QStringLiteral("Save?"),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &Main);
       box.exec();
     }},
    {"a box without an owner",
     [](QWidget &, QWidget &) {
       QMessageBox box(QMessageBox::Information, QStringLiteral("Rovanta"), QStringLiteral("text"));
       box.exec();
     }},
    {"the play window's own question",
     [](QWidget &, QWidget &OnTop) {
       MessageBoxYesNo(&OnTop, QStringLiteral("Stop?"), QStringLiteral("Confirmation"));
     }},
};

}  // namespace

TEST_F(DialogStacking, EveryDialogShowsAboveTheWindowOnTop) {
  onTop.show();
  for (const TSource &source : Sources) {
    SCOPED_TRACE(source.Name);
    EXPECT_EQ(TransientParentOf([&] { source.Open(main, onTop); }), onTop.windowHandle());
  }
}

// Nothing stays on top, or what does is minimized: a dialog keeps its owner.
TEST_F(DialogStacking, WithoutAWindowOnTopADialogKeepsItsOwner) {
  const struct {
    const char *Name;
    std::function<void(QWidget &)> Arrange;
  } cases[] = {
      {"not shown", [](QWidget &) {}},
      {"minimized", [](QWidget &W) { W.showMinimized(); }},
      {"hidden again",
       [](QWidget &W) {
         W.show();
         W.hide();
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange(onTop);
    EXPECT_EQ(TransientParentOf([&] { Sources[0].Open(main, onTop); }), main.windowHandle());
    onTop.hide();
  }
}

// A dialog over another dialog (a file dialog's question whether to replace a
// file) stays over that dialog, which shows above the window on top itself.
TEST_F(DialogStacking, ADialogOverADialogStaysOverIt) {
  onTop.show();
  QDialog first(&main);
  first.show();
  ASSERT_EQ(first.windowHandle()->transientParent(), onTop.windowHandle());
  EXPECT_EQ(TransientParentOf([&] {
              QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Replace?"),
                              QMessageBox::Yes | QMessageBox::No, &first);
              box.exec();
            }),
            first.windowHandle());
}

// Only dialogs: another window of the program is no one's transient.
TEST_F(DialogStacking, APlainWindowIsLeftAlone) {
  onTop.show();
  QWidget other(nullptr, Qt::Window);
  other.show();
  EXPECT_EQ(other.windowHandle()->transientParent(), nullptr);
}
