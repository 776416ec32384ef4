// The colour palette, the colour editor and the screen picker.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "controller/controllerlists.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/gui/winutils.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/dialogs/colordialogs.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/htmlcolordialog.h"
#include "uikit/mac/macbutton.h"
#include "uikit/mac/maccolorpalette.h"

namespace qx::test {
namespace {

// Moves red from the top byte of an RRGGBB number to the low byte, where TColor keeps it, and blue
// the other way; green stays put. Rgb(0x336699) gives 0x996633. The tables can then be written the
// way the colours are shown in the edits.
constexpr TColor Rgb(unsigned rrggbb) {
  return static_cast<TColor>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}

// clNone is tested before the conversion because it stands for "Auto" and has no red, green and
// blue to print. Other colours come back as six digits, so a failed check prints a readable
// colour.
std::string Hex(TColor c) {
  return c == clNone ? "Auto" : ColorToRRGGBB(c).toStdString();
}

// A picture of the screen whose every pixel tells where it is.
QImage TestScreen(QScreen* screen) {
  // With no screen to measure it falls back to 800 by 600, so the source still returns a usable
  // image.
  const QSize size = screen ? screen->geometry().size() : QSize(800, 600);
  QImage image(size, QImage::Format_RGB32);
  // Red is the low byte of x and green the low byte of y, so the pattern repeats after 256 pixels
  // in each direction. Pixel (137, 41) is 137, 41 and 178 & 127 = 50. The function has no state,
  // so a test may call it again to learn what the picker saw.
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0x7F));
  return image;
}

// Keeps three pieces of global state from leaking between tests: the source of the screen picture,
// the list of custom colours, and the palette and editor forms that the accessor functions hand
// out. With TestScreen as the source, picker results do not depend on what the real desktop shows.
class ColorDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The setter returns the source it replaces, which is kept so that TearDown can put it back.
    oldSource_ = TOColorSelectForm::SetScreenSource(TestScreen);
    CustomColorList().clear();
  }
  void TearDown() override {
    // The forms are deleted so that the next test starts with new ones, free of the colour, the
    // hidden parts or the dialog result this test left behind.
    delete ColorPaletteForm();
    delete ColorEditorForm();
    CustomColorList().clear();
    TOColorSelectForm::SetScreenSource(oldSource_);
  }

  // Clicks the middle of a palette cell.
  static void ClickCell(TmacColorPalette* palette, int index) {
    // QTest takes the position in the widget's own coordinates, so the cell's rectangle is used as
    // it is, without mapping it to the screen.
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(index).ToQRect().center());
  }

  TempUser user;
  TOColorSelectForm::TScreenSource oldSource_;
};

// --- the palette -------------------------------------------------------------------------

struct Typed {
  // Sent one key at a time to an empty edit.
  const char* keys;
  const char* shown;  // what the edit keeps
  // The colour as Hex writes it, red first, after the last key.
  const char* color;
};

// Each Typed case is a test of its own with its own SetUp and TearDown, so no case sees the text
// or colour of the one before.
class PaletteTypingTest : public ColorDialogsTest, public ::testing::WithParamInterface<Typed> {};

// The colour follows the edit without Enter or a loss of focus: it is read straight after the last
// key.
TEST_P(PaletteTypingTest, TheRGBEditReadsWhatIsTypedAsRRGGBB) {
  TColorPaletteForm* palette = ColorPaletteForm();
  // Starts from a colour that none of the cases expects, so an edit that ignored the keys would
  // fail the check.
  palette->SetSelectedColor(Rgb(0x336699));
  QLineEdit* edit = palette->RGBEdit();
  // Without this the keys would be added to the 336699 that the edit already shows.
  edit->clear();
  QTest::keyClicks(edit, GetParam().keys);
  EXPECT_EQ(Hex(palette->GetSelectedColor()), GetParam().color);
  EXPECT_EQ(edit->text().toStdString(), GetParam().shown);
}

// Missing digits count as zeros on the right, so "F" is F00000 and "12345" is 123450, while the
// edit keeps the short text. Letters that are not hex digits are dropped, lower case becomes upper
// case, and a seventh digit is not taken.
INSTANTIATE_TEST_SUITE_P(Typing, PaletteTypingTest,
                         ::testing::Values(Typed{"F", "F", "F00000"}, Typed{"12345", "12345", "123450"},
                                           Typed{"00ff00", "00FF00", "00FF00"}, Typed{"zz12", "12", "120000"},
                                           Typed{"1234567", "123456", "123456"}));

