// The page commands of the main window on the sample project: pages opened
// from the explorer by keys and mouse into page windows of the MDI area, new
// pages named in place, remove and delete with their questions, the
// language-variant dialog, build exclusion, work status, read-only marks and
// the node states the action rules see.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include "compiler/emit/support.h"
#include "controller/activepage.h"
#include "controller/explorernodes.h"
#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/condpanel.h"
#include "foundation/locales.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"
#include "studio/actionrules.h"
#include "studio/actionsmain.h"
#include "studio/actionsstate.h"
#include "studio/dialogs/newlanguageform.h"
#include "studio/pagecommands.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

// Gives the whole file as it stands on disk. A file that cannot be opened reads as an empty
// string, so a search for an expected text then reports a failed check and does not stop the run.
std::string ReadText(const std::string& native) {
  QFile f(ToQString(native));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// The write bit, which the read-only mark turns (a super-user may write any file).
bool Writable(const QString& native) {
  return QFile::permissions(native) & QFileDevice::WriteOwner;
}

// Shared ground of the page command tests. The main window, its explorer and the tree come from
// ExplorerWindowTest; pages is borrowed from the main window and is valid only between SetUp and
// TearDown. The helpers below drive the explorer as a user would and read back the page windows
// and the recorded messages.
class PageCommandsTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    pages = &form->PageCommands();
    ASSERT_NE(pages, nullptr);
    // Windows() and TearDown look only at the area of this main window, so pages that opened in
    // some other area would go unseen.
    ASSERT_EQ(PageWindowArea(), form->MdiArea());
  }
  void TearDown() override {
    if (form) {
      // An open name editor is ended first, while its node and page still exist.
      tree->EndEditing();
      form->ClosingAllPages = true;
      // Deleting a window sends it no close event, unlike closing it. subWindowList returns a list
      // of its own, so taking a window out of the area does not disturb the loop. All this comes
      // before the base class takes down what the windows show.
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      form->ClosingAllPages = false;
    }
    ExplorerWindowTest::TearDown();
  }
  // The common start of the window tests: main window shown, sample project open, focus in the
  // tree. Tests that loop over cases call it again after ReleaseProject, so a change made to the
  // model in one round does not carry into the next.
  void OpenAndShow() {
    Show();
    OpenShop();
    tree->setFocus();
  }
  // Makes the node at a path of captions current, such as "Web Shop/home/de"; the empty path
  // stands for the project node. A missing node is reported as a failure but the test goes on, so
  // callers that use the result check it for null.
  QTreeWidgetItem* Select(const std::string& path) {
    QTreeWidgetItem* node = path.empty() ? ex->ProjectRootNode() : Find(path);
    EXPECT_NE(node, nullptr) << path;
    if (node) tree->setCurrentItem(node);
    // Refreshed here by hand, so the actions match the new selection before a test runs a command.
    form->Commands().UpdateExplorerActions();
    return node;
  }
  // Null when the object of the node is not a page, for example for a folder node.
  TEPage* PageAt(const std::string& path) { return dynamic_cast<TEPage*>(NodeObject(Find(path))); }
  // The pages shown in page windows, in creation order.
  std::vector<std::string> Windows() const {
    std::vector<std::string> out;
    // Creation order does not change when another window is activated, so expected lists can be
    // written in the order in which the test opened the pages. Sub-windows without a page form or
    // without a page are left out.
    for (QMdiSubWindow* sub : form->MdiArea()->subWindowList(QMdiArea::CreationOrder))
      if (auto* w = qobject_cast<TPageForm*>(sub->widget()); w && w->PageModel())
        out.push_back(w->PageModel()->GetName());
    return out;
  }
  // The texts of recorded calls of the kind "message", oldest first. The list grows until Calls is
  // cleared, so a test that counts messages from a certain point clears it there.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : Recorder().Calls)
      if (c.kind == "message") out.push_back(c.message);
    return out;
  }
  // Sends the key to the tree itself, whichever widget has the focus, and then runs the pending
  // events so that work put off by the key is done before the next check. Keys for a name editor
  // must go to the focus widget instead, as the rename tests do.
  void Key(int key, Qt::KeyboardModifiers held = Qt::NoModifier) {
    QTest::keyClick(tree, static_cast<Qt::Key>(key), held);
    QApplication::processEvents();
  }
  TPageCommands* pages = nullptr;
};

// --- opening from the explorer -------------------------------------------------------------------

enum class Gesture { Return, Enter, AKey, DoubleClick };

struct OpenCase {
  const char* name;
  const char* node;
  Gesture gesture;
};
// GoogleTest finds this function by the argument's type and uses it to name a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenGestures : public PageCommandsTest, public ::testing::WithParamInterface<OpenCase> {
protected:
  void Do(Gesture g, QTreeWidgetItem* node) {
    switch (g) {
      case Gesture::Return: Key(Qt::Key_Return); break;
      case Gesture::Enter: Key(Qt::Key_Enter); break;
      case Gesture::AKey: Key(Qt::Key_A); break;
      case Gesture::DoubleClick:
        // An item view takes its mouse events on the viewport, not on the view. The centre of the
        // caption is hit, so the click lands on the text and not on the expander or the empty part
        // of the row.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, GetTreeNodeTextRect(node).center());
        QApplication::processEvents();
        break;
    }
  }
};

