#include "RovantaApplication.h"

#include "DialogStacking.h"
#include "ExceptionDisplay.h"
#include "ProgramFolder.h"

QString ProgramHelpFile() { return ProgramFolder() + QStringLiteral("RV3.chm"); }

TRovantaApplication::TRovantaApplication(int &Argc, char **Argv) : QApplication(Argc, Argv) {
  installEventFilter(new TDialogStacking(this));
}

TRovantaApplication::~TRovantaApplication() = default;

TRovantaApplication *TRovantaApplication::Instance() {
  return qobject_cast<TRovantaApplication *>(QCoreApplication::instance());
}

// The last place an exception can be caught before it would unwind through the
// event loop. The program's own handlers catch at their boundary; this catches
// what slips past them (an event handler of a widget, a plug-in's frame).
bool TRovantaApplication::notify(QObject *Receiver, QEvent *Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

int TRovantaApplication::RunMainLoop() {
  FMainLoopRunning = true;
  const int rc = exec();
  FMainLoopRunning = false;
  return rc;
}

void TRovantaApplication::SetHelpFile(const QString &Value) {
  if (Value == FHelpFile) return;
  FHelpFile = Value;
  emit HelpFileChanged();
}

int TRovantaApplication::SetHelpHandler(THelpHandler Handler) {
  FHelpHandler = std::move(Handler);
  return ++FHelpHandlerId;
}

void TRovantaApplication::RemoveHelpHandler(int Id) {
  if (Id == FHelpHandlerId) FHelpHandler = nullptr;
}

bool TRovantaApplication::HelpCommand(quint16 Command, qintptr Data) {
  if (!FHelpHandler) return false;
  // A copy: the handler may replace itself while it runs.
  const THelpHandler handler = FHelpHandler;
  bool callHelp = true;
  return handler(Command, Data, callHelp);
}