// Pins the order of the cells, because a click is turned into a colour through the cell's index.
// Each count is asserted before the cells are read, so that a short palette stops the test before
// an index runs past its end.
TEST_F(ColorDialogsTest, ThePalettesHoldTheirColoursInOrder) {
  TColorPaletteForm* palette = ColorPaletteForm();
  const TmacColorCells& web = palette->WebColorPalette()->Cells();
  ASSERT_EQ(web.Count(), 216);
  // These cells fit a table in two halves of 108. Within a half green steps fastest, then blue
  // every 6 cells, then red every 18. Cell 107 is 5 * 18 + 2 * 6 + 5, giving FFFF66; cell 108
  // starts the second half with blue at 99 and red back at 00.
  const std::pair<int, unsigned> webCells[] = {{0, 0x000000},   {1, 0x003300},   {6, 0x000033},  {18, 0x330000},
                                               {107, 0xFFFF66}, {108, 0x000099}, {215, 0xFFFFFF}};
  for (auto [index, rrggbb] : webCells) EXPECT_EQ(web.Items(index)->Color(), Rgb(rrggbb)) << "web cell " << index;
  // Twelve cells to a column, so the thirteenth starts the second column.
  TmacColorPalette* wp = palette->WebColorPalette();
  EXPECT_EQ(wp->CellRect(12).Left, wp->CellRect(0).Left + 16);
  EXPECT_EQ(wp->CellRect(12).Top, wp->CellRect(0).Top);
  // 216 cells at 12 to a column make 18 columns, so the last cell lies 17 steps of 16 pixels to
  // the right of the first.
  EXPECT_EQ(wp->CellRect(215).Left, wp->CellRect(0).Left + 17 * 16);

  const unsigned basic[] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xC0C0C0,
                            0x808080, 0x008080, 0x800080, 0x000080, 0x808000, 0x008000, 0x800000, 0x000000};
  const TmacColorCells& min = palette->MinColorPalette()->Cells();
  ASSERT_EQ(min.Count(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(min.Items(i)->Color(), Rgb(basic[i])) << "basic cell " << i;
  // Two to a row.
  EXPECT_EQ(palette->MinColorPalette()->CellRect(2).Top, palette->MinColorPalette()->CellRect(0).Top + 16);

  const unsigned greys[] = {0xFFFFFF, 0xCCCCCC, 0xC0C0C0, 0x999999, 0x808080, 0x666666, 0x333333, 0x000000};
  const TmacColorCells& grey = palette->GraysColorPalette()->Cells();
  ASSERT_EQ(grey.Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(grey.Items(i)->Color(), Rgb(greys[i])) << "grey cell " << i;
  // The Auto cell carries clNone as its colour, so choosing it needs no special value elsewhere.
  EXPECT_EQ(palette->AutoColorPalette()->Cells().Items(0)->Color(), clNone);
}

// Starts with a colour that matches a custom row, so that the change to clNone has a focused row
// to take away. "red" and Rgb(0xFF0000) match by colour and not by text.
TEST_F(ColorDialogsTest, NoColourShowsAutoAndFocusesNoCustomRow) {
  CustomColorList() = {"red", "#00FF00"};
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->SetSelectedColor(Rgb(0xFF0000));
  palette->show();
  ASSERT_EQ(palette->ColorsTreeList()->topLevelItemCount(), 2);
  EXPECT_EQ(palette->ColorsTreeList()->currentItem(), palette->ColorsTreeList()->topLevelItem(0));
  palette->SetSelectedColor(clNone);
  EXPECT_EQ(palette->RGBEdit()->text(), "Auto");
  EXPECT_EQ(palette->GetSelectedColor(), clNone);
  // No row stands for clNone, so the list must end up with no current item rather than keep the
  // old one.
  EXPECT_EQ(palette->ColorsTreeList()->currentItem(), nullptr);
  EXPECT_EQ(palette->WebColorPalette()->ForeColor(), clNone);
  palette->done(mrCancel);
}

// Guards the typing: "12" already means 120000, so setting that colour must not turn the text into
// "120000" under the user's hands.
TEST_F(ColorDialogsTest, SettingTheSameColourAgainLeavesEvenTheEditAlone) {
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->RGBEdit()->clear();
  QTest::keyClicks(palette->RGBEdit(), "12");
  ASSERT_EQ(Hex(palette->GetSelectedColor()), "120000");
  palette->SetSelectedColor(Rgb(0x120000));
  EXPECT_EQ(palette->RGBEdit()->text(), "12");
  // Another colour rewrites it and marks it in every palette.
  palette->SetSelectedColor(Rgb(0x3366CC));
  EXPECT_EQ(palette->RGBEdit()->text(), "3366CC");
  EXPECT_EQ(palette->WebColorPalette()->ForeColor(), Rgb(0x3366CC));
  EXPECT_EQ(palette->GraysColorPalette()->ForeColor(), Rgb(0x3366CC));
}

TEST_F(ColorDialogsTest, CustomColoursAreListedByTheirNumberAndDrawnAsHex) {
  // Two of the four entries cannot be read as colours and get no row. Row numbers therefore count
  // the rows shown: "#0000FF" is entry 3 of this list but row 1 of the tree.
  CustomColorList() = {"red", "no colour at all", "", "#0000FF"};
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->SetSelectedColor(Rgb(0x0000FF));
  palette->show();
  QTreeWidget* list = palette->ColorsTreeList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "red");
  // The second column holds the TColor as a decimal number. Red sits in the low byte, so the text
  // here is "255".
  EXPECT_EQ(list->topLevelItem(0)->text(1), QString::number(Rgb(0xFF0000)));
  EXPECT_EQ(list->topLevelItem(1)->text(0), "#0000FF");
  EXPECT_EQ(palette->FindCustomColorRow(Rgb(0x0000FF)), 1);
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
  // The row of "red" is drawn with a red swatch.
  const QRect rowRect = list->visualItemRect(list->topLevelItem(0));
  const QImage picture = list->viewport()->grab().toImage();
  // Both the row's rectangle and the picture are in viewport coordinates. The point 8 pixels from
  // the left edge, at half height, falls inside the swatch.
  EXPECT_EQ(QColor(picture.pixel(rowRect.left() + 8, rowRect.center().y())), QColor(255, 0, 0));
  // Focusing a row chooses its colour but keeps the palette open.
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_EQ(palette->GetSelectedColor(), Rgb(0xFF0000));
  EXPECT_TRUE(palette->isVisible());
  palette->done(mrCancel);
}

// Making a row current only selects its colour; it is Enter that closes the palette with mrOk. The
// name "navy" has to come back as 000080.
TEST_F(ColorDialogsTest, EnterOnACustomRowChoosesIt) {
  CustomColorList() = {"#808000", "navy"};
  TColorPaletteForm* palette = ColorPaletteForm();
  // open() returns at once, so the test can go on sending keys and read the result afterwards.
  palette->open();
  QTreeWidget* list = palette->ColorsTreeList();
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(1));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(palette->result(), mrOk);
  EXPECT_EQ(palette->GetSelectedColor(), Rgb(0x000080));
}

