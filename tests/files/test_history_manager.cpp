/*
 * Tests the history manager, which lists a folder's history files newest first, shows the chosen
 * file's last spins, reads and saves its comment file and deletes both files. It also tests the
 * comment codec, the spin preview text and the index picked when the history source list is
 * refilled. Tests build files through the HistoryTestFolder fixture and open error paths by
 * installing hooks that hand back devices whose reads or writes fail. The manager's calls follow a
 * fixed order: Reload fills Items, Choose takes an index into that list, and SetComment or
 * EditComment, SaveComments and DeleteFile act on the file being browsed.
 */
#include <gtest/gtest.h>
#include <sys/file.h>

#include <QFile>
#include <QFileInfo>

#include "AtomicFile.h"
#include "HistoryManager.h"
#include "HistorySpins.h"
#include "HistoryTestFolder.h"
#include "ScopedOverride.h"
#include "Strings.h"

namespace {

// A device that opens but fails its first read, like a bad sector.
class FailingReadDevice : public QIODevice {
 public:
  // The device opens itself in the constructor, so the code under test gets an already open
  // device. The error string is set at once so a test can look for it in the reported message.
  FailingReadDevice() {
    open(QIODevice::ReadOnly);
    setErrorString(QStringLiteral("Input/output error"));
  }

 protected:
  // Returning -1 fails every read, the first one included.
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *, qint64) override { return -1; }
};

// Fails every write of the atomic writer's temporary file.
class FailingWriteDevice : public QIODevice {
 public:
  // Unbuffered hands each write straight to writeData, so it fails at once instead of waiting in a
  // buffer.
  FailingWriteDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *, qint64) override { return -1; }
};

// Builds Count spins that cycle through 0..36. For example, Count 40 gives 0..36, 0, 1, 2. Every
// value is a valid spin, so none is skipped.
std::vector<uint8_t> Series(int Count) {
  std::vector<uint8_t> spins;
  for (int i = 0; i < Count; ++i) spins.push_back(uint8_t(i % 37));
  return spins;
}

// Puts a space after each spin from index From onward, the same as the trailing space in Content.
// For example, {4, 0, 36} from 0 gives "4 0 36 ".
QString SpinList(const std::vector<uint8_t> &Spins, size_t From) {
  QString text;
  for (size_t i = From; i < Spins.size(); ++i) text += QString::number(Spins[i]) + QLatin1Char(' ');
  return text;
}

class HistoryManagerTest : public HistoryTestFolder {
 protected:
  // The stand-ins a test installs go at its end.
  const TScopedOverride FCommentReader{&SetCommentReader, {}};
  // Each override is built with an empty function, so no hook is installed when a test begins.
  const TScopedOverride FAtomicFileSink{&Rovcore::SetAtomicFileSinkHook, {}};
  const TScopedOverride FManualText{&SetManualHistoryTextProvider, {}};

  // Reloads and chooses the listed Name; returns the error text.
  QString ChooseName(THistoryManager &M, const QString &Name) {
    // Reload comes first because Choose takes an index into Items, and that list must include the
    // files written since the manager was created.
    M.Reload();
    const qsizetype i = M.Items().indexOf(Name);
    // A name that is not listed gives -1. This fails the expectation, but the -1 is still passed
    // on to Choose.
    EXPECT_GE(i, 0) << Name.toStdString();
    // The returned text is the error of the choice, and it is empty on success.
    return M.Choose(int32_t(i));
  }
};

