/*
 * Exercises elements as nodes of two structures at once: the owner tree, in which a page or
 * element holds children in a list, and the base chain, through which an element takes values from
 * a definition or from another page's element. A typical test builds a small tree under a page,
 * changes names, bases, rules or states, and reads the result back from other nodes. Refusals are
 * compared as text through RaisedBy, while messages and beeps are collected by the shared
 * test::Recorder. The current element, the name check switch and the services are global, so the
 * fixture resets them around each test.
 */
#include "model/element.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/page.h"
#include "model/tests/elementfixture.h"

namespace qx {
namespace {

using test::NewPage;
using test::TRecordingPage;

// Kind numbers as SetElementType and AddElement take them. A panel serves wherever a test just
// needs some container; kForm and kText matter mostly in the naming tests.
constexpr int kPanel = 6, kForm = 5, kButton = 27, kText = 19;

// Ors the effective bits of the rule pairs together. GetDesignRules returns explicit and effective
// bits in one word, and this mask lets a test compare the effective part alone.
std::uint32_t EffectiveMask() {
  std::uint32_t mask = 0;
  for (const TDesignRulePair& p : kDesignRulePairs) mask |= p.Effective();
  return mask;
}

// A base that the test owns: pinned, so that its last reference does not free it.
NodePtr<TBaseElement> OwnedBase(int type = kPanel) {
  NodePtr<TBaseElement> base = MakeNode<TBaseElement>();
  base->SetElementType(type);
  // Unpinned, the base would be freed when its last user calls SetBase(nullptr), while the NodePtr
  // returned here still owns it.
  base->Pin();
  return base;
}

// Gives each test the built-in definitions and a clean set of globals. Pages and elements are left
// to the tests, which own them through NodePtr.
class ElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::EnsureDefinitions();
    // The recorder is shared by the tests, so calls left from an earlier one would spoil the
    // counts checked later.
    test::Recorder().Calls.clear();
    SetCurrentElement(nullptr);
    SetNameCheckSuspended(false);
  }
  void TearDown() override {
    SetCurrentElement(nullptr);
    SetNameCheckSuspended(false);
    // The saving test installs a callback that refers to its own local variables, so it must be
    // gone before another test could reach it.
    SetElementServices({});
  }
};

// Runs fn and turns its outcome into a string that one comparison can check: the bare message for
// an internal error, the message after "user: " for a user error, and an empty string when nothing
// was raised. Exceptions of other types pass through and fail the test.
std::string RaisedBy(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EOMInternalError& e) {
    return e.Message();
  } catch (const EOMUserError& e) {
    return "user: " + e.Message();
  }
  return "";
}

// --- names ---------------------------------------------------------------------------------

