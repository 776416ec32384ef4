// The project explorer of the main window with the sample project: status
// colours on a grab, keys and mouse through QTest, the context menus of
// every node kind, renaming in place and the clean-up of undo snapshots.

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "controller/activepage.h"
#include "controller/explorernodes.h"
#include "foundation/uiservices.h"
#include "pagemodel/velement.h"
#include "studio/actionsmain.h"
#include "studio/explorermenus.h"
#include "studio/tests/explorerfixture.h"
#include "uikit/filefinder.h"

namespace qx::test {
namespace {

// Every entry of the menu visible, as the state rules make them for the node.
void ShowAll(QMenu* menu) {
  // Goes down into sub-menus as well, so a caption comparison sees the whole menu instead of the
  // part the current state would leave visible.
  for (QAction* a : menu->actions()) {
    a->setVisible(true);
    if (a->menu()) ShowAll(a->menu());
  }
}

class ExplorerTreeTest : public ExplorerWindowTest {
protected:
  // The caption box's colours: the fill left of the text and whether a pixel of Text colour is in it.
  QColor CaptionFill(const QImage& shot, QTreeWidgetItem* node) {
    // Samples two pixels in from the box's corner, clear of its edge. The rectangle is in viewport
    // coordinates, so the image must be a grab of the tree's viewport, taken while the node is
    // scrolled into view.
    const QRect r = GetTreeNodeTextRect(node);
    return shot.pixelColor(r.left() + 2, r.top() + 2);
  }
  // Some pixel of the caption box is near the colour (text is drawn smoothed).
  bool HasPixel(const QImage& shot, QTreeWidgetItem* node, QColor color) {
    const QRect r = GetTreeNodeTextRect(node);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        // Each channel may differ by up to 89. For white that accepts a pixel such as (200, 180,
        // 170), but not the red fill (255, 0, 0), whose green and blue are 255 away. A
        // half-blended (255, 128, 128) is 127 away and does not count either, so a hit means real
        // text colour and not just an edge.
        const QColor p = shot.pixelColor(x, y);
        if (std::abs(p.red() - color.red()) < 90 && std::abs(p.green() - color.green()) < 90 &&
            std::abs(p.blue() - color.blue()) < 90)
          return true;
      }
    return false;
  }
};

TEST_F(ExplorerTreeTest, StatusColoursOnAGrab) {
  OpenShop();
  // Tall enough below the toolbars for every page of the sample to show.
  form->resize(900, 1000);
  Show();
  tree->expandAll();
  QTreeWidgetItem* detail = Find("Web Shop/catalog/detail");  // state 1 in the site file
  QTreeWidgetItem* contact = Find("Web Shop/contact");
  QTreeWidgetItem* home = Find("Web Shop/home");
  QTreeWidgetItem* login = Find("Administration/login");
  ASSERT_TRUE(detail && contact && home && login);
  // Column 2 holds a page's work status as text, and the painting follows that text. Writing it
  // into the node is enough here; neither the page model nor the site file changes.
  contact->setText(2, "2");
  home->setText(2, "3");
  // Moves the selection to a file, because a selected page is drawn in selection colours and would
  // hide its status colour.
  tree->setCurrentItem(Find("Web Shop/robots.txt"));
  QApplication::processEvents();
  const QImage shot = tree->viewport()->grab().toImage();
  EXPECT_EQ(CaptionFill(shot, detail), QColor(255, 255, 0));
  EXPECT_TRUE(HasPixel(shot, detail, Qt::black));
  EXPECT_EQ(CaptionFill(shot, contact), QColor(0, 255, 0));
  EXPECT_EQ(CaptionFill(shot, home), QColor(255, 0, 0));
  EXPECT_TRUE(HasPixel(shot, home, Qt::white));
  // A page without a status keeps the tree's ordinary background.
  EXPECT_EQ(CaptionFill(shot, login), tree->palette().color(QPalette::Base));
  // Selected, a page keeps the selection colours.
  tree->setCurrentItem(home);
  QApplication::processEvents();
  const QImage selected = tree->viewport()->grab().toImage();
  const QColor fill = CaptionFill(selected, home);
  EXPECT_NE(fill, QColor(255, 0, 0));
  // Which highlight is used depends on whether the window is active when the grab is taken, and
  // that varies between displays, so both are accepted.
  EXPECT_TRUE(fill == tree->palette().color(QPalette::Active, QPalette::Highlight) ||
              fill == tree->palette().color(QPalette::Inactive, QPalette::Highlight))
      << fill.name().toStdString();
  // Rows are 20 pixels high.
  EXPECT_EQ(tree->visualItemRect(home).height(), 20);
}

TEST_F(ExplorerTreeTest, StatusColourTable) {
  // Statuses 1 to 3 have colours; -1 and 4 probe just outside both ends of that range, and 0 is
  // the page without a status.
  const struct {
    int status;
    bool has;
    QColor back, text;
  } cases[] = {
      {0, false, {}, {}},
      {1, true, QColor(255, 255, 0), Qt::black},
      {2, true, QColor(0, 255, 0), Qt::black},
      {3, true, QColor(255, 0, 0), Qt::white},
      {4, false, {}, {}},
      {-1, false, {}, {}},
  };
  for (const auto& c : cases) {
    QColor back, text;
    EXPECT_EQ(PageStatusColors(c.status, back, text), c.has) << c.status;
    // When the function returns false, nothing is expected of the two output colours, so they are
    // compared only for a hit.
    if (c.has) {
      EXPECT_EQ(back, c.back) << c.status;
      EXPECT_EQ(text, c.text) << c.status;
    }
  }
}

TEST_F(ExplorerTreeTest, KeysOnTheRealTree) {
  OpenShop();
  Show();
  std::vector<std::string> calls;
  // Replacing the hooks keeps the keys from running the real commands: no page is deleted or
  // opened, only a word is logged. The lambdas refer to the local vector, so they are valid only
  // for the length of this test.
  TExplorerTreeHooks& h = tree->Hooks();
  h.DeleteSelectedPage = [&] { calls.push_back("delete page"); };
  h.RemoveSelectedPage = [&] { calls.push_back("remove page"); };
  h.RemoveSelectedFile = [&] { calls.push_back("remove file"); };
  // Logs the object's name, which proves that the focused node's own object was handed over.
  h.SelectElementOnPage = [&](TOMNode* object, bool) { calls.push_back("show " + object->GetName()); };
  h.OpenSelectedPage = [&] {
    calls.push_back("open");
    return false;
  };
  tree->setFocus();
  // Delete depends on the node kind and the modifier: on a page it needs Shift to delete or Ctrl
  // to remove, on a file it works alone, and on a folder it does nothing. Q and S both show the
  // element, and A opens a page just as Return does. The folder rows check that these keys are
  // ignored where there is no page.
  const struct {
    const char* node;
    int key;
    Qt::KeyboardModifiers mods;
    const char* call;  // what reached the window; "" for nothing
  } cases[] = {
      {"Web Shop/contact", Qt::Key_Delete, Qt::NoModifier, ""},
      {"Web Shop/contact", Qt::Key_Delete, Qt::ShiftModifier, "delete page"},
      {"Web Shop/contact", Qt::Key_Delete, Qt::ControlModifier, "remove page"},
      {"Web Shop/robots.txt", Qt::Key_Delete, Qt::NoModifier, "remove file"},
      {"Web Shop/css", Qt::Key_Delete, Qt::NoModifier, ""},
      {"Web Shop/home", Qt::Key_Q, Qt::NoModifier, "show home"},
      {"Web Shop/home", Qt::Key_S, Qt::NoModifier, "show home"},
      {"Web Shop/css", Qt::Key_Q, Qt::NoModifier, ""},
      {"Web Shop/home", Qt::Key_Return, Qt::NoModifier, "open"},
      {"Web Shop/home", Qt::Key_A, Qt::NoModifier, "open"},
      {"Web Shop/css", Qt::Key_Return, Qt::NoModifier, ""},
  };
  for (const auto& c : cases) {
    calls.clear();
    tree->setCurrentItem(Find(c.node));
    QTest::keyClick(tree, static_cast<Qt::Key>(c.key), c.mods);
    // An empty call string stands for an empty vector. Otherwise exactly one entry is expected, so
    // a key that fires twice fails as well.
    EXPECT_EQ(calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
        << c.node << " key " << c.key << " mods " << c.mods;
  }
  // Delete on a page without Shift or Ctrl leaves it where it is.
  EXPECT_NE(Find("Web Shop/contact"), nullptr);
}

TEST_F(ExplorerTreeTest, LeftAndRightCollapseAndExpand) {
  OpenShop();
  Show();
  tree->setFocus();
  QTreeWidgetItem* site = Find("Web Shop");
  QTreeWidgetItem* catalog = Find("Web Shop/catalog");
  // The rows form a chain: each starts from the state the one before it left, so they cannot be
  // reordered. Ctrl+Right opens both nodes; plain Left then closes the site only, which leaves
  // catalog expanded inside it; plain Right shows both again. After Ctrl+Left has closed both,
  // plain Right opens the site but not catalog. Ctrl+Shift+Right, coming after Ctrl+Minus,
  // likewise opens just the site, and W closes it as Left would.
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    bool siteExpanded, catalogExpanded;
  } cases[] = {
      {Qt::Key_Right, Qt::ControlModifier, true, true},
      {Qt::Key_Left, Qt::NoModifier, false, true},
      {Qt::Key_Right, Qt::NoModifier, true, true},
      {Qt::Key_Left, Qt::ControlModifier, false, false},
      {Qt::Key_Right, Qt::NoModifier, true, false},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true, true},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, false, false},
      {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, true, false},  // Ctrl with Shift is no Ctrl
      {Qt::Key_W, Qt::NoModifier, false, false},
  };
  for (const auto& c : cases) {
    // The keys act on the focused node, so the site is focused again before each one.
    tree->setCurrentItem(site);
    QTest::keyClick(tree, static_cast<Qt::Key>(c.key), c.mods);
    EXPECT_EQ(site->isExpanded(), c.siteExpanded) << c.key << " " << c.mods;
    EXPECT_EQ(catalog->isExpanded(), c.catalogExpanded) << c.key << " " << c.mods;
  }
}

