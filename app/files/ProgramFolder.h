#pragma once

// The program folder: the folder of the program file itself, ending with '/'.
// The program's own files are formed from it: the data file "rv.dat", the help
// file "RV3.chm", the plug-in folder "BetSystems" and the history folder "history".
// Tests point it at a temporary folder so that nothing touches the build tree.

#include <QString>

QString ProgramFolder();

// Empty when the program folder can be used, else the reason to show: a folder
// whose name holds bytes that are no text in the system's encoding cannot be
// named back, so no file beside the program could be reached (Qt would give an
// empty folder, and the files would land in the root folder).
QString ProgramFolderProblem();
// The same test for a folder's name as the system stores it.
QString FolderNameProblem(const QByteArray &Folder);

// Replaces the program folder until called again; a '/' is added when missing.
// An empty text goes back to the program file's folder. Returns the replacement
// that was in effect before (empty when none).
QString SetProgramFolderForTests(const QString &Folder);

// Sets the program folder for the lifetime of the object, then restores the one before.
class TProgramFolderOverride {
 public:
  explicit TProgramFolderOverride(const QString &Folder) : FPrevious(SetProgramFolderForTests(Folder)) {}
  ~TProgramFolderOverride() { SetProgramFolderForTests(FPrevious); }
  TProgramFolderOverride(const TProgramFolderOverride &) = delete;
  TProgramFolderOverride &operator=(const TProgramFolderOverride &) = delete;

 private:
  QString FPrevious;
};
