#pragma once

// The saves that the fault tests break: each one goes through the program's own
// save path, and save number Version of a kind always gives the same bytes, so a
// test can tell a whole file from a broken one by comparing with a save of the
// same version made in a folder of its own.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

enum class TSaveKind { Settings, Data, Export, Session };

// "settings", "data", "export", "session"; false for an unknown name.
const char *SaveKindName(TSaveKind Kind);
bool SaveKindFromName(const QString &Name, TSaveKind &Kind);

// The file that a kind saves in Folder. For the session history it is the
// history folder: each run of the saver creates a new file there.
QString SaveTarget(TSaveKind Kind, const QString &Folder);

// The spins that session save number Version appends: 1 to 40 of them, or
// 6000 for a negative version (more than a page of the file system).
QByteArray SessionSpins(int32_t Version);
// The session file after the saves First to Last (none when Last < First).
QByteArray SessionContent(int32_t First, int32_t Last);

// Saves versions of one kind into Folder (the program folder, which it sets for
// its lifetime). For the data file and the settings file it holds the settings
// store, which records its settings file in the data file when it goes: the
// data file of the tests therefore starts with "[Main]\r\nCurProj=\r\n", which
// that last write leaves as it is. Save throws Rovcore::EFileError, or std::runtime_error with the
// session file's error text.
class TFaultSaver {
 public:
  TFaultSaver(TSaveKind Kind, const QString &Folder);
  ~TFaultSaver();
  TFaultSaver(const TFaultSaver &) = delete;
  TFaultSaver &operator=(const TFaultSaver &) = delete;

  void Save(int32_t Version);

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// The bytes of Kind's target after one save of Version over a file that held
// Initial (absent when Initial is null), made through the same save path in a
// scratch folder. Not for the session history.
QByteArray RenderVersion(TSaveKind Kind, const QByteArray *Initial, int32_t Version);

// Fills the file system of Folder with the file Filler until a write fails, then
// gives FreeBytes back. Returns false when it could not fill it.
bool FillFileSystem(const QString &Filler, int64_t FreeBytes);