TEST_F(ExplorerTreeTest, DraggingANodeMovesNothing) {
  OpenShop();
  Show();
  tree->expandAll();
  QTreeWidgetItem* contact = Find("Web Shop/contact");
  QTreeWidgetItem* home = Find("Web Shop/home");
  const QPoint from = GetTreeNodeTextRect(contact).center();
  const QPoint to = GetTreeNodeTextRect(home).center();
  // Pressing on a node arms a drag, and the first move with the button held must disarm it without
  // starting one.
  QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_TRUE(tree->DragArmed());
  // Built by hand so that it has the shape of a drag move: no button changed by this event, the
  // left one still held.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), tree->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree->viewport(), &move);
  EXPECT_FALSE(tree->DragArmed());
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  // Checks that nothing moved on every level: the same node object at the old path, no copy below
  // the target, the page file still in its folder and no node kind left marked as dragged.
  EXPECT_EQ(Find("Web Shop/contact"), contact);
  EXPECT_EQ(Find("Web Shop/home/contact"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/contact.qxpa"))).isFile());
  EXPECT_EQ(DraggedNodeKind(), nkNone);
}

struct MenuCase {
  const char* name;
  // A caption path for Find. An empty path means the project node, and a path that matches nothing
  // makes the test build an element node of its own.
  const char* node;
  // The menu written flat: "Name>" opens a sub-menu, "<" closes the innermost open one and "-" is
  // a separator. So "Shell Commands>", "<", "<" is an empty sub-menu that ends, followed by the
  // end of the menu around it.
  std::vector<std::string> captions;
};

// The "Shell Commands" list ends the "Shell" sub-menu (empty here); the
// shell-menu commands name the focused node's file and folder (the site the
// opened project selects).
const std::vector<std::string> kShell = {"Shell>",
                                         "Open with qxedit.exe",
                                         "Open with Associated Program",
                                         "Open Folder...",
                                         "-",
                                         "Shell Commands>",
                                         "<",
                                         "<",
                                         "File \"Shop.qxsi\" Menu ... SHIFT+Right Click",
                                         "Folder \"Shop\" Menu ... CTRL+Right Click",
                                         "File \"Shop.qxsi\" and Folder \"Shop\" Menu ... CTRL+SHIFT+Right Click"};
const std::vector<std::string> kExpandCollapse = {"Expand-Collapse>", "Expand",       "Expand All", "-",
                                                  "Collapse",         "Collapse All", "<"};
const std::vector<std::string> kStatus = {"Status>",      "Completed",   "Under construction",
                                          "Needs review", "Out of date", "<"};

// Joins copies of the parts, so the lists shared by several menus stay as they are.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Every parameter is a test of its own, with a fresh window and project from the inherited SetUp.
class ExplorerMenuTest : public ExplorerTreeTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ExplorerMenuTest, EntriesInOrder) {
  OpenShop();
  Show();
  const MenuCase& c = GetParam();
  QTreeWidgetItem* node = *c.node ? Find(c.node) : ex->ProjectRootNode();
  TExplorerNode* element = nullptr;
  NodePtr<TVElement> model;
  if (!node) {
    // An element node of an open page.
    model = MakeNode<TVElement>();
    // Stands in for the node of an element on an open page, which spares the test from loading
    // one. The model is held by the local pointer, so the node has to be deleted before the
    // function returns and releases it.
    element = ex->AddElementNode(Find("Web Shop/home"), "button1", 27);
    element->SetObject(model.get());
    node = element;
  }
  ASSERT_NE(node, nullptr);
  // The menu is chosen by the node's kind alone, so nodes of one kind share one menu object.
  QMenu* menu = tree->Menus().Menu(GetNodeKind(node));
  ASSERT_NE(menu, nullptr);
  ShowAll(menu);
  EXPECT_EQ(menu->objectName().toStdString(), ExplorerMenuName(GetNodeKind(node)));
  EXPECT_EQ(TExplorerMenus::VisibleCaptions(menu), c.captions);
  // Returns while the menu is still open, which is why the test has to hide it afterwards.
  EXPECT_TRUE(tree->ShowNodePopupMenu(node));
  EXPECT_EQ(tree->LastMenu(), menu);
  menu->hide();
  // Null for every case except the element, and deleting null does nothing.
  delete element;
}

// The first field of each case becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExplorerMenuTest,
    ::testing::Values(
        MenuCase{"Project", "",
                 Cat({kShell,
                      {"-", "Save All", "Close All Pages", "Close Project", "-", "Readonly", "-"},
                      kExpandCollapse,
                      {"-", "Common Definitions...", "Quillon AF Parameters...", "Server Item Types..."}})},
        MenuCase{"Site", "Web Shop",
                 Cat({kShell,
                      {"-", "&New Page", "Restore Page(s)...", "-", "New folder...", "Restore Folder...", "-",
                       "Insert File...", "Bring File...", "Readonly", "-"},
                      kExpandCollapse})},
        MenuCase{"Folder", "Web Shop/css",
                 Cat({kShell,
                      {"-", "Generation precondition", "-", "New folder...", "Remove Folder", "Restore Folder...", "-",
                       "&Rename", "-", "Insert File...", "Bring File...", "-"},
                      kExpandCollapse})},
        MenuCase{"FileItem", "Web Shop/robots.txt", Cat({kShell, {"-", "Change File...", "Remove File"}})},
        MenuCase{"Page", "Web Shop/home",
                 Cat({kShell,
                      // "Exclude from Build" as the state rules caption it for a page in the build.
                      {"-", "Exclude from Build", "Generation precondition", "Build Page", "-", "&Paste", "-",
                       "&New Page", "Clone Page", "Select as Template", "-", "Restore Page(s)...", "Remove Page",
                       "Delete Page", "&Rename", "-", "Readonly", "-", "Properties..."},
                      kStatus,
                      {"-", "Add Page Variant", "Restore Page Variant(s)...", "-"},
                      kExpandCollapse,
                      {"-", "Insert File...", "Bring File..."}})},
        MenuCase{"Variant", "Web Shop/home/de",
                 Cat({kShell,
                      {"Exclude from Build", "-", "&Paste", "-", "&Open Page...", "&Rename", "Remove Page",
                       "Delete Page", "-", "Readonly", "-", "Properties..."},
                      kStatus,
                      {"-"},
                      kExpandCollapse})},
        MenuCase{"SiteTemplate", "Web Shop/Site Template",
                 Cat({kShell,
                      {"-", "Open...", "-", "&Paste", "-", "Add Page Variant", "Restore Page Variant(s)...", "-",
                       "Readonly", "Properties..."},
                      kStatus,
                      {"-"},
                      kExpandCollapse})},
        MenuCase{
            "DataSourcePage", "Web Shop/Common Definitions",
            Cat({kShell, {"-", "Open...", "-", "&Paste", "-", "Readonly", "Properties...", "-"}, kExpandCollapse})},
        MenuCase{"Element", "Web Shop/home/made-by-the-test",
                 Cat({{"Properties...", "-", "Select Element", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "Clone", "-",
                       "Send to Back", "Bring to Front", "-"},
                      kExpandCollapse})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTreeTest, MenuWithoutVisibleEntriesIsNotShown) {
  OpenShop();
  Show();
  QTreeWidgetItem* file = Find("Web Shop/robots.txt");
  QMenu* menu = tree->Menus().Menu(nkFileItem);
  ASSERT_NE(menu, nullptr);
  // A std::function rather than a plain lambda, because it calls itself for sub-menus.
  std::function<void(QMenu*)> hideAll = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu()) hideAll(a->menu());
      // Separators and sub-menu titles keep their visibility, so the test also shows that these
      // alone do not count as visible entries.
      if (!a->isSeparator() && !a->menu()) a->setVisible(false);
    }
  };
  hideAll(menu);
  EXPECT_FALSE(TExplorerMenus::HasVisibleEntries(menu));
  EXPECT_FALSE(tree->ShowNodePopupMenu(file));
  // A refused popup leaves no menu recorded as the last one shown.
  EXPECT_EQ(tree->LastMenu(), nullptr);
  // Other nodes and no node have no menu at all.
  EXPECT_EQ(tree->Menus().Menu(nkOther), nullptr);
  EXPECT_FALSE(tree->ShowNodePopupMenu(nullptr));
}

