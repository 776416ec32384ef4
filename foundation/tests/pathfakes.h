#pragma once
// Stand-ins for the model's project, configuration and variable pool, and a
// fixture that gives each test a fresh user, install folder and organizer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"

namespace qx::test {

class FakeConfig : public TPathConfig {
public:
  explicit FakeConfig(std::string name) : name(std::move(name)) {}
  std::string GetName() const override { return name; }
  std::string GetSetting(const std::string& key) const override {
    auto it = settings.find(key);
    return it == settings.end() ? "" : it->second;
  }
  std::string GetApplicationName() const override {
    std::string a = GetSetting("applname");
    return a.empty() ? "ROOT" : a;
  }
  std::string name;
  std::map<std::string, std::string> settings;
};

class FakeProject : public TPathProject {
public:
  std::string GetFileName() const override { return fileName; }
  std::string GetProjectName() const override { return name; }
  std::string GetId() const override { return id; }
  std::string GetProjectProperty(const std::string& key) const override {
    auto it = props.find(key);
    return it == props.end() ? "" : it->second;
  }
  TPathConfig* GetActiveDepConfig() const override { return active; }
  std::string fileName, name = "shop", id = "1A2B3C4D";
  std::map<std::string, std::string> props;
  TPathConfig* active = nullptr;
};

class FakePool : public TPathVarPool {
public:
  std::string ExpandText(const std::string& text) override { return "<" + text + ">"; }
  void SetVariableTracked(const std::string& name, const std::string& value, char source) override {
    log.push_back("set " + name + "=" + value + " " + source);
  }
  void ClearScope(int code) override { log.push_back("clear " + std::to_string(code)); }
  std::vector<std::string> log;
};

// A temporary user, an install folder of its own and a fresh organizer.
class PathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    QDir().mkpath(user.Native("home/work/shop"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    project.fileName = user.Studio("home/work/shop/shop.qxpr");
    config.settings["applname"] = "shopapp";
    project.active = &config;
    // The machine's own Tomcat and Java stay out of the organizer: the
    // distribution's places are empty folders of the test unless it fills them.
    SetDistributionPlaces(
        TDistributionPlaces{user.Native("dist/catalina-home").toStdString(),
                            user.Native("dist/java-home").toStdString(), user.Native("dist/tomcat10").toStdString(),
                            user.Native("dist/jvm/default-java").toStdString(), user.Native("dist/jvm").toStdString()});
  }
  void TearDown() override {
    SetPathOrganizer(nullptr);
    SetDistributionPlaces(std::nullopt);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }
  // A fresh organizer for the current environment and main.ini.
  TPathOrganizer& Fresh() {
    SetPathOrganizer(nullptr);
    return PathOrganizer();
  }
  void Touch(const QString& rel, const QByteArray& text = "x") {
    QDir().mkpath(QFileInfo(user.Native(rel)).absolutePath());
    QFile f(user.Native(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  std::string Inst() const { return user.Studio("inst") + "\\"; }
  std::string Home() const { return user.HomeStudio() + "\\"; }
  std::string Prj() const { return user.Studio("home/work/shop") + "\\"; }

  TempUser user;
  FakeProject project;
  FakeConfig config{"local"};

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

}  // namespace qx::test
