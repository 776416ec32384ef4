// Elements coming onto a page: the insert tool's clicks and drags snapped to
// the grid, the form designer's permissions, the palette and the context
// menu's insertion, and drops of basic and library elements.
#include <QFile>
#include <QTest>

#include "controller/elementcommands.h"
#include "controller/tests/bindingfixture.h"
#include "designer/elementinsertion.h"
#include "elements/bandaction.h"
#include "elements/condpanel.h"
#include "elements/custompanel.h"
#include "elements/elementcontrols.h"
#include "elements/elementmap.h"
#include "elements/textsim.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/wizard.h"

namespace qx::test {
namespace {

// These are element kind codes, not positions in the kind table: SelectInsertTool and
// CreateElement take them as they stand, while a drag record needs them passed through
// ElementKindIndexByCode first.
constexpr int kPanelKind = 6;
constexpr int kEditBoxKind = 15;
constexpr int kCondPanelKind = 7;

class InsertionTest : public BindingTest {
protected:
  // The insertion context and the host hooks are shared by the whole process, so the context is
  // reset before the page opens. Every test then starts with nothing armed on a loaded page with a
  // 10-pixel snapping grid. A failed ASSERT in here skips the test body, but TearDown still runs.
  void SetUp() override {
    BindingTest::SetUp();
    InstallElementClipboard();
    ResetInsertionContext();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
    window->SetGridStepX(10);
    window->SetGridStepY(10);
    window->SetSnapToGrid(true);
    // The main window's side of the palette message.
    ElementCommandHost().PaletteChoice = [this](const std::string& cls) {
      // Both flags are needed: the context says that the tool is armed, the designer turns the
      // next press into an insertion. The class name waiting in PendingClass is not written here,
      // so tests that look at it see what SelectInsertTool left.
      InsertionContext().InsertArmed = true;
      window->PageDesigner()->ArmInsert(cls);
      ++choices;
    };
    ElementCommandHost().ReleasePalette = [this] { ++releases; };
    box = ElementControlWidget(Find(page, "Box"));
    ASSERT_NE(box, nullptr);
  }

  // The hooks capture this fixture and would outlive it, so they are dropped before the base class
  // takes the window down. ExplorerTreeDragging is not among them; a test that sets it must clear
  // it itself.
  void TearDown() override {
    ElementCommandHost() = TElementCommandHost{};
    InsertionHost().LibraryDragSource = nullptr;
    ResetInsertionContext();
    BindingTest::TearDown();
  }

  // A point of the Box panel's client area on the surface.
  QPoint InBox(QPoint client) const { return box->mapTo(window->Page(), ClientOriginOf(box) + client); }

  // Arms the palette and clicks (or drags) on the surface; the new element.
  TBaseElement* Insert(int kind, QPoint from, QPoint to) {
    SelectInsertTool(kind);
    EXPECT_TRUE(window->PageDesigner()->IsInsertArmed());
    // The tree's list of added names tells whether an insertion happened. If it has not grown, the
    // result is null; otherwise its last name is looked up on the page.
    const int before = static_cast<int>(explorerTree->added.size());
    // The press goes to the control under the point, as a real click does.
    QWidget* surface = window->Page();
    QWidget* under = surface->childAt(from);
    if (!under) under = surface;
    // QTest expects coordinates local to the widget that gets the event, so the surface point is
    // mapped into it. Move and release go to the same widget even when the drag ends outside it,
    // as with a grabbed mouse.
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(surface, from));
    if (to != from) QTest::mouseMove(under, under->mapFrom(surface, to));
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(surface, to));
    QApplication::processEvents();
    if (static_cast<int>(explorerTree->added.size()) == before) return nullptr;
    return Find(page, explorerTree->added.back());
  }

