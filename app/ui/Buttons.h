#pragma once

// Push buttons of the windows' button bars.

#include <QString>

class QPushButton;
class QWidget;

// A button Width pixels wide, or as wide as its caption needs where the font
// here is wider than the one the widths were chosen for: a clipped caption reads
// wrong. Width 0 leaves the width to the layout.
QPushButton *NewButton(const QString &Name, const QString &Caption, int Width, QWidget *Parent);
