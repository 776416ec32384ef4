// The icon table's lookups, the theme set-up (the desktop's theme first,
// breeze behind it), our own pictures, the tips of toolbar buttons and the
// rows the toolbars are packed into.
#include "uikit/actionicons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "uikit/toolbarrows.h"
#include "uikit/toolbartips.h"

namespace qx {
namespace {

// Counts pixels with an alpha above zero, so faint antialiased edges count as well as solid ones.
// Tests use it to tell a drawn picture from a blank one.
int OpaquePixels(const QImage& picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) > 0) ++n;
  return n;
}

TEST(ActionIcons, OurOwnPicturesAreCompiledInAndDraw) {
  for (const char* name :
       {"qx-dock-none", "qx-dock-left", "qx-dock-right", "qx-dock-top", "qx-dock-bottom", "qx-dock-client",
        "qx-anchor-left", "qx-anchor-top", "qx-anchor-right", "qx-anchor-bottom", "qx-radio-button", "qx-check-box"}) {
    const QIcon icon = ThemeIcon(name);
    // A null icon ends the test here, since its picture would have nothing to measure. The pixel
    // count then catches an icon that loads but draws blank: at 22 by 22 there are 484 pixels, and
    // more than 20 must be visible.
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_GT(OpaquePixels(IconPicture(icon, 22)), 20) << name;
  }
  EXPECT_TRUE(ThemeIcon("qx-no-such-picture").isNull());
  EXPECT_TRUE(ThemeIcon("no-such-icon-in-any-theme").isNull());
  EXPECT_TRUE(ThemeIcon("").isNull());
}

TEST(ActionIcons, TheTablesAnswerByNameNumberAndKind) {
  EXPECT_EQ(StudioActionIconName("actFileSavePage1"), "document-save");
  // Compared with the element table instead of a literal name, so the action and the element kind
  // 22 it inserts must keep the same icon.
  EXPECT_EQ(StudioActionIconName("actPaletteInsertImage1"), ElementKindIconName(22));
  EXPECT_EQ(StudioActionIconName("actNoSuchCommand"), "");
  EXPECT_EQ(EditorActionIconName("actFileSave"), "document-save");
  EXPECT_EQ(EditorActionIconName("actFileSavePage1"), "") << "the studio's names are not the editor's";
  EXPECT_EQ(ImageIconName(20), "view-fullscreen");
  EXPECT_EQ(ImageIconName(21), "view-restore");
  EXPECT_EQ(ImageIconName(7), "");
  EXPECT_EQ(ElementKindIconName(99), "");
  EXPECT_EQ(LibraryImageIconName(0), "folder");
  EXPECT_EQ(LibraryImageIconName(4), "");
  // Numbers 0 to 3 must each give a picture that really draws; 4 is the first number past them and
  // has no name.
  for (int i = 0; i < 4; ++i) EXPECT_GT(OpaquePixels(IconPicture(LibraryImageIcon(i), 18)), 20) << i;

  QAction action;
  SetActionImage(&action, 21);
  // The number stays readable on the action as a dynamic property, next to the icon chosen from
  // it.
  EXPECT_EQ(action.property("qxImageIndex").toInt(), 21);
  EXPECT_EQ(action.icon().name(), "view-restore");
}

TEST(ActionIcons, TheDesktopsThemeWinsAndBreezeFillsItsGaps) {
  InstallIconTheme();
  EXPECT_EQ(QIcon::fallbackThemeName(), "breeze");
  EXPECT_FALSE(QIcon::themeName().isEmpty());
  if (!QDir("/usr/share/icons/Adwaita").exists()) GTEST_SKIP() << "no second theme installed";
  // The theme name is global to the application, so it is kept here and put back at the end for
  // the tests that follow. The skip above returns before anything needs restoring.
  const QString before = QIcon::themeName();
  QIcon::setThemeName("breeze");
  // Breeze's own folder is the baseline: if the fallback were drawn in place of Adwaita's folder,
  // the two pictures would be equal.
  const QImage breeze = IconPicture(ThemeIcon("folder"), 22);
  QIcon::setThemeName("Adwaita");
  InstallIconTheme();
  EXPECT_EQ(QIcon::themeName(), "Adwaita") << "a theme the desktop names stays";
  EXPECT_NE(IconPicture(ThemeIcon("folder"), 22), breeze) << "the desktop's theme draws what it has";
  EXPECT_GT(OpaquePixels(IconPicture(ThemeIcon("distribute-horizontal-equal"), 22)), 20)
      << "breeze draws what the desktop's theme lacks";
  QIcon::setThemeName(before);
}

