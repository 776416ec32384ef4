// The paragraph, line, bookmark and image-properties dialogs: what they show
// for the values they are given and what they give back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "designer/dialogs/bookmarkdialogs.h"
#include "designer/dialogs/paragraphdialogs.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccolorselector.h"

namespace qx {
namespace {

// --- Paragraph ---------------------------------------------------------------------------------

TEST(ParagraphPropsForm, LineSpacingItemsAndMultiplier) {
  TRV_ParagraphPropsForm form;
  // Each row gives the value set, the combo item it should select, whether the multiplier field is
  // enabled, the number in that field and the value read back.
  struct Case {
    int set;
    const char* item;
    bool multiplier;
    int by, back;
  };
  // The round trip is not exact: 125 falls to Single and reads back as 100, 175 goes to Double and
  // reads back as 200, and 240 keeps only its whole hundreds, so the multiplier is 2 and the
  // result 200. One form serves all the rows, so the last one also proves that 0 replaces an
  // earlier multiplier.
  const Case cases[] = {{125, "Single", false, 0, 100},    {175, "Double", false, 0, 200},
                        {300, "Multiple", true, 3, 300},   {240, "Multiple", true, 2, 200},
                        {150, "1.5 lines", false, 0, 150}, {0, "Multiple", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    form.SetLineSpacing(c.set);
    EXPECT_EQ(form.LineSpaceEdit()->currentText().toStdString(), c.item);
    EXPECT_EQ(form.MultiplyLineSpaceByEdit()->isEnabled(), c.multiplier);
    EXPECT_EQ(form.MultiplyLineSpaceByEdit()->value(), c.by);
    EXPECT_EQ(form.GetLineSpacing(), c.back);
  }
  form.LineSpaceEdit()->setCurrentIndex(3);
  // A multiplier of -1 comes back as -1 itself, not multiplied by 100 into -100.
  form.MultiplyLineSpaceByEdit()->setValue(-1);
  EXPECT_EQ(form.GetLineSpacing(), -1);
  // Choosing the item in the combo box must switch the multiplier off just as SetLineSpacing does.
  form.LineSpaceEdit()->setCurrentIndex(0);
  EXPECT_FALSE(form.MultiplyLineSpaceByEdit()->isEnabled());
}

TEST(ParagraphPropsForm, FirstLineIndentHangsAndMixedReadsAsUnchanged) {
  TRV_ParagraphPropsForm form;
  // The sign and the size are held apart: -20 puts 20 in the field and picture 1 beside it, and
  // the getter joins them into -20 again. Picture 0 stands for a positive indent.
  form.SetFirstLineIndent(-20);
  EXPECT_EQ(form.FirstLineIndentEdit()->value(), 20);
  EXPECT_EQ(form.FirstLineImageLister()->ImageIndex(), 1);
  EXPECT_EQ(form.GetFirstLineIndent(), -20);
  form.SetFirstLineIndent(15);
  EXPECT_EQ(form.FirstLineImageLister()->ImageIndex(), 0);
  EXPECT_EQ(form.GetFirstLineIndent(), 15);
  // -1 is not a hanging indent of one but the mark for mixed paragraphs. It stays -1 in the field,
  // and the getter turns it into -1111, which a caller can tell from a real indent.
  form.SetFirstLineIndent(-1);
  EXPECT_EQ(form.FirstLineIndentEdit()->value(), -1);
  EXPECT_EQ(form.GetFirstLineIndent(), -1111);
  // Starting again from 0 makes sure that the mixed answer comes from the field's -1 and is not
  // left over from the setter.
  form.SetFirstLineIndent(0);
  form.FirstLineIndentEdit()->setValue(-1);  // typed
  EXPECT_EQ(form.GetFirstLineIndent(), -1111);
}

TEST(ParagraphPropsForm, AlignmentCodesAndLabels) {
  TRV_ParagraphPropsForm form;
  // The picture index for each alignment code from 0 to 5. Codes 2 and 3 are crossed (code 2 shows
  // picture 2, code 3 shows picture 1), and the codes outside 1 to 4 show no picture and read back
  // as 0.
  const int cells[] = {-1, 0, 2, 1, 3, -1};
  for (int code = 0; code <= 5; ++code) {
    form.SetAlignment(code);
    EXPECT_EQ(form.AlignImageLister()->ImageIndex(), cells[code]) << code;
    EXPECT_EQ(form.GetAlignment(), code >= 1 && code <= 4 ? code : 0) << code;
  }
  form.show();
  // The labels act on the press alone; no release is sent.
  QTest::mousePress(form.FirstLineHangingLabel(), Qt::LeftButton);
  EXPECT_EQ(form.FirstLineImageLister()->ImageIndex(), 1);
  QTest::mousePress(form.FirstLineIndentedLabel(), Qt::LeftButton);
  EXPECT_EQ(form.FirstLineImageLister()->ImageIndex(), 0);
  // The align labels are numbered like the pictures, not like the codes: label 3 gives code 4, and
  // label 1 gives code 3 because of the crossed pair in the table above.
  QTest::mousePress(form.AlignLabel(3), Qt::LeftButton);
  EXPECT_EQ(form.GetAlignment(), 4);
  QTest::mousePress(form.AlignLabel(1), Qt::LeftButton);
  EXPECT_EQ(form.GetAlignment(), 3);
}

TEST(ParagraphPropsForm, MinusThousandBecomesZeroWhenTheFocusLeaves) {
  TRV_ParagraphPropsForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  for (QSpinBox* spin : {form.SpaceBeforeEdit(), form.SpaceAfterEdit(), form.LeftIndentEdit(), form.RightIndentEdit(),
                         form.FirstLineIndentEdit()}) {
    spin->setValue(-1000);
    spin->setFocus();
    QApplication::processEvents();
    // The event is sent straight to the spin box, so the check does not depend on the window
    // system really moving the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(spin, &out);
    EXPECT_EQ(spin->value(), 0) << spin->objectName().toStdString();
  }
  // Only the exact value -1000 is replaced. Its neighbour -999 must survive the same event.
  form.SpaceBeforeEdit()->setValue(-999);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(form.SpaceBeforeEdit(), &out);
  EXPECT_EQ(form.SpaceBeforeEdit()->value(), -999);
}

TEST(ParagraphPropsForm, MixedBackColourStaysMixedUntilChosen) {
  TRV_ParagraphPropsForm form;
  EXPECT_EQ(form.GetBackColor(), clNone);
  // -1 means mixed and is distinct from clNone, which a new form returns for no colour.
  form.SetBackColor(-1);
  EXPECT_EQ(form.GetBackColor(), -1);
  // The choice is made on the selector itself, as a user would make it, and that alone must end
  // the mixed state.
  form.BackgroundColorSelector()->SetSelectedColor(0x00FF00);
  EXPECT_EQ(form.GetBackColor(), 0x00FF00);
  form.SetBackColor(0x0000FF);
  EXPECT_EQ(form.GetBackColor(), 0x0000FF);
}

TEST(ParagraphPropsForm, EscapeClosesAndOkAnswersOne) {
  TRV_ParagraphPropsForm form;
  // Execute does not return until the dialog closes, so the key press is queued first and runs
  // once the dialog's own event loop is going. Escape answers 2 and OK answers 1, and the same
  // form can be executed again.
  QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
  EXPECT_EQ(form.Execute(), 2);
  QTimer::singleShot(0, &form, [&] { form.OKButton()->click(); });
  EXPECT_EQ(form.Execute(), 1);
}

// --- Line ------------------------------------------------------------------------------------------

TEST(LineForm, WidthNeverBelowOneAndThePreviewFollows) {
  TRV_LineForm form;
  EXPECT_GE(form.minimumWidth(), 460);
  EXPECT_GE(form.minimumHeight(), 200);
  EXPECT_EQ(form.GetLineStyle(), 0);
  // Both ends are held by the field: 0 becomes 1, and 25 becomes 20.
  form.WidthEdit()->setValue(0);
  EXPECT_EQ(form.GetWidth(), 1);
  form.WidthEdit()->setValue(25);
  EXPECT_EQ(form.GetWidth(), 20);
  // Taken after the two limit checks, so that only the next two changes are counted. The width and
  // the colour must each rebuild the preview exactly once.
  const int builds = form.PreviewBuilds();
  form.WidthEdit()->setValue(4);
  form.SetColor(0x0000FF);
  EXPECT_EQ(form.GetColor(), 0x0000FF);
  EXPECT_EQ(form.PreviewBuilds(), builds + 2);
  EXPECT_TRUE(form.PreviewEdit()->isReadOnly());
  // One line in the preview.
  EXPECT_EQ(form.PreviewEdit()->document()->blockCount(), 1);
  // Qt marks a horizontal rule by this property on its block, so its presence shows that the
  // preview holds a rule and not just an empty paragraph.
  EXPECT_TRUE(form.PreviewEdit()->document()->firstBlock().blockFormat().hasProperty(
      QTextFormat::BlockTrailingHorizontalRulerWidth));
}

// --- Bookmark --------------------------------------------------------------------------------------

TEST(BookmarkForm, NamesWithoutBlanksAndTheDeleteResult) {
  TRV_BookmarkForm form;
  form.SetStatus("Bookmark does not exist.");
  // The setter trims the blanks before the name reaches the field.
  form.SetBookmarkName("  here ");
  EXPECT_EQ(form.BookmarkEdit()->text(), "here");
  // This text goes into the field past the setter, so the getter has to trim as well. A name made
  // of blanks reads as empty.
  form.BookmarkEdit()->setText("   ");
  EXPECT_EQ(form.GetBookmarkName(), "");
  form.EnableDelete(false);
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  // Needed for the next step: click() does nothing on a disabled button, and Execute would then
  // wait for ever.
  form.EnableDelete(true);
  // Queued before Execute so that it runs with the dialog open, which is when the name field
  // should have the focus. The delete button closes the dialog with 3.
  QTimer::singleShot(0, &form, [&] {
    EXPECT_EQ(form.focusWidget(), form.BookmarkEdit());
    form.DeleteButton()->click();
  });
  EXPECT_EQ(form.Execute(), 3);
}

TEST(BookmarkForm, CentredOverItsOwnerWhenFirstShown) {
  QWidget owner;
  owner.setGeometry(200, 150, 800, 600);
  owner.show();
  TRV_BookmarkForm form(&owner);
  form.show();
  QApplication::processEvents();
  const QPoint centre = form.frameGeometry().center();
  // Two pixels are allowed for rounding when the sizes are odd.
  EXPECT_NEAR(centre.x(), owner.frameGeometry().center().x(), 2);
  EXPECT_NEAR(centre.y(), owner.frameGeometry().center().y(), 2);
  // Moving the hidden form away from the centre makes a second centring visible, if there were
  // one.
  form.hide();
  form.move(10, 10);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.pos(), QPoint(10, 10));  // the second show keeps its place
}

// --- Image properties ------------------------------------------------------------------------------

class ImageProperties : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The accessor gives a reference to a loader shared by the whole process, so the old one is
    // kept here and put back in TearDown for the tests that follow.
    saved = RichPictureLoader();
    // A file that cannot be read leaves the image null, and the form has to cope with that.
    RichPictureLoader() = [](const std::string& name) {
      QImage image;
      image.load(ToQString(ToNativePath(name)));
      return image;
    };
    // Only the sizes matter to the checks, so the pixels are not filled.
    QImage(40, 30, QImage::Format_RGB32).save(dir.filePath("a.png"));
    QImage(400, 300, QImage::Format_RGB32).save(dir.filePath("big.bmp"));
    // This file exists but its content is no picture. It tests a different path from a name with
    // no file behind it.
    QFile wmf(dir.filePath("m.wmf"));
    wmf.open(QIODevice::WriteOnly);
    wmf.write("not read here");
  }
  void TearDown() override {
    RichPictureLoader() = saved;
    RichPictureChooser() = {};
  }
  // Gives the path in the program's own form, which the loader above turns back with ToNativePath.
  std::string File(const char* name) { return FromNativePath(dir.filePath(name).toStdString()); }

