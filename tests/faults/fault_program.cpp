// Child process of the fault tests: the program as main runs it, started and
// ended again and again in one process, so that the test can kill it during the
// start-up's and the close's saves of the data file.
//
//   rovanta_fault_program FOLDER RUNS JOURNAL [CONTROL]
//
// FOLDER is the program folder. Each run appends "<run>\n" to JOURNAL, gives
// consent in the responsible-gambling window, moves the main window to
// (100 + run, 50 + run) and closes it as the user would. With CONTROL (a folder),
// the run first creates CONTROL/ready and waits for CONTROL/go before the close,
// so the test can break the disk in between. Every message the program shows is
// printed as "message: <text>"; the status is 3 when any was shown.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>

#include "ExceptionDisplay.h"
#include "HtmlButton.h"
#include "MessageDialog.h"
#include "ProgramFolder.h"
#include "RovantaApplication.h"
#include "Startup.h"
#include "WindowControls.h"
#include "frmMain.h"
#include "frmRespGambling.h"

namespace {

// However the test fares, no run waits longer than this for its go, and no new
// run starts after this.
constexpr qint64 MaxWaitMs = 20000;
constexpr qint64 MaxRunMs = 20000;

void Print(const char *Prefix, const QString &Text) {
  std::fprintf(stdout, "%s: %s\n", Prefix, Text.toUtf8().constData());
  std::fflush(stdout);
}

bool WaitForGo(const QString &Control) {
  QFile ready(Control + QStringLiteral("/ready"));
  if (!ready.open(QIODevice::WriteOnly)) return false;
  ready.close();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < MaxWaitMs) {
    if (QFile::exists(Control + QStringLiteral("/go"))) return true;
    QThread::msleep(5);
  }
  return false;
}

}  // namespace

int main(int argc, char *argv[]) {
  // A test that is itself stopped (its time limit) takes the program with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  TRovantaApplication app(argc, argv);
  const QStringList args = TRovantaApplication::arguments();
  if (args.size() != 4 && args.size() != 5) {
    std::fprintf(stderr, "usage: rovanta_fault_program FOLDER RUNS JOURNAL [CONTROL]\n");
    return 2;
  }
  SetProgramFolderForTests(args[1]);
  const int runs = args[2].toInt();
  const QString control = args.size() == 5 ? args[4] : QString();
  const int journal =
      ::open(QFile::encodeName(args[3]).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (journal < 0) return 2;

  int shown = 0;
  TMessageSinkOverride messages([&](const TMessageRequest &m) {
    ++shown;
    Print("message", m.Text);
  });
  TErrorBoxSinkOverride boxes([&](const TErrorBox &b) {
    ++shown;
    Print("message", b.Text + QStringLiteral(" / ") + b.Informative);
  });

  int status = 0;
  QElapsedTimer clock;
  clock.start();
  for (int run = 0; run < runs && status == 0 && clock.elapsed() < MaxRunMs; ++run) {
    const QByteArray line = QByteArray::number(run) + '\n';
    if (::write(journal, line.constData(), size_t(line.size())) != line.size()) return 4;
    TStartupHooks hooks;
    hooks.RespGamblingShown = [](TfrmRespGambling &W) { Control<THtmlButton>(W, "btnOK")->click(); };
    bool waited = true;
    hooks.LoopStarted = [&] {
      frmMain->move(100 + run, 50 + run);
      if (!control.isEmpty()) waited = WaitForGo(control);
      frmMain->close();
    };
    status = RunRovanta(app, {QStringLiteral("rovanta")}, hooks);
    if (!waited) {
      Print("failure", QStringLiteral("no go from the test"));
      return 4;
    }
  }
  ::close(journal);
  if (status != 0) Print("status", QString::number(status));
  return shown > 0 ? 3 : status;
}
