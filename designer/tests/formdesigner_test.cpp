// The design overlay on a surface with element controls made by the factory:
// selection, rubber band, moving and sizing with snapping and the axis
// locks, permissions, hooks, the insert tool and the feedback drawing.
#include "designer/formdesigner.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/elementmap.h"
#include "elements/textsim.h"

namespace qx {
namespace {

// The name given to the class registry and the factory. The meta object reports the same class
// with the namespace in front, which the insert test compares in full.
constexpr const char* kSim = "TEHTMLControl";

// Drops the alpha byte. An opaque pixel reads as 0xFFRRGGBB and would never equal the plain RGB
// constants below.
QRgb Px(const QImage& img, QPoint p) {
  return img.pixel(p) & 0xFFFFFF;
}
// Expected colour of the rectangles drawn while a move or a rubber band is in progress.
constexpr QRgb kGreenPx = 0x00FF00;
// Expected colour of the lines that guide mode extends beyond the bounding rectangle.
constexpr QRgb kGuidePx = 0x343434;

// A shown 600 by 400 window filled by the design surface, with three 60 by 40 controls in a row.
// The surface sits at (0, 0), so surface points are also pixel positions in the grabbed image. The
// form is declared first and the designer after it, so the designer is destroyed while the form
// still exists.
struct DesignerFixture : ::testing::Test {
  QWidget form;
  TDesignHolder* surface = new TDesignHolder(&form);
  TEDesignController* factory = new TEDesignController(&form);
  TFormDesigner designer;
  QWidget *a = nullptr, *b = nullptr, *c = nullptr;
  // Hook calls in the order they happen. Tests clear it after their setup, so that they compare
  // the calls of one gesture.
  QStringList log;

  DesignerFixture() {
    // The switches are shared beyond this fixture, so they are reset before and after each test.
    // Otherwise a lock or guide mode set by one test would change the next.
    DesignSwitches() = TDesignSwitches();
    form.resize(600, 400);
    surface->SetBounds(0, 0, 600, 400);
    surface->SetColor(clWhite);
    // The grid and the markers are turned off so that they don't mix with the pixels the drawing
    // tests look at.
    surface->SetShowGrid(false);
    surface->SetShowResMarkers(false);
    designer.SetLimitControl(surface);
    designer.SetDesignController(factory);
    // The snapping numbers in these tests rest on this step of 10.
    designer.SetGridSteps(10, 10);
    designer.SetActive(true);
    form.show();
    a = Make(QRect(20, 20, 60, 40));
    b = Make(QRect(120, 20, 60, 40));
    c = Make(QRect(220, 20, 60, 40));
    // The hooks are set once the three controls exist, so making them leaves nothing in the log.
    designer.OnSelectionChanged = [this] { log << "selection"; };
    designer.OnBeforeMoveSize = [this] { log << "before"; };
    designer.OnAfterMoveSize = [this] { log << "after"; };
    designer.OnSizeChanged = [this](QWidget* w) { log << "size:" + w->objectName(); };
  }
  ~DesignerFixture() override { DesignSwitches() = TDesignSwitches(); }

  // Creates an element through the factory, then gives it its bounds, which are relative to the
  // parent. Failures are recorded with EXPECT, as ASSERT can't be used in a function that returns
  // a value. The caller gets null if creation failed.
  QWidget* Make(QRect r, QWidget* parent = nullptr, const char* cls = kSim) {
    RegisterClass(cls);
    QWidget* w = factory->CreateElement(parent ? parent : surface, cls, r.topLeft());
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    // The factory is given just a corner, so the size has to be set afterwards.
    SetControlBounds(w, r);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(ControlBounds(w).topLeft(), r.topLeft());
    // The exact size is checked for this class alone; for others it is enough that the corner is
    // where it was asked for.
    if (std::string(cls) == kSim) {
      EXPECT_EQ(ControlBounds(w), r);
    }
    return w;
  }

  // Turns a surface point into the widget's own coordinates. mapFrom needs the surface to be an
  // ancestor of the widget, so the surface itself is handled apart.
  QPoint Local(QWidget* w, QPoint surfacePoint) const {
    return w == surface ? surfacePoint : w->mapFrom(surface, surfacePoint);
  }
  // Surface point of a control's local point.
  QPoint At(QWidget* w, QPoint local = QPoint(30, 20)) const { return w->mapTo(surface, local); }

  // Like the helpers below, takes surface coordinates but sends the event straight to the given
  // widget, whatever lies on top at that point.
  void Click(QWidget* w, QPoint surfacePoint, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(w, Qt::LeftButton, m, Local(w, surfacePoint));
  }
  void Press(QWidget* w, QPoint from, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(w, Qt::LeftButton, m, Local(w, from));
  }
  void MoveTo(QWidget* w, QPoint to) { QTest::mouseMove(w, Local(w, to)); }
  void Release(QWidget* w, QPoint to, Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(w, Qt::LeftButton, m, Local(w, to));
  }
  // The mouse events go to the widget pressed, as Qt's implicit grab does.
  void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
    // One press, one move and one release at the end point, all sent to the same widget even when
    // the mouse ends over another.
    Press(w, from, m);
    MoveTo(w, to);
    Release(w, to, m);
  }

