// The layout and format commands in the real main window: the layout
// fixture page in a page window of the window's page area, the commands run
// through their actions, keys and toolbar buttons.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controller/inspectorservices.h"
#include "controller/layoutcommands.h"
#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "elements/tabindexdialog.h"
#include "foundation/gui/ambrelbutton.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/formatbarcommands.h"
#include "studio/layoutactions.h"
#include "studio/tests/explorerfixture.h"
#include "uikit/formatcombos.h"

namespace qx::test {
namespace {

// What the hosted property editor answers: it may refresh and is showing,
// so the page's multi-selection view follows the designer's selection.
class ShowingInspector : public TInspectorServices {
public:
  // Keeps the bare pointer without owning the node; ShownNode() hands the same one back.
  void InspectNode(TOMNode* node) override { shown = node; }
  bool CanRefresh() const override { return true; }
  TOMNode* ShownNode() const override { return shown; }
  bool PropertyEditorExists() const override { return true; }
  bool IsPropertyEditorShowing() const override { return true; }
  TOMNode* shown = nullptr;
};

// Opens a copy of the layout project in the real main window and shows its "layout" page in design
// mode. Tests select elements by name, run a command and read the result back from the element's
// properties, the control's bounds or the checked state of actions and buttons.
class LayoutWindowTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before form and user are used.
    if (HasFatalFailure()) return;
    // The services get a pointer to a member of this fixture, so TearDown has to take it out again
    // before the fixture is destroyed.
    SetInspectorServices(&inspector);
    // Works on a copy in the user's studio folder, so nothing a test changes reaches the source
    // tree.
    ASSERT_TRUE(
        CopyFolderTree(FromNativePath(QX_SOURCE_ROOT "/controller/tests/data/layout"), user.Studio("work/layout")));
    TProjectHandler* c = form->Controller();
    const std::string file = user.Studio("work/layout/layout.qxpr");
    ASSERT_TRUE(c->OpenProject(file, true));
    ASSERT_TRUE(c->CloseProject());
    ASSERT_TRUE(c->OpenProject(file, false));
    Show();
    // Looked up after the second OpenProject: the tests work on that opening, and CloseProject has
    // ended the first one.
    TEPage* site = c->Project()->Sites().FindByName("Site1");
    ASSERT_NE(site, nullptr);
    page = dynamic_cast<TVPage*>(site->SubPages().Find("layout"));
    ASSERT_NE(page, nullptr);
    window = new TPageForm();
    // addSubWindow wraps the page form in a QMdiSubWindow that becomes its parent, so deleting the
    // sub window in TearDown deletes the page form too.
    QMdiSubWindow* sub = form->MdiArea()->addSubWindow(window);
    sub->resize(950, 600);
    sub->show();
    window->AttachPage(page);
    form->MdiArea()->setActiveSubWindow(sub);
    // Qt matches shortcuts only in the active window; without this and the wait below the tests
    // that send keys would not reach their commands.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::processEvents();
    ASSERT_TRUE(window->IsPageLoaded());
    ASSERT_TRUE(window->IsDesignMode());
  }

  void TearDown() override {
    // form may be null when the base SetUp failed. subWindowList() returns a list of its own, so
    // deleting the windows does not disturb the loop. The page windows go before the base takes
    // the main window down.
    for (QMdiSubWindow* sub : form ? form->MdiArea()->subWindowList() : QList<QMdiSubWindow*>()) delete sub;
    delete TabIndexForm();
    ExplorerWindowTest::TearDown();
    // Comes last, so that whatever the base TearDown still asks of the inspector meets a live
    // object.
    SetInspectorServices(nullptr);
  }

  TMainActions& Actions() { return form->Commands().Actions(); }
  QAction* Action(const char* name) { return Actions().Action(name); }
  TUpdateCounters& Counters() { return form->Commands().States().Counters; }

