// The commands' pictures in the studio as its main routine builds it: every
// command, of the main window and of the library explorer, shows an icon of
// the theme (or one of ours), toolbars show pictures with the caption and
// shortcut as their tip, menus show picture and caption, and no toolbar is
// cut at the width of the narrowest screen the studio is laid out for.
#include "uikit/actionicons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "elements/elementmap.h"
#include "foundation/qtstring.h"
#include "studio/actions.h"
#include "studio/libexplorer.h"
#include "studio/startup.h"
#include "studio/tests/studiofixture.h"
#include "uikit/toolbarrows.h"
#include "uikit/toolbartips.h"

namespace qx {
namespace {

// An icon that draws something: a name the theme does not know, or an SVG
// without the engine that draws it, gives a null or an empty picture.
bool Draws(const QIcon& icon) {
  // One pixel with any opacity settles it. A picture of height 0 never enters the loops, so a null
  // image ends in false without a separate check.
  const QImage picture = IconPicture(icon, 22);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) > 0) return true;
  return false;
}

// Gives null for a missing bar or action, for an action that is not on this bar, and for an action
// shown by some other kind of widget, since qobject_cast passes null through. Callers therefore
// assert the result before using it.
QToolButton* ButtonOf(QToolBar* bar, QAction* action) {
  return bar && action ? qobject_cast<QToolButton*>(bar->widgetForAction(action)) : nullptr;
}

bool Overflows(QToolBar* bar) {
  // Qt's toolbar layout keeps its extension button as a child with this object name and shows it
  // when some actions do not fit. Its mere presence says nothing, so visibility decides. A child
  // of a hidden bar is never visible, so the answer means something only for a bar that is shown.
  const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  return more && more->isVisible();
}

// With the font the main routine gives every window.
class StudioIcons : public test::StudioTest {
protected:
  // The font has to be in place before the base class builds and shows the window, because button
  // and toolbar widths are measured from it. ChooseIdeFont comes before IdeFontName and
  // IdeFontSize are read, and the old font is saved before anything changes it.
  void SetUp() override {
    savedFont_ = QApplication::font();
    ChooseIdeFont();
    QApplication::setFont(QFont(ToQString(IdeFontName), IdeFontSize));
    StudioTest::SetUp();
  }
  // Reverse order of SetUp: the window goes first, then the application-wide font is put back, so
  // later tests in the same process do not inherit it.
  void TearDown() override {
    StudioTest::TearDown();
    QApplication::setFont(savedFont_);
  }

private:
  QFont savedFont_;
};

TEST_F(StudioIcons, EveryCommandOfTheMainWindowAndTheLibraryExplorerDrawsItsIcon) {
  int checked = 0;
  for (const TActionDef& def : MainActionTable()) {
    QAction* action = form->Action(def.Name);
    // Stops the test at an unknown name, as the action is dereferenced just below.
    ASSERT_NE(action, nullptr) << def.Name;
    // Two separate conditions: the table must name an icon for the command, and the action must
    // carry a picture with visible pixels. A name that the theme cannot resolve passes the first
    // and fails the second.
    EXPECT_FALSE(StudioActionIconName(def.Name).empty()) << def.Name << " has no icon in the table";
    EXPECT_TRUE(Draws(action->icon())) << def.Name << " shows no icon";
    ++checked;
  }
  // Pins the size of the table, so entries that vanish are noticed although the loop itself would
  // still pass. Adding or removing a main window command means changing this number.
  EXPECT_EQ(checked, 314);

  ASSERT_TRUE(form->ExecuteCommand("actViewLibrary1"));
  // The pointer is global and is checked only after the command that should bring the explorer up;
  // everything below reads through it.
  ASSERT_NE(LibExplorerForm, nullptr);
  // Only actions owned directly by the explorer are gathered; those that belong to its nested
  // widgets stay out, and the loop also skips actions without an object name.
  const QList<QAction*> own = LibExplorerForm->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
  int named = 0;
  for (const QAction* action : own) {
    if (action->objectName().isEmpty()) continue;
    ++named;
    EXPECT_TRUE(Draws(action->icon())) << FromQString(action->objectName()) << " shows no icon";
  }
  // A lower bound, so new explorer commands do not break the test, while an empty or much
  // shortened list does.
  EXPECT_GE(named, 15) << "the views, the refresh and open commands, read-only, help and the shell menus";
}

