// The value-dialog launchers of the binding over the fixture page, with fake
// dialogs in the host slots: the launch frame, seeding, the layout
// skeletons, the font merge, the theme rule, the link group and the lists.
#include "inspector/launchers.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>

#include "compiler/xslprinter.h"
#include "elements/elementcontrols.h"
#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/strutils.h"
#include "inspector/filevalues.h"
#include "inspector/propedit.h"
#include "inspector/tests/inspectfixture.h"
#include "model/compilerservices.h"
#include "model/geometry.h"
#include "model/notify.h"
#include "pagemodel/history.h"

namespace qx {
namespace {

using test::InspectTest;

// A user property made on the element for the case, typed by name, then by code.
TProperty* AddProp(TBaseElement* e, const std::string& name, const std::string& type, int code = 0) {
  // The path carries the type after a colon, and this write creates the property; the lookup
  // afterwards uses the bare name. A code of 0 keeps the type code that the name gave.
  e->SetSubValueByPath(name + ":" + type, "");
  TProperty* p = e->FindByPath(name);
  if (p && code) p->SetValueType(static_cast<std::uint8_t>(code));
  return p;
}

// What the fake text dialog saw and does.
struct FakeText {
  // Stands in for a text dialog: it records what the launcher passed in and the state of the
  // binding at that moment, then accepts, cancels or throws as the case sets it. binding must be
  // set before the slot runs; history may stay null, and then groupDepth is not read.
  int calls = 0;
  std::string seen;
  bool readOnly = false;
  std::string answer = "written";
  bool accept = true;
  bool raise = false;
  TPropEdit* binding = nullptr;
  // The state of the frame while the dialog is open.
  bool inDialog = false;
  int depth = 0;
  int code = 0;
  int groupDepth = 0;
  THistory* history = nullptr;
  std::function<void()> during;

