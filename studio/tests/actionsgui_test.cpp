/*
 * Tests the QAction objects made from the command table, both alone and in a shown window with
 * menus, toolbars, an explorer tree and a page area. Handlers are replaced by counters, so a test
 * can tell whether a command ran through Execute, through Run or through a simulated key press.
 * The remaining tests look at the bars, the bar manager's categories and how Apply carries a rule
 * result over to actions and controls. Key tests need an active window and the right widget in
 * focus, which is why they start from TWindow.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "studio/actionrules.h"
#include "studio/actions.h"
#include "studio/actionsgui.h"
#include "uikit/shortcuts/shortcutsform.h"

namespace qx {
namespace {

// A window with an explorer tree and a page area, as the main window has.
struct TWindow {
  TWindow() : actions(&window) {
    auto* split = new QSplitter(&window);
    explorer = new QTreeWidget(split);
    pages = new QMdiArea(split);
    page = new QLineEdit;
    // The line edit is made without a parent; addSubWindow wraps it in a subwindow that takes
    // ownership.
    pages->addSubWindow(page)->show();
    window.setCentralWidget(split);
    actions.FillMenuBar(window.menuBar());
    actions.AddToolbars(&window);
    actions.SetShortcutScopes(explorer, pages);
    window.resize(900, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    // Shortcuts reach only an active window, so the constructor waits for activation. It uses
    // EXPECT because the fatal ASSERT macros can't be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Must stay declared before actions: members are built in this order and destroyed in reverse,
  // so the window exists for as long as actions holds its address.
  QMainWindow window;
  TMainActions actions;
  QTreeWidget* explorer;
  QMdiArea* pages;
  QLineEdit* page;
};

TEST(MainActions, MadeFromTheTable) {
  QMainWindow window;
  TMainActions actions(&window);
  ASSERT_EQ(actions.Actions().size(), MainActionTable().size());
  QAction* save = actions.Action("actFileSavePage1");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->objectName(), "actFileSavePage1");
  EXPECT_EQ(save->text(), "&Save Page");
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(actions.Action("actStartWelcome")->text(), "First Aid ...");
  EXPECT_TRUE(actions.Action("actViewGrid1")->isChecked());
  EXPECT_FALSE(actions.Action("actEditUndoAll1")->isVisible());
  EXPECT_TRUE(actions.Action("actPopupInsertObject1")->property(kBarItemInsertObject).toBool());
  EXPECT_TRUE(actions.Action("actViewElementBorders1")->shortcut().isEmpty());
}

TEST(MainActions, DisabledOrHiddenCommandsAreBlocked) {
  QMainWindow window;
  TMainActions actions(&window);
  int ran = 0, after = 0;
  actions.AfterExecute = [&] { ++after; };
  // All three commands add to the same counter, so the totals below depend on the order of the
  // calls.
  for (const char* name : {"actFileSavePage1", "actEditUndoAll1", "actFileNewProject1"})
    actions.SetHandler(name, [&] { ++ran; });
  EXPECT_FALSE(actions.Execute(actions.Action("actFileSavePage1")));  // disabled
  // Enabled but still hidden, so the refusal that follows can only come from the visibility check.
  actions.Action("actEditUndoAll1")->setEnabled(true);
  EXPECT_FALSE(actions.Execute(actions.Action("actEditUndoAll1")));  // hidden
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(actions.Execute(actions.Action("actFileNewProject1")));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(after, 1);
  // Run skips the enabled check and also AfterExecute: ran goes to 2 while after stays at 1.
  actions.Run("actFileSavePage1");  // the program's own call passes
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(after, 1);
  // With Destroying set, Execute still runs the handler and returns true but no longer calls
  // AfterExecute, so ran becomes 3 and after remains 1.
  actions.Destroying = true;
  EXPECT_TRUE(actions.Execute(actions.Action("actFileNewProject1")));
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(after, 1);
}

TEST(MainActions, ShortcutOfADisabledCommandDoesNothing) {
  TWindow w;
  int saves = 0;
  w.actions.SetHandler("actFileSavePage1", [&] { ++saves; });
  w.page->setFocus();
  QTest::keyClick(w.page, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 0);
  // The key press is the same before and after; only the enabled state differs, so it alone
  // accounts for the count going from 0 to 1.
  w.actions.Action("actFileSavePage1")->setEnabled(true);
  QTest::keyClick(w.page, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
}

TEST(MainActions, F2RenamesInTheExplorerAndTogglesTheStateInAPage) {
  TWindow w;
  int renames = 0, states = 0;
  w.actions.SetHandler("actFileRename1", [&] { ++renames; });
  w.actions.SetHandler("actRunChangeDesignState", [&] { ++states; });
  // Both commands are enabled at once, so only the focused widget can decide which one F2 runs.
  w.actions.Action("actFileRename1")->setEnabled(true);
  w.actions.Action("actRunChangeDesignState")->setEnabled(true);
  w.explorer->setFocus();
  QTest::keyClick(w.explorer, Qt::Key_F2);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(states, 0);
  w.page->setFocus();
  QTest::keyClick(w.page, Qt::Key_F2);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(states, 1);
}

TEST(MainActions, MenusAndToolbars) {
  TWindow w;
  QStringList menus;
  for (QAction* menu : w.window.menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Project", "Tools", "&Windows", "&Help"}));
  const auto bars = w.window.findChildren<QToolBar*>();
  EXPECT_EQ(bars.size(), 10);
  auto* format = w.window.findChild<QToolBar*>("Format");
  ASSERT_NE(format, nullptr);
  // The bar holds the very QAction that Action returns, so a change of state or caption made once
  // shows wherever the command is placed.
  EXPECT_TRUE(format->actions().contains(w.actions.Action("actFormatBold1")));
  EXPECT_NE(w.actions.Control("FontName"), nullptr);
  auto* edit = w.window.findChild<QMenu*>("Menu_Edit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->actions().first(), w.actions.Action("actEditUndo1"));
}

// The size combo shows the texts the format bar puts in it whole.
TEST(MainActions, SizeComboShowsItsTextsWhole) {
  TWindow w;
  // Widened from 900 so that the format bar has room; a combo pushed off the bar would fail the
  // visibility check below.
  w.window.resize(1600, 600);
  // Lets the resize be laid out before widths are measured.
  QApplication::processEvents();
  for (const char* text : {"1  (  8 pt)", "2  (10 pt)", "7  (36 pt)", "13pt"}) {
    auto* combo = qobject_cast<QComboBox*>(w.actions.Control("FontSize"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    combo->setEditText(QString::fromLatin1(text));
    EXPECT_TRUE(combo->isVisible());
    QLineEdit* edit = combo->lineEdit();
    // Asks for two pixels beyond the text: a text 60 pixels wide needs an edit field of at least
    // 62.
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 2) << text;
  }
}

TEST(MainActions, BarManagerListsTheCommandsByCategory) {
  QMainWindow window;
  TMainActions actions(&window);
  TBarManager manager;
  actions.FillBarManager(manager);
  ASSERT_EQ(manager.Categories.size(), 30u);
  size_t items = 0, hidden = 0;
  for (const TBarCategory& category : manager.Categories) {
    items += category.Items.size();
    hidden += category.Visible ? 0 : 1;
  }
  // The total over all categories equals the size of the command table.
  EXPECT_EQ(items, 314u);
  EXPECT_EQ(hidden, 1u);
  // Unlike FindActionDef, the bar manager's lookup ignores case.
  EXPECT_EQ(manager.FindItem("ACTFILESAVEPAGE1"), actions.Action("actFileSavePage1"));
}

TEST(MainActions, AppliesTheRuleResult) {
  TWindow w;
  TRuleResult r;
  r.Enable("actFileSavePage1", true);
  // Sets only the caption of this entry.
  r["actPageCanGenerate"].Caption = "Include in Build";
  // The grid command starts out checked, so finding it unchecked later proves that Apply changed
  // it.
  r.Check("actViewGrid1", false);
  r.Controls.FontNameEnabled = true;
  r.Controls.FontName = "Verdana";
  r.Controls.PageStatusEnabled = true;
  r.Controls.PageStatus = 2;
  w.actions.Apply(r);
  EXPECT_TRUE(w.actions.Action("actFileSavePage1")->isEnabled());
  EXPECT_EQ(w.actions.Action("actPageCanGenerate")->text(), "Include in Build");
  EXPECT_FALSE(w.actions.Action("actViewGrid1")->isChecked());
  EXPECT_TRUE(w.actions.Control("FontName")->isEnabled());
  EXPECT_EQ(qobject_cast<QComboBox*>(w.actions.Control("FontName"))->currentText(), "Verdana");
  // Page status 2 selects the needs-review item and leaves the completed one unchecked.
  EXPECT_TRUE(w.actions.Item("PageStatusNeedsReview")->isChecked());
  EXPECT_FALSE(w.actions.Item("PageStatusCompleted")->isChecked());
  // Untouched commands keep their state.
  EXPECT_TRUE(w.actions.Action("actViewResolutionMarkers1")->isChecked());
}

}  // namespace
}  // namespace qx
