// The settings store against a stand-in main window: the data file, window
// positions and the settings files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "AtomicFile.h"
#include "ProjFileTestSupport.h"
#include "ScopedOverride.h"
#include "SettingsOnlyBetSystem.h"
#include "Strings.h"

namespace {

TPlaySettings SomePlay() {
  TPlaySettings ps;
  ps.TablesCnt = 2500;
  ps.HistSpinsVirtual = 300;
  ps.HistSpinsReal = 20;
  ps.HistFile = untStrings::rsHistManual;
  ps.Protection = 18;
  ps.AdditionalProtect = false;
  ps.ForecastTablesCnt = 5;
  ps.ForecastCellsCnt = 40;
  ps.Sorting = 2;
  return ps;
}

TVisualSettings SomeVisual() { return {3, 25, 30, 2, 0, 12, 33}; }

TTestSettings SomeTest(const QString &BetSystem = QString()) {
  return {500, untStrings::rsPaymentNoHouseEdge, BetSystem};
}

class DataFileTest : public ProjFileTest {
 protected:
  std::unique_ptr<TProjFile> Create() { return std::make_unique<TProjFile>(host); }
  TStandInHost host;
};

class SettingsFiles : public ProjFileTest {
 protected:
  void SetUp() override {
    store = std::make_unique<TProjFile>(host);
    // As if these plug-ins were installed.
    host.BetSystemItems = {QStringLiteral("Fake"), QStringLiteral("Other"), QStringLiteral("BrokenBs")};
    ASSERT_TRUE(store->Open({QStringLiteral("rovanta")}));
    host.Log.clear();
  }
  void Choose(const QString &Name) {
    TTestSettings ts = host.Test;
    ts.BetSystem = Name;
    host.SetTestSettings(ts);
    host.Log.clear();
  }
  void SetSome(const QString &BetSystem = QString()) {
    host.Play = SomePlay();
    host.Visual = SomeVisual();
    if (!BetSystem.isEmpty()) Choose(BetSystem);
    host.Test.SeriesLength = 500;
    host.Test.PaymentType = untStrings::rsPaymentNoHouseEdge;
  }
  TStandInHost host;
  std::unique_ptr<TProjFile> store;
};

}  // namespace

// --- Start-up work and the data file.

TEST_F(DataFileTest, CreateFillsTheListsAndAFirstStartKeepsThePlatformsPlace) {
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("BetSystems")));
  Write(Root() + QStringLiteral("BetSystems/B.rbs"), "x");
  Write(Root() + QStringLiteral("BetSystems/A.rbs"), "x");
  auto store = Create();
  EXPECT_EQ(host.HistFileItems, QStringList({untStrings::rsHistAutoSome, untStrings::rsHistManual}));
  EXPECT_EQ(host.HistFileIndex, 0);
  EXPECT_EQ(host.BetSystemItems, QStringList({"A", "B"}));
  EXPECT_EQ(host.PaymentTypeItems,
            QStringList({untStrings::rsPaymentStandard, untStrings::rsPaymentNoHouseEdge}));
  EXPECT_EQ(host.Log, QStringList({"histReload"}));
  EXPECT_TRUE(host.MainSet.empty());  // nothing to restore: the window stays where it was put
  EXPECT_EQ(Read(DataFile()), QByteArray("(missing)"));

  ASSERT_TRUE(store->Open({QStringLiteral("rovanta")}));
  EXPECT_EQ(host.Title, QStringLiteral("DEFAULT"));
  EXPECT_EQ(Read(DataFile()), Crlf({"[Main]", "CurProj="}));

  store->MainWndStateSave();
  EXPECT_EQ(Read(DataFile()), Crlf({"[Main]", "CurProj=", "[MainWnd]", "Max=0", "Left=50", "Top=40",
                                    "Width=521", "Height=560"}));
}

// Maximized writes only Max; the bounds of the last normal close stay for the way back.
TEST_F(DataFileTest, CloseMaximizedKeepsTheEarlierBounds) {
  auto store = Create();
  store->MainWndStateSave();
  host.Main.Maximized = true;
  host.Main.Bounds = QRect(1, 2, 3, 4);  // whatever a maximized window reports, it is not written
  store->MainWndStateSave();
  EXPECT_EQ(Read(DataFile()), Crlf({"[MainWnd]", "Max=1", "Left=50", "Top=40", "Width=521", "Height=560"}));

  host.Log.clear();
  auto next = Create();  // maximized again, the bounds not read
  EXPECT_EQ(host.Log.first(), QStringLiteral("maximize"));
  EXPECT_TRUE(host.MainSet.empty());
}

