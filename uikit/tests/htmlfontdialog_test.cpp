/*
 * Drives the HTML font dialog as a user would: a test queues a callback, enters the blocking
 * Execute and does its clicks from inside that event loop. Clicks change the window's preview
 * state, which OK copies into dialog.Font() and Cancel drops. Setters on dialog.Font() and the
 * label setters tried on an open window show there at once. AssignToFont is tested without a
 * window, from the stored font alone.
 */
#include "uikit/htmlfontdialog.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>

#include "foundation/gui/ambrelbutton.h"
#include "uikit/colorcontrols.h"
#include "uikit/fontcontrols.h"
#include "uikit/htmlcolordialog.h"
#include "uikit/rgbcontrols.h"
#include "uikit/standardcontrols.h"
#include "uikit/tests/widgettest.h"

namespace qx {
namespace {

using test::Rgb;

// Runs Execute with the steps done on the shown window; Cancel when they leave it open.
bool ExecuteWith(TAmbrelHTMLFontDialog& dialog, const std::function<void(TAmbrelHTMLFontForm*)>& steps) {
  // Execute blocks in its own event loop, so the steps have to be queued before it is called; the
  // zero timer fires once that loop runs. The captured references stay valid because the call
  // returns only after the window has closed.
  QTimer::singleShot(0, [&] {
    TAmbrelHTMLFontForm* w = dialog.Window();
    if (!w) return;
    steps(w);
    // Steps that press neither button would otherwise leave Execute waiting forever. After OK or
    // Cancel the window is no longer visible and gets no second click.
    if (w->isVisible()) w->CancelButton()->Click();
  });
  return dialog.Execute();
}

// Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
// list. Callers pass style and size enumerators as rows, which works only while the enumerators
// follow the order of the entries.
void ClickRow(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A family of the list other than the first one.
QString SecondFamily() {
  // Row 1 here has to name the same family as row 1 of the dialog's list, because a test clicks
  // that row and compares the names. With fewer than two families the result is empty.
  TAmbrelFontList list;
  return list.count() > 1 ? list.item(1)->text() : QString();
}

TEST(AmbrelHTMLFontDialog, OpensWithTheFontAndPreviewsClicksUntilCancel) {
  const QString family = SecondFamily();
  ASSERT_FALSE(family.isEmpty());
  TAmbrelHTMLFontDialog dialog;
  EXPECT_EQ(dialog.Font().Name(), FirstScreenFont());
  EXPECT_EQ(dialog.Font().Color(), clWindowText);
  TAmbrelHTMLFont font;
  font.SetName(family);
  font.SetStyle(ofsBoldItalic);
  font.SetSize(ofz24pt);
  font.SetColor(0x00123456);
  font.SetUnderline(true);
  dialog.SetFont(font);
  QSignalSpy executed(&dialog, &TAmbrelHTMLFontDialog::OnExecute);

  const bool ok = ExecuteWith(dialog, [&](TAmbrelHTMLFontForm* w) {
    EXPECT_EQ(w->size(), QSize(400, 364));
    EXPECT_EQ(w->windowTitle(), "Font ...");
    EXPECT_EQ(w->focusWidget(), w->FamilyEdit());
    EXPECT_EQ(w->FamilyEdit()->text(), family);
    EXPECT_EQ(w->FontList()->currentItem()->text(), family);
    EXPECT_EQ(w->StyleEdit()->text(), "Bold Italic");
    // The text joins the HTML size number and its points: 6 goes with 24 pt, 7 with 36 pt.
    EXPECT_EQ(w->SizeEdit()->text(), "6  (24 pt)");
    EXPECT_EQ(w->UnderlineBox()->CheckState(), ocsChecked);
    EXPECT_EQ(w->StrikeOutBox()->CheckState(), ocsUnChecked);
    EXPECT_EQ(w->ColorCombo()->SelectedColor(), 0x00123456);
    EXPECT_EQ(w->ColorCombo()->PickedColor(), 0x00123456);
    const QFont& p = w->PreviewFont();
    EXPECT_EQ(p.family(), family);
    EXPECT_TRUE(p.bold() && p.italic() && p.underline() && !p.strikeOut());
    EXPECT_EQ(p.pointSize(), 24);
    EXPECT_EQ(w->PreviewColor(), 0x00123456);
    EXPECT_EQ(w->PreviewPanel()->text(), "ABCabc");

    // Clicks change the preview only.
    ClickRow(w->StyleList(), ofsItalic);
    EXPECT_EQ(w->StyleEdit()->text(), "Italic");
    EXPECT_FALSE(w->PreviewFont().bold());
    EXPECT_TRUE(w->PreviewFont().italic());
    ClickRow(w->SizeList(), ofzNormal);
    EXPECT_EQ(w->SizeEdit()->text(), "Normal");
    EXPECT_EQ(w->PreviewFont().pointSize(), 12);
    ClickRow(w->FontList(), 0);
    EXPECT_EQ(w->FamilyEdit()->text(), FirstScreenFont());
    EXPECT_EQ(w->PreviewFont().family(), FirstScreenFont());
    w->StrikeOutBox()->Click();
    EXPECT_TRUE(w->PreviewFont().strikeOut());
    w->UnderlineBox()->Click();
    EXPECT_FALSE(w->PreviewFont().underline());
    w->ColorCombo()->SetSelectedColor(0x000000FF);
    EXPECT_EQ(w->PreviewColor(), 0x000000FF);
    // The sample shows the preview colour.
    const QImage img = w->PreviewPanel()->grab().toImage();
    // Where the glyphs fall depends on the font, so one pixel of the exact colour anywhere in the
    // panel is enough.
    EXPECT_GT(test::CountPixels(img, img.rect(), Rgb(0x000000FF)), 0);
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(executed.count(), 0);
  // The clicks had changed family, style, size, effects and colour in the window; the dialog's
  // font must still hold what it had before opening.
  EXPECT_EQ(dialog.Font().Name(), family);
  EXPECT_EQ(dialog.Font().Style(), ofsBoldItalic);
  EXPECT_EQ(dialog.Font().Size(), ofz24pt);
  EXPECT_EQ(dialog.Font().Color(), 0x00123456);
  EXPECT_TRUE(dialog.Font().Underline());
  EXPECT_FALSE(dialog.Font().StrikeOut());
}

TEST(AmbrelHTMLFontDialog, OkCopiesThePreviewBack) {
  const QString family = SecondFamily();
  TAmbrelHTMLFontDialog dialog;
  QSignalSpy executed(&dialog, &TAmbrelHTMLFontDialog::OnExecute);
  const bool ok = ExecuteWith(dialog, [&](TAmbrelHTMLFontForm* w) {
    ClickRow(w->FontList(), 1);
    ClickRow(w->StyleList(), ofsBold);
    ClickRow(w->SizeList(), ofz8pt);
    w->StrikeOutBox()->Click();
    w->ColorCombo()->SetSelectedColor(0x0000FF00);
    // The font's setters select in the open window too.
    dialog.Font().SetSize(ofz36pt);
    EXPECT_EQ(w->SizeEdit()->text(), "7  (36 pt)");
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(executed.count(), 1);
  const TAmbrelHTMLFont& f = dialog.Font();
  EXPECT_EQ(f.Name(), family);
  EXPECT_EQ(f.Style(), ofsBold);
  // The 36 pt set by code replaced the 8 pt picked by click: OK takes the size selected last,
  // wherever the selection came from.
  EXPECT_EQ(f.Size(), ofz36pt);
  EXPECT_TRUE(f.StrikeOut());
  EXPECT_FALSE(f.Underline());
  EXPECT_EQ(f.Color(), 0x0000FF00);
}

TEST(AmbrelHTMLFontDialog, UnknownFamilyOpensWithTheFirst) {
  TAmbrelHTMLFontDialog dialog;
  dialog.Font().SetName("No Such Font At All");
  ExecuteWith(dialog, [](TAmbrelHTMLFontForm* w) {
    EXPECT_EQ(w->FontList()->currentRow(), 0);
    EXPECT_EQ(w->FamilyEdit()->text(), FirstScreenFont());
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
  });
  // OK writes back the family of the selected row, so the unknown name does not survive in the
  // font.
  EXPECT_EQ(dialog.Font().Name(), FirstScreenFont());
}

// Style and size are input, points, bold and italic the expected result; underline and strikeOut
// serve as both.
struct AssignCase {
  TAmbrelHTMLFontStyle style;
  TAmbrelHTMLFontSize size;
  bool underline, strikeOut;
  int points;
  bool bold, italic;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it; otherwise
// it would print the struct as raw bytes.
void PrintTo(const AssignCase& c, std::ostream* os) {
  *os << "style " << c.style << " size " << c.size;
}

class AssignToFontTest : public testing::TestWithParam<AssignCase> {};

TEST_P(AssignToFontTest, GivesPointsAndStyles) {
  const AssignCase& c = GetParam();
  TAmbrelHTMLFontDialog dialog;
  dialog.Font().SetName("DejaVu Sans");
  dialog.Font().SetStyle(c.style);
  dialog.Font().SetSize(c.size);
  dialog.Font().SetUnderline(c.underline);
  dialog.Font().SetStrikeOut(c.strikeOut);
  dialog.Font().SetColor(0x00ABCDEF);
  // The font starts with 9 points, which no case expects, and with the opposite weight and slant.
  // A value that AssignToFont leaves untouched therefore fails the case.
  QFont font(QStringLiteral("Nimbus Sans"), 9);
  font.setBold(!c.bold);
  font.setItalic(!c.italic);
  TColor color = 0;
  dialog.AssignToFont(&font, &color);
  EXPECT_EQ(font.family(), "DejaVu Sans");
  EXPECT_EQ(font.pointSize(), c.points);
  EXPECT_EQ(font.bold(), c.bold);
  EXPECT_EQ(font.italic(), c.italic);
  EXPECT_EQ(font.underline(), c.underline);
  EXPECT_EQ(font.strikeOut(), c.strikeOut);
  EXPECT_EQ(color, 0x00ABCDEF);
  dialog.AssignToFont(nullptr, &color);  // nothing to fill
}

// ofzNormal and ofz12pt both give 12 points. The rows cover the four combinations of underline and
// strike-out.
INSTANTIATE_TEST_SUITE_P(Sizes, AssignToFontTest,
                         testing::Values(AssignCase{ofsNormal, ofzNormal, false, false, 12, false, false},
                                         AssignCase{ofsBold, ofz12pt, true, false, 12, true, false},
                                         AssignCase{ofsItalic, ofz8pt, false, true, 8, false, true},
                                         AssignCase{ofsBoldItalic, ofz72pt, true, true, 72, true, true},
                                         AssignCase{ofsNormal, ofz18pt, false, false, 18, false, false}));

TEST(AmbrelHTMLFontDialog, TextsReachTheirControls) {
  TAmbrelHTMLFontDialog dialog;
  dialog.SetCaption("Schrift");
  dialog.SetCancelCaption("Abbrechen");
  ExecuteWith(dialog, [&](TAmbrelHTMLFontForm* w) {
    EXPECT_EQ(w->windowTitle(), "Schrift");
    EXPECT_EQ(w->CancelButton()->Caption(), "Abbrechen");
    EXPECT_EQ(w->OKButton()->Caption(), "OK");
    // Captions are compared with their ampersands, which mark the accelerator keys.
    EXPECT_EQ(w->FontNameLabel()->text(), "F&ont name:");
    EXPECT_EQ(w->EffectsBox()->title(), " Efects: ");
    EXPECT_EQ(w->PreviewBox()->title(), " Preview: ");
    EXPECT_EQ(w->StrikeOutBox()->Caption(), "Strike&Out");
    // The preview label titles the box around the sample; the sample text itself must stay as it
    // is.
    dialog.SetPreviewLabel("Sample");
    dialog.SetUnderlineLabel("&Lined");
    EXPECT_EQ(w->PreviewBox()->title(), "Sample");
    EXPECT_EQ(w->PreviewPanel()->text(), "ABCabc");
    EXPECT_EQ(w->UnderlineBox()->Caption(), "&Lined");
  });
}

TEST(AmbrelHTMLFontDialog, MoreColoursOpensTheColourDialog) {
  TAmbrelHTMLFontDialog dialog;
  dialog.Font().SetColor(0x00102030);
  ExecuteWith(dialog, [&](TAmbrelHTMLFontForm* w) {
    TAmbrelColorPickerCombo* combo = w->ColorCombo();
    bool colourDialogRan = false;
    // The button signal runs the colour dialog before it returns, so the steps for that dialog are
    // queued first, as in ExecuteWith. The flag proves that the callback ran; if it did not, its
    // own checks would be missing without a failure.
    QTimer::singleShot(0, [&] {
      TAmbrelHTMLColorForm* c = dialog.ColorDialog()->Window();
      ASSERT_TRUE(c);
      colourDialogRan = c->isVisible();
      EXPECT_EQ(c->Swatch()->Color(), 0x00102030);
      c->RedSlider()->SetRGBValue(0xFF);
      QTest::mouseClick(c->OKButton(), Qt::LeftButton);
    });
    emit combo->OnButtonClick();
    EXPECT_TRUE(colourDialogRan);
    // Red is the lowest byte of a TColor: 0x00102030 has red 0x30, and the slider at 0xFF makes it
    // 0x001020FF, while green 0x20 and blue 0x10 stay.
    EXPECT_EQ(combo->PickedColor(), 0x001020FF);
    EXPECT_EQ(combo->SelectedColor(), 0x001020FF);
    EXPECT_EQ(w->PreviewColor(), 0x001020FF);
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.Font().Color(), 0x001020FF);
}

}  // namespace
}  // namespace qx
