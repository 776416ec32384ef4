// The Align and Size commands on the fixture page: packing and equal
// spacing, spacing with a chosen gap, equal sizes, stretching to the
// outermost edge, rolling up, shrinking containers, and one undo step per
// command.

#include <QLabel>
#include <QScreen>

#include "controller/layoutcommands.h"
#include "controller/tests/layoutfixture.h"
#include "elements/condpanel.h"
#include "elements/custompanel.h"

namespace qx::test {
namespace {

using Lefts3 = std::vector<int>;

TEST(LayoutSorts, EqualKeysKeepTheirOrder) {
  QWidget parent;
  std::vector<QWidget*> w;
  // The first and third rectangles share both left and top, so a sort that is not stable could
  // swap them in the first two checks.
  const QRect rects[] = {{30, 5, 10, 10}, {10, 40, 40, 10}, {30, 5, 20, 5}, {5, 20, 10, 30}};
  for (const QRect& r : rects) {
    w.push_back(new QWidget(&parent));
    w.back()->setGeometry(r);
  }
  // Each sort gets a fresh list in creation order, and the result is turned into indexes into w so
  // that it can be compared with plain numbers.
  auto order = [&](void (*sort)(QList<QWidget*>&)) {
    QList<QWidget*> list(w.begin(), w.end());
    sort(list);
    std::vector<int> out;
    for (QWidget* x : list) out.push_back(static_cast<int>(std::find(w.begin(), w.end(), x) - w.begin()));
    return out;
  };
  EXPECT_EQ(order(SortControlsByLeft), (std::vector<int>{3, 1, 0, 2}));
  EXPECT_EQ(order(SortControlsByTop), (std::vector<int>{0, 2, 3, 1}));
  // Rights 40, 50, 50, 15: the two of 50 keep their order.
  EXPECT_EQ(order(SortControlsByRightDesc), (std::vector<int>{1, 2, 0, 3}));
  // Bottoms 15, 50, 10, 50.
  EXPECT_EQ(order(SortControlsByBottomDesc), (std::vector<int>{1, 3, 0, 2}));
}

TEST(LayoutSorts, InnerContainersComeFirst) {
  QWidget top;
  auto* outer = new QWidget(&top);
  auto* middle = new QWidget(outer);
  auto* inner = new QWidget(middle);
  auto* other = new QWidget(&top);
  // The two direct children of top have the same depth and keep the order they were given in;
  // middle and inner move ahead of them because they lie deeper.
  QList<QWidget*> list{outer, other, middle, inner};
  OrderInnerContainersFirst(list);
  EXPECT_EQ(list, (QList<QWidget*>{inner, middle, outer, other}));
}

TEST_F(LayoutTest, SpaceHorizontallyProposesTheAverageGapAndPlacesCumulatively) {
  // The selection order is mixed on purpose: gaps are measured and controls placed from left to
  // right, whatever was selected first.
  Select({"B3", "B1", "B2"});
  AnswerSpacer(5, true);
  SpaceSelectionHorizontally();
  // Gaps 20 and 10: (20 + 10) div 2.
  EXPECT_EQ(proposed, 15);
  // B1 stays at 10. B2 goes to 10 + 30 + 5 = 45, and B3 follows from the new place of B2: 45 + 30
  // + 5 = 80.
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), (Lefts3{10, 45, 80}));
  EXPECT_EQ(ModelRect("B3"), QRect(80, 10, 20, 23));

  AnswerSpacer(50, false);
  SpaceSelectionHorizontally();
  // The proposal is worked out anew from the present positions, where both gaps are now 5.
  EXPECT_EQ(proposed, 5);
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), (Lefts3{10, 45, 80})) << "Cancel moves nothing";
}

