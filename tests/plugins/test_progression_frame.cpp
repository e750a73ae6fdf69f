// The Progression settings frame: steps grid, step-count edit, stake edits, the
// settings format and the two buttons.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "IniFile.h"
#include "NumberFormat.h"
#include "NumericEdit.h"
#include "ProgressionTestSupport.h"
#include "Skin.h"
#include "StepsGrid.h"
#include "frameSettings.h"

namespace {

// Each test gets a new frame with no parent and a temporary folder for its ini files. Dir is
// declared before Frame, so Frame is destroyed first.
class FrameTest : public ::testing::Test {
 protected:
  // The application object has to exist before any widget is built. EnsureApplication returns at
  // once when the global environment has already made one. The folder is checked before the frame
  // is made, so a test never runs without a place to write.
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(Dir.isValid());
    Frame = std::make_unique<TframeSettings>();
  }

  // Grid and Edit look the control up by name on every call, so they follow Frame after a test
  // replaces it with a new frame.
  TStepsGrid *Grid() const { return StepsGrid(Frame.get()); }
  TNumericEdit *Edit() const { return StepsEdit(Frame.get()); }
  // Finds any control of the frame by its object name, for the controls that have no helper of
  // their own.
  template <class T>
  T *Named(const char *Name) const {
    return Control<T>(Frame, Name);
  }

  QString Path(const char *Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  // The step count is set first, so that the grid has a row for each stake written after it.
  // Stakes are numbered from 1.
  void SetStakes(const std::vector<QString> &Stakes) {
    Frame->SetStepCount(int(Stakes.size()));
    for (size_t i = 0; i < Stakes.size(); ++i) Frame->SetStake(int(i) + 1, Stakes[i]);
  }

  // Reads rows 1..StepCount only, so comparisons ignore the stakes that are kept in rows taken
  // away by a smaller count.
  std::vector<QString> Stakes() const {
    std::vector<QString> s;
    for (int i = 1; i <= Frame->StepCount(); ++i) s.push_back(Frame->Stake(i));
    return s;
  }

  // SaveToIni only fills the TIniFile. UpdateFile then writes it to disk, as the host does after
  // the bet system has saved its part.
  void Save(const QString &File) {
    TIniFile ini(File);
    Frame->SaveToIni(&ini);
    ini.UpdateFile();
  }

  // Loading only reads, so nothing is committed and the file is left as it was.
  void Load(const QString &File) {
    TIniFile ini(File);
    Frame->LoadFromIni(&ini);
  }

  // Finishes an edit of a grid cell the way the cell editor does.
  QString EditCell(int ACol, int ARow, const QString &Text) {
    // Grid row 0 is the header, so grid row ARow is model row ARow - 1, while columns match. For
    // example, EditCell(1, 2, "2.50") sets model index (1, 1) and returns the finished text "2.5".
    TStepsGrid *g = Grid();
    g->model()->setData(g->model()->index(ARow - 1, ACol), Text, Qt::EditRole);
    return g->Cells(ACol, ARow);
  }

  QTemporaryDir Dir;
  std::unique_ptr<TframeSettings> Frame;
};

// The two section headers of a saved file, with CRLF line ends. Tests append the BetSystemData
// keys after it.
const QByteArray ProgressionHeader =
    "[BetSystemVersionInfo]\r\nBetSystemName=Progression\r\nBetSystemVersion=1.0\r\n[BetSystemData]\r\n";

}  // namespace

