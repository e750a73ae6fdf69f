#pragma once

// Where bet-system plug-ins live and which ones are installed. Each bet system is
// one file "<name>.rbs" in the folder "BetSystems" of the program folder; <name>
// is what the bet-system list shows and what settings files store.

#include <QString>
#include <QStringList>

// The plug-in folder: the program folder followed by "BetSystems/".
QString BetSystemsFolder();

// The plug-in file of the bet system ABetSys: the plug-in folder, the name, ".rbs".
// An empty name gives the folder followed by ".rbs" alone.
QString BetSystemFileName(const QString &ABetSys);

// The names of the entries of Folder whose names end with ".rbs" (case-sensitive,
// as the loader forms the file name with that very extension), each less those four
// characters. Every kind of entry counts: files, links, hidden entries and folders,
// which later fail to load like any file that is no library; an entry named ".rbs"
// alone is left out, as its empty name means "none chosen". A directory listing
// comes in no set order, so the names are sorted (ignoring case, then by case) to
// give the same list on every start. A missing or unreadable folder gives no names.
QStringList ListBetSystems(const QString &Folder);
