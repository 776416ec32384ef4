// The studio's main window wired as the program wires it (its services, its
// help hooks, the library as committed), on a copy of the sample project with
// a fresh user and no settings: the View checks follow their windows, the
// project keeps its grid flags, captions show their "&", the commands the
// window always shows, and what closing the window ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSysInfo>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "controller/explorer.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/gui/consoleform.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/server/localserver.h"
#include "deploy/tests/serverfixture.h"
#include "foundation/buildstate.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/peditform.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/aboutform.h"
#include "studio/actionsmain.h"
#include "studio/buildcommands.h"
#include "studio/eventlogviewer.h"
#include "studio/helpcommands.h"
#include "studio/libexplorer.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"
#include "studio/welcomeform.h"
#include "studio/xmldataviewer.h"
#include "uikit/controlsizer.h"
#include "uikit/toolwindow.h"

namespace qx {
namespace {

// The text Qt shows for an action's caption: a single "&" marks the mnemonic, "&&" is one "&".
QString Shown(const QString& text) {
  // Copies the text one character at a time and drops lone markers: "&Reopen" gives "Reopen",
  // "Align && Size" gives "Align & Size". Tests compare its result with plain titles and paths.
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The bound is checked before the next character is read, so an "&" at the very end of the
      // text counts as a lone marker and is dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        // Steps over the second "&" of the pair; otherwise the next round would take it for a new
        // marker and might pair it with a following "&", so "&&&&" would give three instead of
        // two.
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Each test gets its own user folder, sample copy and main window. SetUp() leaves the window open
// with no project, so a test that needs one calls OpenSample() itself. The helpers stay silent
// about what they change, so a test refreshes action states itself where it reads enabled flags.
class StudioWindowTest : public testing::Test {
protected:
  void SetUp() override {
    // Tests save into the project and overwrite its files, so they work on a copy in the user's
    // folder and the committed sample stays as it is.
    test::CopyTree(QString(QX_SOURCE_ROOT) + "/samples/shop", user.Native("work/shop"));
    // The path organizer and the build mode are set through free functions and outlive a single
    // test, so values left by an earlier test are replaced before the services are installed and
    // the window is made.
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    InstallStudioServices();
    Start();
    // Opening the sample starts the local server: on ports this test program holds alone.
    bases = test::FreePortBases();
    // The window is already up here, but it was given no project. The port bases have to be in the
    // settings before a test's first OpenSample(), since that is when the server looks for its
    // ports.
    WriteIniInteger("Ports", "Service", bases.service);
    WriteIniInteger("Ports", "Shutdown", bases.shutdown);
    WriteIniInteger("Ports", "Debug", bases.debug);
    WriteIniInteger("Ports", "Console", bases.console);
  }

  void TearDown() override {
    // The window goes first, while the services and the user's folder it works with still exist.
    // Only then are the notifications unlocked and the project and path organizer cleared.
    Stop();
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    // Reached once the directory watcher threads have ended or ten seconds have passed; a timeout
    // does not fail the test, as the result of the wait is discarded.
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
  }

  // The window as the program makes it: its help hooks and nothing else.
  void Start() {
    TMainFormHooks hooks;
    InstallProgramHelpHooks(hooks);
    // The default TMainFormProject brings no project, so the window opens empty. The hooks are
    // moved in and must not be used here afterwards.
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    // A fixed size gives the panels and the page area known room, which the tests on heights and
    // drag rectangles rely on.
    form->resize(1400, 900);
    form->show();
    // A fatal assertion in a helper returns from that helper only. Here it skips Settle(), and the
    // calling function goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Settle();
  }

  void Stop() {
    // Makes a second call harmless: TearDown() calls Stop() even when Start() did not get as far
    // as making a window.
    if (!form) return;
    // Closing comes before destroying, so the window goes through its regular close handling,
    // where the restart tests expect its layout to be kept; reset() alone would run just the
    // destructor.
    form->close();
    form.reset();
    Settle();
    // The next window starts afresh, as the next run of the program does.
    ShuttingDown = false;
  }

  // The user's folder and settings survive, the window does not. Every pointer to the old window
  // or to its tool windows must be fetched again after this call.
  void Restart() {
    Stop();
    Start();
  }

  // Gives queued events, layouts and short timers time to finish: five rounds of 20 ms, so at
  // least about 100 ms. State read right after a command may be stale without it.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(20);
    }
  }

  // The studio's own path form uses backslashes, so the file name is joined with one here,
  // whatever the platform's separator is.
  std::string ProjectFile() const { return user.Studio("work/shop") + "\\shop.qxpr"; }

  void OpenSample() {
    ASSERT_TRUE(form->ProjectCommands().OpenProject(ProjectFile()));
    Settle();
  }

  // Reads the action as it stands and refreshes nothing. The name must be one the window knows,
  // because the returned pointer is used unchecked.
  bool Checked(const char* name) { return form->Action(name)->isChecked(); }
  bool Enabled(const char* name) { return form->Action(name)->isEnabled(); }

