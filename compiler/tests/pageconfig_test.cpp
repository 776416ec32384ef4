// The data requests of a page and the page configuration a build writes for
// it: language, caching, access control, commands, data requests and the
// configuration blocks of the elements.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/datarequests.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/containers.h"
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

TEST(DataRequests, RequestsMergeByNameAndInstance) {
  struct Case {
    std::string pdr;
    std::vector<std::string> recorded;  // data paths, as the compiler records them after "pdr"
    std::string xml;
  };
  const Case cases[] = {
      {"",
       {"cust.name", "cust.name"},
       "  <dataRequest name=\"cust\">\r\n    <node name=\"name\" />\r\n  </dataRequest>"},
      // A request for the whole set keeps selectAll, whichever comes first.
      {"",
       {"cust", "cust.id"},
       "  <dataRequest name=\"cust\" selectAll=\"true\">\r\n    <node name=\"id\" />\r\n  </dataRequest>"},
      {"",
       {"cust.id", "cust"},
       "  <dataRequest name=\"cust\" selectAll=\"true\">\r\n    <node name=\"id\" />\r\n  </dataRequest>"},
      // Every part of a dotted field path is a field of the request.
      {"",
       {"a.b.c"},
       "  <dataRequest name=\"a\">\r\n    <node name=\"b\" />\r\n    <node name=\"c\" />\r\n  </dataRequest>"},
      // The compact notation: a request path alone asks for nothing yet; "^" and its text go.
      {"cust^c1.name", {}, "  <dataRequest name=\"cust\" selectAll=\"true\" />"},
      {"orders id, total tot/false;\r\n cust",
       {},
       "  <dataRequest name=\"orders\">\r\n    <node name=\"id\" encrypt=\"true\" />\r\n"
       "    <node name=\"total\" newName=\"tot\" encrypt=\"false\" />\r\n  </dataRequest>\r\n\r\n"
       "  <dataRequest name=\"cust\" selectAll=\"true\" />"},
      // The XML notation: a request asks for the whole set unless selectAll says otherwise;
      // parameters before fields, one ">" for both; counts only when not zero.
      {"<dataRequest name=\"o\" instance=\"i1\" dataSource=\"ds\" if=\"a&lt;b\" itemsPerPage=\"abc\" "
       "pagesPerBlock=\"0\"><param name=\"p1\">x</param><param name=\"p2\">y</param>"
       "<node name=\"n\" if=\"c&quot;\" newName=\"m\"/></dataRequest>",
       {"o.z"},
       "  <dataRequest name=\"o\" if=\"a&lt;b\" dataSource=\"ds\" instance=\"i1\" selectAll=\"true\">\r\n"
       "    <param name=\"p1\">x</param>\r\n    <param name=\"p2\">y</param>\r\n"
       "    <node name=\"n\" if=\"c&quot;\" newName=\"m\" />\r\n  </dataRequest>\r\n\r\n"
       "  <dataRequest name=\"o\">\r\n    <node name=\"z\" />\r\n  </dataRequest>"},
      // seq orders the output; selectAll and the counts as read.
      {"<dataRequest name=\"late\" seq=\"5\" itemsPerPage=\"010\"/><dataRequest name=\"early\" selectAll=\"false\" "
       "extraItemsBefore=\"1\" extraItemsAfter=\"2\" addItemIfEmpty=\"yes\" sourceAreas=\"s\" pagesPerBlock=\"3\"/>",
       {},
       "  <dataRequest name=\"early\" sourceAreas=\"s\" extraItemsBefore=\"1\" extraItemsAfter=\"2\" "
       "addItemIfEmpty=\"yes\" pagesPerBlock=\"3\" />\r\n\r\n"
       "  <dataRequest name=\"late\" selectAll=\"true\" itemsPerPage=\"10\" />"},
      // A broken text keeps what was read before the fault.
      {"<dataRequest name=\"a\"/><dataRequest name=\"b\"", {}, "  <dataRequest name=\"a\" selectAll=\"true\" />"},
  };
  for (const Case& c : cases) {
    TDataReqList list;
    list.Parse(c.pdr);
    for (const std::string& path : c.recorded) list.AddRequest(path, "");
    EXPECT_EQ(list.ToXml(), c.xml) << c.pdr;
  }
}

TEST(DataRequests, SourceAreasAreTheAreasOpenWhenAPathIsRecorded) {
  TStringStack areas;
  TDataReqList list(&areas);
  list.AddRequest("a.x", "");
  areas.Push("list");
  areas.Push("row");
  list.AddRequest("b.x", "");
  areas.Pop();
  areas.Push("side");
  list.AddRequest("b.y", "");
  list.AddRequest("a.y", "");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0)->SourceAreas, "list,side");
  EXPECT_EQ(list.GetItem(1)->SourceAreas, "list,row,side");
}

class PageConfigTest : public test::ProjectTest {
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
    TProjectSite* shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    detail = dynamic_cast<TVPage*>(shop->SubPages().Find("catalog")->SubPages().Find("detail"));
    ASSERT_NE(detail, nullptr);
    detail->LoadFromFile(detail->GetFileName(), "");
  }

  void TearDown() override {
    SetElementWalk({});
    SetBuildRunning(false);
    CompileSettings() = TCompileSettings();
    SetCompilerServices(nullptr);
    SetXmlTextCompileHooks({});
    SetCurrentSiteNameHook({});
    ProjectTest::TearDown();
  }

  static std::optional<std::string> Read(const std::string& file) {
    QFile f(ToQString(ToNativePath(file)));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
  }

  TProject* project = nullptr;
  TVPage* detail = nullptr;
};

TEST_F(PageConfigTest, ABuildWritesTheSettingsCommandsAndDataRequestsOfThePage) {
  SetCurrentProject(project);
  SetSubApplication("");
  const std::string webApp = PathOrganizer().GetWebAppDir();
  ASSERT_TRUE(PathCreateFolderTree(webApp + "catalog"));
  detail->SetSubValueByPath("nocache", "True");
  detail->SetSubValueByPath("checkpoint", "sec:viewer,login");
  detail->SetSubValueByPath("cmddef", "save: CLEARSVARS, id(MAN NB), mode(PVAR 'edit'); reset: clearpvars");
  detail->SetSubValueByPath("pdr", "products id, name title/false; cust^c1");
  SetElementWalk([](TXSLCompiler&, TElmNode*, int, const std::string&) {
    TXSLPrinter& p = XSLPrinter();
    p.RecordDataPaths("/products.price");
    p.AreaStack().Push("list");
    p.RecordDataPaths("concat(/cust.name, /cust)");
    p.AreaStack().Pop();
    p.AddConfigBlock("<block name=\"b1\"/>");
  });
  SetBuildRunning(true);
  EXPECT_NO_THROW(XSLCompiler().CompilePage(detail, webApp + "catalog\\detail.xsl", "", cmXslStylesheet));
  QFile golden(ToQString(test::DataPath("detail-config.xml")));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(Read(webApp + "WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml"), golden.readAll().toStdString());
  // The stylesheet of a build carries no descriptor, only the decimal formats.
  const std::optional<std::string> page = Read(webApp + "catalog\\detail.xsl");
  ASSERT_NE(page, std::nullopt);
  EXPECT_EQ(page->find("<qx:pds"), std::string::npos);
  EXPECT_NE(page->find("<xsl:decimal-format name=\"std\""), std::string::npos);
}

}  // namespace
}  // namespace qx
