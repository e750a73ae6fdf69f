#pragma once

// Spins on the clipboard, without the clipboard itself: what a copy of selected
// list lines puts there and which spins a pasted block gives. Two formats travel
// together: the raw block, one byte per spin, oldest first, and a text of the
// same spins, each in decimal followed by one blank ("7 0 32 "). A paste reads
// the block only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The clipboard's name for the raw block, as the registered format "RVSPINS"
// appears to Qt.
inline constexpr char SpinsMimeType[] = "application/x-qt-windows-mime;value=\"RVSPINS\"";

struct TCopiedSpins {
  QByteArray Block;  // one byte per spin, oldest first
  QString Text;      // "7 0 32 "
};

// The spins of the selected lines of a spin list whose line 0 is the newest.
// Lines are walked from the last (the oldest) to the first, so the copy runs
// oldest first whatever order the lines were selected in. Each line's spin is
// the text between its first "<B>" and the next "</B>"; a line whose text there
// is no roulette number gives no spin.
TCopiedSpins CopySpins(const QStringList &Lines, const std::function<bool(int32_t Line)> &Selected);

// The spins of a pasted block, in order; bytes above 36 are no roulette number
// and are skipped.
std::vector<uint8_t> PastedSpins(const QByteArray &Block);

// The text form of Spins: each in decimal followed by one blank.
QString SpinsText(const std::vector<uint8_t> &Spins);
