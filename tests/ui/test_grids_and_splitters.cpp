// Every grid and every splitter of the program, each where the user meets it: the
// main window's pages, the simulator and the play window, with the Progression
// plug-in's frames in the main window and the simulator.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ForecastGrid.h"
#include "GridFill.h"
#include "MessageDialog.h"
#include "PlayMessageBox.h"
#include "SplitterDrag.h"
#include "UiTestSupport.h"
#include "WindowControls.h"
#include "frameTableFinder.h"
#include "frmMain.h"
#include "frmSimulator.h"
#include "frmTableFinder.h"

namespace {

// Brings every page that holds Control to the front.
void ShowPagesOf(QWidget *Control) {
  for (QWidget *w = Control; w && w->parentWidget(); w = w->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (!stack) continue;
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
      tabs->setCurrentWidget(w);
    else
      stack->setCurrentWidget(w);
  }
}

// The current cell as (row, column).
std::pair<int, int> CurrentCell(const QAbstractItemView *Grid) {
  return {Grid->currentIndex().row(), Grid->currentIndex().column()};
}

bool HasFocusWithin(const QWidget *Grid) {
  const QWidget *focus = QApplication::focusWidget();
  return focus && (focus == Grid || Grid->isAncestorOf(focus));
}

}  // namespace

// Tab and Shift+Tab take the focus from a grid on to the controls beside it, as
// from every other control, instead of walking the grid cell by cell; an arrow key
// moves the current cell and the focus stays. Every table and tree view of these
// windows is in the table, so that a grid added later is not missed.
// The three windows as the program makes them, the plug-in chosen on "Test Settings",
// the play window with a forecast and the history picker beside it.
class ProgramWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(PROGRESSION_PLUGIN_PATH), folder.BetSystems() + "Progression.rbs"));
    main = std::make_unique<TfrmMain>();
    main->CreateProjFile();
    sim = std::make_unique<TfrmSimulator>(*main);
    main->SetSimulatorForm(sim.get());
    TTestSettings ts = main->GetTestSettings();
    ts.BetSystem = QStringLiteral("Progression");
    main->SetTestSettings(ts);
    ASSERT_NE(main->BetSystem(), nullptr);
    sim->setWindowState(Qt::WindowNoState);
    sim->resize(1000, 700);
    sim->show();
    sim->UpdateView();  // the plug-in's run-time frame, as "Start Test" draws it
    play = std::make_unique<TfrmTableFinder>(main.get());
    play->SetVisualSettings(main->GetVisualSettings());
    // The history picker beside the forecast, as play shows it once a forecast is found.
    Control<TframeTableFinder>(play, "frameTableFinder1")->ShowHPpanel();
    auto *forecast = Control<TForecastGrid>(play, "sgForecast");
    FillForecastGrid(*forecast->GridModel(), ForecastRows(6, 4), 28, 13);
    forecast->Refresh();
  }

  void TearDown() override {
    play.reset();
    // The bet system goes before the panels that hold its frames.
    if (main) {
      main->FreeBetSystem();
      main->SetSimulatorForm(nullptr);
    }
    sim.reset();
    main.reset();
    EXPECT_TRUE(messages.empty());
  }

  std::vector<QWidget *> Windows() const { return {main.get(), sim.get(), play.get()}; }

  TTestProgramFolder folder;
  std::vector<TMessageRequest> messages;
  TMessageSinkOverride sink{[this](const TMessageRequest &m) { messages.push_back(m); }};
  TPlayBoxSinkOverride boxes{[](const TPlayBoxRequest &) { return false; }};
  std::unique_ptr<TfrmMain> main;
  std::unique_ptr<TfrmSimulator> sim;
  std::unique_ptr<TfrmTableFinder> play;
};

