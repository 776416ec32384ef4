// What builds write, pinned down so that work on build speed cannot change a
// byte: the sample project and a generated project are built with the library
// folder as committed and the hooks the programs install, and their compiled
// outputs are compared with golden files. The generated project also shows
// that an incremental build compiles what changed and nothing else.
//
// Set QX_UPDATE_GOLDEN=1 to write the golden files afresh from a build.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/buildsubsystem.h"
#include "deploy/filedates.h"
#include "deploy/tests/buildreset.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/testing/generatedproject.h"
#include "foundation/testing/testutil.h"
#include "model/buildservices.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

class BuildOutputTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void TearDown() override {
    test::ResetBuildState();
    ProjectTest::TearDown();
  }

  // Opens the project file (studio notation) and points the build at a fresh
  // build folder, with the shipped library and the programs' build hooks.
  void Open(const std::string& projectFile) {
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(QX_SOURCE_ROOT "/library")));
    QString tomcat = "/usr/share/tomcat10";
    if (!QFileInfo(tomcat).isDir()) {
      tomcat = user.Native("tomcat");
      QDir().mkpath(tomcat);
    }
    ASSERT_TRUE(WriteIniString("Paths", "Tomcat", FromNativePath(tomcat.toStdString())));
    SetPathOrganizer(nullptr);
    InstallBuildSubsystem();
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(projectFile);
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
    config->SetSubValue("build-dir", user.Studio("builds"));
    PathOrganizer().SetProject(&project->PathView());
  }

  // The generated project of that many pages, in the folder "gen".
  void Generate(int pages) { test::GenerateProject(user.Native("gen"), pages); }
  // A copy of samples/shop, opened.
  void OpenSampleCopy() {
    const QString source = QDir::cleanPath(QX_SOURCE_ROOT "/samples/shop");
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    Open(user.Studio("work/shop") + "\\shop.qxpr");
  }

  bool Build(bool full = false) {
    progress = std::make_unique<TBuildProgress>();
    SetBatchProgress(progress.get());
    const bool ok = BuildDeployment(config, full);
    SetBatchProgress(nullptr);
    return ok;
  }
  std::string AllRowText() const {
    std::string out;
    for (const TBuildRow* row : progress->AllRows()) out += row->KindCode + " " + row->Text + "\n";
    return out;
  }
  // The pages compiled in the last run, by file without extension, sorted.
  std::vector<std::string> Compiled() const {
    std::vector<std::string> out;
    for (const TBuildRow* row : progress->AllRows())
      if (row->KindCode == "7") out.push_back(TextBefore(row->Text, "   ..."));
    std::sort(out.begin(), out.end());
    return out;
  }

  QString WebRoot() const { return ToQString(ToNativePath(PathOrganizer().GetWebAppDir())); }

  // The files a page compile writes, by path relative to the web application:
  // the page documents and their configuration. Copied site files, the runtime
  // template and the build's own records (dates, lists) are left out.
  std::map<std::string, std::string> CompiledOutputs(const std::set<std::string>& onlyPages = {}) const {
    std::map<std::string, std::string> out;
    const QString root = WebRoot();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const std::string rel = QDir(root).relativeFilePath(file).toStdString();
      if (rel.rfind("quillon/", 0) == 0 || rel.rfind("WEB-INF/lib/", 0) == 0 || rel.rfind("WEB-INF/classes/", 0) == 0)
        continue;
      const std::string ext = QFileInfo(file).suffix().toStdString();
      if (ext != "html" && ext != "xsl" && ext != "xml" && ext != "htm") continue;
      if (!onlyPages.empty()) {
        const std::string base = QFileInfo(file).completeBaseName().toStdString();
        if (rel.find("/pages/") != std::string::npos || rel.find('/') == std::string::npos)
          if (!onlyPages.count(base)) continue;
      }
      QFile f(file);
      if (!f.open(QIODevice::ReadOnly)) continue;
      out[rel] = f.readAll().toStdString();
    }
    return out;
  }

  // Compares with the golden folder, or writes it when asked to.
  void ExpectGolden(const std::map<std::string, std::string>& outputs, const std::string& golden) {
    const QString dir = ToQString(test::DataPath("golden/" + golden));
    if (qEnvironmentVariableIntValue("QX_UPDATE_GOLDEN") == 1) {
      QDir(dir).removeRecursively();
      for (const auto& [rel, text] : outputs) {
        const QString file = dir + "/" + ToQString(rel);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
      }
      return;
    }
    std::set<std::string> goldenFiles;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) goldenFiles.insert(QDir(dir).relativeFilePath(it.next()).toStdString());
    std::set<std::string> written;
    for (const auto& entry : outputs) written.insert(entry.first);
    EXPECT_EQ(written, goldenFiles);
    for (const auto& [rel, text] : outputs) {
      QFile f(dir + "/" + ToQString(rel));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const std::string expected = f.readAll().toStdString();
      EXPECT_TRUE(text == expected) << rel << " differs from its golden file; first difference at byte "
                                    << std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first -
                                           text.begin();
    }
  }

  // Dates the file (studio notation) some seconds on, as an edit would.
  static void Touch(const std::string& file, int seconds = 40) {
    ASSERT_TRUE(
        SetFileDate(file, static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(seconds)))));
  }

  TProject* project = nullptr;
  TDepConfig* config = nullptr;
  std::unique_ptr<TBuildProgress> progress;
};