TEST_P(OpenGestures, OpenThePageOnceInAWindowOfTheArea) {
  const OpenCase& c = GetParam();
  OpenAndShow();
  QTreeWidgetItem* node = Select(c.node);
  ASSERT_NE(node, nullptr);
  TEPage* page = PageAt(c.node);
  Do(c.gesture, node);
  // Comparing the whole list proves both that the page opened and that no other window came with
  // it.
  ASSERT_EQ(Windows(), std::vector<std::string>{page->GetName()});
  TPageForm* w = GetActivePageForm();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageModel(), page);
  EXPECT_TRUE(w->IsPageLoaded());
  EXPECT_TRUE(IsPageWindow(w));
  // Painted: no lock of the opening is left on the window or the area.
  EXPECT_TRUE(w->updatesEnabled());
  EXPECT_TRUE(form->MdiArea()->updatesEnabled());
  // Once more: the open window comes up, no second one.
  Select(c.node);
  Do(c.gesture, node);
  EXPECT_EQ(Windows(), std::vector<std::string>{page->GetName()});
  // Neither the first nor the second opening may have asked or reported anything.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// The cases pair each gesture with a different place in the tree: two pages of the site, a variant
// and a sub-page. The name field becomes part of the test name, so it must be unique and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, OpenGestures,
                         ::testing::Values(OpenCase{"return", "Web Shop/home", Gesture::Return},
                                           OpenCase{"a_key_variant", "Web Shop/home/de", Gesture::AKey},
                                           OpenCase{"double_click", "Web Shop/contact", Gesture::DoubleClick},
                                           OpenCase{"enter_sub_page", "Web Shop/catalog/detail", Gesture::Enter}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(PageCommandsTest, TheCompilerSeesTheActivePageAndTheSitePages) {
  OpenAndShow();
  // With no page window open there is no active page, and the answer is null.
  EXPECT_EQ(GetActivePageModel(), nullptr);
  Select("Web Shop/contact");
  Key(Qt::Key_Return);
  TEPage* contact = PageAt("Web Shop/contact");
  EXPECT_EQ(GetActivePageModel(), contact);
  std::vector<TBaseElement*> pages;
  // The list is asked for from contact, yet must also hold detail, which lies below another page,
  // and contact itself.
  ListSitePages(contact, pages);
  EXPECT_NE(std::find(pages.begin(), pages.end(), PageAt("Web Shop/catalog/detail")), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), contact), pages.end());
}

// The Return that ends a rename belongs to the editor. If it also reached the tree as a command,
// the page would open as soon as its name was confirmed.
TEST_F(PageCommandsTest, EnterAfterARenameOpensOnlyTheNextTime) {
  OpenAndShow();
  Select("Web Shop/contact");
  ASSERT_TRUE(tree->StartRename());
  QApplication::processEvents();
  ASSERT_TRUE(tree->IsEditing());
  // The editor has the focus now, so the key goes there; sending it to the tree would skip the
  // path under test.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(Windows(), std::vector<std::string>{});
  // The focus is put back on the tree, and the same key now opens the page.
  tree->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(Windows(), std::vector<std::string>{"contact"});
}

// Follows a name typed in the tree through the model to the title of the window already open, for
// a plain page and for a variant.
TEST_F(PageCommandsTest, ARenameInTheTreeReachesTheOpenWindow) {
  const std::pair<const char*, const char*> cases[] = {{"Web Shop/contact", "faq"}, {"Web Shop/home/de", "at"}};
  for (const auto& [node, typed] : cases) {
    SCOPED_TRACE(node);
    OpenAndShow();
    Select(node);
    Key(Qt::Key_Return);
    TPageForm* w = GetActivePageForm();
    ASSERT_NE(w, nullptr);
    TEPage* page = w->PageModel();
    // The page starts as unmodified, so the mark checked at the end can only have come from the
    // rename.
    page->SetModified(false);
    Select(node);
    ASSERT_TRUE(tree->StartRename());
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const bool variant = page->IsAlternatePage();
    // The node is looked up by its page, because the old path no longer leads to it once the
    // caption has changed.
    EXPECT_EQ(ex->NodeOf(page)->text(0), typed);
    // The window title shows the file name, and the file of a variant starts with "_.": typing
    // "faq" for contact gives "faq.qxpa", typing "at" for the variant de gives "_.at.qxpa". The
    // node itself shows the bare name in both cases.
    EXPECT_TRUE(
        w->windowTitle().contains(ToQString(variant ? std::string("_.") + typed : std::string(typed)) + ".qxpa"))
        << FromQString(w->windowTitle());
    EXPECT_TRUE(page->GetModified());
    if (variant) {
      EXPECT_EQ(w->GetPageTitle(), std::string(typed) + " - [Variant]");
    }
    // The windows go before the project whose pages they show; the next round opens the project
    // afresh.
    pages->CloseAllPages();
    form->Controller()->ReleaseProject();
  }
}

// The opposite direction of the rename in the tree: the name is set on the page, and row and
// window have to follow.
TEST_F(PageCommandsTest, AModelRenameRenamesTheRowAndTheWindow) {
  OpenAndShow();
  Select("Web Shop/contact");
  Key(Qt::Key_Return);
  TPageForm* w = GetActivePageForm();
  ASSERT_NE(w, nullptr);
  TEPage* page = w->PageModel();
  page->SetName("news");
  QApplication::processEvents();
  EXPECT_EQ(ex->NodeOf(page)->text(0), "news");
  EXPECT_EQ(Find("Web Shop/contact"), nullptr);
  EXPECT_EQ(w->GetPageTitle(), "news");
  // A site's node keeps its caption.
  Site("Shop")->SetName("Store");
  // The caption of the site node, "Web Shop", is not the site's name, which was "Shop"; a rename
  // of the site therefore must not touch it.
  EXPECT_EQ(ex->NodeOf(Site("Store"))->text(0), "Web Shop");
}

