#pragma once

// Dialogs above the window that stays on top. The play window stays above the
// other windows, so a dialog that the window manager keeps above its owner - the
// main window, say - would open under it. While such a window is on screen,
// every dialog the program shows, whoever opens it (message boxes, file dialogs,
// the error display, a plug-in's dialog), is made transient for it instead: the
// window manager keeps a transient window above the window it is transient for.
// One filter on the application does it, at the moment each dialog shows, before
// the window manager sees it.

#include <QObject>

class QWidget;

// The window that Dialog, about to show, must be transient for to show above the
// window on top: the shown, not minimized top-level window that stays on top.
// Null when nothing stays on top, or when Dialog belongs to another dialog, which
// was placed so when it showed; Dialog then keeps the parent it has.
QWidget *DialogAboveWindow(const QWidget &Dialog);

// Makes every dialog transient for DialogAboveWindow, where there is one, as it
// shows. Installed on the application.
class TDialogStacking : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
};