  static QRect RectOf(TBaseElement* e) {
    // This is the rectangle stored in the model. Tests compare it with ControlBounds, which reads
    // the widget, to see that the two agree.
    TElementRect r;
    e->GetRect(r);
    return QRect(r.Left, r.Top, r.Width, r.Height);
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
  QWidget* box = nullptr;
  int choices = 0, releases = 0;
};

// --- geometry ------------------------------------------------------------------------------------

TEST(InsertionSnap, RemainderPastTheHalfMovesForwardElseBack) {
  // The remainder is taken as C++ does, with the sign of the value. 15 leaves 5, which is not past
  // the half, and goes back to 10; 16 leaves 6 and goes on to 20. Negative values have a negative
  // remainder and so move toward zero: -16 becomes -10. A step of 0 leaves the value alone.
  const struct {
    int value, step, expected;
  } cases[] = {{14, 10, 10}, {15, 10, 10}, {16, 10, 20},   {25, 10, 20}, {26, 10, 30}, {20, 10, 20},
               {0, 10, 0},   {-7, 10, 0},  {-16, 10, -10}, {7, 12, 12},  {6, 12, 0},   {3, 0, 3}};
  for (const auto& c : cases) EXPECT_EQ(SnapToGridStep(c.value, c.step), c.expected) << c.value << "/" << c.step;
}

TEST(InsertionSnap, RectanglesOfClicksAndDrags) {
  const struct {
    const char* name;
    // A QRect made from two points includes both of them, so a drag from -7 to 39 is 47 pixels
    // wide, the same as the size given beside it.
    QRect bounds;
    QSize size;
    bool snap;
    QRect expected;
  } cases[] = {
      // Without snap a drag above or left of the container moves inside, keeping its size.
      {"drag off the edge", QRect(QPoint(-7, 3), QPoint(39, 49)), QSize(47, 47), false, QRect(0, 3, 47, 47)},
      {"click snapped", QRect(14, 25, 1, 1), QSize(120, 24), true, QRect(10, 20, 120, 20)},
      // A right edge that snaps onto the left edge keeps one step of width.
      {"narrow drag", QRect(10, 40, 4, 20), QSize(4, 20), true, QRect(10, 40, 10, 20)},
      {"flat drag", QRect(10, 40, 30, 2), QSize(30, 2), true, QRect(10, 40, 30, 10)},
  };
  for (const auto& c : cases) {
    // The corner is settled first, because the far edges are snapped from it. For the click, (14,
    // 25) becomes (10, 20); the right edge 10 + 120 stays at 130, and the bottom 20 + 24 = 44 goes
    // back to 40, which leaves a height of 20.
    const QPoint topLeft = InsertionTopLeft(c.bounds, c.snap, 10, 10);
    EXPECT_EQ(InsertedRect(topLeft, c.size, c.snap, 10, 10), c.expected) << c.name;
  }
}

TEST(InsertionPermissions, ALockedPageOnlyShowsAndWhileLoadingLeavesSelectAndDelete) {
  const struct {
    TDesignAction action;
    bool locked, loading;
  } cases[] = {{atSelect, false, false}, {atDelete, false, false}, {atInsertInto, false, true}, {atMove, false, true},
               {atResize, false, true},  {atShow, true, true},     {atEdit, false, false}};
  for (const auto& c : cases) {
    // The first argument says whether the page is still loading. Loading has to place and size
    // elements even on a locked page, so inserting, moving and resizing pass then, while
    // selecting, deleting and editing are refused in both states.
    EXPECT_EQ(LockedPageAllows(false, c.action), c.locked) << c.action;
    EXPECT_EQ(LockedPageAllows(true, c.action), c.loading) << c.action;
  }
}

// --- the insert tool on a real window --------------------------------------------------------------

TEST_F(InsertionTest, ClicksSnapToTheGridAndGiveTheDefaultSize) {
  // The default size is read from a panel created directly in the model, so the expectations below
  // follow the element's own defaults instead of repeating them.
  NodePtr<TBaseElement> fresh = page->Children().CreateElement("fresh", kPanelKind);
  const QRect def = GetElementRect(fresh.get());
  // With a step of 10 the three clicks lie around the half: 14 and 15 go back to 10, 16 goes on to
  // 20, and vertically 25 goes back to 20 while 26 goes on to 30.
  const struct { QPoint click, expected; } cases[] = {{{14, 25}, {10, 20}}, {{15, 25}, {10, 20}}, {{16, 26}, {20, 30}}};
  for (const auto& c : cases) {
    TBaseElement* e = Insert(kPanelKind, InBox(c.click), InBox(c.click));
    ASSERT_NE(e, nullptr) << c.click.x();
    EXPECT_EQ(e->GetOwner(), Find(page, "Box"));
    const QRect r = RectOf(e);
    EXPECT_EQ(r.topLeft(), c.expected);
    // The default size, its far edges snapped.
    EXPECT_EQ(r.x() + r.width(), SnapToGridStep(c.expected.x() + def.width(), 10));
    EXPECT_EQ(r.y() + r.height(), SnapToGridStep(c.expected.y() + def.height(), 10));
    EXPECT_EQ(ControlBounds(ElementControlWidget(e)), r);
    EXPECT_TRUE(explorerTree->HasNode(e));
    // The next click must not land in this panel.
    handler->Undo();
  }
  // The tool is released after each insertion.
  EXPECT_FALSE(InsertionContext().InsertArmed);
  EXPECT_FALSE(window->PageDesigner()->IsInsertArmed());
  // The idle rectangle has both corners at (-1, -1). That is a 1 by 1 QRect, not a null one, so
  // isNull() would not recognise it.
  EXPECT_EQ(window->InsertRect(), QRect(QPoint(-1, -1), QPoint(-1, -1)));
  EXPECT_TRUE(page->CanRedo());
}

TEST_F(InsertionTest, ADragKeepsItsRectangleAndANarrowOneIsOneStepWide) {
  // The end point of the drag is the far edge itself: 200 to 290 gives a width of 90, and 40 to
  // 120 a height of 80.
  TBaseElement* wide = Insert(kPanelKind, InBox({200, 40}), InBox({290, 120}));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(RectOf(wide), QRect(200, 40, 90, 80));
  // This drag starts at y 140, below the first panel's bottom edge at 120, so the press lands in
  // Box and not in the new panel. The right edge 204 snaps back to 200, onto the left edge, and
  // the width becomes one step.
  TBaseElement* narrow = Insert(kPanelKind, InBox({200, 140}), InBox({204, 180}));
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(RectOf(narrow), QRect(200, 140, 10, 40));
  // The new element is the first among its siblings.
  EXPECT_EQ(Find(page, "Box")->Children().GetElement(0), narrow);
}

TEST_F(InsertionTest, OneUndoTakesAnInsertionBackWhole) {
  TBaseElement* e = Insert(kEditBoxKind, InBox({250, 100}), InBox({250, 100}));
  ASSERT_NE(e, nullptr);
  // The name is copied because the element is gone after the undo; from there on it is looked up
  // by name and the pointer is not used.
  const std::string name = e->GetName();
  // Only direct children are counted, so widgets that the edit box may hold inside itself do not
  // change the number.
  const int children = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();
  handler->Undo();
  EXPECT_EQ(Find(page, name), nullptr);
  EXPECT_EQ(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), children - 1);
  EXPECT_NE(Find(page, "Name"), nullptr);
}

