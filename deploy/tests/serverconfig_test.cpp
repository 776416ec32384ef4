// The Tomcat configuration of a build target: server.xml from the template
// with the local server's or the package's ports, Tomcat's web.xml, and the
// start and stop scripts: the local server's shell scripts, and the package's
// in their two forms.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "deploy/runstate.h"
#include "deploy/server/localserver.h"
#include "deploy/server/serverconfig.h"
#include "deploy/tests/serverfixture.h"
#include "model/property.h"

namespace qx {
namespace {

// Swaps the shared local server for one with fixed ports that is not started, so the expected port
// texts can be written out as literals.
class ServerConfigTest : public test::ServerTest {
protected:
  void SetUp() override {
    ServerTest::SetUp();
    auto server = std::make_unique<TWizTomcat>();
    server->SetPorts({18181, 19191, 17171, 16161});
    // SetLocalServer hands back the server it replaces; the fixture owns it until TearDown returns
    // it.
    previous = SetLocalServer(std::move(server));
    config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
  }
  void TearDown() override {
    // The earlier server goes back before the base fixture is taken down, so the test's server
    // does not outlive its project.
    SetLocalServer(std::move(previous));
    ServerTest::TearDown();
  }
  // A template of the library copy.
  void Template(const QString& rel, const std::string& text) {
    test::WriteNative(user.Native("lib/sys/catalina-base/" + rel), text);
  }
  // The build folder comes in the studio's form and is converted; the relative name is appended
  // directly, so the folder has to end with a separator.
  QString Build(const QString& rel) { return ToQString(ToNativePath(PathOrganizer().GetBuildDir())) + rel; }
  // Creates the parameter below build-parameters or changes an existing one. The type is set when
  // one is given; "pwd" marks a password.
  void Parameter(const std::string& name, const std::string& value, const std::string& type) {
    TProperty* p = config->SubProperties().FindOrAdd("build-parameters")->SubProperties().FindOrAdd(name);
    p->SetValue(value);
    if (!type.empty()) p->SetAttr("bptype", type);
  }

  std::unique_ptr<TWizTomcat> previous;
  // Belongs to the project, so the fixture does not delete it.
  TDepConfig* config = nullptr;
};

TEST_F(ServerConfigTest, TestServerModeUsesTheLocalPortsAndWritesShellScripts) {
  // The brackets make an empty replacement visible: with debugging off the debug port becomes
  // nothing and [] remains. The result also gains a final line end that the template lacks.
  Template("conf/server.xml",
           "<Server port=\"%vof(sdport)\">\r\n  <Connector port=\"%vof(port)\"/>[%vof(debug-port)]\r\n</Server>");
  config->SetSubValue("enable-java-debug", "false");
  ASSERT_TRUE(PrepareServerConfiguration(config, false)) << test::Recorder().Calls.size();
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")),
            "<Server port=\"19191\">\r\n  <Connector port=\"18181\"/>[]\r\n</Server>\r\n");
  EXPECT_EQ(test::ReadNative(Build("conf/web.xml")),
            test::ReadNative(QString(test::kDebianTomcat) + "/skel/conf/web.xml"));
  for (const char* folder : {"webapps", "temp", "work"}) EXPECT_TRUE(QFileInfo(Build(folder)).isDir()) << folder;
  for (const char* script : {"startup.bat", "shutdown.bat"}) EXPECT_FALSE(QFileInfo::exists(Build(script))) << script;

