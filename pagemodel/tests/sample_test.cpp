// The sample project of samples/shop: it opens into the object model with its
// sites, pages and configurations, and saving it gives the same files.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

using test::ProjectTest;

// Every file below a folder by its relative path, with its bytes.
std::map<QString, QByteArray> Files(const QString& root) {
  std::map<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) files[QDir(root).relativeFilePath(path)] = f.readAll();
  }
  return files;
}

// A page read from its file takes the file's date, which saving writes into
// the page's start tag; the rest of the file stays as it was.
std::string WithoutPageStamp(std::string text) {
  const size_t tag = text.find("<page");
  if (tag == std::string::npos) return text;
  const size_t close = text.find('>', tag);
  const size_t stamp = text.find(" modate=\"", tag);
  if (stamp == std::string::npos || stamp > close) return text;
  const size_t end = text.find('"', stamp + 9);
  const std::string value = text.substr(stamp + 9, end - stamp - 9);
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value == "0") return text;
  return text.erase(stamp, end + 1 - stamp);
}

// A designer tree as the compile and the windows read it, one line per node:
// names, values, attributes and the elements' bases.
void DumpDesigner(const TOMNode* node, int level, std::string& out) {
  const auto* p = dynamic_cast<const TProperty*>(node);
  out += std::string(level * 2, ' ') + node->ClassName() + " " + node->GetName();
  if (p) {
    out += " =[" + p->GetValue() + "] t" + std::to_string(p->GetValueType());
    for (int i = 0; i < p->Attributes().Count(); ++i)
      out += " @" + p->Attributes().GetItem(i)->GetName() + "=" + p->Attributes().GetItem(i)->GetValue();
  }
  const auto* e = dynamic_cast<const TBaseElement*>(node);
  if (e && e->GetBase()) out += " base:" + e->GetBase()->GetName() + "|" + e->GetBase()->GetFileName();
  out += "\n";
  if (p)
    for (int i = 0; i < p->SubProperties().Count(); ++i) DumpDesigner(p->SubProperties().GetItem(i), level + 1, out);
  if (e)
    for (int i = 0; i < e->Children().Count(); ++i) DumpDesigner(e->Children().GetItem(i), level + 1, out);
}

// The page's content below it, without the page's own line (name, id).
std::string DesignerContent(const TVPage* page) {
  std::string out;
  for (int i = 0; i < page->SubProperties().Count(); ++i) DumpDesigner(page->SubProperties().GetItem(i), 0, out);
  for (int i = 0; i < page->Children().Count(); ++i) DumpDesigner(page->Children().GetItem(i), 0, out);
  return out;
}

class SampleProject : public ProjectTest {
protected:
  void SetUp() override {
    ProjectTest::SetUp();
    source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    ASSERT_TRUE(QFileInfo(source + "/shop.qxpr").isFile()) << source.toStdString();
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    folder = user.Studio("work/shop") + "\\";
  }

  // Every page of the site tree, the template and the data-source page read and
  // written again, each to its own file; alternates listed by their page too.
  void LoadAndSavePages(TProjectSite* site) {
    std::vector<TEPage*> pages = {site->GetSiteTemplate(), site->GetDataSourcePage()};
    std::function<void(TEPageList&)> collect = [&](TEPageList& list) {
      for (int i = 0; i < list.Count(); ++i) {
        pages.push_back(list.GetItem(i));
        collect(list.GetItem(i)->SubPages());
      }
    };
    collect(site->SubPages());
    for (TEPage* page : pages) {
      const std::string file = ResolveNotationPath(page->GetFileName(), false);
      if (!QFileInfo(ToQString(ToNativePath(file))).isFile()) continue;
      page->LoadFromFile(page->GetFileName(), "");
      EXPECT_EQ(Errors(), std::vector<std::string>{}) << page->GetFileName();
      page->SaveToFile(file, false);
      EXPECT_EQ(Errors(), std::vector<std::string>{}) << page->GetFileName();
      for (const std::string& code : page->GetAlternates()) {
        const std::string alternateFile = WithoutExtension(page->GetFileName()) + "\\_." + code + ".qxpa";
        NodePtr<TEPage> alternate = MakeNode<TEPage>();
        alternate->SetAlternatePage(true);
        alternate->LoadFromFile(alternateFile, "");
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << alternateFile;
        alternate->SaveToFile(ResolveNotationPath(alternateFile, false), false);
        loadedAlternates.push_back(std::move(alternate));
      }
    }
  }

  static std::string WithoutExtension(const std::string& file) {
    return file.substr(0, file.size() - ExtractFileExt(file).size());
  }

  QString source;
  std::string folder;
  std::vector<NodePtr<TEPage>> loadedAlternates;
};

