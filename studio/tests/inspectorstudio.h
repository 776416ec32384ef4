#pragma once
// The studio as its main routine wires it: the services InstallStudioServices
// puts in place, the main window with the program's help hooks (the first
// start's web pages aside), the element library of the repository found as
// the program finds it from the build tree, no settings file and a fresh
// home folder. A copy of the sample project is opened with the window's own
// command; dialogs are answered by the test while they are up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/activepage.h"
#include "controller/explorernodes.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "designer/pageform.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/notify.h"
#include "pagemodel/multielement.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/helpcommands.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {

// The timers of WhenShown still waiting; a test's end stops them, so that a
// failed step leaves none to answer for the next test.
inline std::vector<QPointer<QTimer>>& PendingAnswerTimers() {
  static std::vector<QPointer<QTimer>> timers;
  return timers;
}

class InspectorStudioTest : public ::testing::Test {
protected:
  void SetUp() override {
    // As from the build tree: the library is the repository's, nothing names another.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    qunsetenv("QX_INSTALL_DIR");
    ASSERT_TRUE(
        CopyFolderTree(FromNativePath(QDir::cleanPath(QStringLiteral(QX_SOURCE_ROOT "/samples/shop")).toStdString()),
                       user.Studio("work/shop")));
    SetPathOrganizer(nullptr);
    SetBuildMode(false);
    // The test main's recording UI services stay: a question must not wait for a click.
    InstallStudioServices();
    TMainFormHooks hooks;
    InstallProgramHelpHooks(hooks);
    // The first start's First Aid page runs in the web engine, which the
    // sanitizer build cannot run cleanly (its objects fail the type check of
    // the page window's event filter and leak at exit); it is no part of what
    // these tests look at.
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->resize(1280, 900);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }

  void TearDown() override {
    for (QPointer<QTimer>& t : PendingAnswerTimers()) delete t.data();
    PendingAnswerTimers().clear();
    if (form) {
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      if (form->Controller()) form->Controller()->ReleaseProject();
      form->hide();
      form.reset();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->hide();
    UnlockOMNotifications();
    (void)QTest::qWaitFor([] { return TProjectDirWatcher::LiveThreadCount() == 0; }, 10000);
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    if (hadInstall_) qputenv("QX_INSTALL_DIR", oldInstall_);
  }

  std::string ProjectFile() const { return user.Studio("work/shop/shop.qxpr"); }
  QString Native(const QString& rel) const { return user.Native("work/shop/" + rel); }

  void OpenShop() { ASSERT_TRUE(form->ProjectCommands().OpenProject(ProjectFile())); }

  TVPage* Page(const std::string& site, const std::string& name) const {
    TEPage* s = form->Controller()->Project()->Sites().FindByName(site);
    return s ? dynamic_cast<TVPage*>(s->SubPages().Find(name)) : nullptr;
  }

  QTreeWidgetItem* ExplorerNode(TOMNode* object) const {
    QTreeWidget* tree = form->ExplorerTreeList();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (NodeObject(*it) == object) return *it;
    return nullptr;
  }

  // From the explorer: the page's node focused and Enter.
  TPageForm* OpenPage(const std::string& site, const std::string& name) {
    TVPage* page = Page(site, name);
    QTreeWidgetItem* node = page ? ExplorerNode(page) : nullptr;
    if (!node) return nullptr;
    form->ExplorerTreeList()->setCurrentItem(node);
    form->ExplorerTreeList()->setFocus();
    QTest::keyClick(form->ExplorerTreeList(), Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return GetActivePageForm() && GetActivePageForm()->PageModel() == page; }, 10000);
    TPageForm* window = GetActivePageForm();
    return window && window->PageModel() == page ? window : nullptr;
  }

  static TBaseElement* Find(TBaseElement* root, const std::string& name) { return FindElementBelow(root, name); }

