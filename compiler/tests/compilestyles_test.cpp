// What a page compile sets up for the style buffers and the data paths: the
// style stacks start every page at their base, the printer's class usage
// starts compact, and a multi-language stylesheet asks for its resource texts.
#include <gtest/gtest.h>

#include <QDir>

#include "compiler/compilesettings.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "foundation/xmltext.h"
#include "model/compilerservices.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

class CompileStylesTest : public test::ProjectTest {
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
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    TProjectSite* shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    home = dynamic_cast<TVPage*>(shop->SubPages().Find("home"));
    ASSERT_NE(home, nullptr);
    home->LoadFromFile(home->GetFileName(), "");
  }
  void TearDown() override {
    SetElementWalk({});
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    StyleStacks().ClearAll();
    ProjectTest::TearDown();
  }

  TProject* project = nullptr;
  TVPage* home = nullptr;
};

TEST_F(CompileStylesTest, EveryPageStartsFromTheBaseLevel) {
  // What an earlier page left open.
  StyleStacks().PushAll(tkTable);
  StyleStacks().PushValue(0, "arial");
  XSLPrinter().SetClassUsageMode(0);
  home->SetSubValueByPath("language", "ml");
  int levels = -1;
  std::string family = "?";
  std::vector<std::string> requirements;
  SetElementWalk([&](TXSLCompiler&, TElmNode*, int, const std::string&) {
    levels = StyleStacks().Stack(0).LevelCount();
    family = StyleStacks().Stack(0).CurrentValue();
    requirements = XSLPrinter().DataRequirements();
    EXPECT_EQ(XSLPrinter().ClassUsageMode(), 2);
    EXPECT_TRUE(XSLPrinter().CompactClasses());
  });
  XSLCompiler().CompilePage(home, user.Studio("out.xsl"), "", cmXslStylesheet);
  EXPECT_EQ(levels, 0);
  EXPECT_EQ(family, "");
  EXPECT_EQ(requirements, (std::vector<std::string>{"r.REQUEST_ENCODING", "r.GROUPING_SEPARATOR", "r.DECIMAL_SEPARATOR",
                                                    "var.LANG"}));
}

}  // namespace
}  // namespace qx
