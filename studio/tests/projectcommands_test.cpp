// The project commands of the main window over the real controller, on a
// projects folder of a throw-away user: new projects and the name rule,
// opening in two passes, the recently used list, the page-design values in
// the project, and the build and server commands against fakes of the build
// engine, the local server's port and the desktop.
#include "studio/projectcommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <deque>

#include "controller/controllerlists.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "deploy/server/localserver.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/actionsmain.h"
#include "studio/buildcommands.h"
#include "studio/mainform.h"

namespace qx {
namespace {

// An unreadable file gives "<missing>", not an empty string, so a comparison that fails shows
// whether the file was absent or just empty.
std::string ReadNative(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

// Makes the parent folders first and replaces what the file held. The ASSERT leaves only this
// helper: the test is marked as failed, but its caller runs on.
void WriteNative(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// GoogleTest makes a new fixture object for each test, so the temporary user, the answer queues
// and the counters start fresh. What lives outside the object (the recorder, the event handler,
// the path organizer, the environment variable) has to be reset by hand in SetUp and TearDown.
class ProjectCommandsTest : public testing::Test {
protected:
  // Runs once per test suite, not once per program: the fixtures derived from this one inherit it,
  // so these calls are made again for each of their suites in the same process.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    QDir().mkpath(user.Native("inst"));
    // The environment variable and the two ini paths are set before the main form is constructed,
    // so whatever it reads from them while starting points into the temporary user and the source
    // tree's library.
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    QDir().mkpath(user.Native("work"));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    // The recorder outlives a single test. Several tests compare Messages() as a whole, so a call
    // left over from an earlier test would make them fail, and a leftover answer would be given to
    // the wrong question.
    test::Recorder().Calls.clear();
    test::Recorder().Answers.clear();
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    TProjectCommandHooks& h = form->ProjectCommands().Hooks();
    // Each call notes the folder it was offered and then takes the next queued answer. An empty
    // queue means Cancel, which is also what ends New Project's loop of asking again: a test
    // queues exactly the answers it wants used and the next picker is cancelled.
    h.PickFolder = [this](const std::string& initial, std::string& folder) {
      offered.push_back(initial);
      if (folders.empty()) return false;
      folder = folders.front();
      folders.pop_front();
      return true;
    };
    // Works like PickFolder with a queue of its own, but notes the offered folder in the same
    // list, so the size of offered counts both kinds of picker.
    h.PickProjectFile = [this](const std::string& initial, std::string& file) {
      offered.push_back(initial);
      if (files.empty()) return false;
      file = files.front();
      files.pop_front();
      return true;
    };
    // No server is started by these tests.
    h.StartServer = [this] { ++serverStarts; };
    h.AfterOpen = [this] { ++afterOpens; };
  }

  // The order matters: the project is released while its controller still exists, then the form
  // goes, and only then is the count of watcher threads awaited, for up to ten seconds, so that no
  // thread runs on into the next test. The global project and path organizer pointers are cleared
  // last, when the form no longer needs them.
  void TearDown() override {
    if (form && form->Controller()) form->Controller()->ReleaseProject();
    form.reset();
    UnlockOMNotifications();
    EXPECT_TRUE(QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    test::Recorder().Answers.clear();
    qunsetenv("QX_INSTALL_DIR");
  }

  TProjectCommands& Commands() { return form->ProjectCommands(); }
  // The same place in two spellings: Work gives the studio's path, with backslashes, as the
  // commands take and return it; WorkNative gives the path for Qt's file calls.
  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/" + rel)); }
  QString WorkNative(const std::string& rel) const { return user.Native(ToQString("work/" + rel)); }

  // A project of its own folder, as New Project makes it; closed again.
  std::string MakeProject(const std::string& name) {
    // The picker's answer ends in a backslash. Each call of MakeProject leaves one more entry in
    // offered, one more server start and, through the close, the project at the top of the recent
    // list; tests that count these have to include it.
    folders.push_back(Work(name) + "\\");
    EXPECT_TRUE(Commands().NewProject()) << name;
    // Read before the close, while the controller still has the project whose file name is wanted.
    const std::string file = form->Controller()->GetProjectFileName();
    EXPECT_TRUE(Commands().CloseProject());
    return file;
  }

  // One line per recorded message box, "caption | message". A box without a caption therefore
  // starts with " | ", as the text for invalid names does.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : test::Recorder().Calls) out.push_back(c.caption + " | " + c.message);
    return out;
  }

  test::TempUser user;
  // The hooks inside the form capture the fixture and use the queues and counters declared below.
  // Those would be destroyed before the form, so TearDown resets it explicitly while they are
  // still alive.
  std::unique_ptr<TMainForm> form;
  std::deque<std::string> folders, files;
  std::vector<std::string> offered;
  int serverStarts = 0, afterOpens = 0;
};

// --- new project -------------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, InvalidNamesAreRefusedAndThePickerOpensAgain) {
  // A leading hyphen, a blank, and a letter outside ASCII (two bytes in UTF-8).
  const char* refused[] = {"-shop", "my shop", "sh\xC3\xB6p"};
  for (const char* name : refused) folders.push_back(Work(name) + "\\");
  // An empty last part: the picker answered a drive's root.
  folders.push_back("Z:\\");
  // A digit may come first, so this fifth answer is accepted and ends the loop.
  folders.push_back(Work("9shop") + "\\");
  ASSERT_TRUE(Commands().NewProject());
  const std::string invalid = " | Project name is invalid. Use only ANSI letters, numbers and underscore";
  // Three refused names and the drive's root give four identical messages; with the accepted
  // folder the picker was opened five times.
  EXPECT_EQ(Messages(), std::vector<std::string>(4, invalid));
  EXPECT_EQ(offered.size(), 5u);
  EXPECT_EQ(form->Controller()->GetProjectFileName(), Work("9shop\\@.qxpr"));
  EXPECT_EQ(serverStarts, 1);
}

// No folder is queued, so the very first picker answers Cancel.
TEST_F(ProjectCommandsTest, CancelLeavesEverythingAsItWas) {
  EXPECT_FALSE(Commands().NewProject());
  EXPECT_EQ(form->Controller()->Project(), nullptr);
  EXPECT_EQ(serverStarts, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ProjectCommandsTest, NewProjectGetsItsFolderSiteAndConfiguration) {
  // A hyphen is accepted after the first character, and an underscore even as the first. The
  // second project is made while the first is still open, so this also covers New Project
  // replacing an open project.
  for (const char* name : {"my-shop", "_a"}) {
    folders.push_back(Work(name) + "\\");
    ASSERT_TRUE(Commands().NewProject()) << name;
    TProject* project = form->Controller()->Project();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(QFileInfo(WorkNative(std::string(name) + "/@.qxpr")).isFile()) << name;
    ASSERT_GE(project->Sites().Count(), 1);
    EXPECT_EQ(project->Sites().GetItem(0)->GetName(), "Site1");
    TDepConfig* config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetName(), "DepConfig1");
    EXPECT_EQ(config->GetCaption(), "Default Configuration");
    EXPECT_EQ(project->GetTemplate(), ">");
    EXPECT_FALSE(form->Controller()->IsProjectModified());
    // The next picker starts in the folder that holds the project folders.
    EXPECT_EQ(Commands().LastProjectFolder(), Work(""));
  }
}

TEST_F(ProjectCommandsTest, AnExistingProjectIsReplacedOnlyAfterYes) {
  const std::string file = MakeProject("shop");
  const std::string before = ReadNative(WorkNative("shop/@.qxpr"));
  // "No" goes back to the picker, which is cancelled then.
  folders.push_back(Work("shop") + "\\");
  // Answers the one question about replacing the file. The picker that opens after "No" finds its
  // queue empty and so ends the command.
  test::Recorder().Answers = {mrNo};
  EXPECT_FALSE(Commands().NewProject());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Confirm | \"" + ToDisplayPath(file) + "\" already exists.\rDo you want to replace it?");
  // One picker from MakeProject, one that chose the existing folder, and one that was cancelled.
  EXPECT_EQ(offered.size(), 3u);
  EXPECT_EQ(ReadNative(WorkNative("shop/@.qxpr")), before);
}

// --- open and the recent list ------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, OpenRemovesFromReopenAndCloseAddsAtTheTop) {
  const std::string a = MakeProject("alpha");
  const std::string b = MakeProject("beta");
  EXPECT_EQ(Commands().RecentProjects(), (std::vector<std::string>{b, a}));
  ASSERT_TRUE(Commands().OpenProject(a));
  EXPECT_EQ(Commands().RecentProjects(), std::vector<std::string>{b});
  // Only the OpenProject call counts: the two projects made before it went through New Project,
  // which does not run AfterOpen.
  EXPECT_EQ(afterOpens, 1);
  // "@.qxpr" names the folder above the project's.
  EXPECT_EQ(Commands().LastProjectFolder(), Work(""));
  ASSERT_TRUE(Commands().CloseProject());
  EXPECT_EQ(Commands().RecentProjects(), (std::vector<std::string>{a, b}));
}

