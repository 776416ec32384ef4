// Dropping library elements onto a designer page: where they land, the
// lookup properties that are asked for, names made unique in their scopes,
// and the insertion that is taken back when a clash remains.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/testing/testutil.h"
#include "model/elementloader.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/designerfixture.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/wizard.h"

namespace qx {
namespace {

// Fixture for drops onto one small designer page. SetUp builds site S with page p; panels P1 and
// P3 are of type "box", P2 is not, and P3 already holds a Toolbar inside its panel Inner. Drop()
// drives the insertion, while `edited`, Messages() and the undo flag show what the insertion asked
// for or reported.
class ComponentInsertTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ProjectTest::SetUp();
    // The recorder outlives a single test, so it is emptied here; otherwise Messages() could
    // return calls made by an earlier one.
    test::Recorder().Calls.clear();
    CopyLibrary("Grids/Grid.qxel");
    CopyLibrary("Forms/Search.qxel");
    CopyLibrary("Grids/Broken.qxel");
    CopyLibrary("Forms/Toolbar.qxel");
    Put("S.qxsi", {"<site name=\"S\">", "\t<page name=\"p\"/>", "</site>"});
    // The button in Inner is what makes a second Toolbar clash inside P3, while P1 can still take
    // one.
    Put("S/p.qxpa", {"<?qxf version=\"1.3\"?>", "<page locked=\"false\">", "\t<elements>",
                     "\t\t<panel name=\"P1\" id=\"1\" elmtype=\"box\"/>", "\t\t<panel name=\"P2\" id=\"2\"/>",
                     "\t\t<panel name=\"P3\" id=\"3\" elmtype=\"box\">", "\t\t\t<elements>",
                     "\t\t\t\t<panel name=\"Inner\" id=\"4\">", "\t\t\t\t\t<elements>",
                     "\t\t\t\t\t\t<button name=\"Toolbar\" id=\"5\"/>", "\t\t\t\t\t</elements>", "\t\t\t\t</panel>",
                     "\t\t\t</elements>", "\t\t</panel>", "\t</elements>", "</page>"});
    project = NewProject();
    project->SetFileName(Shop("@.qxpr"));
    SetCurrentProject(project);
    TProjectSite* site = project->Sites().AddNew("S");
    site->LoadFromFile("S.qxsi");
    // Errors are checked after each load, so a bad site or page file stops the setup here and not
    // as a puzzling failure in a test body.
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    page = dynamic_cast<TVPage*>(site->SubPages().Find("p"));
    ASSERT_NE(page, nullptr);
    page->LoadFromFile(page->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    TInsertionServices services;
    // Stands in for the property editor: it opens nothing and only notes the request, such as
    // "Grid1:prop.datasrc (lookup)". The suffix shows that lookup mode was on at the moment of the
    // call. The lambda holds `this`, so TearDown has to replace the services before the fixture
    // goes away.
    services.RunPropertyEditor = [this](TBaseElement* element, TProperty* property) {
      edited.push_back(element->GetName() + ":" + property->GetDottedName() +
                       (InsertionLookupMode() ? " (lookup)" : ""));
    };
    SetInsertionServices(std::move(services));
    // The undo request and the drop position live outside the fixture, so both are reset before
    // and after each test.
    SetUndoRequested(false);
    DropPosition() = {};
  }

  void TearDown() override {
    SetInsertionServices({});
    SetUndoRequested(false);
    DropPosition() = {};
    // The controls were made on elements of the page, so they are freed before the base fixture
    // tears the project down.
    controls.clear();
    ProjectTest::TearDown();
  }

  // Puts a file of the test data into the user's library, so "Grids/Grid.qxel" is then reached as
  // "\Grids\Grid.qxel". An ASSERT here leaves only this helper; the caller goes on.
  void CopyLibrary(const QString& rel) {
    const QString target = user.Native("lib/" + rel);
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite, so a copy left from before would make it fail.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(ToQString(test::DataPath("componentinsert/")) + rel, target));
  }