TEST_F(ProgramWindows, TabLeavesEveryGridAndTheArrowsMoveWithinIt) {
  struct Case {
    const char *Name;
    QWidget *Window;
    const char *Within;  // a control around the grid, where the name recurs
    const char *Grid;
  };
  const Case cases[] = {
      {"main window, forecast grid sample", main.get(), nullptr, "sgForecast"},
      {"main window, bet system's steps", main.get(), "pnlBetSystemPars", "grdSteps"},
      {"simulator, results", sim.get(), nullptr, "grdRes"},
      {"simulator, forecast parameters", sim.get(), nullptr, "trwFrcPars"},
      {"simulator, bet system's steps", sim.get(), "pnlBetSystemPars", "grdSteps"},
      {"play window, forecast grid", play.get(), nullptr, "sgForecast"},
  };
  struct Key {
    const char *Name;
    Qt::Key Code;
    Qt::KeyboardModifiers Modifiers;
    bool Leaves;
  };
  const Key keys[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, true},
      {"Down", Qt::Key_Down, Qt::NoModifier, false},
  };

  std::vector<const QAbstractItemView *> tested;
  for (const Case &c : cases) {
    const QObject *within = c.Within ? Control<QObject>(c.Window, c.Within) : c.Window;
    auto *grid = Control<QAbstractItemView>(within, c.Grid);
    tested.push_back(grid);
    ShowPagesOf(grid);
    c.Window->show();
    QApplication::setActiveWindow(c.Window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.Window)) << c.Name;
    ASSERT_TRUE(grid->isVisible()) << c.Name;
    // A cell with cells before and after it.
    ASSERT_GE(grid->model()->rowCount(), 3) << c.Name;
    const std::pair<int, int> start{1, 0};
    for (const Key &k : keys) {
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(start.first, start.second));
      ASSERT_TRUE(HasFocusWithin(grid)) << c.Name;
      QTest::keyClick(QApplication::focusWidget(), k.Code, k.Modifiers);
      const QWidget *focus = QApplication::focusWidget();
      if (k.Leaves) {
        EXPECT_FALSE(HasFocusWithin(grid)) << c.Name << ", " << k.Name << ": the focus stays";
        EXPECT_NE(focus, nullptr) << c.Name << ", " << k.Name;
        EXPECT_EQ(CurrentCell(grid), start) << c.Name << ", " << k.Name << ": the current cell moved";
      } else {
        EXPECT_TRUE(HasFocusWithin(grid)) << c.Name << ", " << k.Name << ": the focus went to "
                                          << qPrintable(focus ? focus->objectName() : QStringLiteral("none"));
        EXPECT_NE(CurrentCell(grid), start) << c.Name << ", " << k.Name << ": the current cell stayed";
      }
    }
  }
  for (QWidget *window : Windows()) {
    QList<QAbstractItemView *> views;
    for (QAbstractItemView *v : window->findChildren<QAbstractItemView *>())
      if (qobject_cast<QTableView *>(v) || qobject_cast<QTreeView *>(v)) views.push_back(v);
    for (const QAbstractItemView *v : views)
      EXPECT_NE(std::find(tested.begin(), tested.end(), v), tested.end())
          << qPrintable(window->objectName())
          << " has a grid not in the table: " << qPrintable(v->objectName());
  }
}

// A splitter stops where a pane reaches its least size instead of folding the pane
// away: a folded pane leaves its controls out of reach behind a bare handle. Every
// border of every splitter is dragged with the mouse to both ends. The windows'
// least sizes, which the panes' least sizes add up to, still fit the sizes the
// windows open at.
TEST_F(ProgramWindows, NoSplitterFoldsAPaneAway) {
  int borders = 0;
  for (QWidget *window : Windows()) {
    window->show();
    for (QSplitter *s : window->findChildren<QSplitter *>()) {
      ShowPagesOf(s);
      s->window()->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(s->window()));
      const QString name = s->window()->objectName() + ": " +
                           (s->objectName().isEmpty() ? QStringLiteral("the splitter") : s->objectName()) +
                           " inside " + s->parentWidget()->objectName();
      for (int border = 1; border < s->count(); ++border) {
        ++borders;
        for (const int by : {-3000, 3000}) {
          DragSplitterHandle(*s, border, s->orientation() == Qt::Horizontal ? QPoint(by, 0) : QPoint(0, by));
          for (int i = 0; i < s->count(); ++i) {
            if (s->widget(i)->isHidden()) continue;
            EXPECT_GT(s->sizes().at(i), 0) << qPrintable(name) << ": border " << border << " dragged by "
                                           << by << " folds pane " << i << " away";
          }
        }
      }
    }
  }
  EXPECT_GE(borders, 10);
  struct Normal {
    QWidget *Window;
    QSize Size;
  };
  for (const Normal &n : {Normal{main.get(), QSize(521, 521)}, Normal{sim.get(), QSize(784, 662)}}) {
    const QSize least = n.Window->minimumSizeHint().expandedTo(n.Window->minimumSize());
    EXPECT_LE(least.width(), n.Size.width()) << qPrintable(n.Window->objectName());
    EXPECT_LE(least.height(), n.Size.height()) << qPrintable(n.Window->objectName());
  }
}
