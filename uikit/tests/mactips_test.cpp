/*
 * Drives a tip container through mouse, key and timer events and checks its rectangles, painted
 * pixels, cursor and tip index. The fixture fills its image lists with flat colours, so one
 * sampled pixel tells which image was drawn. The expected coordinates follow from the default size
 * of 340 x 50 and the indent of 4, so a change to either default shifts them. A test configures
 * the container through setters, sends events, then reads state back or grabs the widget. The
 * repeat and loop tests run on real timers.
 */
#include "uikit/mac/mactipcontainer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "uikit/mac/imagelist.h"
#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Pixel;
using test::Rgb;
using Part = TmacCustomTipContainer::TipPart;

// One flat colour per image lets a test identify it from a single pixel, whatever the offset
// inside it.
QImage Solid(int w, int h, TColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(ColorToQColor(c));
  return img;
}

// Navigator images: next, next down, next hot, prior, prior down, prior hot.
constexpr TColor kNavColors[6] = {0x0000FF, 0x000080, 0x8080FF, 0xFF0000, 0x800000, 0xFF8080};

// The image lists are filled here but not attached: a test opts in through UseNavigator,
// UseCheckbox or SetImages. The tips are named "Tip 0", "Tip 1" and so on, and a count of 1 gives
// a container with nothing to step to.
struct Form : test::Form {
  TmacTipContainer* t;
  TCustomImageList tipImages{16, 16}, navImages{10, 10}, checkImages{12, 12};
  explicit Form(int tips = 3) {
    InstallPaletteSystemColors();
    t = Add<TmacTipContainer>(0, 0);
    for (int i = 0; i < tips; ++i) t->Tips().Add()->SetTip(QString("Tip %1").arg(i));
    tipImages.Add(Solid(16, 16, 0x00FF00));
    for (const TColor c : kNavColors) navImages.Add(Solid(10, 10, c));
    // The order matches the indices handed out in UseCheckbox: checked 0, checked hot 1, unchecked
    // 2, unchecked hot 3.
    for (const TColor c : {0x00FFFF, 0x008080, 0xFF00FF, 0x800080}) checkImages.Add(Solid(12, 12, c));
  }
  void UseNavigator() {
    TmacTipNavigator& n = t->Navigator();
    // The indices follow the order of kNavColors, so kNavColors[2] is the colour to expect while
    // the next button is hot.
    n.SetNext(0), n.SetNextDown(1), n.SetNextHot(2), n.SetPrior(3), n.SetPriorDown(4), n.SetPriorHot(5);
    t->SetNavigatorImages(&navImages);
  }
  void UseCheckbox() {
    TmacTipCheckbox& c = t->Checkbox();
    c.SetChecked(0), c.SetCheckedHot(1), c.SetUnchecked(2), c.SetUncheckedHot(3);
    t->SetCheckboxImages(&checkImages);
    // Showing the box also reports a check state that was set while it was hidden, so a test
    // counting OnCheckStateChange can get a call from this helper.
    c.SetVisible(true);
  }
  static QPoint Centre(const TmacRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};

// Sent straight to the widget, so its handler has run when this returns. A move has no button of
// its own; held carries the buttons that are down, which is how a test drags off a pressed button.
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(MacTipContainer, DefaultsAndClamps) {
  TmacTipContainer t;
  EXPECT_EQ(t.size(), QSize(340, 50));
  EXPECT_EQ(t.Color(), SystemColor(COLOR_INFOBK));
  EXPECT_FALSE(t.BlendColor());
  EXPECT_EQ(t.Indent(), 4);
  EXPECT_EQ(t.TipIndex(), -1);
  EXPECT_EQ(t.ImagePos(), tilLeftTop);
  EXPECT_EQ(t.Navigator().Layout(), tilRightTop);
  EXPECT_TRUE(t.Navigator().Visible());
  EXPECT_EQ(t.Checkbox().Layout(), tilRightBottom);
  EXPECT_FALSE(t.Checkbox().Visible());
  EXPECT_EQ(t.Bkground().PicLayout(), tplTile);
  EXPECT_FALSE(t.AutoRepeatTimer()->isActive());
  EXPECT_EQ(t.AutoRepeatTimer()->interval(), 100);
  // Loop speed is kept within 1 to 100: 0 reads back as 1 and 250 as 100.
  t.SetLoopSpeed(0);
  EXPECT_EQ(t.LoopSpeed(), 1);
  t.SetLoopSpeed(250);
  EXPECT_EQ(t.LoopSpeed(), 100);
  // Scroll speed and wait interval have lower bounds of 25 and 100, which limits how short a timer
  // test can make them.
  t.SetScrollSpeed(10);
  EXPECT_EQ(t.ScrollSpeed(), 25);
  t.SetScrollWaitInterval(50);
  EXPECT_EQ(t.ScrollWaitInterval(), 100);
}

// OnNextTip counts index changes, not calls of Next: the five here are -1 to 2, 2 to 0, 0 to 2, 2
// to -1 and -1 to 0. Stepping wraps at both ends, while SetTipIndex clamps, with -1 as the lowest
// value and the last tip as the highest.
TEST(MacTipContainer, TipIndexAndStepping) {
  TmacTipContainer t;
  for (int i = 0; i < 3; ++i) t.Tips().Add()->SetTip("x");
  int steps = 0;
  t.OnNextTip = [&](TmacCustomTipContainer*) { ++steps; };
  t.SetTipIndex(7);
  EXPECT_EQ(t.TipIndex(), 2);
  t.Next();
  EXPECT_EQ(t.TipIndex(), 0);
  t.Previous();
  EXPECT_EQ(t.TipIndex(), 2);
  t.SetTipIndex(-5);
  EXPECT_EQ(t.TipIndex(), -1);
  t.Next();
  EXPECT_EQ(t.TipIndex(), 0);
  EXPECT_EQ(steps, 5);

  // Fewer tips clamp the index.
  t.SetTipIndex(2);
  // The current tip is the one deleted: with two left, index 2 falls to 1, then to 0 when one is
  // left.
  t.Tips().Delete(2);
  EXPECT_EQ(t.TipIndex(), 1);
  t.Tips().Delete(1);
  EXPECT_EQ(t.TipIndex(), 0);
  // With one tip there is nothing to step to.
  steps = 0;
  t.Next();
  t.Previous();
  EXPECT_EQ(t.TipIndex(), 0);
  EXPECT_EQ(steps, 0);
}

// The navigator flag becomes a tip count of 2 or 1, since the buttons take room only when there is
// something to step to.
struct TextRectCase {
  const char* name;
  bool image;
  TmacTipImageLayout imagePos;
  bool navigator;
  TmacTipImageLayout navPos;
  TmacRect rect;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TextRectCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const TextRectCase& c, std::ostream* os) {
  *os << c.name;
}

class MacTipContainerTextRect : public ::testing::TestWithParam<TextRectCase> {};

// 340 x 50, indents 4: the text starts in (4, 4, 336, 46); a 16-pixel image,
// a button pair 20 pixels wide.
TEST_P(MacTipContainerTextRect, LeavesRoomForImageAndButtons) {
  const TextRectCase& c = GetParam();
  Form f(c.navigator ? 2 : 1);
  // Attached in both cases, so the tip count alone decides whether the buttons take room.
  f.t->SetNavigatorImages(&f.navImages);
  if (c.image) {
    f.t->SetImages(&f.tipImages);
    f.t->SetImageIndex(0);
    f.t->SetImagePos(c.imagePos);
  }
  f.t->Navigator().SetLayout(c.navPos);
  EXPECT_EQ(f.t->GetTipTextRect(), c.rect);
}

// Alone, the image takes 16 + 8 pixels and the button pair 20 + 4, so either one moves the left
// edge from 4 to 28 or the right edge from 336 to 312. On the same side they share a column
// instead of adding up: the wider 20 plus 8 makes 28, giving 32 on the left or 308 on the right.
// Top and bottom stay at 4 and 46 whichever corner is chosen.
INSTANTIATE_TEST_SUITE_P(
    All, MacTipContainerTextRect,
    ::testing::Values(TextRectCase{"plain", false, tilLeftTop, false, tilRightTop, {4, 4, 336, 46}},
                      TextRectCase{"image_left", true, tilLeftTop, false, tilRightTop, {28, 4, 336, 46}},
                      TextRectCase{"image_right", true, tilRightBottom, false, tilRightTop, {4, 4, 312, 46}},
                      TextRectCase{"navigator_right", false, tilLeftTop, true, tilRightTop, {4, 4, 312, 46}},
                      TextRectCase{"navigator_left", false, tilLeftTop, true, tilLeftBottom, {28, 4, 336, 46}},
                      TextRectCase{"image_left_navigator_right", true, tilLeftTop, true, tilRightTop, {28, 4, 312, 46}},
                      TextRectCase{"both_right", true, tilRightTop, true, tilRightBottom, {4, 4, 308, 46}},
                      TextRectCase{"both_left", true, tilLeftBottom, true, tilLeftTop, {32, 4, 336, 46}},
                      TextRectCase{
                          "image_right_navigator_left", true, tilRightTop, true, tilLeftTop, {28, 4, 312, 46}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacTipContainer, NavigatorButtons) {
  Form f;
  f.UseNavigator();
  f.t->SetExtraCursor(crHandPoint);
  f.t->SetTipIndex(0);
  // Previous then next from left to right in the top-right corner.
  EXPECT_EQ(f.t->GetNextRect(), (TmacRect{325, 5, 335, 15}));
  // The pair sits one pixel inside the indent: 340 - 4 - 1 = 335 is its right edge, and two widths
  // of 10 lead back to 315.
  EXPECT_EQ(f.t->GetPriorRect(), (TmacRect{315, 5, 325, 15}));
  EXPECT_EQ(f.t->HitTest({330, 10}).Part, Part::tpNext);
  EXPECT_EQ(f.t->HitTest({320, 10}).Part, Part::tpPrior);
  EXPECT_EQ(f.t->HitTest({100, 20}).Part, Part::tpClient);
  // x = 400 lies beyond the 340-pixel width, which is told apart from the empty client area.
  EXPECT_EQ(f.t->HitTest({400, 20}).Part, Part::tpNowhere);
  // In a left corner previous still comes first. The bottom edge is 50 - 4 - 1 = 45.
  f.t->Navigator().SetLayout(tilLeftBottom);
  EXPECT_EQ(f.t->GetPriorRect(), (TmacRect{5, 35, 15, 45}));
  EXPECT_EQ(f.t->GetNextRect(), (TmacRect{15, 35, 25, 45}));
  // Back to the right corner, since the pixels and clicks below use its coordinates.
  f.t->Navigator().SetLayout(tilRightTop);

  // Grabbed before any hover, so the plain images 3 and 0 are expected.
  QImage img = f.t->grab().toImage();
  EXPECT_EQ(Pixel(img, 320, 10), Rgb(kNavColors[3]));
  EXPECT_EQ(Pixel(img, 330, 10), Rgb(kNavColors[0]));

  // Hovering shows the hot image and the extra cursor.
  Move(f.t, {330, 10});
  EXPECT_EQ(f.t->HoverRecord().Part, Part::tpNext);
  EXPECT_EQ(f.t->GetNextImageIndex(), 2);
  EXPECT_EQ(f.t->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Pixel(f.t, 330, 10), Rgb(kNavColors[2]));
  Move(f.t, {100, 20});
  EXPECT_NE(f.t->cursor().shape(), Qt::PointingHandCursor);

  // Counting starts after the index was set to 0. One click on next gives 1, two on previous give
  // 0 and then wrap to 2, which makes three steps.
  int steps = 0;
  f.t->OnNextTip = [&](TmacCustomTipContainer*) { ++steps; };
  QTest::mouseClick(f.t, Qt::LeftButton, {}, {330, 10});
  EXPECT_EQ(f.t->TipIndex(), 1);
  QTest::mouseClick(f.t, Qt::LeftButton, {}, {320, 10});
  QTest::mouseClick(f.t, Qt::LeftButton, {}, {320, 10});
  EXPECT_EQ(f.t->TipIndex(), 2);
  EXPECT_EQ(steps, 3);
  // Released off the pressed button: no step.
  QTest::mousePress(f.t, Qt::LeftButton, {}, {330, 10});
  QTest::mouseRelease(f.t, Qt::LeftButton, {}, {320, 10});
  EXPECT_EQ(f.t->TipIndex(), 2);

  // The keys step as well.
  QTest::keyClick(f.t, Qt::Key_Right);
  EXPECT_EQ(f.t->TipIndex(), 0);
  QTest::keyClick(f.t, Qt::Key_Left);
  EXPECT_EQ(f.t->TipIndex(), 2);
}

TEST(MacTipContainer, OneTipHasNoNavigator) {
  Form f(1);
  f.UseNavigator();
  f.t->SetTipIndex(0);
  // The buttons' place shows the plain background, although their images are set.
  EXPECT_EQ(Pixel(f.t, 330, 10), Rgb(SystemColor(COLOR_INFOBK)));
  QTest::mousePress(f.t, Qt::LeftButton, {}, {330, 10});
  EXPECT_FALSE(f.t->AutoRepeatTimer()->isActive());
  QTest::mouseRelease(f.t, Qt::LeftButton, {}, {330, 10});
  EXPECT_EQ(f.t->TipIndex(), 0);
}

// One timer serves both phases of a held button: it starts with the wait interval and changes to
// the scroll speed once the first repeated step has come.
TEST(MacTipContainer, HeldButtonRepeatsAndPausesOffIt) {
  Form f;
  f.UseNavigator();
  f.t->SetTipIndex(0);
  // Both values respect the setters' lower bounds, so the intervals read back below are exactly
  // 150 and 25.
  f.t->SetScrollWaitInterval(150);
  f.t->SetScrollSpeed(25);
  QTest::mousePress(f.t, Qt::LeftButton, {}, {330, 10});
  EXPECT_TRUE(f.t->AutoRepeatTimer()->isActive());
  EXPECT_EQ(f.t->AutoRepeatTimer()->interval(), 150);
  EXPECT_EQ(f.t->TipIndex(), 0);           // the first step waits
  EXPECT_EQ(f.t->GetNextImageIndex(), 1);  // pressed and over it
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.t->TipIndex() != 0; }, 2000));
  EXPECT_EQ(f.t->AutoRepeatTimer()->interval(), 25);

