/*
 * Checks where the path organizer finds its folders and which source wins when several name one.
 * Settings are read when an organizer is made and again on a reload, so tests change main.ini, the
 * environment or the disk first and then call Fresh() or ReloadSettings(). Values of the bound
 * project and its configuration are asked for at the time of the call and come before the
 * settings. Later tests cover path macros, the private variable pool and the setup applied to new
 * organizers.
 */
#include "foundation/pathorganizer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/tests/pathfakes.h"

namespace qx {
namespace {

using test::FakeConfig;
using test::FakePool;
using test::PathsTest;

// Takes a path in studio form, turns it into the native one and asks the disk. A file of that name
// gives false, as does a missing entry.
bool IsDir(const std::string& studio) {
  return QFileInfo(QString::fromStdString(ToNativePath(studio))).isDir();
}

TEST_F(PathsTest, FirstStartGivesTheDefaultFolders) {
  // The sample projects must be in the install folder before the organizer is made, because making
  // it copies them to the user's projects folder. The second file sits in dotted folders, which a
  // plain directory listing would skip.
  Touch("inst/projects/samples/demo/demo.qxpr");
  Touch("inst/projects/samples/.derby/.webapp/db.txt");
  TPathOrganizer& po = Fresh();
  EXPECT_EQ(po.InstallDir(), Inst());
  // Folders that are written to, for projects and builds, lie in the user's home, while the
  // library and the tools default to the install folder.
  EXPECT_EQ(po.DefaultProjectsDir(), Home() + ".QXSTUDIO.Projects.V6\\");
  EXPECT_EQ(po.GetProjectsDir(), po.DefaultProjectsDir());
  EXPECT_TRUE(IsDir(po.DefaultProjectsDir() + "samples\\demo"));
  EXPECT_EQ(po.DefaultLibraryDir(), Inst() + "lib\\");
  EXPECT_EQ(po.GetLibraryDir(), Inst() + "lib\\");
  EXPECT_EQ(po.DefaultTomcatDir(), Inst() + "tomcat\\");
  EXPECT_EQ(po.DefaultJdkDir(), Inst() + "j2sdk\\");
  EXPECT_EQ(po.DefaultBuildRoot(), Home() + ".QXSTUDIO.Build.V6\\");
  EXPECT_EQ(po.GetHelpFile(), Inst() + "help\\qxstudio.htm");
  // The system folders hang below the library folder, not below the install folder itself, so they
  // move along when the library is changed.
  EXPECT_EQ(po.GetSysRootDir(), Inst() + "lib\\sys\\quillon\\ROOT\\");
  EXPECT_EQ(po.GetSysStudioDir(), Inst() + "lib\\sys\\qxstudio\\");
  EXPECT_EQ(po.GetCatalinaBaseDir(), Inst() + "lib\\sys\\catalina-base\\");
  EXPECT_FALSE(po.GetComputerName().empty());

  // A later start puts back only what is missing.
  QDir(user.Native("home/.QXSTUDIO.Projects.V6/samples/.derby")).removeRecursively();
  // Making an organizer is what restores the samples; the reference it returns is not needed here.
  Fresh();
  EXPECT_TRUE(QFileInfo::exists(user.Native("home/.QXSTUDIO.Projects.V6/samples/.derby/.webapp/db.txt")));
  QDir(user.Native("home/.QXSTUDIO.Projects.V6/samples")).removeRecursively();
  Fresh();
  EXPECT_TRUE(QFileInfo::exists(user.Native("home/.QXSTUDIO.Projects.V6/samples/demo/demo.qxpr")));
}

TEST_F(PathsTest, RunFromTheBuildTreeTheLibraryIsTheRepositorysOwn) {
  // Without this variable the organizer does not look into the test's install folder and falls
  // back to the source tree. TearDown puts the old value back.
  qunsetenv("QX_INSTALL_DIR");
  TPathOrganizer& po = Fresh();
  EXPECT_EQ(po.DefaultLibraryDir(), FromNativePath(QX_SOURCE_ROOT) + "\\library\\");
}

TEST_F(PathsTest, ToolFoldersAreFoundInTheInstallFolder) {
  // Several folders could pass for each tool. The expected picks show that the versioned
  // "apache-tomcat-10" comes before "Tomcat" and "_tomcat-old", and "jdk-17" before ".jdk" and
  // "jre".
  for (const char* d : {"Tomcat", "_tomcat-old", ".jdk", "apache-tomcat-10", "jdk-17", "jre"})
    QDir().mkpath(user.Native("inst/") + d);
  TPathOrganizer& po = Fresh();
  EXPECT_EQ(po.DefaultTomcatDir(), Inst() + "apache-tomcat-10\\");
  EXPECT_EQ(po.DefaultJdkDir(), Inst() + "jdk-17\\");
  // The name is the last part of the folder, without the closing backslash.
  EXPECT_EQ(po.GetTomcatDirName(), "apache-tomcat-10");
  EXPECT_EQ(po.GetJdkDirName(), "jdk-17");
}

// Where the install folder has no Tomcat or Java SDK folder, the
// distribution's are taken, in a fixed order; the install folder's own come first.
TEST_F(PathsTest, WithoutToolFoldersBesideTheProgramTheDistributionsAreTaken) {
  // One layout of the disk with the two folders expected from it. Paths are relative to the test's
  // own folder, so nothing installed on the machine can decide a case.
  struct Case {
    const char* name;
    std::vector<const char*> files;  // made under the test's folder; "*" at the end: executable
    std::vector<const char*> links;  // "link=target", both under the test's folder
    const char *tomcat, *jdk;        // expected, under the test's folder
  };
  // A Tomcat home counts if it has bin/bootstrap.jar, a Java home if bin/java is executable.
  // OpenJDK folders are ranked by number, not as text: 17 beats 11, 9 and 1.8.0, while 21 is
  // passed over because it has no java, and the higher 25 because its folder is not named as an
  // OpenJDK one.
  const Case cases[] = {
      {"nothing anywhere: the install folder's default names", {}, {}, "inst/tomcat", "inst/j2sdk"},
      {"the install folder's own come first",
       {"inst/apache-tomcat-10/x", "inst/jdk-17/x", "dist/catalina-home/bin/bootstrap.jar", "dist/java-home/bin/java*"},
       {},
       "inst/apache-tomcat-10",
       "inst/jdk-17"},
      {"CATALINA_HOME and JAVA_HOME before Debian's",
       {"dist/catalina-home/bin/bootstrap.jar", "dist/tomcat10/bin/bootstrap.jar", "dist/java-home/bin/java*",
        "dist/jvm/default-java/bin/java*", "dist/jvm/java-17-openjdk-amd64/bin/java*"},
       {},
       "dist/catalina-home",
       "dist/java-home"},
      {"homes without their programs are passed over",
       {"dist/catalina-home/bin/catalina.sh", "dist/tomcat10/bin/bootstrap.jar", "dist/java-home/bin/java",
        "dist/jvm/default-java/bin/java*", "dist/jvm/java-17-openjdk-amd64/bin/java*"},
       {},
       "dist/tomcat10",
       "dist/jvm/default-java"},
      {"the newest OpenJDK that has java",
       {"dist/jvm/java-11-openjdk-amd64/bin/java*", "dist/jvm/java-1.8.0-openjdk-amd64/bin/java*",
        "dist/jvm/java-17-openjdk-arm64/bin/java*", "dist/jvm/java-21-openjdk-amd64/lib/x",
        "dist/jvm/java-9-openjdk/bin/java*", "dist/jvm/temurin-25-jdk-amd64/bin/java*"},
       {},
       "inst/tomcat",
       "dist/jvm/java-17-openjdk-arm64"},
      {"of one version the folder before its link",
       {"dist/jvm/java-17-openjdk-amd64/bin/java*"},
       {"dist/jvm/java-1.17.0-openjdk-amd64=dist/jvm/java-17-openjdk-amd64"},
       "inst/tomcat",
       "dist/jvm/java-17-openjdk-amd64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both places are emptied for each case; folders left by the one before could otherwise win
    // the search.
    QDir(user.Native("inst")).removeRecursively();
    QDir(user.Native("dist")).removeRecursively();
    QDir().mkpath(user.Native("inst"));
    // The entry is copied into a QString on purpose, since the marker at its end is cut off before
    // the file is made.
    for (QString rel : c.files) {
      const bool executable = rel.endsWith('*');
      if (executable) rel.chop(1);
      Touch(rel);
      if (executable)
        QFile::setPermissions(user.Native(rel), QFile::permissions(user.Native(rel)) | QFileDevice::ExeOwner);
    }
    // The text before the "=" is the link and the text after it the target, and QFile::link takes
    // the target first. Links come after the files because the folder they are put in is made
    // along with those.
    for (const QString link : c.links)
      ASSERT_TRUE(QFile::link(user.Native(link.section('=', 1)), user.Native(link.section('=', 0, 0))));
    // A new organizer is needed for each case, so that the search runs against the folders just
    // laid out.
    TPathOrganizer& po = Fresh();
    EXPECT_EQ(po.DefaultTomcatDir(), user.Studio(c.tomcat) + "\\");
    EXPECT_EQ(po.DefaultJdkDir(), user.Studio(c.jdk) + "\\");
    // With no setting and no project bound, the folder in use is the default one.
    EXPECT_EQ(po.GetTomcatDir(), po.DefaultTomcatDir());
    EXPECT_EQ(po.GetJdkDir(), po.DefaultJdkDir());
  }
}

TEST_F(PathsTest, SettingsAndProjectValuesComeBeforeTheDistributionsFolders) {
  Touch("dist/tomcat10/bin/bootstrap.jar");
  Touch("dist/java-home/bin/java");
  // The execute permission is what makes this folder count as a Java home; without it the search
  // would pass it over.
  QFile::setPermissions(user.Native("dist/java-home/bin/java"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  TPathOrganizer& po = Fresh();
  EXPECT_EQ(po.GetTomcatDir(), user.Studio("dist/tomcat10") + "\\");
  EXPECT_EQ(po.GetJdkDir(), user.Studio("dist/java-home") + "\\");
  // The folders set here do not exist. A configured path is taken as it is, with a closing
  // backslash added, and is not checked for its programs.
  ASSERT_TRUE(WriteIniString("Paths", "Tomcat", "Z:\\set\\tomcat"));
  ASSERT_TRUE(WriteIniString("Paths", "J2SDK", "Z:\\set\\jdk"));
  po.ReloadSettings();
  EXPECT_EQ(po.GetTomcatDir(), "Z:\\set\\tomcat\\");
  EXPECT_EQ(po.GetJdkDir(), "Z:\\set\\jdk\\");
  // Tomcat is named by a project property and Java by a setting of the configuration, so both
  // sources are seen to beat main.ini.
  project.props["tomcat"] = "Z:\\prj\\tomcat";
  config.settings["jdk-home"] = "Z:\\cfg\\jdk";
  po.SetProject(&project);
  EXPECT_EQ(po.GetTomcatDir(), "Z:\\prj\\tomcat\\");
  EXPECT_EQ(po.GetJdkDir(), "Z:\\cfg\\jdk\\");
  po.SetProject(nullptr);
}

TEST_F(PathsTest, TheStandardPlacesAreTheEnvironmentsAndDebians) {
  // An empty variable and an unset one are different states, so whether it was set is saved next
  // to its value.
  const QByteArray oldTomcat = qgetenv("CATALINA_HOME"), oldJava = qgetenv("JAVA_HOME");
  const bool hadTomcat = qEnvironmentVariableIsSet("CATALINA_HOME"), hadJava = qEnvironmentVariableIsSet("JAVA_HOME");
  qputenv("CATALINA_HOME", "/opt/tc");
  qputenv("JAVA_HOME", "/opt/j");
  const TDistributionPlaces places = StandardDistributionPlaces();
  EXPECT_EQ(places.catalinaHome, "/opt/tc");
  EXPECT_EQ(places.javaHome, "/opt/j");
  EXPECT_EQ(places.tomcatDir, "/usr/share/tomcat10");
  EXPECT_EQ(places.defaultJava, "/usr/lib/jvm/default-java");
  EXPECT_EQ(places.jvmDir, "/usr/lib/jvm");
  // This takes away the fixture's replacement places, so the next call answers with the standard
  // ones, read from the environment just changed.
  SetDistributionPlaces(std::nullopt);
  EXPECT_EQ(DistributionPlaces().catalinaHome, "/opt/tc");
  // The checks above are EXPECTs, which go on after a failure, so the restore is reached even when
  // one of them fails.
  hadTomcat ? (void)qputenv("CATALINA_HOME", oldTomcat) : (void)qunsetenv("CATALINA_HOME");
  hadJava ? (void)qputenv("JAVA_HOME", oldJava) : (void)qunsetenv("JAVA_HOME");
}

TEST_F(PathsTest, PathsSectionChangesTheFolders) {
  TPathOrganizer& po = Fresh();
  ASSERT_TRUE(WriteIniString("Paths", "Library", "Z:\\opt\\qxlib"));
  ASSERT_TRUE(WriteIniString("Paths", "Projects", "/srv/projects"));  // a native path typed by hand
  // The value is cleaned up in three ways: the outer blanks go, the macro becomes the install
  // folder, and the slash becomes a backslash, giving "tc\10\" below it.
  ASSERT_TRUE(WriteIniString("Paths", "Tomcat", "  {INST_DIR}\\tc/10  "));
  // The section and the key are written in another case here and must still be found.
  ASSERT_TRUE(WriteIniString("paths", "j2sdk", "Z:\\usr\\lib\\jvm\\java-17"));
  EXPECT_EQ(po.GetLibraryDir(), Inst() + "lib\\");  // read only on reload
  po.ReloadSettings();
  EXPECT_EQ(po.GetLibraryDir(), "Z:\\opt\\qxlib\\");
  EXPECT_EQ(po.GetProjectsDir(), "Z:\\srv\\projects\\");
  EXPECT_EQ(po.GetTomcatDir(), Inst() + "tc\\10\\");
  EXPECT_EQ(po.GetJdkDir(), "Z:\\usr\\lib\\jvm\\java-17\\");
  EXPECT_EQ(po.GetSysRootDir(), "Z:\\opt\\qxlib\\sys\\quillon\\ROOT\\");

  // A bound project's own settings come first.
  project.props["library"] = " {PRJ_DIR}\\mylib/v2 ";
  project.props["tomcat"] = "Z:\\prj\\tomcat";
  config.settings["jdk-home"] = "Z:\\cfg\\jdk";
  // Counts the calls of the reload handler. It is installed before the project is bound, so the
  // reload that comes with binding is counted.
  int reloads = 0;
  po.SetOnSettingsReloaded([&] { ++reloads; });
  po.SetProject(&project);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(po.ProjectDir(), Prj());
  EXPECT_EQ(po.GetLibraryDir(), Prj() + "mylib\\v2\\");
  EXPECT_EQ(po.GetTomcatDir(), "Z:\\prj\\tomcat\\");
  EXPECT_EQ(po.GetJdkDir(), "Z:\\cfg\\jdk\\");
  // A configuration setting beats the project property "tomcat", which is still set. No reload
  // lies between this and the next check, so the value is asked for on each call.
  config.settings["tomcat-home"] = "Z:\\cfg\\tomcat";
  EXPECT_EQ(po.GetTomcatDir(), "Z:\\cfg\\tomcat\\");

  // Unbound: the settings again, but the project folder stays.
  po.SetProject(nullptr);
  // Unbinding reloads the settings as well, which makes the second call of the handler.
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(po.GetLibraryDir(), "Z:\\opt\\qxlib\\");
  EXPECT_EQ(po.GetTomcatDir(), Inst() + "tc\\10\\");
  EXPECT_EQ(po.ProjectDir(), Prj());
}

TEST_F(PathsTest, BuildFolders) {
  // One combination of the setting and the configuration's own build-dir. The last field tells
  // whether the build root was derived rather than named by the configuration.
  struct Case {
    const char* name;
    std::string buildSetting;  // Paths/Build
    std::string buildDir;      // the configuration's build-dir
    std::string expected;
    bool derived;
  };
  const std::string outside = user.Studio("builds") + "\\";
  // A root outside the project is shared, so the project's name, its id and the configuration are
  // added: "shop_1A2B3C4D\local\". A setting that points into the project is used without them,
  // and so is a build-dir of the configuration, which wins over the setting.
  const Case cases[] = {
      {"default root", "", "", Home() + ".QXSTUDIO.Build.V6\\shop_1A2B3C4D\\local\\", true},
      {"settings outside the project", outside, "", outside + "shop_1A2B3C4D\\local\\", true},
      {"relative build-dir lies in the project", outside, "out\\web", Prj() + "out\\web\\", false},
      {"project-notation build-dir", "", ":\\bin", Prj() + "bin\\", false},
      {"absolute build-dir as it is", "", outside + "mine", outside + "mine\\", false},
      {"build-dir with a macro", "", "{PRJS_DIR}\\b", Home() + ".QXSTUDIO.Projects.V6\\b\\", false},
      {"settings inside the project", Prj() + "bld", "", Prj() + "bld\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteIniString("Paths", "Build", c.buildSetting));
    // An empty value acts like a missing one, since the fake configuration answers both with empty
    // text.
    config.settings["build-dir"] = c.buildDir;
    // The setting was written just above, so the organizer has to be made after it to see it.
    TPathOrganizer& po = Fresh();
    po.SetProject(&project);
    EXPECT_EQ(po.GetBuildDir(), c.expected);
    EXPECT_EQ(po.BuildRootDerived(), c.derived);
    // Both folders are built on the build folder of the case, whichever source it came from.
    // "shopapp" is the application name the fixture gives the configuration.
    EXPECT_EQ(po.GetWebAppDir(), c.expected + "webapps\\shopapp\\");
    EXPECT_EQ(po.GetPublishDir(true), c.expected + "~package_publish\\");
  }
  // The default build root is there on disk, although no build has been run.
  EXPECT_TRUE(IsDir(Home() + ".QXSTUDIO.Build.V6"));
}

TEST_F(PathsTest, WebApplicationFoldersFollowTheConfigurationAndSubApplication) {
  TPathOrganizer& po = Fresh();
  po.SetProject(&project);
  const std::string root = Home() + ".QXSTUDIO.Build.V6\\shop_1A2B3C4D\\";
  const std::string web = root + "local\\webapps\\shopapp\\";
  EXPECT_EQ(po.GetContextName(), "shopapp");
  EXPECT_EQ(po.GetWebInfDir(), web + "WEB-INF\\");
  EXPECT_EQ(po.GetQxInfDir(), web + "WEB-INF\\QX-INF\\");
  EXPECT_EQ(po.GetConfigDir(), web + "WEB-INF\\QX-INF\\config\\");
  // The sub-application adds one more level at the end of the configuration path and of the web
  // folder. It is kept outside the organizer, so it is reset right after these checks.
  SetSubApplication("shop2");
  EXPECT_EQ(po.GetConfigSubPath(), "WEB-INF\\QX-INF\\config\\shop2\\");
  EXPECT_EQ(po.GetConfigWebDir(), web + "shop2\\");
  SetSubApplication("");

  // This configuration has no application name, so the fake answers "ROOT", and that becomes the
  // web application folder.
  FakeConfig other("remote");
  // Passing a configuration answers for that one alone; the organizer stays on its own until
  // SetConfiguration below.
  EXPECT_EQ(po.GetWebAppDir(&other), root + "remote\\webapps\\ROOT\\");
  EXPECT_EQ(po.GetBuildDir(&other), root + "remote\\");
  po.SetConfiguration(&other);
  EXPECT_EQ(po.GetWebAppDir(), root + "remote\\webapps\\ROOT\\");
  EXPECT_EQ(po.GetContextName(), "ROOT");
  po.SetConfiguration(nullptr);  // back to the active one
  EXPECT_EQ(po.Configuration(), &config);
  EXPECT_EQ(po.GetWebAppDir(), web);
}

TEST_F(PathsTest, PrivateTomcatBaseChangesWithPortClassAndLibrary) {
  TPathOrganizer& po = Fresh();
  po.SetProject(&project);
  const std::string first = po.GetTomcatBaseDir();
  const std::string prefix = Home() + ".QXSTUDIO.Build.V6\\.tomcat\\";
  // Nine characters follow the prefix: eight hexadecimal digits and the closing backslash.
  ASSERT_EQ(first.size(), prefix.size() + 9);
  EXPECT_EQ(first.substr(0, prefix.size()), prefix);
  // Searching from the end of the prefix, the first character that is not an upper-case hex digit
  // must be the last one, the backslash.
  EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF", prefix.size()), first.size() - 1);
  EXPECT_EQ(po.GetTomcatRootAppDir(), first + "webapps\\ROOT\\");
  // The folder name is the key's CRC, so existing private bases are found again.
  EXPECT_EQ(
      first,
      prefix + StringCrc32Hex(LowerCase(po.GetJdkDir() + "$$" + po.GetTomcatDir() + "$$" + po.GetLibraryDir())) + "\\");

  // Another configuration with the same tools shares the base; the build folder does not matter.
  FakeConfig other("other");
  // A different build folder with the same tools, to show that it takes no part in the key.
  other.settings["build-dir"] = "elsewhere";
  po.SetConfiguration(&other);
  EXPECT_EQ(po.GetTomcatBaseDir(), first);

  // The port class goes into the key as soon as it is set: "2" and "3" give different folders,
  // with no reload between the calls.
  other.settings["port-class"] = "2";
  const std::string withPortClass = po.GetTomcatBaseDir();
  EXPECT_NE(withPortClass, first);
  other.settings["port-class"] = "3";
  EXPECT_NE(po.GetTomcatBaseDir(), withPortClass);

  // Back to the first configuration, so that the library is the one thing that differs from the
  // first key.
  po.SetConfiguration(&config);
  ASSERT_TRUE(WriteIniString("Paths", "Library", "Z:\\other\\lib"));
  po.ReloadSettings();
  EXPECT_NE(po.GetTomcatBaseDir(), first);
  // Case does not change the key.
  ASSERT_TRUE(WriteIniString("Paths", "Library", "Z:\\OTHER\\LIB"));
  // Taken before the reload, this is still the folder for the lower-case library, although
  // main.ini already holds the upper-case one. After the reload the two must agree.
  const std::string lower = po.GetTomcatBaseDir();
  po.ReloadSettings();
  EXPECT_EQ(po.GetTomcatBaseDir(), lower);
}

TEST_F(PathsTest, MacrosExpandAndFold) {
  TPathOrganizer& po = Fresh();
  po.SetProject(&project);
  // BLD_DIR stands for the web application folder inside the build folder, not for the build
  // folder itself.
  const std::string web = po.GetWebAppDir();
  struct Case {
    std::string macro;
    std::string folder;
  };
  // These folders can lie inside one another: the web application folder is below the root that
  // BLDS_DIR stands for. Folding must pick the deeper one, or the BLD_DIR row would come out as a
  // long path behind {BLDS_DIR}.
  const Case cases[] = {
      {"{INST_DIR}\\", Inst()},
      {"{PRJ_DIR}\\", Prj()},
      {"{PRJS_DIR}\\", Home() + ".QXSTUDIO.Projects.V6\\"},
      {"{BLD_DIR}\\", web},
      {"{BLDS_DIR}\\", Home() + ".QXSTUDIO.Build.V6\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(po.ExpandMacros(c.macro + "pages"), c.folder + "pages") << c.macro;
    EXPECT_EQ(po.FoldMacros(c.folder + "pages"), c.macro + "pages") << c.macro;
  }
  // Macros are found in any case and anywhere in the text, more than once if need be.
  EXPECT_EQ(po.ExpandMacros("a;{prj_dir}\\x;{Prj_Dir}\\y"), "a;" + Prj() + "x;" + Prj() + "y");
  EXPECT_EQ(po.ExpandMacros("{PRJ_DIR}x"), "{PRJ_DIR}x");  // the macro includes its backslash
  // Folding ignores the case of the folder and writes the macro in capitals.
  EXPECT_EQ(po.FoldMacros(LowerCase(Prj()) + "a"), "{PRJ_DIR}\\a");
}

TEST_F(PathsTest, ToolFoldersForDisplay) {
  // Relative forms are counted from this folder. Two steps up from "build" is "tools", so Tomcat
  // in "tools\bin" is shown as "..\..\bin", ending in its own folder name.
  config.settings["build-dir"] = "Z:\\x\\y\\tools\\bin\\build";
  config.settings["tomcat-home"] = "Z:\\x\\y\\tools\\bin";
  config.settings["jdk-home"] = "Z:\\jdk";
  TPathOrganizer& po = Fresh();
  po.SetProject(&project);
  EXPECT_EQ(po.GetTomcatDirForDisplay(false), "..\\..\\bin");
  EXPECT_EQ(po.GetTomcatDirForDisplay(true), "..\\..\\bin");
  // One level higher, the relative form needs three steps up, to "y", and then "tools". The flag
  // lets a short path be shown whole instead.
  config.settings["tomcat-home"] = "Z:\\x\\y\\tools";
  EXPECT_EQ(po.GetTomcatDirForDisplay(true), "Z:\\x\\y\\tools");  // short enough to show whole
  EXPECT_EQ(po.GetTomcatDirForDisplay(false), "..\\..\\..\\tools");
  // This folder shares nothing but the drive with the build folder, so it is shown whole with
  // either flag.
  EXPECT_EQ(po.GetJdkDirForDisplay(true), "Z:\\jdk");
  EXPECT_EQ(po.GetJdkDirForDisplay(false), "Z:\\jdk");
}

TEST_F(PathsTest, PrivateVariablePool) {
  TPathOrganizer& po = Fresh();
  EXPECT_EQ(po.ExpandText("%x%"), "%x%");  // no pool yet
  // There is no pool to take this variable, and it is not kept for later: the log at the end has
  // no trace of it.
  po.SetVar("a", "1");
  auto pool = std::make_unique<FakePool>();
  // The organizer takes ownership of the pool, so a plain pointer is kept to read its log
  // afterwards.
  FakePool* p = pool.get();
  po.SetVars(std::move(pool));
  EXPECT_EQ(po.GetVars(), p);
  po.SetProject(&project);
  po.SetVar("s:dir", "x");
  EXPECT_EQ(po.ExpandText("%x%"), "<%x%>");
  // The whole log is compared, so the order counts too: binding the project clears scope 1 before
  // the new variable is set.
  EXPECT_EQ(p->log, (std::vector<std::string>{"clear 1", "set s:dir=x 0"}));
}

TEST_F(PathsTest, EveryOrganizerGetsTheInstalledSetupAndKeepsWhatItHas) {
  TPathOrganizer& current = Fresh();
  int reloads = 0;
  std::vector<TPathOrganizer*> given;
  // Takes the setup away however the test ends, including the early return of a failed ASSERT. The
  // setup refers to locals of this test, and this object is declared after them, so it is
  // destroyed before they are.
  struct Removed {
    ~Removed() { SetPathOrganizerSetup(nullptr); }
  } removed;
  // The setup fills in just what is missing. Without the two conditions it would replace the pool
  // of an organizer that already has one.
  SetPathOrganizerSetup([&](TPathOrganizer& po) {
    given.push_back(&po);
    if (!po.GetVars()) po.SetVars(std::make_unique<FakePool>());
    if (!po.HasOnSettingsReloaded()) po.SetOnSettingsReloaded([&] { ++reloads; });
  });
  // The current organizer at once.
  EXPECT_EQ(given, std::vector<TPathOrganizer*>{&current});
  TPathVarPool* own = current.GetVars();
  ASSERT_NE(own, nullptr);

  // One that replaces it, and one made on the next use.
  std::unique_ptr<TPathOrganizer> kept = SetPathOrganizer(std::make_unique<TPathOrganizer>());
  // The organizer that was replaced is handed back and held in "kept", so it lives on and can be
  // put back below.
  TPathOrganizer& replaced = PathOrganizer();
  EXPECT_NE(replaced.GetVars(), nullptr);
  EXPECT_TRUE(replaced.HasOnSettingsReloaded());
  SetPathOrganizer(nullptr);
  TPathOrganizer& made = PathOrganizer();
  // The three are the current one, its replacement and the one made on the next use.
  EXPECT_EQ(given.size(), 3u);
  EXPECT_EQ(made.ExpandText("%x%"), "<%x%>");
  made.SetProject(&project);
  made.ReloadSettings();
  // Binding the project gives the first reload and the explicit call the second.
  EXPECT_EQ(reloads, 2);
  made.SetProject(nullptr);

  // Put back, the first keeps its own pool.
  SetPathOrganizer(std::move(kept));
  // The same pointer as before shows that the organizer came back with its own pool rather than a
  // new one.
  EXPECT_EQ(PathOrganizer().GetVars(), own);

  // Without a setup a new organizer has neither.
  SetPathOrganizerSetup(nullptr);
  // A new organizer is needed here, since taking the setup away does not strip what an existing
  // one was given.
  TPathOrganizer& plain = Fresh();
  EXPECT_EQ(plain.GetVars(), nullptr);
  EXPECT_FALSE(plain.HasOnSettingsReloaded());
  EXPECT_EQ(plain.ExpandText("%x%"), "%x%");
}

}  // namespace
}  // namespace qx
