/*
 * Checks the table of page elements row by row, then exercises the element factory, the align
 * commands and the drag object. The table lookups work with 1-based row numbers and answer nullptr
 * or -1 for a miss. The factory tests set up a form, a design holder and a controller, and let the
 * controller turn a class name into a named child widget of the holder. The align tests extend
 * that fixture with bare custom controls and replace the controller's Ctrl query, so their results
 * do not depend on the real keyboard.
 */
#include "elements/elementmap.h"

#include <gtest/gtest.h>
#include <QWidget>
#include <ostream>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "elements/linepanels.h"

namespace qx {
namespace {

struct MapCase {
  int Row;
  const char* Display;
  const char* Class;
  // No two rows share a kind, so a kind leads back to exactly one row. Icons carry no such rule:
  // 41 serves both Xsl and Xsl Template.
  int Kind;
  const char* Type;
  bool Search;
  int Icon;
};
// googletest finds this overload by argument-dependent lookup and prints the row and class for a
// parameter instead of its raw bytes, so it has to stay in the namespace of MapCase.
void PrintTo(const MapCase& c, std::ostream* os) {
  *os << c.Row << " " << c.Class;
}

const MapCase kMap[] = {
    {1, "Panel", "TEBandSim", 6, "panel", true, 15},
    {2, "Condition Block", "TEConditionPanel", 7, "condpanel", true, 28},
    {3, "Script", "TEScriptControl", 11, "script", true, 34},
    {4, "Css", "TECssControl", 14, "css", true, 46},
    {5, "Xsl", "TEXSLControl", 18, "xsl", false, 41},
    {6, "Xsl Template", "TEXSLTemplateControl", 12, "xsltemplate", true, 41},
    {7, "Condition", "TEConditionTab", 8, "condition", false, 29},
    {8, "Richtext", "TERichViewEdit", 21, "richtext", true, 16},
    {9, "Text", "TETextField", 19, "text", true, 17},
    {10, "Html", "TEHTMLControl", 17, "html", true, 40},
    {11, "Image", "TEImageSim", 22, "image", true, 18},
    {12, "Dummy", "TEDummyText", 13, "dummy", true, 39},
    {13, "Graphic Text", "TEGraphicText", 29, "grtext", true, 44},
    {14, "Form", "TEFormPanel", 5, "form", true, 20},
    {15, "Button", "TEButtonSim", 27, "button", true, 27},
    {16, "Edit Box", "TEEditBoxSim", 15, "editbox", true, 21},
    {17, "Edit Area", "TEMultiEditBoxSim", 20, "editarea", true, 22},
    {18, "Check Box", "TECheckBoxSim", 25, "checkbox", true, 23},
    {19, "Radio Button", "TERadioButtonSim", 24, "radiobutton", true, 24},
    {20, "Combo Box", "TEComboBoxSim", 26, "combobox", true, 25},
    {21, "List Box", "TEListBoxSim", 23, "listbox", true, 26},
    {22, "Action", "TEAction", 28, "action", true, 30},
    {23, "Object", "TEObjectSim", 30, "object", false, 19},
    {24, "File Box", "TEFileInput", 16, "filebox", true, 31},
};

class ElementMapRows : public ::testing::TestWithParam<MapCase> {};

TEST_P(ElementMapRows, RowHoldsKindTypeDisplayAndClass) {
  const MapCase& c = GetParam();
  const TElementMapRow* r = ElementMapRow(c.Row);
  // ASSERT ends the case when the row is missing; with EXPECT the following lines would
  // dereference nullptr.
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->DisplayName, c.Display);
  EXPECT_STREQ(r->ClassName, c.Class);
  EXPECT_EQ(r->Kind, c.Kind);
  EXPECT_STREQ(r->TypeName, c.Type);
  EXPECT_EQ(r->Search, c.Search);
  EXPECT_EQ(r->Icon, c.Icon);
  // Round trip from kind to row: kind 21 of the Richtext row must give back 8, the 1-based row
  // number and not a 0-based index.
  EXPECT_EQ(ElementKindIndexByCode(c.Kind), c.Row);
  EXPECT_EQ(ElementIconByKind(c.Kind), c.Icon);
  EXPECT_TRUE(IsElementClassName(c.Class));
}

INSTANTIATE_TEST_SUITE_P(All, ElementMapRows, ::testing::ValuesIn(kMap));

// Rows run from 1 to 24, so 0 and 25 are the nearest misses on either side. Adding an element
// means changing this count, kMap and the loop bound in the factory test together.
TEST(ElementMap, HasExactlyTwentyFourRowsAndLookupsAnswerMinusOneOutside) {
  EXPECT_EQ(ElementMap().size(), 24u);
  EXPECT_EQ(ElementMapRow(0), nullptr);
  EXPECT_EQ(ElementMapRow(25), nullptr);
  EXPECT_EQ(ElementKindIndexByCode(21), 8);
  EXPECT_EQ(ElementKindIndexByCode(9), -1);  // data source has no simulator
  EXPECT_EQ(ElementIconByKind(9), -1);
  EXPECT_EQ(ElementIndexByClass(nullptr), -1);
  EXPECT_EQ(ElementIndexByClass(&TEFormPanel::staticMetaObject), 14);
  EXPECT_EQ(ElementIndexByClass(&TEHLineSim::staticMetaObject), -1);  // registered, but no row
}

TEST(ElementMap, ClassNamesCompareWithoutCase) {
  EXPECT_TRUE(IsElementClassName("tebuttonsim"));
  EXPECT_TRUE(IsElementClassName("TECSSControl"));  // the row spells it TECssControl
  EXPECT_FALSE(IsElementClassName("TELabelSim"));
  EXPECT_FALSE(IsElementClassName(""));
}

// --- the factory --------------------------------------------------------------------

struct FactoryFixture : ::testing::Test {
  QWidget form;
  // Both constructors take the form, so it must stay declared above them: members are initialized
  // in declaration order.
  TDesignHolder* holder = new TDesignHolder(&form);
  TEDesignController* controller = new TEDesignController(&form);
  FactoryFixture() { holder->resize(800, 600); }
};

// Walks the rows and creates what is linked into this binary. A created widget must lead back to
// its row through its meta object, which ties the factory and the table together.
TEST_F(FactoryFixture, CreatesEveryDeclaredSimulatorOfTheMap) {
  int created = 0;
  for (int row = 1; row <= 24; ++row) {
    const TElementMapRow* r = ElementMapRow(row);
    SCOPED_TRACE(r->ClassName);
    if (!FindDeclaredClass(r->ClassName)) continue;  // another family's file not linked yet
    // Registration comes before creation because the factory refuses names that are not
    // registered.
    RegisterClass(r->ClassName);
    QWidget* w = controller->CreateElement(holder, r->ClassName, QPoint(8, 16));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), holder);
    EXPECT_EQ(ElementIndexByClass(w->metaObject()), row);
    EXPECT_NE(AsElementFamily(w), nullptr);
    EXPECT_FALSE(w->objectName().isEmpty());
    ++created;
  }
  // Keeps the test from passing on an empty run in which the loop skipped every row.
  EXPECT_GE(created, 1);
}

