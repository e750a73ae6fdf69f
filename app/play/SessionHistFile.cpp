#include "SessionHistFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "NumberFormat.h"
#include "Strings.h"

namespace {

TSessionFileSinkHook g_SinkHook;
TSessionFileSyncHook g_SyncHook;

// The appended bytes reach the disk before a save counts as done, as every other
// save of the program does; the file's size is data, so fdatasync covers it.
bool SyncAppended(int Fd) { return g_SyncHook ? g_SyncHook(Fd) : ::fdatasync(Fd) == 0; }

}  // namespace

TSessionFileSinkHook SetSessionFileSinkHook(TSessionFileSinkHook Hook) {
  TSessionFileSinkHook previous = std::move(g_SinkHook);
  g_SinkHook = std::move(Hook);
  return previous;
}

TSessionFileSyncHook SetSessionFileSyncHook(TSessionFileSyncHook Hook) {
  TSessionFileSyncHook previous = std::move(g_SyncHook);
  g_SyncHook = std::move(Hook);
  return previous;
}

TSessionHistFile::~TSessionHistFile() { Close(); }

bool TSessionHistFile::CreateHistFile(QString &Error) {
  Close();
  QFile created;
  if (!CreateNewHistoryFile(created)) {
    Error = Rovcore::Format(untStrings::rsHistFileCreateError, {created.fileName(), created.errorString()});
    return false;
  }
  // Reopened unbuffered on the same open file: a failed write must leave no
  // bytes behind in a buffer that a later flush or the close would still write.
  const int fd = ::fcntl(created.handle(), F_DUPFD_CLOEXEC, 0);
  const QString name = created.fileName();
  created.close();
  if (fd < 0 || !FFile.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    Error =
        Rovcore::Format(untStrings::rsHistFileCreateError, {name, QString::fromLocal8Bit(strerror(errno))});
    return false;
  }
  FFileName = name;
  FLength = 0;
  // Readers only test the lock for an instant, so it is refused only in that
  // instant; the file then works as well, just without the guard against a delete.
  ::flock(FFile.handle(), LOCK_EX | LOCK_NB);
  return true;
}

bool TSessionHistFile::Append(const THistory &Spins, QString &Error) {
  const qint64 size = qint64(Spins.size());
  QString reason;
  // Starts from the length of the last good save, also when a failed save could
  // not be cut back.
  bool written = FFile.isOpen() && (FFile.size() == FLength || FFile.resize(FLength)) && FFile.seek(FLength);
  if (written && size > 0) {
    const std::unique_ptr<QIODevice> sink = g_SinkHook ? g_SinkHook(&FFile) : nullptr;
    QIODevice &device = sink ? *sink : FFile;
    written = device.write(reinterpret_cast<const char *>(Spins.data()), size) == size;
    if (!written) reason = device.errorString();
  }
  written = written && FFile.flush();
  if (written && !SyncAppended(FFile.handle())) {
    written = false;
    reason = QString::fromLocal8Bit(strerror(errno));
  }
  if (written) {
    FLength += size;
    return true;
  }
  if (reason.isEmpty()) reason = FFile.errorString();
  // The next save writes the whole buffer again: nothing of this one may stay.
  if (FFile.isOpen()) FFile.resize(FLength);
  Error = Rovcore::Format(untStrings::rsHistFileWriteError, {FFileName, reason});
  return false;
}

void TSessionHistFile::Close() {
  if (!FFile.isOpen()) return;
  ::flock(FFile.handle(), LOCK_UN);
  FFile.close();
}

bool SaveManualSpins(TSessionHistFile &File, THistory &Buffer, QString &Error) {
  if (!File.IsOpen() && !File.CreateHistFile(Error)) return false;
  if (!File.Append(Buffer, Error)) return false;
  Buffer.clear();
  return true;
}
