/*
 * Drives the parser with short XML texts and checks the tree it builds, the error code and
 * position it leaves, and the events it raises on the way. The second argument of ParseText turns
 * checking on or off, and some tests run the same text both ways because the results differ. A
 * parse can yield a whole document, a partial one or null, so the tests look at the returned
 * pointer and at ErrorCode separately. Where one parser serves several parses, its handlers stay
 * in force between them.
 */
#include "foundation/domparser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

TAXDomElement* Element(TAXDomTreeNode* node) {
  return dynamic_cast<TAXDomElement*>(node);
}

TEST(DomParser, WhiteSpaceMakesNoNodes) {
  TAXDomParser parser;
  auto doc = parser.ParseText(u"<a> <b/> </a>", true);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->ChildCount(), 1);
  TAXDomElement* a = Element(doc->GetChild(0));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), u"a");
  ASSERT_EQ(a->ChildCount(), 1);
  EXPECT_EQ(a->GetChild(0)->Name(), u"b");
  EXPECT_EQ(a->GetChild(0)->Kind(), sxElement);
}

TEST(DomParser, PartialDocumentAfterAnError) {
  TAXDomParser parser;
  int reported = 0;
  parser.OnError = [&](int code, int, int, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view, std::u16string_view) {
    reported = code;
  };
  auto doc = parser.ParseText(u"<a>x</a><b></b>", true);
  ASSERT_TRUE(doc);
  EXPECT_EQ(parser.ErrorCode(), -1011);
  EXPECT_EQ(reported, -1011);
  EXPECT_EQ(parser.ErrorLine(), 1);
  // Columns count from 1: the second root's tag opens at 9 and its > stands at 11. The first root
  // is complete by then, so the partial document keeps a with its text and nothing of b.
  EXPECT_EQ(parser.ErrorColumn(), 11);
  ASSERT_EQ(doc->ChildCount(), 1);
  TAXDomElement* a = Element(doc->GetChild(0));
  ASSERT_EQ(a->ChildCount(), 1);
  EXPECT_EQ(static_cast<TAXDomCharData*>(a->GetChild(0))->Data(), u"x");

  // The next parse starts clean.
  doc = parser.ParseText(u"<a/>", false);
  EXPECT_EQ(parser.ErrorCode(), 0);
}

TEST(DomParser, DeclarationInstructionsAndRawValues) {
  TAXDomParser parser;
  auto doc = parser.ParseText(
      u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<?pi data?>\n<a v=\"&amp;\" w='x'>"
      u"  t  <![CDATA[c]]></a>",
      true);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Version(), u"1.0");
  EXPECT_EQ(doc->Encoding(), u"utf-8");
  EXPECT_TRUE(doc->Standalone);
  ASSERT_EQ(doc->ChildCount(), 2);
  auto* pi = dynamic_cast<TAXDomProcessInst*>(doc->GetChild(0));
  ASSERT_TRUE(pi);
  EXPECT_EQ(pi->Name(), u"pi");
  EXPECT_EQ(pi->Data(), u"data");
  EXPECT_EQ(pi->Line, 2);
  TAXDomElement* a = Element(doc->GetChild(1));
  EXPECT_EQ(a->Line, 3);
  EXPECT_EQ(a->Column, 1);
  // Entities in attribute values stay as written; the value is not turned into a bare ampersand.
  EXPECT_EQ(a->FindAttribute(u"v")->Value(), u"&amp;");
  EXPECT_EQ(a->FindAttribute(u"w")->Delimiter(), u'\'');
  ASSERT_EQ(a->ChildCount(), 2);
  EXPECT_EQ(static_cast<TAXDomCharData*>(a->GetChild(0))->Data(), u"  t  ");
  auto* cdata = dynamic_cast<TAXDomCData*>(a->GetChild(1));
  ASSERT_TRUE(cdata);
  EXPECT_EQ(cdata->Data(), u"c");
  EXPECT_EQ(cdata->Column, 25);

  parser.NormalizeData = true;
  doc = parser.ParseText(u"<a>  t  </a>", true);
  EXPECT_EQ(static_cast<TAXDomCharData*>(Element(doc->GetChild(0))->GetChild(0))->Data(), u"t");
}

