// Thumbnails of PNG, JPEG and GIF pictures: when a resize is needed, the
// sizes made, the output formats, and animated GIFs keeping their frames.
#include "deploy/thumbnail.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <ostream>

#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// The tests load a picture into TQXThumbnailer, ask for a size and an output kind, and check
// either the thumbnail in memory or the saved file as Qt reads it back. Loading resets the
// requested size, so the size must be set after LoadFromFile. A side of -1 keeps the source's
// length, and the two sides are handled apart, without keeping the proportions.
std::string Image(const std::string& name) {
  return FromNativePath(test::DataPath("b2/images/" + name));
}

class ThumbnailTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The same folder that dir names, in backslash form for the code under test; Qt's own calls
    // use the native path.
    root = FromNativePath(dir.path().toStdString()) + "\\";
    // The JPEG fixture is made from the PNG one.
    ASSERT_TRUE(QImage(QString::fromStdString(test::DataPath("b2/images/square.png")))
                    .convertToFormat(QImage::Format_RGB32)
                    .save(dir.path() + "/square.jpg", "JPEG", 90));
  }
  QTemporaryDir dir;
  std::string root;
};

// The made sizes count only when needs is true; the other cases carry 0.
struct ResizeCase {
  int width, height;
  bool needs;
  int madeWidth, madeHeight;
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height << (c.needs ? " resizes" : " stays");
}

class ThumbnailResizeTest : public ThumbnailTest, public ::testing::WithParamInterface<ResizeCase> {};

// The 100 x 100 fixture.
TEST_P(ThumbnailResizeTest, OfASquarePicture) {
  TQXThumbnailer t;
  ASSERT_TRUE(t.LoadFromFile(Image("square.png")));
  t.SetWidth(GetParam().width);
  t.SetHeight(GetParam().height);
  EXPECT_EQ(t.NeedsResize(), GetParam().needs);
  const auto made = t.MakeThumbnail();
  // No thumbnail is made exactly when no resize is needed, so the cases that stay end at the next
  // line.
  ASSERT_EQ(made != nullptr, GetParam().needs);
  if (!made) return;
  EXPECT_EQ(made->Width(), GetParam().madeWidth);
  EXPECT_EQ(made->Height(), GetParam().madeHeight);
}

// One side below 100 is enough: 200 x 50 resizes and even widens the picture, while 200 x 200
// stays. An explicit 100 x 100 stays, but -1 x -1 makes a 100 x 100 thumbnail. -5 counts as -1,
// giving 100 x 40, and a 0 on one side prevents the resize.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailResizeTest,
                         ::testing::Values(ResizeCase{50, -1, true, 50, 100}, ResizeCase{200, 200, false, 0, 0},
                                           ResizeCase{200, 50, true, 200, 50}, ResizeCase{-1, -1, true, 100, 100},
                                           ResizeCase{100, 100, false, 0, 0}, ResizeCase{-5, 40, true, 100, 40},
                                           ResizeCase{0, 50, false, 0, 0}));

TEST_F(ThumbnailTest, SizesBelowMinusOneAndLoadingResetTheRequest) {
  TQXThumbnailer t;
  t.SetWidth(-5);
  t.SetHeight(-7);
  EXPECT_EQ(t.Width(), -1);
  EXPECT_EQ(t.Height(), -1);
  ASSERT_TRUE(t.LoadFromFile(Image("square.png")));
  t.SetWidth(20);
  ASSERT_TRUE(t.LoadFromFile(Image("still.gif")));
  // The 20 was meant for the previous picture and is gone after the second load.
  EXPECT_EQ(t.Width(), -1);
  EXPECT_FALSE(t.LoadFromFile(Image("notapicture.png")));
  EXPECT_FALSE(t.LoadFromFile(Image("missing.png")));
  // After the failed loads the earlier still.gif no longer counts: there is nothing to resize or
  // to save.
  EXPECT_FALSE(t.NeedsResize());
  EXPECT_FALSE(t.SaveThumbnail(root + "none.png"));
}

struct FormatCase {
  const char* source;  // in the fixtures, or "square.jpg" made by SetUp
  const char* target;
  int sourceKind;
  const char* format;  // as QImageReader names what was written
};
// Names the case in the test output by its source and target.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.source << " -> " << c.target;
}

class ThumbnailFormatTest : public ThumbnailTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ThumbnailFormatTest, WritesTheFormatTheTargetNames) {
  // The JPEG lies in the temporary folder where SetUp made it, the other sources in the test data.
  const std::string source =
      std::string(GetParam().source) == "square.jpg" ? root + "square.jpg" : Image(GetParam().source);
  TQXThumbnailer t;
  ASSERT_TRUE(t.LoadFromFile(source));
  ASSERT_NE(t.Picture(), nullptr);
  EXPECT_EQ(t.Picture()->Kind, GetParam().sourceKind);
  t.SetWidth(30);
  t.SetHeight(20);
  const std::string target = root + GetParam().target;
  // The dot is part of what is passed, so "b.PNG" gives ".PNG".
  t.OutputKind = ThumbnailKindOfExtension(target.substr(target.rfind('.')));
  ASSERT_TRUE(t.SaveThumbnail(target));
  QImageReader reader(QString::fromStdString(ToNativePath(target)));
  // Qt looks at the contents too, so the file c.xyz is still recognised as a GIF.
  EXPECT_EQ(reader.format(), QByteArray(GetParam().format));
  const QImage written = reader.read();
  EXPECT_EQ(written.size(), QSize(30, 20));
}