TEST_F(BuildOutputTest, TheSampleCompilesToItsGoldenFiles) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy());
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  ExpectGolden(CompiledOutputs(), "shop");
}

// The check follows every href and src of the built pages from where each is
// served: the sample has no broken reference, and an image that names a file
// the build does not hold is reported with its page, in every build.
TEST_F(BuildOutputTest, TheBrokenLinkCheckFollowsEveryReferenceOfTheBuiltPages) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy());
  const auto brokenRows = [&] {
    std::vector<std::string> out;
    for (const TBuildRow* row : progress->AllRows())
      if (row->Text.rfind("Broken link", 0) == 0) out.push_back(row->KindCode + " " + row->Text);
    return out;
  };
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(brokenRows(), std::vector<std::string>{}) << AllRowText();

  // A web path is written as it is: nothing checks it before the pages are built.
  const std::string image =
      "\t\t<image name=\"Missing\" id=\"10000099\">\r\n\t\t\t<rect>\r\n\t\t\t\t<left>600</left>\r\n"
      "\t\t\t\t<top>400</top>\r\n\t\t\t\t<width>10</width>\r\n\t\t\t\t<height>10</height>\r\n"
      "\t\t\t</rect>\r\n\t\t\t<source>img/none.png</source>\r\n\t\t</image>\r\n";
  for (const char* page : {"contact.qxpa", "catalog/detail.qxpa"}) {
    const QString file = user.Native("work/shop/Shop/") + page;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::string text = f.readAll().toStdString();
    f.close();
    const size_t end = text.rfind("\t</elements>");
    ASSERT_NE(end, std::string::npos) << page;
    text.insert(end, image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.close();
    // Dated back, so that the next build finds the page as it left it.
    Touch(FromNativePath(file.toStdString()), -40);
  }
  const std::vector<std::string> expected = {
      "-2 Broken link in 'catalog/detail.xsl' with definition 'catalog/img/none.png'",
      "-2 Broken link in 'contact.html' with definition 'img/none.png'"};
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(brokenRows(), expected) << AllRowText();
  EXPECT_EQ(BuildRun().WarningCount, 2);
  // The next build compiles nothing and still reports them.
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{}) << AllRowText();
  EXPECT_EQ(brokenRows(), expected) << AllRowText();
}

// A page taken out of the site is undeployed: the pages that stay and link to
// it are not compiled again, and their links to it are reported.
TEST_F(BuildOutputTest, LinksToAnUndeployedPageAreReportedInThePagesThatStay) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy());
  ASSERT_TRUE(Build()) << AllRowText();
  TProjectSite* site = project->Sites().FindByName("Shop");
  ASSERT_NE(site, nullptr);
  TEPage* contact = site->SubPages().Find("contact");
  ASSERT_NE(contact, nullptr);
  site->SubPages().Delete(site->SubPages().IndexOf(contact));
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{}) << AllRowText();
  std::vector<std::string> pageRows;
  for (const TBuildRow* row : progress->AllRows())
    if (row->Text.rfind("Broken link in '", 0) == 0 && row->Text.find(":/") == std::string::npos)
      pageRows.push_back(row->Text);
  std::sort(pageRows.begin(), pageRows.end());
  EXPECT_EQ(pageRows, (std::vector<std::string>{
                          "Broken link in 'catalog.html' with definition 'display.doms?pg=/contact&_rand='",
                          "Broken link in 'catalog/detail.xsl' with definition 'display.doms?pg=/contact&_rand='",
                          "Broken link in 'home.html' with definition 'display.doms?pg=/contact&_rand='",
                          "Broken link in 'home/_.de.html' with definition '../display.doms?pg=/contact&_rand='"}))
      << AllRowText();
}

