/*
 * Tests TargetFor, which turns a help command, its data and the help file path into whether the
 * command is handled and, if so, what to open. The tests also cover ShellOpen, which checks that
 * the file exists before handing it to the replaceable local file opener.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "HelpCommands.h"
#include "ScopedOverride.h"

using namespace HelpCommands;

namespace {
const QString HF = QStringLiteral("/opt/rovanta/RV3.chm");

// The text commands take the address of UTF-16 text as their data, so the string must outlive the
// call, as the case table's strings do.
qintptr TextData(const std::u16string &Text) { return reinterpret_cast<qintptr>(Text.c_str()); }
}  // namespace

TEST(HelpCommands, TargetTable) {
  struct Case {
    quint16 command;
    bool textData;
    qintptr number;
    std::u16string text;
    bool handled;
    const char *suffix;  // appended to HF; nullptr: nothing opened
  };
  // Commands 3, 11 and 15 open the bare file, and 1 and 8 open an article by signed number. 0x101
  // searches for its text. In 0x102 text, JI( opens the rest, minus its last character and leading
  // spaces, as a page. Upper-case SEARCH( or FIND( opens the bare file, and other text is searched
  // for. 2 and 0xFFFF are not handled.
  const Case cases[] = {
      {3, false, 101, u"", true, ""},
      {11, false, 0, u"", true, ""},
      {15, false, 0, u"", true, ""},
      {1, false, 12, u"", true, "/article12.html"},
      {1, false, -7, u"", true, "/article-7.html"},
      {8, false, 0, u"", true, "/article0.html"},
      {1, false, qintptr(0x7FFFFFFFFFFFLL), u"", true, "/article140737488355327.html"},
      {0x101, true, 0, u"roulette wheel", true, "?q=roulette wheel"},
      {0x102, true, 0, u"SEARCH(x)", true, ""},
      {0x102, true, 0, u"FIND(", true, ""},
      {0x102, true, 0, u"search(x)", true, "?q=search(x)"},
      {0x102, true, 0, u"JI(  topic)", true, "/topic.html"},
      {0x102, true, 0, u"JI(  topic )", true, "/topic .html"},
      {0x102, true, 0, u"JI(", true, "/.html"},
      {0x102, true, 0, u"JI(\"a.chm\",\"t\")", true, "/\"a.chm\",\"t\".html"},
      // Dropping the last character drops a whole surrogate pair.
      {0x102, true, 0, u"JI(x\U0001F600", true, "/x.html"},
      {2, false, 0, u"", false, nullptr},
      {0xFFFF, false, 0, u"", false, nullptr},
  };
  for (const Case &c : cases) {
    const THelpTarget t = TargetFor(c.command, c.textData ? TextData(c.text) : c.number, HF);
    EXPECT_EQ(t.Handled, c.handled) << c.command;
    if (c.suffix) {
      ASSERT_TRUE(t.Target.has_value()) << c.command;
      EXPECT_EQ(*t.Target, HF + QString::fromUtf8(c.suffix)) << c.command;
    } else {
      EXPECT_FALSE(t.Target.has_value()) << c.command;
    }
  }
}

// Data 0 for a text command reads as empty text, giving an empty query for both commands.
TEST(HelpCommands, NullTextAddressReadsAsEmpty) {
  EXPECT_EQ(*TargetFor(0x101, 0, HF).Target, HF + QStringLiteral("?q="));
  EXPECT_EQ(*TargetFor(0x102, 0, HF).Target, HF + QStringLiteral("?q="));
}

TEST(HelpCommands, ShellOpenChecksTheFileBeforeTheDesktop) {
  std::vector<QString> opened;
  const TScopedOverride opener(&SetLocalFileOpener, [&](const QString &f) {
    opened.push_back(f);
    return true;
  });
  QTemporaryDir dir;
  // Spaces, #, ?, % and é reach the opener as they stand.
  const QString odd = dir.path() + QStringLiteral("/a b#?%\u00e9.chm");
  QFile(odd).open(QIODevice::WriteOnly);
  ShellOpen(odd);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], odd);

  const QString missing = dir.path() + QStringLiteral("/RV3.chm");
  // A missing file throws before the opener is called, with the system's error text in the
  // message.
  try {
    ShellOpen(missing);
    FAIL() << "no error for a missing file";
  } catch (const EHelpOpenError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to open %1: No such file or directory").arg(missing));
  }
  EXPECT_EQ(opened.size(), 1u);  // nothing launched

  // An opener that reports failure also makes ShellOpen throw.
  SetLocalFileOpener([](const QString &) { return false; });
  EXPECT_THROW(ShellOpen(odd), EHelpOpenError);
}
