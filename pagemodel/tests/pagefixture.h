#pragma once
// The definition layer as the program starts it, a project folder bound to
// the path organizer, and small builders of pages, sites and elements for the
// tests of the descriptor tree and the page utilities.

#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "model/builtindefs.h"
#include "model/compilerservices.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "pagemodel/pageutils.h"

namespace qx::test {

constexpr int kForm = 5, kPanel = 6, kCondPanel = 7, kCondition = 8, kButton = 27, kImage = 22, kGrText = 29;

class TTestProjectBinding : public TPathProject {
public:
  std::string GetFileName() const override { return fileName; }
  std::string GetProjectName() const override { return "shop"; }
  std::string GetId() const override { return "1A2B3C4D"; }
  std::string GetProjectProperty(const std::string&) const override { return ""; }
  TPathConfig* GetActiveDepConfig() const override { return nullptr; }
  std::string fileName;
};

// A site of a project: a page of kind 9.
class TTestSite : public TEPage {
  QX_OM_NODE_CLASS(TTestSite)
  explicit TTestSite(TOMNode* owner = nullptr) : TEPage(owner) { SetKind(okSite); }
};

// A project that lists its sites.
class TTestProject : public TBaseElement, public TProjectSites {
  QX_OM_NODE_CLASS(TTestProject)
  explicit TTestProject(TOMNode* owner = nullptr) : TBaseElement(owner), sites(this, KindBit(okSite)) {
    SetKind(okProject);
  }
  void Clear() override {
    sites.Clear();
    TBaseElement::Clear();
  }
  int GetSiteCount() const override { return sites.Count(); }
  TBaseElement* GetSiteAt(int index) const override { return dynamic_cast<TBaseElement*>(sites.GetItem(index)); }

  TTestSite* AddSite(const std::string& name, const std::string& caption) {
    NodePtr<TTestSite> site = MakeNode<TTestSite>();
    site->SetName(name);
    site->SetCaption(caption);
    site->SetSite(site.get());
    TTestSite* raw = site.get();
    EXPECT_GE(sites.Add(site), 0);
    return raw;
  }

  TOMNodeList sites;
};

// Every test of the suite starts with the built-in definitions and a project
// folder "shop" bound to the path organizer.
class PageModelTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    QDir().mkpath(user.Native("shop"));
    QDir().mkpath(user.Native("lib"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", user.Studio("lib")));
    binding.fileName = user.Studio("shop/shop.qxpr");
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProject(&binding);
    projectDir = user.Studio("shop") + "\\";
    GetEventHandler()->Clear();
    SetBuildRunning(false);
    SetSubApplication("");
    PageUtils().ClearGuard();
  }

  void TearDown() override {
    SetCompilerServices(nullptr);
    SetCurrentProperty(nullptr);
    SetPathOrganizer(nullptr);
    SetBuildRunning(false);
    SetSubApplication("");
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // A page in project notation, based on the page definition.
  static NodePtr<TEPage> NewPage(const std::string& name, const std::string& fileName) {
    NodePtr<TEPage> page = MakeNode<TEPage>();
    page->SetName(name);
    page->SetFileName(fileName);
    page->SetBase(StandardDefinition(2));
    page->SetPage(page.get());
    page->SetLoaded(true);
    return page;
  }

  static TBaseElement* Add(TBaseElement* parent, const std::string& name, int type) {
    return parent->Children().AddElement(name, type);
  }

  static TProperty* AddProp(TProperty* owner, const std::string& name, int type, const std::string& value) {
    TProperty* p = owner->SubProperties().AddProperty(name, static_cast<std::uint8_t>(type));
    p->SetValue(value);
    return p;
  }

  TempUser user;
  TTestProjectBinding binding;
  std::string projectDir;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// A definition tree of the test's own, for properties bound to it directly.
class TDefs {
public:
  TOMDef* Add(const std::string& name, std::vector<std::pair<std::string, std::string>> attributes) {
    TOMDef* def = root_.AddChild(name);
    for (const auto& [key, value] : attributes) def->AddAttribute(key, value);
    return def;
  }

private:
  TOMDef root_{nullptr, "defs"};
};

}  // namespace qx::test
