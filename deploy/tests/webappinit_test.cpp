// The runtime template copied into a web application folder: what is copied
// in incremental and full builds, what is kept, what is skipped, and the
// system build list.
#include "deploy/webappinit.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "deploy/buildlist.h"
#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

// Gives every test a fresh temporary folder with a small runtime template, an install folder and
// an empty Tomcat folder. Run builds the settings for them; its callbacks collect rows, errors and
// copied files in the members below, so two runs in one test add to the same lists.
class WebAppInitTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The recorder is shared between tests, so calls left by an earlier one must go before a test
    // checks their number.
    test::Recorder().Calls.clear();
    root = FromNativePath(dir.path().toStdString()) + "\\";
    Put("lib/sys/quillon/ROOT/WEB-INF/web.xml", "<web-app/>");
    Put("lib/sys/quillon/ROOT/WEB-INF/QX-INF/config/sysinfo.xml", "<root/>");
    Put("lib/sys/quillon/ROOT/WEB-INF/QX-INF/config/securitybrokers.xml", "<brokers/>");
    Put("lib/sys/quillon/ROOT/WEB-INF/.svn/entries", "svn");
    // Compacting starts at the mark: keep() stays, the mark's line goes, and x() loses its line
    // comment but keeps the blank in front of it.
    Put("lib/sys/quillon/ROOT/quillon/js/a.js", "keep();\n/* @compact */\nx(); // gone\n");
    Put("lib/sys/qxstudio/studio.txt", "studio");
    Put("inst/lib/sys/apache-derby/lib/derbyclient.jar", "jar");
    Put("inst/lib/sys/apache-derby/lib/derby.jar", "not copied");
    // InitializeWebApplication refuses to start without this folder.
    QDir().mkpath(Native("tomcat"));
  }

  QString Native(const std::string& rel) const { return dir.path() + "/" + QString::fromStdString(rel); }
  void Put(const std::string& rel, const std::string& text) {
    QDir().mkpath(QFileInfo(Native(rel)).path());
    QFile f(Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string Read(const std::string& rel) const {
    QFile f(Native(rel));
    // A text that no test file holds, so a missing file cannot be mistaken for an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  void SetAge(const std::string& rel, int secondsAgo) {
    QFile f(Native(rel));
    // ReadWrite keeps the content, where WriteOnly would truncate the file; the time can be set
    // only while the file is open.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
  }

  // FullBuild and SubApplication keep their defaults; a test sets them on the returned object. The
  // callbacks hold this fixture's address, so the object must not outlive the test.
  TWebAppInit Run() {
    TWebAppInit run;
    run.LibraryDir = root + "lib\\";
    run.InstallDir = root + "inst\\";
    run.WebAppDir = root + "web\\";
    run.ProjectDir = root + "prj\\";
    run.TomcatDir = root + "tomcat\\";
    run.AddRow = [this](const std::string& text, int kind) { rows.emplace_back(kind, text); };
    run.CountError = [this] { ++errors; };
    run.ShowCopyProgress = [this](std::int64_t, const std::string& source, const std::string&) {
      copied.push_back(source.substr(root.size()));
    };
    return run;
  }

  QTemporaryDir dir;
  std::string root;
  std::vector<std::pair<int, std::string>> rows;
  std::vector<std::string> copied;
  int errors = 0;
};

// The byte check needs the sizes from SetUp: the template's total, less the 7 bytes of
// sysinfo.xml, plus the 6 of studio.txt and the 3 of derbyclient.jar. Five files are copied but
// the list has four entries, since derbyclient.jar gets none.
TEST_F(WebAppInitTest, TheFirstBuildCopiesTheTemplateAndListsItInTheSystemBuildList) {
  Put("web/WEB-INF/QX-INF/config/pages/mine.xml", "built page config");
  TWebAppInit run = Run();
  ASSERT_TRUE(InitializeWebApplication(run));
  EXPECT_EQ(rows.front(), std::make_pair(1, std::string("Web Application Initialization started")));
  run.FullBuild = true;
  ASSERT_TRUE(CopyRuntimeTemplate(run));
  EXPECT_EQ(Read("web/WEB-INF/web.xml"), "<web-app/>");
  EXPECT_EQ(Read("web/WEB-INF/QX-INF/config/securitybrokers.xml"), "<brokers/>");
  EXPECT_EQ(Read("web/studio.txt"), "studio");
  EXPECT_EQ(Read("web/WEB-INF/lib/derbyclient.jar"), "jar");
  EXPECT_EQ(Read("web/WEB-INF/lib/derby.jar"), "<missing>");
  // Written by the run, not copied; ".svn" never.
  EXPECT_EQ(Read("web/WEB-INF/QX-INF/config/sysinfo.xml"), "<missing>");
  EXPECT_FALSE(QFile::exists(Native("web/WEB-INF/.svn")));
  // What was there stays.
  EXPECT_EQ(Read("web/WEB-INF/QX-INF/config/pages/mine.xml"), "built page config");
  // Scripts are compacted on the way.
  EXPECT_EQ(Read("web/quillon/js/a.js"), "keep();\r\nx(); \r\n");
  // The template's size drives the bar; sysinfo.xml is not copied, the
  // studio's file and the archive come from other folders.
  EXPECT_EQ(run.CopiedBytes, run.CopyTotalBytes - 7 + 6 + 3);

  TBuildList list(blkSystem, root + "web");
  EXPECT_FALSE(list.Missing());
  for (const char* name :
       {"WEB-INF\\web.xml", "WEB-INF\\QX-INF\\config\\securitybrokers.xml", "quillon\\js\\a.js", "studio.txt"})
    EXPECT_NE(list.Find(name), nullptr) << name;
  // Not below a template folder: no entry.
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(test::Recorder().Calls.empty());
}

TEST_F(WebAppInitTest, AnIncrementalBuildCopiesOnlyNewerFilesAFullBuildCopiesAll) {
  TWebAppInit first = Run();
  first.FullBuild = true;
  ASSERT_TRUE(CopyRuntimeTemplate(first));
  // The copy is edited and made older than its template file; the other
  // template files stay older than their copies.
  Put("web/WEB-INF/web.xml", "edited");
  // The copy becomes 600 seconds old and its template file 60, so this template file alone is
  // newer than its copy. Setting both times avoids a dependence on how fast the test runs.
  SetAge("web/WEB-INF/web.xml", 600);
  SetAge("lib/sys/quillon/ROOT/WEB-INF/web.xml", 60);
  copied.clear();
  TWebAppInit incremental = Run();
  ASSERT_TRUE(CopyRuntimeTemplate(incremental));
  EXPECT_EQ(copied, std::vector<std::string>{"lib\\sys\\quillon\\ROOT\\WEB-INF\\web.xml"});
  EXPECT_EQ(Read("web/WEB-INF/web.xml"), "<web-app/>");
  // Kept entries stay in the list.
  EXPECT_EQ(TBuildList(blkSystem, root + "web").Count(), 4);

  copied.clear();
  // A sub application gets none of these files, even in a full build over an existing copy.
  TWebAppInit sub = Run();
  sub.FullBuild = true;
  sub.SubApplication = true;
  ASSERT_TRUE(CopyRuntimeTemplate(sub));
  EXPECT_TRUE(copied.empty());

  TWebAppInit full = Run();
  full.FullBuild = true;
  ASSERT_TRUE(CopyRuntimeTemplate(full));
  // These are web.xml, securitybrokers.xml, a.js, studio.txt and derbyclient.jar, whatever their
  // age.
  EXPECT_EQ(copied.size(), 5u);
}

TEST_F(WebAppInitTest, TheQuillonFolderIsLeftOutWhenTheTemplateShipsItAsAnArchive) {
  // This archive alone switches the copying of the quillon folder off; the template still holds
  // a.js, which would otherwise arrive in web/quillon.
  Put("lib/sys/quillon/ROOT/WEB-INF/QX-INF/qxzips/quillon.qxzip", "zip");
  TWebAppInit run = Run();
  ASSERT_TRUE(CopyRuntimeTemplate(run));
  EXPECT_FALSE(QFile::exists(Native("web/quillon")));
  EXPECT_EQ(Read("web/WEB-INF/QX-INF/qxzips/quillon.qxzip"), "zip");
}

TEST_F(WebAppInitTest, AProjectWithItsOwnSecurityBrokersNeverGetsTheTemplates) {
  Put("prj/securitybrokers.xml", "<own/>");
  TWebAppInit run = Run();
  ASSERT_TRUE(CopyRuntimeTemplate(run));
  EXPECT_FALSE(QFile::exists(Native("web/WEB-INF/QX-INF/config/securitybrokers.xml")));
  // With the project's file gone, only the sub application flag can keep the template's file out.
  QFile::remove(Native("prj/securitybrokers.xml"));
  TWebAppInit sub = Run();
  sub.SubApplication = true;
  ASSERT_TRUE(CopyRuntimeTemplate(sub));
  EXPECT_FALSE(QFile::exists(Native("web/WEB-INF/QX-INF/config/securitybrokers.xml")));
}

TEST_F(WebAppInitTest, AMissingTomcatFolderFailsWithAnErrorRowAndAMessage) {
  TWebAppInit run = Run();
  run.TomcatDir = root + "no-tomcat\\";
  EXPECT_FALSE(InitializeWebApplication(run));
  EXPECT_EQ(errors, 1);
  const std::string text = "Catalina directory \"" + Native("no-tomcat/").toStdString() + "\" is missing";
  // Comparing the whole list also shows that the row about the start was not written, as the
  // Tomcat folder is tested first.
  EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{7, text}}));
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, text);
  EXPECT_FALSE(QFile::exists(Native("web")));
}