TEST_F(HistoryManagerTest, ReloadListsNewestFirstAndSelectsNothing) {
  WriteSpins(QStringLiteral("2020_01_01_00_00_01.hrv"), {1});
  WriteSpins(QStringLiteral("2021_01_01_00_00_01.hrv"), {2});
  WriteSpins(QStringLiteral("2020_06_01_00_00_01.hrv"), {3});
  THistoryManager m;
  // The timestamp names are sorted newest first, so the list is 2021, then 2020_06, then 2020_01.
  m.Reload();
  EXPECT_EQ(m.Items(),
            QStringList({QStringLiteral("2021_01_01_00_00_01.hrv"), QStringLiteral("2020_06_01_00_00_01.hrv"),
                         QStringLiteral("2020_01_01_00_00_01.hrv")}));
  EXPECT_EQ(m.Selected(), -1);
  // Index 1 is the 2020_06 file.
  m.Choose(1);
  EXPECT_EQ(m.Selected(), 1);
  const QString content = m.Content();
  // Reload clears only the selection. The shown content and the browsed path are kept.
  m.Reload();
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_EQ(m.Content(), content);
  // The browsed path is the folder plus the name without its extension.
  EXPECT_EQ(m.CurHistFileBrowsing(), History() + QStringLiteral("2020_06_01_00_00_01"));
}

TEST_F(HistoryManagerTest, ContentShowsHeadingAndLastSpins) {
  struct Case {
    int Spins;
    size_t From;
  };
  // 2500 spins show from index 500, which is the last 2000. Zero spins show only the heading.
  // Three spins show all three.
  for (const Case c : {Case{2500, 500}, Case{0, 0}, Case{3, 0}}) {
    const std::vector<uint8_t> spins = Series(c.Spins);
    WriteSpins(QStringLiteral("a.hrv"), spins);
    THistoryManager m;
    EXPECT_TRUE(ChooseName(m, QStringLiteral("a.hrv")).isEmpty());
    EXPECT_EQ(m.Content(),
              QStringLiteral("Here are the contents of the file \"a.hrv\"\n") + SpinList(spins, c.From))
        << c.Spins;
  }
}

TEST_F(HistoryManagerTest, CommentBytesWrittenWithCrLfAndUtf8WithoutMark) {
  WriteSpins(QStringLiteral("a.hrv"), {1, 2});
  THistoryManager m;
  ChooseName(m, QStringLiteral("a.hrv"));
  EXPECT_EQ(m.Comment(), QString());
  m.SetComment(QStringLiteral("caf\u00e9\nline 2 \u20ac"));
  EXPECT_TRUE(m.SaveComments().isEmpty());
  // The é becomes C3 A9 and the LF becomes CR LF, with no UTF-8 mark in front.
  EXPECT_EQ(ReadFile(History() + QStringLiteral("a.txt")), QByteArray("caf\xC3\xA9\r\nline 2 \xE2\x82\xAC"));
  // Read back into the box with the memo's own line break.
  THistoryManager other;
  ChooseName(other, QStringLiteral("a.hrv"));
  // CR LF in the file is read back as LF in the box.
  EXPECT_EQ(other.Comment(), QStringLiteral("caf\u00e9\nline 2 \u20ac"));
}

