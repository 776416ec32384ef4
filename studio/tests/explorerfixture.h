/*
 * Puts a real main window to work on a private copy of the sample project, so tests may rename,
 * rewrite and delete files. SetUp redirects the install folder and the ini paths, resets state
 * shared by the whole process and builds the window without opening anything. A test then calls
 * OpenShop, or opens the project itself and sets the explorer pointer, before it looks up nodes;
 * it calls Show when it needs painting or key input. The free functions below search elements,
 * type into the inspector and wait on the event loop.
 */
#pragma once
// The main window with the sample project as committed open in its
// explorer, in a settings folder of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controller/explorer.h"
#include "controller/projecthandler.h"
#include "designer/pageform.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/propertygrid.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/explorertree.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"

namespace qx::test {

class ExplorerWindowTest : public ::testing::Test {
protected:
  // Runs once per test suite rather than once per test, so nothing registered here may depend on
  // the temporary user folder.
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    // Presence is kept apart from the value because qgetenv returns an empty array both for an
    // unset variable and for an empty one.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    const QString source = QDir::cleanPath(QStringLiteral(QX_SOURCE_ROOT "/samples/shop"));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    shopFile = user.Studio("work/shop/shop.qxpr");
    // Built last, so the constructor already finds the redirected environment, ini paths and
    // cleared logs.
    form = std::make_unique<TMainForm>();
    form->resize(900, 700);
    tree = qobject_cast<TExplorerTreeList*>(form->ExplorerTreeList());
    ASSERT_NE(tree, nullptr);
  }

  void TearDown() override {
    // When an ASSERT in SetUp fails, TearDown still runs, possibly with no form.
    if (form) {
      // Page windows go before their pages, as closing the project has them go.
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList())
        if (qobject_cast<TPageForm*>(sub->widget())) delete sub;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form.reset();
    }
    UnlockOMNotifications();
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    Recorder().Answers.clear();
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // Opens the sample as the studio does: a trial pass, then the real one.
  void OpenShop() {
    TProjectHandler* c = form->Controller();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->OpenProject(shopFile, true));
    ASSERT_TRUE(c->CloseProject());
    ASSERT_TRUE(c->OpenProject(shopFile, false));
    ex = ProjectExplorerOf(c);
    ASSERT_NE(ex, nullptr);
    ASSERT_NE(ex->ProjectRootNode(), nullptr);
    ex->ProjectRootNode()->setExpanded(true);
  }

  void Show() {
    form->show();
    // Geometry and grabs are meaningful only once the window is exposed; the extra event pass
    // delivers what showing it queued.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
  }

  // The node at a caption path below the project node ("Web Shop/home/de").
  QTreeWidgetItem* Find(const std::string& path) const {
    // For "Web Shop/home/de" the slashes are at 8 and 13, so the parts start at 0, 9 and 14. A
    // part without a match makes the result null, and among children with equal captions the last
    // one wins.
    QTreeWidgetItem* node = ex->ProjectRootNode();
    size_t start = 0;
    while (node) {
      const size_t slash = path.find('/', start);
      const QString part =
          ToQString(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == part) next = node->child(i);
      node = next;
      // Without this break, npos + 1 would wrap to 0 and the search would start over with the
      // first part.
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return node;
  }

  TProjectSite* Site(const std::string& name) const { return form->Controller()->Project()->Sites().FindByName(name); }

  std::string Native(const std::string& rel) const { return user.Native(ToQString("work/" + rel)).toStdString(); }

  TempUser user;
  std::unique_ptr<TMainForm> form;
  // Borrowed from the form, so it dangles once the form is reset.
  TExplorerTreeList* tree = nullptr;
  TProjectExplorer* ex = nullptr;
  std::string shopFile;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// The element of that name anywhere below Root, depth first.
inline TBaseElement* FindElementBelow(TBaseElement* root, const std::string& name) {
  // The root itself is not compared. A child is tested before its own descendants, and the first
  // match ends the search.
  TElementList& children = root->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* e = children.GetElement(i);
    if (!e) continue;
    if (e->GetName() == name) return e;
    if (TBaseElement* below = FindElementBelow(e, name)) return below;
  }
  return nullptr;
}

// Types into the row's in-place editor without Enter, as a user leaves it.
inline void TypeUnposted(TInspectorGrid* grid, TInspectorRow* row, const QString& text) {
  ASSERT_NE(row, nullptr);
  grid->SetFocusedNode(row->Node());
  grid->ShowEditor();
  ASSERT_TRUE(grid->HasEditor());
  grid->SetEditorText(text);
  grid->SetEditorModified(true);
}

// Runs the event loop until Done says so or ten seconds pass.
template <class F>
bool WaitFor(F done, int limitMs = 10000) {
  // The condition is tested before any event is handled and once more at the end, so a change made
  // by the last pass still counts.
  QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Objects given to deleteLater are not removed by processEvents alone when no event loop is
    // running, so their deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

}  // namespace qx::test
