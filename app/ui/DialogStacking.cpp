/*
 * An event filter installed on the application watches each dialog's Show event. When a visible,
 * non-minimized stay-on-top top-level window exists, it makes the dialog's native window transient
 * for that window. DialogAboveWindow chooses the window, and IsDialog and StaysOnTop hold the
 * tests it and the filter share.
 */
#include "DialogStacking.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool IsDialog(const QWidget &Widget) { return Widget.isWindow() && Widget.windowType() == Qt::Dialog; }

bool StaysOnTop(const QWidget &Widget) {
  return Widget.isWindow() && Widget.windowType() == Qt::Window &&
         Widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && Widget.isVisible() &&
         !Widget.isMinimized();
}

}  // namespace

QWidget *DialogAboveWindow(const QWidget &Dialog) {
  const QWidget *owner = Dialog.parentWidget() ? Dialog.parentWidget()->window() : nullptr;
  // A dialog opened from another dialog keeps its parent, since the owning dialog was already made
  // transient when it showed.
  if (owner && IsDialog(*owner)) return nullptr;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *window : windows)
    if (window != &Dialog && StaysOnTop(*window)) return window;
  return nullptr;
}

bool TDialogStacking::eventFilter(QObject *Watched, QEvent *Event) {
  // The show event comes before the window is mapped: the window manager reads
  // the new transient parent with it.
  if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(Watched);
    if (IsDialog(*widget) && widget->windowHandle())
      if (QWidget *above = DialogAboveWindow(*widget); above && above->windowHandle())
        widget->windowHandle()->setTransientParent(above->windowHandle());
  }
  return QObject::eventFilter(Watched, Event);
}
