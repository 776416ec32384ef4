// Every reader of XML-like input ends a document nested deeper than its limit
// with an error at the tag that went one level too far, quickly and without
// overflowing the stack; deep trees built in memory are freed without recursion.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/dtd.h"
#include "foundation/eventlog.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/testing/testutil.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"

namespace qx {
namespace {

using test::Repeat;

std::u16string Elements(int depth) {
  return Utf8ToWide(Repeat("<a>", depth) + Repeat("</a>", depth));
}

// What a reader made of one text.
struct Outcome {
  bool ok = false;
  int code = 0;
  int line = 0;
  int column = 0;
  std::string message;
};

Outcome UniSax(int depth) {
  TAXCustomUniSaxParser p;
  Outcome o;
  o.ok = p.Parse(Elements(depth));
  o.code = p.ErrorCode();
  o.line = p.ErrorLine();
  o.column = p.ErrorColumn();
  o.message = o.ok ? std::string() : p.ErrorMessage(o.code);
  return o;
}

Outcome UniSaxPathInfo(int depth) {
  TAXCustomUniSaxParser p;
  Outcome o;
  std::unique_ptr<TAXPathInfo> tree = p.ParseWithPathInfo(Elements(depth));
  o.ok = p.ErrorCode() == 0;
  o.code = p.ErrorCode();
  o.line = p.ErrorLine();
  o.column = p.ErrorColumn();
  o.message = o.ok ? std::string() : p.ErrorMessage(o.code);
  // The tree of the levels read comes back either way and is freed here.
  int levels = 0;
  for (TAXPathInfo* n = tree.get(); n; n = n->ChildCount() ? n->Child(0) : nullptr) ++levels;
  EXPECT_EQ(levels, std::min(depth, UNISAX_MAX_DEPTH));
  return o;
}

Outcome DomParser(int depth) {
  TAXDomParser p;
  Outcome o;
  std::unique_ptr<TAXDomDocument> doc = p.ParseText(Elements(depth), false);
  o.ok = p.ErrorCode() == 0;
  o.code = p.ErrorCode();
  o.line = p.ErrorLine();
  o.column = p.ErrorColumn();
  o.message = o.ok ? std::string() : p.Parser().ErrorMessage(o.code);
  if (o.ok) {
    // The text of a document at the limit: 4 blanks of indentation per level.
    EXPECT_TRUE(doc);
    const std::u16string text = doc ? doc->Text() : std::u16string();
    const size_t leaf = text.find(u"<a/>");
    const size_t indent = 4 * static_cast<size_t>(depth - 1);
    EXPECT_TRUE(leaf != std::u16string::npos && leaf > indent &&
                text.substr(leaf - indent - 1, indent + 1) == u"\n" + std::u16string(indent, u' '));
  }
  return o;
}

// An element declaration whose content model nests depth parentheses.
Outcome Dtd(int depth) {
  TAXCustomUniSaxParser p;
  Outcome o;
  const std::string doc = "<!DOCTYPE a [<!ELEMENT a " + Repeat("(", depth) + "b" + Repeat(")", depth) + ">]><a/>";
  o.ok = p.Parse(Utf8ToWide(doc));
  o.code = p.ErrorCode();
  o.line = p.ErrorLine();
  o.column = p.ErrorColumn();
  o.message = o.ok ? std::string() : p.ErrorMessage(o.code);
  return o;
}

// Tables nested depth deep, each in the only cell of the one around it.
Outcome RichText(int depth) {
  const std::string open = "<p><table><row><cell>";
  const std::string close = "</cell></row></table></p>";
  const std::string text = "<richdata><document>" + Repeat(open, depth) + "<p><text>x</text></p>" +
                           Repeat(close, depth) + "</document></richdata>";
  TVantorEventHandler* log = GetEventHandler();
  log->Clear();
  TRichData data;
  Outcome o;
  o.ok = ReadRichXml(text, data);
  if (!o.ok && log->Count() > 0) o.message = log->GetItem(log->Count() - 1)->Text();
  if (o.ok) {
    int levels = 0;
    const TRichDocument* d = &data.Document;
    while (d && d->Count() > 0 && d->Item(0).Kind() == rkTable) {
      ++levels;
      const TRichTableCell* cell = static_cast<const TRichTableItem&>(d->Item(0)).Cell(0, 0);
      d = cell ? &cell->Document : nullptr;
    }
    EXPECT_EQ(levels, depth);
    // A document at the limit is written and read back whole.
    TRichData again;
    EXPECT_TRUE(ReadRichXml(WriteRichXml(data), again));
  }
  log->Clear();
  return o;
}

struct LimitCase {
  const char* name;
  std::function<Outcome(int)> read;
  int limit;
  int code;  // of the depth error
  std::string message;
  // Where the first level too many is reported.
  int line;
  int column;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class NestingLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NestingLimit, AtTheLimitReads) {
  const LimitCase& c = GetParam();
  const Outcome o = c.read(c.limit);
  EXPECT_TRUE(o.ok) << o.message;
}

TEST_P(NestingLimit, OneBeyondIsAnErrorAtItsPosition) {
  const LimitCase& c = GetParam();
  const Outcome o = c.read(c.limit + 1);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.code, c.code);
  EXPECT_EQ(o.message, c.message);
  EXPECT_EQ(o.line, c.line);
  EXPECT_EQ(o.column, c.column);
}

TEST_P(NestingLimit, AHundredThousandLevelsGiveTheSameError) {
  const LimitCase& c = GetParam();
  const Outcome o = c.read(100000);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.code, c.code);
  EXPECT_EQ(o.message, c.message);
  EXPECT_EQ(o.line, c.line);
  EXPECT_EQ(o.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, NestingLimit,
    ::testing::Values(
        // The "<" of the first element too many (columns count from 1 here).
        LimitCase{"UnicodeSax", UniSax, UNISAX_MAX_DEPTH, -1046, "Elements are nested deeper than 2048 levels.", 1,
                  3 * UNISAX_MAX_DEPTH + 1},
        LimitCase{"UnicodeSaxPathInfo", UniSaxPathInfo, UNISAX_MAX_DEPTH, -1046,
                  "Elements are nested deeper than 2048 levels.", 1, 3 * UNISAX_MAX_DEPTH + 1},
        LimitCase{"DomParser", DomParser, UNISAX_MAX_DEPTH, -1046, "Elements are nested deeper than 2048 levels.", 1,
                  3 * UNISAX_MAX_DEPTH + 1},
        // The "(" that opens one group too many; "<!DOCTYPE a [<!ELEMENT a " is 25 characters.
        LimitCase{"DtdContentModel", Dtd, DTD_MAX_GROUP_DEPTH, -1520,
                  "Content model groups are nested deeper than 256 levels.", 1, 25 + DTD_MAX_GROUP_DEPTH + 1},
        // The rich-text reader reports through the event log, with the position in the message.
        LimitCase{"RichText", RichText, RICH_MAX_TABLE_DEPTH, 0,
                  "Rich text could not be read: tables are nested deeper than 64 levels (line 1, column " +
                      std::to_string(20 + 21 * RICH_MAX_TABLE_DEPTH + 10) + ")",
                  0, 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Trees built in memory deeper than any reader allows are freed without recursion.
TEST(DeepTrees, DomElementsFreeAndMeasureTheirLevel) {
  auto doc = std::make_unique<TAXDomDocument>();
  TAXDomElement* e = doc.get();
  for (int i = 0; i < 100000; ++i) e = e->AddElement(u"a");
  EXPECT_EQ(e->Level(), 100000);
  doc.reset();
}

TEST(DeepTrees, PathInfoFreesWithoutRecursion) {
  auto root = std::make_unique<TAXPathInfo>(u"a");
  TAXPathInfo* n = root.get();
  for (int i = 0; i < 100000; ++i) n = n->AddChild(u"a");
  EXPECT_EQ(n->Parent()->Parent()->Name, u"a");
  root.reset();
}

TEST(DeepTrees, ContentModelFreesWithoutRecursion) {
  auto root = std::make_unique<TAXElementContentNode>();
  TAXElementContentNode* n = root.get();
  for (int i = 0; i < 100000; ++i) n = n->AddChild(std::make_unique<TAXElementContentNode>());
  root.reset();
}

TEST(DtdParser, ContentModelNestingStartsAtTheGivenLevel) {
  TAXSaxContentParser content;
  TAXElementContentNode root;
  TAXDTDErrorInfo info;
  // Ten groups inside a model that itself stands at level DTD_MAX_GROUP_DEPTH - 9.
  const std::u16string model = Utf8ToWide(Repeat("(", 10) + "b" + Repeat(")", 10));
  EXPECT_EQ(content.Parse(model, root, DTD_MAX_GROUP_DEPTH - 10, info), 0);
  EXPECT_EQ(content.Parse(model, root, DTD_MAX_GROUP_DEPTH - 9, info), dtfTooDeep);
  EXPECT_EQ(info.Column, 10);
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(EventLog, ManyEntriesAreAddedOnceEach) {
  TEEventList list;
  std::vector<TEEventItem*> added;
  for (int i = 0; i < 50000; ++i) {
    auto item = std::make_unique<TEEventItem>();
    added.push_back(item.get());
    ASSERT_EQ(list.Add(item), i);
  }
  // An entry the list holds already is refused, also after others were taken out.
  std::unique_ptr<TEEventItem> again(added[10]);
  EXPECT_EQ(list.Add(again), -1);
  again.release();
  std::unique_ptr<TEEventItem> out = list.Extract(added[10]);
  ASSERT_TRUE(out);
  EXPECT_EQ(list.Add(out), 49999);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 49999);
  EXPECT_EQ(list.IndexOf(added[10]), 49998);
}

}  // namespace
}  // namespace qx
