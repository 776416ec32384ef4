#include "foundation/richdoc/richdocxml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/testing/testutil.h"
#include "foundation/tests/richdoc_sample.h"
#include "foundation/vocabulary.h"

namespace qx {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Logged() {
  std::vector<std::string> texts;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i) texts.push_back(log->GetItem(i)->Text());
  return texts;
}

TEST(RichXml, EveryItemKindMatchesTheGoldenFileBothWays) {
  const std::string golden = ReadFile(test::DataPath("richdoc/alltypes.xml"));
  ASSERT_FALSE(golden.empty());
  const TRichData sample = test::RichSample();
  EXPECT_EQ(WriteRichXml(sample), golden);

  GetEventHandler()->Clear();
  TRichData read;
  ASSERT_TRUE(ReadRichXml(golden, read));
  EXPECT_EQ(Logged(), std::vector<std::string>{});
  EXPECT_TRUE(read == sample);
  EXPECT_EQ(WriteRichXml(read), golden);

  // Counters come from the numbering: list 0 counts per level, list 1 restarts at 5.
  const auto& restart = static_cast<const TRichListMarkerItem&>(read.Document.Item(14));
  EXPECT_EQ(restart.Counter, 5);
}

TEST(RichXml, StreamFormHoldsNoControlCharactersAndReadsBack) {
  const TRichData sample = test::RichSample();
  const std::string value = WriteRichStreamValue(sample);
  for (char c : value) ASSERT_GT(static_cast<unsigned char>(c), 32) << value;
  EXPECT_EQ(DecodeControlEscapes(value), WriteRichStreamText(sample));
  TRichData read;
  ASSERT_TRUE(ReadRichStreamValue(value, read));
  EXPECT_TRUE(read == sample);
  // The text "#0x$0A;" of the sample survives the escaping untouched.
  EXPECT_EQ(static_cast<const TRichTextItem&>(read.Document.Item(3)).Text, "x < y & \"q\" #0x$0A; tab\there");

  EXPECT_EQ(EncodeControlEscapes("a b\r\n#0x$41;"), "a#0x$20;b#0x$0D;#0x$0A;#0x$41;");
}

TEST(RichXml, TheEmptyForms) {
  TRichData empty;
  EXPECT_TRUE(empty.IsEmpty());
  TRichData read;
  test::AddRichText(read.Document, "old", 0, 0, rsParagraph);
  ASSERT_TRUE(ReadRichXml(WriteRichXml(empty), read));
  EXPECT_EQ(read.Document.Count(), 0);

  // The placeholder the page history stores for an empty rich text.
  GetEventHandler()->Clear();
  ASSERT_TRUE(ReadRichXml("<richdata> <document> </document> </richdata>", read));
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_EQ(read.Style, empty.Style);  // no style lists in the text: the reader's stay
  EXPECT_EQ(Logged(), std::vector<std::string>{});

  // A single empty paragraph counts as empty too.
  TRichData one;
  test::AddRichText(one.Document, "", 0, 0, rsParagraph);
  EXPECT_TRUE(one.IsEmpty());
}

