// What the variable pool and the page utilities read of the page being
// compiled, checked on compiled text: POSITION inside and outside a repeat,
// file values and "imgfile" as the page's URLs, REL and LIB_PATH of a static
// HTML document, and the publish prefix of a build.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <optional>

#include "compiler/compilesettings.h"
#include "compiler/emit/support.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/sysutils.h"
#include "foundation/testing/testutil.h"
#include "foundation/xmltext.h"
#include "model/compilerservices.h"
#include "model/varpool.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// A page in a folder of the site, so that the page-relative forms climb one level.
const char* const kPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<?qxf version="1.3"?>
<page locked="false">
	<title>Services</title>
	<elements>
		<panel name="List" id="20000001">
			<rect><left>20</left><top>120</top><width>300</width><height>40</height></rect>
			<repeat><foreach>/items.item</foreach></repeat>
			<elements>
				<editbox name="Inside" id="20000002">
					<rect><left>0</left><top>0</top><width>300</width><height>20</height></rect>
					<events><onclick>pos[%vof(POSITION)|%vof(POSITION_1)]</onclick></events>
				</editbox>
			</elements>
		</panel>
		<editbox name="Outside" id="20000003">
			<rect><left>20</left><top>170</top><width>300</width><height>20</height></rect>
			<events><onclick>pos[%vof(POSITION)|%vof(POSITION_1)]</onclick></events>
		</editbox>
		<image name="Logo" id="20000004">
			<rect><left>20</left><top>200</top><width>2</width><height>2</height></rect>
			<source>..\img\dot.png</source>
			<thumbnail>true</thumbnail>
		</image>
		<editbox name="Refs" id="20000005">
			<rect><left>20</left><top>220</top><width>300</width><height>20</height></rect>
			<events><onclick>src[%vof(../Logo/source)]img[%vof(../Logo/imgfile)]</onclick></events>
		</editbox>
		<editbox name="Paths" id="20000006">
			<rect><left>20</left><top>250</top><width>300</width><height>20</height></rect>
			<events><onclick>rel[%vof(REL)]lib[%vof(LIB_PATH)]</onclick></events>
		</editbox>
	</elements>
</page>
)";

