#pragma once

// The program's application object. Besides Qt's own work it
// - catches what an event handler throws and hands it to the error display
//   (ExceptionDisplay.h) instead of letting it end the program;
// - keeps the help file path, read anew at every help request;
// - routes help requests (HelpCommand) to the one installed help handler; Qt
//   raises no help requests of its own, so only the program's code asks;
// - shows every dialog above the window that stays on top (DialogStacking.h).

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <functional>

// The help file: the program folder followed by "RV3.chm".
QString ProgramHelpFile();

class TRovantaApplication : public QApplication {
  Q_OBJECT
 public:
  TRovantaApplication(int &Argc, char **Argv);
  ~TRovantaApplication() override;

  // The application object when it is this program's, else null.
  static TRovantaApplication *Instance();

  bool notify(QObject *Receiver, QEvent *Event) override;

  // The program's message loop (exec). While it runs, the main window's close
  // ends it; outside it (a start-up declined before the loop) nothing is quit,
  // since a quit without a loop would end the next modal dialog's loop at once.
  int RunMainLoop();
  bool MainLoopRunning() const { return FMainLoopRunning; }

  QString HelpFile() const { return FHelpFile; }
  void SetHelpFile(const QString &Value);

  // A help handler answers a request (command, data) and says whether it was
  // handled; the flag tells whether the platform's own help should run as well,
  // which it never does here.
  using THelpHandler = std::function<bool(quint16 Command, qintptr Data, bool &CallHelp)>;
  // Installs Handler in place of the one before (an empty one removes it) and
  // returns a number that RemoveHelpHandler takes.
  int SetHelpHandler(THelpHandler Handler);
  // Removes the handler that SetHelpHandler numbered Id, if it is still the one.
  void RemoveHelpHandler(int Id);
  // Routes a request to the installed handler; false when none is installed.
  // What the handler throws passes to the caller.
  bool HelpCommand(quint16 Command, qintptr Data);

 signals:
  void HelpFileChanged();

 private:
  bool FMainLoopRunning = false;
  QString FHelpFile;
  THelpHandler FHelpHandler;
  int FHelpHandlerId = 0;
};
