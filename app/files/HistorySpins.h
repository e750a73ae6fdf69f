#pragma once

// The newest spins of a history source, for the forecast engine's history, the
// history preview window and the history manager.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "History.h"

class QIODevice;

// Where the "Manual Enter" source gets its text: the whole text of the manual
// history memo, lines joined by line breaks. The program installs a provider when
// it creates the history preview window; without one the text is empty.
using TManualHistoryText = std::function<QString()>;
// Replaces the provider (an empty function removes it). Returns the provider before.
TManualHistoryText SetManualHistoryTextProvider(TManualHistoryText Provider);

// Opens a history file for reading: an open, random-access device, or nullptr when
// the file cannot be opened. The default opens regular files only, so a folder, a
// pipe or a device named like a history file is skipped and never blocks the reader.
using THistoryReader = std::function<std::unique_ptr<QIODevice>(const QString &Path)>;
// Replaces the reader (tests inject failing devices); an empty function restores
// the default. Returns the reader before.
THistoryReader SetHistoryReader(THistoryReader Reader);
// The default reader. A file that a play window holds open for its session (it
// keeps an exclusive advisory lock on it) cannot be opened, like a file in use.
std::unique_ptr<QIODevice> OpenHistoryFile(const QString &Path);

// Whether a play window holds the history file Path open for its session: its
// exclusive advisory lock refuses a shared one. The lock is only tested, never
// kept. A file that cannot be opened is not in use. Deleting such a file must be
// refused: the play window would go on saving into a file without a name.
bool HistoryFileInUse(const QString &Path);

// Reads the newest Count spins (or fewer) of Source into Spins, oldest first, gives
// Spins exactly that length and returns it. Sources:
// - "Manual Enter": the manual text, read from its end; digits pair up from the
//   right ("123" gives 1, 23), any other character separates, numbers above 36 are
//   dropped;
// - "Auto (some last session files)": the history files, newest first, as many as needed;
// - "Auto (one last session file)": the newest history file only;
// - any other text: the one history file of that name in the history folder (a name
//   with a '/' names no history file and gives nothing).
// A byte above 36 in a history file is no roulette number and is skipped. A file that
// cannot be opened, or that a play window holds open, is skipped; one that fails in the middle keeps the
// spins read before the failure (its newest ones), and the next file follows. Nothing is reported.
int32_t LoadHistorySpins(int32_t Count, const QString &Source, THistory &Spins);
