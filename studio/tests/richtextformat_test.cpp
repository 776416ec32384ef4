// The format bar's value dialogs and sub-menus in the real main window: the
// custom-colour buttons, the background picture, the "Insert" and "Table"
// sub-menus, and the commands that stay off until their operation exists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include "foundation/nativepath.h"
#include "foundation/strutils.h"
#include "studio/actionrules.h"
#include "studio/tests/richmainfixture.h"

namespace qx::test {
namespace {

// A menu's entries by action name, "-" for a separator and ">Title" for a sub-menu.
std::vector<std::string> Entries(const QMenu* menu) {
  // Keeps the menu's order, so a comparison with an expected list checks positions and separators
  // as well as presence.
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      out.push_back("-");
    else if (a->menu())
      out.push_back(">" + FromQString(a->menu()->title()));
    else
      out.push_back(FromQString(a->objectName()));
  }
  return out;
}

// Matches the title exactly and gives null when the bar has no such sub-menu, so callers assert
// before using it. The menu stays owned by the window's side.
QMenu* BarMenu(QToolBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return nullptr;
}

using RichFormatTest = RichMainWindowTest;

TEST_F(RichFormatTest, FormatBarHoldsTheInsertAndTableSubMenusAndUnmergeIsLinkedNowhere) {
  QToolBar* bar = form->FindBar("Format");
  ASSERT_NE(bar, nullptr);
  QMenu* insert = BarMenu(bar, "Insert");
  QMenu* table = BarMenu(bar, "Table");
  ASSERT_NE(insert, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Entries(insert), (std::vector<std::string>{"actRVInsertPicture", "actRVInsertLine", "-", "actEditHyperlink",
                                                       "actRVInsertBookmark"}));
  EXPECT_EQ(Entries(table), (std::vector<std::string>{"actRVTableInsert",
                                                      "-",
                                                      "actRVTableInsertRowAbove",
                                                      "actRVTableInsertRowBelow",
                                                      "actRVTableInsertColumnLeft",
                                                      "actRVTableInsertColumnRight",
                                                      "-",
                                                      "actRVTableDeleteRows",
                                                      "actRVTableDeleteColumns",
                                                      "-",
                                                      "actRVTableMergeCells",
                                                      ">Split",
                                                      "-",
                                                      "actRVVertAlignDefault",
                                                      "actRVVertAlignTop",
                                                      "actRVVertAlignMid",
                                                      "actRVVertAlignBottom",
                                                      "-",
                                                      "actRVTableProperties",
                                                      "actRVCellProperties",
                                                      "actRVTableRepeat"}));
  // The entry list checked above holds a single sub-menu, ">Split", so the loop can only end on
  // that one.
  QMenu* split = nullptr;
  for (QAction* a : table->actions())
    if (a->menu()) split = a->menu();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(Entries(split), (std::vector<std::string>{"actRVTableSplitVertically", "actRVTableSplitHorizontally"}));
  // The bar's buttons open their menus at once.
  for (QMenu* m : {insert, table}) {
    // The bar makes a tool button for a menu's action; the popup mode is a property of that button
    // and not of the menu, hence the detour.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m->menuAction()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
  }

  // Looked up by object name, because no bar or menu leads to it.
  auto* unmerge = form->findChild<QMenu*>("Menu_RVTableUnmerge");
  ASSERT_NE(unmerge, nullptr);
  EXPECT_EQ(unmerge->title(), "Unmerge");
  EXPECT_EQ(Entries(unmerge), (std::vector<std::string>{"actRVTableUnmergeRows", "actRVTableUnmergeColumns",
                                                        "actRVTableUnmergeRowsAndColumns"}));
  // An action lists the widgets it was added to. An empty list proves that the menu exists but
  // hangs in no bar and no other menu.
  EXPECT_TRUE(unmerge->menuAction()->associatedObjects().isEmpty());
}

TEST_F(RichFormatTest, RulesThatEnableCommandsWithoutOperationLeaveThemOff) {
  // The format rules for a rich-text element in live editing enable the table commands.
  TActionSnapshot s;
  // A snapshot filled by hand instead of taken from the window: an open project, one loaded page
  // that is neither locked nor minimised, and an editable rich-text target that has an XML value.
  // FormatRules works from this alone, so the test needs no page.
  s.ControllerExists = s.ProjectOpen = true;
  s.MdiChildren = 1;
  s.Window.Exists = s.Window.PageLoaded = true;
  s.Window.Locked = s.Window.Minimised = false;
  s.Target.Exists = s.Target.Editable = true;
  s.Target.Kind = ekRichText;
  s.Target.Props[tpXmlValue].Exists = true;
  TRuleResult r;
  FormatRules(s, r, false);
  // Checked on the rule result first, so that the state of the real action further down is known
  // to come from a rule that asked for it.
  ASSERT_EQ(r.Find("actRVTableInsert")->Enabled, true);
  // The background picture has no operation: enabled by a rule, it stays off.
  r.Enable("actRVFormatBackGroudPicture", true);
  // Carries the rule result over to the window's real actions. This is the step that holds back a
  // command without an operation, whatever the rules said.
  form->Commands().States().Apply(r);
  EXPECT_FALSE(Actions().Action("actRVFormatBackGroudPicture")->isEnabled());
  // A command whose operation exists keeps what the rules gave it.
  EXPECT_TRUE(Actions().Action("actRVTableInsert")->isEnabled());
  ASSERT_EQ(r.Find("actRVPlainBullets")->Enabled, true);
  EXPECT_TRUE(Actions().Action("actRVPlainBullets")->isEnabled());
  ASSERT_EQ(r.Find("actRVInsertPicture")->Enabled, true);
  EXPECT_TRUE(Actions().Action("actRVInsertPicture")->isEnabled());
}

// --- the custom-colour buttons --------------------------------------------------------------

struct PaletteCall {
  // What the palette was last asked with. The colour starts at -1, which none of the test's
  // colours equals, and an empty position means that the caller named no place for the palette.
  int calls = 0;
  TColor given = -1;
  std::optional<QPoint> at;
  QWidget* caller = nullptr;
};

// Each pass goes through four stages on one combo: a click under its guard, an accepted colour, a
// cancelled one, and the combo switched off.
TEST_F(RichFormatTest, CustomColourButtonsOpenThePaletteUnderTheButtonUnlessTheirGuardHolds) {
  Show();
  const struct {
    // The guards are of two kinds. Font and background use counters that must be raised and
    // lowered in pairs, while the border has a plain flag that is set directly.
    const char* combo;
    std::function<void(TUpdateCounters&, bool)> guard;
  } cases[] = {
      {"FontColor", [](TUpdateCounters& c, bool on) { on ? c.IncFormatUpdate() : c.DecFormatUpdate(); }},
      {"BackgroundColor", [](TUpdateCounters& c, bool on) { on ? c.IncBackgroundUpdate() : c.DecBackgroundUpdate(); }},
      {"BorderColor", [](TUpdateCounters& c, bool on) { c.Border = on; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combo);
    auto* combo = qobject_cast<QComboBox*>(Actions().Control(c.combo));
    QToolButton* button = CustomColorButton(form.get(), c.combo);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(button, nullptr);
    combo->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());  // the button follows its combo
    SetComboColor(combo, 0x0000FF);    // red
    PaletteCall seen;
    // Colours keep red in the lowest byte: 0x563412 is red 0x12, green 0x34 and blue 0x56, which
    // the combo shows as "#123456".
    TColor answer = 0x563412;
    bool ok = true;
    // Captures by reference, so changing ok and answer later changes the next reply. The
    // references point into this pass of the loop; the next pass installs its own function, and
    // the fixture's TearDown puts the saved dialogs back.
    FormatDialogs().ColorPalette = [&](TColor& color, std::optional<QPoint> at, QWidget* caller) {
      ++seen.calls;
      seen.given = color;
      seen.at = at;
      seen.caller = caller;
      color = answer;
      return ok;
    };
    // Made after the combo was set to red, so that only changes coming from the palette are
    // counted.
    QSignalSpy changes(combo, &QComboBox::currentIndexChanged);

    // While the combo's guard holds nothing opens.
    TUpdateCounters& counters = form->Commands().States().Counters;
    // Raised for one click only. Left on, it would swallow the clicks below as well.
    c.guard(counters, true);
    button->click();
    c.guard(counters, false);
    EXPECT_EQ(seen.calls, 0);

    button->click();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.given, 0x0000FF);
    EXPECT_EQ(seen.caller, form.get());
    if (button->isVisible()) {
      ASSERT_TRUE(seen.at.has_value());
      // The palette hangs two pixels below the button's bottom right pixel. A 20 x 20 button at
      // (100, 50) on the screen has that pixel at (119, 69), so the palette is expected at (119,
      // 71).
      const QPoint corner = button->mapToGlobal(QPoint(button->width() - 1, button->height() - 1));
      EXPECT_EQ(*seen.at, QPoint(corner.x(), corner.y() + 2));
    } else {
      EXPECT_FALSE(seen.at.has_value());  // in the bar's overflow: centred
    }
    EXPECT_EQ(combo->currentText(), "#123456");
    EXPECT_EQ(changes.count(), 1);

    // Cancel leaves the combo as it was.
    ok = false;
    // The function still writes this colour before it returns false, so the combo must go by the
    // return value and not by the changed argument.
    answer = 0x00FF00;
    button->click();
    EXPECT_EQ(combo->currentText(), "#123456");
    EXPECT_EQ(changes.count(), 1);
    // Switching the combo off has to take the button with it, as switching it on did above.
    combo->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
  }
}