// --- renaming in place ---------------------------------------------------------------------------

struct EditCase {
  const char* name;
  // An empty path matches no node, which makes the test create an element node named "button1".
  const char* node;
  const char* text;
  bool accepted;
  const char* error;    // the message of a refusal
  const char* caption;  // the node's caption afterwards
};

class ExplorerEditTest : public ExplorerTreeTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ExplorerEditTest, Validates) {
  OpenShop();
  const EditCase& c = GetParam();
  QTreeWidgetItem* node = Find(c.node);
  NodePtr<TVElement> model;
  TExplorerNode* element = nullptr;
  // Find looks for a child with an empty caption here and returns null, so only the element cases
  // come this way.
  if (!node) {
    model = MakeNode<TVElement>();
    model->SetName("button1");
    element = ex->AddElementNode(Find("Web Shop/home"), "button1", 27);
    element->SetObject(model.get());
    node = element;
  }
  std::string error;
  // An accepted text is also applied by this call: "contact" becomes "kontakt" in the tree
  // straight away. A refusal leaves the caption alone and fills the message, which stays empty on
  // success.
  EXPECT_EQ(tree->ValidateEdit(node, ToQString(c.text), error), c.accepted);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(FromQString(node->text(0)), c.caption);
  delete element;
}

// "contact" is refused for home because a sibling has that name, while "Home" passes, since a page
// does not clash with itself when only the case differs. "9lives" starts with a digit and "a b"
// contains a space, so both are invalid names. Text made only of blanks gets a message of its own
// for sites and for elements.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ExplorerEditTest,
    ::testing::Values(
        EditCase{"PageToSibling", "Web Shop/home", "contact", false,
                 "Can not rename to \"contact\". A Page with the name you specified already exists. Specify a "
                 "diferent page name.",
                 "home"},
        EditCase{"PageUnchanged", "Web Shop/home", "home", true, "", "home"},
        EditCase{"PageOwnNameOtherCase", "Web Shop/home", "Home", true, "", "Home"},
        EditCase{"PageNewName", "Web Shop/contact", "kontakt", true, "", "kontakt"},
        EditCase{"PageInvalid", "Web Shop/home", "9lives", false, "Invalid Name", "home"},
        EditCase{"SiteCaptionOnly", "Web Shop", "Store", true, "", "Store"},
        EditCase{"SiteBlank", "Web Shop", "   ", false, "Site name can not be blank.", "Web Shop"},
        EditCase{"SiteInvalid", "Web Shop", "a b", false, "Invalid Name", "Web Shop"},
        EditCase{"ElementBlank", "", "  ", false, "Element name can not be blank.", "button1"},
        EditCase{"ElementRenamed", "", "button2", true, "", "button2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTreeTest, SiteRenameKeepsNameAndFolder) {
  OpenShop();
  std::string error;
  ASSERT_TRUE(tree->ValidateEdit(Find("Web Shop"), "Store", error));
  TProjectSite* site = Site("Shop");
  // The lookup by the old name still succeeds: renaming a site node changes its caption, not the
  // name that its folder goes by.
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetCaption(), "Store");
  EXPECT_EQ(site->GetName(), "Shop");
}

