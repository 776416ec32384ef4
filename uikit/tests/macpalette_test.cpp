/*
 * Checks a palette of colour cells: the built-in schemes, cell layout, picking with the mouse,
 * hover marks, scrolling and hints. Form fixes a small grid whose rectangles can be worked out by
 * hand, and the tests aim at cells through CellCentre or at the gap between cells with the point
 * (17, 5). Picking runs from a press through moves to a release, while callbacks count what was
 * reported on the way. Tables of named cases cover schemes, clicks and hint styles. Colours are
 * TColor values with red in the low byte.
 */
#include "uikit/mac/maccolorpalette.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <ostream>
#include <set>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Pixel;
using test::Rgb;

// A palette of 90 by 100 by default, where the 16 colours take four rows of 5, 5, 5 and 1 cells.
// Four rows need 4 * 18 - 2 = 70 pixels, so the default height needs no scrolling and a height of
// 60 does.
struct Form : test::Form {
  TmacColorPalette* p;
  // 16 basic colours, five to a row of 18-pixel pitch.
  explicit Form(int width = 90, int height = 100) {
    InstallPaletteSystemColors();
    p = Add<TmacColorPalette>(10, 10);
    p->resize(width, height);
    p->SetSheme(mcs16);
  }
  // Goes through CellRect, so the point follows the current scroll position and hidden cells. For
  // cell 0 in an unscrolled default Form it is (8, 8).
  QPoint CellCentre(int index) const {
    const TmacRect r = p->CellRect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

void Move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A delta of 120 is one notch of a common wheel; a negative one turns towards the user and scrolls
// down.
void Wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

TEST(MacColorPalette, DefaultsAndClamps) {
  TmacColorPalette p;
  EXPECT_EQ(p.size(), QSize(360, 240));
  EXPECT_FALSE(p.BlendColor());
  EXPECT_EQ(p.ForeColor(), clNone);
  EXPECT_EQ(p.BackColor(), -1);
  EXPECT_EQ(p.Sheme(), mcsCustom);
  EXPECT_EQ(p.PickerCursor(), crColorPicker);
  EXPECT_EQ(p.Orientation(), mpoVertical);
  p.SetCellWidth(50);
  EXPECT_EQ(p.CellWidth(), 40);
  p.SetCellWidth(3);
  EXPECT_EQ(p.CellWidth(), 8);
  p.SetCellSpace(-1);
  EXPECT_EQ(p.CellSpace(), 0);
  p.SetIndent(150);
  p.SetTopIndent(101);
  EXPECT_EQ(p.Indent(), 100);
  EXPECT_EQ(p.TopIndent(), 100);
}

struct ShemeCase {
  const char* name;
  TmacColorSheme sheme;
  std::size_t count;
  TColor first, last;
  std::size_t index;
  TColor at;
};
void PrintTo(const ShemeCase& c, std::ostream* os) {
  *os << c.name;
}

class MacColorPaletteSheme : public ::testing::TestWithParam<ShemeCase> {};

// Checks the shared colour list first and then a palette filled from it. The size is asserted
// before front, back and the index are read, since a short list would make those reads invalid.
TEST_P(MacColorPaletteSheme, HoldsItsColours) {
  const ShemeCase& c = GetParam();
  const std::vector<TColor>& colors = ColorShemeColors(c.sheme);
  ASSERT_EQ(colors.size(), c.count);
  EXPECT_EQ(colors.front(), c.first);
  EXPECT_EQ(colors.back(), c.last);
  EXPECT_EQ(colors[c.index], c.at);

  TmacColorPalette p;
  int changes = 0;
  p.OnChange = [&](TmacColorPalette*) { ++changes; };
  p.SetSheme(c.sheme);
  ASSERT_EQ(p.Cells().Count(), static_cast<int>(c.count));
  EXPECT_EQ(p.VisibleCount(), static_cast<int>(c.count));
  EXPECT_EQ(p.Cells().Items(static_cast<int>(c.index))->Color(), c.at);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(p.Sheme(), c.sheme);  // filling it is no custom edit
}

INSTANTIATE_TEST_SUITE_P(
    All, MacColorPaletteSheme,
    ::testing::Values(ShemeCase{"basic16", mcs16, 16, 0xFFFFFF, 0x000000, 7, 0xC0C0C0},
                      ShemeCase{"grays", mcsGrays, 8, 0xFFFFFF, 0x000000, 3, 0x999999},
                      ShemeCase{"win256", mcsWin256, 256, 0xFFFFFF, 0x000000, 22, 0x2100A5},
                      // Row 6, column 6: red $FF, green $FF, blue $99.
                      ShemeCase{"safe1", mcsNetscapeSafe_1, 216, 0x330000, 0xCCFF00, 6 * 18 + 6, 0x99FFFF},
                      // Row 7, column 8: blue $33 * 4, green $33 * 2, red $33.
                      ShemeCase{"safe2", mcsNetscapeSafe_2, 216, 0x000000, 0xFFFFFF, 7 * 18 + 8, 0xCC6633},
                      ShemeCase{"netscape3", mcsNetscape3, 455, 0xFAFAFF, 0x90EE90, 1, 0xFFF8F8},
                      ShemeCase{"ie", mcsIE, 140, 0xFFF8F0, 0x32CD9A, 2, 0xFFFF00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacColorPalette, SafeSchemesHoldEachWebSafeColourOnce) {
  for (const TmacColorSheme s : {mcsNetscapeSafe_1, mcsNetscapeSafe_2}) {
    const std::vector<TColor>& colors = ColorShemeColors(s);
    const std::set<TColor> unique(colors.begin(), colors.end());
    // Together with the next check this pins the whole set: channels in steps of 0x33 have six
    // levels from 0x00 to 0xFF, which allows 6 * 6 * 6 = 216 colours, so 216 different ones must
    // be all of them.
    EXPECT_EQ(unique.size(), 216u);
    for (const TColor c : colors)
      EXPECT_TRUE(GetRValue(c) % 0x33 == 0 && GetGValue(c) % 0x33 == 0 && GetBValue(c) % 0x33 == 0);
  }
  // The named-colour list has each grey once, spelled gray, in order.
  const std::vector<TColor>& ie = ColorShemeColors(mcsIE);
  // Both colours read the same with red and blue swapped, so the channel order of TColor plays no
  // part here.
  const auto lightGray = std::find(ie.begin(), ie.end(), static_cast<TColor>(0xD3D3D3));
  const auto lightGreen = std::find(ie.begin(), ie.end(), static_cast<TColor>(0x90EE90));
  EXPECT_LT(lightGray, lightGreen);
}

TEST(MacColorPalette, EditingACellOfASchemeMakesItCustom) {
  TmacColorPalette p;
  p.SetSheme(mcsGrays);
  // Changing a cell drops only the scheme's name; the eight cells stay. Hiding a cell counts as an
  // edit too, as the second half shows.
  p.Cells().Items(2)->SetColor(0x123456);
  EXPECT_EQ(p.Sheme(), mcsCustom);
  EXPECT_EQ(p.Cells().Count(), 8);
  p.SetSheme(mcs16);
  p.Cells().Items(0)->SetVisible(false);
  EXPECT_EQ(p.Sheme(), mcsCustom);
  EXPECT_EQ(p.VisibleCount(), 15);
  // An index past the end gives null, so callers have to check the result before using it.
  EXPECT_EQ(p.Cells().Items(99), nullptr);
}

TEST(MacColorPalette, CellsFlowInRowsAndWrapAtTheEdge) {
  Form f(90, 100);
  // (90 + 2) / 18 = 5 cells a row.
  EXPECT_EQ(f.p->CellRect(0), (TmacRect{0, 0, 16, 16}));
  EXPECT_EQ(f.p->CellRect(4), (TmacRect{72, 0, 88, 16}));
  EXPECT_EQ(f.p->CellRect(5), (TmacRect{0, 18, 16, 34}));
  // Cell 0 covers 0..16 and cell 1 starts at 18, so x 17 belongs to neither.
  EXPECT_EQ(f.p->CellAtPos(17, 5), -1);  // the space between cells
  EXPECT_EQ(f.p->CellAtPos(20, 20), 6);
  // Hidden cells take no room: cell 2 moves into the place of cell 1, whose own rectangle becomes
  // empty. Indices still count hidden cells, so they do not match grid places any more.
  f.p->Cells().Items(1)->SetVisible(false);
  EXPECT_EQ(f.p->CellRect(2), (TmacRect{18, 0, 34, 16}));
  EXPECT_TRUE(f.p->CellRect(1).IsEmpty());
  // Cells now run down the columns first, so cell 2, the second visible one, goes below cell 0.
  f.p->SetOrientation(mpoHorizontal);
  EXPECT_EQ(f.p->CellRect(2), (TmacRect{0, 18, 16, 34}));
}

struct ClickCase {
  const char* name;
  int cell;
  Qt::MouseButton button;
  bool canSelectBack;
  TColor fore, back;
  int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class MacColorPaletteClick : public ::testing::TestWithParam<ClickCase> {};

// A left click sets the fore colour and reports a cell click. A right click sets the back colour
// if that is allowed and the fore colour otherwise, and reports no cell click either way. A miss
// leaves clNone and -1 in place.
TEST_P(MacColorPaletteClick, PicksTheCellsColour) {
  const ClickCase& c = GetParam();
  Form f;
  f.p->SetCanSelectBackColor(c.canSelectBack);
  // Starts clicked at -2, which is neither a cell index nor the -1 used for no cell.
  int clicks = 0, clicked = -2, foreChanges = 0;
  f.p->OnCellClick = [&](TmacColorPalette*, int index) { ++clicks, clicked = index; };
  f.p->OnForeColorChange = [&](TmacColorPalette*) { ++foreChanges; };
  const QPoint at = c.cell >= 0 ? f.CellCentre(c.cell) : QPoint(17, 5);
  QTest::mouseClick(f.p, c.button, {}, at);
  EXPECT_EQ(f.p->ForeColor(), c.fore);
  EXPECT_EQ(f.p->BackColor(), c.back);
  EXPECT_EQ(clicks, c.clicks);
  if (c.clicks) {
    EXPECT_EQ(clicked, c.cell);
  }
  EXPECT_EQ(foreChanges, c.fore != clNone ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, MacColorPaletteClick,
                         ::testing::Values(ClickCase{"left_first", 0, Qt::LeftButton, false, 0xFFFFFF, -1, 1},
                                           ClickCase{"left_silver", 7, Qt::LeftButton, false, 0xC0C0C0, -1, 1},
                                           ClickCase{"right_back", 3, Qt::RightButton, true, clNone, 0xFF0000, 0},
                                           ClickCase{"right_without_back", 3, Qt::RightButton, false, 0xFF0000, -1, 0},
                                           ClickCase{"between_cells", -1, Qt::LeftButton, false, clNone, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacColorPalette, ReleaseElsewhereAndDoubleClick) {
  Form f;
  int clicks = 0, doubles = 0;
  f.p->OnCellClick = [&](TmacColorPalette*, int) { ++clicks; };
  f.p->OnCellDblClick = [&](TmacColorPalette*, int index) {
    ++doubles;
    EXPECT_EQ(index, 2);
  };
  // Pressed on one cell, released on another: that colour, no click.
  QTest::mousePress(f.p, Qt::LeftButton, {}, f.CellCentre(0));
  // The pick follows the pointer to cell 1, but a click needs press and release on the same cell.
  Move(f.p, f.CellCentre(1), Qt::LeftButton);
  QTest::mouseRelease(f.p, Qt::LeftButton, {}, f.CellCentre(1));
  EXPECT_EQ(f.p->ForeColor(), 0xFFFF00);
  EXPECT_EQ(clicks, 0);

  QTest::mouseClick(f.p, Qt::LeftButton, {}, f.CellCentre(2));
  QTest::mouseDClick(f.p, Qt::LeftButton, {}, f.CellCentre(2));
  // This release ends the double click and must not count as a second click. The plain click after
  // it checks that the suppression does not last.
  QTest::mouseRelease(f.p, Qt::LeftButton, {}, f.CellCentre(2));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(clicks, 1);  // the first release only
  QTest::mouseClick(f.p, Qt::LeftButton, {}, f.CellCentre(2));
  EXPECT_EQ(clicks, 2);

  // A disabled cell cannot be picked.
  f.p->Cells().Items(4)->SetEnabled(false);
  QTest::mouseClick(f.p, Qt::LeftButton, {}, f.CellCentre(4));
  // This is still the colour of cell 2 from the click before.
  EXPECT_EQ(f.p->ForeColor(), 0xFF00FF);
}

TEST(MacColorPalette, HoverMarksEveryCellOfTheColourAndShowsThePicker) {
  Form f;
  f.p->SetShowForeColor(false);
  f.p->Cells().Items(9)->SetColor(0xFFFFFF);  // the colour of cell 0 as well
  int focusChanges = 0;
  f.p->OnFocusChange = [&](TmacColorPalette*) { ++focusChanges; };
  Move(f.p, f.CellCentre(0));
  EXPECT_EQ(f.p->HotIndex(), 0);
  // One cell is hot by index, but the marking goes by HotColor, so cell 9 with the same white is
  // framed as well. Cell 8 has another colour and keeps its clBtnShadow frame.
  EXPECT_EQ(f.p->HotColor(), 0xFFFFFF);
  EXPECT_EQ(focusChanges, 1);
  EXPECT_EQ(f.p->cursor().shape(), Qt::BitmapCursor);

  const QImage img = f.p->grab().toImage();
  const TmacRect marked = f.p->CellRect(9), plain = f.p->CellRect(8);
  EXPECT_EQ(Pixel(img, marked.Left, marked.Top), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, marked.Left + 1, marked.Top + 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(img, plain.Left, plain.Top), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, plain.Left + 5, plain.Top + 5), Rgb(f.p->Cells().Items(8)->Color()));

  Move(f.p, QPoint(17, 5));
  EXPECT_EQ(f.p->HotIndex(), -1);
  EXPECT_EQ(f.p->HotColor(), -1);
  EXPECT_NE(f.p->cursor().shape(), Qt::BitmapCursor);
}

TEST(MacColorPalette, ScrollRangeAndScrolling) {
  // Four rows of 18 pixels less the last space: 70 pixels in 60.
  Form f(90, 60);
  // The buttons take a strip of 16 pixels at both ends, a 14-pixel button and 2 of space, which
  // leaves 60 - 32 = 28 for 70 pixels of rows: the range is 42. Without buttons it is 70 - 60 =
  // 10.
  EXPECT_EQ(f.p->ScrollRange(), 42);
  EXPECT_TRUE(f.p->ButtonsShown());
  EXPECT_EQ(f.p->CellRect(0), (TmacRect{0, 16, 16, 32}));  // below the start button strip
  f.p->SetShowButtons(false);
  EXPECT_EQ(f.p->ScrollRange(), 10);
  f.p->SetShowButtons(true);

  Wheel(f.p, -120);
  // Three rows would be 54, more than the range of 42.
  EXPECT_EQ(f.p->ScrollPos(), 42);  // three rows' worth, clamped
  Wheel(f.p, 120);
  EXPECT_EQ(f.p->ScrollPos(), 0);
  f.p->ScrollTo(18);
  // One row of scrolling brings cell 5, the first of the second row, to where cell 0 was.
  EXPECT_EQ(f.p->CellRect(5), (TmacRect{0, 16, 16, 32}));

  // The end button scrolls a row at once and repeats while held.
  f.p->ScrollTo(0);
  const TmacRect end = f.p->ScrollButtonRect(1);
  EXPECT_EQ(end, (TmacRect{0, 46, 90, 60}));
  const QPoint onEnd(5, 50);
  QTest::mousePress(f.p, Qt::LeftButton, {}, onEnd);
  EXPECT_EQ(f.p->ScrollPos(), 18);
  EXPECT_TRUE(f.p->RepeatRunning());
  // qWaitFor keeps the event loop running, without which the repeat could not fire. From 18 a
  // further row gives 36 and the next is cut to 42.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.p->ScrollPos() == 42; }, 3000));
  QTest::mouseRelease(f.p, Qt::LeftButton, {}, onEnd);
  EXPECT_FALSE(f.p->RepeatRunning());
  EXPECT_EQ(f.p->ForeColor(), clNone);  // a button press picks nothing

  // A taller palette has nothing to scroll: the buttons go.
  f.p->resize(90, 100);
  // The 70 pixels of rows fit into 100, so the old position of 42 has to fall back to 0 with the
  // range.
  EXPECT_EQ(f.p->ScrollRange(), 0);
  EXPECT_EQ(f.p->ScrollPos(), 0);
  EXPECT_FALSE(f.p->ButtonsShown());
}

TEST(MacColorPalette, ScrollButtonsPaint) {
  Form f(90, 60);
  const QImage img = f.p->grab().toImage();
  // The start button cannot act yet: its arrow is greyed; the end one's is not.
  const TmacRect start = f.p->ScrollButtonRect(2), end = f.p->ScrollButtonRect(1);
  // The arrow is 7 by 4 pixels and centred in its button, so cx is its middle column. The start
  // arrow points up with its tip in row ty; the end arrow points down with its tip three rows
  // lower, at 46 + 5 + 3 = 54.
  const int cx = start.Left + (start.Width() - 7) / 2 + 3;
  const int ty = start.Top + (start.Height() - 4) / 2;
  EXPECT_EQ(Pixel(img, cx, ty), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, cx, end.Top + (end.Height() - 4) / 2 + 3), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(img, 40, 15), Rgb(clBtnFace));  // the strip below the button
}

// The combined styles print their parts in the reverse order of their names: mcphHexAndRGB puts
// the RGB part first and mcphRGBAndHex the hex part. The caption "#" goes before the hex digits
// only.
struct HintCase {
  const char* name;
  TmacCPalHintStyle style;
  const char* text;
};
void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.name;
}

class MacColorPaletteHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(MacColorPaletteHint, BuiltFromTheColour) {
  Form f;
  f.p->Cells().Items(0)->SetColor(0x0000FF);
  f.p->SetHintHexCaption("#");
  f.p->SetHintStyle(GetParam().style);
  // HintAt returns whether there is a hint and fills in the text and the cell rectangle it belongs
  // to.
  QString text;
  TmacRect r;
  ASSERT_TRUE(f.p->HintAt(f.CellCentre(0), text, r));
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(r, f.p->CellRect(0));
}

INSTANTIATE_TEST_SUITE_P(All, MacColorPaletteHint,
                         ::testing::Values(HintCase{"hex", mcphHex, "#FF0000"},
                                           HintCase{"rgb", mcphRGB, "R:255, G:0, B:0"},
                                           HintCase{"hex_and_rgb", mcphHexAndRGB, "R:255, G:0, B:0, #FF0000"},
                                           HintCase{"rgb_and_hex", mcphRGBAndHex, "#FF0000, R:255, G:0, B:0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MacColorPalette, HintsOfOtherCells) {
  Form f;
  QString text;
  TmacRect r;
  f.p->Cells().Items(1)->SetColor(clNone);
  // A cell of clNone takes the palette's own colour for its hint. Hex is written red first, so
  // 0x336699 reads 996633, here without a caption in front.
  f.p->SetColor(0x00336699);
  ASSERT_TRUE(f.p->HintAt(f.CellCentre(1), text, r));
  EXPECT_EQ(text, "996633");
  f.p->Cells().Items(2)->SetHint("Mine");
  ASSERT_TRUE(f.p->HintAt(f.CellCentre(2), text, r));
  EXPECT_EQ(text, "Mine");
  // Being disabled outweighs the cell's own hint text, which is still set.
  f.p->Cells().Items(2)->SetEnabled(false);
  EXPECT_FALSE(f.p->HintAt(f.CellCentre(2), text, r));
  EXPECT_FALSE(f.p->HintAt(QPoint(17, 5), text, r));  // no hint of its own
}

}  // namespace
}  // namespace qx
