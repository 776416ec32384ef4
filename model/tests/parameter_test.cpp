/*
 * Checks which changes of an attribute's value are reported, to whom and in what form, and what
 * silences them. The fixture gives each test one broadcasting attribute "v" under a property that
 * notes what reaches it, so a single SetValue can be compared at two places: the event recorder
 * and the owner's lists. The later tests cover cloning, assignment between classes, caption
 * attributes and the helpers of the attribute list.
 */
#include "model/parameter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "model/property.h"
#include "model/tests/testnodes.h"

namespace qx {
namespace {

using test::EventRecorder;

// A broadcasting owner that records the change records reaching it.
class TRecordingProperty : public TProperty {
  QX_OM_NODE_CLASS(TRecordingProperty)
  explicit TRecordingProperty(TOMNode* owner = nullptr) : TProperty(owner) { SetBroadcasts(true); }
  // Both overrides note the call first and then hand it to the base class, so the property's own
  // handling still runs.
  void PropertyChanged(TOMNode* node, int kind) override {
    kinds.push_back(node->GetName() + ":" + std::to_string(kind));
    TProperty::PropertyChanged(node, kind);
  }
  void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
    // The new text stands before the old one, the reverse of the recorder's "old>new": a change
    // from a to A reads "v:0:A:a" here and "8 v a>A" there.
    records.push_back(node->GetName() + ":" + std::to_string(change) + ":" + newText + ":" + oldText);
    TProperty::Changed(node, change, newText, oldText);
  }
  std::vector<std::string> kinds, records;
};

class ParameterTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner = MakeNode<TRecordingProperty>();
    owner->SetNameRaw("owner");
    value = owner->Attributes().Add("v");
    value->SetBroadcasts(true);
    // Whatever the set-up itself reported is dropped, so a test counts only its own changes.
    owner->kinds.clear();
    owner->records.clear();
  }
  // A test that ends between lock and unlock would otherwise silence the tests after it.
  void TearDown() override { UnlockOMNotifications(); }
  NodePtr<TRecordingProperty> owner;
  // Belongs to the owner's attribute list, so it is valid only while the owner lives.
  TAttribute* value = nullptr;
};

TEST_F(ParameterTest, OnlyRealChangesAreReported) {
  EventRecorder rec;
  value->SetValue("");
  EXPECT_TRUE(rec.events.empty());
  value->SetValue("a");
  value->SetValue("a");
  value->SetValue("A");  // case counts
  // Four calls give two events: the first value equals what a new attribute holds, and the second
  // "a" equals the first.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"8 v >a", "8 v a>A"}));
  EXPECT_EQ(owner->kinds, (std::vector<std::string>{"v:8", "v:8"}));
  EXPECT_EQ(owner->records, (std::vector<std::string>{"v:0:a:", "v:0:A:a"}));
  EXPECT_EQ(value->GetState(), 0u);
}

TEST_F(ParameterTest, TheLockStoresTheValueAndTellsNobody) {
  EventRecorder rec;
  LockOMNotifications();
  value->SetValue("quiet");
  UnlockOMNotifications();
  EXPECT_EQ(value->GetValue(), "quiet");
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(owner->kinds.empty());
  EXPECT_TRUE(owner->records.empty());  // so the undo history records nothing
}

TEST_F(ParameterTest, RebasedFileValuesSendNoChangeRecord) {
  struct Case {
    std::uint8_t type;
    TOMNodeState state;
    bool record;
  };
  // Both conditions are needed to hold the record back: type 4 while rebasing still sends one, and
  // so does type 7 in state 0.
  const Case cases[] = {{7, nsRebasing, false}, {36, nsRebasing, false}, {4, nsRebasing, true}, {7, 0, true}};
  int n = 0;
  for (const Case& c : cases) {
    owner->kinds.clear();
    owner->records.clear();
    value->SetValueType(c.type);
    value->SetState(c.state);
    // The counter makes each value new (x1 to x4); a repeated value would be no change and would
    // report nothing.
    value->SetValue("x" + std::to_string(++n));
    // The plain notification arrives in every row; only the change record depends on type and
    // state.
    EXPECT_EQ(owner->kinds.size(), 1u);
    EXPECT_EQ(owner->records.size(), c.record ? 1u : 0u) << int(c.type) << " " << c.state;
  }
}

