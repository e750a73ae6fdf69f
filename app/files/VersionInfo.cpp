/*
 * Supplies version numbers and the main title from a version compiled into the build, not read
 * from any file. CompiledVersion splits the build's version string into four 16-bit parts packed
 * into two words. ReadFixedFileVersion hands these out only for the running program file, found by
 * ProgramFileName and matched by canonical path. GetFileVersion unpacks the parts, GetVersionStr
 * formats them, and MainTitle puts the two-part form with the settings file name into the title
 * text.
 */
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "NumberFormat.h"
#include "Strings.h"

namespace {

// The version the build was made with, "major.minor.release.build".
TFixedFileVersion CompiledVersion() {
  const QStringList parts = QStringLiteral(ROVANTA_VERSION).split(QLatin1Char('.'));
  auto part = [&](int i) -> uint32_t { return i < parts.size() ? parts[i].toUInt() & 0xFFFFu : 0u; };
  return {(part(0) << 16) | part(1), (part(2) << 16) | part(3)};
}

QString Canonical(const QString &FileName) {
  // Canonical paths resolve links and relative names; a file that does not exist gives an empty
  // path, so it never matches.
  return FileName.isEmpty() ? QString() : QFileInfo(FileName).canonicalFilePath();
}

}  // namespace

QString ProgramFileName() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

bool ReadFixedFileVersion(const QString &FileName, TFixedFileVersion &Version) {
  const QString file = Canonical(FileName);
  if (file.isEmpty() || file != Canonical(ProgramFileName())) return false;
  Version = CompiledVersion();
  return true;
}

void GetFileVersion(const QString &FileName, int32_t &Major, int32_t &Minor, int32_t &Release,
                    int32_t &Build) {
  TFixedFileVersion v;
  if (!ReadFixedFileVersion(FileName, v)) return;
  Major = int32_t(v.FileVersionMS >> 16);
  Minor = int32_t(v.FileVersionMS & 0xFFFFu);
  Release = int32_t(v.FileVersionLS >> 16);
  Build = int32_t(v.FileVersionLS & 0xFFFFu);
}

QString GetVersionStr(const QString &FileName, int32_t Parts) {
  int32_t major = 0, minor = 0, release = 0, build = 0;
  GetFileVersion(FileName, major, minor, release, build);
  const QString dot = QStringLiteral(".");
  switch (Parts) {
    case 1:
      return QString::number(major);
    case 2:
      return QString::number(major) + dot + QString::number(minor);
    case 3:
      return QString::number(major) + dot + QString::number(minor) + dot + QString::number(release);
    default:
      return QString::number(major) + dot + QString::number(minor) + dot + QString::number(release) + dot +
             QString::number(build);
  }
}

QString MainTitle(const QString &Version, const QString &FileName) {
  return Rovcore::Format(untStrings::rsMainTitle,
                         {Version, FileName.isEmpty() ? untStrings::rsDefaultSettings : FileName});
}

QString MainTitle(const QString &FileName) {
  return MainTitle(GetVersionStr(ProgramFileName(), 2), FileName);
}
