// Graphic-text images: the key that names an image, the picture written for
// an element and read back, when it is made again, and the painter and GIF
// writer underneath.
#include <gif_lib.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "compiler/emit/links.h"
#include "compiler/grtext/gifwriter.h"
#include "compiler/grtext/grtextpainter.h"
#include "compiler/grtext/pngwriter.h"
#include "compiler/grtextimages.h"
#include "compiler/tests/emitfixture.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/sysutils.h"
#include "model/compilerservices.h"

namespace qx {
namespace {

// Property kinds, passed as the fourth argument of Set. A font or a variant is first set as a
// group with an empty value, then its members by dotted paths.
constexpr int kFontType = 19, kImageFileType = 36, kVariantGroupType = 52;

// Takes a path as the studio writes it and converts it for Qt. A file that cannot be read gives a
// null image and no error, so a caller that needs to know checks isNull or the size.
QImage ReadImage(const std::string& studioPath) {
  QImageReader reader(ToQString(ToNativePath(studioPath)));
  return reader.read();
}

// The mask drops the alpha byte, which qRgb fills with 0xFF and which is 0 for a transparent pixel
// read back.
bool SameRgb(QRgb a, QRgb b) {
  return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

// The box of the near-black pixels (a black caption); an invalid rectangle when there are none.
QRect DarkBox(const QImage& image) {
  // Starts as a null rectangle; uniting it with the first dark pixel gives just that pixel.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // The brightest channel decides: (59, 0, 0) counts as ink, (0, 0, 60) does not. Softened
      // glyph edges can be lighter than that, so the box may be a little narrower than the drawn
      // text.
      if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 60) box = box.united(QRect(x, y, 1, 1));
    }
  return box;
}

class GraphicTextTest : public test::EmitTest {
protected:
  void SetUp() override {
    EmitTest::SetUp();
    // Ends in a backslash, so file names are appended to it directly.
    images = projectDir + "_images\\";
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test meets a
    // null grtext.
    ASSERT_TRUE(PathCreateFolderTree(images));
    grtext = NewGrText("G1");
  }

  // The values set here make up the image key: 40, 20, Center, Go, false, Verdana and 2 give
  // "4020CenterGofalseVerdana2". A change here changes the keys expected in the first test.
  TBaseElement* NewGrText(const std::string& name) {
    TBaseElement* element = Add(panel, name, test::kGrText);
    Set(element, "rect.width", "40");
    Set(element, "rect.height", "20");
    Set(element, "align", "Center");
    Set(element, "value", "Go");
    Set(element, "font", "", kFontType);
    Set(element, "font.inherit", "false");
    Set(element, "font.family", "Verdana");
    Set(element, "font.size", "2");
    MakeCurrent(element);
    return element;
  }

  // A plain face: no skin, opaque, the given background.
  void PlainFace(const std::string& color) {
    // With the default skin and the transparency off, the pixels around the caption have exactly
    // the given colour.
    Set(grtext, "usedefpic", "false");
    Set(grtext, "bgcolor", color);
    Set(grtext, "transparent", "false");
  }

  // The path is taken below shop and missing folders are made. The file is a PNG whatever its name
  // says, and the result is its path as the studio writes it.
  std::string WritePicture(const QString& relative, QRgb color, QSize size = QSize(8, 8)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QDir().mkpath(QFileInfo(user.Native("shop/" + relative)).path());
    EXPECT_TRUE(picture.save(user.Native("shop/" + relative), "PNG"));
    return user.Studio("shop/" + relative);
  }

