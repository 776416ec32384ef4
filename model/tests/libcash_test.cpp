/*
 * Checks the cache of element definitions, the lookups built on it and the start-up that fills it.
 * At rest the cache holds 24 pinned base definitions, so the counts in the tests are 24 plus
 * whatever the test added. Entries are found by path without regard to case, and
 * StandardDefinition follows whatever entry stands under a kind's path. Taking an entry out is not
 * the same as freeing its element: Remove and Delete leave the element to the caller, while
 * DeleteAndFree and Purge free those that have no owner. The last tests replace the element
 * document to make the start-up halt.
 */
#include "model/libcash.h"

#include <gtest/gtest.h>

#include "foundation/testing/testutil.h"
#include "foundation/vocabulary.h"
#include "model/tests/elementfixture.h"

namespace qx {
namespace {

class LibCashTest : public ::testing::Test {
protected:
  void SetUp() override { test::EnsureDefinitions(); }
  void TearDown() override {
    // Leave the start-up state for the next test.
    if (LibCash()) LibCash()->Purge();
  }
};

// A standalone definition as the element reader caches it; the cache frees it.
TBaseElement* NewDefinition(const std::string& file, int type = 6) {
  // Released from its owning pointer, so a test that takes the element out of the cache, or never
  // gets it in, has to free it itself.
  TBaseElement* e = MakeNode<TBaseElement>().release();
  e->SetElementType(type);
  e->SetFileName(file);
  return e;
}

TEST_F(LibCashTest, StartUpHoldsThePinnedBaseDefinitionsOfTheTwentyFourTypes) {
  TLibCash* cache = LibCash();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->Count(), 24);
  EXPECT_EQ(BaseElementTypes().size(), 24u);
  for (const char* type : BaseElementTypes()) {
    SCOPED_TRACE(type);
    TBaseElement* e = cache->Find(std::string("\\cpn\\") + type + ".qxel");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsPinned());
    EXPECT_TRUE(e->IsDefinition());
    EXPECT_EQ(ElementKindName(e->GetElementType()), type);
    EXPECT_EQ(e->GetName(), type);
    EXPECT_EQ(e->GetOwner(), nullptr);
  }
  // The element map's kind "xsl" has no definition document entry, and so no base definition.
  EXPECT_EQ(cache->Find("\\cpn\\xsl.qxel"), nullptr);
  EXPECT_EQ(StandardDefinition(18), nullptr);

  TBaseElement* page = cache->Find("\\CPN\\Page.qxel");  // paths compare without case
  ASSERT_NE(page, nullptr);
  // The page definition is made with the page class of the test set-up and not as a plain element.
  EXPECT_NE(dynamic_cast<test::TRecordingPage*>(page), nullptr);
  EXPECT_EQ(page->GetKind(), okPage);
  EXPECT_EQ(page->GetElementType(), 2);
  // All entries are pinned at this point, so a purge changes nothing.
  cache->Purge();
  EXPECT_EQ(cache->Count(), 24);
}

TEST_F(LibCashTest, BaseDefinitionsHoldTheDocumentsDefaults) {
  TBaseElement* panel = StandardDefinition(6);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Attributes().GetValue("caption"), "Panel");
  EXPECT_EQ(panel->GetSubValue("rect.width"), "220");
  EXPECT_EQ(panel->GetSubValue("font.family"), "Verdana");
  EXPECT_EQ(panel->GetSubValue("fixedwidth"), "Auto");
  EXPECT_EQ(panel->FindByPath("rect")->GetValueType(), PropertyTypeFromName("rect"));
  EXPECT_EQ(panel->FindByPath("font")->GetValueType(), 19);
  EXPECT_EQ(panel->FindByPath("anchors")->GetValueType(), 53);
  // Captions come along while the base definitions are built; rules where allowed.
  EXPECT_EQ(panel->FindByPath("title")->Attributes().GetValue("caption"), "Title");
  EXPECT_EQ(panel->FindByPath("var")->Attributes().GetValue("rules"), "hid");
  EXPECT_EQ(panel->GetDefinition(), ElementDefinitions()->FindDefinition(".panel"));
  EXPECT_EQ(StandardDefinition(2)->Attributes().GetValue("locked"), "false");
  EXPECT_EQ(StandardDefinition(12)->Attributes().GetValue("caption"), "Script");
}