  // Walks the whole explorer tree and compares object addresses, so it finds the node for this
  // very object rather than one with the same name. Gives null when the tree has no such node, and
  // callers assert on that where they depend on it.
  QTreeWidgetItem* ExplorerNodeOf(TOMNode* object) {
    for (QTreeWidgetItemIterator it(form->ExplorerTreeList()); *it; ++it)
      if (NodeObject(*it) == object) return *it;
    return nullptr;
  }

  // Declared first and therefore destroyed last: the user's folder must outlast the window, which
  // may still use it while it is destroyed.
  test::TempUser user;
  std::unique_ptr<TMainForm> form;
  // Kept after SetUp() so that a test can occupy one of these ports itself or point the server
  // back at them.
  TServerPorts bases;
};

// --- the View checks ---------------------------------------------------------------------------

TEST_F(StudioWindowTest, PropertyEditorCheckFollowsItsWindow) {
  // The pointer stays valid through the whole test, because hiding, floating and docking move the
  // same widget about and no restart takes place.
  QWidget* editor = form->MadeToolWindow("ObjInspector");
  ASSERT_TRUE(editor);
  // The first start docks it and shows it.
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));

  ASSERT_TRUE(form->ExecuteCommand("actShowPropertyEditor1"));
  Settle();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(Checked("actShowPropertyEditor1"));

  // F4 again: back in its docking panel.
  ASSERT_TRUE(form->ExecuteCommand("actShowPropertyEditor1"));
  Settle();
  EXPECT_TRUE(editor->isVisible());
  // Not being a window of its own means that it has a parent widget again, which tells docked from
  // floating.
  EXPECT_FALSE(editor->isWindow());
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));

  // Floated and docked again by its own part, it stays checked; F4 closes it floating
  // and brings it back floating.
  const TToolWindowMaker& maker = ToolWindowMakers().at("ObjInspector");
  // Docking goes through the maker registered for the tool window, not through a command, so the
  // check has to follow a change that the action did not cause.
  maker.SetDocked(editor, false);
  Settle();
  EXPECT_TRUE(editor->isWindow());
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));
  ASSERT_TRUE(form->ExecuteCommand("actShowPropertyEditor1"));
  Settle();
  EXPECT_FALSE(Checked("actShowPropertyEditor1"));
  ASSERT_TRUE(form->ExecuteCommand("actShowPropertyEditor1"));
  Settle();
  // Visible alone would also hold for a docked editor; isWindow() shows that the floating state
  // was remembered while the editor was hidden.
  EXPECT_TRUE(editor->isVisible() && editor->isWindow());
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));
  maker.SetDocked(editor, true);
  Settle();
  EXPECT_FALSE(editor->isWindow());
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));
  // Closes the widget directly, bypassing the command, so the action can learn of it only from the
  // window itself.
  editor->close();
  Settle();
  EXPECT_FALSE(Checked("actShowPropertyEditor1"));
}

// Each command is run twice, so the test holds whether the window starts shown or hidden: the
// first run must flip the check and the second must restore it.
TEST_F(StudioWindowTest, LibraryExplorerAndEventLogChecksFollowTheirWindows) {
  for (const char* command : {"actViewLibrary1", "actToolShowErrorLog1"}) {
    const bool before = Checked(command);
    ASSERT_TRUE(form->ExecuteCommand(command)) << command;
    Settle();
    EXPECT_NE(Checked(command), before) << command;
    ASSERT_TRUE(form->ExecuteCommand(command)) << command;
    Settle();
    EXPECT_EQ(Checked(command), before) << command;
  }
}

TEST_F(StudioWindowTest, TheMessagePanelTakesRoomOnlyWhileOneOfItsWindowsShows) {
  // At the first start without a project the event log and the console are docked there, hidden.
  EXPECT_FALSE(form->MsgPanel()->isVisible()) << "an empty message panel takes no room";
  // Taken while the panel is hidden, as the baseline for the comparison at the end. Measured after
  // the console command it would already be the reduced height.
  const int height = form->MdiArea()->height();
  ASSERT_TRUE(form->ExecuteCommand("actShowConsole"));
  Settle();
  ASSERT_TRUE(form->ConsoleWindow());
  EXPECT_TRUE(form->ConsoleWindow()->parentWidget() == form->MsgPanel()) << "the console docks there";
  EXPECT_TRUE(form->MsgPanel()->isVisible()) << "the console shows with its panel";
  // The panel takes its room from the page area. Just "less than" is asked, since the exact height
  // depends on the style and the console's size.
  EXPECT_LT(form->MdiArea()->height(), height);
}

// The check must agree with TipOfDayShowing() at three moments: before the window is opened, while
// it shows, and after it was closed without the command.
TEST_F(StudioWindowTest, TipOfTheDayCheckedOnlyWhileItsWindowShows) {
  // Checked in the command table, unchecked from the start: no tip window is open.
  EXPECT_FALSE(form->TipOfDayShowing());
  EXPECT_FALSE(Checked("actHelpTipOfDay"));
  ASSERT_TRUE(form->ExecuteCommand("actHelpTipOfDay"));
  Settle();
  EXPECT_TRUE(form->TipOfDayShowing());
  EXPECT_TRUE(Checked("actHelpTipOfDay"));
  // Closed by its own button or key: the next look at the View menu has no check.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().contains("Tip")) w->close();
  Settle();
  EXPECT_FALSE(form->TipOfDayShowing());
  EXPECT_FALSE(Checked("actHelpTipOfDay"));
}

