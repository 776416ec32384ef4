/*
 * Tests a colour dialog from its parts up: the slider that edits one channel, the modal window
 * with its hex fields, palette and captions, and the picker that takes a colour off the screen.
 * Execute blocks in an event loop of its own, so ExecuteWith queues the steps on a timer first and
 * they run inside that loop. The picker opens a second modal loop within those steps, and
 * WhenShown queues the work for it in the same way. A TColor holds red in its lowest byte, so
 * 0x00123456 appears in the fields as #563412.
 */
#include "uikit/htmlcolordialog.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <ostream>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/testing/tempuser.h"
#include "uikit/colorcontrols.h"
#include "uikit/mac/macdraw.h"
#include "uikit/rgbcontrols.h"
#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Form;
using test::Pixel;
using test::Rgb;

// --- channel slider ----------------------------------------------------------------------------

TEST(AmbrelRGBControl, ValueIsClampedAndPlacesTheThumb) {
  TAmbrelRGBControl slider;
  QSignalSpy changes(&slider, &TAmbrelRGBControl::OnRGBChange);
  for (auto [set, stored] : {std::pair{300, 255}, {-7, 0}, {100, 100}}) {
    slider.SetRGBValue(set);
    EXPECT_EQ(slider.RGBValue(), stored) << set;
    // The thumb is 9 pixels wide and its left edge lies at the value, so its middle is at value +
    // 4, right below the ramp column of that value. It sits on the bottom edge, 12 pixels high.
    EXPECT_EQ(slider.Pointer()->geometry(), QRect(stored, slider.height() - 12, 9, 12)) << set;
  }
  EXPECT_EQ(changes.count(), 3);
  // Both store 255: one change.
  slider.SetRGBValue(400);
  slider.SetRGBValue(256);
  EXPECT_EQ(changes.count(), 4);
  // The width is fixed.
  slider.resize(400, 40);
  EXPECT_EQ(slider.width(), TAmbrelRGBControl::kWidth);
  // The slider was never shown, so its resize event is still pending. grab delivers it, and the
  // thumb moves to 40 - 12 = 28.
  slider.grab();
  EXPECT_EQ(slider.Pointer()->y(), 28);
}

// One channel of 0x00123456: the value the slider reads from it, and the whole colour once that
// channel is set to 0xFF. Red reads 0x56 and leaves 0x001234FF, so the other two channels must
// survive the change.
struct ChannelCase {
  TAmbrelRGBType type;
  int read;
  TColor afterFF;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
  *os << "type " << c.type;
}

class ChannelTest : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTest, ValueIsOneChannelOfTheSelectedColour) {
  TAmbrelRGBControl slider;
  slider.SetRGBType(GetParam().type);
  slider.SetSelectedColor(0x00123456);
  EXPECT_EQ(slider.RGBValue(), GetParam().read);
  slider.SetRGBValue(0xFF);
  EXPECT_EQ(slider.SelectedColor(), GetParam().afterFF);
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelTest,
                         testing::Values(ChannelCase{rgbtRed, 0x56, 0x001234FF},
                                         ChannelCase{rgbtGreen, 0x34, 0x0012FF56},
                                         ChannelCase{rgbtBlue, 0x12, 0x00FF3456}));

TEST(AmbrelRGBControl, TypeSwitchesTheRampButKeepsTheValue) {
  TAmbrelRGBControl slider;
  slider.SetRGBValue(10);
  // Created after the value is set, so it counts just the change of type, which is announced
  // although the value stays 10.
  QSignalSpy changes(&slider, &TAmbrelRGBControl::OnRGBChange);
  QImage img = slider.grab().toImage();
  // Column f of the ramp lies at x = 4 + f and has the value f.
  EXPECT_EQ(Pixel(img, 204, 5), Rgb(RGB(0, 0, 200)));
  EXPECT_EQ(Pixel(img, 4, 5), 0u);
  EXPECT_EQ(Pixel(img, 3, 5), Rgb(clWindowFrame));
  // The ramp's last column would be 4 + 255 = 259, but the right border line is drawn there.
  EXPECT_EQ(Pixel(img, 259, 5), Rgb(clBtnHighlight));
  slider.SetRGBType(rgbtRed);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(slider.RGBValue(), 10);
  img = slider.grab().toImage();
  EXPECT_EQ(Pixel(img, 204, 5), Rgb(RGB(200, 0, 0)));
  slider.SetDrawBorder(false);
  // Without the border, the column left of the ramp shows the control's own colour.
  EXPECT_EQ(Pixel(&slider, 3, 5), Rgb(slider.Color()));
}

