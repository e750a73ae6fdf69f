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

  TfrmMain main;
  main.show();
  const int rc = app.exec();
  Rovcore::ResetYieldHook();
  return rc;
}