TEST_F(LibCashTest, AddFindRemoveAndDelete) {
  TLibCash& cache = *LibCash();
  EXPECT_EQ(
      [&] {
        // The lambda turns the exception into its message. If nothing is thrown it gives an empty
        // string, and the comparison fails.
        try {
          cache.Add("\\x.qxel", nullptr);
        } catch (const EOMInternalError& e) {
          return e.Message();
        }
        return std::string();
      }(),
      "Null element can not be added to cache.");
  TBaseElement* first = NewDefinition("\\lib\\a.qxel");
  TBaseElement* second = NewDefinition("\\lib\\a.qxel");
  const int index = cache.Add("\\lib\\a.qxel", first);
  // The path is taken already, apart from case. The first element keeps the entry, its index is
  // returned, and the second one is not cached, so the count rises by one only.
  EXPECT_EQ(cache.Add("\\LIB\\A.qxel", second), index);
  EXPECT_EQ(cache.Count(), 25);
  EXPECT_EQ(cache.Find("\\lib\\a.qxel"), first);
  EXPECT_TRUE(second->IsDefinition());  // marked anyway
  EXPECT_EQ(cache.IndexOfObject(first), index);
  EXPECT_EQ(cache.IndexOfObject(second), -1);
  EXPECT_FALSE(cache.Remove(second));
  EXPECT_FALSE(cache.Remove(nullptr));
  EXPECT_TRUE(cache.Remove(first));
  // The definition mark goes when the element leaves the cache.
  EXPECT_FALSE(first->IsDefinition());
  EXPECT_EQ(cache.Find("\\lib\\a.qxel"), nullptr);
  EXPECT_FALSE(cache.Delete(-1));
  // Valid indexes end at Count() - 1; anything outside is answered with false and changes nothing.
  EXPECT_FALSE(cache.Delete(cache.Count()));
  cache.Add("\\lib\\b.qxel", first);
  EXPECT_TRUE(cache.Delete(cache.IndexOfObject(first)));
  EXPECT_EQ(cache.Count(), 24);
  // Neither Remove nor Delete freed the first element, and the second never had an entry, so both
  // are freed here.
  TOMNode::Free(first);
  TOMNode::Free(second);
  // An entry leaves the cache when its element is freed some other way.
  TBaseElement* third = NewDefinition("\\lib\\c.qxel");
  cache.Add("\\lib\\c.qxel", third);
  TOMNode::Free(third);
  EXPECT_EQ(cache.Count(), 24);
}

TEST_F(LibCashTest, TheStandardDefinitionOfAKindFollowsTheEntries) {
  TLibCash& cache = *LibCash();
  TBaseElement* panel = StandardDefinition(6);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(StandardDefinition(6), panel);
  // Delete only takes the entry out. The panel itself lives on and can be put back below.
  ASSERT_TRUE(cache.Delete(cache.IndexOfObject(panel)));
  EXPECT_EQ(StandardDefinition(6), nullptr);
  TBaseElement* other = NewDefinition("\\cpn\\panel.qxel");
  cache.Add("\\CPN\\Panel.qxel", other);
  // The lookup does not hold on to its earlier answer: the new element under the panel's path is
  // now the standard one, and the old panel no longer counts as such.
  EXPECT_EQ(StandardDefinition(6), other);
  EXPECT_TRUE(other->IsStandardDefinition());
  EXPECT_FALSE(panel->IsStandardDefinition());
  TOMNode::Free(other);  // takes its entry out on its way
  EXPECT_EQ(StandardDefinition(6), nullptr);
  // The original has to go back, because later tests expect 24 base definitions and a purge does
  // not rebuild them.
  cache.Add(StandardDefinitionFile(6), panel);
  EXPECT_EQ(StandardDefinition(6), panel);
  EXPECT_TRUE(panel->IsStandardDefinition());
  EXPECT_EQ(StandardDefinition(-1), nullptr);
  EXPECT_EQ(StandardDefinition(1000), nullptr);
}

