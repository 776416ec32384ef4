// The editor's commands show the theme's icons: every command of the frame,
// the toolbar with pictures only and the caption and shortcut as its tips,
// the menus with picture and caption.
#include "uikit/actionicons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "foundation/qtstring.h"
#include "foundation/testing/tempuser.h"
#include "uikit/toolbartips.h"
#include "xmleditor/mainform.h"

namespace qx {
namespace {

// Renders the icon and looks for one pixel that is not fully transparent. An icon that exists but
// paints nothing therefore fails, and so does an empty picture, for which the loops never run.
bool Draws(const QIcon& icon) {
  const QImage picture = IconPicture(icon, 22);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) > 0) return true;
  return false;
}

// Shows a real main window for each test. The window is declared after the temporary user, so it
// is created later and destroyed first, while that user still exists.
class EditorIcons : public ::testing::Test {
protected:
  void SetUp() override {
    // Closing the last window would otherwise ask the application shared by the tests to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    frame_ = std::make_unique<TMainXmlEditForm>();
    frame_->resize(1366, 768);
    frame_->show();
    QApplication::processEvents();
  }
  test::TempUser user_;
  std::unique_ptr<TMainXmlEditForm> frame_;
};

TEST_F(EditorIcons, EveryCommandOfTheFrameDrawsItsIcon) {
  int checked = 0;
  for (QAction* action : frame_->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    const std::string name = FromQString(action->objectName());
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    if (name.rfind("act", 0) != 0) continue;
    ++checked;
    EXPECT_FALSE(EditorActionIconName(name).empty()) << name << " has no icon in the table";
    EXPECT_TRUE(Draws(action->icon())) << name << " shows no icon";
  }
  // The exact count also catches a loop that matched nothing. Adding or removing a command means
  // changing this number.
  EXPECT_EQ(checked, 50) << "the commands of the frame";
}

TEST_F(EditorIcons, TheToolbarShowsPicturesWithCaptionAndShortcutAsTipsAndMenusShowBoth) {
  auto* bar = frame_->findChild<QToolBar*>("Toolbar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  // This is Qt's internal name for the button that appears when a toolbar's contents do not fit;
  // having no such button is fine too.
  const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  EXPECT_FALSE(more && more->isVisible()) << "the toolbar is cut at 1366 pixels";
  int buttons = 0;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    ++buttons;
    EXPECT_TRUE(Draws(action->icon())) << FromQString(action->objectName());
  }
  EXPECT_EQ(buttons, 22);
  EXPECT_EQ(FromQString(ToolTipWithShortcut(frame_->Action("actFileSave"))), "Save (Ctrl+S)");
  // An action without a shortcut gets its caption alone, with no empty brackets.
  EXPECT_EQ(FromQString(ToolTipWithShortcut(frame_->Action("actXMLTextView"))), "Text View");

  EXPECT_FALSE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
  for (QMenu* menu : frame_->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (QAction* action : menu->actions()) {
      // Entries that open a submenu and entries without an object name are not held to the icon
      // rule.
      if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
      EXPECT_TRUE(action->isIconVisibleInMenu()) << FromQString(action->objectName());
      EXPECT_TRUE(Draws(action->icon())) << FromQString(action->objectName());
    }
  }
}

}  // namespace
}  // namespace qx
