// The Library Explorer: the tree over a library of its own (what is shown,
// in which order, with which icons, in which view, what expanding and
// refreshing do, what a drag carries), the window (docking, menus, help,
// keys), the user's shell commands with a program that records how it was
// started, and the window in the real main window with the library as committed.
#include "studio/libexplorer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "controller/controllerlists.h"
#include "controller/explorernodes.h"
#include "designer/elementinsertion.h"
#include "elements/elementmap.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "model/libmaint.h"
#include "studio/tests/dialogfixture.h"
#include "studio/tests/explorerfixture.h"
#include "uikit/captionbar.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

// The smallest definition the tests use. It names neither an icon nor a help file, so its node
// falls back to image 3 and its help command stays disabled.
constexpr const char* kDefinition = "<?xml version=\"1.0\"?>\n<component name=\"x\"></component>\n";

// Puts inner between the component tags as it is, without escaping, so callers must pass
// well-formed XML. It serves the tests that need an iconfile or helpfile entry.
std::string Definition(const std::string& inner) {
  return "<?xml version=\"1.0\"?>\n<component name=\"x\">" + inner + "</component>\n";
}

// Gives a one-colour square whose bottom-left pixel is white. A test that wants the fill colour
// must sample elsewhere; the icon test reads pixel (9, 9).
QImage Filled(QColor color, int size = 16) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(color);
  image.setPixel(0, size - 1, QColor(Qt::white).rgb());
  return image;
}

// Runs the event loop in slices of at most 20 ms until done() holds or the time is up. The
// condition is evaluated once more at the end, so it must be repeatable, and a success right at
// the deadline still counts.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Builds a library of its own under lib/cpn and a form without a main window, whose surroundings
// are answered by the host callbacks. Files are normally written before Make(), because the form
// reads the top level while it is built; later changes on disk need RebuildTree or RefreshNode.
// The form is declared after the panels and the host, so it is also destroyed before them.
class LibraryTreeTest : public testing::Test {
protected:
  // The callbacks read the fixture's fields at the moment they are called, so a test can change
  // firstStart, explorerHeight or pageLoaded after Make() too. Site 2 means the right panel and
  // any other number the left one. The event log is emptied so that a test looking at its last
  // entry finds its own.
  void SetUp() override {
    GetEventHandler()->Clear();
    left.resize(240, 600);
    right.resize(240, 600);
    host.DockPanel = [this](int site) -> QWidget* { return site == 2 ? &right : &left; };
    host.ExplorerPanelHeight = [this] { return explorerHeight; };
    host.FirstStart = [this] { return firstStart; };
    host.ActivePageLoaded = [this] { return pageLoaded; };
  }
  void TearDown() override {
    // The form goes first, while the panel it may be docked in and the host it was given still
    // exist.
    form.reset();
    LibMaintainer().Clear();
    // Later tests of the main window run without the explorer, as they were written.
    RegisterToolWindowMaker("LibraryExplorer", {});
    // InstallLibraryExplorerWindow fills these hooks, which live outside the fixture. Left in
    // place they would still be there after the form they serve is gone.
    InsertionHost().LibraryDragSource = nullptr;
    InsertionHost().SetLibraryDropping = nullptr;
  }

  // Writes a file below lib/cpn. The default text is enough where just the presence of the file
  // matters, as with the @.ico that makes a folder a component folder.
  void Touch(const std::string& rel, const std::string& text = "x") { u.Touch("lib/cpn/" + rel, text); }
  // The folder is created first because QImage does not create one when saving. The format is
  // given by name since some targets end in .icon, from which Qt cannot tell it. A failed
  // assertion here leaves this helper but not the calling test.
  void Bitmap(const std::string& rel, const QImage& image) {
    QDir().mkpath(QFileInfo(u.Native("lib/cpn/" + rel)).path());
    ASSERT_TRUE(image.save(u.Native("lib/cpn/" + rel), "BMP"));
  }
  // The tree pointer is borrowed from the form: it dangles after form.reset() and has to be taken
  // again from each new form.
  void Make() {
    form = std::make_unique<TLibExplorerForm>(nullptr, host);
    tree = form->LibraryTreeList();
  }
  // The node at a caption path ("a/b/X"); expands the nodes on the way.
  QTreeWidgetItem* Node(const std::string& path, bool expand = true) {
    QTreeWidgetItem* node = nullptr;
    for (const std::string& part : SplitAndTrim(path, '/')) {
      QTreeWidgetItem* next = nullptr;
      // A level is read when its node is expanded, so the parent must be open before its children
      // are counted. With expand false, a path through an unread folder meets just the placeholder
      // and gives null. The last node of the path is not expanded itself.
      if (node && expand) node->setExpanded(true);
      const int count = node ? node->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* c = node ? node->child(i) : tree->topLevelItem(i);
        // There is no early exit, so of two equal captions on one level the later one is returned.
        if (c->text(0) == ToQString(part)) next = c;
      }
      if (!next) return nullptr;
      node = next;
    }
    return node;
  }
  // Lists the captions of one level in display order, or the top level for null. It does not
  // expand, so an unread folder yields its placeholder instead of its content.
  std::vector<std::string> Captions(QTreeWidgetItem* node = nullptr) const {
    std::vector<std::string> out;
    const int count = node ? node->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i)
      out.push_back(FromQString((node ? node->child(i) : tree->topLevelItem(i))->text(0)));
    return out;
  }
  // Needed by tests that use caption positions, keys or popup menus, since these depend on a
  // window that is laid out and on screen.
  void Show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
  }
  // The point is in viewport coordinates, as StartDragAt and TreeMouseRelease take it. The node's
  // ancestors have to be expanded, or it has no row to point at.
  QPoint CaptionPoint(QTreeWidgetItem* node) const { return GetTreeNodeTextRect(node).center(); }

  test::DialogUser u;
  QWidget left, right;
  int explorerHeight = 600;
  bool firstStart = false;
  bool pageLoaded = true;
  TLibExplorerHost host;
  std::unique_ptr<TLibExplorerForm> form;
  TLibraryTreeList* tree = nullptr;
};