  TTextDialogSlot Slot() {
    // The slot keeps a pointer to this object, so the fake must outlive each call and must not be
    // moved after Slot().
    return [this](std::string& value, const std::string&, bool ro) {
      ++calls;
      seen = value;
      readOnly = ro;
      inDialog = binding->InDialog();
      depth = binding->EditDepth();
      code = binding->EditingTypeCode();
      if (history) groupDepth = history->GroupDepth;
      if (during) during();
      // Thrown after everything is recorded and before the value is written, so a failing case can
      // still check what the dialog saw.
      if (raise) throw std::runtime_error("dialog failed");
      // The value is handed over by reference and changes only on acceptance. The read-only cases
      // accept too, which shows that it is the launcher that discards the answer.
      if (accept) value = answer;
      return accept;
    };
  }
};

// --- the launch frame ------------------------------------------------------------------

struct FrameCase {
  // The defaults describe an accepted dialog on a writable property. The cases fill the fields by
  // position, so a new field in the middle would shift their values.
  const char* name;
  bool accept = true;
  bool readOnlyProperty = false;
  bool readOnlyBinding = false;
  bool raise = false;
  bool pressAgain = false;
  // expected
  bool written = true;
  bool dialogReadOnly = false;
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class LaunchFrame : public InspectTest, public ::testing::WithParamInterface<FrameCase> {};

// Runs one memo launch for each way a dialog can end and checks that the edit depth, type code,
// update count and undo group all return to zero, also when the dialog throws.
TEST_P(LaunchFrame, ClosesEverythingHoweverTheDialogEnds) {
  const FrameCase& c = GetParam();
  TBaseElement* text = E("Panel1/Text1");
  TProperty* memo = AddProp(text, "memo1", "memo");
  ASSERT_NE(memo, nullptr);
  memo->SetValue("old");
  if (c.readOnlyProperty) memo->SetRules(memo->GetRules() | prReadOnly);
  // The hook reports the page as locked and has no opinion on other elements. It is needed only
  // during InspectNode: the case still expects a read-only dialog after the hook is gone, so the
  // binding takes the state over when it inspects.
  if (c.readOnlyBinding)
    SetPageWindowLockHook([this](const TBaseElement* p) -> std::optional<bool> {
      return p == page ? std::optional<bool>(true) : std::nullopt;
    });
  binding->InspectNode(text);
  SetPageWindowLockHook(nullptr);
  TInspectorRow* row = binding->FindPropertyRow(memo);
  ASSERT_NE(row, nullptr);
  THistory* history = page->History();
  const int before = history->Count();
  FakeText fake;
  fake.binding = binding.get();
  fake.history = history;
  fake.accept = c.accept;
  fake.raise = c.raise;
  // Presses the same row button from inside the open dialog. Without the guard the fake would be
  // entered again and the call count would pass 1.
  if (c.pressAgain) fake.during = [&] { row->OnButtonClick(row); };
  binding->OnEditMemo = fake.Slot();
  // A press on the row button lets the dialog's exception through to the caller, unlike
  // EditProperty with a property, which logs it.
  if (c.raise)
    EXPECT_THROW(row->OnButtonClick(row), std::runtime_error);
  else
    row->OnButtonClick(row);
  EXPECT_EQ(fake.calls, 1) << "a second press while the dialog is open is ignored";
  EXPECT_EQ(fake.seen, "old");
  EXPECT_EQ(fake.readOnly, c.dialogReadOnly);
  EXPECT_TRUE(fake.inDialog);
  EXPECT_EQ(fake.depth, 1);
  // The type code of the memo is reported while its dialog is open and is back to 0 afterwards.
  EXPECT_EQ(fake.code, 27);
  // The undo group is already open when the dialog starts, so that what the dialog leads to falls
  // into one step.
  EXPECT_GT(fake.groupDepth, 0);
  EXPECT_EQ(memo->GetValue(), c.written ? "written" : "old");
  // A written value adds exactly one undo step. Cancelling, a read-only launch or an error must
  // not leave an empty one.
  EXPECT_EQ(history->Count(), before + (c.written ? 1 : 0));
  if (c.written) {
    EXPECT_EQ(Text(row), "written");
    page->Undo();
    // The element is looked up again by its path, so the check does not depend on pointers taken
    // before the undo.
    EXPECT_EQ(E("Panel1/Text1")->FindByPath("memo1")->GetValue(), "old");
  }
  EXPECT_FALSE(binding->InDialog());
  EXPECT_EQ(binding->EditDepth(), 0);
  EXPECT_EQ(binding->EditingTypeCode(), 0);
  EXPECT_EQ(binding->UpdateCount(), 0);
  EXPECT_EQ(history->GroupDepth, 0);
  EXPECT_EQ(history->CaptionDepth, 0);
}

// The values after the name are accept, the two read-only switches, raise, pressAgain, written and
// dialogReadOnly. ReadOnlyProperty therefore accepts on a locked property, expects no write and
// expects the dialog to be told that it is read-only.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchFrame,
                         ::testing::Values(FrameCase{"Accepted"},
                                           FrameCase{"Cancelled", false, false, false, false, false, false},
                                           FrameCase{"ReadOnlyProperty", true, true, false, false, false, false, true},
                                           FrameCase{"ReadOnlyBinding", true, false, true, false, false, false, true},
                                           FrameCase{"DialogRaises", true, false, false, true, false, false},
                                           FrameCase{"SecondPressIgnored", true, false, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectTest, AnEmptySlotOfASecondParamsRowChangesNothing) {
  TBaseElement* text = E("Panel1/Text1");
  // The property is created as a string and then given code 35, which is what leads the row to the
  // parameter group slot.
  TProperty* group = AddProp(text, "group1", "string", 35);
  group->SetValue("a=1");
  binding->InspectNode(text);
  TInspectorRow* row = binding->FindPropertyRow(group);
  ASSERT_NE(row, nullptr);
  THistory* history = page->History();
  const int before = history->Count();
  // No handler is set for the slot yet. The launch must end without a write, an undo step or an
  // open group.
  binding->EditProperty(row);
  EXPECT_EQ(group->GetValue(), "a=1");
  EXPECT_EQ(history->Count(), before);
  EXPECT_EQ(history->GroupDepth, 0);
  EXPECT_FALSE(binding->InDialog());
  // With the slot filled the same row reaches its dialog.
  FakeText fake;
  fake.binding = binding.get();
  binding->OnEditParamGroup = fake.Slot();
  binding->EditProperty(row);
  EXPECT_EQ(fake.code, 35);
  EXPECT_EQ(group->GetValue(), "written");
}

TEST_F(InspectTest, TheThemeChooserDoesNotOpenOnAReadOnlyBinding) {
  SetPageWindowLockHook([this](const TBaseElement* p) -> std::optional<bool> {
    return p == page ? std::optional<bool>(true) : std::nullopt;
  });
  TBaseElement* text = E("Panel1/Text1");
  TProperty* theme = AddProp(text, "look2", "theme");
  binding->InspectNode(text);
  SetPageWindowLockHook(nullptr);
  int opened = 0;
  // The handler would accept, so the zero count shows that it was not called. A memo dialog still
  // opens read-only under the same lock; the theme chooser does not open at all.
  binding->OnEditTheme = [&](std::string&, TBaseElement*, bool) { return ++opened, true; };
  binding->EditTheme(binding->FindPropertyRow(theme));
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

// --- seeding and the layouts -----------------------------------------------------------

TEST_F(InspectTest, TheDataSourcePickerStartsFromTheUnsavedEditorText) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* source = AddProp(text, "src", "datasource");
  source->SetValue("stored");
  binding->InspectNode(text);
  TInspectorRow* row = binding->FindPropertyRow(source);
  ASSERT_NE(row, nullptr);
  grid->SetFocusedNode(row->Node());
  grid->ShowEditor();
  ASSERT_TRUE(grid->HasEditor());
  // The text is typed but not posted, so the property still holds "stored" while the editor shows
  // "abc". The picker has to start from the latter.
  grid->SetEditorText("abc");
  FakeText fake;
  fake.binding = binding.get();
  fake.answer = "people";
  binding->OnEditDatasource = fake.Slot();
  binding->EditProperty(row);
  EXPECT_EQ(fake.seen, "abc");
  EXPECT_EQ(source->GetValue(), "people");
  // The editor stays open and takes over the chosen value. Left at "abc", it would disagree with
  // the property.
  ASSERT_TRUE(grid->HasEditor());
  EXPECT_EQ(FromQString(grid->EditorText()), "people");
  EXPECT_EQ(DatasourcePickerCaption(), "src");
}

// length counts the characters of the skeleton, including both characters of each line break, and
// lines counts its lines.
struct LayoutCase {
  const char* name;
  const char* type;
  int code;
  size_t length;
  int lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class Layouts : public InspectTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, AnEmptyValueOpensWithItsSkeletonAndCancelStoresNothing) {
  const LayoutCase& c = GetParam();
  TBaseElement* text = E("Panel1/Text1");
  TProperty* layout = AddProp(text, "lay", c.type);
  ASSERT_EQ(layout->GetValueType(), c.code);
  binding->InspectNode(text);
  FakeText fake;
  fake.binding = binding.get();
  fake.accept = false;
  // One fake sits in both slots. A call count of 1 together with the type code shows that a single
  // dialog opened for the right type.
  binding->OnEditHtmlLayout = fake.Slot();
  binding->OnEditXslLayout = fake.Slot();
  binding->EditProperty(binding->FindPropertyRow(layout));
  ASSERT_EQ(fake.calls, 1);
  EXPECT_EQ(fake.code, c.code);
  EXPECT_EQ(fake.seen.size(), c.length);
  // Counting starts at 1 because the last line has no break after it: the 9 lines of the HTML
  // skeleton hold 8 breaks. The bound i + 1 < size leaves two characters to compare and also copes
  // with an empty text.
  int lines = 1;
  for (size_t i = 0; i + 1 < fake.seen.size(); ++i)
    if (fake.seen.compare(i, 2, "\r\n") == 0) ++lines;
  EXPECT_EQ(lines, c.lines);
  EXPECT_NE(fake.seen.substr(fake.seen.size() - 2), "\r\n");
  // The skeleton is only a proposal to the dialog. After a cancel the property is as empty as
  // before.
  EXPECT_EQ(layout->GetValue(), "");
}

// The lengths are exact, so a change to a skeleton has to be matched here.
INSTANTIATE_TEST_SUITE_P(Cases, Layouts,
                         ::testing::Values(LayoutCase{"Html", "html-layout", 62, 103, 9},
                                           LayoutCase{"Xsl", "xsl-layout", 63, 455, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTemplates, HoldTheirLines) {
  const std::string html = kHtmlDocumentSkeleton;
  // "${doctype}" has 10 characters and the line break 2, which makes 12.
  EXPECT_EQ(html.substr(0, 12), "${doctype}\r\n");
  EXPECT_NE(html.find("\r\n<body ${body-attrs}>\r\n${body-code}\r\n"), std::string::npos);
  const std::string xsl = kXslDocumentSkeleton;
  EXPECT_NE(xsl.find("\r\n  xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"), std::string::npos);
  // The static attributes stand inside the body tag and the dynamic ones after it.
  EXPECT_NE(xsl.find("\r\n<body ${static-body-attrs}>${dynamic-body-attrs}\r\n"), std::string::npos);
  // The closing tag has 17 characters, so with the line break before it the tail is 19 long. This
  // also fixes that no break follows the last line.
  EXPECT_EQ(xsl.substr(xsl.size() - 19), "\r\n</xsl:stylesheet>");
}

// --- colour and font -------------------------------------------------------------------

TEST_F(InspectTest, AChosenColourIsWrittenAsItsHtmlName) {
  TBaseElement* text = E("Panel1/Text1");
  binding->InspectNode(text);
  TInspectorRow* row = RowOf(text, "tint");
  ASSERT_NE(row, nullptr);
  TColor seen = 0;
  // The handler gets the colour as a number and changes it in place. The launcher turns it back
  // into text, so "red" is stored and not a numeric form.
  binding->OnEditColor = [&](TColor& c, bool) {
    seen = c;
    c = HtmlColorToColor("red");
    return true;
  };
  // The "..." beside the colour list, as the user presses it.
  grid->SetFocusedNode(row->Node());
  grid->ShowEditor();
  ASSERT_TRUE(grid->HasEditor());
  ASSERT_NE(grid->Editor()->Button(), nullptr);
  QTest::mouseClick(grid->Editor()->Button(), Qt::LeftButton);
  EXPECT_EQ(seen, HtmlColorToColor("blue"));
  EXPECT_EQ(Value(text, "tint"), "red");
  EXPECT_EQ(Text(row), "red");
}

// A property chosen outside the inspector: its row is focused and its
// launcher runs as the row button would; the guards of the binding hold.
TEST_F(InspectTest, EditPropertyOpensTheDialogOfAPropertyOfTheShownNode) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* tint = text->FindByPath("tint");
  ASSERT_NE(tint, nullptr);
  int calls = 0;
  // Hides the fixture's list of the same name. It is filled inside the dialog to show that the row
  // has the focus before the dialog opens.
  TInspectorRow* focused = nullptr;
  binding->OnEditColor = [&](TColor& c, bool) {
    ++calls;
    focused = grid->FocusedRow();
    c = HtmlColorToColor("red");
    return true;
  };
  binding->EditProperty(tint);
  EXPECT_EQ(calls, 0) << "nothing shown";
  binding->InspectNode(text);
  // The cast picks the overload for a property, as a bare nullptr would fit the one for a row as
  // well.
  binding->EditProperty(static_cast<TProperty*>(nullptr));
  binding->BeginUpdate();
  binding->EditProperty(tint);
  binding->EndUpdate();
  EXPECT_EQ(calls, 0) << "inside an update bracket";
  window->hide();
  binding->EditProperty(tint);
  EXPECT_EQ(calls, 0) << "the window is hidden";
  window->show();
  binding->InspectNode(text);
  binding->EditProperty(text->FindByPath("value"));
  EXPECT_EQ(calls, 0) << "a property without a launcher";
  binding->EditProperty(tint);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(focused, RowOf(text, "tint"));
  EXPECT_EQ(Value(text, "tint"), "red");
  EXPECT_FALSE(binding->InDialog());
  // While a dialog of the binding is open, another one does not open.
  binding->OnEditColor = [&](TColor&, bool) {
    ++calls;
    // Asks for the same dialog from within it. The count goes from 1 to 2 for the outer call and
    // would be higher if the inner one got through.
    binding->EditProperty(tint);
    return false;
  };
  binding->EditProperty(tint);
  EXPECT_EQ(calls, 2);
  // An error of the dialog is swallowed and logged; the rows stay.
  GetEventHandler()->Clear();
  // Returns nothing and throws, so the explicit bool return type is needed for the lambda to fit
  // the slot.
  binding->OnEditColor = [](TColor&, bool) -> bool { throw std::runtime_error("palette broke"); };
  EXPECT_NO_THROW(binding->EditProperty(tint));
  EXPECT_NE(RowOf(text, "tint"), nullptr);
  ASSERT_GT(GetEventHandler()->Count(), 0);
  EXPECT_NE(GetEventHandler()->GetItem(GetEventHandler()->Count() - 1)->Text().find("palette broke"),
            std::string::npos);
}

// In the expected fields nullptr means that family and weight are not checked, and that the
// inherit flag must keep the value it had.
struct FontCase {
  const char* name;
  std::function<void(TCSSFontRec&)> change;
  const char* family;  // set on the element first; nullptr leaves it
  const char* inherit;
  const char* familyAfter;
  const char* weightAfter;
};

void PrintTo(const FontCase& c, std::ostream* os) {
  *os << c.name;
}

class FontMerge : public InspectTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontMerge, TakesOverWhatTheDialogChanged) {
  const FontCase& c = GetParam();
  TBaseElement* text = E("Panel1/Text1");
  // Set before the inspection, so that the binding and the dialog start from this family.
  if (c.family) text->SetFontPart("family", c.family, false);
  binding->InspectNode(text);
  TInspectorRow* row = RowOf(text, "font");
  ASSERT_NE(row, nullptr);
  const std::string inheritBefore = Value(text, "font.inherit");
  THistory* history = page->History();
  const int before = history->Count();
  binding->OnEditFont = [&](TCSSFontRec& f, const std::string&, bool readOnly) {
    EXPECT_FALSE(readOnly);
    // The case edits the very record the launcher passed in. The merge then has to tell changed
    // parts from untouched ones.
    c.change(f);
    return true;
  };
  binding->EditProperty(row);
  TQXElmFontRec font;
  text->GetFont(false, font);
  EXPECT_EQ(Value(text, "font.inherit"), c.inherit ? c.inherit : inheritBefore);
  if (c.familyAfter) {
    EXPECT_EQ(font.Family, c.familyAfter);
  }
  if (c.weightAfter) {
    EXPECT_EQ(LowerCase(font.Weight), c.weightAfter);
  }
  // An upper bound, because accepting the same font again need not add a step.
  EXPECT_LE(history->Count(), before + 1) << "one undo step at most";
  EXPECT_EQ(history->GroupDepth, 0);
}

// A weight of 1 comes out as "bold" and switches inheriting off. Accepting the unchanged font
// leaves the inherit flag as it was.
INSTANTIATE_TEST_SUITE_P(Cases, FontMerge,
                         ::testing::Values(FontCase{"SameFontAgain", [](TCSSFontRec&) {}, nullptr, nullptr, nullptr,
                                                    nullptr},
                                           FontCase{"OnlyTheWeight", [](TCSSFontRec& f) { f.Weight = 1; }, nullptr,
                                                    "false", nullptr, "bold"},
                                           FontCase{"MacroFamilyKeptWhileTheSizeChanges",
                                                    [](TCSSFontRec& f) {
                                                      f.Size = "5";
                                                      // The dialog hands back a plain family where the
                                                      // element holds a macro. The new size is taken over,
                                                      // but "$bind(fam)" must survive and not become
                                                      // "Arial".
                                                      f.Family = "Arial";
                                                    },
                                                    "$bind(fam)", "false", "$bind(fam)", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- theme, link group, lists ------------------------------------------------------------

TEST_F(InspectTest, ACancelledThemeChooserPutsTheEarlierThemeBack) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* theme = AddProp(text, "look2", "theme");
  const std::string earlier = page->GetTheme();
  binding->InspectNode(text);
  bool flagged = false;
  binding->OnEditTheme = [&](std::string&, TBaseElement* p, bool) {
    EXPECT_EQ(p, page);
    // Bit 0x8000 of the page state must be clear while the user is choosing. It is set only while
    // the launcher writes the earlier theme back.
    flagged = (p->GetState() & 0x8000) != 0;
    return false;
  };
  binding->EditTheme(binding->FindPropertyRow(theme));
  EXPECT_FALSE(flagged);
  EXPECT_EQ(page->GetTheme(), earlier);
  EXPECT_EQ(page->GetState() & 0x8000, 0u);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

TEST_F(InspectTest, TheLookupRestrictionOfASelectionNamesItsFirstElement) {
  TBaseElement* edit = E("Panel1/Edit1");
  // Both elements get the property, since the test reads it through the row that the selection
  // shows for the two.
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit2"}) AddProp(E(e), "find", "lookup")->SetAttr("restr", "people");
  TMultiElement* selection = page->Selection();
  selection->SetSelection({edit, E("Panel1/Edit2")});
  binding->InspectNode(selection);
  TInspectorRow* row = RowOf(selection, "find");
  ASSERT_NE(row, nullptr);
  std::string restriction;
  binding->OnEditLookup = [&](std::string&, const std::string&, const std::string& r, bool) {
    restriction = r;
    return false;
  };
  binding->EditProperty(row);
  // The restriction is followed by "$$$" and the path of the first selected element, here Edit1.
  EXPECT_EQ(restriction, "people$$$/Panel1/Edit1");
}

TEST_F(InspectTest, TheProcessListDoesNothingForSeveralElements) {
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit2"}) AddProp(E(e), "procs", "proclist");
  TMultiElement* selection = page->Selection();
  selection->SetSelection({E("Panel1/Edit1"), E("Panel1/Edit2")});
  binding->InspectNode(selection);
  TInspectorRow* row = RowOf(selection, "procs");
  // Makes sure the row exists, so that a count of zero cannot come from a missing row.
  ASSERT_NE(row, nullptr);
  int opened = 0;
  binding->OnEditProcessList = [&](std::string&, TBaseElement*, bool, const std::string&,
                                   const std::vector<std::string>&) { return ++opened, false; };
  binding->EditProperty(row);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

TEST_F(InspectTest, TheProcessListOffersTheElementsItsRestrictionSelects) {
  TBaseElement* panel = E("Panel1");
  AddProp(panel, "procs", "proclist")->SetAttr("restr", ".;Pickable");
  // The part of the restriction after the semicolon is matched against this attribute. Edit2 does
  // not get it and is therefore missing from the offered names.
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit3"}) E(e)->SetAttr("elmtype", "Pickable");
  binding->InspectNode(panel);
  std::vector<std::string> offered;
  binding->OnEditProcessList = [&](std::string&, TBaseElement* e, bool, const std::string&,
                                   const std::vector<std::string>& names) {
    EXPECT_EQ(e, panel);
    offered = names;
    return false;
  };
  binding->EditProperty(RowOf(panel, "procs"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Edit1", "Edit3"}));
}

// --- the theme re-applied, the link group, a process restriction with "%" ---------------

// Watches the page's "theme" value while it is written: the page's state then,
// and a failure on request.
struct ThemeWatch {
  // Registers the address of its own member and captures this, so a watch has to stay where it was
  // built.
  explicit ThemeWatch(TBaseElement* page) {
    link.OnValueChanged = [this, page](TOMNode* node, const std::string&, const std::string& text) {
      // The link hears of value changes on other nodes too, so those that are not the page's theme
      // are dropped.
      if (node != page->SubProperties().Find("theme")) return;
      writes.push_back(text);
      flagged.push_back((page->GetState() & 0x8000) != 0);
      // Thrown after both lists have grown, so they keep equal length and include the write that
      // failed.
      if (failOn == text) throw std::runtime_error("theme failed");
    };
    RegisterNotifyLink(&link);
  }
  TOMNotifyLink link;
  std::vector<std::string> writes;
  std::vector<bool> flagged;
  std::string failOn;
};

TEST_F(InspectTest, TheEarlierThemeIsAppliedAgainUnderTheStateBitAlsoWhenThatFails) {
  TBaseElement* text = E("Panel1/Text1");
  page->SetSubValueByPath("theme", "earlier");
  TProperty* theme = AddProp(text, "look2", "theme");
  binding->InspectNode(text);
  binding->OnEditTheme = [&](std::string&, TBaseElement* p, bool) {
    p->SetTheme("browsed");  // what the chooser does while the user looks
    return false;
  };
  {
    // Each watch has a block of its own, so its lists start empty and it is gone before the next
    // one registers.
    ThemeWatch watch(page);
    binding->EditTheme(binding->FindPropertyRow(theme));
    EXPECT_EQ(watch.writes, (std::vector<std::string>{"browsed", "earlier"}));
    // The first write comes from the chooser while the user browses, with the bit clear. The
    // second is the launcher putting "earlier" back, with the bit set.
    EXPECT_EQ(watch.flagged, (std::vector<bool>{false, true}));
  }
  EXPECT_EQ(page->GetTheme(), "earlier");
  EXPECT_EQ(page->GetState() & 0x8000, 0u);
  {
    ThemeWatch watch(page);
    watch.failOn = "earlier";
    // The error leaves EditTheme, yet the state bit, the undo group and the dialog flag must all
    // be reset on the way out.
    EXPECT_THROW(binding->EditTheme(binding->FindPropertyRow(theme)), std::runtime_error);
    EXPECT_EQ(watch.flagged.back(), true);
  }
  EXPECT_EQ(page->GetState() & 0x8000, 0u) << "cleared although applying raised";
  EXPECT_EQ(page->History()->GroupDepth, 0);
  EXPECT_FALSE(binding->InDialog());
}

TEST_F(InspectTest, TheLinkGroupDialogGetsItsSubPropertiesAndTheRowsShowWhatItWrote) {
  TBaseElement* text = E("Panel1/Text1");
  TProperty* link = AddProp(text, "go", "hrefgroup");
  ASSERT_NE(link, nullptr);
  // The remainder leaves the 128 part of the code out of the comparison.
  ASSERT_EQ(link->GetValueType() % 128, 17);
  link->SetSubValueByPath("value:href", "old.qxpa");
  // The empty sub-properties are created all the same, because the dialog is handed a property for
  // each one that exists and null otherwise.
  link->SetSubValueByPath("target:combo", "");
  link->SetSubValueByPath("class:string", "");
  link->SetSubValueByPath("site:sitelist", "");
  // No "accesskey": the dialog gets nil for it.
  binding->InspectNode(text);
  TInspectorRow* row = binding->FindPropertyRow(link);
  ASSERT_NE(row, nullptr);
  std::vector<TProperty*> given;
  // Starts as true, so the later check proves that the launcher passed false.
  bool readOnly = true;
  std::string caption;
  TProperty* group = nullptr;
  binding->OnEditLinkGroup = [&](TProperty* v, TProperty* t, bool ro, const std::string& c, TProperty* cl, TProperty* k,
                                 TProperty* s, TProperty* g) {
    given = {v, t, cl, k, s};
    group = g;
    readOnly = ro;
    caption = c;
    // This dialog writes to the sub-properties directly instead of returning a text, so the
    // launcher has to bring the rows up to date afterwards.
    v->SetValue("new.qxpa");
    t->SetValue("_blank");
    s->SetValue("{this.site}");
    return true;
  };
  binding->EditProperty(row);
  // The list follows the order value, target, class, access key and site. The fourth entry is null
  // because that sub-property was not created.
  EXPECT_EQ(given, (std::vector<TProperty*>{link->FindByPath("value"), link->FindByPath("target"),
                                            link->FindByPath("class"), nullptr, link->FindByPath("site")}));
  EXPECT_EQ(group, link);
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(caption, GetPropertyPathCaption(link));
  EXPECT_EQ(Text(RowOf(text, "go.value")), "new.qxpa");
  EXPECT_EQ(Text(RowOf(text, "go.target")), "_blank");
  TInspectorRow* site = RowOf(text, "go.site");
  ASSERT_NE(site, nullptr);
  EXPECT_NE(Text(site), "{this.site}") << "a site row shows its numbered entry, not the stored value";
  EXPECT_NE(Text(site).find("{this.site}"), std::string::npos);
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

// Expands "%" templates by naming the context property.
class ContextNamingServices : public TCompilerServices {
public:
  std::string ExpandTemplateText(TVarPool&, const std::string& text, TProperty* property) override {
    // Records which property the launcher names as the context, the one thing the two halves of
    // the test compare.
    contexts.push_back(property);
    return ReplaceAllNoCase(text, "%kind%", "Pickable");
  }
  std::vector<TProperty*> contexts;
};

TEST_F(InspectTest, AProcessRestrictionWithATemplateIsExpandedForTheFirstSelectedElement) {
  auto services = std::make_unique<ContextNamingServices>();
  // A plain pointer kept for the checks, since ownership moves to SetCompilerServices on the next
  // line. It is valid until the earlier services are put back at the end.
  ContextNamingServices* naming = services.get();
  auto previous = SetCompilerServices(std::move(services));
  for (const char* e : {"Panel1/Edit1", "Panel1/Edit3"}) E(e)->SetAttr("elmtype", "Pickable");
  TBaseElement* panel = E("Panel1");
  // "%kind%" expands to "Pickable", so the list must match the one a restriction without a
  // template gives.
  AddProp(panel, "procs", "proclist")->SetAttr("restr", ".;%kind%");
  std::vector<std::string> offered;
  binding->OnEditProcessList = [&](std::string&, TBaseElement*, bool, const std::string&,
                                   const std::vector<std::string>& names) {
    offered = names;
    return false;
  };
  // One element: its own property is the context.
  binding->InspectNode(panel);
  binding->EditProperty(RowOf(panel, "procs"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Edit1", "Edit3"}));
  ASSERT_EQ(naming->contexts.size(), 1u);
  EXPECT_EQ(naming->contexts[0], panel->FindByPath("procs"));
  // A selection of one: the member's property at the caption's path.
  TMultiElement* selection = page->Selection();
  selection->SetSelection({panel});
  binding->InspectNode(selection);
  // Emptied so that the second check cannot pass on the names of the first launch. The contexts
  // are not cleared and grow to two.
  offered.clear();
  binding->EditProperty(RowOf(selection, "procs"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Edit1", "Edit3"}));
  ASSERT_EQ(naming->contexts.size(), 2u);
  // The context is the panel's own property and not the one the selection shows in its place.
  EXPECT_EQ(naming->contexts[1], panel->FindByPath("procs"));
  SetCompilerServices(std::move(previous));
}

}  // namespace
}  // namespace qx