  // The sample opened, the page opened from the explorer and the element
  // clicked on its surface: the Property Editor shows it. Nil on failure.
  TBaseElement* SelectOnPage(const std::string& site, const std::string& pageName, const std::string& name) {
    if (!form->ProjectCommands().OpenProject(ProjectFile())) return nullptr;
    window = OpenPage(site, pageName);
    TBaseElement* element = window ? Find(window->PageModel(), name) : nullptr;
    if (!element) return nullptr;
    ClickElement(element);
    return ShownElement() == element ? element : nullptr;
  }

  // A click on the element's control on the design surface selects it.
  static void ClickElement(TBaseElement* element) {
    QWidget* control = ElementControlWidget(element);
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QApplication::processEvents();
  }

  TPropEdit* Binding() const { return PEditForm() ? PEditForm()->Binding() : nullptr; }
  // The element the Property Editor shows; a selection of one stands for its element.
  TBaseElement* ShownElement() const {
    TOMNode* node = Binding() ? Binding()->Node() : nullptr;
    if (auto* multi = dynamic_cast<TMultiElement*>(node))
      return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
    return AsElement(node);
  }

  // The Property Editor's row of an element's property (the selection is shown as a one-element view).
  TInspectorRow* RowOf(TBaseElement* element, const std::string& path) const {
    TPropEdit* b = Binding();
    if (!b || !b->Node()) return nullptr;
    auto* shown = dynamic_cast<TProperty*>(b->Node());
    TProperty* property = shown ? shown->FindByPath(path) : nullptr;
    if (!property && element) property = element->FindByPath(path);
    return property ? b->FindPropertyRow(property) : nullptr;
  }

  // Focuses the row, opens its editor and presses its "..." button.
  static void PressRowButton(TInspectorGrid* grid, TInspectorRow* row) {
    ASSERT_NE(row, nullptr);
    grid->MakeNodeVisible(row->Node());
    grid->SetFocusedNode(row->Node());
    grid->ShowEditor();
    ASSERT_TRUE(grid->HasEditor());
    TInspectorEdit* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Button(), nullptr) << "the row has a \"...\" button";
    QTest::mouseClick(editor->Button(), Qt::LeftButton);
    QApplication::processEvents();
  }

  // Saves a grab of a real window when QX_SHOT_DIR names a folder.
  static void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("QX_SHOT_DIR");
    if (w && !dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
  }

  TempUser user;
  std::unique_ptr<TMainForm> form;
  TPageForm* window = nullptr;

private:
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// Runs Answer once a visible top-level window of class D shows (a modal
// dialog runs its own loop meanwhile). A dialog that the answer does not
// close, or any other modal window, is rejected after the limit, so that a
// failing step ends the test instead of waiting for a click.
// Ready, when given, holds the answer back until it says so: it is asked at
// each tick, so that work the dialog does in nested event loops ends first.
template <class D>
void WhenShown(std::function<void(D*)> answer, bool* seen = nullptr, int limitMs = 30000,
               std::function<bool(D*)> ready = nullptr) {
  auto* timer = new QTimer;
  PendingAnswerTimers().emplace_back(timer);
  auto deadline = std::make_shared<QDeadlineTimer>(limitMs);
  auto done = std::make_shared<bool>(false);
  // A dialog may process events while it is being shown, before its modal
  // loop runs: it is answered once it has stayed up, the modal one, for a few ticks.
  auto ticks = std::make_shared<int>(0);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline, done, ready, ticks] {
    if (!*done) {
      D* up = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<D*>(w); d && d->isVisible()) up = d;
      const bool settled = up && (!up->isModal() || QApplication::activeModalWidget() == up);
      *ticks = settled ? *ticks + 1 : 0;
      if (up && *ticks >= 3 && (!ready || ready(up))) {
        *done = true;
        if (seen) *seen = true;
        answer(up);
        return;
      }
    }
    if (deadline->hasExpired()) {
      timer->stop();
      timer->deleteLater();
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
      return;
    }
    if (*done && !QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

}  // namespace qx::test