// A project written by the benchmarks' generator, as the benchmarks build it.
class GeneratedBuildTest : public BuildOutputTest {
protected:
  static constexpr int kPages = 200;

  void SetUp() override {
    BuildOutputTest::SetUp();
    Generate(kPages);
    if (HasFatalFailure()) return;
    Open(user.Studio("gen") + "\\gen.qxpr");
  }

  static std::string Page(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%04d", i);
    return name;
  }
  // Every page; with the site's page defaults (compiled into the common
  // definitions) when asked.
  static std::vector<std::string> AllPages(bool withDefaults) {
    std::vector<std::string> out;
    if (withDefaults) out.push_back(ToDisplayPath(":\\Gen\\Gen"));
    for (int i = 1; i <= kPages; ++i) out.push_back(ToDisplayPath(":\\Gen\\" + Page(i)));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(GeneratedBuildTest, CompilesToItsGoldenFilesAndRebuildsOnlyWhatChanged) {
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  EXPECT_EQ(Compiled(), AllPages(true));
  // The pages differ only in their numbers; a few of them stand for all.
  ExpectGolden(CompiledOutputs({"Gen", "p0001", "p0002", "p0199", "p0200"}), "gen200");

  // Nothing changed: nothing is compiled, whatever second of the minute the
  // outputs of the first build were written in.
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{}) << AllRowText();

  // A page that no other page is based on: only that page.
  Touch(ResolveNotationPath(":\\Gen\\p0100.qxpa", false));
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{ToDisplayPath(":\\Gen\\p0100")}) << AllRowText();

  // The site template: every page based on it, and not the page defaults.
  Touch(ResolveNotationPath(":\\Gen\\Gen.qxst", false), 80);
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), AllPages(false)) << AllRowText();
}

// The site's list is long: the pages that are gone are found by name in it
// without a search per page, and the ones still there are not taken for gone.
TEST_F(GeneratedBuildTest, PagesTakenOutOfALongListAreUndeployedAndNothingElseIsCompiled) {
  ASSERT_TRUE(Build()) << AllRowText();
  TProjectSite* site = project->Sites().FindByName("Gen");
  ASSERT_NE(site, nullptr);
  ASSERT_GE(site->SubPages().Count(), kPages);
  const QString root = WebRoot();
  const std::vector<std::string> gone = {Page(1), Page(100), Page(kPages)};
  for (const std::string& name : gone) {
    ASSERT_TRUE(QFileInfo::exists(root + "/" + ToQString(name) + ".html")) << name;
    TEPage* page = site->SubPages().Find(name);
    ASSERT_NE(page, nullptr) << name;
    site->SubPages().Delete(site->SubPages().IndexOf(page));
  }
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{}) << AllRowText();
  for (const std::string& name : gone) EXPECT_FALSE(QFileInfo::exists(root + "/" + ToQString(name) + ".html")) << name;
  for (const std::string& name : {Page(2), Page(99), Page(101), Page(kPages - 1)})
    EXPECT_TRUE(QFileInfo::exists(root + "/" + ToQString(name) + ".html")) << name;
  TBuildList list(blkProject, PathOrganizer().GetWebAppDir());
  EXPECT_EQ(list.Find(Page(100) + ".html"), nullptr);
  EXPECT_NE(list.Find(Page(101) + ".html"), nullptr);

  // A page of the name comes back: it is compiled, and only it.
  ASSERT_NE(site->SubPages().AddPage(Page(100)), nullptr);
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), std::vector<std::string>{ToDisplayPath(":\\Gen\\" + Page(100))}) << AllRowText();
}

// A page of the generated project that overrides an element of the site
// template, as the page file stores it.
struct OverrideCase {
  const char* what;
  // Written into the page's element list before its own content; "" for none.
  const char* elements;
  // A text only the override gives the compiled page.
  const char* shows;
  // The template's elements that the page hands over when it is unloaded.
  std::set<std::string> handedOver;
};
void PrintTo(const OverrideCase& c, std::ostream* os) {
  *os << c.what;
}