TEST_F(HistoryManagerTest, CommentEncodingsReadAndSavedBack) {
  struct Case {
    QByteArray Bytes;
    QString Text;
    TCommentEncoding Encoding;
    QByteArray Saved;  // after appending "!" to the text
  };
  const Case cases[] = {
      {QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nx"), QStringLiteral("\u00e9\nx"), TCommentEncoding::ceUtf8Bom,
       QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nx!")},
      {QByteArray("\xFF\xFE\xE9\x00\r\x00\n\x00x\x00", 10), QStringLiteral("\u00e9\nx"),
       TCommentEncoding::ceUtf16LE, QByteArray("\xFF\xFE\xE9\x00\r\x00\n\x00x\x00!\x00", 12)},
      {QByteArray("\xFE\xFF\x00\xE9", 4), QStringLiteral("\u00e9"), TCommentEncoding::ceUtf16BE,
       QByteArray("\xFE\xFF\x00\xE9\x00!", 6)},
      // Windows-1252 from older versions: read right and saved back in it.
      {QByteArray("caf\xE9 \x80"), QStringLiteral("caf\u00e9 \u20ac"), TCommentEncoding::ceCp1252,
       QByteArray("caf\xE9 \x80!")},
  };
  for (const Case &c : cases) {
    WriteSpins(QStringLiteral("a.hrv"), {1});
    WriteFile(QStringLiteral("a.txt"), c.Bytes);
    THistoryManager m;
    EXPECT_TRUE(ChooseName(m, QStringLiteral("a.hrv")).isEmpty());
    EXPECT_EQ(m.Comment(), c.Text);
    // The encoding found when reading is the one the save writes back in, mark included.
    EXPECT_EQ(m.CommentEncoding(), c.Encoding);
    m.SetComment(m.Comment() + QLatin1Char('!'));
    EXPECT_TRUE(m.SaveComments().isEmpty());
    // The hex dump names the failing case.
    EXPECT_EQ(ReadFile(History() + QStringLiteral("a.txt")), c.Saved) << c.Bytes.toHex().toStdString();
  }
}

// The codec on its own: what a file decodes to, and that the text encoded again
// in the encoding found gives the file's bytes.
TEST(CommentCodec, DecodedTextEncodesToTheSameBytes) {
  struct Case {
    const char *name;
    QByteArray Bytes;
    QString Text;
    TCommentEncoding Encoding;
  };
  const Case cases[] = {
      {"CR before CR LF stays", QByteArray("a\r\r\nb"), QStringLiteral("a\r\nb"), TCommentEncoding::ceSystem},
      {"lone CR stays", QByteArray("a\rb\r"), QStringLiteral("a\rb\r"), TCommentEncoding::ceSystem},
      {"second UTF-8 mark is text", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFTe"), QStringLiteral("\uFEFFTe"),
       TCommentEncoding::ceUtf8Bom},
      {"second UTF-16 mark is text", QByteArray("\xFF\xFE\xFF\xFEx\x00", 6), QStringLiteral("\uFEFFx"),
       TCommentEncoding::ceUtf16LE},
      {"single-byte code page", QByteArray("\xF0"), QStringLiteral("\u00F0"), TCommentEncoding::ceCp1252},
      {"code page with CR LF and unassigned bytes", QByteArray("\x81\x8D\r\n\x9F\xFF"),
       QStringLiteral("\u0081\u008D\n\u0178\u00FF"), TCommentEncoding::ceCp1252},
      {"UTF-8 without mark", QByteArray("\xC3\xB0\r\n"), QStringLiteral("\u00F0\n"),
       TCommentEncoding::ceSystem},
      {"empty", QByteArray(), QString(), TCommentEncoding::ceSystem},
  };
  for (const Case &c : cases) {
    // No case expects ceUtf16BE, so starting from it proves that DecodeComment always overwrites
    // the out value.
    TCommentEncoding encoding = TCommentEncoding::ceUtf16BE;
    EXPECT_EQ(DecodeComment(c.Bytes, encoding), c.Text) << c.name;
    EXPECT_EQ(encoding, c.Encoding) << c.name;
    // Encoding the decoded text must give the original bytes back. For example, "a\r\r\nb" decodes
    // to a, CR, LF, b, since only CR LF becomes LF, and encoding turns that LF into CR LF again.
    EXPECT_EQ(EncodeComment(c.Text, c.Encoding), c.Bytes) << c.name;
  }
}

// A text read in the single-byte code page is saved in it only when every
// character fits and the bytes cannot be taken for UTF-8 on the next read.
TEST(CommentCodec, SingleByteCodePageFallsBackToUtf8) {
  struct Case {
    QString Text;
    QByteArray Bytes;
  };
  const Case cases[] = {
      {QStringLiteral("\u00F0\u20AC\n"), QByteArray("\xF0\x80\r\n")},
      {QStringLiteral("plain"), QByteArray("plain")},
      {QStringLiteral("\u03A9"), QByteArray("\xCE\xA9")},                // no such letter there
      {QStringLiteral("\u00C3\u00A9"), QByteArray("\xC3\x83\xC2\xA9")},  // C3 A9 would read as one letter
  };
  for (const Case &c : cases) {
    // EncodeComment with ceCp1252 picks the code page or UTF-8 by itself. The bytes must then
    // decode to the same text, so the choice never changes what the user sees.
    EXPECT_EQ(EncodeComment(c.Text, TCommentEncoding::ceCp1252), c.Bytes) << c.Text.toStdString();
    TCommentEncoding encoding;
    EXPECT_EQ(DecodeComment(c.Bytes, encoding), c.Text);
  }
}

// Choosing a file and pressing "Save comments" without an edit keeps the bytes,
// also where the text alone could not tell them apart (LF only, broken UTF-8
// after a mark, an odd UTF-16 byte).
TEST_F(HistoryManagerTest, UneditedCommentSavedAgainKeepsItsBytes) {
  const QByteArray files[] = {
      QByteArray("a\r\r\nb"),
      QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFTe"),
      QByteArray("\xF0"),
      QByteArray("a\nb\n"),
      QByteArray("\xEF\xBB\xBF\xFFx"),
      QByteArray("\xFF\xFEx\x00y", 5),
      QByteArray("caf\xE9\r\n\x80"),
  };
  const QString txt = History() + QStringLiteral("a.txt");
  for (const QByteArray &bytes : files) {
    WriteSpins(QStringLiteral("a.hrv"), {1});
    WriteFile(QStringLiteral("a.txt"), bytes);
    THistoryManager m;
    ASSERT_TRUE(ChooseName(m, QStringLiteral("a.hrv")).isEmpty());
    // Setting the text the box already holds must count as no edit, so the save reproduces the
    // file exactly.
    m.SetComment(QString(m.Comment()));
    EXPECT_TRUE(m.SaveComments().isEmpty());
    EXPECT_EQ(ReadFile(txt), bytes) << bytes.toHex().toStdString();
    // An edit writes the text in the encoding found.
    m.SetComment(m.Comment() + QLatin1Char('!'));
    // This result is not checked. Reading the file again below shows that text and encoding
    // survived the save.
    m.SaveComments();
    THistoryManager again;
    ChooseName(again, QStringLiteral("a.hrv"));
    EXPECT_EQ(again.Comment(), m.Comment());
    EXPECT_EQ(again.CommentEncoding(), m.CommentEncoding());
  }
}

TEST_F(HistoryManagerTest, MarkKeptUntilAFileWithoutMarkIsRead) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteSpins(QStringLiteral("b.hrv"), {1});
  WriteFile(QStringLiteral("a.txt"), QByteArray("\xEF\xBB\xBFx"));
  THistoryManager m;
  ChooseName(m, QStringLiteral("a.hrv"));
  // b.hrv has no comment file, so the UTF-8 mark remembered from a.txt is still the current
  // encoding.
  ChooseName(m, QStringLiteral("b.hrv"));  // no comment file: nothing read, the mark stays
  m.SetComment(QStringLiteral("y"));
  m.SaveComments();
  // b.txt is written in the remembered encoding and so starts with the mark.
  EXPECT_EQ(ReadFile(History() + QStringLiteral("b.txt")), QByteArray("\xEF\xBB\xBFy"));
  WriteFile(QStringLiteral("a.txt"), QByteArray("plain"));
  ChooseName(m, QStringLiteral("a.hrv"));
  ChooseName(m, QStringLiteral("b.hrv"));
  EXPECT_EQ(m.CommentEncoding(), TCommentEncoding::ceUtf8Bom);  // b.txt has the mark
  ChooseName(m, QStringLiteral("a.hrv"));
  // Reading a.txt, which now has no mark, switches the encoding to ceSystem.
  EXPECT_EQ(m.CommentEncoding(), TCommentEncoding::ceSystem);
}