  // The element of that name anywhere below the page.
  static TBaseElement* Element(TBaseElement* root, const std::string& name) {
    // Searches depth first and returns the first match: a child is compared before its own
    // descendants, and those before its next sibling. The root itself is not compared, and empty
    // places in the list are skipped.
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Element(e, name)) return below;
    }
    return nullptr;
  }
  TBaseElement* Element(const std::string& name) { return Element(page, name); }
  // Null when no element has the name; callers that go on to use the control must name one that
  // exists.
  QWidget* Control(const std::string& name) {
    TBaseElement* e = Element(name);
    return e ? ElementControlWidget(e) : nullptr;
  }
  std::string Value(const std::string& element, const std::string& path) {
    TProperty* p = Element(element)->FindByPath(path);
    return p ? p->GetValue() : std::string("<none>");
  }
  QRect Bounds(const std::string& name) { return ControlBounds(Control(name)); }

  // Selects the elements and lets the command states follow, as the window does on a selection.
  void Select(const std::vector<std::string>& names) {
    // The old selection is dropped and the names are added in the order given, which the tab index
    // test relies on. A fatal failure in here ends only Select; the calling test goes on.
    window->PageDesigner()->ClearSelection();
    for (const std::string& n : names) {
      QWidget* c = Control(n);
      ASSERT_NE(c, nullptr) << n;
      ASSERT_TRUE(window->PageDesigner()->AddToSelection(c)) << n;
    }
    // Refreshes the states at once, so the enabled and checked states can be read straight after
    // Select without waiting for events.
    form->Commands().UpdateActionStates();
  }

  // The toolbar button of a command on a bar.
  QToolButton* Button(const char* bar, const char* action) {
    // Null when the bar is not found, when the action is not on it, or when its widget is not a
    // QToolButton.
    QToolBar* toolbar = form->FindBar(bar);
    return toolbar ? qobject_cast<QToolButton*>(toolbar->widgetForAction(Action(action))) : nullptr;
  }

  template <class T>
  T* BarControl(const char* name) {
    // Null when the control is not a T, so tests check the result before using it.
    return qobject_cast<T*>(Actions().Control(name));
  }

  // With QX_SHOT_DIR set, the widget's picture goes there as <name>.png.
  static void Shot(QWidget* widget, const char* name) {
    const QString dir = qEnvironmentVariable("QX_SHOT_DIR");
    if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
  }

  ShowingInspector inspector;
  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

TEST_F(LayoutWindowTest, StyleMarksByKeyAndButton) {
  Select({"Edit1"});
  struct Case {
    const char* action;
    const char* button;
    Qt::Key key;  // 0: press the toolbar button
    const char* part;
    const char* on;
    const char* off;
  };
  const Case cases[] = {
      {"actFormatBold1", "Menu_Bold", Qt::Key_B, "font.weight", "Bold", "Normal"},
      {"actFormatItalic1", "Menu_Italic", Qt::Key_I, "font.style", "Italic", "Normal"},
      {"actFormatUnderlined1", "Menu_Underlined", Qt::Key_U, "font.decoration", "Underline", "None"},
      {"actFormatStrikeOut1", "Menu_StrikeOut", Qt::Key(0), "font.decoration", "Line-through", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QAction* action = Action(c.action);
    ASSERT_TRUE(action->isEnabled());
    QToolButton* button = Button("Format", c.action);
    ASSERT_NE(button, nullptr);
    const auto press = [&] {
      // Keys go to the widget with the focus, as they would for a user, or to the main window when
      // nothing has it. Strike-out has key 0, which is false, and takes the button instead.
      if (c.key)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), c.key,
                        Qt::ControlModifier);
      else
        QTest::mouseClick(button, Qt::LeftButton);
      QApplication::processEvents();
    };
    press();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(Value("Edit1", c.part), c.on);
    // Setting one font part has to stop the element from inheriting its font.
    EXPECT_EQ(Value("Edit1", "font.inherit"), "false");
    // The second press writes the plain value, such as "Normal". It also clears the way for the
    // next case: underline and strike-out share font.decoration, so the first must be back at
    // "None" before the second starts.
    press();
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(Value("Edit1", c.part), c.off);
  }
}