// A file where the web application folder or one of its parents should be.
TEST_F(WebAppInitTest, AWebApplicationFolderThatCannotBeMadeSaysWhy) {
  // The blocking file is two levels above the target. The second row names that file, while the
  // first names the whole path.
  Put("builds", "a file");
  TWebAppInit run = Run();
  run.WebAppDir = root + "builds\\webapps\\shop\\";
  EXPECT_FALSE(InitializeWebApplication(run));
  // The row with the reason belongs to the same error and is not counted.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(rows,
            (std::vector<std::pair<int, std::string>>{
                {7, "Target directory \"" + Native("builds/webapps/shop/").toStdString() + "\" cannot be created."},
                {7, "  > \"" + Native("builds").toStdString() + "\" is a file, not a folder"}}));
}

TEST_F(WebAppInitTest, AFailedCopyStopsWithErrorRowsThatSayWhyAndAMessage) {
  // A folder where the template has a file.
  QDir().mkpath(Native("web/WEB-INF/web.xml"));
  TWebAppInit run = Run();
  run.FullBuild = true;
  EXPECT_FALSE(CopyRuntimeTemplate(run));
  // Stops here when there are fewer rows, because size() - 2 would wrap around for an unsigned
  // size.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2],
            std::make_pair(7, "File Copy Error : \"" + ToNativePath(root + "lib\\sys\\quillon\\ROOT\\WEB-INF\\web.xml") + "\" "));
  EXPECT_EQ(rows.back(), std::make_pair(7, "  > \"" + Native("web/WEB-INF/web.xml").toStdString() + "\" is a folder"));
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message, "Cannot copy /ROOT to new web application directory. Please Retry.");
}

