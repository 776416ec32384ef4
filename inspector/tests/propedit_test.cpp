// The binding on a grid in a plain window over the fixture page: what it
// shows, the category filter, the rows by type code and the write-back.
#include "inspector/propedit.h"

#include <gtest/gtest.h>

#include <functional>

#include "controller/membership.h"
#include "elements/elementcontrols.h"
#include "foundation/colorutils.h"
#include "foundation/locales.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "inspector/rowclasses.h"
#include "inspector/tests/inspectfixture.h"
#include "model/selectors.h"
#include "pagemodel/history.h"
#include "pagemodel/pageutils.h"

namespace qx {
namespace {

using test::InspectTest;
using test::Recorder;

// The texts of all calls recorded so far, in order. A test that wants only its own messages has to
// clear Recorder().Calls beforehand.
std::vector<std::string> Messages() {
  std::vector<std::string> out;
  for (const auto& c : Recorder().Calls) out.push_back(c.message);
  return out;
}

// --- showing and clearing ------------------------------------------------------------

TEST_F(InspectTest, InspectingNothingWhileNothingShowsDoesNothing) {
  binding->InspectNode(nullptr);
  EXPECT_TRUE(captions.empty());
  EXPECT_TRUE(focused.empty());
  EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(InspectTest, InspectingNothingClearsTheRowsAndTellsTheHost) {
  binding->InspectNode(E("Panel1/Text1"));
  ASSERT_GT(grid->RowCount(), 10);
  EXPECT_EQ(Text(binding->NameRow()), "Text1");
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), ": text");
  // With a non-null entry in the list, a null at its end can only be a new report from the
  // InspectNode call below.
  focused.assign(1, page);  // anything but nil
  binding->InspectNode(nullptr);
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(binding->Node(), nullptr);
  EXPECT_EQ(captions.back(), "");
  ASSERT_GT(focused.size(), 1u);
  EXPECT_EQ(focused.back(), nullptr);
}

// When the host answers that the inspector is hidden, the node is dropped, not kept for later. So
// Reinspect has nothing to show, even after the host has changed its answer.
TEST_F(InspectTest, AHiddenInspectorKeepsNoNode) {
  int asked = 0;
  binding->OnQueryVisible = [&](TPropEdit*, bool& visible) {
    ++asked;
    visible = false;
  };
  binding->InspectNode(E("Panel1/Text1"));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(binding->Node(), nullptr);
  binding->OnQueryVisible = [&](TPropEdit*, bool& visible) { visible = true; };
  binding->Reinspect();
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(binding->Node(), nullptr);
}

TEST_F(InspectTest, HiddenTemplateAndWildcardPropertiesGetNoRow) {
  binding->InspectNode(E("Panel1/Text1"));
  EXPECT_NE(Row("Shown"), nullptr) << "a plain user property shows";
  EXPECT_NE(Row("Plain"), nullptr);
  EXPECT_EQ(Row("Hidden"), nullptr) << "rules hid";
  EXPECT_EQ(Row("X-x"), nullptr);
  EXPECT_EQ(Row("x-x"), nullptr);
  EXPECT_EQ(Row("Prop"), nullptr) << "the user-property template";
  // Goes through the property names as well, since Row() looks for captions and a row under
  // another caption would escape the checks above.
  for (TPropNode* n : binding->RowNodes()) {
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->Prop()->GetName(), "x-x");
    EXPECT_NE(n->Prop()->GetName(), "hidden");
  }
}

struct ConditionsCase {
  const char* element;
  bool conditionsRow;
};

// gtest finds this by its name and argument types and prints the element path in failure messages,
// instead of the bytes of the struct.
void PrintTo(const ConditionsCase& c, std::ostream* os) {
  *os << c.element;
}

class ConditionsRow : public InspectTest, public ::testing::WithParamInterface<ConditionsCase> {};

