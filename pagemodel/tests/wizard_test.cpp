// Wizard elements: the wizard of a library element runs on the local server
// (a responder on 127.0.0.1 here) in the wizard window, and the element is
// read from what it answers.
#include "pagemodel/wizard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/elementloader.h"
#include "model/page.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/tests/wizardfakes.h"

namespace qx {
namespace {

// Runs wizard elements end to end: a TElementLoader gets a "w:name?file" argument, and the outcome
// is compared with what the fake window and the local responder recorded. The service callbacks
// read the fixture's fields when they are called, so a test steers a run by setting port, built,
// spec or throwInWindow before it calls Load or RunQueryWizard. The reply below is the default
// answer, and its width of 321 shows that an element was read from the server.
const std::string kGridReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n"
    "<panel name=\"Grid1\">\r\n\t<rect>\r\n\t\t<width>321</width>\r\n\t</rect>\r\n</panel>\r\n";

class WizardTest : public test::ProjectTest {
protected:
  // This static function hides the one of the base class, so the base setup has to be called by
  // name to run for this suite.
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ProjectTest::SetUp();
    test::Recorder().Calls.clear();
    PutLibraryFile("Wizards/Grid.qxel");
    PutLibraryFile("Wizards/DB/Connection.qxel");
    project = NewProject();
    project->SetFileName(Shop("shop.qxpr"));
    SetCurrentProject(project);
    page = MakeNode<TEPage>();
    page->SetName("home");
    page->SetFileName(":\\Shop\\home.qxpa");
    savedLoader = ElementLoaderServices();
    TElementLoaderServices loader = savedLoader;
    loader.ActivePage = [this] { return static_cast<TBaseElement*>(page.get()); };
    SetElementLoaderServices(loader);
    responder.Bodies["/StartWizard.doms"] = kGridReply;
    responder.Bodies["/WaitForDeploy.htm"] = "<html>please wait</html>";
    ASSERT_TRUE(responder.Listening());
    InstallServices();
  }

  // The installed callbacks capture this fixture, so both service tables are replaced before the
  // page is released. Left in place, they would point at a destroyed object once the test is over.
  void TearDown() override {
    SetWizardServices({});
    SetElementLoaderServices(savedLoader);
    page.reset();
    ProjectTest::TearDown();
  }

  // The content is a stub: page type, sizes and deployed count come from spec. The folder is made
  // first because QFile does not create missing folders.
  void PutLibraryFile(const QString& rel) {
    const QString native = user.Native("lib/" + rel);
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<qx:wizard/>\r\n");
  }

  void InstallServices() {
    TWizardServices services;
    services.ServicePort = [this] { return port; };
    services.BuiltHostExists = [this] { return built; };
    services.WebApplicationName = [] { return std::string("shop app"); };
    services.StopProgressGauge = [this] { gauge.push_back("stop"); };
    services.StartProgressGauge = [this] { gauge.push_back("start"); };
    // The caller owns the window, but the window writes into run through a reference. That is why
    // a test can still read the sizes, addresses and Freed after the window is gone.
    services.CreateWindow = [this]() -> std::unique_ptr<TWizardWindow> {
      ++windowsMade;
      return std::make_unique<test::TFakeWizardWindow>(run, throwInWindow);
    };
    services.ReadWizardFile = [this](const std::string& fileName) -> std::unique_ptr<TWizardFile> {
      wizardFiles.push_back(fileName);
      return std::make_unique<test::TFakeWizardFile>(spec);
    };
    SetWizardServices(std::move(services));
  }

  // Loads a wizard element; the element made, or nil.
  NodePtr<TBaseElement> Load(const std::string& argument, bool* cancelled = nullptr) {
    TElementLoader loader(nullptr, nullptr, 0, argument, false, "", false);
    // Written before the result is checked, because a refusal or an empty answer gives no element
    // and the caller still needs to know it was a cancel.
    if (cancelled) *cancelled = loader.WizardCancelled();
    // What a failed read made is not a result.
    if (!loader.Result()) return nullptr;
    return loader.TakeResult();
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& call : test::Recorder().Calls)
      if (call.kind == "message") out.push_back(call.message);
    return out;
  }

  // Gives the first matching target in the order sent, passing over the wait page. The search
  // inside the text also finds the path with a project name in front. Empty text means that no
  // start request came.
  std::string StartTarget() const {
    for (const std::string& t : responder.Targets)
      if (t.rfind("/StartWizard.doms", 0) == 0 || t.find("/StartWizard.doms") != std::string::npos) return t;
    return {};
  }