TEST_F(ElementTest, AnElementNamedAfterItsKindIsRefusedInAnyLetterCase) {
  struct Case {
    int type;
    const char* name;
    bool refused;
  };
  // Only the name of the element's own kind is refused: a panel may be called "Button", and
  // "Button1" is free for a button because the whole name has to match.
  const Case cases[] = {
      {kButton, "Button", true}, {kButton, "BUTTON", true}, {kButton, "button", true}, {kButton, "Button1", false},
      {kPanel, "panel", true},   {kPanel, "Button", false}, {kForm, "Form", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected =
        c.refused ? Format("Element type can not be used as an element name. \"%s\"", c.name) : "";
    // Named outside a list ...
    NodePtr<TBaseElement> loose = MakeNode<TBaseElement>();
    loose->SetElementType(c.type);
    EXPECT_EQ(RaisedBy([&] { loose->SetName(c.name); }), expected);
    // ... and inserted into one.
    NodePtr<TRecordingPage> page = NewPage();
    EXPECT_EQ(RaisedBy([&] { page->Children().AddElement(c.name, c.type); }), expected);
    // A refused insertion must leave the list as it was, with no half-added element in it.
    EXPECT_EQ(page->Children().Count(), c.refused ? 0 : 1);
  }
  // The built-in definitions are named after their kinds.
  SetLoadingBaseDefinitions(true);
  NodePtr<TBaseElement> definition = MakeNode<TBaseElement>();
  definition->SetElementType(kButton);
  EXPECT_EQ(RaisedBy([&] { definition->SetName("button"); }), "");
  // The fixture does not reset this switch. Left on, it would lift the refusal checked above for
  // the tests that follow.
  SetLoadingBaseDefinitions(false);
}

// Live elements and tombstones form two separate sets of names within one list. A clash between
// two live elements is ignored on renaming but raises on adding; a clash between two tombstones
// raises in both cases.
TEST_F(ElementTest, RenamingInAListFollowsTheLiveAndDeletedRules) {
  NodePtr<TRecordingPage> page = NewPage();
  TElementList& list = page->Children();
  TBaseElement* a = list.AddElement("A", kPanel);
  TBaseElement* b = list.AddElement("B", kPanel);
  TBaseElement* deleted = list.AddDeletedElement("D", kPanel);
  TBaseElement* deleted2 = list.AddDeletedElement("E", kPanel);
  // A live name another live element has: ignored without a word.
  b->SetName("A");
  EXPECT_EQ(b->GetName(), "B");
  // A deleted element's name does not block a live one, nor the other way round.
  b->SetName("D");
  EXPECT_EQ(b->GetName(), "D");
  deleted2->SetName("A");
  EXPECT_EQ(deleted2->GetName(), "A");
  // Two tombstones may not share a name.
  EXPECT_EQ(RaisedBy([&] { deleted2->SetName("D"); }), "Duplicate deleted element name. \"D\"");
  EXPECT_EQ(RaisedBy([&] { list.AddDeletedElement("D", kPanel); }), "Duplicate deleted element name. \"D\"");
  EXPECT_EQ(RaisedBy([&] { list.AddElement("A", kPanel); }), "Duplicate name. \"A\"");
  EXPECT_EQ(RaisedBy([&] { list.AddElement("X", 0); }), "A specific element type is required.");
  // At this point "A" is both the live element a and the tombstone deleted2, and "D" is both the
  // live b and a tombstone. The two lookups must still tell them apart.
  EXPECT_EQ(list.FindLive("A"), a);
  EXPECT_EQ(list.FindDeleted("D"), deleted);
  EXPECT_TRUE(list.HasDeleted("A"));
}

// FindLive: the live element of the name as the list compares names (a
// page's children by their exact text); tombstones and names that only begin
// or end alike are passed over.
TEST_F(ElementTest, FindLiveAnswersTheLiveElementOfTheName) {
  NodePtr<TRecordingPage> page = NewPage();
  TElementList& list = page->Children();
  TBaseElement* text = list.AddElement("Text", kPanel);
  TBaseElement* text1 = list.AddElement("Text1", kPanel);
  list.AddDeletedElement("Gone", kPanel);
  TBaseElement* gone = list.AddElement("Gone2", kPanel);
  // The rename happens after the insertion, so the lookup has to follow it: "GoneToo" is found and
  // the former name "Gone2" is not.
  gone->SetName("GoneToo");
  const std::pair<const char*, TBaseElement*> cases[] = {
      {"Text", text},    {"Text1", text1},  {"TEXT", nullptr}, {"Tex", nullptr},   {"Text12", nullptr},
      {"GoneToo", gone}, {"Gone", nullptr}, {"", nullptr},     {"Gone2", nullptr}, {"GoneTo", nullptr}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(list.FindLive(name), expected) << name;
}

// A form whose definition says it is unique in the page, as library forms are.
TBaseElement* AddUniqueForm(TBaseElement* container, const std::string& name, const std::string& scope) {
  NodePtr<TBaseElement> form = container->Children().CreateElement(name, kForm);
  // Set before the insertion, because Add already checks the name within this scope.
  form->SetAttr("uniquein", scope);
  // Taken before Add, so the returned pointer does not depend on what the insertion leaves in
  // form.
  TBaseElement* raw = form.get();
  container->Children().Add(form);
  return raw;
}

// Runs the same duplicate through two scopes. "/" means the whole page, ".." the element that
// holds the form, so the same name can be taken in one scope and free in the other.
TEST_F(ElementTest, ADuplicateInAUniqueInScopeIsShownAndRaised) {
  struct Case {
    const char* scope;
    const char* message;
  };
  const Case cases[] = {
      {"/", "Name \"Form1\" is duplicate in page."},
      {"..", "Name \"Form1\" is duplicate in \"..\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    test::Recorder().Calls.clear();
    NodePtr<TRecordingPage> page = NewPage();
    TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
    TBaseElement* other = page->Children().AddElement("Panel2", kPanel);
    panel->Children().AddElement("Form1", kText);  // the name taken below the scope
    // Form1 sits in Panel1 and this form in Panel2. For "/" the page holds both, so "Form1" is
    // taken; for ".." the scope is Panel2, where no Form1 exists.
    TBaseElement* form = AddUniqueForm(other, "Form2", c.scope);
    // Named through the designer: the current element resolves the scope.
    SetCurrentElement(form);
    const std::string raised = RaisedBy([&] { form->ValidateName("Form1"); });
    // The empty string is the expected answer for "..": the name passes because its only other
    // holder lies outside Panel2.
    EXPECT_EQ(raised, std::string(c.scope) == "/" ? c.message : "");
    SetCurrentElement(nullptr);
    if (std::string(c.scope) == "/") {
      ASSERT_EQ(test::Recorder().Calls.size(), 1u);
      EXPECT_EQ(test::Recorder().Calls[0].kind, "message");
      EXPECT_EQ(test::Recorder().Calls[0].message, c.message);
    }
    // Inserting below an element that already holds the name.
    test::Recorder().Calls.clear();
    // Now the new form goes into Panel1 itself, next to the existing Form1, so both scopes contain
    // the name and both insertions are refused.
    NodePtr<TBaseElement> dup = panel->Children().CreateElement("Form1", kForm);
    dup->SetAttr("uniquein", c.scope);
    EXPECT_EQ(RaisedBy([&] { panel->Children().Add(dup); }),
              Format(std::string(c.scope) == "/" ? "Name \"%s\" is duplicate in page."
                                                 : "Name \"%s\" is duplicate in \"%s\".",
                     "Form1", c.scope));
    // A refused insertion notifies the user exactly once, in addition to raising the error.
    EXPECT_EQ(test::Recorder().Calls.size(), 1u);
    // While names are not checked (a paste), nothing is refused.
    SetNameCheckSuspended(true);
    // The refused Add left dup usable, so the same node can be offered again. With the check
    // suspended, the list then holds two elements of one name.
    EXPECT_EQ(RaisedBy([&] { panel->Children().Add(dup); }), "");
    SetNameCheckSuspended(false);
  }
}

TEST_F(ElementTest, ScopesFollowTheirPaths) {
  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* form = page->Children().AddElement("Form1", kForm);
  TBaseElement* panel = form->Children().AddElement("Panel1", kPanel);
  TBaseElement* inner = panel->Children().AddElement("Panel2", kPanel);
  TBaseElement* text = inner->Children().AddElement("Text1", kText);
  // "@" names an element type ("elmtype"), not a kind.
  form->SetAttr("elmtype", "ProcessForm");
  panel->SetAttr("elmtype", "Group");
  // A comma-separated list gives an element several types; a search for either "Group" or "Block"
  // is meant to match a single entry, not the whole text.
  inner->SetAttr("elmtype", "Group,Block");
  // The paths start at text, whose owner is inner. "@Group" climbs to the nearest holder of that
  // type, which is inner and not panel, and "@Group/.." then goes one owner up to panel. "." stays
  // in place, so "./../." equals "..", and an empty path is the element itself. A step that finds
  // nothing gives null, not the last element reached.
  const std::pair<const char*, TBaseElement*> cases[] = {
      {"/", page.get()},       {"..", inner},
      {"../..", panel},        {"@ProcessForm", form},
      {"@Group", inner},       {"@Group/..", panel},
      {"@form", nullptr},      {"/Form1/Panel1", panel},
      {"./../.", inner},       {"/Form1/Nope", nullptr},
      {"@condpanel", nullptr}, {"", text},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(TBaseElement::FindScope(text, path, nullptr), expected) << path;
  // The paste target stands in for the element; a page is its own scope.
  EXPECT_EQ(TBaseElement::FindScope(text, "..", panel), form);
  // With the page as paste target the path is not followed at all: "Panel1" names no child of the
  // page, yet the page comes back.
  EXPECT_EQ(TBaseElement::FindScope(text, "Panel1", page.get()), page.get());
  // The search covers the whole subtree, since Text1 lies four levels below the page. The
  // element's own name does not count, as the Form1 check shows.
  EXPECT_TRUE(page->HasChildNamed("Text1"));
  EXPECT_FALSE(form->HasChildNamed("Form1"));
}

TEST_F(ElementTest, UniqueNamesInAScopeAndTheLevelTag) {
  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  panel->Children().AddElement("Form1", kForm);
  panel->Children().AddElement("Form2", kForm);
  // The page has one base (its standard definition): level tag "1".
  EXPECT_EQ(page->GetLevelTag(), "1");
  EXPECT_EQ(panel->Children().GetListTag(), "1");
  // The trailing " 7" is dropped and leaves "Form". Form1 and Form2 are taken below the page, so
  // the result is Form3; the 7 has no influence on the number.
  EXPECT_EQ(panel->Children().MakeUniqueNameInScope(page.get(), "Form 7"), "Form3");
  // A name made of blanks leaves no base to number, so "undefined" stands in for it.
  EXPECT_EQ(panel->Children().MakeUniqueNameInScope(page.get(), "  "), "undefined1");
  // The call goes to the page's own list, which holds no form. The scope "/" makes the names
  // inside the panel count as well, hence 3 and not 1.
  EXPECT_EQ(page->Children().MakeUniqueElementName("Form", "/"), "Form3");
  SetNameCheckSuspended(true);
  // While checks are suspended no name is made up. Callers get an empty string and have to be
  // ready for it.
  EXPECT_EQ(page->Children().MakeUniqueElementName("Form", "/"), "");
  SetNameCheckSuspended(false);
  // A blank base beeps three times.
  test::Recorder().Calls.clear();
  page->Children().SuggestName("", "");
  EXPECT_EQ(test::Recorder().Calls.size(), 3u);
  EXPECT_EQ(test::Recorder().Calls[0].kind, "beep");
  EXPECT_EQ(page->Children().SuggestName("Text", ""), "Text1");
}

// Here the scope comes from the library: neither the form nor the panel on the page carries
// "uniquein" or "elmtype" itself, both are read through their bases. Group1 lies between the two,
// so the search for the scope has to climb past the direct owner.
TEST_F(ElementTest, ALibraryFormUniqueInAnElementTypeRefusesADuplicateThere) {
  // Library definitions: a panel of element type "Process" and a form unique in it.
  NodePtr<TBaseElement> processDef = OwnedBase(kPanel);
  processDef->SetFileName("\\cpn\\process\\process.qxel");
  processDef->SetAttr("elmtype", "Process");
  NodePtr<TBaseElement> stepDef = OwnedBase(kForm);
  stepDef->SetFileName("\\cpn\\process\\step.qxel");
  stepDef->SetAttr("uniquein", "@Process");

  NodePtr<TRecordingPage> page = NewPage();
  page->Children().AddElement("Outside", kText);
  TBaseElement* process = page->Children().AddElement("Process1", kPanel);
  process->SetBase(processDef.get());
  TBaseElement* group = process->Children().AddElement("Group1", kPanel);
  group->Children().AddElement("Step1", kText);
  NodePtr<TBaseElement> created = group->Children().CreateElement("Step2", kForm);
  // The base is set before the insertion so that Add already sees the inherited scope. Step2 is
  // free in Process1, where only Step1 exists, and the insertion succeeds.
  created->SetBase(stepDef.get());
  TBaseElement* step = created.get();
  ASSERT_GE(group->Children().Add(created), 0);
  ASSERT_EQ(step->GetAttr("uniquein"), "@Process");

  // The scope is the panel whose type chain, through its base, holds the type.
  EXPECT_EQ(TBaseElement::FindScope(step, "@Process", nullptr), process);
  // "panel" is the kind of the surrounding elements and not one of their element types, so the
  // climb ends without a result.
  EXPECT_EQ(TBaseElement::FindScope(step, "@panel", nullptr), nullptr);
  SetCurrentElement(step);
  EXPECT_EQ(RaisedBy([&] { step->ValidateName("Step1"); }), "Name \"Step1\" is duplicate in \"@Process\".");
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].kind, "message");
  EXPECT_EQ(test::Recorder().Calls[0].message, "Name \"Step1\" is duplicate in \"@Process\".");
  // A name taken only outside the scope is free.
  EXPECT_EQ(RaisedBy([&] { step->ValidateName("Outside"); }), "");
  SetCurrentElement(nullptr);

  // New names are made unique in the scope; the "For" form also keeps clear of another list.
  EXPECT_EQ(step->GetName(), "Step2");
  // Step1 and Step2 both lie in Process1, which gives Step3. With the other page's Step3 and Step4
  // taken into account below, the next one is Step5.
  EXPECT_EQ(group->Children().MakeUniqueElementName("Step", "@Process"), "Step3");
  NodePtr<TRecordingPage> other = NewPage("other");
  other->Children().AddElement("Step3", kText);
  other->Children().AddElement("Step4", kText);
  EXPECT_EQ(group->Children().MakeUniqueElementNameFor("Step", &other->Children(), "@Process"), "Step5");
  // Without a second list the "For" form must give the same answer as the plain one.
  EXPECT_EQ(group->Children().MakeUniqueElementNameFor("Step", nullptr, "@Process"),
            group->Children().MakeUniqueElementName("Step", "@Process"));
  // Without a scope: the list's rule, across both lists.
  other->Children().AddElement("Item11", kText);
  // The page's own list has no "Item" at all; the number follows from Item11 in the other list.
  EXPECT_EQ(page->Children().MakeUniqueElementNameFor("Item", &other->Children(), ""), "Item12");
}

// --- ids -----------------------------------------------------------------------------------------

TEST_F(ElementTest, IdsAreEightHexadecimalDigits) {
  // The values cover padding with zeros and numbers with the top bit set, which must not turn
  // negative on the way to text or back.
  const std::pair<std::uint32_t, const char*> cases[] = {{255, "000000FF"},        {1, "00000001"},
                                                         {0xDEADBEEF, "DEADBEEF"}, {0x7FFFFFFF, "7FFFFFFF"},
                                                         {0xFFFFFFFF, "FFFFFFFF"}, {0x0A0B0C0D, "0A0B0C0D"}};
  for (const auto& [id, text] : cases) {
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    e->SetIdNumber(id);
    EXPECT_EQ(e->GetAttr("id"), text);
    // A second element reads the text, so the number really comes from parsing and cannot be left
    // over from SetIdNumber.
    NodePtr<TBaseElement> read = MakeNode<TBaseElement>();
    read->SetAttr("id", text);
    EXPECT_EQ(read->GetIdNumber(), id);
  }
  NodePtr<TBaseElement> bad = MakeNode<TBaseElement>();
  bad->SetAttr("id", "xyz");
  EXPECT_EQ(bad->GetIdNumber(), 0u);
  // Read back: blanks around the digits go; anything but one to eight hexadecimal digits is no id.
  const std::pair<const char*, std::uint32_t> texts[] = {
      {" ff\t", 0xFF}, {"aBc", 0xABC}, {"123456789", 0}, {"0x1F", 0}, {"+1", 0},
      {"-1", 0},       {"", 0},        {" ", 0},         {"1 2", 0},  {"FFFFFFFF", 0xFFFFFFFF}};
  for (const auto& [text, id] : texts) {
    NodePtr<TBaseElement> read = MakeNode<TBaseElement>();
    read->SetAttr("id", text);
    EXPECT_EQ(read->GetIdNumber(), id) << "[" << text << "]";
  }
  // Without an own id the base's counts.
  NodePtr<TBaseElement> base = OwnedBase();
  base->SetIdNumber(0x1234);
  NodePtr<TBaseElement> derived = MakeNode<TBaseElement>();
  derived->SetBase(base.get());
  EXPECT_EQ(derived->GetIdNumber(), 0x1234u);
}

// Whose id wins depends on what the base is. An element of a main page and its counterpart share
// one id, and the main page's takes precedence: own 0x10 with base 0x20 becomes 0x20. A copy of a
// component must differ from it: 0x30 on both sides leads to a new id, while 0x31 stays.
TEST_F(ElementTest, EnsureElementIdSharesWithAlternatesAndRenewsForComponents) {
  struct Case {
    const char* name;
    // Zero in own leaves the element without an id of its own; zero in base leaves it without a
    // base at all.
    std::uint32_t own, base;
    bool baseIsComponent;
    std::uint32_t expected;  // 0: a fresh random id
  };
  const Case cases[] = {
      {"keeps its own", 0x10, 0, false, 0x10},
      {"takes the main page's", 0, 0x20, false, 0x20},
      {"follows a differing main page", 0x10, 0x20, false, 0x20},
      {"gets one", 0, 0, false, 0},
      {"component copy with the component's id gets its own", 0x30, 0x30, true, 0},
      {"component copy keeps a distinct id", 0x31, 0x30, true, 0x31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr<TRecordingPage> main = NewPage("main");
    NodePtr<TBaseElement> baseElement = OwnedBase();
    TBaseElement* base = nullptr;
    if (c.base) {
      if (c.baseIsComponent) {
        // The file name is what makes this base a standalone component. In the other branch the
        // base is an ordinary child of the main page.
        baseElement->SetFileName("\\cpn\\my\\thing.qxel");
        base = baseElement.get();
      } else {
        base = main->Children().AddElement("X", kPanel);
      }
      base->SetIdNumber(c.base);
    }
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    if (c.own) e->SetIdNumber(c.own);
    if (base) e->SetBase(base);
    TBaseElement::EnsureElementId(e.get());
    // A fresh id is random, so the test can only demand that it is not zero and differs from both
    // ids the case started with.
    if (c.expected)
      EXPECT_EQ(e->GetIdNumber(), c.expected);
    else
      EXPECT_TRUE(e->GetIdNumber() != 0 && e->GetIdNumber() != c.base && e->GetIdNumber() != c.own);
    e->SetBase(nullptr);
  }
  // A kind's standard definition keeps whatever it has.
  TBaseElement* standard = StandardDefinition(kPanel);
  TBaseElement::EnsureElementId(standard);
  EXPECT_EQ(standard->GetAttr("id"), "");
}

// --- base, deleted flag, references ----------------------------------------------------------------

TEST_F(ElementTest, ABaseMarkedDeletedMakesTheElementDeleted) {
  NodePtr<TRecordingPage> main = NewPage("main");
  TBaseElement* hidden = main->Children().AddElement("Panel1", kPanel);
  hidden->SetDeleted(true);
  NodePtr<TRecordingPage> alternate = NewPage("alt");
  TBaseElement* e = alternate->Children().AddElement("Panel1", kPanel);
  EXPECT_FALSE(e->IsDeleted());
  e->SetBase(hidden);
  EXPECT_TRUE(e->IsDeleted());
  EXPECT_TRUE(e->IsDeletedInChain());
  e->SetBase(nullptr);
}

TEST_F(ElementTest, ReferenceCountsThroughDeleteAndUndelete) {
  NodePtr<TBaseElement> definition = MakeNode<TBaseElement>();
  definition->SetElementType(kPanel);
  NodePtr<TBaseElement> a = MakeNode<TBaseElement>(), b = MakeNode<TBaseElement>();
  a->SetBase(definition.get());
  b->SetBase(definition.get());
  EXPECT_EQ(definition->GetRefCount(), 2);
  // b still holds its reference, so the count stops at 1 and does not reach the point at which an
  // unpinned definition is freed.
  a->SetBase(nullptr);
  EXPECT_EQ(definition->GetRefCount(), 1);
  // A deleted element is marked -2; undeleting starts it again at 0.
  struct Step {
    bool deleted;
    int count;
  };
  // The repeated true shows that -2 is a fixed mark: deleting a second time does not count further
  // down.
  for (const Step s : {Step{true, -2}, Step{true, -2}, Step{false, 0}}) {
    definition->SetDeleted(s.deleted);
    EXPECT_EQ(definition->GetRefCount(), s.count);
  }
  // A pinned element stays pinned when undeleted.
  TBaseElement* standard = StandardDefinition(kPanel);
  EXPECT_EQ(standard->GetRefCount(), -1);
  b->SetBase(standard);
  // For a pinned element -1 is a mark as well, and taking or dropping it as a base leaves the
  // value alone.
  EXPECT_EQ(standard->GetRefCount(), -1);
  b->SetBase(nullptr);
}

TEST_F(ElementTest, TheLastReferenceFreesAStandaloneDefinitionButNotAPageElement) {
  // release() gives up ownership because the node's life now hangs on its reference count. The
  // pointer must not be used as an object once the last user lets go; the check after that only
  // asks the cache.
  TBaseElement* definition = MakeNode<TBaseElement>().release();
  definition->SetElementType(kPanel);
  definition->SetFileName("\\cpn\\lib\\box.qxel");
  LibCash()->Add("\\cpn\\lib\\box.qxel", definition);
  NodePtr<TBaseElement> user = MakeNode<TBaseElement>();
  user->SetBase(definition);
  ASSERT_EQ(LibCash()->Find("\\cpn\\lib\\box.qxel"), definition);
  user->SetBase(nullptr);  // frees the definition and its cache entry
  EXPECT_EQ(LibCash()->Find("\\cpn\\lib\\box.qxel"), nullptr);
  EXPECT_EQ(LibCash()->Count(), 24);

  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* onPage = page->Children().AddElement("Panel1", kPanel);
  NodePtr<TBaseElement> alt = MakeNode<TBaseElement>();
  alt->SetBase(onPage);
  // The count falls to 0 here too, but the page's list owns the element, so it stays in place.
  alt->SetBase(nullptr);
  EXPECT_EQ(page->Children().FindLive("Panel1"), onPage);
  EXPECT_EQ(onPage->GetRefCount(), 0);
}

TEST_F(ElementTest, AFreedBaseLeavesNoDanglingLink) {
  NodePtr<TBaseElement> base = MakeNode<TBaseElement>();
  base->SetDeleted(true);  // not freed by its last reference: -2
  NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
  int changes = 0;
  e->OnBaseChanged = [&](TBaseElement*) { ++changes; };
  e->SetBase(base.get());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(e->IsDeleted());
  // Destroying the base must reach back to the elements that point to it and clear their links;
  // otherwise e would keep a pointer to freed memory.
  base.reset();
  EXPECT_EQ(e->GetBase(), nullptr);
}

// Observes the change notification from inside the page. The code is 4 for both directions, and
// the new and old text, "true" or "false", tell deleting from undeleting.
TEST_F(ElementTest, DeletingSendsChangeCodeFour) {
  struct Recording : TRecordingPage {
    using TRecordingPage::TRecordingPage;
    void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
      // One record reads name:code:new:old, followed by ":removed" if the node carries nsRemoved
      // at the moment of the call.
      records.push_back(node->GetName() + ":" + std::to_string(change) + ":" + newText + ":" + oldText +
                        (node->HasState(nsRemoved) ? ":removed" : ""));
      TRecordingPage::Changed(node, change, newText, oldText);
    }
    std::vector<std::string> records;
  };
  NodePtr<Recording> page(new Recording());
  // The page is created with new so that the local subclass is used, and this construction step is
  // called by hand before the page is filled.
  page->AfterConstruction();
  TBaseElement* e = page->Children().AddElement("Panel1", kPanel);
  // Drops whatever was recorded while the element was inserted, so that only the deletions below
  // are compared.
  page->records.clear();
  e->SetDeleted(true);
  e->SetDeleted(true);
  e->SetDeleted(false);
  // Three calls give two records because the second true changes nothing. Both records end in
  // ":removed": when undeleting, the state is still set during the notification and is gone only
  // afterwards.
  EXPECT_EQ(page->records, (std::vector<std::string>{"Panel1:4:true:false:removed", "Panel1:4:false:true:removed"}));
  EXPECT_FALSE(e->HasState(nsRemoved));
}

// --- assignment ---------------------------------------------------------------------------------------

TEST_F(ElementTest, AssignmentCopiesLiveChildrenAndTombstones) {
  NodePtr<TRecordingPage> main = NewPage("main");
  TBaseElement* panel = main->Children().AddElement("Panel1", kPanel);
  panel->SetSubValue("title", "Hello");
  TBaseElement* text = panel->Children().AddElement("Text1", kText);
  text->SetSubValue("value", "Hi");
  TBaseElement* gone = panel->Children().AddElement("Text2", kText);
  gone->SetDeleted(true);

  NodePtr<TBaseElement> copy = MakeNode<TBaseElement>();
  // The copy is no child of anything and gets the source's content together with its base.
  // Tombstones are carried over as tombstones, so Text2 must not come back to life in the copy.
  panel->AssignTo(copy.get(), true);
  EXPECT_EQ(copy->GetElementType(), kPanel);
  EXPECT_EQ(copy->GetBase(), StandardDefinition(kPanel));
  EXPECT_EQ(copy->GetSubValue("title"), "Hello");
  ASSERT_NE(copy->Children().FindLive("Text1"), nullptr);
  EXPECT_EQ(copy->Children().FindLive("Text1")->GetSubValue("value"), "Hi");
  ASSERT_NE(copy->Children().FindDeleted("Text2"), nullptr);
  EXPECT_EQ(copy->Children().FindLive("Text2"), nullptr);

  // A deleted source copies only its base, type and file name.
  NodePtr<TBaseElement> tomb = MakeNode<TBaseElement>();
  gone->AssignTo(tomb.get(), true);
  EXPECT_TRUE(tomb->IsDeleted());
  EXPECT_EQ(tomb->GetSubValue("value"), "");
  EXPECT_EQ(tomb->GetElementType(), kText);

  NodePtr<TProperty> plain = MakeNode<TProperty>();
  // An element can only be assigned to another element; a plain property as the target is a fatal
  // error, not a partial copy.
  EXPECT_THROW(panel->AssignTo(plain.get(), true), EqxFatalException);
}

TEST_F(ElementTest, CopyToAStandaloneFileElementDerivesFromIt) {
  NodePtr<TBaseElement> component = OwnedBase();
  component->SetFileName("\\cpn\\lib\\card.qxel");
  NodePtr<TBaseElement> target = MakeNode<TBaseElement>();
  component->CopyTo(target.get(), true);
  // Unlike the copy of a page element, which shares its source's base, the copy of a component
  // takes the component itself as its base.
  EXPECT_EQ(target->GetBase(), component.get());
  target->SetBase(nullptr);
}

// --- design rules ----------------------------------------------------------------------------------------

TEST_F(ElementTest, DesignRulesInheritFromTheOwnerUnlessExplicit) {
  // Each rule has explicit bits, set by the element's own "rules" text, and effective bits, which
  // also take in the owner. Both live in the same word, so the tests check them separately.
  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  TBaseElement* text = panel->Children().AddElement("Text1", kText);
  // Defaults at the top: everything allowed.
  EXPECT_EQ(text->GetDesignRules() & EffectiveMask(), kDefaultDesignRules);
  panel->SetAttr("rules", "nd,nl");
  // Reads the "rules" text again after the change. The test does this after every SetAttr on
  // "rules" before it looks at the bits.
  panel->ReparseDesignRules();
  const std::uint32_t p = panel->GetDesignRules();
  EXPECT_TRUE(p & drNoDelete);
  EXPECT_TRUE(p & drEffNoDelete);
  EXPECT_TRUE(p & drEffNoSelect);
  const std::uint32_t t = text->GetDesignRules();
  // The child says nothing about deleting, so both of its explicit bits are clear, yet the
  // effective bit carries the panel's deny.
  EXPECT_FALSE(t & (drNoDelete | drDeletable));
  EXPECT_TRUE(t & drEffNoDelete);
  // An explicit allow wins over an inherited deny; both words: the allow wins.
  text->SetAttr("rules", "-nd,nd");
  text->ReparseDesignRules();
  EXPECT_TRUE(text->GetDesignRules() & drEffDeletable);
  EXPECT_FALSE(text->GetDesignRules() & drNoDelete);
  // When both bits of a pair are set, the deny is dropped. drReadOnly has no opposite set here and
  // passes through unchanged.
  EXPECT_EQ(NormalizeDesignRules(drDeletable | drNoDelete | drReadOnly), drDeletable | drReadOnly);
  // Read-only reaches the element's properties.
  panel->SetAttr("rules", "ro");
  panel->ReparseDesignRules();
  EXPECT_TRUE(panel->GetRules() & prReadOnly);
}

TEST_F(ElementTest, RestrictionsOfTheBaseModifyItsRules) {
  struct Case {
    const char* sub;
    const char* value;
    std::uint32_t set, clear;
  };
  // The words under "restr" are not those of the "rules" attribute: "ns" stands here for
  // drNoSelect, whereas in the attribute it gives drNoSize and "nl" is the word for not selecting.
  const Case cases[] = {
      {"ns", "true", drNoSelect, drSelectable},  {"ns", "false", drSelectable, drNoSelect},
      {"nd", "true", drNoDelete, drDeletable},   {"nd", "false", drDeletable, drNoDelete},
      {"ro", "true", drReadOnly, drNotReadOnly}, {"ro", "false", drNotReadOnly, drReadOnly},
      {"add", "true", drAddChild, drNoAddChild}, {"noadd", "true", drNoAddChild, drAddChild},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + "=" + c.value);
    NodePtr<TBaseElement> base = OwnedBase();
    // Writing an empty value creates the "restr" sub-property, so that Find on the next line has
    // something to return.
    base->SetSubValue("restr", "");
    base->SubProperties().Find("restr")->SetSubValue(c.sub, c.value);
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    // Without a base there is nothing to read, which is reported as drUnread and not as an empty
    // set of rules.
    EXPECT_EQ(e->DesignRulesFromBase(), drUnread);
    e->SetBase(base.get());
    const std::uint32_t w = e->DesignRulesFromBase();
    EXPECT_EQ(w & c.set, c.set);
    // Setting one bit of a pair must also clear its opposite, or the word would both allow and
    // deny the same thing.
    EXPECT_EQ(w & c.clear, 0u);
    e->SetBase(nullptr);
  }
}

TEST_F(ElementTest, TheBaseDefinitionsCarryTheirKindRules) {
  // Scripts may not be sized; their rectangle parts are hidden.
  TBaseElement* script = StandardDefinition(11);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Attributes().GetValue("rules"), "ns");
  EXPECT_TRUE(script->GetDesignRules() & drNoSize);
  EXPECT_TRUE(StandardDefinition(kPanel)->IsContainerKind());
  EXPECT_FALSE(StandardDefinition(kButton)->IsContainerKind());
  EXPECT_TRUE(StandardDefinition(kPanel)->IsStandardDefinition());
}

