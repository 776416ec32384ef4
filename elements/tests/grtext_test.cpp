// The graphic-text element shows what the compiler's painter makes of the
// same settings: a table of fonts, colours, alignments and wrapping, each
// checked on the element's picture; sizes, the auto-size and the sources.
#include "elements/grtext.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>

#include "elements/formstyle.h"
#include "elements/tests/formcontrolfixture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

using test::SimFixture;

// The box of the pixels whose colour is near Color.
QRect InkBox(const QImage& image, QRgb color) {
  // A null box united with the first matching pixel becomes that pixel, so the result is tight.
  // With no match it stays null, which the caller has to test through isValid().
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // The three channel differences are summed, so partly blended edge pixels still count as
      // ink. Against black, a grey of 39 per channel sums to 117 and counts, while 40 sums to 120
      // and does not.
      if (std::abs(qRed(c) - qRed(color)) + std::abs(qGreen(c) - qGreen(color)) + std::abs(qBlue(c) - qBlue(color)) <
          120)
        box = box.united(QRect(x, y, 1, 1));
    }
  return box;
}

// One row of the settings table. TColor keeps red in its low byte, so a FontColor of 0x0000FF is
// red and 0xFF0000 is blue, the reverse of the HTML order.
struct PaintCase {
  const char* Name;
  const char* Align;   // HTMLAttributes.Align
  const char* VAlign;  // HTMLAttributes.VAlign
  bool Wrap;
  bool Bold;
  int PixelSize;
  TColor Background;
  TColor FontColor;
  bool Grayout;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PaintCase. Failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const PaintCase& c, std::ostream* os) {
  *os << c.Name;
}

class GraphicTextPaint : public SimFixture, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(GraphicTextPaint, PictureFollowsTheSettings) {
  const PaintCase& c = GetParam();
  auto* g = Create<TEGraphicText>("TEGraphicText");
  TEGraphicTextHTMLAttributes* a = g->HtmlAttributes();
  a->SetUseDefPic(false);  // no skin: background, then the caption
  a->SetBgColor(c.Background);
  a->SetAlign(c.Align);
  a->SetVAlign(c.VAlign);
  a->SetMultiline(c.Wrap);
  a->SetGrayout(c.Grayout);
  QFont f("Verdana");
  f.setPixelSize(c.PixelSize);
  f.setBold(c.Bold);
  g->setFont(f);
  QPalette p = g->palette();
  p.setColor(QPalette::WindowText, ColorToQColor(c.FontColor));
  g->setPalette(p);
  SetControlFontColor(g, c.FontColor);
  // The wrapped caption is too long for one line of the 120-pixel box. The short one leaves room
  // on all sides, so the place of its ink shows which alignment was applied.
  a->SetCaption(c.Wrap ? "Wrapped words go on and on here" : "Go");
  // The position checks below depend on this size: 60 is half the width, and 110 and 48 lie near
  // the right and bottom edges of 120 x 60. Change them together.
  g->SetBounds(0, 0, 120, 60);

  const QImage img = Grab(g);
  // The element shows the painter's own picture.
  QImage expected = g->Painter().Render().convertToFormat(QImage::Format_RGB32);
  // QImage equality compares the format as well as the pixels, hence the conversion to RGB32
  // above.
  EXPECT_EQ(img.copy(0, 0, 120, 60), expected);

  const QRgb bg = c.Grayout ? img.pixel(0, 0) : Rgb(c.Background);
  EXPECT_EQ(Pixel(img, 0, 0), bg);
  // The exact grey is left open, and what is tested is that red equals green. The case's
  // background 0x0000FF00 has red 0 and green 255, so a picture left in colour would fail.
  if (c.Grayout) {
    EXPECT_EQ(qRed(img.pixel(0, 0)), qGreen(img.pixel(0, 0)));
  }
  const QRgb ink = c.Grayout ? qRgb(0, 0, 0) : Rgb(c.FontColor);
  const QRect text = InkBox(img, ink);
  // A null QRect has left and top 0, which would pass the "left" and "top" checks below without
  // any text drawn. The assertion therefore has to come first.
  ASSERT_TRUE(text.isValid());
  // Copied into strings so that the comparisons below look at the text; == on the const char*
  // fields would compare addresses.
  const std::string align = c.Align, valign = c.VAlign;
  if (align == "left") {
    EXPECT_LT(text.left(), 10);
  }
  if (align == "right") {
    EXPECT_GT(text.right(), 110);
  }
  if (align == "center") {
    EXPECT_NEAR(text.center().x(), 60, 6);
  }
  if (valign == "top") {
    EXPECT_LT(text.top(), 12);
  }
  if (valign == "bottom") {
    EXPECT_GT(text.bottom(), 48);
  }
  // For the 13-pixel case the limit is 13 * 3 / 2 = 19 in integer arithmetic, so the ink must span
  // at least 20 rows.
  if (c.Wrap) {
    EXPECT_GT(text.height(), c.PixelSize * 3 / 2);
  }  // more than one line
}

