/*
 * Pins down the design surface: grid, resolution markers, backgrounds, overlap alerts, size limits
 * and change events, along with the selection handle painter and the wheel routing of the scroll
 * box. The painting tests render into an image and compare single pixels as plain RGB values. The
 * Surface fixture places controls on a 400 x 300 surface, and its alert tests read the flags that
 * result from the children's bounds.
 */
#include "elements/designholder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <ostream>

#include "elements/customcontrol.h"
#include "foundation/gui/winutils.h"

namespace qx {
namespace {

// Converts a TColor, which has red in its low byte, to the RGB order of image pixels and drops
// alpha, so the result can be compared with Px.
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}
QRgb Px(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}

// The panel tests have a type of the same name; the unnamed namespace keeps the two apart if they
// are linked together.
struct TileCase {
  int Step;
  int Width;
};
void PrintTo(const TileCase& c, std::ostream* os) {
  *os << "step " << c.Step;
}
class GridTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(GridTiles, HoldSeveralCells) {
  TDesignHolder h;
  h.SetGridX(GetParam().Step);
  EXPECT_EQ(h.GridTile().width(), GetParam().Width);
}

// The tile width is a whole multiple of the step, so repeated tiles continue the grid without a
// seam: 3 x 40 = 120, 33 x 3 = 99, 99 x 2 = 198. A step of 100 fits just once.
INSTANTIATE_TEST_SUITE_P(All, GridTiles,
                         ::testing::Values(TileCase{2, 80}, TileCase{3, 120}, TileCase{4, 80}, TileCase{10, 100},
                                           TileCase{16, 80}, TileCase{33, 99}, TileCase{99, 198}, TileCase{100, 100}));

struct MarkerCase {
  QSize Client;
  int Count;
};
void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << c.Client.width() << "x" << c.Client.height();
}
class ResolutionMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(ResolutionMarkers, StopAtTheFirstSizeNotExceeded) {
  EXPECT_EQ(TCustomDesignHolder::MarkersFor(GetParam().Client).size(), static_cast<size_t>(GetParam().Count));
}

// Exceeding a marker in one direction is enough: 641 x 10 passes 640 x 480 by its width alone. An
// equal size does not count, so 640 x 480 itself gets no marker.
INSTANTIATE_TEST_SUITE_P(All, ResolutionMarkers,
                         ::testing::Values(MarkerCase{{900, 500}, 2}, MarkerCase{{700, 900}, 4},
                                           MarkerCase{{640, 480}, 0}, MarkerCase{{641, 10}, 1},
                                           MarkerCase{{2000, 2000}, 6}));

TEST(DesignSurface, DefaultsAndIgnoredGridSteps) {
  TDesignHolder h;
  EXPECT_EQ(h.size(), QSize(185, 41));
  EXPECT_EQ(h.GridX(), 8);
  EXPECT_EQ(h.GridY(), 8);
  EXPECT_TRUE(h.ShowGrid());
  EXPECT_TRUE(h.ShowResMarkers());
  EXPECT_EQ(h.GridColor(), 0x00808080);
  int changed = 0;
  h.OnGridChanged = [&](TCustomDesignHolder*) { ++changed; };
  // A step of 1 is dropped without an error: the old step stays and no change event is sent.
  h.SetGridX(1);
  EXPECT_EQ(h.GridX(), 8);
  EXPECT_EQ(changed, 0);
  h.SetGridY(12);
  EXPECT_EQ(changed, 1);
  // In TColor order these three defaults are blue, red and purple.
  EXPECT_EQ(h.HTMLAttributes()->LinkColor(), 0x00FF0000);
  EXPECT_EQ(h.HTMLAttributes()->ActiveLinkColor(), 0x000000FF);
  EXPECT_EQ(h.HTMLAttributes()->VisitedLinkColor(), 0x00800080);
}

TEST(DesignSurface, PaintsGridDotsAndResolutionMarkers) {
  TDesignHolder h;
  h.SetColor(0x00FFFFFF);
  // The grid colour is blue and the marker colour red, so dots and marker lines can be told apart
  // in the image.
  h.SetGridColor(0x00FF0000);
  h.SetResMarkersColor(0x000000FF);
  h.resize(900, 500);
  const QImage img = h.grab().toImage();
  EXPECT_EQ(Px(img, 0, 0), Rgb(0x00FF0000));
  // Dots sit at multiples of the default step of 8. The points 4,4 and 84,244 fall halfway between
  // them and must show the background.
  EXPECT_EQ(Px(img, 8, 16), Rgb(0x00FF0000));
  EXPECT_EQ(Px(img, 4, 4), 0xFFFFFFu);
  EXPECT_EQ(Px(img, 84, 244), 0xFFFFFFu);
  // The 640 x 480 marker: a dash-dot-dot line along y 480 and x 640, with gaps.
  int red = 0;
  // Counting bounds the amount of red instead of fixing the dash pattern: more than 200 of the 599
  // pixels proves a line, fewer than 599 proves gaps.
  for (int x = 1; x < 600; ++x) red += Px(img, x, 480) == 0xFF0000u;
  EXPECT_GT(red, 200);
  EXPECT_LT(red, 599);
  int upright = 0;
  for (int y = 1; y < 480; ++y) upright += Px(img, 640, y) == 0xFF0000u;
  EXPECT_GT(upright, 150);
  // Its caption sits left of x 636 just above the line.
  bool caption = false;
  for (int x = 560; x < 637; ++x)
    for (int y = 460; y < 479; ++y) caption = caption || Px(img, x, y) == 0xFF0000u;
  EXPECT_TRUE(caption);
  // No 1024 x 768 marker on a 900 x 500 surface.
  EXPECT_NE(Px(img, 899, 768 < 500 ? 0 : 499), 0xFF0000u);
}