// Goes through the four palettes on one form, reopening it each time, so it also shows that a
// close leaves nothing that spoils the next choice.
TEST_F(ColorDialogsTest, AClickOnACellChoosesItAndCloses) {
  TColorPaletteForm* palette = ColorPaletteForm();
  struct Case {
    TmacColorPalette* palette;
    int cell;
    TColor color;
    bool autoChosen;
  };
  // The cells agree with the order checked above: web cell 108 is 000099, basic cell 6 is FF0000
  // and grey cell 3 is 999999. The grey case comes twice in a row, so the second click does not
  // change the colour and must still close the palette.
  const Case cases[] = {{palette->WebColorPalette(), 108, Rgb(0x000099), false},
                        {palette->MinColorPalette(), 6, Rgb(0xFF0000), false},
                        {palette->GraysColorPalette(), 3, Rgb(0x999999), false},
                        // The colour already marked is a choice too.
                        {palette->GraysColorPalette(), 3, Rgb(0x999999), false},
                        {palette->AutoColorPalette(), 0, clNone, true}};
  for (const Case& c : cases) {
    // Needed in each round, because closing the palette hides the Auto cell again.
    palette->SetAutoVisible(true);
    palette->open();
    ASSERT_TRUE(palette->isVisible());
    ClickCell(c.palette, c.cell);
    EXPECT_FALSE(palette->isVisible()) << c.palette->objectName().toStdString();
    EXPECT_EQ(palette->result(), mrOk);
    EXPECT_EQ(palette->GetSelectedColor(), c.color) << c.palette->objectName().toStdString();
    // Tells a click on Auto from a click on a colour; it has to go back to false when a colour is
    // chosen.
    EXPECT_EQ(palette->AutoChosen(), c.autoChosen);
  }
}