TEST_F(ProjectCommandsTest, ReopenKeepsTenAndRemoveInvalidKeepsTheOrder) {
  std::vector<std::string> made;
  for (int i = 0; i < 12; ++i) made.push_back(MakeProject("p" + std::to_string(i)));
  // Twelve projects p0 to p11 are closed in turn, so the newest ten are p11 down to p2; p0 and p1
  // have dropped off the end.
  std::vector<std::string> newest(made.rbegin(), made.rbegin() + 10);
  EXPECT_EQ(Commands().RecentProjects(), newest);
  // Two in the middle go; the rest stay in their order.
  QFile::remove(ToQString(ToNativePath(newest[3])));
  QFile::remove(ToQString(ToNativePath(newest[6])));
  Commands().RemoveInvalidRecentProjects();
  std::vector<std::string> kept = newest;
  // The higher index is erased first. Erasing 3 first would move the entry at 6 down to 5, and the
  // wrong one would go. Without p8 and p5 there remain p11, p10, p9, p7, p6, p4, p3, p2.
  kept.erase(kept.begin() + 6);
  kept.erase(kept.begin() + 3);
  EXPECT_EQ(Commands().RecentProjects(), kept);
  Commands().ClearRecentProjects();
  EXPECT_TRUE(Commands().RecentProjects().empty());
}

