#include "compiler/richtext/rvfprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <string>
#include <vector>

#include "compiler/expr/template.h"
#include "compiler/tests/richtextfixture.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"

namespace qx::test {
namespace {

std::string ReadData(const std::string& name) {
  QFile f(ToQString(DataPath(name)));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll().toStdString();
}

constexpr int kFontType = 19;

// A rich text of one paragraph with the given items' XML.
std::string OneParagraph(const std::string& items) {
  return "<richdata><document><p>" + items + "</p></document></richdata>";
}

class RichTextDriverTest : public RichTextTest {
protected:
  void SetUp() override {
    RichTextTest::SetUp();
    TResourceLinkHooks hooks;
    hooks.ResolveResourceUrl = [](const std::string&, const std::string& value, TEPropRoot*) {
      return "res/" + SlashesForBackslashes(value);
    };
    SetResourceLinkHooks(std::move(hooks));
    resolver = std::make_unique<T_MScriptResolver>(VarPool(), "");
    RichTextContext().Resolver = resolver.get();
    printer.SetOutputFile("Z:\\out\\home.xsl");
    SetFont("Verdana", "10pt", "black");
  }
  void TearDown() override {
    RichTextContext() = {};
    resolver.reset();
    RichTextTest::TearDown();
  }

  // The element's own font.
  void SetFont(const std::string& family, const std::string& size, const std::string& color) {
    Set(rich, "font", "", kFontType);
    Set(rich, "font.inherit", "false");
    Set(rich, "font.family", family);
    Set(rich, "font.size", size);
    Set(rich, "font.color", color);
  }

  std::string CompileXml(const std::string& xml) {
    Set(rich, "xmlvalue", xml);
    return printer.CompileCurrentElement();
  }