  test::THttpResponder responder;
  TProject* project = nullptr;
  NodePtr<TEPage> page;
  TElementLoaderServices savedLoader;
  // 0 stands for a stopped server and is the default, so a test that wants a run sets
  // responder.Port() first.
  int port = 0;
  bool built = true;
  bool throwInWindow = false;
  int windowsMade = 0;
  test::TWizardRun run;
  test::TWizardFileSpec spec;
  std::vector<std::string> gauge;
  std::vector<std::string> wizardFiles;
};

// The refusals: nothing is asked of the server and nothing is read.
TEST_F(WizardTest, RefusesWizardsThatCannotRunOrDoNotFitThePage) {
  struct Case {
    const char* name;
    bool serverUp, built, configPage;
    const char* pageType;
    const char* file;
    const char* message;
  };
  // Each row breaks a single condition, so the expected message tells which check answered.
  const Case cases[] = {
      {"server stopped", false, true, false, "", "\\Wizards\\Grid.qxel",
       "Tomcat is not running. You can start it using the \"Tools\" menu."},
      {"never built", true, false, false, "", "\\Wizards\\Grid.qxel",
       "The project must be built once before running a wizard."},
      {"config wizard on a normal page", true, true, false, "config", "\\Wizards\\Grid.qxel",
       "This wizard is applicable to config pages only."},
      {"normal wizard on a config page", true, true, true, "normal", "\\Wizards\\Grid.qxel",
       "This wizard is applicable to normal pages only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Recorder().Calls.clear();
    responder.Targets.clear();
    GetEventHandler()->Clear();
    port = c.serverUp ? responder.Port() : 0;
    built = c.built;
    spec.PageType = c.pageType;
    // The file name decides the kind of page: the .qxdp file counts as a config page, the .qxpa
    // file as a normal one.
    page->SetFileName(c.configPage ? ":\\Shop\\Shop\\Shop.qxdp" : ":\\Shop\\home.qxpa");
    bool cancelled = false;
    EXPECT_EQ(Load(std::string("w:Grid1?") + c.file, &cancelled), nullptr);
    // A refusal counts as a cancel with one message to the user, not as a logged error, so the
    // event count stays 0.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(responder.Targets.empty());
    EXPECT_EQ(GetEventHandler()->Count(), 0);
  }
  // A server port that nothing listens on counts as stopped.
  test::Recorder().Calls.clear();
  port = 1;
  EXPECT_EQ(Load("w:Grid1?\\Wizards\\Grid.qxel"), nullptr);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(WizardTest, TheConnectionWizardRunsBeforeTheFirstBuild) {
  port = responder.Port();
  // The same flag makes Grid.qxel refuse in the table above; the connection wizard is let through
  // without a message.
  built = false;
  NodePtr<TBaseElement> element = Load("w:Conn?\\Wizards\\DB\\Connection.qxel");
  ASSERT_NE(element, nullptr) << Logged();
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WizardTest, TheElementIsReadFromWhatTheWizardAnswers) {
  port = responder.Port();
  spec.Width = "640";
  NodePtr<TBaseElement> element = Load("w:Grid1?\\Wizards\\Grid.qxel");
  ASSERT_NE(element, nullptr) << Logged();
  EXPECT_EQ(element->GetName(), "Grid1");
  // 321 is the width in the server's reply. The 640 set above is the size of the window and must
  // not reach the element.
  EXPECT_EQ(element->GetSubValue("rect.width"), "321");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(windowsMade, 1);
  EXPECT_TRUE(run.Freed);
  EXPECT_EQ(gauge, (std::vector<std::string>{"stop", "start"}));
  // A width alone brings the default height.
  EXPECT_EQ(run.Width, "640");
  EXPECT_EQ(run.Height, "400");
  EXPECT_EQ(LastWizardResults().Text1, "first result");
  EXPECT_EQ(LastWizardResults().Text2, "second result");
  ASSERT_EQ(wizardFiles.size(), 1u);
  EXPECT_EQ(wizardFiles[0], user.Studio("lib/Wizards/Grid.qxel"));
}

// Every value reaches the wizard page as it was, whatever characters it holds.
TEST_F(WizardTest, TheQueryCarriesEveryValueEncoded) {
  port = responder.Port();
  // The name would break a query that is not encoded: "&" would end the value, and the space would
  // cut the request line, which the responder splits at spaces.
  Load("w:a&b=c d?\\Wizards\\Grid.qxel");
  const std::string target = StartTarget();
  ASSERT_FALSE(target.empty());
  EXPECT_EQ(target.find(' '), std::string::npos);
  const std::map<std::string, std::string> q = test::QueryPairs(target);
  // Backslashes become slashes and the extension is dropped: "\Wizards\Grid.qxel" is sent as
  // "/Wizards/Grid".
  EXPECT_EQ(q.at("wizardName"), "/Wizards/Grid");
  EXPECT_EQ(q.at("_cmd"), "FIRST");
  EXPECT_EQ(q.at("ELM_NAME"), "a&b=c d");
  EXPECT_EQ(q.at("LIB_PATH"), PathOrganizer().GetLibraryDir());
  EXPECT_EQ(q.at("PRJ_PATH"), PathOrganizer().ProjectDir());
  EXPECT_EQ(q.at("PAGE_NAME"), "home");
  EXPECT_EQ(q.at("CONFIG_PAGE"), "false");
  EXPECT_EQ(q.at("TE_NAME"), "");
  EXPECT_EQ(q.at("TEMPDIR"), GetWizardDataFolder() + project->GetProjectName() + "_" + project->GetId() + "\\");
  EXPECT_EQ(q.at("CONTEXT_PATH"), "shop app");
  const std::string service =
      "http://127.0.0.1:" + std::to_string(port) + "/shop app/com.vessar.qxstudio.ConfigService.doms";
  EXPECT_EQ(q.at("CONFIG_URI"), service);
  EXPECT_EQ(q.at("CONNS_URI"), service);
  EXPECT_FALSE(q.at("_rand").empty());
  // Thirteen names are checked above. The total covers the other six as well, so a parameter that
  // is added or lost fails here.
  EXPECT_EQ(q.size(), 19u);
}

TEST_F(WizardTest, DeployedItemsMakeTheWindowWaitFirst) {
  struct Case {
    int deployed;
    int wait;
    bool waitPage;
  };
  // The rows sit at the steps: with 0 items the wait keeps -1, the value a fresh TWizardRun starts
  // with; 1 and 9 both give 4000 milliseconds; 10 already gives 12000.
  const Case cases[] = {{0, -1, false}, {1, 4000, true}, {9, 4000, true}, {10, 12000, true}};
  port = responder.Port();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deployed);
    // Without this reset, the wait and the deferred address of the row before could pass for this
    // row's.
    run = {};
    spec.Deployed = c.deployed;
    ASSERT_NE(Load("w:Grid1?\\Wizards\\Grid.qxel"), nullptr) << Logged();
    EXPECT_EQ(run.Wait, c.wait);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // With items deployed, the wait page is opened at once and the wizard's address is deferred.
    // The fake opens both and keeps the last page as the answer, so the element still comes from
    // the wizard.
    if (c.waitPage) {
      EXPECT_EQ(run.Current, base + "/WaitForDeploy.htm");
      EXPECT_EQ(run.Deferred.rfind(base + "/StartWizard.doms?wizardName=", 0), 0u);
    } else {
      EXPECT_EQ(run.Current.rfind(base + "/StartWizard.doms?wizardName=", 0), 0u);
      EXPECT_EQ(run.Deferred, "");
    }
  }
}