// A window never placed (the program ends before it ever shows) writes Max
// alone: its size lacks the frame, and the next start would take it for the
// outer size. Bounds already in the file stay for the next start.
TEST_F(DataFileTest, WindowNeverPlacedWritesNoBounds) {
  struct TCase {
    const char *Name;
    QByteArray Before;
    QByteArray After;
  } cases[] = {
      {"first start", "(missing)", Crlf({"[MainWnd]", "Max=0"})},
      {"earlier bounds", Crlf({"[MainWnd]", "Max=0", "Left=7", "Top=8", "Width=900", "Height=700"}),
       Crlf({"[MainWnd]", "Max=0", "Left=7", "Top=8", "Width=900", "Height=700"})},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(DataFile());
    if (c.Before != "(missing)") Write(DataFile(), c.Before);
    host = TStandInHost();
    auto store = Create();
    host.Main.Placed = false;
    host.Main.Bounds = QRect(0, 0, 521, 521);  // the client area, no frame yet
    store->MainWndStateSave();
    EXPECT_EQ(Read(DataFile()), c.After);
  }
}

// Each key present as an integer is restored; the rest stays as the window is.
TEST_F(DataFileTest, RestoreTakesOnlyIntegerKeys) {
  struct TCase {
    const char *Name;
    QByteArray File;
    bool Maximize;
    std::vector<TWndBounds> Set;
  } cases[] = {
      {"all four", "[MainWnd]\nMax=0\nLeft=10\nTop=20\nWidth=700\nHeight=500\n", false, {{10, 20, 700, 500}}},
      {"no Max key", "[MainWnd]\nLeft=10\nTop=20\nWidth=700\nHeight=500\n", false, {{10, 20, 700, 500}}},
      {"Max 7 is maximized", "[MainWnd]\nMax=7\nLeft=10\n", true, {}},
      {"Max -1 is maximized", "[MainWnd]\nMax=-1\n", true, {}},
      {"Max true is no integer", "[MainWnd]\nMax=true\nLeft=10\n", false, {{10, {}, {}, {}}}},
      {"Left abc", "[MainWnd]\nMax=0\nLeft=abc\nTop=20\n", false, {{{}, 20, {}, {}}}},
      {"Left missing", "[MainWnd]\nTop=20\nWidth=700\n", false, {{{}, 20, 700, {}}}},
      {"hexadecimal", "[MainWnd]\nLeft=0x10\n", false, {{16, {}, {}, {}}}},
      {"empty values", "[MainWnd]\nLeft=\nTop=\nWidth=\nHeight=\n", false, {}},
      {"another section", "[PlayModeWnd]\nLeft=10\n", false, {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    Write(DataFile(), c.File);
    host = TStandInHost();
    auto store = Create();
    EXPECT_EQ(host.Log.contains(QStringLiteral("maximize")), c.Maximize);
    EXPECT_EQ(host.MainSet, c.Set);
  }
}

// A restored place where the caption cannot be reached is mended; the file stays.
TEST_F(DataFileTest, RestoreOffEveryScreenMovesTheWindowOnScreen) {
  const QByteArray file = "[MainWnd]\nMax=0\nLeft=3000\nTop=20\n";
  Write(DataFile(), file);
  auto store = Create();
  ASSERT_EQ(host.MainSet.size(), 1u);
  EXPECT_EQ(host.MainSet[0], (TWndBounds{1280 - 521, 20, 521, 560}));
  EXPECT_EQ(Read(DataFile()), file);

  Write(DataFile(), "[MainWnd]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=-5\n");
  host = TStandInHost();
  auto extreme = Create();
  ASSERT_EQ(host.MainSet.size(), 1u);
  EXPECT_EQ(host.MainSet[0], (TWndBounds{0, 0, 1280, 150}));
}

TEST_F(DataFileTest, PlayWindowBounds) {
  auto store = Create();
  store->PlayModeWndStateSave();  // no play window: nothing
  store->PlayModeWndStateLoad();
  EXPECT_EQ(Read(DataFile()), QByteArray("(missing)"));

  host.HasPlay = true;
  store->PlayModeWndStateLoad();  // no saved bounds: the window stays
  EXPECT_TRUE(host.PlaySet.empty());
  store->PlayModeWndStateSave();
  EXPECT_EQ(Read(DataFile()), Crlf({"[PlayModeWnd]", "Left=30", "Top=30", "Width=600", "Height=400"}));

  // Ending play while the play window is minimized leaves the section alone.
  host.Play_.Minimized = true;
  host.Play_.Bounds = QRect(-32000, -32000, 160, 28);
  store->PlayModeWndStateSave();
  EXPECT_EQ(Read(DataFile()), Crlf({"[PlayModeWnd]", "Left=30", "Top=30", "Width=600", "Height=400"}));

  host.Play_ = TWndPlacement{false, false, QRect(0, 0, 10, 10), QSize(100, 100)};
  store->PlayModeWndStateLoad();
  ASSERT_EQ(host.PlaySet.size(), 1u);
  EXPECT_EQ(host.PlaySet[0], (TWndBounds{30, 30, 600, 400}));
}

// Sections appear in the order of their first write, whatever the order of the calls after.
TEST_F(DataFileTest, SectionsInTheOrderOfTheirFirstWrite) {
  auto store = Create();
  ASSERT_TRUE(store->Open({QStringLiteral("rovanta")}));
  store->MainWndStateSave();
  host.HasPlay = true;
  store->PlayModeWndStateSave();
  host.Main.Bounds = QRect(7, 8, 900, 700);
  store->MainWndStateSave();
  store.reset();
  EXPECT_EQ(Read(DataFile()),
            Crlf({"[Main]", "CurProj=", "[MainWnd]", "Max=0", "Left=7", "Top=8", "Width=900", "Height=700",
                  "[PlayModeWnd]", "Left=30", "Top=30", "Width=600", "Height=400"}));
}

// Each save sets its keys on the file as it is then: a running copy's keys survive,
// and reads see what the other copy wrote.
TEST_F(DataFileTest, AnotherCopysKeysSurvive) {
  auto store = Create();
  auto other = std::make_unique<TProjFile>(host);
  host.HasPlay = true;
  other->PlayModeWndStateSave();
  Write(DataFile(), Read(DataFile()) + "[Extra]\r\nNote=hand-written\r\n");
  store->MainWndStateSave();
  const QByteArray bytes = Read(DataFile());
  EXPECT_TRUE(bytes.contains("[PlayModeWnd]\r\nLeft=30"));
  EXPECT_TRUE(bytes.contains("[Extra]\r\nNote=hand-written"));
  EXPECT_TRUE(bytes.contains("[MainWnd]\r\nMax=0"));

  Write(DataFile(), "[PlayModeWnd]\nLeft=111\n");
  store->PlayModeWndStateLoad();
  ASSERT_FALSE(host.PlaySet.empty());
  EXPECT_EQ(host.PlaySet.back(), (TWndBounds{111, {}, {}, {}}));
}

// "rv.dat" a directory: the start-up fails at its first write, a save reports
// the data file's name, and nothing is left behind.
TEST_F(DataFileTest, UnwritableDataFile) {
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("rv.dat")));
  auto store = Create();  // reads as defaults
  EXPECT_TRUE(host.MainSet.empty());
  EXPECT_FALSE(store->Open({QStringLiteral("rovanta")}));
  EXPECT_EQ(store->StartupError(), QStringLiteral("Unable to write to ") + DataFile());
  try {
    store->MainWndStateSave();
    ADD_FAILURE() << "no error";
  } catch (const Rovcore::EFileWriteError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + DataFile());
  }
  EXPECT_THROW(store->Close(), Rovcore::EFileWriteError);
  store.reset();  // the destructor drops the failure
  EXPECT_EQ(QDir(Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"BetSystems", "rv.dat"}));
}