  static void MakeOlder(const std::string& file) {
    QFile f(ToQString(ToNativePath(file)));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file; setFileTime needs
    // the file to be open.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // An hour puts the file clearly behind pictures written moments ago, without a wait and
    // whatever the resolution of file times.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  }

  std::string images;
  TBaseElement* grtext = nullptr;
};

TEST_F(GraphicTextTest, TheKeyHoldsWhatShapesThePictureAndNamesTheFile) {
  struct Case {
    const char* what;
    // Left empty when the element is to stay as NewGrText made it.
    std::function<void(TBaseElement*)> change;
    const char* group;
    // An empty key means that the element has no image for that group; the file name is then empty
    // too.
    std::string key;
  };
  TEPage* owner = page.get();
  // The key joins the values with nothing between them, so a width that is no number shows as -1
  // followed by the height 20, "-120". In the hover case the empty caption and the auto family
  // come from the element, Go and Verdana, and only the 4 is the variant's own. In the last case
  // Georgia comes from the page, while the size stays the element's 2, as the page's font sets
  // none.
  const Case cases[] = {
      {"as set", {}, "", "4020CenterGofalseVerdana2"},
      {"another caption", [](TBaseElement* e) { Set(e, "value", "Buy"); }, "", "4020CenterBuyfalseVerdana2"},
      {"a width that is no number", [](TBaseElement* e) { Set(e, "rect.width", "wide"); }, "",
       "-120CenterGofalseVerdana2"},
      {"a variant takes what it leaves empty or auto from the element",
       [](TBaseElement* e) {
         Set(e, "hover", "", kVariantGroupType);
         Set(e, "hover.value", "");
         Set(e, "hover.font.family", "auto");
         Set(e, "hover.font.size", "4");
       },
       "hover", "4020CenterGofalseVerdana4"},
      {"a variant the element does not have", {}, "pressed", ""},
      {"an inheriting font takes the page's",
       [owner](TBaseElement* e) {
         Set(e, "font.inherit", "true");
         Set(owner, "font", "", kFontType);
         Set(owner, "font.family", "Georgia");
       },
       "", "4020CenterGotrueGeorgia2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new element for each case keeps one case's changes out of the next.
    TBaseElement* element = NewGrText("K" + std::to_string(++n));
    if (c.change) c.change(element);
    EXPECT_EQ(GraphicTextImageKey(element, c.group), c.key) << c.what;
    // The name is the CRC-32 of the key in hex with .gif added, so elements with equal keys share
    // one name.
    EXPECT_EQ(ImageFileName(element, c.group), c.key.empty() ? "" : StringCrc32Hex(c.key) + ".gif") << c.what;
  }
  // The last case gave the page a font; it is removed again before the checks that follow.
  page->SubProperties().DeleteByName("font");
  EXPECT_EQ(ImageFileName(Add(panel, "B1", test::kButton), ""), "");
  // Changing the caption back gives the first file again; the model and the link services answer the same.
  const std::string first = ImageFileName(grtext, "");
  Set(grtext, "value", "Stop");
  EXPECT_NE(ImageFileName(grtext, ""), first);
  Set(grtext, "value", "Go");
  EXPECT_EQ(ImageFileName(grtext, ""), first);
  EXPECT_EQ(CompilerServices().GetGraphicTextImageName(grtext, 0, ""), first);
  // Stops the test before an unset hook would be called.
  ASSERT_TRUE(LinkServiceHooks().ImageFileName);
  EXPECT_EQ(LinkServiceHooks().ImageFileName(grtext, ""), first);
  // This call answers with the URL of the whole path, where the ones above give the bare file
  // name.
  EXPECT_EQ(CompilerServices().GetGraphicTextImageFile(grtext, 0, ""), PathToFileUrl(images + first));
}

TEST_F(GraphicTextTest, TheImageIsWrittenAsGifWithTheBackgroundTransparentWhenAsked) {
  PlainFace("#FF0000");
  // Without a caption the picture is nothing but the face, so the corner and the centre can both
  // be probed.
  Set(grtext, "value", "");
  const std::string file = images + ImageFileName(grtext, "");
  ASSERT_TRUE(GenerateImage(grtext, file, ""));
  QImage image = ReadImage(file);
  // An ASSERT, because the pixels read next must lie inside the image.
  ASSERT_EQ(image.size(), QSize(40, 20));
  EXPECT_TRUE(SameRgb(image.pixel(0, 0), qRgb(255, 0, 0)));
  EXPECT_EQ(qAlpha(image.pixel(20, 10)), 255);

  // The default skin: its magenta corners come out in the background colour, which is transparent.
  Set(grtext, "usedefpic", "true");
  Set(grtext, "transparent", "true");
  Set(grtext, "value", "Hi");
  Set(grtext, "font.color", "#000000");
  const std::string skinned = images + ImageFileName(grtext, "");
  // Changed settings must give another name, or the second image would be written over the first.
  ASSERT_NE(skinned, file);
  ASSERT_TRUE(GenerateImage(grtext, skinned, ""));
  image = ReadImage(skinned);
  ASSERT_EQ(image.size(), QSize(40, 20));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(0, 19)), 0);
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 255);
  EXPECT_TRUE(SameRgb(image.pixel(2, 2), qRgb(0x4A, 0x7E, 0xC8)));  // the face
  EXPECT_TRUE(SameRgb(image.pixel(0, 5), qRgb(0xA9, 0xC6, 0xEE)));  // the lighter left bevel
  const QRect caption = DarkBox(image);
  ASSERT_TRUE(caption.isValid());
  // The image is 40 wide, so its middle is 20; up to 2 pixels to either side pass, as the ink of a
  // caption need not be symmetric.
  EXPECT_LT(std::abs(caption.center().x() - 20), 3);

