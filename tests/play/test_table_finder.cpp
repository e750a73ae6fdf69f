// The play window and its frame with the real engine, offscreen: the waiting grid,
// the menus, the picker panel's sizes, resizing, restarts, the session file and
// the clipboard through the frame, and the stop of play from every place where
// it can arrive.

#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSplitter>

#include "ForecastGrid.h"
#include "ForecastGridModel.h"
#include "HistorySpins.h"
#include "Number.h"
#include "QuestionDismissal.h"
#include "RTableGeometry.h"
#include "SessionHistFile.h"
#include "SpinsClipboard.h"
#include "SpinsCodec.h"
#include "SplitterDrag.h"
#include "TableFinderRules.h"
#include "TableFinderTestSupport.h"
#include "WindowPlacement.h"
#include "frameHistoryPicker.h"
#include "frameRTable.h"
#include "lstHist.h"

namespace {

QString RecordedLine(int Running, int N) { return RecordedSpinLine(Running, N); }

// Adds spins on the picker, one after the other, as the Add button does.
void AddSpins(TframeTableFinder &Frame, const std::vector<uint8_t> &Spins) {
  for (const uint8_t n : Spins) PickerOf(Frame).AddSpin(n);
}

// Adds spins until the forecast tables have no unplayed cell left.
void PlayToTheEnd(TframeTableFinder &Frame) {
  for (int i = 0; i < 3000 && GridStateOf(Frame.GridModel()) != TGridState::Over; ++i)
    PickerOf(Frame).AddSpin(uint8_t((i * 7) % 37));
  ASSERT_EQ(GridStateOf(Frame.GridModel()), TGridState::Over);
}

// A window manager that frames the play window late: no frame margins until
// Arrive, which waits until the restore has put the frame at Saved's place.
class TLateFrame {
 public:
  const QMargins Frame{1, 20, 1, 5};

  void Reset() { FFramed = false; }
  void Arrive(const QWidget &Window, const QRect &Saved) {
    FFramed = true;
    // The client area lies the frame's margins further in than the saved place.
    const QPoint client = Saved.topLeft() + QPoint(Frame.left(), Frame.top());
    QDeadlineTimer deadline(5000);
    while (Window.geometry().topLeft() != client && !deadline.hasExpired()) QTest::qWait(5);
    EXPECT_EQ(Window.geometry().topLeft(), client);
  }