// --- saving ---------------------------------------------------------------------------------------------

TEST_F(ElementTest, SaveToFileChecksItsFileAndReportsTheWriter) {
  QTemporaryDir dir;
  const std::string folder = FromNativePath(FromQString(dir.path()));
  NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
  e->SetElementType(kPanel);
  e->SetModified(true);
  EXPECT_EQ(RaisedBy([&] { e->SaveToFile("", false); }), "File name is empty.");
  // The trailing backslash stays part of the folder in the message, so it belongs in the expected
  // text too.
  const std::string missing = folder + "\\nowhere\\";
  EXPECT_EQ(RaisedBy([&] { e->SaveToFile(missing + "x.qxel", false); }),
            "Directory: '" + ToNativePath(missing) + "' can not be found.");
  // Without a writer the save fails the way a failed write does.
  const std::string file = folder + "\\x.qxel";
  EXPECT_EQ(RaisedBy([&] { e->SaveToFile(file, false); }),
            "user: Error saving element: \"" + ToNativePath(file) + "\".");
  // After a failed save the element must still count as modified, or its unsaved changes would
  // look stored.
  EXPECT_TRUE(e->GetModified());

  std::string written;
  TElementServices services;
  services.SaveElement = [&](TBaseElement* clone, const std::string& name, bool) {
    // The writer is handed a copy, so whatever it does to the node leaves the edited element
    // alone. The modified flag is nevertheless cleared on the original once the writer returns.
    EXPECT_NE(clone, e.get());
    written = name;
  };
  SetElementServices(services);
  EXPECT_EQ(RaisedBy([&] { e->SaveToFile(file, true); }), "");
  EXPECT_EQ(written, file);
  EXPECT_FALSE(e->GetModified());
}