TEST_F(StudioWindowTest, ConsoleCheckFollowsItsWindowDockedAndFloating) {
  EXPECT_FALSE(form->ConsoleShowing());
  EXPECT_FALSE(Checked("actShowConsole"));
  ASSERT_TRUE(form->ExecuteCommand("actShowConsole"));
  Settle();
  TConsoleForm* console = form->ConsoleWindow();
  ASSERT_TRUE(console);
  EXPECT_TRUE(Checked("actShowConsole"));
  // Flips whichever state the console starts in, and the second flip below brings it back, so both
  // transitions are covered without assuming where it began.
  console->SetDocked(!console->IsDocked());
  Settle();
  EXPECT_TRUE(form->ConsoleShowing());
  EXPECT_TRUE(Checked("actShowConsole"));
  console->SetDocked(!console->IsDocked());
  Settle();
  EXPECT_TRUE(Checked("actShowConsole"));
  // Closed from the console itself.
  console->close();
  Settle();
  EXPECT_FALSE(Checked("actShowConsole"));
}

// --- the project's grid flags ------------------------------------------------------------------

TEST_F(StudioWindowTest, GridFlagsMarkTheProjectAndSurviveSaveAndReopen) {
  OpenSample();
  // Enabled states are worked out on request, so they are refreshed before each read of the save
  // command in this test.
  form->UpdateActionStates();
  ASSERT_FALSE(form->Controller()->IsProjectModified());
  EXPECT_FALSE(Enabled("actFileSaveProject1"));
  // The sample's own flags are taken as the starting point, and later checks compare with their
  // opposites, so the test does not depend on how the sample was saved.
  const bool grid = Checked("actViewGrid1");
  const bool markers = Checked("actViewResolutionMarkers1");

  form->Action("actViewGrid1")->trigger();
  EXPECT_TRUE(form->Controller()->IsProjectModified());
  form->UpdateActionStates();
  EXPECT_TRUE(Enabled("actFileSaveProject1"));
  form->Action("actViewResolutionMarkers1")->trigger();
  EXPECT_EQ(Checked("actViewGrid1"), !grid);
  EXPECT_EQ(Checked("actViewResolutionMarkers1"), !markers);

  // Saving must clear the modified mark; the project is then closed in that clean state before the
  // window is replaced.
  ASSERT_TRUE(form->ExecuteCommand("actFileSaveProject1"));
  EXPECT_FALSE(form->Controller()->IsProjectModified());
  ASSERT_TRUE(form->ExecuteCommand("actFileCloseProject1"));
  ASSERT_FALSE(form->Controller()->Project());

  // A fresh window and the project opened again: the flags come from the project file.
  Restart();
  OpenSample();
  EXPECT_EQ(Checked("actViewGrid1"), !grid);
  EXPECT_EQ(Checked("actViewResolutionMarkers1"), !markers);
  // The check mark is only the display. This looks at the flag that the page design itself uses,
  // which must have been loaded too.
  EXPECT_EQ(form->PageDesign().ShowGrid, !grid);
  // Applying the flags while a project loads must not count as an edit, or each opened project
  // would at once ask to be saved.
  EXPECT_FALSE(form->Controller()->IsProjectModified());

  // Setting a flag back to what the project holds changes nothing.
  form->Action("actViewGrid1")->trigger();
  form->Action("actViewGrid1")->trigger();
  // Two triggers bring the grid back to its loaded value, yet the project counts as modified: the
  // mark set by the first change stays and is not worked out by comparing with the saved flag.
  EXPECT_TRUE(form->Controller()->IsProjectModified());
}

// --- captions ----------------------------------------------------------------------------------

TEST_F(StudioWindowTest, ToolbarListShowsEveryCaptionAsWritten) {
  // Qt hands the popup menu over to the caller, so the test owns it and frees it.
  std::unique_ptr<QMenu> list(form->createPopupMenu());
  ASSERT_TRUE(list);
  QStringList shown;
  for (QAction* entry : list->actions()) shown << Shown(entry->text());
  QStringList titles;
  for (QToolBar* bar : form->Bars()) titles << bar->windowTitle();
  // Compares the whole lists, so count and order must match as well as the wording.
  EXPECT_EQ(shown, titles);
  EXPECT_TRUE(shown.contains("Align & Size"));
  EXPECT_TRUE(shown.contains("Dock & Anchors"));
  // An entry hides and shows its bar.
  QToolBar* align = form->FindBar("AlignSize");
  // Entries carry the object name of their bar, which identifies them without depending on the
  // caption and its markers.
  for (QAction* entry : list->actions())
    if (entry->objectName() == "AlignSize") entry->trigger();
  // Asks for the explicit hidden flag instead of visibility, as isVisible() would also be false if
  // a parent were hidden.
  EXPECT_NE(align->isHidden(), false);
}

