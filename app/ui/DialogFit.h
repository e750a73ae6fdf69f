#pragma once

// Keeps a dialog on a screen. The windows place their dialogs relative to
// themselves (DialogPlacement.h); a window near a screen's edge, narrower than a
// dialog, or restored to a place off every screen would put the dialog where
// nobody sees it, and a modal dialog nobody sees blocks the program. Such a
// dialog is moved onto its owner's screen. Pure geometry: screens are their
// available areas.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The screen area of a window with frame Frame: the one holding most of it,
// else (off every screen) the nearest one; an empty rectangle without screens.
QRect OwnerScreenArea(const QRect &Frame, const QList<QRect> &Screens);

// Where a dialog of Size placed at TopLeft goes: unchanged when it lies wholly
// on one screen, else moved the least way onto the owner's screen. A dialog
// larger than that screen keeps its top-left corner on it.
QPoint FitDialogPos(QPoint TopLeft, QSize Size, const QRect &OwnerFrame, const QList<QRect> &Screens);