  // No size, or no place it may be written: nothing.
  const std::string outside = user.Studio("elsewhere.gif");
  // The target lies in the user folder but not under _images: the call is refused, and the next
  // check shows that no file was left behind.
  EXPECT_FALSE(GenerateImage(grtext, outside, ""));
  EXPECT_FALSE(QFileInfo::exists(ToQString(ToNativePath(outside))));
  grtext->SubProperties().DeleteByName("rect");
  EXPECT_FALSE(GenerateImage(grtext, images + "norect.gif", ""));
  EXPECT_FALSE(QFileInfo::exists(ToQString(ToNativePath(images + "norect.gif"))));
}

TEST_F(GraphicTextTest, ImagesAreMadeAgainOnlyWhenSettingsOrPicturesChange) {
  PlainFace("#FFFFFF");
  // This path is relative and the inner picture's starts with a colon and a backslash;
  // WritePicture puts both files into shop/Site1/img, so both notations must lead there.
  Set(grtext, "source", "..\\img\\face.png", kImageFileType);
  const std::string face = WritePicture("Site1/img/face.png", qRgb(0, 128, 0));
  Set(grtext, "innerimage.source", ":\\Site1\\img\\icon.png", kImageFileType);
  // The 4 x 4 picture covers only the corner: (0, 0) is blue, while (35, 2) shows the green
  // background.
  const std::string icon = WritePicture("Site1/img/icon.png", qRgb(0, 0, 255), QSize(4, 4));
  Set(grtext, "hover", "", kVariantGroupType);
  // With generate on, GenerateAllImages writes the hover image as well, although it is given only
  // the main image's path.
  Set(grtext, "hover.generate", "True");
  Set(grtext, "hover.value", "Now");

  const std::string file = images + ImageFileName(grtext, "");
  const std::string hover = images + ImageFileName(grtext, "hover");
  ASSERT_NE(file, hover);
  EXPECT_TRUE(NeedsRegeneration(grtext, file, ""));
  ASSERT_TRUE(GenerateAllImages(grtext, file));
  EXPECT_TRUE(SameRgb(ReadImage(file).pixel(35, 2), qRgb(0, 128, 0)));  // the background picture
  EXPECT_TRUE(SameRgb(ReadImage(file).pixel(0, 0), qRgb(0, 0, 255)));   // the inner picture at 0, 0
  ASSERT_FALSE(ReadImage(hover).isNull());
  EXPECT_FALSE(NeedsRegeneration(grtext, file, ""));
  EXPECT_FALSE(NeedsRegeneration(grtext, hover, "hover"));

  // A picture newer than the image; without a background picture the inner one still counts.
  for (const std::string& picture : {face, icon}) {
    // Ages the image and not the pictures, so that both pictures become newer than it.
    MakeOlder(file);
    EXPECT_TRUE(NeedsRegeneration(grtext, file, "")) << picture;
    ASSERT_TRUE(GenerateAllImages(grtext, file));
    EXPECT_FALSE(NeedsRegeneration(grtext, file, "")) << picture;
    // Dropped after the first round, so the second one rests on the inner picture alone. The path
    // in file stays as it was, although the element has changed.
    grtext->SubProperties().DeleteByName("source");
  }
  // A changed setting names another file, which is not there yet.
  Set(grtext, "grayout", "true");
  EXPECT_TRUE(NeedsRegeneration(grtext, images + ImageFileName(grtext, ""), ""));
  // A picture property that holds no file name is a fault of the definitions.
  Set(grtext, "innerimage.source", "icon.png", 4)->SetValueType(4);
  // The property no longer has the image file kind, and the check throws instead of treating its
  // text as a path. The element keeps the wrong kind, so this step comes last.
  EXPECT_THROW(NeedsRegeneration(grtext, file, ""), EOMInternalError);
}