// Yes takes the page out of the project and leaves the disk as it is. No keeps the page, writes
// the file again and opens it.
TEST_F(PageCommandsTest, AMissingFileIsRemovedOrWrittenAnew) {
  for (const int answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer);
    OpenAndShow();
    const std::string file = Native("shop/Shop/contact.qxpa");
    // The file is removed after the project was opened, so the page is still in the model and in
    // the tree and the loss is met only on opening.
    ASSERT_TRUE(QFile::remove(ToQString(file)));
    Select("Web Shop/contact");
    // Cleared in each round, because exactly one message is expected from the key below.
    Recorder().Calls.clear();
    Recorder().Answers = {answer};
    Key(Qt::Key_Return);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("does not have a matching file on disk"), std::string::npos) << Messages()[0];
    if (answer == mrYes) {
      EXPECT_EQ(Find("Web Shop/contact"), nullptr);
      EXPECT_EQ(Site("Shop")->SubPages().Find("contact"), nullptr);
      EXPECT_EQ(Windows(), std::vector<std::string>{});
      EXPECT_FALSE(QFileInfo(ToQString(file)).exists());
    } else {
      EXPECT_TRUE(QFileInfo(ToQString(file)).isFile());
      EXPECT_EQ(Windows(), std::vector<std::string>{"contact"});
      form->ClosingAllPages = true;
      pages->CloseAllPages();
    }
    form->Controller()->ReleaseProject();
  }
}

TEST_F(PageCommandsTest, CommonDefinitionsOpensTheFirstSitesDataSourcePage) {
  OpenAndShow();
  QAction* action = form->Action("actProjectEditDatasources1");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+F7"));
  // The action states are brought up to date before the command is run by its name, as they would
  // be for a user who picks it from a menu.
  form->UpdateActionStates(nullptr);
  ASSERT_TRUE(form->ExecuteCommand("actProjectEditDatasources1"));
  TPageForm* w = GetActivePageForm();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageModel(), Site("Shop")->GetDataSourcePage());
  EXPECT_TRUE(w->IsPageLoaded());
}

TEST_F(PageCommandsTest, TheOpenListsTickTheActiveWindow) {
  OpenAndShow();
  Select("Web Shop/home");
  Key(Qt::Key_Return);
  Select("Web Shop/contact");
  Key(Qt::Key_Return);
  ASSERT_EQ(Windows(), (std::vector<std::string>{"home", "contact"}));
  form->SyncOpenedPagesLists();
  std::vector<std::string> ticked;
  // Hidden entries are passed over. Of the two open pages only contact, opened last and so active,
  // may carry the tick.
  for (QAction* a : form->RecentPageActions())
    if (a->isVisible() && a->isChecked()) ticked.push_back(FromQString(a->text()));
  ASSERT_EQ(ticked.size(), 1u);
  EXPECT_NE(ticked[0].find("contact"), std::string::npos) << ticked[0];
}

// --- selecting from the explorer ----------------------------------------------------------------

QTreeWidgetItem* FindBelow(QTreeWidgetItem* from, const QString& caption) {
  // Searches depth first: a child's own caption is compared, then everything below that child,
  // then the next child. The first match wins, so a caption used twice gives the upper row. A null
  // start ends the loop at once and gives null.
  for (int i = 0; from && i < from->childCount(); ++i) {
    if (from->child(i)->text(0) == caption) return from->child(i);
    if (QTreeWidgetItem* found = FindBelow(from->child(i), caption)) return found;
  }
  return nullptr;
}

TEST_F(PageCommandsTest, SelectingAnElementNodeShowsItOnItsPage) {
  OpenAndShow();
  Select("Web Shop/catalog");
  Key(Qt::Key_Return);
  TPageForm* catalog = GetActivePageForm();
  ASSERT_NE(catalog, nullptr);
  Select("Web Shop/home");
  Key(Qt::Key_Return);
  ASSERT_EQ(Windows(), (std::vector<std::string>{"catalog", "home"}));
  ASSERT_NE(GetActivePageForm(), catalog);
  // Picks an element row of the catalog page and presses a key on it. The caption is searched
  // below the catalog node, so elements of other pages cannot match.
  const auto selectNode = [&](const char* caption, int key) {
    QTreeWidgetItem* node = FindBelow(Find("Web Shop/catalog"), caption);
    EXPECT_NE(node, nullptr) << caption;
    // The cast gives both returns the same type, which a lambda without a stated return type
    // needs.
    if (!node) return static_cast<TBaseElement*>(nullptr);
    tree->setCurrentItem(node);
    // Needed from the second call on, since Q moves the focus away from the tree.
    tree->setFocus();
    Key(key);
    return dynamic_cast<TBaseElement*>(NodeObject(node));
  };
  // S: the element alone selected on its window, which comes up; the focus stays in the tree.
  TBaseElement* price = selectNode("ItemPrice", Qt::Key_S);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(GetActivePageForm(), catalog);
  // The selection is compared as a whole list, so an element left selected besides this one would
  // fail here. The home window was active before, so the check above also shows that the catalog
  // window was brought up.
  EXPECT_EQ(catalog->PageDesigner()->Selection(), QList<QWidget*>{ElementControlWidget(price)});
  EXPECT_EQ(QApplication::focusWidget(), tree);
  // A condition becomes its panel's active one; the panel is selected. Q leaves the focus on the page.
  TBaseElement* soldOut = selectNode("SoldOut", Qt::Key_Q);
  ASSERT_NE(soldOut, nullptr);
  // The widget of a condition sits directly in its panel, so the parent widget is the panel.
  auto* panel = qobject_cast<TEConditionPanel*>(ElementControlWidget(soldOut)->parentWidget());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->TabIndex(), 1);
  EXPECT_EQ(catalog->PageDesigner()->Selection(), QList<QWidget*>{panel});
  EXPECT_NE(QApplication::focusWidget(), tree);
  // Going back to InStock moves the index from 1 to 0, which shows that the panel follows the
  // selected node and did not just happen to stand on the right condition.
  selectNode("InStock", Qt::Key_S);
  EXPECT_EQ(panel->TabIndex(), 0);
}