TEST_F(StudioIcons, TheSwitchedImagesFollowTheState) {
  // Full screen: image 20 while off, 21 while on.
  QAction* full = form->Action("actShowFullScreen1");
  // The image number and the icon's name are checked as a pair, because a switch that updates one
  // and not the other would leave the button out of step with its state.
  EXPECT_EQ(full->property("qxImageIndex").toInt(), 20);
  EXPECT_EQ(full->icon().name(), "view-fullscreen");
  form->SetFullScreen(true);
  EXPECT_EQ(full->property("qxImageIndex").toInt(), 21);
  EXPECT_EQ(full->icon().name(), "view-restore");
  // Leaves full screen again, which also shows that the change works in both directions before the
  // rest of the test goes on.
  form->SetFullScreen(false);
  EXPECT_EQ(full->icon().name(), "view-fullscreen");

  // "Use Selected Template": 122 checked, 123 not; the port item: 215 while no server runs here.
  OpenSample();
  // Called directly so that the check state read below is current and does not depend on when the
  // window would next refresh its actions.
  form->UpdateActionStates();
  QAction* use = form->Action("actPageUseSelectedTemplate");
  // The expected image is derived from the action's own check state, so the test holds whichever
  // state the sample project leads to: checked asks for 122, unchecked for 123.
  const int image = use->isChecked() ? 122 : 123;
  EXPECT_EQ(use->property("qxImageIndex").toInt(), image);
  EXPECT_EQ(FromQString(use->icon().name()), ImageIconName(image));
  // Covers both pictures of each pair, including those the current state does not show.
  for (int number : {20, 21, 122, 123, 214, 215}) EXPECT_TRUE(Draws(ImageIcon(number))) << number;
}

TEST_F(StudioIcons, ThePaletteTheInsertMenuAndTheExplorerShowOneIconPerKind) {
  // Each row ties a palette command and its insert-menu twin to one element kind number. The
  // command names are looked up exactly as spelt here, and the last row differs in case between
  // the two columns.
  static const struct {
    const char* Palette;
    const char* Popup;
    int Kind;
  } kCases[] = {
      {"actPaletteInsertBasicPanel1", "actPopupInsertBasicPanel1", 6},
      {"actPaletteInsertTextfield1", "actPopupInsertTextfield1", 19},
      {"actPaletteInsertRichedit1", "actPopupInsertRichedit1", 21},
      {"actPaletteInsertImage1", "actPopupInsertImage1", 22},
      {"actPaletteInsertAction1", "actPopupInsertAction1", 28},
      {"actPaletteInsertCondPanel1", "actPopupInsertCondPanel1", 7},
      {"actPaletteInsertGraphicText1", "actPopupInsertGraphicText1", 29},
      {"actPaletteInsertFormPanel1", "actPopupInsertFormPanel1", 5},
      {"actPaletteInsertOneLineTextInput1", "actPopupInsertOneLineTextInput1", 15},
      {"actPaletteInsertScrollingTextInput1", "actPopupInsertScrollingTextInput1", 20},
      {"actPaletteInsertPushButton1", "actPopupInsertPushButton1", 27},
      {"actPaletteInsertCheckBox1", "actPopupInsertCheckBox1", 25},
      {"actPaletteInsertRadioButton1", "actPopupInsertRadioButton1", 24},
      {"actPaletteInsertDropDownMenu1", "actPopupInsertDropDownMenu1", 26},
      {"actPaletteInsertListBox1", "actPopupInsertListBox1", 23},
      {"actPaletteInsertFilebox1", "actPopupInsertFilebox1", 16},
      {"actPaletteInsertScript1", "actPopupInsertScript1", 11},
      {"actPaletteInsertCss1", "actPopupInsertCss1", 14},
      {"actPaletteInsertHtmlField1", "actPopupInsertHtmlField1", 17},
      {"actPaletteInsertXslTemplate1", "actPopupInsertXslTemplate1", 12},
      {"actPaletteInsertDummy1", "actPopupInsertDummy1", 13},
      {"actPaletteInsertObject1", "actPopupInsertObject1", 30},
      {"actPaletteInsertXSL1", "actPopupInsertXsl1", 18},
  };
  // The comparison below reads the explorer's image list, which is reached through the open
  // project.
  OpenSample();
  for (const auto& c : kCases) {
    // Both commands are compared with the name found from the kind, so they are also equal to each
    // other.
    const std::string_view name = ElementKindIconName(c.Kind);
    EXPECT_EQ(StudioActionIconName(c.Palette), name) << c.Palette;
    EXPECT_EQ(StudioActionIconName(c.Popup), name) << c.Popup;
    // The explorer's picture of an element of that kind is the same icon.
    const int image = ElementIconByKind(c.Kind);
    // The number is used as an index into the image list next, so a negative answer has to stop
    // the test here.
    ASSERT_GE(image, 0) << c.Kind;
    // QImage equality also depends on size and pixel format. The expected picture is therefore
    // drawn at 18 pixels, taken through a pixmap and back, and both sides are converted to ARGB32
    // before they are compared.
    EXPECT_EQ(
        Explorer()->Images().Image(image).convertToFormat(QImage::Format_ARGB32),
        QPixmap::fromImage(IconPicture(ElementKindIcon(c.Kind), 18)).toImage().convertToFormat(QImage::Format_ARGB32))
        << c.Palette;
  }
}

