#pragma once

// The one way the program and its plug-ins save a file: the content is streamed
// into a temporary file in the target's folder, synced to disk and renamed over
// the target, and the folder is synced so that the rename survives a power cut.
// Any failure up to the rename leaves the old file exactly as it was, removes the
// temporary file and raises EFileWriteError("Unable to write to <name>"). A
// failed sync of the folder after the rename raises EFileSyncError, with the
// same message: the new content is in place but may not outlast a power cut, so
// the save counts as failed and is reported; saving it again is harmless.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "RovcoreExport.h"

class QIODevice;

namespace Rovcore {

inline constexpr char rsUnableToWrite[] = "Unable to write to %s";
inline constexpr char rsUnableToRead[] = "Unable to read %s";

// Base of the file errors; Message() is the text shown to the user.
class ROVCORE_EXPORT EFileError : public std::runtime_error {
 public:
  EFileError(const QString &FileName, const QString &Message);
  ~EFileError() override;
  QString Message() const;
  const QString &FileName() const { return FFileName; }

 private:
  QString FFileName;
};

class ROVCORE_EXPORT EFileWriteError : public EFileError {
 public:
  // The message is rsUnableToWrite filled with FileName.
  explicit EFileWriteError(const QString &FileName);
  ~EFileWriteError() override;

 protected:
  EFileWriteError(const QString &FileName, const QString &Message);
};

// The new content replaced the old, but the folder could not be synced after
// the rename: the save is not durable.
class ROVCORE_EXPORT EFileSyncError : public EFileWriteError {
 public:
  explicit EFileSyncError(const QString &FileName);
  ~EFileSyncError() override;
};

class ROVCORE_EXPORT EFileReadError : public EFileError {
 public:
  // The message is rsUnableToRead filled with FileName.
  explicit EFileReadError(const QString &FileName);
  ~EFileReadError() override;
};

// One save in progress. Construct it, write the content in as many chunks as
// needed, then Commit. Destroying it without Commit (e.g. while an exception
// unwinds) discards everything written and leaves the old file alone.
//
//   TAtomicFile out(name);   // refuses a directory, device or FIFO at once
//   out.Write(header);
//   for (...) out.Write(line);
//   out.Commit();            // the new content replaces the old as a whole
//
// A symbolic link to a file is followed: the file it points to is replaced.
class ROVCORE_EXPORT TAtomicFile {
 public:
  explicit TAtomicFile(const QString &FileName);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile &) = delete;
  TAtomicFile &operator=(const TAtomicFile &) = delete;

  const QString &FileName() const { return FFileName; }

  // Buffered; throws EFileWriteError when the data cannot be written.
  void Write(const char *Data, int64_t Size);
  void Write(const QByteArray &Data) { Write(Data.constData(), Data.size()); }

  // A write-only device over Write for stream classes (QTextStream, QDataStream).
  // It reports a failed write the QIODevice way (-1) and Commit then raises
  // EFileWriteError, so a writer that ignores write results still cannot
  // replace the file with partial content.
  QIODevice *Device();

  // Flushes, syncs, renames over the target and syncs its folder; throws
  // EFileWriteError, or EFileSyncError when only the folder's sync failed.
  void Commit();

 private:
  [[noreturn]] void Fail();
  void FlushBuffer();
  void WriteOut(const char *Data, int64_t Size);
  void Discard() noexcept;

  struct TState;
  QString FFileName;
  std::unique_ptr<TState> FState;
};

// Saves Content as the whole of FileName through TAtomicFile.
ROVCORE_EXPORT void WriteFileAtomic(const QString &FileName, const QByteArray &Content);

// The writer's fault hooks, for tests. They live here because every save goes
// through this writer, Rovcore's INI object among its users, and the tests of
// the program reach them across the shared library. An empty hook removes one.
//
// Wraps the device that every TAtomicFile writes its temporary file through
// (e.g. in a device that fails after N bytes). The returned device must be open
// for writing and forward to File.
using TAtomicFileSinkHook = std::function<std::unique_ptr<QIODevice>(QIODevice *File)>;
ROVCORE_EXPORT void SetAtomicFileSinkHook(TAtomicFileSinkHook Hook);
// Stands in for the sync of the target's folder after the rename: it gets the
// open folder and returns whether the sync succeeded.
using TAtomicFileFolderSyncHook = std::function<bool(int FolderFd)>;
ROVCORE_EXPORT void SetAtomicFileFolderSyncHook(TAtomicFileFolderSyncHook Hook);

}  // namespace Rovcore