TEST_F(HistoryManagerTest, SaveRules) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteFile(QStringLiteral("a.txt"), QByteArray("old"));
  const QString txt = History() + QStringLiteral("a.txt");
  {
    // An empty box never writes nor removes.
    THistoryManager m;
    ChooseName(m, QStringLiteral("a.hrv"));
    m.SetComment(QString());
    EXPECT_TRUE(m.SaveComments().isEmpty());
    EXPECT_EQ(ReadFile(txt), QByteArray("old"));
  }
  {
    // Nothing browsed: nothing written.
    THistoryManager m;
    m.SetComment(QStringLiteral("new"));
    EXPECT_TRUE(m.SaveComments().isEmpty());
    EXPECT_EQ(ReadFile(txt), QByteArray("old"));
  }
  {
    // The history file gone before the save: nothing written, nothing shown.
    THistoryManager m;
    ChooseName(m, QStringLiteral("a.hrv"));
    // The file is removed after it was chosen, so the manager still browses a while its file is
    // gone.
    ASSERT_TRUE(QFile::remove(History() + QStringLiteral("a.hrv")));
    m.SetComment(QStringLiteral("new"));
    EXPECT_TRUE(m.SaveComments().isEmpty());
    EXPECT_EQ(ReadFile(txt), QByteArray("old"));
  }
}