  // Pending events are handled first so that the picture shows the latest state. The fixed format
  // makes the pixel values comparable.
  QImage Grab() {
    QApplication::processEvents();
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

// --- selection ------------------------------------------------------------------------

TEST_F(DesignerFixture, SelectionFollowsClicksAndShiftToggles) {
  // At(a) is the middle of the control: its corner (20, 20) plus the default (30, 20) gives (50,
  // 40).
  Click(a, At(a));
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({a}));
  Click(b, At(b));
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b}));
  // Shift-clicks append, so the list keeps the order of the clicks and its last entry is the
  // current control.
  Click(a, At(a), Qt::ShiftModifier);
  Click(c, At(c), Qt::ShiftModifier);
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b, a, c}));
  EXPECT_EQ(designer.CurrentControl(), c);
  // Shift on a selected control takes it out. Adding it again puts it at the end, not at its old
  // place, which makes it current.
  Click(a, At(a), Qt::ShiftModifier);
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b, c}));
  Click(a, At(a), Qt::ShiftModifier);
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b, c, a}));
  EXPECT_EQ(designer.CurrentControl(), a);
  // A plain click on a selected control of several keeps only that one.
  Click(b, At(b));
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b}));
  Click(surface, QPoint(500, 300));
  EXPECT_EQ(designer.SelectedCount(), 0);
  EXPECT_EQ(designer.CurrentControl(), nullptr);
  // Eight clicks, each of which changed the selection, so each raised the hook exactly once.
  EXPECT_EQ(log.count("selection"), 8);
}

TEST_F(DesignerFixture, AFreedControlLeavesTheSelection) {
  designer.Select(a);
  designer.AddToSelection(b);
  log.clear();
  // Freed behind the designer's back, not through its delete command. The designer must drop the
  // pointer itself and report the change once.
  delete a;
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({b}));
  EXPECT_EQ(log, QStringList({"selection"}));
}

// The inner widget is a plain QWidget that the factory did not make. A click on it has to climb to
// the nearest element, here the panel.
TEST_F(DesignerFixture, InputOnANonElementChildCountsForItsElement) {
  QWidget* panel = Make(QRect(20, 150, 300, 150), nullptr, "TEFormPanel");
  auto* part = new QWidget(panel);
  part->setGeometry(10, 10, 30, 30);
  part->show();
  QApplication::processEvents();
  Click(part, part->mapTo(surface, QPoint(5, 5)));
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({panel}));
}

struct BandCase {
  const char* Name;
  bool InPanel;  // starts on the panel with Ctrl held
  // Surface coordinates, also for bands that start in the panel. The two points may be any
  // opposite corners.
  QPoint From, To;
  std::vector<int> Expected;  // 0 a, 1 b, 2 c, 3 panel, 4 and 5 the panel's children
};
// GoogleTest finds this overload by argument type and prints the row's name instead of the bytes
// of the struct.
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.Name;
}
// The fixture already derives from Test, so the parameter comes in through WithParamInterface.
class RubberBand : public DesignerFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RubberBand, SelectsWhatItTouchesInItsContainer) {
  const BandCase& bc = GetParam();
  QWidget* panel = Make(QRect(20, 150, 300, 150), nullptr, "TEFormPanel");
  // Bounds within the panel: on the surface the two children start at (30, 160) and (170, 160).
  QWidget* in1 = Make(QRect(10, 10, 60, 40), panel);
  QWidget* in2 = Make(QRect(150, 10, 60, 40), panel);
  // The positions in this list are the numbers used in Expected, so the order must stay as it is.
  const QList<QWidget*> all = {a, b, c, panel, in1, in2};
  QList<QWidget*> expected;
  for (int i : bc.Expected) expected << all[i];
  // c is selected beforehand to show that a band without Shift replaces the selection. The row
  // that touches nothing must therefore end with an empty one.
  designer.Select(c);
  if (bc.InPanel)
    Drag(panel, bc.From, bc.To, Qt::ControlModifier);
  else
    Drag(surface, bc.From, bc.To);
  EXPECT_EQ(designer.Selection(), expected);
}

// In the edge row the band covers x 179 to 181 and y 59 to 70, and b's last pixel is (179, 59), so
// a single shared pixel selects it. The band of the fifth row also crosses a, b and c, yet selects
// just the panel's children, because it started in the panel.
INSTANTIATE_TEST_SUITE_P(
    All, RubberBand,
    ::testing::Values(BandCase{"surface_two_of_three", false, {10, 70}, {125, 50}, {0, 1}},
                      BandCase{"surface_edge_pixel", false, {181, 70}, {179, 59}, {1}},
                      BandCase{"surface_takes_the_panel_not_its_children", false, {5, 350}, {100, 170}, {3}},
                      BandCase{"surface_nothing", false, {400, 300}, {500, 380}, {}},
                      BandCase{"panel_children_only", true, {300, 290}, {30, 5}, {4, 5}},
                      BandCase{"panel_one_child", true, {300, 290}, {200, 170}, {5}}));