TEST_F(GraphicTextTest, FontSizesAndFamiliesAreTakenAsThePainterDrawsThem) {
  // Installed fonts differ from machine to machine, so the cases are built from what is there.
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty());
  // The last family, so that it differs from the first one, the fallback, whenever more than one
  // is installed.
  const std::string installed = FromQString(families.back());
  struct Case {
    std::string family, size;
    std::string expectFamily;
    int points;
  };
  // Plain numbers are steps of the HTML font scale: 3 gives 12 points, 4 gives 14, and 9, past the
  // top step 7, gives 36. A size with pt is taken in points, except that 0pt gives 12. In a family
  // list with semicolons a name that is not installed is passed over for the next, and when none
  // is left the first family of the system is drawn.
  const Case cases[] = {
      {installed, "4", installed, 14},
      {installed, "12pt", installed, 12},
      {installed, "0pt", installed, 12},
      {installed, "9", installed, 36},
      {"No Such Family; " + installed, "3", installed, 12},
      {"No Such Family", "3", FromQString(families.front()), 12},
  };
  PlainFace("#FFFFFF");
  Set(grtext, "rect.width", "90");
  Set(grtext, "rect.height", "60");
  Set(grtext, "value", "Ag");
  Set(grtext, "font.color", "#000000");
  for (const Case& c : cases) {
    Set(grtext, "font.family", c.family);
    Set(grtext, "font.size", c.size);
    const std::string file = images + ImageFileName(grtext, "");
    ASSERT_TRUE(GenerateImage(grtext, file, "")) << c.size;
    // The reference is painted directly, with family and points already resolved, so a difference
    // points to how the element's properties were translated.
    TEGraphicTextPainter painter;
    painter.SetSize(90, 60);
    painter.SetUseDefPic(false);
    painter.SetLayout(tlTop);
    painter.SetColor(0xFFFFFF);
    painter.SetText("Ag");
    painter.Font().SetName(c.expectFamily);
    painter.Font().SetSize(c.points);
    // Qt's image equality includes the pixel format, so the image read back is converted first.
    // The comparison is exact: the GIF may not lose a single shade of the softened glyph edges.
    EXPECT_EQ(ReadImage(file).convertToFormat(QImage::Format_RGB32), painter.Render()) << c.family << " " << c.size;
  }
}

// A 9 x 9 skin whose slices each have a colour of their own.
QImage QuadrantSkin() {
  // Red tells the column and green the row, so a colour names its slice: pixel (4, 7) is (150,
  // 250, 0), the middle of the bottom row.
  QImage skin(9, 9, QImage::Format_RGB32);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      skin.setPixel(x, y, qRgb(x < 3 ? 50 : x < 6 ? 150 : 250, y < 3 ? 50 : y < 6 ? 150 : 250, 0));
  return skin;
}