// --- paths and levels --------------------------------------------------------------------------------------

TEST_F(ElementTest, PathsLevelsAndPlaces) {
  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* panel = page->Children().AddElement("Panel1", kPanel);
  TBaseElement* text = panel->Children().AddElement("Text1", kText);
  // The path runs from the element upwards and stops below the page, whose name does not appear.
  EXPECT_EQ(text->GetReverseNamePath(), "\\Text1\\Panel1");
  EXPECT_EQ(text->GetNestingLevel(), 2);
  EXPECT_EQ(page->GetNestingLevel(), 0);
  // The one step is the kind's standard definition, which a new element gets as its base when it
  // is added to a list.
  EXPECT_EQ(text->GetBaseDepth(), 1);
  EXPECT_TRUE(text->IsInPage());
  EXPECT_EQ(text->GetPage(), page.get());
  EXPECT_TRUE(text->IsStoredInPageFile());
  EXPECT_FALSE(page->IsInPage());
  EXPECT_TRUE(panel->IsBasedOnDefinition());
  // A button's default property, from its definition.
  TBaseElement* button = page->Children().AddElement("Button1", kButton);
  button->SetSubValue("value", "Go");
  ASSERT_NE(button->GetDefaultProperty(), nullptr);
  EXPECT_EQ(button->GetDefaultProperty()->GetValue(), "Go");
  // Leaving the list clears the page.
  NodePtr<TOMNode> out = page->Children().Extract(panel);
  // Only the panel was extracted, but its child loses the page as well, so the change has to run
  // through the subtree. The variable out keeps both nodes alive for these checks.
  EXPECT_EQ(text->GetPage(), nullptr);
  EXPECT_FALSE(text->IsInPage());
}