TEST_F(ProjectCommandsTest, OpenWithTheDialogRemembersTheFolderAbove) {
  const std::string file = MakeProject("shop");
  files.push_back(file);
  Commands().OpenProjectWithDialog();
  ASSERT_NE(form->Controller()->Project(), nullptr);
  EXPECT_EQ(Commands().LastProjectFolder(), Work(""));
  // Another file name keeps its own folder.
  ASSERT_TRUE(Commands().CloseProject());
  // Only the name "@.qxpr" makes the folder above the one to remember. The same project under
  // another name shows the other case: the file's own folder is kept.
  ASSERT_TRUE(QFile::copy(WorkNative("shop/@.qxpr"), WorkNative("shop/other.qxpr")));
  files.push_back(Work("shop\\other.qxpr"));
  Commands().OpenProjectWithDialog();
  EXPECT_EQ(Commands().LastProjectFolder(), Work("shop\\"));
  // The dialog command's result is not looked at above, so this count is what shows that the
  // second file opened too.
  EXPECT_EQ(afterOpens, 2);
}

TEST_F(ProjectCommandsTest, ABrokenProjectFileIsReportedAndLeavesNoProject) {
  // The XML breaks off inside the properties element, so parsing fails in the middle of the
  // project and not at the first byte.
  WriteNative(WorkNative("bad/@.qxpr"), "<?xml version=\"1.0\"?>\r\n<project id=\"1\"><properties>");
  const std::string file = Work("bad\\@.qxpr");
  EXPECT_FALSE(Commands().OpenProject(file));
  EXPECT_EQ(form->Controller()->Project(), nullptr);
  const std::vector<std::string> shown = Messages();
  ASSERT_FALSE(shown.empty());
  // Only the last message is fixed here; others may come before it. The path is shown in its
  // display form.
  EXPECT_EQ(shown.back(), "Error | Error loading project: \"" + ToDisplayPath(file) + "\".");
  EXPECT_GT(form->SystemEventLog().Count(), 0);
}

// --- page design -------------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, PageDesignGoesIntoTheProjectWithoutMarkingIt) {
  const std::string file = MakeProject("shop");
  ASSERT_TRUE(Commands().OpenProject(file));
  TProjectHandler* c = form->Controller();
  ASSERT_FALSE(c->IsProjectModified());
  // Both steps are outside the permitted range of 2 to 40: 1 is raised to 2 and 99 lowered to 40,
  // and it is these clamped values that are expected in the project.
  Commands().SetGridStepX(1);
  Commands().SetGridStepY(99);
  Commands().SetGridColor(0x0000FF);  // red in the low byte
  form->PageDesign().ShowGrid = false;
  form->PageDesign().Snap = true;
  // Copies the current page design into the project's "pagedesign" property. This must not set the
  // modified mark, or a project would ask to be saved merely because its grid was written.
  Commands().WriteProjectPageDesign();
  EXPECT_FALSE(c->IsProjectModified());
  TProperty* design = c->Project()->SubProperties().Find("pagedesign");
  ASSERT_NE(design, nullptr);
  const TOMPropList& v = design->SubProperties();
  EXPECT_EQ(v.GetValue("gridwidth"), "2");
  EXPECT_EQ(v.GetValue("gridheight"), "40");
  // A colour with a name is stored by that name. The lowest byte is red, so 0x0000FF becomes
  // "red", and it has to come back as the same number after reopening.
  EXPECT_EQ(v.GetValue("gridcolor"), "red");
  EXPECT_EQ(v.GetValue("showgrid"), "false");
  EXPECT_EQ(v.GetValue("snaptogrid"), "true");
  // The values come back with the project.
  ASSERT_TRUE(c->SaveProject());
  ASSERT_TRUE(Commands().CloseProject());
  // Closing puts the defaults back. This makes the checks after reopening meaningful: a width of 2
  // can then only come from the saved file, not from values left in the form.
  EXPECT_EQ(form->PageDesign().GridWidth, form->PageDefaults().GridWidth);
  ASSERT_TRUE(Commands().OpenProject(file));
  EXPECT_EQ(form->PageDesign().GridWidth, 2);
  EXPECT_EQ(form->PageDesign().GridHeight, 40);
  EXPECT_EQ(form->PageDesign().GridColor, 0x0000FF);
  EXPECT_FALSE(form->PageDesign().ShowGrid);
  EXPECT_FALSE(c->IsProjectModified());
}

