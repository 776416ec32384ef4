/*
 * Checks three ways to choose a colour: a grid picker with custom cells, a combo that opens such a
 * picker in a pop-up, and a hexagonal palette. The tests cover cell geometry, the rules for
 * selected, custom and picked colours, signals and painting. In the combo tests a hover in the
 * pop-up changes the combo's colour as a preview, and the way the pop-up closes decides whether
 * that colour stays. PlacePopupRect is tested on its own with invented screens, so those results
 * do not depend on the real display.
 */
#include "uikit/colorcontrols.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::CountPixels;
using test::Form;
using test::Pixel;
using test::Rgb;

// These are TColor values with red in the low byte; Rgb converts them before they are compared
// with image pixels.
constexpr TColor kRed = 0x000000FF, kMaroon = 0x00000080, kLime = 0x0000FF00, kWhite = 0x00FFFFFF;
constexpr TColor kHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);

// --- picker --------------------------------------------------------------------------

TEST(AmbrelColorPicker, LaysTheCellsOutByBoxSize) {
  TAmbrelColorPicker picker;
  // Four columns of 22 give the width 88. Five rows give 110, a gap of 8 holds the separator, and
  // the last row of 22 brings the height to 140.
  EXPECT_EQ(picker.size(), QSize(88, 140));
  for (int i = 0; i < TCustomAmbrelColorPicker::kCells; ++i)
    EXPECT_EQ(picker.Cell(i)->geometry(), QRect((i % 4) * 22, (i / 4) * 22, 22, 22)) << i;
  EXPECT_EQ(picker.Cell(4)->Color(), kRed);
  EXPECT_EQ(picker.Cell(16)->Color(), 0x00CED3D6);
  EXPECT_EQ(picker.PickedCell()->geometry(), QRect(66, 118, 22, 22));
  // The button fills the last row up to a gap of 2 before the picked cell: 88 - 22 - 2 = 64.
  EXPECT_EQ(picker.Button()->geometry(), QRect(0, 118, 64, 22));

  // Sizes out of range are ignored, not clamped: after 13 and 41 the old 22 is still there.
  picker.SetBoxSize(13);
  picker.SetBoxSize(41);
  EXPECT_EQ(picker.BoxSize(), 22);
  picker.SetBoxSize(30);
  // Only the gap keeps its size: 4 * 30 = 120 wide and 5 * 30 + 8 + 30 = 188 high.
  EXPECT_EQ(picker.size(), QSize(120, 188));
  EXPECT_EQ(picker.Cell(5)->geometry(), QRect(30, 30, 30, 30));
}

TEST(AmbrelColorPicker, CustomAndPickedColoursAvoidDuplicates) {
  TAmbrelColorPicker picker;
  picker.SetCustomColorA(kRed);  // already the red cell
  // A refused colour leaves the previous one in place. The check covers the fixed cells as well as
  // the other custom cells.
  EXPECT_EQ(picker.CustomColorA(), 0x00CED3D6);
  picker.SetCustomColorB(0x00123456);
  EXPECT_EQ(picker.Cell(17)->Color(), 0x00123456);
  picker.SetCustomColorC(0x00123456);  // now shown by B
  EXPECT_EQ(picker.CustomColorC(), 0x00F7FBFF);

  // The picker itself is never shown, so isVisible would be false in any case; isVisibleTo asks
  // only whether the cell is hidden within the picker.
  EXPECT_TRUE(picker.PickedCell()->isVisibleTo(&picker));
  // Maroon already has a cell of its own, so the extra cell for the picked colour is hidden
  // instead of showing it twice.
  picker.SetPickedColor(kMaroon);
  EXPECT_FALSE(picker.PickedCell()->isVisibleTo(&picker));
  picker.SetPickedColor(0x00ABCDEF);
  EXPECT_TRUE(picker.PickedCell()->isVisibleTo(&picker));
  EXPECT_EQ(picker.PickedCell()->Color(), 0x00ABCDEF);
}