  TJavaLaunch launch = TWizTomcat::JavaLaunchFor(config, LocalServer()->Ports());
  // JavaLaunchFor describes the local server's launch; for the scripts the base is the build
  // folder instead.
  launch.baseDir = PathOrganizer().GetBuildDir();
  std::vector<std::string> stop = JavaArguments(launch);
  // With debugging off and no heap set, the stop command differs from the start in its last word
  // alone.
  stop.back() = "stop";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } scripts[] = {{"startup.sh", JavaArguments(launch)}, {"shutdown.sh", stop}};
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    const QFileInfo file(Build(script.name));
    ASSERT_TRUE(file.isFile());
    // The mask leaves the read and write bits out of the comparison, while the execute bit is
    // required for owner, group and others.
    EXPECT_EQ(file.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const std::string text = test::ReadNative(file.filePath());
    EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u);
    // A carriage return after /bin/sh would become part of the interpreter's name and the script
    // would not run.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("\nJAVA_HOME='" + std::string(test::kDebianJdk) + "'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCATALINA_HOME='" + std::string(test::kDebianTomcat) + "'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCATALINA_BASE=.\nexport JAVA_HOME CATALINA_HOME CATALINA_BASE\n"), std::string::npos);
    // With exec java takes the shell's place, so whoever started the script holds java's own
    // process. Each argument is quoted on its own.
    std::string exec = "exec \"$JAVA_HOME/bin/java\"";
    for (const std::string& a : script.arguments) exec += " " + ShellQuoted(a);
    EXPECT_NE(text.find("\n" + exec + "\n"), std::string::npos) << text;
    QProcess check;
    // The -n option makes the shell parse the script without running it, so a quoting mistake
    // shows up without java.
    check.start("/bin/sh", {"-n", file.filePath()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
  }

  // Debugging is for the server the start script runs; the stop script's java must not take the port.
  config->SetSubValue("enable-java-debug", "true");
  config->SetSubValue("java-heap-size", "256");
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  // The same template now fills the brackets with the debug port of the local set.
  EXPECT_NE(test::ReadNative(Build("conf/server.xml")).find("[17171]"), std::string::npos);
  EXPECT_NE(test::ReadNative(Build("startup.sh")).find("address=127.0.0.1:17171,suspend=n' '-Xmx256M'"),
            std::string::npos);
  EXPECT_EQ(test::ReadNative(Build("shutdown.sh")).find("-Xdebug"), std::string::npos);
  // The heap setting, like debugging, belongs to the server; the short-lived stop command goes
  // without it.
  EXPECT_EQ(test::ReadNative(Build("shutdown.sh")).find("-Xmx"), std::string::npos);
}

// Folder names reach java as they are, whatever the shell would make of them.
TEST_F(ServerConfigTest, TheScriptsHandJavaEveryFolderAsItIs) {
  // The name holds a space, both kinds of quote, a variable, a command substitution and a
  // wildcard, each of which the shell would change if it were not quoted.
  const QString odd = user.Native("it's \"odd\" $HOME `id` *");
  // A java that tells what it was given.
  test::WriteNative(odd + "/jdk/bin/java",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                    "printf '%s\\n' \"JAVA_HOME=$JAVA_HOME\" \"CATALINA_HOME=$CATALINA_HOME\" "
                    "\"CATALINA_BASE=$CATALINA_BASE\" \"PWD=$(pwd)\"\n");
  // The script runs this file through exec, which fails without the execute bit.
  QFile::setPermissions(odd + "/jdk/bin/java", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  UseTomcat(FromNativePath((odd + "/tomcat").toStdString()), FromNativePath((odd + "/jdk").toStdString()));
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  TJavaLaunch launch = TWizTomcat::JavaLaunchFor(config, LocalServer()->Ports());
  launch.baseDir = PathOrganizer().GetBuildDir();
  bool sawTomcatHome = false;
  for (const std::string& a : JavaArguments(launch))
    sawTomcatHome |= a == "-Dcatalina.home=" + odd.toStdString() + "/tomcat";
  // The expected list comes from JavaArguments itself, so this makes sure that the odd folder is
  // in it unchanged; otherwise both sides could agree on a wrong name.
  EXPECT_TRUE(sawTomcatHome);
  const QString build = QFileInfo(Build("")).canonicalFilePath();
  for (const char* script : {"startup.sh", "shutdown.sh"}) {
    SCOPED_TRACE(script);
    std::vector<std::string> expected = JavaArguments(launch);
    if (std::string(script) == "shutdown.sh") expected.back() = "stop";
    expected.push_back("JAVA_HOME=" + odd.toStdString() + "/jdk");
    expected.push_back("CATALINA_HOME=" + odd.toStdString() + "/tomcat");
    expected.push_back("CATALINA_BASE=.");
    expected.push_back("PWD=" + build.toStdString());
    QProcess run;
    // The script is started from another folder, yet java must report the build folder:
    // CATALINA_BASE=. is right only if the script changes there first.
    run.setWorkingDirectory(user.Native(""));
    run.start(Build(script), {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    std::vector<std::string> told;
    // Splitting leaves an empty piece after the last line end, which is not an argument.
    for (const QByteArray& line : run.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) told.push_back(line.toStdString());
    EXPECT_EQ(told, expected);
  }
}

// The scripts do what the studio does: Tomcat starts on the build folder and stops again.
TEST_F(ServerConfigTest, TheScriptsStartAndStopTomcatOnTheBuildFolder) {
  if (!test::HaveJavaAndTomcat())
    GTEST_SKIP() << "Debian's OpenJDK 17 (" << test::kDebianJdk << ") or Tomcat 10 (" << test::kDebianTomcat
                 << ") is not installed";
  // The library's own server.xml template, on ports this process holds alone.
  LocalServer()->SetPorts(bases);
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  QProcess server;
  // Tomcat logs to the error channel; merging lets the search for its startup line at the end read
  // a single stream.
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(Build("startup.sh"), {});
  ASSERT_TRUE(server.waitForStarted(30000));
  // A loaded machine (a parallel sanitizer run) can take long to start a JVM.
  const bool listening = QTest::qWaitFor(
      [&] { return PortChecker().IsPortListening(bases.shutdown) || server.state() == QProcess::NotRunning; }, 150000);
  // The wait also ends when the process quits, so that a failed start does not use up the full
  // time; the state then tells the two outcomes apart.
  ASSERT_TRUE(listening && server.state() == QProcess::Running) << server.readAll().toStdString();
  // The status does not matter here: a reply in HTTP shows that the connector works, even if the
  // build folder has no page to serve.
  EXPECT_NE(test::HttpGet(bases.service, "/").find("HTTP/1.1 "), std::string::npos);

  QProcess stop;
  stop.setProcessChannelMode(QProcess::MergedChannels);
  stop.start(Build("shutdown.sh"), {});
  ASSERT_TRUE(stop.waitForFinished(60000));
  EXPECT_EQ(stop.exitCode(), 0) << stop.readAll().toStdString();
  // The stop script's java ends once it has sent its request, while the server shuts down in its
  // own time and needs a wait of its own.
  const bool ended = QTest::qWaitFor([&] { return server.state() == QProcess::NotRunning; }, 60000);
  if (!ended) {
    // A Tomcat that did not stop would keep its ports beyond this test. Because of the exec in the
    // script, kill reaches java itself; the failure is reported after the cleanup.
    server.kill();
    server.waitForFinished(10000);
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(server.readAll().indexOf("Server startup in"), -1);
}

TEST_F(ServerConfigTest, PackageModeTakesTheConfigurationsPortsAndWritesBothScriptForms) {
  Template("conf/server.xml", "<Server port=\"%vof(sdport)\"><Connector port=\"%vof(port)\"/></Server>");
  // The template mixes CRLF, a lone CR and LF, and each has to come out as a single LF. The
  // brackets show that the secret is replaced by nothing, not left as a placeholder.
  Template("startup.sh",
           "#!/bin/sh\r\nhome=%vof(catalina-home)\r\nbase=%vof(catalina-base)\rplain=%vof(s:plain) "
           "secret=[%vof(s:secret)]\n");
  Parameter("plain", "visible", "");
  Parameter("secret", "hunter2", "pwd");
  // The service port comes from this setting and not from the local server's 18181, and the
  // shutdown port is not the local 19191 either.
  config->SetSubValue("package-publish-port", "8081");
  ASSERT_TRUE(PrepareServerConfiguration(config, true));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")),
            "<Server port=\"10330\"><Connector port=\"8081\"/></Server>\r\n");
  // The two kinds of output go to different places: server.xml into the build folder's conf, the
  // scripts into ~package_publish.
  EXPECT_FALSE(QFileInfo::exists(Build("~package_publish/conf/server.xml")));
  for (const char* script : {"startup.bat", "shutdown.bat", "startup.sh", "shutdown.sh"})
    EXPECT_TRUE(QFileInfo::exists(Build(QString("~package_publish/") + script))) << script;
  EXPECT_FALSE(QFileInfo::exists(Build("startup.bat")));
  // Unix line ends; the package names Tomcat by its folder; a password parameter never reaches a script.
  EXPECT_EQ(test::ReadNative(Build("~package_publish/startup.sh")),
            "#!/bin/sh\nhome=tomcat10\nbase=tomcat10\nplain=visible secret=[]\n");
}

TEST_F(ServerConfigTest, AProjectsOwnServerXmlIsTheTemplate) {
  // The project's file takes precedence over the library's template, and its placeholders are
  // filled in the same way.
  Put("server.xml", {"<Server own=\"%vof(port)\"/>"}, false);
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")), "<Server own=\"18181\"/>\r\n");
  // An empty publish port falls back to 80 in package mode; the local server's port is not used.
  config->SetSubValue("package-publish-port", "");
  ASSERT_TRUE(PrepareServerConfiguration(config, true));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")), "<Server own=\"80\"/>\r\n");
}

TEST_F(ServerConfigTest, AMissingTemplateIsToldAndCounted) {
  QFile::remove(user.Native("lib/sys/catalina-base/conf/server.xml"));
  // The error count is shared by the whole build run, so it is set to zero before one failure is
  // counted.
  BuildRun().ErrorCount = 0;
  EXPECT_FALSE(PrepareServerConfiguration(config, false));
  EXPECT_EQ(BuildRun().ErrorCount, 1);
  // The failure is told once, with the native path of the file that could not be read.
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message,
            "Unable to read file \"" + user.Native("lib/sys/catalina-base/conf/server.xml").toStdString() + "\"");
}

}  // namespace
}  // namespace qx
