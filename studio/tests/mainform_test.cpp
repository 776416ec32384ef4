// The main window with a settings folder of its own: first and later starts,
// the window menu's page lists, the close query, the local server at close,
// the ping of another program, what it keeps in the settings files, and the
// application events.
#include "studio/mainform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/sysexception.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "studio/appevents.h"
#include "studio/eventlogviewer.h"
#include "studio/instance.h"
#include "studio/startup.h"
#include "uikit/mac/imagelist.h"
#include "uikit/statusbar.h"

namespace qx {
namespace {

// Runs the studio's main window through whole sessions and checks what it shows, logs and stores.
// Start builds the window with hooks that mostly count their calls, shows it and lets pending
// events run; Stop closes and destroys it. A second Start in the same test reads the settings
// files the first session left behind, which is how the tests on layout, toolbars and tool windows
// work. The application version, ShuttingDown, ErrorLoggerForm and the message recorder live
// outside the fixture, so SetUp and TearDown reset those that would leak into the next test.
class MainFormTest : public testing::Test {
protected:
  void SetUp() override {
    savedVersion = QCoreApplication::applicationVersion();
    // A fixed version makes the stored one predictable: the toolbar test expects "6.0" in the main
    // settings file.
    QCoreApplication::setApplicationVersion("6.0.0.0");
    test::Recorder().Calls.clear();
  }
  void TearDown() override {
    // The window goes first, so whatever it does while being destroyed still sees the test's
    // version.
    form.reset();
    QCoreApplication::setApplicationVersion(savedVersion);
    // An accepted close sets this global to true.
    ShuttingDown = false;
  }
  // Builds the window the way the start-up does and shows it.
  TMainForm& Start(TMainFormProject project = {}) {
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [this] { ++firstAid; };
    hooks.ShowStartPage = [this] { ++startPage; };
    hooks.UpdateExplorerActions = [this] { ++explorerUpdates; };
    // Read from the fixture at the time of the call, so a test can set the flag before or after
    // Start.
    hooks.ServerStartedHere = [this] { return serverStartedHere; };
    hooks.StopServerQuietly = [this] { ++serverStops; };
    // The new window is constructed before the assignment destroys an old one, and that
    // destruction does not call close(). A test that wants the earlier session's settings must
    // therefore call Stop first.
    form = std::make_unique<TMainForm>(nullptr, std::move(project), std::move(hooks));
    // Must be read before show(): on a first start FirstRun() is true here and already false once
    // the window is up.
    firstRunAtCreation = form->FirstRun();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    return *form;
  }
  void Stop() {
    // Goes through the close query like a user's close. The window is destroyed afterwards even if
    // the query refuses.
    if (form) form->close();
    form.reset();
  }
  std::string MainIni(const std::string& section, const std::string& key) {
    return TIniFile(GetMainIniPath()).ReadString(section, key, "<none>");
  }