TEST_F(SampleProject, OpensWithItsSitesPagesAndConfigurations) {
  TProject* project = NewProject();
  project->LoadFromFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(project->GetProjectName(), "shop-shop");
  ASSERT_EQ(project->Sites().Count(), 2);
  TProjectSite* shop = project->Sites().FindByName("Shop");
  TProjectSite* admin = project->Sites().FindByName("Admin");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(shop->GetCaption(), "Web Shop");
  EXPECT_EQ(shop->SubPages().Count(), 4);
  ASSERT_NE(shop->SubPages().Find("contact"), nullptr);
  ASSERT_NE(shop->SubPages().Find("catalog"), nullptr);
  EXPECT_EQ(shop->SubPages().Find("catalog")->SubPages().Find("detail")->GetFileName(),
            ":\\Shop\\catalog\\detail.qxpa");
  EXPECT_TRUE(shop->SubPages().Find("settings")->IsConfigPage());
  EXPECT_TRUE(shop->SubPages().Find("home")->HasAlternate("de"));
  EXPECT_NE(shop->Folders().Find("img")->Items().Find("logo.png"), nullptr);
  EXPECT_TRUE(admin->Folders().Find("scripts")->IsExecutable());
  EXPECT_FALSE(admin->SubPages().Find("users")->GetGenerate());
  ASSERT_EQ(project->DepConfigs().Count(), 2);
  ASSERT_NE(project->GetActiveDepConfig(), nullptr);
  EXPECT_EQ(project->GetActiveDepConfig()->GetName(), "Local");
  EXPECT_EQ(project->DepConfigs().Find("Production")->GetCaption(), "Production \"live\" <server>");
  EXPECT_EQ(project->DepConfigs().Find("Production")->GetSubApplication(), "store");
  EXPECT_EQ(GetFolderNodePath(shop->Folders().Find("css")), folder + "Shop\\css\\");

  // A page opens with its nested elements on its base, the site template.
  TEPage* home = shop->SubPages().Find("home");
  home->LoadFromFile(home->GetFileName(), "");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  ASSERT_NE(home->GetBase(), nullptr);
  EXPECT_EQ(home->GetBase()->GetFileName(), ":\\Shop\\Shop.qxst");
  EXPECT_NE(home->GetBase()->Children().FindLive("Header"), nullptr);
  TBaseElement* content = home->Children().FindLive("Content");
  ASSERT_NE(content, nullptr);
  TBaseElement* search = content->Children().FindLive("Search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->Children().FindLive("Query")->GetSubValue("value"), "shoes < 50 EUR");
}

// The pages a site file lists cost no designer tree until their file is read;
// read, each has the content a page made outside a site file gets from the same file.
TEST_F(SampleProject, ListedPagesGetTheirDesignerContentWhenTheirFileIsRead) {
  TProject* project = NewProject();
  project->LoadFromFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TProjectSite* shop = project->Sites().FindByName("Shop");
  ASSERT_NE(shop, nullptr);
  auto* twin = NodeCast<TVPage>(shop->SubPages().AddPage("twin"));
  ASSERT_NE(twin, nullptr);
  // A page made outside a site file has its definition's properties at once.
  EXPECT_GT(twin->SubProperties().Count(), 0);
  for (const char* name : {"home", "contact", "catalog"}) {
    SCOPED_TRACE(name);
    auto* page = NodeCast<TVPage>(shop->SubPages().Find(name));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_EQ(page->SubProperties().Count(), 0);
    EXPECT_EQ(page->Children().Count(), 0);
    page->LoadFromFile(page->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    twin->LoadFromFile(page->GetFileName(), "");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_GT(page->Children().Count(), 0);
    EXPECT_EQ(DesignerContent(page), DesignerContent(twin));
    twin->ResetPage();
  }
}

TEST_F(SampleProject, SavingItGivesTheSameFiles) {
  TProject* project = NewProject();
  project->LoadFromFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  for (int i = 0; i < project->Sites().Count(); ++i) LoadAndSavePages(project->Sites().GetItem(i));
  project->SaveToFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});

  const std::map<QString, QByteArray> original = Files(source);
  const std::map<QString, QByteArray> saved = Files(user.Native("work/shop"));
  ASSERT_EQ(saved.size(), original.size());
  for (const auto& [name, bytes] : original) {
    ASSERT_TRUE(saved.count(name)) << name.toStdString();
    EXPECT_EQ(WithoutPageStamp(saved.at(name).toStdString()), bytes.toStdString()) << name.toStdString();
  }
}

// A file value refers from the page that holds it: the site template's and a
// base page's values resolve from their own folders, not from the folder of
// a page that inherits them, as the compiler reads them.
TEST_F(SampleProject, InheritedFileValuesResolveFromThePageThatHoldsThem) {
  TProject* project = NewProject();
  project->LoadFromFile(folder + "shop.qxpr");
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  TProjectSite* shop = project->Sites().FindByName("Shop");
  ASSERT_NE(shop, nullptr);
  auto* home = NodeCast<TVPage>(shop->SubPages().Find("home"));
  auto* detail = NodeCast<TVPage>(shop->SubPages().Find("catalog")->SubPages().Find("detail"));
  ASSERT_NE(home, nullptr);
  ASSERT_NE(detail, nullptr);
  home->Reload();
  detail->Reload();
  TVPage* german = home->Alternates().FindPage("de");
  ASSERT_NE(german, nullptr);
  german->Reload();
  ASSERT_EQ(Errors(), std::vector<std::string>{});

  struct Case {
    TVPage* page;
    const char* path;  // element path below the page, then the property
    const char* property;
    const char* expected;
  };
  const Case cases[] = {
      {home, "HomeStyle", "source", ":\\Shop\\home.css"},
      {home, "ShopStyle", "source", ":\\Shop\\css\\shop.css"},
      {german, "HomeStyle", "source", ":\\Shop\\home.css"},  // from the base page in the site's root
      {german, "ShopStyle", "source", ":\\Shop\\css\\shop.css"},
      {german, "Content/Logo", "source", ":\\Shop\\img\\logo.png"},
      {detail, "ShopStyle", "source", ":\\Shop\\css\\shop.css"},  // the template's, not catalog\css
      {detail, "Picture", "source", ":\\Shop\\img\\logo.png"},    // the page's own "..\img\logo.png"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->GetFileName() + " " + c.path);
    TBaseElement* element = c.page;
    for (const QString& name : QString(c.path).split('/')) {
      element = element ? element->Children().FindLive(name.toStdString()) : nullptr;
    }
    ASSERT_NE(element, nullptr);
    TElmNode node(nullptr, dmRestricted, element);
    std::string value;
    GetElementPropValue(c.property, false, &node, value);
    EXPECT_EQ(value, c.expected);
  }
}

}  // namespace
}  // namespace qx
