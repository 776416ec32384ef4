// The process-list model: both text forms, the edit and the compiled XML, the
// block list, and the element references it checks.
#include "inspector/core/processlist.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"

namespace qx {
namespace {

// Loads the value and writes it again. The load is checked with EXPECT_TRUE because ASSERT macros
// need a function returning void; after a failed load the output is still written and compared, so
// both failures show.
std::string RoundTrip(const std::string& value, bool compiled = false, const std::string& prefix = {}) {
  TCallElement root;
  root.NamePrefix = prefix;
  EXPECT_TRUE(root.LoadFromXml(value)) << root.ErrorMessage();
  return root.SaveToXml(compiled, 0);
}

// One reading and writing: input is loaded with prefix set as NamePrefix and written in the edit
// or the compiled form. The what text appears only in the failure message.
struct WriteCase {
  const char* what;
  std::string input;
  bool compiled;
  std::string prefix;
  std::string output;
};

class ProcessListWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProcessListWrite, WritesWhatItRead) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(RoundTrip(c.input, c.compiled, c.prefix), c.output) << c.what;
}

// The cases pair the two forms. With prefix F a compiled process "blk/p1" becomes "F.p1", while a
// template, or any call in the edit form, gets no prefix. A compiled template keeps just the first
// entry of its block list, so "B1:oos,B2" becomes "B1:oos". Tests are named by index because gtest
// allows no blanks in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessListWrite,
    testing::Values(
        WriteCase{"empty", "", false, "", ""}, WriteCase{"blank", "  \r\n ", false, "", ""},
        WriteCase{"one plain call", "<callProcess name=\"a\"/>", false, "", "<callProcess name=\"a\"/>"},
        WriteCase{"sub-items make a query process", "<callProcess name=\"a\"><callProcess name=\"b\"/></callProcess>",
                  false, "", "<callQueryProcess name=\"a\">\r\n  <callProcess name=\"b\"/>\r\n</callQueryProcess>"},
        WriteCase{"logger and level", "<callProcess name=\"a\" logger=\"L\" logLevel=\"2\"/>", false, "",
                  "<callProcess name=\"a\" logger=\"L\" logLevel=\"2\"/>"},
        WriteCase{"level 0 is not written", "<callProcess name=\"a\" logLevel=\"0\"/>", false, "",
                  "<callProcess name=\"a\"/>"},
        WriteCase{"logLevel wins over debugLevel", "<callProcess name=\"a\" logLevel=\"3\" debugLevel=\"1\"/>", false,
                  "", "<callProcess name=\"a\" logLevel=\"3\"/>"},
        WriteCase{"a colon makes a template", "<callProcess name=\":t\"/>", false, "", "<callTemplate name=\"t\"/>"},
        WriteCase{"compiled process gets the prefix", "<callProcess name=\"blk/p1\"/>", true, "F",
                  "<callProcess name=\"F.p1\"/>"},
        WriteCase{"compiled template stays unprefixed", "<callTemplate name=\"t\"/>", true, "F",
                  "<callTemplate name=\"t\"/>"},
        WriteCase{"the edit form keeps the path", "<callProcess name=\"blk/p1\"/>", false, "F",
                  "<callProcess name=\"p1\"/>"},
        WriteCase{"compiled record filter", "<callProcess name=\"a\" recordFilter=\"_selected:OnlyOne\"/>", true, "",
                  "<callProcess name=\"a\" recordFilter=\"_selected\"/>"},
        WriteCase{"edit-form record filter", "<callProcess name=\"a\" recordFilter=\"_selected:OnlyOne\"/>", false, "",
                  "<callProcess name=\"a\" recordFilter=\"_selected:OnlyOne\"/>"},
        WriteCase{"attribute order",
                  "<callQueryProcess reset=\"..\" outputTo=\"o\" recordFilter=\"r\" blockName=\"b\" if=\"c\" "
                  "stepName=\"s\" name=\"q\"/>",
                  false, "",
                  "<callQueryProcess name=\"q\" stepName=\"s\" if=\"c\" blockName=\"b\" recordFilter=\"r\" "
                  "outputTo=\"o\" reset=\"..\"/>"},
        WriteCase{"a template keeps its block list only in the edit form",
                  "<callTemplate name=\"t\" blockName=\"B1:oos,B2\"/>", false, "",
                  "<callTemplate name=\"t\" blockName=\"B1:oos,B2\"/>"},
        WriteCase{"compiled template block", "<callTemplate name=\"t\" blockName=\"B1:oos,B2\"/>", true, "",
                  "<callTemplate name=\"t\" blockName=\"B1:oos\"/>"},
        WriteCase{"escaping", "<callProcess name=\"a\" if=\"x &lt; 1 &amp;&amp; y=&quot;z&quot;\"/>", false, "",
                  "<callProcess name=\"a\" if=\"x &lt; 1 &amp;&amp; y=&quot;z&quot;\"/>"},
        WriteCase{"other elements are ignored",
                  "<group><callProcess name=\"a\"/></group><other/><callTemplate name=\"t\"/>", false, "",
                  "<callProcess name=\"a\"/>\r\n<callTemplate name=\"t\"/>"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ProcessList, ReadsTheLoggerIntoTheLevel) {
  TCallElement root;
  ASSERT_TRUE(root.LoadFromXml("<callProcess name=\"a\" logger=\"L\" logLevel=\"2\"/>"));
  // Two attributes share one field, logger first and level after the colon; writing splits them
  // again.
  EXPECT_EQ(root.Items.at(0)->LogLevel, "L:2");
  EXPECT_EQ(root.Items.at(0)->Kind, TCallElement::kProcess);
}

TEST(ProcessList, ParameterValuesSurviveAWriteAndASecondRead) {
  TCallElement root;
  root.AddItem()->Name = "a";
  auto param = std::make_unique<TCallParam>();
  param->Name = "p<1>";
  param->Value = "x < y & \"z\"";
  // The list gets a copy of its own, and param stays with the test.
  root.Items[0]->Params.push_back(param->Clone());
  const std::string xml = root.SaveToXml(false, 0);
  // In the attribute as in the text, <, & and quotes are escaped, while > is left as it is.
  EXPECT_EQ(xml,
            "<callProcess name=\"a\">\r\n  <param name=\"p&lt;1>\">x &lt; y &amp; &quot;z&quot;</param>\r\n"
            "</callProcess>");
  TCallElement again;
  ASSERT_TRUE(again.LoadFromXml(xml)) << again.ErrorMessage();
  ASSERT_EQ(again.Items.at(0)->Params.size(), 1u);
  EXPECT_EQ(again.Items[0]->Params[0]->Name, "p<1>");
  EXPECT_EQ(again.Items[0]->Params[0]->Value, "x < y & \"z\"");
  // A second write gives the same text, so escaping isn't applied twice.
  EXPECT_EQ(again.SaveToXml(false, 0), xml);
}

// Each level adds two blanks up to a limit of 39. p19, at depth 19, has 38; p20 would need 40 and
// gets 39.
TEST(ProcessList, IndentationStopsAt39Blanks) {
  TCallElement root;
  TCallElement* item = &root;
  for (int i = 0; i <= 20; ++i) {
    // AddItem returns the new child, so every round goes one level deeper. In the end only p20 has
    // no child, which is why it alone is written as callProcess.
    item = item->AddItem();
    item->Name = "p" + std::to_string(i);
  }
  const std::string xml = root.SaveToXml(false, 0);
  EXPECT_NE(xml.find("\r\n" + std::string(38, ' ') + "<callQueryProcess name=\"p19\">"), std::string::npos);
  EXPECT_NE(xml.find("\r\n" + std::string(39, ' ') + "<callProcess name=\"p20\"/>"), std::string::npos);
  EXPECT_EQ(xml.find(std::string(40, ' ') + "<"), std::string::npos);
}

TEST(ProcessList, MalformedXmlKeepsWhatWasReadBefore) {
  TCallElement root;
  EXPECT_FALSE(root.LoadFromXml("<callProcess name=\"a\"/><callProcess name=\"b\"><oops></callProcess>"));
  EXPECT_FALSE(root.ErrorMessage().empty());
  // Only the first call is certain. Whether the broken second one leaves an item behind is left
  // open, hence "at least one".
  ASSERT_GE(root.Items.size(), 1u);
  EXPECT_EQ(root.Items[0]->Name, "a");
}

// The blocks text is what GetBlockList returns: block names with their modes after a colon, joined
// by commas.
struct BlockCase {
  const char* what;
  std::string input;
  std::string blocks;
};

class ProcessListBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(ProcessListBlocks, KeepsTheStrongestMode) {
  TCallElement root;
  ASSERT_TRUE(root.LoadFromXml(GetParam().input));
  EXPECT_EQ(root.GetBlockList(), GetParam().blocks) << GetParam().what;
}

// Block names are compared without regard to case, and the first spelling stays, so B and b give
// one entry. A block without a mode takes a later one, but an empty mode doesn't erase one already
// there. In templates "oos" is written out as OnlyOneSelected, an unknown code such as "xyz" is
// passed on, and ":aos", which has no block name, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessListBlocks,
    testing::Values(BlockCase{"OnlyOneSelected is never replaced",
                              "<callProcess name=\"a\" blockName=\"B\" recordFilter=\"_selected:OnlyOne\"/>"
                              "<callProcess name=\"b\" blockName=\"b\" recordFilter=\"_modified:AtLeastOne\"/>",
                              "B:OnlyOneSelected"},
                    BlockCase{"an empty mode is replaced",
                              "<callProcess name=\"a\" blockName=\"B\"/>"
                              "<callProcess name=\"b\" blockName=\"B\" recordFilter=\"_selected:ao\"/>",
                              "B:AtLeastOneSelected"},
                    BlockCase{"a later empty mode changes nothing",
                              "<callProcess name=\"a\" blockName=\"B\" recordFilter=\"_modified:ao\"/>"
                              "<callProcess name=\"b\" blockName=\"B\"/>",
                              "B:AtLeastOneModified"},
                    BlockCase{"template codes", "<callTemplate name=\"t\" blockName=\"B1:oos,B2:xyz,:aos,B3\"/>",
                              "B1:OnlyOneSelected,B2:xyz,B3"},
                    BlockCase{"nested items, in document order",
                              "<callQueryProcess name=\"q\" blockName=\"Q\"><callProcess name=\"a\" blockName=\"A\"/>"
                              "</callQueryProcess><callProcess name=\"z\" blockName=\"Z\"/>",
                              "Q,A,Z"}),
    [](const testing::TestParamInfo<BlockCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ProcessList, ReadsTheOlderForm) {
  TCallElement root;
  root.LoadFromList("a,0,s1#B1;b,1,s2;c,0");
  ASSERT_EQ(root.Items.size(), 2u);
  const TCallElement& a = *root.Items[0];
  // The older form has no field for the kind: a is a query process because b lies under it, and b,
  // without children, is a plain process.
  EXPECT_EQ(a.Kind, TCallElement::kQueryProcess);
  EXPECT_EQ(a.BlockName, "B1");
  EXPECT_EQ(a.StepName, "s1");
  ASSERT_EQ(a.Items.size(), 1u);
  EXPECT_EQ(a.Items[0]->Name, "b");
  // The field "s2" has no #, and nothing of it reaches the step name.
  EXPECT_EQ(a.Items[0]->StepName, "");
  EXPECT_EQ(a.Items[0]->Kind, TCallElement::kProcess);
  EXPECT_EQ(root.Items[1]->Name, "c");
  EXPECT_EQ(root.SaveToXml(false, 0),
            "<callQueryProcess name=\"a\" stepName=\"s1\" blockName=\"B1\">\r\n"
            "  <callProcess name=\"b\"/>\r\n</callQueryProcess>\r\n<callProcess name=\"c\"/>");
}

TEST(ProcessList, OlderFormFieldsAndNesting) {
  TCallElement root;
  // The depths start at 1 here, and 1, 2, 3, 1 nest b under a and c under b, with d back on top.
  // The comma inside f(1,2) doesn't end the field. With nothing around the #, the block of a comes
  // from the path in front of its name.
  root.LoadFromList("blk/a,1,#,x=f(1,2),_selected,L:2;b,2,,,,;c,3;d,1");
  ASSERT_EQ(root.Items.size(), 2u);
  const TCallElement& a = *root.Items[0];
  EXPECT_EQ(a.BlockName, "blk");
  EXPECT_EQ(a.Condition, "x=f(1,2)");
  EXPECT_EQ(a.RecordFilter, "_selected");
  EXPECT_EQ(a.LogLevel, "L:2");
  ASSERT_EQ(a.Items.size(), 1u);
  EXPECT_EQ(a.Items[0]->Kind, TCallElement::kQueryProcess);
  EXPECT_EQ(a.Items[0]->Items.at(0)->Name, "c");
  EXPECT_EQ(root.Items[1]->Name, "d");
  TCallElement bad;
  // A depth that isn't a number throws, unlike malformed XML, for which LoadFromXml returns false.
  EXPECT_THROW(bad.LoadFromList("a,x"), EConvertError);
}

TEST(ProcessList, WhichReaderApplies) {
  // Leading blanks don't matter; the older form is told apart by not starting with a tag.
  EXPECT_TRUE(IsProcessListXml("  <callProcess name=\"a\"/>"));
  EXPECT_FALSE(IsProcessListXml("a,0;b,1"));
}

TEST(ProcessList, BalancedExpressions) {
  // Brackets must close in the right kind, so "[)" fails, and those inside single or double quotes
  // are skipped, while an open quote fails too. The "\x0E" literal is cut before "a;" because the
  // hex escape would otherwise take in the a as another digit.
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"  ", true},
      {"_maxlcc = 0", true},
      {"(a = 1) and (b = 2)", true},
      {"(a = 1", false},
      {"a = 1)", false},
      {"a = ')'", true},
      {"f([1], {2})", true},
      {"'unclosed", false},
      {"\x0E"
       "a;",
       true},
      {"[)", false},
      {"\"a)\" or (b)", true},
  };
  for (const auto& [text, balanced] : cases) EXPECT_EQ(IsBalancedExpression(text), balanced) << text;
}

}  // namespace
}  // namespace qx