TEST(AmbrelColorPicker, SelectedColourHighlightsItsCells) {
  TAmbrelColorPicker picker;
  QSignalSpy spy(&picker, &TCustomAmbrelColorPicker::OnSelectedColorChange);
  EXPECT_TRUE(picker.Cell(0)->Highlighted());
  picker.SetSelectedColor(kRed);
  // Setting the same colour again must not emit the signal, hence one change for two calls.
  picker.SetSelectedColor(kRed);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_TRUE(picker.Cell(4)->Highlighted());
  EXPECT_FALSE(picker.Cell(0)->Highlighted());
  picker.SetPickedColor(0x00ABCDEF);
  // No fixed cell has this colour, so the highlight goes to the picked cell, which received the
  // colour one line earlier.
  picker.SetSelectedColor(0x00ABCDEF);
  EXPECT_TRUE(picker.PickedCell()->Highlighted());
  EXPECT_FALSE(picker.Cell(4)->Highlighted());
}

TEST(AmbrelColorPicker, HoverSelectsAndClicksAreReported) {
  Form f;
  auto* picker = f.Add<TAmbrelColorPicker>(10, 10);
  QSignalSpy enter(picker, &TCustomAmbrelColorPicker::OnMouseEnter);
  QSignalSpy leave(picker, &TCustomAmbrelColorPicker::OnMouseLeave);
  QSignalSpy cellClicks(picker, &TCustomAmbrelColorPicker::OnColorBoxClick);
  QSignalSpy buttonClicks(picker, &TCustomAmbrelColorPicker::OnButtonClick);

  QTest::mouseMove(picker->Cell(5));
  EXPECT_EQ(picker->SelectedColor(), kMaroon);
  EXPECT_TRUE(picker->Cell(5)->Highlighted());
  EXPECT_EQ(enter.count(), 1);
  // The target lies in the form but outside the picker. Leaving the picker keeps the hovered
  // colour; it is the combo further down that takes its preview back.
  QTest::mouseMove(&f.w, QPoint(300, 250));
  EXPECT_EQ(leave.count(), 1);
  EXPECT_EQ(picker->SelectedColor(), kMaroon);
  EXPECT_TRUE(picker->Cell(5)->Highlighted());

  QTest::mouseClick(picker->Cell(8), Qt::LeftButton);
  EXPECT_EQ(cellClicks.count(), 1);
  QTest::mouseClick(picker->Button(), Qt::LeftButton);
  EXPECT_EQ(buttonClicks.count(), 1);
  // Released off the button: no click.
  QTest::mousePress(picker->Button(), Qt::LeftButton);
  QTest::mouseRelease(picker->Button(), Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(buttonClicks.count(), 1);
}

TEST(AmbrelColorPicker, CellsAndSeparatorPaintByStyle) {
  TAmbrelColorPicker picker;
  picker.SetColor(0x00336699);
  QImage black = picker.Cell(1)->grab().toImage();
  // A cell that is not highlighted shows the picker's own colour in its outer ring, then the
  // frame; the highlight covers both rings and adds a third one inside.
  EXPECT_EQ(Pixel(black, 0, 0), Rgb(0x00336699));
  EXPECT_EQ(Pixel(black, 1, 1), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(black, 20, 20), Rgb(clWindow));
  EXPECT_EQ(Pixel(black, 11, 11), 0u);
  QImage white = picker.Cell(0)->grab().toImage();  // highlighted
  EXPECT_EQ(Pixel(white, 0, 0), Rgb(clHighlight));
  EXPECT_EQ(Pixel(white, 1, 1), Rgb(clHighlight));
  EXPECT_EQ(Pixel(white, 2, 2), Rgb(kHighlightText));
  QImage img = picker.grab().toImage();
  // The separator lies in the 8 pixel gap that starts at y = 110. In this style it is a single
  // black line at 113; the Windows style uses row 114 too, for an etched look.
  EXPECT_EQ(Pixel(img, 40, 113), 0u);
  EXPECT_EQ(Pixel(img, 40, 114), Rgb(0x00336699));

  picker.SetPickerStyle(psWindows);
  white = picker.Cell(0)->grab().toImage();
  EXPECT_EQ(Pixel(white, 0, 0), Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(white, 1, 1), Rgb(clWindow));
  black = picker.Cell(1)->grab().toImage();
  // Shadow at the top left and highlight at the bottom right make the cell look sunken.
  EXPECT_EQ(Pixel(black, 1, 1), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(black, 20, 20), Rgb(clBtnHighlight));
  img = picker.grab().toImage();
  EXPECT_EQ(Pixel(img, 40, 113), Rgb(clBtnShadow));
  EXPECT_EQ(Pixel(img, 40, 114), Rgb(clBtnHighlight));
}

// --- pop-up placement ------------------------------------------------------------------

struct PlaceCase {
  const char* name;
  // The top-left corner of the combo in screen coordinates. Below means 10 + 21 = 31; from 500 the
  // pop-up would end at 671, past the screen's 600, so it goes to 500 - 150 = 350.
  QPoint p;
  QPoint expected;
};

// Test names stay readable in the test list.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class PlacePopupTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlacePopupTest, KeepsThePopupOnTheScreen) {
  // A 100 x 150 pop-up of a 21 pixel high combo on an 800 x 600 screen.
  EXPECT_EQ(PlacePopupRect(GetParam().p, QSize(100, 150), 21, QRect(0, 0, 800, 600)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacePopupTest,
                         testing::Values(PlaceCase{"Below", {10, 10}, {10, 31}},
                                         PlaceCase{"AboveNearTheBottom", {10, 500}, {10, 350}},
                                         PlaceCase{"RightEdge", {750, 10}, {700, 31}},
                                         PlaceCase{"LeftEdge", {-30, 10}, {0, 31}}),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(PlacePopupRect, FitsNeitherWayTakesTheRoomierSide) {
  // 250 pixels of screen: a 150 high pop-up fits neither above nor below.
  const QRect screen(0, 0, 800, 250);
  // Below, the pop-up would end at 140 + 21 + 150 = 311. Above there are 140 pixels against 89
  // below, so it goes up, and the resulting y of -10 is raised to 0.
  EXPECT_EQ(PlacePopupRect({10, 140}, QSize(100, 150), 21, screen), QPoint(10, 0));
  EXPECT_EQ(PlacePopupRect({10, 60}, QSize(100, 150), 21, screen), QPoint(10, 81));
}

// --- combo -------------------------------------------------------------------------------

struct ComboForm : Form {
  TAmbrelColorPickerCombo* combo = Add<TAmbrelColorPickerCombo>(10, 10);
  QPushButton* other = Add<QPushButton>(300, 10);
  // The three signals write to one list, so a test can check their order and not just their
  // number.
  std::vector<std::string> log;
  ComboForm() {
    QObject::connect(combo, &TAmbrelColorPickerCombo::OnColorBoxClick, [this] { log.push_back("box"); });
    QObject::connect(combo, &TAmbrelColorPickerCombo::OnCloseUp, [this](TColor) { log.push_back("closeup"); });
    QObject::connect(combo, &TAmbrelColorPickerCombo::OnDropDown, [this] { log.push_back("dropdown"); });
  }
};

TEST(AmbrelColorPickerCombo, DropDownHandsTheSettingsToAPopupBelow) {
  ComboForm f;
  EXPECT_EQ(f.combo->size(), QSize(98, 21));
  // The settings are made before the pop-up exists, so the checks on its picker show that opening
  // hands them over.
  f.combo->SetPickedColor(0x00ABCDEF);
  f.combo->SetCustomColorD(0x00010203);
  f.combo->SetSelectedColor(kRed);
  QTest::mouseClick(f.combo, Qt::LeftButton);
  ASSERT_TRUE(f.combo->IsOpen());
  TAmbrelColorPickerPopup* popup = f.combo->Popup();
  ASSERT_TRUE(popup && popup->isVisible());
  // The picker's 88 x 140 plus a border of 5 on each side.
  EXPECT_EQ(popup->size(), QSize(98, 150));
  EXPECT_EQ(popup->pos(), f.combo->mapToGlobal(QPoint(0, 21)));
  TAmbrelColorPicker* picker = popup->Picker();
  EXPECT_EQ(picker->pos(), QPoint(5, 5));
  EXPECT_TRUE(picker->Cell(4)->Highlighted());
  EXPECT_EQ(picker->CustomColorD(), 0x00010203);
  EXPECT_TRUE(picker->PickedCell()->isVisibleTo(picker));
  EXPECT_EQ(f.log, std::vector<std::string>{"dropdown"});
}

TEST(AmbrelColorPickerCombo, HoverPreviewsAndAnOutsideClickRestoresAndIsSwallowed) {
  ComboForm f;
  QSignalSpy colourChanges(f.combo, &TAmbrelColorPickerCombo::OnSelectedColorChange);
  QSignalSpy otherClicks(f.other, &QPushButton::clicked);
  f.combo->DropDown();
  // Closing may delete the pop-up. The QPointer then turns null, so the later visibility check
  // does not touch a dead object.
  QPointer<TAmbrelColorPickerPopup> popup = f.combo->Popup();
  ASSERT_TRUE(popup);
  QTest::mouseMove(popup->Picker()->Cell(4));
  EXPECT_EQ(f.combo->SelectedColor(), kRed);
  EXPECT_GE(colourChanges.count(), 1);
  // Leaving the pop-up takes the preview back; entering again previews anew.
  QTest::mouseMove(&f.w, QPoint(390, 290));
  EXPECT_TRUE(f.combo->IsOpen());
  // Black was the combo's colour before the pop-up opened; leaving restores it without closing the
  // pop-up.
  EXPECT_EQ(f.combo->SelectedColor(), 0);
  QTest::mouseMove(popup->Picker()->Cell(4));
  EXPECT_EQ(f.combo->SelectedColor(), kRed);

  // A click on the other button, through the window system: it closes the pop-up only.
  QWindow* window = f.w.windowHandle();
  // The button is a direct child of the form, so its geometry is already in the window's
  // coordinates.
  const QPoint at = f.other->geometry().center();
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  EXPECT_FALSE(f.combo->IsOpen());
  EXPECT_FALSE(popup && popup->isVisible());
  EXPECT_EQ(f.combo->SelectedColor(), 0);
  EXPECT_EQ(otherClicks.count(), 0);
  EXPECT_EQ(f.log, (std::vector<std::string>{"dropdown", "closeup"}));
  // The same click now arrives, which shows that the first one was aimed correctly and was
  // swallowed by the open pop-up.
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  EXPECT_EQ(otherClicks.count(), 1);
}

TEST(AmbrelColorPickerCombo, ClickingACellKeepsItsColour) {
  ComboForm f;
  f.combo->DropDown();
  TAmbrelColorPickerPopup* popup = f.combo->Popup();
  ASSERT_TRUE(popup);
  QTest::mouseClick(popup->Picker()->Cell(8), Qt::LeftButton);
  EXPECT_FALSE(f.combo->IsOpen());
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(f.combo->SelectedColor(), kLime);
  // The cell click is reported before the closing, and unlike an outside click it keeps the
  // hovered colour.
  EXPECT_EQ(f.log, (std::vector<std::string>{"dropdown", "box", "closeup"}));
  // A second drop-down gets a fresh pop-up.
  f.combo->DropDown();
  EXPECT_NE(f.combo->Popup(), nullptr);
  EXPECT_TRUE(f.combo->Popup()->Picker()->Cell(8)->Highlighted());
  f.combo->CloseUp();
  // Closing without a hover leaves the colour that was set before this second drop-down.
  EXPECT_EQ(f.combo->SelectedColor(), kLime);
}

TEST(AmbrelColorPickerCombo, CustomColoursRefuseFixedAndRepeatedOnes) {
  TAmbrelColorPickerCombo combo;
  combo.SetCustomColorA(kWhite);
  EXPECT_EQ(combo.CustomColorA(), 0x00CED3D6);
  combo.SetCustomColorA(0x00F7CBA5);  // custom colour B
  EXPECT_EQ(combo.CustomColorA(), 0x00CED3D6);
  combo.SetCustomColorA(0x00112233);
  EXPECT_EQ(combo.CustomColorA(), 0x00112233);
}

TEST(AmbrelColorPickerCombo, PaintsTheSwatchInTheSelectedColour) {
  TAmbrelColorPickerCombo combo;
  combo.SetSelectedColor(kRed);
  const QImage img = combo.grab().toImage();
  // The first point lies in the swatch, the second in the margin around it, which keeps the button
  // face colour.
  EXPECT_EQ(Pixel(img, 30, 10), Rgb(kRed));
  EXPECT_EQ(Pixel(img, 4, 4), Rgb(clBtnFace));
  // The arrow inside the drop button's bevels: rows of 7, 5, 3 and 1 pixels from (84, 8).
  EXPECT_EQ(CountPixels(img, QRect(81, 4, 13, 13), Rgb(clBtnText)), 7 + 5 + 3 + 1);
  EXPECT_EQ(Pixel(img, 84, 8), Rgb(clBtnText));
  EXPECT_EQ(Pixel(img, 87, 11), Rgb(clBtnText));
}

// --- palette ---------------------------------------------------------------------------------

TEST(AmbrelColorPalette, LaysOutTheHexagonAndTheGreys) {
  TAmbrelColorPalette palette;
  // The widest hexagon row has 13 cells of 12 pixels, hence 156.
  EXPECT_EQ(palette.size(), QSize(156, 195));
  // The top row has 7 cells, 6 fewer than the widest, so it is indented by 3 cells: 36, plus 1 for
  // the ring around each cell.
  EXPECT_EQ(palette.CellRect(0), QRect(37, 1, 10, 10));
  // The six rows above hold 7 + 8 + 9 + 10 + 11 + 12 = 57 cells, so index 63 is the centre of the
  // 13-cell row.
  EXPECT_EQ(palette.CellRect(63), QRect(73, 73, 10, 10));
  EXPECT_EQ(palette.CellColor(63), kWhite);
  EXPECT_EQ(palette.CellRect(126), QRect(109, 145, 10, 10));
  // The greys begin half a cell below the 13 hexagon rows: 13 * 12 + 6 = 162, plus the ring.
  EXPECT_EQ(palette.CellRect(127), QRect(49, 163, 10, 10));
  EXPECT_EQ(palette.CellColor(127), kWhite);
  EXPECT_EQ(palette.CellRect(132), QRect(61, 175, 10, 10));
  EXPECT_EQ(palette.CellColor(134), 0);
  EXPECT_EQ(palette.CellAt(QPoint(0, 0)), -1);
  EXPECT_EQ(palette.CellAt(QPoint(40, 5)), 0);

  palette.SetBoxSize(9);
  palette.SetBoxSize(34);
  EXPECT_EQ(palette.BoxSize(), 12);
  palette.SetBoxSize(16);
  EXPECT_EQ(palette.size(), QSize(208, 260));
}

TEST(AmbrelColorPalette, SelectsBothWhiteCellsAndNoneForOtherColours) {
  TAmbrelColorPalette palette;
  palette.SetColor(0x00336699);
  QImage img = palette.grab().toImage();
  // White is selected at the start and exists twice, in the centre and as the first grey. The
  // highlight is drawn in the ring one pixel outside CellRect.
  EXPECT_EQ(Pixel(img, 72, 72), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, 48, 162), Rgb(clHighlight));
  EXPECT_EQ(Pixel(img, 36, 0), Rgb(0x00336699));
  EXPECT_EQ(Pixel(img, 37, 1), Rgb(clWindowFrame));

  palette.SetSelectedColor(0x00123456);
  img = palette.grab().toImage();
  EXPECT_EQ(CountPixels(img, img.rect(), Rgb(clHighlight)), 0);
}

TEST(AmbrelColorPalette, DraggingSelectsAndTheReleaseClicks) {
  Form f;
  auto* palette = f.Add<TAmbrelColorPalette>();
  QSignalSpy changes(palette, &TAmbrelColorPalette::OnSelectedColorChange);
  QSignalSpy clicks(palette, &TAmbrelColorPalette::OnColorBoxClick);
  QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_EQ(palette->SelectedColor(), palette->CellColor(0));
  // Built by hand because a move during a drag names no button of its own and carries the held one
  // only in the buttons argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(52, 5), palette->mapToGlobal(QPointF(52, 5)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(palette, &move);
  EXPECT_EQ(palette->SelectedColor(), palette->CellColor(1));
  QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(1, 1));  // outside every cell
  EXPECT_EQ(palette->SelectedColor(), palette->CellColor(1));
  // One change for the press and one for the move. The release outside the cells changes nothing,
  // yet it still reports the click and ends the tracking.
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(palette->Tracking());
}

}  // namespace
}  // namespace qx