// --- what the tree shows ---------------------------------------------------------------------------

TEST_F(LibraryTreeTest, ALibraryWithoutFoldersOrDefinitionsGivesAnEmptyTree) {
  Touch("readme.txt");
  Touch("@.ico");
  Make();
  EXPECT_EQ(tree->topLevelItemCount(), 0) << "the empty plain folder forms is not shown either";
}

TEST_F(LibraryTreeTest, WhatEachFolderAndDefinitionBecomes) {
  Touch("Button.qxel", kDefinition);  // with a folder that holds only its resources
  Touch("Button/@.ico");
  Bitmap("Button/pressed.bmp", Filled(Qt::red));
  Touch("Grid.qxel", kDefinition);  // with a folder that holds a definition
  Touch("Grid/@.ico");
  Touch("Grid/Column.qxel", kDefinition);
  Touch("widgets/@.ico");  // a component folder with nothing else
  // Has neither @.ico nor a definition, so unlike widgets it must not appear in the tree.
  QDir().mkpath(u.Native("lib/cpn/empty"));
  Make();

  struct Case {
    const char* path;
    int word;
    int image;
    int children;  // 1: the placeholder of an unread level
  } const cases[] = {
      {"Button", ldwElement, 3, 0},
      {"Grid", ldwElement, 3, 1},
      {"widgets", ldwComponentFolder, 2, 0},
  };
  for (const Case& c : cases) {
    QTreeWidgetItem* node = Node(c.path, false);
    ASSERT_NE(node, nullptr) << c.path;
    EXPECT_EQ(TLibExplorerForm::DataWord(node), c.word) << c.path;
    EXPECT_EQ(TLibExplorerForm::ImageIndexOf(node), c.image) << c.path;
    EXPECT_EQ(node->childCount(), c.children) << c.path;
  }
  EXPECT_EQ(Node("empty"), nullptr);
  EXPECT_EQ(Node("forms"), nullptr);
  // The component folder precedes both definitions although w sorts after B and G. Grid counts as
  // a definition here, even though it has a folder with content.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"widgets", "Button", "Grid"}));

  QTreeWidgetItem* grid = Node("Grid");
  grid->setExpanded(true);
  EXPECT_EQ(Captions(grid), std::vector<std::string>{"Column"});
  EXPECT_EQ(form->GetNodeLibPath(grid->child(0)), "\\cpn\\Grid\\Column.qxel");
  // For a definition that has a folder, the node path is that folder with a closing backslash, not
  // Grid.qxel. The child above shows the other form, a path ending in the file name.
  EXPECT_EQ(form->GetNodePath(grid), "\\cpn\\Grid\\");
  EXPECT_EQ(form->GetLibraryNodeKind(grid), lnkElement);
  EXPECT_EQ(form->GetLibraryNodeKind(Node("widgets")), lnkLibraryFolder);
  EXPECT_EQ(form->GetLibraryNodeKind(nullptr), lnkNone);
  EXPECT_EQ(form->GetNodeFile(Node("widgets")), u.Studio("lib/cpn/widgets") + "\\");
}

TEST_F(LibraryTreeTest, FoldersComeFirstAndNamesSortWithoutCase) {
  for (const char* name : {"ABD.qxel", "abc.qxel", "zeta/a.qxel", "Alpha/@.ico", "beta/b.qxel"})
    Touch(name, kDefinition);
  Make();
  // Within the folders and within the definitions, case is ignored: abc comes before ABD because c
  // is less than d, while a plain byte comparison would put the capitals first.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "beta", "zeta", "abc", "ABD"}));
}

TEST_F(LibraryTreeTest, ExpandingAPlainFolderWhoseContentIsHiddenRemovesItAndItsEmptiedAncestors) {
  Touch("outer/inner/Secret.qxel", kDefinition);
  Touch("kept.qxel", kDefinition);
  // The rule hides the definition by its library path, with backslashes, but leaves the file on
  // disk. That is why inner and outer are still listed until their levels are really read.
  Touch(".maint.basic", "hidden \\cpn\\outer\\inner\\Secret.qxel\n");
  Make();
  QTreeWidgetItem* outer = Node("outer", false);
  ASSERT_NE(outer, nullptr);
  outer->setExpanded(true);
  QTreeWidgetItem* inner = Node("outer/inner", false);
  ASSERT_NE(inner, nullptr) << "inner holds a definition file, so it is listed";
  inner->setExpanded(true);
  // Posted events are delivered before the check, so the removal may take place after the
  // expanding call has returned. Reading inner leaves it empty, which takes it away and then outer
  // as well. Neither pointer may be used from here on.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Captions(), std::vector<std::string>{"kept"});
}

TEST_F(LibraryTreeTest, TheFullViewShowsWhatTheBasicViewHidesAndTheBarSaysSo) {
  Touch("Basic.qxel", kDefinition);
  Touch("Expert.qxel", kDefinition);
  Touch(".maint.basic", "hidden \\cpn\\Expert.qxel\n");
  Touch(".maint.full", "# everything\n");
  Make();
  EXPECT_EQ(form->ViewFile(), ".maint.basic");
  // The trailing blank belongs to the button text; the Full View text below has none.
  EXPECT_EQ(form->ViewButton()->text(), "Basic View ");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Basic"});

  form->FindAction("actFullView")->trigger();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Basic", "Expert"}));
  EXPECT_EQ(form->ViewButton()->text(), "Full View");
  EXPECT_TRUE(form->FindAction("actFullView")->isChecked());
  EXPECT_FALSE(form->FindAction("actBasicView")->isChecked());

  // The setting is read once the form is gone, so it passes whether the view was stored on
  // switching or on closing.
  form.reset();
  EXPECT_EQ(ReadIniString("Main", "LibraryViewFile", ""), ".maint.full") << "the view is kept for the next start";
}

