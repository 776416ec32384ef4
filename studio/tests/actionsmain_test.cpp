// The command table in the real main window: its menus and toolbars, the
// shortcut editor's categories, and the blocking of disabled commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "foundation/testing/tempuser.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "uikit/shortcuts/shortcutsform.h"

namespace qx {
namespace {

// Gives each test a fresh main window under its own temporary user. SetUp shows the window and
// waits until it is active, since key presses would otherwise not reach its shortcuts. TearDown
// also runs when that wait fails, which works because the form is created before the assertion.
class MainCommandsTest : public testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    form->close();
    form.reset();
    // This flag outlives the form, so it is cleared here to keep the next test in the same process
    // from starting in the shutting-down state.
    ShuttingDown = false;
  }
  // The reference belongs to the form and must not be kept past TearDown.
  TMainActions& Actions() { return form->Commands().Actions(); }

  // Declared before form, so the temporary user is in place before the window is made and goes
  // away after it.
  test::TempUser user;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainCommandsTest, MenusToolbarsAndShortcutCategories) {
  QStringList menus;
  for (QAction* menu : form->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Project", "Tools", "&Windows", "&Help"}));
  EXPECT_EQ(form->Bars().size(), 10u);
  for (const char* bar :
       {"File", "Edit", "View", "Format", "BasicElements", "AlignSize", "Deployment", "DockAnchors"}) {
    ASSERT_NE(form->FindBar(bar), nullptr) << bar;
    EXPECT_TRUE(form->FindBar(bar)->isVisible()) << bar;
  }
  EXPECT_EQ(form->BarManager().Categories.size(), 30u);
  // The bar manager, the form and the command set must all hand out the same QAction, not equal
  // copies.
  EXPECT_EQ(form->BarManager().FindItem("actFileSavePage1"), Actions().Action("actFileSavePage1"));
  EXPECT_EQ(form->FindAction("actFileSavePage1"), Actions().Action("actFileSavePage1"));
}

TEST_F(MainCommandsTest, CtrlSWithoutAModifiedPageSavesNothing) {
  int saves = 0;
  Actions().SetHandler("actFileSavePage1", [&] { ++saves; });
  // Computes the states with no page open, which is what disables the save command.
  form->Commands().UpdateActionStates();
  QAction* save = Actions().Action("actFileSavePage1");
  EXPECT_FALSE(save->isEnabled());
  // The key is sent to the explorer tree, so the test also shows that Ctrl+S is not tied to a page
  // having focus.
  QWidget* tree = form->ExplorerTreeList();
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 0);
  // Calling Execute directly is refused as well, so the block does not depend on how the command
  // is reached.
  EXPECT_FALSE(Actions().Execute(save));
  EXPECT_EQ(saves, 0);

  // The same key reaches the command while it is enabled, and the save rule
  // run after every command takes it away again.
  save->setEnabled(true);
  QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(save->isEnabled());
  QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
}

TEST_F(MainCommandsTest, RecomputationWithoutProjectOrWindow) {
  form->Commands().UpdateActionStates();
  for (const char* name : {"actWindowsTileHorz1", "actWindowsCascade1", "actWindowsNextWindow1",
                           "actRunBuildActiveDeployment1", "actEditCopy1", "actFormatBold1", "actAlignToLeft"})
    EXPECT_FALSE(Actions().Action(name)->isEnabled()) << name;
  EXPECT_TRUE(Actions().Action("actFileNewProject1")->isEnabled());
  EXPECT_TRUE(Actions().Action("actShowHideExplorerPage1")->isChecked());
  EXPECT_TRUE(form->ExplorerVisible());
  // Hiding the explorer through its command is kept by the next recomputation.
  Actions().Action("actShowHideExplorerPage1")->trigger();
  form->Commands().UpdateActionStates();
  EXPECT_FALSE(form->ExplorerVisible());
  // The tooltip describes what the next click will do, so it offers to show the explorer once that
  // is hidden.
  EXPECT_EQ(Actions().Action("actShowHideExplorerPage1")->toolTip(), "Show project explorer");
  EXPECT_TRUE(Actions().Action("actShowFormatBar1")->isChecked());
  // The bar is hidden directly and not through its command; the recomputation has to read the
  // bar's real visibility and uncheck the command.
  form->FindBar("Format")->hide();
  form->Commands().UpdateActionStates();
  EXPECT_FALSE(Actions().Action("actShowFormatBar1")->isChecked());
  EXPECT_FALSE(Actions().Action("actDwmOff")->isVisible());
}

TEST_F(MainCommandsTest, AnActivatedWindowEnablesTheWindowCommands) {
  form->Commands().UpdateActionStates();
  EXPECT_FALSE(Actions().Action("actWindowsCascade1")->isEnabled());
  // A plain widget, not a page form, so it counts as a window for the window commands but not as a
  // page.
  auto* page = new QWidget;
  form->MdiArea()->addSubWindow(page)->show();
  form->MdiArea()->setActiveSubWindow(form->MdiArea()->subWindowList().first());
  // Nothing here calls UpdateActionStates: activating the subwindow must lead to it. The wait runs
  // the event loop and ends as soon as the command is enabled, after five seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Actions().Action("actWindowsCascade1")->isEnabled(); }, 5000));
  // Not a page window: the page commands stay off.
  EXPECT_FALSE(Actions().Action("actFileSavePage1")->isEnabled());
  EXPECT_FALSE(Actions().Action("actRunChangeDesignState")->isEnabled());
}

}  // namespace
}  // namespace qx