TEST_F(StudioIcons, NoToolbarIsCutAtTheNarrowestScreenAndThePaletteIsWhole) {
  form->resize(kNarrowestScreenWidth, 768);
  // Lets the toolbar layout react to the new width before any geometry is read.
  QApplication::processEvents();
  // Asked of the style instead of written as a number, so the check follows whatever style the
  // tests run with.
  const int iconSize = form->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, form.get());
  int shown = 0;
  for (const TBarDef& def : MainToolbars()) {
    QToolBar* bar = form->FindBar(ToQString(def.Name));
    // Missing and hidden bars are passed over here; the count after the loop keeps a bar that
    // disappeared from going unnoticed.
    if (!bar || !bar->isVisible()) continue;
    ++shown;
    // QRect::right() is left plus width minus one, so a bar from x = 0 with a width of 800 ends at
    // 799.
    EXPECT_LE(bar->geometry().right(), form->width()) << def.Name;
    // Needed besides the position: a squeezed bar can lie wholly inside the window and still hide
    // buttons behind its extension button.
    EXPECT_FALSE(Overflows(bar)) << def.Name << " is cut: " << bar->width() << " of " << bar->sizeHint().width();
    EXPECT_EQ(bar->iconSize(), QSize(iconSize, iconSize)) << def.Name << " takes the style's size";
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << def.Name;
  }
  EXPECT_EQ(shown, 9) << "every toolbar but the simplified one";
  QToolBar* palette = form->FindBar("BasicElements");
  ASSERT_NE(palette, nullptr);
  for (QAction* action : palette->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    QWidget* button = palette->widgetForAction(action);
    ASSERT_NE(button, nullptr) << FromQString(action->objectName());
    // A button pushed out by lack of room is hidden although its action stays visible, which is
    // why the widget is asked and not the action.
    EXPECT_TRUE(button->isVisible()) << FromQString(action->objectName()) << " is not on the palette";
  }
}