TEST(AmbrelRGBControl, MouseSetsTheValueFromX) {
  Form f;
  auto* slider = f.Add<TAmbrelRGBControl>(10, 10);
  // The value is x - 4, clamped to 0..255: 2 gives 0, 270 gives 255 and 104 gives 100.
  for (auto [x, value] : {std::pair{2, 0}, {270, 255}, {104, 100}}) {
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(slider->RGBValue(), value) << x;
  }
  EXPECT_TRUE(slider->Pointer()->hasFocus());
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(50, 5));
  // The drag gives 80 - 4 = 76, and the release at 90 still counts and gives 86.
  QTest::mouseMove(slider, QPoint(80, 5));
  EXPECT_TRUE(slider->Tracking());
  EXPECT_EQ(slider->RGBValue(), 76);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(90, 5));
  EXPECT_EQ(slider->RGBValue(), 86);
  EXPECT_FALSE(slider->Tracking());
  // A press on the thumb counts at the slider's own x.
  QTest::mouseClick(slider->Pointer(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(slider->RGBValue(), 86);
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int from, to;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ThumbKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ThumbKeyTest, StepsTheValue) {
  Form f;
  auto* slider = f.Add<TAmbrelRGBControl>(10, 10);
  slider->SetRGBValue(GetParam().from);
  // The slider hands the focus on to its thumb, which is the widget that handles the keys.
  slider->setFocus();
  ASSERT_TRUE(slider->Pointer()->hasFocus());
  QTest::keyClick(slider->Pointer(), GetParam().key, GetParam().modifiers);
  EXPECT_EQ(slider->RGBValue(), GetParam().to);
}

// The page keys step by 25 and stop at the ends, so 10 - 25 gives 0. Minus works from either part
// of the keyboard, plus counts only from the keypad, and 4 counts as a step up only from the main
// keys. Other keys leave the value alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, ThumbKeyTest,
    testing::Values(
        KeyCase{"page up", Qt::Key_PageUp, {}, 100, 75}, KeyCase{"page up at 10", Qt::Key_PageUp, {}, 10, 0},
        KeyCase{"page down", Qt::Key_PageDown, {}, 100, 125}, KeyCase{"end", Qt::Key_End, {}, 100, 255},
        KeyCase{"home", Qt::Key_Home, {}, 100, 0}, KeyCase{"left", Qt::Key_Left, {}, 100, 99},
        KeyCase{"down", Qt::Key_Down, {}, 100, 99}, KeyCase{"minus", Qt::Key_Minus, {}, 100, 99},
        KeyCase{"pad minus", Qt::Key_Minus, Qt::KeypadModifier, 100, 99}, KeyCase{"up", Qt::Key_Up, {}, 100, 101},
        KeyCase{"right", Qt::Key_Right, {}, 100, 101}, KeyCase{"main 4", Qt::Key_4, {}, 100, 101},
        KeyCase{"pad plus", Qt::Key_Plus, Qt::KeypadModifier, 100, 101},
        KeyCase{"main plus", Qt::Key_Plus, {}, 100, 100}, KeyCase{"pad 4", Qt::Key_4, Qt::KeypadModifier, 100, 100},
        KeyCase{"letter", Qt::Key_A, {}, 100, 100}, KeyCase{"digit 5", Qt::Key_5, {}, 100, 100}));

