// The link editor on a fixture project: site Main with the page Shop holding
// Products (a rich-text element with bookmarks, one in a table cell, and a
// text element with a bookmark) and Cart, a page Help that is not generated,
// a folder images with logo.gif and a folder cgi-bin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controller/projecthandler.h"
#include "controller/tests/controllerfixture.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/dialogs/rootedfilelist.h"
#include "inspector/linkdialogs.h"
#include "inspector/linkeditor.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "inspector/valuedialogs.h"
#include "model/notify.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "uikit/mac/macbutton.h"

namespace qx::test {
namespace {

// Each test gets its own copy of the project in a temporary folder, opened through a project
// handler, and a link editor bound to it. Tests may therefore change the project, the settings and
// the form freely.
class LinkEditorTest : public ::testing::Test {
public:
  // Google Test calls this once for each suite, and the parameterized suites below inherit it, so
  // these installers and definitions must bear being run several times in one process.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    InstallObjectModelServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    // Whether the variable was set is kept apart from its value, because setting an empty value is
    // not the same as removing the variable; TearDown needs to know which of the two to do.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    // The path organizer and the recorder outlive a single test. They are cleared here so that
    // paths, recorded calls or prepared answers of an earlier test can't reach this one.
    SetPathOrganizer(nullptr);
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    // The copy must be in place before OpenProject. Working on it keeps the test data in the
    // source tree unchanged.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_TEST_DATA) + "/links"), Work("links")));
    handler = std::make_unique<TProjectHandler>();
    handler->SetHost(host.Make());
    handler->SetExplorer(std::make_unique<RecordingExplorer>(explorer));
    ASSERT_TRUE(handler->OpenProject(Work("links/links.qxpr"), false));
    project = handler->Project();
    // A failed ASSERT in SetUp skips the test body, but TearDown still runs, possibly with no
    // handler or form; that is why TearDown tests the handler before using it.
    ASSERT_NE(project, nullptr);
    form = std::make_unique<TVisualURLEditorForm>();
    form->SetProject(project);
  }

