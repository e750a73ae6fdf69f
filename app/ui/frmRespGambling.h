#pragma once

// The responsible-gambling window: shown modally before the main window at every
// start, and again from the Help menu. "I understand the risk" closes it with the
// modal result OK, "I will not play today" with Close; Escape or a close by the
// window system decline as well. Every caller takes OK as consent and anything
// else as a request to end the program. No button is the default one: Enter
// does not consent. It stays above the play window, which stays above the others.

#include <QDialog>
#include <QRect>
#include <functional>

class QFrame;
class QLabel;
class THtmlButton;
class THtmlLabel;

class TfrmRespGambling : public QDialog {
  Q_OBJECT
 public:
  // Modal results.
  static constexpr int mrOk = 1;
  static constexpr int mrClose = 11;

  explicit TfrmRespGambling(QWidget *Parent = nullptr);

  // Shows the window modally, centred on ScreenArea, and returns its modal result.
  int ShowModal(const QRect &ScreenArea);

  // Runs each time the window has been shown, with its modal loop running: the
  // place where tests and benchmarks answer it. Empty for none.
  using TShownHook = std::function<void(TfrmRespGambling &)>;
  void SetShownHook(TShownHook Hook) { FShownHook = std::move(Hook); }

  // The texts, as the window shows them.
  static QString CaptionHtml();
  static QString AttentionHtml();
  static QString MessageHtml();
  // The help organisations' web addresses, in the order shown.
  static QStringList HelpSites();

 protected:
  void showEvent(QShowEvent *Event) override;

 private:
  TShownHook FShownHook;

  // Tests reach the controls by their object names (the same as here).
  QFrame *AdvPanel1;
  QWidget *AdvPanel1Caption;
  QLabel *AdvPanel1Icon;
  THtmlLabel *AdvPanel1CaptionLabel;
  QFrame *pnlTop;
  QLabel *Image2;
  THtmlLabel *HTMLabel2;
  THtmlLabel *HTMLabel1;
  QFrame *pnlBottom;
  THtmlButton *btnClose;
  THtmlButton *btnOK;
};
