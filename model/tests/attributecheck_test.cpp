/*
 * Tests how an object definition's attribute lists govern a property: which attributes may stand,
 * which must, and which are filled in by default. Definitions are built by hand with AddAttribute,
 * so no definition documents are read. The first test runs a table of cases through both
 * CheckAttributes and CheckAttributeNames and wants the same answer, a null result meaning that
 * the check passed. The second applies the defaults to fresh properties, with the flag for loading
 * base definitions off and then on.
 */
#include <gtest/gtest.h>

#include "model/objectmodel.h"
#include "model/property.h"

namespace qx {
namespace {

// Each attribute gets the value "v-" and its name, so a later check can tell a kept value
// ("v-locked") from a default ("false").
NodePtr<TProperty> PropertyWith(std::initializer_list<const char*> names) {
  NodePtr<TProperty> p = MakeNode<TProperty>();
  for (const char* n : names) p->SetAttr(n, std::string("v-") + n);
  return p;
}

TEST(AttributeCheckTest, AllowedAndRequiredAttributes) {
  struct Case {
    const char* attrs;
    const char* reqattrs;
    std::initializer_list<const char*> present;
    int code;  // -1: passes
    const char* message;
  };
  // Bracketed groups are alternatives: for "(name,type),(caption)" caption alone is enough, while
  // name alone completes neither group and gives code 2. Without brackets, every name is required.
  const Case cases[] = {
      {"name,caption", "", {}, -1, ""},
      {"name,caption", "name", {}, 2, "Not all the required Attribute(s) found. Required attr(s): \"name\""},
      {"name,caption", "name", {"name", "caption"}, -1, ""},
      {"name,caption", "", {"name", "rules", "caption"}, 0, "Invalid Attribute \"rules\" detected."},
      {"name,type,caption", "(name,type),(caption)", {"caption"}, -1, ""},
      {"name,type,caption",
       "(name,type),(caption)",
       {"name"},
       2,
       "Not all the required Attribute(s) found. Required attr(s): \"(name,type),(caption)\""},
      {"name,type,caption", "(name,type),(caption)", {"type", "name"}, -1, ""},
      // The allowed list is searched as text: "Name" is not "name".
      {"name", "", {"Name"}, 0, "Invalid Attribute \"Name\" detected."},
      // Empty names and empty groups ask for nothing.
      {"name,type", "name,,type", {"type", "name"}, -1, ""},
      {"name,type", "(),(name)", {}, -1, ""},
      {"name,type",
       "(type),(name,,type)",
       {"name"},
       2,
       "Not all the required Attribute(s) found. Required attr(s): \"(type),(name,,type)\""},
      // Whole names only, wherever they stand in the list.
      {"caption,name", "", {"name", "caption"}, -1, ""},
      {",name,", "", {"name"}, -1, ""},
      {"names,nam,xname", "", {"name"}, 0, "Invalid Attribute \"name\" detected."},
      {"a,b,c", "", {"a,b"}, -1, ""},
  };
  for (const Case& c : cases) {
    TOMDef def(nullptr, "p");
    def.AddAttribute("attrs", c.attrs);
    // An empty text here means that the definition has no "reqattrs" at all, not an empty one.
    if (*c.reqattrs) def.AddAttribute("reqattrs", c.reqattrs);
    NodePtr<TProperty> p = PropertyWith(c.present);
    SCOPED_TRACE(std::string(c.attrs) + " / " + c.reqattrs);
    // The property's attributes and the bare names of a property not yet made give one answer.
    std::unique_ptr<TRC> answers[] = {TObjectModel::CheckAttributes(p.get(), &def),
                                      TObjectModel::CheckAttributeNames({c.present.begin(), c.present.end()}, &def)};
    for (const std::unique_ptr<TRC>& rc : answers) {
      if (c.code < 0) {
        EXPECT_EQ(rc, nullptr);
      } else {
        // Stops before the pointer is used; the message below must agree in full.
        ASSERT_NE(rc, nullptr);
        EXPECT_EQ(rc->Code, c.code);
        EXPECT_EQ(rc->Message, c.message);
      }
    }
  }
  NodePtr<TProperty> p = PropertyWith({});
  std::unique_ptr<TRC> none = TObjectModel::CheckAttributes(p.get(), nullptr);
  ASSERT_NE(none, nullptr);
  // Without a definition the answer is code 5, even for a property without attributes.
  EXPECT_EQ(none->Code, 5);
  EXPECT_EQ(none->Message, "*FATAL*");
  std::unique_ptr<TRC> noNames = TObjectModel::CheckAttributeNames({}, nullptr);
  ASSERT_NE(noNames, nullptr);
  EXPECT_EQ(noNames->Code, 5);
}

TEST(AttributeCheckTest, DefaultAttributesAreTheAllowedOnesThePropertyLacks) {
  TOMDef def(nullptr, "p");
  def.AddAttribute("attrs", "rules,helpbm,locked");
  def.AddAttribute("type", "string");
  def.AddAttribute("caption", "Caption");
  def.AddAttribute("rules", "hid");
  def.AddAttribute("locked", "false");
  NodePtr<TProperty> p = PropertyWith({"locked"});
  TObjectModel::ApplyDefaultAttributes(p.get(), &def);
  // Only rules is added: locked is already there, helpbm has no default yet, and type and caption
  // are not in "attrs".
  EXPECT_EQ(p->Attributes().Count(), 2);
  EXPECT_EQ(p->Attributes().GetValue("rules"), "hid");
  EXPECT_EQ(p->Attributes().GetValue("locked"), "v-locked");
  // An attribute added to the definition later counts for the next property.
  def.AddAttribute("helpbm", "topic");
  NodePtr<TProperty> later = PropertyWith({});
  TObjectModel::ApplyDefaultAttributes(later.get(), &def);
  ASSERT_EQ(later->Attributes().Count(), 3);
  // The order follows the definition, where helpbm came last, not "attrs", which has it second.
  EXPECT_EQ(later->Attributes().GetItem(0)->GetName(), "rules");
  EXPECT_EQ(later->Attributes().GetItem(2)->GetName(), "helpbm");
  EXPECT_EQ(later->Attributes().GetValue("helpbm"), "topic");

  // While the base definitions are built the caption comes too.
  SetLoadingBaseDefinitions(true);
  NodePtr<TProperty> q = PropertyWith({});
  TObjectModel::ApplyDefaultAttributes(q.get(), &def);
  EXPECT_EQ(q->Attributes().GetValue("caption"), "Caption");
  EXPECT_EQ(q->Attributes().GetItem(0)->GetName(), "caption");  // document order
  // ... but never from a definition without "attrs".
  TOMDef bare(nullptr, "b");
  bare.AddAttribute("caption", "Bare");
  NodePtr<TProperty> r = PropertyWith({});
  TObjectModel::ApplyDefaultAttributes(r.get(), &bare);
  EXPECT_EQ(r->Attributes().Count(), 0);
  // The flag outlives this test, so it has to be cleared for the tests that follow.
  SetLoadingBaseDefinitions(false);
}

}  // namespace
}  // namespace qx