  QTemporaryDir dir;
  TRichPictureLoader saved;
};

TEST_F(ImageProperties, SourceRuleShowsThePictureAndItsSize) {
  TRV_ImagePropertiesForm form;
  // The size may vary by a few pixels, so a range is checked here.
  EXPECT_GE(form.width(), 430);
  EXPECT_LE(form.width(), 438);
  EXPECT_GE(form.height(), 250);
  EXPECT_LE(form.height(), 259);
  // Changing the text is enough to load the picture, and its size goes into the width and height
  // fields.
  form.ImageEdit()->setText(ToQString(File("a.png")));
  EXPECT_EQ(form.StatusLabel()->text(), "40 x 30 pixels");
  EXPECT_EQ(form.GetImageWidth(), 40);
  EXPECT_EQ(form.GetImageHeight(), 30);
  EXPECT_FALSE(form.PreviewPicture().isNull());
  // A source that is not there leaves everything as it was.
  form.ImageEdit()->setText(ToQString(File("none.png")));
  EXPECT_EQ(form.StatusLabel()->text(), "40 x 30 pixels");
  EXPECT_EQ(form.GetImageWidth(), 40);
  EXPECT_FALSE(form.PreviewPicture().isNull());
  // A metafile has no reader here: an empty picture.
  form.ImageEdit()->setText(ToQString(File("m.wmf")));
  EXPECT_EQ(form.StatusLabel()->text(), "Empty picture");
  EXPECT_EQ(form.GetImageWidth(), 0);
  EXPECT_TRUE(form.PreviewPicture().isNull());
  // A large picture is shrunk into the box.
  form.ImageEdit()->setText(ToQString(File("big.bmp")));
  EXPECT_EQ(form.StatusLabel()->text(), "400 x 300 pixels");
  EXPECT_LE(form.PreviewImage()->pixmap().width(), form.PreviewImage()->width());
  // SetFileName ends with the picture's own size.
  form.SetFileName("  " + File("a.png") + " ");
  EXPECT_EQ(form.GetFileName(), File("a.png"));
  EXPECT_EQ(form.StatusLabel()->text(), "40 x 30 pixels");
  // Zero stands for the picture's own size. Typing the same name into the field gave 40 and 30,
  // while SetFileName leaves both sizes at 0.
  EXPECT_EQ(form.GetImageWidth(), 0);
  EXPECT_EQ(form.GetImageHeight(), 0);
  form.SetPicture(QImage());
  EXPECT_EQ(form.StatusLabel()->text(), "Empty picture");
}