 private:
  bool FFramed = false;
  TFrameMarginsOverride FOverride{[this](const QWidget &) { return FFramed ? Frame : QMargins(); }};
};

void PutRawBlock(const QByteArray &Block) {
  auto *data = new QMimeData;
  data->setData(QString::fromLatin1(SpinsMimeType), Block);
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

TEST_F(TableFinderTest, ANewFrameWaitsWithThreeTexts) {
  TfrmTableFinder form(&FHost);
  form.resize(400, 500);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.parentWidget(), nullptr);
  TframeTableFinder &frame = FrameOf(form);
  const TForecastGridModel &grid = frame.GridModel();
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.CellHtml(0, 0), QStringLiteral("Waiting for the forecast..."));
  EXPECT_EQ(
      grid.CellHtml(0, 1),
      QStringLiteral("<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">It may take a "
                     "long time, depending on the settings</FONT></P>"));
  EXPECT_TRUE(
      grid.CellHtml(0, 2).contains(QStringLiteral("Waiting time 0 minutes, 0 arrays of tables generated")));
  EXPECT_EQ(grid.ColWidth(0), Control<TForecastGrid>(frame, "sgForecast")->width() - 5);
  EXPECT_FALSE(Control<QFrame>(frame, "bsSkinPanel1")->isVisible());
  EXPECT_EQ(frame.ZelkorCalc()->Mode(), mcmPlay);
  EXPECT_EQ(frame.ZelkorCalc()->Visualizator(), &frame.Presenter());
  EXPECT_FALSE(frame.HistFile().IsOpen());
  EXPECT_EQ(PickerOf(frame).lstHistory()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(TableFinderTest, MenusFollowTheGridAndTheBuffer) {
  const TPlaySettings settings = Instant();
  TfrmTableFinder *form = FHost.StartPlay(settings, TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  struct TState {
    const char *Name;
    std::function<void()> Enter;
    bool TableMenu;
  };
  const TState states[] = {
      {"forecast", [] {}, true},
      {"waiting", [&] { frame.Presenter().PrepareGrid(); }, false},
      {"over", [&] { PlayToTheEnd(frame); }, false},
  };
  for (const TState &s : states) {
    SCOPED_TRACE(s.Name);
    s.Enter();
    Control<QAction>(frame, "mHideVTable")->setEnabled(!s.TableMenu);
    Control<QAction>(frame, "mShowVTables")->setEnabled(!s.TableMenu);
    frame.popupPopup();
    EXPECT_EQ(Control<QAction>(frame, "mHideVTable")->isEnabled(), s.TableMenu);
    EXPECT_EQ(Control<QAction>(frame, "mShowVTables")->isEnabled(), s.TableMenu);
  }

  // The save caption counts the buffer; the other items keep their state.
  Control<QAction>(frame, "mCopySpins")->setEnabled(false);
  frame.popupHistoryPopup();
  EXPECT_EQ(Control<QAction>(frame, "mSaveSpins")->text(),
            QStringLiteral("Save %1 unsaved spins to a file").arg(frame.ManualSpins().size()));
  EXPECT_FALSE(Control<QAction>(frame, "mCopySpins")->isEnabled());
  EXPECT_TRUE(Control<QAction>(frame, "mRestartSearch")->isEnabled());
}

TEST_F(TableFinderTest, SaveCaptionForThreeAndForNone) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  Control<QAction>(frame, "mSaveSpins")->setEnabled(false);
  frame.popupHistoryPopup();
  EXPECT_EQ(Control<QAction>(frame, "mSaveSpins")->text(), QStringLiteral("Save 0 unsaved spins to a file"));
  EXPECT_TRUE(Control<QAction>(frame, "mSaveSpins")->isEnabled());
  AddSpins(frame, {7, 0, 32});
  frame.popupHistoryPopup();
  EXPECT_EQ(Control<QAction>(frame, "mSaveSpins")->text(), QStringLiteral("Save 3 unsaved spins to a file"));
}

TEST_F(TableFinderTest, ThePickerPanelAndTheWindowGrowForTheTable) {
  struct TCase {
    const char *Name;
    TVisualSettings Visual;
    QSize Window;
    int PanelBefore;  // 0: as created
    TDirection Direction;
    QSize Table;
    int Panel;
    int Width;
  };
  TVisualSettings wheel;
  wheel.HPDirection = 3;
  TVisualSettings lying;
  TVisualSettings unknown;
  unknown.HPDirection = 7;
  unknown.HPCellWidth = 30;
  unknown.HPCellHeight = 25;
  unknown.HPCellMargins = 2;
  const TCase cases[] = {
      {"wheel", wheel, QSize(300, 700), 0, dirWheel, QSize(256, 256), 311, 358},
      {"horizontal", lying, QSize(300, 700), 0, dirHorizontal, QSize(260, 60), 115, 362},
      {"direction 7", unknown, QSize(300, 700), 0, dirHorizontal, QSize(0, 0), 0, 0},
      {"never shrinks", lying, QSize(900, 700), 400, dirHorizontal, QSize(260, 60), 400, 900},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmTableFinder form(&FHost);
    form.resize(c.Window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TframeTableFinder &frame = FrameOf(form);
    frame.SetVisualSettings(c.Visual);
    if (c.PanelBefore > 0) {
      frame.ShowHPpanel();
      // As the user drags the border: the handle keeps its own height.
      auto *splitter = Control<QSplitter>(frame, "splitBott");
      splitter->setSizes({splitter->height() - splitter->handleWidth() - c.PanelBefore, c.PanelBefore});
      emit splitter->splitterMoved(c.PanelBefore, 1);
      ASSERT_EQ(Control<QFrame>(frame, "bsSkinPanel1")->height(), c.PanelBefore);
    }
    frame.ShowHPpanel();
    TframeRTable *table = Control<TframeRTable>(frame, "frameRTable1");
    EXPECT_TRUE(Control<QFrame>(frame, "bsSkinPanel1")->isVisible());
    EXPECT_TRUE(table->isEnabled());
    EXPECT_EQ(table->Direction(), c.Direction);
    EXPECT_EQ(table->CellWidth(), c.Visual.HPCellWidth);
    EXPECT_EQ(table->CellHeight(), c.Visual.HPCellHeight);
    EXPECT_EQ(table->CellMargins(), c.Visual.HPCellMargins);
    if (c.Table.isEmpty()) continue;
    EXPECT_EQ(QSize(table->RectWidth(), table->RectHeight()), c.Table);
    // The panel's own content may ask for a little more.
    if (c.PanelBefore > 0)
      EXPECT_EQ(Control<QFrame>(frame, "bsSkinPanel1")->height(), c.Panel);
    else
      EXPECT_GE(Control<QFrame>(frame, "bsSkinPanel1")->height(), c.Panel);
    EXPECT_EQ(form.width(), c.Width);
    Pump();
    // The splitter's handle shows between the grid and the panel.
    EXPECT_TRUE(Control<QSplitter>(frame, "splitBott")->handle(1)->isVisible());
  }
}

// The first forecast widens the window and raises the panel so that the whole
// picker table shows, whatever the timing: without a saved place, and with a
// saved place that the window manager frames before or after the forecast (a
// restore waits for the frame). The frame's place and height stay those saved.
TEST_F(TableFinderTest, AfterTheFirstForecastThePickerFitsWhateverTheTiming) {
  TLateFrame late;
  const QRect saved(8, 207, 422, 585);
  const TPlaySettings settings = Instant();

  enum class TPlace { None, FramedBeforeForecast, FramedAfterForecast };
  struct TCells {
    const char *Name;
    int32_t W, H, M;
  };
  const TCells sizes[] = {{"narrow", 20, 20, 0}, {"wide", 30, 20, 3}};
  for (int32_t direction = 0; direction <= 3; ++direction)
    for (const TCells &cells : sizes)
      for (const TPlace place : {TPlace::None, TPlace::FramedBeforeForecast, TPlace::FramedAfterForecast}) {
        SCOPED_TRACE(testing::Message()
                     << "direction " << direction << ", " << cells.Name << ", place " << int(place));
        late.Reset();
        FHost.Form = new TfrmTableFinder(&FHost);
        const QPointer<TfrmTableFinder> form = FHost.Form;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const int32_t startWidth = place == TPlace::None ? form->width() : saved.width() - 2;
        if (place != TPlace::None) ApplyWndBounds(*form, TWndBounds::All(saved));
        if (place == TPlace::FramedBeforeForecast) late.Arrive(*form, saved);

        TVisualSettings visual;
        visual.HPDirection = direction;
        visual.HPCellWidth = cells.W;
        visual.HPCellHeight = cells.H;
        visual.HPCellMargins = cells.M;
        FrameOf(form).SetVisualSettings(visual);
        FrameOf(form).Run(settings);
        ASSERT_TRUE(form);
        TframeTableFinder &frame1 = FrameOf(form);
        ASSERT_TRUE(Control<QFrame>(frame1, "bsSkinPanel1")->isVisible());
        if (place == TPlace::FramedAfterForecast) late.Arrive(*form, saved);
        Pump();

        const TframeRTable *table = Control<TframeRTable>(frame1, "frameRTable1");
        const QSize rect =
            ArrangeGeometry(DirectionFromIndex(direction, dirUnkn), cells.W, cells.H, cells.M).Rect;
        ASSERT_EQ(QSize(table->RectWidth(), table->RectHeight()), rect);
        EXPECT_EQ(form->width(), std::max(startWidth, rect.width() + 102));
        EXPECT_GE(Control<QFrame>(frame1, "bsSkinPanel1")->height(), rect.height() + 55);
        // The whole table shows: nothing of it is cut by the window or the panel.
        EXPECT_EQ(table->visibleRegion().boundingRect(), table->rect());
        if (place != TPlace::None) {
          // A round trip: the place read back is the one restored.
          const QRect back = ReadWndPlacement(*form, false).Bounds;
          EXPECT_EQ(back, QRect(saved.topLeft(), QSize(form->width() + 2, saved.height())));
        }
        delete form.data();
      }
}

// A small size saved before: the first forecast makes the window taller, so that
// the whole wheel shows below the grid, whenever the window manager frames the
// window; and while the picker shows, the window cannot be made smaller than
// that, nor the panel lower than the table by the splitter.
TEST_F(TableFinderTest, ASmallSavedSizeGrowsTheWindowForTheWholeTable) {
  TLateFrame late;
  const QRect saved(8, 207, 382, 500);
  const TPlaySettings settings = Instant();
  const TVisualSettings wheel = WideWheel();
  const QSize rect(422, 412);

  enum class TPlace { FramedBeforeForecast, FramedAfterForecast };
  for (const TPlace place : {TPlace::FramedBeforeForecast, TPlace::FramedAfterForecast}) {
    SCOPED_TRACE(int(place));
    late.Reset();
    FHost.Form = new TfrmTableFinder(&FHost);
    const QPointer<TfrmTableFinder> form = FHost.Form;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ApplyWndBounds(*form, TWndBounds::All(saved));
    if (place == TPlace::FramedBeforeForecast) late.Arrive(*form, saved);
    form->SetVisualSettings(wheel);
    form->Run(settings);
    ASSERT_TRUE(form);
    if (place == TPlace::FramedAfterForecast) late.Arrive(*form, saved);
    Pump();

    TframeTableFinder &frame1 = FrameOf(form);
    const auto *table = Control<TframeRTable>(frame1, "frameRTable1");
    const auto *panel = Control<QFrame>(frame1, "bsSkinPanel1");
    const auto *grid = Control<TForecastGrid>(frame1, "sgForecast");
    ASSERT_EQ(QSize(table->RectWidth(), table->RectHeight()), rect);
    EXPECT_EQ(form->width(), rect.width() + 102);
    EXPECT_GE(panel->height(), rect.height() + 55);
    EXPECT_GT(form->height(), saved.height() - late.Frame.top() - late.Frame.bottom());
    // The whole table shows, and some of the grid above it.
    EXPECT_EQ(table->visibleRegion().boundingRect(), table->rect());
    EXPECT_GT(grid->height(), 0);

    // Made smaller by the user: the window keeps what the table needs.
    const QSize grown = form->size();
    form->resize(300, 300);
    Pump();
    EXPECT_EQ(form->size(), grown);
    EXPECT_EQ(table->visibleRegion().boundingRect(), table->rect());
    // The splitter's border moved down as far as it goes: the panel keeps the table.
    auto *splitter = Control<QSplitter>(frame1, "splitBott");
    splitter->setSizes({splitter->height(), 0});
    Pump();
    EXPECT_GE(panel->height(), rect.height() + 55);
    EXPECT_EQ(table->visibleRegion().boundingRect(), table->rect());
    delete form.data();
  }
}

// The border between the picker's spin list and its table dragged with the mouse
// towards the table, in a window of the least width and in a wider one: the
// border stops where the table begins, so every cell of the wheel stays on
// screen; in the wider window the list takes the room the table does not need.
TEST_F(TableFinderTest, ThePickersBorderStopsAtTheTable) {
  const TVisualSettings wheel = WideWheel();
  const int tableWidth = 422;
  struct TCase {
    int WindowWidth;
    int Drag;
    int ListGrowsBy;  // at least
  };
  for (const TCase c : {TCase{tableWidth + 102, 150, 0}, TCase{tableWidth + 302, 400, 200}}) {
    SCOPED_TRACE(c.WindowWidth);
    TfrmTableFinder *form = FHost.StartPlay(Instant(), wheel, QSize(c.WindowWidth, 640));
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    Pump();
    ASSERT_EQ(form->width(), c.WindowWidth);
    TframeTableFinder &frame = FrameOf(form);
    const auto *table = Control<TframeRTable>(frame, "frameRTable1");
    const auto *list = Control<QWidget>(frame, "pnlLeft");
    ASSERT_EQ(table->RectWidth(), tableWidth);
    const int listBefore = list->width();

    DragSplitterHandle(*Control<QSplitter>(PickerOf(frame), "bsSkinSplitter1"), 1, QPoint(c.Drag, 0));
    Pump();

    EXPECT_EQ(form->width(), c.WindowWidth);
    for (int32_t n = 0; n < RouletteNumbers; ++n) {
      const TNumber *cell = table->Number(n);
      EXPECT_EQ(cell->visibleRegion().boundingRect(), cell->rect()) << "number " << n;
    }
    // Stopped right at the table; the wider window lets the list grow by far more.
    EXPECT_EQ(table->parentWidget()->width(), tableWidth);
    EXPECT_GE(list->width(), listBefore + c.ListGrowsBy);
    delete form;
  }
}

// The picker's spin list shows whole lines only, and takes the height the panel
// gives it: more lines when the user moves the border up, fewer when down again.
// A taller window goes to the grid; the panel and its list keep their height.
TEST_F(TableFinderTest, TheSpinListShowsWholeLinesAndFollowsThePanel) {
  TPlaySettings settings = Easy();
  settings.ForecastTablesCnt = 1;
  settings.ForecastCellsCnt = 1;
  TfrmTableFinder *form = FHost.StartPlay(settings, TVisualSettings{}, QSize(420, 500));
  ASSERT_TRUE(form);
  Pump();
  TframeTableFinder &frame = FrameOf(form);
  const TlstHist *list = PickerOf(frame).lstHistory();
  ASSERT_EQ(list->Count(), 40);
  const int row = list->sizeHintForRow(0);
  ASSERT_GT(row, 0);
  const auto wholeLines = [&] {
    const int lines = list->viewport()->height() / row;
    EXPECT_EQ(list->viewport()->height(), lines * row) << "row " << row;
    EXPECT_EQ(list->height(), lines * row + 2 * list->frameWidth());
    return lines;
  };
  auto *splitter = Control<QSplitter>(frame, "splitBott");
  const auto movePanelBy = [&](int Pixels) {
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] - Pixels, sizes[1] + Pixels});
    emit splitter->splitterMoved(sizes[0] - Pixels, 1);
    Pump();
  };
  const int before = wholeLines();
  form->resize(form->width(), form->height() + 12 * row);
  Pump();
  EXPECT_EQ(wholeLines(), before);
  movePanelBy(10 * row);
  const int taller = wholeLines();
  EXPECT_GE(taller, before + 9);
  movePanelBy(-5 * row);
  const int lower = wholeLines();
  EXPECT_LE(lower, taller - 4);
  EXPECT_GE(lower, before);
}