// The caller gives a position only, so the 220 by 60 size has to come from the class. Of the point
// (0, 40), the top is taken over as 40 and the left stays 0.
TEST_F(FactoryFixture, PointKeepsClassDefaultsForZeroCoordinates) {
  QWidget* w = controller->CreateElement(holder, "TEFormPanel", QPoint(0, 40));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ControlBounds(w), QRect(0, 40, 220, 60));
  EXPECT_TRUE(w->isVisibleTo(holder));
}

// The name is the class name without its leading T plus the lowest unused number: 1 and 3 are
// taken, so the result is 2 and not 4. The two blockers sit directly on the form while the new
// control goes into the holder, so the search has to reach beyond siblings. Without an owner to
// search, the answer is an empty name.
TEST_F(FactoryFixture, NamesTakeTheFirstFreeNumber) {
  auto* a = new QWidget(&form);
  a->setObjectName("EFormPanel1");
  auto* b = new QWidget(&form);
  b->setObjectName("EFormPanel3");
  QWidget* w = controller->CreateElement(holder, "TEFormPanel", QPoint(10, 10));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectName(), "EFormPanel2");
  EXPECT_EQ(TEDesignController::UniqueControlName(nullptr, "X"), "");
}

// A blank name, an unknown class and a missing parent each give nullptr instead of an exception or
// a half-made widget. The lookup of registered names ignores case, and the two list sizes must be
// updated whenever a class joins or leaves those lists.
TEST_F(FactoryFixture, RefusesEmptyUnknownAndUnregisteredNames) {
  EXPECT_EQ(controller->CreateElement(holder, "  ", QPoint()), nullptr);
  EXPECT_EQ(controller->CreateElement(holder, "TNoSuchSim", QPoint()), nullptr);
  EXPECT_EQ(controller->CreateElement(nullptr, "TEFormPanel", QPoint()), nullptr);
  EXPECT_TRUE(IsClassRegistered("tehlinesim"));
  EXPECT_TRUE(IsClassRegistered("TForm"));
  EXPECT_EQ(StandardClassNames().size(), 56u);
  EXPECT_EQ(PageClassNames().size(), 28u);
}