// An "&Open" with an unwritable data file stops before anything changes.
TEST_F(DataFileTest, OpenAsStopsAtTheDataFile) {
  auto store = Create();
  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "[PLAYSETTINGS]\nTablesCnt=700\n");
  ASSERT_TRUE(store->Open({QStringLiteral("rovanta"), f}));
  ASSERT_TRUE(QFile::remove(DataFile()));
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("rv.dat")));
  host.Play.TablesCnt = 1;
  EXPECT_THROW(store->OpenAs(QString()), Rovcore::EFileWriteError);
  EXPECT_EQ(store->FileName(), f);
  EXPECT_EQ(host.Play.TablesCnt, 1);
}

// --- Settings files.

TEST_F(SettingsFiles, NewFileSaveIsByteExact) {
  SetSome();
  const QString plain = Root() + QStringLiteral("plain.rv3");
  EXPECT_FALSE(store->SaveAs(plain));
  EXPECT_EQ(Read(plain), Fixture("new-no-bs.rv3"));
  EXPECT_EQ(store->FileName(), plain);
  EXPECT_EQ(host.Title, plain);

  SetSome(QStringLiteral("Fake"));
  const QString with = Root() + QStringLiteral("with.rv3");
  store->SaveAs(with);
  EXPECT_EQ(Read(with), Fixture("new-with-bs.rv3"));
}