TEST_F(ProjectCommandsTest, GridStepsAreClamped) {
  // Pairs of input and expected step, with both limits and their neighbours: 2 and 40 stay as they
  // are, 0 becomes 2 and 41 becomes 40.
  const std::pair<int, int> cases[] = {{-5, 2}, {0, 2}, {2, 2}, {17, 17}, {40, 40}, {41, 40}, {1000, 40}};
  for (const auto& [in, out] : cases) {
    Commands().SetGridStepX(in);
    Commands().SetGridStepY(in);
    EXPECT_EQ(form->PageDesign().GridWidth, out) << in;
    EXPECT_EQ(form->PageDesign().GridHeight, out) << in;
  }
}

// --- the controller in the command states ------------------------------------------------------------

TEST_F(ProjectCommandsTest, TheSnapshotSeesTheOpenProject) {
  EXPECT_FALSE(form->Commands().Snapshot().ProjectOpen);
  const std::string file = MakeProject("shop");
  ASSERT_TRUE(Commands().OpenProject(file));
  const TActionSnapshot s = form->Commands().Snapshot();
  EXPECT_TRUE(s.ControllerExists);
  EXPECT_TRUE(s.ProjectOpen);
  // The snapshot is only data; the action's enabled state follows when the states are recomputed
  // from it.
  form->UpdateActionStates();
  EXPECT_TRUE(form->Action("actFileCloseProject1")->isEnabled());
}

TEST_F(ProjectCommandsTest, ACancelledSaveKeepsTheProjectOpenAtClose) {
  const std::string file = MakeProject("shop");
  ASSERT_TRUE(Commands().OpenProject(file));
  form->Controller()->SetProjectModified(true);
  // Closing the window asks about the unsaved project. Cancel has to stop the whole close: the
  // window stays visible, the project stays open and the shutdown flag stays unset.
  test::Recorder().Answers = {mrCancel};
  form->show();
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->Controller()->Project(), nullptr);
  EXPECT_FALSE(ShuttingDown);
  // Clears the mark again so that TearDown releases an unmodified project.
  form->Controller()->SetProjectModified(false);
}

// --- the shared lists -------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, BrowsersFontsAndColoursLiveInTheControllersLists) {
  // The numbers in the ini file run ahead of the positions in the list: Browser2 is entry 0, and a
  // default index of 2 selects it. The entry added below is accordingly written as Browser3 and
  // selected with 3.
  WriteIniString("PreviewInBrowsers", "Browser2", "<Mine><'/opt/b/browser.exe' %1>");
  WriteIniInteger("PreviewInBrowsers", "Default", 2);
  WriteIniString("FontHistory", "History1", "Verdana;Arial");
  WriteIniString("CustomColors", "Color1", "#102030");
  form->ReadBrowserList();
  form->ReadMainSettings();
  form->ReadCustomColors();
  ASSERT_EQ(BrowsersList().Count(), 1);
  EXPECT_EQ(BrowsersList().GetCommand(0), "'/opt/b/browser.exe' %1");
  EXPECT_EQ(BrowsersList().DefaultIndex(), 2);
  // Compares addresses, not contents: the form must hand out the shared list itself, as a copy
  // would miss the changes made below.
  EXPECT_EQ(&form->Browsers(), &BrowsersList());
  ASSERT_EQ(FontHistory().Count(), 1);
  EXPECT_EQ(FontHistory().GetFont(0), "Verdana;Arial");
  EXPECT_EQ(CustomColorList(), std::vector<std::string>{"#102030"});
  // What the lists hold goes back into main.ini.
  BrowsersList().Add("<Other></usr/bin/other>");
  BrowsersList().SetDefaultIndex(3);
  FontHistory().Add("Tahoma");
  CustomColorList().push_back("red");
  form->WriteBrowserList();
  form->WriteMainSettings();
  form->WriteCustomColors();
  EXPECT_EQ(ReadIniString("PreviewInBrowsers", "Browser3", ""), "<Other></usr/bin/other>");
  EXPECT_EQ(ReadIniInteger("PreviewInBrowsers", "Default", 0), 3);
  EXPECT_EQ(ReadIniString("FontHistory", "History2", ""), "Tahoma");
  EXPECT_EQ(ReadIniString("CustomColors", "Color2", ""), "red");
  // These lists are shared by the whole process and would carry their entries into the next test.
  BrowsersList().Clear();
  FontHistory().Clear();
  CustomColorList().clear();
}

