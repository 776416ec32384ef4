// Inputs of a few megabytes at most that once kept a reader busy for minutes,
// each read to its proper end. CTest gives each test of the HostileInput suite
// a time limit (cmake/QxHelpers.cmake); the inputs are sized so that the
// readers as they were took more than ten times that limit.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/eventlog.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/saxparser.h"
#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"

namespace qx {
namespace {

using test::Repeat;

std::string Numbered(const std::string& before, const std::string& after, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += before + std::to_string(i) + after;
  return out;
}

// The document of a text that the DOM parser reads without an error; nil otherwise.
std::unique_ptr<TAXDomDocument> ParsedWell(const std::u16string& text) {
  TAXDomParser parser;
  std::unique_ptr<TAXDomDocument> document = parser.ParseText(text, false);
  EXPECT_EQ(parser.ErrorCode(), 0);
  return parser.ErrorCode() == 0 ? std::move(document) : nullptr;
}

// As many elements as the depth limit lets stay open ask for their content
// raw and never end; 24 MB of "<" follow. Each search for an end once went
// over all of them (about 6 minutes).
TEST(HostileInput, SaxElementsAskingForRawContentThatNeverEnds) {
  const std::string text = "<r>" + Repeat("<a>", SAX_MAX_DEPTH - 1) + std::string(24 << 20, '<');
  TECustomSAXParser parser;
  int starts = 0, raw = 0;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes&, bool& accumulate, std::string&, std::string&) {
    ++starts;
    accumulate = name == "a";
  };
  parser.OnCharacters = [&](std::string_view, bool accumulated) { raw += accumulated; };
  int code = 0;
  parser.OnError = [&](const ESAXError& e) { code = e.ErrorCode; };
  EXPECT_FALSE(parser.Parse(text));
  EXPECT_EQ(starts, SAX_MAX_DEPTH);
  EXPECT_EQ(raw, 0);
  EXPECT_EQ(code, SAX_ERR_TOKEN_SEQUENCE);  // the text ends inside a tag
}

// 200,000 elements whose start marker comment has no end marker, then one
// with another end marker that has (about 8 minutes).
TEST(HostileInput, SaxMarkerCommentsWithoutTheirEnd) {
  const std::string text = "<r>" + Repeat("<j><!--begin-->x</j>", 200000) + "<k><!--begin--><y/><!--fin--></k></r>";
  TECustomSAXParser parser;
  int comments = 0, raw = 0;
  std::string last;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes&, bool&, std::string& start, std::string& end) {
    if (name == "r") return;
    start = "begin";
    end = name == "j" ? "end" : "fin";
  };
  parser.OnComment = [&](const std::string&) { ++comments; };
  parser.OnCharacters = [&](std::string_view text, bool accumulated) {
    raw += accumulated;
    last.assign(text.substr(0, 100));
  };
  EXPECT_TRUE(parser.Parse(text));
  EXPECT_EQ(comments, 200000);
  EXPECT_EQ(raw, 1);
  EXPECT_EQ(last, "<y/>");
}

// One element with 500,000 attributes (about 6 minutes).
TEST(HostileInput, DomElementWithHalfAMillionAttributes) {
  const std::u16string text = Utf8ToWide("<a" + Numbered(" a", "=\"1\"", 500000) + "/>");
  const std::unique_ptr<TAXDomDocument> document = ParsedWell(text);
  ASSERT_TRUE(document);
  auto* a = dynamic_cast<TAXDomElement*>(document->GetChild(0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AttributeCount(), 500000);
  EXPECT_EQ(a->FindAttribute(u"a499999"), a->GetAttribute(499999));
}

// Half a million attribute declarations for one element (about 6 minutes).
TEST(HostileInput, DomDoctypeWithManyAttributeDeclarations) {
  const std::u16string text = Utf8ToWide("<!DOCTYPE a [" + Numbered("<!ATTLIST a x", " CDATA #IMPLIED>", 500000) +
                                         "<!ATTLIST a x7 CDATA #REQUIRED>]><a/>");
  const std::unique_ptr<TAXDomDocument> document = ParsedWell(text);
  ASSERT_TRUE(document);
  TAXDomDTDElement* a = document->DTD().FindElement(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AttributeCount(), 500000);
  EXPECT_EQ(a->FindAttribute(u"x7")->AttributeDefault, adRequired);
}

// 300,000 entity declarations (about 6 minutes).
TEST(HostileInput, DomDoctypeWithManyEntities) {
  const std::u16string text = Utf8ToWide("<!DOCTYPE a [" + Numbered("<!ENTITY e", " \"v\">", 300000) + "]><a/>");
  const std::unique_ptr<TAXDomDocument> document = ParsedWell(text);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->DTD().DeclarationCount(), 300000);
  EXPECT_NE(document->DTD().FindEntity(u"e299999"), nullptr);
}

// A rich-text tag with 450,000 attributes (about 6 minutes in the XML reader).
TEST(HostileInput, RichTextTagWithManyAttributes) {
  const std::string text =
      "<richdata><document><p><text" + Numbered(" a", "='1'", 450000) + ">x</text></p></document></richdata>";
  TRichData data;
  GetEventHandler()->Clear();
  EXPECT_FALSE(ReadRichXml(text, data));
  ASSERT_EQ(GetEventHandler()->Count(), 1);
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Text().rfind("Rich text could not be read: <text> has more than 256", 0),
            0u);
  GetEventHandler()->Clear();
}

}  // namespace
}  // namespace qx