  // The button is still reported as held, so leaving it suspends the stepping without ending the
  // press.
  Move(f.t, {100, 20}, Qt::LeftButton);
  // Read after the move, so steps taken before it do not count against the pause.
  const int paused = f.t->TipIndex();
  // 120 ms would fit four steps at 25 ms, enough to expose a repeat that goes on.
  QTest::qWait(120);
  EXPECT_EQ(f.t->TipIndex(), paused);

  Move(f.t, {330, 10}, Qt::LeftButton);
  f.t->SetScrollSpeed(1000);  // stops the repeat: no steps but the release's
  const int before = f.t->TipIndex();
  QTest::mouseRelease(f.t, Qt::LeftButton, {}, {330, 10});
  // The release over the pressed button adds one step, wrapping over the 3 tips.
  EXPECT_EQ(f.t->TipIndex(), (before + 1) % 3);
  EXPECT_FALSE(f.t->AutoRepeatTimer()->isActive());
}

TEST(MacTipContainer, CheckBox) {
  Form f;
  int changes = 0;
  f.t->OnCheckStateChange = [&](TmacCustomTipContainer*) { ++changes; };
  // Hidden: nothing is told until it shows.
  f.t->Checkbox().SetIsChecked(true);
  EXPECT_EQ(changes, 0);
  f.UseCheckbox();
  EXPECT_EQ(changes, 1);
  f.t->Checkbox().SetIsChecked(false);
  EXPECT_EQ(changes, 2);

  f.t->Checkbox().SetCaption("Show tips");
  const TmacRect r = f.t->GetCheckboxRect();
  EXPECT_EQ(r.Right, 335);
  EXPECT_EQ(r.Bottom, 45);
  // Image width 12, the caption's advance and a gap of 4. The advance is measured because it
  // depends on the fonts of the machine.
  EXPECT_EQ(r.Width(), 12 + QFontMetrics(f.t->Checkbox().Font().Font).horizontalAdvance("Show tips") + 4);
  // A right layout puts the caption first, the image last.
  const QPoint onImage(r.Right - 6, r.Top + 6);
  EXPECT_EQ(f.t->HitTest(onImage).Part, Part::tpCheckbox);
  // The pointer has not been over the box yet, so the plain image with index 2 is shown, not the
  // hot one.
  EXPECT_EQ(Pixel(f.t, onImage.x(), onImage.y()), Rgb(0xFF00FF));  // unchecked

  // The click leaves the pointer on the box, which is why the hot image with index 1 follows.
  QTest::mouseClick(f.t, Qt::LeftButton, {}, onImage);
  EXPECT_TRUE(f.t->Checkbox().IsChecked());
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(Pixel(f.t, onImage.x(), onImage.y()), Rgb(0x008080));  // checked and hot
  // Pressed elsewhere and released on it: no toggle.
  QTest::mousePress(f.t, Qt::LeftButton, {}, {100, 20});
  QTest::mouseRelease(f.t, Qt::LeftButton, {}, onImage);
  EXPECT_TRUE(f.t->Checkbox().IsChecked());
  EXPECT_EQ(changes, 3);
}