TEST_F(WebAppInitTest, AnAbortStopsTheCopyWithoutAMessage) {
  TWebAppInit run = Run();
  run.BuildAborted = [] { return true; };
  EXPECT_FALSE(CopyRuntimeTemplate(run));
  // The abort takes effect only after the first file was reported, so one name is in the list.
  EXPECT_EQ(copied.size(), 1u);
  EXPECT_TRUE(test::Recorder().Calls.empty());
}

TEST_F(WebAppInitTest, TheShippedTemplateInitialisesAWebApplication) {
  TWebAppInit run = Run();
  run.LibraryDir = FromNativePath(QX_SOURCE_ROOT) + "\\library\\";
  run.FullBuild = true;
  ASSERT_TRUE(InitializeWebApplication(run));
  ASSERT_TRUE(CopyRuntimeTemplate(run));
  EXPECT_TRUE(QFile::exists(Native("web/WEB-INF/web.xml")));
  EXPECT_TRUE(QFile::exists(Native("web/WEB-INF/QX-INF/config/securitybrokers.xml")));
  EXPECT_FALSE(QFile::exists(Native("web/WEB-INF/QX-INF/config/sysinfo.xml")));
  const std::string script = Read("web/quillon/js/quillon.js");
  // The blank after the slashes keeps addresses inside strings, where text follows at once, from
  // counting as a comment.
  EXPECT_EQ(script.find("// "), std::string::npos) << script;
  EXPECT_NE(script.find("/* Copyright "), std::string::npos) << script;
}

TEST(WebAppFolderSize, CountsFilesAndSubFoldersNotBeginningWithADot) {
  QTemporaryDir dir;
  auto put = [&](const QString& rel, int size) {
    QDir().mkpath(QFileInfo(dir.path() + "/" + rel).path());
    QFile f(dir.path() + "/" + rel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
  };
  put("a", 3);
  put("sub/b", 5);
  put(".hidden/c", 7);
  const std::string root = FromNativePath(dir.path().toStdString());
  // The sum is 3 for a and 5 for sub/b; the 7 bytes below .hidden do not count. Without sub
  // folders only a is left.
  EXPECT_EQ(FolderSize(root, true), 8);
  EXPECT_EQ(FolderSize(root, false), 3);
}

}  // namespace
}  // namespace qx