  // An empty name means the page itself; any other must name a live child found in the page's
  // list, because the result is dereferenced unchecked.
  TVElementList& ListOf(const std::string& container) const {
    TBaseElement* owner = container.empty() ? static_cast<TBaseElement*>(page) : page->Children().FindLive(container);
    return *dynamic_cast<TVElementList*>(&owner->Children());
  }

  // Drops a library file into a container as the page window does, and binds a control to the new element.
  TVElement* Drop(const std::string& container, const std::string& name, const std::string& file, int x, int y,
                  bool asInstance = true) {
    // AddComponentInstance takes no coordinates, so the drop point must be set before the call.
    DropPosition() = {x, y};
    TVElement* added = ListOf(container).AddComponentInstance(name, file, asInstance);
    // A refused insertion may return null, and then there is nothing to bind a control to. If the
    // call throws, this line is not reached.
    if (added) controls.push_back(std::make_unique<test::TFakeControl>(added));
    return added;
  }

  // Picks the message texts out of the recorder, in the order they were recorded, and passes over
  // calls of other kinds.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& call : test::Recorder().Calls)
      if (call.kind == "message") out.push_back(call.message);
    return out;
  }

  TProject* project = nullptr;
  TVPage* page = nullptr;
  // One entry for each property the insertion asked to have edited, in order. Tests clear it to
  // look at a later drop alone.
  std::vector<std::string> edited;
  std::vector<std::unique_ptr<test::TFakeControl>> controls;
};

// Grid (\Grids\Grid.qxel) must be unique in the page, and so must its child
// Pager; its lookup "datasrc" is empty, its "gridname" takes its name.
TEST_F(ComponentInsertTest, ADroppedComponentLandsAtTheDropPointAndAsksForItsEmptyLookups) {
  TVElement* grid = Drop("P1", "Grid1", "\\Grids\\Grid.qxel", 120, 40);
  ASSERT_NE(grid, nullptr) << Logged();
  EXPECT_EQ(grid->GetOwner(), page->Children().FindLive("P1"));
  // The element lands one unit inside the drop point: y 40 gives top 41, and x 120 gives left 121.
  EXPECT_EQ(grid->GetSubValue("rect.top"), "41");
  EXPECT_EQ(grid->GetSubValue("rect.left"), "121");
  EXPECT_EQ(grid->GetSubValue("rect.width"), "300");  // the library's
  EXPECT_EQ(grid->GetSubValue("prop.gridname"), "Grid1");
  // Only the empty lookup is opened, with the picker allowed to take the only source.
  EXPECT_EQ(edited, std::vector<std::string>{"Grid1:prop.datasrc (lookup)"});
  // The entry above was recorded with lookup mode on, so this shows that the mode is switched off
  // again once the editor returns.
  EXPECT_FALSE(InsertionLookupMode());
  EXPECT_FALSE(UndoRequested());
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(CurrentElement(), nullptr);
  EXPECT_FALSE(grid->HasState(nsCreating));

  // An instance: the page's own element, based on the cached library element, which keeps no position.
  TBaseElement* model = grid->GetSource();
  ASSERT_NE(model, nullptr);
  // Live elements and their sources form two parallel trees: the new source hangs below the source
  // of P1, just as the grid hangs below P1.
  EXPECT_EQ(model->GetOwner(), dynamic_cast<TVElement*>(page->Children().FindLive("P1"))->GetSource());
  TBaseElement* library = model->GetBase();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetFileName(), "\\Grids\\Grid.qxel");
  EXPECT_EQ(LibCash()->Find("\\Grids\\Grid.qxel"), library);
  // The library element is the base of other instances too, so a position written into it would
  // move them as well.
  EXPECT_NE(library->GetSubValue("rect.top"), "41");
  EXPECT_TRUE(page->GetModified());

  // The page file keeps the instance with its position; the reopened page shows it there.
  page->SaveToOwnFile();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  const std::string saved = Read("S/p.qxpa");
  EXPECT_NE(saved.find("<panel name=\"Grid1\" basedon=\"\\Grids\\Grid.qxel\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("<top>41</top>\r\n\t\t\t\t\t\t<left>121</left>"), std::string::npos) << saved;
  // The control goes before the page is reset. `grid`, `model` and the other pointers into the old
  // page are not used from here on; the reloaded element is looked up again by name.
  controls.clear();
  page->ResetPage();
  page->LoadFromFile(page->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TBaseElement* back = page->Children().FindLive("P1")->Children().FindLive("Grid1");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetSubValue("rect.top"), "41");
  EXPECT_EQ(back->GetSubValue("rect.left"), "121");
}

TEST_F(ComponentInsertTest, ASecondDropWhoseNamesClashIsUndoneWithTheMessage) {
  ASSERT_NE(Drop("P1", "Grid1", "\\Grids\\Grid.qxel", 10, 10), nullptr) << Logged();
  edited.clear();
  // In another panel the grid's own name is made unique in the page; its
  // child Pager keeps the library's name, which the page already holds.
  TVElement* second = Drop("P2", "Grid1", "\\Grids\\Grid.qxel", 50, 60);
  // The drop still returns the element, because the clash only requests an undo; the element stays
  // in the page until that undo is run.
  ASSERT_NE(second, nullptr) << Logged();
  EXPECT_EQ(second->GetName(), "Grid2");
  EXPECT_EQ(second->GetSubValue("prop.gridname"), "Grid2");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Name \"Pager\" is duplicate in page."});
  EXPECT_TRUE(UndoRequested());
  // An element about to be taken back asks for no lookups.
  EXPECT_EQ(edited, std::vector<std::string>{});

  // The main window's next action update: one undo takes the whole insertion back.
  ASSERT_TRUE(UndoRequested());
  SetUndoRequested(false);
  page->Undo();
  auto* p1 = dynamic_cast<TVElement*>(page->Children().FindLive("P1"));
  auto* p2 = dynamic_cast<TVElement*>(page->Children().FindLive("P2"));
  EXPECT_EQ(p2->Children().FindLive("Grid2"), nullptr);
  // The source tree is checked as well as the live one, since an element left only there could
  // still be written to the file.
  EXPECT_EQ(p2->GetSource()->Children().FindByName("Grid2"), nullptr);
  TBaseElement* first = p1->Children().FindLive("Grid1");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->Children().FindLive("Pager"), nullptr);
  EXPECT_EQ(first->GetSubValue("prop.gridname"), "Grid1");
  // Undo took back exactly one step, so the step of the first drop is still there to be undone.
  EXPECT_TRUE(page->CanUndo());  // the first insertion
  page->SaveToOwnFile();
  EXPECT_EQ(Read("S/p.qxpa").find("Grid2"), std::string::npos);
}