TEST_F(LayoutTest, SpaceProposalsRoundTowardZero) {
  struct Case {
    const char* name;
    bool horizontal;
    QRect b1, b2, b3;
    int proposed;
  };
  // Integer division drops the fraction toward zero, so -5 gives -2 where rounding down would give
  // -3, and 7 + 12 = 19 gives 9.
  const Case cases[] = {
      // Overlaps of 2 and 3: -5 div 2.
      {"NegativeSum", true, {10, 10, 30, 23}, {38, 10, 30, 23}, {65, 10, 20, 23}, -2},
      // Form controls keep their 23-pixel line height: gaps 7 and 12.
      {"Vertical", false, {10, 10, 30, 23}, {10, 40, 30, 23}, {10, 75, 30, 23}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place("B1", c.b1.x(), c.b1.y(), c.b1.width(), c.b1.height());
    Place("B2", c.b2.x(), c.b2.y(), c.b2.width(), c.b2.height());
    Place("B3", c.b3.x(), c.b3.y(), c.b3.width(), c.b3.height());
    Select({"B1", "B2", "B3"});
    AnswerSpacer(0, true);
    if (c.horizontal)
      SpaceSelectionHorizontally();
    else
      SpaceSelectionVertically();
    EXPECT_EQ(proposed, c.proposed);
  }
  // These are the positions after the last case, the vertical one. A gap of 0 packs the controls:
  // 10 + 23 = 33, then 33 + 23 = 56.
  EXPECT_EQ(Bounds("B2").y(), 33);
  EXPECT_EQ(Bounds("B3").y(), 56);
}

TEST_F(LayoutTest, SpaceEquallyPacksWhatDoesNotFit) {
  struct Case {
    const char* name;
    std::vector<std::string> selection;
    std::vector<QRect> before;  // B1, B2, B3
    Lefts3 after;
  };
  // Between the outer two there are 60 pixels, from 40 to 100. A middle control 80 wide does not
  // fit, so all are packed: 10, 40, 120. One 20 wide leaves 40 to share, 20 on each side, and
  // lands at 60. For two controls B3 moves up to the right edge of B1 at 40, and the unselected B2
  // stays at 60.
  const Case cases[] = {
      // Two controls are always packed, whatever their distance.
      {"Two", {"B1", "B3"}, {{10, 10, 30, 23}, {60, 10, 30, 23}, {300, 10, 20, 23}}, {10, 60, 40}},
      // The wide middle one does not fit between the outer two: side by side in left order.
      {"MiddleTooWide", {"B3", "B1", "B2"}, {{10, 10, 30, 23}, {30, 40, 80, 23}, {100, 10, 20, 23}}, {10, 40, 120}},
      // It fits: the designer spaces it equally between the two that stay.
      {"Fits", {"B1", "B2", "B3"}, {{10, 10, 30, 23}, {45, 10, 20, 23}, {100, 10, 20, 23}}, {10, 60, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* names[] = {"B1", "B2", "B3"};
    for (int i = 0; i < 3; ++i) Place(names[i], c.before[i].x(), c.before[i].y(), c.before[i].width(), 23);
    Select(c.selection);
    AlignSelectedElements(akSpaceHorizontallyEqually);
    EXPECT_EQ(Lefts({"B1", "B2", "B3"}), c.after);
  }
  EXPECT_EQ(ModelRect("B2").x(), 60);
}

TEST_F(LayoutTest, SpaceEquallyWithDifferentParentsChangesNothing) {
  for (int kind : {akSpaceHorizontallyEqually, akSpaceVerticallyEqually}) {
    SCOPED_TRACE(kind);
    Select({"B1", "E1"});
    // Two controls would be packed if they had the same parent. Here their coordinates are
    // relative to different parents and cannot be compared, so packing must not be chosen either.
    EXPECT_FALSE(MustPackHorizontally(window));
    AlignSelectedElements(kind);
    EXPECT_EQ(Bounds("B1"), QRect(10, 10, 30, 23));
    EXPECT_EQ(Bounds("E1"), QRect(50, 60, 150, 40));
  }
}

TEST_F(LayoutTest, EqualizeTakesTheControlSelectedLast) {
  struct Case {
    std::vector<std::string> selection;
    bool widths;
    int expected;
  };
  const Case cases[] = {{{"B1", "B3"}, true, 20}, {{"B3", "B1", "B2"}, true, 30}, {{"Inner", "Box"}, false, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection.back());
    // An earlier case has changed these widths, so they are set back; otherwise the controls could
    // already be equal and the case would prove nothing.
    Place("B1", 10, 10, 30, 23);
    Place("B3", 100, 10, 20, 23);
    Select(c.selection);
    c.widths ? EqualizeSelectionWidths() : EqualizeSelectionHeights();
    for (const std::string& n : c.selection)
      EXPECT_EQ(c.widths ? Bounds(n).width() : Bounds(n).height(), c.expected) << n;
  }
}

TEST_F(LayoutTest, SizeToMostMovesOneEdgeWithinTheFirstOnesParent) {
  struct Case {
    const char* name;
    void (*command)();
    const char *first, *second;
    QRect firstBefore, secondBefore, firstAfter, secondAfter;
  };
  // The opposite edge stays where it is. For RightMost the furthest right edge is 60 + 30 = 90, so
  // B1 grows to 90 - 10 = 80. For TopMost the bottom of Other stays at 350 while its top rises
  // from 150 to 100, which makes it 250 high.
  const Case cases[] = {
      {"RightMost",
       SizeSelectionToRightMost,
       "B1",
       "B2",
       {10, 10, 30, 23},
       {60, 10, 30, 23},
       {10, 10, 80, 23},
       {60, 10, 30, 23}},
      {"LeftMost",
       SizeSelectionToLeftMost,
       "B1",
       "B2",
       {10, 10, 30, 23},
       {60, 10, 30, 23},
       {10, 10, 30, 23},
       {10, 10, 80, 23}},
      {"BottomMost",
       SizeSelectionToBottomMost,
       "Box",
       "Other",
       {10, 100, 400, 200},
       {450, 150, 300, 200},
       {10, 100, 400, 250},
       {450, 150, 300, 200}},
      {"TopMost",
       SizeSelectionToTopMost,
       "Box",
       "Other",
       {10, 100, 400, 200},
       {450, 150, 300, 200},
       {10, 100, 400, 200},
       {450, 100, 300, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.first, c.firstBefore.x(), c.firstBefore.y(), c.firstBefore.width(), c.firstBefore.height());
    Place(c.second, c.secondBefore.x(), c.secondBefore.y(), c.secondBefore.width(), c.secondBefore.height());
    // The control selected first decides which parent counts. E1 has another one, so it is neither
    // measured nor resized.
    Select({c.first, c.second, "E1"});
    c.command();
    EXPECT_EQ(Bounds(c.first), c.firstAfter);
    EXPECT_EQ(Bounds(c.second), c.secondAfter);
    EXPECT_EQ(Bounds("E1"), QRect(50, 60, 150, 40)) << "another parent";
  }
  EXPECT_EQ(ModelRect("Other"), QRect(450, 100, 300, 250));
  // With only one control of the first one's parent nothing changes.
  Select({"E1", "B1"});
  // E1 now comes first and its parent counts, which leaves B1 out and E1 with nothing to be
  // compared with.
  SizeSelectionToRightMost();
  EXPECT_EQ(Bounds("E1"), QRect(50, 60, 150, 40));
}

TEST_F(LayoutTest, ShrinkFitsContainersAroundTheirChildrenInnerFirst) {
  EXPECT_EQ(AsElementFamily(Control("Box"))->BorderWidth(), 1);
  Select({"Box"});
  ShrinkSelectedContainers();
  // Children reach 200 x 100, the border is 1 pixel.
  EXPECT_EQ(Bounds("Box"), QRect(10, 100, 202, 102));
  EXPECT_EQ(ModelRect("Box"), QRect(10, 100, 202, 102));

  // Selected outer first: the inner panel still shrinks before the one holding it.
  Select({"Other", "Inner"});
  ShrinkSelectedContainers();
  // A button is 23 pixels high.
  EXPECT_EQ(Bounds("Inner").size(), QSize(45, 28));
  EXPECT_EQ(Bounds("Other").size(), QSize(145, 78));

  // A container already fitting stays as it is.
  const QRect before = Bounds("Box");
  Select({"Box"});
  ShrinkSelectedContainers();
  EXPECT_EQ(Bounds("Box"), before);
}

TEST_F(LayoutTest, RollUpTogglesEachContainerByItsOwnState) {
  auto* box = qobject_cast<TECustomPanel*>(Control("Box"));
  auto* other = qobject_cast<TECustomPanel*>(Control("Other"));
  auto* conditions = qobject_cast<TEConditionPanel*>(Control("Switch"));
  ASSERT_TRUE(box && other && conditions);
  // Box is rolled up beforehand so that the selection holds both states. One command then opens
  // Box and closes the other two, instead of giving all of them the same state. B1 is a plain
  // button among the containers.
  box->SetRollup(true);
  ASSERT_TRUE(box->RolledUp());
  Select({"Box", "Other", "Switch", "B1"});
  ToggleSelectionRollUp();
  EXPECT_FALSE(box->RolledUp());
  EXPECT_TRUE(other->RolledUp());
  EXPECT_TRUE(conditions->RolledUp());
  handler->Undo();
  EXPECT_FALSE(other->RolledUp());
  EXPECT_FALSE(conditions->RolledUp());
}

TEST_F(LayoutTest, AlignToLeftTakesTheSmallestLeftOrWithCtrlTheLastSelected) {
  bool ctrl = false;
  // The hook reads the local variable by reference, so the test presses and releases Ctrl by
  // changing ctrl, without any key events.
  window->DesignHelper()->CtrlHeld = [&ctrl] { return ctrl; };
  // The buttons are 23 high and start at 10, 40 and 70, so they do not cover each other once their
  // left edges line up.
  Place("B2", 60, 40, 30, 23);
  Place("B3", 100, 70, 20, 23);
  Select({"B2", "B3", "B1"});
  Shot(window, "align-left-before");
  AlignSelectedElements(akAlignLefts);
  Shot(window, "align-left-after");
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), (Lefts3{10, 10, 10}));
  // The first command has put all three at 10, so they are spread out again. With Ctrl held B2 is
  // the reference, being selected last, and the others move to its 60 although B1 lies further
  // left.
  Place("B1", 10, 10, 30, 23);
  Place("B2", 60, 10, 30, 23);
  Place("B3", 100, 10, 20, 23);
  ctrl = true;
  Select({"B1", "B3", "B2"});
  AlignSelectedElements(akAlignLefts);
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), (Lefts3{60, 60, 60}));
  EXPECT_EQ(ModelRect("B1").x(), 60);
}