TEST(AmbrelRGBControl, ThumbHoldsTheFocusAndTabLeavesTheSlider) {
  Form f;
  auto* before = f.Add<QLineEdit>(10, 10);
  auto* slider = f.Add<TAmbrelRGBControl>(10, 40);
  auto* after = f.Add<QLineEdit>(10, 80);
  slider->SetRGBValue(20);
  // At value 20 the thumb's left edge is at x = 20, and the y is halfway down its 12 pixels. This
  // edge pixel changes colour with the focus.
  const QPoint light(20, slider->height() - 12 + 6);  // the thumb's left edge
  EXPECT_EQ(Pixel(slider, light.x(), light.y()), Rgb(clBtnHighlight));
  before->setFocus();
  // Slider and thumb form a single tab stop: one Tab goes in, one leaves to the next control, and
  // Backtab leaves to the previous one. None of them may step the value.
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_TRUE(slider->Pointer()->hasFocus());
  EXPECT_EQ(Pixel(slider, light.x(), light.y()), Rgb(clHighlight));
  QTest::keyClick(slider->Pointer(), Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  slider->setFocus();
  QTest::keyClick(slider->Pointer(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(before->hasFocus());
  EXPECT_EQ(slider->RGBValue(), 20);
}

// --- colour dialog -----------------------------------------------------------------------------

// Runs Execute with the steps done on the shown window.
bool ExecuteWith(TAmbrelHTMLColorDialog& dialog, const std::function<void(TAmbrelHTMLColorForm*)>& steps) {
  // The timer fires once Execute runs its event loop. Capturing by reference works because Execute
  // does not return before the window has closed.
  QTimer::singleShot(0, [&] {
    TAmbrelHTMLColorForm* w = dialog.Window();
    if (!w) return;
    steps(w);
    // Steps that leave the window open would keep Execute blocked for good, so it is cancelled
    // here.
    if (w->isVisible()) w->CancelButton()->Click();
  });
  return dialog.Execute();
}

QString Fields(const TAmbrelHTMLColorForm* w) {
  return w->RedEdit()->text() + " " + w->GreenEdit()->text() + " " + w->BlueEdit()->text() + " " + w->RGBEdit()->text();
}

TEST(AmbrelHTMLColorDialog, SlidersDriveSwatchAndFieldsAndOkKeepsTheColour) {
  TAmbrelHTMLColorDialog dialog;
  dialog.SetColor(0x00123456);
  QSignalSpy executed(&dialog, &TAmbrelHTMLColorDialog::OnExecute);
  // The expectations sit in a callback; without this flag the test could pass although they never
  // ran.
  bool checked = false;
  const bool ok = ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->size(), QSize(530, 310));
    EXPECT_EQ(w->windowTitle(), "Color ...");
    EXPECT_EQ(w->focusWidget(), w->RedEdit());
    EXPECT_EQ(Fields(w), "56 34 12 #563412");
    EXPECT_EQ(w->Swatch()->Color(), 0x00123456);
    w->RedSlider()->SetRGBValue(0xFF);
    w->BlueSlider()->SetRGBValue(0x0A);
    EXPECT_EQ(Fields(w), "FF 34 0A #FF340A");
    // Red 0xFF goes into the low byte and blue 0x0A into the third, while green keeps its 0x34.
    EXPECT_EQ(w->Swatch()->Color(), 0x000A34FF);
    EXPECT_EQ(Pixel(w->Swatch(), 30, 70), Rgb(0x000A34FF));
    checked = true;
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(checked);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), 0x000A34FF);
  EXPECT_EQ(executed.count(), 1);
}

TEST(AmbrelHTMLColorDialog, PaletteGivesTheSlidersItsColourAndCancelKeepsTheOld) {
  TAmbrelHTMLColorDialog dialog;
  dialog.SetColor(0x00FFFFFF);
  QSignalSpy executed(&dialog, &TAmbrelHTMLColorDialog::OnExecute);
  const bool ok = ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
    TAmbrelColorPalette* palette = w->Palette();
    const int cell = 40;
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(cell).center());
    // The expected colour is asked from the palette, so the test does not depend on what the cell
    // holds.
    const TColor c = TAmbrelColorPalette::CellColor(cell);
    EXPECT_EQ(w->RedSlider()->RGBValue(), GetRValue(c));
    EXPECT_EQ(w->GreenSlider()->RGBValue(), GetGValue(c));
    EXPECT_EQ(w->BlueSlider()->RGBValue(), GetBValue(c));
    EXPECT_EQ(w->RGBEdit()->text().toStdString(), ColorToHexText(c));
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  // The sliders took the palette's colour, but Cancel discards it and OnExecute stays silent.
  EXPECT_EQ(dialog.Color(), 0x00FFFFFF);
  EXPECT_EQ(executed.count(), 0);
}