// Search (\Forms\Search.qxel) is a plain element with an empty lookup.
TEST_F(ComponentInsertTest, EachInstanceKeepsItsOwnDropPoint) {
  TVElement* a = Drop("P1", "Search1", "\\Forms\\Search.qxel", 5, 7);
  TVElement* b = Drop("P1", "Search2", "\\Forms\\Search.qxel", 200, 300);
  ASSERT_NE(a, nullptr) << Logged();
  ASSERT_NE(b, nullptr) << Logged();
  // Both instances share one library element, so the differing positions below can only come from
  // the instances themselves.
  EXPECT_EQ(a->GetBase(), b->GetBase());
  // Top comes first: the drop at (5, 7) gives 7 + 1 and 5 + 1, hence "8,6".
  EXPECT_EQ(a->GetSubValue("rect.top") + "," + a->GetSubValue("rect.left"), "8,6");
  EXPECT_EQ(b->GetSubValue("rect.top") + "," + b->GetSubValue("rect.left"), "301,201");
  EXPECT_EQ(edited, (std::vector<std::string>{"Search1:prop.source (lookup)", "Search2:prop.source (lookup)"}));
}

TEST_F(ComponentInsertTest, AnElementTakenAsItIsBecomesThePagesOwn) {
  // With asInstance false the file's element itself goes into the page. The requested name
  // "Search1" is not used, and the empty container name drops it on the page.
  TVElement* search = Drop("", "Search1", "\\Forms\\Search.qxel", 30, 20, false);
  ASSERT_NE(search, nullptr) << Logged();
  EXPECT_EQ(search->GetName(), "Search");  // the file's
  EXPECT_EQ(search->GetSubValue("rect.top"), "21");
  TBaseElement* model = search->GetSource();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetOwner(), page->ModelCounterpart());
  // The element no longer counts as a library file; only its definition file tells where it came
  // from, and the library cache does not hold it.
  EXPECT_EQ(model->GetFileName(), "");
  EXPECT_EQ(model->GetDefinitionFile(), "\\Forms\\Search.qxel");
  EXPECT_EQ(LibCash()->Find("\\Forms\\Search.qxel"), nullptr);
  // The page's model takes it; nothing is asked.
  EXPECT_EQ(edited, std::vector<std::string>{});
  EXPECT_FALSE(UndoRequested());
}