TEST_F(TableFinderTest, GridLookByStyle) {
  TfrmTableFinder form(&FHost);
  struct TCase {
    int32_t Style;
    TGridLook Look;
  };
  for (const TCase &c : {TCase{0, glStandard}, TCase{6, glVista}, TCase{8, glOffice2007}, TCase{9, glVista},
                         TCase{-1, glVista}, TCase{2, glClassic}}) {
    TVisualSettings v;
    v.FTStyle = c.Style;
    FrameOf(form).SetVisualSettings(v);
    EXPECT_EQ(Control<TForecastGrid>(FrameOf(form), "sgForecast")->Look(), c.Look) << c.Style;
    EXPECT_EQ(FrameOf(form).Presenter().VisualSettings(), v);
    EXPECT_EQ(FrameOf(form).VisualSettings(), v);
  }
  Qt::Alignment h, v;
  FrameOf(form).sgForecastGetAlignment(3, 2, h, v);
  EXPECT_EQ(h, Qt::AlignHCenter);
  EXPECT_EQ(v, Qt::AlignVCenter);
}

TEST_F(TableFinderTest, ResizingKeepsTheSingleColumnOnlyWhileWaitingOrOver) {
  const TPlaySettings settings = Instant();
  FHost.Form = new TfrmTableFinder(&FHost);
  TfrmTableFinder &form = *FHost.Form;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TframeTableFinder &frame = FrameOf(form);
  const TForecastGridModel &grid = frame.GridModel();
  const auto resize = [&](int Width) {
    form.resize(Width, 600);
    Pump();
  };
  resize(380);
  EXPECT_EQ(grid.ColWidth(0), Control<TForecastGrid>(frame, "sgForecast")->width() - 5);
  resize(450);
  EXPECT_EQ(grid.ColWidth(0), Control<TForecastGrid>(frame, "sgForecast")->width() - 5);

  frame.Run(settings);
  ASSERT_EQ(GridStateOf(grid), TGridState::Forecast);
  std::vector<int32_t> widths;
  for (int32_t c = 0; c < grid.ColCount(); ++c) widths.push_back(grid.ColWidth(c));
  resize(700);
  for (int32_t c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(grid.ColWidth(c), widths[size_t(c)]) << c;

  PlayToTheEnd(frame);
  resize(520);
  EXPECT_EQ(grid.ColWidth(0), Control<TForecastGrid>(frame, "sgForecast")->width() - 5);
  EXPECT_FALSE(Control<TframeRTable>(frame, "frameRTable1")->isEnabled());
}

TEST_F(TableFinderTest, HideActsOnlyOnForecastRows) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  TForecastGridModel &grid = frame.GridModel();
  for (const int32_t row : {0, -1, 4, 50}) {
    grid.SetCurrentRow(row);
    frame.mHideVTableClick();
    for (int32_t r = 1; r < grid.RowCount(); ++r) EXPECT_GT(grid.RowHeight(r), 0) << row;
  }
  grid.SetCurrentRow(2);
  frame.mHideVTableClick();
  EXPECT_EQ(grid.RowHeight(2), 0);
  EXPECT_GT(grid.RowHeight(1), 0);
  frame.mShowVTablesClick();
  EXPECT_GT(grid.RowHeight(2), 0);
}

