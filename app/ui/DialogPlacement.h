#pragma once

// Where the main and simulator windows put the top-left corner of their dialogs,
// from the window's outer frame (position and size including the frame). Halving
// truncates toward zero.

#include <QPoint>
#include <QRect>

// Errors, warnings and completion messages.
inline QPoint ErrorDialogPos(const QRect &Frame) {
  return {Frame.left() + (Frame.width() - 300) / 2, Frame.top() + Frame.height() / 2};
}

// The information shown when a test cannot start.
inline QPoint InfoDialogPos(const QRect &Frame) {
  return {Frame.left() + Frame.width() / 2 - 150, Frame.top() + Frame.height() / 2 - 50};
}