TEST_F(WizardTest, AWizardProjectIsAskedUnderItsOwnName) {
  project->SubProperties().FindOrAdd("projectprops")->SubProperties().SetValue("wizardProject", "true");
  port = responder.Port();
  // In an ordinary project twelve items would mean a wait of 12000. Here the wait stays at -1 and
  // a single page is fetched.
  spec.Deployed = 12;
  const std::string prefix = "/" + project->GetProjectName() + "/StartWizard.doms";
  // The body has to be stored under the prefixed path, because the responder answers an unknown
  // path with an empty body, which the loader takes as a cancel.
  responder.Bodies[prefix] = kGridReply;
  ASSERT_NE(Load("w:Grid1?\\Wizards\\Grid.qxel"), nullptr) << Logged();
  EXPECT_EQ(run.Wait, -1);
  EXPECT_EQ(run.Fetched.size(), 1u);
  ASSERT_EQ(responder.Targets.size(), 1u);
  EXPECT_EQ(responder.Targets[0].rfind(prefix + "?wizardName=", 0), 0u);
  EXPECT_EQ(test::QueryPairs(responder.Targets[0]).at("CONFIG_URI"), "");
}

// The SQL editor's Query Wizard: refused while the server is down, else the
// window shows the builder with every value encoded.
TEST_F(WizardTest, TheQueryWizardNeedsTheServer) {
  port = 0;
  EXPECT_FALSE(RunQueryWizard("db1"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Tomcat is not running. You can start it using the \"Tools\" menu."}));
  EXPECT_EQ(windowsMade, 0);
  EXPECT_TRUE(responder.Targets.empty());
}