TEST_F(ParameterTest, TheSettingBitCoversTheObserversAndAlwaysGoes) {
  EventRecorder rec;
  bool seen = false;
  rec.link.OnValueChanged = [&](TOMNode* node, const std::string&, const std::string&) {
    seen = node->HasState(nsSettingValue);
    // Throwing out of the observer shows that the bit is taken back on the failure path too.
    throw std::runtime_error("observer failed");
  };
  EXPECT_THROW(value->SetValue("boom"), std::runtime_error);
  EXPECT_TRUE(seen);
  // The value is stored before the observers run, and their failure does not roll it back.
  EXPECT_EQ(value->GetValue(), "boom");
  EXPECT_FALSE(value->HasState(nsSettingValue));
}

TEST_F(ParameterTest, CloneCopiesEverythingButPlace) {
  value->SetValueType(7);
  value->SetValue("pic.gif");
  value->SetState(nsPasting);
  NodePtr<TAttribute> clone = value->Clone(true);
  EXPECT_STREQ(clone->ClassName(), "TAttribute");
  EXPECT_EQ(clone->GetName(), "v");
  EXPECT_EQ(clone->GetKind(), okAttribute);
  // State bits travel with the clone, so a copy of a pasting attribute is itself marked as
  // pasting.
  EXPECT_EQ(clone->GetState(), nsPasting);
  EXPECT_EQ(clone->GetValueType(), 7);
  EXPECT_EQ(clone->GetValue(), "pic.gif");
  EXPECT_EQ(clone->GetOwner(), nullptr);
  EXPECT_EQ(clone->GetOwnerList(), nullptr);
}

TEST_F(ParameterTest, AssignmentNamesBothClassesWhenItFails) {
  auto node = MakeNode<TOMNode>();
  auto param = MakeNode<TEParameter>();
  auto attr = MakeNode<TAttribute>();
  auto prop = MakeNode<TProperty>();
  struct Case {
    TOMNode* source;
    TOMNode* target;
    const char* message;
  };
  // The message names the source's class first and the target's second.
  const Case cases[] = {
      {param.get(), node.get(), "Cannot assign a TEParameter to a TOMNode"},
      {prop.get(), attr.get(), "Cannot assign a TProperty to a TAttribute"},
      {prop.get(), param.get(), "Cannot assign a TProperty to a TEParameter"},
  };
  for (const Case& c : cases) {
    try {
      c.target->Assign(c.source, true);
      ADD_FAILURE() << c.message;
    } catch (const EqxFatalException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  attr->Assign(param.get(), false);  // a parameter fits into an attribute
}

TEST_F(ParameterTest, ACaptionAttributeSpeaksForItsOwner) {
  EventRecorder rec;
  TAttribute* caption = owner->Attributes().Add("caption");
  rec.events.clear();
  // The attribute does not broadcast, so event 7 arrives in place of its own event 8.
  caption->SetValue("Title");  // quiet itself, its owner broadcasts
  EXPECT_EQ(rec.events, (std::vector<std::string>{"7 caption >caption"}));

  rec.events.clear();
  caption->SetBroadcasts(true);
  // Once it broadcasts, its own event 8 with old and new text replaces event 7.
  caption->SetValue("Other");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"8 caption Title>Other"}));

  rec.events.clear();
  TAttribute* other = owner->Attributes().Add("note");
  rec.events.clear();
  other->SetValue("x");
  // Renaming alone makes it a caption, and the capital C does not matter; setting the value while
  // it was still "note" sent nothing.
  other->SetName("Caption");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"7 Caption >Caption"}));
}

TEST_F(ParameterTest, AttributeListHelpers) {
  TOMAttrList& attrs = owner->Attributes();
  EXPECT_EQ(attrs.GetValue("missing"), "");
  attrs.SetBool("flag", true);
  EXPECT_EQ(attrs.GetValue("flag"), "true");
  attrs.SetValue("flag", "TRUE");
  EXPECT_TRUE(attrs.GetBool("flag"));
  attrs.SetValue("flag", "yes");
  EXPECT_FALSE(attrs.GetBool("flag"));
  EXPECT_EQ(attrs.Find("Flag"), nullptr);  // exact names

  TOMAttrList fresh(owner.get(), KindBit(okAttribute));
  EXPECT_EQ(fresh.Add("")->GetName(), "Attribute1");
  EXPECT_EQ(fresh.Add("")->GetName(), "Attribute2");
  // Frees the number 1 while Attribute2 stays, so the next unnamed attribute takes the lowest free
  // number and not 3.
  fresh.Delete(0);
  EXPECT_EQ(fresh.Add("")->GetName(), "Attribute1");
}

}  // namespace
}  // namespace qx
