#pragma once

// The pictures of the about and responsible-gambling windows, drawn by the
// program itself at the size they are shown.

#include <QPixmap>
#include <QSize>

// A single-zero roulette wheel seen from above, centred in Size.
QPixmap RouletteWheelPicture(QSize Size);

// A red warning sign with an exclamation mark, centred in Size.
QPixmap WarningPicture(QSize Size);