// The captions of 2, 3, 7 and 8 read swapped against what they do; the effects are these.
TEST_F(LayoutTest, CentringKindsUnderTheirCaptions) {
  Place("B1", 10, 10, 30, 23);
  QWidget* surface = Control("B1")->parentWidget();
  const QRect client = ClientRectOf(surface);
  struct Case {
    const char* caption;
    int kind;
    std::function<void()> check;
  };
  // The first two checks compare middles: 15 and 11 are half of B1's 30 by 23 in whole pixels, 200
  // and 100 half of Box's 400 by 200. The last two take the span of both controls as one block and
  // centre that in the parent. QRect::right() and bottom() name the last pixel inside, hence the +
  // 1.
  const Case cases[] = {
      {"Align vertical centers", akAlignHorizontalCentres,
       [&] { EXPECT_EQ(Bounds("B1").x() + 15, Bounds("Box").x() + 200); }},
      {"Align horizontal centers", akAlignVerticalCentres,
       [&] { EXPECT_EQ(Bounds("B1").y() + 11, Bounds("Box").y() + 100); }},
      {"Center vertically in parent", akCentreInParentHorizontally,
       [&] {
         const int lo = std::min(Bounds("B1").x(), Bounds("Box").x());
         const int hi = std::max(Bounds("B1").right(), Bounds("Box").right()) + 1;
         EXPECT_EQ(lo, client.width() / 2 - (hi - lo) / 2);
       }},
      {"Center horizontally in parent", akCentreInParentVertically,
       [&] {
         const int lo = std::min(Bounds("B1").y(), Bounds("Box").y());
         const int hi = std::max(Bounds("B1").bottom(), Bounds("Box").bottom()) + 1;
         EXPECT_EQ(lo, client.height() / 2 - (hi - lo) / 2);
       }},
  };
  // The positions are not set back between the cases. Each check reads the current bounds and
  // compares them with each other or with the parent, so it does not matter where the case before
  // left the controls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Select({"B1", "Box"});
    AlignSelectedElements(c.kind);
    c.check();
  }
}

