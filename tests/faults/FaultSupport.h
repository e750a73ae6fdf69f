#pragma once

// What the fault tests need around a child process: starting it with its output
// in a file, killing it, waiting with a limit; small file systems of their own;
// and reading folders and files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

extern char **environ;

// Readable failure messages.
inline void PrintTo(const QString &Text, std::ostream *Out) { *Out << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QStringList &List, std::ostream *Out) {
  *Out << '{' << List.join(QStringLiteral(", ")).toStdString() << '}';
}
inline void PrintTo(const QByteArray &Bytes, std::ostream *Out) {
  *Out << Bytes.size() << " bytes \"" << Bytes.left(160).toPercentEncoding(" []=").toStdString()
       << (Bytes.size() > 160 ? "..." : "") << '"';
}

inline QByteArray ReadAll(const QString &FileName) {
  QFile f(FileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString &FileName, const QByteArray &Bytes) {
  QFile f(FileName);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

// The atomic writer's temporary files: ".<name>.<random>.tmp" beside the target.
inline QStringList TempFilesIn(const QString &Folder) {
  static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tmp$"));
  QStringList found;
  for (const QString &name :
       QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (pattern.match(name).hasMatch()) found << name;
  return found;
}

// The numbers of the journal's complete lines.
inline std::vector<int32_t> JournalEntries(const QString &FileName) {
  std::vector<int32_t> entries;
  const QByteArray bytes = ReadAll(FileName);
  const QList<QByteArray> lines = bytes.split('\n');
  // The part after the last line end is no complete line.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) entries.push_back(lines[i].toInt());
  return entries;
}

// One child process; killed and reaped when the object goes, so that no test
// leaves a process behind.
class TChild {
 public:
  TChild(const QStringList &Args, const QString &OutputFile) : FOutput(OutputFile) {
    std::vector<std::string> args;
    for (const QString &a : Args) args.push_back(QFile::encodeName(a).toStdString());
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = QFile::encodeName(OutputFile).toStdString();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) FPid = -1;
  }
  ~TChild() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  TChild(const TChild &) = delete;
  TChild &operator=(const TChild &) = delete;

  bool Started() const { return FPid > 0; }
  bool Running() {
    if (FPid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(FPid, &status, WNOHANG);
    if (r == 0) return true;
    FPid = -1;
    FStatus = status;
    return false;
  }
  void Kill() {
    if (FPid <= 0) return;
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, &FStatus, 0);
    FPid = -1;
  }
  // False when the child still runs after Ms milliseconds; it is then killed.
  bool Wait(int Ms) {
    QElapsedTimer clock;
    clock.start();
    while (Running()) {
      if (clock.elapsed() > Ms) {
        Kill();
        return false;
      }
      QThread::usleep(500);
    }
    return true;
  }
  // The exit status, -1 when it did not exit by itself.
  int ExitStatus() const { return WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1; }
  QString Output() const { return QString::fromUtf8(ReadAll(FOutput)); }
  // The lines of the output that begin with Prefix.
  QStringList OutputLines(const QString &Prefix) const {
    QStringList lines;
    for (const QString &line : Output().split(QLatin1Char('\n')))
      if (line.startsWith(Prefix)) lines << line;
    return lines;
  }

 private:
  QString FOutput;
  pid_t FPid = -1;
  int FStatus = 0;
};

// A small tmpfs at a mount point of its own, in a mount namespace of this test
// process: the kernel drops it when the process ends, whatever happens, and no
// other process sees it. Needs root; Reason says why it is missing otherwise.
class TScratchMount {
 public:
  explicit TScratchMount(const char *Options) {
    if (::geteuid() != 0) {
      Reason = "mounting a small file system needs root";
      return;
    }
    static bool privateNamespace = [] {
      return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    if (!privateNamespace) {
      Reason = std::string("no mount namespace of its own: ") + std::strerror(errno);
      return;
    }
    char folder[] = "/tmp/rovanta-faults-XXXXXX";
    if (!::mkdtemp(folder)) {
      Reason = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    FFolder = folder;
    if (::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, Options) != 0) {
      Reason = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    FMounted = true;
    Path = QFile::decodeName(folder);
  }
  ~TScratchMount() {
    if (FMounted) ::umount2(FFolder.c_str(), MNT_DETACH);
    if (!FFolder.empty()) ::rmdir(FFolder.c_str());
  }
  TScratchMount(const TScratchMount &) = delete;
  TScratchMount &operator=(const TScratchMount &) = delete;

  bool Mounted() const { return FMounted; }
  bool MakeReadOnly() {
    return ::mount(nullptr, FFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
  }

  QString Path;
  std::string Reason;

 private:
  std::string FFolder;
  bool FMounted = false;
};

#define SKIP_UNLESS_MOUNTED(m) \
  if (!(m).Mounted()) GTEST_SKIP() << "needs a small file system of its own: " << (m).Reason