// --- build, server and test commands ----------------------------------------------------------------

class BuildCommandsTest : public ProjectCommandsTest {
protected:
  void SetUp() override {
    ProjectCommandsTest::SetUp();
    // Puts a server object with test ports in place and keeps the previous one, which TearDown
    // hands back.
    previousServer = SetLocalServer(std::make_unique<TWizTomcat>());
    LocalServer()->SetPorts({18080, 18005, 18000, 18001});
    TBuildCommandHooks& h = Build().Hooks();
    // Stands in for the build engine. It notes which kind of build was asked for and writes
    // web.xml, the file by which the commands see a built application. It does so even when
    // buildAnswer is false, so a test of a failed build depends on the answer alone. Like the
    // other hooks it reads the fixture's fields when called, so a test may change them at any
    // time.
    h.BuildDeployment = [this](TDepConfig*, bool full) {
      builds.push_back(full ? "full" : "build");
      if (makeWebApp) WriteNative(WebApp() + "WEB-INF/web.xml", "<web-app/>");
      return buildAnswer;
    };
    h.ReloadWaitSeconds = [this] { return reloadWait; };
    h.BuildForPublish = [this](TDepConfig*) {
      builds.push_back("publish-build");
      return buildAnswer;
    };
    h.RunPublishingDialog = [this](TDepConfig*, bool autoPublish) {
      builds.push_back(autoPublish ? "dialog auto" : "dialog");
      return true;
    };
    h.PublishDeployment = [this](TDepConfig*, bool unattended) {
      builds.push_back(unattended ? "publish unattended" : "publish");
    };
    h.StartServer = [this](bool) {
      ++serverStarts;
      return true;
    };
    h.StopServer = [this] { ++serverStops; };
    // This hook and PortListening below read the same field, so the commands and the action states
    // agree about the server without a socket being opened. With listening at 0 none of the ports
    // set above counts as in use.
    h.IsPortListening = [this](int port) { return port == listening; };
    h.ShellOpen = [this](const std::string& path) {
      opened.push_back(path);
      return 33;
    };
    h.RunBrowser = [this](const TBrowserCommand& c) { browsers.push_back(c); };
    h.ShiftHeld = [this] { return shift; };
    h.ConfirmFullBuild = [this](const std::string& caption) {
      questions.push_back(caption);
      return fullBuildAnswer;
    };
    form->Commands().PortListening = [this](int port) { return port == listening; };
    BrowsersList().Clear();
    // Index 1 sends an address to ShellOpen, so it ends up in opened. Higher indexes run an entry
    // of the browser list and fill browsers instead.
    BrowsersList().SetDefaultIndex(1);
    projectFile = MakeProject("shop");
    ASSERT_TRUE(Commands().OpenProject(projectFile));
    TDepConfig* config = form->Controller()->Project()->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
    // Keeps the build output inside the temporary user's folder. The change marks the project, and
    // the mark is taken off again so that closing it does not ask about saving.
    config->SetSubValue("build-dir", user.Studio("builds"));
    form->Controller()->SetProjectModified(false);
    // Making the project above has already counted a server start; the tests count from zero.
    serverStarts = 0;
  }
  // A test may end while the busy cursor is still set. Override cursors are stacked on the
  // application, so they are removed until none is left. The base TearDown then destroys the form
  // before the previous server is put back, so the form never outlives the server it was used
  // with.
  void TearDown() override {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    ProjectCommandsTest::TearDown();
    SetLocalServer(std::move(previousServer));
  }

  TBuildCommands& Build() { return form->BuildCommands(); }
  // The idle recomputation, due at once.
  void Idle() {
    // The time is handed in as a number, so a recomputation falls due without any waiting. The
    // value only ever grows, by 5000 for each call.
    now += 5000;
    form->Commands().States().UpdateCommandStates(now, [this] { return form->Commands().Snapshot(); });
  }
  TDepConfig* Config() { return form->Controller()->Project()->GetActiveDepConfig(); }
  // Points the path organizer at the open project and recomputes its build paths on each call, so
  // a changed configuration is taken into account. It needs an open project. The result ends in a
  // separator, which is why callers append "WEB-INF/..." directly.
  QString WebApp() {
    PathOrganizer().SetProject(&form->Controller()->Project()->PathView());
    PathOrganizer().RefreshBuildPaths();
    return ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
  }
  QString ContextFile() { return ToQString(ToNativePath(Build().GetContextFileName())); }
  // The line for the application name "shop" and the current build folder; tests in which the name
  // differs cannot use it.
  std::string ExpectedContext() { return ContextFileLine("shop", WebApp().toStdString()); }