TEST_F(LayoutWindowTest, AlignmentButtonsAreOneGroup) {
  Select({"T1"});
  const struct {
    const char* action;
    const char* value;
  } cases[] = {{"actFormatAlgnCenter1", "Center"},
               {"actFormatAlgnRight1", "Right"},
               {"actFormatAlgnLeft1", "Left"},
               // Tiled is code 3, which a text element takes as left.
               {"actFormatAlgnTiled1", "Left"},
               {"actFormatAlgnTiled1", "Left"}};
  const char* const all[] = {"actFormatAlgnLeft1", "actFormatAlgnCenter1", "actFormatAlgnRight1",
                             "actFormatAlgnTiled1"};
  // Starts at "Right" so that the first case, "Center", has to change something.
  Element("T1")->FindByPath("align")->SetValue("Right");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    ASSERT_TRUE(Action(c.action)->isEnabled());
    QTest::mouseClick(Button("Format", c.action), Qt::LeftButton);
    EXPECT_EQ(Value("T1", "align"), c.value);
    // Exactly one of the four may be checked, and it is the one clicked: after the tiled command
    // the value reads "Left", yet the tiled button is checked, not the left one. The repeated
    // tiled case shows that clicking a checked button does not switch it off.
    for (const char* other : all) {
      EXPECT_EQ(Action(other)->isChecked(), std::string(other) == c.action) << other;
      EXPECT_EQ(Button("Format", other)->isChecked(), std::string(other) == c.action) << other;
    }
  }
}