TEST(MacTipContainer, Looping) {
  Form f(1);
  f.t->SetLoopTips(true);
  ASSERT_NE(f.t->LoopTimer(), nullptr);
  EXPECT_FALSE(f.t->LoopTimer()->isActive());  // fewer than two tips
  // Switched off before the second tip arrives and on again afterwards, so the timer's start is
  // checked with two tips already in the list.
  f.t->SetLoopTips(false);
  f.t->Tips().Add()->SetTip("second");
  f.t->SetLoopTips(true);
  EXPECT_TRUE(f.t->LoopTimer()->isActive());
  EXPECT_EQ(f.t->LoopTimer()->interval(), 3000);
  // Speed 0 is clamped to 1, which gives 1000 ms. The timer is still active afterwards and has the
  // new interval.
  f.t->SetLoopSpeed(0);
  EXPECT_TRUE(f.t->LoopTimer()->isActive());
  EXPECT_EQ(f.t->LoopTimer()->interval(), 1000);
  // Starts from a known tip, so the next tick has to lead to 1. The limit of 3000 ms leaves room
  // for three intervals.
  f.t->SetTipIndex(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.t->TipIndex() == 1; }, 3000));
  f.t->SetLoopTips(false);
  EXPECT_FALSE(f.t->LoopTimer()->isActive());
}