// A folder name holding "&" is the case to guard: put into a menu unescaped, "R&D shop" would be
// shown as "RD shop" with D as the mnemonic.
TEST_F(StudioWindowTest, ReopenListShowsAProjectFolderWithAnAmpersand) {
  test::CopyTree(user.Native("work/shop"), user.Native("work/R&D shop"));
  const std::string file = user.Studio("work/R&D shop") + "\\shop.qxpr";
  ASSERT_TRUE(form->ProjectCommands().OpenProject(file));
  // The Reopen menu is read after the project has been closed, so its entries are those a user
  // would see when picking it again.
  ASSERT_TRUE(form->ExecuteCommand("actFileCloseProject1"));
  QMenu* reopen = nullptr;
  for (QMenu* m : form->menuBar()->findChildren<QMenu*>())
    if (m->title() == "&Reopen") reopen = m;
  ASSERT_TRUE(reopen);
  QStringList entries;
  for (QAction* a : reopen->actions()) entries << Shown(a->text());
  // The project was opened by its studio path with backslashes, but the menu shows the display
  // form, so the expected text is converted first.
  EXPECT_TRUE(entries.contains(ToQString(ToDisplayPath(file)))) << entries.join("\n").toStdString();
}

// --- the commands the window always shows, hints, labels, F9 -----------------------------------

TEST_F(StudioWindowTest, TableRepeatIsShownInTheFormatBarsTableMenu) {
  QAction* repeat = form->Action("actRVTableRepeat");
  EXPECT_TRUE(repeat->isVisible());
  // The popup command is a separate action from the one above and stays hidden while the other
  // shows.
  EXPECT_FALSE(form->Action("actRVPopupTableRepeat")->isVisible());
  EXPECT_FALSE(form->Action("actPaletteInsertObject1")->isVisible());
  EXPECT_TRUE(form->Action("actPaletteInsertXslTemplate1")->isVisible());
  QMenu* table = nullptr;
  for (QAction* a : form->FindBar("Format")->actions())
    if (a->menu() && a->text() == "Table") table = a->menu();
  ASSERT_TRUE(table);
  // Looks for the same QAction object, so a second action that merely has the same caption would
  // not pass.
  EXPECT_TRUE(table->actions().contains(repeat));
}

TEST_F(StudioWindowTest, HintsAndFormatBarLabels) {
  EXPECT_EQ(form->Action("actAlignSpaceHorizontally")->toolTip(),
            "Increase/decrease horizontal spaces between elements");
  EXPECT_EQ(form->Action("actAlignSpaceVertically")->toolTip(), "Increase/decrease vertical spaces between elements");
  EXPECT_EQ(form->Action("actSizeShrinkContainer1")->toolTip(),
            "Shrinks selected container element according to contained child elements");
  // The format bar's combos name themselves in their tips and to screen readers.
  static const std::pair<const char*, const char*> kCombos[] = {{"FontName", "Font:"},
                                                                {"FontSize", "Size:"},
                                                                {"FontColor", "Color:"},
                                                                {"BackgroundColor", "Background color:"},
                                                                {"BorderColor", "Border color:"},
                                                                {"BorderWidth", "Border width:"}};
  QToolBar* format = form->FindBar("Format");
  for (const auto& [name, caption] : kCombos) {
    // Combos are found by object name; renaming one in the toolbar breaks this lookup, and the
    // assertion then names the missing one.
    auto* combo = format->findChild<QWidget*>(name);
    ASSERT_TRUE(combo) << name;
    EXPECT_EQ(combo->toolTip(), caption) << name;
    EXPECT_EQ(combo->accessibleName(), caption) << name;
  }
}

TEST_F(StudioWindowTest, F9ShowsElementBordersWhilePreviewDoesNotTakeIt) {
  OpenSample();
  form->UpdateActionStates();
  // A precondition for the first half: F9 can reach the borders command only while the preview
  // command is disabled.
  ASSERT_FALSE(Enabled("actPreviewInDefaultBrowser1"));
  const bool borders = Checked("actViewElementBorders1");
  // Qt delivers window shortcuts to the active window, so the form is activated before the key is
  // sent.
  form->activateWindow();
  QTest::keyClick(form.get(), Qt::Key_F9);
  Settle();
  EXPECT_EQ(Checked("actViewElementBorders1"), !borders);
  // Once the preview is there, F9 is its key alone.
  form->Action("actPreviewInDefaultBrowser1")->setEnabled(true);
  // Enabling the preview does not by itself move the key; this call shares out the secondary
  // shortcuts again according to which actions are enabled now.
  form->Commands().UpdateSecondaryShortcuts();
  EXPECT_FALSE(form->Action("actViewElementBorders1")->shortcuts().contains(QKeySequence(Qt::Key_F9)));
}

