// The image list handler: how a bitmap goes into the list (centred or
// stretched, masked by its corner), one image per file whatever the letter
// case, and the fixed images that a reset keeps.
#include "uikit/imagelisthandler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "uikit/mac/imagelist.h"

namespace qx {
namespace {

class ImageListHandlerTest : public testing::Test {
protected:
  // A studio path of a BMP file in the temporary folder.
  std::string Bitmap(const QString& name, const QImage& image) {
    // The format is passed to save, so the content is a BMP whatever the name says.
    const QString native = dir.filePath(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_TRUE(image.save(native, "BMP"));
    return FromNativePath(FromQString(native));
  }
  static QImage Filled(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
  }

  // The list and the names stand before the handler because it takes their addresses and must be
  // destroyed before them. Its last argument is the number of fixed images.
  QTemporaryDir dir;
  TCustomImageList list{18, 18};
  TImageNameList names;
  TImageListHandler handler{&list, &names, 0};
};

TEST_F(ImageListHandlerTest, ASmallBitmapIsCentredWithABorderOfItsCornerColour) {
  QImage small = Filled(16, 16, Qt::red);
  small.setPixel(0, 15, QColor(Qt::blue).rgb());  // bottom-left: the transparent colour
  small.setPixel(0, 0, QColor(Qt::green).rgb());

  // ComposeIcon only lays the picture out: 16 in 18 leaves a border of 1 pixel, so (0, 0) of the
  // small image lands on (1, 1). The corner colour is still opaque here and becomes transparent
  // only in the list.
  const QImage composed = TImageListHandler::ComposeIcon(small, 18, 18);
  for (const QPoint p : {QPoint(0, 0), QPoint(17, 0), QPoint(0, 17), QPoint(17, 17), QPoint(9, 0), QPoint(0, 9)})
    EXPECT_EQ(composed.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();
  EXPECT_EQ(composed.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(composed.pixelColor(9, 9), QColor(Qt::red));

  ASSERT_EQ(handler.GetImageIndex(Bitmap("small.bmp", small)), 0);
  const QImage stored = list.Image(0);
  EXPECT_EQ(qAlpha(stored.pixel(0, 0)), 0) << "the border is masked";
  // The bottom-left pixel (0, 15) of the small image has moved to (1, 16).
  EXPECT_EQ(qAlpha(stored.pixel(1, 16)), 0) << "so is the corner colour inside";
  EXPECT_EQ(stored.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(stored.pixelColor(9, 9), QColor(Qt::red));
}

TEST_F(ImageListHandlerTest, ALargeBitmapIsShrunkOverTheWholeImage) {
  QImage large = Filled(32, 32, Qt::red);
  // The blue half includes the bottom-left corner, which makes blue the mask colour. Shrinking by
  // 18 / 32 moves the split from row 16 to row 9, and the samples in rows 2 and 15 keep clear of
  // it.
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 32; ++x) large.setPixel(x, y, QColor(Qt::blue).rgb());

  const QImage composed = TImageListHandler::ComposeIcon(large, 18, 18);
  EXPECT_EQ(composed.pixelColor(0, 0), QColor(Qt::red)) << "no fuchsia border is left";
  EXPECT_EQ(composed.pixelColor(17, 17), QColor(Qt::blue));

  ASSERT_EQ(handler.GetImageIndex(Bitmap("large.bmp", large)), 0);
  EXPECT_EQ(list.Image(0).pixelColor(9, 2), QColor(Qt::red));
  EXPECT_EQ(qAlpha(list.Image(0).pixel(9, 15)), 0) << "the bottom-left colour is the mask";
}

TEST_F(ImageListHandlerTest, OneFileIsOneImageInAnyCaseAndWithBlanks) {
  const std::string file = Bitmap("Icon.bmp", Filled(16, 16, Qt::red));
  const int first = handler.GetImageIndex(file);
  ASSERT_EQ(first, 0);
  EXPECT_EQ(handler.GetImageIndex("  " + file + " "), first);
  std::string upper = file;
  // toupper is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(handler.GetImageIndex(upper), first);
  EXPECT_EQ(handler.IndexOfFile(upper), first);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(names.size(), 1u);
}

TEST_F(ImageListHandlerTest, WhatIsNoBitmapAnswersMinusOneAndAddsNothing) {
  QFile text(dir.filePath("notes.bmp"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  // Closing flushes the text to disk before the handler reads the file.
  text.close();
  QImage png = Filled(8, 8, Qt::red);
  ASSERT_TRUE(png.save(dir.filePath("picture.png"), "PNG"));

  // The PNG is a valid picture but still refused, since only the BMP format counts. A name made of
  // blanks alone is refused too.
  for (const std::string& file : {FromNativePath(FromQString(dir.filePath("notes.bmp"))),
                                  FromNativePath(FromQString(dir.filePath("picture.png"))),
                                  FromNativePath(FromQString(dir.filePath("missing.bmp"))), std::string("   ")})
    EXPECT_EQ(handler.GetImageIndex(file), -1) << file;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(handler.IndexOfFile(FromNativePath(FromQString(dir.filePath("notes.bmp")))), -1);
}

TEST_F(ImageListHandlerTest, AResetKeepsTheFixedImagesAndTheirPlaceholderNames) {
  // Works on the same list and names as the fixture's handler, but treats the first image as
  // fixed. That image is added before Reset, so the files that follow get the indices 1 and 2.
  TImageListHandler fixed(&list, &names, 1);
  list.Add(Filled(18, 18, Qt::green));
  fixed.Reset();
  ASSERT_EQ(fixed.GetImageIndex(Bitmap("a.bmp", Filled(16, 16, Qt::red))), 1);
  ASSERT_EQ(fixed.GetImageIndex(Bitmap("b.bmp", Filled(10, 10, Qt::blue))), 2);

  fixed.Reset();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Image(0).pixelColor(5, 5), QColor(Qt::green));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].first, "*0");
  EXPECT_EQ(fixed.IndexOfFile("*0"), -1) << "a placeholder carries no index";

  // This handler has a fixed count of 0 and clears the shared list, including the image that the
  // other one kept.
  handler.Reset();
  EXPECT_EQ(list.Count(), 0) << "without fixed images the whole list goes";
}

}  // namespace
}  // namespace qx