// Typed text counts as unsaved from the edit until it is saved, another file's
// comment is read, the file is deleted or the user declines saving it; never while
// "Save comments" would write nothing.
TEST_F(HistoryManagerTest, UnsavedCommentState) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteSpins(QStringLiteral("b.hrv"), {2});
  WriteFile(QStringLiteral("b.txt"), QByteArray("note"));
  THistoryManager m;
  EXPECT_FALSE(m.CommentUnsaved());
  // With no file browsed, an edit cannot be saved and so is not unsaved.
  m.EditComment(QStringLiteral("nothing browsed"));
  EXPECT_FALSE(m.CommentUnsaved());
  ChooseName(m, QStringLiteral("b.hrv"));
  EXPECT_EQ(m.BrowsedFileName(), QStringLiteral("b.hrv"));
  EXPECT_EQ(m.Comment(), QStringLiteral("note"));
  EXPECT_FALSE(m.CommentUnsaved());  // read, not typed
  m.EditComment(QStringLiteral("note 2"));
  EXPECT_TRUE(m.CommentUnsaved());
  m.Reload();  // the list only
  EXPECT_TRUE(m.CommentUnsaved());
  EXPECT_TRUE(m.SaveComments().isEmpty());
  EXPECT_FALSE(m.CommentUnsaved());
  m.EditComment(QStringLiteral("note 3"));
  // Discarding keeps the typed text in the box but drops its unsaved state.
  m.DiscardCommentEdits();
  EXPECT_FALSE(m.CommentUnsaved());
  EXPECT_EQ(m.Comment(), QStringLiteral("note 3"));
  m.EditComment(QString());  // an empty box saves nothing
  EXPECT_FALSE(m.CommentUnsaved());
  m.EditComment(QStringLiteral("note 4"));
  // Choosing another file reads that file's comment, so the typed "note 4" stops counting as
  // unsaved.
  ChooseName(m, QStringLiteral("a.hrv"));
  EXPECT_FALSE(m.CommentUnsaved());
  m.EditComment(QStringLiteral("for a"));
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("a.hrv")));  // its file gone
  // With a.hrv gone, a save would write nothing, so the edit is not unsaved.
  EXPECT_FALSE(m.CommentUnsaved());
  // A choice loads a comment only when its index is in range and its history file still exists. So
  // -1 and Items().size() give false, and so does the removed a.hrv.
  EXPECT_FALSE(m.ChoiceLoadsComment(int32_t(m.Items().indexOf(QStringLiteral("a.hrv")))));
  EXPECT_TRUE(m.ChoiceLoadsComment(int32_t(m.Items().indexOf(QStringLiteral("b.hrv")))));
  EXPECT_FALSE(m.ChoiceLoadsComment(-1));
  EXPECT_FALSE(m.ChoiceLoadsComment(int32_t(m.Items().size())));
  ChooseName(m, QStringLiteral("b.hrv"));
  m.EditComment(QStringLiteral("gone with it"));
  // Deleting the browsed file also drops its unsaved edit.
  m.DeleteFile();
  EXPECT_FALSE(m.CommentUnsaved());
}