// Covers three situations: no project open, a page inside a site selected, and the site itself
// selected. Only the second enables the command.
TEST_F(StudioWindowTest, RestorePageVariantsNeedsAPageNode) {
  form->UpdateActionStates();
  EXPECT_FALSE(Enabled("actFileInsertAlternatePage1"));
  OpenSample();
  TEPage* site = form->Controller()->Project()->Sites().FindByName("Shop");
  ASSERT_TRUE(site);
  TOMNode* home = site->SubPages().Find("home");
  ASSERT_TRUE(home);
  QTreeWidgetItem* node = ExplorerNodeOf(home);
  ASSERT_TRUE(node);
  // The command depends on the explorer's current item, so selecting the node and then refreshing
  // the states is what changes the result.
  form->ExplorerTreeList()->setCurrentItem(node);
  form->UpdateActionStates();
  EXPECT_TRUE(Enabled("actFileInsertAlternatePage1"));
  // The site is a TEPage as well, so the type of the object alone cannot decide; the site's own
  // node must leave the command disabled.
  form->ExplorerTreeList()->setCurrentItem(ExplorerNodeOf(site));
  form->UpdateActionStates();
  EXPECT_FALSE(Enabled("actFileInsertAlternatePage1"));
}

// The first argument is where the search starts and the second is the node looked for; a null
// start means the whole tree.
TEST_F(StudioWindowTest, ExplorerContainsNodeSearchesDepthFirst) {
  OpenSample();
  TEPage* site = form->Controller()->Project()->Sites().FindByName("Shop");
  QTreeWidgetItem* siteNode = ExplorerNodeOf(site);
  QTreeWidgetItem* home = ExplorerNodeOf(site->SubPages().Find("home"));
  ASSERT_TRUE(siteNode && home);
  EXPECT_TRUE(form->ExplorerContainsNode(nullptr, home));
  EXPECT_TRUE(form->ExplorerContainsNode(siteNode, home));
  // The search goes downwards only, so a page's node does not contain the site above it.
  EXPECT_FALSE(form->ExplorerContainsNode(home, siteNode));
  // A null target is not found even when the whole tree is searched.
  EXPECT_FALSE(form->ExplorerContainsNode(nullptr, nullptr));
}

TEST_F(StudioWindowTest, HasHelpFileAsksTheFocusedNodesFile) {
  EXPECT_FALSE(form->HasHelpFile());
  OpenSample();
  QTreeWidgetItem* item = nullptr;
  // Compares the first column's text and runs to the end of the tree, so the last match would be
  // kept if there were several.
  for (QTreeWidgetItemIterator it(form->ExplorerTreeList()); *it; ++it)
    if ((*it)->text(0) == "catalog.xml") item = *it;
  ASSERT_TRUE(item);
  form->ExplorerTreeList()->setCurrentItem(item);
  // The sample's data file names no help document.
  EXPECT_FALSE(form->HasHelpFile());
  QFile file(user.Native("work/shop/Shop/catalog.xml"));
  // Truncating matters: without it the rest of a longer old file would follow the new text and
  // leave it malformed.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<help><helpfile helpbm=\"catalog\">*</helpfile></help>");
  file.close();
  // The selection is unchanged and no refresh was asked for, so the answer must come from the
  // file's present content and not from what was there when the item was selected.
  EXPECT_TRUE(form->HasHelpFile());
  form->ExplorerTreeList()->setCurrentItem(nullptr);
  EXPECT_FALSE(form->HasHelpFile());
}