TEST_F(LayoutTest, EachCommandIsOneUndoStep) {
  Select({"B1", "B2", "B3"});
  const std::vector<int> start = Lefts({"B1", "B2", "B3"});
  AlignSelectedElements(akAlignRights);
  const std::vector<int> aligned = Lefts({"B1", "B2", "B3"});
  // The rights are 40, 90 and 120. All move to 120, so the lefts become 120 - 30 = 90 twice and
  // 120 - 20 = 100.
  EXPECT_EQ(aligned, (Lefts3{90, 90, 100}));
  EqualizeSelectionWidths();
  EXPECT_EQ(Bounds("B1").width(), 20);
  // The first undo gives back the width alone and leaves the alignment standing. If the two
  // commands shared a step, the lefts would jump back here as well.
  handler->Undo();
  EXPECT_EQ(Bounds("B1").width(), 30);
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), aligned);
  handler->Undo();
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), start);
  EXPECT_EQ(ModelRect("B1").x(), 10);
  // One redo repeats the alignment but not the width change, so B1 is still 30 wide.
  handler->Redo();
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), aligned);
  EXPECT_EQ(Bounds("B1").width(), 30);
}

TEST_F(LayoutTest, NothingHappensOutsideDesignMode) {
  Select({"B1", "B2", "B3"});
  window->SetDesignerActive(false);
  AlignSelectedElements(akAlignLefts);
  EqualizeSelectionWidths();
  EXPECT_EQ(Lefts({"B1", "B2", "B3"}), (Lefts3{10, 60, 100}));
  // Not even an empty undo step may be left behind by a command that did nothing.
  EXPECT_FALSE(page->CanUndo());
}

