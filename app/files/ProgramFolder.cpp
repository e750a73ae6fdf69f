#include "ProgramFolder.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "NumberFormat.h"
#include "Strings.h"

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

QString FolderNameProblem(const QByteArray &Folder) {
  if (!Folder.isEmpty() && QFile::encodeName(QFile::decodeName(Folder)) == Folder) return {};
  return Rovcore::Format(untStrings::rsProgramFolderUnreadable, {QFile::decodeName(Folder)});
}

QString ProgramFolderProblem() {
  if (!g_Override.isEmpty()) return {};
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  // Without the link there is nothing better to go by than what Qt gives.
  if (n <= 0 || size_t(n) >= sizeof path) return {};
  const QByteArray file(path, qsizetype(n));
  return FolderNameProblem(file.left(std::max<qsizetype>(file.lastIndexOf('/'), 1)));
}

QString SetProgramFolderForTests(const QString &Folder) {
  QString previous = g_Override;
  g_Override = Folder.isEmpty() ? QString() : WithTrailingSlash(Folder);
  return previous;
}