  std::unique_ptr<TWizTomcat> previousServer;
  std::string projectFile;
  std::vector<std::string> builds, opened, questions;
  std::vector<TBrowserCommand> browsers;
  bool buildAnswer = true, makeWebApp = true, shift = false, fullBuildAnswer = true;
  int reloadWait = 0, listening = 0, serverStops = 0;
  std::uint32_t now = 100000;
};

TEST_F(BuildCommandsTest, BuildWritesTheContextFileOnceAndTestOpensTheAddress) {
  Build().Build();
  EXPECT_EQ(builds, std::vector<std::string>{"build"});
  EXPECT_TRUE(Build().IsHostBuilt());
  EXPECT_EQ(Build().GetContextFileName(), PathOrganizer().GetTomcatBaseDir() + "conf\\Standalone\\localhost\\shop.xml");
  EXPECT_EQ(ReadNative(ContextFile()), ExpectedContext());
  EXPECT_TRUE(Build().ContextFileWritten());
  // The context is current: the test opens the address at once.
  Build().TestApplication();
  EXPECT_EQ(ReadNative(ContextFile()), ExpectedContext());
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:18080/shop"});
  // An idle timer shows that the address was opened by the call itself and not left for later.
  EXPECT_FALSE(Build().ContextLoadTimer().isActive());
}

TEST_F(BuildCommandsTest, TheFirstTestAfterANewContextWaitsAndTheNextOneOpensAtOnce) {
  // Built outside: the context file is still to be written.
  WriteNative(WebApp() + "WEB-INF/web.xml", "<web-app/>");
  // The file was written behind the commands' back, so they have to look again before they treat
  // the application as built.
  Build().BuiltHostCheck();
  Build().TestApplication();
  EXPECT_TRUE(Build().ContextFileWritten());
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Build().ContextLoadTimer().isActive());
  // The first test has just written the context file and gives the server nine seconds to load it.
  // The second test finds the file current and opens the address without waiting for the timer.
  EXPECT_EQ(Build().ContextLoadTimer().interval(), 9000);
  Build().TestApplication();
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:18080/shop"});
  // Never built: nothing is deployed and the address opens at once.
  QFile::remove(WebApp() + "WEB-INF/web.xml");
  QFile::remove(ContextFile());
  Build().BuiltHostCheck();
  Build().TestApplication();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_FALSE(QFileInfo::exists(ContextFile()));
}

TEST_F(BuildCommandsTest, AContextFileDifferingOnlyAfterTheCloseIsKept) {
  Build().Build();
  // Drops the last two characters and adds a comment, so the Context element itself is unchanged
  // and only the text after it differs. Such a file is left alone; the one written below names
  // another docBase and is replaced.
  const std::string mine = ExpectedContext().substr(0, ExpectedContext().size() - 2) + "<!-- mine -->\n";
  WriteNative(ContextFile(), mine);
  Build().DeployHost();
  EXPECT_FALSE(Build().ContextFileWritten());
  EXPECT_EQ(ReadNative(ContextFile()), mine);
  WriteNative(ContextFile(), "<Context path=\"/shop\" docBase=\"/elsewhere/\" reloadable=\"true\"/>\r\n");
  Build().DeployHost();
  EXPECT_TRUE(Build().ContextFileWritten());
  EXPECT_EQ(ReadNative(ContextFile()), ExpectedContext());
}

TEST_F(BuildCommandsTest, SubApplicationNamesComeFromTheBuiltParameters) {
  Build().Build();
  // The configured name alone changes nothing: without a projectName parameter in the built
  // sysinfo.xml the name stays "shop", and with one the built "store2" wins over "store".
  Config()->SetSubApplication("store");
  const QString sysinfo = WebApp() + "WEB-INF/QX-INF/config/sysinfo.xml";
  struct {
    std::string params;
    std::string name;
  } cases[] = {
      {"", "shop"},
      {"    <param name=\"other\">x</param>\r\n", "shop"},
      {"    <param name=\"projectName\">store2</param>\r\n", "store2"},
  };
  for (const auto& c : cases) {
    WriteNative(sysinfo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <systemParameters>\r\n" + c.params +
                             "  </systemParameters>\r\n</root>\r\n");
    EXPECT_EQ(Build().GetWebApplicationName(), c.name) << c.params;
    EXPECT_EQ(Build().GetTestUrl(), "http://127.0.0.1:18080/" + c.name);
  }
}

