// The First Aid window in the real web view, offscreen: its command links
// (only from its own pages), the back link, docking and what it keeps in
// positions.ini.
#include "studio/welcomeform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/testutil.h"
#include "studio/tests/dialogfixture.h"
#include "uikit/controlsizer.h"

namespace qx {
namespace {

// Call it right after starting a navigation: the spy counts only signals that arrive from here on.
// True means loadFinished came within 60 seconds, not that the load succeeded.
bool WaitForLoad(QWebEngineView* view) {
  QSignalSpy spy(view, &QWebEngineView::loadFinished);
  return spy.wait(60000);
}

// Clicks the link of that id in the shown page.
void Click(QWebEngineView* view, const QString& id) {
  // runJavaScript only queues the script and returns at once, so a caller has to wait for the
  // effect before checking it.
  view->page()->runJavaScript(QString("document.getElementById('%1').click();").arg(id));
}

// Records what the form asks of its host. Calls() adds up the four recorded kinds, so a zero shows
// that no link got through by any of them.
struct Spy {
  std::vector<std::string> projects, opened, help;
  int configs = 0;
  size_t Calls() const { return projects.size() + opened.size() + help.size() + static_cast<size_t>(configs); }
};

// The callbacks hold a reference to the spy, so it must outlive every form built on this host.
// With no panel given, DockPanel answers null.
TWelcomeHost SpyHost(Spy& spy, QWidget* panel = nullptr) {
  TWelcomeHost host;
  host.OpenProject = [&spy](const std::string& f) { spy.projects.push_back(f); };
  host.ShellOpen = [&spy](const std::string& f, const std::string&) { spy.opened.push_back(f); };
  host.OpenHelp = [&spy](const std::string& f) { spy.help.push_back(f); };
  host.OpenConfigSettings = [&spy] { ++spy.configs; };
  host.DockPanel = [panel] { return panel; };
  return host;
}

// The window on the First Aid folder as it ships beside the program.
TEST(FirstAid, ShippedIntroductionOpensTheSampleProject) {
  test::TempUser user;
  SetPathOrganizer(nullptr);
  Spy spy;
  TWelcomeForm form(nullptr, SpyHost(spy));
  form.show();
  form.ShowPage();
  ASSERT_TRUE(WaitForLoad(form.WebBrowser1()));
  EXPECT_EQ(form.WebBrowser1()->title(), "Welcome to Quillon Application Studio");
  // A picture to look at, when asked for.
  if (const QString shots = qEnvironmentVariable("QX_SCREENSHOT_DIR"); !shots.isEmpty()) {
    // A finished load does not mean a painted page, so the picture waits a little longer.
    QTest::qWait(1500);
    form.grab().save(shots + "/firstaid.png");
  }
  // The shipped page is searched by the start of the href, since the test cannot count on an id
  // there; the first match is clicked.
  form.WebBrowser1()->page()->runJavaScript("document.querySelector(\"a[href^='#open_prj']\").click();");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.projects.empty(); }, 20000));
  EXPECT_EQ(spy.projects.front(), PathOrganizer().GetProjectsDir() + "samples\\shop\\shop.qxpr");
  SetPathOrganizer(nullptr);
}

// Each test works on small pages written into a private First Aid folder, with a fresh window and
// a spy in place of the real host.
class FirstAidLinks : public testing::Test {
protected:
  void SetUp() override {
    // The ids name the cases. With prj, $prjs/shop/shop.qxpr is expected to become
    // work/shop/shop.qxpr of the test user; with doc, $qx/readme.txt becomes inst/readme.txt.
    // Noblank has no word before the file, notproject names a .txt, and outside climbs from inst
    // to its parent folder.
    Page("a.htm",
         "<a id='prj' href=\"#open_prj 'open $prjs/shop/shop.qxpr'\">p</a>"
         "<a id='noblank' href=\"#open_prj 'shop.qxpr'\">n</a>"
         "<a id='notproject' href=\"#open_prj 'open $prjs/shop/notes.txt'\">t</a>"
         "<a id='tool' href=\"#shell_open 'run $qx/tool.sh'\">t</a>"
         "<a id='doc' href=\"#shell_open 'read $qx/readme.txt'\">d</a>"
         "<a id='outside' href=\"#shell_open 'read $qx/../elsewhere.txt'\">o</a>"
         "<a id='help' href=\"#open_help 'help $qx/help/page.htm'\">h</a>"
         "<a id='config' href='#open_config_settings'>c</a>"
         "<a id='back' href='javascript:history.go(-1)'>back</a>"
         "<a id='next' href='b.htm'>next</a>");
    // The chain a, b, c gives the history test two steps forward.
    Page("b.htm", "<a id='next' href='c.htm'>next</a><a id='back' href='javascript:history.go(-1)'>back</a>");
    Page("c.htm", "<a id='back' href='javascript:history.go(-1)'>back</a>");
    user.Touch("inst/readme.txt", "read me");
    // The file really exists, so a missing target cannot be the reason why the outside link does
    // nothing.
    user.Touch("elsewhere.txt", "secret");
    user.Touch("inst/tool.sh", "#!/bin/sh\necho started > started.txt\n");
    // Made executable, so that a refusal to run the script cannot come from its permissions.
    QFile::setPermissions(user.Native("inst/tool.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The same links on a page outside the First Aid folder.
    user.Touch("inst/help/outside.htm",
               "<html><head><title>outside</title></head><body>"
               "<a id='prj' href=\"#open_prj 'open $prjs/shop/shop.qxpr'\">p</a></body></html>");
  }
  void Page(const std::string& name, const std::string& body) {
    // The title repeats the file name, which lets Title() tell the pages apart.
    user.Touch("inst/help/FirstAid/" + name,
               "<html><head><title>" + name + "</title></head><body>" + body + "</body></html>");
  }
  QString Title() const { return form->WebBrowser1()->title(); }
  void Show(const std::string& page = "a.htm") {
    form = std::make_unique<TWelcomeForm>(nullptr, SpyHost(spy));
    form->show();
    form->ShowPage(page);
    ASSERT_TRUE(WaitForLoad(form->WebBrowser1()));
  }
  // Clicks and gives the window time to act.
  void ClickAndSettle(const QString& id) {
    // A link that must do nothing gives no signal to wait for, hence a fixed pause.
    Click(form->WebBrowser1(), id);
    QTest::qWait(400);
  }

  // The order matters: members are destroyed from last to first, so the form goes while the spy
  // its callbacks refer to, and the user's folders, still exist.
  test::DialogUser user;
  Spy spy;
  std::unique_ptr<TWelcomeForm> form;
};

TEST_F(FirstAidLinks, ProjectLinkOpensTheProjectUnderTheProjectsFolder) {
  Show();
  Click(form->WebBrowser1(), "prj");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.projects.empty(); }, 20000));
  EXPECT_EQ(spy.projects, (std::vector<std::string>{user.Studio("work/shop/shop.qxpr")}));
}