// The lambda turns Name into the test's suffix. GoogleTest needs these suffixes to be unique and
// made of letters, digits and underscores, which limits what a new row may be called.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicTextPaint,
    ::testing::Values(PaintCase{"LeftTopBlack", "left", "top", false, false, 14, clWhite, 0x000000, false},
                      PaintCase{"RightBottomRed", "right", "bottom", false, true, 16, 0x00FFFF00, 0x0000FF, false},
                      PaintCase{"CenterMiddleBlue", "center", "middle", false, false, 12, 0x00E0E0E0, 0xFF0000, false},
                      PaintCase{"WrappedLeft", "left", "top", true, false, 13, clWhite, 0x000000, false},
                      PaintCase{"GreyedOut", "center", "middle", false, true, 16, 0x0000FF00, 0x000000, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The painter's width and height follow the element (92 x 25), while SkinSize is the skin's own
// size (15 x 13). The two must not be confused when sizes are computed.
TEST_F(SimFixture, GraphicTextSizesAndDefaultSkin) {
  auto* g = Create<TEGraphicText>("TEGraphicText");
  auto* d = Create<TEDummyText>("TEDummyText", QPoint(200, 10));
  EXPECT_EQ(g->size(), QSize(92, 25));
  EXPECT_EQ(d->size(), QSize(20, 20));
  EXPECT_TRUE(g->Painter().HasSkin());
  EXPECT_EQ(g->Painter().SkinSize(), QSize(15, 13));
  EXPECT_EQ(d->Painter().SkinSize(), QSize(20, 20));
  EXPECT_EQ(g->Painter().Width(), 92);
  EXPECT_EQ(g->Painter().Height(), 25);
  // The skin's magenta corners come out in the painter colour (the element's Color).
  g->HtmlAttributes()->SetBgColor(0x0000FFFF);
  EXPECT_EQ(Pixel(Grab(g), 0, 0), Rgb(0x0000FFFF));
}

// The expected size is the measured caption plus the slices on both sides: 3 + 4 = 7 pixels in
// width and 1 + 2 = 3 in height.
TEST_F(SimFixture, GraphicTextAutoSize) {
  auto* g = Create<TEGraphicText>("TEGraphicText");
  TEGraphicTextHTMLAttributes* a = g->HtmlAttributes();
  a->SetUseDefPic(false);
  a->Slices()->SetLeft(3);
  a->Slices()->SetRight(4);
  a->Slices()->SetTop(1);
  a->Slices()->SetBottom(2);
  a->SetCaption("Hello");
  a->SetAutoSize(true);
  // The 1 x 1 image merely gives the painter a device to measure on. DT_CALCRECT returns the
  // text's rectangle without drawing, so the size of the image does not matter.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter p(&scratch);
  const QRect m =
      g->Painter().DrawCaption(p, QRect(0, 0, 500, 500), false, DT_CALCRECT | DT_EXPANDTABS, QRect(0, 0, 500, 500));
  EXPECT_EQ(g->width(), m.width() + 7);
  EXPECT_EQ(g->height(), m.height() + 3);
  // An empty caption keeps the client size, raised to the skin.
  a->SetCaption("");
  a->SetUseDefPic(true);
  // Both sides are below the 15 x 13 skin, so the automatic size has to raise both of them.
  g->SetBounds(0, 0, 5, 5);
  g->ApplyAutoSize();
  EXPECT_EQ(g->size(), QSize(15, 13));
}

TEST_F(SimFixture, GraphicTextSourceLoadsOnceAndClearsOnMissingFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("skin.png");
  const QString studio = ToQString(FromNativePath(FromQString(file)));
  auto* g = Create<TEGraphicText>("TEGraphicText");
  // The file does not exist yet, so the picture stays empty. The element still remembers the text,
  // which is why the next two assignments do not read the file even though it has been written by
  // then.
  Set(g, "source", FromQString(studio));
  EXPECT_TRUE(g->Picture().Empty());
  QImage skin(30, 20, QImage::Format_RGB32);
  skin.fill(Qt::green);
  ASSERT_TRUE(skin.save(file));
  Set(g, "source", FromQString(studio));  // the same text: not read again
  EXPECT_TRUE(g->Picture().Empty());
  Set(g, "source", FromQString(studio.toUpper()));  // same without regard to case
  EXPECT_TRUE(g->Picture().Empty());
  // Emptying the source drops the remembered text. The same path then counts as a change and the
  // file is finally read.
  Set(g, "source", "");
  Set(g, "source", FromQString(studio));
  EXPECT_EQ(g->Picture().Width(), 30);
  EXPECT_EQ(g->Painter().SkinSize(), QSize(30, 20));
}

}  // namespace
}  // namespace qx