TEST_F(BuildCommandsTest, AnUnsafeBuiltNameWritesAndTestsNothing) {
  Build().Build();
  // The build has already written shop.xml. It is removed so that the folder check at the end can
  // expect no file at all.
  QFile::remove(ContextFile());
  Config()->SetSubApplication("store");
  const std::string base = PathOrganizer().GetTomcatBaseDir();
  WriteNative(WebApp() + "WEB-INF/QX-INF/config/sysinfo.xml",
              "<root><systemParameters>\r\n<param name=\"projectName\">../../x\" a=\"</param>\r\n"
              "</systemParameters></root>\r\n");
  // Counted before the call, as the log may already hold entries; the name turned down must add at
  // least one.
  const int before = form->SystemEventLog().Count();
  Build().DeployHost();
  EXPECT_FALSE(Build().ContextFileWritten());
  EXPECT_GT(form->SystemEventLog().Count(), before);
  Build().TestApplication();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(QDir(ToQString(ToNativePath(base)) + "conf/Standalone/localhost").entryList(QDir::Files).isEmpty());
}

struct WaitCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  int seconds;
};

class BuildAndTestWait : public BuildCommandsTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(BuildAndTestWait, WaitsAsTheBuildSays) {
  // A context file that is current, so that the test itself does not wait.
  Build().Build();
  Build().DeployHost();
  // Drops the entry of the build made above, leaving only what BuildAndTest itself asks for.
  builds.clear();
  reloadWait = GetParam().seconds;
  Build().BuildAndTest();
  EXPECT_EQ(builds, std::vector<std::string>{"build"});
  if (GetParam().seconds == 0) {
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:18080/shop"});
    EXPECT_FALSE(Build().ContextLoadTimer().isActive());
    return;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Build().ContextLoadTimer().isActive());
  // The hook answers in seconds and the timer counts in milliseconds: 2 becomes 2000 and 10
  // becomes 10000.
  EXPECT_EQ(Build().ContextLoadTimer().interval(), GetParam().seconds * 1000);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // The timer runs Test, which puts the cursor back.
  Build().ContextLoadTimer().stop();
  Build().TestApplication();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(opened.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Reload, BuildAndTestWait,
                         testing::Values(WaitCase{"nothing_compiled", 0}, WaitCase{"pages", 2}, WaitCase{"jar", 6},
                                         WaitCase{"qxzip", 10}),
                         [](const testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.what); });

TEST_F(BuildCommandsTest, BuildAndTestStopsWhenTheBuildDidNotSucceed) {
  buildAnswer = false;
  Build().BuildAndTest();
  EXPECT_EQ(builds, std::vector<std::string>{"build"});
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(Build().ContextLoadTimer().isActive());
}

TEST_F(BuildCommandsTest, FullBuildAsksFirstAndChecksTheBuiltHost) {
  fullBuildAnswer = false;
  Build().FullBuild();
  // The question names the configuration by its caption, not by its name "DepConfig1".
  EXPECT_EQ(questions, std::vector<std::string>{"Default Configuration"});
  EXPECT_TRUE(builds.empty());
  EXPECT_FALSE(QFileInfo::exists(ContextFile()));
  fullBuildAnswer = true;
  // A first full build makes the application, and it is deployed at once.
  Build().FullBuild();
  EXPECT_EQ(builds, std::vector<std::string>{"full"});
  EXPECT_EQ(ReadNative(ContextFile()), ExpectedContext());
}

TEST_F(BuildCommandsTest, BrowserChoiceDecidesWhereTheAddressGoes) {
  Build().Build();
  Build().DeployHost();
  BrowsersList().Add("<Mine><'/opt/b/browser.exe' -new \"%1\">");
  const std::string url = "http://127.0.0.1:18080/shop";
  BrowsersList().SetDefaultIndex(2);
  Build().TestApplication();
  ASSERT_EQ(browsers.size(), 1u);
  // The command line is split into program and arguments: the quotes are gone and %1 has been
  // replaced by the address.
  EXPECT_EQ(browsers[0], (TBrowserCommand{"/opt/b/browser.exe", {"-new", url}}));
  // Past the last entry: nothing.
  BrowsersList().Clear();
  Build().TestApplication();
  EXPECT_EQ(browsers.size(), 1u);
  EXPECT_TRUE(opened.empty());
}