// A file written reads back to the same values.
TEST_F(SettingsFiles, SaveThenOpenGivesTheSameRecords) {
  SetSome(QStringLiteral("Fake"));
  host.Play.HistFile = QStringLiteral("a =b; #c [d]");
  host.Fake()->Steps = 12;
  const QString f = Root() + QStringLiteral("round.rv3");
  store->SaveAs(f);
  const TPlaySettings ps = host.Play;
  host.Play = TPlaySettings();
  host.Visual = TVisualSettings();
  host.Fake()->Steps = 1;
  store->OpenAs(f);
  EXPECT_EQ(host.Play, ps);
  EXPECT_EQ(host.Visual, SomeVisual());
  EXPECT_EQ(host.Test, SomeTest(QStringLiteral("Fake")));
  EXPECT_EQ(host.Fake()->Steps, 12);
}

TEST_F(SettingsFiles, SaveOverAFileKeepsWhatItDoesNotWrite) {
  const QString f = Root() + QStringLiteral("old.rv3");
  Write(f, Fixture("foreign.rv3"));
  SetSome(QStringLiteral("Fake"));
  store->SaveAs(f);
  EXPECT_EQ(Read(f), Fixture("foreign-saved.rv3"));
}

// The load cases, each from a file that holds only what is listed.
TEST_F(SettingsFiles, LoadCases) {
  struct TCase {
    const char *Name;
    QByteArray File;
    std::function<void(TPlaySettings &, TVisualSettings &, TTestSettings &)> Expect;
  } cases[] = {
      {"only TESTSETTINGS, SeriesLength abc", "[TESTSETTINGS]\nSeriesLength=abc\n",
       [](TPlaySettings &, TVisualSettings &, TTestSettings &) {}},
      {"AdditionalProtect 2", "[PLAYSETTINGS]\nAdditionalProtect=2\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.AdditionalProtect = true; }},
      {"AdditionalProtect false", "[PLAYSETTINGS]\nAdditionalProtect=false\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.AdditionalProtect = true; }},
      {"AdditionalProtect 0", "[PLAYSETTINGS]\nAdditionalProtect=0\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.AdditionalProtect = false; }},
      {"TablesCnt 0x20", "[PLAYSETTINGS]\nTablesCnt=0x20\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.TablesCnt = 32; }},
      {"any integer handed on", "[VISUALSETTINGS]\nFTStyle=-7\nHPCellWidth=999\n",
       [](TPlaySettings &, TVisualSettings &v, TTestSettings &) {
         v.FTStyle = -7;
         v.HPCellWidth = 999;
       }},
      {"unknown history source", "[PLAYSETTINGS]\nHistFile=Auto (one last session file)\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.HistFile = untStrings::rsHistAutoOne; }},
      {"empty string value", "[PLAYSETTINGS]\nHistFile=\n[TESTSETTINGS]\nPaymentType=\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &t) {
         p.HistFile.clear();
         t.PaymentType.clear();
       }},
      {"CRLF, BOM, blanks and case", "\xEF\xBB\xBF[playsettings]\r\n Sorting = 1 \r\n",
       [](TPlaySettings &p, TVisualSettings &, TTestSettings &) { p.Sorting = 1; }},
      {"empty file", "", [](TPlaySettings &, TVisualSettings &, TTestSettings &) {}},
  };
  const QString f = Root() + QStringLiteral("case.rv3");
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    Write(f, c.File);
    host.Play = SomePlay();
    host.Visual = SomeVisual();
    host.Log.clear();
    store->OpenAs(f);
    TPlaySettings p;
    TVisualSettings v;
    TTestSettings t;
    c.Expect(p, v, t);
    EXPECT_EQ(host.Play, p);
    EXPECT_EQ(host.Visual, v);
    EXPECT_EQ(host.Test, t);
    EXPECT_EQ(store->FileName(), f);
    EXPECT_EQ(host.Log, QStringList({"redrawHP", "redrawFT"}));
  }
}

TEST_F(SettingsFiles, BetSystemNamedInTheFile) {
  const QString same = Root() + QStringLiteral("same.rv3");
  const QString other = Root() + QStringLiteral("other.rv3");
  const QString none = Root() + QStringLiteral("none.rv3");
  Write(same, "[TESTSETTINGS]\nBetSystem=Fake\n[Fake]\nSteps=5\n");
  Write(other, "[TESTSETTINGS]\nBetSystem=Other\n[Other]\nSteps=9\n");
  Write(none, "[TESTSETTINGS]\nBetSystem=Unlisted\n");
  Choose(QStringLiteral("Fake"));
  TFakeBetSystem *fake = host.Fake();

  store->OpenAs(same);  // the same object gets the file
  EXPECT_EQ(host.Fake(), fake);
  EXPECT_EQ(fake->Steps, 5);
  EXPECT_EQ(fake->LoadedFrom, same);
  EXPECT_EQ(host.Log, QStringList({"Fake:load", "redrawHP", "redrawFT"}));

  host.Log.clear();
  store->OpenAs(none);  // a name in no item keeps it, and it still gets the file
  EXPECT_EQ(host.Fake(), fake);
  EXPECT_EQ(host.Log, QStringList({"Fake:load", "redrawHP", "redrawFT"}));

  host.Log.clear();
  store->OpenAs(other);  // another: the old one goes first, the new one gets the file
  EXPECT_EQ(host.Log, QStringList({"Fake:destroy", "select:Other", "Other:load", "redrawHP", "redrawFT"}));
  EXPECT_EQ(host.Fake()->Steps, 9);
  EXPECT_TRUE(host.Warnings.isEmpty());
}

// While the simulator shows, a file naming another bet system keeps the loaded
// one (its runs call it), loads the rest and says so.
TEST_F(SettingsFiles, SimulatorOpenKeepsTheBetSystem) {
  const QString other = Root() + QStringLiteral("other.rv3");
  Write(other,
        "[PLAYSETTINGS]\nTablesCnt=700\n[TESTSETTINGS]\nSeriesLength=33\nBetSystem=Other\n[Fake]\nSteps=4\n");
  Choose(QStringLiteral("Fake"));
  TFakeBetSystem *fake = host.Fake();
  host.Simulator = true;
  store->OpenAs(other);
  EXPECT_EQ(host.Fake(), fake);
  EXPECT_EQ(host.Test.BetSystem, QStringLiteral("Fake"));
  EXPECT_EQ(host.Test.SeriesLength, 33);
  EXPECT_EQ(host.Play.TablesCnt, 700);
  EXPECT_EQ(fake->Steps, 4);
  EXPECT_EQ(host.Warnings, QStringList({untStrings::rsBetSystemLocked}));
  EXPECT_EQ(untStrings::rsBetSystemLocked,
            QStringLiteral("The bet system can not be changed while the simulator window is open."));

  // The same name, or one in no item, changes nothing anyway: no message.
  for (const char *name : {"Fake", "Unlisted", ""}) {
    Write(other, QByteArray("[TESTSETTINGS]\nBetSystem=") + name + "\n");
    host.Warnings.clear();
    store->OpenAs(other);
    EXPECT_TRUE(host.Warnings.isEmpty()) << name;
    EXPECT_EQ(host.Fake(), fake);
  }
}

TEST_F(SettingsFiles, DefaultSettingsHandsAnEmptyFile) {
  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "[PLAYSETTINGS]\nTablesCnt=700\n");
  store->OpenAs(f);
  Choose(QStringLiteral("Fake"));
  TFakeBetSystem *fake = host.Fake();
  const QByteArray data = Read(DataFile());
  store->DefaultSettings();
  EXPECT_EQ(store->FileName(), QString());
  EXPECT_EQ(host.Title, QStringLiteral("DEFAULT"));
  EXPECT_EQ(host.Play, TPlaySettings());
  EXPECT_EQ(host.Fake(), fake);
  EXPECT_EQ(fake->LoadedFrom, QString());
  EXPECT_FALSE(fake->LoadedSections);
  EXPECT_EQ(host.Test.BetSystem, QStringLiteral("Fake"));  // the choice stays
  EXPECT_EQ(Read(DataFile()), data);                       // writes nothing
  EXPECT_EQ(Read(f), QByteArray("[PLAYSETTINGS]\nTablesCnt=700\n"));
}

// A chosen plug-in that failed to load: its name is saved, no sections.
TEST_F(SettingsFiles, FailedPluginIsSavedByNameOnly) {
  SetSome(QStringLiteral("BrokenBs"));
  ASSERT_EQ(host.BetSystem(), nullptr);
  const QString f = Root() + QStringLiteral("broken.rv3");
  store->SaveAs(f);
  EXPECT_EQ(Read(f), Fixture("new-no-bs.rv3").replace("BetSystem=\r\n", "BetSystem=BrokenBs\r\n"));
}

TEST_F(SettingsFiles, SaveAsksWhenThereIsNoFile) {
  SetSome();
  EXPECT_FALSE(store->Save());  // the defaults: ask
  ASSERT_EQ(host.Dialogs.size(), 1u);
  const TFileDialogOptions &d = host.Dialogs[0];
  EXPECT_EQ(d, dlgSaveOptions());
  EXPECT_EQ(d.Title, QStringLiteral("Save settings file"));
  EXPECT_EQ(d.Filter, QStringLiteral("Rovanta 3 settings files (rv3)|*.rv3"));
  EXPECT_EQ(d.DefaultExt, QStringLiteral("rv3"));
  EXPECT_TRUE(d.Save);
  EXPECT_TRUE(d.ShowHidden);
  EXPECT_FALSE(d.FileMustExist);
  const TFileDialogOptions o = dlgOpenOptions();
  EXPECT_EQ(o.Title, QStringLiteral("Open settings file"));
  EXPECT_EQ(o.Filter, d.Filter);
  EXPECT_EQ(o.DefaultExt, d.DefaultExt);
  EXPECT_FALSE(o.Save);
  EXPECT_FALSE(o.ShowHidden);
  EXPECT_TRUE(o.FileMustExist);

  const QString f = Root() + QStringLiteral("chosen.rv3");
  host.DialogAnswer = f;
  store->Save();
  EXPECT_EQ(store->FileName(), f);
  EXPECT_EQ(Read(f), Fixture("new-no-bs.rv3"));

  host.Dialogs.clear();
  host.Play.TablesCnt = 999;
  store->Save();  // the file exists: saved without asking
  EXPECT_TRUE(host.Dialogs.empty());
  EXPECT_TRUE(Read(f).contains("TablesCnt=999\r\n"));

  ASSERT_TRUE(QFile::remove(f));  // deleted outside the program: ask again
  host.DialogAnswer = Root() + QStringLiteral("again.rv3");
  store->Save();
  EXPECT_EQ(host.Dialogs.size(), 1u);
  EXPECT_EQ(store->FileName(), host.DialogAnswer);

  // SaveAs with an empty name always asks, also with a current file.
  host.Dialogs.clear();
  store->SaveAs(QString());
  EXPECT_EQ(host.Dialogs.size(), 1u);
}

TEST_F(SettingsFiles, CancelChangesNothing) {
  const QString f = Root() + QStringLiteral("cur.rv3");
  Write(f, "[PLAYSETTINGS]\nTablesCnt=700\n");
  store->OpenAs(f);
  const QByteArray data = Read(DataFile());
  const QString title = host.Title;
  SetSome(QStringLiteral("Fake"));
  host.Log.clear();
  EXPECT_FALSE(store->SaveAs(QString()));
  EXPECT_EQ(store->FileName(), f);
  EXPECT_EQ(host.Title, title);
  EXPECT_EQ(Read(f), QByteArray("[PLAYSETTINGS]\nTablesCnt=700\n"));
  EXPECT_EQ(Read(DataFile()), data);
  EXPECT_TRUE(host.Log.isEmpty());  // the bet system was not asked
  EXPECT_EQ(QDir(Root()).entryList(QDir::Files | QDir::Hidden), QStringList({"cur.rv3", "rv.dat"}));
}

// A save that fails leaves the old file byte for byte, the name and the title,
// and tells why.
TEST_F(SettingsFiles, FailedSaveChangesNothing) {
  const QString cur = Root() + QStringLiteral("cur.rv3");
  const QByteArray old = "[PLAYSETTINGS]\nTablesCnt=700\n[Fake]\nSteps=1\n";
  Write(cur, old);
  store->OpenAs(cur);
  SetSome(QStringLiteral("Fake"));
  const QString title = host.Title;
  QDir(Root()).mkpath(QStringLiteral("folder.rv3"));

  struct TCase {
    const char *Name;
    QString Target;
    bool Throw;
    QString Message;
  } cases[] = {
      {"missing folder", Root() + "missing/x.rv3", false, "Unable to write to " + Root() + "missing/x.rv3"},
      {"a directory", Root() + "folder.rv3", false, "Unable to write to " + Root() + "folder.rv3"},
      {"the bet system throws", cur, true, "SaveSettingsToIni failed"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    host.Fake()->ThrowOnSave = c.Throw;
    try {
      store->SaveAs(c.Target);
      ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), c.Message);
    }
    EXPECT_EQ(Read(cur), old);
    EXPECT_EQ(store->FileName(), cur);
    EXPECT_EQ(host.Title, title);
  }
  EXPECT_EQ(QDir(Root()).entryList(QDir::Files | QDir::Hidden), QStringList({"cur.rv3", "rv.dat"}));
  EXPECT_TRUE(QDir(Root() + "folder.rv3").isEmpty());
}

// A write that fails while the bytes go out (a full disk) keeps the old file too.
TEST_F(SettingsFiles, FailingDeviceKeepsTheOldFile) {
  const QString cur = Root() + QStringLiteral("cur.rv3");
  Write(cur, "[PLAYSETTINGS]\nTablesCnt=700\n");
  store->OpenAs(cur);
  SetSome();
  Rovcore::SetAtomicFileSinkHook([](QIODevice *) -> std::unique_ptr<QIODevice> { return nullptr; });
  EXPECT_THROW(store->SaveAs(cur), Rovcore::EFileWriteError);
  Rovcore::SetAtomicFileSinkHook({});
  EXPECT_EQ(Read(cur), QByteArray("[PLAYSETTINGS]\nTablesCnt=700\n"));
}

// Only the folder's sync fails: the new content is in place but not durable, so
// the save is reported as any failed one and the current name stays; saving
// again writes the same content.
TEST_F(SettingsFiles, AFailedFolderSyncIsReportedWithTheContentInPlace) {
  const QString cur = Root() + QStringLiteral("cur.rv3");
  const QString other = Root() + QStringLiteral("other.rv3");
  Write(cur, "[PLAYSETTINGS]\nTablesCnt=700\n");
  store->OpenAs(cur);
  SetSome();
  QByteArray saved;
  {
    const TScopedOverride sync(&Rovcore::SetAtomicFileFolderSyncHook, [](int) { return false; });
    try {
      store->SaveAs(other);
      ADD_FAILURE() << "no error";
    } catch (const Rovcore::EFileSyncError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + other);
    }
    saved = Read(other);
    EXPECT_TRUE(saved.contains("\r\nHistSpinsVirtual=300\r\n")) << saved.toStdString();
    EXPECT_EQ(store->FileName(), cur);
  }
  EXPECT_NO_THROW(store->SaveAs(other));
  EXPECT_EQ(store->FileName(), other);
  EXPECT_EQ(Read(other), saved);
}