TEST_F(DesignerFixture, ShiftBandAddsToTheSelection) {
  designer.Select(c);
  Drag(surface, QPoint(10, 70), QPoint(125, 50), Qt::ShiftModifier);
  // With Shift, c keeps its place at the front and the touched controls are appended.
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({c, a, b}));
}

// --- moving ---------------------------------------------------------------------------

struct MoveCase {
  const char* Name;
  // HorzLock holds x and VertLock holds y. As the rows expect it, the vertical lock passes x on
  // unsnapped, 13, while the horizontal lock still snaps y from 7 to 10.
  bool HorzLock, VertLock, Snap;
  // The offset that both selected controls must end up with.
  QPoint Expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.Name;
}
class Moving : public DesignerFixture, public ::testing::WithParamInterface<MoveCase> {};

// Two controls are selected and one is dragged. Both must move by the same offset, and the
// unselected third must stay.
TEST_P(Moving, SnapsTheOffsetAndHonoursTheLocks) {
  const MoveCase& mc = GetParam();
  designer.SetSnapToGrid(mc.Snap);
  Click(a, At(a));
  Click(b, At(b), Qt::ShiftModifier);
  DesignSwitches().HorzLock = mc.HorzLock;
  DesignSwitches().VertLock = mc.VertLock;
  const QRect ra = ControlBounds(a), rb = ControlBounds(b), rc = ControlBounds(c);
  log.clear();
  const QPoint from = At(a);
  // 13 is nearest to 10 and 7 is nearest to 10, so the snapped row moves by (10, 10).
  Drag(a, from, from + QPoint(13, 7));
  EXPECT_EQ(ControlBounds(a), ra.translated(mc.Expected));
  EXPECT_EQ(ControlBounds(b), rb.translated(mc.Expected));
  EXPECT_EQ(ControlBounds(c), rc);
  // One gesture: one bracket, one size event per changed control.
  EXPECT_EQ(log, QStringList({"before", "size:" + a->objectName(), "size:" + b->objectName(), "after"}));
}

INSTANTIATE_TEST_SUITE_P(All, Moving,
                         ::testing::Values(MoveCase{"snapped", false, false, true, {10, 10}},
                                           MoveCase{"vertical_lock_D", false, true, true, {13, 0}},
                                           MoveCase{"horizontal_lock_E", true, false, true, {0, 10}},
                                           MoveCase{"no_snap", false, false, false, {13, 7}}));