TEST_F(ComponentInsertTest, LibraryFilesAreClassifiedByTheirFirstThreeLines) {
  struct Case {
    std::vector<std::string> lines;
    const char* prefix;
  };
  // The answer is a kind letter (n, c or w), then for an element naming a wizard an "x", and after
  // the colon the wizard's path. A wizard tag wins over an earlier config page type. Order matters
  // for the attribute: config before or beside it gives "cx:", while a config on a later line no
  // longer changes "wx:W".
  const Case cases[] = {
      {{"<?xml version=\"1.0\"?>", "<?qxf version=\"1.3\"?>", "<panel name=\"A\">"}, "n:"},
      {{"<?xml version=\"1.0\"?>", "<panel name=\"A\" pagetype=\"config\">"}, "c:"},
      {{"  <qx:wizard width=\"500\">"}, "w:"},
      {{"<panel pagetype=\"config\">", "<qx:wizard/>"}, "w:"},
      {{"<?xml version=\"1.0\"?>", "<?qxf?>", "<panel name=\"A\" wizard=\"\\Wizards\\Grid.qxel\" x=\"1\">"},
       "wx:\\Wizards\\Grid.qxel"},
      {{"<panel pagetype=\"config\" wizard=\"\\W\\C.qxel\">"}, "cx:\\W\\C.qxel"},
      {{"<panel pagetype=\"config\">", "<panel wizard=\"\\W\\C.qxel\">"}, "cx:\\W\\C.qxel"},
      // Only the first three lines count.
      {{"<?xml version=\"1.0\"?>", "<!-- -->", "<panel name=\"A\">", "<panel wizard=\"W\">"}, "n:"},
      {{"<panel wizard=\"W\">", "<panel pagetype=\"config\">"}, "wx:W"},
      {{}, "n:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = Put("kinds/" + std::to_string(++n) + ".qxel", c.lines, false);
    EXPECT_EQ(TVElementList::ClassifyComponentFile(file), c.prefix) << n;
  }
  // A file that does not exist is classed like an empty one, without an exception.
  EXPECT_EQ(TVElementList::ClassifyComponentFile(Shop("kinds/none.qxel")), "n:");
}

TEST_F(ComponentInsertTest, RefusedInsertionsSayWhyAndLeaveThePageAsItWas) {
  ASSERT_NE(Drop("P1", "Grid1", "\\Grids\\Grid.qxel", 0, 0), nullptr) << Logged();
  controls.clear();
  // The history is emptied after the one good drop, so the check after the loop sees only what the
  // refused insertions left.
  page->ClearHistory();
  struct Case {
    const char* name;
    const char* file;
    const char* message;
    bool internal;
  };
  // Empty arguments are the caller's mistake and raise the internal error; a taken name or an
  // unreadable file raises the user error.
  const Case cases[] = {
      {"", "\\Grids\\Grid.qxel", "QXCE instance name is empty.", true},
      {"Grid9", "", "QXCE file name is empty.", true},
      {"Grid1", "\\Grids\\Grid.qxel", "An element named \"Grid1\" already exists in this container.", false},
      {"Gone1", "\\Grids\\Gone.qxel", "Error loading element: \"\\Grids\\Gone.qxel\".", false},
      {"Broken1", "\\Grids\\Broken.qxel", "Error loading element: \"\\Grids\\Broken.qxel\".", false},
  };
  TVElementList& list = ListOf("P1");
  for (const Case& c : cases) {
    std::string raised;
    bool internal = false;
    try {
      // Called directly and not through Drop(), as no control is wanted. If nothing is thrown,
      // `raised` stays empty and the comparison below fails.
      list.AddComponentInstance(c.name, c.file, true);
    } catch (const EOMInternalError& e) {
      internal = true;
      raised = e.what();
    } catch (const EOMUserError& e) {
      raised = e.what();
    }
    EXPECT_EQ(raised, ReplaceAllNoCase(c.message, c.file, ToDisplayPath(c.file))) << c.name;
    EXPECT_EQ(internal, c.internal) << c.name;
    EXPECT_EQ(list.Count(), 1) << c.name;
    // An exception must not leave a current element, a lock or the recording flag behind, since
    // the next insertion would start with it.
    EXPECT_EQ(CurrentElement(), nullptr) << c.name;
    EXPECT_EQ(GetEventHandler()->ClearLock(), 0) << c.name;
    EXPECT_FALSE(LibCash()->Recording) << c.name;
  }
  EXPECT_TRUE(page->IsHistoryEmpty());
  EXPECT_EQ(edited, std::vector<std::string>{"Grid1:prop.datasrc (lookup)"});
}

// Toolbar (\Forms\Toolbar.qxel) keeps its library name, which must be unique
// in its "box" (P1 and P3); P3 holds a Toolbar in its panel Inner.
TEST_F(ComponentInsertTest, AFixedNameThatClashesFailsAndLeavesNothingBehind) {
  // The requested "Bar1" gives way to the file's name. It fits in P1 because the existing Toolbar
  // lies in the other box, P3.
  TVElement* bar = Drop("P1", "Bar1", "\\Forms\\Toolbar.qxel", 0, 0);
  ASSERT_NE(bar, nullptr) << Logged();
  EXPECT_EQ(bar->GetName(), "Toolbar");
  controls.clear();
  page->ClearHistory();
  edited.clear();
  auto* p3 = dynamic_cast<TVElement*>(page->Children().FindLive("P3"));
  std::string raised;
  try {
    // Here the clash throws, unlike the clash of Pager, which leaves the element in place and
    // requests an undo. The name cannot be changed, and Inner's Toolbar is in the same box
    // although it is not a direct child of P3.
    Drop("P3", "Bar2", "\\Forms\\Toolbar.qxel", 0, 0);
  } catch (const EOMInternalError& e) {
    raised = e.what();
  }
  EXPECT_EQ(raised, "Name \"Toolbar\" is duplicate in \"@box\".");
  EXPECT_EQ(Messages(), std::vector<std::string>{raised});
  // Only Inner is left. Both the fixed name and the requested one are then looked for in the
  // source tree.
  EXPECT_EQ(p3->Children().Count(), 1);
  EXPECT_EQ(p3->GetSource()->Children().FindByName("Toolbar"), nullptr);
  EXPECT_EQ(p3->GetSource()->Children().FindByName("Bar2"), nullptr);
  EXPECT_EQ(CurrentElement(), nullptr);
  EXPECT_TRUE(page->IsHistoryEmpty());
  EXPECT_EQ(edited, std::vector<std::string>{});
}

// Chart names the wizard \Wizards\Chart.qxel; Settings does too, for configuration pages only.
class ComponentWizardTest : public ComponentInsertTest {
protected:
  void SetUp() override {
    ComponentInsertTest::SetUp();
    CopyLibrary("Grids/Chart.qxel");
    CopyLibrary("Grids/Settings.qxel");
    CopyLibrary("Wizards/Chart.qxel");
    // The services are copied first, then only the members the tests need are replaced; TearDown
    // puts the saved copies back, since the lambdas hold `this`.
    savedLoader = ElementLoaderServices();
    TElementLoaderServices loader = savedLoader;
    loader.ActivePage = [this] { return static_cast<TBaseElement*>(page); };
    // Plays the wizard: it notes "file element" and hands out `reply`. An empty reply returns
    // false, which stands for a cancelled wizard.
    loader.RunWizard = [this](const std::string& file, const std::string& element, std::string& xml) {
      wizards.push_back(file + " " + element);
      xml = reply;
      return !reply.empty();
    };
    SetElementLoaderServices(loader);
    savedWizard = WizardServices();
    TWizardServices wizard = savedWizard;
    // The port is read at each call, so a test can change `port` after the setup.
    wizard.ServicePort = [this] { return port; };
    SetWizardServices(wizard);
  }
  void TearDown() override {
    SetWizardServices(savedWizard);
    SetElementLoaderServices(savedLoader);
    ComponentInsertTest::TearDown();
  }
  // The local server's service port listens.
  void StartServer() {
    // Listening without a port number lets the system pick a free one, so parallel runs do not
    // collide.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    port = server.serverPort();
  }

  TElementLoaderServices savedLoader;
  TWizardServices savedWizard;
  QTcpServer server;
  int port = 0;
  std::vector<std::string> wizards;
  std::string reply =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n"
      "<panel name=\"Made\">\r\n\t<rect>\r\n\t\t<width>321</width>\r\n\t</rect>\r\n</panel>\r\n";
};

TEST_F(ComponentWizardTest, AComponentNamingAWizardIsReadPlainlyWhileTheServerIsDown) {
  port = 0;
  TVElement* chart = Drop("P1", "Chart1", "\\Grids\\Chart.qxel", 0, 0);
  ASSERT_NE(chart, nullptr) << Logged();
  EXPECT_EQ(wizards, std::vector<std::string>{});
  EXPECT_EQ(chart->GetName(), "Chart1");
  // 250 is the width in the Chart file; the wizard's reply would have given 321.
  EXPECT_EQ(chart->GetSubValue("rect.width"), "250");
  EXPECT_EQ(chart->GetBase()->GetFileName(), "\\Grids\\Chart.qxel");
  // A port that nobody listens on counts as down too.
  {
    // The probe obtains a real port number and closes at the end of the block, which leaves a
    // valid port with no listener.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  // Read as a configuration element, which this page is not.
  EXPECT_EQ(Drop("P1", "Settings1", "\\Grids\\Settings.qxel", 0, 0), nullptr) << Logged();
  EXPECT_EQ(Messages(), std::vector<std::string>{"This element can be deployed to config pages only."});
  // The refused Settings returns null with a message instead of throwing, and P1 still holds only
  // the chart.
  EXPECT_EQ(ListOf("P1").Count(), 1);
  EXPECT_EQ(wizards, std::vector<std::string>{});
}

TEST_F(ComponentWizardTest, WithTheServerListeningTheWizardMakesTheElement) {
  StartServer();
  TVElement* chart = Drop("P2", "Chart1", "\\Grids\\Chart.qxel", 70, 80);
  ASSERT_NE(chart, nullptr) << Logged();
  EXPECT_EQ(wizards, std::vector<std::string>{"\\Wizards\\Chart.qxel Chart1"});
  // The wizard's element itself, under the name asked for, owned by the page.
  EXPECT_EQ(chart->GetName(), "Chart1");
  EXPECT_EQ(chart->GetSubValue("rect.width"), "321");
  EXPECT_EQ(chart->GetSubValue("rect.top"), "81");
  TBaseElement* model = chart->GetSource();
  EXPECT_EQ(model->GetOwner(), dynamic_cast<TVElement*>(page->Children().FindLive("P2"))->GetSource());
  // The definition file is the wizard's and not \Grids\Chart.qxel, the file that was dropped.
  EXPECT_EQ(model->GetDefinitionFile(), "\\Wizards\\Chart.qxel");
  EXPECT_EQ(model->GetFileName(), "");
  EXPECT_EQ(LibCash()->Find("\\Wizards\\Chart.qxel"), nullptr);

  // A wizard file itself always runs its wizard; a cancelled wizard inserts nothing.
  reply.clear();
  EXPECT_EQ(Drop("P2", "Chart2", "\\Wizards\\Chart.qxel", 0, 0), nullptr) << Logged();
  EXPECT_EQ(wizards.back(), "\\Wizards\\Chart.qxel Chart2");
  EXPECT_EQ(ListOf("P2").Count(), 1);
  // Cancelling is the user's choice, so null comes back without a message, unlike the refusal of a
  // config element.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qx