TEST_P(ConditionsRow, BelongsToConditionPanelsAfterTheirPropertyRows) {
  binding->InspectNode(E(GetParam().element));
  ASSERT_GT(grid->RowCount(), 3);
  TInspectorRow* row = binding->ConditionsRow();
  EXPECT_EQ(row != nullptr, GetParam().conditionsRow);
  // Without a conditions row there is nothing more to check; the other element kinds end here.
  if (!row) return;
  EXPECT_EQ(Text(row), "View Conditions");
  EXPECT_EQ(row->Caption(), "Conditions");
  EXPECT_TRUE(row->ReadOnly());
  EXPECT_EQ(grid->TopNode(grid->TopCount() - 1)->Row(), row) << "after the property rows";
  std::vector<TOMNode*> shown;
  binding->OnShowConditions = [&](TOMNode* n) {
    // InDialog() is true just while the host's handler runs. It must be false again afterwards,
    // and the update count back at 0.
    EXPECT_TRUE(binding->InDialog());
    shown.push_back(n);
  };
  // Calls the row's button handler directly, without a mouse click on the grid.
  row->OnButtonClick(row);
  EXPECT_EQ(shown, std::vector<TOMNode*>{E(GetParam().element)});
  EXPECT_FALSE(binding->InDialog());
  EXPECT_EQ(binding->UpdateCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Elements, ConditionsRow,
                         ::testing::Values(ConditionsCase{"Panel1/Cond1", true}, ConditionsCase{"Panel1/Text1", false},
                                           ConditionsCase{"Panel1/Edit1", false}, ConditionsCase{"Panel1/Send", false},
                                           ConditionsCase{"Panel1/Logo", false}, ConditionsCase{"Panel1", false}));

// Freeing the element drops the node at once, but the rows must stay as long as an update is open.
// PendingClear() remembers the work, the inner EndUpdate leaves the rows alone, and the outer one
// removes them.
TEST_F(InspectTest, RemovingTheElementInsideAnUpdateClearsAtTheOutermostEnd) {
  binding->InspectNode(E("Panel1/Logo"));
  const int rows = grid->RowCount();
  ASSERT_GT(rows, 3);
  binding->BeginUpdate();
  binding->BeginUpdate();
  TOMNode::Free(E("Panel1/Logo"));
  ASSERT_EQ(E("Panel1/Logo"), nullptr);
  EXPECT_EQ(binding->Node(), nullptr);
  EXPECT_TRUE(binding->PendingClear());
  EXPECT_EQ(grid->RowCount(), rows);
  binding->EndUpdate();
  EXPECT_EQ(grid->RowCount(), rows);
  binding->EndUpdate();
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_FALSE(binding->PendingClear());
}

TEST_F(InspectTest, RemovingTheElementOutsideAnUpdateClearsAtOnce) {
  binding->InspectNode(E("Panel1/Logo"));
  ASSERT_GT(grid->RowCount(), 3);
  TOMNode::Free(E("Panel1/Logo"));
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(binding->Node(), nullptr);
}

TEST_F(InspectTest, FocusPropertyRowFocusesAndShowsTheRow) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  TProperty* width = text->FindByPath("rect.width");
  binding->FocusPropertyRow(width);
  ASSERT_NE(grid->FocusedRow(), nullptr);
  EXPECT_EQ(grid->FocusedRow(), binding->FindPropertyRow(width));
  // rect.width is a sub-row, so its parent has to be expanded before the row can be seen.
  EXPECT_TRUE(grid->FocusedNode()->Parent()->Expanded());
  EXPECT_EQ(focused.back(), width);
}

TEST_F(InspectTest, TheInspectorLockStopsInspecting) {
  // The lock isn't tied to this binding, so it has to be released within the test. The checks in
  // between are EXPECTs, which don't leave the function, and the release is reached even if one
  // fails.
  SetInspectorLocked(true);
  EXPECT_FALSE(binding->CanRefresh());
  binding->InspectNode(E("Panel1/Text1"));
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(binding->Node(), nullptr);
  SetInspectorLocked(false);
  binding->InspectNode(E("Panel1/Text1"));
  EXPECT_GT(grid->RowCount(), 0);
}

TEST_F(InspectTest, ALockedPageWindowMakesTheBindingReadOnly) {
  // The hook answers for the fixture's page only and returns nullopt, meaning no opinion, for
  // others. It captures this and must be removed before the fixture is destroyed.
  SetPageWindowLockHook([this](const TBaseElement* p) -> std::optional<bool> {
    return p == page ? std::optional<bool>(true) : std::nullopt;
  });
  binding->InspectNode(E("Panel1/Text1"));
  // Removed before the checks, so the binding must have taken the lock over during InspectNode and
  // keep it without asking again.
  SetPageWindowLockHook(nullptr);
  EXPECT_TRUE(binding->ReadOnly());
  EXPECT_TRUE(binding->NameRow()->ReadOnly());
  EXPECT_TRUE(Row("Value")->ReadOnly());
  // DoGetEditColor changes the colour through its reference argument; starting with white makes
  // the change to the button face colour visible.
  QColor c = Qt::white;
  binding->DoGetEditColor(Row("Value"), c);
  EXPECT_EQ(c, grid->ButtonFaceColor());
}

// --- the category filter -------------------------------------------------------------

struct CategoryCase {
  const char* name;
  char letter;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
};

void PrintTo(const CategoryCase& c, std::ostream* os) {
  *os << c.name;
}

class Categories : public InspectTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(Categories, ChooseTheRows) {
  // The letter is set first, so the rows are built through the filter from the start.
  binding->SetCategory(GetParam().letter);
  binding->InspectNode(E("Panel1/Text1"));
  for (const char* c : GetParam().shown) EXPECT_NE(Row(c), nullptr) << c;
  for (const char* c : GetParam().hidden) EXPECT_EQ(Row(c), nullptr) << c;
  EXPECT_NE(binding->NameRow(), nullptr) << "the Name row is no property row";
}