TEST_F(ElementTest, MovingWithinTheList) {
  NodePtr<TRecordingPage> page = NewPage();
  TBaseElement* a = page->Children().AddElement("A", kPanel);
  page->Children().AddElement("B", kPanel);
  TBaseElement* c = page->Children().AddElement("C", kPanel);
  // The order changes from A, B, C to C, A, B, then to C, B, A when A moves last. Inserting D at
  // index 1 finally gives C, D, B, A.
  c->MoveToFirst();
  EXPECT_EQ(page->Children().GetElement(0), c);
  a->MoveToLast();
  EXPECT_EQ(page->Children().GetElement(2), a);
  NodePtr<TBaseElement> d = page->Children().CreateElement("D", kPanel);
  TBaseElement* raw = d.get();
  // InsertAt takes a plain pointer and the list becomes the owner, so the NodePtr has to release
  // the node right after; otherwise it would be freed twice.
  EXPECT_EQ(page->Children().InsertAt(raw, 1), 1);
  (void)d.release();
  EXPECT_EQ(page->Children().GetElement(1), raw);
}

// A deep state change reaches every node once, also a base that several
// elements share, and its children; taking it out again clears them all.
TEST_F(ElementTest, DeepStateChangesReachASharedBaseAndEveryChild) {
  NodePtr<TBaseElement> base = OwnedBase();
  TBaseElement* baseChild = base->Children().AddElement("inner", kButton);
  NodePtr<TBaseElement> root = MakeNode<TBaseElement>();
  root->SetElementType(kPanel);
  // Collects the nodes the walk should reach: root, base, baseChild, and three elements with one
  // child each, nine in total. The base can be reached through six of them.
  std::vector<TBaseElement*> all{root.get(), base.get(), baseChild};
  for (const char* name : {"one", "two", "three"}) {
    TBaseElement* e = root->Children().AddElement(name, kPanel);
    e->SetBase(base.get());
    all.push_back(e);
    all.push_back(e->Children().AddElement(std::string(name) + "Child", kButton));
    all.back()->SetBase(base.get());
  }
  const TOMNodeState bits = nsResetting | nsUpdating;
  root->IncludeState(bits, true);
  for (TBaseElement* e : all) EXPECT_EQ(e->GetState() & bits, bits) << e->GetName();
  // A nested change of other bits on the way does not stop the outer one.
  baseChild->ExcludeState(nsUpdating, true);
  root->ExcludeState(nsResetting, true);
  for (TBaseElement* e : all) EXPECT_FALSE(e->HasState(nsResetting)) << e->GetName();
  EXPECT_FALSE(baseChild->HasState(nsUpdating));
  EXPECT_TRUE(base->HasState(nsUpdating));
  root->ExcludeState(nsUpdating, true);
  for (TBaseElement* e : all) EXPECT_FALSE(e->HasState(nsUpdating)) << e->GetName();
  // Not deep: the node itself, nothing below.
  root->IncludeState(nsResetting);
  EXPECT_TRUE(root->HasState(nsResetting));
  EXPECT_FALSE(base->HasState(nsResetting));
  EXPECT_FALSE(root->Children().GetElement(0)->HasState(nsResetting));
}

