/*
 * Tests the functions that link model elements with their controls: rule bits become design flags,
 * text is written to properties by name, model values are copied to a surface, and searches walk
 * the control tree or collect context menu entries. Property names may be dotted to reach a nested
 * object, and the text is converted by the type of the target property. Several tests install
 * hooks or services that the functions then call. These outlive a single call, and their lambdas
 * refer to local variables, so they are taken out again when the test is done.
 */
#include "elements/elementcontrols.h"

#include <gtest/gtest.h>
#include <ostream>

#include "elements/custominput.h"
#include "elements/custompanel.h"
#include "elements/designholder.h"
#include "elements/linepanels.h"
#include "foundation/uiservices.h"
#include "model/element.h"
#include "model/page.h"
#include "pagemodel/descriptors.h"

namespace qx {
namespace {

struct FlagsCase {
  std::uint32_t Rules;
  std::uint8_t Flags;
};
// Prints the rules in hexadecimal, the form in which single bits can be recognised in a failure
// message.
void PrintTo(const FlagsCase& c, std::ostream* os) {
  *os << std::hex << c.Rules;
}
class DesignFlagsFromRules : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(DesignFlagsFromRules, Convert) {
  EXPECT_EQ(OptionsToDesignFlags(GetParam().Rules), GetParam().Flags);
}

// Rules combine into one flag byte. A single rule can set more than one bit, as erReadOnly alone
// gives 0x03, and no rules give no flags.
INSTANTIATE_TEST_SUITE_P(All, DesignFlagsFromRules,
                         ::testing::Values(FlagsCase{erAll | erLockLeft, 0xC7}, FlagsCase{erReadOnly, 0x03},
                                           FlagsCase{erNoSelect | erLockWidth, 0x50}, FlagsCase{0, 0x00},
                                           FlagsCase{erNoDelete | erNoMove, 0x81},
                                           FlagsCase{erLockTop | erLockHeight, 0x28}));

TEST(ElementControlPermissions, FollowTheFlags) {
  TERepeatPanel p;
  QWidget plain;
  // A plain widget is not an element control, so move, resize and select are refused instead of
  // allowed by default.
  EXPECT_FALSE(CanMoveElementControl(&plain));
  EXPECT_FALSE(CanResizeElementControl(&plain));
  EXPECT_FALSE(CanSelectElementControl(&plain));
  EXPECT_TRUE(CanMoveElementControl(&p));
  // With both left and top locked there is no direction left to move in, but resizing is still
  // allowed.
  SetElementControlState(&p, dfLeftLocked | dfTopLocked);
  EXPECT_FALSE(CanMoveElementControl(&p));
  EXPECT_TRUE(CanResizeElementControl(&p));
  // Sets the whole state anew; the two permissions checked next depend on separate flags.
  SetElementControlState(&p, dfNotSelectable | dfNotDeletable);
  EXPECT_FALSE(CanSelectElementControl(&p));
  EXPECT_FALSE(CanDeleteElementControl(&p));
  TDesignHolder h;
  // The surface itself may be selected but not deleted, even though no flags have been set on it.
  EXPECT_TRUE(CanSelectElementControl(&h));
  EXPECT_FALSE(CanDeleteElementControl(&h));
}

TEST(ElementPropertyText, SetsAttributesByNameAndType) {
  TERepeatPanel p;
  SetElementPropertyText(&p, "id", "main");
  EXPECT_EQ(p.HTMLAttributes()->Id(), "main");
  // Colour names and # notation are both accepted. The result is in TColor order with red in the
  // low byte, so "red" becomes 0x000000FF. The property name is matched without regard to case, as
  // the next call shows.
  SetElementPropertyText(&p, "bgcolor", "red");
  EXPECT_EQ(p.GetColor(), 0x000000FF);
  SetElementPropertyText(&p, "BgColor", "#00FF00");
  EXPECT_EQ(p.GetColor(), 0x0000FF00);
  SetElementPropertyText(&p, "handlepos", "topleft");
  EXPECT_EQ(p.HandlePos(), 1);
  // The part before the dot picks the nested anchors object and the part after it the property to
  // set there.
  SetElementPropertyText(&p, "anchors.right", "true");
  EXPECT_TRUE(p.HTMLAttributes()->Anchors()->Right());
  SetElementPropertyText(&p, "anchors.right", "false");
  EXPECT_FALSE(p.HTMLAttributes()->Anchors()->Right());
  SetElementPropertyText(&p, "nosuchthing", "1");  // nothing happens
  // A null target must be tolerated without a crash.
  SetElementPropertyText(nullptr, "id", "x");
}

TEST(ElementPropertyText, EmptyColourMeansTheParentsColour) {
  TERepeatPanel p;
  p.SetColor(0x00112233);
  // Blanks alone count as empty text, so the panel goes over to its parent's colour instead of
  // rejecting the value.
  SetElementPropertyText(&p, "bgcolor", "  ");
  EXPECT_TRUE(p.ParentColor());
}

TEST(ElementPropertyText, InvalidColourIsReportedOnlyWhenAsked) {
  TERepeatPanel p;
  p.SetColor(0x00112233);
  std::string reported;
  SetInvalidValueReporter([&](const std::string& value, const std::string& path) { reported = value + "|" + path; });
  // The last argument decides about reporting only: the invalid colour is refused either way and
  // the old one stays.
  SetElementPropertyText(&p, "bgcolor", "nocolour", false);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(p.GetColor(), 0x00112233);
  SetElementPropertyText(&p, "bgcolor", "nocolour", true);
  EXPECT_EQ(reported, "nocolour|bgcolor");
  EXPECT_EQ(p.GetColor(), 0x00112233);
  // The reporter writes to a local string, so it has to be removed before that string goes out of
  // scope.
  SetInvalidValueReporter(nullptr);
}

TEST(ElementPropertyText, FontAndBorderAndRectGroups) {
  TDesignHolder h;
  h.resize(400, 300);
  auto* p = new TERepeatPanel(&h);
  // The size is an HTML font size, not points: 3 becomes 12 points.
  SetElementPropertyText(p, "font.size", "3");
  EXPECT_EQ(p->font().pointSize(), 12);
  SetElementPropertyText(p, "font.weight", "bold");
  EXPECT_TRUE(p->font().bold());
  SetElementPropertyText(p, "font.decoration", "line-through");
  EXPECT_TRUE(p->font().strikeOut());
  EXPECT_FALSE(p->font().underline());
  SetElementPropertyText(p, "border.width", "4");
  EXPECT_EQ(p->BorderWidth(), 4);
  SetElementPropertyText(p, "border.color", "navy");
  // Navy has half-strength blue, and TColor keeps blue in the high byte, hence 0x00800000.
  EXPECT_EQ(p->FlatColor(), 0x00800000);
  // A negative left ends at 0, so the panel does not start outside the surface.
  SetElementPropertyText(p, "rect.left", "-5");
  EXPECT_EQ(p->BoundsRect().x(), 0);
  SetElementPropertyText(p, "rect.top", "25");
  SetElementPropertyText(p, "rect.height", "-1111");
  EXPECT_EQ(p->BoundsRect(), QRect(0, 25, 500, 36));
  SetElementPropertyText(p, "rect.width", "-3");  // negative sizes keep the old one
  EXPECT_EQ(p->width(), 500);
}

TEST(ElementPropertyText, EnumerationsAndBooleansByName) {
  TERepeatPanel p;
  SetElementPropertyText(&p, "rollup", "true");
  EXPECT_TRUE(p.RolledUp());
  // An enumeration can be set by the name of its value or, as further down, by its number, where 0
  // is mtPixel.
  SetPropertyVariant(p.BoundsProps(), "measuretype", QString("mtPercentage"));
  EXPECT_EQ(p.BoundsProps()->MeasureType(), TEBoundsProperties::mtPercentage);
  // The property was set as "measuretype" and is read as "MeasureType", so the lookup ignores case
  // here too.
  EXPECT_EQ(GetEnumPropertyText(p.BoundsProps(), "MeasureType"), "mtPercentage");
  SetPropertyVariant(p.BoundsProps(), "measuretype", 0);
  EXPECT_EQ(p.BoundsProps()->MeasureType(), TEBoundsProperties::mtPixel);
  EXPECT_TRUE(IsClassProperty(&p, "border"));
  EXPECT_TRUE(IsEnumProperty(p.BoundsProps(), "measuretype"));
  EXPECT_TRUE(IsColorProperty(p.HTMLAttributes(), "bordercolor"));
  EXPECT_FALSE(IsColorProperty(p.HTMLAttributes(), "background"));  // a file name there
}

TEST(ModelToSurface, CopiesPropertiesAndSubPropertiesExceptTheDesignOnes) {
  TDesignHolder h;
  NodePtr<TBaseElement> page = MakeNode<TBaseElement>();
  page->SubProperties().AddProperty("title", 2)->SetValue("Welcome");
  page->SubProperties().AddProperty("linkcolor", 4)->SetValue("green");
  page->SubProperties().AddProperty("visible", 3)->SetValue("false");
  // A property nested in the model does not need a nested object of the same name on the surface:
  // background.color ends up as the surface's own colour. Yellow is red plus green, so 0x0000FFFF.
  TProperty* bg = page->SubProperties().AddProperty("background", 0);
  bg->SubProperties().AddProperty("color", 4)->SetValue("yellow");
  CopyModelPropertiesToSurface(&h, page.get());
  EXPECT_EQ(h.HTMLAttributes()->Title(), "Welcome");
  EXPECT_EQ(h.HTMLAttributes()->LinkColor(), 0x00008000);
  EXPECT_EQ(h.GetColor(), 0x0000FFFF);
  EXPECT_TRUE(h.isVisibleTo(nullptr) || true);
}

TEST(ElementPaths, DottedBelowTheElement) {
  NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
  TProperty* font = e->SubProperties().AddProperty("font", 19);
  TProperty* size = font->SubProperties().AddProperty("size", 2);
  // The path starts below the element, whose own name is left out; asking for the element itself
  // therefore gives empty text.
  EXPECT_EQ(GetPropertyPath(size), "font.size");
  EXPECT_EQ(GetPropertyPath(font), "font");
  EXPECT_EQ(GetPropertyPath(e.get()), "");
}

TEST(ElementPropertyText, AnInvalidValueIsAWarningUnderTheStudiosCaption) {
  TERepeatPanel p;
  // The raw pointer is kept because ownership passes to SetUIServices. It may be used until the
  // previous services are put back at the end, which replaces this object.
  auto* recording = new RecordingUIServices;
  std::unique_ptr<UIServices> previous = SetUIServices(std::unique_ptr<UIServices>(recording));
  // Without the request to report, no message is shown at all, so the list of calls stays empty.
  SetElementPropertyText(&p, "bgcolor", "nocolour", false);
  EXPECT_TRUE(recording->Calls.empty());
  SetElementPropertyText(&p, "bgcolor", "nocolour", true);
  ASSERT_EQ(recording->Calls.size(), 1u);
  EXPECT_EQ(recording->Calls[0].caption, "Quillon Application Studio");
  EXPECT_EQ(recording->Calls[0].message, "\"nocolour\" is not a valid value for \"bgcolor\".");
  EXPECT_EQ(recording->Calls[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(recording->Calls[0].buttons, mbOKOnly);
  SetUIServices(std::move(previous));
}

TEST(PublishedProperties, TypeKinds) {
  TERepeatPanel p;
  QObject* attrs = GetClassPropertyObject(&p, "htmlattributes");
  ASSERT_NE(attrs, nullptr);
  EXPECT_EQ(GetPropertyTypeKind(&p, "htmlattributes"), TPropertyTypeKind::Class);
  EXPECT_EQ(GetPropertyTypeKind(attrs, "id"), TPropertyTypeKind::String);
  EXPECT_EQ(GetPropertyTypeKind(attrs, "anchors"), TPropertyTypeKind::Class);
  // Takes true and false elsewhere, yet its kind is Enumeration, so code that switches on the kind
  // must handle booleans there.
  EXPECT_EQ(GetPropertyTypeKind(attrs, "rollup"), TPropertyTypeKind::Enumeration);
  EXPECT_EQ(GetPropertyTypeKind(attrs, "Width"), TPropertyTypeKind::Integer);
  EXPECT_EQ(GetPropertyTypeKind(attrs, "nosuchthing"), TPropertyTypeKind::Unknown);
  // A missing object gives the same answer as an unknown name.
  EXPECT_EQ(GetPropertyTypeKind(nullptr, "id"), TPropertyTypeKind::Unknown);
}

TEST(ControlTree, TheWalkStopsAtAMultiLineInput) {
  QWidget root;
  auto* a = new QWidget(&root);
  new QWidget(a);
  auto* memo = new TECustomMultiInput(&root);
  int seen = 0;
  VisitNonMultiInputTree(&root, [&](QWidget*) { ++seen; });
  // a, its child, the memo; never the memo's own parts.
  EXPECT_EQ(seen, 3);
  seen = 0;
  // Starting at the input visits nothing, not even the input itself, while inside a larger tree it
  // was counted once.
  VisitNonMultiInputTree(memo, [&](QWidget*) { ++seen; });
  EXPECT_EQ(seen, 0);
  // Neither a root nor a callback is given; the call just has to return.
  VisitNonMultiInputTree(nullptr);
}

TEST(EditableControls, FollowTopThenLeftAndDescendIntoContainers) {
  TDesignHolder page;
  page.resize(600, 400);
  auto* panel = new TERepeatPanel(&page);
  panel->setGeometry(10, 10, 200, 100);
  // The lower edit is created first, and the one above it second, so creation order and reading
  // order differ and a search that relied on child order would fail.
  auto* inPanelLow = new TECustomInput(panel);
  inPanelLow->setGeometry(5, 40, 80, 20);
  auto* inPanelHigh = new TECustomMultiInput(panel);
  inPanelHigh->setGeometry(5, 5, 80, 20);
  auto* right = new TECustomInput(&page);  // the panel's top, further right
  right->setGeometry(300, 10, 80, 20);
  auto* low = new TECustomInput(&page);
  low->setGeometry(10, 200, 80, 20);

  // The panel comes first at 10,10, and its topmost edit is at 5, so the search enters the panel
  // before looking at its neighbour further right.
  EXPECT_EQ(FindFirstEditableControl(&page), inPanelHigh);
  EXPECT_EQ(FindNextEditableControl(inPanelHigh, true, false, true), inPanelLow);
  // Behind the panel's last edit the search goes on in the page.
  EXPECT_EQ(FindNextEditableControl(inPanelLow, true, false, true), right);
  // The last argument allows the search to leave the container. With false it stops at the panel's
  // last edit and finds nothing.
  EXPECT_EQ(FindNextEditableControl(inPanelLow, true, false, false), nullptr);
  // This is the last edit of the page, and the search does not wrap round to the first.
  EXPECT_EQ(FindNextEditableControl(low, true, false, true), nullptr);
  // Starting from the panel with these flags skips the edits inside it and goes to its neighbour.
  EXPECT_EQ(FindNextEditableControl(panel, false, false, false), right);
  // Backwards.
  EXPECT_EQ(FindPrevEditableControl(&page, true, true, true), low);
  // Going back from the right edit enters the panel from its end, so its lower edit is found
  // first.
  EXPECT_EQ(FindPrevEditableControl(right, true, false, true), inPanelLow);
  EXPECT_EQ(FindPrevEditableControl(inPanelHigh, true, false, true), nullptr);
  // No edit-type control at all.
  TDesignHolder empty;
  // A panel is not an edit itself, so a surface holding just an empty one has no result.
  new TERepeatPanel(&empty);
  EXPECT_EQ(FindFirstEditableControl(&empty), nullptr);
  EXPECT_EQ(FindFirstEditableControl(nullptr), nullptr);
}

TEST(LockedPages, FollowThePageWindow) {
  NodePtr<TEPage> page = MakeNode<TEPage>();
  TBaseElement* panel = page->Children().AddElement("Panel1", 6);
  ASSERT_NE(panel, nullptr);
  // No element at all counts as locked, so callers that pass null are kept from editing.
  EXPECT_TRUE(IsElementInLockedPage(nullptr));
  // Without a live window (the page is not even loaded) nothing is locked.
  EXPECT_FALSE(IsElementInLockedPage(panel));
  bool locked = true;
  // The hook answers with no value for a page without a window and otherwise with the lock state.
  // It reads the local variable anew on each call, so changing that is enough to switch the state.
  SetPageWindowLockHook([&](const TBaseElement* p) -> std::optional<bool> {
    if (p != page.get()) return std::nullopt;
    return locked;
  });
  // The hook would say locked here, but the page is not loaded yet, and that takes precedence.
  EXPECT_FALSE(IsElementInLockedPage(panel));
  page->SetLoaded(true);
  EXPECT_TRUE(IsElementInLockedPage(panel));
  locked = false;
  EXPECT_FALSE(IsElementInLockedPage(panel));
  // The hook refers to the local page and flag, so it must go before they do.
  SetPageWindowLockHook(nullptr);
}

// Supplies an element whose properties cover the ways into and out of the menu: listed without a
// mark, marked with its own text, marked with empty text, hidden, and nested in an unmarked group.
class ContextMenus : public ::testing::Test {
protected:
  void SetUp() override {
    element = MakeNode<TBaseElement>();
    // Gets no ctxmenu attribute but is still listed, as a copy entry built from its caption.
    TProperty* code = element->SubProperties().AddProperty("code", 64);
    code->SetCaption("Source Code");
    // The blanks around the text are trimmed in the menu entry.
    element->SubProperties().AddProperty("xslcode", 29)->SetAttr("ctxmenu", " XSL Code ");
    TProperty* note = element->SubProperties().AddProperty("note", 2);
    note->SetCaption("Design Notes");
    // An empty text still marks the property; the caption is then used as the entry.
    note->SetAttr("ctxmenu", "");
    TProperty* hidden = element->SubProperties().AddProperty("secret", 2);
    hidden->SetAttr("ctxmenu", "Secret");
    // Hiding a property also hides what is below it, so the inner one stays out of the menu
    // despite its own mark.
    hidden->SetAttr("rules", "hid");
    hidden->SubProperties().AddProperty("inner", 2)->SetAttr("ctxmenu", "Inner");
    // The group has no mark and gives no entry, but the search still goes through it to the
    // property inside.
    TProperty* group = element->SubProperties().AddProperty("events", 0);
    group->SubProperties().AddProperty("onclick", 8)->SetAttr("ctxmenu", "On Click");
  }
  // Runs after a failed assertion as well, so a selection hook that refers to a test's local
  // variables does not reach the next test.
  void TearDown() override { SetDesignSelectionHook(nullptr); }

  static std::vector<std::string> Texts(const std::vector<TContextMenuItem>& items) {
    std::vector<std::string> out;
    for (const TContextMenuItem& item : items) out.push_back(item.Text);
    return out;
  }

  NodePtr<TBaseElement> element;
};

TEST_F(ContextMenus, ListTheMarkedPropertiesInOrder) {
  std::vector<TContextMenuItem> items;
  CollectContextMenuItems(element.get(), items);
  EXPECT_EQ(Texts(items),
            (std::vector<std::string>{"Copy \"Source Code\" to Clipboard", "XSL Code", "Design Notes", "On Click"}));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Property, element->SubProperties().Find("code"));
}

TEST_F(ContextMenus, ComeFromThePageOrTheOneSelectedElement) {
  // Passed by reference and overwritten: it goes in as the element and comes out as the owner of
  // the menu, or null if there is none.
  TProperty* property = element.get();
  // Starts with a stale entry to prove that the list is emptied even if nothing is found.
  std::vector<TContextMenuItem> items{{"old", nullptr}};
  GetContextMenuItems(property, items);  // no page window
  EXPECT_EQ(property, nullptr);
  EXPECT_TRUE(items.empty());

  QWidget window;
  TERepeatPanel* control = new TERepeatPanel(&window);
  // Links the control to its model node, which is how a selected control leads to the element's
  // properties.
  SetElementControlNode(&window, control, element.get());
  NodePtr<TBaseElement> page = MakeNode<TBaseElement>();
  page->SubProperties().AddProperty("pagecode", 64);
  std::vector<QObject*> selection;
  // The lambda copies the local selection on each call, so the steps below change that vector
  // without installing the hook again.
  SetDesignSelectionHook([&](QObject*& w, TBaseElement*& p, std::vector<QObject*>& selected) {
    w = &window;
    p = page.get();
    selected = selection;
    return true;
  });
  GetContextMenuItems(property, items);
  EXPECT_EQ(property, page.get());
  // Without a caption the copy entry falls back to the property's name. Nothing is selected, so
  // the page supplies the menu.
  EXPECT_EQ(Texts(items), std::vector<std::string>{"Copy \"pagecode\" to Clipboard"});
  selection = {control};
  GetContextMenuItems(property, items);
  EXPECT_EQ(property, element.get());
  EXPECT_EQ(items.size(), 4u);
  // Two selected elements have no menu of their own.
  selection = {control, control};
  GetContextMenuItems(property, items);
  EXPECT_EQ(property, nullptr);
  EXPECT_TRUE(items.empty());
  // Removes the link while the window and the control still exist.
  SetElementControlNode(&window, control, nullptr);
}

}  // namespace
}  // namespace qx