// Loading: the bet system's exception passes out of an "&Open"; what was done stays.
TEST_F(SettingsFiles, LoadErrorsPassOutsideStartUp) {
  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "[PLAYSETTINGS]\nTablesCnt=700\n");
  Choose(QStringLiteral("Fake"));
  host.Fake()->ThrowOnLoad = true;
  EXPECT_THROW(store->OpenAs(f), std::runtime_error);
  EXPECT_EQ(store->FileName(), f);
  EXPECT_EQ(host.Play.TablesCnt, 700);

  // At start-up the same error becomes a false result, with its text kept.
  host.Log.clear();
  auto next = std::make_unique<TProjFile>(host);
  EXPECT_FALSE(next->Open({QStringLiteral("rovanta"), f}));
  EXPECT_EQ(next->StartupError(), QStringLiteral("LoadSettingsFromIni failed"));
  EXPECT_EQ(next->FileName(), f);
}

// Writes a bet system leaves in the object it loads from are never saved.
TEST_F(SettingsFiles, WritesDuringALoadAreDropped) {
  class TWritingLoad final : public TSettingsOnlyBetSystem {
   public:
    void SaveSettingsToIni(TIniFile *) override {}
    void LoadSettingsFromIni(TIniFile *AIni) override {
      AIni->WriteString(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"));
      throw std::runtime_error("after a write");
    }
  };
  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "[PLAYSETTINGS]\nTablesCnt=700\n");
  struct THost : TStandInHost {
    TWritingLoad Bs2;
    TCustomBetSystem *BetSystem() const override { return const_cast<TWritingLoad *>(&Bs2); }
  } writing;
  writing.BetSystemItems = host.BetSystemItems;
  TProjFile s(writing);
  EXPECT_THROW(s.OpenAs(f), std::runtime_error);
  EXPECT_EQ(Read(f), QByteArray("[PLAYSETTINGS]\nTablesCnt=700\n"));
}