TEST_F(ExplorerTreeTest, RefusedTextKeepsTheEditorOpenWithItsMessage) {
  OpenShop();
  Show();
  tree->setFocus();
  tree->setCurrentItem(Find("Web Shop/home"));
  ASSERT_TRUE(tree->StartRename());
  // While a cell is being edited, the view returns the editor as that cell's index widget.
  auto* line = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
  ASSERT_NE(line, nullptr);
  line->setText("contact");
  QTest::keyClick(line, Qt::Key_Return);
  // The message and the reopened editor arrive through the event loop, so the test waits for both
  // instead of checking right after the key.
  ASSERT_TRUE(WaitFor([&] { return !Recorder().Calls.empty() && tree->IsEditing(); }));
  EXPECT_EQ(Recorder().Calls.back().message,
            "Can not rename to \"contact\". A Page with the name you specified already exists. Specify a diferent "
            "page name.");
  // Fetched anew, because the first editor may have been replaced when editing resumed. It must
  // hold the refused text while the node still shows the old name.
  auto* again = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), "contact");
  EXPECT_EQ(Find("Web Shop/home")->text(0), "home");
  // A name that passes ends the editing and renames the page and its file.
  again->setText("start");
  QTest::keyClick(again, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !tree->IsEditing(); }));
  EXPECT_NE(Find("Web Shop/start"), nullptr);
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/start.qxpa"))).isFile());
  // The variant's file sits in a folder named after the page, so that folder has to be renamed
  // along with the page file.
  EXPECT_TRUE(QFileInfo(ToQString(Native("shop/Shop/start/_.de.qxpa"))).isFile());
}