TEST_F(InsertionTest, AContainerThatRefusesReleasesTheToolAndAMadeControlIsFreed) {
  // A container being updated takes no children.
  auto* family = AsElementFamily(box);
  // The update stays open through both halves of the test and has to be closed at the end, since
  // Box refuses children as long as it lasts.
  family->BeginDesignUpdate();
  EXPECT_EQ(Insert(kPanelKind, InBox({250, 100}), InBox({250, 100})), nullptr);
  EXPECT_FALSE(window->PageDesigner()->IsInsertArmed());
  EXPECT_TRUE(InsertionContext().PendingClass.empty());
  EXPECT_GE(releases, 1);

  // A control the designer made there all the same goes at once.
  InsertionContext().InsertArmed = true;
  // QPointer turns null when its widget is destroyed, which is how the test sees that the refused
  // control was really deleted and not just hidden.
  QPointer<QWidget> made = window->DesignHelper()->CreateNamedControl(window, box, QPoint(250, 100), "TEBandSim");
  ASSERT_NE(made, nullptr);
  const int elements = Find(page, "Box")->Children().Count();
  PageDesignerAfterInsertComponent(window, made);
  EXPECT_TRUE(made.isNull());
  EXPECT_EQ(Find(page, "Box")->Children().Count(), elements);
  EXPECT_FALSE(InsertionContext().InsertArmed);
  family->EndDesignUpdate();
}