// The rows of the tree follow the element lists of the model, also when a whole list is emptied in
// one step.
TEST_F(PageCommandsTest, ClearingAnElementListTakesItsRowsOut) {
  OpenAndShow();
  Select("Web Shop/catalog");
  Key(Qt::Key_Return);
  QTreeWidgetItem* items = FindBelow(Find("Web Shop/catalog"), "Items");
  ASSERT_NE(items, nullptr);
  ASSERT_NE(FindBelow(items, "ItemPrice"), nullptr);
  auto* panel = dynamic_cast<TBaseElement*>(NodeObject(items));
  ASSERT_NE(panel, nullptr);
  panel->Children().Clear();
  QApplication::processEvents();
  // The same row object must still be there: clearing the children removes what is below the row,
  // not the row itself.
  ASSERT_EQ(FindBelow(Find("Web Shop/catalog"), "Items"), items);
  EXPECT_EQ(items->childCount(), 0);
  EXPECT_EQ(FindBelow(Find("Web Shop/catalog"), "Gone"), nullptr);
  // The page's other rows stay.
  EXPECT_NE(FindBelow(Find("Web Shop/catalog"), "Heading"), nullptr);
}

// --- new pages ------------------------------------------------------------------------------------

TEST_F(PageCommandsTest, NewPagesAreNamedInPlaceOneAtATime) {
  OpenAndShow();
  Select("Web Shop");
  pages->NewPageCommand();
  ASSERT_EQ(Windows(), std::vector<std::string>{"Page1"});
  EXPECT_TRUE(tree->IsEditing());
  // The node being named is the new page's own, so what is typed next renames Page1 and not the
  // site selected before.
  EXPECT_EQ(tree->currentItem(), Find("Web Shop/Page1"));
  // The file is written when the page is made, before the user has settled on a name.
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/Page1.qxpa"))).isFile());
  EXPECT_TRUE(GetActivePageForm()->IsNewPage());
  // Not while a name is being typed.
  pages->NewPageCommand();
  EXPECT_EQ(Windows(), std::vector<std::string>{"Page1"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"A new page can not be created while editing another page's name."});
  // Once the editing has ended a new page is allowed again. Page1 kept its suggested name, so the
  // next free one is Page2.
  tree->EndEditing();
  Select("Web Shop");
  pages->NewPageCommand();
  EXPECT_EQ(Windows(), (std::vector<std::string>{"Page1", "Page2"}));
}