TEST_F(HistoryManagerTest, FailingSaveReportsAndKeepsOldComment) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteFile(QStringLiteral("a.txt"), QByteArray("old comment"));
  THistoryManager m;
  ChooseName(m, QStringLiteral("a.hrv"));
  m.SetComment(QStringLiteral("new comment"));
  // The atomic writer's sink is replaced by one whose writes all fail. It is reset right after, so
  // later saves in this test go to real files.
  Rovcore::SetAtomicFileSinkHook([](QIODevice *) { return std::make_unique<FailingWriteDevice>(); });
  const QString error = m.SaveComments();
  Rovcore::SetAtomicFileSinkHook({});
  EXPECT_TRUE(error.contains(QStringLiteral("a.txt"))) << error.toStdString();
  // The failed write leaves the old comment bytes untouched.
  EXPECT_EQ(ReadFile(History() + QStringLiteral("a.txt")), QByteArray("old comment"));

  // A folder in the comment's place: refused, reported, left alone.
  WriteSpins(QStringLiteral("b.hrv"), {1});
  // A folder named b.txt takes the place of the comment file.
  MakeFolderEntry(QStringLiteral("b.txt"));
  ChooseName(m, QStringLiteral("b.hrv"));
  // Reading the folder as a comment gives an empty box.
  EXPECT_EQ(m.Comment(), QString());
  m.SetComment(QStringLiteral("x"));
  EXPECT_FALSE(m.SaveComments().isEmpty());
  EXPECT_TRUE(QFileInfo(History() + QStringLiteral("b.txt")).isDir());
}

TEST_F(HistoryManagerTest, UnreadableCommentEmptiesTheBoxAndReports) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteSpins(QStringLiteral("b.hrv"), {2});
  WriteFile(QStringLiteral("a.txt"), QByteArray("comment of a"));
  WriteFile(QStringLiteral("b.txt"), QByteArray("comment of b"));
  THistoryManager m;
  ChooseName(m, QStringLiteral("a.hrv"));
  EXPECT_EQ(m.Comment(), QStringLiteral("comment of a"));
  // Every comment read now goes through a device that fails its first read.
  SetCommentReader([](const QString &) { return std::make_unique<FailingReadDevice>(); });
  const QString error = ChooseName(m, QStringLiteral("b.hrv"));
  SetCommentReader({});
  // The error names the comment file and carries the device's own error text.
  EXPECT_TRUE(error.contains(QStringLiteral("b.txt")) && error.contains(QStringLiteral("Input/output error")))
      << error.toStdString();
  // The choice still moves to b and shows its spins, even though its comment failed.
  EXPECT_EQ(m.CurHistFileBrowsing(), History() + QStringLiteral("b"));
  EXPECT_TRUE(m.Content().endsWith(QStringLiteral("\"b.hrv\"\n2 ")));
  EXPECT_EQ(m.Comment(), QString());
  // Nothing typed: a save writes nothing over b's comment.
  m.SaveComments();
  EXPECT_EQ(ReadFile(History() + QStringLiteral("b.txt")), QByteArray("comment of b"));
}

