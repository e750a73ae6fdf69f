#include <QApplication>
#include <QScreen>

#include "Application.h"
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
    // The lists of history sources, bet systems and payment types, then the
    // start-up settings; a bet system named there is loaded here.
    main.CreateProjFile();
    main.show();
    rc = app.exec();
  }  // the bet system is unloaded with the main window, while the application lives
  Rovcore::ResetYieldHook();
  return rc;
}