TEST_F(PageCommandsTest, ANewPageBelowAPageGoesIntoItsFolderButNeverBelowAVariant) {
  OpenAndShow();
  Select("Web Shop/contact");
  pages->NewPageCommand();
  EXPECT_EQ(Windows(), std::vector<std::string>{"Page1"});
  // The file of a sub-page lies in a folder named after its parent, here contact/Page1.qxpa, and
  // the tree shows it below the same page.
  EXPECT_NE(Find("Web Shop/contact/Page1"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/contact/Page1.qxpa"))).isFile());
  tree->EndEditing();
  // Counted on home, the page the variant belongs to, so that a new page put beside the variant
  // would be noticed as well as a new window.
  const int before = PageAt("Web Shop/home")->SubPages().Count();
  Select("Web Shop/home/de");
  pages->NewPageCommand();
  EXPECT_EQ(Windows(), std::vector<std::string>{"Page1"});
  EXPECT_EQ(PageAt("Web Shop/home")->SubPages().Count(), before);
}

// One template choice and the base expected in the file of a page made under it. The parent is the
// explorer path of the node selected when the page is made.
struct BaseCase {
  const char* name;
  bool useParent;
  const char* selected;  // the selected template ("" none)
  const char* parent;
  const char* basedOn;  // "" none
};
void PrintTo(const BaseCase& c, std::ostream* os) {
  *os << c.name;
}

class NewPageBases : public PageCommandsTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(NewPageBases, FollowTheTemplateChoice) {
  const BaseCase& c = GetParam();
  OpenAndShow();
  form->Action("actPageUseParentTemplate")->setChecked(c.useParent);
  // True when the template string is not empty, so the two check marks match the case without a
  // further field.
  form->Action("actPageUseSelectedTemplate")->setChecked(*c.selected != 0);
  pages->SetSelectedTemplate(c.selected);
  EXPECT_EQ(pages->SelectedTemplate(), c.selected);
  Select(c.parent);
  TPageForm* w = pages->NewPage("fresh", nullptr, false);
  ASSERT_NE(w, nullptr);
  // A page made at the site goes into the site's folder; below contact it goes into the folder of
  // contact.
  const std::string folder = std::string(c.parent) == "Web Shop" ? "shop/Shop/" : "shop/Shop/contact/";
  const std::string text = ReadText(Native(folder + "fresh.qxpa"));
  // With a base the exact attribute must be there, such as basedon="!parent". Without one the word
  // must not occur at all; an empty attribute would fail too.
  if (*c.basedOn)
    EXPECT_NE(text.find(std::string("basedon=\"") + c.basedOn + "\""), std::string::npos) << text;
  else
    EXPECT_EQ(text.find("basedon"), std::string::npos) << text;
}

// Following the parent writes the marker "!parent" and not the parent's path, both below a page
// and directly below the site. A selected template is written with its path, and with neither
// choice no base is written.
INSTANTIATE_TEST_SUITE_P(All, NewPageBases,
                         ::testing::Values(BaseCase{"parent_page", true, "", "Web Shop/contact", "!parent"},
                                           BaseCase{"site_with_template", true, "", "Web Shop", "!parent"},
                                           BaseCase{"selected", false, ":\\Shop\\contact.qxpa", "Web Shop",
                                                    ":\\Shop\\contact.qxpa"},
                                           BaseCase{"none", false, "", "Web Shop/contact", ""}),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return info.param.name; });

TEST_F(PageCommandsTest, TheTemplateChoiceGoesIntoTheProject) {
  OpenAndShow();
  TProject* project = form->Controller()->Project();
  // The mark is cleared first, so that the refused file can be shown to leave it cleared and the
  // later choices to set it.
  form->Controller()->SetProjectModified(false);
  // A missing file is refused and changes nothing.
  pages->SetSelectedTemplate(":\\Shop\\nothing.qxpa");
  EXPECT_EQ(pages->SelectedTemplate(), "");
  EXPECT_FALSE(form->Controller()->IsProjectModified());
  Select("Web Shop/contact");
  form->UpdateActionStates(nullptr);
  ASSERT_TRUE(form->ExecuteCommand("actPageSelectAsTemplate"));
  EXPECT_EQ(pages->SelectedTemplate(), ":\\Shop\\contact.qxpa");
  // The first character of the stored text tells which choice is in force: "*" for the selected
  // template, ">" for the parent's. The path follows it and is kept when the choice moves to the
  // parent, so the text becomes ">" plus the same path; after the template is cleared, ">" stands
  // alone.
  EXPECT_EQ(project->GetTemplate(), "*:\\Shop\\contact.qxpa");
  // setChecked does not emit triggered, so the command is called by hand afterwards. It reads the
  // mark as already changed, and takes the mark off the other choice.
  form->Action("actPageUseParentTemplate")->setChecked(true);
  pages->ToggleUseParentTemplate();
  EXPECT_FALSE(form->Action("actPageUseSelectedTemplate")->isChecked());
  EXPECT_EQ(project->GetTemplate(), ">:\\Shop\\contact.qxpa");
  pages->SetSelectedTemplate("");
  EXPECT_EQ(project->GetTemplate(), ">");
  EXPECT_TRUE(form->Controller()->IsProjectModified());
}

// --- remove and delete ----------------------------------------------------------------------------

struct DeleteCase {
  // Becomes the last part of the test name.
  const char* name;
  Qt::KeyboardModifiers held;
  // Used up from the front, one for each question asked.
  std::deque<int> answers;
  bool removed;
  // Kept apart from removed, because a page can leave the project while its file stays on disk.
  bool fileGone;
  size_t questions;
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class DeleteKeys : public PageCommandsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteKeys, RemoveOrDeleteTheFocusedPage) {
  const DeleteCase& c = GetParam();
  OpenAndShow();
  const std::string file = Native("shop/Shop/contact.qxpa");
  Select("Web Shop/contact");
  Recorder().Answers = c.answers;
  Key(Qt::Key_Delete, c.held);
  EXPECT_EQ(Messages().size(), c.questions) << ::testing::PrintToString(Messages());
  // The test for null is compared with the flag, so the same lines serve the cases where the page
  // goes and those where it stays. Model, tree and disk are checked one by one, since they can
  // differ.
  EXPECT_EQ(Site("Shop")->SubPages().Find("contact") == nullptr, c.removed);
  EXPECT_EQ(Find("Web Shop/contact") == nullptr, c.removed);
  EXPECT_EQ(!QFileInfo(ToQString(file)).exists(), c.fileGone);
}

// Delete alone has no effect here. With Ctrl the page leaves the project without a question and
// the file stays. With Shift one question comes first: Yes takes both the page and the file, No
// leaves both.
INSTANTIATE_TEST_SUITE_P(
    All, DeleteKeys,
    ::testing::Values(DeleteCase{"plain_does_nothing", Qt::NoModifier, {}, false, false, 0},
                      DeleteCase{"ctrl_removes_and_keeps_the_file", Qt::ControlModifier, {}, true, false, 0},
                      DeleteCase{"shift_deletes_after_yes", Qt::ShiftModifier, {mrYes}, true, true, 1},
                      DeleteCase{"shift_keeps_it_after_no", Qt::ShiftModifier, {mrNo}, false, false, 1}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

// An open sub-page holds its parent too: with only detail open, neither detail nor catalog can be
// removed.
TEST_F(PageCommandsTest, AnOpenPageOrSubPageIsNotRemoved) {
  OpenAndShow();
  Select("Web Shop/catalog/detail");
  Key(Qt::Key_Return);
  ASSERT_EQ(Windows(), std::vector<std::string>{"detail"});
  for (const char* node : {"Web Shop/catalog", "Web Shop/catalog/detail"}) {
    SCOPED_TRACE(node);
    Recorder().Calls.clear();
    Select(node);
    pages->RemoveSelectedPage();
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start of the text, so this checks
    // the beginning of the message.
    EXPECT_EQ(Messages()[0].rfind("Page is open or has open sub-page(s).", 0), 0u) << Messages()[0];
    EXPECT_NE(Find(node), nullptr);
  }
}

TEST_F(PageCommandsTest, APageWithSubPagesGoesOnlyAfterYes) {
  for (const int answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer);
    OpenAndShow();
    Select("Web Shop/catalog");
    Recorder().Calls.clear();
    Recorder().Answers = {answer};
    pages->RemoveSelectedPage();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("contains sub-pages"), std::string::npos);
    EXPECT_EQ(Find("Web Shop/catalog") == nullptr, answer == mrYes);
    // Holds after either answer: removing takes pages out of the project and leaves their files,
    // including those of the sub-pages.
    EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/catalog/detail.qxpa"))).isFile());
    form->Controller()->ReleaseProject();
  }
}

// Both pages are modified, so each asks before it closes. The page opened last is asked first:
// with the answers No and Cancel, contact closes without saving, home refuses, and home is left.
// Cancel as the first answer leaves both.
TEST_F(PageCommandsTest, CloseAllStopsAtTheFirstRefusal) {
  const struct {
    std::deque<int> answers;
    std::vector<std::string> left;
    bool all;
  } cases[] = {
      {{mrCancel}, {"home", "contact"}, false},
      {{mrNo, mrCancel}, {"home"}, false},
      {{mrNo, mrNo}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left.size());
    OpenAndShow();
    for (const char* node : {"Web Shop/home", "Web Shop/contact"}) {
      Select(node);
      Key(Qt::Key_Return);
      GetActivePageForm()->PageModel()->SetModified(true);
    }
    ASSERT_EQ(Windows(), (std::vector<std::string>{"home", "contact"}));
    Recorder().Answers = c.answers;
    EXPECT_EQ(pages->CloseAllPages(), c.all);
    // A closed window may leave the area only when later events run, so the list is given up to
    // two seconds to settle before it is compared.
    WaitFor([&] { return Windows() == c.left; }, 2000);
    EXPECT_EQ(Windows(), c.left);
    // The flag must be down again after a refusal as well as after a full close.
    EXPECT_FALSE(form->ClosingAllPages);
    // Clears what the case left open, with a No ready for each of the two windows at most, before
    // the project is released.
    Recorder().Answers = {mrNo, mrNo};
    pages->CloseAllPages();
    form->Controller()->ReleaseProject();
  }
}

// --- variants -------------------------------------------------------------------------------------

TEST_F(PageCommandsTest, AVariantGetsTheNameAndLanguageOfTheDialog) {
  OpenAndShow();
  Select("Web Shop/home");
  std::vector<bool> deAccepted;
  // Stands in for running the dialog: it gets the prepared form, and its result takes the place of
  // OK or Cancel. It may question the form first, which shows that the names in use were handed to
  // it.
  pages->RunNewLanguage = [&](TNewLanguageForm& d) {
    deAccepted.push_back(d.IsValidVariantName("de"));
    deAccepted.push_back(d.IsValidVariantName("DE"));
    d.SetName("fr");
    return true;
  };
  // The command is there for every node; it checks the selection itself.
  form->UpdateActionStates(nullptr);
  ASSERT_TRUE(form->ExecuteCommand("actPageAddAltLanguage"));
  // home already has the variant de, and the comparison ignores case, so "DE" is refused too.
  EXPECT_EQ(deAccepted, (std::vector<bool>{false, false}));
  EXPECT_NE(Find("Web Shop/home/fr"), nullptr);
  // The file of a variant lies in the folder named after its page and carries the prefix "_."
  // before the variant's name.
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/home/_.fr.qxpa"))).isFile());
  // Cancel adds nothing.
  Select("Web Shop/contact");
  pages->RunNewLanguage = [](TNewLanguageForm& d) {
    // A name is entered before the cancel, so that only the result false keeps the variant from
    // being made.
    d.SetName("it");
    return false;
  };
  pages->AddPageVariant();
  EXPECT_EQ(Find("Web Shop/contact/it"), nullptr);
  EXPECT_FALSE(QFileInfo(ToQString(Native("shop/Shop/contact/_.it.qxpa"))).exists());
}

class VariantDialog : public ::testing::Test {
protected:
  // Members are constructed before SetUp runs, so the dialog is built when the TempUser is already
  // in place.
  void SetUp() override { d = std::make_unique<TNewLanguageForm>(); }
  std::unique_ptr<TNewLanguageForm> d;
  TempUser user;
};

// A name is refused when it is empty, already taken in any case, starts with a digit, a hyphen or
// the file prefix "_.", or contains a slash or colon. With "En" taken, "EN" fails. Hyphens and
// spaces inside a name and letters beyond ASCII are accepted.
TEST_F(VariantDialog, TheNameRule) {
  d->SetTakenNames({"de", "En"});
  const std::pair<const char*, bool> cases[] = {
      {"fr", true},  {"de", false},  {"EN", false},  {"", false},     {"_.fr", false}, {"1x", false},
      {"-x", false}, {"a/b", false}, {"a:b", false}, {"pt-br", true}, {"über", true},  {"fr test", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(d->IsValidVariantName(name), valid) << name;
}

TEST_F(VariantDialog, OkWithABadNameStaysOpenAndSays) {
  d->show();
  d->SetName("1x");
  Recorder().Calls.clear();
  // Asks to close as OK does. The dialog checks the name first and stays visible if it is bad; the
  // same call with a good name closes it below.
  d->done(QDialog::Accepted);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message, "'1x' is not a valid page variant name.");
  d->SetName("fr");
  d->done(QDialog::Accepted);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(VariantDialog, TheSuggestionFollowsTheRowUntilTyped) {
  QTreeWidget* list = d->LanguagesTreeList();
  ASSERT_GT(list->topLevelItemCount(), 10);
  QTreeWidgetItem* first = list->topLevelItem(0);
  EXPECT_EQ(first->text(0), "<Default Language>");
  EXPECT_EQ(list->currentItem(), first);
  // The first row stands for the user's own locale, so the expected values are computed from the
  // machine and not written out.
  EXPECT_EQ(d->GetSelectedLocale(), GetUserLCIDText());
  EXPECT_EQ(d->GetName(), TNewLanguageForm::SuggestedName(GetUserLCIDText()));
  // Finds a language row by the locale number in its second column. The search starts at 1 because
  // row 0 is the default language row.
  const auto row = [&](const char* id) {
    for (int i = 1; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(1) == id) return list->topLevelItem(i);
    return static_cast<QTreeWidgetItem*>(nullptr);
  };
  ASSERT_NE(row("1031"), nullptr);
  ASSERT_NE(row("1036"), nullptr);
  list->setCurrentItem(row("1031"));
  EXPECT_EQ(d->GetName(), "de");
  EXPECT_EQ(d->GetSelectedLocale(), "1031");
  list->setCurrentItem(row("1036"));
  EXPECT_EQ(d->GetName(), "fr");
  // From here on the name counts as the user's own: choosing another row changes the locale but no
  // longer the name. Before this, each choice of a row replaced the name.
  d->NameEdit()->setText("swiss");
  list->setCurrentItem(row("1031"));
  EXPECT_EQ(d->GetName(), "swiss");
  EXPECT_EQ(d->GetSelectedLocale(), "1031");
}

// The number may have spaces around it, as " 1036 " shows. A text that is empty or not a number
// falls back to the language of the user's locale, in lower case.
TEST(VariantSuggestion, IsTheLanguageCodeOfTheLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"1031", "de"}, {"1033", "en"}, {" 1036 ", "fr"}, {"1040", "it"}};
  for (const auto& [id, code] : cases) EXPECT_EQ(TNewLanguageForm::SuggestedName(id), code) << id;
  const std::string mine = LowerCase(GetLocaleText(GetUserLCID(), TLocaleInfo::Iso639Name));
  EXPECT_EQ(TNewLanguageForm::SuggestedName(""), mine);
  EXPECT_EQ(TNewLanguageForm::SuggestedName("abc"), mine);
}

// --- page settings --------------------------------------------------------------------------------

TEST_F(PageCommandsTest, ExclusionTakesVariantsAndWithShiftSubPages) {
  // The variant of home goes out with its page even without Shift, whereas the sub-page of catalog
  // goes only with it.
  const struct {
    bool shift;
    const char* node;
    std::vector<const char*> excluded;
    std::vector<const char*> kept;
  } cases[] = {
      {false, "Web Shop/catalog", {"Web Shop/catalog"}, {"Web Shop/catalog/detail"}},
      {true, "Web Shop/catalog", {"Web Shop/catalog", "Web Shop/catalog/detail"}, {}},
      {false, "Web Shop/home", {"Web Shop/home", "Web Shop/home/de"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + (c.shift ? " shift" : ""));
    OpenAndShow();
    // Takes the place of the keyboard state, so no key has to be held while the command runs.
    pages->ShiftHeld = [&] { return c.shift; };
    Select(c.node);
    form->UpdateActionStates(nullptr);
    ASSERT_TRUE(form->ExecuteCommand("actPageCanGenerate"));
    for (const char* n : c.excluded) EXPECT_FALSE(PageAt(n)->GetGenerate()) << n;
    for (const char* n : c.kept) EXPECT_TRUE(PageAt(n)->GetGenerate()) << n;
    // The caption names what the next click will do, so it offers to include a page that is now
    // excluded.
    EXPECT_EQ(form->Action("actPageCanGenerate")->text(), "Include in Build");
    const TNodeSnapshot s = ExplorerNodeState(Find(c.node), form->Controller());
    EXPECT_TRUE(s.Excluded);
    // The second run turns the page back on; only the selected page is checked for this, not its
    // sub-pages.
    ASSERT_TRUE(form->ExecuteCommand("actPageCanGenerate"));
    EXPECT_TRUE(PageAt(c.node)->GetGenerate());
    EXPECT_EQ(form->Action("actPageCanGenerate")->text(), "Exclude from Build");
    form->Controller()->ReleaseProject();
  }
}

TEST_F(PageCommandsTest, TheWorkStatusShowsInTheNode) {
  OpenAndShow();
  QTreeWidgetItem* node = Select("Web Shop/contact");
  TEPage* page = PageAt("Web Shop/contact");
  form->Controller()->SetProjectModified(false);
  const int before = page->GetPageState();
  // Setting the status the page already has must not mark the project as modified.
  pages->SetSelectedPageStatus(before);
  EXPECT_FALSE(form->Controller()->IsProjectModified());
  // Picks a status sure to differ from the present one, whatever the sample holds: 2 becomes 1,
  // and any other value becomes 2.
  const int other = before == 2 ? 1 : 2;
  pages->SetSelectedPageStatus(other);
  EXPECT_EQ(page->GetPageState(), other);
  EXPECT_EQ(node->text(2), QString::number(other));
  // Not for the project node.
  Select("");
  pages->SetSelectedPageStatus(3);
  // With the project node selected the command has no page to act on, so the page chosen before
  // must keep its status.
  EXPECT_EQ(page->GetPageState(), other);
}

TEST_F(PageCommandsTest, TheReadOnlyMarkOfTheProjectFileShowsInTheCaption) {
  OpenAndShow();
  // The project node stands for the project file, so that is the file whose write bit turns.
  Select("");
  QAction* action = form->Action("actFileResetReadonly");
  pages->ToggleReadOnly();
  EXPECT_TRUE(action->isChecked());
  EXPECT_FALSE(Writable(ToQString(ToNativePath(shopFile))));
  EXPECT_TRUE(form->windowTitle().endsWith(" (Read-only)")) << FromQString(form->windowTitle());
  // The second call undoes the first, which also leaves the project file writable for the
  // clean-up.
  pages->ToggleReadOnly();
  EXPECT_FALSE(action->isChecked());
  EXPECT_TRUE(Writable(ToQString(ToNativePath(shopFile))));
  EXPECT_FALSE(form->windowTitle().contains("Read-only")) << FromQString(form->windowTitle());
}

TEST_F(PageCommandsTest, TheReadOnlyMarkOfANodesFileToggles) {
  OpenAndShow();
  const std::pair<const char*, const char*> cases[] = {
      {"Web Shop/contact", "shop/Shop/contact.qxpa"},
      {"Web Shop/home/de", "shop/Shop/home/_.de.qxpa"},
      {"Web Shop", "shop/Shop.qxsi"},
  };
  // Each node leads to a file of a different sort: a page, a variant in its page's folder, and the
  // site's own file beside the site folder.
  for (const auto& [node, rel] : cases) {
    SCOPED_TRACE(node);
    Select(node);
    const QString file = ToQString(Native(rel));
    // The file must start out writable, or the first toggle would take the mark off instead of
    // setting it.
    ASSERT_TRUE(Writable(file));
    pages->ToggleReadOnly();
    EXPECT_FALSE(Writable(file));
    EXPECT_TRUE(form->Action("actFileResetReadonly")->isChecked());
    // The snapshot is taken after the toggle, so it has to show the new state of the file without
    // the project being opened again.
    const TNodeSnapshot s = ExplorerNodeState(Find(node), form->Controller());
    EXPECT_TRUE(s.FileExists);
    EXPECT_TRUE(s.FileReadOnly);
    pages->ToggleReadOnly();
    EXPECT_TRUE(Writable(file));
    EXPECT_FALSE(form->Action("actFileResetReadonly")->isChecked());
  }
}

// --- what the action rules see ----------------------------------------------------------------------

TEST_F(PageCommandsTest, NodeSnapshots) {
  OpenAndShow();
  Select("Web Shop/home");
  Key(Qt::Key_Return);
  ASSERT_EQ(Windows(), std::vector<std::string>{"home"});
  // Only home was opened. Its variant de therefore has no window and is not loaded, though its
  // page is. A site counts as loaded without a window, and neither the project nor the site counts
  // as a page in the project. The css folder has children but no file of its own.
  const struct {
    const char* node;
    TExplorerKind kind;
    bool exists, inProject, window, loaded, children;
  } cases[] = {
      {"", static_cast<TExplorerKind>(nkProject), true, false, false, false, true},
      {"Web Shop", static_cast<TExplorerKind>(nkSite), true, false, false, true, true},
      {"Web Shop/home", static_cast<TExplorerKind>(nkPage), true, true, true, true, true},
      {"Web Shop/home/de", static_cast<TExplorerKind>(nkVariantPage), true, true, false, false, false},
      {"Web Shop/contact", static_cast<TExplorerKind>(nkPage), true, true, false, false, false},
      {"Web Shop/css", static_cast<TExplorerKind>(nkFolder), false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    QTreeWidgetItem* node = *c.node ? Find(c.node) : ex->ProjectRootNode();
    ASSERT_NE(node, nullptr);
    const TNodeSnapshot s = ExplorerNodeState(node, form->Controller());
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.FileExists, c.exists);
    EXPECT_EQ(s.PageInProject, c.inProject);
    EXPECT_EQ(s.HasWindow, c.window);
    EXPECT_EQ(s.PageLoaded, c.loaded);
    EXPECT_EQ(s.HasChildren, c.children);
    EXPECT_FALSE(s.Excluded);
  }
  // With no node at all the result is a snapshot of the kind None, not a failure, so callers can
  // ask before anything is selected.
  const TNodeSnapshot none = ExplorerNodeState(nullptr, form->Controller());
  EXPECT_EQ(none.Kind, TExplorerKind::None);
  EXPECT_FALSE(none.HasWindow);
  // The missing file of a page node.
  ASSERT_TRUE(QFile::remove(ToQString(Native("shop/Shop/contact.qxpa"))));
  // The loop above saw this file as present; the new snapshot must notice that it has gone,
  // although neither the model nor the tree has changed.
  const TNodeSnapshot missing = ExplorerNodeState(Find("Web Shop/contact"), form->Controller());
  EXPECT_FALSE(missing.FileExists);
}

TEST_F(PageCommandsTest, TheExplorerAnswersForItsNodes) {
  OpenAndShow();
  TEPage* home = PageAt("Web Shop/home");
  TEPage* de = PageAt("Web Shop/home/de");
  EXPECT_TRUE(ex->HasNode(home));
  EXPECT_TRUE(ex->HasNode(de));
  EXPECT_FALSE(ex->HasNode(nullptr));
  // The variants of a page are among its child nodes, next to its sub-pages, while a variant
  // itself has none.
  const std::vector<TOMNode*> children = ex->ChildNodes(home);
  EXPECT_NE(std::find(children.begin(), children.end(), de), children.end());
  EXPECT_EQ(ex->ChildNodes(de), std::vector<TOMNode*>{});
  Select("Web Shop/contact");
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Site("Shop")->SubPages().Find("contact"), nullptr);
  // Asked for again after the removal: the removed page must be missing from the site's children,
  // and its neighbours must still be there.
  const std::vector<TOMNode*> siteChildren = ex->ChildNodes(Site("Shop"));
  EXPECT_NE(std::find(siteChildren.begin(), siteChildren.end(), home), siteChildren.end());
  for (TOMNode* child : siteChildren) EXPECT_NE(child->GetName(), "contact");
}

}  // namespace
}  // namespace qx::test