TEST_F(HistoryManagerTest, VanishedNameKeepsBrowsedFileAndItsLine) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  WriteSpins(QStringLiteral("b.hrv"), {2});
  WriteSpins(QStringLiteral("c.hrv"), {3});
  THistoryManager m;
  // The newest-first order is c, b, a, so b sits at index 1.
  ChooseName(m, QStringLiteral("b.hrv"));  // list: c b a
  ASSERT_EQ(m.Selected(), 1);
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("a.hrv")));
  // Index 2 still names a.hrv, which is gone. Choose reports no error and keeps b browsed and
  // selected.
  EXPECT_TRUE(m.Choose(2).isEmpty());
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(m.CurHistFileBrowsing(), History() + QStringLiteral("b"));
  EXPECT_TRUE(m.Content().endsWith(QStringLiteral("\"b.hrv\"\n2 ")));
  // Deleting acts on the browsed b.hrv and leaves c.hrv alone.
  m.DeleteFile();
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("b.hrv")));
  EXPECT_TRUE(QFile::exists(History() + QStringLiteral("c.hrv")));
  // The browsed file no longer listed: no line is highlighted.
  WriteSpins(QStringLiteral("d.hrv"), {4});
  m.Reload();
  ASSERT_TRUE(QFile::remove(History() + QStringLiteral("d.hrv")));
  // d.hrv is still listed but gone, so the choice leaves b browsed. b is no longer listed, so no
  // line is selected.
  m.Choose(int32_t(m.Items().indexOf(QStringLiteral("d.hrv"))));
  EXPECT_EQ(m.CurHistFileBrowsing(), History() + QStringLiteral("b"));
  EXPECT_EQ(m.Selected(), -1);
}

TEST_F(HistoryManagerTest, DeleteRules) {
  struct Case {
    const char *Name;
    bool Comment;
    bool Locked;
    bool HrvGone;
    bool TxtGone;
  };
  const Case cases[] = {
      {"with comment", true, false, true, true},
      {"without comment", false, false, true, false},
      {"held by a play session", true, true, false, false},
  };
  for (const Case &c : cases) {
    WriteSpins(QStringLiteral("a.hrv"), {1, 2, 3});
    if (c.Comment) WriteFile(QStringLiteral("a.txt"), QByteArray("note"));
    const QString hrv = History() + QStringLiteral("a.hrv");
    const QString txt = History() + QStringLiteral("a.txt");
    QFile session(hrv);
    if (c.Locked) {
      ASSERT_TRUE(session.open(QIODevice::ReadWrite));
      // The exclusive, non-blocking lock holds the file the way a play session does. That case
      // expects neither file to be deleted.
      ASSERT_EQ(::flock(session.handle(), LOCK_EX | LOCK_NB), 0);
    }
    THistoryManager m;
    ChooseName(m, QStringLiteral("a.hrv"));
    m.DeleteFile();
    EXPECT_EQ(!QFile::exists(hrv), c.HrvGone) << c.Name;
    // Without a comment, a.txt never existed, so it counts as gone.
    EXPECT_EQ(!QFile::exists(txt), c.TxtGone || !c.Comment) << c.Name;
    // After any delete attempt, content, comment and selection are cleared, but the browsed path
    // stays.
    EXPECT_EQ(m.Content(), QString()) << c.Name;
    EXPECT_EQ(m.Comment(), QString()) << c.Name;
    EXPECT_EQ(m.Selected(), -1) << c.Name;
    // The list is refreshed, so a.hrv stays listed only where it could not be deleted.
    EXPECT_EQ(m.Items().contains(QStringLiteral("a.hrv")), !c.HrvGone) << c.Name;
    EXPECT_EQ(m.CurHistFileBrowsing(), History() + QStringLiteral("a")) << c.Name;
    // The lock is released and the files are removed, so the next case starts from an empty
    // folder.
    session.close();
    QFile::remove(hrv);
    QFile::remove(txt);
  }
}

TEST_F(HistoryManagerTest, DeleteRightAfterStartDeletesNothing) {
  WriteSpins(QStringLiteral("a.hrv"), {1});
  THistoryManager m;
  m.Reload();
  m.SetComment(QStringLiteral("typed"));
  // Nothing has been chosen yet, so the delete removes no file but still empties the typed
  // comment.
  m.DeleteFile();
  EXPECT_TRUE(QFile::exists(History() + QStringLiteral("a.hrv")));
  EXPECT_EQ(m.Comment(), QString());
  EXPECT_EQ(m.Items(), QStringList{QStringLiteral("a.hrv")});
}

