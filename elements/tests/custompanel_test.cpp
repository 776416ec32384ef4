/*
 * Exercises the repeat and form panels: rolling up, background pictures, docking, auto-size,
 * anchors, the alert icon and the handle. The Panels fixture supplies an 800 x 600 surface in
 * design mode, which the icon and handle need in order to appear, and Add places a panel on it.
 * Settings go in partly through the panel and partly through its HTMLAttributes object, and the
 * results are read from either side, so the tests also tie the two together.
 */
#include "elements/custompanel.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "elements/designholder.h"
#include "elements/linepanels.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

// GoogleTest builds a fresh fixture for every test, so design mode or panels changed in one test
// cannot leak into the next.
struct Panels : ::testing::Test {
  TDesignHolder holder;
  Panels() {
    holder.resize(800, 600);
    holder.SetDesignMode(true);
  }
  // The parent owns the returned panel and deletes it with the surface, so tests need no cleanup.
  TERepeatPanel* Add(QWidget* parent, QRect r) {
    auto* p = new TERepeatPanel(parent);
    p->SetBoundsRect(r);
    return p;
  }
};

TEST_F(Panels, RollUpShrinksToTwoPixelsAndBack) {
  auto* p = Add(&holder, {10, 10, 200, 300});
  p->SetRollup(true);
  EXPECT_EQ(p->height(), 2);
  EXPECT_TRUE(p->ClientRect().isEmpty());
  // While rolled up, a resize changes neither the visible height of 2 nor the remembered 300,
  // which is what unrolling brings back.
  p->SetBounds(10, 10, 200, 120);
  EXPECT_EQ(p->height(), 2);
  EXPECT_EQ(p->UnrolledHeight(), 300);
  p->SetRollup(false);
  EXPECT_EQ(p->height(), 300);
  EXPECT_TRUE(p->HTMLAttributes()->Rollup() == false);
  // A negative height is stored as 0.
  p->HTMLAttributes()->SetUnrolledHeight(-5);
  EXPECT_EQ(p->UnrolledHeight(), 0);
  EXPECT_EQ(p->height(), 300);  // the stored value does not resize
}

TEST_F(Panels, RolledUpPanelChecksNoOverlapsAndShowsNoHandle) {
  auto* p = Add(&holder, {10, 10, 200, 100});
  p->SetHandlePos(4);
  ASSERT_NE(p->HandleControl(), nullptr);
  // Rolling up takes the handle away but keeps its position setting, so unrolling brings it back
  // without another SetHandlePos.
  p->SetRollup(true);
  EXPECT_EQ(p->HandleControl(), nullptr);
  EXPECT_FALSE(p->CheckOverlaps());
  p->SetRollup(false);
  EXPECT_NE(p->HandleControl(), nullptr);
}

struct TileCase {
  QSize Picture;
  QSize Tile;  // empty: no tile
};
void PrintTo(const TileCase& c, std::ostream* os) {
  *os << c.Picture.width() << "x" << c.Picture.height();
}
class PanelTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(PanelTiles, SmallPicturesArePreTiledToFiftyPixels) {
  TERepeatPanel p;
  QImage img(GetParam().Picture, QImage::Format_RGB32);
  img.fill(Qt::red);
  p.SetPicture(img);
  EXPECT_TRUE(p.HasBackground());
  // A QSize made from empty braces is -1 x -1, which isEmpty reports as true.
  if (GetParam().Tile.isEmpty()) {
    EXPECT_EQ(p.TileBitmap(), nullptr);
  } else {
    ASSERT_NE(p.TileBitmap(), nullptr);
    EXPECT_EQ(p.TileBitmap()->size(), GetParam().Tile);
  }
}

// A side shorter than 50 is repeated until it reaches at least 50: 10 x 5 = 50, 40 x 2 = 80, 7 x 8
// = 56. Sides that are already long enough keep their length, and a picture with both sides long
// enough gets no tile.
INSTANTIATE_TEST_SUITE_P(All, PanelTiles,
                         ::testing::Values(TileCase{{10, 10}, {50, 50}}, TileCase{{60, 40}, {60, 80}},
                                           TileCase{{64, 64}, {}}, TileCase{{7, 100}, {56, 100}}));