// The letter 0 picks the rows that belong to no lettered category, such as Shown and Dock, while
// 'a' leaves nothing out. Some properties are hidden under both 'v' and 'f', for example Shown.
INSTANTIATE_TEST_SUITE_P(
    Letters, Categories,
    ::testing::Values(
        CategoryCase{"All", 'a', {"Look", "Plain", "Extra", "Shown", "Rectangle", "Html ID"}, {}},
        CategoryCase{"Visual", 'v', {"Look", "Plain", "Rectangle", "Left"}, {"Extra", "Shown", "Html ID"}},
        CategoryCase{"Functional", 'f', {"Html ID", "Display If"}, {"Look", "Shown", "Rectangle"}},
        CategoryCase{"NoLetter", 0, {"Shown", "Dock", "Anchors", "Right"}, {"Look", "Plain", "Rectangle"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectTest, DirtyTabShowsMarkedSelectionPropertiesUnderlined) {
  // Only Edit1 has an "htmlid" of its own; both have their own rectangle.
  SetElementPropValue(E("Panel1/Edit1"), "htmlid", "mine");
  TMultiElement* selection = page->Selection();
  selection->SetSelection({E("Panel1/Edit1"), E("Panel1/Edit2")});
  // The 'd' category shows the properties the selection has marked. One marked element is enough:
  // "Html ID" gets its row although only Edit1 has a value of its own, while Dock, set on neither,
  // gets none.
  binding->SetCategory('d');
  binding->InspectNode(selection);
  ASSERT_NE(Row("Html ID"), nullptr);
  EXPECT_NE(Row("Rectangle"), nullptr);
  EXPECT_EQ(Row("Dock"), nullptr);
  EXPECT_EQ(Row("Display If"), nullptr);
  for (TInspectorRow* r : binding->Rows()) {
    TInspectorDrawInfo info;
    // The handler underlines the font in info rather than painting, so the result can be read
    // without drawing the grid.
    r->OnDrawCaption(r, info);
    EXPECT_TRUE(info.Font.underline()) << FromQString(r->Caption());
  }
  // A new letter rebuilds the rows of the node already inspected, with no further InspectNode
  // call. Rows found before it must be looked up again.
  binding->SetCategory('a');
  ASSERT_NE(Row("Dock"), nullptr);
  TInspectorDrawInfo info;
  Row("Dock")->OnDrawCaption(Row("Dock"), info);
  EXPECT_FALSE(info.Font.underline());
}

// Six letters have bits of their own, from 0 for 'a' to 5 for 'd', with 4 for no letter. A letter
// outside the list, here 'x', gives 6.
TEST(CategoryBits, FollowTheLetters) {
  EXPECT_EQ(TPropEdit::CategoryBit('a'), 0);
  EXPECT_EQ(TPropEdit::CategoryBit('v'), 1);
  EXPECT_EQ(TPropEdit::CategoryBit('f'), 2);
  EXPECT_EQ(TPropEdit::CategoryBit('e'), 3);
  EXPECT_EQ(TPropEdit::CategoryBit(0), 4);
  EXPECT_EQ(TPropEdit::CategoryBit('d'), 5);
  EXPECT_EQ(TPropEdit::CategoryBit('x'), 6);
}

// --- rows by type code -----------------------------------------------------------------

struct CodeCase {
  const char* name;
  // Gets the running fixture, because the cases are plain lambdas in a table and not members of
  // the test class.
  std::function<void(InspectTest& t)> run;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << c.name;
}

class RowsByCode : public InspectTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(RowsByCode, ShowAndStore) {
  GetParam().run(*this);
}

// Looks the element up afresh on every call, so a case doesn't depend on a pointer taken earlier.
TBaseElement* Text1(InspectTest& t) {
  return t.E("Panel1/Text1");
}

const CodeCase kCodeCases[] = {
    {"BooleanWord",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       EXPECT_EQ(t.Text(t.Row("Flag")), "true");
     }},
    {"IntegerClampedToItsRange",
     [](InspectTest& t) {
       // The range is set before inspecting, so the row is built with it.
       Text1(t)->FindByPath("counter")->SetAttr("range", "5,10");
       t.binding->InspectNode(Text1(t));
       // With 5 to 10 allowed, 3 is raised to 5, 12 lowered to 10 and 7 kept. A text that is no
       // number ends at 5, the lower bound. The row must show the stored value, not the typed one.
       for (auto [typed, stored] : {std::pair{"3", "5"}, {"12", "10"}, {"abc", "5"}, {"7", "7"}}) {
         t.Type(t.Row("Counter"), typed);
         EXPECT_EQ(t.Value(Text1(t), "counter"), stored) << typed;
         EXPECT_EQ(t.Text(t.Row("Counter")), stored) << typed;
       }
     }},
    {"IntegerWithoutRange",
     [](InspectTest& t) {
       // The range "0,0" means no limit: 99999 is stored as typed and not clamped to 0.
       Text1(t)->FindByPath("wide")->SetAttr("range", "0,0");
       t.binding->InspectNode(Text1(t));
       t.Type(t.Row("Wide"), "99999");
       EXPECT_EQ(t.Value(Text1(t), "wide"), "99999");
     }},
    {"RectRowsAreEditableWithoutRules",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       EXPECT_EQ(t.binding->ElementRules(), 0u);
       for (const char* part : {"rect.left", "rect.top", "rect.width", "rect.height"})
         EXPECT_FALSE(t.RowOf(Text1(t), part)->ReadOnly()) << part;
       auto* spin = dynamic_cast<TInspectorTextSpinRow*>(t.RowOf(Text1(t), "rect.left"));
       ASSERT_NE(spin, nullptr);
       EXPECT_EQ(spin->MaxValue, 65535) << "a rect part without range";
     }},
    {"TargetOfALinkListsItsFrameFirst",
     [](InspectTest& t) {
       // The frame is named in the element itself. The list must offer it first and must not
       // repeat it further down.
       SetElementPropValue(Text1(t), "href.target", "main");
       t.binding->InspectNode(Text1(t));
       auto* row = dynamic_cast<TInspectorTextPickRow*>(t.RowOf(Text1(t), "href.target"));
       ASSERT_NE(row, nullptr);
       ASSERT_FALSE(row->Items.isEmpty());
       EXPECT_EQ(row->Items.front(), "main");
       EXPECT_EQ(row->Items.count("main"), 1);
     }},
    {"ColourAutoClearsNamesShowCapitalised",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       EXPECT_EQ(t.Text(t.Row("Tint")), "Blue");
       // Auto is the shown word for an empty value, so choosing it clears the property. Colour
       // names are stored as typed and only shown with a capital: "red" is stored, "Red"
       // displayed.
       t.Type(t.Row("Tint"), "Auto");
       EXPECT_EQ(t.Value(Text1(t), "tint"), "");
       EXPECT_EQ(t.Text(t.Row("Tint")), "Auto");
       t.Type(t.Row("Tint"), "red");
       EXPECT_EQ(t.Value(Text1(t), "tint"), "red");
       EXPECT_EQ(t.Text(t.Row("Tint")), "Red");
       auto* row = dynamic_cast<TdxInspectorTextColorRow*>(t.Row("Tint"));
       ASSERT_NE(row, nullptr);
       // Auto and sixteen more entries.
       EXPECT_EQ(row->Items.size(), 17);
       EXPECT_EQ(row->Items.front(), "Auto");
       EXPECT_EQ(row->SwatchColor("Red"), QColor(Qt::red));
     }},
    {"LongMultiLineHint",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       TInspectorRow* row = t.Row("Notes");
       ASSERT_NE(row, nullptr);
       const QString hint = row->HintText(50, t.grid->fontMetrics());
       // The text is cut after 100 characters and the cut is marked with three dots.
       EXPECT_EQ(hint, QString(100, 'n') + "...");
     }},
    {"PasswordScrambledUnlessAnExpression",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       // The percent sign makes this an expression, which has to stay readable and is stored as
       // typed. The plain word further down is stored scrambled, with the marker put in front
       // before scrambling.
       t.Type(t.Row("Secret"), "a%b");
       EXPECT_EQ(t.Value(Text1(t), "secret"), "a%b");
       t.Type(t.Row("Secret"), "secret");
       const std::string stored = t.Value(Text1(t), "secret");
       EXPECT_EQ(stored, ScramblePassword(ScrambleMarker() + "secret"));
       TInspectorRow* row = t.Row("Secret");
       EXPECT_FALSE(row->DisplayText().contains("secret"));
       // The stars follow the length of the row's own text. The hint must stay empty too, as it
       // would otherwise show what the stars hide.
       EXPECT_EQ(row->DisplayText(), QString(row->Text().size(), '*'));
       EXPECT_TRUE(row->HintText(1, t.grid->fontMetrics()).isEmpty());
     }},
    {"Languages",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       EXPECT_EQ(t.Text(t.Row("Lang")), "Multi-Lingual");
       // Clears the rows first, so that the second InspectNode builds them from the changed value.
       t.binding->InspectNode(nullptr);
       SetElementPropValue(Text1(t), "lang", "1031");
       t.binding->InspectNode(Text1(t));
       EXPECT_EQ(t.Text(t.Row("Lang")), GetLocaleText(1031, TLocaleInfo::LanguageName));
       t.Type(t.Row("Lang"), "Multi-Lingual");
       EXPECT_EQ(t.Value(Text1(t), "lang"), "ml");
     }},
    {"EmptyCharsetShowsTheUsersDefault",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       // The expected text is worked out from the user's own locale, so the case holds on machines
       // with different settings. The next check keeps two empty texts from passing as equal.
       EXPECT_EQ(t.Text(t.Row("Cs")), DescriptionForEncoding(CharsetNameForLCID(GetUserLCID())));
       EXPECT_FALSE(t.Text(t.Row("Cs")).empty());
     }},
    {"SiteEntriesAreNumbered",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       TInspectorRow* row = t.Row("Home");
       EXPECT_EQ(t.Text(row), "1. " + PageUtils().SiteValueToText(Text1(t), "{this.site}"));
       auto* pick = dynamic_cast<TInspectorTextPickRow*>(row);
       ASSERT_NE(pick, nullptr);
       ASSERT_EQ(pick->Items.size(), 2);
       EXPECT_EQ(pick->Items[1], "2. Fixture Site");
       // The number belongs to the list text alone: picking "2. Fixture Site" stores "Site", and
       // the row shows the numbered text again.
       t.Type(row, "2. Fixture Site");
       EXPECT_EQ(t.Value(Text1(t), "home"), "Site");
       EXPECT_EQ(t.Text(row), "2. Fixture Site");
     }},
    {"ButtonKindShowsInItsValue",
     [](InspectTest& t) {
       TBaseElement* send = t.E("Panel1/Send");
       t.binding->InspectNode(send);
       EXPECT_EQ(t.Text(t.RowOf(send, "value")), "Submit");
       // An edit of one row has to refresh another: the value row shows a text that follows the
       // kind, so it changes from Submit to Reset without being edited.
       t.Type(t.RowOf(send, "kind"), "Reset");
       EXPECT_EQ(t.Value(send, "kind"), "Reset");
       EXPECT_EQ(t.Text(t.RowOf(send, "value")), "Reset");
     }},
    {"DockReReadsTheRectangle",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       // SetText changes what the row shows and writes nothing to the element. These wrong texts
       // can disappear only if the dock edit reads the rectangle and anchor rows again.
       t.RowOf(Text1(t), "rect.left")->SetText("999");
       t.RowOf(Text1(t), "anchors.right")->SetText("stale");
       t.Type(t.Row("Dock"), "top");
       EXPECT_EQ(t.Value(Text1(t), "dock"), "top");
       EXPECT_EQ(t.Text(t.RowOf(Text1(t), "rect.left")), t.Value(Text1(t), "rect.left"));
       EXPECT_EQ(t.Text(t.RowOf(Text1(t), "anchors.right")), LowerCase(t.Value(Text1(t), "anchors.right")));
     }},
    {"FontSizeIsNormalised",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       // The size list offers 1 to 7 only; a text from elsewhere comes in as the row's text.
       TInspectorRow* size = t.RowOf(Text1(t), "font.size");
       size->SetText("14");
       t.binding->DoEdited(size);
       // The expected text comes from the same helper, so the case checks that row and property
       // both get the normalised size, not what that size is.
       EXPECT_EQ(t.Value(Text1(t), "font.size"), NormalizeFontSizeText("14"));
       EXPECT_EQ(t.Text(size), NormalizeFontSizeText("14"));
     }},
    {"NameRowRefusesBadNames",
     [](InspectTest& t) {
       t.binding->InspectNode(Text1(t));
       std::string expected;
       // Fills expected with the reason for the refusal, so that the loop can compare the row's
       // message with it.
       ASSERT_FALSE(ValidateElementName("1abc", expected));
       for (auto [typed, message] :
            {std::pair<std::string, std::string>{"  ", "Element name can not be empty."}, {"1abc", expected}}) {
         // Each bad name must give exactly one message, so those of the round before are removed.
         Recorder().Calls.clear();
         t.Type(t.binding->NameRow(), typed);
         EXPECT_EQ(Messages(), std::vector<std::string>{message}) << typed;
         EXPECT_EQ(Text1(t)->GetName(), "Text1");
         EXPECT_EQ(t.Text(t.binding->NameRow()), "Text1");
       }
     }},
    {"ComponentInstanceRefusesColonAndCaret",
     [](InspectTest& t) {
       // The instance is the part between : and ^. That is why neither character may occur in it:
       // "a:b" is refused and the attribute left alone, while "other" replaces just the middle and
       // gives "lib:other^rest".
       Text1(t)->SetAttr("qxcref", "lib:inst^rest");
       t.binding->InspectNode(Text1(t));
       TInspectorRow* row = t.binding->InstanceRow();
       ASSERT_NE(row, nullptr);
       EXPECT_EQ(row->Caption(), "Component Instance");
       EXPECT_EQ(t.Text(row), "inst");
       t.Type(row, "a:b");
       EXPECT_EQ(Messages(), std::vector<std::string>{":^ characters are invalid in component instance."});
       EXPECT_EQ(Text1(t)->GetAttr("qxcref"), "lib:inst^rest");
       EXPECT_EQ(t.Text(row), "inst");
       t.Type(row, "other");
       EXPECT_EQ(Text1(t)->GetAttr("qxcref"), "lib:other^rest");
       EXPECT_EQ(t.Text(row), "other");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowsByCode, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// erNoMove locks left and top, erNoSize width and height, and the four erLock rules one part each.
// erReadOnly locks all four parts but has no say over names that are no rect part, such as
// "value". Part names are compared without regard to case.
TEST(RowHelpers, RectPartsLockByTheElementRules) {
  struct LockCase {
    const char* part;
    std::uint32_t rules;
    bool locked;
  };
  for (const LockCase& c : {LockCase{"left", erNoMove, true},
                            {"left", erNoSize, false},
                            {"top", erNoMove, true},
                            {"width", erNoSize, true},
                            {"width", erNoMove, false},
                            {"height", erNoSize, true},
                            {"left", erLockLeft, true},
                            {"left", erLockTop, false},
                            {"top", erLockTop, true},
                            {"height", erLockHeight, true},
                            {"width", erLockWidth, true},
                            {"width", erLockHeight, false},
                            {"left", erReadOnly, true},
                            {"height", erReadOnly, true},
                            {"value", erReadOnly, false},
                            {"LEFT", erNoMove, true}}) {
    EXPECT_EQ(IsRectPartLocked(c.part, c.rules), c.locked) << c.part << " " << c.rules;
  }
}

TEST(RowHelpers, RangesBooleansAndColours) {
  struct RangeCase {
    const char* text;
    int lo, hi;
  };
  // A missing or unreadable bound counts as 0: "7" gives 7 and 0, "x,3" gives 0 and 3.
  for (const RangeCase& c : {RangeCase{"5,10", 5, 10}, {"0,0", 0, 0}, {"7", 7, 0}, {"x,3", 0, 3}, {"", 0, 0}}) {
    // Starting at -1 shows that ParseRange writes both results, even for an empty text.
    int lo = -1, hi = -1;
    ParseRange(c.text, lo, hi);
    EXPECT_EQ(lo, c.lo) << c.text;
    EXPECT_EQ(hi, c.hi) << c.text;
  }
  EXPECT_TRUE(IsBooleanText(" TRUE "));
  EXPECT_TRUE(IsBooleanText("false"));
  EXPECT_FALSE(IsBooleanText("yes"));
  EXPECT_EQ(ColorToDisplayText(""), "Auto");
  // A hex value with a known name is shown by that name. Other hex values, and texts that are no
  // colour, are shown unchanged.
  EXPECT_EQ(ColorToDisplayText("#ff0000"), "Red");
  EXPECT_EQ(ColorToDisplayText("#123456"), "#123456");
  EXPECT_EQ(ColorToDisplayText("not a colour"), "not a colour");
  EXPECT_EQ(DisplayTextToColor(""), clNone);
  EXPECT_EQ(UpperFirstChar("abc dEf"), "Abc dEf");
  EXPECT_EQ(LanguageValueToText("ml"), "Multi-Lingual");
  EXPECT_EQ(LanguageTextToValue("Multi-Lingual"), "ml");
  EXPECT_EQ(LanguageTextToValue(GetLocaleText(1031, TLocaleInfo::LanguageName)), "1031");
}

TEST(RowHelpers, RowClassesByCode) {
  struct ClassCase {
    int code;
    TRowClass rowClass;
    TRowFamily family;
  };
  // The last entry shows that adding 128 to a code doesn't change its row class: 129 gives the
  // same row as 1.
  for (const ClassCase& c : {ClassCase{1, TRowClass::Spin, TRowFamily::Spin},
                             {3, TRowClass::Pick, TRowFamily::Pick},
                             {4, TRowClass::Text, TRowFamily::Text},
                             {5, TRowClass::Color, TRowFamily::Color},
                             {6, TRowClass::MultiTextButton, TRowFamily::Button},
                             {7, TRowClass::Button, TRowFamily::Button},
                             {14, TRowClass::Dropdown, TRowFamily::Pick},
                             {20, TRowClass::Font, TRowFamily::Pick},
                             {45, TRowClass::Site, TRowFamily::Pick},
                             {46, TRowClass::Sitype, TRowFamily::Pick},
                             {47, TRowClass::Language, TRowFamily::Pick},
                             {48, TRowClass::Charset, TRowFamily::Pick},
                             {49, TRowClass::Password, TRowFamily::Text},
                             {60, TRowClass::PageList, TRowFamily::Pick},
                             {61, TRowClass::MultiTextButton, TRowFamily::Button},
                             {128 + 1, TRowClass::Spin, TRowFamily::Spin}}) {
    EXPECT_EQ(RowClassForType(c.code), c.rowClass) << c.code;
    // The row returned by CreateRow lives until the end of the full expression, so the raw pointer
    // holds for the length of the GetRowFamily call.
    EXPECT_EQ(GetRowFamily(CreateRow(c.rowClass).get()), c.family) << c.code;
  }
  TInspectorTextBlobRow blob;
  EXPECT_EQ(GetRowFamily(&blob), TRowFamily::Blob);
  // A null row is allowed and belongs to no family.
  EXPECT_EQ(GetRowFamily(nullptr), TRowFamily::None);
}

// --- write-back ----------------------------------------------------------------------

TEST_F(InspectTest, OneEditIsOneUndoStepThatUndoRestores) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  THistory* history = page->History();
  const int before = history->Count();
  Type(Row("Value"), "Bye");
  EXPECT_EQ(Value(text, "value"), "Bye");
  // The write opens and closes a single history group, so the count grows by one and the group
  // depth returns to 0.
  ASSERT_EQ(history->Count(), before + 1);
  EXPECT_EQ(history->GroupDepth, 0);
  page->Undo();
  EXPECT_EQ(Value(E("Panel1/Text1"), "value"), "Hello");
  binding->Reinspect();
  EXPECT_EQ(Text(Row("Value")), "Hello");
}

// While the font inherits, its parts come from elsewhere. Writing one part must therefore store
// "false" for inherit as well and refresh that row, or the new weight would be shown beside a row
// still saying "true".
TEST_F(InspectTest, AFontPartEndsInheriting) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  ASSERT_NE(Value(text, "font.inherit"), "false");
  ASSERT_EQ(Text(RowOf(text, "font.inherit")), "true");
  Type(RowOf(text, "font.weight"), "Bold");
  EXPECT_EQ(Value(text, "font.weight"), "Bold");
  EXPECT_EQ(Value(text, "font.inherit"), "false");
  EXPECT_EQ(Text(RowOf(text, "font.inherit")), "false");
}