TEST_F(StudioWindowTest, DockingPanelsTakeOnlyTheirToolWindows) {
  QWidget* editor = form->MadeToolWindow("ObjInspector");
  QWidget* library = form->MadeToolWindow("LibraryExplorer");
  // The log and the console are opened first because the cases below need existing windows; the
  // assertion after these lines stops the test if one is missing.
  ASSERT_TRUE(form->ExecuteCommand("actToolShowErrorLog1"));
  ASSERT_TRUE(form->ExecuteCommand("actShowConsole"));
  QWidget* log = ErrorLoggerForm;
  QWidget* console = form->ConsoleWindow();
  ASSERT_TRUE(editor && library && log && console);
  // One row per panel and window. The message panel refuses the console here even though the
  // console docks there by its command: this question is about drops, and the main window chooses
  // the console's panel itself.
  const struct {
    QWidget* site;
    QWidget* window;
    bool takes;
  } cases[] = {
      {form->MsgPanel(), log, true},
      {form->MsgPanel(), console, false},
      {form->MsgPanel(), editor, false},
      {form->PEditPanel_Right(), editor, true},
      {form->PEditPanel_Right(), library, true},
      {form->PEditPanel_Bottom(), library, true},
      {form->PEditPanel_Bottom(), log, false},
      {form->PEditPanel_Right(), console, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(form->DockSiteAccepts(c.site, c.window), c.takes)
        << c.site->objectName().toStdString() << " " << c.window->metaObject()->className();

  // Over the message panel the rectangle keeps its bottom and takes the window's own height.
  const QRect proposed(10, 300, 400, 90);
  const QRect overMessages = form->DockDragRect(form->MsgPanel(), log, proposed);
  // Only bottom and width are pinned to the proposed rectangle; the top may move, since the height
  // comes from the window.
  EXPECT_EQ(overMessages.bottom(), proposed.bottom());
  EXPECT_EQ(overMessages.width(), proposed.width());
  // Over the panel under the explorer a tall rectangle becomes the explorer's lower two thirds.
  const int e = form->ExplorerPanel()->height();
  const QRect tall = form->DockDragRect(form->PEditPanel_Bottom(), editor, QRect(0, 0, 200, e));
  // With an explorer 600 high, the proposed 600 becomes 400, and its bottom lies on the explorer's
  // last row, 599, in screen coordinates.
  EXPECT_EQ(tall.height(), e * 2 / 3);
  EXPECT_EQ(tall.bottom(), form->ExplorerPanel()->mapToGlobal(QPoint(0, e - 1)).y());
  const QRect low(0, 0, 200, e / 3);
  // A rectangle of a third of the explorer's height is under the two-thirds limit and comes back
  // unchanged.
  EXPECT_EQ(form->DockDragRect(form->PEditPanel_Bottom(), editor, low), low);
}

// --- publishing settings -------------------------------------------------------------------

TEST_F(StudioWindowTest, PublishingSettingsOfThePublishButtonSurviveASaveAndReopen) {
  OpenSample();
  TDepConfig* config = form->Controller()->Project()->GetActiveDepConfig();
  ASSERT_TRUE(config);
  const std::string target = user.Studio("published") + "\\";
  // The folder exists before the dialog is used, so publishing does not depend on anything
  // creating it.
  QDir().mkpath(user.Native("published"));
  bool shown = false;
  // The dialog call further down does not return until the dialog ends, so the timer is set
  // beforehand and fires inside the dialog's own event loop. The captured locals outlive that
  // call.
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TFormPublishing*>(w); d && d->isVisible()) {
        // Proves that the timer met a visible dialog; a true result from the dialog call alone
        // would not show that these fields were filled in.
        shown = true;
        d->Pages()->setCurrentIndex(TFormPublishing::pgLocal);
        // The path is typed in display form, as a user would, while the setting is expected back
        // in studio form with its closing backslash.
        d->LocalPublishDir->setText(ToQString(ToDisplayPath(target)));
        d->btnPublish->click();
      }
  });
  // The main window's Publish, without the run that follows it.
  ASSERT_TRUE(form->BuildCommands().Hooks().RunPublishingDialog(config, false));
  ASSERT_TRUE(shown);
  EXPECT_EQ(config->GetSubValue("local-publish-dir"), target);
  EXPECT_TRUE(form->Controller()->IsProjectModified());
  form->UpdateActionStates();
  ASSERT_TRUE(form->ExecuteCommand("actFileSaveProject1"));
  ASSERT_TRUE(form->ExecuteCommand("actFileCloseProject1"));
  OpenSample();
  // The earlier configuration belonged to the project that was closed, so it is fetched again from
  // the reopened one.
  TDepConfig* reopened = form->Controller()->Project()->GetActiveDepConfig();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetSubValue("local-publish-dir"), target);
  EXPECT_EQ(reopened->GetSubValue("publish-type"), "local");
}

// --- tool windows across a restart ------------------------------------------------------------

TEST_F(StudioWindowTest, ConsoleAndToolWindowsComeBackWhereTheyWereLeft) {
  ASSERT_TRUE(form->ExecuteCommand("actShowConsole"));
  TConsoleForm* console = form->ConsoleWindow();
  ASSERT_TRUE(console);
  console->SetDocked(false);
  console->setGeometry(300, 200, 500, 160);
  QWidget* editor = form->MadeToolWindow("ObjInspector");
  ASSERT_TRUE(editor);
  ToolWindowMakers().at("ObjInspector").SetDocked(editor, false);
  editor->setGeometry(120, 140, 330, 420);
  ASSERT_TRUE(form->ExecuteCommand("actToolShowErrorLog1"));
  // Lets the window system apply the moves before the geometries are read for the later
  // comparison.
  Settle();
  const QRect consoleAt = console->geometry();
  const QRect editorAt = editor->geometry();
  // Checked before the restart, so that a placement the platform altered is not mistaken for a
  // fault in saving or restoring.
  ASSERT_EQ(consoleAt, QRect(300, 200, 500, 160));

  Restart();
  // The old console went with the old window; nothing but the saved rectangle may be used from
  // before the restart.
  console = form->ConsoleWindow();
  ASSERT_TRUE(console);
  EXPECT_TRUE(console->isVisible());
  EXPECT_FALSE(console->IsDocked());
  EXPECT_EQ(console->geometry(), consoleAt);
  EXPECT_TRUE(Checked("actShowConsole"));
  // Shown, it puts the focus on its lines.
  EXPECT_EQ(console->focusWidget(), console->Memo());
  EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
  editor = form->MadeToolWindow("ObjInspector");
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->isWindow());
  EXPECT_EQ(editor->geometry(), editorAt);
  EXPECT_TRUE(Checked("actShowPropertyEditor1"));
  // The event log is reached through a global that the new window has to fill again, hence the
  // check before it is used.
  ASSERT_TRUE(ErrorLoggerForm);
  EXPECT_TRUE(ErrorLoggerForm->isVisible());
  EXPECT_TRUE(Checked("actToolShowErrorLog1"));

  // A caption double click docks the floating console; docked, it comes back docked.
  console->NcDoubleClick();
  Settle();
  EXPECT_TRUE(console->IsDocked());
  Restart();
  EXPECT_TRUE(form->ConsoleWindow()->IsDocked());
  EXPECT_TRUE(form->ConsoleWindow()->isVisible());
}

