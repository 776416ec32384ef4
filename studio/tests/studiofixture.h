#pragma once
// The studio as its main routine assembles it: the studio's services, the
// main window with the program's help hooks, the library folder as committed
// (no install folder named, no settings written) and a fresh user, with a
// copy of the sample project opened through the main window's own command.
// Dialogs are answered through the recording UI services of the test main.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <string>

#include "controller/activepage.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/inspectorservices.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "designer/pageform.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "foundation/uiservices.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/helpcommands.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"

namespace qx::test {

class StudioTest : public ::testing::Test {
protected:
  void SetUp() override {
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    // Run from the build tree without an install folder, the library is the repository's own.
    qunsetenv("QX_INSTALL_DIR");
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    const QString sample = QDir::cleanPath(QStringLiteral(QX_SOURCE_ROOT "/samples/shop"));
    ASSERT_TRUE(CopyFolderTree(FromNativePath(sample.toStdString()), user.Studio("work/shop")));
    projectFile = user.Studio("work/shop/shop.qxpr");
    ASSERT_TRUE(QFileInfo::exists(user.Native("work/shop/shop.qxpr")));

    InstallStudioServices();
    TMainFormHooks hooks;
    InstallProgramHelpHooks(hooks);
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1280, 900);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }

  void TearDown() override {
    if (form) {
      form->ClosingAllPages = true;
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      form->ClosingAllPages = false;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form->hide();
      form.reset();
    }
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    Recorder().Answers.clear();
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // Opens the sample with the main window's open command.
  void OpenSample() {
    ASSERT_TRUE(form->ProjectCommands().OpenProject(projectFile));
    ASSERT_NE(Controller()->Project(), nullptr);
    ASSERT_NE(Explorer(), nullptr);
    QApplication::processEvents();
  }

  TProjectHandler* Controller() const { return form->Controller(); }
  TProjectExplorer* Explorer() const { return ProjectExplorerOf(form->Controller()); }
  QTreeWidget* Tree() const { return form->ExplorerTreeList(); }

  TVPage* Page(const std::string& site, const std::string& name) const {
    TEPage* s = Controller()->Project()->Sites().FindByName(site);
    return s ? dynamic_cast<TVPage*>(s->SubPages().Find(name)) : nullptr;
  }

  TExplorerNode* NodeOf(const TOMNode* object) const { return Explorer() ? Explorer()->NodeOf(object) : nullptr; }

  // Focuses the page's node in the explorer and presses Enter, as a user opens a page.
  TPageForm* OpenFromExplorer(TEPage* page) {
    QTreeWidgetItem* node = NodeOf(page);
    if (!node) return nullptr;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    Tree()->setCurrentItem(node);
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return GetActivePageForm() && GetActivePageForm()->PageModel() == page; }, 10000);
    QApplication::processEvents();
    TPageForm* w = GetActivePageForm();
    return w && w->PageModel() == page ? w : nullptr;
  }

  std::string Native(const std::string& rel) const { return user.Native(ToQString("work/shop/" + rel)).toStdString(); }
  std::string ReadFile(const std::string& rel) const {
    QFile f(ToQString(Native(rel)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
  }

  TempUser user;
  std::unique_ptr<TMainForm> form;
  std::string projectFile;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

}  // namespace qx::test