// The row belongs to the selection, and its edit goes to all three elements inside one history
// step. A single Undo therefore takes each of them back from 200 to 120.
TEST_F(InspectTest, OneWidthEditWritesTheWholeSelectionInOneStep) {
  TMultiElement* selection = page->Selection();
  selection->SetSelection({E("Panel1/Edit1"), E("Panel1/Edit2"), E("Panel1/Edit3")});
  binding->InspectNode(selection);
  THistory* history = page->History();
  const int before = history->Count();
  Type(RowOf(selection, "rect.width"), "200");
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit2", "Panel1/Edit3"})
    EXPECT_EQ(Value(E(e), "rect.width"), "200") << e;
  EXPECT_EQ(history->Count(), before + 1);
  page->Undo();
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit2", "Panel1/Edit3"})
    EXPECT_EQ(Value(E(e), "rect.width"), "120") << e;
}

TEST_F(InspectTest, AnEmptyNameLeavesTheName) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  binding->NameRow()->SetText("");  // as if the grid had let it through
  binding->DoEdited(binding->NameRow());
  // An empty name must not reach the element even when it comes straight through DoEdited, past
  // the checks of the grid.
  EXPECT_EQ(text->GetName(), "Text1");
  EXPECT_EQ(Text(binding->NameRow()), "Text1");
  Type(binding->NameRow(), "Greeting");
  EXPECT_EQ(text->GetName(), "Greeting");
  EXPECT_EQ(Text(binding->NameRow()), "Greeting");
}