// An element that fails once when a state change reaches it.
class TFailingStateElement : public TBaseElement {
  QX_OM_NODE_CLASS(TFailingStateElement)
  explicit TFailingStateElement(TOMNode* owner = nullptr) : TBaseElement(owner) {}
  // Throws before the inherited method runs, so the failing node itself gets no bits. The flag is
  // cleared first, which lets the next attempt succeed.
  void IncludeState(TOMNodeState bits, bool deep, bool includeSelf) override {
    if (failNext) {
      failNext = false;
      throw std::runtime_error("state");
    }
    TBaseElement::IncludeState(bits, deep, includeSelf);
  }
  bool failNext = false;
};

// A deep change that fails half-way leaves no walk behind: the next changes,
// shallow and deep, of the same bits and of others, reach every node again.
TEST_F(ElementTest, AFailedDeepStateChangeLeavesLaterChangesWhole) {
  NodePtr<TBaseElement> base = OwnedBase();
  NodePtr<TBaseElement> root = MakeNode<TBaseElement>();
  root->SetElementType(kPanel);
  NodePtr<TFailingStateElement> failing = MakeNode<TFailingStateElement>();
  failing->SetName("failing");
  failing->SetElementType(kPanel);
  TFailingStateElement* raw = failing.get();
  ASSERT_GE(root->Children().Add(raw), 0);
  (void)failing.release();
  // Added behind the failing element, so the first walk breaks off before it gets here. The
  // failing element and this one share a base, which a later walk must not take for already
  // visited.
  TBaseElement* after = root->Children().AddElement("after", kPanel);
  after->SetBase(base.get());
  raw->SetBase(base.get());

  raw->failNext = true;
  EXPECT_THROW(root->IncludeState(nsUpdating, true), std::runtime_error);
  EXPECT_TRUE(root->HasState(nsUpdating));  // what was reached keeps the bits
  EXPECT_FALSE(raw->HasState(nsUpdating));

  // The same change again, at once: it reaches every node, the one that failed included.
  root->IncludeState(nsUpdating, true);
  for (TOMNode* n : std::initializer_list<TOMNode*>{root.get(), raw, after, base.get()})
    EXPECT_TRUE(n->HasState(nsUpdating)) << n->GetName();
  // Shallow: the node only.
  root->ExcludeState(nsUpdating);
  EXPECT_FALSE(root->HasState(nsUpdating));
  EXPECT_TRUE(raw->HasState(nsUpdating));
  // Deep, same bits and other bits: every node, the shared base included.
  for (TOMNodeState bits : {nsUpdating, nsResetting}) {
    root->ExcludeState(bits, true);
    for (TOMNode* n : std::initializer_list<TOMNode*>{root.get(), raw, after, base.get()})
      EXPECT_FALSE(n->HasState(bits)) << n->GetName() << " " << bits;
    root->IncludeState(bits, true);
    for (TOMNode* n : std::initializer_list<TOMNode*>{root.get(), raw, after, base.get()})
      EXPECT_TRUE(n->HasState(bits)) << n->GetName() << " " << bits;
  }
}