TEST_F(SettingsFiles, CurProjDuringTheRunAndAfterClose) {
  const QString f = Root() + QStringLiteral("a.rv3");
  Write(f, "");
  store->OpenAs(f);
  EXPECT_EQ(Read(DataFile()), Crlf({"[Main]", "CurProj="}));  // the name left behind
  store->DefaultSettings();
  EXPECT_EQ(Read(DataFile()), Crlf({"[Main]", "CurProj="}));
  store->OpenAs(f);
  store.reset();
  EXPECT_EQ(Read(DataFile()), "[Main]\r\nCurProj=" + f.toUtf8() + "\r\n");
}

// Names the file system allows but a data-file line cannot hold as they are: a
// line break is recorded as no name (the next start takes the defaults) and never
// blocks a close or the next open; blanks at the end come back unchanged.
TEST_F(SettingsFiles, CurProjForUnusualNames) {
  struct Case {
    const char *Name;
    const char *Recorded;  // nullptr: the name itself
  };
  const Case cases[] = {{"a\nb.rv3", ""}, {"c\rd.rv3", ""}, {"blank at the end.rv3 ", nullptr}};
  for (const Case &c : cases) {
    const QString f = Root() + QString::fromUtf8(c.Name);
    Write(f, "[PLAYSETTINGS]\r\nTablesCnt=5000\r\n");
    store->OpenAs(f);
    EXPECT_EQ(host.Play.TablesCnt, 5000) << c.Name;
    store->OpenAs(QString());  // the next open closes the unusual one first
    store->OpenAs(f);
    EXPECT_TRUE(store->Close()) << c.Name;
    const QString recorded = c.Recorded ? QString::fromUtf8(c.Recorded) : f;
    EXPECT_EQ(TIniFile(DataFile())
                  .ReadString(QStringLiteral("Main"), QStringLiteral("CurProj"), QStringLiteral("?")),
              recorded)
        << c.Name;
  }
}