TEST_F(InspectTest, AModelErrorLeavesAfterTheGroupAndTheBracketAreClosed) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  THistory* history = page->History();
  binding->NameRow()->SetText("Edit1");  // taken by a sibling
  // The model refuses a name already used by a sibling, and the exception goes on to the caller.
  // On its way out the update bracket, the history group and caption and the type code being
  // edited must all be reset, and the row must show the old name. Otherwise the binding would stay
  // blocked inside an update.
  EXPECT_ANY_THROW(binding->DoEdited(binding->NameRow()));
  EXPECT_EQ(binding->UpdateCount(), 0);
  EXPECT_EQ(history->GroupDepth, 0);
  EXPECT_EQ(history->CaptionDepth, 0);
  EXPECT_EQ(text->GetName(), "Text1");
  EXPECT_EQ(Text(binding->NameRow()), "Text1");
  EXPECT_EQ(binding->EditingTypeCode(), 0);
}

TEST_F(InspectTest, RectWriteStateIsResetAfterTheWrite) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  TProperty* left = text->FindByPath("rect.left");
  EXPECT_TRUE(binding->RectPartBeingWritten().empty());
  EXPECT_FALSE(binding->RectEditInProgress());
  Type(binding->FindPropertyRow(left), "33");
  EXPECT_EQ(Value(text, "rect.left"), "33");
  // The flag is set only for the length of the write. If it stayed on, later changes to the
  // rectangle would look like part of this edit.
  EXPECT_FALSE(binding->RectEditInProgress());
  EXPECT_EQ(binding->EditingTypeCode(), 0);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