// The action states come from the recomputation in Idle, so each change of the port or the
// configuration is followed by a call of it. Start and Stop are never visible together, and Build
// and Test needs a running server. The debug port is named in the hint only when Java debugging is
// on.
TEST_F(BuildCommandsTest, ServerCommandsFollowThePort) {
  struct {
    int listening;
    bool start, stop;
    std::string caption, hint;
    bool javaDebug;
  } cases[] = {
      {0, true, false, ":: 0", "", false},
      {18080, false, true, ":: 18080", "Tomcat is running on port: 18080. Shutdown port: 18005", false},
      {18080, false, true, ":: 18080", "Tomcat is running on port: 18080. Shutdown port: 18005, Java debug port: 18000",
       true},
  };
  for (const auto& c : cases) {
    listening = c.listening;
    Config()->SetSubValue("enable-java-debug", c.javaDebug ? "true" : "false");
    Idle();
    EXPECT_EQ(form->Action("actStartHelperTomcat")->isVisible(), c.start) << c.listening;
    EXPECT_EQ(form->Action("actStopHelperTomcat")->isVisible(), c.stop) << c.listening;
    EXPECT_EQ(form->Action("actShowTomcatPort")->text().toStdString(), c.caption);
    // An empty hint in a case means that the tool tip is not checked there.
    if (!c.hint.empty()) {
      EXPECT_EQ(form->Action("actShowTomcatPort")->toolTip().toStdString(), c.hint);
    }
    EXPECT_EQ(form->Action("actBuildAndTest")->isEnabled(), c.stop);
  }
  // Start Tomcat, then Stop Tomcat, through the commands.
  listening = 0;
  Idle();
  EXPECT_TRUE(form->ExecuteCommand("actStartHelperTomcat"));
  EXPECT_EQ(serverStarts, 1);
  listening = 18080;
  Idle();
  EXPECT_TRUE(form->ExecuteCommand("actStopHelperTomcat"));
  EXPECT_EQ(serverStops, 1);
}

TEST_F(BuildCommandsTest, ShiftOpensThePagesFolderOfTheBuild) {
  Build().OpenBuildFolder();
  shift = true;
  Build().OpenBuildFolder();
  const std::string webApp = WebApp().toStdString();
  EXPECT_EQ(opened, (std::vector<std::string>{webApp, webApp + "WEB-INF/QX-INF/config/pages/"}));
  // No build has run in this test, so the folder exists only because the command created it before
  // opening it.
  EXPECT_TRUE(QFileInfo(WebApp() + "WEB-INF/QX-INF/config/pages").isDir());
}

TEST_F(BuildCommandsTest, PublishWithShiftBuildsFirstAndStopsWhenThatFails) {
  Build().Build();
  builds.clear();
  Build().Publish();
  // The hooks note their calls in one list, so the order is checked as well. Without Shift nothing
  // is built; with it the build comes first, the dialog runs by itself, and publishing is
  // unattended.
  EXPECT_EQ(builds, (std::vector<std::string>{"dialog", "publish"}));
  builds.clear();
  shift = true;
  Build().Publish();
  EXPECT_EQ(builds, (std::vector<std::string>{"publish-build", "dialog auto", "publish unattended"}));
  builds.clear();
  buildAnswer = false;
  Build().Publish();
  EXPECT_EQ(builds, std::vector<std::string>{"publish-build"});
}

TEST_F(BuildCommandsTest, CloseDeletesTheContextFileOnlyWhenTheProjectClosed) {
  Build().Build();
  ASSERT_TRUE(QFileInfo::exists(ContextFile()));
  // Kept in a variable because ContextFile() asks about the open project, which is gone after the
  // close.
  const QString context = ContextFile();
  form->Controller()->SetProjectModified(true);
  test::Recorder().Answers = {mrCancel};
  EXPECT_FALSE(Commands().CloseProject());
  EXPECT_TRUE(QFileInfo::exists(context));
  test::Recorder().Answers = {mrNo};
  EXPECT_TRUE(Commands().CloseProject());
  EXPECT_FALSE(QFileInfo::exists(context));
}

TEST_F(BuildCommandsTest, ProjectJavaAndTomcatRunOnlyAfterYes) {
  Build().StartServerForProject(false);
  // The configuration names no Java of its own yet, so the server starts without a question.
  EXPECT_EQ(serverStarts, 1);
  Config()->SetSubValue("jdk-home", "Z:\\opt\\their-java");
  std::vector<std::string> asked;
  Build().Hooks().ConfirmProjectHomes = [&](const std::string& jdk, const std::string& tomcat) {
    asked.push_back(jdk + " " + tomcat);
    return false;
  };
  Build().StartServerForProject(false);
  Build().StartServerForProject(false);
  // The refusal is remembered: the second start neither asks again nor starts the server.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(serverStarts, 1);
  // "Start Tomcat" asks again.
  Build().Hooks().ConfirmProjectHomes = [&](const std::string&, const std::string&) { return true; };
  // With true the question is put again despite the earlier refusal, and this time the answer is
  // yes, so the count goes from 1 to 2.
  Build().StartServerForProject(true);
  EXPECT_EQ(serverStarts, 2);
}

}  // namespace
}  // namespace qx
