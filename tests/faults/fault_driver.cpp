// Child process of the fault tests: performs saves of one kind in a loop until it
// is killed, the count is reached or the time is up.
//
//   rovanta_fault_driver KIND FOLDER FIRST COUNT JOURNAL [FILL_AFTER FREE_BYTES]
//
// Before save number FIRST + i it appends "FIRST + i\n" to JOURNAL in one write,
// so the test knows which saves may have been under way when it killed the
// process. With FILL_AFTER, the folder's file system is filled (leaving
// FREE_BYTES) before the save of that index. A failed save prints
// "error: <message>" and ends with status 3.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <exception>

#include "AtomicFile.h"
#include "FaultSaves.h"

namespace {

// However the parent fares, no driver outlives this.
constexpr qint64 MaxRunMs = 20000;

int Usage() {
  std::fprintf(stderr,
               "usage: rovanta_fault_driver KIND FOLDER FIRST COUNT JOURNAL [FILL_AFTER FREE_BYTES]\n");
  return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
  // A test that is itself stopped (its time limit) takes its driver with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 6 && args.size() != 8) return Usage();
  TSaveKind kind{};
  if (!SaveKindFromName(args[1], kind)) return Usage();
  const QString &folder = args[2];
  const int32_t first = args[3].toInt();
  const int32_t count = args[4].toInt();
  const int fillAfter = args.size() == 8 ? args[6].toInt() : -1;
  const qint64 freeBytes = args.size() == 8 ? args[7].toLongLong() : 0;
  const int journal =
      ::open(QFile::encodeName(args[5]).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (journal < 0) return Usage();

  QElapsedTimer clock;
  clock.start();
  try {
    TFaultSaver saver(kind, folder);
    for (int32_t i = 0; i < count && clock.elapsed() < MaxRunMs; ++i) {
      if (i == fillAfter && !FillFileSystem(folder + QStringLiteral("/filler"), freeBytes)) {
        std::fprintf(stdout, "cannot fill the file system\n");
        return 4;
      }
      const QByteArray line = QByteArray::number(first + i) + '\n';
      if (::write(journal, line.constData(), size_t(line.size())) != line.size()) return 4;
      saver.Save(first + i);
    }
  } catch (const Rovcore::EFileError &e) {
    std::fprintf(stdout, "error: %s\n", e.Message().toUtf8().constData());
    return 3;
  } catch (const std::exception &e) {
    std::fprintf(stdout, "error: %s\n", e.what());
    return 3;
  }
  ::close(journal);
  return 0;
}