TEST_F(FactoryFixture, OnCreateControlSeesTheNewControl) {
  QObject* seen = nullptr;
  // The handler captures a local by reference, so it is valid only within this test body.
  controller->OnCreateControl = [&](QObject* c) { seen = c; };
  QWidget* w = controller->CreateElement(holder, "TERepeatPanel", QPoint(5, 5));
  EXPECT_EQ(seen, w);
}

// --- align routines ------------------------------------------------------------------

struct AlignFixture : FactoryFixture {
  // The rectangle is in the coordinates of the given parent, which matters once controls sit in
  // different containers.
  TECustomControl* Add(QWidget* parent, QRect r) {
    auto* c = new TECustomControl(parent);
    c->SetBoundsRect(r);
    return c;
  }
};

// Without Ctrl the smallest left of 30, 10 and 50 wins, so the three controls go to 10. With Ctrl
// the last entry in the list is the reference, so a and b go to 50. The order of the list
// therefore matters in the second call.
TEST_F(AlignFixture, LeftsTakeTheSmallestOrWithCtrlTheLastSelected) {
  auto* a = Add(holder, {30, 0, 40, 20});
  auto* b = Add(holder, {10, 30, 40, 20});
  auto* c = Add(holder, {50, 60, 40, 20});
  controller->CtrlHeld = [] { return false; };
  controller->AlignLefts({a, b, c});
  EXPECT_EQ(a->x(), 10);
  EXPECT_EQ(b->x(), 10);
  EXPECT_EQ(c->x(), 10);
  // Only a and c are put back, since b already stood at 10 and did not move.
  a->SetBounds(30, 0, 40, 20);
  c->SetBounds(50, 60, 40, 20);
  controller->CtrlHeld = [] { return true; };
  controller->AlignLefts({a, b, c});
  EXPECT_EQ(a->x(), 50);
  EXPECT_EQ(b->x(), 50);
}

// The steps build on each other. Right edges 40 and 120 meet at 120, which puts a at x 80; bottoms
// 20 and 80 meet at 80, which puts a at y 60. The centre check compares the two controls only with
// each other, so it holds whichever one moves.
TEST_F(AlignFixture, RightsCentresAndBottoms) {
  controller->CtrlHeld = [] { return false; };
  auto* a = Add(holder, {0, 0, 40, 20});
  auto* b = Add(holder, {100, 30, 20, 50});
  controller->AlignRights({a, b});
  EXPECT_EQ(a->x() + a->width(), 120);
  EXPECT_EQ(b->x() + b->width(), 120);
  controller->AlignBottoms({a, b});
  EXPECT_EQ(a->y() + a->height(), 80);
  controller->AlignVerticalCentres({a, b});
  EXPECT_EQ(a->y() + a->height() / 2, b->y() + b->height() / 2);
  controller->CentreInParentHorizontally({a});
  // Half the parent less half the control: 400 - 20 = 380, with the holder width of 800 set by the
  // fixture.
  EXPECT_EQ(a->x(), 800 / 2 - 40 / 2);
}