TEST_F(ExplorerTreeTest, EnterEndingARenameDoesNotOpenThePage) {
  OpenShop();
  Show();
  int opened = 0;
  tree->Hooks().OpenSelectedPage = [&] {
    ++opened;
    return false;
  };
  tree->setFocus();
  QTreeWidgetItem* contact = Find("Web Shop/contact");
  std::string error;
  // Calling the validation directly raises the rename flag just as finishing an edit would,
  // without opening an editor.
  ASSERT_TRUE(tree->ValidateEdit(contact, "kontakt", error)) << error;
  tree->setCurrentItem(contact);
  EXPECT_TRUE(tree->RenameFlag());
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(opened, 0);
  // The flag drops only once the event loop has run. The first Return, sent before that, is
  // swallowed and the count stays 0; the second one opens the page and makes it 1.
  ASSERT_TRUE(WaitFor([&] { return !tree->RenameFlag(); }));
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(opened, 1);
}

TEST_F(ExplorerTreeTest, SiteTemplateAndFoldersAreNotEdited) {
  OpenShop();
  // The empty path stands for the project node, which cannot be renamed in place either.
  for (const char* path : {"Web Shop/Site Template", "Web Shop/css", "Web Shop/robots.txt", ""}) {
    QTreeWidgetItem* node = *path ? Find(path) : ex->ProjectRootNode();
    EXPECT_FALSE(tree->CanEditNode(node)) << path;
  }
  for (const char* path : {"Web Shop", "Web Shop/home", "Web Shop/home/de", "Web Shop/Common Definitions"})
    EXPECT_TRUE(tree->CanEditNode(Find(path))) << path;
}