TEST(RichXml, ToleratesUnknownAndBrokenInput) {
  struct Case {
    const char* name;
    const char* xml;
    bool ok;
    std::vector<std::string> texts;  // of the text items read
    std::vector<std::string> log;    // the beginnings of the warnings
  };
  const Case cases[] = {
      {"unknown elements",
       "<richdata><extra a='1'><x/></extra><document><p><text>a<b>x</b>c</text><frob/></p></document></richdata>",
       true,
       {"ac"},
       {"Rich text: unknown element <extra> skipped", "Rich text: unknown element <b> skipped",
        "Rich text: unknown element <frob> skipped"}},
      {"bad values",
       "<richdata><document><p style='x'><text style='1.5' tag='t'>a</text></p></document></richdata>",
       true,
       {"a"},
       {"Rich text: the value \"x\" of \"style\" in <p> is not valid and was ignored",
        "Rich text: the value \"1.5\" of \"style\" in <text> is not valid and was ignored"}},
      {"styles out of range",
       "<richdata><document><p style='40'><text style='99'>a</text></p></document></richdata>",
       true,
       {"a"},
       {"Rich text: paragraph style 40 does not exist; style 0 is used",
        "Rich text: text style 99 does not exist; style 0 is used"}},
      {"empty paragraph and cell",
       "<richdata><document><p/><p><table><row><cell/></row></table></p></document></richdata>",
       true,
       {"", ""},
       {}},
      {"line break first and last",
       "<richdata><document><p><br/><text>a</text><br/></p></document></richdata>",
       true,
       {"a"},
       {}},
      {"not well-formed",
       "<richdata><document><p><text>a</p></document></richdata>",
       false,
       {"old"},
       {"Rich text could not be read: "}},
      {"other root", "<html><document/></html>", false, {"old"}, {"No root element"}},
      {"nothing", "", false, {"old"}, {"Rich text could not be read: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichData data;
    test::AddRichText(data.Document, "old", 0, 0, rsParagraph);
    GetEventHandler()->Clear();
    EXPECT_EQ(ReadRichXml(c.xml, data), c.ok);
    std::vector<std::string> texts;
    WalkRichItems(data.Document, [&](const TRichItem& item) {
      if (item.IsText()) texts.push_back(static_cast<const TRichTextItem&>(item).Text);
    });
    EXPECT_EQ(texts, c.texts);
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), c.log.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
      EXPECT_EQ(logged[i].substr(0, c.log[i].size()), c.log[i]);
      EXPECT_EQ(GetEventHandler()->GetItem(static_cast<int>(i))->Level(), 2);
    }
  }
}

std::string Attributes(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "='1'";
  return out;
}

// A tag may have RICH_MAX_ATTRIBUTES attributes; one more refuses the text with
// a warning at that attribute, before the XML reader sees it. What only looks
// like a tag (in a comment, CDATA or an attribute value) counts for nothing.
TEST(RichXml, ATagWithTooManyAttributesIsRefusedAtTheOneTooMany) {
  const std::string crowded = "<text" + Attributes(RICH_MAX_ATTRIBUTES - 1) + " style='0'>";
  const std::string hidden = "<x" + Attributes(RICH_MAX_ATTRIBUTES + 1) + ">";
  const std::string atLimit = "<richdata><!--" + hidden + "--><document><p title=\"" + hidden.substr(1) + "\">" +
                              crowded + "a</text><text><![CDATA[" + hidden + "]]></text></p></document></richdata>";
  TRichData data;
  GetEventHandler()->Clear();
  EXPECT_TRUE(ReadRichXml(atLimit, data));
  EXPECT_EQ(Logged(), std::vector<std::string>{});

  // On the second line, after characters of two and four UTF-8 bytes (one and
  // two UTF-16 units, as the reader counts columns).
  const std::string head = "<richdata>\r\n<document><p><text a='\xc3\xa9\xf0\x9f\x98\x80'";
  const std::string beyond = head + Attributes(RICH_MAX_ATTRIBUTES) + ">a</text></p></document></richdata>";
  // "<document><p><text a='" and the value make 26 units.
  const int column = 26 + static_cast<int>(Attributes(RICH_MAX_ATTRIBUTES - 1).size()) + 1;
  test::AddRichText(data.Document, "old", 0, 0, rsParagraph);
  const TRichData before = data;
  GetEventHandler()->Clear();
  EXPECT_FALSE(ReadRichXml(beyond, data));
  EXPECT_EQ(Logged(),
            std::vector<std::string>{"Rich text could not be read: <text> has more than 256 attributes (line 2, "
                                     "column " +
                                     std::to_string(column) + ")"});
  EXPECT_EQ(GetEventHandler()->GetItem(0)->Level(), 2);
  EXPECT_TRUE(data == before);
}

TEST(RichXml, OlderBinaryStreamIsRefusedWithAWarning) {
  TRichData data;
  test::AddRichText(data.Document, "old", 0, 0, rsParagraph);
  GetEventHandler()->Clear();
  EXPECT_FALSE(ReadRichStreamValue("-8#0x$20;1#0x$20;1#0x$0D;#0x$0A;", data));
  EXPECT_EQ(Logged(), std::vector<std::string>{"Rich text in the original binary stream format cannot be read"});
  EXPECT_EQ(data.Document.Count(), 1);
}

}  // namespace
}  // namespace qx