// A new frame has 36 steps, each with stake "1". Its hit counts stay empty until a hit is counted
// or the counts are cleared.
TEST_F(FrameTest, NewFrame) {
  EXPECT_EQ(Edit()->value(), 36);
  EXPECT_EQ(Edit()->text(), "36");
  EXPECT_EQ(Edit()->minimum(), 1);
  EXPECT_EQ(Edit()->maximum(), 1000);
  EXPECT_EQ(Named<QLabel>("lblProgrSteps")->text(), "  The number of progression steps (min=1, max=1000)");
  EXPECT_GT(Named<QLabel>("lblProgrSteps")->frameWidth(), 0);  // a framed caption
  EXPECT_EQ(Named<QPushButton>("btnSave")->text(), "Save Settings");
  EXPECT_EQ(Named<QPushButton>("btnLoad")->text(), "Load Settings");
  TStepsGrid *g = Grid();
  // 37 rows: the header plus one row for each of the 36 default steps.
  ASSERT_EQ(g->RowCount(), 37);
  EXPECT_EQ(g->Cells(0, 0), "Step");
  EXPECT_EQ(g->Cells(1, 0), "Bet Size (1 cell)");
  EXPECT_EQ(g->Cells(2, 0), "Hit Count");
  EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "Bet Size (1 cell)");
  EXPECT_EQ(g->ColWidths(0), 36);
  EXPECT_EQ(g->ColWidths(1), 98);
  EXPECT_EQ(g->ColWidths(2), 64);
  for (int i = 1; i <= 36; ++i) {
    EXPECT_EQ(g->Cells(0, i), QString::number(i));
    EXPECT_EQ(g->Cells(1, i), "1");
    EXPECT_EQ(g->Cells(2, i), "");
  }
  // The description comes from the plug-in's own resources and cannot be edited.
  EXPECT_TRUE(Named<QTextBrowser>("reDescr")->isReadOnly());
  EXPECT_TRUE(Named<QTextBrowser>("reDescr")->toPlainText().startsWith("Progression"));
  EXPECT_TRUE(Named<QTextBrowser>("reDescr")->toPlainText().contains("1 to 1000"));
}

// Tests and tools reach the controls by these names only.
TEST_F(FrameTest, EveryControlIsFoundByItsName) {
  const char *names[] = {"pnlProgrSteps", "edtProgrSteps", "lblProgrSteps", "bsSkinSplitter1", "grdSteps",
                         "reDescr",       "scrbDescr",     "bsSkinPanel1",  "btnSave",         "btnLoad"};
  for (const char *name : names) EXPECT_NO_THROW(Named<QWidget>(name)) << name;
  // scrbDescr is the description browser's own vertical scroll bar, not a separate widget.
  EXPECT_EQ(Named<QScrollBar>("scrbDescr"), Named<QTextBrowser>("reDescr")->verticalScrollBar());
}

// Without the "No Hit" row the counts stop at the last step.
TEST_F(FrameTest, HitCounts) {
  // This frame has three steps and no "No Hit" row, so the grid has 4 rows. AddHit(0) and
  // AddHit(4) fall outside steps 1..3 and leave every count as it was.
  SetStakes({"1", "2", "4"});
  Grid()->SetCells(2, 2, QStringLiteral("x"));
  Frame->AddHit(2);  // a count that is no number starts again
  Frame->AddHit(0);
  Frame->AddHit(4);
  EXPECT_EQ(Grid()->Cells(2, 2), "1");
  Frame->ClearHitCounts();
  Frame->AddHit(3);
  Frame->AddHit(3);
  std::vector<QString> counts;
  for (int row = 1; row <= 4; ++row) counts.push_back(Grid()->Cells(2, row));
  // ClearHitCounts writes "0" to rows 1..3 only. Row 4 lies past the last step and stays empty.
  EXPECT_EQ(counts, (std::vector<QString>{"0", "0", "2", ""}));
  EXPECT_EQ(Grid()->RowCount(), 4);
}

TEST_F(FrameTest, FewerStepsKeepTheStakesOfTheRowsTakenAway) {
  Grid()->SetCells(1, 20, QStringLiteral("7"));
  Grid()->SetCells(1, 36, QStringLiteral("0.5"));
  // With 10 steps, RowCount counts the header (11), but the model holds only the 10 step rows.
  Edit()->setValue(10);
  EXPECT_EQ(Grid()->RowCount(), 11);
  EXPECT_EQ(Grid()->model()->rowCount(), 10);
  // Going back to 36 steps shows the stakes kept in rows 20 and 36 again. Row 40 never had one, so
  // it gets step number 40 and the default stake "1".
  Edit()->setValue(36);
  EXPECT_EQ(Grid()->Cells(1, 20), "7");
  EXPECT_EQ(Grid()->Cells(1, 36), "0.5");
  Edit()->setValue(40);
  EXPECT_EQ(Grid()->Cells(0, 40), "40");
  EXPECT_EQ(Grid()->Cells(1, 40), "1");
}

