/*
 * Creates the horizontal rule, the vertical line and the two panels directly, without a fixture,
 * and checks their sizes and painted pixels. Values set through the object from HTMLAttributes()
 * take effect on the control at once, so size and picture can be read straight afterwards. The
 * rule's height is computed from its settings, and a height given from outside is overridden.
 */
#include "elements/linepanels.h"

#include <gtest/gtest.h>

#include "foundation/gui/winutils.h"

namespace qx {
namespace {

// Drops the alpha byte; the pixels compared with the result are masked in the same way.
QRgb Rgb(TColor c) {
  return ColorToQColor(c).rgb() & 0xFFFFFF;
}

// The height is 14 plus the size, with 2 more for the flat look and 2 for each pixel of border.
// The default size 2 gives 16, size 6 gives 20, and a border of 1 makes it 22.
TEST(HorizontalRule, HeightFollowsSizeBorderAndFlatLook) {
  TEHLineSim line;
  EXPECT_EQ(line.height(), 16);
  line.SetShowFlat(true);
  EXPECT_EQ(line.height(), 18);
  line.SetShowFlat(false);
  line.HTMLAttributes()->SetSize(6);
  EXPECT_EQ(line.height(), 20);
  line.SetBorderWidth(1);
  EXPECT_EQ(line.height(), 22);
  // The width is taken over, but the height of 90 is replaced by the computed 22.
  line.SetBounds(0, 0, 300, 90);
  EXPECT_EQ(line.height(), 22);
  EXPECT_EQ(line.width(), 300);
}

// Values out of range are ignored and not clamped, so the default 2 survives both 0 and 1001. The
// upper limit 1000 itself is accepted.
TEST(HorizontalRule, SizeOutsideTheRangeChangesNothing) {
  TEHLineSim line;
  line.HTMLAttributes()->SetSize(0);
  EXPECT_EQ(line.HTMLAttributes()->Size(), 2);
  line.HTMLAttributes()->SetSize(1001);
  EXPECT_EQ(line.HTMLAttributes()->Size(), 2);
  line.HTMLAttributes()->SetSize(1000);
  EXPECT_EQ(line.HTMLAttributes()->Size(), 1000);
  EXPECT_EQ(line.HTMLAttributes()->Kind(), "hr");
  EXPECT_EQ(line.HTMLAttributes()->Name(), "hline");
}

TEST(HorizontalRule, NoShadeWithTheBackgroundColourShowsAGreyBar) {
  TEHLineSim line;
  // Size 6 makes the control 20 high, so the bar covers rows 7 to 12. The pixels below are read at
  // row 7 for its top line, row 10 for its inside and row 3 for the background above it.
  line.HTMLAttributes()->SetSize(6);
  // A bar in the window colour would vanish against the background, so without shading the shadow
  // grey is painted instead.
  line.HTMLAttributes()->SetColor(clWindow);
  line.HTMLAttributes()->SetNoShade(true);
  QImage img = line.grab().toImage();
  EXPECT_EQ(img.pixel(200, 10) & 0xFFFFFF, Rgb(clBtnShadow));
  line.HTMLAttributes()->SetNoShade(false);
  img = line.grab().toImage();
  EXPECT_EQ(img.pixel(200, 10) & 0xFFFFFF, Rgb(clWindow));    // inside the groove
  EXPECT_EQ(img.pixel(200, 7) & 0xFFFFFF, Rgb(clBtnShadow));  // its top line
  line.HTMLAttributes()->SetColor(0x000000FF);
  img = line.grab().toImage();
  EXPECT_EQ(img.pixel(200, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(200, 3) & 0xFFFFFF, Rgb(clWindow));
}

TEST(VerticalLine, LineSpaceIsLimitedAndNamesAreKept) {
  TEVLineSim line;
  EXPECT_EQ(line.size(), QSize(6, 300));
  line.HTMLAttributes()->SetLineSpace(900);
  EXPECT_EQ(line.HTMLAttributes()->LineSpace(), 500);
  EXPECT_EQ(line.width(), 1002);
  line.HTMLAttributes()->SetLineSpace(-3);
  EXPECT_EQ(line.HTMLAttributes()->LineSpace(), 0);
  // The vertical line carries the same Name as the horizontal rule; Kind is what tells them apart.
  EXPECT_EQ(line.HTMLAttributes()->Name(), "hline");
  EXPECT_EQ(line.HTMLAttributes()->Kind(), "vline");
  line.HTMLAttributes()->SetHeight(120);
  EXPECT_EQ(line.height(), 120);
}

TEST(FormAndRepeatPanels, HaveTheirCreationSizes) {
  TEFormPanel form;
  TERepeatPanel repeat;
  EXPECT_EQ(form.size(), QSize(220, 60));
  EXPECT_EQ(repeat.size(), QSize(500, 36));
  EXPECT_NE(form.HTMLAttributes(), nullptr);
  EXPECT_FALSE(form.GetShowFlat());
  EXPECT_FALSE(form.ShowFocus());
}

}  // namespace
}  // namespace qx