TEST_F(StudioWindowTest, EveryToolWindowComesBackWhereItWasLeftDockedAndFloating) {
  // Past the two starts that show First Aid by themselves; from then on it comes from the Help menu.
  Restart();
  Restart();
  // Looks the window up on each call instead of keeping a pointer, as every restart in this test
  // replaces the tool windows.
  auto pedit = [this] { return dynamic_cast<TPEditForm*>(form->MadeToolWindow("ObjInspector")); };
  auto library = [this] { return dynamic_cast<TLibExplorerForm*>(form->MadeToolWindow("LibraryExplorer")); };
  // Each row supplies functions for the window, its docking and its panel, so one loop can treat
  // six windows with different docking calls alike and still work after a restart.
  const struct {
    const char* name;
    std::function<TToolWindow*()> window;
    std::function<void(bool docked)> dock;
    // The panel it docks into; none for the console, whose panel the main window chooses.
    std::function<QWidget*()> panel;
    QRect floatAt;
  } windows[] = {
      {"event log", [] { return ErrorLoggerForm; }, [](bool d) { ErrorLoggerForm->SetDocked(d); },
       [this] { return form->MsgPanel(); }, QRect(40, 60, 420, 150)},
      {"XML data viewer", [] { return XmlDataViewerForm; }, [](bool d) { XmlDataViewerForm->SetDocked(d); },
       [this] { return form->MsgPanel(); }, QRect(80, 100, 300, 260)},
      {"console", [this] { return form->ConsoleWindow(); }, [this](bool d) { form->ConsoleWindow()->SetDocked(d); },
       [] { return nullptr; }, QRect(300, 200, 500, 160)},
      {"Property Editor", pedit, [pedit](bool d) { pedit()->SetDocked(d); },
       [this] { return form->PEditPanel_Bottom(); }, QRect(120, 140, 330, 420)},
      {"Library Explorer", library, [library](bool d) { library()->DockOrFloat(d); },
       [this] { return form->PEditPanel_Right(); }, QRect(160, 90, 260, 380)},
      {"First Aid", [] { return WelcomeForm; }, [](bool d) { WelcomeForm->SetDocked(d); },
       [this] { return form->PEditPanel_Right(); }, QRect(200, 120, 480, 400)},
  };
  auto showAll = [this] {
    for (const char* command : {"actToolShowErrorLog1", "actShowXmlDataViewer", "actShowConsole", "actStartWelcome"})
      if (!form->Action(command)->isCheckable() || !form->Action(command)->isChecked()) {
        ASSERT_TRUE(form->ExecuteCommand(command)) << command;
      }
    Settle();
  };
  showAll();
  for (const auto& w : windows) {
    ASSERT_TRUE(w.window()) << w.name;
    ASSERT_TRUE(w.window()->isVisible()) << w.name;
    w.dock(false);
    w.window()->setGeometry(w.floatAt);
  }
  Settle();
  // Confirms each floating rectangle was really taken before the restart, so a later mismatch
  // points at saving or restoring.
  for (const auto& w : windows) ASSERT_EQ(w.window()->geometry(), w.floatAt) << w.name;

  // After a restart, with First Aid opened from the Help menu, every window
  // shows as it was left; the size grip only while it floats.
  auto restartAndCheck = [&](bool docked) {
    Restart();
    ASSERT_TRUE(form->ExecuteCommand("actStartWelcome"));
    Settle();
    for (const auto& w : windows) {
      TToolWindow* window = w.window();
      ASSERT_TRUE(window) << w.name;
      EXPECT_TRUE(window->isVisible()) << w.name;
      EXPECT_EQ(window->IsDocked(), docked) << w.name;
      // A window without a size grip passes. Otherwise the grip's visibility must be the opposite
      // of docked: shown while floating, hidden while docked.
      EXPECT_TRUE(window->SizeGrip() == nullptr || window->SizeGrip()->isVisible() != docked) << w.name;
      if (docked) {
        QWidget* panel = w.panel();
        // The console's row gives no panel, so for it only the docked state is checked and not the
        // parent.
        EXPECT_TRUE(!panel || window->parentWidget() == panel) << w.name;
      } else {
        EXPECT_TRUE(window->isWindow()) << w.name;
        // Geometry is compared in the floating case alone, because a docked window's size is given
        // by its panel.
        EXPECT_EQ(window->geometry(), w.floatAt) << w.name;
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << w.name;
      }
    }
  };
  restartAndCheck(false);
  // Docks the restored windows, not the ones from the first round, so the second check also covers
  // going from a restored floating state to a docked one.
  for (const auto& w : windows) w.dock(true);
  Settle();
  for (const auto& w : windows) ASSERT_TRUE(w.window()->IsDocked()) << w.name;
  restartAndCheck(true);
}

