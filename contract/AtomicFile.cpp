#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "NumberFormat.h"

namespace {

Rovcore::TAtomicFileSinkHook &SinkHook() {
  static Rovcore::TAtomicFileSinkHook hook;
  return hook;
}

Rovcore::TAtomicFileFolderSyncHook &FolderSyncHook() {
  static Rovcore::TAtomicFileFolderSyncHook hook;
  return hook;
}

// Some file systems cannot sync a folder at all (EINVAL); there is nothing more
// to make durable on them.
bool SyncFolder(int FolderFd) {
  if (FolderSyncHook()) return FolderSyncHook()(FolderFd);
  return ::fsync(FolderFd) == 0 || errno == EINVAL;
}

// Large enough that an export written line by line costs few system calls,
// small enough that memory stays bounded however large the file grows.
constexpr qsizetype kBufferSize = qsizetype(1) << 16;

// Temporary names stay well below the usual 255-byte limit of a name.
constexpr qsizetype kMaxTempBase = 120;

// Longest random part of a temporary name: a 32-bit number in base 36.
constexpr qsizetype kMaxTempRandom = 7;

QByteArray TempName(const QByteArray &Folder, const QByteArray &Base) {
  return Folder + '.' + Base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

// A process killed between naming its temporary file and the rename leaves the
// file behind, whole but unused. The next save of the same target removes such
// files, so they never pile up. A save of the same file running at this moment
// in another process then fails its rename and says so; its target stays whole.
void RemoveStaleTemps(const QByteArray &Folder, const QByteArray &Base) {
  DIR *dir = ::opendir(Folder.isEmpty() ? "." : Folder.constData());
  if (dir == nullptr) return;
  const QByteArray prefix = '.' + Base + '.';
  while (const dirent *entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (!name.startsWith(prefix) || !name.endsWith(".tmp")) continue;
    const QByteArray random = name.mid(prefix.size(), name.size() - prefix.size() - 4);
    const bool ours = !random.isEmpty() && random.size() <= kMaxTempRandom &&
                      std::all_of(random.begin(), random.end(),
                                  [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
    if (ours) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Stream classes write through this; a failed write becomes -1, not an
// exception inside Qt's code.
class TForwardDevice final : public QIODevice {
 public:
  explicit TForwardDevice(Rovcore::TAtomicFile &Owner) : FOwner(Owner) {}

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *Data, qint64 Size) override {
    try {
      FOwner.Write(Data, Size);
      return Size;
    } catch (const Rovcore::EFileError &) {
      return -1;
    }
  }

 private:
  Rovcore::TAtomicFile &FOwner;
};

}  // namespace

Rovcore::EFileError::EFileError(const QString &FileName, const QString &Message)
    : std::runtime_error(Message.toStdString()), FFileName(FileName) {}
Rovcore::EFileError::~EFileError() = default;
QString Rovcore::EFileError::Message() const { return QString::fromStdString(what()); }

Rovcore::EFileWriteError::EFileWriteError(const QString &FileName)
    : EFileError(FileName, Format(QString::fromLatin1(rsUnableToWrite), {FileName})) {}
Rovcore::EFileWriteError::EFileWriteError(const QString &FileName, const QString &Message)
    : EFileError(FileName, Message) {}
Rovcore::EFileWriteError::~EFileWriteError() = default;

Rovcore::EFileSyncError::EFileSyncError(const QString &FileName) : EFileWriteError(FileName) {}
Rovcore::EFileSyncError::~EFileSyncError() = default;

Rovcore::EFileReadError::EFileReadError(const QString &FileName)
    : EFileError(FileName, Format(QString::fromLatin1(rsUnableToRead), {FileName})) {}
Rovcore::EFileReadError::~EFileReadError() = default;

struct Rovcore::TAtomicFile::TState {
  QByteArray Target;  // the path renamed over: FileName with links resolved
  QByteArray Folder;  // the target's folder with its '/', empty for the current one
  QByteArray Base;    // the target's name as temporary names begin with it
  QByteArray Temp;    // the temporary file's name while it has one
  int Fd = -1;
  int FolderFd = -1;  // the target's folder, open from just before the rename
  std::unique_ptr<QFile> File;
  std::unique_ptr<QIODevice> Sink;  // the test hook's device around File
  std::unique_ptr<TForwardDevice> Device;
  QByteArray Buffer;
  bool Failed = false;
  bool Committed = false;
};

Rovcore::TAtomicFile::TAtomicFile(const QString &FileName)
    : FFileName(FileName), FState(std::make_unique<TState>()) {
  TState &s = *FState;
  if (FileName.isEmpty()) Fail();
  s.Target = QFile::encodeName(FileName);

  // Only a regular file may be replaced: a rename over a device node or a FIFO
  // would replace the node itself, and a directory cannot take file content.
  struct stat st {};
  bool exists = false;
  if (::lstat(s.Target.constData(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Replace the file the link points to, not the link. A dangling link is
      // refused rather than turned into a file of its own.
      char *real = ::realpath(s.Target.constData(), nullptr);
      if (real == nullptr) Fail();
      s.Target = QByteArray(real);
      std::free(real);
      if (::stat(s.Target.constData(), &st) != 0) Fail();
    }
    if (!S_ISREG(st.st_mode)) Fail();
    // The rename needs only the folder's permission; a file its owner made
    // read-only must still refuse the save, as writing it in place would.
    if (::access(s.Target.constData(), W_OK) != 0) Fail();
    exists = true;
  } else if (errno != ENOENT) {
    Fail();
  }

  const qsizetype slash = s.Target.lastIndexOf('/');
  s.Folder = slash >= 0 ? s.Target.left(slash + 1) : QByteArray();
  s.Base = s.Target.mid(slash + 1).left(kMaxTempBase);
  // A shortened name could stand for other files as well.
  if (s.Base.size() == s.Target.size() - slash - 1) RemoveStaleTemps(s.Folder, s.Base);

  // An unnamed file where the system offers one: a process killed while it
  // writes leaves nothing behind. It is named only at the commit, for the rename.
  if (::access("/proc/self/fd", X_OK) == 0)
    s.Fd = ::open(s.Folder.isEmpty() ? "." : s.Folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  for (int attempt = 0; attempt < 16 && s.Fd < 0; ++attempt) {
    s.Temp = TempName(s.Folder, s.Base);
    s.Fd = ::open(s.Temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (s.Fd < 0 && errno != EEXIST) break;
  }
  if (s.Fd < 0) {
    s.Temp.clear();
    Fail();
  }
  // The new file keeps the old one's permissions.
  if (exists && ::fchmod(s.Fd, st.st_mode & 07777) != 0) Fail();

  s.File = std::make_unique<QFile>();
  if (!s.File->open(s.Fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) Fail();
  if (SinkHook()) {
    s.Sink = SinkHook()(s.File.get());
    if (!s.Sink) Fail();
  }
  s.Buffer.reserve(kBufferSize);
}

Rovcore::TAtomicFile::~TAtomicFile() {
  if (!FState->Committed) Discard();
}

void Rovcore::TAtomicFile::Fail() {
  Discard();
  throw EFileWriteError(FFileName);
}

void Rovcore::TAtomicFile::Discard() noexcept {
  TState &s = *FState;
  s.Failed = true;
  s.Buffer = QByteArray();
  s.Sink.reset();
  s.File.reset();
  if (s.Fd >= 0) ::close(s.Fd);
  s.Fd = -1;
  if (s.FolderFd >= 0) ::close(s.FolderFd);
  s.FolderFd = -1;
  if (!s.Temp.isEmpty()) ::unlink(s.Temp.constData());
  s.Temp.clear();
  // Device stays: Discard may run inside its own writeData.
}

void Rovcore::TAtomicFile::WriteOut(const char *Data, int64_t Size) {
  TState &s = *FState;
  QIODevice *out = s.Sink ? s.Sink.get() : s.File.get();
  while (Size > 0) {
    const qint64 written = out->write(Data, Size);
    if (written <= 0) Fail();
    Data += written;
    Size -= written;
  }
}

void Rovcore::TAtomicFile::FlushBuffer() {
  WriteOut(FState->Buffer.constData(), FState->Buffer.size());
  FState->Buffer.clear();
}

void Rovcore::TAtomicFile::Write(const char *Data, int64_t Size) {
  TState &s = *FState;
  if (s.Failed || s.Committed) Fail();
  if (Size <= 0) return;
  if (s.Buffer.size() + Size > kBufferSize) FlushBuffer();
  if (Size >= kBufferSize) {
    WriteOut(Data, Size);  // a large chunk needs no buffer
  } else {
    s.Buffer.append(Data, qsizetype(Size));
  }
}

QIODevice *Rovcore::TAtomicFile::Device() {
  TState &s = *FState;
  if (!s.Device) {
    s.Device = std::make_unique<TForwardDevice>(*this);
    s.Device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  return s.Device.get();
}

void Rovcore::TAtomicFile::Commit() {
  TState &s = *FState;
  if (s.Failed || s.Committed) Fail();
  FlushBuffer();
  s.Sink.reset();
  s.File.reset();
  if (::fsync(s.Fd) != 0) Fail();
  if (s.Temp.isEmpty()) {
    const QByteArray fdPath = "/proc/self/fd/" + QByteArray::number(s.Fd);
    for (int attempt = 0; attempt < 16 && s.Temp.isEmpty(); ++attempt) {
      const QByteArray name = TempName(s.Folder, s.Base);
      if (::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        s.Temp = name;
      else if (errno != EEXIST)
        Fail();
    }
    if (s.Temp.isEmpty()) Fail();
  }
  const int fd = s.Fd;
  s.Fd = -1;
  if (::close(fd) != 0) Fail();
  // The folder is opened while the old file is still in place: one that cannot
  // be opened (and so not synced) refuses the save before anything changes.
  s.FolderFd = ::open(s.Folder.isEmpty() ? "." : s.Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (s.FolderFd < 0) Fail();
  if (::rename(s.Temp.constData(), s.Target.constData()) != 0) Fail();
  s.Temp.clear();
  s.Committed = true;
  // The new content is in place; only the sync makes the rename outlast a power
  // cut, so a failed one is reported, as its own error.
  const int folder = std::exchange(s.FolderFd, -1);
  const bool synced = SyncFolder(folder);
  ::close(folder);
  if (!synced) throw EFileSyncError(FFileName);
}

void Rovcore::WriteFileAtomic(const QString &FileName, const QByteArray &Content) {
  TAtomicFile file(FileName);
  file.Write(Content);
  file.Commit();
}

void Rovcore::SetAtomicFileSinkHook(TAtomicFileSinkHook Hook) { SinkHook() = std::move(Hook); }

void Rovcore::SetAtomicFileFolderSyncHook(TAtomicFileFolderSyncHook Hook) {
  FolderSyncHook() = std::move(Hook);
}
