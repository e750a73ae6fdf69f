#include "frmMain.h"

#include "NumberFormat.h"
#include "Strings.h"

TfrmMain::TfrmMain(QWidget *Parent) : QMainWindow(Parent) {
  // The title shows the first two parts of the program's version.
  const QString version = QStringLiteral(ROVANTA_VERSION).section(QLatin1Char('.'), 0, 1);
  setWindowTitle(Rovcore::Format(untStrings::rsMainTitle, {version, untStrings::rsDefaultSettings}));
  resize(800, 600);
}