TEST_F(TableFinderTest, ARestartKeepsTheBufferAndHidesOnlyThePanel) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  EXPECT_EQ(PickerOf(frame).lstHistory()->Count(), 40);
  EXPECT_EQ(PickerOf(frame).LastSpin(), 40);
  AddSpins(frame, {7, 0, 32});
  EXPECT_EQ(frame.ManualSpins(), (THistory{7, 0, 32}));
  EXPECT_EQ(frame.ZelkorCalc()->ManualSpins(), (THistory{7, 0, 32}));
  EXPECT_EQ(PickerOf(frame).lstHistory()->Line(0), RecordedLine(43, 32));

  bool panelDuringSearch = true;
  FYield.At(5, [&] { panelDuringSearch = Control<QFrame>(frame, "bsSkinPanel1")->isVisible(); });
  frame.mRestartSearchClick();
  EXPECT_FALSE(panelDuringSearch);
  EXPECT_TRUE(Control<QFrame>(frame, "bsSkinPanel1")->isVisible());
  EXPECT_EQ(GridStateOf(frame.GridModel()), TGridState::Forecast);
  // The entered spins are now history; the buffer still holds them for the file.
  EXPECT_EQ(frame.ManualSpins(), (THistory{7, 0, 32}));
  EXPECT_FALSE(frame.HistFile().IsOpen());
  EXPECT_EQ(PickerOf(frame).lstHistory()->Line(0),
            QStringLiteral("<FONT color=\"#808080\">40: <B>32</B></FONT>"));

  // Closing still offers them.
  bool canClose = true;
  form->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  Pump();
  EXPECT_FALSE(FHost.Form);
  EXPECT_EQ(FBoxes.Count(untStrings::rsSaveSpinsTitle), 1);
  EXPECT_EQ(FHost.Released, 1);
}