TEST(DesignSurface, HiddenGridAndMarkersLeaveThePlainColour) {
  TDesignHolder h;
  h.SetColor(0x0000FF00);
  h.SetShowGrid(false);
  h.SetShowResMarkers(false);
  // At 700 x 500 the 640 x 480 marker would be due, so the pixel at 640,100 tests the marker
  // switch while 0,0 tests the grid switch.
  h.resize(700, 500);
  const QImage img = h.grab().toImage();
  EXPECT_EQ(Px(img, 0, 0), 0x00FF00u);
  EXPECT_EQ(Px(img, 640, 100), 0x00FF00u);
}

TEST(DesignSurface, SinglePixelBackgrounds) {
  TDesignHolder h;
  // The tile exists only while the background is switched on; turning this off at the end removes
  // it again.
  h.SetShowBackground(true);
  QImage clear(1, 1, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  // A single fully transparent pixel counts as no background at all, whereas the opaque one below
  // is enlarged to a 50 x 50 tile.
  h.SetPicture(clear);
  EXPECT_FALSE(h.HasBackground());
  EXPECT_EQ(h.BackgroundTile(), nullptr);
  QImage opaque(1, 1, QImage::Format_RGB32);
  opaque.fill(Qt::blue);
  h.SetPicture(opaque);
  EXPECT_TRUE(h.HasBackground());
  ASSERT_NE(h.BackgroundTile(), nullptr);
  EXPECT_EQ(h.BackgroundTile()->size(), QSize(50, 50));
  h.SetShowGrid(false);
  h.SetShowResMarkers(false);
  h.resize(120, 120);
  // The pixel at 70,70 is outside the first tile, so this also checks the repetition.
  EXPECT_EQ(Px(h.grab().toImage(), 70, 70), 0x0000FFu);
  h.SetShowBackground(false);
  EXPECT_EQ(h.BackgroundTile(), nullptr);
}

struct Surface : ::testing::Test {
  TDesignHolder h;
  Surface() { h.resize(400, 300); }
  // The surface owns the control. It is parented before it gets its bounds, so the surface takes
  // part in the placement.
  TECustomControl* Add(QRect r) {
    auto* c = new TECustomControl(&h);
    c->SetBoundsRect(r);
    return c;
  }
};

TEST_F(Surface, OverlapByOnePixelAlertsBothTouchingDoesNot) {
  auto* a = Add({0, 0, 50, 50});
  // The first control covers columns 0 to 49, so a start at 49 shares one column with it. A start
  // at 50 only touches and clears both alerts.
  auto* b = Add({49, 0, 50, 50});
  EXPECT_TRUE(a->GetAlert());
  EXPECT_TRUE(b->GetAlert());
  EXPECT_EQ(h.AlertList().size(), 2);
  b->SetBounds(50, 0, 50, 50);
  EXPECT_FALSE(a->GetAlert());
  EXPECT_FALSE(b->GetAlert());
  auto* edge = Add({350, 250, 50, 50});  // touches the surface edge exactly
  EXPECT_FALSE(edge->GetAlert());
}

TEST_F(Surface, ChildWithoutCanAlertNeverAlertsNorCausesAlerts) {
  auto* quiet = Add({0, 0, 100, 100});
  // Switched off before the second control arrives, so the check for that one already leaves this
  // one out.
  quiet->SetCanAlert(false);
  auto* other = Add({10, 10, 50, 50});
  EXPECT_FALSE(quiet->GetAlert());
  EXPECT_FALSE(other->GetAlert());
}

TEST_F(Surface, BulkUpdateChecksOnceAtTheEnd) {
  h.BeginDesignUpdate();
  auto* a = Add({0, 0, 50, 50});
  auto* b = Add({10, 10, 50, 50});
  // The bounds set since BeginDesignUpdate are judged by this call, so the alerts are read only
  // after it.
  h.EndDesignUpdate();
  EXPECT_TRUE(a->GetAlert());
  EXPECT_TRUE(b->GetAlert());
}

TEST_F(Surface, MinimumSizeGrowsTheSurface) {
  h.SetMinWidth(500);
  EXPECT_EQ(h.width(), 500);
  // A minimum below the current height of 300 changes nothing; it does not shrink the surface.
  h.SetMinHeight(100);
  EXPECT_EQ(h.height(), 300);
}

TEST_F(Surface, AutoSizeFollowsContentAboveTheMinimum) {
  h.SetMinWidth(400);
  h.SetMinHeight(300);
  int dw = 0, dh = 0;
  h.OnAutoSize = [&](TCustomDesignHolder*, int w, int hh) {
    dw = w;
    dh = hh;
  };
  h.SetAutoSize(true);
  // The control ends at 380 + 100 = 480, so the width grows from 400 to 480. The handler receives
  // the growth, 80 and 0, not the new size; the bottom edge at 30 is well within 300.
  Add({380, 10, 100, 20});
  EXPECT_EQ(h.width(), 480);
  EXPECT_EQ(dw, 80);
  EXPECT_EQ(dh, 0);
  h.SetBounds(0, 0, 200, 200);  // below the minimum: refused
  EXPECT_EQ(h.width(), 480);
}

TEST_F(Surface, ChildrenMarkItModifiedAndFileNameChangesAreReported) {
  int modified = 0, renamed = 0;
  h.OnModify = [&](TCustomDesignHolder*) { ++modified; };
  h.OnFileNameChange = [&](TCustomDesignHolder*) { ++renamed; };
  Add({0, 0, 10, 10});
  EXPECT_TRUE(h.Modified());
  // Creating the control and then setting its bounds still counts as a single modification.
  EXPECT_EQ(modified, 1);
  h.SetFileName("a.qxpa");
  // A name that differs only in letter case is no change, so the event count stays at 1.
  h.SetFileName("A.QXPA");
  EXPECT_EQ(renamed, 1);
  h.move(5, 5);
  // Fixing the corner moves the surface back from 5,5 at once, not just on the next move.
  h.SetFixTopLeft(true);
  EXPECT_EQ(h.pos(), QPoint(0, 0));
}

TEST(SelectionHandles, EightBlackSquaresAtCornersAndMiddles) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  PaintSelectionHandles(p, QRect(0, 0, 40, 30));
  // Ends painting before the pixels are read.
  p.end();
  auto black = [&](int x, int y) { return Px(img, x, y) == 0u; };
  EXPECT_TRUE(black(0, 0));
  EXPECT_TRUE(black(4, 4));
  // The squares are 5 pixels wide and cover 0 to 4, so 5,5 is just outside. The right column
  // starts at 40 - 5 = 35.
  EXPECT_FALSE(black(5, 5));
  EXPECT_TRUE(black(35, 0));
  EXPECT_TRUE(black(39, 29));
  EXPECT_TRUE(black(17, 0));  // middle: 0 + (40 - 5) div 2 = 17
  EXPECT_TRUE(black(0, 12));  // 0 + (30 - 5) div 2 = 12
  // The middle square on the right starts at row 12, so 16 is its last row.
  EXPECT_TRUE(black(39, 16));
  EXPECT_FALSE(black(20, 15));
}