TEST_F(ImageProperties, SizeSpinsTakeZeroToTwoThousand) {
  TRV_ImagePropertiesForm form;
  for (QSpinBox* spin : {form.WidthEdit(), form.HeightEdit()}) {
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 2000);
  }
  // The setter is held to the same range as the spin box, so 2500 becomes 2000.
  form.SetImageWidth(2500);
  EXPECT_EQ(form.GetImageWidth(), 2000);
}

TEST_F(ImageProperties, BrowseTakesAnotherFileOnly) {
  TRV_ImagePropertiesForm form;
  form.SiteName = "Shop";
  form.SetFileName(File("a.png"));
  // An odd width as a marker: setting the file name again would put it back to 0.
  form.SetImageWidth(12);
  TRichPictureRequest seen;
  // The chooser below refers to this string, so assigning to it later changes the answer without
  // installing another chooser.
  std::string pick = File("a.png");
  // It holds references to locals of this test, so TearDown empties the hook before another test
  // can use it. Returning true means that a file was chosen.
  RichPictureChooser() = [&](const TRichPictureRequest& r, std::string& chosen) {
    seen = r;
    chosen = pick;
    return true;
  };
  form.Browse();
  EXPECT_EQ(seen.SiteFolder, "Shop.qxsi");
  EXPECT_EQ(seen.GroupKind, 8);
  EXPECT_EQ(seen.Caption, "Open");
  EXPECT_EQ(seen.Filter, kRichPictureFilter);
  EXPECT_EQ(form.GetImageWidth(), 12);  // the same file: nothing changes
  // Now the name differs, so the picture is loaded and the marker width of 12 falls back to 0.
  pick = File("big.bmp");
  form.Browse();
  EXPECT_EQ(form.GetFileName(), File("big.bmp"));
  EXPECT_EQ(form.StatusLabel()->text(), "400 x 300 pixels");
  EXPECT_EQ(form.GetImageWidth(), 0);
}