// --- Screen fit.

TEST(ScreenFit, Cases) {
  const QRect one(0, 0, 1280, 1024);
  const QList<QRect> single{one};
  const QList<QRect> leftAndMain{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)};
  const QList<QRect> gap{QRect(0, 0, 1280, 1024), QRect(1400, 0, 1280, 1024)};
  const QSize min(200, 150);
  struct TCase {
    const char *Name;
    QRect Frame;
    QList<QRect> Screens;
    QRect Expected;
  } cases[] = {
      {"on screen", QRect(100, 100, 600, 400), single, QRect(100, 100, 600, 400)},
      {"caption partly on, 100 wide", QRect(1180, 500, 600, 400), single, QRect(1180, 500, 600, 400)},
      {"caption 99 wide on", QRect(1181, 500, 600, 400), single, QRect(680, 500, 600, 400)},
      {"right of the only screen", QRect(1500, 300, 600, 400), single, QRect(680, 300, 600, 400)},
      {"negative x on a left screen", QRect(-1000, 200, 600, 400), leftAndMain, QRect(-1000, 200, 600, 400)},
      {"left of the left screen", QRect(-3000, 200, 600, 400), leftAndMain, QRect(-1280, 200, 600, 400)},
      {"caption above the top", QRect(100, -20, 600, 400), single, QRect(100, 0, 600, 400)},
      {"below the bottom", QRect(100, 1010, 600, 400), single, QRect(100, 624, 600, 400)},
      {"larger than the screen", QRect(-10, -10, 3000, 2000), single, QRect(0, 0, 1280, 1024)},
      {"wider than the screen, caption on", QRect(100, 100, 3000, 400), single, QRect(100, 100, 3000, 400)},
      {"across two screens", QRect(-600, 100, 1800, 900), leftAndMain, QRect(-600, 100, 1800, 900)},
      {"reachable, below the minimum", QRect(100, 100, 150, 100), single, QRect(100, 100, 200, 150)},
      {"width 0", QRect(100, 100, 0, 400), single, QRect(100, 100, 200, 400)},
      {"width -5", QRect(100, 100, -5, 400), single, QRect(100, 100, 200, 400)},
      {"height 0 off screen", QRect(5000, 5000, 600, 0), single, QRect(680, 874, 600, 150)},
      {"two screens, in the gap", QRect(1285, 100, 110, 400), gap, QRect(1400, 100, 200, 400)},
      {"two screens, caption on the second", QRect(1290, 100, 500, 400), gap, QRect(1290, 100, 500, 400)},
      {"no screen known", QRect(9000, 9000, 10, 10), {}, QRect(9000, 9000, 10, 10)},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitToScreens(c.Frame, c.Screens, min), c.Expected);
  }
}