TEST_F(FirstAidLinks, LinksThatMayNotRunDoNothing) {
  Show();
  // These go first, so that the zero below is not mixed with calls of the allowed links.
  for (const char* id : {"noblank", "notproject", "tool", "outside"}) ClickAndSettle(id);
  EXPECT_EQ(spy.Calls(), 0u);
  EXPECT_FALSE(QFile::exists(user.Native("inst/started.txt")));
  // The allowed kinds, for comparison.
  for (const char* id : {"doc", "help", "config"}) ClickAndSettle(id);
  EXPECT_EQ(spy.opened, (std::vector<std::string>{user.Studio("inst/readme.txt")}));
  EXPECT_EQ(spy.help, (std::vector<std::string>{user.Studio("inst/help/page.htm")}));
  EXPECT_EQ(spy.configs, 1);
}

TEST_F(FirstAidLinks, PagesOutsideTheFirstAidFolderRunNoCommands) {
  // Seen from the First Aid folder this is inst/help/outside.htm. Its link is the same as prj in
  // a.htm, so only the place of the page makes the difference.
  Show("..\\outside.htm");
  EXPECT_EQ(Title(), "outside");
  ClickAndSettle("prj");
  EXPECT_EQ(spy.Calls(), 0u);
}

TEST_F(FirstAidLinks, BackLinkReturnsWithoutPushingAgain) {
  Show();
  ClickAndSettle("back");  // the first page: nothing to return to
  EXPECT_EQ(Title(), "a.htm");
  EXPECT_EQ(form->Links().History().size(), 1u);
  Click(form->WebBrowser1(), "next");
  ASSERT_TRUE(WaitForLoad(form->WebBrowser1()));
  Click(form->WebBrowser1(), "next");
  ASSERT_TRUE(WaitForLoad(form->WebBrowser1()));
  EXPECT_EQ(Title(), "c.htm");
  ASSERT_EQ(form->Links().History().size(), 3u);
  Click(form->WebBrowser1(), "back");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Title() == "b.htm"; }, 20000));
  // The title may change before the history settles. A return that pushed b.htm again would make
  // three entries instead of two, and the pause gives it time to show.
  QTest::qWait(200);
  ASSERT_EQ(form->Links().History().size(), 2u);
  EXPECT_TRUE(QString::fromStdString(form->Links().History().back()).endsWith("b.htm"));
}

TEST(FirstAidWindow, CloseAfterAFirstRunShowGivesTheNoteAndKeepsTheDocking) {
  test::DialogUser user;
  QWidget main;
  // The main window owns the panel, and its width of 400 is the one the docked form takes over.
  QWidget* panel = new QWidget(&main);
  panel->setGeometry(0, 0, 400, 500);
  main.resize(900, 600);
  main.show();
  Spy spy;
  {
    // The block destroys the form before positions.ini is read below.
    TWelcomeForm form(&main, SpyHost(spy, panel));
    EXPECT_TRUE(form.DockedAtStart());
    EXPECT_EQ(form.width(), 400);
    form.SetFirstRunShow(true);
    form.show();
    form.DockRightClick();
    EXPECT_TRUE(form.IsDocked());
    EXPECT_EQ(form.parentWidget(), panel);
    EXPECT_EQ(form.DockSide(), 2);
    EXPECT_FALSE(form.StatusBar1()->isVisible());
    form.ToggleDock();
    EXPECT_FALSE(form.IsDocked());
    EXPECT_EQ(form.DockSide(), 0);
    EXPECT_TRUE(form.StatusBar1()->isVisible());
    // Docked again before closing, because the state at the close is what the file is checked for:
    // 1 and 400.
    form.ToggleDock();
    form.close();
    ASSERT_EQ(test::Recorder().Calls.size(), 1u);
    EXPECT_EQ(test::Recorder().Calls[0].message,
              "You can access to this \"First Aid\" using \"Help | First Aid\" menu at any time.");
  }
  const TIniFile positions(GetPositionsIniPath());
  // The default cannot be mistaken for a stored value, so a missing key fails the comparison.
  EXPECT_EQ(positions.ReadString("FirstAid", "Docked", "<none>"), "1");
  EXPECT_EQ(positions.ReadString("FirstAid", "DockedWidth", "<none>"), "400");
  // Without a first-run show there is no note.
  TWelcomeForm again(&main, SpyHost(spy, panel));
  again.show();
  again.close();
  // The recorder still holds the note of the first form; a second one would make the count 2.
  EXPECT_EQ(test::Recorder().Calls.size(), 1u);
}

}  // namespace
}  // namespace qx
