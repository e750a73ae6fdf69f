/*
 * Checks TIniFile against files in a temporary folder: how values read by type and default, how
 * writes merge into the existing bytes line by line, which names and values are refused, and how
 * missing, odd or shared files behave. Float reads and writes follow the process-wide decimal
 * separator, so the fixture holds it at '.' around each test. Most tests compare the exact bytes
 * on disk after UpdateFile, which pins both the text and its line ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "FileBytes.h"
#include "IniFile.h"
#include "NumberFormat.h"

using Rovcore::EFileReadError;
using Rovcore::EFileWriteError;
using Rovcore::EIniValueError;

namespace {

// A name from a table: "<BOM>" stands for U+FEFF, which QString::fromUtf8 would
// drop at the start of a text.
QString Name(const char *Utf8) {
  // QString::fromUtf8 drops a leading U+FEFF, so tables spell the mark as "<BOM>" and it is put in
  // afterwards; "<BOM>k" becomes U+FEFF followed by k.
  return QString::fromUtf8(Utf8).replace(QLatin1String("<BOM>"), QString(QChar(0xFEFF)));
}

QString Fixture(const char *Name) { return QStringLiteral(ROVANTA_TEST_DATA "/ini/") + QLatin1String(Name); }

// Each test gets its own temporary folder, which is removed with the fixture.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // A test that switches the separator to ',' is reset here and in TearDown, so the setting
    // cannot leak into the next test.
    Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  }
  void TearDown() override { Rovcore::SetDecimalSeparator(QLatin1Char('.')); }
  QString Path(const char *Name) const { return Dir.filePath(QLatin1String(Name)); }
  QString CopyFixture(const char *Name) {
    QString target = Path(Name);
    WriteFileBytes(target, ReadFileBytes(Fixture(Name)));
    return target;
  }
  QTemporaryDir Dir;
};

}  // namespace

// The fixture holds comments, a blank line, a line that is no INI at all and
// values of every kind; names are looked up in other letter cases.
TEST_F(IniFile, ReadsValuesByTheFileRules) {
  // Names match without regard to case: "TABLESCNT" finds the TablesCnt line of the fixture.
  const TIniFile ini(Fixture("merge.ini"));
  struct IntCase {
    const char *key;
    int32_t def;
    int32_t expected;
  };
  // ReadInteger gives the default for any text that is not a whole 32-bit number. Hex=0x20 reads
  // as 32 and HexUpper=0X1F as 31, but Bad=12abc, an empty value, Big=2147483648 (one past the
  // largest int32), Dot=2.5 and the text of HistFile all give the default.
  const IntCase ints[] = {
      {"TABLESCNT", 0, 1500},
      {"hex", 0, 32},
      {"HexUpper", 0, 31},
      {"Bad", 5, 5},
      {"Empty", 5, 5},
      {"Big", 5, 5},
      {"Neg", 0, -7},
      {"Missing", 9, 9},
      {"HistFile", 3, 3},
      {"Dot", 4, 4},
      {"garbage without equals", 6, 6},
  };
  for (const IntCase &c : ints)
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("playsettings"), QLatin1String(c.key), c.def), c.expected)
        << c.key;

  struct BoolCase {
    const char *key;
    bool def;
    bool expected;
  };
  // ReadBool reads the value as an integer: a nonzero number is true (Flag2=2, Neg=-7) and 0 is
  // false. Text such as FlagFalse=false, Bad or an empty value gives the default.
  const BoolCase bools[] = {
      {"Flag2", false, true}, {"FlagFalse", true, true}, {"FlagFalse", false, false},
      {"Flag0", true, false}, {"Missing", true, true},   {"Neg", false, true},
      {"Bad", true, true},    {"Empty", false, false},
  };
  for (const BoolCase &c : bools)
    EXPECT_EQ(ini.ReadBool(QStringLiteral("PLAYSETTINGS"), QLatin1String(c.key), c.def), c.expected) << c.key;

  const QString def = QStringLiteral("default");
  EXPECT_EQ(ini.ReadString(QStringLiteral("PlaySettings"), QStringLiteral("histfile"), def),
            QStringLiteral("Auto (some last session files)"));
  // An empty value is found and reads as an empty string, not as the default; only a missing key
  // or section gives the default.
  EXPECT_EQ(ini.ReadString(QStringLiteral("PLAYSETTINGS"), QStringLiteral("Empty"), def), QString());
  EXPECT_EQ(ini.ReadString(QStringLiteral("PLAYSETTINGS"), QStringLiteral("Missing"), def), def);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("Keep"), def), def);
  // "other"/"KEEP" finds Keep=me in [Other], since both lookups ignore case.
  EXPECT_EQ(ini.ReadString(QStringLiteral("other"), QStringLiteral("KEEP"), def), QStringLiteral("me"));

  EXPECT_TRUE(ini.SectionExists(QStringLiteral("other")));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nowhere")));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("playsettings"), QStringLiteral("empty")));
  // ValueExists is per section: Keep lives in [Other], not in [PLAYSETTINGS].
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("playsettings"), QStringLiteral("Keep")));
  // Keys come back in file order and in the file's spelling; the line without '=' is no key and is
  // left out.
  EXPECT_EQ(
      ini.ReadSection(QStringLiteral("Playsettings")).join(QLatin1Char(',')),
      QStringLiteral("TablesCnt,HistFile,Hex,HexUpper,Bad,Empty,Big,Neg,Flag2,FlagFalse,Flag0,Dot,Comma"));
  EXPECT_TRUE(ini.ReadSection(QStringLiteral("Nowhere")).isEmpty());
}

TEST_F(IniFile, FloatsUseTheProcessWideSeparator) {
  const TIniFile ini(Fixture("merge.ini"));
  const QString s = QStringLiteral("PLAYSETTINGS");
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Dot"), 1.0), 2.5);
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Comma"), 1.0), 1.0);  // a comma is no decimal point here
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Empty"), 1.0), 1.0);
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Missing"), 1.0), 1.0);
  // After the switch to ',' the two lines swap roles: Comma=2,5 reads as 2.5 and Dot=2.5 gives the
  // default.
  Rovcore::SetDecimalSeparator(QLatin1Char(','));
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Comma"), 1.0), 2.5);
  EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Dot"), 1.0), 1.0);

  TIniFile out(Path("floats.ini"));
  // Written while ',' is in force and saved after the switch back to '.', yet stored as 2,5: the
  // separator at WriteFloat decides the text, not the one at UpdateFile.
  out.WriteFloat(QStringLiteral("F"), QStringLiteral("A"), 2.5);
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  out.WriteFloat(QStringLiteral("F"), QStringLiteral("B"), 0.1);
  // 1e15 is stored in exponent form, as C=1E15.
  out.WriteFloat(QStringLiteral("F"), QStringLiteral("C"), 1e15);
  out.UpdateFile();
  EXPECT_EQ(ReadFileBytes(Path("floats.ini")), QByteArray("[F]\r\nA=2,5\r\nB=0.1\r\nC=1E15\r\n"));
}

// Replace in place (the key keeps its spelling), append a key at the end of its
// section, append a section at the end; every other byte stays.
TEST_F(IniFile, MergesKeyByKey) {
  // Works on a copy so that the fixture stays unchanged for the read tests.
  const QString path = CopyFixture("merge.ini");
  TIniFile ini(path);
  // A write in another letter case replaces the existing line and keeps its spelling:
  // TablesCnt=1500 becomes TablesCnt=2000.
  ini.WriteInteger(QStringLiteral("playsettings"), QStringLiteral("TABLESCNT"), 2000);
  ini.WriteString(QStringLiteral("PLAYSETTINGS"), QStringLiteral("HistFile"), QStringLiteral("Manual Enter"));
  // A new key goes after the last key of its section and before the blank line that follows, not
  // at the end of the file.
  ini.WriteString(QStringLiteral("PLAYSETTINGS"), QStringLiteral("NewKey"), QStringLiteral("v"));
  ini.WriteFloat(QStringLiteral("Other"), QStringLiteral("F"), 0.1);
  // A section that does not exist is appended at the end of the file; bools are stored as 1 and 0.
  ini.WriteBool(QStringLiteral("NewSection"), QStringLiteral("B"), true);
  ini.WriteBool(QStringLiteral("NewSection"), QStringLiteral("C"), false);
  ini.WriteInteger(QStringLiteral("NewSection"), QStringLiteral("N"), -12);
  ini.UpdateFile();
  // Every line the writes do not touch must come back byte for byte, including the comments, the
  // blank lines and the line without '='.
  const QByteArray expected =
      "; Rovanta settings\r\n"
      "[PLAYSETTINGS]\r\n"
      "TablesCnt=2000\r\n"
      "; keep this comment\r\n"
      "HistFile=Manual Enter\r\n"
      "\r\n"
      "garbage without equals\r\n"
      "Hex=0x20\r\n"
      "HexUpper=0X1F\r\n"
      "Bad=12abc\r\n"
      "Empty=\r\n"
      "Big=2147483648\r\n"
      "Neg=-7\r\n"
      "Flag2=2\r\n"
      "FlagFalse=false\r\n"
      "Flag0=0\r\n"
      "Dot=2.5\r\n"
      "Comma=2,5\r\n"
      "NewKey=v\r\n"
      "\r\n"
      "[Other]\r\n"
      "Keep=me\r\n"
      "F=0.1\r\n"
      "[NewSection]\r\n"
      "B=1\r\n"
      "C=0\r\n"
      "N=-12\r\n";
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_EQ(TIniFile(path).ReadInteger(QStringLiteral("PLAYSETTINGS"), QStringLiteral("TablesCnt"), 0), 2000);
}

// Small files in, one operation, exact bytes out.
TEST_F(IniFile, LineEndsAndEditsTable) {
  using Op = std::function<void(TIniFile &)>;
  const QString a = QStringLiteral("A"), k = QStringLiteral("k"), n = QStringLiteral("n");
  struct Case {
    const char *name;
    QByteArray before;  // "<none>" for no file
    Op op;
    QByteArray after;
  };
  // Each case starts from the given bytes, or from no file, applies one operation and saves. A new
  // file gets CRLF, a new line takes the file's line end, and a replaced line keeps its own. A
  // missing final line end is added only when a line is appended after it.
  const Case cases[] = {
      {"new file gets CRLF", "<none>", [&](TIniFile &i) { i.WriteInteger(a, k, 1); }, "[A]\r\nk=1\r\n"},
      {"LF file stays LF", "[A]\nk=1\n", [&](TIniFile &i) { i.WriteInteger(a, n, 2); }, "[A]\nk=1\nn=2\n"},
      {"no final line end", "[A]\r\nk=1", [&](TIniFile &i) { i.WriteInteger(a, n, 2); },
       "[A]\r\nk=1\r\nn=2\r\n"},
      {"replace keeps a missing final line end", "[A]\nk=1", [&](TIniFile &i) { i.WriteInteger(a, k, 3); },
       "[A]\nk=3"},
      {"mixed line ends kept per line", "[A]\r\nk=1\nx=2\r\n", [&](TIniFile &i) { i.WriteInteger(a, k, 5); },
       "[A]\r\nk=5\nx=2\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", [&](TIniFile &i) { i.WriteInteger(a, k, 2); },
       "\xEF\xBB\xBF[A]\nk=2\n"},
      {"new key after the last key, before trailing lines", "[A]\nk=1\n; about B\n\n[B]\nx=1\n",
       [&](TIniFile &i) { i.WriteInteger(a, n, 2); }, "[A]\nk=1\nn=2\n; about B\n\n[B]\nx=1\n"},
      {"key in an empty section goes right after its header", "[A]\n\n[B]\n",
       [&](TIniFile &i) { i.WriteInteger(a, k, 1); }, "[A]\nk=1\n\n[B]\n"},
      {"blanks around names and '='", "  [ A ]  \n  k  =  1  \n",
       [&](TIniFile &i) { i.WriteInteger(a, k, 2); }, "  [ A ]  \nk=2\n"},
      {"a key before any section belongs to none", "k=1\n[A]\n",
       [&](TIniFile &i) { i.WriteInteger(a, k, 2); }, "k=1\n[A]\nk=2\n"},
      {"duplicate section: the first one counts", "[A]\nk=1\n[A]\nk=2\n",
       [&](TIniFile &i) { i.WriteInteger(a, k, 3); }, "[A]\nk=3\n[A]\nk=2\n"},
      {"erase section removes every line up to the next section", "[A]\nk=1\n; c\n\n[B]\nx=1\n[a]\ny=2\n",
       [&](TIniFile &i) { i.EraseSection(a); }, "[B]\nx=1\n"},
      {"delete key", "[A]\nk=1\nn=2\n", [&](TIniFile &i) { i.DeleteKey(a, QStringLiteral("K")); },
       "[A]\nn=2\n"},
      {"value with '=' and ';' is taken whole", "[A]\n",
       [&](TIniFile &i) { i.WriteString(a, k, QStringLiteral("x=y;z")); }, "[A]\nk=x=y;z\n"},
      {"UTF-8 text", "<none>",
       [&](TIniFile &i) { i.WriteString(a, k, QStringLiteral("Z\u00fcrich \u20ac")); },
       "[A]\r\nk=Z\xC3\xBCrich \xE2\x82\xAC\r\n"},
      {"a Latin-1 line nobody writes stays byte for byte", "[A]\nc=caf\xE9\nk=1\n",
       [&](TIniFile &i) { i.WriteInteger(a, k, 2); }, "[A]\nc=caf\xE9\nk=2\n"},
      {"same value: line untouched", "[A]\nk = 1\n",
       [&](TIniFile &i) { i.WriteString(a, k, QStringLiteral("1")); }, "[A]\nk = 1\n"},
      {"erase on a missing file creates none", "<none>", [&](TIniFile &i) { i.EraseSection(a); },
       "(missing)"},
      {"CR-only file: lines found, ends kept", "[A]\rk=1\r[B]\rx=2\r",
       [&](TIniFile &i) { i.WriteInteger(a, k, 5); }, "[A]\rk=5\r[B]\rx=2\r"},
      {"CR-only file: a new key takes its line end", "[A]\rk=1\r",
       [&](TIniFile &i) { i.WriteInteger(a, n, 2); }, "[A]\rk=1\rn=2\r"},
      {"blanks at the ends are kept in quotes", "<none>",
       [&](TIniFile &i) { i.WriteString(a, k, QStringLiteral("/home/u/my.rv3 ")); },
       "[A]\r\nk=\"/home/u/my.rv3 \"\r\n"},
      {"a value that looks quoted keeps its quotes", "<none>",
       [&](TIniFile &i) { i.WriteString(a, k, QStringLiteral("'x'")); }, "[A]\r\nk=\"'x'\"\r\n"},
  };
  // Each case writes its own file (case0.ini, case1.ini and so on), so no case sees another's
  // bytes.
  int index = 0;
  for (const Case &c : cases) {
    const QString path = Dir.filePath(QStringLiteral("case%1.ini").arg(index++));
    if (c.before != "<none>") WriteFileBytes(path, c.before);
    TIniFile ini(path);
    c.op(ini);
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(path), c.after) << c.name;
  }
  // A line that is not valid UTF-8 reads back as Latin-1 text, as the expected string shows.
  WriteFileBytes(Path("latin.ini"), "[A]\nc=caf\xE9\n");
  EXPECT_EQ(TIniFile(Path("latin.ini")).ReadString(a, QStringLiteral("c"), QString()),
            QStringLiteral("caf\u00e9"));
}

// What is written reads back as the same text, blanks and quotes included.
TEST_F(IniFile, ValuesReadBackAsWritten) {
  const QString a = QStringLiteral("A"), k = QStringLiteral("k");
  // Values with blanks at either end, with quotes, or empty. Each must come back unchanged after a
  // save and a fresh read, so the writer quotes such values, as the edits table shows, and the
  // reader takes one pair off.
  const QString values[] = {QStringLiteral("plain"), QStringLiteral(" lead"),     QStringLiteral("trail\t"),
                            QStringLiteral("\"q\""), QStringLiteral("'s'"),       QStringLiteral("\""),
                            QStringLiteral("\"\""),  QStringLiteral("a \"b\" c"), QString()};
  for (const QString &v : values) {
    const QString path = Path("round.ini");
    // Removing the file gives each value a new file, so it never merges with the previous value.
    QFile::remove(path);
    {
      TIniFile ini(path);
      ini.WriteString(a, k, v);
      ini.UpdateFile();
      // The value is read through the same object after the save and then through a fresh one,
      // which checks both the in-memory copy and the saved text.
      EXPECT_EQ(ini.ReadString(a, k, QStringLiteral("?")), v) << v.toStdString();
    }
    EXPECT_EQ(TIniFile(path).ReadString(a, k, QStringLiteral("?")), v) << v.toStdString();
  }
  // Files written elsewhere: one pair of matching quotes is taken off.
  WriteFileBytes(Path("quoted.ini"), "[A]\nd=\"x y\"\ns='z'\nm=\"w'\n");
  // Only a matching pair of quotes is taken off: "x y" and 'z' lose theirs, while "w' has unlike
  // ends and reads as it stands.
  const TIniFile quoted(Path("quoted.ini"));
  EXPECT_EQ(quoted.ReadString(a, QStringLiteral("d"), QString()), QStringLiteral("x y"));
  EXPECT_EQ(quoted.ReadString(a, QStringLiteral("s"), QString()), QStringLiteral("z"));
  EXPECT_EQ(quoted.ReadString(a, QStringLiteral("m"), QString()), QStringLiteral("\"w'"));
  // A CR-only file reads line by line.
  WriteFileBytes(Path("cr.ini"), "[A]\rk=7\r");
  // A lone CR ends a line, so k=7 is found in section A.
  EXPECT_EQ(TIniFile(Path("cr.ini")).ReadInteger(a, k, 0), 7);
}

TEST_F(IniFile, WritesWithoutUpdateFileAreDropped) {
  const QString path = CopyFixture("merge.ini");
  const QByteArray before = ReadFileBytes(path);
  {
    TIniFile ini(path);
    ini.WriteInteger(QStringLiteral("PLAYSETTINGS"), QStringLiteral("TablesCnt"), 1);
    // Pending writes live in the object: reads already see them, but the file changes only at
    // UpdateFile.
    ini.EraseSection(QStringLiteral("Other"));
    // Reads see pending writes.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PLAYSETTINGS"), QStringLiteral("TablesCnt"), 0), 1);
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Other")));
  }
  // Destroying the object without UpdateFile drops the pending writes, and the bytes stay as they
  // were.
  EXPECT_EQ(ReadFileBytes(path), before);
  {
    TIniFile ini(Path("new.ini"));
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
  }
  // A write that is never saved creates no file either.
  EXPECT_FALSE(QFile::exists(Path("new.ini")));
}

TEST_F(IniFile, AutoCommitSavesEveryWrite) {
  const QString path = Path("rv.dat");
  TIniFile data(path);
  // With auto-commit each write, delete and erase is saved at once, as the file check after each
  // call shows.
  data.SetAutoCommit(true);
  data.WriteString(QStringLiteral("Main"), QStringLiteral("CurProj"), QStringLiteral("/x/a.rv3"));
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[Main]\r\nCurProj=/x/a.rv3\r\n"));
  data.WriteBool(QStringLiteral("MainWnd"), QStringLiteral("Max"), false);
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[Main]\r\nCurProj=/x/a.rv3\r\n[MainWnd]\r\nMax=0\r\n"));
  data.DeleteKey(QStringLiteral("Main"), QStringLiteral("CurProj"));
  // Deleting the last key of a section keeps its header; only EraseSection removes the header.
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[Main]\r\n[MainWnd]\r\nMax=0\r\n"));
  data.EraseSection(QStringLiteral("MainWnd"));
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[Main]\r\n"));
}

// Pending writes are applied to the file as it is at UpdateFile, so a key that
// another object saved meanwhile survives.
TEST_F(IniFile, UpdateFileMergesWithTheFileOnDisk) {
  const QString path = Path("shared.ini");
  WriteFileBytes(path, "[A]\nk=1\n");
  // Both objects read k=1 before either one saves.
  TIniFile first(path);
  TIniFile second(path);
  second.WriteInteger(QStringLiteral("A"), QStringLiteral("other"), 7);
  second.UpdateFile();
  first.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
  // first's pending write is applied to the file as it is now, so other=7 from second stays and k
  // becomes 2.
  first.UpdateFile();
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[A]\nk=2\nother=7\n"));
  // After its save, first also sees the key that second wrote.
  EXPECT_EQ(first.ReadInteger(QStringLiteral("A"), QStringLiteral("other"), 0), 7);
}

// Line breaks would add lines of their own; names that cannot read back as the
// same name are refused too. Nothing becomes pending.
TEST_F(IniFile, RefusesValuesAndNamesThatBreakLines) {
  const QString path = Path("x.ini");
  WriteFileBytes(path, "[A]\nk=1\n");
  TIniFile ini(path);
  try {
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1\r\n[Evil]\r\nx=1"));
    FAIL() << "no exception";
  } catch (const EIniValueError &e) {
    // The message names the file, the key and the section, but not the value.
    EXPECT_EQ(
        e.Message(),
        QStringLiteral("Unable to write to %1: the value of k in section A holds a line break").arg(path));
  }
  struct Case {
    const char *section;
    const char *key;
    const char *value;
  };
  // Refused: a line break in any name or value, an empty or blank-only section or key, a key with
  // '=' or one that starts with ';' or '[', a section with ']', and a key that starts with a
  // byte-order mark, even after a blank, because the reader would drop the mark and find another
  // name.
  const Case refused[] = {
      {"A", "k", "x\ny"},    {"A", "k", "x\r"},   {"A", "", "v"},    {"A", "a=b", "v"},
      {"A", ";c", "v"},      {"A", "[c", "v"},    {"A]", "k", "v"},  {"", "k", "v"},
      {"A\nB", "k", "v"},    {"A", "k\nx", "v"},  {"A", " ", "v"},   {"A", "<BOM>k", "v"},
      {"A", " <BOM>k", "v"}, {"A", "<BOM>", "v"}, {" \t", "k", "v"},
  };
  for (const Case &c : refused)
    EXPECT_THROW(ini.WriteString(Name(c.section), Name(c.key), Name(c.value)), EIniValueError)
        << c.section << "/" << c.key;
  // No refused write became pending: k still reads 1, and the save leaves the file byte for byte
  // as it was.
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
  ini.UpdateFile();
  EXPECT_EQ(ReadFileBytes(path), QByteArray("[A]\nk=1\n"));
}

// A path that exists but is no readable file must not read as empty: a later
// save would replace whatever is there without having seen it.
TEST_F(IniFile, PathThatIsNoFileRaisesReadError) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.ini")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.ini")).constData(), 0600), 0);
  // Opening a folder or a FIFO throws at once instead of reading as empty.
  for (const char *name : {"folder.ini", "fifo.ini"}) {
    try {
      TIniFile ini(Path(name));
      FAIL() << "no exception for " << name;
    } catch (const EFileReadError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unable to read ") + Path(name));
    }
  }
  // A file in a folder that does not exist reads as empty; saving it fails.
  TIniFile ini(Path("nofolder/x.ini"));
  // A file whose folder does not exist reads as empty, so the default comes back; the failure
  // shows only when UpdateFile tries to write the file.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 4), 4);
  ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
  try {
    ini.UpdateFile();
    FAIL() << "no exception";
  } catch (const EFileWriteError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + Path("nofolder/x.ini"));
  }
  // An empty name stands for no file: every key reads its default.
  EXPECT_EQ(TIniFile(QString()).ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")),
            QStringLiteral("d"));
}

// What the reader makes of the names a write may give: a key line that starts
// with a byte-order mark loses it when read (refused above), a section may start
// with one, and outer blanks are dropped on both sides, so each name that is
// written is found again, before and after the save.
TEST_F(IniFile, WrittenNamesAreFoundAgain) {
  struct Case {
    const char *section;
    const char *key;
    const char *lookupSection;
    const char *lookupKey;
    QByteArray saved;
  };
  // Writes drop outer blanks, and lookups trim blanks and ignore letter case, so " A " with " k\t"
  // is saved as [A] and k. A byte-order mark that starts a section or ends a key is kept, and ';'
  // and '#' inside a key are saved as they are.
  const Case cases[] = {
      {"<BOM>S", "k", "<BOM>S", "k", "[\xEF\xBB\xBFS]\r\nk=v\r\n"},
      {" A ", " k\t", "A", "k", "[A]\r\nk=v\r\n"},
      {"A", "k", " A", "k ", "[A]\r\nk=v\r\n"},
      {"a[b", "k]<BOM>", "A[B", "K]<BOM>", "[a[b]\r\nk]\xEF\xBB\xBF=v\r\n"},
      {"A", "x;y#z", "A", "x;y#z", "[A]\r\nx;y#z=v\r\n"},
  };
  int index = 0;
  for (const Case &c : cases) {
    const QString path = Dir.filePath(QStringLiteral("names%1.ini").arg(index++));
    // The lookup names differ from the written ones in case or blanks; they are tried on the
    // writing object before the save and on a fresh object after it.
    const QString section = Name(c.lookupSection), key = Name(c.lookupKey);
    TIniFile ini(path);
    ini.WriteString(Name(c.section), Name(c.key), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("?")), QStringLiteral("v")) << c.key;
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(path), c.saved) << c.key;
    const TIniFile fresh(path);
    EXPECT_EQ(fresh.ReadString(section, key, QStringLiteral("?")), QStringLiteral("v")) << c.key;
    // ReadSection gives the key as written, without its outer blanks.
    EXPECT_EQ(fresh.ReadSection(section), QStringList{Name(c.key).trimmed()}) << c.key;
  }
}

// A settings file saved by a Windows editor starts with a byte-order mark: its
// first section is read, and a save keeps the mark (one, or two as found).
TEST_F(IniFile, FileWithByteOrderMarkReadsItsFirstSection) {
  const QString a = QStringLiteral("PLAYSETTINGS"), k = QStringLiteral("TablesCnt");
  // One mark and two marks in a row must both leave [PLAYSETTINGS] found as the first section.
  for (const QByteArray &mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")}) {
    const QString path = Path("bom.ini");
    WriteFileBytes(path, mark + "[PLAYSETTINGS]\r\nTablesCnt=2000\r\n[B]\r\nx=1\r\n");
    TIniFile ini(path);
    EXPECT_TRUE(ini.SectionExists(a));
    EXPECT_EQ(ini.ReadInteger(a, k, 0), 2000);
    EXPECT_EQ(ini.ReadSection(a), QStringList{k});
    // The replaced value and the new key both go into that first section, and the save writes the
    // marks back as they were found.
    ini.WriteInteger(a, k, 3000);
    ini.WriteInteger(a, QStringLiteral("Sorting"), 1);
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(path), mark + "[PLAYSETTINGS]\r\nTablesCnt=3000\r\nSorting=1\r\n[B]\r\nx=1\r\n");
    EXPECT_EQ(TIniFile(path).ReadInteger(a, k, 0), 3000);
  }
}
