#include <QApplication>
#include <QScreen>
#include <exception>

#include "Application.h"
#include "DialogPlacement.h"
#include "MessageDialog.h"
#include "ProcessRandom.h"
#include "UiYield.h"
#include "frmMain.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Rovanta"));
  Rovcore::SetCurrentApplication(&app);
  Rovcore::SetCurrentScreen(QGuiApplication::primaryScreen());
  Rovcore::Randomize();
  Rovcore::InstallThrottledEventLoopYield();

  int rc = 0;
  {
    TfrmMain main;
    try {
      // The settings store restores the window's position, fills the lists and
      // opens the start-up settings file; a bet system named there is loaded here.
      main.CreateProjFile();
    } catch (const std::exception &e) {
      // The start-up cannot go on: the message is shown and the program ends
      // without running its message loop.
      MessageDlgPos(&main, mtError, QString::fromUtf8(e.what()), ErrorDialogPos(main.frameGeometry()), 0);
      rc = 1;
    }
    if (rc == 0) {
      main.show();
      rc = app.exec();
    }
  }  // the bet system is unloaded with the main window, while the application lives
  Rovcore::ResetYieldHook();
  return rc;
}
