#pragma once
// A throw-away user with the element library as committed and the core
// started as the studio starts it, a copy of the fixture project (a page with
// a panel holding a text, three edit boxes, a button, an image and a
// condition panel), its page loaded as a designer page, and the binding on
// a grid in a plain window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controller/projecthandler.h"
#include "controller/tests/controllerfixture.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/element.h"
#include "model/notify.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx::test {

// Public, so that tables of cases can drive it.
class InspectTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    InstallObjectModelServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    SetPathOrganizer(nullptr);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_TEST_DATA) + "/inspect"), Work("inspect")));
    handler = std::make_unique<TProjectHandler>();
    handler->SetHost(host.Make());
    handler->SetExplorer(std::make_unique<RecordingExplorer>(explorer));
    ASSERT_TRUE(handler->OpenProject(Work("inspect/inspect.qxpr"), false)) << Logged();
    project = handler->Project();
    ASSERT_NE(project, nullptr);
    TProjectSite* site = project->Sites().FindByName("Site");
    ASSERT_NE(site, nullptr);
    page = dynamic_cast<TVPage*>(site->SubPages().Find("home"));
    ASSERT_NE(page, nullptr);
    try {
      page->LoadFromFile(page->GetFileName(), "");
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << Logged();
    }
    ASSERT_TRUE(E("Panel1/Text1")) << Logged();

    window = std::make_unique<QWidget>();
    window->resize(360, 560);
    auto* layout = new QVBoxLayout(window.get());
    grid = new TInspectorGrid(window.get());
    layout->addWidget(grid);
    window->show();
    binding = std::make_unique<TPropEdit>(grid);
    binding->OnCaptionChanged = [this](const std::string& c) { captions.push_back(c); };
    binding->OnPropertyFocused = [this](TPropEdit*, TProperty* p) { focused.push_back(p); };
  }

  void TearDown() override {
    binding.reset();
    window.reset();
    SetInspectorLocked(false);
    if (handler) {
      handler->ReleaseProject();
      handler.reset();
    }
    UnlockOMNotifications();
    EXPECT_TRUE(PumpUntil([] { return TProjectDirWatcher::LiveThreadCount() == 0; }));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // The log entries of level 3 and above, one a line.
  static std::string Logged() {
    std::string out;
    TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() >= 3) out += log->GetItem(i)->Text() + "\n";
    return out;
  }

  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/" + rel)); }

  // An element of the page by its slash path.
  TBaseElement* E(const std::string& path) const {
    TBaseElement* e = page;
    std::string rest = path;
    while (e && !rest.empty()) {
      const size_t slash = rest.find('/');
      e = e->Children().FindLive(rest.substr(0, slash));
      rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return e;
  }

  // The rows whose caption is Caption, in the order they were added.
  std::vector<TInspectorRow*> RowsCaptioned(const std::string& caption) const {
    std::vector<TInspectorRow*> out;
    for (int i = 0; i < grid->RowCount(); ++i)
      if (grid->Row(i)->Caption() == ToQString(caption)) out.push_back(grid->Row(i));
    return out;
  }
  TInspectorRow* Row(const std::string& caption) const {
    auto rows = RowsCaptioned(caption);
    return rows.empty() ? nullptr : rows.front();
  }
  // The row of the property at a dotted path below the inspected element.
  TInspectorRow* RowOf(TBaseElement* element, const std::string& dotted) const {
    TProperty* p = element ? element->FindByPath(dotted) : nullptr;
    return binding->FindPropertyRow(p);
  }
  std::string Text(const TInspectorRow* row) const { return row ? FromQString(row->Text()) : "<no row>"; }

  // Types a text into a row as the user does and posts it.
  void Type(TInspectorRow* row, const std::string& text) {
    ASSERT_NE(row, nullptr);
    grid->SetFocusedNode(row->Node());
    grid->ShowEditor();
    ASSERT_TRUE(grid->HasEditor());
    grid->SetEditorText(ToQString(text));
    grid->SetEditorModified(true);
    grid->PostEditor();
  }

  std::string Value(TBaseElement* element, const std::string& dotted) const {
    TProperty* p = element ? element->FindByPath(dotted) : nullptr;
    return p ? p->GetValue() : "<none>";
  }

public:
  TempUser user;
  HostFake host;
  std::vector<std::string> explorer;
  std::unique_ptr<TProjectHandler> handler;
  TProject* project = nullptr;
  TVPage* page = nullptr;
  std::unique_ptr<QWidget> window;
  TInspectorGrid* grid = nullptr;
  std::unique_ptr<TPropEdit> binding;
  std::vector<std::string> captions;
  std::vector<TProperty*> focused;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

}  // namespace qx::test