TEST_F(ColorDialogsTest, EnterInTheEditClosesWithOKEscapeWithout) {
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->open();
  palette->RGBEdit()->clear();
  QTest::keyClicks(palette->RGBEdit(), "C0C0C0");
  QTest::keyClick(palette->RGBEdit(), Qt::Key_Return);
  EXPECT_EQ(palette->result(), mrOk);
  EXPECT_EQ(palette->GetSelectedColor(), Rgb(0xC0C0C0));

  TColor color = Rgb(0x123456);
  // The action has to be set up before the call below, which does not return until the dialog is
  // closed.
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  // On Escape the call returns false and leaves the caller's variable as it was.
  EXPECT_FALSE(ExecuteColorPalette(color, false, false));
  EXPECT_EQ(color, Rgb(0x123456));
}

// The palette opens at the given point when it fits there and is pushed back inside the available
// area when it does not. While it is shown this way it has no caption.
TEST_F(ColorDialogsTest, ShowModalAtKeepsTheDropDownInsideTheAvailableArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TColorPaletteForm* palette = ColorPaletteForm();
  struct Case {
    QPoint at;
    const char* what;
  };
  // The first point leaves about 10 pixels to the corner, so the palette has to move up and left.
  // The second lies outside on both axes and has to end exactly at the area's top left. The third
  // must be used unchanged.
  const Case cases[] = {{area.bottomRight() - QPoint(10, 10), "near the bottom-right corner"},
                        {QPoint(-50, -20), "a negative point"},
                        {QPoint(100, 80), "room enough"}};
  for (const Case& c : cases) {
    QRect shown;
    bool captionless = false;
    WhenModal([&](QWidget* w) {
      // Position and flags are read while the palette is up, since the caption is restored once
      // ShowModalAt returns.
      shown = w->frameGeometry();
      captionless = !(w->windowFlags() & Qt::WindowTitleHint);
      QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_NE(palette->ShowModalAt(c.at.x(), c.at.y()), mrOk);
    EXPECT_TRUE(area.contains(shown)) << c.what << " " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                      << shown.height() << " in " << area.width() << "x" << area.height();
    EXPECT_TRUE(captionless) << c.what;
    EXPECT_TRUE(palette->windowFlags() & Qt::WindowTitleHint) << "the caption comes back";
    if (c.at.x() < 0) {
      EXPECT_EQ(shown.topLeft(), area.topLeft());
    }
    if (c.at == QPoint(100, 80)) {
      EXPECT_EQ(shown.topLeft(), QPoint(100, 80));
    }
  }
}

// Both options last for one showing: closing puts them back, so a caller has to set them again
// before each open.
TEST_F(ColorDialogsTest, TheAutoCellHidesAfterEveryCloseAndTheCustomListComesBack) {
  TColorPaletteForm* palette = ColorPaletteForm();
  const int wide = palette->width();
  palette->SetAutoVisible(true);
  palette->SetCustomColorsVisible(false);
  // Hiding the custom colours takes their 117 pixels off the window, and closing gives them back.
  EXPECT_EQ(palette->width(), wide - 117);
  // isHidden() tells whether the panel itself was hidden. isVisible() would be false here in any
  // case, because the window is not open yet.
  EXPECT_TRUE(palette->BackPanel()->isHidden());
  palette->open();
  EXPECT_TRUE(palette->AutoColorPalette()->isVisible());
  palette->done(mrCancel);
  EXPECT_TRUE(palette->AutoColorPalette()->isHidden());
  EXPECT_TRUE(palette->AutoLabel()->isHidden());
  EXPECT_FALSE(palette->BackPanel()->isHidden());
  EXPECT_EQ(palette->width(), wide);
  palette->open();
  EXPECT_FALSE(palette->AutoColorPalette()->isVisible());
  palette->done(mrCancel);
}

TEST_F(ColorDialogsTest, ReadOnlyOffersNothingToChoose) {
  TColor color = Rgb(0x00FF00);
  // Both start as true, so the checks below fail if the callback never runs.
  bool okEnabled = true, paletteEnabled = true;
  WhenModal([&](QWidget* w) {
    auto* palette = static_cast<TColorPaletteForm*>(w);
    okEnabled = palette->OKButton()->isEnabled();
    paletteEnabled = palette->WebColorPalette()->isEnabled();
    // Cell 0 is black. If the click were accepted, the call would return true and the green would
    // be lost.
    ClickCell(palette->WebColorPalette(), 0);
    // Escape is sent only to a palette that is still open, which it has to be after a click that
    // was ignored.
    if (palette->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_FALSE(ExecuteColorPalette(color, true, false));
  EXPECT_FALSE(okEnabled);
  EXPECT_FALSE(paletteEnabled);
  EXPECT_EQ(color, Rgb(0x00FF00));
  // The form is shared between calls, so read-only must not stay on for the next caller.
  EXPECT_FALSE(ColorPaletteForm()->ReadOnly());
}

// --- the colour editor -------------------------------------------------------------------

TEST_F(ColorDialogsTest, EditorHue360IsHue0AndBrightness0IsBlack) {
  // The spin boxes are set one by one and the colour is worked out again after each change, so
  // GetColor can be read at once.
  TColorEditorForm* editor = ColorEditorForm();
  editor->SaturationSpinEdit()->setValue(100);
  editor->BrightnessSpinEdit()->setValue(100);
  editor->HueSpinEdit()->setValue(0);
  const TColor hue0 = editor->GetColor();
  EXPECT_EQ(hue0, Rgb(0xFF0000));
  // Goes through green first, so that 360 has a different hue to replace; with red still set the
  // check would prove nothing.
  editor->SetColor(Rgb(0x00FF00));
  editor->HueSpinEdit()->setValue(360);
  EXPECT_EQ(editor->GetColor(), hue0);

  // At brightness 0 neither hue nor saturation matters, so three different hues must all give 0,
  // which is black.
  for (int hue : {0, 120, 300}) {
    editor->SetColor(Rgb(0x808080));
    editor->HueSpinEdit()->setValue(hue);
    editor->SaturationSpinEdit()->setValue(70);
    editor->BrightnessSpinEdit()->setValue(0);
    EXPECT_EQ(editor->GetColor(), 0) << "hue " << hue;
  }
}

// A change in one group of fields rewrites the others and the text. Red 255 on black must give hue
// 0 with saturation and brightness 100; hue 240 then turns that into pure blue.
TEST_F(ColorDialogsTest, EditorRGBAndHSVFieldsFollowEachOther) {
  TColorEditorForm* editor = ColorEditorForm();
  editor->SetColor(0);
  editor->RedSpinEdit()->setValue(255);
  EXPECT_EQ(editor->HueSpinEdit()->value(), 0);
  EXPECT_EQ(editor->SaturationSpinEdit()->value(), 100);
  EXPECT_EQ(editor->BrightnessSpinEdit()->value(), 100);
  EXPECT_EQ(editor->RGBEdit()->text(), "FF0000");

  editor->HueSpinEdit()->setValue(240);
  EXPECT_EQ(editor->RedSpinEdit()->value(), 0);
  EXPECT_EQ(editor->GreenSpinEdit()->value(), 0);
  EXPECT_EQ(editor->BlueSpinEdit()->value(), 255);
  EXPECT_EQ(editor->RGBEdit()->text(), "0000FF");

  editor->RGBEdit()->clear();
  QTest::keyClicks(editor->RGBEdit(), "4080C0");
  EXPECT_EQ(editor->GetColor(), Rgb(0x4080C0));
  EXPECT_EQ(editor->GreenSpinEdit()->value(), 0x80);
  // Blue is the largest part at 192 and red the smallest at 64, a span of 128. The hue is 60 * (4
  // + (64 - 128) / 128) = 210.
  EXPECT_EQ(editor->HueSpinEdit()->value(), 210);
  // The fields that follow the edit must not write back into it and upset the text just typed.
  EXPECT_EQ(editor->RGBEdit()->text(), "4080C0");
}

TEST_F(ColorDialogsTest, TheEditorButtonTakesTheEditorsColourAndClosesThePalette) {
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->SetSelectedColor(Rgb(0x336699));
  palette->open();
  // Holds a value other than the expected 336699, so the check fails if the editor never appears.
  TColor seeded = -1;
  WhenModalDialog<TColorEditorForm>([&seeded](TColorEditorForm* editor) {
    seeded = editor->GetColor();
    // Changes red alone, so the result AA6699 shows that green and blue came from the palette's
    // colour.
    editor->RedSpinEdit()->setValue(0xAA);
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
  });
  palette->EditColor();
  EXPECT_EQ(seeded, Rgb(0x336699));
  EXPECT_EQ(palette->GetSelectedColor(), Rgb(0xAA6699));
  EXPECT_EQ(palette->result(), mrOk);
  EXPECT_FALSE(palette->isVisible());
}

// --- the screen picker -------------------------------------------------------------------

TEST_F(ColorDialogsTest, APressOnAPixelPicksThatPixel) {
  auto* picker = new TScreenCaptureForm;
  picker->show();
  const QPoint at(137, 41);
  const QImage screen = TestScreen(QGuiApplication::primaryScreen());
  // The picker gets a position inside itself, but the picture is indexed by screen position, so
  // the expected pixel is looked up at the mapped point.
  const QPoint global = picker->mapToGlobal(at);
  const QRgb expected = screen.pixel(global);
  // Moving updates CapturedColor, the preview; PickedColor is read only after the press, which
  // also ends the dialog with mrOk.
  QTest::mouseMove(picker, at);
  EXPECT_EQ(picker->CapturedColor(), QColorToColor(QColor(expected)));
  // The right button is used on purpose: it picks just as the left one does in the tests below.
  QTest::mousePress(picker, Qt::RightButton, {}, at);
  EXPECT_EQ(picker->result(), mrOk);
  EXPECT_EQ(picker->PickedColor(), QColorToColor(QColor(expected)));
  delete picker;
}

TEST_F(ColorDialogsTest, EnterPicksTheColourUnderTheMouse) {
  auto* picker = new TScreenCaptureForm;
  picker->show();
  QTest::mouseMove(picker, QPoint(90, 60));
  const TColor under = picker->CapturedColor();
  // Black would also be the value of a colour that was never filled in. The pixel at (90, 60) has
  // red 90 and green 60, so a capture that works cannot give 0.
  ASSERT_NE(under, 0);
  QTest::keyClick(picker, Qt::Key_Return);
  EXPECT_EQ(picker->result(), mrOk);
  EXPECT_EQ(picker->PickedColor(), under);
  delete picker;
}

TEST_F(ColorDialogsTest, EscapeInThePickerBringsThePaletteBackUnchanged) {
  TColorPaletteForm* palette = ColorPaletteForm();
  palette->SetSelectedColor(Rgb(0x336699));
  palette->open();
  bool pickerShown = false;
  // The callback notes whether the modal window really is the picker, since Escape sent to another
  // dialog could make the later checks pass by accident.
  WhenModal([&pickerShown](QWidget* w) {
    pickerShown = qobject_cast<TScreenCaptureForm*>(w) != nullptr;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  palette->PickFromScreen();
  EXPECT_TRUE(pickerShown);
  EXPECT_EQ(ScreenCaptureForm(), nullptr) << "each pick makes a fresh picker";
  EXPECT_TRUE(palette->isVisible());
  EXPECT_EQ(palette->GetSelectedColor(), Rgb(0x336699));

  // The second pick has to work after a cancelled one. Here the palette comes back with the new
  // colour and stays open, unlike after the colour editor, which closes it.
  WhenModal([](QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 3)); });
  palette->PickFromScreen();
  EXPECT_TRUE(palette->isVisible());
  const QRgb pixel = TestScreen(QGuiApplication::primaryScreen()).pixel(5, 3);
  EXPECT_EQ(palette->GetSelectedColor(), QColorToColor(QColor(pixel)));
  palette->done(mrCancel);
}

TEST_F(ColorDialogsTest, TheMagnifierShowsTheAreaUnderItsTopLeftQuarterFourTimesEnlarged) {
  auto* picker = new TScreenCaptureForm;
  picker->show();
  EXPECT_TRUE(picker->ZoomPanel()->isHidden());
  QTest::mouseClick(picker->ZoomButton(), Qt::LeftButton);
  ASSERT_TRUE(picker->ZoomPanel()->isVisible());
  // Moves the panel away from its starting place, and so must come before the box's screen
  // position is read.
  picker->ZoomPanel()->move(200, 150);
  const QImage screen = TestScreen(QGuiApplication::primaryScreen());
  const QPoint box = picker->ZoomBox()->mapToGlobal(QPoint(0, 0));
  const QImage zoom = picker->ZoomBox()->grab().toImage();
  ASSERT_FALSE(zoom.isNull());
  // Integer division by 4 makes each screen pixel a 4 by 4 block: (3, 3) still shows the pixel at
  // the box's corner, (4, 0) the next one to the right, and (17, 9) the one at offset (4, 2). The
  // last point tests the right edge.
  for (QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(4, 0), QPoint(17, 9), QPoint(zoom.width() - 1, 30)}) {
    const QRgb expected = screen.pixel(box + QPoint(p.x() / 4, p.y() / 4));
    EXPECT_EQ(QColor(zoom.pixel(p)), QColor(expected)) << p.x() << "," << p.y();
  }
  // A press in the magnifier picks what it shows there.
  QTest::mousePress(picker->ZoomBox(), Qt::LeftButton, {}, QPoint(17, 9));
  EXPECT_EQ(picker->PickedColor(), QColorToColor(QColor(screen.pixel(box + QPoint(4, 2)))));
  delete picker;
}

// Roll is a toggle between a 23 pixel strip, with the move button disabled, and the full 140
// pixels. MoveTitle then puts the title under the picture instead of above it.
TEST_F(ColorDialogsTest, TheMagnifierRollsUpAndMovesItsTitle) {
  auto* picker = new TScreenCaptureForm;
  picker->show();
  QTest::mouseClick(picker->ZoomButton(), Qt::LeftButton);
  picker->Roll();
  EXPECT_EQ(picker->ZoomPanel()->height(), 23);
  EXPECT_FALSE(picker->MoveButton()->isEnabled());
  picker->Roll();
  EXPECT_EQ(picker->ZoomPanel()->height(), 140);
  EXPECT_TRUE(picker->MoveButton()->isEnabled());
  const int titleTop = picker->MovePanel()->y();
  picker->MoveTitle();
  EXPECT_GT(picker->MovePanel()->y(), titleTop);
  EXPECT_LT(picker->ZoomBox()->y(), picker->MovePanel()->y());
  delete picker;
}

// --- the wizard's calls ------------------------------------------------------------------

TEST_F(ColorDialogsTest, TheWizardsPaletteAnswersEmptyForAuto) {
  // Starts with a text that is neither answer, so the empty string checked below must have been
  // written by the call.
  std::string chosen = "x";
  WhenModal([](QWidget* w) {
    auto* palette = static_cast<TColorPaletteForm*>(w);
    QTest::mouseClick(palette->AutoColorPalette(), Qt::LeftButton, {},
                      palette->AutoColorPalette()->CellRect(0).ToQRect().center());
  });
  ASSERT_TRUE(WizardPickPaletteColor("336699", chosen));
  EXPECT_EQ(chosen, "");

  WhenModal([](QWidget* w) {
    auto* palette = static_cast<TColorPaletteForm*>(w);
    // The form opens with the colour passed in, although the call before ended on Auto.
    EXPECT_EQ(palette->RGBEdit()->text(), "336699");
    QTest::keyClick(palette->RGBEdit(), Qt::Key_Return);
  });
  ASSERT_TRUE(WizardPickPaletteColor("336699", chosen));
  EXPECT_EQ(chosen, "336699");

  WhenModal([](QWidget* w) {
    auto* editor = static_cast<TColorEditorForm*>(w);
    // Replaces the last two digits of 102030, so the text returned has to be 1020FF.
    editor->BlueSpinEdit()->setValue(0xFF);
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(WizardEditColor("102030", chosen));
  EXPECT_EQ(chosen, "1020FF");
}

}  // namespace
}  // namespace qx::test