// --- Session file through the frame.

TEST_F(TableFinderTest, TheQuestionOnCloseNamesTheSpinsAndNoKeepsTheFile) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  AddSpins(frame, {1, 2});
  frame.mSaveSpinsClick();
  const QString path = frame.HistFile().FileName();
  ASSERT_FALSE(path.isEmpty());
  AddSpins(frame, {3, 4, 5, 6});
  FBoxes.SaveAnswer = false;
  FHost.StopPlay();
  Pump();
  EXPECT_FALSE(FHost.Form);
  ASSERT_EQ(FBoxes.Count(untStrings::rsSaveSpinsTitle), 1);
  const TPlayBoxRequest &q = FBoxes.Requests.back();
  EXPECT_EQ(q.Kind, TPlayBoxKind::Question);
  EXPECT_EQ(q.Text,
            QStringLiteral("There are 4 unsaved spins in the buffer. Do you want to save them to a file?"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\x01\x02"));
  EXPECT_EQ(QDir(FTemp.path() + QStringLiteral("/history")).entryList(QDir::Files).size(), 1);
}

// The save question offers only Yes and No: Escape and the window manager's close
// leave it open, so that no spin goes unless the user answers No.
TEST_F(TableFinderTest, DismissingTheSaveQuestionLeavesItOpenUntilAnswered) {
  const QDir history(FTemp.path() + QStringLiteral("/history"));
  for (const TDismissWay way : AllDismissWays) {
    const char *name = DismissWayName(way);
    for (const QString &old : history.entryList(QDir::Files))
      ASSERT_TRUE(QFile::remove(history.filePath(old)));
    TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
    ASSERT_TRUE(form);
    AddSpins(FrameOf(form), {17});
    const TPlayBoxSinkOverride realBoxes{nullptr};
    const TDismissTrial trial =
        DismissThenAnswer(way, untStrings::rsSaveSpinsTitle, QMessageBox::Yes, [this] {
          FHost.StopPlay();
          Pump();
        });
    EXPECT_EQ(trial.Caption, untStrings::rsSaveSpinsTitle) << name;
    EXPECT_TRUE(trial.OpenAfterDismissal) << name << ": the question went without an answer";
    EXPECT_FALSE(FHost.Form) << name;
    const QStringList files = history.entryList(QDir::Files);
    EXPECT_EQ(files.size(), 1) << name << ": the spin was not saved";
    if (files.size() != 1) continue;
    QFile file(history.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x11")) << name;
  }
}

// The question on stopping play loses nothing by No: there a dismissal still
// answers No, and play goes on.
TEST_F(TableFinderTest, DismissingTheStopQuestionAnswersNo) {
  for (const TDismissWay way : AllDismissWays) {
    const TPlayBoxSinkOverride realBoxes{nullptr};
    bool yes = true;
    const TDismissTrial trial = DismissThenAnswer(way, untStrings::rsConfirmation, QMessageBox::Yes, [&] {
      yes = MessageBoxYesNo(nullptr, untStrings::rsStopPlayQuestion, untStrings::rsConfirmation);
    });
    EXPECT_EQ(trial.Text, untStrings::rsStopPlayQuestion) << DismissWayName(way);
    EXPECT_FALSE(trial.OpenAfterDismissal) << DismissWayName(way);
    EXPECT_FALSE(yes) << DismissWayName(way);
  }
}

TEST_F(TableFinderTest, SaveFailuresAreShownAndKeepTheBuffer) {
  // "history" is a regular file: the file cannot be created.
  ASSERT_TRUE(QDir(FTemp.path() + QStringLiteral("/history")).removeRecursively());
  {
    QFile blocker(FTemp.path() + QStringLiteral("/history"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  TPlaySettings settings = Easy();
  settings.HistFile = QStringLiteral("none.hrv");
  TfrmTableFinder *form = FHost.StartPlay(settings, TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  AddSpins(frame, {7, 0, 32});
  frame.mSaveSpinsClick();
  ASSERT_EQ(FBoxes.Requests.size(), 1u);
  EXPECT_EQ(FBoxes.Requests[0].Kind, TPlayBoxKind::Error);
  EXPECT_TRUE(FBoxes.Requests[0].Text.startsWith(QStringLiteral("Cannot create file \"") + FTemp.path()));
  EXPECT_EQ(frame.ManualSpins(), (THistory{7, 0, 32}));

  // On close the save fails again: the spins are shown, and the window goes all the same.
  FHost.StopPlay();
  Pump();
  EXPECT_FALSE(FHost.Form);
  EXPECT_EQ(FHost.Released, 1);
  ASSERT_EQ(FBoxes.Requests.size(), 4u);  // error, stop, save question, error
  const TPlayBoxRequest &error = FBoxes.Requests.back();
  EXPECT_EQ(error.Kind, TPlayBoxKind::Error);
  EXPECT_TRUE(
      error.Text.endsWith(QStringLiteral("The spins that could not be saved are listed in the details.")));
  EXPECT_EQ(error.Details, QStringLiteral("7 0 32 "));
}

// --- Clipboard.

TEST_F(TableFinderTest, CopyAndPasteThroughTheClipboard) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  TlstHist *list = PickerOf(frame).lstHistory();

  // 7 (oldest, a history line), 0 and 32 (recorded) selected, lines between them not.
  const uint8_t oldest =
      uint8_t(ExtractBetween(list->Line(1), QStringLiteral("<B>"), QStringLiteral("</B>"), 1, 1).toInt());
  AddSpins(frame, {0, 11, 32});
  list->SelectOnly(-1);
  list->clearSelection();
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  list->SetSelected(4, true);
  frame.mCopySpinsClick();
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->data(QString::fromLatin1(SpinsMimeType)),
            QByteArray(1, char(oldest)) + QByteArray("\x00\x20", 2));
  EXPECT_EQ(data->text(), QString::number(oldest) + QStringLiteral(" 0 32 "));

  struct TCase {
    const char *Name;
    std::function<void()> Put;
    std::vector<uint8_t> Added;
  };
  const TCase cases[] = {
      {"copied block",
       [] {
         PutSpinsOnClipboard({QByteArray("\x07\x00\x20", 3), QStringLiteral("7 0 32 ")});
       },
       {7, 0, 32}},
      {"bytes above 36", [] { PutRawBlock(QByteArray("\x05\x25\x28\x03", 4)); }, {5, 3}},
      {"no block", [] { QGuiApplication::clipboard()->setText(QStringLiteral("7 0 32 ")); }, {}},
      {"empty block", [] { PutSpinsOnClipboard({}); }, {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    frame.SetLastSpin(310);
    const THistory before = frame.ManualSpins();
    const THistory engineBefore = frame.ZelkorCalc()->ManualSpins();
    const int32_t lines = list->Count();
    c.Put();
    frame.mPasteSpinsClick();
    ASSERT_EQ(list->Count(), lines + int32_t(c.Added.size()));
    for (size_t i = 0; i < c.Added.size(); ++i)
      EXPECT_EQ(list->Line(int32_t(c.Added.size() - 1 - i)), RecordedLine(311 + int(i), c.Added[i]));
    THistory expected = before;
    expected.insert(expected.end(), c.Added.begin(), c.Added.end());
    EXPECT_EQ(frame.ManualSpins(), expected);
    THistory engineExpected = engineBefore;
    engineExpected.insert(engineExpected.end(), c.Added.begin(), c.Added.end());
    EXPECT_EQ(frame.ZelkorCalc()->ManualSpins(), engineExpected);
  }
}

TEST_F(TableFinderTest, PastedSpinsStillReachListAndBufferWhenThePlayIsOver) {
  const TPlaySettings settings = Instant();
  TfrmTableFinder *form = FHost.StartPlay(settings, TVisualSettings{});
  ASSERT_TRUE(form);
  TframeTableFinder &frame = FrameOf(form);
  PlayToTheEnd(frame);
  EXPECT_FALSE(frame.ZelkorCalc()->IsRunning());
  const size_t buffer = frame.ManualSpins().size();
  const int32_t last = PickerOf(frame).LastSpin();
  PutSpinsOnClipboard({QByteArray("\x07\x00\x20", 3), QString()});
  frame.mPasteSpinsClick();
  EXPECT_EQ(frame.ManualSpins().size(), buffer + 3);
  EXPECT_EQ(PickerOf(frame).lstHistory()->Line(0), RecordedLine(last + 3, 32));
  EXPECT_EQ(GridStateOf(frame.GridModel()), TGridState::Over);

  // Stopping an engine that no longer runs asks nothing but the save question.
  FHost.StopPlay();
  Pump();
  EXPECT_EQ(FBoxes.Count(untStrings::rsConfirmation), 0);
  EXPECT_EQ(FBoxes.Count(untStrings::rsSaveSpinsTitle), 1);
  EXPECT_EQ(FHost.Released, 1);
}

// --- Stopping play.

namespace {

enum class TWhere { RunSearch, RestartSearch, Spin, SpinWithRestartQueued, Paste, Idle };
enum class THow { Close, Host, Both };

const char *Name(TWhere W) {
  switch (W) {
    case TWhere::RunSearch:
      return "inside Run's search";
    case TWhere::RestartSearch:
      return "inside a restarted search";
    case TWhere::Spin:
      return "inside a spin";
    case TWhere::SpinWithRestartQueued:
      return "inside a spin with a restart queued";
    case TWhere::Paste:
      return "inside a paste";
    case TWhere::Idle:
      break;
  }
  return "idle";
}

const char *Name(THow H) {
  switch (H) {
    case THow::Close:
      return "close button";
    case THow::Host:
      return "Stop Play";
    case THow::Both:
      break;
  }
  return "both";
}

}  // namespace

TEST_F(TableFinderTest, StopFromEveryPlace) {
  const TWhere wheres[] = {TWhere::RunSearch, TWhere::RestartSearch,
                           TWhere::Spin,      TWhere::SpinWithRestartQueued,
                           TWhere::Paste,     TWhere::Idle};
  for (const TWhere where : wheres) {
    for (const THow how : {THow::Close, THow::Host, THow::Both}) {
      for (const bool yes : {true, false}) {
        for (const int buffer : {0, 3}) {
          if (where == TWhere::RunSearch && buffer > 0) continue;  // no spin can precede the first search
          SCOPED_TRACE(testing::Message() << Name(where) << ", " << Name(how) << ", answer "
                                          << (yes ? "Yes" : "No") << ", buffer " << buffer);
          FBoxes = TBoxes{};
          FBoxes.StopAnswer = yes;
          FHost.Released = 0;
          FHost.ShowMainFormCalls = 0;
          QDir(FTemp.path() + QStringLiteral("/history")).removeRecursively();
          QDir().mkpath(FTemp.path() + QStringLiteral("/history"));

          // The stop, made at the chosen yield (or at rest). The event loop then
          // runs as later yields would run it: the window must outlive every
          // engine call still on the stack.
          bool aliveInside = where == TWhere::Idle;
          int64_t stopYield = -1;
          const std::function<void()> confirmLater = [&] {
            EXPECT_TRUE(FHost.Form);
            EXPECT_FALSE(FHost.Form->IsStopping());
            EXPECT_TRUE(FrameOf(FHost.Form).ZelkorCalc()->IsRunning());
            FBoxes.StopAnswer = true;
            FHost.StopPlay();
            if (where != TWhere::Idle) {
              Pump();
              aliveInside = FHost.Form && FrameOf(FHost.Form).ZelkorCalc();
            }
          };
          const auto stop = [&] {
            stopYield = FYield.Calls;
            if (how != THow::Host) FHost.Form->close();
            if (how != THow::Close) FHost.StopPlay();
            if (where == TWhere::Idle) {
              Pump();
              if (!yes) confirmLater();
              return;
            }
            Pump();
            aliveInside = FHost.Form && FrameOf(FHost.Form).ZelkorCalc();
            if (!yes) FYield.At(2, confirmLater);  // play goes on; a later stop is confirmed
          };

          THistory expectedSaved;
          QPointer<TfrmTableFinder> form;
          if (where == TWhere::RunSearch) {
            FYield.At(10, stop);
            form = FHost.StartPlay(Endless(), TVisualSettings{});
          } else {
            form = FHost.StartPlay(Easy(), TVisualSettings{});
            ASSERT_TRUE(form);
            TframeTableFinder &frame = FrameOf(form);
            ASSERT_TRUE(frame.ZelkorCalc()->IsRunning());
            if (buffer > 0) AddSpins(frame, {9, 10, 11});
            expectedSaved = frame.ManualSpins();
            FYield.At(10, stop);
            switch (where) {
              case TWhere::RestartSearch:
                frame.mRestartSearchClick();
                break;
              case TWhere::Spin:
                expectedSaved.push_back(17);
                PickerOf(frame).AddSpin(17);
                break;
              case TWhere::SpinWithRestartQueued:
                FYield.At(5, [&] { frame.mRestartSearchClick(); });
                expectedSaved.push_back(17);
                PickerOf(frame).AddSpin(17);
                ASSERT_TRUE(form);
                // The queued restart was dropped: no search started after the spin.
                EXPECT_FALSE(frame.ZelkorCalc()->IsRunning());
                EXPECT_EQ(GridStateOf(frame.GridModel()), TGridState::Forecast);
                break;
              case TWhere::Paste:
                PutSpinsOnClipboard({QByteArray("\x11\x12\x13\x14", 4), QString()});
                expectedSaved.push_back(17);  // only the first spin gets in
                frame.mPasteSpinsClick();
                break;
              case TWhere::Idle:
                FYield.Actions.clear();
                stop();
                break;
              case TWhere::RunSearch:
                break;
            }
          }
          EXPECT_TRUE(aliveInside);
          if (where != TWhere::Idle) {
            EXPECT_GE(stopYield, 0);
            // Every engine call has returned and the window is still here; the
            // release runs from the event loop.
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->IsStopping());
            EXPECT_FALSE(FrameOf(form).ZelkorCalc()->IsRunning());
            EXPECT_EQ(FrameOf(form).PlayStop().Depth(), 0);
            EXPECT_EQ(FHost.Released, 0);
          }
          Pump();
          EXPECT_FALSE(form);
          EXPECT_EQ(FHost.Released, 1);
          EXPECT_TRUE(FHost.GoneAtRelease);
          FYield.Actions.clear();

          // One stop question per stop that was answered, one more for a refused
          // close that also asked; the save question only with spins in the buffer.
          const int refused = yes ? 0 : (how == THow::Both ? 2 : 1);
          EXPECT_EQ(FBoxes.Count(untStrings::rsConfirmation), refused + 1);
          EXPECT_EQ(FBoxes.Count(untStrings::rsSaveSpinsTitle), expectedSaved.empty() ? 0 : 1);
          EXPECT_EQ(FHost.ShowMainFormCalls, how == THow::Host ? 0 : 1);
          QStringList files;
          ListHistoryFiles(files);
          if (expectedSaved.empty()) {
            EXPECT_TRUE(files.isEmpty());
          } else {
            ASSERT_EQ(files.size(), 1);
            QFile file(FTemp.path() + QStringLiteral("/history/") + files[0]);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char *>(expectedSaved.data()),
                                                 qsizetype(expectedSaved.size())));
          }
        }
      }
    }
  }
}

TEST_F(TableFinderTest, ASecondStopDuringTheQuestionAsksNothingMore) {
  TfrmTableFinder *form = FHost.StartPlay(Easy(), TVisualSettings{});
  ASSERT_TRUE(form);
  AddSpins(FrameOf(form), {4});
  // While the stop question waits, a nested event loop lets the close's queued
  // stop and another "Stop Play" run.
  FBoxes.OnQuestion = [&] {
    bool canClose = true;
    FHost.Form->FormCloseQuery(canClose);
    Pump();
    FHost.StopPlay();
  };
  FHost.StopPlay();
  // The unsaved-spins question waits too: stops and closes meanwhile do nothing.
  FBoxes.OnQuestion = [&] {
    bool canClose = true;
    if (FHost.Form) FHost.Form->FormCloseQuery(canClose);
    FHost.StopPlay();
    Pump();
  };
  Pump();
  EXPECT_FALSE(FHost.Form);
  EXPECT_EQ(FHost.Released, 1);
  EXPECT_EQ(FBoxes.Count(untStrings::rsConfirmation), 1);
  EXPECT_EQ(FBoxes.Count(untStrings::rsSaveSpinsTitle), 1);
}

// --- Pictures of the window in its states, when asked for.

TEST_F(TableFinderTest, Screenshots) {
  const QString dir = QString::fromLocal8Bit(qgetenv("ROVANTA_SCREENSHOT_DIR"));
  if (dir.isEmpty()) GTEST_SKIP() << "ROVANTA_SCREENSHOT_DIR not set";
  const auto shoot = [&](QWidget *Form, const char *Name) {
    Pump();
    Form->grab().save(dir + QLatin1Char('/') + QLatin1String(Name));
  };
  {
    TfrmTableFinder form(&FHost);
    form.resize(420, 520);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    shoot(&form, "play_waiting.png");
  }
  TPlaySettings settings = Easy();
  settings.ForecastTablesCnt = 8;
  settings.ForecastCellsCnt = 40;
  TVisualSettings visual;
  TfrmTableFinder *form = FHost.StartPlay(settings, visual, QSize(420, 560));
  ASSERT_TRUE(form);
  AddSpins(FrameOf(form), {7, 0, 32});
  shoot(form, "play_forecast_horizontal.png");
  delete FHost.Form.data();

  visual.HPDirection = 3;
  form = FHost.StartPlay(settings, visual, QSize(420, 720));
  ASSERT_TRUE(form);
  AddSpins(FrameOf(form), {7, 0, 32});
  shoot(form, "play_forecast_wheel.png");
  delete FHost.Form.data();

  settings.HistSpinsVirtual = 150;
  settings.ForecastTablesCnt = 1;
  settings.ForecastCellsCnt = 1;
  form = FHost.StartPlay(settings, TVisualSettings{}, QSize(420, 520));
  ASSERT_TRUE(form);
  PlayToTheEnd(FrameOf(form));
  shoot(form, "play_over.png");
}