using test::InspectTest;

TEST_F(InspectTest, RowTextByPathReachesSubProperties) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  // Path parts are separated by semicolons, and blanks around them are ignored, so " look ; plain
  // " reaches look.plain.
  binding->SetRowTextByPath(" look ; plain ", "shown by path");
  EXPECT_EQ(Text(RowOf(text, "look.plain")), "shown by path");
  // An unknown part, an empty part in the middle or an empty path changes nothing: the row keeps
  // its text.
  for (const char* path : {"look;missing", "look;;plain", "", "  "}) {
    binding->SetRowTextByPath(path, "never");
    EXPECT_EQ(Text(RowOf(text, "look.plain")), "shown by path") << path;
  }
  binding->BeginUpdate();
  // Inside an update the text is dropped and not saved up, so EndUpdate doesn't bring it in later.
  binding->SetRowTextByPath("look;plain", "inside an update");
  binding->EndUpdate();
  EXPECT_EQ(Text(RowOf(text, "look.plain")), "shown by path") << "no refresh inside an update";
}

TEST_F(InspectTest, NameRowComesAndGoes) {
  binding->SetShowNameRow(false);
  binding->InspectNode(E("Panel1/Text1"));
  EXPECT_EQ(binding->NameRow(), nullptr);
  EXPECT_EQ(Row("Name"), nullptr);
  // Switching the row on while a node is inspected puts it in at once, as the first top row and
  // with no new InspectNode.
  binding->SetShowNameRow(true);
  ASSERT_NE(binding->NameRow(), nullptr);
  EXPECT_EQ(grid->TopNode(0)->Row(), binding->NameRow());
  binding->SetNameRowText("Renamed elsewhere");
  EXPECT_EQ(Text(binding->NameRow()), "Renamed elsewhere");
}