TEST_F(StudioIcons, ToolbarButtonsTipTheirCaptionOrHintWithTheShortcut) {
  // The bracketed part appears only where the action has a shortcut; the Panel row covers a
  // command without one.
  static const struct {
    const char* Bar;
    const char* Action;
    const char* Tip;
  } kCases[] = {
      {"File", "actFileSavePage1", "Save Page (Ctrl+S)"},
      {"File", "actFileOpenProject1", "Open Project (Ctrl+Shift+O)"},
      {"Edit", "actEditUndo1", "Undo (Ctrl+Z)"},
      {"BasicElements", "actPaletteInsertArrowButton1", "Release insertion (Shift+Esc)"},
      {"BasicElements", "actPaletteInsertBasicPanel1", "Panel"},
      {"View", "actRunChangeDesignState", "Edit state (F2)"},
  };
  for (const auto& c : kCases) {
    QToolBar* bar = form->FindBar(c.Bar);
    QAction* action = form->Action(c.Action);
    QToolButton* button = ButtonOf(bar, action);
    ASSERT_NE(button, nullptr) << c.Action;
    // Checks the composed text first; the event below then checks that the button really shows
    // that text.
    EXPECT_EQ(FromQString(ToolTipWithShortcut(action)), c.Tip) << c.Action;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << c.Action;
    // What the button shows when the pointer rests on it.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers at once, so the tip can be read on the next line without waiting.
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(FromQString(QToolTip::text()), c.Tip) << c.Action;
    QToolTip::hideText();
  }
  // A shortcut the user changes is the one the tip names.
  QAction* save = form->Action("actFileSavePage1");
  // The tip must be built from the action's current shortcut. The change stays within this test,
  // as SetUp builds a new window each time.
  save->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
  EXPECT_EQ(FromQString(ToolTipWithShortcut(save)), "Save Page (Ctrl+Shift+K)");
}

TEST_F(StudioIcons, MenusShowIconAndCaption) {
  // An action without its own setting follows this application attribute, so with it set the icons
  // would be missing from the menus whatever the actions carry.
  EXPECT_FALSE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
  for (const char* name : {"Menu_Edit1", "Menu_File1"}) {
    auto* menu = form->menuBar()->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action->objectName().isEmpty()) continue;
      // These entries are exempt from the icon and caption checks, like separators and unnamed
      // actions.
      if (action->objectName().startsWith("PageStatus")) continue;
      EXPECT_TRUE(action->isIconVisibleInMenu()) << FromQString(action->objectName());
      EXPECT_TRUE(Draws(action->icon())) << FromQString(action->objectName());
      EXPECT_FALSE(action->text().isEmpty()) << FromQString(action->objectName());
    }
  }
  // The sub-menus of the format bar show their pictures too.
  QToolBar* format = form->FindBar("Format");
  // Counted because a bar without any sub-menu would pass the loop without checking anything.
  int menus = 0;
  for (QAction* action : format->actions())
    if (action->menu()) {
      ++menus;
      EXPECT_TRUE(Draws(action->icon())) << FromQString(action->text());
    }
  EXPECT_EQ(menus, 2) << "Insert and Table";
  // And those of the designer's context menu.
  auto* popup = form->findChild<QMenu*>("DesignerPopupMenu");
  ASSERT_NE(popup, nullptr);
  // The counter is used again for the second menu, so it starts over.
  menus = 0;
  for (QAction* action : popup->actions())
    if (action->menu()) {
      ++menus;
      EXPECT_TRUE(Draws(action->icon())) << FromQString(action->text());
    }
  EXPECT_EQ(menus, 7) << "Alignment, Size, Dock, Format, Context, Library, Insert";
}

// Needs no main window, so it does without the fixture and asks for the icons by command name.
TEST(StudioIconTheme, ThemedAndOwnIconsScaleWithTheScreen) {
  // The SVG engine draws them at any size: twice the pixels at twice the scale.
  for (const QIcon& icon : {StudioActionIcon("actFileSavePage1"), StudioActionIcon("actDockLeft")}) {
    ASSERT_FALSE(icon.isNull());
    // 24 logical pixels at a ratio of 2.0 make 48 device pixels. QIcon does not enlarge a fixed
    // bitmap beyond its own size, so a small raster picture would come back smaller and fail.
    EXPECT_EQ(icon.pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48));
  }
  // Qt searches the fallback theme for names the current theme lacks, so this setting decides what
  // such icons look like.
  EXPECT_EQ(QIcon::fallbackThemeName(), QStringLiteral("breeze"));
}

}  // namespace
}  // namespace qx