// An offset of (4, 4) rounds to (0, 0). The gesture then raises no hooks at all, not even an empty
// before and after pair.
TEST_F(DesignerFixture, ASmallDragThatSnapsToNothingMovesNothing) {
  Click(a, At(a));
  log.clear();
  Drag(a, At(a), At(a) + QPoint(4, 4));
  EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(DesignerFixture, ArrowKeysMoveTheSelectionByOnePixel) {
  designer.Select(a);
  designer.AddToSelection(b);
  log.clear();
  // The step is one pixel even though dragging snaps by default.
  QTest::keyClick(a, Qt::Key_Right);
  QTest::keyClick(a, Qt::Key_Up);
  EXPECT_EQ(ControlBounds(a), QRect(21, 19, 60, 40));
  EXPECT_EQ(ControlBounds(b), QRect(121, 19, 60, 40));
  EXPECT_EQ(log.count("before"), 2);
  EXPECT_EQ(log.count("after"), 2);
  // Each key is a gesture of its own with four entries: before, one size event for each of the two
  // controls, and after.
  EXPECT_EQ(log.size(), 8);
  // Shift with the arrows is the page window's; the key hook sees every key first.
  int seen = 0;
  designer.OnKeyDown = [&](int key, Qt::KeyboardModifiers, bool& consumed) {
    // keyClick with the Shift modifier also sends a press of the Shift key itself, which must not
    // be counted.
    if (key != Qt::Key_Shift) ++seen;
    consumed = key == Qt::Key_Left;
  };
  // Neither key moves the control: Shift with Right isn't taken by the designer, and Left is
  // consumed by the hook. The count of two shows that the hook saw both.
  QTest::keyClick(a, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(a, Qt::Key_Left);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(ControlBounds(a), QRect(21, 19, 60, 40));
}

// --- sizing ----------------------------------------------------------------------------

struct ResizeCase {
  THandle Handle;
  QRect Expected;
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << "handle " << c.Handle;
}
class Resizing : public DesignerFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resizing, MovesOnlyTheEdgesOfItsHandle) {
  designer.Select(a);
  log.clear();
  // The press point comes from HandleRect, so the test still hits the handle if handles are laid
  // out differently.
  const QPoint from = HandleRect(QRect(20, 20, 60, 40), GetParam().Handle).center();
  // (18, 22) off the grid: the moved edges snap to it.
  Drag(a, from, from + QPoint(18, 22));
  EXPECT_EQ(ControlBounds(a), GetParam().Expected);
  EXPECT_EQ(ControlBounds(b), QRect(120, 20, 60, 40));
  // Sizing uses the same bracket as moving, and only the sized control reports.
  EXPECT_EQ(log, QStringList({"before", "size:" + a->objectName(), "after"}));
}

// The control spans 20 to 80 across and 20 to 60 down. Its left edge goes to 38 and snaps to 40,
// the right to 98 and 100, the top to 42 and 40, the bottom to 82 and 80. Top left therefore gives
// (40, 40) with size 40 by 20, since the opposite edges stay put.
INSTANTIATE_TEST_SUITE_P(
    All, Resizing,
    ::testing::Values(ResizeCase{hdTopLeft, {40, 40, 40, 20}}, ResizeCase{hdTop, {20, 40, 60, 20}},
                      ResizeCase{hdTopRight, {20, 40, 80, 20}}, ResizeCase{hdRight, {20, 20, 80, 40}},
                      ResizeCase{hdBottomRight, {20, 20, 80, 60}}, ResizeCase{hdBottom, {20, 20, 60, 60}},
                      ResizeCase{hdBottomLeft, {40, 20, 40, 60}}, ResizeCase{hdLeft, {40, 20, 40, 40}}));

// The overlay asks for width 0; the control keeps its one pixel.
TEST_F(DesignerFixture, SizeNeverGoesBelowZero) {
  designer.Select(a);
  const QPoint right = HandleRect(QRect(20, 20, 60, 40), hdRight).center();
  // Would put the right edge at -120, far past the left edge at 20. The size must collapse there
  // instead of flipping over.
  Drag(a, right, right - QPoint(200, 0));
  EXPECT_EQ(ControlBounds(a).left(), 20);
  EXPECT_LE(ControlBounds(a).width(), 1);
  // The first drag left almost no width, so the bounds are restored before the second.
  SetControlBounds(a, QRect(20, 20, 60, 40));
  const QPoint top = HandleRect(QRect(20, 20, 60, 40), hdTop).center();
  // Would put the top at 320. It stops at the bottom edge, 60, which stays where it was.
  Drag(a, top, top + QPoint(0, 300));
  EXPECT_EQ(ControlBounds(a).top(), 60);
  EXPECT_LE(ControlBounds(a).height(), 1);
}

// The lock covers the mouse, the keys and the align command alike, and the refused attempts raise
// no move or size hooks. It doesn't touch the selection.
TEST_F(DesignerFixture, TheControlLockStopsMoveAndSize) {
  designer.Select(a);
  designer.SetControlsLocked(true);
  log.clear();
  Drag(a, At(a), At(a) + QPoint(30, 30));
  const QPoint handle = HandleRect(QRect(20, 20, 60, 40), hdBottomRight).center();
  Drag(a, handle, handle + QPoint(30, 30));
  QTest::keyClick(a, Qt::Key_Right);
  designer.AlignToGrid();
  EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({a}));
}

// --- permissions ------------------------------------------------------------------------

class Refused : public DesignerFixture, public ::testing::WithParamInterface<TDesignAction> {};

// Each run refuses one action through OnAction and checks that the matching gesture has no effect
// on the control it was refused for.
TEST_P(Refused, LeavesItsControlUnchanged) {
  const TDesignAction refused = GetParam();
  designer.OnAction = [&](QObject* instance, TDesignAction action, bool& allow) {
    // For an insertion the instance is the container that would receive the control, not a, so the
    // action alone decides.
    if (action == refused && (instance == a || action == atInsertInto)) allow = false;
  };
  // findChildren searches recursively, so the count would also reveal a widget created deeper
  // down.
  const int before = surface->findChildren<QWidget*>().size();
  QSignalSpy inserted(&designer, &TFormDesigner::ComponentInserted);
  switch (refused) {
    case atSelect:
      Click(a, At(a));
      EXPECT_EQ(designer.SelectedCount(), 0);
      Click(b, At(b));
      // The refusal holds for adding with Shift as well, and leaves the existing selection alone.
      Click(a, At(a), Qt::ShiftModifier);
      EXPECT_EQ(designer.Selection(), QList<QWidget*>({b}));
      break;
    case atMove:
      designer.Select(a);
      // b is selected too, to show that a refusal counts for one control and doesn't cancel the
      // whole gesture.
      designer.AddToSelection(b);
      Drag(a, At(a), At(a) + QPoint(30, 30));
      EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));
      EXPECT_EQ(ControlBounds(b), QRect(150, 50, 60, 40));  // the others go on
      break;
    // The braces are needed: a later case label may not jump over the initialisation of h.
    case atResize: {
      designer.Select(a);
      const QPoint h = HandleRect(QRect(20, 20, 60, 40), hdRight).center();
      Drag(a, h, h + QPoint(30, 0));
      EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));
      break;
    }
    case atInsertInto:
      designer.ArmInsert(kSim);
      Click(surface, QPoint(400, 300));
      EXPECT_EQ(inserted.count(), 0);
      EXPECT_EQ(surface->findChildren<QWidget*>().size(), before);
      break;
    case atDelete: {
      designer.Select(a);
      designer.AddToSelection(b);
      // A QPointer turns null when its object is destroyed, so the deletion can be checked without
      // touching the freed control.
      QPointer<QWidget> gone = b;
      designer.DeleteSelection();
      EXPECT_TRUE(gone.isNull());
      EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));
      EXPECT_EQ(a->parentWidget(), surface);
      // The control that could not be deleted stays selected.
      EXPECT_EQ(designer.Selection(), QList<QWidget*>({a}));
      break;
    }
    // An action added to the list without a branch here fails instead of passing unchecked.
    default: FAIL();
  }
}

