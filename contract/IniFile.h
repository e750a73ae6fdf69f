#pragma once

// The INI-file object that the host and the bet systems read and write settings
// through (the data file, settings files, plug-in settings files).
//
// The file is read once into memory, line by line. A write changes only its own
// line: an existing key is replaced where it stands, a new key goes after the
// last key of its section, a new section at the end of the file; every other
// line (comments, blank lines, keys and sections nobody writes, lines that are
// no INI at all) stays byte for byte, as do the file's line ends. Writes stay
// pending until UpdateFile saves them all in one atomic save, so a save made of
// many keys lands whole or not at all; destroying the object without UpdateFile
// drops them. At UpdateFile the file is read again and the pending writes are
// applied to what is on disk then, key by key, so keys that another writer
// changed meanwhile are kept.
//
// Section and key names compare case-insensitively; blanks around names and
// values are not part of them. Files are UTF-8 (a line that is not valid UTF-8
// is read as Latin-1); a file that starts with a UTF-8 byte-order mark (as
// Windows editors save them) is read after it and keeps it on save; a new file
// gets CRLF line ends, the form the settings files have always had, which every
// INI reader accepts.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "AtomicFile.h"
#include "RovcoreExport.h"

namespace Rovcore {

inline constexpr char rsIniLineBreak[] =
    "Unable to write to %s: the value of %s in section %s holds a line break";
inline constexpr char rsIniBadName[] =
    "Unable to write to %s: section \"%s\" with key \"%s\" is not a valid name";

// A write that would break the file's lines: a line break in a value, or a name
// that cannot stand in an INI line. Raised by the write itself; nothing changes.
class ROVCORE_EXPORT EIniValueError : public EFileWriteError {
 public:
  EIniValueError(const QString &FileName, const QString &Message);
  ~EIniValueError() override;
};

}  // namespace Rovcore

class ROVCORE_EXPORT TIniFile {
 public:
  // Reads the file if it exists; a missing file (or an empty name) reads as
  // empty. A path that exists but cannot be read as a file (a directory, a FIFO,
  // an I/O error) raises Rovcore::EFileReadError, so that a later save can never
  // replace a file whose content was not seen.
  explicit TIniFile(const QString &FileName);
  // Drops writes that UpdateFile has not saved.
  ~TIniFile();
  TIniFile(const TIniFile &) = delete;
  TIniFile &operator=(const TIniFile &) = delete;

  const QString &FileName() const;

  // Decimal with an optional sign, or "0x"/"0X" hexadecimal; anything else
  // (missing key, empty value, words, out of range) gives Default.
  int32_t ReadInteger(const QString &Section, const QString &Ident, int32_t Default) const;
  // Read as an integer (default 1 or 0); any integer but 0 is true. "true" and
  // "false" are no integers and give Default.
  bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
  // Missing key gives Default; an empty value gives the empty text.
  QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
  // Strictly with the process-wide decimal separator; anything else gives Default.
  double ReadFloat(const QString &Section, const QString &Ident, double Default) const;

  // Writes raise Rovcore::EIniValueError for a line break in a value or a name
  // that cannot be stored (empty, a line break, "]" in a section, "=" in a key,
  // a key that starts with ";", "#", "[" or a byte-order mark), and with
  // auto-commit Rovcore::EFileWriteError when the save fails. Names lose their
  // outer blanks, on writes and reads alike.
  void WriteInteger(const QString &Section, const QString &Ident, int32_t Value);  // decimal
  void WriteBool(const QString &Section, const QString &Ident, bool Value);        // "1" / "0"
  void WriteString(const QString &Section, const QString &Ident, const QString &Value);
  void WriteFloat(const QString &Section, const QString &Ident, double Value);  // Rovcore::FloatToStr

  bool SectionExists(const QString &Section) const;
  bool ValueExists(const QString &Section, const QString &Ident) const;
  // Key names of the section in file order, each once.
  QStringList ReadSection(const QString &Section) const;
  // Removes the section's header and every line up to the next section.
  void EraseSection(const QString &Section);
  void DeleteKey(const QString &Section, const QString &Ident);

  // Saves every pending write in one atomic save through Rovcore::TAtomicFile;
  // raises Rovcore::EFileWriteError ("Unable to write to <name>") and leaves the
  // file as it was when that fails. The writes then stay pending. Does nothing
  // when nothing is pending or the content would not change.
  void UpdateFile();
  // On: every write, erase and delete is saved at once (for the data file).
  void SetAutoCommit(bool On);

 private:
  void Apply(int Kind, const QString &Section, const QString &Ident, const QString &Value);

  struct TData;
  QString FFileName;
  std::unique_ptr<TData> FData;
};