// The combos serve both the user and the program, which writes the selected element's values into
// them. While a counter is raised, or the border flag is set, a change counts as the program's and
// must not be written back to the element.
TEST_F(LayoutWindowTest, ValuesTheProgramWritesDoNotReachTheElement) {
  auto* sizes = BarControl<QComboBox>("FontSize");
  auto* background = BarControl<TFormatColorCombo>("BackgroundColor");
  auto* width = BarControl<QComboBox>("BorderWidth");
  auto* fontColour = BarControl<TFormatColorCombo>("FontColor");
  ASSERT_TRUE(sizes && background && width && fontColour);
  struct Case {
    const char* what;
    const char* element;
    // True raises the counter or sets the flag, false undoes it; calls have to come in pairs.
    std::function<void(bool raise)> guard;
    std::function<void()> change;
    const char* path;
  };
  TUpdateCounters& counters = Counters();
  // Each change switches between two entries because setCurrentIndex emits no change signal for
  // the index already current. With the combo at 2, the guarded call picks 5 and the unguarded one
  // 6. The element must start on neither of the two, or the second change could land on its old
  // value again.
  const Case cases[] = {
      {"font size under the format counter", "Edit1",
       [&](bool raise) { raise ? counters.IncFormatUpdate() : counters.DecFormatUpdate(); },
       [&] { sizes->setCurrentIndex(sizes->currentIndex() == 5 ? 6 : 5); }, "font.size"},
      {"font colour under the format counter", "Edit1",
       [&](bool raise) { raise ? counters.IncFormatUpdate() : counters.DecFormatUpdate(); },
       [&] { fontColour->setCurrentIndex(fontColour->currentIndex() == 10 ? 11 : 10); }, "font.color"},
      {"background under the background counter", "Edit1",
       [&](bool raise) { raise ? counters.IncBackgroundUpdate() : counters.DecBackgroundUpdate(); },
       [&] { background->setCurrentIndex(background->currentIndex() == 12 ? 13 : 12); }, "bgcolor"},
      {"border width under the border flag", "Box", [&](bool raise) { counters.Border = raise; },
       [&] { width->setCurrentIndex(width->currentIndex() == 3 ? 4 : 3); }, "border.width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Selected anew for each case, so the combos start from the element's own values before
    // anything is guarded.
    Select({c.element});
    const std::string before = Value(c.element, c.path);
    c.guard(true);
    c.change();
    // Lets queued work run before the value is compared, so a delayed write would be noticed too.
    QApplication::processEvents();
    EXPECT_EQ(Value(c.element, c.path), before) << "guarded";
    c.guard(false);
    c.change();
    QApplication::processEvents();
    EXPECT_NE(Value(c.element, c.path), before) << "unguarded";
  }
  // Every raise has been matched by a lowering, including those made while the combos were filled.
  // A count left above zero would go on blocking the user's changes.
  EXPECT_EQ(counters.Format(), 0);
  EXPECT_EQ(counters.Background(), 0);
}

TEST_F(LayoutWindowTest, BorderColourAndWidthOnAPanel) {
  Select({"Box"});
  auto* colour = BarControl<TFormatColorCombo>("BorderColor");
  auto* width = BarControl<QComboBox>("BorderWidth");
  ASSERT_TRUE(colour && width);
  ASSERT_TRUE(colour->isEnabled());
  colour->setCurrentIndex(10);  // Red
  EXPECT_EQ(Value("Box", "border.color"), "red");
  width->setCurrentIndex(3);
  EXPECT_EQ(Value("Box", "border.width"), "3");
  // A typed width counts when the typing ends; no number changes nothing.
  width->lineEdit()->setText("5");
  // setText() does not emit editingFinished, so the signal is sent by hand in place of Enter or a
  // loss of focus.
  emit width->lineEdit()->editingFinished();
  EXPECT_EQ(Value("Box", "border.width"), "5");
  width->lineEdit()->setText("wide");
  emit width->lineEdit()->editingFinished();
  EXPECT_EQ(Value("Box", "border.width"), "5");
}

TEST_F(LayoutWindowTest, ACustomColourThatIsNoColourKeepsTheCombosColour) {
  Select({"Edit1"});
  auto* colour = BarControl<TFormatColorCombo>("FontColor");
  ASSERT_NE(colour, nullptr);
  colour->setCurrentIndex(13);  // Blue
  ASSERT_EQ(Value("Edit1", "font.color"), "blue");
  form->CustomColors() = {"#102030", "not a colour"};
  FillColorCombos(Actions(), form->CustomColors());
  // Custom colours follow the standard entries, so "#102030" is at kStandardCount and the
  // unreadable text at kStandardCount + 1. It gets an entry like the other and is turned down only
  // when picked.
  ASSERT_EQ(colour->count(), TFormatColorCombo::kStandardCount + 2);
  colour->setCurrentIndex(TFormatColorCombo::kStandardCount + 1);
  // Entry 13 was the last colour that could be read, so the combo goes back to blue, and its text
  // has to name that colour rather than the rejected entry.
  EXPECT_EQ(colour->Color(), colour->ItemColor(13));
  EXPECT_EQ(colour->CustomColorText(), ColorToHtmlName(colour->Color()));
  EXPECT_EQ(Value("Edit1", "font.color"), "blue");
  // A readable custom colour still works after the rejected one, and reaches the element in the
  // form it was entered.
  colour->setCurrentIndex(TFormatColorCombo::kStandardCount);
  EXPECT_EQ(Value("Edit1", "font.color"), "#102030");
  EXPECT_EQ(colour->CustomColorText(), "#102030");
}

TEST_F(LayoutWindowTest, OpenColourListShowsTheSwatches) {
  Select({"Edit1"});
  auto* colour = BarControl<TFormatColorCombo>("FontColor");
  ASSERT_NE(colour, nullptr);
  colour->showPopup();
  QApplication::processEvents();
  QAbstractItemView* list = colour->view();
  ASSERT_TRUE(list->isVisible());
  // Takes the picture of the whole popup window, not just the list, so positions in the list have
  // to be mapped before they are used in it.
  const QImage picture = list->window()->grab().toImage();
  Shot(list->window(), "font-colour-list");
  // The red entry's swatch: the middle of its 30 pixels is red.
  const QRect red = list->visualRect(colour->model()->index(10, 0));
  // visualRect() answers in viewport coordinates; the mapping adds the offset of the viewport
  // within the popup. Pixels and coordinates agree at a device pixel ratio of 1.
  const QPoint inList = list->viewport()->mapTo(list->window(), red.topLeft());
  const QColor middle =
      picture.pixelColor(inList.x() + TFormatColorCombo::kSwatchWidth / 2, inList.y() + red.height() / 2);
  EXPECT_EQ(middle, QColor(255, 0, 0));
  colour->hidePopup();
}

TEST_F(LayoutWindowTest, DockAndAnchorCommands) {
  Select({"Box"});
  UpdateLayoutActions(form.get());
  for (const char* name : {"actDockNone", "actDockTop", "actDockClient", "actAnchorRight"})
    ASSERT_TRUE(Action(name)->isEnabled()) << name;
  struct Case {
    const char* action;
    const char* dock;
    const char* anchors;  // the checked anchor commands
    bool anchorsEnabled;
  };
  // Docking decides the anchors and locks their commands: docked to the top, the element is held
  // left, top and right, hence "ltr". Undocking resets them to left and top and unlocks them.
  const Case cases[] = {{"actDockTop", "top", "ltr", false},
                        {"actDockClient", "client", "ltrb", false},
                        {"actDockBottom", "bottom", "lrb", false},
                        {"actDockNone", "none", "lt", true}};
  const char* const anchors[] = {"actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"};
  const auto checkedAnchors = [&] {
    std::string out;
    // The letters follow the order of the anchors array, so the result always reads in the order
    // l, t, r, b: right and top give "tr", not "rt".
    for (int i = 0; i < 4; ++i)
      if (Action(anchors[i])->isChecked()) out += "ltrb"[i];
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QTest::mouseClick(Button("DockAnchors", c.action), Qt::LeftButton);
    EXPECT_EQ(Value("Box", "dock"), c.dock);
    EXPECT_EQ(checkedAnchors(), c.anchors);
    EXPECT_TRUE(Button("DockAnchors", c.action)->isChecked());
    for (const char* anchor : anchors) EXPECT_EQ(Action(anchor)->isEnabled(), c.anchorsEnabled) << anchor;
    // Opens the Dock menu in its docked state just for the picture; with QX_SHOT_DIR unset it is
    // only shown and deleted.
    if (std::string(c.dock) == "top") {
      QMenu* menu = MakeDesignerLayoutMenu(form.get(), "Dock", form.get());
      menu->popup(QPoint(0, 0));
      QApplication::processEvents();
      Shot(menu, "dock-menu-docked-top");
      delete menu;
    }
  }
  // Left alone cannot go while right is off; right on lets it go; right off brings it back.
  const struct {
    const char* click;
    const char* anchors;
  } clicks[] = {{"actAnchorLeft", "lt"}, {"actAnchorRight", "ltr"}, {"actAnchorLeft", "tr"}, {"actAnchorRight", "lt"}};
  // Starts from "lt", left by the undocking above. Left is refused while right is off ("lt"),
  // right goes on ("ltr"), left may now go ("tr"), and taking right off brings left back ("lt").
  for (const auto& k : clicks) {
    SCOPED_TRACE(k.click);
    QTest::mouseClick(Button("DockAnchors", k.click), Qt::LeftButton);
    EXPECT_EQ(checkedAnchors(), k.anchors);
    // The expected property values come from the same letters: "tr" has no l, so anchors.left is
    // "false", and it has an r, so anchors.right is "true".
    EXPECT_EQ(Value("Box", "anchors.left"), std::string(k.anchors).find('l') != std::string::npos ? "true" : "false");
    EXPECT_EQ(Value("Box", "anchors.right"), std::string(k.anchors).find('r') != std::string::npos ? "true" : "false");
  }
  // The last click was on the right anchor, so the left button has to follow a change that it did
  // not cause itself.
  EXPECT_TRUE(Button("DockAnchors", "actAnchorLeft")->isChecked());

  // An XSL template can be anchored, but no dock command is offered.
  Select({"X1"});
  UpdateLayoutActions(form.get());
  for (const char* dock :
       {"actDockNone", "actDockLeft", "actDockRight", "actDockTop", "actDockBottom", "actDockClient"})
    EXPECT_FALSE(Action(dock)->isEnabled()) << dock;
  EXPECT_TRUE(Action("actAnchorLeft")->isEnabled());
  Shot(form.get(), "main-window-dock-anchors");
}

TEST_F(LayoutWindowTest, AlignCommandsPassTheirCodes) {
  // Pairs each action with the code that AlignSelectedElements takes. The test checks this wiring
  // rather than the geometry: both routes start from the same arrangement and must end with the
  // same bounds.
  const std::pair<const char*, int> cases[] = {{"actAlignToLeft", 0},
                                               {"actAlignToRight", 1},
                                               {"actAlignHCenter", 2},
                                               {"actAlignCenterHorizontal", 3},
                                               {"actAlignSpaceHorizontallyEqually", 4},
                                               {"actAlignToTop", 5},
                                               {"actAlignToBottom", 6},
                                               {"actAlignVCenter", 7},
                                               {"actAlignCenterVertical", 8},
                                               {"actAlignSpaceVerticallyEqually", 9}};
  const std::vector<std::string> buttons = {"B1", "B2", "B3"};
  const auto arrange = [&] {
    // Left edges 10, 60 and 200, tops 10, 40 and 25 and unequal sizes leave every command
    // something to move.
    const QRect start[] = {{10, 10, 30, 23}, {60, 40, 30, 40}, {200, 25, 20, 10}};
    for (int i = 0; i < 3; ++i) SetControlBounds(Control(buttons[i]), start[i]);
    Select(buttons);
  };
  const auto bounds = [&] {
    std::vector<QRect> out;
    for (const std::string& b : buttons) out.push_back(Bounds(b));
    return out;
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    arrange();
    const std::vector<QRect> before = bounds();
    ASSERT_TRUE(Actions().Execute(Action(name)));
    const std::vector<QRect> byAction = bounds();
    // Puts the buttons back first; otherwise the direct call would work on an arrangement that is
    // already aligned.
    arrange();
    AlignSelectedElements(code);
    EXPECT_EQ(byAction, bounds());
    // Without this check, two routes that both did nothing would pass as equal.
    EXPECT_NE(byAction, before) << "the arrangement moves under every code";
  }
}

TEST_F(LayoutWindowTest, ResizeKindsAndStacking) {
  // Two panels; form controls keep their line height.
  const struct {
    const char* action;
    QSize box, other;
  } cases[] = {{"actSizeShrinkHeight", {400, 150}, {300, 150}},
               {"actSizeEnlargeHeight", {400, 200}, {300, 200}},
               {"actSizeShrinkWidth", {300, 200}, {300, 150}},
               {"actSizeEnlargeWidth", {400, 200}, {400, 150}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Each command starts from 400x200 and 300x150. Shrinking the height gives both the smaller
    // 150 and keeps the widths; enlarging the width gives both the larger 400 and keeps the
    // heights.
    SetControlBounds(Control("Box"), QRect(10, 100, 400, 200));
    SetControlBounds(Control("Other"), QRect(450, 100, 300, 150));
    Select({"Box", "Other"});
    ASSERT_TRUE(Actions().Execute(Action(c.action)));
    EXPECT_EQ(Bounds("Box").size(), c.box);
    EXPECT_EQ(Bounds("Other").size(), c.other);
  }

  // The first element of a list is the front-most one.
  const auto index = [&](const char* name) { return page->Children().IndexOf(Element(name)); };
  const int count = page->Children().Count();
  Select({"B2"});
  ASSERT_TRUE(Actions().Execute(Action("actPopupBringToFront")));
  EXPECT_EQ(index("B2"), 0);
  // The widgets run the other way round from the elements: Qt paints later children over earlier
  // ones, so the front-most control is the last child, while its element is at index 0.
  EXPECT_EQ(Control("B2")->parentWidget()->children().last(), Control("B2"));
  ASSERT_TRUE(Actions().Execute(Action("actPopupSendToBack")));
  EXPECT_EQ(index("B2"), count - 1);

  // From the explorer: the focused node's element; a condition stands for its panel.
  EXPECT_TRUE(BringNodeElementToFront(Element("B3")));
  EXPECT_EQ(index("B3"), 0);
  EXPECT_TRUE(SendNodeElementToBack(Element("B3")));
  EXPECT_EQ(index("B3"), count - 1);
  // The condition is a child of "Switch" and not in the page's own list, so what moves to index 0
  // is "Switch".
  TBaseElement* condition = Element("Switch")->Children().GetElement(0);
  ASSERT_NE(condition, nullptr);
  EXPECT_TRUE(BringNodeElementToFront(condition));
  EXPECT_EQ(index("Switch"), 0);
  EXPECT_FALSE(BringNodeElementToFront(page)) << "the page has no place in a list of elements";
}

TEST_F(LayoutWindowTest, TabIndexesInSelectionOrder) {
  Select({"B3", "Edit1", "B1"});
  ASSERT_TRUE(Action("actSetTabIndexes")->isEnabled());
  // Set before the key press because the dialog runs inside it: keyClick returns after the dialog
  // has closed, and the timer fires in the dialog's own event loop.
  QTimer::singleShot(0, [] {
    TTabIndexForm* dialog = TabIndexForm();
    // If the dialog did not open, nothing is clicked and the checks on the values below fail.
    if (!dialog->isVisible()) return;
    dialog->StartIndex()->setValue(5);
    dialog->Increment()->setValue(10);
    dialog->OKButton()->click();
  });
  QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  // Start 5 and increment 10 give 5, 15 and 25 in the order of selection: B3, Edit1, B1.
  EXPECT_EQ(Value("B3", "tabindex"), "5");
  EXPECT_EQ(Value("Edit1", "tabindex"), "15");
  EXPECT_EQ(Value("B1", "tabindex"), "25");
}

TEST_F(LayoutWindowTest, DesignerSubMenusInTheirOrder) {
  // Writes a menu as one line with "|" for a separator, then deletes it, so pass a menu that is
  // not null and do not use it afterwards. Texts keep their "&" shortcut marks, as in "&Bold".
  const auto texts = [&](QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    delete menu;
    return out.join(", ");
  };
  EXPECT_EQ(texts(MakeDesignerLayoutMenu(form.get(), "Alignment", form.get())),
            "Align to left, Align to right, |, Align to top, Align to bottom, |, Align vertical centers, "
            "Align horizontal centers, |, Space horizontally, Space vertically, Space horizontally, equally, "
            "Space vertically, equally, |, Center vertically in parent, Center horizontally in parent");
  EXPECT_EQ(texts(MakeDesignerLayoutMenu(form.get(), "Size", form.get())),
            "Roll up/down, |, Shrink, |, Equalize widths, Equalize heights, |, Size to left most, "
            "Size to right most, Size to top most, Size to bottom most");
  EXPECT_EQ(texts(MakeDesignerLayoutMenu(form.get(), "Dock", form.get())),
            "Do not dock, Dock to left, Dock to right, Dock to top, Dock to bottom, Dock to client, |, "
            "Anchor left, Anchor top, Anchor right, Anchor bottom");
  EXPECT_EQ(texts(MakeDesignerFormatMenu(form.get(), form.get())),
            "&Bold, &Italic, &Underline, |, Align to left, Align to center, Align to right");
  // An unknown name gives null instead of an empty menu, so this result is compared directly and
  // not passed to texts, which would dereference it.
  EXPECT_EQ(MakeDesignerLayoutMenu(form.get(), "Other", form.get()), nullptr);
}

}  // namespace
}  // namespace qx::test
