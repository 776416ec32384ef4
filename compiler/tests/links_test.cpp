// Links, page URLs and resource references of the elements: the URLs of a
// preview and of a build, the records a build keeps of them, and the reports
// of files and elements that are not there.
#include "compiler/emit/links.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <string>
#include <vector>

#include "compiler/tests/emitfixture.h"
#include "foundation/copylist.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/buildservices.h"

namespace qx {
namespace {

class RecordingDepItem : public TDepItemBase {
public:
  TDepItemBase* AddDependency(int type, const std::string& name) override {
    added.push_back(std::to_string(type) + " " + name);
    return this;
  }
  void SetValue(const std::string& text) override { added.back() += " = " + text; }
  std::vector<std::string> added;
};

class LinksTest : public test::EmitTest {
protected:
  void SetUp() override {
    EmitTest::SetUp();
    // A compile that only prepares the page's context, so that no source prefix of an earlier page stays.
    CompileSettings().ContextOnlyCompile = true;
    EXPECT_NO_THROW(XSLCompiler().CompilePage(page.get(), "", "", cmXslStylesheet));
    CompileSettings().ContextOnlyCompile = false;
    CompileSettings().CompileInProgress = true;
    SetCurrentSiteNameHook([] { return std::optional<std::string>("Site1"); });
    CompileSettings().PreviewFolder = user.Studio("preview");
    XSLPrinter().SetPage(page.get());
    XSLPrinter().SetPagePath("pages\\home");
    XSLPrinter().SetLanguage("de");
    LinkSettings().LinkPageFile = page->GetFileName();
    button = Add(panel, "B1", test::kButton);
    MakeCurrent(button);
    for (const char* file : {"Site1/img/a.png", "Site1/img/logo.png", "Site1/img/logo_de.png", "../secret.png"}) {
      const QString native = user.Native(ToQString(std::string("shop/") + file));
      QDir().mkpath(QFileInfo(native).path());
      QFile f(native);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }

  void TearDown() override {
    SetDepItemHooks({}, {});
    SetLinkServiceHooks({});
    LinkSettings() = TLinkSettings();
    EmitterSettings() = TEmitterSettings();
    XSLPrinter().SetPage(nullptr);
    XSLPrinter().SetPagePath("");
    XSLPrinter().SetOutputStem("");
    EmitTest::TearDown();
  }

  // What the driver sets for the page under the sub-application.
  static void Situation(bool build, bool clientLibrary, bool html, const std::string& subApplication) {
    SetBuildRunning(build);
    SetSubApplication(subApplication);
    XSLPrinter().SetOutputStem("\\" + SubAppFolderPrefix() + "pages\\home");
    TCompileSettings& cs = CompileSettings();
    cs.UseClientFramework = clientLibrary;
    cs.HtmlMode = html;
    cs.XslMode = !html;
  }

  TBaseElement* button = nullptr;
};

TEST_F(LinksTest, PageLinksBecomePreviewFilesOrDisplayServletUrls) {
  struct Case {
    bool build, client, html;
    int random;
    std::string extension, link, url;
  };
  const std::string preview = PathToFileUrl(PathStripBackslash(GetPreviewFolder()));
  const Case cases[] = {
      // Preview.
      {false, true, false, 0, "doms", "#top", "#top"},
      {false, true, false, 0, "doms", "products#my part", "products.html#my_part"},
      {false, true, false, 0, "doms", "/products", preview + "/Site1/products.html"},
      {false, true, false, 0, "doms", "http://x.org/a b.html", "http://x.org/a%20b.html"},
      {false, true, false, 0, "doms", "javascript:go()", "javascript:go()"},
      // Build with the client library: page names under the context and the linking page's folder.
      {true, true, false, 0, "doms", "products", "display.doms?pg=app/pages/products&_rand="},
      {true, true, false, 2, "doms", "products", "display.doms?pg=app/pages/products"},
      {true, true, false, 0, "doms", "/top#sec 1", "display.doms?pg=/app/top&_rand=#sec_1"},
      {true, true, true, 0, "doms", "products", "../../display.doms?pg=app/pages/products&_rand="},
      {true, true, false, 3, "doms", "DP?pg=list&_rand=", "display.doms?pg=/app/pages/list"},
      {true, true, false, 0, "doms", "display.doms?pg=\\shop\\cart", "display.doms?pg=/app/shop/cart"},
      {true, true, false, 0, "doms", "javascript:open('$pg(list)')",
       "javascript:open('display.doms?pg=app/pages/list&_rand=')"},
      // Numbers, macro calls and localized URLs are not qualified.
      {true, true, false, 0, "doms", "DP?pg=7", "display.doms?pg=7"},
      {true, true, false, 0, "doms", "DP?pg=list&loc=de", "display.doms?pg=list&loc=de"},
      // Another service extension.
      {true, true, false, 0, "do", "list.doms?x=1", "list.do?x=1"},
      {true, true, false, 0, "do", "list.domsx", "list.domsx"},
      {true, true, false, 0, "do", "DP?pg=list", "display.do?pg=/app/pages/list"},
      {true, true, false, 0, "do", "display.qxpage?pg=a", "display.do?pg=/app/pages/a"},
      // Build without the client library: static files relative to the page.
      {true, false, false, 0, "doms", "products", "products.html"},
      {true, false, false, 0, "doms", "/top", "../top.html"},
  };
  for (const Case& c : cases) {
    Situation(c.build, c.client, c.html, c.build ? "app" : "");
    EmitterSettings().RandomParameters = c.random;
    LinkSettings().ServiceExtension = c.extension;
    THrefRec record{c.link, "", "", "", "Site1"};
    EXPECT_EQ(ExpandHrefRec(record), c.url) << c.link << " build " << c.build << " random " << c.random;
  }
}

TEST_F(LinksTest, TheElementLinkCarriesItsTargetAndIsRecordedByTheBuild) {
  Situation(true, true, false, "app");
  RecordingDepItem item;
  SetDepItemHooks([&]() -> TDepItemBase* { return &item; }, {});
  Set(button, "href.value", "list");
  EXPECT_EQ(GetElementLinkUrl(), "display.doms?pg=app/pages/list&amp;_rand=");
  EXPECT_EQ(BuildLinkUrl("DP?pg=cart"), "display.doms?pg=/app/pages/cart");
  EXPECT_EQ(item.added, (std::vector<std::string>{"420 list<--home:/Panel1/B1 = list",
                                                  "420 cart<--home:/Panel1/B1 = display.doms?pg=cart"}));
  Set(button, "href.value", "#");
  EXPECT_EQ(GetElementLinkUrl(), "#");

  struct Target {
    std::string designed, html;
  };
  for (const Target& t : {Target{"Default", ""}, Target{"same frame", "_self"}, Target{"Whole Page", "_top"},
                          Target{"new window", "_blank"}, Target{"parent frame", "_parent"}, Target{"menu", "menu"}})
    EXPECT_EQ(LinkTargetName(t.designed), t.html) << t.designed;
}

TEST_F(LinksTest, ResourcesResolveFromTheirFileForPreviewAndBuild) {
  struct Case {
    bool build, html;
    std::string language, value, url;
  };
  const Case cases[] = {
      {false, false, "de", ":\\Site1\\img\\a.png", PathToFileUrl(projectDir + "Site1\\img\\a.png")},
      {true, false, "de", ":\\Site1\\img\\a.png", "app/img/a.png"},
      {true, false, "de", "..\\img\\a.png", "app/img/a.png"},
      {true, true, "de", ":\\Site1\\img\\a.png", "../img/a.png"},
      // The page's language when that variant exists, else the plain file.
      {true, false, "de", ":\\Site1\\img\\logo_%%.png", "app/img/logo_de.png"},
      {true, false, "fr", ":\\Site1\\img\\logo_%%.png", "app/img/logo.png"},
      {true, false, "de", "http://cdn.org/x.png", "http://cdn.org/x.png"},
  };
  for (const Case& c : cases) {
    Situation(c.build, true, c.html, "app");
    XSLPrinter().SetLanguage(c.language);
    EXPECT_EQ(ResolveResourceUrl("*", c.value), c.url) << c.value << " build " << c.build;
  }
  EXPECT_EQ(ResolveResourceUrl("*", ""), "");
}

// A page's references resolve from the URL the page is served at: a static
// page from its own folder (a language variant from the variant's folder), a
// dynamic page from the display service at the web root.
TEST_F(LinksTest, ReferencesResolveFromTheFolderThePageIsServedFrom) {
  struct Case {
    const char* situation;
    bool html;
    std::string subApplication, stem, linkPageFile;
    std::string rootPrefix, image, link;
  };
  const Case cases[] = {
      {"a page in the root", true, "", "\\home", ":\\Site1\\home.qxpa", "", "img/a.png",
       "display.doms?pg=products&_rand="},
      {"a page in a folder", true, "", "\\pages\\home", ":\\Site1\\pages\\home.qxpa", "../", "../img/a.png",
       "../display.doms?pg=pages/products&_rand="},
      // home/_.de.html: one folder down, its page links as its base page's.
      {"a language variant", true, "", "\\home\\_.de", ":\\Site1\\home\\_.de.qxpa", "../", "../img/a.png",
       "../display.doms?pg=products&_rand="},
      {"a variant in a folder of a sub-application", true, "app", "\\app\\pages\\home\\_.de",
       ":\\Site1\\pages\\home\\_.de.qxpa", "../../../", "../../img/a.png",
       "../../../display.doms?pg=app/pages/products&_rand="},
      // Answered through display.doms at the web root, whatever its folder.
      {"a dynamic page in a folder", false, "", "\\pages\\detail", ":\\Site1\\pages\\detail.qxpa", "", "img/a.png",
       "display.doms?pg=pages/products&_rand="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    Situation(true, true, c.html, c.subApplication);
    XSLPrinter().SetOutputStem(c.stem);
    LinkSettings().LinkPageFile = c.linkPageFile;
    EXPECT_EQ(StaticRootPrefix(), c.rootPrefix);
    EXPECT_EQ(ResolveResourceUrl("*", ":\\Site1\\img\\a.png"), c.image);
    THrefRec record{"products", "", "", "", "Site1"};
    EXPECT_EQ(ExpandHrefRec(record), c.link);
  }
}

TEST_F(LinksTest, TheBuildCopiesReferencedFilesAndReportsWhatIsMissing) {
  Situation(true, true, false, "");
  RecordingDepItem item;
  SetDepItemHooks([&]() -> TDepItemBase* { return &item; }, {});
  TCopyList copies;
  TLinkServiceHooks services;
  services.AddCopyFile = [&](const std::string& file, const std::string& folder, const std::string& prefix) {
    return copies.Add(folder + file, prefix.empty() ? "T\\" + ExtractFileName(file) : prefix + file, 0);
  };
  SetLinkServiceHooks(services);

  TBaseElement* found = Add(panel, "I1", test::kImage);
  Set(found, "source", "..\\img\\a.png");
  TBaseElement* missing = Add(panel, "I2", test::kImage);
  Set(missing, "source", "img\\none.png");
  TBaseElement* outside = Add(panel, "I3", test::kImage);
  Set(outside, "source", "..\\..\\..\\secret.png");
  TBaseElement* skipped = Add(panel, "I4", test::kImage);
  Set(skipped, "source", "img\\none.png")->SetAttr("precond", "1 = 2");
  Set(panel, "files", "img\\*.png", 7)->SetAttr("target-prefix", "/res/");
  Set(panel, "pick", "Nope", 59)->SetAttr("restr", "/;");
  panel->SetAttr("partype", "form");
  for (TBaseElement* e : {found, missing, outside, skipped, panel}) {
    MakeCurrent(e);
    CheckElementResources(e);
  }

  ASSERT_EQ(copies.Count(), 1) << ::testing::PrintToString(Logged());
  EXPECT_EQ(copies.GetSource(0), projectDir + "Site1\\img\\a.png");
  ASSERT_NE(copies.GetNames(0), nullptr);
  EXPECT_EQ(*copies.GetNames(0), std::vector<std::string>{":\\Site1\\pages\\home.qxpa:/Panel1/I1"});
  EXPECT_EQ(item.added, (std::vector<std::string>{"240 T\\a.png<--:\\Site1\\pages\\home.qxpa:/Panel1/I1 = " +
                                                      projectDir + "Site1\\img\\a.png",
                                                  "280 img\\*.png::" + std::string(":\\Site1\\pages\\") + "::res\\<--" +
                                                      ":\\Site1\\pages\\home.qxpa:/Panel1"}));
  const std::vector<std::string> logged = Logged();
  ASSERT_EQ(logged.size(), 4u) << ::testing::PrintToString(logged);
  EXPECT_EQ(logged[0], "3 Specified file \"img/none.png\" is not found. Element: \"/Panel1/I2\", Property: \"source\"");
  EXPECT_TRUE(StartsWithText(logged[1], "3 The file \"")) << logged[1];
  EXPECT_NE(logged[1].find("secret.png\" lies outside"), std::string::npos) << logged[1];
  EXPECT_EQ(logged[2], "3 Element \"/Panel1\" can only be placed in containers with type \"form\".");
  EXPECT_EQ(logged[3], "3 Selected element \"Nope\" is missing. Element: \"/Panel1\", Property: \"pick\"");
}

}  // namespace
}  // namespace qx