// The casts by class tags answer as dynamic_cast does.
TEST_F(ElementTest, NodeCastsAnswerAsDynamicCast) {
  NodePtr<TOMNode> parameter = MakeNode<TEParameter>();
  NodePtr<TOMNode> attribute = MakeNode<TAttribute>();
  NodePtr<TOMNode> property = MakeNode<TProperty>();
  NodePtr<TOMNode> element = MakeNode<TBaseElement>();
  NodePtr<TOMNode> page = MakeNode<TEPage>();
  NodePtr<TOMNode> elementKindOnly = NewPage();  // a page by kind, not by class
  NodePtr<TOMNode> plain = MakeNode<TOMNode>();
  for (TOMNode* n : {parameter.get(), attribute.get(), property.get(), element.get(), page.get(), elementKindOnly.get(),
                     plain.get()}) {
    EXPECT_EQ(NodeCast<TEParameter>(n), dynamic_cast<TEParameter*>(n)) << n->ClassName();
    EXPECT_EQ(NodeCast<TAttribute>(n), dynamic_cast<TAttribute*>(n)) << n->ClassName();
    EXPECT_EQ(NodeCast<TProperty>(n), dynamic_cast<TProperty*>(n)) << n->ClassName();
    EXPECT_EQ(NodeCast<TBaseElement>(n), dynamic_cast<TBaseElement*>(n)) << n->ClassName();
    EXPECT_EQ(NodeCast<TEPage>(n), dynamic_cast<TEPage*>(n)) << n->ClassName();
    EXPECT_EQ(AsElement(n), dynamic_cast<TBaseElement*>(n)) << n->ClassName();
  }
  // A null pointer passes through as null. The static_cast only gives the argument a node type,
  // since a bare nullptr has none.
  EXPECT_EQ(NodeCast<TProperty>(static_cast<TOMNode*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace qx