TEST_F(LayoutTest, TheSpacerDialog) {
  TSpacerForm* form = SpacerForm();
  EXPECT_EQ(form->windowTitle(), "Space...");
  EXPECT_EQ(form->CaptionLabel()->text(), "&Space:");
  EXPECT_EQ(form->size(), QSize(254, 92));
  EXPECT_EQ(form->OKButton()->text(), "OK");
  EXPECT_EQ(form->CancelButton()->text(), "Cancel");
  EXPECT_EQ(SpacerForm(), form) << "one instance";
  form->SetSpace(-12345);
  EXPECT_EQ(form->GetSpace(), -12345) << "no limits";
  // Escape closes it as Cancel.
  QTimer::singleShot(0, [form] { QTest::keyClick(form, Qt::Key_Escape); });
  // Execute does not return before the dialog closes, so the key press is queued ahead of it and
  // arrives once its event loop is running.
  EXPECT_FALSE(form->Execute());
  // Kept reachable on a small screen.
  EXPECT_EQ(TSpacerForm::KeepReachable({700, 590}, {800, 600}), QPoint(700, 500));
  // Each coordinate is limited to the screen size less 100, so a corner of the dialog stays in
  // reach: 760 becomes 800 - 100 = 700, as 590 became 600 - 100 = 500 above. Smaller values pass
  // unchanged.
  EXPECT_EQ(TSpacerForm::KeepReachable({760, 100}, {800, 600}), QPoint(700, 100));
  EXPECT_EQ(TSpacerForm::KeepReachable({100, 100}, {800, 600}), QPoint(100, 100));
  delete form;
  // ExistingSpacerForm reports the instance without creating one, so it shows that deleting the
  // form also clears the shared pointer; SpacerForm would hand out a form here.
  EXPECT_EQ(ExistingSpacerForm(), nullptr);
}

}  // namespace
}  // namespace qx::test
