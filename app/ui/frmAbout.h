#pragma once

// The about window: a picture, the program's version in four parts (set each
// time the window shows), a link for help and support and an OK button. It has
// no caption-bar buttons; OK or Escape closes it. Like every modal window of the
// program it stays above the top-most play window.

#include <QDialog>
#include <QRect>
#include <functional>

class QLabel;
class QPushButton;
class THtmlLabel;

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget *Parent = nullptr);

  // Shows the window modally, centred on ScreenArea; returns its modal result.
  int ShowModal(const QRect &ScreenArea);

  // Runs each time the window has been shown, with its modal loop running (tests).
  using TShownHook = std::function<void(TfrmAbout &)>;
  void SetShownHook(TShownHook Hook) { FShownHook = std::move(Hook); }

  // The version line and the support link, from the program's version and its
  // support web page.
  void FormShow();

 protected:
  void showEvent(QShowEvent *Event) override;

 private:
  TShownHook FShownHook;

  // Tests reach the controls by their object names (the same as here).
  QLabel *Image2;
  THtmlLabel *lblVersion;
  THtmlLabel *lblSupport;
  QPushButton *btnOK;
};
