#pragma once

// What the pages of the simulator window share: the window's size and the bars
// of its pages. Each page is built in a file of its own (frmSimulator*Page.cpp).

#include <QFrame>
#include <QString>

namespace frmSimulatorPages {

// Sizes of the window, in pixels.
inline constexpr int ClientWidth = 784;
inline constexpr int ClientHeight = 662;

inline QFrame *NewBar(const QString &Name, int Height, bool Framed, QWidget *Parent) {
  auto *bar = new QFrame(Parent);
  bar->setObjectName(Name);
  bar->setFixedHeight(Height);
  if (Framed) bar->setFrameShape(QFrame::StyledPanel);
  return bar;
}

}  // namespace frmSimulatorPages