INSTANTIATE_TEST_SUITE_P(All, Refused, ::testing::Values(atSelect, atMove, atResize, atInsertInto, atDelete));

TEST_F(DesignerFixture, DeleteRaisesTheHookBeforeFreeing) {
  designer.Select(a);
  QStringList seen;
  // Reads the name and the parent inside the hook, so the object must still be whole and in its
  // parent at that moment.
  designer.OnDeleteComponent = [&](QObject* o) { seen << o->objectName() + (o->parent() ? ":alive" : ""); };
  // Copied now, because a is gone after the next call.
  const QString name = a->objectName();
  designer.DeleteSelection();
  EXPECT_EQ(seen, QStringList({name + ":alive"}));
  EXPECT_EQ(designer.SelectedCount(), 0);
}

// --- commands ----------------------------------------------------------------------------

struct SnapCase {
  // Value is rounded to a multiple of Step.
  int Value, Step, Expected;
};
class Snapping : public ::testing::TestWithParam<SnapCase> {};
// Exact halves go to the even multiple: 15 is 1.5 steps and becomes 20, but 25 is 2.5 steps and
// also becomes 20. Likewise -5 gives 0 and -15 gives -20. A step of 0 returns the value as it is,
// which avoids a division by zero.
TEST_P(Snapping, RoundsHalvesToTheEvenMultiple) {
  EXPECT_EQ(RoundToGrid(GetParam().Value, GetParam().Step), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(All, Snapping,
                         ::testing::Values(SnapCase{14, 10, 10}, SnapCase{15, 10, 20}, SnapCase{25, 10, 20},
                                           SnapCase{26, 10, 30}, SnapCase{-5, 10, 0}, SnapCase{-15, 10, -20},
                                           SnapCase{-16, 10, -20}, SnapCase{6, 12, 0}, SnapCase{18, 12, 24},
                                           SnapCase{7, 0, 7}));

// Only the position is rounded, the sizes stay. The 25 and the 15 are halves and go to 20, the
// even multiple, while 126 goes to 130. Both controls share one bracket.
TEST_F(DesignerFixture, AlignToGridRoundsLeftAndTop) {
  SetControlBounds(a, QRect(14, 25, 60, 40));
  SetControlBounds(b, QRect(15, 126, 60, 40));
  designer.Select(a);
  designer.AddToSelection(b);
  log.clear();
  designer.AlignToGrid();
  EXPECT_EQ(ControlBounds(a), QRect(10, 20, 60, 40));
  EXPECT_EQ(ControlBounds(b), QRect(20, 130, 60, 40));
  EXPECT_EQ(log.count("before"), 1);
  EXPECT_EQ(log.count("after"), 1);
}

TEST_F(DesignerFixture, SizeAndSpaceTheSelection) {
  SetControlBounds(a, QRect(10, 100, 30, 20));
  SetControlBounds(b, QRect(200, 100, 50, 60));
  SetControlBounds(c, QRect(60, 100, 40, 40));
  designer.Select(a);
  designer.AddToSelection(b);
  // Selected in the order a, b, c, though from left to right they stand a, c, b. Spacing has to go
  // by position, not by the order of selection.
  designer.AddToSelection(c);
  // The two axes are independent: the largest width, 50 from b, and the smallest height, 20 from
  // a, go to all three.
  designer.SizeSelection(szGrowToLargest, szShrinkToSmallest);
  EXPECT_EQ(ControlBounds(a).size(), QSize(50, 20));
  EXPECT_EQ(ControlBounds(b).size(), QSize(50, 20));
  EXPECT_EQ(ControlBounds(c).size(), QSize(50, 20));
  // a 10..60, c in the middle, b 200..250: gaps of (200 - 60 - 50) / 2 = 45.
  designer.SpaceSelection(true, false);
  EXPECT_EQ(ControlBounds(a).left(), 10);
  // 60 + 45 = 105. c then ends at 155, which leaves 45 before b at 200; the outermost controls
  // don't move.
  EXPECT_EQ(ControlBounds(c).left(), 105);
  EXPECT_EQ(ControlBounds(b).left(), 200);
  // The heights are equal by now, so growing to the largest changes nothing, and szNoChange leaves
  // the widths alone.
  designer.SizeSelection(szNoChange, szGrowToLargest);
  EXPECT_EQ(ControlBounds(a).size(), QSize(50, 20));
}

// --- insert tool -------------------------------------------------------------------------

TEST_F(DesignerFixture, InsertToolCreatesTheArmedClassOnceAndDisarms) {
  QStringList order;
  QObject::connect(&designer, &TFormDesigner::InsertToolArmed, [&](const QString& cls) { order << "armed:" + cls; });
  QObject::connect(&designer, &TFormDesigner::ComponentInserted, [&](QWidget*) { order << "inserted"; });
  // Both the hook and the signal report an insertion; the expected order puts the hook first.
  designer.OnAfterInsertComponent = [&](QWidget*) { order << "after-insert"; };
  designer.ArmInsert(kSim);
  EXPECT_TRUE(designer.IsInsertArmed());
  Click(surface, QPoint(300, 200));
  EXPECT_FALSE(designer.IsInsertArmed());
  // Stops the test here if nothing was inserted, since the next lines use the current control.
  ASSERT_EQ(designer.SelectedCount(), 1);
  QWidget* made = designer.CurrentControl();
  EXPECT_STREQ(made->metaObject()->className(), "qx::TEHTMLControl");
  EXPECT_EQ(made->parentWidget(), surface);
  EXPECT_EQ(ControlBounds(made), QRect(300, 200, 80, 80));  // the class's own size
  EXPECT_EQ(order, QStringList({"armed:" + QString(kSim), "after-insert", "inserted"}));

  // Disarmed: the next click selects again.
  Click(a, At(a));
  EXPECT_EQ(designer.Selection(), QList<QWidget*>({a}));

  // A drag gives the rectangle, normalised.
  designer.ArmInsert(kSim);
  // Dragged up and to the left: the smaller coordinates become the corner (370, 240), and the
  // differences give the size 50 by 60.
  Drag(surface, QPoint(420, 300), QPoint(370, 240));
  made = designer.CurrentControl();
  // a was selected just before, so a failed insertion would leave it as the current control.
  ASSERT_NE(made, a);
  EXPECT_EQ(ControlBounds(made), QRect(370, 240, 50, 60));
  EXPECT_FALSE(designer.IsInsertArmed());
}

TEST_F(DesignerFixture, InsertToolCreatesInTheContainerUnderTheMouse) {
  QWidget* panel = Make(QRect(20, 150, 300, 150), nullptr, "TEFormPanel");
  QWidget* inside = Make(QRect(10, 10, 60, 40), panel);
  QObject* askedInto = nullptr;
  // Leaves allow untouched and just notes which container the designer asks about.
  designer.OnAction = [&](QObject* o, TDesignAction action, bool&) {
    if (action == atInsertInto) askedInto = o;
  };
  designer.ArmInsert(kSim);
  // Pressed on a child that takes no children: its container gets the new control.
  const QPoint at = At(inside, QPoint(5, 5));
  Click(inside, at);
  EXPECT_EQ(askedInto, panel);
  QWidget* made = designer.CurrentControl();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parentWidget(), panel);
  // The point is (35, 165), off the grid on both axes, so a clicked insertion is not snapped.
  // Within the panel the new control sits at (15, 15).
  EXPECT_EQ(made->mapTo(surface, QPoint(0, 0)), at);
}

// --- active flag -----------------------------------------------------------------------

TEST_F(DesignerFixture, InactiveItLetsEveryEventThrough) {
  // The cast relies on this class being a QLineEdit. A null result stays null and is caught on the
  // next line.
  auto* edit = static_cast<QLineEdit*>(Make(QRect(20, 150, 120, 24), nullptr, "TEEditBoxSim"));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_TRUE(edit->text().isEmpty());  // design mode: keys go to the designer

  bool veto = true;
  int changed = 0;
  // The veto is read at each call, so one hook serves both the refused and the allowed switch.
  designer.OnActiveChanging = [&](bool& allow) { allow = !veto; };
  designer.OnActiveChanged = [&] { ++changed; };
  // A vetoed switch answers false and leaves the designer active. It must not raise
  // OnActiveChanged either, which the count of 1 below confirms.
  EXPECT_FALSE(designer.SetActive(false));
  EXPECT_TRUE(designer.IsActive());
  veto = false;
  EXPECT_TRUE(designer.SetActive(false));
  EXPECT_FALSE(designer.IsActive());
  EXPECT_EQ(changed, 1);
  // Switching off also takes the surface out of design mode and hides the overlay; switching on
  // brings both back.
  EXPECT_FALSE(surface->DesignMode());
  EXPECT_FALSE(designer.Overlay()->isVisible());

  // The same key that was swallowed above now reaches the edit.
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_EQ(edit->text(), "x");
  Click(a, At(a));
  Drag(a, At(a), At(a) + QPoint(30, 30));
  EXPECT_EQ(designer.SelectedCount(), 0);
  EXPECT_EQ(ControlBounds(a), QRect(20, 20, 60, 40));

  EXPECT_TRUE(designer.SetActive(true));
  EXPECT_TRUE(surface->DesignMode());
  EXPECT_TRUE(designer.Overlay()->isVisible());
}

// The events go to b, whose corner is (120, 20), so the press arrives at its local point (10, 10).
// The hooks must add the corner again.
TEST_F(DesignerFixture, MouseHooksReportSurfacePoints) {
  QList<QPoint> downs, ups;
  designer.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { downs << p; };
  designer.OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { ups << p; };
  Drag(b, QPoint(130, 30), QPoint(150, 45));
  EXPECT_EQ(downs, QList<QPoint>({{130, 30}}));
  EXPECT_EQ(ups, QList<QPoint>({{150, 45}}));
}

TEST_F(DesignerFixture, DragsOverTheSurfaceReachTheHooks) {
  QList<QWidget*> over, dropped;
  QList<QPoint> points;
  designer.OnDragOver = [&](QWidget* target, QPoint p, QDropEvent*, bool& accept) {
    over << target;
    points << p;
    // Refusing over c shows that the hook's answer ends up in the event's accepted state.
    accept = target != c;
  };
  designer.OnDragDrop = [&](QWidget* target, QPoint p, QDropEvent*) {
    dropped << target;
    points << p;
  };
  // The drag events just point to the mime data, so it has to live as long as they do.
  QMimeData mime;
  mime.setText("element");
  QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent overC(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &overC);
  EXPECT_FALSE(overC.isAccepted());
  // Dropped on b with no move over it before, so b appears among the drops but not in the over
  // list.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b, &drop);
  EXPECT_EQ(over, QList<QWidget*>({surface, c}));
  EXPECT_EQ(dropped, QList<QWidget*>({b}));
  // Local points with the control's corner added: (5, 5) on c at (220, 20) gives (225, 25), and
  // (10, 10) on b at (120, 20) gives (130, 30).
  EXPECT_EQ(points, QList<QPoint>({{500, 300}, {225, 25}, {130, 30}}));
}

TEST_F(DesignerFixture, ADragOverAWidgetThatTakesDropsItselfIsMappedToTheSurface) {
  // As the text area of a rich text does: the drag events go to it, not to the surface.
  auto* area = new QWidget(surface);
  area->setGeometry(300, 100, 80, 60);
  // Makes the area a drop target of its own, though it is no element.
  area->setAcceptDrops(true);
  area->show();
  QList<QPoint> points;
  designer.OnDragOver = [&](QWidget*, QPoint p, QDropEvent*, bool& accept) {
    points << p;
    accept = true;
  };
  designer.OnDragDrop = [&](QWidget*, QPoint p, QDropEvent*) { points << p; };
  QMimeData mime;
  mime.setText("element");
  // The designer's filter sees them as the window delivers them during a drag.
  QObject& filter = designer;
  QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // True means the event is consumed, so the area doesn't handle the drag itself.
  EXPECT_TRUE(filter.eventFilter(area, &over));
  EXPECT_TRUE(over.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(filter.eventFilter(area, &drop));
  // The area's corner (300, 100) is added to (5, 5) and (10, 10).
  EXPECT_EQ(points, QList<QPoint>({{305, 105}, {310, 110}}));
}

// --- drawing -------------------------------------------------------------------------------

TEST_F(DesignerFixture, HandlesAroundEverySelectedControl) {
  designer.Select(a);
  designer.AddToSelection(c);
  const QImage img = Grab();
  for (QWidget* w : {a, c}) {
    const QRect r = ControlBounds(w);
    // Relies on the handle values being consecutive from hdTopLeft to hdLeft. Each handle must
    // show black at its centre.
    for (int h = hdTopLeft; h <= hdLeft; ++h)
      EXPECT_EQ(Px(img, HandleRect(r, static_cast<THandle>(h)).center()), 0u) << h;
  }
  // The unselected control is the counterpart: no black where its handle would be.
  EXPECT_NE(Px(img, HandleRect(ControlBounds(b), hdTopLeft).center()), 0u);
  designer.HideHandles();
  // Needs a fresh grab, as the earlier image still shows the handles.
  EXPECT_NE(Px(Grab(), HandleRect(ControlBounds(a), hdTopLeft).center()), 0u);
}

// Places the controls so that their common bounds, (10, 5) to (120, 80), match none of them: the
// left edge comes from a, the top from c, the right and bottom from b. One rectangle can thus be
// told from three.
class GuideDrawing : public DesignerFixture {
protected:
  // Runs after the base constructor and so replaces the bounds the controls were made with.
  void SetUp() override {
    SetControlBounds(a, QRect(10, 10, 40, 20));
    SetControlBounds(b, QRect(100, 40, 20, 40));
    SetControlBounds(c, QRect(60, 5, 10, 4));
    designer.Select(a);
    designer.AddToSelection(b);
    designer.AddToSelection(c);
  }
  // A move in progress whose offset snaps to (0, 0).
  QImage Moving() {
    // The offset (4, 4) rounds to nothing, so the feedback is drawn right at the controls. The
    // picture is taken before the release, while the move is still in progress.
    Press(b, QPoint(110, 60));
    MoveTo(b, QPoint(114, 64));
    const QImage img = Grab();
    Release(b, QPoint(114, 64));
    return img;
  }
};

TEST_F(GuideDrawing, GuideModeDrawsOneBoundingRectangleWithGuideLines) {
  // Set before the move begins; the fixture resets it afterwards.
  DesignSwitches().GuideMode = 1;
  const QImage img = Moving();
  // (10, 5) - (120, 80), right and bottom exclusive.
  for (QPoint p : {QPoint(10, 5), QPoint(119, 5), QPoint(10, 79), QPoint(119, 79), QPoint(60, 5), QPoint(10, 40),
                   QPoint(119, 30), QPoint(80, 79)})
    EXPECT_EQ(Px(img, p), kGreenPx) << p.x() << "," << p.y();
  // Not one rectangle per control.
  EXPECT_NE(Px(img, QPoint(49, 20)), kGreenPx);
  // This point and the one before lie on the edges of b and a, away from the common bounds, so
  // they would be green if each control had its own rectangle.
  EXPECT_NE(Px(img, QPoint(100, 60)), kGreenPx);
  // Guide lines run out from the corners along the edges.
  for (QPoint p : {QPoint(5, 5), QPoint(0, 79), QPoint(300, 5), QPoint(590, 79), QPoint(10, 200), QPoint(119, 399),
                   QPoint(10, 0), QPoint(119, 2)})
    EXPECT_EQ(Px(img, p), kGuidePx) << p.x() << "," << p.y();
  EXPECT_EQ(ControlBounds(a), QRect(10, 10, 40, 20));  // nothing moved
}

TEST_F(GuideDrawing, WithoutGuideModeOneRectanglePerControlAndNoGuides) {
  const QImage img = Moving();
  // The three points lie on the right edge of a, the left edge of b and the right edge of c.
  EXPECT_EQ(Px(img, QPoint(49, 20)), kGreenPx);
  EXPECT_EQ(Px(img, QPoint(100, 60)), kGreenPx);
  EXPECT_EQ(Px(img, QPoint(69, 7)), kGreenPx);
  EXPECT_NE(Px(img, QPoint(119, 5)), kGreenPx);  // no bounding rectangle
  // Scans the whole image, since a guide line could be anywhere. ASSERT stops at the first hit
  // instead of reporting each pixel of a line.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_NE(Px(img, QPoint(x, y)), kGuidePx) << x << "," << y;
}

TEST_F(GuideDrawing, TheRubberBandNeverHasGuideLines) {
  // Guide mode is on here, so missing guide lines are due to the band and not to the switch.
  DesignSwitches().GuideMode = 1;
  Press(surface, QPoint(300, 200));
  MoveTo(surface, QPoint(400, 300));
  const QImage img = Grab();
  Release(surface, QPoint(400, 300));
  EXPECT_EQ(Px(img, QPoint(300, 200)), kGreenPx);
  // The band includes the pixel it ends on, whereas a control's rectangle ends one pixel before
  // its right and bottom bounds.
  EXPECT_EQ(Px(img, QPoint(400, 300)), kGreenPx);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_NE(Px(img, QPoint(x, y)), kGuidePx) << x << "," << y;
}

TEST_F(GuideDrawing, TheMoveFeedbackFollowsTheSnappedOffset) {
  Press(b, QPoint(110, 60));
  MoveTo(b, QPoint(136, 73));  // (26, 13) snaps to (30, 10)
  const QImage img = Grab();
  Release(b, QPoint(136, 73));
  // a's corner (10, 10) moved by (30, 10).
  EXPECT_EQ(Px(img, QPoint(40, 20)), kGreenPx);
  // b would span 130 to 150 and 50 to 90, so its last pixel is (149, 89).
  EXPECT_EQ(Px(img, QPoint(149, 89)), kGreenPx);
  EXPECT_EQ(ControlBounds(a), QRect(40, 20, 40, 20));
  EXPECT_EQ(ControlBounds(b), QRect(130, 50, 20, 40));
  // The top goes from 5 to 15, which is no multiple of 10: the offset is snapped, not the
  // position, and the controls keep their distances.
  EXPECT_EQ(ControlBounds(c), QRect(90, 15, 10, 4));
}

}  // namespace
}  // namespace qx