  // Declared before form, so it is destroyed after it and the settings folder outlasts the window.
  test::TempUser user;
  QString savedVersion;
  std::unique_ptr<TMainForm> form;
  bool firstRunAtCreation = false;
  int firstAid = 0, startPage = 0, explorerUpdates = 0, serverStops = 0;
  bool serverStartedHere = false;
};

TEST_F(MainFormTest, FirstStartFillsTheWorkAreaAndCountsFirstAid) {
  TMainForm& main = Start();
  EXPECT_TRUE(firstRunAtCreation);
  EXPECT_FALSE(main.FirstRun());
  // The offscreen platform's pretend frame moves and sizes it by a pixel or two.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((main.geometry().topLeft() - area.topLeft()).manhattanLength(), 4) << main.geometry().x();
  EXPECT_LE(std::abs(main.width() - area.width()) + std::abs(main.height() - area.height()), 8) << main.width();
  EXPECT_EQ(main.ExplorerWidth(), 210);
  EXPECT_TRUE(main.ExplorerVisible());
  EXPECT_EQ(firstAid, 1);
  EXPECT_EQ(startPage, 0);
  EXPECT_EQ(MainIni("OnlyOnce", "FirstAid"), "1");
  EXPECT_EQ(main.windowTitle(), "Quillon Application Studio");
}

TEST_F(MainFormTest, ThirdStartRunsTheNewsCheck) {
  for (int run = 1; run <= 3; ++run) {
    Start();
    Stop();
  }
  // Starts 1 and 2 show the first aid, start 3 shows the start page instead, and the stored
  // counter goes on to 3.
  EXPECT_EQ(firstAid, 2);
  EXPECT_EQ(startPage, 1);
  EXPECT_EQ(MainIni("OnlyOnce", "FirstAid"), "3");
}

TEST_F(MainFormTest, LayoutAndExplorerKeptAcrossRuns) {
  TMainForm& main = Start();
  main.SetExplorerWidth(260);
  main.setGeometry(40, 50, 700, 500);
  QCoreApplication::processEvents();
  Stop();
  EXPECT_EQ(MainIni("Main", "Expwidth"), "260");
  TMainForm& again = Start();
  // Start() has just overwritten this with the second window's answer.
  EXPECT_FALSE(firstRunAtCreation);
  EXPECT_FALSE(again.PositionsMissing());
  EXPECT_EQ(again.ExplorerWidth(), 260);
  EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(MainFormTest, SixPagesListTheSixthNewestUnderOther) {
  TMainForm& main = Start();
  std::vector<QMdiSubWindow*> pages;
  for (int i = 1; i <= 6; ++i) {
    auto* page = new QWidget;
    page->setWindowTitle(QString("Page%1").arg(i));
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(page);
    sub->show();
    pages.push_back(sub);
    main.PostPageOpened(sub, page->windowTitle());
  }
  // The messages are posted: nothing happens before the event loop runs.
  EXPECT_EQ(main.PagesLists().Count(), 0);
  QCoreApplication::processEvents();
  // The recent list holds five pages, newest first: Page6, 5, 4, 3, 2. Page1, the oldest, moves to
  // the other list and gets the first entry in its menu.
  ASSERT_EQ(main.PagesLists().Recent().size(), 5u);
  ASSERT_EQ(main.PagesLists().Other().size(), 1u);
  EXPECT_EQ(main.PagesLists().Recent().front().Caption, "Page6");
  EXPECT_EQ(main.PagesLists().Other().front().Caption, "Page1");
  ASSERT_EQ(main.OtherPagesMenu()->actions().size(), 1);
  EXPECT_EQ(main.OtherPagesMenu()->actions()[0]->text(), "Page1");
  EXPECT_TRUE(main.Action("actWindowsOtherOpenedPages1")->isVisible());

  // Closing a recent page brings the first "Other..." entry back.
  QMdiSubWindow* third = pages[2];
  // The message is handled only after the subwindow has been deleted. By then the pointer can
  // still identify the entry but must not be dereferenced.
  main.PostPageClosed(third, "Page3");
  delete third;
  QCoreApplication::processEvents();
  EXPECT_TRUE(main.PagesLists().Other().empty());
  ASSERT_EQ(main.PagesLists().Recent().size(), 5u);
  // Without Page3 the list is Page6, 5, 4, 2, and Page1 fills the free fifth place.
  EXPECT_EQ(main.PagesLists().Recent().back().Caption, "Page1");
  EXPECT_FALSE(main.Action("actWindowsOtherOpenedPages1")->isVisible());

  // A new name reaches the entry as the file's base name.
  main.PostPageNameChanged(pages[5], "Renamed.qxpa");
  QCoreApplication::processEvents();
  EXPECT_EQ(main.PagesLists().Recent().front().Caption, "Renamed");
}

TEST_F(MainFormTest, CancelledSaveQuestionKeepsTheWindow) {
  bool open = true;
  int questions = 0;
  TMainFormProject project;
  // Captured by reference, so the later change to open reaches the window's copy of the project as
  // well.
  project.IsOpen = [&] { return open; };
  project.Close = [&] {
    ++questions;
    return false;
  };
  TMainForm& main = Start(project);
  // Close returning false stands for a cancelled question. It vetoes the window's close, and
  // ShuttingDown must stay false because the session goes on.
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(explorerUpdates, 1);
  EXPECT_FALSE(ShuttingDown);
  // Answered this time: the window closes.
  main.Project().Close = [&] {
    open = false;
    return true;
  };
  EXPECT_TRUE(main.close());
  EXPECT_TRUE(ShuttingDown);
}

TEST_F(MainFormTest, ServerStoppedOnlyWhenStartedHere) {
  for (const bool startedHere : {false, true}) {
    serverStartedHere = startedHere;
    // Both rounds share one fixture, so the counter is reset for each.
    serverStops = 0;
    Start();
    Stop();
    EXPECT_EQ(serverStops, startedHere ? 1 : 0) << startedHere;
  }
}

TEST_F(MainFormTest, ToolWindowStatesSavedOnClose) {
  TMainForm& main = Start();
  main.ToggleEventLog();
  ASSERT_TRUE(ErrorLoggerForm && ErrorLoggerForm->isVisible());
  Stop();
  // Opened after Stop, because the states are written when the window closes.
  const TIniFile positions(GetPositionsIniPath());
  EXPECT_TRUE(positions.ReadBool("Logger", "Visible", false));
  EXPECT_TRUE(positions.ValueExists("Logger", "Docked"));
  // The default is the opposite of the expected value here, as in the other Visible checks, so a
  // key that was never written fails the test.
  EXPECT_FALSE(positions.ReadBool("Console", "Visible", true));
  // No Property Editor exists: only "Visible" is written.
  EXPECT_FALSE(positions.ReadBool("ObjInspector", "Visible", true));
  EXPECT_FALSE(positions.ValueExists("ObjInspector", "Docked"));
  // The next start brings the event log back.
  Start();
  EXPECT_TRUE(ErrorLoggerForm && ErrorLoggerForm->isVisible());
}

TEST_F(MainFormTest, PingRaisesTheWindowUnlessItIsTheStudiosOwn) {
  QTemporaryDir runtime;
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  // A runtime folder of its own keeps the socket apart from that of a studio already running for
  // this user. It has to be set before Listen.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  // A runtime folder is meant to be accessible to its owner only.
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  {
    TMainForm& main = Start();
    // alive and second are destroyed at the end of this block, while the variable still names the
    // temporary folder.
    TStudioAlive alive;
    int raised = 0;
    alive.OnRaise = [&] {
      ++raised;
      main.BringToFront();
    };
    ASSERT_TRUE(alive.Listen());
    EXPECT_TRUE(QFile::exists(UserSocketName(kAliveName)));
    // A second studio does not take the name.
    TStudioAlive second;
    EXPECT_FALSE(second.Listen());

    main.showMinimized();
    QCoreApplication::processEvents();
    // The ping carries a process id. With the studio's own id it is delivered, hence the true
    // result, but must not raise the window.
    ASSERT_TRUE(TStudioAlive::Ping(QCoreApplication::applicationPid()));
    // There is no event to wait for when nothing should happen, so the ping gets a fixed time to
    // arrive.
    QTest::qWait(200);
    EXPECT_EQ(raised, 0);
    // Any id other than this process's own counts as another program.
    ASSERT_TRUE(TStudioAlive::Ping(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
    EXPECT_FALSE(main.isMinimized());
  }
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST_F(MainFormTest, ToolbarLayoutOfAnotherVersionIsNotApplied) {
  // A layout in which the "Simplified" bar (hidden by design) is shown, written by version 5.2.
  {
    TMainForm& main = Start();
    main.FindBar("Simplified")->show();
    main.SaveToolbarLayout();
    // Written after the layout was saved, so the files now hold a visible "Simplified" bar under a
    // version that is not the running one.
    TIniFile(GetMainIniPath()).WriteString("Main", "IniVers", "5.2");
    Stop();
  }
  TMainForm& main = Start();
  EXPECT_TRUE(main.FindBar("Simplified")->isHidden());
  // The start that skipped the layout also stored its own version, cut to the first two parts of
  // 6.0.0.0.
  EXPECT_EQ(MainIni("Main", "IniVers"), "6.0");
  const TIniFile bars(GetBarsIniPath());
  // Every bar must be marked as not changed by the user. The "?" default makes a missing entry
  // fail as well.
  for (int n = 0; n < static_cast<int>(main.Bars().size()); ++n)
    EXPECT_EQ(bars.ReadString("MainForm.dxMainBarManager.Bar" + std::to_string(n), "UserDefined", "?"), "0");
  // The same version's layout is applied.
  main.FindBar("Simplified")->show();
  // SaveToolbarLayout is not called this time: closing has to store the layout by itself, now
  // under the matching version.
  Stop();
  EXPECT_FALSE(Start().FindBar("Simplified")->isHidden());
}

TEST_F(MainFormTest, CaptionFollowsTheProject) {
  TMainFormProject project;
  project.IsOpen = [] { return true; };
  project.ReadOnly = [] { return true; };
  project.Id = [] { return std::string(); };
  TMainForm& main = Start(project);
  main.UpdateCaption("Z:\\work\\shop\\shop.qxpr");
  // The name in brackets is the file name without folder and extension; Id returns an empty string
  // here.
  EXPECT_EQ(main.windowTitle(), "Quillon Application Studio - [shop] (Read-only)");
  // An empty path gives the plain title even though IsOpen still returns true.
  main.UpdateCaption("");
  EXPECT_EQ(main.windowTitle(), "Quillon Application Studio");
}

// --- application events ---

TEST_F(MainFormTest, SystemExceptionLoggedDetailsLastToFirst) {
  TMainForm& main = Start();
  EQXSysException e("Could not load page", 3);
  e.Lines() = {"first", "  ", "Could not load page", "second", "third"};
  // The result tells whether a message box was shown. Here the error is only logged.
  EXPECT_FALSE(main.SystemEventsException(e));
  const TVantorEventHandler& log = main.SystemEventLog();
  // Of the five detail lines, the blank one and the one repeating the message are dropped. Three
  // remain, plus the message itself. Details are indented and have level -1, the message keeps the
  // exception's level 3.
  ASSERT_EQ(log.Count(), 4);
  const std::pair<std::string, int> expected[] = {
      {"    third", -1}, {"    second", -1}, {"    first", -1}, {"Could not load page", 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(log.GetItem(i)->Text(), expected[i].first);
    EXPECT_EQ(log.GetItem(i)->Level(), expected[i].second);
  }
}

TEST_F(MainFormTest, ErrorOutsideADialogOnlyLoggedUntilTheLogOpens) {
  TMainForm& main = Start();
  EXPECT_FALSE(main.CheckEventLogShown());
  EXPECT_FALSE(main.SystemEventsException(std::runtime_error("disk full")));
  EXPECT_TRUE(test::Recorder().Calls.empty());
  // An exception that carries no level of its own is logged with level 3.
  EXPECT_EQ(main.SystemEventLog().GetItem(0)->Level(), 3);
  EXPECT_TRUE(main.ErrorsUnseen());
  EXPECT_TRUE(main.CheckEventLogShown());
  // "*" is never written.
  main.SystemEventsException(std::runtime_error("*"));
  EXPECT_EQ(main.SystemEventLog().Count(), 1);
  main.ToggleEventLog();
  // Opening the log counts as seeing the errors, so both flags fall back to false.
  EXPECT_FALSE(main.CheckEventLogShown());
  EXPECT_FALSE(main.ErrorsUnseen());
  ASSERT_TRUE(ErrorLoggerForm);
  // The log window also lists the error that was logged before it was opened.
  EXPECT_EQ(ErrorLoggerForm->ErrorEventHandler().Count(), 1);
}

TEST_F(MainFormTest, ErrorInsideAModalDialogAlsoBoxed) {
  TMainForm& main = Start();
  QDialog dialog(&main);
  dialog.setModal(true);
  // show() and not exec(): the dialog becomes the active modal widget, yet the test goes on
  // running.
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  EXPECT_TRUE(main.SystemEventsException(std::runtime_error("bad value")));
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, "bad value");
  EXPECT_EQ(test::Recorder().Calls[0].caption, "Quillon Application Studio");
  EXPECT_EQ(main.SystemEventLog().Count(), 1);
}

TEST_F(MainFormTest, ModelAndDesignerMessagesShownNotLogged) {
  TMainForm& main = Start();
  // These two types are boxed even with no dialog open, and they leave no log entry.
  EXPECT_TRUE(main.SystemEventsException(EOMErrorMessage("Name is taken")));
  EXPECT_TRUE(main.SystemEventsException(EQXDesignerErrorMessage("Cannot drop here")));
  EXPECT_EQ(main.SystemEventLog().Count(), 0);
  ASSERT_EQ(test::Recorder().Calls.size(), 2u);
  EXPECT_EQ(test::Recorder().Calls[1].message, "Cannot drop here");
}

TEST_F(MainFormTest, ShiftInsertPastesThoughACommandHasTheShortcut) {
  TMainForm& main = Start();
  TApplicationKeyFilter filter;
  int helpKeys = 0;
  filter.OnHelpKey = [&] { ++helpKeys; };
  qApp->installEventFilter(&filter);
  int triggered = 0;
  auto* paste = new QAction("Paste element", &main);
  paste->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  // With this context the action would normally take Shift+Insert before the line edit sees it.
  // The filter has to let the key through to the edit's own paste.
  paste->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(paste, &QAction::triggered, [&] { ++triggered; });
  main.addAction(paste);
  auto* help = new QAction("Help", &main);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(help, &QAction::triggered, [&] { ++triggered; });
  main.addAction(help);

  auto* edit = new QLineEdit(main.ExplorerPanel());
  edit->show();
  // Shortcuts and key presses depend on the active window and on the focus, so both are set before
  // the first key click.
  main.activateWindow();
  edit->setFocus();
  QApplication::clipboard()->setText("pasted");
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit->text(), "pasted");
  EXPECT_EQ(triggered, 0);
  QTest::keyClick(edit, Qt::Key_F1);
  // The filter takes F1 for its own handler, so the Help action with the same shortcut is not
  // triggered.
  EXPECT_EQ(helpKeys, 1);
  EXPECT_EQ(triggered, 0);
  // With Alt, F1 is left alone.
  QTest::keyClick(edit, Qt::Key_F1, Qt::AltModifier);
  EXPECT_EQ(helpKeys, 1);
  // Taken off the application before the filter and the counters its handler writes to go out of
  // scope.
  qApp->removeEventFilter(&filter);
}

// --- preview failures ---

struct PreviewCase {
  const char* name;
  // The error file's text; none when the preview raises the transformation error.
  const char* errorFile;
  // True when GeneratePreview is expected to pass the exception on to its caller.
  bool raisedAgain;
  // Expected entries as text and level, with log item 0 first.
  std::vector<std::pair<std::string, int>> log;
  bool logWindowOpens;
  // Makes the test framework print a failing case by its name.
  friend std::ostream& operator<<(std::ostream& os, const PreviewCase& c) { return os << c.name; }
};

// Adds the table row to the fixture, so each case runs with a window and settings of its own.
class Preview : public MainFormTest, public testing::WithParamInterface<PreviewCase> {};

TEST_P(Preview, Reports) {
  const PreviewCase& c = GetParam();
  QTemporaryDir temp;
  // The same file as temp.path() + "/xslerr.txt" further down, in the path form the studio uses.
  const std::string errorPath = FromNativePath(FromQString(temp.path())) + "\\xslerr.txt";
  TMainFormProject project;
  project.IsOpen = [] { return true; };
  project.PreviewPage = [&](bool, std::string& output, std::string& errorFile) {
    // Set before the failure, so the empty output expected below shows that GeneratePreview clears
    // a half-made result as well as the old value.
    output = "Z:\\tmp\\half-made.html";
    // The code 31 shows up in the log as "Code: 0x1F", and the two lines of the message become two
    // detail entries.
    if (!c.errorFile) throw EOMXSLError("home.qxpa", "Unexpected token\nline 3: near '(('", 31, "xslcode", "Broken");
    // A reference parameter, so the caller knows the path even though the function ends with an
    // exception.
    errorFile = errorPath;
    QFile f(temp.path() + "/xslerr.txt");
    f.open(QIODevice::WriteOnly);
    f.write(c.errorFile);
    f.close();
    throw std::runtime_error("processor failed");
  };
  TMainForm& main = Start(project);
  std::string output = "old";
  if (c.raisedAgain) {
    EXPECT_THROW(main.GeneratePreview(true, output), std::runtime_error);
  } else {
    EXPECT_NO_THROW(main.GeneratePreview(true, output));
  }
  EXPECT_EQ(output, "");
  std::vector<std::pair<std::string, int>> log;
  for (int i = 0; i < main.SystemEventLog().Count(); ++i)
    log.emplace_back(main.SystemEventLog().GetItem(i)->Text(), main.SystemEventLog().GetItem(i)->Level());
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(ErrorLoggerForm && ErrorLoggerForm->isVisible(), c.logWindowOpens);
  // The error file is gone in every case.
  EXPECT_FALSE(QFile::exists(temp.path() + "/xslerr.txt"));
}

// Details are listed last to first, above their headline. In the second row the first line that is
// not blank becomes the headline with level 4, the others are trimmed and indented, and the log
// window opens. In the third row the file has nothing but blank lines, so there is nothing to log
// and the exception is passed on.
INSTANTIATE_TEST_SUITE_P(
    Table, Preview,
    testing::Values(PreviewCase{"TransformationError",
                                nullptr,
                                false,
                                {{"    line 3: near '(('", -1},
                                 {"    Unexpected token", -1},
                                 {"    Property: xslcode", -1},
                                 {"    Element: Broken", -1},
                                 {"    Code: 0x1F", -1},
                                 {"An error occurred while processing \"home.qxpa\" for preview.", 3}},
                                false},
                    PreviewCase{"ProcessorErrorFile",
                                "\n  Cannot compile stylesheet\n   at line 4\n\n\tat line 9\n",
                                false,
                                {{"    at line 9", -1}, {"    at line 4", -1}, {"Cannot compile stylesheet", 4}},
                                true},
                    PreviewCase{"ErrorFileOfBlankLines", "\n   \n\t\n", true, {}, false}));

TEST_F(MainFormTest, BusyGaugeAdvancesAndWraps) {
  TMainForm& main = Start();
  main.StartProgressGauge();
  EXPECT_TRUE(main.MainStatusBar()->Panels().GetItem(2)->Visible());
  EXPECT_EQ(main.GaugePosition(), 0);
  // The timer's handler is called directly, so no real time passes. Twenty ticks reach 100, which
  // is 5 a tick, and the 21st starts again at 0.
  for (int i = 0; i < 20; ++i) main.LoadTimerTimer();
  EXPECT_EQ(main.GaugePosition(), 100);
  main.LoadTimerTimer();
  EXPECT_EQ(main.GaugePosition(), 0);
  main.StopProgressGauge();
  EXPECT_FALSE(main.MainStatusBar()->Panels().GetItem(2)->Visible());
}

TEST_F(MainFormTest, HintGoesToPanelZero) {
  TMainForm& main = Start();
  // Hints use panel 0, apart from panel 2, which is shown while the gauge runs.
  main.SystemEventsHint("Project explorer");
  EXPECT_EQ(main.MainStatusBar()->Panels().GetItem(0)->Text(), "Project explorer");
}

}  // namespace
}  // namespace qx