TEST_F(HistoryManagerTest, FolderNamedLikeAHistoryFileIsNeverBrowsedOrDeleted) {
  MakeFolderEntry(QStringLiteral("x.hrv"));
  WriteFile(QStringLiteral("x.txt"), QByteArray("orphan"));
  THistoryManager m;
  ChooseName(m, QStringLiteral("x.hrv"));
  // A folder with a history extension is never browsed, so the path stays empty and nothing is
  // selected.
  EXPECT_EQ(m.CurHistFileBrowsing(), QString());
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_EQ(m.Comment(), QString());
  m.DeleteFile();
  EXPECT_TRUE(QFileInfo(History() + QStringLiteral("x.hrv")).isDir());
  // The comment file beside the folder is left as it was.
  EXPECT_EQ(ReadFile(History() + QStringLiteral("x.txt")), QByteArray("orphan"));
}

// The list takes ".hrv" in any case: such a file is browsed, commented and
// deleted by its own spelling.
TEST_F(HistoryManagerTest, UpperCaseExtensionIsBrowsedCommentedAndDeleted) {
  WriteSpins(QStringLiteral("2014_01_01_09_07_03.HRV"), {4, 0, 36});
  THistoryManager m;
  EXPECT_EQ(ChooseName(m, QStringLiteral("2014_01_01_09_07_03.HRV")), QString());
  EXPECT_EQ(m.Content(),
            QStringLiteral("Here are the contents of the file \"2014_01_01_09_07_03.HRV\"\n4 0 36 "));
  EXPECT_EQ(m.Selected(), 0);
  m.SetComment(QStringLiteral("old casino"));
  EXPECT_EQ(m.SaveComments(), QString());
  // The comment file takes the base name with a lower-case ".txt", whatever the case of the
  // history extension.
  EXPECT_EQ(ReadFile(History() + QStringLiteral("2014_01_01_09_07_03.txt")), QByteArray("old casino"));
  m.DeleteFile();
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("2014_01_01_09_07_03.HRV")));
  EXPECT_FALSE(QFile::exists(History() + QStringLiteral("2014_01_01_09_07_03.txt")));
  // Deleting the only file leaves the refreshed list empty.
  EXPECT_TRUE(m.Items().isEmpty());
}

TEST_F(HistoryManagerTest, PreviewTextFollowsTheEngineSources) {
  SetManualHistoryTextProvider([] { return QStringLiteral("5 12 40 7"); });
  // The manual text "5 12 40 7" with count 10 gives "5 12 7 ", because 40 is no roulette number.
  EXPECT_EQ(SpinsText(10, untStrings::rsHistManual), QStringLiteral("5 12 7 "));
  MakeHistoryFolder();
  // An empty history folder gives the automatic source no spins and so an empty text.
  EXPECT_EQ(SpinsText(10, untStrings::rsHistAutoSome), QString());
  WriteSpins(QStringLiteral("a.hrv"), Series(2500));
  // Asking for 2000 of the file's 2500 spins shows those from index 500.
  EXPECT_EQ(SpinsText(2000, QStringLiteral("a.hrv")), SpinList(Series(2500), 500));
}

TEST(HistorySourceRefill, LastEqualItemOrManualEnter) {
  const QStringList items = {untStrings::rsHistAutoSome, untStrings::rsHistManual, QStringLiteral("a.hrv"),
                             QStringLiteral("a.hrv")};
  struct Case {
    QString Remembered;
    int32_t Index;
  };
  for (const Case &c :
       {Case{QString(), 1}, Case{untStrings::rsHistAutoSome, 0}, Case{untStrings::rsHistManual, 1},
        Case{QStringLiteral("a.hrv"), 3}, Case{QStringLiteral("gone.hrv"), 1}}) {
    // A remembered name maps to the last equal item, so a.hrv gives 3 and not 2. An empty or
    // unlisted name falls back to the manual entry at index 1.
    EXPECT_EQ(HistorySourceIndexAfterRefill(items, c.Remembered), c.Index) << c.Remembered.toStdString();
  }
}

}  // namespace