// --- undo snapshots ------------------------------------------------------------------------------

TEST_F(ExplorerTreeTest, HistoryCleanupKeepsReadOnlySnapshots) {
  const QString history = ToQString(Native("shop/history"));
  ASSERT_TRUE(QDir().mkpath(history));
  // The two numbered snapshots are to go. The third gets its write permission taken away below,
  // and the last has a name that does not begin like a snapshot, so both must survive.
  for (const char* name : {"hi1.tmp", "hi2.tmp", "hiro.tmp", "other.tmp"}) {
    QFile f(history + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // On Unix, deleting a file depends on the folder's permissions and not on the file's own, so it
  // takes a check in the clean-up to spare this one.
  ASSERT_TRUE(QFile::setPermissions(history + "/hiro.tmp", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  StartHistoryCleanup(form->HistoryFinder(), FromNativePath(Native("shop/")));
  // Waits for the finder to be idle as well as for the files to vanish; otherwise the two
  // survivors could be checked while the clean-up was still under way.
  ASSERT_TRUE(WaitFor([&] {
    return !QFileInfo::exists(history + "/hi1.tmp") && !QFileInfo::exists(history + "/hi2.tmp") &&
           !form->HistoryFinder()->Busy();
  }));
  EXPECT_TRUE(QFileInfo::exists(history + "/hiro.tmp"));
  EXPECT_TRUE(QFileInfo::exists(history + "/other.tmp"));
  // Without the folder nothing starts.
  StartHistoryCleanup(form->HistoryFinder(), FromNativePath(Native("nowhere/")));
  EXPECT_FALSE(form->HistoryFinder()->Busy());
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// The sample as committed, opened by the studio's own Open command; with
// QX_SHOT_DIR set (a real display, under xvfb-run) the screen is saved with
// the page menu open.
TEST_F(ExplorerTreeTest, SampleOpenedByTheStudioWithThePageMenuOpen) {
  // One page of each work status: detail is 1 in the sample; contact and home get 2 and 3.
  const QString siteFile = ToQString(Native("shop/Shop.qxsi"));
  QFile in(siteFile);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray text = in.readAll();
  in.close();
  // The statuses are written into the site file before opening, so they reach the tree through
  // loading. If a pattern did not match the file's text exactly, replace would change nothing and
  // the checks for "2" and "3" below would fail.
  text.replace("<page name=\"contact\"/>", "<page name=\"contact\" state=\"2\"/>");
  text.replace("<page name=\"home\" alternates=\"de\">", "<page name=\"home\" alternates=\"de\" state=\"3\">");
  QFile out(siteFile);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(text);
  out.close();

  Show();
  ASSERT_TRUE(form->ProjectCommands().OpenProject(shopFile));
  // This test bypasses OpenShop, so it has to set the explorer pointer itself before Find can be
  // used. The project node is expected to be expanded already, which OpenShop otherwise does by
  // hand.
  ex = ProjectExplorerOf(form->Controller());
  ASSERT_NE(ex, nullptr);
  ASSERT_NE(ex->ProjectRootNode(), nullptr);
  EXPECT_TRUE(ex->ProjectRootNode()->isExpanded());
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Web Shop");
  QTreeWidgetItem* shop = Find("Web Shop");
  ASSERT_NE(shop, nullptr);
  std::vector<std::string> children;
  for (int i = 0; i < shop->childCount(); ++i) children.push_back(FromQString(shop->child(i)->text(0)));
  // The order matters as much as the names: the two special pages, then the folders, then the
  // pages by name, then the file.
  EXPECT_EQ(children, (std::vector<std::string>{"Site Template", "Common Definitions", "css", "img", "catalog",
                                                "contact", "home", "settings", "robots.txt"}));
  // The variant shows no status although its page has 3, so the status is not handed down.
  EXPECT_EQ(Find("Web Shop/home/de")->text(2), "");
  EXPECT_EQ(Find("Web Shop/home")->child(0)->text(0), "de");
  EXPECT_EQ(Find("Web Shop/home")->child(1)->text(0), "home.css");
  EXPECT_EQ(AsExplorerNode(Find("Web Shop/settings"))->ImageIndex(), eiConfigPage);
  EXPECT_EQ(AsExplorerNode(Find("Administration/users"))->ImageIndex(), eiPageExcluded);
  EXPECT_EQ(Find("Web Shop/catalog/detail")->text(2), "1");
  EXPECT_EQ(Find("Web Shop/contact")->text(2), "2");
  EXPECT_EQ(Find("Web Shop/home")->text(2), "3");

  // Shop\home opened from its node: bound in its page window, its elements in the tree.
  QTreeWidgetItem* homeNode = Find("Web Shop/home");
  auto* home = dynamic_cast<TVPage*>(NodeObject(homeNode));
  ASSERT_NE(home, nullptr);
  tree->setCurrentItem(homeNode);
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  // Polled from before the page window exists, hence the null check first. Comparing the model
  // pointers makes sure that the window shows this very page.
  ASSERT_TRUE(WaitFor([&] { return GetActivePageForm() && GetActivePageForm()->PageModel() == home; }));
  ASSERT_TRUE(GetActivePageForm()->IsPageLoaded());
  // Element nodes appear below the page once it is loaded, nested as the elements are.
  EXPECT_NE(Find("Web Shop/home/Content"), nullptr);
  EXPECT_NE(Find("Web Shop/home/Content/Search/Query"), nullptr);

  tree->expandAll();
  QTreeWidgetItem* catalog = Find("Web Shop/catalog");
  tree->setCurrentItem(catalog);
  tree->setFocus();
  // Brings the command states in line with the newly focused node before its menu is asked for; a
  // menu without a visible entry would be refused.
  form->Commands().UpdateExplorerActions();
  ASSERT_TRUE(tree->ShowNodePopupMenu(catalog));
  QMenu* menu = tree->LastMenu();
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
  EXPECT_EQ(menu->objectName(), "dxPagePopupMenu");
  const QByteArray shots = qgetenv("QX_SHOT_DIR");
  // The offscreen platform has no real screen to capture, so the picture is taken only on a
  // display and only when a folder is given. The short wait gives the menu time to be painted.
  if (!shots.isEmpty() && QGuiApplication::platformName() != "offscreen") {
    QTest::qWait(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image = screen->grabWindow(0).toImage();
    EXPECT_TRUE(image.save(QString::fromUtf8(shots) + "/explorer-tree.png"));
  }
  menu->hide();
}

// The focused node decides the explorer's commands in the real window.
TEST_F(ExplorerTreeTest, FocusedNodeDrivesTheExplorerCommands) {
  Show();
  ASSERT_TRUE(form->ProjectCommands().OpenProject(shopFile));
  ex = ProjectExplorerOf(form->Controller());
  ASSERT_NE(ex, nullptr);
  tree->expandAll();
  struct Case {
    const char* node;
    // In the order of the actions checked in the loop below: rename, restore pages, insert file,
    // remove file, remove folder, exclude from build.
    bool rename, restorePages, insertFile, removeFile, removeFolder, exclude;
  };
  // A variant can be renamed and excluded like its page but takes no pages or files. A folder
  // takes files and can itself be removed, a file can only be removed, and the site template
  // allows none of the six.
  const Case cases[] = {
      {"Web Shop", true, true, true, false, false, false},
      {"Web Shop/home", true, true, true, false, false, true},
      {"Web Shop/home/de", true, false, false, false, false, true},
      {"Web Shop/css", false, false, true, false, true, false},
      {"Web Shop/robots.txt", false, false, false, true, false, false},
      {"Web Shop/Site Template", false, false, false, false, false, false},
  };
  const auto enabled = [&](const char* name) { return form->Action(name)->isEnabled(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    QTreeWidgetItem* node = Find(c.node);
    ASSERT_NE(node, nullptr);
    tree->setCurrentItem(node);
    // Called after each change of focus, so that the states read below belong to this node and not
    // to the one before.
    form->Commands().UpdateExplorerActions();
    EXPECT_EQ(enabled("actFileRename1"), c.rename);
    EXPECT_EQ(enabled("actFileInsertPage1"), c.restorePages);
    EXPECT_EQ(enabled("actFileInsertFile1"), c.insertFile);
    EXPECT_EQ(enabled("actFileRemoveFile1"), c.removeFile);
    EXPECT_EQ(enabled("actFileRemoveFolder1"), c.removeFolder);
    EXPECT_EQ(enabled("actPageCanGenerate"), c.exclude);
  }

  // The site name display and the excluded page's caption.
  tree->setCurrentItem(Find("Web Shop"));
  form->Commands().UpdateExplorerActions();
  EXPECT_TRUE(form->Action("actProjectSiteName1")->isVisible());
  EXPECT_TRUE(form->Action("actProjectSiteName1")->text().endsWith(" : Web Shop"));
  tree->setCurrentItem(Find("Administration/users"));
  form->Commands().UpdateExplorerActions();
  // This page is already left out of the build, so the same command offers the opposite step.
  EXPECT_EQ(form->Action("actPageCanGenerate")->text(), "Include in Build");

  // A read-only page file: the page cannot be renamed and "Readonly" is checked.
  const QString homeFile = ToQString(Native("shop/Shop/home.qxpa"));
  ASSERT_TRUE(QFile::exists(homeFile));
  // The permission changes while the project is open, so the update below has to look at the file
  // itself rather than at what was known when the page was loaded.
  ASSERT_TRUE(QFile::setPermissions(homeFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  tree->setCurrentItem(Find("Web Shop/home"));
  form->Commands().UpdateExplorerActions();
  EXPECT_FALSE(enabled("actFileRename1"));
  EXPECT_TRUE(enabled("actFileResetReadonly"));
  EXPECT_TRUE(form->Action("actFileResetReadonly")->isChecked());
  // Makes the file writable again before TearDown releases the project.
  QFile::setPermissions(homeFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace
}  // namespace qx::test
