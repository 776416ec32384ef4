// The generated element's attribute list and the record of the condition panels.
#include "compiler/attrlist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qx {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(const TXSLAttrList& list) {
  Entries out;
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.NameAt(i), list.GetName(i));
    EXPECT_EQ(list.ValueAt(i), list.GetValue(i));
    out.emplace_back(list.GetName(i), list.GetValue(i));
  }
  return out;
}

TEST(XSLAttrList, NamesOccurOnceAtTheirLastSettingExceptTheBlankName) {
  struct Case {
    Entries added;
    Entries expected;
  };
  const Case cases[] = {
      {{{"class", "a"}, {"id", "x"}, {"class", "b"}}, {{"id", "x"}, {"class", "b"}}},
      {{{"_", "1"}, {"_", "2"}}, {{"_", "1"}, {"_", "2"}}},
      // Only the first "=" separates name and value.
      {{{"onclick", "a=b==c"}}, {{"onclick", "a=b==c"}}},
      {{{"Style", "x"}, {"style", "y"}}, {{"style", "y"}}},
      // A name holding "=" is read back, and replaced, by its text before the first one.
      {{{"a=b", "1"}, {"A", "2"}, {"x", "3"}}, {{"A", "2"}, {"x", "3"}}},
      {{{"x", "3"}, {"a=b", "1"}}, {{"x", "3"}, {"a", "b=1"}}},
  };
  for (const Case& c : cases) {
    TXSLAttrList list;
    for (const auto& [name, value] : c.added) list.Add(name, value);
    EXPECT_EQ(EntriesOf(list), c.expected) << c.added.front().first;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(CPStack, PanelsNestAndCountTheirConditions) {
  TCPStack stack;
  EXPECT_EQ(stack.Current(), nullptr);
  stack.SetCondition("ignored");  // outside a panel nothing is counted

  stack.EnterPanel();
  ASSERT_NE(stack.Current(), nullptr);
  EXPECT_EQ(stack.Current()->PanelNumber, 1);
  stack.SetCondition("InStock");
  stack.EnterPanel();
  EXPECT_EQ(stack.Current()->PanelNumber, 2);
  EXPECT_EQ(stack.SavedCount(), 1);
  stack.SetCondition("Low");
  stack.SetCondition("High");
  EXPECT_EQ(stack.Current()->ConditionCount, 2);
  EXPECT_EQ(stack.Current()->ConditionName, "High");

  stack.LeavePanel();
  ASSERT_NE(stack.Current(), nullptr);
  EXPECT_EQ(stack.Current()->PanelNumber, 1);
  EXPECT_EQ(stack.Current()->ConditionCount, 1);
  EXPECT_EQ(stack.Current()->ConditionName, "InStock");
  stack.LeavePanel();
  EXPECT_EQ(stack.Current(), nullptr);
  EXPECT_EQ(stack.PanelsEntered(), 2);

  // A fresh stack replaces the compile's record.
  CPStack().EnterPanel();
  ResetCPStack();
  EXPECT_EQ(CPStack().Current(), nullptr);
}

}  // namespace
}  // namespace qx
