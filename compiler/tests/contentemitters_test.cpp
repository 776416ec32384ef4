// The content elements: each kind compiled in a small page and compared with
// its golden body, the link, label, script and spacer forms of texts, image
// maps, thumbnails and the resources images put on the build's copy list,
// graphic text with its picture, the messages that name the element, and the
// pages of the sample project compiled as a whole.
#include "compiler/emit/contentemitters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/emit/emitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/support.h"
#include "compiler/grtextimages.h"
#include "compiler/tests/emitfixture.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/copylist.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/testing/testutil.h"
#include "model/buildservices.h"
#include "model/varpool.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

constexpr int kHtml = 17, kXsl = 18, kText = 19, kRichText = 21, kAction = 28;
using test::kGrText;
using test::kImage;

using TProps = std::vector<std::pair<std::string, std::string>>;

enum TOutput { kXslOut, kHtmlOut };

std::string Unix(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\r') out += c;
  return out;
}

// File URLs into the test's temporary folder written from ROOT/.
std::string WithRoot(std::string text, const test::TempUser& user) {
  std::string base = "file://" + user.Native("").toStdString();
  while (!base.empty() && base.back() == '/') base.pop_back();
  for (size_t at = text.find(base); at != std::string::npos; at = text.find(base, at)) {
    size_t end = at + base.size();
    while (end < text.size() && text[end] == '/') ++end;
    text.replace(at, end - at, "ROOT/");
  }
  return text;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  const size_t b = a == std::string::npos ? a : text.find(to, a);
  return b == std::string::npos ? "<no " + from + ">" : text.substr(a, b + to.size() - a);
}

std::string ReadFile(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<no file " + file.toStdString() + ">";
}

// A rich text of one paragraph: "Hello " and a bold short-hand.
const char* const kRichXml =
    "<richdata><textstyles><textstyle name=\"Normal text\"/><textstyle name=\"Strong\" bold=\"true\"/>"
    "</textstyles><parastyles><parastyle name=\"Left\"/></parastyles><document><p><text>Hello </text>"
    "<text style=\"1\">who</text></p></document></richdata>";

