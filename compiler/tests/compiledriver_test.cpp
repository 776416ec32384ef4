// The page compile driver on the sample project: the filled skeletons of a
// stylesheet and of an HTML document, the page settings it reads, and the
// outcome it takes from the event log. The element walk is a stand-in that
// prints a few lines.
#include "compiler/xslcompiler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>
#include <stdexcept>

#include "compiler/compilesettings.h"
#include "compiler/emit/support.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/locales.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/testing/testutil.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// Prints what an element walk would: head code, a body block and a queued template.
void PrintingWalk(TXSLCompiler&, TElmNode*, int, const std::string&) {
  TXSLPrinter& p = XSLPrinter();
  p.SetHeadCode("<title>Page</title>\x03\x04<meta name=\"robots\" content=\"none\"" + CompileSettings().Closer + ">");
  p.PrintLine("<div>\x03\x03<p>a" + CompileSettings().LineBreak + "b</p>\x03\x05</div>");
  p.BeginQueue();
  p.PrintLine("<xsl:template name=\"t\">\x03\x03<xsl:value-of select=\"a$semi-column.\"/>\x03\x05</xsl:template>");
  p.EndQueue();
}

class CompileDriverTest : public test::ProjectTest {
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
    shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
  }

  void TearDown() override {
    SetElementWalk({});
    SetDepItemHooks({}, {});
    SetBuildRunning(false);
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }

  TVPage* Open(TEPage* page) {
    auto* v = dynamic_cast<TVPage*>(page);
    if (v) v->LoadFromFile(v->GetFileName(), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    return v;
  }
  TVPage* Detail() { return Open(shop->SubPages().Find("catalog")->SubPages().Find("detail")); }

  // The outcome exception; none for a normal return.
  std::optional<EQXSysException> Compile(TEPage* page, const std::string& file, int mode) {
    try {
      XSLCompiler().CompilePage(page, file.empty() ? file : user.Studio(ToQString("out/" + file)), "", mode);
    } catch (const EQXSysException& e) {
      return e;
    }
    return std::nullopt;
  }
  std::optional<std::string> Output(const std::string& file) const {
    QFile f(user.Native(ToQString("out/" + file)));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
  }
  static std::string Golden(const std::string& name) {
    QFile f(ToQString(test::DataPath(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
  }

  TProject* project = nullptr;
  TProjectSite* shop = nullptr;
};

TEST_F(CompileDriverTest, AStylesheetFillsTheXslSkeleton) {
  TVPage* detail = Detail();
  detail->SetSubValueByPath("doctype.public", "-//W3C//DTD HTML 4.01 Transitional//EN");
  detail->SetSubValueByPath("doctype.system", "http://www.w3.org/TR/html4/loose.dtd");
  SetElementWalk(PrintingWalk);
  EXPECT_EQ(Compile(detail, "detail.xsl", cmXslStylesheet), std::nullopt) << Logged();
  EXPECT_EQ(Output("detail.xsl"), Golden("detail.xsl"));

  TVarPool& pool = VarPool();
  EXPECT_EQ(pool.GetVariable("PAGE_NAME"), "/catalog/detail");
  EXPECT_EQ(pool.GetVariable("PAGE_PATH"), "/catalog/");
  EXPECT_EQ(pool.GetVariable("VARIANT_NAME"), "");
  EXPECT_EQ(pool.GetVariable("THEME_DIR"), "cpn");
  EXPECT_EQ(XSLPrinter().OutputStem(), "\\catalog\\detail");
  EXPECT_EQ(XSLPrinter().PageInformation(), "{/root/pageinfo}");
  EXPECT_FALSE(CompileSettings().CompileInProgress);
  EXPECT_EQ(CurrentElementNode(), nullptr);
  // The preview's spacer image is written once.
  EXPECT_TRUE(QFile::exists(user.Native("preview/s_.gif")));
}

TEST_F(CompileDriverTest, ALanguageVariantFillsTheHtmlSkeleton) {
  TVPage* home = Open(shop->SubPages().Find("home"));
  TVPage* de = Open(home->Alternates().FindPage("de"));
  ASSERT_NE(de, nullptr);
  de->SetSubValueByPath("doctype.public", "-//W3C//DTD XHTML 1.0 Strict//EN");
  de->SetSubValueByPath("doctype.system", "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd");
  SetElementWalk(PrintingWalk);
  EXPECT_EQ(Compile(de, "de.html", cmHtmlDocument), std::nullopt) << Logged();
  EXPECT_EQ(Output("de.html"), Golden("de.html"));

  EXPECT_EQ(VarPool().GetVariable("PAGE_NAME"), "/home");
  EXPECT_EQ(VarPool().GetVariable("VARIANT_NAME"), "de");
  EXPECT_EQ(XSLPrinter().OutputStem(), "\\home\\_.de");
  EXPECT_EQ(XSLPrinter().PageInformation(), "name:/home;variant:de;lang:de;charset:UTF-8;GS:.;DS:,");
  EXPECT_EQ(XSLPrinter().OutputMethod(), "xml");
}

// Each case sets page properties, compiles for the context only and reads the prepared state.
TEST_F(CompileDriverTest, PageSettingsPrepareTheCompile) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> properties;
    int mode;
    std::function<std::string()> read;
    std::string expected;
  };
  const TCompileSettings& cs = CompileSettings();
  TXSLPrinter& p = XSLPrinter();
  const TomLanguageLocales defaultLocale(GetUserLCID());
  const Case cases[] = {
      {{{"roottag", "/data"}}, 0, [&] { return p.RootPath(); }, "/data/"},
      {{{"roottag", "data/"}}, 0, [&] { return p.RootPath(); }, "/data/"},
      {{{"roottag", ""}}, 0, [&] { return p.RootPath(); }, "/root/"},
      {{{"useqx", ""}}, 0, [&] { return cs.ClientObjectPrefix; }, "VIzo."},
      {{{"useqx", "FALSE"}}, 0, [&] { return std::string(cs.UseClientFramework ? "on" : "off"); }, "off"},
      {{{"theme", "blue"}}, 0, [&] { return VarPool().GetVariable("THEME_DIR"); }, "thm\\blue"},
      {{{"language", "en"}, {"charset", "x-mine"}},
       0,
       [&] { return p.Language() + " " + p.Encoding(); },
       defaultLocale.Iso639Name + " " + CharsetNameForLCID(GetUserLCID())},
      {{{"language", "1036"}, {"charset", ""}},
       0,
       [&] { return p.LanguageTag() + " " + p.Encoding(); },
       "fr iso-8859-1"},
      // An id nobody knows keeps the locale of the compile before.
      {{{"language", "99999"}}, 0, [&] { return p.Language(); }, "fr"},
      {{{"language", "ml"}, {"charset", "utf-8"}}, 0, [&] { return p.Language() + " " + p.Encoding(); }, "ml utf-8"},
      {{{"doctype.system", "s.dtd"}}, 1, [&] { return p.DocTypeText(); }, "<!DOCTYPE html SYSTEM \"s.dtd\">"},
      {{{"doctype.public", "-//W3C//DTD HTML 4.01//EN"}, {"doctype.system", "s.dtd"}},
       1,
       [&] { return p.DocTypeText() + cs.AltAttr + cs.Closer; },
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"s.dtd\"> alt=\"\""},
      {{{"doctype.public", "p"}, {"doctype.system", "s"}},
       0,
       [&] { return p.DocTypeText(); },
       " doctype-public=\"p\"  doctype-system=\"s\" "},
      {{{"doctype.public", "-//W3C//DTD XHTML 1.1//EN"}},
       1,
       [&] { return std::to_string(cs.DocTypeLevel) + p.OutputMethod() + cs.LineBreak; },
       "5xml<br/>"},
      {{{"doctype.public", ""}, {"xsl-document-layout", "<xsl:stylesheet>\r\n<xsl:output method=\"xml\"/>"}},
       0,
       [&] { return p.OutputMethod() + " " + p.StylesheetHead(); },
       "xml <xsl:stylesheet xmlns:qz=\"urn:vessar-quillon:qz\">"},
      {{{"events.onleave", " go({x}) "}}, 0, [&] { return p.OnLeaveCode(); }, "go({{x}})"},
      {{{"events.onleave", "go({x})"}}, 1, [&] { return p.OnLeaveCode(); }, "go({x})"},
      {{{"nocache", "TRUE"}}, 0, [&] { return std::string(p.NoCache() ? "no-cache" : "cache"); }, "no-cache"},
  };
  TVPage* detail = Detail();
  CompileSettings().ContextOnlyCompile = true;
  for (const Case& c : cases) {
    for (const auto& [path, value] : c.properties) detail->SetSubValueByPath(path, value);
    EXPECT_EQ(Compile(detail, "", c.mode), std::nullopt) << Logged();
    EXPECT_EQ(c.read(), c.expected) << c.properties.front().first << "=" << c.properties.front().second;
  }
}

TEST_F(CompileDriverTest, TheSpacerImageFollowsPreviewAndBuild) {
  struct Case {
    bool building;
    std::string prefix;
    int mode;
    std::string expected;
  };
  const std::string preview = PathToFileUrl(PathStripBackslash(GetPreviewFolder()));
  const Case cases[] = {
      {false, "", 0, "<img%s src=\"" + preview + "/s_.gif\"/>"},
      {false, "", 1, "<img%s src=\"" + preview + "/s_.gif\">"},
      {true, "http://cdn", 0, "<img%s src=\"http://cdn/s_.gif\"/>"},
      {true, "", 1, "<img%s src=\"../s_.gif\">"},
      {true, "", 0, "<img%s src=\"s_.gif\"/>"},
  };
  TVPage* detail = Detail();
  CompileSettings().ContextOnlyCompile = true;
  for (const Case& c : cases) {
    SetBuildRunning(c.building);
    detail->SetSubValueByPath("srcprefix", c.prefix);
    EXPECT_EQ(Compile(detail, "", c.mode), std::nullopt) << Logged();
    EXPECT_EQ(XSLCompiler().SpacerImageTag(), c.expected) << c.building << c.prefix << c.mode;
  }
}

TEST_F(CompileDriverTest, ConfigurationPagesWriteNoPageFile) {
  TEPage* settings = Open(shop->SubPages().Find("settings"));
  EXPECT_EQ(Compile(settings, "settings.xsl", cmXslStylesheet), std::nullopt) << Logged();
  EXPECT_TRUE(XSLPrinter().ConfigPage());
  EXPECT_EQ(Output("settings.xsl"), std::nullopt);

  // The data-source page is one by its file, without "confpage".
  TEPage* dataSource = shop->GetDataSourcePage();
  ASSERT_TRUE(EndsWithText(dataSource->GetFileName(), ".qxdp"));
  dataSource->LoadFromFile(dataSource->GetFileName(), "");
  EXPECT_EQ(Compile(dataSource, "ds.xsl", cmXslStylesheet), std::nullopt) << Logged();
  EXPECT_TRUE(XSLPrinter().ConfigPage());
  EXPECT_EQ(Output("ds.xsl"), std::nullopt);
}

TEST_F(CompileDriverTest, TheOutcomeFollowsTheHighestLoggedLevel) {
  struct Case {
    int level;
    bool building;
    std::string message;  // empty: a normal return
  };
  const Case cases[] = {
      {1, false, ""},
      {2, false, "Warning(s) issued during compiling \"catalog/detail\""},
      {3, false, "Error(s) occurred during compiling \"catalog/detail\""},
      {4, false, "Error(s) occurred during compiling \"catalog/detail\""},
      {2, true, "Error in compiling \"catalog/detail\""},
  };
  TVPage* detail = Detail();
  // A build writes its pages and their configuration into the web application.
  SetCurrentProject(project);
  const std::string webApp = PathOrganizer().GetWebAppDir();
  ASSERT_TRUE(PathCreateFolderTree(webApp));
  for (const Case& c : cases) {
    SetBuildRunning(c.building);
    SetElementWalk([&](TXSLCompiler&, TElmNode*, int, const std::string&) {
      XSLPrinter().PrintLine("<p/>");
      GetEventHandler()->AddEvent("Shop/catalog/detail: problem", c.level);
    });
    const std::string file = c.building ? webApp + "detail.xsl" : user.Studio("out/detail.xsl");
    QFile::remove(ToQString(ToNativePath(file)));
    std::optional<EQXSysException> outcome;
    try {
      XSLCompiler().CompilePage(detail, file, "", cmXslStylesheet);
    } catch (const EQXSysException& e) {
      outcome = e;
    }
    // The page is written whatever the outcome.
    QFile written(ToQString(ToNativePath(file)));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.level;
    EXPECT_NE(written.readAll().toStdString().find("<p/>"), std::string::npos);
    if (c.message.empty()) {
      EXPECT_EQ(outcome, std::nullopt) << c.level;
      continue;
    }
    ASSERT_NE(outcome, std::nullopt) << c.level;
    EXPECT_EQ(outcome->Message(), c.message);
    EXPECT_EQ(outcome->Level(), c.level);
    EXPECT_EQ(outcome->Lines(), std::vector<std::string>{"Shop/catalog/detail: problem"});
  }
}

TEST_F(CompileDriverTest, AFailingWalkStillWritesWhatItPrinted) {
  TVPage* detail = Detail();
  // A user error ends the compile; the outcome reports it.
  SetElementWalk([](TXSLCompiler&, TElmNode*, int, const std::string&) {
    XSLPrinter().PrintLine("<p>before</p>");
    RaiseOMError<EOMUserError>("Stop here");
  });
  const std::optional<EQXSysException> outcome = Compile(detail, "detail.xsl", cmXslStylesheet);
  ASSERT_NE(outcome, std::nullopt);
  EXPECT_EQ(outcome->Message(), "Error(s) occurred during compiling \"catalog/detail\"");
  EXPECT_EQ(outcome->Lines(), std::vector<std::string>{"Stop here"});
  ASSERT_NE(Output("detail.xsl"), std::nullopt);
  EXPECT_NE(Output("detail.xsl")->find("<body >\r\n<p>before</p>\r\n"), std::string::npos);
  EXPECT_FALSE(CompileSettings().CompileInProgress);
  EXPECT_EQ(CurrentElementNode(), nullptr);

  // An error nobody logged passes on as it is.
  SetElementWalk([](TXSLCompiler&, TElmNode*, int, const std::string&) { throw std::runtime_error("broken"); });
  EXPECT_THROW(Compile(detail, "detail.xsl", cmXslStylesheet), std::runtime_error);
  EXPECT_FALSE(CompileSettings().CompileInProgress);
}

class FakeDepItem : public TDepItemBase {
public:
  TDepItemBase* AddDependency(int type, const std::string& name) override {
    added.push_back(std::to_string(type) + " " + name);
    return this;
  }
  void SetValue(const std::string&) override {}
  void RecordBuilt() override { ++built; }
  std::vector<std::string> added;
  int built = 0;
};

TEST_F(CompileDriverTest, ABuildWritesThePageConfigurationBesideThePage) {
  SetCurrentProject(project);
  const std::string webApp = PathOrganizer().GetWebAppDir();
  ASSERT_FALSE(webApp.empty());
  FakeDepItem item;
  SetDepItemHooks([&]() -> TDepItemBase* { return &item; }, {});
  SetBuildRunning(true);
  SetElementWalk([](TXSLCompiler&, TElmNode*, int, const std::string&) { XSLPrinter().AddConfigBlock("<page/>"); });
  const auto read = [](const std::string& file) -> std::optional<std::string> {
    QFile f(ToQString(ToNativePath(file)));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
  };

  TVPage* detail = Detail();
  ASSERT_TRUE(PathCreateFolderTree(webApp + "catalog"));
  EXPECT_NO_THROW(XSLCompiler().CompilePage(detail, webApp + "catalog\\detail.xsl", "", cmXslStylesheet)) << Logged();
  EXPECT_NE(read(webApp + "catalog\\detail.xsl"), std::nullopt);
  EXPECT_EQ(read(webApp + "WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <language>en</language>\r\n  "
            "<encoding>UTF-8</encoding>\r\n\r\n<page/>\r\n\r\n</root>");
  EXPECT_EQ(item.added, std::vector<std::string>{"230 WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml"});
  EXPECT_EQ(item.built, 1);

  // A configuration page is its configuration, and nothing else is written.
  TEPage* settings = Open(shop->SubPages().Find("settings"));
  EXPECT_NO_THROW(XSLCompiler().CompilePage(settings, webApp + "WEB-INF\\settings.xml", "", cmXslStylesheet));
  EXPECT_EQ(read(webApp + "WEB-INF\\settings.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n\r\n<page/>\r\n\r\n</root>");

  // Nothing is written outside the web application.
  const std::string outside = user.Studio("elsewhere/settings.xml");
  const std::optional<EQXSysException> outcome = Compile(settings, "../elsewhere/settings.xml", cmXslStylesheet);
  ASSERT_NE(outcome, std::nullopt);
  EXPECT_EQ(outcome->Level(), 3);
  EXPECT_EQ(read(outside), std::nullopt);
}

TEST_F(CompileDriverTest, AContextOnlyCallWritesNothingAndStillReports) {
  TVPage* detail = Detail();
  detail->SetSubValueByPath("xsl-document-layout", "<html>${body-code}</html>");
  SetElementWalk(PrintingWalk);
  CompileSettings().ContextOnlyCompile = true;
  const std::optional<EQXSysException> outcome = Compile(detail, "detail.xsl", cmXslStylesheet);
  ASSERT_NE(outcome, std::nullopt);
  EXPECT_EQ(outcome->Message(), "Error(s) occurred during compiling \"catalog/detail\"");
  EXPECT_EQ(outcome->Lines(), std::vector<std::string>{"XSL Document Template is invalid."});
  EXPECT_EQ(Output("detail.xsl"), std::nullopt);
  // The prepared state stays for the caller's expansion.
  EXPECT_EQ(XSLPrinter().PageName(), "/catalog/detail");
  EXPECT_EQ(VarPool().GetVariable("PAGE_NAME"), "/catalog/detail");
}

// The exported properties of the page are expanded last, in tree order,
// whether the walk's resource check met their elements or not; the types the
// collection settles are the same either way.
TEST_F(CompileDriverTest, ExportedPropertiesAreExpandedWhateverTheResourceCheckMet) {
  TVPage* detail = Detail();
  TElementList& elements = detail->Children();
  ASSERT_GE(elements.Count(), 3);
  std::vector<TBaseElement*> owners{detail};
  for (int i = 0; i < 3; ++i) owners.push_back(elements.GetElement(i));
  // One exported property on every other owner, one typed by its instance on each.
  for (size_t i = 0; i < owners.size(); ++i) {
    const std::string n = std::to_string(i);
    TProperty* loose = owners[i]->SubProperties().AddProperty("loose" + n, 0);
    loose->SetAttr("type", "integer");
    if (i % 2) continue;
    TProperty* exported = owners[i]->SubProperties().AddProperty("exp" + n, 0);
    exported->SetValue("%set(EXPORTED" + n + ",'" + n + "')");
    exported->SetAttr("export", "true");
  }
  const auto compile = [&](const std::vector<TBaseElement*>& checked) {
    SetElementWalk([&checked](TXSLCompiler&, TElmNode*, int, const std::string&) {
      for (TBaseElement* element : checked) CheckElementResources(element);
    });
    for (size_t i = 0; i < owners.size(); ++i)
      owners[i]->SubProperties().Find("loose" + std::to_string(i))->SetValueType(0);
    EXPECT_EQ(Compile(detail, "detail.xsl", cmXslStylesheet), std::nullopt) << Logged();
    std::vector<std::string> seen;
    for (size_t i = 0; i < owners.size(); ++i) {
      const std::string n = std::to_string(i);
      seen.push_back(VarPool().GetVariable("EXPORTED" + n) + "/" +
                     std::to_string(owners[i]->SubProperties().Find("loose" + n)->GetValueType()));
    }
    return seen;
  };
  const std::string integer = std::to_string(PropertyTypeFromName("integer"));
  const std::vector<std::string> expected{"0/" + integer, "/" + integer, "2/" + integer, "/" + integer};
  EXPECT_EQ(compile({}), expected);
  EXPECT_EQ(compile(owners), expected);
  EXPECT_EQ(compile({owners[1], owners[2]}), expected);
}

}  // namespace
}  // namespace qx