TEST_F(LibraryTreeTest, AnUnknownViewFileIsUsedAndMarksNoButton) {
  Touch("Mine.qxel", kDefinition);
  Touch("Theirs.qxel", kDefinition);
  Touch(".maint.mine", "hidden \\cpn\\Theirs.qxel\n");
  // Has to be written before Make(), because the form picks its view file while it is built.
  ASSERT_TRUE(WriteIniString("Main", "LibraryViewFile", ".maint.mine"));
  Make();
  EXPECT_EQ(form->ViewFile(), ".maint.mine");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Mine"});
  for (const char* name : {"actBasicView", "actIMediateView", "actFullView", "actCustomView"})
    EXPECT_FALSE(form->FindAction(name)->isChecked()) << name;
}

TEST_F(LibraryTreeTest, IconsComeFromTheFolderTheDefinitionAndItsIconFile) {
  Bitmap("tools/@icon.bmp", Filled(Qt::green));
  Touch("tools/@.ico");
  Bitmap("tools/pics/hammer.bmp", Filled(Qt::red));
  // The blanks around the value are ignored, and the path starts from the folder of the
  // definition: it leads to tools/pics/hammer.bmp.
  Touch("tools/Hammer.qxel", Definition("<iconfile> pics/hammer.bmp </iconfile>"));
  Bitmap("tools/Saw.qxel.icon", Filled(Qt::blue));
  Touch("tools/Saw.qxel", Definition("<iconfile>C:\\icons\\saw.bmp</iconfile>"));
  Touch("tools/Drill.qxel", Definition("<elements><iconfile>pics/hammer.bmp</iconfile></elements>"));
  Make();

  // Indexes below 4 are the built-in images and give an invalid colour, so a node that fell back
  // to one cannot match an expected fill. From 4 upwards the images are those loaded from the
  // library.
  const auto colour = [this](QTreeWidgetItem* node) {
    const int index = TLibExplorerForm::ImageIndexOf(node);
    return index < 4 ? QColor() : form->LibraryImageList()->Image(index).pixelColor(9, 9);
  };
  EXPECT_EQ(colour(Node("tools")), QColor(Qt::green));
  EXPECT_EQ(colour(Node("tools/Hammer")), QColor(Qt::red));
  EXPECT_EQ(colour(Node("tools/Saw")), QColor(Qt::blue)) << "a value with a drive is not used; the .icon file is";
  EXPECT_EQ(TLibExplorerForm::ImageIndexOf(Node("tools/Drill")), 3) << "an icon inside elements is not the element's";
  // By now the lookups above have opened tools, so its icons are in the list. An equal count after
  // the rebuild shows that the known images were used again rather than added a second time.
  const int before = form->LibraryImageList()->Count();
  form->RebuildTree();
  EXPECT_EQ(form->LibraryImageList()->Count(), before) << "each icon file is loaded once";
}

TEST_F(LibraryTreeTest, RefreshAndRebuildKeepTheExpandedFoldersOpen) {
  Touch("a/b/c/Deep.qxel", kDefinition);
  Touch("a/Other.qxel", kDefinition);
  Touch("z/Last.qxel", kDefinition);
  Make();
  // This check also prepares the test: looking up Deep expands a, a/b and a/b/c on the way, while
  // z stays closed.
  ASSERT_NE(Node("a/b/c/Deep"), nullptr);
  Touch("a/b/c/New.qxel", kDefinition);

  form->RebuildTree();
  // The rebuild replaces the nodes, so they are looked up afresh. Expansion is switched off in
  // these lookups, as otherwise they would open the very folders whose state is being tested.
  QTreeWidgetItem* c = Node("a/b/c", false);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Node("a", false)->isExpanded());
  EXPECT_TRUE(Node("a/b", false)->isExpanded());
  EXPECT_TRUE(c->isExpanded());
  EXPECT_EQ(Captions(c), (std::vector<std::string>{"Deep", "New"}));
  EXPECT_FALSE(Node("z", false)->isExpanded());

  tree->setCurrentItem(Node("a", false));
  Touch("a/b/c/Newer.qxel", kDefinition);
  form->RefreshNode();
  // The current item is asked for again instead of keeping the old pointer, because a refresh may
  // put a new node in place of the old one.
  QTreeWidgetItem* a = tree->currentItem();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(0), "a");
  EXPECT_TRUE(a->isExpanded());
  ASSERT_NE(Node("a/b/c", false), nullptr);
  EXPECT_TRUE(Node("a/b", false)->isExpanded());
  EXPECT_TRUE(Node("a/b/c", false)->isExpanded());
  EXPECT_EQ(Captions(Node("a/b/c", false)), (std::vector<std::string>{"Deep", "New", "Newer"}));
}

TEST_F(LibraryTreeTest, RefreshingANodeWhoseFileWentRemovesIt) {
  Touch("Gone.qxel", kDefinition);
  Touch("Stays.qxel", kDefinition);
  Make();
  tree->setCurrentItem(Node("Gone"));
  // The file goes behind the form's back. RefreshNode works on the current item, which is why Gone
  // is selected first, and it has to cope with a node that has nothing left on disk.
  QFile::remove(u.Native("lib/cpn/Gone.qxel"));
  form->RefreshNode();
  EXPECT_EQ(Captions(), std::vector<std::string>{"Stays"});
}

// --- drags --------------------------------------------------------------------------------------------