  std::unique_ptr<T_MScriptResolver> resolver;
  TRVF_HTMLPrinter printer;
};

struct TGoldenCase {
  const char* Name;
  bool Html;  // an HTML 4 document, else a stylesheet
  const char* Golden;
};

void PrintTo(const TGoldenCase& c, std::ostream* os) {
  *os << c.Name;
}

class RichTextGoldenTest : public RichTextDriverTest, public ::testing::WithParamInterface<TGoldenCase> {};

TEST_P(RichTextGoldenTest, TheFixtureCompilesToTheGoldenFragment) {
  if (GetParam().Html) HtmlDocument(false);
  // The page the driver compiles: :\Site1\pages\home.qxpa, in its site.
  XSLPrinter().SetPagePath("pages\\home");
  XSLPrinter().SetOutputStem("\\pages\\home");
  const int levels = StyleStacks().Stack(0).LevelCount();
  const std::string fragment = CompileXml("\r\n  <![cdata[" + ReadData("richtext/fixture.xml") + "]]>  \r\n");
  // The page around the rich text keeps its style levels.
  EXPECT_EQ(StyleStacks().Stack(0).LevelCount(), levels);
  const std::string actual = Lines(fragment);
  if (const QByteArray path = qgetenv("QX_RICHTEXT_ACTUAL"); !path.isEmpty()) {
    QFile out(QString::fromLocal8Bit(path) + "." + GetParam().Name);
    if (out.open(QIODevice::WriteOnly)) out.write(actual.data(), static_cast<qint64>(actual.size()));
  }
  EXPECT_EQ(actual, ReadData(GetParam().Golden));
  EXPECT_TRUE(Logged().empty()) << Logged()[0];
}

INSTANTIATE_TEST_SUITE_P(Modes, RichTextGoldenTest,
                         ::testing::Values(TGoldenCase{"Stylesheet", false, "richtext/fixture.xsl"},
                                           TGoldenCase{"HtmlDocument", true, "richtext/fixture.html"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TLoadCase {
  const char* Name;
  const char* XmlValue;
  bool Stream;  // a "streamvalue" of one word as well
  bool Loaded;
  const char* Fragment;
};

void PrintTo(const TLoadCase& c, std::ostream* os) {
  *os << c.Name;
}

class RichTextLoadTest : public RichTextDriverTest, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(RichTextLoadTest, WhereTheRichTextComesFrom) {
  const TLoadCase& c = GetParam();
  Set(rich, "xmlvalue", c.XmlValue);
  if (c.Stream) {
    TRichData d;
    AddRichText(d.Document, "streamed", 0, 0, rsParagraph);
    Set(rich, "streamvalue", WriteRichStreamValue(d));
  }
  EXPECT_EQ(printer.LoadRichData(rich), c.Loaded);
  EXPECT_EQ(Flat(printer.CompileCurrentElement()), c.Fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RichTextLoadTest,
    ::testing::Values(TLoadCase{"Xml", "<richdata><document><p><text>x</text></p></document></richdata>", true, true,
                                "x"},
                      TLoadCase{"LowerCaseCdata",
                                "\r\n <![cdata[<richdata><document><p><text>y</text></p></document></richdata>]]> \r\n",
                                false, true, "y"},
                      TLoadCase{"BlankXml", "   ", true, false, ""},
                      TLoadCase{"StreamWhenNoXml", "", true, true, "streamed"},
                      TLoadCase{"Neither", "", false, false, ""},
                      TLoadCase{"NotWellFormed", "<richdata><document>", false, false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RichTextDriverTest, OnlyRichTextElementsLoad) {
  TBaseElement* text = Add(panel, "Text1", 19);
  Set(text, "xmlvalue", OneParagraph("<text>x</text>"));
  EXPECT_FALSE(printer.LoadRichData(text));
  MakeCurrent(text);
  EXPECT_EQ(printer.CompileCurrentElement(), "");
}

TEST_F(RichTextDriverTest, LinkTextsBecomeUrlsWithTheWritersSuffixes) {
  TRichTextItem item("go", 0);
  item.Tag = " page.qxpa > x > _blank > menu > k ";
  const std::string url = printer.View().URLNeeded(item);
  const size_t suffix = url.find("$..");
  ASSERT_NE(suffix, std::string::npos) << url;
  EXPECT_EQ(url.substr(suffix), "$..target.._blank$..class..menu$..acckey..k");
  EXPECT_NE(url.substr(0, suffix).find("page"), std::string::npos) << url;
  item.Tag = " ";
  EXPECT_EQ(printer.View().URLNeeded(item), "");
}

TEST_F(RichTextDriverTest, RandomizedLinksRefreshAndAddTheScriptOncePerPage) {
  TCompileSettings& cs = CompileSettings();
  cs.UseClientFramework = false;
  cs.ClientObjectPrefix = "";
  TRichTextItem item("go", 0);
  item.Tag = "<page.qxpa?_rand=1>";
  const std::string url = printer.View().URLNeeded(item);
  EXPECT_NE(url.find("$..onclick..refreshHref(this)"), std::string::npos) << url;
  printer.View().URLNeeded(item);
  const std::string scripts = XSLPrinter().GetPageScripts();
  const size_t first = scripts.find("function refreshHref");
  ASSERT_NE(first, std::string::npos) << scripts;
  EXPECT_EQ(scripts.find("function refreshHref", first + 1), std::string::npos) << scripts;
}

TEST_F(RichTextDriverTest, APictureIsListedOnceAsWritten) {
  Set(rich, "xmlvalue",
      OneParagraph("<picture file=\"img\\logo.gif\"/><text>x</text><picture file=\"img\\logo.gif\"/>"
                   "<picture file=\"img\\other.png\"/>"));
  printer.CollectImages(rich);
  EXPECT_EQ(printer.ImageNames(), (std::vector<std::string>{"img\\logo.gif", "img\\other.png"}));
  // The view holds nothing afterwards.
  EXPECT_EQ(printer.View().Data.Document.Count(), 0);
}

TEST_F(RichTextDriverTest, ImageUrlsKeepTheirEncodedBlanks) {
  const std::string html =
      Flat(CompileXml(OneParagraph("<picture file=\"img\\my%20logo.gif\" width=\"4\" height=\"3\"/>")));
  EXPECT_EQ(html, "<img border=\"0\" src=\"res/img/my%20logo.gif\" style=\"width:4px; height:3px\"/>");
  // Without an output file pictures have no URL and no tag.
  TRVF_HTMLPrinter preview;
  EXPECT_EQ(preview.View().SaveImage(TRichPictureItem()), "");
}

// The element's font is the rich text's default font: text in it needs no span.
TEST_F(RichTextDriverTest, TheElementFontIsTheDefaultFont) {
  struct {
    const char* Size;
    int TextSize;
    bool Span;
  } const cases[] = {
      {"3", 3, false},       // an HTML size is taken as points
      {"12", 7, false},      // at most 7
      {"small", 12, false},  // no size: the compiler's 12
      {"14pt", 14, false},   // a point size as it stands
      {"3", 10, true},
  };
  for (const auto& c : cases) {
    SetFont("Verdana;Arial", c.Size, "#FF0000");
    TRichData d = Plain();
    d.Style.TextStyles[0].Size = c.TextSize;
    d.Style.TextStyles[0].Color = 0x0000FF;
    AddRichText(d.Document, "x", 0, 0, rsParagraph);
    const std::string html = Flat(CompileXml(WriteRichXml(d)));
    EXPECT_EQ(html != "x", c.Span) << c.Size << " " << c.TextSize << ": " << html;
  }
}

TEST(RichTextFontSizes, HtmlSizesOfElementFonts) {
  const std::pair<const char*, const char*> cases[] = {{"3", "3"}, {" 5 ", "5"}, {"12", "7"},  {"0", ""},
                                                       {"-1", ""}, {"10pt", ""}, {"small", ""}};
  for (const auto& [size, html] : cases) EXPECT_EQ(FontSizeToHtml(size), html) << size;
}

TEST_F(RichTextDriverTest, BulletImagesAreWrittenOnce) {
  QImage dot(5, 4, QImage::Format_RGB32);
  dot.fill(Qt::red);
  SetRichBulletImages({dot, dot});
  TRVF_HTMLPrinter withBullets;
  SetRichBulletImages({});
  withBullets.WriteBulletImages();
  const std::string folder = projectDir + "_bullets\\";
  for (const char* name : {"rvb0.gif", "rvb1.gif"}) {
    QImage written(ToQString(ToNativePath(folder + name)));
    ASSERT_FALSE(written.isNull()) << name;
    EXPECT_EQ(written.size(), QSize(5, 4));
    EXPECT_EQ(written.pixel(2, 2), qRgb(255, 0, 0));
  }
  // An existing file is kept.
  QFile kept(ToQString(ToNativePath(folder + "rvb0.gif")));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("x");
  kept.close();
  withBullets.WriteBulletImages();
  EXPECT_EQ(QFileInfo(kept).size(), 1);
}

}  // namespace
}  // namespace qx::test