class ContentTest : public test::EmitTest {
protected:
  void SetUp() override {
    EmitTest::SetUp();
    QDir().mkpath(user.Native("out"));
    CompileSettings().PreviewFolder = user.Studio("preview");
    page->SetRect(0, 0, 300, 100);
    panel->SetRect(0, 0, 300, 100);
    XSLPrinter().SetPage(page.get());
    for (const char* file : {"shop/Site1/img/a.png", "shop/Site1/img/b.gif"}) {
      const QString native = user.Native(file);
      QDir().mkpath(QFileInfo(native).path());
      QFile f(native);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  void TearDown() override {
    XSLPrinter().SetPage(nullptr);
    SetThumbnailerFactory({});
    SetDepItemHooks({}, {});
    SetLinkServiceHooks({});
    InstallPageCompiler();
    SetBuildRunning(false);
    EmitTest::TearDown();
  }

  TBaseElement* Element(int kind, const TProps& props, const std::string& name = "E1") {
    TBaseElement* e = Add(panel, name, kind);
    e->SetRect(10, 10, 120, 30);
    for (const auto& [path, value] : props) Set(e, path, value);
    return e;
  }

  // The page compiled by the driver; the file's text with its line ends.
  std::string Compile(TOutput output) {
    const QString name = output == kXslOut ? "out/home.xsl" : "out/home.html";
    outcome.clear();
    try {
      XSLCompiler().CompilePage(page.get(), user.Studio(name), "",
                                output == kXslOut ? cmXslStylesheet : cmHtmlDocument);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    return WithRoot(ReadFile(user.Native(name)), user);
  }

  // The page's compile context without its walk (the spacer, the printer's
  // page settings), then a compile in progress as the emitters see it.
  void PrepareContext() {
    CompileSettings().ContextOnlyCompile = true;
    EXPECT_NO_THROW(XSLCompiler().CompilePage(page.get(), "", "", cmXslStylesheet));
    CompileSettings().ContextOnlyCompile = false;
    CompileSettings().CompileInProgress = true;
    XSLPrinter().SetPage(page.get());
  }

  // What an emitter writes for the element made current, as the printer lays it out.
  std::string Emit(TBaseElement* e) {
    MakeCurrent(e);
    std::string out;
    EmitElement(2, out);
    XSLPrinter().SetIndentLevel(0);
    return Unix(XSLPrinter().FormatText(out));
  }

  std::string outcome;
};

// --- every kind in a page, against its golden body -----------------------------------------

struct GoldenCase {
  const char* name;
  int kind;
  TProps props;
  TOutput output;
  const char* golden;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class ContentGoldenTest : public ContentTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ContentGoldenTest, CompilesIntoItsGoldenBody) {
  const GoldenCase& c = GetParam();
  Element(c.kind, c.props);
  const std::string text = Compile(c.output);
  const std::string body = Between(text, "<body", "</body>");
  const std::string golden = ReadFile(ToQString(test::DataPath(std::string("content/") + c.golden)));
  EXPECT_EQ(body, golden);
  EXPECT_EQ(outcome, "");
  // QX_GOLDEN_OUT names a folder that receives what the compile wrote, for reviewing changes.
  if (body != golden && qEnvironmentVariableIsSet("QX_GOLDEN_OUT")) {
    QFile f(QString::fromLocal8Bit(qgetenv("QX_GOLDEN_OUT")) + "/" + c.golden);
    if (f.open(QIODevice::WriteOnly)) f.write(body.data(), static_cast<qint64>(body.size()));
  }
}

const GoldenCase kGoldenCases[] = {
    {"a text with a link, a bookmark and a title",
     kText,
     {{"value", "Our  offers & more"},
      {"href.value", "products#top"},
      {"href.target", "New Window"},
      {"bookmark", "my mark"},
      {"title", "Offers"},
      {"font.weight", "Bold"}},
     kXslOut,
     "text-link.xsl"},
    {"a text with a dynamic value, breaks kept and a format",
     kText,
     {{"value", "$vof(/root/price)"}, {"wsidv", "TRUE"}, {"format", "#,##0.00"}},
     kXslOut,
     "text-format.xsl"},
    {"a text that is the label of a field",
     kText,
     {{"value", "Name"}, {"label.for", "name"}, {"label.accesskey", "m"}},
     kXslOut,
     "text-label.xsl"},
    {"a text with an embedded script",
     kText,
     {{"value", "not shown"}, {"embscript", "var a = 1;\r\nshow('$vof(/root/a)');"}},
     kXslOut,
     "text-script.xsl"},
    {"an html element with attribute markers",
     kHtml,
     {{"value", "<div${sattrs}>${dattrs}<b>$vof(/root/x)</b>&nbsp;</div>"}, {"class", "box"}, {"bgcolor", "red"}},
     kXslOut,
     "html-markers.xsl"},
    {"an html element wrapped in a span",
     kHtml,
     {{"value", "<b>bold</b>\r\n\t<i>it</i>"}, {"border.width", "1"}},
     kXslOut,
     "html-span.xsl"},
    {"an xsl element",
     kXsl,
     {{"value", "&lt;xsl:value-of select=&quot;/root/name&quot;/&gt; $vof(/root/a)"}},
     kXslOut,
     "xsl.xsl"},
    {"a rich text with short-hands",
     kRichText,
     {{"xmlvalue", kRichXml},
      {"shands", "// people\r\nwho <xsl:value-of select=\"/root/user\"/>\r\n\r\nHello <xsl:text>Hi</xsl:text>"}},
     kXslOut,
     "richtext.xsl"},
    {"an image with a map and a link",
     kImage,
     {{"source", "..\\img\\a.png"},
      {"fixed", "True"},
      {"alt", "A picture"},
      {"map", "(products,,New Window),rect,(0,0,10,10);(#top,,),circle,(5,5,11)"},
      {"href.value", "home"},
      {"events.onclick", "go()"},
      {"events.onmouseover", "hover()"}},
     kXslOut,
     "image-map.xsl"},
    {"an image in an HTML document",
     kImage,
     {{"source", "..\\img\\a.png"}, {"fixed", "false"}, {"hspace", "4"}, {"bookmark", "pic"}},
     kHtmlOut,
     "image.html"},
    {"a graphic text in a preview",
     kGrText,
     {{"value", "Buy now"}, {"href.value", "cart"}, {"alt", "Buy"}},
     kXslOut,
     "grtext.xsl"},
    {"an action shown as text that submits its form",
     kAction,
     {{"kind", "Text"}, {"value", "Send"}, {"atype", "Submit Form"}, {"events.onclick", "check()"}},
     kXslOut,
     "action-text.xsl"},
    {"an action shown as image",
     kAction,
     {{"kind", "Image"}, {"source", "..\\img\\b.gif"}, {"atype", "Reset Form"}},
     kXslOut,
     "action-image.xsl"},
    {"an action shown as button",
     kAction,
     {{"kind", "Button"}, {"value", "Go"}, {"href.value", "next"}},
     kXslOut,
     "action-button.xsl"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ContentGoldenTest, ::testing::ValuesIn(kGoldenCases));

// --- texts -------------------------------------------------------------------------------------

TEST_F(ContentTest, TextsCloseTheCellLevelTheGridOpenedForThem) {
  Element(kText, {{"value", "Hello"}});
  const std::string text = Compile(kXslOut);
  EXPECT_NE(text.find("QXTemplates.xsl"), std::string::npos) << text;
  EXPECT_EQ(outcome, "");
  PrepareContext();
  for (TBaseElement* e :
       {Element(kText, {{"value", "x"}, {"href.value", "a"}}, "T2"), Element(kRichText, {{"xmlvalue", kRichXml}}, "R2"),
        Element(kAction, {{"kind", "Text"}, {"value", "go"}}, "A2")}) {
    StyleStacks().PushAll(tkCell);
    Emit(e);
    EXPECT_EQ(StyleStacks().Stack(0).LevelCount(), 0) << e->GetName();
  }
  // An action of no known kind is written as a text too, and leaves the levels as it found them.
  Emit(Element(kAction, {{"kind", "Other"}, {"value", "go"}}, "A3"));
  EXPECT_EQ(StyleStacks().Stack(0).LevelCount(), 0);
}

TEST_F(ContentTest, AnEmptyFixedTextInAFluidContainerKeepsItsRoomWithASpacer) {
  PrepareContext();
  TBaseElement* e = Element(kText, {});
  WidthModeStack().Push(1);
  WidthModeStack().Push(0);
  HeightModeStack().Push(1);
  HeightModeStack().Push(0);
  const std::string both = Emit(e);
  EXPECT_NE(both.find("style=\"width:120px; height:30px\""), std::string::npos) << both;
  HeightModeStack().Pop();
  const std::string width = Emit(e);
  EXPECT_NE(width.find("style=\"width:120px; height:1px\""), std::string::npos) << width;
  // An empty cell carries its id and no font.
  Set(e, "htmlid", "t1");
  const std::string id = Emit(e);
  EXPECT_NE(id.find("<td id=\"t1\""), std::string::npos) << id;
  EXPECT_EQ(id.find("font"), std::string::npos) << id;
}

TEST_F(ContentTest, ASubmittingTextKeepsAnOnclickThatSubmitsItself) {
  PrepareContext();
  OpenFormNames().Push("F1");
  CompileSettings().UseClientFramework = false;
  CompileSettings().ClientObjectPrefix = "";
  TBaseElement* e =
      Element(kText, {{"value", "Go"}, {"atype", "submit form"}, {"events.onclick", "document.F1.submit()"}});
  EXPECT_NE(Emit(e).find("onclick=\"document.F1.submit()\""), std::string::npos);
  Set(e, "events.onclick", "check()");
  EXPECT_NE(Emit(e).find("onclick=\"check();submitForm('F1','')\""), std::string::npos) << Emit(e);
  Set(e, "atype", "Reset Form");
  EXPECT_NE(Emit(e).find("onclick=\"check();resetForm('F1')\""), std::string::npos) << Emit(e);
  OpenFormNames().Pop();
}

TEST_F(ContentTest, ABookmarkIsTheLinksIdUnderXhtml11AndRecordedByTheBuild) {
  class Recording : public TDepItemBase {
  public:
    TDepItemBase* AddDependency(int type, const std::string& name) override {
      added.push_back(std::to_string(type) + " " + name);
      return this;
    }
    void SetValue(const std::string&) override {}
    std::vector<std::string> added;
  } item;
  SetDepItemHooks([&]() -> TDepItemBase* { return &item; }, {});
  PrepareContext();
  TBaseElement* e = Element(kText, {{"value", "Top"}, {"bookmark", "my mark"}});
  EXPECT_NE(Emit(e).find("<a name=\"my_mark\">"), std::string::npos) << Emit(e);
  CompileSettings().DocTypeLevel = 5;
  SetBuildRunning(true);
  EXPECT_NE(Emit(e).find("<a id=\"my_mark\">"), std::string::npos) << Emit(e);
  EXPECT_EQ(item.added, std::vector<std::string>{"410 #my_mark"});
}

// --- images ------------------------------------------------------------------------------------

TEST(MapAreaCoordsTest, ACircleKeepsItsRadius) {
  struct Case {
    const char *coords, *shape, *expected;
  };
  for (const Case& c :
       {Case{"5,5,11", "circle", "5,5,5"}, Case{"10,10,9", "Circle", "10,10,4"}, Case{"10,10,x", "circle", "10,10,x"},
        Case{"0,0,10,10", "rect", "0,0,10,10"}, Case{"12", "circle", "12"}})
    EXPECT_EQ(MapAreaCoords(c.coords, c.shape), c.expected) << c.coords << " " << c.shape;
  for (const auto& [extension, code] : std::vector<std::pair<std::string, int>>{
           {".BMP", 1}, {".jpg", 2}, {".Jpeg", 2}, {".png", 4}, {".gif", 3}, {"", 3}})
    EXPECT_EQ(ImageTypeCode(extension), code) << extension;
}

// A thumbnailer that shrinks every picture and counts what it writes.
class FakeThumbnailer : public TThumbnailer {
public:
  explicit FakeThumbnailer(std::vector<std::string>& saved) : saved_(saved) {}
  bool LoadFromFile(const std::string& file) override { return QFileInfo::exists(ToQString(ToNativePath(file))); }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  bool NeedsResize() const override { return true; }
  void SetOutputKind(int kind) override { kind_ = kind; }
  bool SaveThumbnail(const std::string& file) override {
    QFile f(ToQString(ToNativePath(file)));
    if (!f.open(QIODevice::WriteOnly)) return false;
    saved_.push_back(ExtractFileName(file) + " kind " + std::to_string(kind_));
    return true;
  }

private:
  std::vector<std::string>& saved_;
  int kind_ = 0;
};

TEST_F(ContentTest, AThumbnailIsMadeOnceAndReferredToBelowTheWebRoot) {
  std::vector<std::string> saved;
  SetThumbnailerFactory([&] { return std::make_unique<FakeThumbnailer>(saved); });
  TBaseElement* e = Element(kImage, {{"source", "..\\img\\a.png"}, {"thumbnail", "true"}});
  MakeCurrent(e);
  // The source as the element reads it, resolved from the page, with the element's size.
  const std::string name = StringCrc32Hex(":\\Site1\\img\\a.png12030") + ".png";
  EXPECT_EQ(MakeThumbnail(), ":\\_images\\" + name);
  EXPECT_EQ(saved, std::vector<std::string>{name + " kind 4"});
  EXPECT_TRUE(QFileInfo::exists(user.Native(ToQString("preview/_images/" + name))));
  // Newer than its source: not made again.
  EXPECT_EQ(MakeThumbnail(), ":\\_images\\" + name);
  EXPECT_EQ(saved.size(), 1u);
  // Without a thumbnailer the image shows its source.
  SetThumbnailerFactory({});
  EXPECT_EQ(MakeThumbnail(), ":\\Site1\\img\\a.png");
}

TEST_F(ContentTest, ABuildPutsTheImagesOfAPageOnTheCopyList) {
  SetBuildRunning(true);
  TCopyList copies;
  TLinkServiceHooks services = LinkServiceHooks();
  services.AddCopyFile = [&](const std::string& file, const std::string& folder, const std::string& prefix) {
    return copies.Add(folder + file, prefix + ExtractFileName(file), 0);
  };
  SetLinkServiceHooks(services);
  Element(kImage, {{"source", "..\\img\\a.png"}, {"lowsrc", "..\\img\\b.gif"}}, "I1");
  Element(kAction, {{"kind", "Image"}, {"source", "..\\img\\b.gif"}}, "A1")->SetRect(150, 10, 40, 20);
  // A build writes the page into the web application, its configuration beside it.
  const std::string webApp = PathOrganizer().GetWebAppDir();
  ASSERT_TRUE(PathCreateFolderTree(webApp));
  EXPECT_NO_THROW(XSLCompiler().CompilePage(page.get(), webApp + "home.xsl", "", cmXslStylesheet))
      << ::testing::PrintToString(Logged());
  std::vector<std::string> sources;
  for (int i = 0; i < copies.Count(); ++i) sources.push_back(copies.GetSource(i));
  // The list holds each file once.
  EXPECT_EQ(sources, (std::vector<std::string>{projectDir + "Site1\\img\\a.png", projectDir + "Site1\\img\\b.gif"}));
  const std::string text = ReadFile(ToQString(ToNativePath(webApp + "home.xsl")));
  EXPECT_NE(text.find("src=\"img/a.png\" lowsrc=\"img/b.gif\""), std::string::npos) << text;
  EXPECT_NE(text.find("src=\"img/b.gif\" width=\"40\" height=\"20\""), std::string::npos) << text;
}

TEST_F(ContentTest, AGraphicTextWritesItsPictureIntoThePreview) {
  TBaseElement* e = Element(kGrText, {{"value", "Buy now"}});
  const std::string text = Compile(kXslOut);
  EXPECT_EQ(outcome, "");
  const std::string name = ImageFileName(e, "");
  ASSERT_FALSE(name.empty());
  const QString file = user.Native(ToQString("preview/_images/" + name));
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(ReadFile(file).substr(0, 3), "GIF");
  EXPECT_NE(text.find("src=\"ROOT/preview/_images/" + name + "\""), std::string::npos) << text;
}

TEST_F(ContentTest, AGraphicTextWhosePreviewFolderCannotBeMadeEndsTheCompile) {
  // A file where the folder must go.
  QFile blocker(user.Native("preview/_images"));
  QDir().mkpath(user.Native("preview"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Element(kGrText, {{"value", "Buy now"}});
  Compile(kXslOut);
  EXPECT_NE(outcome.find("Error(s) occurred during compiling"), std::string::npos) << outcome;
  EXPECT_NE(::testing::PrintToString(Logged()).find("Cannot create directory"), std::string::npos)
      << ::testing::PrintToString(Logged());
}

// --- messages ----------------------------------------------------------------------------------

TEST_F(ContentTest, ProblemsAreLoggedWithTheElementsName) {
  Element(kImage, {{"source", "..\\img\\none.png"}}, "Photo");
  Element(kHtml, {{"value", "<b>unclosed"}}, "Markup")->SetRect(150, 10, 40, 20);
  Element(kText, {{"value", "$vof(/root/a ! b)"}}, "Price")->SetRect(10, 50, 40, 20);
  Compile(kXslOut);
  std::vector<std::string> errors;
  for (const std::string& line : Logged())
    if (StartsWithText(line, "3 ")) errors.push_back(line);
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(Logged());
  EXPECT_EQ(errors[0],
            "3 Specified file \"../img/none.png\" is not found. Element: \"/Panel1/Photo\", Property: \"source\"");
  EXPECT_TRUE(StartsWithText(errors[1], "3 /Panel1/Markup:value ")) << errors[1];
  EXPECT_TRUE(StartsWithText(errors[2], "3 /Panel1/Price:value ")) << errors[2];
  EXPECT_NE(outcome.find("Error(s) occurred during compiling"), std::string::npos) << outcome;
}

TEST_F(ContentTest, AnIncompleteConditionInATextEndsTheCompile) {
  Element(kText, {{"value", "$if(/root/a)"}}, "Flag");
  Compile(kXslOut);
  EXPECT_NE(outcome.find("Error(s) occurred during compiling"), std::string::npos) << outcome;
  EXPECT_NE(::testing::PrintToString(Logged()).find("Insufficient parameters"), std::string::npos)
      << ::testing::PrintToString(Logged());
}

// --- short-hands ---------------------------------------------------------------------------

TEST_F(ContentTest, ShortHandsExpandInDefinitionOrder) {
  DefineShortHands("// comment\r\nnm  $vof(/root/name) \r\n\r\nbr <xsl:text>x</xsl:text>\nnmx never");
  EXPECT_EQ(ExpandShortHands("nm|br|nmx"), "%($vof(/root/name))|$xsl(<xsl:text>x</xsl:text>)|%($vof(/root/name))x");
  ClearShortHands();
  EXPECT_EQ(ExpandShortHands("nm"), "nm");
}

// --- the sample project ------------------------------------------------------------------------

class SampleProjectTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }
  void SetUp() override {
    ProjectTest::SetUp();
    InstallPageCompiler();
    const QString source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    QDir().mkpath(user.Native("out"));
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
  }
  void TearDown() override {
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }

  static void Collect(TEPageList& list, std::vector<TEPage*>& pages) {
    for (int i = 0; i < list.Count(); ++i) {
      auto* page = dynamic_cast<TEPage*>(list.GetItem(i));
      if (!page) continue;
      pages.push_back(page);
      if (auto* v = dynamic_cast<TVPage*>(page))
        for (const std::string& code : v->GetAlternates())
          if (TEPage* alternate = v->Alternates().FindPage(code)) pages.push_back(alternate);
      Collect(page->SubPages(), pages);
    }
  }

  TProject* project = nullptr;
};

TEST_F(SampleProjectTest, EveryPageCompilesWithoutErrors) {
  std::vector<TEPage*> pages;
  for (int i = 0; i < project->Sites().Count(); ++i)
    if (auto* site = dynamic_cast<TProjectSite*>(project->Sites().GetItem(i))) Collect(site->SubPages(), pages);
  ASSERT_GE(pages.size(), 7u);
  int n = 0;
  for (TEPage* page : pages) {
    if (auto* v = dynamic_cast<TVPage*>(page)) v->LoadFromFile(v->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{}) << page->GetName();
    for (const int mode : {cmXslStylesheet, cmHtmlDocument}) {
      const std::string file = "out/" + std::to_string(++n) + (mode == cmXslStylesheet ? ".xsl" : ".html");
      EXPECT_NO_THROW(XSLCompiler().CompilePage(page, user.Studio(ToQString(file)), "", mode))
          << page->GetFileName() << " " << Logged();
      // A configuration page has no document of its own.
      if (!XSLPrinter().ConfigPage()) {
        EXPECT_TRUE(QFileInfo::exists(user.Native(ToQString(file)))) << page->GetName();
      }
    }
  }
}

}  // namespace
}  // namespace qx