TEST_F(Panels, TransparentSinglePixelShowsOnlyThePanelColour) {
  auto* p = Add(&holder, {0, 0, 60, 60});
  p->SetColor(0x00FF0000);
  QImage img(1, 1, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  p->SetPicture(img);
  EXPECT_FALSE(p->HasBackground());
  EXPECT_EQ(p->TileBitmap(), nullptr);
  const QImage shot = p->grab().toImage();
  // TColor keeps blue in its high byte, so 0x00FF0000 set above is read as 0x0000FF from the
  // image.
  EXPECT_EQ(shot.pixel(30, 30) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Panels, BackgroundFilesLoadIgnoreCaseChangesAndRejectBadPictures) {
  QTemporaryDir dir;
  const QString png = dir.filePath("bg.png");
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::green);
  ASSERT_TRUE(img.save(png));
  const QString studio = ToQString(FromNativePath(FromQString(png)));
  auto* p = Add(&holder, {0, 0, 100, 100});
  p->HTMLAttributes()->SetBackGround(studio);
  EXPECT_TRUE(p->HasBackground());
  ASSERT_NE(p->TileBitmap(), nullptr);
  const QImage shot = p->grab().toImage();
  // The pixel at 55,55 lies beyond the first 50 x 50 tile, so it is green only if the tile
  // repeats.
  EXPECT_EQ(shot.pixel(55, 55) & 0xFFFFFF, 0x00FF00u);
  // Only the letter case differs: nothing happens, even though that name is no file.
  p->HTMLAttributes()->SetBackGround(studio.toUpper());
  EXPECT_EQ(p->HTMLAttributes()->BackGround(), studio);
  EXPECT_TRUE(p->HasBackground());
  // A file that is no picture.
  const QString bad = dir.filePath("bad.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  // Closing flushes the text to disk before the panel tries to load it.
  f.close();
  // The load fails with an exception, and the previous file name stays in force.
  EXPECT_THROW(p->HTMLAttributes()->SetBackGround(ToQString(FromNativePath(FromQString(bad)))), EqxSafeException);
  EXPECT_EQ(p->HTMLAttributes()->BackGround(), studio);
  // A missing file removes the background.
  p->HTMLAttributes()->SetBackGround("Z:\\no\\such\\file.png");
  EXPECT_FALSE(p->HasBackground());
}

TEST_F(Panels, UndockablePanelStaysUndocked) {
  auto* p = Add(&holder, {10, 10, 100, 100});
  p->SetDockable(false);
  // Docking is refused without an error while the panel is not dockable, and the attribute keeps
  // reading "none".
  p->HTMLAttributes()->SetDock("left");
  EXPECT_EQ(p->HTMLAttributes()->Dock(), "none");
  p->SetDockable(true);
  p->HTMLAttributes()->SetDock("LEFT");
  EXPECT_EQ(p->HTMLAttributes()->Dock(), "left");
  // Docked left, the panel keeps its width of 100 and takes the surface's full height of 600. The
  // name was given in capitals but reads back in lower case.
  EXPECT_EQ(p->BoundsRect(), QRect(0, 0, 100, 600));
}

TEST_F(Panels, AutoSizeGrowsToChildrenButNeverShrinks) {
  auto* form = new TEFormPanel(&holder);
  form->SetBounds(0, 0, 220, 60);
  form->SetAutoSize(true);
  // The child ends at 30 + 50 = 80, below the form's height of 60, so the form grows to 80.
  // Deleting the child later does not take that back.
  auto* child = Add(form, {10, 30, 50, 50});
  EXPECT_EQ(form->height(), 80);
  delete child;
  EXPECT_EQ(form->height(), 80);
}

TEST_F(Panels, AlertIconShowsOnlyInDesignStateAtFullSize) {
  auto* p = Add(&holder, {10, 10, 100, 10});
  // The child is 200 wide in a panel of 100, so it sticks out and the panel alerts.
  Add(p, {0, 0, 200, 5});
  ASSERT_TRUE(p->GetAlert());
  ASSERT_NE(p->AlertIcon(), nullptr);
  // isVisibleTo asks whether the icon would show if the panel did, so the surface need not be
  // shown. The icon keeps its 14 x 14 size although the panel is only 10 high.
  EXPECT_TRUE(p->AlertIcon()->isVisibleTo(p));
  EXPECT_EQ(p->AlertIcon()->geometry(), QRect(0, 0, 14, 14));
  EXPECT_EQ(p->children().last(), p->AlertIcon());  // above the children
  holder.SetDesignMode(false);
  EXPECT_FALSE(p->AlertIcon()->isVisibleTo(p));
}

TEST_F(Panels, HandleSitsInItsCornerAndFollowsResizes) {
  auto* p = Add(&holder, {10, 10, 200, 36});
  p->HTMLAttributes()->SetHandlePos("bottomright");
  ASSERT_NE(p->HandleControl(), nullptr);
  // The handle is 15 x 15, so the bottom right corner puts it at 200 - 15 = 185 and 36 - 15 = 21;
  // after the resize below it is 100 - 15 = 85 and 50 - 15 = 35.
  EXPECT_EQ(p->HandleControl()->geometry(), QRect(185, 21, 15, 15));
  p->SetBounds(10, 10, 100, 50);
  EXPECT_EQ(p->HandleControl()->geometry(), QRect(85, 35, 15, 15));
  EXPECT_EQ(p->HTMLAttributes()->HandlePos(), "bottomright");
  // Leaving design mode removes the handle control but not the chosen corner, so returning to
  // design mode creates the handle again.
  holder.SetDesignMode(false);
  EXPECT_EQ(p->HandleControl(), nullptr);
  holder.SetDesignMode(true);
  EXPECT_NE(p->HandleControl(), nullptr);
  p->HTMLAttributes()->SetHandlePos("none");
  EXPECT_EQ(p->HandleControl(), nullptr);
}

// Records where a press reaches the panel; -1,-1 means none has arrived.
class PressRecorder : public TERepeatPanel {
public:
  using TERepeatPanel::TERepeatPanel;
  QPoint pressedAt{-1, -1};

protected:
  void mousePressEvent(QMouseEvent* e) override {
    pressedAt = e->position().toPoint();
    e->accept();
  }
};

TEST_F(Panels, PressOnTheHandleArrivesAtTheContainer) {
  auto* p = new PressRecorder(&holder);
  p->SetBounds(10, 10, 200, 36);
  p->SetHandlePos(1);
  ASSERT_NE(p->HandleControl(), nullptr);
  holder.show();
  QTest::mousePress(p->HandleControl(), Qt::LeftButton, {}, QPoint(3, 4));
  // The press is aimed at the handle widget, yet the panel has to receive it, here with the same
  // coordinates.
  EXPECT_EQ(p->pressedAt, QPoint(3, 4));
}

TEST(PanelAttributes, CopyTakesTheDocumentedValues) {
  TERepeatPanel a, b;
  a.SetBounds(0, 0, 120, 80);
  a.HTMLAttributes()->SetId("main");
  a.HTMLAttributes()->SetBgColor(0x00123456);
  a.HTMLAttributes()->SetBorderWidth(2);
  a.HTMLAttributes()->SetBorderColor(0x00654321);
  // Assigning the attributes also carries the size over, so b ends at 120 x 80 although its own
  // bounds were not set.
  b.HTMLAttributes()->Assign(*a.HTMLAttributes());
  EXPECT_EQ(b.HTMLAttributes()->Id(), "main");
  EXPECT_EQ(b.HTMLAttributes()->BgColor(), 0x00123456);
  EXPECT_EQ(b.HTMLAttributes()->BorderWidth(), 2);
  EXPECT_EQ(b.HTMLAttributes()->BorderColor(), 0x00654321);
  EXPECT_EQ(b.size(), QSize(120, 80));
}

TEST(PanelAnchors, WithoutControlReadLeftAndTop) {
  TEAnchors none(nullptr);
  EXPECT_TRUE(none.Left());
  EXPECT_TRUE(none.Top());
  EXPECT_FALSE(none.Right());
  EXPECT_FALSE(none.Bottom());
  // With no control behind it there is nothing to store the value in, so the setter has no effect
  // and Right still reads false.
  none.SetRight(true);
  EXPECT_FALSE(none.Right());
  TERepeatPanel p;
  // This object works on the panel's own anchors, so changes made through it show up in the
  // panel's attributes.
  TEAnchors a(&p);
  a.SetRight(true);
  a.SetLeft(false);
  EXPECT_TRUE(p.HTMLAttributes()->Anchors()->Right());
  EXPECT_FALSE(p.HTMLAttributes()->Anchors()->Left());
  TERepeatPanel q;
  q.HTMLAttributes()->Anchors()->Assign(a);
  EXPECT_EQ(ControlAnchors(&q), akTop | akRight);
  // Assigning from anchors without a control copies what they read as, left and top, and so resets
  // q.
  q.HTMLAttributes()->Anchors()->Assign(none);
  EXPECT_EQ(ControlAnchors(&q), akLeft | akTop);
}

TEST_F(Panels, AnchoredChildFollowsTheParentsRightEdge) {
  auto* p = Add(&holder, {0, 0, 200, 100});
  auto* c = Add(p, {150, 10, 40, 20});
  c->HTMLAttributes()->Anchors()->SetRight(true);
  c->HTMLAttributes()->Anchors()->SetLeft(false);
  p->SetBounds(0, 0, 300, 100);
  // The child's right edge was 200 - 190 = 10 from the parent's. Keeping that gap in a parent of
  // 300 gives x = 300 - 10 - 40 = 250, with the size unchanged.
  EXPECT_EQ(c->BoundsRect(), QRect(250, 10, 40, 20));
}

}  // namespace
}  // namespace qx
