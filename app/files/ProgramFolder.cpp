#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString g_Override;

QString WithTrailingSlash(QString Folder) {
  if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
  return Folder;
}

}  // namespace

QString ProgramFolder() {
  if (!g_Override.isEmpty()) return g_Override;
  if (QCoreApplication::instance()) return WithTrailingSlash(QCoreApplication::applicationDirPath());
  // Before the application object exists (and in tools without one) the kernel
  // still knows which file is running.
  const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (!exe.isEmpty()) return WithTrailingSlash(QFileInfo(exe).absolutePath());
  return WithTrailingSlash(QDir::currentPath());
}

QString SetProgramFolderForTests(const QString &Folder) {
  QString previous = g_Override;
  g_Override = Folder.isEmpty() ? QString() : WithTrailingSlash(Folder);
  return previous;
}
