#pragma once
// A throw-away user with an install folder, a library folder and the
// definition layer as the program starts it, for the tests of projects,
// sites and their files. Projects made in a test are freed before the path
// organizer goes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/page.h"
#include "pagemodel/project.h"

namespace qx::test {

class ProjectTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    QDir().mkpath(user.Native("lib"));
    QDir().mkpath(user.Native("shop"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    SetPathOrganizer(nullptr);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
  }

  void TearDown() override {
    projects.clear();
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // A file of the project folder "shop" from lines, each ended by CR LF, after the declaration.
  std::string Put(const std::string& rel, const std::vector<std::string>& lines, bool declaration = true) {
    std::string text = declaration ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" : "";
    for (const std::string& line : lines) text += line + "\r\n";
    const QString native = user.Native(ToQString("shop/" + rel));
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return Shop(rel);
  }
  // Studio notation of a file in "shop".
  std::string Shop(const std::string& rel) const { return user.Studio(ToQString("shop/" + rel)); }
  std::string Read(const std::string& rel) const {
    QFile f(user.Native(ToQString("shop/" + rel)));
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + rel + ">";
    return f.readAll().toStdString();
  }

  TProject* NewProject() {
    projects.push_back(MakeNode<TProject>());
    return projects.back().get();
  }

  // The entries of level 3 and above.
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() >= 3) out.push_back(log->GetItem(i)->Text());
    return out;
  }
  static std::string Logged() {
    std::string out;
    for (const std::string& e : Errors()) out += e + "\n";
    return out;
  }

  TempUser user;
  std::vector<NodePtr<TProject>> projects;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// Projects read with the library folder as committed: a copy of the sample
// project, or a project generated elsewhere, opened and made current.
class CommittedLibraryTest : public ProjectTest {
protected:
  void SetUp() override {
    ProjectTest::SetUp();
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(QX_SOURCE_ROOT "/library")));
    SetPathOrganizer(nullptr);
  }

  TProject* Open(const std::string& projectFile) {
    TProject* project = NewProject();
    project->LoadFromFile(projectFile);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    return project;
  }

  // samples/shop copied into the user's folder "shop" and opened.
  TProject* OpenSample() {
    EXPECT_TRUE(CopyFolderTree(FromNativePath(QX_SOURCE_ROOT "/samples/shop"), user.Studio("shop")));
    return Open(user.Studio("shop") + "\\shop.qxpr");
  }
};

}  // namespace qx::test