// In their own parents the bottoms are 30 and 140, but p2 lies 50 lower, so in the holder they are
// 30 and 190. Aligning by local numbers would leave them 50 pixels apart, hence the comparison in
// global coordinates.
TEST_F(AlignFixture, BottomsInTwoContainersMeetOnTheScreen) {
  controller->CtrlHeld = [] { return false; };
  form.resize(900, 700);
  auto* p1 = Add(holder, {0, 0, 300, 300});
  auto* p2 = Add(holder, {400, 50, 300, 300});
  auto* a = Add(p1, {10, 10, 50, 20});
  auto* b = Add(p2, {10, 100, 50, 40});
  controller->AlignBottoms({a, b});
  EXPECT_EQ(a->mapToGlobal(QPoint(0, a->height())).y(), b->mapToGlobal(QPoint(0, b->height())).y());
}

// A child selected along with its container must drop out, as it already moves with it. If it
// stayed, its left edge at 70 in the holder would be pulled to 50 and its x would become 0.
TEST_F(AlignFixture, ContainerAndItsOwnChildLeaveOneEntryAndNothingMoves) {
  controller->CtrlHeld = [] { return false; };
  auto* p = Add(holder, {50, 50, 300, 300});
  auto* child = Add(p, {20, 20, 50, 20});
  controller->AlignLefts({p, child});
  EXPECT_EQ(p->x(), 50);
  EXPECT_EQ(child->x(), 20);
}

// Snapping goes up to the next grid line, not to the nearest: 13 becomes 16 and 3 becomes 8. A
// child whose corner is already at (16, 8) pushes the result one step on both axes, to (24, 16).
// Without a parent there is no snapping, only negative values are raised to 0, so (-4, 7) gives
// (0, 7).
TEST_F(AlignFixture, FreeGridPointSnapsAndStepsOffChildCorners) {
  QPoint r;
  TEDesignController::FindFreeGridPoint(holder, {13, 3}, r, true, 8, 8);
  EXPECT_EQ(r, QPoint(16, 8));
  Add(holder, {16, 8, 20, 20});
  TEDesignController::FindFreeGridPoint(holder, {13, 3}, r, true, 8, 8);
  EXPECT_EQ(r, QPoint(24, 16));
  TEDesignController::FindFreeGridPoint(nullptr, {-4, 7}, r, true, 8, 8);
  EXPECT_EQ(r, QPoint(0, 7));
}

// EditElementDrag selects the pair of cursors and the acceptance flag selects one within the pair.
TEST(DragObject, CursorsFollowAcceptanceAndDragKind) {
  QWidget w;
  {
    TQXDragObject d(&w);
    EXPECT_EQ(d.GetDragCursor(true, 0, 0), 8881);
    EXPECT_EQ(d.GetDragCursor(false, 0, 0), 9991);
    d.EditElementDrag = true;
    EXPECT_EQ(d.GetDragCursor(true, 0, 0), 7771);
    EXPECT_EQ(d.GetDragCursor(false, 0, 0), 6661);
  }
  // Declared outside the inner block because the flag is checked after the drag object has gone
  // out of scope.
  bool destroyed = false;
  {
    TQXDragObject again(&w);  // the cursors are registered again without harm
    again.OnDestroy = [&](TQXDragObject*) { destroyed = true; };
    EXPECT_TRUE(IsScreenCursorRegistered(8881));
    EXPECT_TRUE(IsScreenCursorRegistered(6661));
    EXPECT_EQ(again.GetDragImages(), nullptr);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace qx