// The build's page cache moves the template's designer elements from the
// page it unloads to the page it loads next. A full build loads each page
// after another was unloaded; a build of two touched pages loads them into
// an empty cache, making every element anew: the pages compile the same.
class TemplateHandOverTest : public BuildOutputTest, public ::testing::WithParamInterface<OverrideCase> {
protected:
  // Enough pages for the cache (9) to unload one before the overriding page
  // loads, and the overriding one before a later page loads.
  static constexpr int kPages = 24;

  void SetUp() override {
    BuildOutputTest::SetUp();
    Generate(kPages);
    if (HasFatalFailure()) return;
    if (*GetParam().elements) {
      test::InsertIntoPageElements(user.Native("gen/Gen/p0012.qxpa"), GetParam().elements);
      if (HasFatalFailure()) return;
    }
    Open(user.Studio("gen") + "\\gen.qxpr");
  }
  TVPage* Page(const char* name) {
    TProjectSite* site = project->Sites().FindByName("Gen");
    return site ? dynamic_cast<TVPage*>(site->SubPages().Find(name)) : nullptr;
  }
};

TEST_P(TemplateHandOverTest, HandsOverWhatThePageLeftAsTheTemplateHasItAndCompilesTheSame) {
  // p0012 loads after p0003 was unloaded, p0021 after p0012.
  const std::set<std::string> pages = {"p0012", "p0021"};
  ASSERT_TRUE(Build(true)) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  const std::map<std::string, std::string> handedOver = CompiledOutputs(pages);
  ASSERT_FALSE(handedOver.empty());
  if (*GetParam().shows) {
    std::string all;
    for (const auto& [rel, text] : handedOver)
      if (rel.find("p0012") != std::string::npos) all += text;
    EXPECT_NE(all.find(GetParam().shows), std::string::npos);
  }

  for (const std::string& page : pages) Touch(ResolveNotationPath(":\\Gen\\" + page + ".qxpa", false));
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled().size(), 2u) << AllRowText();
  EXPECT_TRUE(CompiledOutputs(pages) == handedOver);

  // The elements handed over are the page's own objects, linked as they
  // were, and hold on to nothing of it.
  TVPage* page = Page("p0012");
  TVPage* next = Page("p0013");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(next, nullptr);
  page->Reload();
  std::map<std::string, std::pair<TVElement*, TBaseElement*>> shown;
  for (int i = 0; i < page->Children().Count(); ++i)
    if (auto* element = NodeCast<TVElement>(page->Children().GetElement(i)))
      shown[element->GetName()] = {element, element->GetInherited() ? element->GetInherited() : element->GetSource()};
  page->ResetPageFor(next);
  ASSERT_FALSE(page->IsLoaded());
  std::set<std::string> taken;
  // By the template's elements: the page's own model is gone with the reset.
  for (const char* name : {"GenStyle", "Header", "Menu"}) {
    ASSERT_EQ(shown.count(name), 1u) << name;
    NodePtr<TVElement> element = next->TakeHandedOver(shown[name].second);
    if (!element) continue;
    taken.insert(name);
    EXPECT_EQ(element.get(), shown[name].first) << name;
    EXPECT_EQ(element->GetSource(), shown[name].second) << name;
    EXPECT_EQ(element->GetOwner(), nullptr) << name;
    EXPECT_EQ(element->GetPage(), nullptr) << name;
    EXPECT_EQ(element->GetSite(), nullptr) << name;
  }
  EXPECT_EQ(taken, GetParam().handedOver);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateHandOverTest,
    ::testing::Values(OverrideCase{"a page as the template has it", "", "", {"GenStyle", "Header", "Menu"}},
                      OverrideCase{
                          "an own element of the template element's name",
                          "\t\t<panel name=\"Header\" id=\"10000002\">\r\n\t\t\t<elements>\r\n"
                          "\t\t\t\t<text name=\"SiteName\" id=\"10000003\">\r\n\t\t\t\t\t<value>Own shop</value>\r\n"
                          "\t\t\t\t</text>\r\n\t\t\t</elements>\r\n\t\t</panel>\r\n",
                          "Own shop",
                          {"GenStyle", "Menu"}},
                      OverrideCase{"a changed property of a template element",
                                   "\t\t<panel name=\"Menu\" id=\"10000004\">\r\n\t\t\t<background>\r\n"
                                   "\t\t\t\t<color>#A1B2C3</color>\r\n\t\t\t</background>\r\n\t\t</panel>\r\n",
                                   "#a1b2c3",
                                   {"GenStyle", "Header"}}));

}  // namespace
}  // namespace qx