// Pictures to look at, when asked for.
TEST_F(ImageProperties, Screenshots) {
  const QByteArray folder = qgetenv("QX_RICH_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QX_RICH_SHOTS names no folder";
  QImage sample(120, 80, QImage::Format_RGB32);
  sample.fill(QColor(30, 120, 200));
  // Yellow dots 20 pixels apart on row 40 give the plain sample something to recognise in the
  // preview.
  for (int x = 0; x < 120; x += 20) sample.setPixelColor(x, 40, Qt::yellow);
  sample.save(dir.filePath("sample.png"));
  TRV_ImagePropertiesForm image;
  image.SetFileName(File("sample.png"));
  image.show();
  // Lets the pending show and layout events run before the window is grabbed. Each form below does
  // the same.
  QApplication::processEvents();
  image.grab().save(QString::fromUtf8(folder) + "/image-properties.png");
  TRV_ParagraphPropsForm para;
  para.SetAlignment(0);
  // The -1 values show how the dialog looks for paragraphs that differ.
  para.SetLeftIndent(-1);
  para.SetSpaceBefore(6);
  para.SetFirstLineIndent(-1);
  para.SetLineSpacing(100);
  para.show();
  QApplication::processEvents();
  para.grab().save(QString::fromUtf8(folder) + "/paragraph.png");
  TRV_LineForm line;
  line.WidthEdit()->setValue(4);
  // Colours here have red in the lowest byte, so this is a dark red.
  line.SetColor(0x0000C0);
  line.show();
  QApplication::processEvents();
  line.grab().save(QString::fromUtf8(folder) + "/line.png");
  TRV_BookmarkForm bookmark;
  bookmark.SetStatus("Editing bookmark: #0");
  bookmark.SetBookmarkName("offers");
  bookmark.show();
  QApplication::processEvents();
  bookmark.grab().save(QString::fromUtf8(folder) + "/bookmark.png");
}

}  // namespace
}  // namespace qx