TEST_F(FrameTest, TypedStepCountsStayInRange) {
  struct Case {
    const char *Typed;
    int Steps;
  };
  // Typed counts are clamped to 1..1000: "0" and "-4" give 1, and "5000" gives 1000. In "7x" the
  // letter is rejected, which leaves 7. The grid always has one row more than the count.
  const Case cases[] = {{"0", 1}, {"5000", 1000}, {"12", 12}, {"1000", 1000}, {"-4", 1}, {"7x", 7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Typed);
    QLineEdit *line = Edit()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    // Selecting everything first makes the typed keys replace the current count instead of adding
    // to it.
    line->selectAll();
    QTest::keyClicks(Edit(), QString::fromUtf8(c.Typed));
    EXPECT_EQ(Edit()->value(), c.Steps);
    EXPECT_EQ(Grid()->RowCount(), c.Steps + 1);
  }
  // Neither the arrow keys nor the wheel step the count, and no arrows show.
  Edit()->setValue(20);
  QTest::keyClick(Edit(), Qt::Key_Up);
  QTest::keyClick(Edit(), Qt::Key_Down);
  QTest::keyClick(Edit(), Qt::Key_Down);
  const QPointF centre = QRectF(Edit()->rect()).center();
  // A vertical angle delta of 120 is one wheel notch up. The count must still be 20 afterwards.
  QWheelEvent wheel(centre, Edit()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Edit(), &wheel);
  EXPECT_EQ(Edit()->value(), 20);
  EXPECT_EQ(Grid()->RowCount(), 21);
  EXPECT_EQ(Edit()->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

TEST_F(FrameTest, FinishedStakeEdits) {
  struct Case {
    const char *Typed;
    const char *Shown;
  };
  // A finished stake edit drops the sign ("-2.5" gives "2.5") and removes leading and trailing
  // zeros ("007", "2.50"). "1E3" is shown as "1000". Text that is no number gives "1": a comma, a
  // leading space, an empty cell, or "1e400", which is out of range. The decimal separator is '.',
  // as set at start-up.
  const Case cases[] = {{"-2.5", "2.5"}, {"abc", "1"},    {"2,5", "1"},   {"", "1"},
                        {"007", "7"},    {"1E3", "1000"}, {"0", "0"},     {"-0", "0"},
                        {"0.1", "0.1"},  {"2.50", "2.5"}, {"1e400", "1"}, {" 3", "1"}};
  for (const Case &c : cases) {
    EXPECT_EQ(EditCell(1, 2, QString::fromUtf8(c.Typed)), c.Shown) << c.Typed;
  }
  // Other columns are left as typed.
  EXPECT_EQ(EditCell(2, 2, QStringLiteral("-x")), "-x");
  // The stake is typed where it is shown: at the right.
  TStepsGrid *g = Grid();
  // Model index (0, 1) is the stake cell of step 1.
  const QModelIndex stake = g->model()->index(0, 1);
  g->setCurrentIndex(stake);
  g->edit(stake);
  // The cell editor is a child of the grid's viewport and exists only while the cell is being
  // edited.
  const auto *editor = g->viewport()->findChild<QLineEdit *>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(FrameTest, OnlyTheStakesOfTheStepsCanBeEdited) {
  // With 3 steps, only the stakes of rows 1..3 may be edited. Row 4 and the hit count column may
  // not.
  Edit()->setValue(3);
  struct Case {
    int Row, Col;
    bool CanEdit;
  };
  const Case cases[] = {{1, 1, true},  {3, 1, true},  {4, 1, false},
                        {1, 2, false}, {3, 2, false}, {1, 0, true}};
  for (const Case &c : cases) {
    bool canEdit = true;
    Grid()->OnCanEditCell(c.Row, c.Col, canEdit);
    EXPECT_EQ(canEdit, c.CanEdit) << c.Row << "," << c.Col;
    // The handler only ever clears the flag. A caller that has already refused an edit keeps the
    // refusal.
    canEdit = false;  // never turns a forbidden edit into an allowed one
    Grid()->OnCanEditCell(c.Row, c.Col, canEdit);
    EXPECT_FALSE(canEdit);
  }
  // In the grid the fixed step column is never editable either.
  EXPECT_FALSE(Grid()->model()->index(0, 0).flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(Grid()->model()->index(0, 1).flags() & Qt::ItemIsEditable);
}

// Tab and Shift+Tab go from the steps grid to the controls beside it, as from every
// other grid, also with a stake being typed, which is kept; Ctrl+Tab turns the
// window's pages, as from any other control. The arrow keys move within the grid
// and typing edits a stake.
TEST_F(FrameTest, TabLeavesTheStepsGrid) {
  enum TGoes { ToEdit, ToDescr, ToNextPage, StaysInGrid };
  struct Case {
    const char *Name;
    int Row;
    bool Typing;  // a stake is being typed when the key comes
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TGoes Goes;
    int RowAfter, ColAfter;  // the grid's current cell afterwards
  };
  const Case cases[] = {
      {"Tab on the first step", 1, false, Qt::Key_Tab, Qt::NoModifier, ToDescr, 1, 1},
      {"Tab on the last step", 36, false, Qt::Key_Tab, Qt::NoModifier, ToDescr, 36, 1},
      {"Shift+Tab", 18, false, Qt::Key_Backtab, Qt::ShiftModifier, ToEdit, 18, 1},
      {"Tab while typing", 5, true, Qt::Key_Tab, Qt::NoModifier, ToDescr, 5, 1},
      {"Shift+Tab while typing", 36, true, Qt::Key_Backtab, Qt::ShiftModifier, ToEdit, 36, 1},
      {"Ctrl+Tab", 3, false, Qt::Key_Tab, Qt::ControlModifier, ToNextPage, 3, 1},
      {"Down", 3, false, Qt::Key_Down, Qt::NoModifier, StaysInGrid, 4, 1},
      {"Up", 3, false, Qt::Key_Up, Qt::NoModifier, StaysInGrid, 2, 1},
      {"Left onto the step number", 3, false, Qt::Key_Left, Qt::NoModifier, StaysInGrid, 3, 0},
      {"Right onto the hit count", 3, false, Qt::Key_Right, Qt::NoModifier, StaysInGrid, 3, 2},
      {"Return while typing", 7, true, Qt::Key_Return, Qt::NoModifier, StaysInGrid, 7, 1},
  };
  // Each case builds a new tab widget, so focus and the current page never carry over from one
  // case to the next. The tab widget owns the frame and deletes it at the end of the case.
  for (const Case &c : cases) {
    // The frame on a page of its own, as the host shows it.
    QTabWidget pages;
    auto *frame = new TframeSettings;
    pages.addTab(frame, QStringLiteral("Test Settings"));
    pages.addTab(new QWidget, QStringLiteral("Other"));
    pages.show();
    // Keyboard focus needs an active window. Waiting for it makes sure the key clicks reach the
    // grid.
    QApplication::setActiveWindow(&pages);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
    TStepsGrid *g = StepsGrid(frame);
    g->setFocus();
    // Puts the current cell on the stake of row c.Row; model rows start at 0.
    g->setCurrentIndex(g->model()->index(c.Row - 1, 1));
    if (c.Typing) {
      // The first key opens the cell editor; the rest go to it.
      QTest::keyClick(g, Qt::Key_Minus);
      ASSERT_NE(g->indexWidget(g->currentIndex()), nullptr) << c.Name;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    }
    // The key goes to whatever has focus: the cell editor while typing, the grid otherwise.
    QTest::keyClick(QApplication::focusWidget(), c.Key, c.Modifiers);
    QCoreApplication::processEvents();  // Return hands the typed text over in a queued call

    EXPECT_EQ(pages.currentIndex(), c.Goes == ToNextPage ? 1 : 0) << c.Name;
    QWidget *const expected = c.Goes == ToEdit    ? StepsEdit(frame)
                              : c.Goes == ToDescr ? Control<QWidget>(frame, "reDescr")
                                                  : g;
    // After Ctrl+Tab the focus is on the other page, so only the page index is checked.
    if (c.Goes != ToNextPage) {
      EXPECT_EQ(QApplication::focusWidget(), expected)
          << c.Name << ": at " << qPrintable(QApplication::focusWidget()->objectName());
    }
    // Every key in these cases closes the cell editor; none leaves the typing open.
    EXPECT_EQ(g->indexWidget(g->model()->index(c.Row - 1, 1)), nullptr) << c.Name << ": still typing";
    EXPECT_EQ(g->currentIndex().row() + 1, c.RowAfter) << c.Name;
    EXPECT_EQ(g->currentIndex().column(), c.ColAfter) << c.Name;
    // A typed stake is finished as every edit is.
    EXPECT_EQ(frame->Stake(c.Row), c.Typing ? "4" : "1") << c.Name;
  }
}

TEST_F(FrameTest, SavedFileText) {
  SetStakes({"1", "2", "4"});
  Save(Path("new.ini"));
  // The saved file must equal the reference file byte for byte, line ends included.
  EXPECT_EQ(ReadAll(Path("new.ini")), ReadAll(DataFile("steps-1-2-4.ini")));
}

TEST_F(FrameTest, SavingFewerStepsLeavesTheOldKeys) {
  std::vector<QString> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back(QString::number(i));
  SetStakes(ten);
  Save(Path("s.ini"));
  // Saving writes StepCnt and Step1..Step3 only. Step4..Step10 from the first save stay in the
  // file.
  SetStakes({"0.1", "2.5", "1E20"});
  Save(Path("s.ini"));
  QByteArray expected = ProgressionHeader + "StepCnt=3\r\nStep1=0.1\r\nStep2=2.5\r\nStep3=1E20\r\n";
  for (int i = 4; i <= 10; ++i)
    expected += "Step" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
  EXPECT_EQ(ReadAll(Path("s.ini")), expected);

  Frame = std::make_unique<TframeSettings>();
  // Loading reads only StepCnt steps, so the old keys left in the file do not come back.
  Load(Path("s.ini"));
  EXPECT_EQ(Edit()->value(), 3);
  EXPECT_EQ(Stakes(), (std::vector<QString>{"0.1", "2.5", "1E20"}));
}

TEST_F(FrameTest, RoundTripKeepsEveryStake) {
  // Stakes set through SetStake skip the cell editor's rules, so "-3" keeps its sign. Each text,
  // "1E-300" among them, comes back exactly as it was written.
  const std::vector<QString> stakes = {"1", "0.1", "2.5", "123456789012345", "1.5E-5", "-3", "0", "1E-300"};
  SetStakes(stakes);
  Save(Path("r.ini"));
  Frame = std::make_unique<TframeSettings>();
  Load(Path("r.ini"));
  EXPECT_EQ(Stakes(), stakes);
}

TEST_F(FrameTest, LoadedValues) {
  struct Case {
    const char *Name;
    QByteArray Data;  // the BetSystemData section's keys
    std::vector<QString> Stakes;
  };
  // Unreadable or missing Step keys load as "1". A StepCnt that is 0, missing, no integer or text
  // leaves one step, whose stake is Step1 or "1". Negative values keep their sign.
  const Case cases[] = {
      {"plain", "StepCnt=3\r\nStep1=1\r\nStep2=2\r\nStep3=4\r\n", {"1", "2", "4"}},
      {"trailing zero", "StepCnt=1\r\nStep1=2.50\r\n", {"2.5"}},
      {"negative stays", "StepCnt=2\r\nStep1=-3\r\nStep2=1\r\n", {"-3", "1"}},
      {"missing step", "StepCnt=3\r\nStep1=5\r\nStep3=6\r\n", {"5", "1", "6"}},
      {"unreadable steps",
       "StepCnt=4\r\nStep1=abc\r\nStep2=2,5\r\nStep3=\r\nStep4=1e999\r\n",
       {"1", "1", "1", "1"}},
      {"StepCnt 0", "StepCnt=0\r\nStep1=9\r\n", {"9"}},
      {"StepCnt missing", "Step1=9\r\nStep2=8\r\n", {"9"}},
      {"StepCnt no integer", "StepCnt=2.5\r\nStep1=9\r\n", {"9"}},
      {"StepCnt text", "StepCnt=abc\r\n", {"1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Frame = std::make_unique<TframeSettings>();
    ASSERT_TRUE(WriteAll(Path("l.ini"), ProgressionHeader + c.Data));
    Load(Path("l.ini"));
    EXPECT_EQ(Stakes(), c.Stakes);
    EXPECT_EQ(Grid()->RowCount(), int(c.Stakes.size()) + 1);
  }
  // Above the range: the edit keeps 1000 steps, each read or 1.
  Frame = std::make_unique<TframeSettings>();
  // StepCnt=5000 is clamped to 1000 steps. Step1001 lies past the last step and is ignored, and
  // the missing Step999 loads as "1".
  ASSERT_TRUE(WriteAll(Path("l.ini"), ProgressionHeader + "StepCnt=5000\r\nStep1000=3\r\nStep1001=4\r\n"));
  Load(Path("l.ini"));
  EXPECT_EQ(Edit()->value(), 1000);
  EXPECT_EQ(Grid()->Cells(1, 999), "1");
  EXPECT_EQ(Grid()->Cells(1, 1000), "3");
}

TEST_F(FrameTest, LoadingAnotherKindOfFileChangesNothing) {
  struct Case {
    const char *Name;
    QString File;
  };
  // The name must match in case and the version must be exactly "1.0". In these files they do not,
  // or the sections are missing, so the stakes stay as set.
  const Case cases[] = {
      {"host settings file without Progression sections", DataFile("host-settings.rv3")},
      {"name in lower case", DataFile("lower-case-name.ini")},
      {"version 1.00", DataFile("version-1.00.ini")},
      {"no version", DataFile("no-version.ini")},
      {"file that does not exist", Path("missing.ini")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Frame = std::make_unique<TframeSettings>();
    SetStakes({"1", "2", "4"});
    Load(c.File);
    EXPECT_EQ(Stakes(), (std::vector<QString>{"1", "2", "4"}));
  }
  // Loading never writes, so a file that does not exist is not created.
  EXPECT_FALSE(QFile::exists(Path("missing.ini")));
}

// Loading changes the step count (2 to 3) and the stakes but leaves the hit count of row 1 as it
// was.
TEST_F(FrameTest, LoadLeavesTheHitCountsAlone) {
  Edit()->setValue(2);
  Grid()->SetCells(2, 1, QStringLiteral("5"));
  Load(DataFile("steps-1-2-4.ini"));
  EXPECT_EQ(Grid()->Cells(2, 1), "5");
  EXPECT_EQ(Stakes(), (std::vector<QString>{"1", "2", "4"}));
}

// A stake cell that is no number stops the save before anything is written.
TEST_F(FrameTest, SaveWithAStakeThatIsNoNumberWritesNothing) {
  // A host file with its own section and an old StepCnt. It has to come out byte for byte the
  // same.
  const QByteArray before = "[TESTSETTINGS]\r\nSeriesLength=100\r\n[BetSystemData]\r\nStepCnt=9\r\n";
  ASSERT_TRUE(WriteAll(Path("host.rv3"), before));
  SetStakes({"1", "2", "4"});
  Grid()->SetCells(1, 3, QStringLiteral("abc"));
  {
    TIniFile ini(Path("host.rv3"));
    try {
      // The stake "abc" raises EConvertError before any key is written, so even the UpdateFile
      // below leaves the file as it was.
      Frame->SaveToIni(&ini);
      FAIL() << "no error";
    } catch (const Rovcore::EConvertError &e) {
      EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
    ini.UpdateFile();  // the host commits what was written before the bet system's part
  }
  EXPECT_EQ(ReadAll(Path("host.rv3")), before);

  // Through the button: the message is shown and no file appears.
  QString shown;
  // These hooks replace the modal message box and file dialog, so the test runs without anyone at
  // the keyboard.
  Frame->ShowError = [&](const QString &Message) { shown = Message; };
  Frame->ExecFileDialog = [&](QFileDialog &Dialog) {
    Dialog.selectFile(Path("button.ini"));
    return true;
  };
  Named<QPushButton>("btnSave")->click();
  EXPECT_EQ(shown, "'abc' is not a valid floating point value");
  EXPECT_FALSE(QFile::exists(Path("button.ini")));
}

TEST_F(FrameTest, Buttons) {
  struct Seen {
    QString Title;
    QStringList Filters;
    QFileDialog::AcceptMode Mode;
    QFileDialog::FileMode Files;
    bool Confirms;
  };
  std::vector<Seen> seen;
  QString chosen;
  // Each call records the dialog's settings. An empty chosen path stands for Cancel, which returns
  // false.
  Frame->ExecFileDialog = [&](QFileDialog &Dialog) {
    seen.push_back({Dialog.windowTitle(), Dialog.nameFilters(), Dialog.acceptMode(), Dialog.fileMode(),
                    !Dialog.testOption(QFileDialog::DontConfirmOverwrite)});
    if (chosen.isEmpty()) return false;
    Dialog.selectFile(chosen);
    return true;
  };
  QString shown;
  Frame->ShowError = [&](const QString &Message) { shown = Message; };

  // Cancelled dialogs do nothing.
  Named<QPushButton>("btnSave")->click();
  Named<QPushButton>("btnLoad")->click();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Title, "Save file");
  EXPECT_EQ(seen[0].Filters, QStringList{"Ini Files (*.ini)"});
  EXPECT_EQ(seen[0].Mode, QFileDialog::AcceptSave);
  EXPECT_TRUE(seen[0].Confirms);
  EXPECT_EQ(seen[1].Title, "Open file");
  EXPECT_EQ(seen[1].Filters, QStringList{"Ini Files (*.ini)"});
  EXPECT_EQ(seen[1].Mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(seen[1].Files, QFileDialog::ExistingFile);
  // Both dialogs were cancelled, so the folder is still empty.
  EXPECT_TRUE(QDir(Dir.path()).isEmpty());

  chosen = Path("mine.ini");
  SetStakes({"1", "2", "4"});
  Named<QPushButton>("btnSave")->click();
  EXPECT_EQ(ReadAll(chosen), ReadAll(DataFile("steps-1-2-4.ini")));
  SetStakes({"9"});
  // The file saved just before, with stakes 1, 2 and 4, is loaded over the single step "9".
  Named<QPushButton>("btnLoad")->click();
  EXPECT_EQ(Stakes(), (std::vector<QString>{"1", "2", "4"}));
  EXPECT_TRUE(shown.isEmpty());

  // A file that cannot be written is reported.
  chosen = Dir.path();  // a folder where the file should be
  Named<QPushButton>("btnSave")->click();
  EXPECT_FALSE(shown.isEmpty());
}

TEST_F(FrameTest, Skin) {
  TSkin skin;
  skin.StyleSheet = QStringLiteral("QPushButton { color: #123456; }");
  // The skin colours are ARGB values. Window becomes the frame's palette window colour, and Button
  // becomes the background of the grid cells, as checked below.
  skin.Window = 0xFF102030;
  skin.Button = 0xFF405060;
  Frame->SetSkinData(&skin);
  EXPECT_EQ(Frame->SkinData(), &skin);
  EXPECT_EQ(Frame->styleSheet(), skin.StyleSheet);
  EXPECT_EQ(Frame->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(Grid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(0x40, 0x50, 0x60));
}