TEST_F(LibCashTest, DeleteAndFreeSparesOwnedElements) {
  TLibCash& cache = *LibCash();
  TBaseElement* outer = NewDefinition("\\lib\\outer.qxel");
  TBaseElement* inner = outer->Children().AddElement("Inner", 6);
  cache.Add("\\lib\\outer.qxel", outer);
  // The inner element gets an entry of its own although it still belongs to the outer one.
  cache.Add("\\lib\\outer.qxel?inner", inner);
  EXPECT_TRUE(cache.DeleteAndFree(cache.IndexOfObject(inner)));
  EXPECT_EQ(outer->Children().FindLive("Inner"), inner);  // owned: not freed
  // The outer element has no owner, so it is really freed here, and the inner one goes with it.
  EXPECT_TRUE(cache.DeleteAndFree(cache.IndexOfObject(outer)));
  EXPECT_EQ(cache.Count(), 24);
  EXPECT_FALSE(cache.DeleteAndFree(99));
}

TEST_F(LibCashTest, RecordingKeepsWhatAnInsertionLoaded) {
  TLibCash& cache = *LibCash();
  cache.BeginRecording();
  // The recording is open already, but only additions made while this flag is on are noted. The
  // third definition is added with the flag off, so the count stays at 2.
  cache.Recording = true;
  TBaseElement* a = NewDefinition("\\lib\\r1.qxel");
  TBaseElement* b = NewDefinition("\\lib\\r2.qxel");
  cache.Add("\\lib\\r1.qxel", a);
  cache.Add("\\lib\\r2.qxel", b);
  cache.Recording = false;
  cache.Add("\\lib\\r3.qxel", NewDefinition("\\lib\\r3.qxel"));
  EXPECT_EQ(cache.RecordedCount(), 2);
  // Taking an element out of the cache also takes it out of the record, so the record does not
  // keep a pointer to the element freed next.
  cache.Remove(a);
  EXPECT_EQ(cache.RecordedCount(), 1);
  TOMNode::Free(a);
  cache.EndRecording();
  EXPECT_EQ(cache.RecordedCount(), 0);
  EXPECT_EQ(cache.Find("\\lib\\r2.qxel"), b);  // the definitions stay
}

TEST_F(LibCashTest, PurgeFreesAllButThePinnedOwnedOnesThroughTheirOwner) {
  TLibCash& cache = *LibCash();
  TBaseElement* loose = NewDefinition("\\lib\\p1.qxel");
  TBaseElement* outer = NewDefinition("\\lib\\p2.qxel");
  TBaseElement* inner = outer->Children().AddElement("Inner", 6);
  TBaseElement* pinned = NewDefinition("\\lib\\p3.qxel");
  pinned->Pin();
  NodePtr<TBaseElement> user = MakeNode<TBaseElement>();
  user->SetBase(loose);  // a reference does not keep it
  cache.Add("\\lib\\p1.qxel", loose);
  // Only the inner element is entered, not its owner. The purge frees the owner, which takes the
  // inner one along.
  cache.Add("\\lib\\p2-inner", inner);
  cache.Add("\\lib\\p3.qxel", pinned);
  EXPECT_EQ(cache.Count(), 27);
  cache.Purge();
  // Of the three added entries the pinned one is left: 24 + 1.
  EXPECT_EQ(cache.Count(), 25);
  EXPECT_EQ(cache.Find("\\lib\\p3.qxel"), pinned);
  // Freeing the base clears the reference to it, so the user is not left with a dangling pointer.
  EXPECT_EQ(user->GetBase(), nullptr);
  // A pinned entry would also outlast the purge in TearDown and upset the count of the next test,
  // so it is removed and freed by hand.
  cache.Remove(pinned);
  TOMNode::Free(pinned);
}