TEST(AmbrelHTMLColorDialog, SystemColoursShowTheirRGBValue) {
  TAmbrelHTMLColorDialog dialog;
  dialog.SetColor(clHighlight);
  // A system colour constant names an entry and is not itself an RGB value. The window must show
  // the resolved colour, so the expectation resolves it too.
  const TColor rgb = ColorToRGB(clHighlight);
  ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
    EXPECT_EQ(w->Swatch()->Color(), rgb);
    EXPECT_EQ(w->RGBEdit()->text().toStdString(), ColorToHexText(rgb));
  });
}

TEST(AmbrelHTMLColorDialog, CaptionsReachTheirControls) {
  TAmbrelHTMLColorDialog dialog;
  dialog.SetCaption("Pick");
  dialog.SetRedLabelCaption("R&ouge:");
  ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
    EXPECT_EQ(w->windowTitle(), "Pick");
    EXPECT_EQ(w->RedLabel()->text(), "R&ouge:");
    EXPECT_EQ(w->OKButton()->Caption(), "OK");
    EXPECT_EQ(w->ScaleLabel()->text(), "Scale:");
    // A caption set while the window is open reaches its control at once.
    dialog.SetOKCaption("Fine");
    dialog.SetSelectedLabelCaption("Now:");
    EXPECT_EQ(w->OKButton()->Caption(), "Fine");
  });
  EXPECT_EQ(dialog.SelectedLabelCaption(), "Now:");
  // Set while hidden, shown at the next Execute.
  dialog.SetBlueLabelCaption("Bl&au:");
  // The window object outlives Execute, so it can be queried while hidden; it still has the text
  // from the last time it was shown.
  EXPECT_EQ(dialog.Window()->BlueLabel()->text(), "&Blue:");
  ExecuteWith(dialog, [](TAmbrelHTMLColorForm* w) { EXPECT_EQ(w->BlueLabel()->text(), "Bl&au:"); });
}

TEST(AmbrelHTMLColorDialog, KeepsItsPlaceThroughThePositionSaver) {
  test::TempUser user;
  const std::string ini = user.Studio("positions.ini");
  QPoint client;
  {
    TAmbrelHTMLColorDialog dialog;
    dialog.SetPosIniName(ini);
    ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
      w->move(50, 60);
      // geometry excludes the window frame, whereas move and pos include it. The file stores the
      // client position, so the two may differ by the frame's thickness.
      client = w->geometry().topLeft();
      QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    });
  }
  // The first dialog is already destroyed, so whatever it writes on closing is on disk. The
  // default of -1 would give away a missing entry.
  EXPECT_EQ(TIniFile(ini).ReadInteger("HTMLColorDialog", "Left", -1), client.x());
  TAmbrelHTMLColorDialog again;
  again.SetPosIniName(ini);
  QPoint shownAt;
  ExecuteWith(again, [&](TAmbrelHTMLColorForm* w) { shownAt = w->pos(); });
  EXPECT_EQ(shownAt, QPoint(50, 60));
}

// --- screen picker -----------------------------------------------------------------------------

// The steps run once the window is up; pending messages run before it shows.
void WhenShown(const std::function<QWidget*()>& window, const std::function<void()>& steps) {
  // Captured by value, because this function returns before the timer fires. As long as the window
  // is missing or hidden, another 10 ms timer is set.
  QTimer::singleShot(10, [=] {
    QWidget* w = window();
    if (w && w->isVisible())
      steps();
    else
      WhenShown(window, steps);
  });
}

// A screen whose pixel at (x, y) is RGB(x mod 256, y mod 256, 0x77).
QImage FakeScreen(QScreen* screen) {
  // Falls back to a fixed size when there is no screen to measure.
  const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 0x77));
  return img;
}

// Works out the same colour as FakeScreen. The picture starts at the screen's own corner, so that
// corner is subtracted from the global point first.
TColor FakeColorAt(QPoint global, const QScreen* screen) {
  const QPoint p = global - screen->geometry().topLeft();
  return RGB(p.x() % 256, p.y() % 256, 0x77);
}

// The picker and the dialog are accepted or cancelled separately, and a pick is kept only if both
// accept it.
struct PickCase {
  const char* name;
  bool acceptPicker;
  bool acceptDialog;
};

