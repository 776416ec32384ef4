// Whole build runs of the sample project into a temporary build folder: the
// first run compiles every page and copies the site's files, a second run
// compiles nothing, a touched page is compiled again with the pages based on
// it, a removed page's outputs are undeployed, and a build folder whose
// dependency file another run holds is refused.
#include "deploy/buildrun.h"
#include "foundation/exceptions.h"

#include "deploy/compileloop.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/elementwalk.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/formemitters.h"
#include "compiler/emit/links.h"
#include "compiler/emit/pageemitters.h"
#include "compiler/xslcompiler.h"
#include "deploy/buildlist.h"
#include "deploy/buildrunprogress.h"
#include "deploy/buildsubsystem.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "deploy/tests/buildreset.h"
#include "deploy/webappinit.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/testutil.h"
#include "foundation/xmltext.h"
#include "model/buildservices.h"
#include "model/compilerservices.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

class SampleBuildTest : public test::ProjectTest {
protected:
  static void SetUpTestSuite() {
    ProjectTest::SetUpTestSuite();
    InstallObjectModelServices();
  }

  void SetUp() override {
    ProjectTest::SetUp();
    InstallPageCompiler();
    InstallElementWalk();
    InstallElementEmitters();
    InstallLinkServices();
    InstallBuildEngine();
    const QString source = QDir::cleanPath(ToQString(test::DataPath("../../../samples/shop")));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    CompileSettings().PreviewFolder = user.Studio("preview");
    project = NewProject();
    project->LoadFromFile(user.Studio("work/shop") + "\\shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
    config->SetSubValue("build-dir", user.Studio("builds"));
    PathOrganizer().SetProject(&project->PathView());
    shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    // The runtime template stands in as the stylesheet the pages include and the scripts they load.
    BuildRunHooks().InitializeWebApplication = [] {
      const std::string web = PathOrganizer().GetWebAppDir();
      PathCreateFolderTree(web + "quillon\\xsl\\");
      PathCreateFolderTree(web + "quillon\\face\\_resources\\en\\");
      SaveTextAsUtf8File("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>",
                         web + "quillon\\xsl\\QXTemplates.xsl", true);
      for (const char* script : {"quillon\\face\\Common.js", "quillon\\face\\_resources\\en\\Common.js"})
        SaveTextAsUtf8File("", web + script, false);
      return true;
    };
  }

  void TearDown() override {
    test::ResetBuildState();
    ProjectTest::TearDown();
  }

  // One build through the entry, reported to a fresh dialog object.
  bool Build(bool full = false) {
    progress = std::make_unique<TBuildProgress>();
    SetBatchProgress(progress.get());
    const bool ok = BuildDeployment(config, full);
    SetBatchProgress(nullptr);
    return ok;
  }
  std::vector<std::string> RowsOfKind(const std::string& code) const {
    std::vector<std::string> out;
    for (const TBuildRow* row : progress->AllRows())
      if (row->KindCode == code) out.push_back(row->Text);
    return out;
  }
  std::string AllRowText() const {
    std::string out;
    for (const TBuildRow* row : progress->AllRows()) out += row->KindCode + " " + row->Text + "\n";
    return out + "caption: " + progress->Caption() + "\n";
  }
  // Pages as the log shows them: the native paths of their files without extension.
  static std::vector<std::string> Shown(std::vector<std::string> pages) {
    for (std::string& page : pages) page = ToDisplayPath(page);
    return pages;
  }
  // The pages compiled in the last run, by file without extension.
  std::vector<std::string> Compiled() const {
    std::vector<std::string> out;
    for (const std::string& text : RowsOfKind("7")) out.push_back(TextBefore(text, "   ..."));
    return out;
  }
  // Every file of the web application, relative, one a line.
  std::string Listing() const {
    std::string out;
    const QString root = ToQString(ToNativePath(PathOrganizer().GetWebAppDir()));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out += QDir(root).relativeFilePath(it.next()).toStdString() + "\n";
    return out;
  }
  std::string Web(const std::string& rel) const { return PathOrganizer().GetWebAppDir() + rel; }
  bool WebFile(const std::string& rel) const { return QFileInfo(ToQString(ToNativePath(Web(rel)))).isFile(); }
  std::string ReadWeb(const std::string& rel) const {
    QFile f(ToQString(ToNativePath(Web(rel))));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

  TProject* project = nullptr;
  TDepConfig* config = nullptr;
  TProjectSite* shop = nullptr;
  std::unique_ptr<TBuildProgress> progress;
};

TEST_F(SampleBuildTest, TheFirstBuildCompilesEveryPageAndCopiesTheSite) {
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  EXPECT_EQ(progress->BuildTypeText(), "[ Web Application Init + Full Build ]");
  const std::string web = PathOrganizer().GetWebAppDir();
  EXPECT_EQ(web, user.Studio("builds") + "\\webapps\\shop\\");
  EXPECT_EQ(RowsOfKind("0").front(),
            "Building shop-shop :: shop --> " + user.Native("builds").toStdString() + "/webapps/shop/");
  EXPECT_EQ(Compiled(), Shown({":\\Shop\\Shop", ":\\Shop\\home", ":\\Shop\\home\\_.de", ":\\Shop\\catalog",
                               ":\\Shop\\catalog\\detail", ":\\Shop\\contact", ":\\Shop\\settings"}))
      << AllRowText();
  EXPECT_EQ(Compiled()[1], ToNativePath(PathOrganizer().ProjectDir()) + "Shop/home");
  // Static pages become documents, dynamic ones stylesheets with their configuration.
  for (const char* file :
       {"home.html", "home\\_.de.html", "catalog.html", "catalog\\detail.xsl", "contact.html",
        "WEB-INF\\QX-INF\\config\\commondefs.xml", "catalog.xml", "WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml",
        "img\\logo.png", "css\\shop.css", "robots.txt", "home.css", "s_.gif", "@.dep", "@.pbl"})
    EXPECT_TRUE(WebFile(file)) << file << "\n" << Listing();
  // The build list holds every output and copy, none obsolete.
  TBuildList list(blkProject, web);
  ASSERT_NE(list.Find("home.html"), nullptr);
  EXPECT_FALSE(list.Find("home.html")->Obsolete);
  EXPECT_TRUE(list.Find("home.html")->Changed);
  ASSERT_NE(list.Find("img\\logo.png"), nullptr);
  ASSERT_NE(list.Find("WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml"), nullptr);
  // The log of the run is in the project folder.
  QFile log(ToQString(ToNativePath(PathOrganizer().ProjectDir() + "latestBuild.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const std::string text = log.readAll().toStdString();
  // Every run after the first of the process starts with an empty separator row.
  const std::string first = BuildRun().RunCount > 1 ? "-1:02:\r\n00:00:Building" : "00:00:Building";
  EXPECT_EQ(text.substr(0, first.size()), first);
  // A log read by people: native paths only.
  EXPECT_NE(text.find("\r\n-1:07:" + ToNativePath(PathOrganizer().ProjectDir()) + "Shop/home\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Z:\\"), std::string::npos) << text;
  EXPECT_EQ(text.find(":\\Shop"), std::string::npos) << text;
  EXPECT_EQ(RowsOfKind("0").back(), "Build finished successfully") << AllRowText();
  for (const TBuildRow* row : progress->AllRows())
    if (row->Image == 2) {
      EXPECT_EQ(row->Outcome, boSucceeded) << row->Text;
    }
}

// The pages without a preview file share one placeholder; every run writes it
// afresh, whatever another command left in it.
TEST_F(SampleBuildTest, EachRunWritesThePreviewPlaceholderAfresh) {
  const QString placeholder = ToQString(ToNativePath(PathOrganizer().ProjectDir() + "~.xml"));
  const auto read = [&placeholder] {
    QFile f(placeholder);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
  };
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet type=\"text/xsl\"?>\r\n<root/>";
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(read(), expected);
  {
    QFile f(placeholder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<other/>");
  }
  ASSERT_TRUE(Build(true)) << AllRowText();
  EXPECT_EQ(read(), expected);
}

TEST_F(SampleBuildTest, ASecondBuildCompilesNothingAndATouchedPageRebuildsWithItsDependants) {
  ASSERT_TRUE(Build()) << AllRowText();
  const std::string dep = ReadWeb("@.dep");
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(progress->BuildTypeText(), "[ Build ]");
  EXPECT_EQ(Compiled(), std::vector<std::string>{}) << AllRowText();
  EXPECT_NE(AllRowText().find("Compiling Pages. 0 of total 7 page(s) will be compiled"), std::string::npos)
      << AllRowText();
  // Nothing compiled: the tree is the same but for its saving time.
  EXPECT_EQ(ReadWeb("@.dep").substr(ReadWeb("@.dep").find('\n')), dep.substr(dep.find('\n')));

  const std::string home = ResolveNotationPath(":\\Shop\\home.qxpa", false);
  ASSERT_TRUE(SetFileDate(home, static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(40)))));
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(Compiled(), Shown({":\\Shop\\home", ":\\Shop\\home\\_.de"})) << AllRowText();
  // The reason shown is the newest input.
  EXPECT_NE(RowsOfKind("7").back().find("'" + ToDisplayPath(":\\Shop\\home.qxpa") + "'"), std::string::npos)
      << AllRowText();
}

TEST_F(SampleBuildTest, ARemovedPageIsUndeployed) {
  ASSERT_TRUE(Build()) << AllRowText();
  ASSERT_TRUE(WebFile("catalog\\detail.xsl"));
  TEPage* catalog = shop->SubPages().Find("catalog");
  ASSERT_NE(catalog, nullptr);
  TEPage* detail = catalog->SubPages().Find("detail");
  ASSERT_NE(detail, nullptr);
  catalog->SubPages().Delete(0);
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_FALSE(WebFile("catalog\\detail.xsl"));
  EXPECT_FALSE(WebFile("WEB-INF\\QX-INF\\config\\pages\\catalog\\detail.xml"));
  EXPECT_TRUE(WebFile("catalog.html"));
  const std::vector<std::string> notices = RowsOfKind("-3");
  EXPECT_NE(std::find(notices.begin(), notices.end(), "File \"catalog/detail.xsl\" undeployed."), notices.end())
      << AllRowText();
  TBuildList list(blkProject, PathOrganizer().GetWebAppDir());
  EXPECT_EQ(list.Find("catalog\\detail.xsl"), nullptr);
  EXPECT_NE(list.Find("catalog.html"), nullptr);
}

TEST_F(SampleBuildTest, ALockedDependencyFileRefusesTheBuild) {
  ASSERT_TRUE(Build()) << AllRowText();
  TBuildList list(blkMemory);
  TDepTree other(PathOrganizer().GetWebAppDir(), &list);
  ASSERT_TRUE(other.Load());
  EXPECT_FALSE(Build());
  EXPECT_EQ(RowsOfKind("-1"),
            std::vector<std::string>{
                "Dependency file in use. Probably another user is currently building or publishing the project"});
  EXPECT_EQ(RowsOfKind("0").back(), "Build finished with Error(s)");
  EXPECT_FALSE(BuildRunning());
  other.Unlock();
  EXPECT_TRUE(Build()) << AllRowText();
}

TEST_F(SampleBuildTest, ADependencyFileThatCannotBeWrittenIsReported) {
  ASSERT_TRUE(Build()) << AllRowText();
  // Late in the run, after the pages, a folder takes the file's place.
  const QString file = ToQString(ToNativePath(Web("@.dep")));
  auto saved = BuildRunHooks().EndPageCache;
  BuildRunHooks().EndPageCache = [&] {
    if (saved) saved();
    QFile::remove(file);
    QDir().mkpath(file + "/inside");
  };
  test::Recorder().Calls.clear();
  Build();
  BuildRunHooks().EndPageCache = saved;
  const auto& calls = test::Recorder().Calls;
  EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                         [](const RecordingUIServices::Call& c) {
                           return c.caption == "Information" &&
                                  c.message == "Error occurred when saving dependencies (@.dep)";
                         }),
            calls.end());
  EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(SampleBuildTest, AFullBuildCompilesEverythingAgain) {
  ASSERT_TRUE(Build()) << AllRowText();
  ASSERT_TRUE(Build(true)) << AllRowText();
  EXPECT_EQ(Compiled().size(), 7u) << AllRowText();
  // Reasons are shown only in incremental builds.
  EXPECT_EQ(RowsOfKind("7").front(), ToDisplayPath(":\\Shop\\Shop"));
  EXPECT_GE(ReloadWaitSeconds(), 2);
}

TEST_F(SampleBuildTest, ABuildThatDidNotRunAnswersFalse) {
  struct {
    const char* why;
    bool busy;
    bool prepared;
  } cases[] = {{"busy", true, true}, {"no server configuration", false, false}};
  for (const auto& c : cases) {
    auto saved = BuildRunHooks().PrepareServerConfiguration;
    BuildRunHooks().PrepareServerConfiguration = [&c](TDepConfig*, bool) { return c.prepared; };
    if (c.busy) BeginBusy();
    EXPECT_FALSE(Build()) << c.why;
    if (c.busy) EndBusy();
    BuildRunHooks().PrepareServerConfiguration = saved;
    EXPECT_TRUE(Compiled().empty()) << c.why;
    EXPECT_EQ(ReloadWaitSeconds(), 0) << c.why;
  }
  EXPECT_TRUE(Build()) << AllRowText();
}

// The sample built the way the programs build it: the library folder as
// committed and the hooks the programs install, no stand-ins.
class ShippedLibraryBuildTest : public SampleBuildTest {
protected:
  void SetUp() override {
    SampleBuildTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(QX_SOURCE_ROOT "/library")));
    // A web application is made only where a Tomcat is set up; Debian's when it is there.
    QString tomcat = "/usr/share/tomcat10";
    if (!QFileInfo(tomcat).isDir()) {
      tomcat = user.Native("tomcat");
      QDir().mkpath(tomcat);
    }
    ASSERT_TRUE(WriteIniString("Paths", "Tomcat", FromNativePath(tomcat.toStdString())));
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProject(&project->PathView());
    SetBuildRunHooks({});
    InstallBuildSubsystem();
  }

  // Text elements with links, put into the home page's content panel.
  void AddLinks(const std::vector<std::string>& links) {
    const QString file = ToQString(ToNativePath(ResolveNotationPath(":\\Shop\\home.qxpa", false)));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::string text = f.readAll().toStdString();
    f.close();
    std::string elements;
    int left = 20, id = 10000090;
    for (const std::string& link : links) {
      elements += "\t\t\t\t<text name=\"Link" + std::to_string(id) + "\" id=\"" + std::to_string(id) +
                  "\">\r\n\t\t\t\t\t<rect>\r\n\t\t\t\t\t\t<left>" + std::to_string(left) +
                  "</left>\r\n\t\t\t\t\t\t<top>250</top>\r\n\t\t\t\t\t\t<width>70</width>\r\n"
                  "\t\t\t\t\t\t<height>20</height>\r\n\t\t\t\t\t</rect>\r\n\t\t\t\t\t<value>x</value>\r\n"
                  "\t\t\t\t\t<href>\r\n\t\t\t\t\t\t<value>" +
                  link + "</value>\r\n\t\t\t\t\t</href>\r\n\t\t\t\t</text>\r\n";
      left += 80;
      ++id;
    }
    const std::string marker = "\t\t\t\t<form name=\"Search\"";
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, elements);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  // The definitions of the broken links the elements made, sorted.
  std::vector<std::string> BrokenLinkDefinitions() const { return BrokenLinkRows(true); }
  // The references of the built pages that lead nowhere, as "page: reference", sorted.
  std::vector<std::string> BrokenPageReferences() const { return BrokenLinkRows(false); }
  std::vector<std::string> BrokenLinkRows(bool ofElements) const {
    std::vector<std::string> out;
    const std::string lead = "Broken link in '";
    for (const TBuildRow* row : progress->AllRows()) {
      if (row->Text.rfind(lead, 0) != 0) continue;
      const size_t at = row->Text.find("' with definition '");
      if (at == std::string::npos) continue;
      const std::string referrer = row->Text.substr(lead.size(), at - lead.size());
      const std::string definition = row->Text.substr(at + 19, row->Text.size() - at - 20);
      // An element is named by its page and its path, "home:/Content/Link".
      if ((referrer.find(":/") != std::string::npos) == ofElements)
        out.push_back(ofElements ? definition : referrer + ": " + definition);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ShippedLibraryBuildTest, EveryPageOfTheSampleBuildsWithTheShippedRuntimeTemplate) {
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  EXPECT_EQ(Compiled(), Shown({":\\Shop\\Shop", ":\\Shop\\home", ":\\Shop\\home\\_.de", ":\\Shop\\catalog",
                               ":\\Shop\\catalog\\detail", ":\\Shop\\contact", ":\\Shop\\settings"}))
      << AllRowText();
  for (const char* file :
       {"quillon\\xsl\\QXTemplates.xsl", "quillon\\face\\Common.js", "WEB-INF\\web.xml", "home.html", "home\\_.de.html",
        "catalog.html", "catalog\\detail.xsl", "contact.html", "img\\logo.png", "css\\shop.css"})
    EXPECT_TRUE(WebFile(file)) << file << "\n" << Listing();
  // The catalogue is made from its data: a row per item, its stock condition decided.
  const std::string catalog = ReadWeb("catalog.html");
  for (const char* text : {"Canvas shoes", "Leather bag", "Straw hat", "In stock", "Sold out", "Our catalogue"})
    EXPECT_NE(catalog.find(text), std::string::npos) << text << "\n" << catalog;
  EXPECT_EQ(BrokenLinkDefinitions(), std::vector<std::string>{}) << AllRowText();
  EXPECT_EQ(BrokenPageReferences(), std::vector<std::string>{}) << AllRowText();
}

TEST_F(ShippedLibraryBuildTest, LinksThatLeadNowhereAreWarnedOf) {
  // Pages by name, files by their path in the site, bookmarks after "#".
  AddLinks({"contact", "nowhere", "img\\logo.png", "img\\missing.png", "catalog#nosuchmark"});
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(BuildRun().ErrorCount, 0) << AllRowText();
  // Once for the page and once for its German alternate, which shows the same links.
  EXPECT_EQ(BrokenLinkDefinitions(),
            (std::vector<std::string>{"catalog#nosuchmark", "catalog#nosuchmark", "img\\missing.png",
                                      "img\\missing.png", "nowhere", "nowhere"}))
      << AllRowText();
  // The pages' own references, followed from where each page is served; the
  // German page one folder down. The anchor's page is there.
  EXPECT_EQ(BrokenPageReferences(),
            (std::vector<std::string>{
                "home.html: display.doms?pg=nowhere&_rand=", "home.html: img/missing.png",
                "home/_.de.html: ../display.doms?pg=nowhere&_rand=", "home/_.de.html: ../img/missing.png"}))
      << AllRowText();
  EXPECT_GE(BuildRun().WarningCount, 10);
  // A run with warnings ends without a check mark.
  for (const TBuildRow* row : progress->AllRows())
    if (row->Image == 2) {
      EXPECT_EQ(row->Outcome, boWarnings) << row->Text;
    }
}

// Every way a run can end as failed says why: an error row that names the
// cause (and the rows after it the reasons), the dialog's caption, the saved
// log, and the summary marked as failed.
struct FailureCase {
  const char* name;
  // Text of the error row that names the cause, "@" standing for the web
  // application folder (native); Reason, when given, is in an error row after it.
  std::string headline;
  std::string reason;
  friend std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }
};

class BuildFailureTest : public SampleBuildTest, public testing::WithParamInterface<FailureCase> {
protected:
  std::string WebNative(const std::string& rel = "") const {
    return ToDisplayPath(PathOrganizer().GetWebAppDir()) + rel;
  }
  void MakeFolder(const std::string& rel) { ASSERT_TRUE(QDir().mkpath(ToQString(WebNative(rel)))); }
  void Write(const QString& file, const std::string& text) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  QString PageFile(const std::string& notation) const {
    return ToQString(ToNativePath(ResolveNotationPath(notation, false)));
  }
  void EditPage(const std::string& notation, const std::string& from, const std::string& to) {
    QFile f(PageFile(notation));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::string text = f.readAll().toStdString();
    f.close();
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    Write(PageFile(notation), text);
  }

  void Arrange(const std::string& name) {
    TBuildRunHooks& hooks = BuildRunHooks();
    if (name == "BuildFolderUnderAFile") {
      Write(user.Native("afile"), "not a folder");
      config->SetSubValue("build-dir", user.Studio("afile\\builds"));
      PathOrganizer().RefreshBuildPaths();
    } else if (name == "DependencyFileIsAFolder") {
      MakeFolder("@.dep/inside");
    } else if (name == "DamagedDependencyFile") {
      Write(ToQString(WebNative("@.dep")), "no commas here\r\n");
    } else if (name == "BuildListThatCannotBeDeleted") {
      MakeFolder("@.pbl/inside");
    } else if (name == "TomcatFolderMissing") {
      ASSERT_TRUE(WriteIniString("Paths", "Tomcat", user.Studio("no-tomcat")));
      PathOrganizer().ReloadSettings();
      hooks.InitializeWebApplication = [] {
        TWebAppInit run = CurrentWebAppInit();
        return InitializeWebApplication(run);
      };
    } else if (name == "TemplateCopyFails") {
      hooks.CopyRuntimeTemplate = [] {
        AddBuildProgressRow("File Copy Error : \"web.xml\" ", brError);
        return 2;
      };
    } else if (name == "PageThatDoesNotLoad") {
      Write(PageFile(":\\Shop\\home.qxpa"), "<?xml version=\"1.0\"?>\n<page><elements><panel name=");
    } else if (name == "PageThatDoesNotCompile") {
      EditPage(":\\Shop\\catalog\\detail.qxpa", "\t</elements>",
               "\t\t<html name=\"Broken\" id=\"10000032\">\n\t\t\t<value>&lt;b&gt;never closed</value>\n"
               "\t\t</html>\n\t</elements>");
    } else if (name == "GenerateAsHtmlWithoutItsXml") {
      EditPage(":\\Shop\\catalog\\detail.qxpa", "<genhtml>false</genhtml>",
               "<genhtml>true</genhtml>\n\t<previewxml>nowhere.xml</previewxml>");
    } else if (name == "FileToCopyMissing") {
      ASSERT_TRUE(QFile::remove(PageFile(":\\Shop\\robots.txt")));
    } else if (name == "SysinfoCannotBeWritten") {
      auto init = hooks.InitializeWebApplication;
      InstallBuildRunSupport();
      hooks.InitializeWebApplication = init;
      MakeFolder("WEB-INF/QX-INF/config/sysinfo.xml/inside");
    } else if (name == "UnexpectedException") {
      hooks.CopyRuntimeTemplate = []() -> int { throw std::runtime_error("the disk is on fire"); };
    } else {
      FAIL() << "no such case " << name;
    }
  }
};

TEST_P(BuildFailureTest, SaysWhy) {
  const FailureCase& c = GetParam();
  Arrange(c.name);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Build(std::string(c.name) == "BuildListThatCannotBeDeleted")) << AllRowText();
  EXPECT_GE(BuildRun().ErrorCount, 1);
  EXPECT_FALSE(BuildRunning());
  std::string headline = c.headline;
  if (const size_t at = headline.find('@'); at != std::string::npos) headline.replace(at, 1, WebNative());
  const std::vector<std::string> errors = RowsOfKind("-1");
  const auto cause = std::find_if(errors.begin(), errors.end(),
                                  [&](const std::string& row) { return row.find(headline) != std::string::npos; });
  ASSERT_NE(cause, errors.end()) << headline << "\n" << AllRowText();
  if (!c.reason.empty()) {
    EXPECT_NE(std::find_if(cause + 1, errors.end(),
                           [&](const std::string& row) {
                             return row.rfind("  > ", 0) == 0 && row.find(c.reason) != std::string::npos;
                           }),
              errors.end())
        << c.reason << "\n"
        << AllRowText();
  }
  EXPECT_NE(progress->Caption().find(" - Error! - " + *cause), std::string::npos) << progress->Caption();
  // Written before the log was saved, so the project's log holds it too.
  QFile log(ToQString(ToNativePath(PathOrganizer().ProjectDir() + "latestBuild.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_NE(log.readAll().toStdString().find("-1:-1:" + *cause + "\r\n"), std::string::npos);
  const TBuildRow* summary = progress->Rows().back().get();
  EXPECT_EQ(summary->Text, "Build finished with Error(s)");
  EXPECT_EQ(summary->Outcome, boFailed);
}

// The old output of a page is set aside for the compile to write over: a
// compile that fails leaves nothing set aside, and the next good one writes
// the page again.
TEST_F(BuildFailureTest, APageThatNoLongerCompilesLeavesNothingSetAside) {
  ASSERT_TRUE(Build(true)) << AllRowText();
  ASSERT_TRUE(WebFile("catalog\\detail.xsl")) << Listing();
  const std::string good = ReadWeb("catalog\\detail.xsl");
  ASSERT_TRUE(Build()) << AllRowText();  // nothing to compile: the output stays
  EXPECT_EQ(ReadWeb("catalog\\detail.xsl"), good);

  QFile page(PageFile(":\\Shop\\catalog\\detail.qxpa"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QByteArray original = page.readAll();
  page.close();
  EditPage(":\\Shop\\catalog\\detail.qxpa", "\t</elements>",
           "\t\t<html name=\"Broken\" id=\"10000032\">\n\t\t\t<value>&lt;b&gt;never closed</value>\n"
           "\t\t</html>\n\t</elements>");
  // Later than the stamp that the last build gave the page's output.
  const std::string detail = ResolveNotationPath(":\\Shop\\catalog\\detail.qxpa", false);
  const auto later = [&detail](int seconds) {
    return SetFileDate(detail, static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(seconds))));
  };
  ASSERT_TRUE(later(40));
  EXPECT_FALSE(Build());
  EXPECT_NE(AllRowText().find("Error in page detail"), std::string::npos) << AllRowText();
  EXPECT_EQ(Listing().find(".~"), std::string::npos) << Listing();

  Write(PageFile(":\\Shop\\catalog\\detail.qxpa"), original.toStdString());
  ASSERT_TRUE(later(80));
  ASSERT_TRUE(Build()) << AllRowText();
  EXPECT_EQ(ReadWeb("catalog\\detail.xsl"), good);
  EXPECT_EQ(Listing().find(".~"), std::string::npos) << Listing();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildFailureTest,
    testing::Values(
        FailureCase{"BuildFolderUnderAFile", "Target directory \"@\" cannot be created.", "is a file, not a folder"},
        FailureCase{"DependencyFileIsAFolder", "Cannot open file: \"@@.dep\"", " "},
        FailureCase{"DamagedDependencyFile", "Dependency file \"@@.dep\" is damaged. Delete it to build again.", ""},
        FailureCase{"BuildListThatCannotBeDeleted", "Cannot delete file: \"@@.pbl\"", " "},
        FailureCase{"TomcatFolderMissing", "Catalina directory \"", ""},
        FailureCase{"TemplateCopyFails", "Cannot copy /ROOT to new web application directory. Please Retry.", ""},
        FailureCase{"PageThatDoesNotLoad", "/work/shop/Shop/home.qxpa\".", "Unrecognized token"},
        FailureCase{"PageThatDoesNotCompile", "Error in page detail", "Premature end of data"},
        FailureCase{"GenerateAsHtmlWithoutItsXml", "Generate as Html is requested but defined XML file \"", ""},
        FailureCase{"FileToCopyMissing", "robots.txt\" not found", ""},
        FailureCase{"SysinfoCannotBeWritten", "Unable to create file \"", ""},
        FailureCase{"UnexpectedException", "System Error...", "the disk is on fire"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx

namespace qx {
namespace {

class IndexRedirectTest : public ::testing::Test {
protected:
  void TearDown() override {
    BuildRun().RandomParamsMode = 0;
    BuildRun().SubSessions = false;
    BuildRun().ServiceExtension = "doms";
  }
  std::string Written(const std::string& webPath) {
    const std::string file = user.Studio("index.htm");
    WriteIndexRedirect(file, webPath);
    QFile f(user.Native("index.htm"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }
  test::TempUser user;
};

TEST_F(IndexRedirectTest, TheStartPageSendsTheBrowserToTheDisplayServlet) {
  EXPECT_EQ(Written("index"),
            "<script type=\"text/javascript\"><!--\r\n"
            "  document.location.href = \"display.doms?pg=index&_rand=\" + (new Date()).getTime();\r\n"
            "// --></script>");
  // A sub-application's page lies one folder down; random parameters off.
  BuildRun().RandomParamsMode = 1;
  BuildRun().SubSessions = true;
  BuildRun().ServiceExtension = "qx";
  EXPECT_EQ(Written("store/index"),
            "<script type=\"text/javascript\"><!--\r\n"
            "  document.cookie = \"JSESSIONID=?\";\r\n"
            "  document.location.href = \"../display.qx?pg=store/index\";\r\n"
            "// --></script>");
}

}  // namespace
}  // namespace qx
