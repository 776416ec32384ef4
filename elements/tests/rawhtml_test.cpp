// The raw-HTML element: the built-in icon, pictures centred, stretched or
// tiled through the tile cache, and the design attributes.
#include "elements/rawhtml.h"

#include <QTemporaryDir>

#include "elements/tests/formcontrolfixture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

using test::SimFixture;

TEST_F(SimFixture, NewHtmlElementShowsTheIconCentred) {
  auto* h = Create<TEHTMLControl>("TEHTMLControl");
  EXPECT_EQ(h->size(), QSize(80, 80));
  const QImage img = Grab(h);
  EXPECT_EQ(Pixel(img, 5, 5), qRgb(255, 255, 255));
  // The 41 x 52 page icon at (19, 14): its light-blue page shows inside.
  EXPECT_NE(Pixel(img, 19 + 20, 14 + 5), qRgb(255, 255, 255));
  // Column 18 is the last one to the left of the icon, so white here shows that it starts no
  // earlier.
  EXPECT_EQ(Pixel(img, 18, 40), qRgb(255, 255, 255));
}

TEST_F(SimFixture, SmallPicturesAreTiledThroughTheCache) {
  auto* h = Create<TEHTMLControl>("TEHTMLControl");
  QImage dot(10, 10, QImage::Format_RGB32);
  dot.fill(Qt::white);
  // One red pixel in each 10 x 10 copy marks where a copy begins, so red at multiples of 10 proves
  // the tiling.
  dot.setPixel(0, 0, qRgb(255, 0, 0));
  h->SetPicture(dot);
  Set(h, "designprops.tile", "true");
  ASSERT_NE(h->TileCache(), nullptr);
  // The cache holds 5 x 5 copies of the small picture. Columns 50 and 70 below lie beyond its
  // first use, so they show that the cache itself is repeated without a seam.
  EXPECT_EQ(h->TileCache()->size(), QSize(50, 50));
  QImage img = Grab(h);
  for (int x : {0, 10, 40, 50, 70}) EXPECT_EQ(Pixel(img, x, 30), qRgb(255, 0, 0)) << x;
  h->SetTile(false);
  EXPECT_EQ(h->TileCache(), nullptr);
  img = Grab(h);
  // A single copy starts at (80 - 10) / 2 = 35, and its red corner pixel is there.
  EXPECT_EQ(Pixel(img, 35, 35), qRgb(255, 0, 0));  // one copy, centred
  EXPECT_EQ(Pixel(img, 0, 30), qRgb(255, 255, 255));
  h->SetStretch(true);
  img = Grab(h);
  // Stretching 10 pixels to 80 makes the red one about 8 wide, so it reaches (2, 2).
  EXPECT_EQ(Pixel(img, 2, 2), qRgb(255, 0, 0));

  // A fully transparent 1 x 1 picture gets no cache even with tiling on, so TileCache() can be
  // null while the tile setting is true.
  QImage spacer(1, 1, QImage::Format_ARGB32);
  spacer.fill(Qt::transparent);
  h->SetTile(true);
  h->SetPicture(spacer);
  EXPECT_EQ(h->TileCache(), nullptr);
}

TEST_F(SimFixture, DesignImageAndDock) {
  QTemporaryDir dir;
  const QString file = dir.filePath("p.png");
  QImage pic(20, 20, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  ASSERT_TRUE(pic.save(file));
  auto* h = Create<TEHTMLControl>("TEHTMLControl");
  Set(h, "designprops.image", FromNativePath(FromQString(file)));
  EXPECT_EQ(h->Picture().size(), QSize(20, 20));
  Set(h, "designprops.image", FromNativePath(FromQString(file)) + ".missing");
  EXPECT_EQ(h->Picture().size(), QSize(20, 20));  // the previous picture stays
  // While aligning is not allowed, the dock value is refused and stays "none". The same assignment
  // works once it is allowed again.
  h->SetCanAlign(false);
  Set(h, "dock", "top");
  EXPECT_EQ(h->HTMLAttributes()->Dock(), "none");
  h->SetCanAlign(true);
  Set(h, "dock", "top");
  EXPECT_EQ(h->HTMLAttributes()->Dock(), "top");
}

}  // namespace
}  // namespace qx