void PrintTo(const PickCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenPickerTest : public testing::TestWithParam<PickCase> {
protected:
  // The screen source is a static setting shared by the whole process. The setter returns the
  // former source, which TearDown puts back so that later tests are not affected.
  void SetUp() override { old_ = TOColorSelectForm::SetScreenSource(FakeScreen); }
  void TearDown() override { TOColorSelectForm::SetScreenSource(old_); }

private:
  TOColorSelectForm::TScreenSource old_;
};

TEST_P(ScreenPickerTest, TakesTheColourUnderThePointer) {
  const PickCase& c = GetParam();
  TAmbrelHTMLColorDialog dialog;
  dialog.SetColor(0x00102030);
  TColor picked = clNone;
  bool pickerRan = false;
  const bool ok = ExecuteWith(dialog, [&](TAmbrelHTMLColorForm* w) {
    // Has to be queued before the picker button is clicked, because that click does not return
    // until the picker has closed. For the same reason the locals captured by reference stay alive
    // while the steps run.
    WhenShown(
        [&] { return dialog.Picker(); },
        [&] {
          TOColorSelectForm* picker = dialog.Picker();
          pickerRan = true;
          EXPECT_FALSE(w->isVisible());
          EXPECT_TRUE(picker->isModal());
          EXPECT_EQ(picker->SelectedColorPanel()->Color(), 0x00102030);
          // Only one picker at a time.
          dialog.PickFromScreen();
          EXPECT_EQ(dialog.Picker(), picker);
          QWidget* panel = picker->ColPalettePanel();
          EXPECT_TRUE(panel->isVisible());
          // topRight is the panel's last column, so width - 2 leaves one pixel column free at the
          // form's right edge.
          EXPECT_EQ(panel->geometry().topRight(), QPoint(picker->width() - 2, 0));

          const QPoint from(30, 40), to(70, 90);
          // The form shows the picture it took.
          EXPECT_EQ(Pixel(picker, to.x(), to.y()), Rgb(FakeColorAt(picker->mapToGlobal(to), picker->screen())));
          // The press shows the colour at the first point at once; the release at the second point
          // decides what is picked.
          QTest::mousePress(picker, Qt::LeftButton, {}, from);
          EXPECT_EQ(picker->SelectedColorPanel()->Color(), FakeColorAt(picker->mapToGlobal(from), picker->screen()));
          QTest::mouseMove(picker, to);
          QTest::mouseRelease(picker, Qt::LeftButton, {}, to);
          picked = FakeColorAt(picker->mapToGlobal(to), picker->screen());
          EXPECT_EQ(picker->SelectedColorPanel()->Color(), picked);
          EXPECT_EQ(picker->SelColorLabel()->text().toStdString(), ColorToHexText(picked));
          EXPECT_FALSE(picker->Tracking());
          // Either button closes the picker and so lets the click that opened it return.
          QTest::mouseClick(c.acceptPicker ? picker->OKSpeedButton() : picker->ClosePaletteButton(), Qt::LeftButton);
        });
    QTest::mouseClick(w->PickerButton(), Qt::LeftButton);
    // The picker has closed: the window is back.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(dialog.Picker());
    const TColor shown = c.acceptPicker ? picked : 0x00102030;
    EXPECT_EQ(w->Swatch()->Color(), shown);
    EXPECT_EQ(w->RGBEdit()->text().toStdString(), ColorToHexText(shown));
    // Without this click, ExecuteWith cancels the window and Execute returns false.
    if (c.acceptDialog) QTest::mouseClick(w->OKButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(pickerRan);
  EXPECT_EQ(ok, c.acceptDialog);
  EXPECT_EQ(dialog.Color(), c.acceptPicker && c.acceptDialog ? picked : 0x00102030);
}

// No name generator is given, so the tests are numbered and the names are merely printed. They may
// therefore contain blanks and commas, which a test name may not.
INSTANTIATE_TEST_SUITE_P(Picks, ScreenPickerTest,
                         testing::Values(PickCase{"picked and kept", true, true},
                                         PickCase{"picker cancelled", false, true},
                                         PickCase{"picked, dialog cancelled", true, false}));

}  // namespace
}  // namespace qx