TEST(DomParser, Streams) {
  TAXDomParser parser;
  int reported = 0;
  parser.OnError = [&](int code, int, int, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view, std::u16string_view) {
    reported = code;
  };
  struct Case {
    std::string bytes;
    bool document;
    int error;
  };
  // The two UTF-16 rows give the length 10 (mark plus four 2-byte units) because a plain literal
  // would end at its first zero byte. The "<a/>" row shows that a null document can come with no
  // error reported, so a caller cannot take one for the other.
  const Case cases[] = {
      {"", false, -1017},
      {"<a/", false, -1019},
      {"<a/>", false, 0},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), true, 0},
      {std::string("\xFE\xFF\0<\0a\0/\0>", 10), true, 0},
  };
  for (const Case& c : cases) {
    // The handler writes only when it is called, so without this the -1019 of one row would still
    // stand in the next.
    reported = 0;
    std::istringstream in(c.bytes);
    auto doc = parser.ParseStream(in, false);
    EXPECT_EQ(doc != nullptr, c.document) << c.bytes.size();
    EXPECT_EQ(reported, c.error) << c.bytes.size();
    if (doc) {
      EXPECT_EQ(doc->GetChild(0)->Name(), u"a");
    }
  }
}

TEST(DomParser, ErrorsRaisedOrBuildingFailures) {
  TAXDomParser parser;
  parser.SetRaiseErrors(true);
  try {
    parser.ParseText(u"<a><b></a>", true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Closed element does not have an opened pair. Line 1, Position 10.");
  }
  EXPECT_EQ(parser.ErrorCode(), -1007);

  // With checking the parser finds it first: a partial document and the position.
  parser.SetRaiseErrors(false);
  // The bare < inside the value is the eleventh character. A checked parse stops there and still
  // returns what it had, so the result is not null.
  EXPECT_TRUE(parser.ParseText(u"<a><b x='1<2'/></a>", true));
  EXPECT_EQ(parser.ErrorCode(), -1024);
  EXPECT_EQ(parser.ErrorColumn(), 11);

  // A value the tree refuses ends the build: no document, code -1000.
  parser.SetRaiseErrors(false);
  EXPECT_EQ(parser.ParseText(u"<a x='1<2'/>", false), nullptr);
  EXPECT_EQ(parser.ErrorCode(), -1000);
  parser.SetRaiseErrors(true);
  EXPECT_THROW(parser.ParseText(u"<a x='1<2'/>", false), Exception);
  EXPECT_EQ(parser.ErrorCode(), -1000);
}

// The parser's own events see the tags, attributes and texts it builds from,
// blank runs too, and one that says stop ends the parse with the part built.
TEST(DomParser, ItsEventsSeeWhatItBuildsAndCanStopIt) {
  TAXDomParser parser;
  std::vector<std::string> seen;
  parser.OnAttribute = [&](std::u16string_view name, std::u16string_view value, char16_t, int, int, bool&) {
    seen.push_back(WideToUtf8(name) + "=" + WideToUtf8(value));
  };
  parser.OnCharData = [&](std::u16string_view chars, int, int, bool&) {
    seen.push_back("[" + WideToUtf8(chars) + "]");
  };
  parser.OnEndElement = [&](std::u16string_view name, int, int, bool& go) {
    seen.push_back("/" + WideToUtf8(name));
    // Decided at each end tag: true for a, false for b. The end of b is therefore still seen and c
    // is not.
    go = name != u"b";
  };
  std::unique_ptr<TAXDomDocument> doc =
      parser.ParseText(u"<r k='v'>\n <a>one</a> <b x='1'>two</b><c>three</c></r>", false);
  EXPECT_EQ(seen, (std::vector<std::string>{"k=v", "[\n ]", "[one]", "/a", "[ ]", "x=1", "[two]", "/b"}));
  ASSERT_TRUE(doc);
  TAXDomElement* r = doc->FindElement(u"r");
  ASSERT_TRUE(r);
  // The two blank runs reached OnCharData but made no nodes, so r holds a and b alone, though its
  // own end tag was never read.
  EXPECT_EQ(r->ChildCount(), 2);
  EXPECT_EQ(r->GetChild(1)->Name(), u"b");
  EXPECT_EQ(static_cast<TAXDomElement*>(r->GetChild(1))->FindAttribute(u"x")->Value(), u"1");
}

TEST(DomParser, OneParseAtATime) {
  TAXDomParser parser;
  // Starts true so that a false at the end proves both that the handler ran, also for the empty
  // element <a/>, and that the nested call returned null.
  bool inner = true;
  parser.OnEndElement = [&](std::u16string_view, int, int, bool&) {
    inner = parser.ParseText(u"<x/>", false) != nullptr;
  };
  auto doc = parser.ParseText(u"<a/>", false);
  EXPECT_TRUE(doc);
  EXPECT_FALSE(inner);
}

TEST(DomParser, DocumentTypeDeclarations) {
  TAXDomParser parser;
  auto doc = parser.ParseText(
      u"<!DOCTYPE x [\n<!ATTLIST x y CDATA #IMPLIED>\n<!ATTLIST z k (a|b) 'a'>\n<!ELEMENT x (#PCDATA | z)*>\n"
      u"<!ENTITY e \"v\">\n<!-- c -->\n]>\n<x/>",
      true);
  ASSERT_TRUE(doc);
  EXPECT_EQ(parser.ErrorCode(), 0);
  TAXDomDTD& dtd = doc->DTD();
  EXPECT_EQ(dtd.Name(), u"x");
  TAXDomDTDElement* x = dtd.FindElement(u"x");
  ASSERT_TRUE(x);
  EXPECT_FALSE(x->Placeholder);
  EXPECT_EQ(x->ContentType, ctChildren);
  EXPECT_EQ(x->Occurrence, ocZeroOrMore);
  EXPECT_EQ(x->Line, 4);
  ASSERT_EQ(x->AttributeCount(), 1);
  EXPECT_EQ(x->Attribute(0)->AttributeDefault, adImplied);
  TAXDomDTDElement* z = dtd.FindElement(u"z");
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->Placeholder);
  EXPECT_EQ(z->Attribute(0)->EnumValues, u"a|b");
  EXPECT_EQ(z->Attribute(0)->Delimiter(), u'\'');
  // The text leaves out the outer parentheses and the star; the star is kept in Occurrence.
  EXPECT_EQ(x->Root.ModelText(), u"#PCDATA | z");
  EXPECT_FALSE(doc->Validate()) << "z has only an attribute list";
  std::u16string out;
  dtd.WriteTo(out, 4, true, false);
  // Declarations come out grouped by kind, not in source order: the entity was fourth and is
  // written first. Line ends become CR LF.
  EXPECT_EQ(out,
            u"<!DOCTYPE x [ \r\n    <!ENTITY e \"v\">\r\n    <!ELEMENT x (#PCDATA | z)*>\r\n"
            u"    <!ATTLIST x y CDATA #IMPLIED>\r\n    <!ATTLIST z k (a|b) 'a'>\r\n    <!-- c -->\r\n]>\r\n");

  doc = parser.ParseText(u"<!DOCTYPE x [<!ELEMENT x ANY><!ELEMENT x EMPTY>]><x/>", true);
  EXPECT_EQ(parser.ErrorCode(), -1518);
  EXPECT_EQ(parser.Parser().ErrorMessage(-1518), "Element 'x' already defined.");
  // Unchecked, the duplicate passes and the later declaration wins, so EMPTY replaces ANY.
  doc = parser.ParseText(u"<!DOCTYPE x [<!ELEMENT x ANY><!ELEMENT x EMPTY>]><x/>", false);
  EXPECT_EQ(parser.ErrorCode(), 0);
  EXPECT_EQ(doc->DTD().FindElement(u"x")->ContentType, ctEmpty);
}