// The cases cross PNG, JPEG and GIF sources with other targets. An upper-case extension works like
// a lower-case one, and the unknown .xyz leads to GIF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailFormatTest,
    ::testing::Values(FormatCase{"square.png", "a.png", gkPng, "png"}, FormatCase{"square.png", "a.jpg", gkPng, "jpeg"},
                      FormatCase{"square.png", "a.gif", gkPng, "gif"}, FormatCase{"square.png", "a.bmp", gkPng, "bmp"},
                      FormatCase{"square.jpg", "b.jpeg", gkJpeg, "jpeg"},
                      FormatCase{"square.jpg", "b.gif", gkJpeg, "gif"},
                      FormatCase{"square.jpg", "b.PNG", gkJpeg, "png"}, FormatCase{"still.gif", "c.gif", gkGif, "gif"},
                      FormatCase{"still.gif", "c.png", gkGif, "png"}, FormatCase{"still.gif", "c.xyz", gkGif, "gif"}));

TEST_F(ThumbnailTest, ATransparentCornerStaysTransparentInAPngThumbnail) {
  TQXThumbnailer t;
  ASSERT_TRUE(t.LoadFromFile(Image("square.png")));
  t.SetWidth(50);
  t.SetHeight(50);
  t.OutputKind = gkPng;
  ASSERT_TRUE(t.SaveThumbnail(root + "t.png"));
  const QImage written(QString::fromStdString(ToNativePath(root + "t.png")));
  // At half size, pixel (0, 0) comes from the transparent corner and (40, 40) from around (80, 80)
  // of the source, which must stay opaque.
  EXPECT_EQ(qAlpha(written.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(written.pixel(40, 40)), 255);
}

TEST_F(ThumbnailTest, AnAnimatedGifKeepsItsFramesDelaysAndLoopCount) {
  QImageReader source(QString::fromStdString(test::DataPath("b2/images/animated.gif")));
  // Checks the fixture itself first, so that a wrong frame count later points to the thumbnailer.
  ASSERT_EQ(source.imageCount(), 3);
  TQXThumbnailer t;
  ASSERT_TRUE(t.LoadFromFile(Image("animated.gif")));
  ASSERT_EQ(t.Picture()->Frames.size(), 3u);
  // The height is left at -1, hence the frames of 40 x 100 below. gkSource keeps the source's
  // format, here GIF.
  t.SetWidth(40);
  t.OutputKind = gkSource;
  ASSERT_TRUE(t.SaveThumbnail(root + "anim.gif"));

  QImageReader reader(QString::fromStdString(ToNativePath(root + "anim.gif")));
  EXPECT_EQ(reader.imageCount(), 3);
  EXPECT_EQ(reader.loopCount(), 2);
  std::vector<int> delays;
  // The loop ends when no frame is left to read. The delay is asked after each read because it
  // belongs to the frame just read; it is in milliseconds.
  for (QImage frame; reader.read(&frame);) {
    EXPECT_EQ(frame.size(), QSize(40, 100));
    delays.push_back(reader.nextImageDelay());
  }
  EXPECT_EQ(delays, (std::vector<int>{100, 200, 300}));
}

TEST_F(ThumbnailTest, ASameSizeRequestInTheSourcesFormatIsACopy) {
  TQXThumbnailer t;
  ASSERT_TRUE(t.LoadFromFile(Image("animated.gif")));
  // The load has left both sides at -1, which still yields a thumbnail rather than null.
  const auto made = t.MakeThumbnail();  // -1 x -1
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Frames.size(), 3u);
  // Compares a frame after the first, so that the later frames are shown to be carried over
  // unchanged as well.
  EXPECT_EQ(made->Frames[1], t.Picture()->Frames[1]);
}

// The case of the letters does not matter, and an extension without a kind of its own, such as
// .tif, falls back to GIF.
TEST(ThumbnailKind, OfTheTargetExtension) {
  EXPECT_EQ(ThumbnailKindOfExtension(".BMP"), gkBitmap);
  EXPECT_EQ(ThumbnailKindOfExtension(".jpeg"), gkJpeg);
  EXPECT_EQ(ThumbnailKindOfExtension(".Png"), gkPng);
  EXPECT_EQ(ThumbnailKindOfExtension(".tif"), gkGif);
}

}  // namespace
}  // namespace qx
