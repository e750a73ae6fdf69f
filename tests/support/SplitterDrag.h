#pragma once

// Drags a splitter's border with the mouse, as a user does: pressed on handle
// Index, moved By pixels in ten steps, released. The handle follows the mouse,
// so each point is where the mouse is now, seen from the handle where it is now.

#include <QSplitter>
#include <QTest>

inline void DragSplitterHandle(const QSplitter &Splitter, int Index, const QPoint &By) {
  constexpr int Steps = 10;
  QSplitterHandle *handle = Splitter.handle(Index);
  const QPoint grip = handle->geometry().center();
  const auto at = [&](int Step) { return handle->mapFrom(&Splitter, grip + By * Step / Steps); };
  QTest::mousePress(handle, Qt::LeftButton, {}, at(0));
  for (int step = 1; step <= Steps; ++step) QTest::mouseMove(handle, at(step));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, at(Steps));
}