TEST_F(LibCashTest, ElementsOfAKind) {
  struct Case {
    int kind;
    const char* error;  // nullptr: made
    bool page;
  };
  // Kind 0 has a message of its own; the other refused numbers share one. Kinds 2 and 3 are made
  // as pages, 5 and 30 as plain elements.
  const Case cases[] = {
      {0, "A specific element type is required.", false},
      {1, "Unrecognized element type.", false},
      {4, "Unrecognized element type.", false},
      {31, "Unrecognized element type.", false},
      {2, nullptr, true},
      {3, nullptr, true},
      {5, nullptr, false},
      {30, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.error) {
      try {
        CreateElementOfKind(c.kind);
        // Reached only if no exception came, which would otherwise go unnoticed.
        ADD_FAILURE() << "made";
      } catch (const EOMInternalError& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      continue;
    }
    NodePtr<TBaseElement> e = CreateElementOfKind(c.kind);
    EXPECT_EQ(e->GetElementType(), c.kind);
    EXPECT_EQ(e->GetKind(), c.page ? okPage : okElement);
  }
  NodePtr<TBaseElement> named = NewOMElement("Panel1", 6);
  EXPECT_EQ(named->GetName(), "Panel1");
  NodePtr<TAttribute> attribute = NewOMAttribute("caption", "Hello");
  EXPECT_EQ(attribute->GetValue(), "Hello");
  // The arguments are name, value and value type, in that order.
  NodePtr<TProperty> property = NewOMProperty("width", "12", 1);
  EXPECT_EQ(property->GetValueType(), 1);
  EXPECT_EQ(property->GetValue(), "12");
}

TEST_F(LibCashTest, KindDefinitionLookups) {
  EXPECT_EQ(GetKindDefinition(6), ElementDefinitions()->FindDefinition(".panel"));
  // The path as text starts with a dot, while the list form below names the parts without one.
  EXPECT_EQ(GetSubDefinition(6, ".rect.width")->GetDefault(), "220");
  EXPECT_EQ(GetDefinitionByPath(2, {"rect", "height"})->GetDefault(), "1600");
  EXPECT_EQ(GetKindDefinition(99), nullptr);  // no kind name: "." names nothing
  EXPECT_EQ(GetKindDefinition(18), nullptr);  // xsl
}

// The start-up halts when a base type cannot be built.
class BaseDefinitionHaltTest : public ::testing::Test {
protected:
  // A halted start leaves the definitions unfinished, so they are set up afresh for the tests that
  // follow.
  void TearDown() override { test::StartDefinitions(); }

  // Runs the start-up with the given element document and returns the message it halts with, or an
  // empty string if it goes through. The other documents keep their built-in text, so a halt can
  // only stem from the one passed in.
  static std::string HaltOf(const std::string& elementDocument) {
    SetBaseDefinitionSources({[elementDocument](TDefinitionDocument doc) {
                                return doc == TDefinitionDocument::Element ? elementDocument
                                                                           : BuiltinDefinitionText(doc);
                              },
                              nullptr});
    LoadBaseDefinitions();
    // Cleared after loading, so that the single call counted below belongs to the halt.
    test::Recorder().Calls.clear();
    try {
      LoadElementTypeDefinitions();
    } catch (const EHaltRequested& e) {
      EXPECT_EQ(test::Recorder().Calls.size(), 1u);
      return e.what();
    }
    return "";
  }
};

TEST_F(BaseDefinitionHaltTest, AMissingOrBrokenTypeHaltsWithItsMessage) {
  // The page is there and can be built, so the first type found missing is the panel, and the
  // message names its path.
  EXPECT_EQ(HaltOf("<XML-ELEMENT><page attrs=\"name\"/></XML-ELEMENT>"),
            "Element \"\\cpn\\panel.qxel\" can not be found in base definitions.");
  // A caption given twice cannot be added twice.
  EXPECT_EQ(HaltOf("<XML-ELEMENT><page attrs=\"name\" caption=\"A\" caption=\"B\"/></XML-ELEMENT>"),
            "Element \"\\cpn\\page.qxel\" can not be initialized.");
}

}  // namespace
}  // namespace qx
