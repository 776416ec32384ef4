// The Tomcat configuration of a build target: server.xml from the template
// with the local server's or the package's ports, Tomcat's web.xml, and the
// start and stop scripts in their two forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "deploy/runstate.h"
#include "deploy/server/localserver.h"
#include "deploy/server/serverconfig.h"
#include "deploy/tests/serverfixture.h"
#include "model/property.h"

namespace qx {
namespace {

class ServerConfigTest : public test::ServerTest {
protected:
  void SetUp() override {
    ServerTest::SetUp();
    auto server = std::make_unique<TWizTomcat>();
    server->SetPorts({18181, 19191, 17171, 16161});
    previous = SetLocalServer(std::move(server));
    config = project->GetActiveDepConfig();
    ASSERT_NE(config, nullptr);
  }
  void TearDown() override {
    SetLocalServer(std::move(previous));
    ServerTest::TearDown();
  }
  // A template of the library copy.
  void Template(const QString& rel, const std::string& text) {
    test::WriteNative(user.Native("lib/sys/catalina-base/" + rel), text);
  }
  QString Build(const QString& rel) { return ToQString(ToNativePath(PathOrganizer().GetBuildDir())) + rel; }
  void Parameter(const std::string& name, const std::string& value, const std::string& type) {
    TProperty* p = config->SubProperties().FindOrAdd("build-parameters")->SubProperties().FindOrAdd(name);
    p->SetValue(value);
    if (!type.empty()) p->SetAttr("bptype", type);
  }

  std::unique_ptr<TWizTomcat> previous;
  TDepConfig* config = nullptr;
};

TEST_F(ServerConfigTest, TestServerModeUsesTheLocalPortsAndWritesWindowsScripts) {
  Template("conf/server.xml",
           "<Server port=\"%vof(sdport)\">\r\n  <Connector port=\"%vof(port)\"/>[%vof(debug-port)]\r\n</Server>");
  Template("startup.bat",
           "@set A=%vof(catalina-base) &\r\n    call   \"%vof(catalina-home)\\bin\\catalina.bat\"\r\n  start");
  config->SetSubValue("enable-java-debug", "false");
  ASSERT_TRUE(PrepareServerConfiguration(config, false)) << test::Recorder().Calls.size();
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")),
            "<Server port=\"19191\">\r\n  <Connector port=\"18181\"/>[]\r\n</Server>\r\n");
  EXPECT_EQ(test::ReadNative(Build("conf/web.xml")),
            test::ReadNative(QString(test::kDebianTomcat) + "/skel/conf/web.xml"));
  for (const char* folder : {"webapps", "temp", "work"}) EXPECT_TRUE(QFileInfo(Build(folder)).isDir()) << folder;
  // A template of several lines becomes one line with single blanks.
  EXPECT_EQ(test::ReadNative(Build("startup.bat")),
            "@set A=. & call \"" + std::string(test::kDebianTomcat) + "\\bin\\catalina.bat\" start\r\n");
  EXPECT_TRUE(QFileInfo::exists(Build("shutdown.bat")));
  EXPECT_FALSE(QFileInfo::exists(Build("startup.sh")));

  config->SetSubValue("enable-java-debug", "true");
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  EXPECT_NE(test::ReadNative(Build("conf/server.xml")).find("[17171]"), std::string::npos);
}

TEST_F(ServerConfigTest, PackageModeTakesTheConfigurationsPortsAndWritesBothScriptForms) {
  Template("conf/server.xml", "<Server port=\"%vof(sdport)\"><Connector port=\"%vof(port)\"/></Server>");
  Template("startup.sh",
           "#!/bin/sh\r\nhome=%vof(catalina-home)\r\nbase=%vof(catalina-base)\rplain=%vof(s:plain) "
           "secret=[%vof(s:secret)]\n");
  Parameter("plain", "visible", "");
  Parameter("secret", "hunter2", "pwd");
  config->SetSubValue("package-publish-port", "8081");
  ASSERT_TRUE(PrepareServerConfiguration(config, true));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")),
            "<Server port=\"10330\"><Connector port=\"8081\"/></Server>\r\n");
  EXPECT_FALSE(QFileInfo::exists(Build("~package_publish/conf/server.xml")));
  for (const char* script : {"startup.bat", "shutdown.bat", "startup.sh", "shutdown.sh"})
    EXPECT_TRUE(QFileInfo::exists(Build(QString("~package_publish/") + script))) << script;
  EXPECT_FALSE(QFileInfo::exists(Build("startup.bat")));
  // Unix line ends; the package names Tomcat by its folder; a password parameter never reaches a script.
  EXPECT_EQ(test::ReadNative(Build("~package_publish/startup.sh")),
            "#!/bin/sh\nhome=tomcat10\nbase=tomcat10\nplain=visible secret=[]\n");
}

TEST_F(ServerConfigTest, AProjectsOwnServerXmlIsTheTemplate) {
  Put("server.xml", {"<Server own=\"%vof(port)\"/>"}, false);
  ASSERT_TRUE(PrepareServerConfiguration(config, false));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")), "<Server own=\"18181\"/>\r\n");
  config->SetSubValue("package-publish-port", "");
  ASSERT_TRUE(PrepareServerConfiguration(config, true));
  EXPECT_EQ(test::ReadNative(Build("conf/server.xml")), "<Server own=\"80\"/>\r\n");
}

TEST_F(ServerConfigTest, AMissingTemplateIsToldAndCounted) {
  QFile::remove(user.Native("lib/sys/catalina-base/conf/server.xml"));
  BuildRun().ErrorCount = 0;
  EXPECT_FALSE(PrepareServerConfiguration(config, false));
  EXPECT_EQ(BuildRun().ErrorCount, 1);
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message,
            "Unable to read file \"" + user.Native("lib/sys/catalina-base/conf/server.xml").toStdString() + "\"");
}

}  // namespace
}  // namespace qx