TEST_F(InspectTest, PageNamesGoThroughTheHost) {
  std::vector<std::string> asked;
  // The host refuses at first. The element must keep its name, and the row and the open editor
  // must both return to it with the modified mark cleared, or leaving the cell would post the
  // refused name again.
  bool accept = false;
  binding->OnValidatePageName = [&](TPropEdit*, const std::string& name, bool& ok) {
    asked.push_back(name);
    ok = accept;
  };
  binding->InspectNode(page);
  ASSERT_NE(binding->NameRow(), nullptr);
  const std::string old = page->GetName();
  Type(binding->NameRow(), "renamed");
  EXPECT_EQ(asked, std::vector<std::string>{"renamed"});
  EXPECT_EQ(Text(binding->NameRow()), old);
  EXPECT_EQ(page->GetName(), old);
  EXPECT_FALSE(grid->EditorModified());
  EXPECT_EQ(FromQString(grid->EditorText()), old) << "the editor got the old name back";
}

TEST_F(InspectTest, LeavingTheGridPostsThePendingEdit) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  grid->SetFocusedNode(Row("Value")->Node());
  ASSERT_TRUE(grid->HasEditor());
  grid->SetEditorText("typed, not posted");
  // Setting the editor's text doesn't mark it as changed by the user, so the mark is set
  // separately. Up to DoExit nothing is written, and the element still says "Hello".
  grid->SetEditorModified(true);
  EXPECT_EQ(Value(text, "value"), "Hello");
  // Leaving must post the open edit first and close the editor after that; the other way round the
  // typed text would be lost.
  binding->DoExit();
  EXPECT_EQ(Value(text, "value"), "typed, not posted");
  EXPECT_FALSE(grid->HasEditor());
}

TEST_F(InspectTest, ServerItemTypesAreNumberedFromThePageEntry) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  TdxInspectorSitypeRow row;  // the link's own type row is hidden by its definition
  // Items is reached through the base class pointer.
  TInspectorTextPickRow* pick = &row;
  binding->FillServerItemTypeItems(&row);
  std::vector<std::string> list;
  PageUtils().GetItemTypeList(text, list);
  // The list comes from the same page helper, and the row puts numbers in front that start at 1,
  // so entry 0 reads "1. " and its text.
  ASSERT_EQ(pick->Items.size(), static_cast<int>(list.size()));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(FromQString(pick->Items[0]), "1. " + list[0]);
  EXPECT_EQ(FromQString(pick->Items[1]), "2. " + list[1]);
}

}  // namespace
}  // namespace qx