TEST_F(StudioWindowTest, AConsoleLeftOffTheScreenIsPulledBackAndOneNeverPlacedIsCentred) {
  // Never placed: the middle of the screen.
  ASSERT_TRUE(form->ExecuteCommand("actShowConsole"));
  TConsoleForm* console = form->ConsoleWindow();
  console->SetDocked(false);
  Settle();
  const QRect screen = console->screen()->geometry();
  // Compares only the horizontal centre and allows two pixels, as halving odd widths rounds.
  EXPECT_LE(std::abs(console->geometry().center().x() - screen.center().x()), 2);
  // Left near the bottom right corner: back onto the screen at the next start.
  console->setGeometry(screen.width() - 20, screen.height() - 10, 400, 120);
  Settle();
  Restart();
  console = form->ConsoleWindow();
  ASSERT_TRUE(console->isVisible());
  // On a 1920 by 1080 screen the console is left at 1900, 1070 and must come back at 1820, 980, so
  // that 100 pixels each way are on the screen again.
  EXPECT_EQ(console->geometry().topLeft(), QPoint(screen.width() - 100, screen.height() - 100));
}

// --- the local server's port -------------------------------------------------------------------

TEST_F(StudioWindowTest, AnotherProgramOnTheServersPortIsNotTakenForTheStudios) {
  QTcpServer other;
  // The listener stays open until the test body ends, so the port is taken during the whole server
  // start.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, static_cast<quint16>(bases.service)));
  // Opening the sample starts the server; the base moves past the other program's port.
  OpenSample();
  TWizTomcat* server = LocalServer();
  ASSERT_TRUE(server);
  EXPECT_NE(server->ServicePort(), bases.service);
  // Only the service port was occupied, yet the shutdown port moves as well: the ports shift
  // together as a set.
  EXPECT_NE(server->ShutdownPort(), bases.shutdown);
  // Told to look at the other program's port, the studio offers no Stop for it.
  const TServerPorts moved = server->Ports();
  server->SetPorts(bases);
  // Something does listen on that port, but an answer from a foreign program must not count as the
  // studio's server running.
  EXPECT_FALSE(server->IsServerRunning());
  form->UpdateActionStates();
  form->Commands().UpdateCommandStates();
  QTest::qWait(1100);
  // The states are updated a second time more than a second after the first, and the visibility
  // below is read from this later update.
  form->Commands().UpdateCommandStates();
  EXPECT_FALSE(form->Action("actStopHelperTomcat")->isVisible());
  EXPECT_TRUE(form->Action("actStartHelperTomcat")->isVisible());
  // Gives the server object back the ports it really started on, before TearDown() closes the
  // window and deals with that server.
  server->SetPorts(moved);
}

// --- the about box ----------------------------------------------------------------------------

TEST_F(StudioWindowTest, AboutBoxNamesTheSystem) {
  const TSystemFacts facts = GetSystemFacts();
  EXPECT_EQ(facts.osName, FromQString(QSysInfo::prettyProductName()));
  const QString text = SystemInfoText("6.0", "0.0", facts);
  EXPECT_FALSE(text.contains("Unknown OS"));
  // The kernel version comes straight from Qt, so the expected text follows the machine that runs
  // the test.
  EXPECT_TRUE(text.contains(QSysInfo::kernelVersion()));
}

// --- closing -----------------------------------------------------------------------------------

TEST_F(StudioWindowTest, ExitClosesTheFloatingFirstAidWindowToo) {
  // The first start shows First Aid floating.
  ASSERT_TRUE(WelcomeForm);
  ASSERT_TRUE(WelcomeForm->isVisible());
  // Being a window of its own is the point of the test: a docked First Aid would vanish with the
  // main window anyway.
  ASSERT_TRUE(WelcomeForm->isWindow());
  bool ended = false;
  QObject::connect(form.get(), &TMainForm::Closed, [&ended] { ended = true; });
  // Drops the messages recorded during start-up, so the loop below judges only what closing
  // reports.
  test::Recorder().Calls.clear();
  ASSERT_TRUE(form->ExecuteCommand("actFileMenuExit1"));
  Settle();
  EXPECT_TRUE(ended);
  // No word on a menu of a window that is gone.
  for (const auto& call : test::Recorder().Calls) EXPECT_EQ(call.message.find("First Aid"), std::string::npos);
  // Goes through all remaining top-level widgets. The main window object still exists here, as
  // TearDown() destroys it, so it must be hidden like the others.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
}

}  // namespace
}  // namespace qx
