#pragma once

// The history manager's logic: the list of history files, the browsed file with
// its last spins, and the comment file beside it ("<base>.txt"), plain text with
// CR LF line breaks. The page's widgets only show what this holds and pass clicks.
//
// A history or comment file counts only as a regular file: a folder or device
// named like one (listings include them) is never browsed, read, written or deleted.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// How the comment box saves: the system's code page (UTF-8, no mark) unless the
// last comment read began with a byte-order mark, which later saves then keep, or
// was read in the single-byte code page (Windows-1252), which later saves keep
// while every character fits.
enum class TCommentEncoding : uint8_t { ceSystem, ceUtf8Bom, ceUtf16LE, ceUtf16BE, ceCp1252 };

// Decodes a comment file's bytes into the memo's text (CR LF becomes LF; any other
// CR stays). A file with a UTF-8 or UTF-16 mark is read in that encoding, a mark
// after it being part of the text; one without is read as UTF-8 when valid, else as
// Windows-1252, so comments saved by older versions keep their letters.
QString DecodeComment(const QByteArray &Bytes, TCommentEncoding &Encoding);
// The bytes of a comment file for Text: LF becomes CR LF, with the encoding's mark.
// Windows-1252 falls back to UTF-8 for a text with a character it lacks, or whose
// bytes would read back as UTF-8. Decoding the bytes of a decoded text gives that
// text and its encoding again.
QByteArray EncodeComment(const QString &Text, TCommentEncoding Encoding);

// Opens a comment file for reading; the device may come back closed, its
// errorString() then names the reason. Tests inject failing devices.
using TCommentReader = std::function<std::unique_ptr<QIODevice>(const QString &Path)>;
// Replaces the reader; an empty function restores the default. Returns the one before.
TCommentReader SetCommentReader(TCommentReader Reader);

// The text of a spin list for a memo: each spin's decimal number and one blank.
QString SpinsText(int32_t Len, const QString &Source);

// The item of the history-source list to select after a refill: "Manual Enter"
// (item 1), unless items equal Remembered exactly, then the last of them.
int32_t HistorySourceIndexAfterRefill(const QStringList &Items, const QString &Remembered);

class THistoryManager {
 public:
  // "Reload list": the history files, newest first; nothing selected. The browsed
  // file and both boxes stay.
  void Reload();

  // The user chose item Index. Returns an error text to show, empty when none.
  // A chosen name whose history file has gone changes nothing and moves the
  // selection back to the browsed file's line (none when it is not listed), so
  // the line shown is always the file that "Delete file" would delete.
  QString Choose(int32_t Index);

  // "Save comments": only while a file is browsed, its history file exists and the
  // comment is not empty. Written whole through a temporary file, so a failure keeps
  // the old comment; returns the error text to show, empty when none. A comment
  // saved as it was read is written with the bytes it was read from.
  QString SaveComments();

  // "Delete file", without a question: the browsed history file, unless a play
  // window holds it for its session, and then its comment - only once this call
  // removed the history file, so a comment is never lost while its file stays.
  // Failures are not reported. Empties both boxes and reloads the list.
  void DeleteFile();

  const QStringList &Items() const { return FItems; }
  int32_t Selected() const { return FSelected; }
  const QString &CurHistFileBrowsing() const { return FCurHistFileBrowsing; }
  const QString &Content() const { return FContent; }
  const QString &Comment() const { return FComment; }
  // The comment box is editable: the page passes the typed text back.
  void SetComment(const QString &Text) { FComment = Text; }
  TCommentEncoding CommentEncoding() const { return FCommentEncoding; }

  // The user typed Text into the comment box.
  void EditComment(const QString &Text) {
    FComment = Text;
    FCommentEdited = true;
  }
  // Typed since the browsed file's comment was last read, saved or emptied, and
  // "Save comments" would write it now: leaving it loses the user's text.
  bool CommentUnsaved() const;
  // The user chose not to save the typed text; it stays in the box.
  void DiscardCommentEdits() { FCommentEdited = false; }
  // Choosing item Index would load another comment into the box: its history
  // file exists.
  bool ChoiceLoadsComment(int32_t Index) const;
  // The browsed history file's name as listed, empty when none is browsed.
  QString BrowsedFileName() const;

 private:
  int32_t IndexOfBrowsed() const;

  QStringList FItems;
  int32_t FSelected = -1;
  QString FCurHistFileBrowsing;
  QString FCurHistFileExt = QStringLiteral(".hrv");  // as the browsed file spells it
  QString FContent;
  QString FComment;
  TCommentEncoding FCommentEncoding = TCommentEncoding::ceSystem;
  bool FCommentEdited = false;
  // The comment as read from its file, and that file's bytes.
  QString FCommentAsRead;
  QByteArray FCommentBytes;
};