TEST(GraphicTextPainterTest, SlicesKeepTheirCornersAndTileTheRest) {
  TEGraphicTextPainter painter;
  painter.Picture().SetGraphic(QuadrantSkin(), true);
  painter.SetSize(20, 14);
  painter.SetColor(0xFFFFFF);
  struct Probe {
    int left, right, top, bottom;
    QPoint at;
    QRgb color;
  };
  const QRgb white = qRgb(255, 255, 255);
  // The target is 20 x 14. With slices of 3 the right column starts at 17 and the bottom row at
  // 11, so (18, 12) shows skin pixel (7, 7). Unsliced, (13, 13) is 4 past the first tile both
  // ways, the middle of the skin. Slices of 5 and 4 use up all 9 columns, so nothing is left to
  // tile and the white shows. Without a right slice the bottom edge repeats columns 3 to 8: x = 17
  // lies 14 past the corner, 14 mod 6 is 2, so column 5 is shown.
  const Probe probes[] = {
      {3, 3, 3, 3, {1, 1}, qRgb(50, 50, 0)},      // top-left corner
      {3, 3, 3, 3, {18, 12}, qRgb(250, 250, 0)},  // bottom-right corner
      {3, 3, 3, 3, {10, 1}, qRgb(150, 50, 0)},    // top edge, tiled
      {3, 3, 3, 3, {10, 7}, qRgb(150, 150, 0)},   // centre, tiled
      {3, 3, 3, 3, {1, 7}, qRgb(50, 150, 0)},     // left edge
      // No slices: the whole picture tiles from the top-left corner.
      {0, 0, 0, 0, {13, 13}, qRgb(150, 150, 0)},
      {0, 0, 0, 0, {1, 1}, qRgb(50, 50, 0)},
      // Left and right cover the width: no edge across and no centre, the corners stay.
      {5, 4, 3, 3, {10, 1}, white},
      {5, 4, 3, 3, {10, 7}, white},
      {5, 4, 3, 3, {1, 1}, qRgb(50, 50, 0)},
      // No right slice: the bottom-left corner only.
      {3, 0, 3, 3, {1, 12}, qRgb(50, 250, 0)},
      {3, 0, 3, 3, {17, 12}, qRgb(150, 250, 0)},  // the bottom edge reaches the right end
  };
  for (const Probe& p : probes) {
    // One painter serves all probes, so Render has to follow the changed slices each time.
    painter.Slices().SetLeft(p.left);
    painter.Slices().SetRight(p.right);
    painter.Slices().SetTop(p.top);
    painter.Slices().SetBottom(p.bottom);
    EXPECT_TRUE(SameRgb(painter.Render().pixel(p.at), p.color))
        << p.left << p.right << p.top << p.bottom << " at " << p.at.x() << "," << p.at.y() << " " << std::hex
        << painter.Render().pixel(p.at);
  }
}

TEST(GraphicTextPainterTest, TheCaptionKeepsToTheMarginsAndGreyOutGreysEverything) {
  TEGraphicTextPainter painter;
  painter.SetUseDefPic(false);
  painter.SetSize(120, 40);
  painter.SetColor(0xFFFFFF);
  painter.SetText("Wide");
  painter.Font().SetSize(14);
  // No skin is drawn here, yet the slices still act as the caption's margins: 10 left, 12 right, 6
  // at the top and 4 at the bottom.
  painter.Slices().Assign([] {
    TEGraphicSlices s;
    s.SetLeft(10);
    s.SetRight(12);
    s.SetTop(6);
    s.SetBottom(4);
    return s;
  }());
  // Cleared by hand, so that the next check proves that a new alignment alone marks the picture as
  // changed.
  painter.SetDirty(false);
  painter.SetAlignment(gtaLeftJustify);
  EXPECT_TRUE(painter.Dirty());
  painter.SetLayout(tlTop);
  QRect text = DarkBox(painter.Render());
  ASSERT_TRUE(text.isValid());
  EXPECT_GE(text.left(), 10);
  // Some slack inside the margin: a glyph has a little blank at its side, and its edge may be too
  // light for DarkBox.
  EXPECT_LE(text.left(), 13);
  EXPECT_GE(text.top(), 6);
  painter.SetAlignment(gtaRightJustify);
  text = DarkBox(painter.Render());
  // The last column before the right margin is 120 - 12 - 1 = 107, so the ink has to end between
  // 104 and 107.
  EXPECT_LE(text.right(), 120 - 12 - 1);
  EXPECT_GE(text.right(), 120 - 12 - 4);

  // The painter's colours hold red in the lowest byte, the other way round than QRgb.
  painter.Font().SetColor(0x0000FF);  // red
  painter.SetGrayout(true);
  const QImage grey = painter.Render();
  bool sawInk = false;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb c = grey.pixel(x, y);
      // Red ink has unequal channels, so a caption pixel that was not greyed stops the test here.
      ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
      sawInk = sawInk || qRed(c) < 200;
    }
  // White is grey too, so without this check a picture that lost its caption would pass.
  EXPECT_TRUE(sawInk);
}

