#pragma once

// The system clipboard for copied spins, in one place: the raw block under the
// registered "RVSPINS" format together with the plain text (see SpinsCodec.h).

#include <QByteArray>
#include <optional>

struct TCopiedSpins;

// Replaces the clipboard's contents with both formats of Spins.
void PutSpinsOnClipboard(const TCopiedSpins &Spins);

// The "RVSPINS" block on the clipboard; none when the clipboard holds no such
// block (an empty block is a block).
std::optional<QByteArray> SpinsOnClipboard();