class CompileServicesTest : public test::ProjectTest {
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
    QDir().mkpath(user.Native("work/shop/Shop/img"));
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(user.Native("work/shop/Shop/img/dot.png")));
    QDir().mkpath(user.Native("work/shop/Shop/catalog"));
    QFile page(user.Native("work/shop/Shop/catalog/detail.qxpa"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write(kPage);
    page.close();
    CompileSettings().PreviewFolder = user.Studio("preview");
    // The thumbnail is smaller than the picture.
    SetThumbnailProbe([](const std::string&, int, int) -> std::optional<bool> { return true; });
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    PathOrganizer().SetProject(&project->PathView());
    TProjectSite* shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    // As the build makes the site current.
    SetCurrentSite(shop);
    detail = dynamic_cast<TVPage*>(shop->SubPages().Find("catalog")->SubPages().Find("detail"));
    ASSERT_NE(detail, nullptr);
    detail->LoadFromFile(detail->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
  }

  void TearDown() override {
    SetThumbnailProbe({});
    SetBuildRunning(false);
    SetCurrentProject(nullptr);
    SetCurrentSite(nullptr);
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }

  // The compiled text; empty with a failure when the compile reports a problem.
  // A build writes into the web application, as the build does.
  std::string Compile(int mode) {
    const std::string name = mode == cmHtmlDocument ? "detail.html" : "detail.xsl";
    std::string file = user.Studio(ToQString("out/" + name));
    if (BuildRunning()) {
      EXPECT_TRUE(PathCreateFolderTree(PathOrganizer().GetWebAppDir() + "catalog"));
      file = PathOrganizer().GetWebAppDir() + "catalog\\" + name;
    }
    try {
      XSLCompiler().CompilePage(detail, file, "", mode);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << " " << Logged();
      return {};
    }
    QFile f(ToQString(ToNativePath(file)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll().toStdString();
  }

  // The text between the first Open and the Close after it.
  static std::string Between(const std::string& text, const std::string& open, const std::string& close,
                             size_t from = 0) {
    const size_t start = text.find(open, from);
    if (start == std::string::npos) return "<" + open + " not found>";
    const size_t end = text.find(close, start + open.size());
    if (end == std::string::npos) return "<" + close + " not found>";
    return text.substr(start + open.size(), end - start - open.size());
  }

  std::string ThumbnailFile() const { return StringCrc32Hex(std::string(":\\Shop\\img\\dot.png") + "22") + ".png"; }

  TProject* project = nullptr;
  TVPage* detail = nullptr;
};

TEST_F(CompileServicesTest, PositionIsTheLoopPositionInsideARepeatOnly) {
  const std::string out = Compile(cmXslStylesheet);
  // The repeated panel is its own template, called from the loop.
  const size_t inside = out.find("<xsl:template name=\"TMPL_");
  ASSERT_NE(inside, std::string::npos) << out;
  EXPECT_EQ(Between(out, "pos[", "]", inside),
            "<xsl:value-of select=\"position()\"/>|<xsl:value-of select=\"position() - 1\"/>")
      << out;
  EXPECT_NE(out.find("pos[1|0]"), std::string::npos) << out;
  EXPECT_EQ(out.find("pos[1|0]"), out.rfind("pos[1|0]")) << out;
}

TEST_F(CompileServicesTest, FileValuesBecomeThePagesUrls) {
  struct Case {
    bool building;
    int mode;
    std::string source, thumbnail;
  };
  const std::string project = PathToFileUrl(user.Studio("work/shop")) + "/";
  const Case cases[] = {
      // A preview opens the files where they are.
      {false, cmXslStylesheet, project + "Shop/img/dot.png", project + "_images/" + ThumbnailFile()},
      // A built stylesheet runs in the web root, a static document in its folder.
      {true, cmXslStylesheet, "img/dot.png", "_images/" + ThumbnailFile()},
      {true, cmHtmlDocument, "../img/dot.png", "../_images/" + ThumbnailFile()},
  };
  for (const Case& c : cases) {
    SetBuildRunning(c.building);
    const std::string out = Compile(c.mode);
    EXPECT_EQ(Between(out, "src[", "]"), c.source) << c.building << c.mode;
    EXPECT_EQ(Between(out, "img[", "]"), c.thumbnail) << c.building << c.mode;
  }
}

TEST_F(CompileServicesTest, RelAndLibPathOfAStaticDocumentClimbToTheWebRoot) {
  struct Case {
    bool building;
    int mode;
    std::string rel, lib;
  };
  const Case cases[] = {
      {true, cmHtmlDocument, "..", "../cpn"},
      {true, cmXslStylesheet, "", "cpn"},
      {false, cmXslStylesheet, "", PathToFileUrl(PathOrganizer().GetLibraryDir() + "cpn")},
  };
  for (const Case& c : cases) {
    SetBuildRunning(c.building);
    const std::string out = Compile(c.mode);
    EXPECT_EQ(Between(out, "rel[", "]"), c.rel) << c.building << c.mode;
    EXPECT_EQ(Between(out, "lib[", "]"), c.lib) << c.building << c.mode;
  }
}

TEST_F(CompileServicesTest, ABuildWithAPublishPrefixPutsItOnceBeforeFileValues) {
  detail->SetSubValueByPath("srcprefix", "http://cdn.example");
  SetBuildRunning(true);
  const std::string out = Compile(cmXslStylesheet);
  EXPECT_EQ(Between(out, "src[", "]"), "http://cdn.example/img/dot.png") << out;
  EXPECT_EQ(Between(out, "img[", "]"), "http://cdn.example/_images/" + ThumbnailFile()) << out;
  // The library lies below the prefix too.
  EXPECT_EQ(Between(out, "lib[", "]"), "http://cdn.example/cpn") << out;
}

}  // namespace
}  // namespace qx
