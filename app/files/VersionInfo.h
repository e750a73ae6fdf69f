#pragma once

// The program's version information and the main window's title.
//
// A file's fixed version is four 16-bit numbers kept in two 32-bit halves: major
// and minor in the high and low half of the most significant word, release and
// build in those of the least significant one. On this platform program files keep
// no version block of their own: the program file's version is compiled in from
// the build (3.1.0.126), and every other file has none.

#include <QString>
#include <cstdint>

// The program's support web page, shown and linked by the about window.
inline constexpr char ProgramSupportUrl[] = "https://www.rovanta.com/support/";

struct TFixedFileVersion {
  uint32_t FileVersionMS = 0;
  uint32_t FileVersionLS = 0;
};

// The version block of FileName, if it has one.
bool ReadFixedFileVersion(const QString &FileName, TFixedFileVersion &Version);

// The path of the running program file.
QString ProgramFileName();

// Sets the four numbers from the version block of FileName; a file without one
// leaves them as they were.
void GetFileVersion(const QString &FileName, int32_t &Major, int32_t &Minor, int32_t &Release,
                    int32_t &Build);

// "major", "major.minor", "major.minor.release", and for any other number of parts
// all four, each in plain decimal; 0 for every part of a file without a version.
QString GetVersionStr(const QString &FileName, int32_t Parts);

// The main window's title: the version and the current settings file, "DEFAULT"
// when there is none.
QString MainTitle(const QString &Version, const QString &FileName);
// The same with the program's two-part version.
QString MainTitle(const QString &FileName);