TEST_F(InsertionTest, ALockedWindowAllowsOnlyShowing) {
  QFile file(ToQString(Native("bind/Site1/zero.qxpa")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?qxf version=\"1.3\"?>\n"
      "<page locked=\"true\"><rect><width>300</width><height>200</height></rect></page>\n");
  // The page is only shown after the file is closed, so that its whole content, with the locked
  // attribute, is on disk when it is loaded.
  file.close();
  TPageForm* locked = Show(Page("Site1", "zero"));
  ASSERT_TRUE(locked->IsLocked());
  for (TDesignAction a : {atSelect, atDelete, atInsertInto, atMove, atResize, atEdit})
    EXPECT_FALSE(PageDesignerAction(locked, locked->Page(), a)) << a;
  EXPECT_TRUE(PageDesignerAction(locked, locked->Page(), atShow));
}

// --- the palette ---------------------------------------------------------------------------------------

TEST_F(InsertionTest, PaletteChoices) {
  // A kind without a row: released and cleared.
  InsertionContext().PendingClass = "TEBandSim";
  // The pending class was filled in beforehand, so finding it empty proves that the call cleared
  // it and that it was not empty from the start.
  SelectInsertTool(10);
  EXPECT_EQ(choices, 0);
  EXPECT_TRUE(InsertionContext().PendingClass.empty());

  // While a page is being bound: released, the pending class kept.
  InsertionContext().PendingClass = "TEBandSim";
  handler->Binding = true;
  // The same request succeeds a few lines further down with Binding off, so the flag alone makes
  // the difference here.
  SelectInsertTool(kEditBoxKind);
  handler->Binding = false;
  EXPECT_EQ(choices, 0);
  EXPECT_EQ(InsertionContext().PendingClass, "TEBandSim");

  // On a page that can take elements: armed with the simulator class.
  const int before = releases;
  SelectInsertTool(kEditBoxKind);
  EXPECT_EQ(choices, 1);
  // Arming must not release the palette on the way, or the button just pressed would spring back
  // up.
  EXPECT_EQ(releases, before);
  EXPECT_EQ(InsertionContext().PendingClass, "TEEditBoxSim");
  EXPECT_TRUE(InsertionContext().InsertArmed);
  ReleaseInsertTool(true);
  EXPECT_FALSE(InsertionContext().InsertArmed);

  // No page window: nothing is armed.
  delete window;
  // The PaletteChoice hook uses window without a check, so it must not be reached any more; the
  // count staying at 1 shows that it is not.
  window = nullptr;
  SelectInsertTool(kEditBoxKind);
  EXPECT_EQ(choices, 1);
  EXPECT_FALSE(InsertionContext().InsertArmed);
}

TEST_F(InsertionTest, ContextMenuInsertion) {
  TFormDesigner* designer = window->PageDesigner();
  // Two elements selected: nothing.
  designer->Select(ElementControlWidget(Find(page, "Name")));
  designer->AddToSelection(ElementControlWidget(Find(page, "Send")));
  const int before = Find(page, "Box")->Children().Count();
  InsertElementFromPopup(kEditBoxKind);
  EXPECT_EQ(Find(page, "Box")->Children().Count(), before);

  // A point 5 pixels from the container's right edge: client width - 10.
  designer->Select(box);
  const QRect client = ClientRectOf(box);
  // The insertion point is kept in screen coordinates, hence the mapping to global. It has to be
  // set before the command, which uses it up and puts it back to (-1, -1).
  InsertionContext().InsertionPoint = box->mapToGlobal(ClientOriginOf(box) + QPoint(client.width() - 5, 40));
  InsertElementFromPopup(kEditBoxKind);
  ASSERT_EQ(Find(page, "Box")->Children().Count(), before + 1);
  TBaseElement* e = Find(page, "Box")->Children().GetElement(0);
  EXPECT_EQ(RectOf(e).x(), client.width() - 10);
  EXPECT_EQ(designer->Selection(), QList<QWidget*>{ElementControlWidget(e)});
  EXPECT_EQ(InsertionContext().InsertionPoint, QPoint(-1, -1));

  // Nothing selected and no point: a little inside the page.
  designer->ClearSelection();
  const int top = page->Children().Count();
  InsertElementFromPopup(kPanelKind);
  ASSERT_EQ(page->Children().Count(), top + 1);
  // Snapping is on with a step of 10, yet the corner is (8, 8): this default position is not
  // brought onto the grid, where 8 would become 10.
  EXPECT_EQ(RectOf(page->Children().GetElement(0)).topLeft(), QPoint(8, 8));
}

TEST_F(InsertionTest, AConditionPanelWithoutActiveTabTakesNothing) {
  auto* panel = qobject_cast<TEConditionPanel*>(ElementControlWidget(Find(page, "Switch")));
  ASSERT_NE(panel, nullptr);
  window->PageDesigner()->Select(panel);
  // Removing the conditions takes the active tab away. That is asserted before the insertion, so
  // the refusal below has this one cause.
  panel->Conditions()->Clear();
  ASSERT_EQ(panel->GetActiveTab(), nullptr);
  const int before = static_cast<int>(explorerTree->added.size());
  EXPECT_EQ(InsertElementAt(window, nullptr, kEditBoxKind), nullptr);
  EXPECT_EQ(static_cast<int>(explorerTree->added.size()), before);
}

// --- drops ---------------------------------------------------------------------------------------

class LibraryDropTest : public InsertionTest {
protected:
  void SetUp() override {
    InsertionTest::SetUp();
    InsertionHost().LibraryDragSource = [this](QObject* source, TLibraryDrag& drag) {
      // Only the library object counts as a library drag. The record is copied out at each query,
      // so a test can change libraryDrag between two calls and the next one sees it.
      if (source != &library) return false;
      drag = libraryDrag;
      return true;
    };
  }
  QObject library;
  TLibraryDrag libraryDrag{true, true, dkLibraryElement, "\\cpn\\missing.qxel", false};
};

TEST_F(LibraryDropTest, ADropWhileTheToolIsArmedOnlyReleasesIt) {
  SelectInsertTool(kEditBoxKind);
  ASSERT_TRUE(InsertionContext().InsertArmed);
  // The drop inserts nothing and disarms the tool, but PendingClass survives, unlike after a click
  // that a container refused.
  EXPECT_EQ(DropInsertElement(window, window->Page(), &library, 600, 500), nullptr);
  EXPECT_FALSE(InsertionContext().InsertArmed);
  EXPECT_FALSE(window->PageDesigner()->IsInsertArmed());
  EXPECT_EQ(InsertionContext().PendingClass, "TEEditBoxSim");
}

TEST_F(LibraryDropTest, AMissingFileIsNamedInTheMessage) {
  // Dragging over is accepted although the file does not exist; its absence only shows when the
  // element is dropped.
  EXPECT_TRUE(PageDesignerDragOver(window, &library, window->Page()));
  try {
    DropInsertElement(window, window->Page(), &library, 600, 500);
    ADD_FAILURE() << "no error";
  } catch (const EqxSafeException& e) {
    // The expected name goes through the same path resolution, so the comparison holds whatever
    // folder the notation path stands for.
    const std::string file = ToNativePath(ResolveNotationPath("\\cpn\\missing.qxel", false));
    EXPECT_EQ(std::string(e.what()), "File \"" + file + "\" does not exist.");
  }
  // The exception leaves the insertion half way, and the window's busy state has to be undone on
  // that path too.
  EXPECT_FALSE(window->IsBusy());
  // Other kinds of the library explorer are refused.
  libraryDrag.Kind = dkOtherNode;
  EXPECT_FALSE(PageDesignerDragOver(window, &library, window->Page()));
}

TEST_F(InsertionTest, ADroppedContainerNearTheRightEdgeKeepsTwentyPixels) {
  // Box gets a client area 300 wide.
  const int frame = box->width() - ClientRectOf(box).width();
  SetControlBounds(box, QRect(10, 10, 300 + frame, 200));
  ASSERT_EQ(ClientRectOf(box).width(), 300);
  InsertionContext().ExplorerDrag = TExplorerDrag{true, dkBasicElement, ElementKindIndexByCode(kPanelKind), "panel"};
  // At x 290 only 10 pixels are left of the 300. The panel is cut down to 20 and not to 10, so it
  // reaches 10 pixels past the edge.
  QWidget* made = DropInsertElement(window, box, ExplorerDragSource(), 290, 20);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parentWidget(), box);
  EXPECT_EQ(ControlBounds(made).x(), 290);
  EXPECT_EQ(ControlBounds(made).width(), 20);
  TBaseElement* e = GetElementControlNode(made);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(RectOf(e).width(), 20);
  EXPECT_EQ(e->GetOwner(), Find(page, "Box"));
}

TEST_F(InsertionTest, AUserDragFromTheExplorerIsRefused) {
  InsertionContext().ExplorerDrag = TExplorerDrag{true, dkBasicElement, ElementKindIndexByCode(kPanelKind), "panel"};
  EXPECT_TRUE(AcceptElementDrop(window->Page(), ExplorerDragSource()));
  InsertionHost().ExplorerTreeDragging = [] { return true; };
  EXPECT_FALSE(AcceptElementDrop(window->Page(), ExplorerDragSource()));
  // The hook is cleared before the last check, so that the stranger is refused for being an
  // unknown source and not because of the running drag.
  InsertionHost().ExplorerTreeDragging = nullptr;
  QObject stranger;
  EXPECT_FALSE(AcceptElementDrop(window->Page(), &stranger));
}

}  // namespace
}  // namespace qx::test