// Rows holding a pixel of that colour: first and last, or (-1, -1).
std::pair<int, int> RowsOf(const QImage& img, QRgb color) {
  // The match is exact, so blended edge pixels of antialiased text are passed over and a row needs
  // one pixel in the full colour.
  int first = -1, last = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Pixel(img, x, y) == color) {
        if (first < 0) first = y;
        last = y;
        // Leaves the inner loop: one hit settles the row, and the scan goes on so that last can
        // move down.
        break;
      }
  return {first, last};
}

TEST(MacTipContainer, CaptionAboveTheTipText) {
  Form f(1);
  // The extra height gives caption and text room below each other.
  f.t->resize(340, 80);
  TmacTipItem* tip = f.t->Tips().Items(0);
  tip->SetCaption("Caption");
  tip->SetCaptionColor(0x0000FF);
  tip->SetTip("The text of the tip");
  tip->SetTipColor(0xFF0000);
  f.t->SetTipIndex(0);
  const QImage img = f.t->grab().toImage();
  const auto caption = RowsOf(img, Rgb(0x0000FF));
  const auto text = RowsOf(img, Rgb(0xFF0000));
  const int line = QFontMetrics(f.t->CaptionFont().Font).height();
  // A caption that was not painted gives -1 and ends the test here.
  ASSERT_GE(caption.first, 4);
  EXPECT_LT(caption.second, 4 + line);
  EXPECT_GE(text.first, 4 + line + 4);  // four pixels below the caption's line

  // Without a caption the text starts at the top.
  tip->SetCaption("");
  const auto alone = RowsOf(f.t->grab().toImage(), Rgb(0xFF0000));
  EXPECT_LT(alone.first, 4 + line);
}

TEST(MacTipContainer, TipImageAndFocusFrame) {
  Form f;
  f.t->SetImages(&f.tipImages);
  f.t->SetImageIndex(0);
  EXPECT_EQ(f.t->GetTipImageRect(), (TmacRect{4, 4, 20, 20}));
  EXPECT_EQ(f.t->HitTest({10, 10}).Part, Part::tpImage);
  EXPECT_EQ(Pixel(f.t, 10, 10), Rgb(0x00FF00));
  f.t->SetHideFocus(false);
  f.t->SetHideFocusRect(false);
  f.t->SetHideFocusColor(0x00FFFF);
  QImage img = f.t->grab().toImage();
  // Row 25 lies below the image, which ends at 20. The focus colour at x = 1 and the background at
  // x = 2 show that the frame's left edge is thin.
  EXPECT_EQ(Pixel(img, 1, 25), Rgb(0x00FFFF));
  EXPECT_EQ(Pixel(img, 2, 25), Rgb(SystemColor(COLOR_INFOBK)));
}

}  // namespace
}  // namespace qx
