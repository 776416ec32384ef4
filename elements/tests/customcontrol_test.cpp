#include "elements/customcontrol.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <ostream>

#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "elements/elementcontrols.h"
#include "foundation/gui/winutils.h"
#include "foundation/strutils.h"
#include "model/element.h"

namespace qx {
namespace {

QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
QRgb Px(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}

// --- words ---------------------------------------------------------------------------

struct WordCase {
  const char* Word;
  int Dock;
  int Handle;
};
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << c.Word;
}

class DockAndHandleWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(DockAndHandleWords, ConvertBothWays) {
  const WordCase& c = GetParam();
  EXPECT_EQ(TextToDock(c.Word), c.Dock);
  EXPECT_EQ(TextToHandlePos(c.Word), c.Handle);
  if (c.Dock) {
    EXPECT_EQ(DockToText(c.Dock), LowerCase(c.Word));
  }
  if (c.Handle) {
    EXPECT_EQ(HandlePosToText(c.Handle), LowerCase(c.Word));
  }
}

INSTANTIATE_TEST_SUITE_P(All, DockAndHandleWords,
                         ::testing::Values(WordCase{"top", 1, 0}, WordCase{"Bottom", 2, 0}, WordCase{"LEFT", 3, 0},
                                           WordCase{"right", 4, 0}, WordCase{"client", 5, 0}, WordCase{"topleft", 0, 1},
                                           WordCase{"topright", 0, 2}, WordCase{"bottomleft", 0, 3},
                                           WordCase{"BottomRight", 0, 4}, WordCase{"middle", 0, 0},
                                           WordCase{"", 0, 0}));

TEST(DockAndHandleWordsEdges, OutsideTheTableIsNone) {
  EXPECT_EQ(DockToText(-1), "none");
  EXPECT_EQ(DockToText(6), "none");
  EXPECT_EQ(HandlePosToText(5), "none");
  EXPECT_EQ(HandlePosToText(0), "none");
  EXPECT_EQ(HandlePosToText(TextToHandlePos("diagonal")), "none");
}

// --- alerts ----------------------------------------------------------------------------

struct Page : ::testing::Test {
  TDesignHolder holder;
  Page() { holder.resize(600, 400); }
  TECustomControl* Add(QWidget* parent, QRect r) {
    auto* c = new TECustomControl(parent);
    c->SetBoundsRect(r);
    return c;
  }
};

TEST_F(Page, OverlappingSiblingsAreBothInAlert) {
  auto* p = Add(&holder, {10, 10, 300, 200});
  auto* a = Add(p, {0, 0, 50, 50});
  auto* b = Add(p, {49, 49, 50, 50});
  EXPECT_TRUE(a->GetAlert());
  EXPECT_TRUE(b->GetAlert());
  EXPECT_TRUE(p->GetAlert());
  EXPECT_TRUE(p->HasConflicts());
  b->SetBounds(50, 50, 50, 50);  // touching edges do not overlap
  EXPECT_FALSE(a->GetAlert());
  EXPECT_FALSE(b->GetAlert());
  EXPECT_FALSE(p->GetAlert());
}

TEST_F(Page, ChildStickingOutIsListedAlone) {
  auto* p = Add(&holder, {10, 10, 100, 100});
  auto* a = Add(p, {80, 10, 40, 20});
  EXPECT_TRUE(a->GetAlert());
  EXPECT_TRUE(p->GetAlert());
  ASSERT_EQ(p->AlertList().size(), 1);
  EXPECT_EQ(p->AlertList().first(), a);
}

TEST_F(Page, ClearingAlertKeepsItWhileConflictsRemain) {
  auto* p = Add(&holder, {10, 10, 100, 100});
  auto* a = Add(p, {0, 0, 50, 50});
  Add(p, {10, 10, 50, 50});
  p->Border()->SetAlert(false);
  EXPECT_TRUE(p->GetAlert());  // it lists conflicting children
  a->SetAlert(false);
  EXPECT_TRUE(a->GetAlert());  // its parent lists it
}

TEST_F(Page, CanAlertFalseNeverAlertsAndLeavesOthersAlone) {
  auto* p = Add(&holder, {10, 10, 300, 200});
  auto* quiet = Add(p, {0, 0, 50, 50});
  quiet->SetCanAlert(false);
  auto* other = Add(p, {10, 10, 50, 50});
  EXPECT_FALSE(quiet->GetAlert());
  EXPECT_FALSE(other->GetAlert());
  quiet->Border()->SetAlert(true);
  EXPECT_FALSE(quiet->GetAlert());
}

TEST_F(Page, SurfaceListsItsOwnChildren) {
  auto* a = Add(&holder, {0, 0, 50, 50});
  auto* b = Add(&holder, {50, 0, 50, 50});
  EXPECT_FALSE(a->GetAlert());
  b->SetBounds(49, 0, 50, 50);
  EXPECT_TRUE(a->GetAlert());
  EXPECT_TRUE(b->GetAlert());
  auto* out = Add(&holder, {580, 380, 40, 40});
  EXPECT_TRUE(out->GetAlert());
  delete b;
  EXPECT_FALSE(a->GetAlert());
}

// --- bounds ---------------------------------------------------------------------------

TEST_F(Page, NewControlIs400By100AndNegativePositionsBecomeZero) {
  TECustomControl c(&holder);
  EXPECT_EQ(c.size(), QSize(400, 100));
  c.SetBounds(-5, -7, 40, 30);
  EXPECT_EQ(c.BoundsRect(), QRect(0, 0, 40, 30));
}

struct FlagCase {
  std::uint8_t Flags;
  QRect Expected;
};
void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << "flags " << int(c.Flags);
}