TEST_F(WizardTest, TheQueryWizardCarriesItsParametersEncoded) {
  // Puts "&", "#" and spaces into a folder too, so that a path value needs encoding as much as the
  // connection name. The reload comes before the run so that the new folder is in use.
  ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("my & #1 projects")));
  PathOrganizer().ReloadSettings();
  port = responder.Port();
  // A bare "#" would start the fragment, which is not sent to a server, and "%3" is an incomplete
  // escape that must arrive as plain text.
  ASSERT_TRUE(RunQueryWizard("conn&x=1#2 %3"));
  EXPECT_EQ(windowsMade, 1);
  EXPECT_TRUE(run.Freed);
  const std::string target = StartTarget();
  ASSERT_EQ(target.rfind("/StartWizard.doms?", 0), 0u) << target;
  EXPECT_EQ(target.find(' '), std::string::npos);
  EXPECT_EQ(target.find('#'), std::string::npos);
  const std::map<std::string, std::string> q = test::QueryPairs(target);
  const std::string service =
      "http://127.0.0.1:" + std::to_string(port) + "/shop app/com.vessar.qxstudio.ConfigService.doms";
  const std::map<std::string, std::string> expected = {
      {"wizardName", "/cpn/Wizards/DB/QBuilder"},
      {"_cmd", "MAIN"},
      {"LIB_PATH", PathOrganizer().GetLibraryDir()},
      {"PRJ_PATH", PathOrganizer().ProjectDir()},
      {"PRJS_PATH", user.Studio("my & #1 projects") + "\\"},
      {"TARGET_PATH", PathOrganizer().GetWebAppDir()},
      {"PAGE_NAME", "home"},
      {"CONFIG_PAGE", "false"},
      {"FROM_SQLEDITOR", "true"},
      {"TEMPDIR", GetWizardDataFolder() + project->GetProjectName() + "_" + project->GetId() + "\\"},
      {"CONTEXT_PATH", "shop app"},
      {"CONFIG_URI", service},
      {"CONNS_URI", service},
      {"CONN", "conn&x=1#2 %3"},
  };
  for (const auto& [name, value] : expected) {
    ASSERT_EQ(q.count(name), 1u) << name;
    EXPECT_EQ(q.at(name), value) << name;
  }
  EXPECT_FALSE(q.at("_rand").empty());
  // The one name beyond the list is _rand, whose value is not fixed: 14 listed and 1 more make 15.
  EXPECT_EQ(q.size(), expected.size() + 1);
}

TEST_F(WizardTest, AWizardProjectAsksTheQueryWizardUnderItsName) {
  project->SubProperties().FindOrAdd("projectprops")->SubProperties().SetValue("wizardProject", "true");
  port = responder.Port();
  const std::string prefix = "/" + project->GetProjectName() + "/StartWizard.doms";
  responder.Bodies[prefix] = "<html/>";
  ASSERT_TRUE(RunQueryWizard(""));
  ASSERT_EQ(responder.Targets.size(), 1u);
  EXPECT_EQ(responder.Targets[0].rfind(prefix + "?wizardName=", 0), 0u);
  EXPECT_EQ(test::QueryPairs(responder.Targets[0]).at("CONFIG_URI"), "");
}

// An empty answer is a cancel; an answer that does not parse is a logged
// error and gives no element.
TEST_F(WizardTest, BadAnswersGiveNoElement) {
  port = responder.Port();
  responder.Bodies["/StartWizard.doms"] = "";
  bool cancelled = false;
  EXPECT_EQ(Load("w:Grid1?\\Wizards\\Grid.qxel", &cancelled), nullptr);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(GetEventHandler()->Count(), 0);

  responder.Bodies["/StartWizard.doms"] = "<panel name=\"Grid1\"><rect><width>1</rect></panel";
  EXPECT_EQ(Load("w:Grid1?\\Wizards\\Grid.qxel", &cancelled), nullptr);
  // The variable is still true from the first half, so false here shows that Load has written it
  // again.
  EXPECT_FALSE(cancelled);
  EXPECT_GE(GetEventHandler()->HighestLevel(), 3) << Logged();
  EXPECT_NE(Logged().find("Grid.qxel"), std::string::npos) << Logged();
}

TEST_F(WizardTest, AFailingWindowIsFreedAndTheErrorPassesOn) {
  port = responder.Port();
  throwInWindow = true;
  // The error is thrown from RunModal while the window exists. The window is freed as the error
  // passes through, and the gauge is started again although the run failed.
  EXPECT_THROW(Load("w:Grid1?\\Wizards\\Grid.qxel"), std::runtime_error);
  EXPECT_TRUE(run.Freed);
  EXPECT_EQ(gauge, (std::vector<std::string>{"stop", "start"}));
}

}  // namespace
}  // namespace qx