TEST(ToolBarTips, TheTipNamesTheShortcutOnceAndFollowsItsChanges) {
  QAction save("&Save Page");
  save.setShortcut(QKeySequence("Ctrl+S"));
  // No tip is set yet, so the text serves as one, without its mnemonic ampersand.
  EXPECT_EQ(ToolTipWithShortcut(&save), "Save Page (Ctrl+S)");
  save.setToolTip("Save the page (Ctrl+S)");
  EXPECT_EQ(ToolTipWithShortcut(&save), "Save the page (Ctrl+S)") << "a tip that names it already";
  save.setToolTip("Save the page");
  save.setShortcut(QKeySequence("F12"));
  EXPECT_EQ(ToolTipWithShortcut(&save), "Save the page (F12)");
  QAction plain("Text View");
  EXPECT_EQ(ToolTipWithShortcut(&plain), "Text View");
  EXPECT_EQ(ToolTipWithShortcut(nullptr), "");

  // Also a button added after the bar was set up.
  QMainWindow window;
  QToolBar* bar = window.addToolBar("bar");
  // Called while the bar is still empty, so the button made by the next addAction must be picked
  // up later.
  ShowShortcutsInToolTips(bar);
  bar->addAction(&save);
  window.show();
  QApplication::processEvents();
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(&save));
  ASSERT_NE(button, nullptr);
  // The help event is sent straight to the button, which avoids hovering and waiting for the tip's
  // delay.
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(button, &help);
  EXPECT_EQ(QToolTip::text(), "Save the page (F12)");
  QToolTip::hideText();
}

TEST(ToolBarRows, EachBarGoesIntoTheFirstRowWithRoom) {
  struct Case {
    std::vector<int> Widths;
    int Width;
    std::vector<std::vector<int>> Rows;
  };
  // The studio's bars, roughly: File, Edit, View, Format, palette, Align & Size,
  // Template, Deployment, Dock & Anchors, Simplified.
  const std::vector<int> studio = {254, 221, 327, 1358, 664, 725, 274, 367, 353, 228};
  const Case cases[] = {
      {studio, 1366, {{0, 1, 2, 6, 9}, {3}, {4, 7}, {5, 8}}},
      {studio, 1920, {{0, 1, 2, 4, 6}, {3, 7}, {5, 8, 9}}},
      {{500, 500, 500}, 1000, {{0}, {1}, {2}}},  // the spacing counts
      {{500, 500, 500}, 1010, {{0, 1}, {2}}},
      {{1500, 100}, 1000, {{0}, {1}}},  // too wide for any row: a row of its own
      {{100, 1500, 100}, 1000, {{0, 2}, {1}}},
      {{}, 1000, {}},
  };
  // The last argument is the spacing between bars: two of 500 need 500 + 5 + 500 = 1005, too much
  // for 1000 but not for 1010. Earlier rows are tried again for each bar: at 1366 the first holds
  // 254 + 221 + 327 + 274 and three gaps, 1091, so the last bar of 228 still fits at 1324.
  for (const Case& c : cases) EXPECT_EQ(PackToolBarRows(c.Widths, c.Width, 5), c.Rows) << c.Width;
}

TEST(ToolBarRows, NoRowIsWiderThanTheScreenAndTheOrderIsKept) {
  QMainWindow window;
  std::vector<QToolBar*> bars;
  for (int i = 0; i < 5; ++i) {
    QToolBar* bar = window.addToolBar(QString("bar %1").arg(i));
    for (int k = 0; k < 12; ++k) bar->addAction(QString("x%1").arg(k));
    bars.push_back(bar);
  }
  // The bars carry the same labels, so one width stands for all five. Twice that plus 40 leaves
  // room for two bars and their spacing but not for a third, giving rows of two, two and one.
  const int one = bars[0]->sizeHint().width();
  ArrangeToolBarRows(&window, bars, 2 * one + 40);
  window.resize(2 * one + 40, 400);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(bars[0]->y(), bars[1]->y());
  EXPECT_LT(bars[0]->x(), bars[1]->x());
  EXPECT_GT(bars[2]->y(), bars[0]->y());
  EXPECT_EQ(bars[2]->y(), bars[3]->y());
  EXPECT_GT(bars[4]->y(), bars[2]->y());
  for (QToolBar* bar : bars) {
    // Qt shows this extension button when a toolbar is too narrow for its actions, so a visible
    // one means the row was packed too full.
    const auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_FALSE(more && more->isVisible()) << bar->windowTitle().toStdString();
  }
  EXPECT_GE(ToolBarRowWidth(&window), kNarrowestScreenWidth);
}

}  // namespace
}  // namespace qx