TEST(GifWriterTest, TheOutputReadsBackWithItsColoursAndTransparency) {
  // Three colours in all. In this picture and the next the bottom-left pixel is the only one of
  // its colour, and that colour is the one made transparent.
  QImage few(6, 4, QImage::Format_RGB32);
  few.fill(qRgb(10, 20, 30));
  few.setPixel(5, 0, qRgb(200, 100, 0));
  few.setPixel(0, 3, qRgb(255, 0, 255));
  QImage many(64, 64, QImage::Format_RGB32);
  // The 4096 pixels differ in red or green, far more colours than the 256 a GIF palette holds, so
  // they have to be reduced.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) many.setPixel(x, y, qRgb(x * 4, y * 4, 128));
  many.setPixel(0, 63, qRgb(255, 0, 255));

  for (const QImage& source : {few, many}) {
    const QRgb key = source.pixel(0, source.height() - 1);
    const QByteArray gif = EncodeGif(ReduceColors(source, key));
    QImage back;
    ASSERT_TRUE(back.loadFromData(gif, "GIF"));
    ASSERT_EQ(back.size(), source.size());
    EXPECT_EQ(qAlpha(back.pixel(0, source.height() - 1)), 0);
    int worst = 0;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        // The transparent pixel is left out, as its colour does not matter.
        if (x == 0 && y == source.height() - 1) continue;
        const QRgb a = source.pixel(x, y), b = back.pixel(x, y);
        // No other colour may end up in the transparent entry when colours are merged.
        EXPECT_EQ(qAlpha(b), 255);
        // Keeps the largest error of a single channel over the whole picture.
        worst = std::max(
            {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    // Few colours stay exact; many are reduced to their nearest of 256.
    EXPECT_LE(worst, source.width() == 6 ? 0 : 40);
  }
  // A null image is refused with an exception and not turned into an empty file; nullopt asks for
  // no transparent colour.
  EXPECT_THROW(EncodeGif(ReduceColors(QImage(), std::nullopt)), EqxException);
}

// Pictures of indexed pixels: long runs, no runs, runs of every length.
struct TIndexedCase {
  // The index function has to stay below colours, since its result picks the palette entry, and it
  // must fit the byte it is stored in.
  const char* name;
  int width, height, colours;
  std::function<int(int x, int y)> index;
};

// The order counts, as the size check below takes entry 1 by position. Its 300 x 200 pixels are
// 60000 equal indices, while a GIF code table ends at 4096 codes. In the last case the highest
// index is 15 * 16 + 15 = 255, so the whole palette is used.
std::vector<TIndexedCase> IndexedCases() {
  return {
      {"one pixel", 1, 1, 2, [](int, int) { return 1; }},
      {"one colour, longer than a code table", 300, 200, 2, [](int, int) { return 0; }},
      {"no two neighbours alike", 37, 23, 200, [](int x, int y) { return (x * 7 + y * 13) % 200; }},
      {"runs of every length", 61, 17, 5, [](int x, int y) { return ((x + y * 61) / (1 + (x + y) % 40)) % 5; }},
      {"a palette of 256", 64, 64, 256, [](int x, int y) { return (x / 4) * 16 + y / 4; }},
  };
}

TIndexedImage MakeIndexed(const TIndexedCase& c) {
  TIndexedImage image;
  image.Width = c.width;
  image.Height = c.height;
  // Red counts up with i, so no two entries are alike and a wrong index shows as a wrong colour.
  for (int i = 0; i < c.colours; ++i) image.Palette.push_back(qRgb(i, 255 - i, (i * 37) % 256));
  // Row by row from the top: pixel (x, y) lies at y * width + x.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) image.Pixels.push_back(static_cast<std::uint8_t>(c.index(x, y)));
  return image;
}

// A read position in bytes it does not own; the array has to outlive the decoder.
struct TGifSource {
  const QByteArray* bytes;
  int at = 0;
};

// giflib calls this for its input and carries the source in UserData, the pointer given to
// DGifOpen. Near the end it hands over what is left: asked for 255 bytes with 10 remaining it
// returns 10, and after that 0.
int ReadGif(GifFileType* gif, GifByteType* buffer, int length) {
  auto* source = static_cast<TGifSource*>(gif->UserData);
  const int n = std::min(length, static_cast<int>(source->bytes->size()) - source->at);
  std::copy_n(source->bytes->constData() + source->at, n, reinterpret_cast<char*>(buffer));
  source->at += n;
  return n;
}

TEST(GifWriterTest, RunLengthCodingReadsBackPixelForPixel) {
  for (const TIndexedCase& c : IndexedCases()) {
    SCOPED_TRACE(c.name);
    const TIndexedImage image = MakeIndexed(c);
    const QByteArray gif = EncodeGif(image);
    // giflib's own decoder gives back every index.
    TGifSource source{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(&source, ReadGif, &error);
    ASSERT_NE(file, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    ASSERT_EQ(file->ImageCount, 1);
    const SavedImage& frame = file->SavedImages[0];
    ASSERT_EQ(frame.ImageDesc.Width, c.width);
    ASSERT_EQ(frame.ImageDesc.Height, c.height);
    EXPECT_FALSE(frame.ImageDesc.Interlace);
    // RasterBits is a bare pointer to one byte per pixel; the width and height asserted above keep
    // the comparison inside it.
    EXPECT_TRUE(std::equal(image.Pixels.begin(), image.Pixels.end(), frame.RasterBits));
    // Frees the frame too, so nothing of it may be read after this call.
    DGifCloseFile(file, &error);
    // And so does Qt's.
    QImage back;
    ASSERT_TRUE(back.loadFromData(gif, "GIF"));
    // The last pixel stands for the rest: it comes out right only if the decoder kept in step up
    // to the end. The alpha byte is set on both sides so that only colour counts.
    EXPECT_EQ(back.pixel(c.width - 1, c.height - 1) | 0xFF000000u, image.Palette[image.Pixels.back()] | 0xFF000000u);
  }
  // A run costs a few codes, whatever its length.
  const TIndexedImage plain = MakeIndexed(IndexedCases()[1]);
  // At even a few bits for each of its 60000 pixels this picture would be far larger than the
  // limit.
  EXPECT_LT(EncodeGif(plain).size(), 2000);
}

TEST(PngWriterTest, APaletteImageIsWrittenInterlacedAndReadsBack) {
  for (const TIndexedCase& c : IndexedCases()) {
    SCOPED_TRACE(c.name);
    TIndexedImage image = MakeIndexed(c);
    // A palette of two has only the entries 0 and 1, so it gets -1, which leaves the image without
    // a transparent entry.
    image.TransparentIndex = c.colours > 2 ? 2 : -1;
    const QByteArray png = EncodeInterlacedPng(image);
    // The header's last byte names the interlace method: 1 is Adam7.
    ASSERT_GT(png.size(), 29);
    // The signature takes 8 bytes and the chunk length 4, so the chunk type is at 12. Width and
    // height fill 16 to 23, followed by the bit depth, 8, and the colour type, 3 for a palette.
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(png[24], '\x08');
    EXPECT_EQ(png[25], '\x03');
    EXPECT_EQ(png[28], '\x01');
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    ASSERT_EQ(back.size(), QSize(c.width, c.height));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int index = image.Pixels[static_cast<size_t>(y * c.width + x)];
        const QRgb expected = index == image.TransparentIndex ? 0u : image.Palette[static_cast<size_t>(index)];
        const QRgb got = back.pixel(x, y);
        // For the transparent entry only the alpha counts, since its colour may read back as
        // anything. Mismatches are counted, so a broken image gives one number and not a message
        // for each pixel.
        if (index == image.TransparentIndex ? qAlpha(got) != 0 : got != (expected | 0xFF000000u)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
  // A default image has no pixels, and the encoder throws instead of writing a file for it.
  EXPECT_THROW(EncodeInterlacedPng(TIndexedImage{}), EqxException);
}

TEST(GraphicTextPainterTest, PngFilesAreInterlaced) {
  TEGraphicTextPainter painter;
  painter.SetSize(40, 20);
  painter.SetColor(0xFFFFFF);
  // The painter's own PNG output is checked here, where the test above calls the encoder directly.
  const QByteArray png = painter.SaveToStream(gfPng);
  ASSERT_GT(png.size(), 29);
  // The same interlace byte of the header as above.
  EXPECT_EQ(png[28], '\x01');
  QImage back;
  ASSERT_TRUE(back.loadFromData(png, "PNG"));
  EXPECT_EQ(back.size(), QSize(40, 20));
}

}  // namespace
}  // namespace qx