// Covers the two ways to have no place: a button that was never shown, and no button at all.
TEST(PaletteAnchor, AButtonNotOnScreenCentresThePalette) {
  QToolButton hidden;
  EXPECT_FALSE(PaletteAnchor(&hidden).has_value());
  EXPECT_FALSE(PaletteAnchor(nullptr).has_value());
}

// --- the background picture --------------------------------------------------------------------

TEST_F(RichFormatTest, BackgroundPictureGoesToTheSourceOfAnImageAndToTheBackgroundOfOthers) {
  OpenHome();
  const std::string shop = user.Studio("work/shop/Shop/");
  // A file inside the site's folder is stored relative to it: shop + "img\sale.png" becomes
  // "img\sale.png". A file outside is refused with a message, and a cancelled choice changes
  // nothing without one.
  const struct {
    const char* element;
    const char* property;  // path below the element
    std::string chosen;    // "" cancels
    std::string stored;    // expected afterwards; "=" the value before
    bool message;
  } cases[] = {
      {"Logo", "source", shop + "img\\sale.png", "img\\sale.png", false},
      {"Content", "background.image", shop + "img\\back.gif", "img\\back.gif", false},
      {"Logo", "source", "Z:\\elsewhere\\far.png", "=", true},
      {"Intro", "background.image", "", "=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.chosen);
    TBaseElement* element = Find(home, c.element);
    ASSERT_NE(element, nullptr);
    // The command works on the selected element. The check that follows makes sure the
    // controller's target has really moved there before anything is changed.
    window->PageDesigner()->Select(Control(c.element));
    ASSERT_EQ(form->Controller()->GetTargetElement()->GetName(), c.element);
    TProperty* property = element->FindByPath(c.property);
    ASSERT_NE(property, nullptr);
    // Read before the command runs, for the rows whose stored value is "=".
    const std::string before = property->GetValue();
    TPictureChooserRequest asked;
    int asks = 0;
    FormatDialogs().ChoosePicture = [&](const TPictureChooserRequest& request, std::string& chosen) {
      ++asks;
      asked = request;
      chosen = c.chosen;
      return !c.chosen.empty();
    };
    // Emptied for each row, so that the count below speaks of this row's command only.
    Recorder().Calls.clear();
    const int inspected = inspector.inspected;
    QAction* command = Actions().Action("actBkgroundPicture");
    command->setEnabled(true);
    Actions().Execute(command);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(asked.SiteFolder, "Shop.qxsi");
    EXPECT_EQ(asked.GroupKind, 8);
    EXPECT_EQ(asked.Caption, "Open");
    EXPECT_EQ(asked.Filter, kBackgroundPictureFilter);
    EXPECT_EQ(asked.SideBarItem, 0);
    EXPECT_EQ(property->GetValue(), std::string(c.stored) == "=" ? before : c.stored);
    ASSERT_EQ(Recorder().Calls.size(), c.message ? 1u : 0u);
    if (c.message) {
      // The message shows the path in its native form: "Z:\elsewhere\far.png" appears without the
      // drive and with forward slashes.
      EXPECT_EQ(Recorder().Calls[0].message,
                "Invalid file '/elsewhere/far.png'.\rIt is outside of the project or library paths.");
    }
    // The inspector shows the selection again, also after Cancel.
    EXPECT_GT(inspector.inspected, inspected);
  }
  // The logo file exists: the chooser starts on it.
  FormatDialogs().ChoosePicture = [&](const TPictureChooserRequest& request, std::string&) {
    // The property holds the short form "img\logo.png", while the chooser must be given the full
    // path. This is the reverse of what storing does.
    EXPECT_EQ(request.FileName, shop + "img\\logo.png");
    return false;
  };
  Find(home, "Logo")->FindByPath("source")->SetValue("img\\logo.png");
  // The last row left "Intro" selected, so the logo has to be selected again.
  window->PageDesigner()->Select(Control("Logo"));
  Actions().Execute(Actions().Action("actBkgroundPicture"));
}

TEST_F(RichFormatTest, BackgroundPictureWaitsWhileTheBackgroundControlsAreUpdated) {
  OpenHome();
  int asks = 0;
  FormatDialogs().ChoosePicture = [&](const TPictureChooserRequest&, std::string&) {
    ++asks;
    // Answers like Cancel, so the logo's source is untouched and only the number of questions
    // matters.
    return false;
  };
  window->PageDesigner()->Select(Control("Logo"));
  QAction* command = Actions().Action("actBkgroundPicture");
  command->setEnabled(true);
  // The same command runs twice. While the counter is raised it asks nothing, and once the counter
  // is lowered it asks once, so the silence of the first run is due to the counter alone.
  form->Commands().States().Counters.IncBackgroundUpdate();
  Actions().Execute(command);
  form->Commands().States().Counters.DecBackgroundUpdate();
  EXPECT_EQ(asks, 0);
  Actions().Execute(command);
  EXPECT_EQ(asks, 1);
}

}  // namespace
}  // namespace qx::test
