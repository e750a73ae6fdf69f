#pragma once

// The session history file of one play window: created at its first save under a
// new time-stamp name (never over an existing file), kept open and locked until
// the window goes, and grown by each save. A save writes the buffer of unsaved
// spins at the end, one byte each, and syncs them to the disk; only a save that
// reached the disk empties the buffer. A failed write or sync cuts the file back
// to its length before the save, so the next save writes every spin of the buffer
// exactly once.
//
// This is the one file of the program not saved through Rovcore's atomic writer:
// it is an append log, created once and grown, and writing it whole at every save
// would cost more with each spin. The sync makes each save as durable as the
// atomic ones.
//
// While open, the file holds an exclusive advisory lock (flock): Linux lets a file
// that is held open be deleted, and the later saves would then go to a file that
// no longer has a name. The history readers skip a locked file, and the history
// manager's delete leaves it alone (HistoryFileInUse).

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "History.h"

class QIODevice;

class TSessionHistFile {
 public:
  TSessionHistFile() = default;
  ~TSessionHistFile();
  TSessionHistFile(const TSessionHistFile &) = delete;
  TSessionHistFile &operator=(const TSessionHistFile &) = delete;

  bool IsOpen() const { return FFile.isOpen(); }
  // Full path of the open file; empty before the first successful creation.
  const QString &FileName() const { return FFileName; }

  // Creates and locks a new, empty history file (NewHistoryFileName, exclusive
  // creation). On failure no file is open and Error holds the file's name and the
  // system's reason.
  bool CreateHistFile(QString &Error);

  // Appends Spins at the end of the open file, syncs them to the disk (fdatasync)
  // and checks the result. On failure the file is cut back to its length before
  // the call and Error holds the file's name and the system's reason.
  bool Append(const THistory &Spins, QString &Error);

  // Releases the lock and closes the file; nothing when none is open.
  void Close();

 private:
  QFile FFile;
  QString FFileName;
  qint64 FLength = 0;  // bytes of the saves that succeeded
};

// SaveManualSpins: creates the file at the first save, appends Buffer and empties
// it. On any failure Buffer keeps its spins, Error says why and the result is
// false; after a failed creation the next save tries a new name.
bool SaveManualSpins(TSessionHistFile &File, THistory &Buffer, QString &Error);

// The device that a save writes through, wrapping the open file (tests inject a
// device that fails after some bytes). An empty hook writes to the file itself.
using TSessionFileSinkHook = std::function<std::unique_ptr<QIODevice>(QIODevice *File)>;
// Replaces the hook; returns the one before.
TSessionFileSinkHook SetSessionFileSinkHook(TSessionFileSinkHook Hook);

// Stands in for the sync of the appended bytes (tests make it fail): it gets the
// open file and returns whether the sync succeeded, with errno set when not. An
// empty hook runs fdatasync.
using TSessionFileSyncHook = std::function<bool(int Fd)>;
// Replaces the hook; returns the one before.
TSessionFileSyncHook SetSessionFileSyncHook(TSessionFileSyncHook Hook);