TEST_F(LibraryTreeTest, ADraggedDefinitionCarriesItsLibraryPath) {
  Touch("forms/MyButton.qxel", kDefinition);
  Make();
  // Also installs the LibraryDragSource hook that the designer side calls during a drag; without
  // it the call inside ExecDrag would have no target.
  InstallLibraryExplorerWindow();
  Show();
  QTreeWidgetItem* button = Node("forms/MyButton");
  ASSERT_NE(button, nullptr);
  tree->scrollToItem(button);

  std::string payload, carried;
  int kindDuring = -1;
  bool edit = false;
  TLibraryDrag seen;
  // Takes the place of the real drag loop and runs while the move event below is being handled.
  // Everything is copied out here, since the mime data, the drag kind and the drag object belong
  // to the running drag.
  form->ExecDrag = [&](QDrag* drag) {
    payload = drag->mimeData()->data("application/x-qx-library-element").toStdString();
    kindDuring = form->CurrentDragKind();
    carried = form->DragObject()->ItemText;
    edit = form->DragObject()->EditElementDrag;
    InsertionHost().LibraryDragSource(tree, seen);
  };
  // Pressed on the caption and moved beyond the drag distance, with Shift.
  const QPoint start = CaptionPoint(button);
  QMouseEvent press(QEvent::MouseButtonPress, start, tree->viewport()->mapToGlobal(start), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(tree->viewport(), &press);
  // Two pixels beyond the threshold: with a drag distance of 10 the pointer moves 12 to the right.
  // A shorter move would count as a click.
  const QPoint to = start + QPoint(QApplication::startDragDistance() + 2, 0);
  // A move event has no button of its own, so it carries NoButton and lists the left one as held
  // down.
  QMouseEvent move(QEvent::MouseMove, to, tree->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QApplication::sendEvent(tree->viewport(), &move);

  EXPECT_EQ(payload, "\\cpn\\forms\\MyButton.qxel");
  EXPECT_EQ(carried, "\\cpn\\forms\\MyButton.qxel");
  EXPECT_EQ(kindDuring, lnkElement);
  EXPECT_TRUE(edit) << "Shift makes it an edit-element drag";
  EXPECT_TRUE(seen.HasDragObject);
  EXPECT_EQ(seen.Kind, dkLibraryElement);
  EXPECT_EQ(seen.FileName, "\\cpn\\forms\\MyButton.qxel");
  EXPECT_NE(form->DragObject(), nullptr) << "kept until the page's posted drop has run";
  // Delivering the posted events ends the drag: the drag object is released and the kind returns
  // to lnkNone.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(form->DragObject(), nullptr);
  EXPECT_EQ(form->CurrentDragKind(), lnkNone);
  InsertionHost().LibraryDragSource = nullptr;
  InsertionHost().SetLibraryDropping = nullptr;
}

// Shift takes the definition itself (Save Element can write it back); a plain drag an instance of it.
TEST_F(LibraryTreeTest, AShiftDragInsertsTheDefinitionItselfAPlainOneAnInstance) {
  Touch("forms/MyButton.qxel", kDefinition);
  Make();
  InstallLibraryExplorerWindow();
  Show();
  QTreeWidgetItem* button = Node("forms/MyButton");
  ASSERT_NE(button, nullptr);
  for (const bool shift : {true, false}) {
    TLibraryDrag seen;
    form->ExecDrag = [&](QDrag*) { InsertionHost().LibraryDragSource(tree, seen); };
    ASSERT_TRUE(form->StartDragAt(CaptionPoint(button), shift));
    EXPECT_EQ(seen.Kind, dkLibraryElement);
    // The same node is dragged twice and just the Shift flag differs, so AsReference has to follow
    // it: true in the first round, false in the second.
    EXPECT_EQ(seen.AsReference, shift);
    // Lets the clean-up of this drag run before the next round starts another.
    QCoreApplication::sendPostedEvents();
  }
  InsertionHost().LibraryDragSource = nullptr;
  InsertionHost().SetLibraryDropping = nullptr;
}

TEST_F(LibraryTreeTest, NoDragStartsFromAFolderWithoutALoadedPageOrWhileLocked) {
  Touch("forms/MyButton.qxel", kDefinition);
  Make();
  Show();
  QTreeWidgetItem* button = Node("forms/MyButton");
  int drags = 0;
  form->ExecDrag = [&drags](QDrag*) { ++drags; };
  EXPECT_FALSE(form->StartDragAt(CaptionPoint(Node("forms")), false));
  pageLoaded = false;
  EXPECT_FALSE(form->StartDragAt(CaptionPoint(button), false));
  pageLoaded = true;
  // Locks are counted. The count goes from 1 to 0 with the first release, and the extra release
  // leaves it at 0.
  form->LockDrag(true);
  EXPECT_TRUE(form->IsDragLocked());
  EXPECT_FALSE(form->StartDragAt(CaptionPoint(button), false));
  form->LockDrag(false);
  form->LockDrag(false);  // never below 0
  EXPECT_FALSE(form->IsDragLocked());
  EXPECT_TRUE(form->StartDragAt(CaptionPoint(button), false));
  // The three refused attempts did not get as far as ExecDrag; the one after unlocking did.
  EXPECT_EQ(drags, 1);
  QCoreApplication::sendPostedEvents();
}

// --- the window --------------------------------------------------------------------------------------------

TEST_F(LibraryTreeTest, WithMainIniButNoPositionsItStartsDockedRight) {
  // A precondition: with a stored positions file, its values would be tested instead of the
  // defaults.
  ASSERT_FALSE(QFileInfo::exists(ToQString(ToNativePath(GetPositionsIniPath()))));
  InstallLibraryExplorerWindow();
  Make();
  EXPECT_TRUE(form->VisibleSetting());
  EXPECT_TRUE(form->DockedSetting());
  EXPECT_EQ(form->GetDockedSite(), 2);
  // The maker must have been registered before, as at() throws on an unknown name. Restore then
  // applies the settings read above, moving the form into the panel the host gives for site 2.
  ToolWindowMakers().at("LibraryExplorer").Restore(form.get(), false);
  EXPECT_TRUE(form->IsDocked());
  EXPECT_EQ(form->parentWidget(), &right);
  EXPECT_EQ(form->DockedWidth(), 240);
  EXPECT_EQ(form->DockedHeight(), 370);
  InsertionHost().LibraryDragSource = nullptr;
  InsertionHost().SetLibraryDropping = nullptr;
}

TEST_F(LibraryTreeTest, DockingBelowTheExplorerCutsTheHeightByTheFirstStartRule) {
  struct Case {
    bool first;
    int explorer;
    // The form starts 373 high. On a first start it gets half the explorer, 600 / 2 = 300; with an
    // explorer of just 10 it gets half its own height, 373 / 2 = 186 rounded down. Otherwise 600
    // leaves the 373 alone, while 400 gives 400 / 2 = 200.
    int height;
  } const cases[] = {{true, 600, 300}, {false, 600, 373}, {false, 400, 200}, {true, 10, 186}};
  for (const Case& c : cases) {
    firstStart = c.first;
    explorerHeight = c.explorer;
    // A fresh form for each case, since docking changes the height and every case has to start
    // from 373.
    Make();
    ASSERT_EQ(form->height(), 373);
    form->SetDockedSite(1);
    EXPECT_TRUE(form->DockOrFloat(true));
    EXPECT_EQ(form->parentWidget(), &left);
    EXPECT_EQ(form->height(), c.height) << c.first << " " << c.explorer;
    form.reset();
  }
}

TEST_F(LibraryTreeTest, DockButtonsTitleDoubleClickAndEscape) {
  Make();
  Show();
  EXPECT_FALSE(form->IsDocked());
  form->DockLeftButton()->click();
  EXPECT_EQ(form->parentWidget(), &left);
  // Esc does nothing while docked.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->IsDocked());
  QTest::mouseDClick(static_cast<QWidget*>(form->CaptionPanel()), Qt::LeftButton);
  EXPECT_FALSE(form->IsDocked());
  EXPECT_TRUE(form->isVisible());
  QTest::mouseDClick(static_cast<QWidget*>(form->CaptionPanel()), Qt::LeftButton);
  EXPECT_EQ(form->parentWidget(), &left) << "docks back where it was";
  // Floats the window again without the mouse, because Esc acts only on a floating one.
  form->DockOrFloat(false);
  ASSERT_TRUE(form->isVisible());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible()) << "Esc closes a floating window";
}

TEST_F(LibraryTreeTest, TheMouseReleaseRulesChooseTheMenus) {
  Touch("forms/Panel.qxel", kDefinition);
  Touch("X.qxel", kDefinition);
  Touch("X/@.ico");
  Touch("X/sub/Y.qxel", kDefinition);
  Make();
  Show();
  QTreeWidgetItem* forms = Node("forms");
  // X has both a definition file and a folder with content, and is still one node. It can
  // therefore offer a file menu, a folder menu or both at once.
  QTreeWidgetItem* x = Node("X", false);
  ASSERT_NE(forms, nullptr);
  ASSERT_NE(x, nullptr);

  // The handler is called directly with its modifiers: Ctrl asks for the folder's menu, Shift for
  // the file's, both together for the two in one. Each menu is hidden again before the next call,
  // so that a visible menu can only come from that call.
  form->TreeMouseRelease(Qt::RightButton, Qt::ControlModifier, CaptionPoint(forms));
  EXPECT_EQ(form->ShellTarget(), 2);
  EXPECT_TRUE(form->WindowsShellMenu()->isVisible());
  EXPECT_EQ(form->ShellMenuObjects(), std::vector<std::string>{u.Studio("lib/cpn/forms") + "\\"});
  EXPECT_EQ(form->FindAction("actWinShellFolder")->text(), "Folder \"forms\" Menu ... CTRL+Right Click");
  form->WindowsShellMenu()->hide();

  form->TreeMouseRelease(Qt::RightButton, Qt::ShiftModifier, CaptionPoint(forms));
  EXPECT_FALSE(form->WindowsShellMenu()->isVisible()) << "a folder has no file menu";
  EXPECT_FALSE(form->OtherNodeTypesPopupMenu()->isVisible());

  form->TreeMouseRelease(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, CaptionPoint(x));
  EXPECT_EQ(form->ShellTarget(), 3);
  EXPECT_TRUE(form->WindowsShellMenu()->isVisible());
  EXPECT_EQ(form->ShellMenuObjects(),
            (std::vector<std::string>{u.Studio("lib/cpn/X.qxel"), u.Studio("lib/cpn/X") + "\\"}));
  EXPECT_EQ(form->WindowsShellMenu()->actions().size(), 2) << "one menu for both";
  EXPECT_EQ(form->FindAction("actWinShellFileAndFolder")->text(),
            "File \"X.qxel\" and Folder \"X\" Menu ... CTRL+SHIFT+Right Click");
  form->WindowsShellMenu()->hide();

  form->TreeMouseRelease(Qt::RightButton, Qt::NoModifier, CaptionPoint(forms));
  EXPECT_TRUE(form->OtherNodeTypesPopupMenu()->isVisible());
  form->OtherNodeTypesPopupMenu()->hide();

  // Collapsing leaves a few rows at the top, so a point 3 pixels above the bottom of the viewport
  // lies below the last of them and counts as empty space.
  tree->collapseAll();
  form->TreeMouseRelease(Qt::RightButton, Qt::NoModifier, QPoint(5, tree->viewport()->height() - 3));
  EXPECT_TRUE(form->MenuOnSpace());
  QMenu* space = form->SpacePopupMenu();
  ASSERT_TRUE(space->isVisible());
  QStringList texts;
  for (QAction* a : space->actions())
    if (a->isVisible() && !a->isSeparator()) texts << a->text();
  // On empty space the commands refer to the library root, so the folder named in the menu text is
  // cpn.
  EXPECT_TRUE(texts.contains("Open Library Root Folder"));
  EXPECT_TRUE(texts.contains("Folder \"cpn\" Menu ... CTRL+Right Click"));
  space->hide();
}

TEST_F(LibraryTreeTest, HelpIsLookedUpOnceAndTheProductHelpTakesItsBookmark) {
  Touch("NoHelp.qxel", kDefinition);
  Touch("Star.qxel", Definition("<helpfile helpbm=\"buttons\">*</helpfile>"));
  Touch("Own.qxel", Definition("<helpfile>doc/own.htm</helpfile>"));
  Touch("doc/own.htm", "<html></html>");
  Touch("Script.qxel", Definition("<helpfile>doc/run.sh</helpfile>"));
  Touch("doc/run.sh", "#!/bin/sh\n");
  Make();
  Show();
  QTreeWidgetItem* none = Node("NoHelp");
  QAction* help = form->FindAction("actElmHelp");

  form->ShowNodeMenu(none, QPoint(10, 10));
  EXPECT_FALSE(help->isEnabled());
  // The second column remembers the answer of the help lookup, and a dash stands for none. That is
  // why the help file written below goes unnoticed until the rebuild makes new nodes.
  EXPECT_EQ(none->text(1), "-");
  form->ElementPopupMenu()->hide();
  Touch("NoHelp.qxel", Definition("<helpfile>doc/own.htm</helpfile>"));
  form->ShowNodeMenu(none, QPoint(10, 10));
  EXPECT_FALSE(help->isEnabled()) << "not read again until a rebuild";
  form->ElementPopupMenu()->hide();
  form->RebuildTree();
  // The node is looked up again because the old pointer belongs to the tree as it was before the
  // rebuild.
  form->ShowNodeMenu(Node("NoHelp"), QPoint(10, 10));
  EXPECT_TRUE(help->isEnabled());
  form->ElementPopupMenu()->hide();

  // A star in place of a file name selects the product help, and the helpbm value is appended
  // after the separator. A relative name, as in the next check, is resolved from the folder of the
  // definition.
  EXPECT_EQ(form->GetElementHelp(u.Studio("lib/cpn/Star.qxel")),
            PathOrganizer().GetHelpFile() + kHelpBookmarkSeparator + "buttons");
  EXPECT_EQ(form->GetElementHelp(u.Studio("lib/cpn/Own.qxel")), u.Studio("lib/cpn/doc/own.htm"));

  tree->setCurrentItem(Node("Script"));
  bool failed = false;
  // The script exists, so a missing file is not the reason for the refusal. With false as first
  // argument the failure comes back through the result and the flag, and the file name ends up in
  // the event log.
  EXPECT_FALSE(form->ShowElementHelp(false, failed)) << "only help documents are opened";
  EXPECT_TRUE(failed);
  // Stops the test on an empty log, where Count() - 1 would be no valid index.
  ASSERT_GT(GetEventHandler()->Count(), 0);
  EXPECT_NE(GetEventHandler()->GetItem(GetEventHandler()->Count() - 1)->Text().find("run.sh"), std::string::npos);

  tree->setCurrentItem(Node("Star"));
  EXPECT_THROW(form->ShowElementHelp(true, failed), EQXDesignerErrorMessage) << "no product help file is installed";
  EXPECT_TRUE(failed);
  // The call is repeated because EXPECT_THROW checks the type but does not hand over the
  // exception, whose text is compared here.
  try {
    form->ShowElementHelp(true, failed);
  } catch (const EQXDesignerErrorMessage& e) {
    EXPECT_STREQ(e.what(), "Help is not available for selected element/component.");
  }
}

TEST_F(LibraryTreeTest, KeysOpenAndCloseLevelsAndStillSearch) {
  Touch("a/b/Deep.qxel", kDefinition);
  Touch("zed/Z.qxel", kDefinition);
  Make();
  Show();
  QTreeWidgetItem* a = Node("a", false);
  tree->setFocus();
  tree->setCurrentItem(a);
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_TRUE(a->isExpanded());
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_FALSE(a->isExpanded());
  QTest::keyClick(tree, Qt::Key_S);
  EXPECT_TRUE(a->isExpanded());
  // The child is opened so that W has a second level to close. Selecting the parent again makes W
  // act on a.
  a->child(0)->setExpanded(true);
  tree->setCurrentItem(a);
  QTest::keyClick(tree, Qt::Key_W);
  EXPECT_FALSE(a->isExpanded());
  EXPECT_FALSE(a->child(0)->isExpanded()) << "W closes the descendants too";
  // Qt joins keys typed within this interval into one search text. Waiting a little longer makes
  // ze a new search, free of the keys pressed before.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(tree, "ze");
  EXPECT_EQ(tree->currentItem()->text(0), "zed") << "typed letters still search";
}

TEST_F(LibraryTreeTest, TheReadOnlySwitchFlipsTheFile) {
  Touch("Locked.qxel", kDefinition);
  Make();
  Show();
  QTreeWidgetItem* node = Node("Locked");
  tree->setCurrentItem(node);
  form->ShowNodeMenu(node, QPoint(10, 10));
  QAction* ro = form->FindAction("actShellResetReadonly");
  EXPECT_TRUE(ro->isEnabled());
  EXPECT_FALSE(ro->isChecked());
  form->ElementPopupMenu()->hide();
  ro->trigger();
  EXPECT_TRUE(ro->isChecked());
  // Reads the owner's write permission from disk at every call, so the file itself is checked and
  // not just the mark on the action.
  const auto writable = [this] {
    return bool(QFile::permissions(u.Native("lib/cpn/Locked.qxel")) & QFile::WriteOwner);
  };
  EXPECT_FALSE(writable());
  ro->trigger();
  EXPECT_FALSE(ro->isChecked());
  EXPECT_TRUE(writable());
  form->ShowNodeMenu(Node("Locked"), QPoint(10, 10));
  form->ElementPopupMenu()->hide();
}

// --- shell commands ----------------------------------------------------------------------------------------

class LibraryShellCommandTest : public LibraryTreeTest {
protected:
  void SetUp() override {
    LibraryTreeTest::SetUp();
    oldPath = qgetenv("PATH");
    QDir().mkpath(u.Native("bin"));
    record = u.Native("bin/record.txt");
    QFile script(u.Native("bin/recorder"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes the working folder on the first line and then one argument per line in brackets, so
    // an argument with a blank is still seen as one. The output goes to a temporary name and is
    // renamed when complete; once record.txt exists it can be read without meeting half a record.
    script.write(("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + record.toStdString() +
                  ".tmp'\nmv '" + record.toStdString() + ".tmp' '" + record.toStdString() + "'\n")
                     .c_str());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // In front of the old value, so the bare name recorder is found here while the tools the
    // script itself uses are still found further on.
    qputenv("PATH", u.Native("bin").toUtf8() + ":" + oldPath);
    ShellCommandList().Clear();
  }
  void TearDown() override {
    ShellCommandList().Clear();
    qputenv("PATH", oldPath);
    LibraryTreeTest::TearDown();
  }
  void AddCommand(const std::string& caption, const std::string& params, const std::string& dir, bool onExplorer) {
    TCommandItem* c = ShellCommandList().Add();
    c->SetCaption(caption);
    c->SetApplication("recorder");
    c->SetParameters(params);
    c->SetWorkingDir(dir);
    c->OnExplorer = onExplorer;
  }
  // Waits for the record, reads it and removes it, so the next call waits for the next command
  // instead of reading old lines. On a timeout the expectation fails and the list comes back
  // empty.
  QStringList Recorded() {
    EXPECT_TRUE(WaitFor([this] { return QFileInfo::exists(record); }));
    QFile f(record);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    QFile::remove(record);
    return lines;
  }

  QByteArray oldPath;
  QString record;
};

TEST_F(LibraryShellCommandTest, ACommandGetsTheFileAsOneArgumentInItsWorkingFolder) {
  Touch("forms/My Button.qxel", kDefinition);
  QDir().mkpath(u.Native("work/here"));
  AddCommand("Hidden", "", "", false);
  AddCommand("Record", "-f %1", u.Studio("work/here"), true);
  // The folder hree is not created, on purpose. The two placeholders give the name and the
  // extension without a blank between them, so My Button and .qxel arrive as a single argument.
  AddCommand("Misspelt", "%(fn)%(fe)", u.Studio("work/hree"), true);
  Make();
  Show();
  // The menu does not have to follow the list by itself: it is refilled here after the commands
  // were added, and again below after they were cleared.
  form->RefillShellCommands();
  QMenu* commands = form->ShellCommandsMenu();
  ASSERT_EQ(commands->actions().size(), 2) << "only the commands offered on the explorer";
  EXPECT_EQ(commands->actions()[0]->text(), "Record");
  EXPECT_TRUE(commands->isEnabled());

  tree->setCurrentItem(Node("forms/My Button"));
  commands->actions()[0]->trigger();
  // Both sides are joined into one string, so a failure prints the whole record and not just that
  // two lists differ.
  EXPECT_EQ(
      Recorded().join('|'),
      QStringList({u.Native("work/here"), "[-f]", "[" + u.Native("lib/cpn/forms/My Button.qxel") + "]"}).join('|'));
  commands->actions()[1]->trigger();
  EXPECT_EQ(Recorded().join('|'), QStringList({u.Native("bin"), "[My Button.qxel]"}).join('|'))
      << "a missing folder: the program's own";

  ShellCommandList().Clear();
  form->RefillShellCommands();
  EXPECT_FALSE(commands->isEnabled());
}

// --- in the real main window, with the library as committed --------------------------------------------------

class LibraryExplorerWindowTest : public test::ExplorerWindowTest {
protected:
  // The maker is registered once for the suite, ahead of its tests, so that their main windows
  // come with the explorer.
  static void SetUpTestSuite() {
    ExplorerWindowTest::SetUpTestSuite();
    InstallLibraryExplorerWindow();
  }
  // The maker and the hooks are global, and other suites in the same program expect to run without
  // the explorer.
  static void TearDownTestSuite() {
    RegisterToolWindowMaker("LibraryExplorer", {});
    InsertionHost().LibraryDragSource = nullptr;
    InsertionHost().SetLibraryDropping = nullptr;
  }
};

TEST_F(LibraryExplorerWindowTest, TheMainWindowDocksItRightAndF5ShowsAndHidesIt) {
  OpenShop();
  Show();
  TLibExplorerForm* lib = LibExplorerForm;
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(lib->isVisible());
  EXPECT_TRUE(lib->IsDocked());
  EXPECT_EQ(lib->parentWidget(), form->PEditPanel_Right());
  // Guards the access to the first item below, which would be null in an empty tree.
  ASSERT_GE(lib->LibraryTreeList()->topLevelItemCount(), 3);
  EXPECT_EQ(lib->LibraryTreeList()->topLevelItem(0)->text(0), "forms") << "the committed library's components";
  // The enabled and checked states are worked out on request, so this has to run before they are
  // read, here and after the window is hidden.
  form->UpdateActionStates();
  EXPECT_TRUE(form->Action("actRunRefreshLibrary")->isEnabled());
  EXPECT_TRUE(form->Action("actViewLibrary1")->isChecked());
  ASSERT_TRUE(form->Hooks().ReloadLibrary);
  form->Hooks().ReloadLibrary();

  EXPECT_EQ(form->Action("actViewLibrary1")->shortcut(), QKeySequence(Qt::Key_F5));
  // The same command works as a switch: this call hides the visible window, and the next one shows
  // it again.
  ASSERT_TRUE(form->ExecuteCommand("actViewLibrary1"));
  EXPECT_FALSE(lib->isVisible());
  form->UpdateActionStates();
  EXPECT_FALSE(form->Action("actRunRefreshLibrary")->isEnabled());
  ASSERT_TRUE(form->ExecuteCommand("actViewLibrary1"));
  EXPECT_TRUE(lib->isVisible());

  // Saved while the window is shown and docked. The defaults passed to the reads below are false
  // and 0, the opposite of what is expected, so values that were not written make the test fail.
  form->SaveToolWindowStates();
  const TIniFile ini(GetPositionsIniPath());
  EXPECT_TRUE(ini.ReadBool("LibraryExplorer", "Visible", false));
  EXPECT_TRUE(ini.ReadBool("LibraryExplorer", "Docked", false));
  EXPECT_EQ(ini.ReadInteger("LibraryExplorer", "DockedSite", 0), 2);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// A library of its own in the real main window: Full View, an expanded
// folder with its icons, docked at the right (QX_SCREENSHOT names a PNG to write).
TEST_F(LibraryExplorerWindowTest, AFullViewOfALibraryWithIconsDockedRight) {
  // Creates missing folders on the way, which the bitmap helper below does not do. A failed
  // assertion leaves just the lambda, and the test goes on.
  const auto touch = [this](const std::string& rel, const std::string& text) {
    const QString native = user.Native(ToQString("mylib/cpn/" + rel));
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  };
  const auto bitmap = [this](const std::string& rel, QColor color, QColor mark) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(mark.darker(150));
    p.setBrush(color);
    p.drawEllipse(1, 2, 13, 12);
    p.setBrush(mark);
    p.drawRect(5, 6, 5, 4);
    // The painter has to finish before the image it draws on is saved.
    p.end();
    ASSERT_TRUE(image.save(user.Native(ToQString("mylib/cpn/" + rel)), "BMP"));
  };
  touch("forms/@.ico", "x");
  bitmap("forms/@icon.bmp", QColor(250, 210, 90), QColor(200, 80, 40));
  touch("forms/MyButton.qxel", Definition("<iconfile>icons/button.bmp</iconfile>"));
  // No touch call creates this folder, and the icon below could not be saved without it.
  QDir().mkpath(user.Native("mylib/cpn/forms/icons"));
  bitmap("forms/icons/button.bmp", QColor(90, 160, 230), QColor(20, 60, 140));
  touch("forms/SearchBox.qxel", kDefinition);
  bitmap("forms/SearchBox.qxel.icon", QColor(120, 200, 120), QColor(20, 110, 30));
  touch("forms/LoginForm.qxel", kDefinition);
  touch("forms/Expert.qxel", kDefinition);
  touch("grids/Grid.qxel", kDefinition);
  touch("grids/Chart.qxel", kDefinition);
  touch("Page Header.qxel", kDefinition);
  touch(".maint.basic", "hidden \\cpn\\forms\\Expert.qxel\n");
  touch(".maint.full", "# all\n");
  // Points the settings to the new library and then drops the current path organizer, so that
  // paths worked out for the old one are not used again. Both have to happen before the window is
  // shown.
  ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("mylib")));
  SetPathOrganizer(nullptr);

  Show();
  TLibExplorerForm* lib = LibExplorerForm;
  ASSERT_NE(lib, nullptr);
  lib->ReloadLibrary();
  lib->FindAction("actFullView")->trigger();
  QTreeWidget* tree = lib->LibraryTreeList();
  QTreeWidgetItem* forms = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == "forms") forms = tree->topLevelItem(i);
  ASSERT_NE(forms, nullptr);
  // Has to come before the children are used: until then the folder holds just the placeholder of
  // an unread level.
  forms->setExpanded(true);
  tree->setCurrentItem(forms->child(0));
  QApplication::processEvents();

  EXPECT_EQ(lib->ViewButton()->text(), "Full View");
  EXPECT_EQ(lib->parentWidget(), form->PEditPanel_Right());
  QStringList captions;
  for (int i = 0; i < forms->childCount(); ++i) captions << forms->child(i)->text(0);
  // Expert appears because the full view does not apply the basic view's rule. The icons folder is
  // left out, as it holds nothing but a picture.
  EXPECT_EQ(captions, (QStringList{"Expert", "LoginForm", "MyButton", "SearchBox"}));
  EXPECT_GE(TLibExplorerForm::ImageIndexOf(forms), 4) << "the folder's own icon";
  // MyButton gets its picture through the iconfile entry and SearchBox through the .icon file next
  // to it. LoginForm has neither and keeps the built-in image 3.
  EXPECT_GE(TLibExplorerForm::ImageIndexOf(forms->child(2)), 4);
  EXPECT_GE(TLibExplorerForm::ImageIndexOf(forms->child(3)), 4);
  EXPECT_EQ(TLibExplorerForm::ImageIndexOf(forms->child(1)), 3);

  // Runs only when the variable names a target file. The wait gives the resized window time to
  // repaint before it is captured.
  if (const QString shot = qEnvironmentVariable("QX_SCREENSHOT"); !shot.isEmpty()) {
    form->resize(1000, 640);
    QApplication::processEvents();
    QTest::qWait(200);
    form->grab().save(shot);
  }
}

}  // namespace
}  // namespace qx