// A content model naming an undeclared element only beeps, once, and only
// when the parse checks and found nothing else wrong.
TEST(DomParser, AnUndeclaredElementInAContentModelBeeps) {
  struct Case {
    const char16_t* text;
    bool check;
    int beeps;
  };
  // The first row has two undeclared names, b and c, and still expects one beep.
  const Case cases[] = {
      {u"<!DOCTYPE a [<!ELEMENT a (b, c)>]><a/>", true, 1},
      {u"<!DOCTYPE a [<!ELEMENT a (b, c)>]><a/>", false, 0},
      {u"<!DOCTYPE a [<!ELEMENT a (#PCDATA | b)*><!ELEMENT b EMPTY>]><a/>", true, 0},
      {u"<!DOCTYPE a [<!ATTLIST b x CDATA #IMPLIED><!ELEMENT a (b)>]><a/>", true, 1},  // a list is no declaration
      {u"<!DOCTYPE a [<!ATTLIST a x CDATA #IMPLIED>]><a/>", true, 0},                  // no element declared
      {u"<!DOCTYPE a [<!ELEMENT a (b)>]><a>", true, 0},                                // an error was reported
  };
  auto& rec = test::Recorder();
  TAXDomParser parser;
  for (const Case& c : cases) {
    // The recorder outlives the loop, so calls from the previous row would be counted again.
    rec.Calls.clear();
    auto doc = parser.ParseText(c.text, c.check);
    int beeps = 0;
    for (const auto& call : rec.Calls) beeps += call.kind == "beep" ? 1 : 0;
    EXPECT_EQ(beeps, c.beeps) << WideToUtf8(c.text) << " " << c.check;
    EXPECT_EQ(rec.Calls.size(), static_cast<size_t>(beeps)) << "nothing but the beep";
    if (c.beeps) {
      EXPECT_TRUE(doc);
      EXPECT_EQ(parser.ErrorCode(), 0);
    }
  }
  rec.Calls.clear();
}

}  // namespace
}  // namespace qx
