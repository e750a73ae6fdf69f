#pragma once

// History files: the spins of one play session each, one byte per spin (0 to 36),
// oldest first, no header, in the folder "history" beside the program, named by
// the local date and time of their creation: YYYY_MM_DD_hh_nn_ss.hrv.
//
// Two files created within the same second never share a name: the second one is
// named with a two-digit counter after the seconds, YYYY_MM_DD_hh_nn_ss_02.hrv, then
// _03 and so on up to _99. The counter keeps the names in creation order when they
// are sorted ignoring case ('.' sorts before '_', the counter has a fixed width, and
// the next second's plain name sorts after all of them).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QFile;

// Roulette numbers, one byte per spin, oldest first.
using THistory = std::vector<uint8_t>;

// Decimal text of Value, with a "0" in front when that text has one character.
QString TwoDigits(int32_t Value);

// The history folder: the program folder followed by "history/".
QString HistoryFolder();

// The clock that names new history files; it answers the local date and time.
using THistoryClock = std::function<QDateTime()>;
// Replaces the clock; an empty function restores the system clock. Returns the clock before.
THistoryClock SetHistoryClock(THistoryClock Clock);

// The name (without folder) of a history file created at Time, before any counter:
// "2014_01_01_09_07_03.hrv".
QString HistoryFileNameAt(const QDateTime &Time);

// Full path of a new history file for the current local date and time, read once
// from the clock: the plain time-stamp name, or, when an entry of that name already
// exists, the first free name with a counter (see above). When even "_99" is taken
// it returns that name, which then refuses to be created.
QString NewHistoryFileName();

// Creates a new, empty history file under the name that NewHistoryFileName gives
// and leaves it open in File for reading and writing. The creation is exclusive: an
// existing file is never opened or replaced, and a name taken between the choice and
// the creation (by another running program) makes it choose again. On failure it
// returns false with File closed; File.fileName() and File.errorString() then name
// the file and the system's reason.
bool CreateNewHistoryFile(QFile &File);

// Creates the history folder when it is missing (one level, failures not reported),
// appends the names (without folder) of all its entries that match "*.hrv" - files
// and folders, hidden ones too, matched ignoring case - and sorts the whole list
// ascending ignoring case. With the time-stamp names that is oldest first.
void ListHistoryFiles(QStringList &List);