// A control that takes the wheel or leaves it, and counts what it got.
class WheelTaker : public QWidget {
public:
  explicit WheelTaker(QWidget* parent, bool takes) : QWidget(parent), takes_(takes) { setFocusPolicy(Qt::StrongFocus); }
  int wheels = 0;

protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    if (takes_)
      event->accept();
    else
      event->ignore();
  }

private:
  bool takes_;
};

TEST(DesignScrollBox, TheWheelGoesToTheFocusedControlFirst) {
  // Each row says whether the control has focus and accepts the wheel, then how many wheel events
  // it should see and whether the box should scroll.
  struct Case {
    const char* name;
    bool focusInside, takes;
    int wheels;
    bool scrolls;
  };
  const Case cases[] = {
      {"no focused control", false, false, 0, true},
      {"a focused control that takes the wheel", true, true, 1, false},
      {"a focused control that leaves it", true, false, 1, true},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(200, 200);
    auto* box = new TDesignScrlBox(&window);
    box->resize(200, 200);
    auto* content = new QWidget;
    // Far taller than the 200 pixel box, so the scroll bar has room to move.
    content->resize(180, 2000);
    box->setWidget(content);
    auto* control = new WheelTaker(content, c.takes);
    control->setGeometry(10, 10, 50, 20);
    // The window is not shown, so Qt records the control as the window's focus widget without
    // giving it keyboard focus.
    if (c.focusInside) control->setFocus();
    box->verticalScrollBar()->setValue(0);
    // The pointer position 100,100 is outside the control, which covers 10,10 to 59,29, so the
    // event can reach it through focus alone. An angle of -120 is one wheel notch downwards.
    QWheelEvent wheel(QPointF(100, 100), box->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box->viewport(), &wheel);
    EXPECT_EQ(control->wheels, c.wheels) << c.name;
    EXPECT_EQ(box->verticalScrollBar()->value() > 0, c.scrolls) << c.name;
  }
}

}  // namespace
}  // namespace qx