class DesignFlagBounds : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DesignFlagBounds, LockedPartsKeepTheirValues) {
  TDesignHolder holder;
  holder.resize(600, 400);
  TECustomControl c(&holder);
  c.SetBounds(10, 20, 100, 50);
  c.SetDesignFlags(GetParam().Flags);
  c.SetBounds(30, 40, 120, 60);
  EXPECT_EQ(c.BoundsRect(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(All, DesignFlagBounds,
                         ::testing::Values(FlagCase{0x00, {30, 40, 120, 60}}, FlagCase{0x03, {10, 20, 100, 50}},
                                           FlagCase{0x01, {10, 20, 120, 60}}, FlagCase{0x02, {30, 40, 100, 50}},
                                           FlagCase{0x04, {10, 40, 120, 60}}, FlagCase{0x08, {30, 20, 120, 60}},
                                           FlagCase{0x10, {30, 40, 100, 60}}, FlagCase{0x20, {30, 40, 120, 50}}));

TEST_F(Page, ResizeRefusedWithBothSizeLocks) {
  TECustomControl c(&holder);
  c.SetDesignFlags(0x30);
  int w = 10, h = 10;
  EXPECT_FALSE(c.CanResize(w, h));
  c.SetDesignFlags(0x20);
  EXPECT_TRUE(c.CanResize(w, h));
  EXPECT_EQ(h, 100);
  EXPECT_EQ(w, 10);
}

TEST_F(Page, MovedWithoutResizeReportsOnMoved) {
  TECustomControl c(&holder);
  int moved = 0;
  c.OnMoved = [&](QWidget*) { ++moved; };
  c.SetBounds(5, 5, 400, 100);
  EXPECT_EQ(moved, 1);
  c.SetBounds(5, 5, 300, 100);
  EXPECT_EQ(moved, 1);
}

TEST_F(Page, DockingToClientAndBackRestoresTheBounds) {
  auto* c = Add(&holder, {20, 30, 100, 50});
  c->SetAlign(alClient);
  EXPECT_EQ(c->BoundsRect(), QRect(0, 0, 600, 400));
  c->SetAlign(alNone);
  EXPECT_EQ(c->BoundsRect(), QRect(20, 30, 100, 50));
  c->SetAlign(alTop);
  EXPECT_EQ(c->BoundsRect(), QRect(0, 0, 600, 50));
}

TEST_F(Page, PercentageBoundsFollowTheParentClientSize) {
  auto* p = Add(&holder, {0, 0, 200, 100});
  auto* c = Add(p, {50, 25, 100, 10});
  c->BoundsProps()->SetMeasureType(TEBoundsProperties::mtPercentage);
  EXPECT_EQ(c->BoundsProps()->Left(), 25);
  EXPECT_EQ(c->BoundsProps()->Top(), 25);
  EXPECT_EQ(c->BoundsProps()->Width(), 50);
  c->BoundsProps()->SetLeft(10);
  EXPECT_EQ(c->x(), 20);
  EXPECT_EQ(c->BoundsRect(), QRect(20, 25, 100, 10));  // the unit change left it where it was
  c->BoundsProps()->SetMeasureType(TEBoundsProperties::mtPixel);
  EXPECT_EQ(c->BoundsProps()->Left(), 20);
}

TEST_F(Page, BorderWidthMovesTheClientAreaInside) {
  auto* p = Add(&holder, {0, 0, 200, 100});
  auto* c = Add(p, {0, 0, 20, 20});
  p->Border()->SetBorderWidth(3);
  EXPECT_EQ(p->ClientRect(), QRect(0, 0, 194, 94));
  EXPECT_EQ(c->BoundsRect(), QRect(0, 0, 20, 20));
  EXPECT_EQ(c->pos(), QPoint(3, 3));
  EXPECT_FALSE(c->GetAlert());
  p->Border()->SetBorderWidth(-4);
  EXPECT_EQ(p->BorderWidth(), 0);
}

// --- frames -----------------------------------------------------------------------------

TEST_F(Page, BorderWidthThreeWithFlatLookDrawsThreeSolidRectangles) {
  auto* c = Add(&holder, {10, 10, 60, 40});
  c->SetColor(0x00FFFFFF);
  c->Border()->SetBorderWidth(3);
  c->Border()->SetFlat(true);
  c->Border()->SetFlatColor(0x00008000);
  const QImage img = c->grab().toImage();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Px(img, i, 20), Rgb(0x00008000)) << i;
    EXPECT_EQ(Px(img, 30, i), Rgb(0x00008000)) << i;
    EXPECT_EQ(Px(img, 59 - i, 20), Rgb(0x00008000)) << i;
  }
  EXPECT_EQ(Px(img, 3, 20), Rgb(0x00FFFFFF));
}

TEST_F(Page, FlatLookAloneDrawsOneDottedSilverRectangle) {
  auto* c = Add(&holder, {10, 10, 60, 40});
  c->SetColor(0x00FFFFFF);
  c->SetShowFlat(true);
  const QImage img = c->grab().toImage();
  int silver = 0, white = 0;
  for (int x = 0; x < 60; ++x) (Px(img, x, 0) == Rgb(clSilver) ? silver : white)++;
  EXPECT_GT(silver, 10);
  EXPECT_GT(white, 10);  // the gaps show the control colour
  EXPECT_EQ(Px(img, 1, 20), Rgb(0x00FFFFFF));
}

TEST_F(Page, AlertFrameUsesTheAlertColour) {
  auto* p = Add(&holder, {10, 10, 100, 100});
  p->SetColor(0x00FFFFFF);
  Add(p, {80, 10, 40, 20});
  ASSERT_TRUE(p->GetAlert());
  const QImage img = p->grab().toImage();
  bool seen = false;
  for (int y = 0; y < 100; ++y) seen = seen || Px(img, 0, y) == Rgb(kDefaultAlertColor);
  EXPECT_TRUE(seen);
}

TEST(AlertMarker, IsRedSquareWithWhiteInsideAndRedStrokes) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  DrawAlertMarker(p, 4, 4);
  p.end();
  EXPECT_EQ(Px(img, 4, 4), 0xFF0000u);
  EXPECT_EQ(Px(img, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Px(img, 9, 6), 0xFF0000u);    // column 5, row 2
  EXPECT_EQ(Px(img, 10, 13), 0xFF0000u);  // column 6, row 9
  EXPECT_EQ(Px(img, 9, 11), 0xFFFFFFu);   // the gap at row 7
}

TEST_F(Page, DesignImageIsCopiedAndFreed) {
  TECustomControl c(&holder);
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  c.SetDesignImage(&img);
  ASSERT_NE(c.DesignImage(), nullptr);
  img.fill(Qt::blue);
  EXPECT_EQ(c.DesignImage()->pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  c.SetDesignImage(nullptr);
  EXPECT_EQ(c.DesignImage(), nullptr);
}

TEST_F(Page, BeforeDestroyRunsFirstAndItsExceptionIsSwallowed) {
  auto* c = new TECustomControl(&holder);
  bool called = false;
  c->OnBeforeDestroy = [&](QWidget* w) {
    called = w == c;
    throw std::runtime_error("ignored");
  };
  EXPECT_NO_THROW(delete c);
  EXPECT_TRUE(called);
}

TEST_F(Page, NotSelectableControlsAreTransparentToTheMouse) {
  TECustomControl c(&holder);
  c.SetDesignFlags(dfNotSelectable);
  EXPECT_TRUE(c.testAttribute(Qt::WA_TransparentForMouseEvents));
  c.SetDesignFlags(0);
  c.SetDisableClick(true);
  EXPECT_TRUE(c.testAttribute(Qt::WA_TransparentForMouseEvents));  // outside design mode
  holder.SetDesignMode(true);
  EXPECT_FALSE(c.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// --- a simulator bound to its element ---------------------------------------------------

TEST_F(Page, BoundControlFollowsTheElementAndWritesMovesBack) {
  NodePtr<TBaseElement> element = MakeNode<TBaseElement>();
  element->SetRect(40, 30, 120, 60);
  auto* c = Add(&holder, {0, 0, 10, 10});
  c->SetElement(element.get());
  ApplyElementRectToControl(c);
  EXPECT_EQ(c->BoundsRect(), QRect(40, 30, 120, 60));
  SetElementPropertyText(c, "rect.left", "70");
  EXPECT_EQ(c->BoundsRect(), QRect(70, 30, 120, 60));
  SetElementPropertyText(c, "rect.width", "wide");  // no number: nothing changes
  EXPECT_EQ(c->width(), 120);
  c->OnMoved = [](QWidget* w) { WriteControlBoundsToElement(w); };
  c->SetBounds(90, 15, 120, 60);
  TElementRect r;
  element->GetRect(r);
  EXPECT_EQ(r, (TElementRect{15, 90, 120, 60}));
  EXPECT_EQ(GetElementControlNode(c), element.get());
  DetachControlTree(c);
  EXPECT_EQ(GetElementControlNode(c), nullptr);
}

// --- a docked control that shrinks ------------------------------------------------------------

struct DockShrinkCase {
  const char* Name;
  bool InPanel;        // the parent is a container on the surface, else the surface itself
  bool PanelAutoSize;  // the container sizes itself to its content
  TAlign SiblingDock;  // the sibling that takes room from the docked control
  QSize ParentGrowth;  // what the parent gains
  QSize ControlLoss;   // what the docked control loses for good
};
void PrintTo(const DockShrinkCase& c, std::ostream* os) {
  *os << c.Name;
}

class DockShrink : public ::testing::TestWithParam<DockShrinkCase> {
protected:
  TDesignHolder holder;
};

TEST_P(DockShrink, TheParentGrowsInstead) {
  const DockShrinkCase& c = GetParam();
  holder.resize(600, 400);
  QWidget* parent = &holder;
  TECustomPanel* panel = nullptr;
  if (c.InPanel) {
    panel = new TECustomPanel(&holder);
    panel->SetBoundsRect({10, 10, 300, 200});
    parent = panel;
  }
  auto* docked = new TECustomControl(parent);
  docked->SetBoundsRect({0, 0, 80, 80});
  docked->SetAlign(alClient);
  const QSize start = parent->size();
  const QSize full = docked->BoundsRect().size();
  ASSERT_GT(full.width(), 200);
  if (panel) panel->SetAutoSize(c.PanelAutoSize);
  auto* sibling = new TECustomControl(parent);
  sibling->SetBoundsRect({0, 0, 50, 40});
  // Docked without a re-layout, as a page being read leaves it: the next
  // size adjustment of the docked control finds the room gone.
  sibling->setProperty("qxAlign", static_cast<int>(c.SiblingDock));
  docked->AdjustSize();
  EXPECT_EQ(parent->size(), start + c.ParentGrowth);
  EXPECT_EQ(docked->BoundsRect().size(), full - c.ControlLoss);
  if (panel) {
    EXPECT_EQ(panel->AutoSize(), c.PanelAutoSize);
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, DockShrink,
    ::testing::Values(DockShrinkCase{"narrower on the surface", false, false, alLeft, {50, 0}, {0, 0}},
                      DockShrinkCase{"lower on the surface", false, false, alTop, {0, 40}, {0, 0}},
                      DockShrinkCase{"narrower in a container", true, false, alRight, {50, 0}, {0, 0}},
                      DockShrinkCase{"narrower in a container sizing to content", true, true, alLeft, {50, 0}, {0, 0}},
                      // Only the surface grows for lost height.
                      DockShrinkCase{"lower in a container", true, false, alBottom, {0, 0}, {0, 40}}),
    [](const ::testing::TestParamInfo<DockShrinkCase>& info) {
      std::string name = info.param.Name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Page, AnUndockedControlKeepsItsParentsSize) {
  auto* c = Add(&holder, {20, 30, 100, 50});
  auto* s = Add(&holder, {0, 0, 50, 40});
  s->setProperty("qxAlign", static_cast<int>(alLeft));
  c->AdjustSize();
  EXPECT_EQ(holder.size(), QSize(600, 400));
  EXPECT_EQ(c->BoundsRect(), QRect(20, 30, 100, 50));
}

}  // namespace
}  // namespace qx
