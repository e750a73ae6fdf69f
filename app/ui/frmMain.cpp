#include "frmMain.h"

#include "Strings.h"

TfrmMain::TfrmMain(QWidget *Parent) : QMainWindow(Parent) {
  // The title shows the first two parts of the program's version.
  const QString version = QStringLiteral(ROVANTA_VERSION).section(QLatin1Char('.'), 0, 1);
  setWindowTitle(QString(untStrings::rsMainTitle)
                     .replace(untStrings::rsMainTitle.indexOf(QLatin1String("%s")), 2, version)
                     .replace(QLatin1String("%s"), untStrings::rsDefaultSettings));
  resize(800, 600);
}
