// The image element (placeholder, border and spacing, keep ratio, the
// source file and its failure) and the object and file-input elements.
#include "elements/imagesim.h"

#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include "elements/objectsim.h"
#include "elements/tests/formcontrolfixture.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

using test::SimFixture;

// Brings a native path into the form the elements take as their source.
std::string Studio(const QString& native) {
  return FromNativePath(FromQString(native));
}

TEST_F(SimFixture, ImageShowsThePlaceholderWithASunkenRing) {
  auto* img = Create<TEImageSim>("TEImageSim");
  EXPECT_EQ(img->size(), QSize(102, 102));
  const QImage pic = Grab(img);
  // The placeholder is 47 x 36, so in a 102 x 102 box it starts at (27, 33). The two pixels
  // checked lie just outside its corners, at (26, 32) and (74, 69). A lighter top left and a
  // darker bottom right make the ring look sunken.
  const int x = (102 - 47) / 2, y = (102 - 36) / 2;
  EXPECT_EQ(Pixel(pic, x - 1, y - 1), Rgb(clBtnFace));
  EXPECT_EQ(Pixel(pic, x + 47, y + 36), Rgb(cl3DDkShadow));
  EXPECT_EQ(Pixel(pic, 1, 1), Rgb(clWindow));
}

TEST_F(SimFixture, ImageBorderAndSpacesGrowTheControl) {
  auto* img = Create<TEImageSim>("TEImageSim");
  TImageHTMLAttributes* a = img->HTMLAttributes();
  // The border is added on both sides: 102 + 2 * 3 = 108. The horizontal space below works the
  // same way but widens the control alone, 102 + 2 * 10 = 122.
  Set(img, "border", "3");
  EXPECT_EQ(img->size(), QSize(108, 108));
  img->SetBorderColor(0x000000FF);
  EXPECT_EQ(Pixel(Grab(img), 0, 50), Rgb(0x000000FF));
  // A negative border is stored as 0, so the control returns to its plain size.
  a->SetBorder(-1);
  EXPECT_EQ(a->Border(), 0);
  EXPECT_EQ(img->size(), QSize(102, 102));
  a->SetHorizontalSpace(10);
  EXPECT_EQ(img->size(), QSize(122, 102));
  QImage red(20, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  img->SetPicture(red);
  const QImage pic = Grab(img);
  // Column 9 is the last of the spacing and column 10 the first of the picture. Centred at its own
  // size, the 20-pixel picture would begin at column 51, so red at 10 shows that it fills the
  // whole inner area.
  EXPECT_EQ(Pixel(pic, 9, 50), Rgb(clWindow));
  EXPECT_EQ(Pixel(pic, 10, 50), qRgb(255, 0, 0));
}

TEST_F(SimFixture, ImageKeepsItsRatioWhenBothSidesChange) {
  auto* img = Create<TEImageSim>("TEImageSim");
  // The ratio is off while the 2:1 shape is set up, otherwise the first resize could already be
  // adjusted.
  img->SetKeepRatio(false);
  img->SetBounds(0, 0, 200, 100);
  img->SetKeepRatio(true);
  // Both sides change, so the 2:1 ratio applies. The width of 300 would need a height of 150, more
  // than the 120 asked for, so the height leads and the width becomes 240.
  img->SetBounds(0, 0, 300, 120);
  EXPECT_EQ(img->size(), QSize(240, 120));
  img->SetBounds(0, 0, 260, 120);  // one side only
  EXPECT_EQ(img->size(), QSize(260, 120));
}

TEST_F(SimFixture, ImageSourceFitAndFailure) {
  QTemporaryDir dir;
  const QString wide = dir.filePath("wide.png"), text = dir.filePath("note.png");
  QImage big(1000, 300, QImage::Format_RGB32);
  big.fill(Qt::green);
  ASSERT_TRUE(big.save(wide));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The name ends in .png but the content is text, so loading fails on the content and not on a
  // missing file.
  f.write("not a picture");
  f.close();

  auto* img = Create<TEImageSim>("TEImageSim");
  TImageHTMLAttributes* a = img->HTMLAttributes();
  a->SetSource(ToQString(Studio(wide)));
  EXPECT_EQ(img->Picture().size(), QSize(1000, 300));
  img->FitToPicture(true);
  // The width stops at 400 while the height stays 300. The picture is not scaled down in
  // proportion, which would give 400 x 120.
  EXPECT_EQ(img->size(), QSize(400, 300));
  EXPECT_FALSE(img->AutoSize());

  try {
    a->SetSource(ToQString(Studio(text)));
    ADD_FAILURE() << "no error";
  } catch (const EqxSafeException& e) {
    EXPECT_STREQ(e.what(), "Image format can not be recognized.");
  }
  // A file that cannot be recognised throws before anything is replaced, so the old source and
  // picture are both still in place.
  EXPECT_EQ(a->Source(), ToQString(Studio(wide)));
  EXPECT_EQ(img->Picture().size(), QSize(1000, 300));

  a->SetAutoSize(true);
  // The added "x" names a file that does not exist. Unlike unreadable content, this raises no
  // error: the picture is cleared and the automatic size is switched off.
  a->SetSource(ToQString(Studio(wide)) + "x");
  EXPECT_TRUE(img->Picture().isNull());
  EXPECT_FALSE(img->AutoSize());
}

TEST_F(SimFixture, ObjectIconIsCentredAndClipped) {
  auto* o = Create<TEObjectSim>("TEObjectSim");
  EXPECT_EQ(o->size(), QSize(102, 102));
  o->SetBounds(0, 0, 30, 30);
  const QImage pic = Grab(o);
  // The 32 x 32 icon starts at (-1, -1): its dark outline at x = 3 - 1.
  EXPECT_EQ(Pixel(pic, 2, 15), qRgb(0, 0, 0x80));
}

TEST_F(SimFixture, FileInputMeasuresAndHolder) {
  auto* fi = Create<TEFileInput>("TEFileInput");
  QFont font = fi->font();
  font.setPixelSize(13);
  fi->setFont(font);
  EXPECT_EQ(fi->width(), 250);
  const QFontMetrics fm(font);
  const int cell = fm.ascent() + fm.descent();
  // The expected height is derived from the font, since its metrics differ between systems. With a
  // cell of 15, for example, lineBox is 14 + max(9, 7) = 23, which exceeds the other candidate, 8
  // + 15 - 4 = 19.
  const int lineBox = (cell - 1) + std::max(9, (cell - 1) / 2);
  EXPECT_EQ(fi->height(), std::max(lineBox, 8 + cell - 2 - 2));
  EXPECT_EQ(fi->BtnCaption(), "Browse...");
  EXPECT_EQ(fi->ButtonFontName(), "Arial");
  // Without a caption the button is as wide as the font's widest character plus one. The total
  // width is then the field, a gap of 2 and the button.
  fi->SetBtnCaption("");
  EXPECT_EQ(fi->ButtonWidth(), QFontMetrics(fi->ButtonFont()).maxWidth() + 1);
  EXPECT_EQ(fi->width(), fi->FieldRect().width() + 2 + fi->ButtonWidth());

  TEFileboxHTMLAttributes* a = fi->HTMLAttributes();
  Set(fi, "value", "a.txt");
  EXPECT_EQ(fi->Text(), "a.txt");
  Set(fi, "readonly", "true");
  // With readonly set, assigning a value leaves the shown text as it was.
  Set(fi, "value", "b.txt");
  EXPECT_EQ(fi->Text(), "a.txt");
  a->SetDisabled(true);
  EXPECT_FALSE(fi->isEnabled());
  EXPECT_TRUE(a->Disabled());
}

}  // namespace
}  // namespace qx