  void TearDown() override {
    // The form goes first because it is bound to the project, which the handler releases next.
    form.reset();
    if (handler) {
      handler->ReleaseProject();
      handler.reset();
    }
    UnlockOMNotifications();
    // Waits until no directory watcher thread is left, so that none of them runs on into the next
    // test or into the removal of the temporary folder.
    EXPECT_TRUE(PumpUntil([] { return TProjectDirWatcher::LiveThreadCount() == 0; }));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/" + rel)); }

  // The tree node by its captions below the project node ("" for the project).
  QTreeWidgetItem* Node(const std::vector<std::string>& path) const {
    // An empty tree has no item 0, so the walk may start with null. The inner loop tests node
    // before using it, and one unknown caption therefore makes the whole result null. An empty
    // path gives the project node.
    QTreeWidgetItem* node = form->PrjTreeList()->topLevelItem(0);
    for (const std::string& caption : path) {
      QTreeWidgetItem* next = nullptr;
      // There is no break, so among children with the same caption the last one is taken.
      for (int i = 0; node && i < node->childCount(); ++i)
        if (FromQString(node->child(i)->text(0)) == caption) next = node->child(i);
      node = next;
    }
    return node;
  }
  // A null node gives an empty list, so a comparison with the expected captions fails cleanly
  // instead of crashing.
  std::vector<std::string> Children(QTreeWidgetItem* node) const {
    std::vector<std::string> out;
    for (int i = 0; node && i < node->childCount(); ++i) out.push_back(FromQString(node->child(i)->text(0)));
    return out;
  }
  std::string Value() const { return FromQString(form->LinkEdit()->text()); }
  // Chooses a node as a click does.
  void Choose(const std::vector<std::string>& path) {
    QTreeWidgetItem* node = Node(path);
    // The ASSERT leaves this helper but not the calling test, which goes on with the node that was
    // current before.
    ASSERT_NE(node, nullptr);
    // Qt reports a change of the current item, not a repeated choice: choosing the node that is
    // current already leaves the link field as it is.
    form->PrjTreeList()->setCurrentItem(node);
  }

  // Declared first and so destroyed last: the temporary folders outlast the handler and the form.
  TempUser user;
  HostFake host;
  std::vector<std::string> explorer;
  std::unique_ptr<TProjectHandler> handler;
  // Borrowed from the handler; not to be used after ReleaseProject.
  TProject* project = nullptr;
  std::unique_ptr<TVisualURLEditorForm> form;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

TEST_F(LinkEditorTest, TheTreeHoldsTheProjectWithoutServerFolders) {
  QTreeWidget* tree = form->PrjTreeList();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(TVisualURLEditorForm::NodeTag(tree->topLevelItem(0)), lnProject);
  EXPECT_EQ(FromQString(tree->topLevelItem(0)->text(0)), "links");
  // The project node holds the site alone; pages and folders begin one level further down.
  EXPECT_EQ(Children(Node({})), std::vector<std::string>{"Main"});
  // Folders, then pages, then files; no cgi-bin.
  EXPECT_EQ(Children(Node({"Main"})), (std::vector<std::string>{"images", "Help", "Shop"}));
  EXPECT_EQ(Children(Node({"Main", "Shop"})), (std::vector<std::string>{"Cart", "Products"}));
  EXPECT_EQ(TVisualURLEditorForm::NodeTag(Node({"Main", "Help"})), lnPageNotGenerated);
  EXPECT_EQ(TVisualURLEditorForm::NodeTag(Node({"Main", "Shop", "Products"})), lnPageGenerated);
  EXPECT_EQ(TVisualURLEditorForm::NodeTag(Node({"Main", "images", "logo.gif"})), lnFile);
  EXPECT_TRUE(Node({"Main"})->isExpanded());
  // The folder is on the form's list of hidden folders, which is why it is missing among the
  // children of Main above.
  EXPECT_TRUE(std::find(form->HiddenFolders().begin(), form->HiddenFolders().end(), "cgi-bin") !=
              form->HiddenFolders().end());
}

struct ChooseCase {
  // Becomes part of the test's name through the lambda at the end of the suite, so it must be
  // unique and made of letters and digits.
  const char* name;
  const char* before;
  std::vector<std::string> node;
  const char* after;
};

class LinkEditorChoose : public LinkEditorTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(LinkEditorChoose, TheValueAfterChoosingANode) {
  const ChooseCase& c = GetParam();
  form->SetValue(c.before);
  Choose(c.node);
  EXPECT_EQ(Value(), c.after);
}

// A node replaces the address and leaves the query and bookmark alone: with "\\A?x=1#b" the site,
// whose own address is empty, leaves "?x=1#b". The project node changes nothing at all. In a
// display link the page goes into the pg parameter instead: "pg=old" becomes
// "pg=\\Shop\\Products", and x=1#b stays behind it.
INSTANTIATE_TEST_SUITE_P(
    Nodes, LinkEditorChoose,
    ::testing::Values(ChooseCase{"Project", "\\A?x=1#b", {}, "\\A?x=1#b"},
                      ChooseCase{"Site", "\\A?x=1#b", {"Main"}, "?x=1#b"},
                      ChooseCase{"Page", "", {"Main", "Shop", "Products"}, "\\Shop\\Products"},
                      ChooseCase{"DisplayLink",
                                 "display.doms?pg=old&x=1#b",
                                 {"Main", "Shop", "Products"},
                                 "display.doms?pg=\\Shop\\Products&x=1#b"},
                      ChooseCase{
                          "KeptQuery", "\\A?x=1&y=2#top", {"Main", "Shop", "Products"}, "\\Shop\\Products?x=1&y=2#top"},
                      ChooseCase{"File", "", {"Main", "images", "logo.gif"}, "\\images\\logo.gif"},
                      ChooseCase{"Folder", "", {"Main", "images"}, "\\images"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkEditorTest, BookmarksListTheCheckpointsAndTextBookmarksInPageOrder) {
  form->SetValue("\\A?x=1&y=2#top");
  Choose({"Main", "Shop", "Products"});
  EXPECT_TRUE(form->BookmarksButton()->isEnabled());
  form->BookmarksButtonClick();
  QTreeWidgetItem* page = Node({"Main", "Shop", "Products"});
  // The page had no children in the tree before. The press reads its bookmarks, adds them as
  // nodes, expands the page and moves the focus to the first one.
  EXPECT_EQ(Children(page), (std::vector<std::string>{"top", "intro", "end"}));
  EXPECT_TRUE(page->isExpanded());
  EXPECT_EQ(form->PrjTreeList()->currentItem(), page->child(0));
  EXPECT_EQ(TVisualURLEditorForm::NodeTag(page->child(0)), lnBookmark);
  EXPECT_FALSE(TVisualURLEditorForm::NodeTag(page) == lnPageLoaded) << "the tag stays";
  auto* products =
      dynamic_cast<TEPage*>(project->Sites().FindByName("Main")->SubPages().Find("Shop")->SubPages().Find("Products"));
  ASSERT_NE(products, nullptr);
  // The page's elements are loaded just to find the bookmarks. Afterwards the model must be empty
  // again and notifications unlocked, or looking at bookmarks would leave a trace in the project.
  EXPECT_EQ(products->Children().Count(), 0) << "the model loaded for the look is reset";
  EXPECT_FALSE(OMNotificationsLocked());

  Choose({"Main", "Shop", "Products", "intro"});
  // Choosing a bookmark changes the part behind "#" and no more: "#top" becomes "#intro" while the
  // query x=1&y=2 stays.
  EXPECT_EQ(Value(), "\\Shop\\Products?x=1&y=2#intro");

  // A second press only expands and focuses.
  Choose({"Main", "Shop", "Products"});
  // Collapsed by hand so that the expansion checked below can come from the second press alone.
  // The count of three shows that the bookmarks are not added twice.
  page->setExpanded(false);
  form->BookmarksButtonClick();
  EXPECT_EQ(Children(page).size(), 3u);
  EXPECT_TRUE(page->isExpanded());
  EXPECT_EQ(form->PrjTreeList()->currentItem(), page->child(0));
}

TEST_F(LinkEditorTest, APageThatIsNotGeneratedEnablesBookmarksButAddsNothing) {
  Choose({"Main", "Help"});
  // The button goes by the kind of node, not by what a press would find: it is on for this page,
  // though the press adds nothing, and off for a folder.
  EXPECT_TRUE(form->BookmarksButton()->isEnabled());
  form->BookmarksButtonClick();
  EXPECT_EQ(Node({"Main", "Help"})->childCount(), 0);
  Choose({"Main", "images"});
  EXPECT_FALSE(form->BookmarksButton()->isEnabled());
}

TEST_F(LinkEditorTest, WithoutAProjectTheTreeIsEmptyAndBookmarksDoNothing) {
  form->SetProject(nullptr);
  EXPECT_EQ(form->PrjTreeList()->topLevelItemCount(), 0);
  EXPECT_FALSE(form->BookmarksButton()->isEnabled());
  // The handler is called directly, past the disabled button, so it must cope with a missing
  // project by itself.
  form->BookmarksButtonClick();
  EXPECT_EQ(form->GetProjectCaption(), "");
}

struct CloseCase {
  const char* typed;
  const char* value;
};

class LinkEditorClose : public LinkEditorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LinkEditorClose, TheValueAsClosingFixesIt) {
  form->SetValue(GetParam().typed);
  form->show();
  // The link is tidied on closing, so the value is read after done.
  form->done(mrOk);
  EXPECT_EQ(form->GetValue(), GetParam().value);
}

// In the third case the blanks around the address, "?" and "&" are cut off and the parameter b,
// which has no value, gains its "=". The blank behind "#" stays, which gives "b=# x". A bookmark
// that stands before the query keeps its place, as the second case shows.
INSTANTIATE_TEST_SUITE_P(Links, LinkEditorClose,
                         ::testing::Values(CloseCase{"page.htm?a=1#x", "page.htm?a=1#x"},
                                           CloseCase{"page.htm#x?a=1", "page.htm#x?a=1"},
                                           CloseCase{" page.htm ? a=1 & b # x ", "page.htm?a=1&b=# x"},
                                           CloseCase{"", ""}));

TEST_F(LinkEditorTest, TargetsShowAndReturnCaptions) {
  TBaseElement* site = project->Sites().FindByName("Main");
  form->SetElement(site);
  struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"", "Default"},
               {"_blank", "New Window"},
               {"main", "main"},
               {" _top ", "Whole Page"},
               {"new window", "New Window"}};
  for (const auto& c : cases) {
    form->SetTarget(c.stored);
    EXPECT_EQ(FromQString(form->TargetPickEdit()->currentText()), c.shown) << c.stored;
    // GetTarget returns the caption, not the stored value: "_blank" comes back as "New Window".
    // Blanks are trimmed (" _top "), a caption is found in any case of letters ("new window"), and
    // an unknown name such as "main" passes through unchanged.
    EXPECT_EQ(form->GetTarget(), c.shown) << c.stored;
  }
  EXPECT_EQ(form->TargetPickEdit()->count(), 5);
  // The two directions differ: a caption is looked up in any case of letters, a stored value needs
  // the exact spelling, so "_Blank" comes back as it went in.
  EXPECT_EQ(TVisualURLEditorForm::TargetCaptionToValue("parent frame"), "_parent");
  EXPECT_EQ(TVisualURLEditorForm::TargetValueToCaption("_Blank"), "_Blank") << "values compare exactly";
}

TEST_F(LinkEditorTest, TheExpansionSurvivesClosingAndReopening) {
  Node({"Main", "Shop"})->setExpanded(true);
  Node({"Main", "images"})->setExpanded(false);
  form->show();
  // Closing keeps the expansion even on Cancel. It also unbinds the project and empties the tree,
  // so the project must be set again and the nodes looked up anew; item pointers from before are
  // no longer valid.
  form->done(mrCancel);
  EXPECT_EQ(form->PrjTreeList()->topLevelItemCount(), 0) << "unbound after closing";
  form->SetProject(project);
  EXPECT_TRUE(Node({"Main", "Shop"})->isExpanded());
  EXPECT_FALSE(Node({"Main", "images"})->isExpanded());
  // A second round with another state shows that each closing replaces what was kept before.
  Node({"Main"})->setExpanded(false);
  form->show();
  form->done(mrCancel);
  form->SetProject(project);
  EXPECT_FALSE(Node({"Main"})->isExpanded());
}

TEST_F(LinkEditorTest, ADoubleClickOnTheFocusedCaptionTakesTheNodeAndCloses) {
  form->SetValue("");
  bool result = false;
  // Execute doesn't return until the dialog closes, so the steps inside it are handed over
  // beforehand.
  WhenModal([this](QWidget*) {
    QTreeWidget* tree = form->PrjTreeList();
    // An item under a collapsed parent has no rectangle on screen, so Shop is opened before the
    // position of Products is taken.
    Node({"Main", "Shop"})->setExpanded(true);
    QTreeWidgetItem* products = Node({"Main", "Shop", "Products"});
    tree->setCurrentItem(products);
    // Products is current already, so its link would not be written again by a mere selection. The
    // foreign text proves that the double click itself takes the node.
    form->LinkEdit()->setText("other");
    // Beside the caption nothing happens.
    const QRect r = tree->visualItemRect(products);
    form->TreeDoubleClickAt(QPoint(r.right() + 40, r.center().y()));
    EXPECT_TRUE(form->isVisible());
    // The click goes to the viewport because visualItemRect gives its coordinates, not those of
    // the tree widget.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  });
  result = form->Execute();
  EXPECT_TRUE(result);
  EXPECT_EQ(form->GetValue(), "\\Shop\\Products");
}

TEST_F(LinkEditorTest, ChosenFilesGiveLinksByWhereTheyLie) {
  const std::string prj = PathAppendBackslash(PathOrganizer().ProjectDir());
  const std::string lib = PathAppendBackslash(PathOrganizer().GetLibraryDir());
  ASSERT_FALSE(prj.empty());
  std::string message;
  // A file directly in the project folder is refused with a message, while one in a site folder
  // passes.
  EXPECT_FALSE(form->CheckChosenFile(prj + "readme.txt", message));
  EXPECT_EQ(message,
            "Selecting a file from project root is not allowed.\rPlease select a file from a folder other than the "
            "project root.");
  EXPECT_TRUE(form->CheckChosenFile(prj + "Main\\images\\logo.gif", message));
  // A library file is named by its path below the library folder. A site file loses the site's
  // folder too, so "Main\\images\\logo.gif" becomes "\\images\\logo.gif". A file elsewhere keeps
  // its full path, and one in the project root gives an empty link.
  EXPECT_EQ(form->LinkForFile(lib + "sys\\qxstudio\\readme-qxstudio.txt"), "\\sys\\qxstudio\\readme-qxstudio.txt");
  EXPECT_EQ(form->LinkForFile(prj + "Main\\images\\logo.gif"), "\\images\\logo.gif");
  EXPECT_EQ(form->LinkForFile("Z:\\elsewhere\\x.txt"), "Z:\\elsewhere\\x.txt");
  EXPECT_EQ(form->LinkForFile(prj + "readme.txt"), "");
}

TEST_F(LinkEditorTest, BrowseRefusesAProjectRootFileAndTakesASiteFile) {
  const std::string prj = PathAppendBackslash(PathOrganizer().ProjectDir());
  form->SetElement(project->Sites().FindByName("Main"));
  form->SetValue("old");
  bool stayed = false;
  // Runs while BrowseButtonClick waits for the dialog. A failed ASSERT in here leaves the
  // callback, not the test, so the outcome is carried out in stayed and checked after the call.
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TOpenDialogForm*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Open");
    d->NavigateTo(prj);
    ASSERT_TRUE(d->FileList()->SelectPath(prj + "readme.txt"));
    QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
    // Taken right after the refused file and before the next step: the refusal must leave the
    // dialog open for another choice.
    stayed = d->isVisible();
    d->NavigateTo(prj + "Main\\images\\");
    ASSERT_TRUE(d->FileList()->SelectPath(prj + "Main\\images\\logo.gif"));
    QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
  });
  form->BrowseButtonClick();
  EXPECT_TRUE(stayed);
  // One message for two presses of Open: the root file is refused, the site file goes through
  // silently.
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message,
            "Selecting a file from project root is not allowed.\rPlease select a file from a folder other than the "
            "project root.");
  EXPECT_EQ(Value(), "\\images\\logo.gif");
  // The open dialog is still there after the browse, so a check left in it would also judge files
  // chosen for another purpose.
  EXPECT_FALSE(OpenDialogForm()->OnValidateFile) << "the check goes with the use";
  delete OpenDialogForm();
}

TEST_F(LinkEditorTest, RestrictionsShowTheFieldsTheCallerHas) {
  // With five null pointers the caller has none of the optional fields, so these are hidden; link
  // and target stay.
  form->SetRestrictions(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(form->LinkEdit()->isHidden());
  EXPECT_FALSE(form->TargetPickEdit()->isHidden());
  EXPECT_TRUE(form->AccessKeyEdit()->isHidden());
  EXPECT_TRUE(form->ClassEdit()->isHidden());
  EXPECT_TRUE(form->ClassLabel()->isHidden());
  EXPECT_TRUE(form->SitePickEdit()->isHidden());
  form->ShowAllFields();
  EXPECT_FALSE(form->ClassEdit()->isHidden());
  EXPECT_TRUE(form->ClassEdit()->isEnabled());
  form->SetClassEnabled(false);
  // Field and label are switched as a pair, for enabling as for hiding.
  EXPECT_FALSE(form->ClassLabel()->isEnabled());
  EXPECT_TRUE(form->ClearButton()->isHidden());
  form->SetClearVisible(true);
  EXPECT_FALSE(form->ClearButton()->isHidden());
  EXPECT_TRUE(form->SitePickEdit()->isHidden()) << "the site picker stays hidden";
}

// The scenario of link editing, through the Property Editor on a button's
// link group with the registered dialogs.
TEST_F(LinkEditorTest, EditingAButtonsLinkThroughThePropertyEditorIsOneUndoStep) {
  RegisterLinkAndListDialogs();
  // A local guard, so the clean-up also runs when a failed ASSERT leaves the test early. The
  // dialogs are freed before their makers are withdrawn. Declared before the window, it is
  // destroyed after it.
  struct Unregister {
    ~Unregister() {
      FreeValueDialogs();
      for (TValueDialogKind k :
           {TValueDialogKind::VisualURLEditor, TValueDialogKind::ParamsEditor, TValueDialogKind::EventQueueEditor})
        detail::RegisterValueDialogMaker(k, nullptr);
    }
  } unregister;
  TProjectSite* main = project->Sites().FindByName("Main");
  auto* cart = dynamic_cast<TVPage*>(main->SubPages().Find("Shop")->SubPages().Find("Cart"));
  ASSERT_NE(cart, nullptr);
  // A page opened with the project has no elements in memory yet; it must be loaded before the
  // button Go can be found.
  cart->LoadFromFile(cart->GetFileName(), "");
  TBaseElement* go = cart->Children().FindLive("Go");
  ASSERT_NE(go, nullptr);
  QWidget window;
  window.resize(400, 700);
  // The window owns the editor as its Qt parent and would delete it after an early exit. The
  // explicit delete at the end takes it out of the window first, so it is not deleted twice.
  auto* editor = new TPEditForm(&window);
  window.show();
  editor->show();
  TPropEdit* binding = editor->Binding();
  binding->InspectNode(go);
  TProperty* href = go->FindByPath("href");
  ASSERT_NE(href, nullptr);
  TInspectorRow* row = binding->FindPropertyRow(href);
  ASSERT_NE(row, nullptr);
  auto V = [go](const char* path) {
    TProperty* p = go->FindByPath(path);
    return p ? p->GetValue() : std::string("<none>");
  };
  const std::string value0 = V("href.value");
  const std::string target0 = V("href.target");
  EXPECT_EQ(value0, "old.htm");
  EXPECT_EQ(target0, "Same Frame");

  std::vector<std::string> seen;
  // Two modal dialogs are nested here. This callback drives the link editor and, before it presses
  // Parameters, sets up a second one for the parameters dialog, since that press returns only when
  // the inner dialog has closed.
  WhenModal([&](QWidget* w) {
    auto* link = qobject_cast<TVisualURLEditorForm*>(w);
    ASSERT_NE(link, nullptr);
    QTreeWidget* tree = link->PrjTreeList();
    // The same walk as Node, but over the tree of the dialog the property editor opened; the
    // fixture's own form takes no part in this test.
    auto find = [tree](const std::vector<std::string>& path) {
      QTreeWidgetItem* node = tree->topLevelItem(0);
      for (const std::string& caption : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; node && i < node->childCount(); ++i)
          if (FromQString(node->child(i)->text(0)) == caption) next = node->child(i);
        node = next;
      }
      return node;
    };
    seen.push_back(FromQString(link->TargetPickEdit()->currentText()));
    tree->setCurrentItem(find({"Main", "Shop", "Products"}));
    seen.push_back(FromQString(link->LinkEdit()->text()));
    QTest::mouseClick(link->BookmarksButton(), Qt::LeftButton);
    tree->setCurrentItem(find({"Main", "Shop", "Products", "top"}));
    seen.push_back(FromQString(link->LinkEdit()->text()));
    WhenModal([&](QWidget* p) {
      auto* params = qobject_cast<TURLParamsForm*>(p);
      ASSERT_NE(params, nullptr);
      TListGrid* grid = params->ParamsTreeList();
      QTest::mouseClick(params->AddParamButton(), Qt::LeftButton);
      // A new row opens for editing at once, so its editor is closed before the cells are set
      // directly.
      grid->CloseEditor();
      grid->SetCell(grid->FocusedRow(), 0, "a");
      grid->SetCell(grid->FocusedRow(), 1, "1");
      QTest::mouseClick(params->OKButton(), Qt::LeftButton);
    });
    QTest::mouseClick(link->ParametersButton(), Qt::LeftButton);
    seen.push_back(FromQString(link->LinkEdit()->text()));
    // Entry 1 of the list is "New Window", as the check of href.target below shows.
    link->TargetPickEdit()->setCurrentIndex(1);
    QTest::mouseClick(link->OKButton(), Qt::LeftButton);
  });
  row->OnButtonClick(row);
  // The four texts trace the link step by step, and they also prove that both callbacks ran; had
  // one not been called, entries would be missing.
  EXPECT_EQ(seen, (std::vector<std::string>{"Same Frame", "\\Shop\\Products", "\\Shop\\Products#top",
                                            "\\Shop\\Products?a=1#top"}));
  EXPECT_EQ(V("href.value"), "\\Shop\\Products?a=1#top");
  EXPECT_EQ(V("href.target"), "New Window");
  // The button's link group shows Value and Accesskey; its target has no row.
  TInspectorRow* valueRow = binding->FindPropertyRow(go->FindByPath("href.value"));
  ASSERT_NE(valueRow, nullptr);
  EXPECT_EQ(FromQString(valueRow->Text()), "\\Shop\\Products?a=1#top");
  EXPECT_EQ(binding->FindPropertyRow(go->FindByPath("href.target")), nullptr);
  // One Undo must bring back both link and target, so the dialog's OK has to store them as a
  // single step.
  cart->Undo();
  EXPECT_EQ(V("href.value"), value0);
  EXPECT_EQ(V("href.target"), target0);
  // The editor lets go of the element before it is deleted, while the page that holds the element
  // is still there.
  binding->InspectNode(nullptr);
  delete editor;
}

// Saved as PNG files when QX_SHOTS_DIR is set; drawn and checked otherwise.
void SavePicture(QWidget* w, const char* name) {
  const QImage image = w->grab().toImage();
  // ASSERT leaves the function with a plain return, which is why this helper returns nothing.
  ASSERT_FALSE(image.isNull());
  const QByteArray dir = qgetenv("QX_SHOTS_DIR");
  if (dir.isEmpty()) return;
  // QImage::save doesn't create folders, so the target folder is made first.
  QDir().mkpath(QString::fromUtf8(dir));
  EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
}

TEST_F(LinkEditorTest, PictureOfThePageWithItsBookmarks) {
  form->SetElement(project->Sites().FindByName("Main"));
  form->SetValue("\\Shop\\Products");
  form->SetTarget("_blank");
  // The order counts: the restrictions hide the optional fields and ShowAllFields then brings them
  // back, so that the class and access key are in the picture.
  form->SetRestrictions(nullptr, nullptr, nullptr, nullptr, nullptr);
  form->ShowAllFields();
  form->SetCssClass("menu");
  form->SetAccessKey("p");
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  Choose({"Main", "Shop", "Products"});
  form->BookmarksButtonClick();
  Choose({"Main", "Shop", "Products", "top"});
  EXPECT_EQ(FromQString(form->TargetPickEdit()->currentText()), "New Window");
  EXPECT_EQ(Value(), "\\Shop\\Products#top");
  SavePicture(form.get(), "linkeditor.png");
  form->hide();
}

TEST(LinkNodeStructure, ChildrenMoveBetweenParents) {
  TLinkNodeStructure a, b;
  // AddChild takes over the node and returns a plain pointer to it, which stays valid as long as
  // the node lives, even when it changes its parent.
  TLinkNodeStructure* c = a.AddChild(std::make_unique<TLinkNodeStructure>("Shop", true));
  // Captions are found in any case of letters: "SHOP" finds "Shop".
  EXPECT_EQ(a.FindChild("SHOP"), c);
  // Detach takes the node out of its parent and hands the ownership to the caller, so the node is
  // not destroyed between the two parents.
  std::unique_ptr<TLinkNodeStructure> taken = c->Detach();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(b.AddChild(std::move(taken)), c);
  EXPECT_EQ(c->Parent(), &b);
  // The first Detach takes c from b; the second finds no parent and returns null. The node dies
  // with the temporary pointer at the end of this statement, so c must not be used afterwards.
  EXPECT_EQ(c->Detach()->Detach(), nullptr);
}

}  // namespace
}  // namespace qx::test
