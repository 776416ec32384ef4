#include "foundation/saxparser.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx {
namespace {

// Records every event of a parse as one line each.
struct Transcript {
  std::vector<std::string> lines;
  std::vector<ESAXError> errors;
  // Elements that ask for their content raw, or for a comment jump.
  std::string accumulateFor;
  std::string jumpFor, jumpMark;

  void attach(TECustomSAXParser& p) {
    p.OnStartDocument = [this] { lines.push_back("startdoc"); };
    p.OnEndDocument = [this] { lines.push_back("enddoc"); };
    p.OnStartElement = [this, &p](std::string_view name, TESAXAttributes& a, bool& acc, std::string& js, std::string&) {
      std::string line = "start " + std::string(name) + " @" + p.State().Path;
      for (int i = 0; i < a.Count(); ++i) line += " " + a.GetName(i) + "=[" + a.GetValue(i) + "]";
      lines.push_back(line);
      acc = name == accumulateFor;
      if (name == jumpFor) js = jumpMark;
    };
    p.OnEndElement = [this](std::string_view name, bool acc) {
      lines.push_back("end " + std::string(name) + (acc ? " acc" : ""));
    };
    p.OnCharacters = [this](std::string_view text, bool acc) {
      lines.push_back("chars [" + std::string(text) + "]" + (acc ? " acc" : ""));
    };
    p.OnProcessingInstruction = [this](const std::string& t, const std::string& d) {
      lines.push_back("pi " + t + " [" + d + "]");
    };
    p.OnComment = [this](const std::string& text) { lines.push_back("comment [" + text + "]"); };
    p.OnStartCData = [this] { lines.push_back("cdata{"); };
    p.OnEndCData = [this] { lines.push_back("}cdata"); };
    p.OnError = [this](const ESAXError& e) { errors.push_back(e); };
  }

  std::string text() const {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
};

struct EventCase {
  const char* name;
  std::string xml;
  std::string expected;
  std::string accumulateFor = {};
};

void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

class SAXEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(SAXEvents, Transcript) {
  const EventCase& c = GetParam();
  TECustomSAXParser p;
  Transcript t;
  t.accumulateFor = c.accumulateFor;
  t.attach(p);
  EXPECT_TRUE(p.Parse(c.xml));
  EXPECT_TRUE(t.errors.empty()) << (t.errors.empty() ? "" : t.errors[0].Message());
  EXPECT_EQ(t.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SAXEvents,
    ::testing::Values(
        EventCase{"EmptyText", "", ""},
        EventCase{"DeclarationIsNoInstruction", "<?xml version=\"1.0\"?><?qxf version=\"1.3\"?><a/>",
                  "startdoc\npi qxf [version=\"1.3\"]\nstart a @.a\nend a\nenddoc\n"},
        EventCase{"AttributesDecodedAndControlCharsBlank", "<r a=\"x &amp; &lt;y&gt;\" b=\"1\r\n2\tz\">t</r>",
                  "startdoc\nstart r @.r a=[x & <y>] b=[1 2 z]\nchars [t]\nend r\nenddoc\n"},
        EventCase{"EmptyElements", "<r><e x=\"1\"/><f/></r>",
                  "startdoc\nstart r @.r\nstart e @.r.e x=[1]\nend e\nstart f @.r.f\nend f\nend r\nenddoc\n"},
        EventCase{"EntityCutsCharacters", "<r>word &amp; word</r>",
                  "startdoc\nstart r @.r\nchars [word ]\nchars [&]\nchars [ word]\nend r\nenddoc\n"},
        EventCase{"CharactersCutAfterLineBreaksAndCrLfFolded", "<r>one\r\ntwo\nthree</r>",
                  "startdoc\nstart r @.r\nchars [one\n]\nchars [two\n]\nchars [three]\nend r\nenddoc\n"},
        EventCase{"CDataKeepsCrLf", "<r><![CDATA[a<b\r\nc]]></r>",
                  "startdoc\nstart r @.r\ncdata{\nchars [a<b\r\n]\nchars [c]\n}cdata\nend r\nenddoc\n"},
        EventCase{"CommentsAndTextOutsideRoot", "lead<r><!-- note --></r>tail",
                  "startdoc\nstart r @.r\ncomment [ note ]\nend r\nenddoc\n"},
        EventCase{"TabJoinsTagName", "<r\ta=\"1\"></r\ta=\"1\">",
                  "startdoc\nstart r\ta=\"1\" @.r\ta=\"1\"\nend r\ta=\"1\"\nenddoc\n"},
        EventCase{"AccumulateTakesRawContent", "<r><code> <x a=\"1\"/> </code></r>",
                  "startdoc\nstart r @.r\nstart code @.r.code\nchars [<x a=\"1\"/>] acc\nend code\nend r\nenddoc\n",
                  "code"},
        EventCase{"AccumulateOfShortContent", "<r><code>x</code><code> x</code></r>",
                  "startdoc\nstart r @.r\nstart code @.r.code\nchars [x]\nend code\nstart code @.r.code\nchars [ x] "
                  "acc\nend code\nend r\nenddoc\n",
                  "code"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(SAXParser, CommentJumpTakesTextBetweenMarkers) {
  struct Case {
    std::string xml, start, end, expected;
  };
  const Case cases[] = {
      // Without an end mark the start mark also ends the text.
      {"<r><s><!--B-->x<a/><!--B--><y/></s></r>", "B", "",
       "startdoc\nstart s\nchars [x<a/>] acc\nstart y\nend y\nend s\nend r\nenddoc\n"},
      // Leading tabs and blanks and one CR LF are skipped, trailing white space is cut.
      {"<r><s>\r\n  <!--B-->  \r\n\t<a>&amp;</a>\r\n<!--E-->\r\n</s><t/></r>", "B", "E",
       "startdoc\nstart s\nchars [\t<a>&amp;</a>] acc\nend s\nstart t\nend t\nend r\nenddoc\n"},
      // No end comment: nothing is taken and the content is parsed.
      {"<r><s><!--B--><a/></s></r>", "B", "E",
       "startdoc\nstart s\ncomment [B]\nstart a\nend a\nend s\nend r\nenddoc\n"},
      // Something other than a tag after the end comment: nothing is taken.
      {"<r><s><!--B-->x<!--E-->y</s></r>", "B", "E",
       "startdoc\nstart s\ncomment [B]\nchars [x]\ncomment [E]\nchars [y]\nend s\nend r\nenddoc\n"},
  };
  for (const Case& c : cases) {
    TECustomSAXParser p;
    Transcript t;
    t.attach(p);
    p.OnStartElement = [&](std::string_view name, TESAXAttributes&, bool&, std::string& js, std::string& je) {
      if (name == "r") return;
      t.lines.push_back("start " + std::string(name));
      if (name == "s") {
        js = c.start;
        je = c.end;
      }
    };
    EXPECT_TRUE(p.Parse(c.xml));
    EXPECT_EQ(t.text(), c.expected) << c.xml;
  }
}

// Once a search for the end of raw content has found none, the tokenizer asks
// an index of the rest of the text: the answers stay those of the search.
TEST(SAXParser, RawContentAfterASearchThatFoundNoEnd) {
  struct Case {
    std::string xml, expected;
  };
  const Case cases[] = {
      // b never ends; c and d end, and a second b is read as markup.
      {"<r><b><c> 1 </c><b><d> 2 </d><c>3</c>",
       "startdoc\nstart b\nstart c\nchars [ 1 ] acc\nend c\nstart b\nstart d\nchars [ 2 ] acc\nend d\nstart c\n"
       "chars [3]\nend c\nenddoc\n"},
      // s1's end marker is nowhere; s2's first one is followed by text, its second by a tag.
      {"<r><s1><!--B-->x</s1><s2><!--B-->a<!--E2-->w</s2><s2><!--B-->b<!--E2--></s2><s1><!--B-->y</s1></r>",
       "startdoc\nstart s1\ncomment [B]\nchars [x]\nend s1\nstart s2\ncomment [B]\nchars [a]\ncomment [E2]\n"
       "chars [w]\nend s2\nstart s2\nchars [b] acc\nend s2\nstart s1\ncomment [B]\nchars [y]\nend s1\nend r\n"
       "enddoc\n"},
  };
  for (const Case& c : cases) {
    TECustomSAXParser p;
    Transcript t;
    t.attach(p);
    p.OnStartElement = [&](std::string_view name, TESAXAttributes&, bool& acc, std::string& js, std::string& je) {
      if (name == "r") return;
      t.lines.push_back("start " + std::string(name));
      acc = name == "b" || name == "c" || name == "d";
      if (name == "s1" || name == "s2") {
        js = "B";
        je = name == "s1" ? "E1" : "E2";
      }
    };
    EXPECT_TRUE(p.Parse(c.xml));
    EXPECT_EQ(t.text(), c.expected) << c.xml;
  }
}

struct ErrorCase {
  const char* name;
  std::string xml;
  int code;
  int line;
  int column;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class SAXErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SAXErrors, NumberPositionAndMessage) {
  const ErrorCase& c = GetParam();
  TECustomSAXParser p;
  Transcript t;
  t.attach(p);
  EXPECT_FALSE(p.Parse(c.xml));
  ASSERT_EQ(t.errors.size(), 1u);
  EXPECT_EQ(t.errors[0].ErrorCode, c.code);
  EXPECT_EQ(t.errors[0].Line, c.line);
  EXPECT_EQ(t.errors[0].Column, c.column);
  EXPECT_EQ(t.errors[0].Message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SAXErrors,
    ::testing::Values(
        ErrorCase{"NameWithoutValue", "<r>\r\n<a b c=\"1\"/></r>", -1001, 2, 5,
                  "A value for the attribute \"b\" was expected."},
        ErrorCase{"NameWithoutValueAtClose", "<r b>", -1001, 1, 5, "A value for the attribute \"b\" was expected."},
        ErrorCase{"MissingBlankAfterValue", "<r a=\"1\"b=\"2\"/>", -1003, 1, 9, "Required white space was missing."},
        ErrorCase{"EndTagOfOuterElement", "<r>\n<a>\n</r>", -1006, 3, 4,
                  "End tag \"/r\" does not match the start tag \"a\"."},
        ErrorCase{"TagInsideTag", "<r a=\"1\" <b>", -1002, 1, 10, "A new tag started when cursor is inside a tag."},
        ErrorCase{"EndsInsideTag", "<r><a", -1004, 1, 5,
                  "Unrecognized token sequence. Released token: \"TAG\", entered token: \"NULL\"."},
        ErrorCase{"QuestionMarkInsideInstruction", "<?pi a?b?><r/>", -1007, 1, 8,
                  "Tag close expected after \"a?\". Released token: \"PIDATA\", entered token: \"TEXT\"."},
        ErrorCase{"LoneLineFeedsCountLines", "<r>\n\n\n<a b></a></r>", -1001, 4, 5,
                  "A value for the attribute \"b\" was expected."},
        ErrorCase{"LoneCarriageReturnsCountLines", "<r>\r\r<a b></a></r>", -1001, 3, 5,
                  "A value for the attribute \"b\" was expected."},
        // An error found on a line break is on the line the break ends.
        ErrorCase{"OpenDeclarationBeforeCrLf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?\r\n<r/>", -1007, 1, 38,
                  "Tag close expected after \"version=\"1.0\" encoding=\"UTF-8\"?\". Released token: \"PIDATA\", "
                  "entered token: \"TEXT\"."},
        ErrorCase{"OpenDeclarationBeforeLf", "<?xml version=\"1.0\"?\n<r/>", -1007, 1, 21,
                  "Tag close expected after \"version=\"1.0\"?\". Released token: \"PIDATA\", entered token: "
                  "\"TEXT\"."},
        ErrorCase{"OpenDeclarationBeforeCr", "<?xml version=\"1.0\"?\r<r/>", -1007, 1, 21,
                  "Tag close expected after \"version=\"1.0\"?\". Released token: \"PIDATA\", entered token: "
                  "\"TEXT\"."},
        ErrorCase{"OpenInstructionOnTheSecondLine", "<r/>\r\n<?pi a?\r\n", -1007, 2, 8,
                  "Tag close expected after \"a?\". Released token: \"PIDATA\", entered token: \"TEXT\"."},
        ErrorCase{"ErrorAfterCrLfIsOnTheNextLine", "<r>\r\n<a b></a></r>", -1001, 2, 5,
                  "A value for the attribute \"b\" was expected."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(SAXParser, FirstErrorEndsTheParse) {
  TECustomSAXParser p;
  Transcript t;
  t.attach(p);
  EXPECT_FALSE(p.Parse("<r><a></b><c/></r>"));
  EXPECT_EQ(t.errors.size(), 1u);
  EXPECT_EQ(t.text(), "startdoc\nstart r @.r\nstart a @.r.a\n");
}

TEST(SAXParser, ErrorHandlerMayRaise) {
  TECustomSAXParser p;
  p.OnError = [](const ESAXError& e) { throw e; };
  EXPECT_THROW(p.Parse("<r a=\"1\"b=\"2\"/>"), ESAXError);
  // Without a handler the error is dropped; the answer still says it failed.
  TECustomSAXParser quiet;
  EXPECT_FALSE(quiet.Parse("<r></x>"));
}

TEST(SAXParser, AttributeLookupIgnoresCase) {
  TESAXAttributes a;
  a.AddName("Name");
  a.AddValue("first");
  a.AddName("name");
  a.AddValue("second");
  a.AddName("Größe");
  a.AddValue("3");
  EXPECT_EQ(a.GetValueByName("NAME"), "first");
  EXPECT_EQ(a.GetValueByName("GRÖSSE"), "");
  EXPECT_EQ(a.GetValueByName("GRÖßE"), "3");
  EXPECT_EQ(a.GetValueByName("none"), "");
}

// The attribute lists keep their strings from tag to tag: each start tag
// still gives only its own attributes, however many the tag before had.
TEST(SAXParser, EachStartTagGivesOnlyItsOwnAttributes) {
  TECustomSAXParser p;
  Transcript t;
  t.attach(p);
  EXPECT_TRUE(
      p.Parse("<r a=\"1\" b=\"a value too long to be kept in place\" c=\"3\"><s d=\"4\"/><u/>"
              "<v e=\"&lt;5&#9;\"></v><w f=\"\"/></r>"));
  EXPECT_EQ(t.text(),
            "startdoc\n"
            "start r @.r a=[1] b=[a value too long to be kept in place] c=[3]\n"
            "start s @.r.s d=[4]\nend s\n"
            "start u @.r.u\nend u\n"
            "start v @.r.v e=[<5&#9;]\nend v\n"
            "start w @.r.w f=[]\nend w\n"
            "end r\nenddoc\n");
}

TEST(SAXParser, AttributeIndexOutsideTheListRaises) {
  TESAXAttributes a;
  a.AddName("x");
  a.AddValue("1");
  a.Clear();
  a.AddName("y");
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.GetName(0), "y");
  EXPECT_THROW((void)a.GetName(1), std::out_of_range);
  EXPECT_THROW((void)a.GetName(-1), std::out_of_range);
  // The name is there, its value not yet.
  EXPECT_THROW((void)a.GetValue(0), std::out_of_range);
  EXPECT_EQ(a.GetValueByName("y"), "");
  EXPECT_EQ(a.GetValueByName("x"), "");
}

// While a start tag is handled the current element is still the parent;
// at an end tag it is the element that ends.
TEST(SAXParser, CurrentElementNameWhileTagsAreHandled) {
  TECustomSAXParser p;
  std::string log;
  p.OnStartElement = [&](std::string_view n, TESAXAttributes&, bool&, std::string&, std::string&) {
    log += "start " + std::string(n) + " in [" + p.ElementName() + "]\n";
  };
  p.OnEndElement = [&](std::string_view n, bool) {
    log += "end " + std::string(n) + " at [" + p.ElementName() + "]\n";
  };
  EXPECT_TRUE(p.Parse("<r><a><b/></a>\r\n</r> tail "));
  EXPECT_EQ(log, "start r in []\nstart a in [r]\nstart b in [b]\nend b at [b]\nend a at [a]\nend r at [r]\n");
  // Afterwards the state is the last token's.
  EXPECT_EQ(p.State().Text, " tail ");
  EXPECT_EQ(p.State().Path, "");
  EXPECT_EQ(p.State().Line, 2);
  EXPECT_EQ(p.State().Column, 10);
  EXPECT_EQ(p.ElementName(), "");
}

// The names the handlers receive are views; asking for the state, the current
// element or the path first leaves them whole, also for empty elements, with
// and without attributes, and for names too long to be kept inside a string.
TEST(SAXParser, ElementNamesHoldWhileTheHandlerAsksForTheState) {
  TECustomSAXParser p;
  std::string log;
  const auto asked = [&p] { return p.State().Path + "|" + p.ElementName() + "|" + p.State().Text; };
  p.OnStartElement = [&](std::string_view n, TESAXAttributes&, bool&, std::string&, std::string&) {
    const std::string before = asked();
    log += "start " + std::string(n) + " " + before + "\n";
  };
  p.OnEndElement = [&](std::string_view n, bool) {
    const std::string before = asked();
    log += "end " + std::string(n) + " " + before + "\n";
  };
  const std::string longName(40, 'n');
  EXPECT_TRUE(p.Parse("<r><" + longName + " x=\"1\"/><e/><" + longName + ">t</" + longName + "></r>"));
  const std::string l = longName;
  EXPECT_EQ(log,
            "start r .r||r\n"
            "start " +
                l + " .r." + l + "|" + l +
                "|/\n"
                "end " +
                l + " .r|" + l +
                "|/\n"
                "start e .r.e|e|e/\n"
                "end e .r|e|e/\n"
                "start " +
                l + " .r." + l + "|r|" + l +
                "\n"
                "end " +
                l + " .r|" + l + "|/" + l +
                "\n"
                "end r |r|/r\n");
}

// A dot in an element name reads as a step of the path, as it always has:
// the end tag of such an element does not match.
TEST(SAXParser, DottedElementNameEndsAtItsLastPart) {
  TECustomSAXParser p;
  std::string log;
  p.OnStartElement = [&](std::string_view n, TESAXAttributes&, bool&, std::string&, std::string&) {
    log += "start " + std::string(n) + " @" + p.State().Path + "\n";
  };
  p.OnEndElement = [&](std::string_view n, bool) { log += "end " + std::string(n) + " @" + p.State().Path + "\n"; };
  std::vector<ESAXError> errors;
  p.OnError = [&](const ESAXError& e) { errors.push_back(e); };
  EXPECT_FALSE(p.Parse("<r><a.b x=\"1\"><c/></a.b></r>"));
  EXPECT_EQ(log, "start r @.r\nstart b @.r.a.b\nstart c @.r.a.b.c\nend c @.r.a.b\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ErrorCode, SAX_ERR_END_TAG);
  EXPECT_EQ(errors[0].Message(), "End tag \"/a.b\" does not match the start tag \"b\".");
  EXPECT_EQ(errors[0].Column, 24);
  EXPECT_EQ(p.State().Path, ".r.a");
  EXPECT_EQ(p.ElementName(), "a");
}

// After an error from the tokenizer the state stays the error's, whatever
// the tokenizer does before it stops.
TEST(SAXParser, StateAfterATokenizerErrorIsTheErrors) {
  TECustomSAXParser p;
  std::vector<ESAXError> errors;
  p.OnError = [&](const ESAXError& e) { errors.push_back(e); };
  EXPECT_FALSE(p.Parse("<r>\r\n<a b></a></r>"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ErrorCode, SAX_ERR_VALUE_EXPECTED);
  EXPECT_EQ(p.State().Text, "b");
  EXPECT_EQ(p.State().Path, ".r.a.b");
  EXPECT_EQ(p.State().Line, 2);
  EXPECT_EQ(p.State().Column, 5);
  EXPECT_EQ(p.State().Released, TEXMLToken::Attr);
  EXPECT_EQ(p.State().Entered, TEXMLToken::Text);
}

// Ampersands that no semicolon follows stay as written, and the text is still
// cut after its line break.
TEST(SAXParser, AmpersandsWithoutSemicolonStayAsWritten) {
  const std::string amps(100000, '&');
  TECustomSAXParser p;
  std::vector<std::string> pieces;
  p.OnCharacters = [&](std::string_view text, bool) { pieces.emplace_back(text); };
  EXPECT_TRUE(p.Parse("<a>&lt;" + amps + "\ny&amp</a>"));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], "<");
  EXPECT_EQ(pieces[1], amps + "\n");
  EXPECT_EQ(pieces[2], "y&amp");
}

// The studio's own files as committed (the library folder and the sample
// project) read whole: no error, every element ended.
TEST(SAXParser, ShippedFilesReadWhole) {
  int files = 0;
  for (const char* folder : {"/library", "/samples"}) {
    QDirIterator it(QString(QX_SOURCE_ROOT) + folder, {"*.qx??", "*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      const QByteArray bytes = f.readAll();
      TECustomSAXParser p;
      int starts = 0, ends = 0;
      std::string error;
      p.OnStartElement = [&](std::string_view, TESAXAttributes&, bool&, std::string&, std::string&) { ++starts; };
      p.OnEndElement = [&](std::string_view, bool) { ++ends; };
      p.OnError = [&](const ESAXError& e) { error = e.Message(); };
      EXPECT_TRUE(p.Parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
          << path.toStdString() << ": " << error;
      EXPECT_GT(starts, 0) << path.toStdString();
      EXPECT_EQ(starts, ends) << path.toStdString();
      ++files;
    }
  }
  EXPECT_GE(files, 10);
}

// The position, kinds, text and path a handler sees in State() are those of
// the token being handled, exactly as the tokenizer alone reports them: for
// the studio's own files as committed, and for a page written the way the
// studio writes it (tabs, CR LF, attributes, entities), with lone line ends,
// comments and empty elements mixed in.
TEST(SAXParser, HandlersSeeTheTokenizersStates) {
  std::vector<std::pair<std::string, std::string>> docs;
  docs.emplace_back("page",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<page basedon=\"!parent\" locked=\"false\">\r\n"
                    "\t<title>Page &amp; more</title>\r\n\t<elements>\r\n\t\t<text name=\"Intro\" id=\"10\">\r\n"
                    "\t\t\t<rect>\r\n\t\t\t\t<left>20</left>\r\n\t\t\t\t<top>40</top>\r\n\t\t\t</rect>\r\n"
                    "\t\t\t<value>Hats\r\nand socks\nfor &lt;all&gt;</value>\r\n\t\t\t<!-- note -->\r\n"
                    "\t\t\t<img src=\"a.png\"/>\r\n\t\t\t<br/>\n\t\t\t<e  a=\"1\"  b=\"2\" ></e>\r\r\n"
                    "\t\t</text>\r\n\t</elements>\r\n</page>\r\n");
  for (const char* folder : {"/library", "/samples"}) {
    QDirIterator it(QString(QX_SOURCE_ROOT) + folder, {"*.qx??", "*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      docs.emplace_back(f.fileName().toStdString(), f.readAll().toStdString());
    }
  }
  for (const auto& [name, text] : docs) {
    std::vector<TEXMLState> tokens;
    TEXMLParser tokenizer;
    tokenizer.OnToken = [&](const TEXMLState& st) { tokens.push_back(st); };
    ASSERT_TRUE(tokenizer.Tokenize(text)) << name;

    TECustomSAXParser p;
    size_t next = 0;  // the tokens are met in order
    int events = 0;
    // An empty element's start is reported with its own name on the path.
    auto check = [&](const std::string& event, const std::string& ownName = {}) {
      const TEXMLState& s = p.State();
      ++events;
      for (; next < tokens.size(); ++next) {
        const TEXMLState& t = tokens[next];
        if (t.Line == s.Line && t.Column == s.Column && t.Released == s.Released && t.Entered == s.Entered &&
            t.Accumulated == s.Accumulated && t.Text == s.Text &&
            (t.Path == s.Path || (!ownName.empty() && t.Path + "." + ownName == s.Path)))
          return;
      }
      ADD_FAILURE() << name << ": " << event << " at " << s.Line << ":" << s.Column << " text [" << s.Text << "] path ["
                    << s.Path << "] matches no token";
      next = 0;
    };
    p.OnStartElement = [&](std::string_view n, TESAXAttributes&, bool&, std::string&, std::string&) {
      check("start " + std::string(n), std::string(n));
    };
    p.OnEndElement = [&](std::string_view n, bool) { check("end " + std::string(n)); };
    p.OnCharacters = [&](std::string_view t, bool) { check("chars [" + std::string(t) + "]"); };
    p.OnComment = [&](const std::string& t) { check("comment [" + t + "]"); };
    p.OnProcessingInstruction = [&](const std::string& t, const std::string&) { check("pi " + t); };
    EXPECT_TRUE(p.Parse(text)) << name;
    EXPECT_GT(events, 0) << name;
  }
}

// A tag's text is kept as a view of the document while it is handled; when a
// handler raises, the state it leaves still holds that text after the
// document itself is gone.
TEST(SAXParser, StateOutlivesTheTextWhenAHandlerRaises) {
  TECustomSAXParser p;
  p.OnStartElement = [](std::string_view n, TESAXAttributes&, bool&, std::string&, std::string&) {
    if (n == "stop") throw std::runtime_error("stop");
  };
  {
    const std::string text = "<r a=\"1\">\r\n\t<stop>x</stop></r>";
    EXPECT_THROW(p.Parse(text), std::runtime_error);
  }
  EXPECT_EQ(p.State().Text, "stop");
  EXPECT_EQ(p.State().Path, ".r.stop");
  EXPECT_EQ(p.State().Line, 2);
  EXPECT_EQ(p.State().Column, 7);
  EXPECT_EQ(p.ElementName(), "r");

  // At an end tag the element's name is read from the tag itself; it too
  // holds once the text is gone.
  TECustomSAXParser q;
  q.OnEndElement = [](std::string_view n, bool) {
    if (n == "stop") throw std::runtime_error("stop");
  };
  {
    std::string text = "<r>\r\n\t<stop>x</stop></r>";
    EXPECT_THROW(q.Parse(text), std::runtime_error);
    text.assign(text.size(), '#');
  }
  EXPECT_EQ(q.ElementName(), "stop");
  EXPECT_EQ(q.State().Path, ".r");
}

TEST(SAXParser, KindNamesAndMessages) {
  EXPECT_EQ(TokenKindName(0), "TAG");
  EXPECT_EQ(TokenKindName(TEXMLToken::PIData), "PIDATA");
  EXPECT_EQ(TokenKindName(8), "NULL");
  EXPECT_EQ(TokenKindName(9), "");
  EXPECT_EQ(SAXErrorMessage(-1005), "File not found.");
  EXPECT_EQ(SAXErrorMessage(-1000), "Entered token is same with released token.");
  EXPECT_EQ(SAXErrorMessage(7), "Unknown error.");
}

TEST(XMLTokenizer, TokensCarryKindsAndPath) {
  TEXMLParser tok;
  std::vector<std::string> seen;
  tok.OnToken = [&](const TEXMLState& s) {
    seen.push_back(TokenKindName(s.Released) + ">" + TokenKindName(s.Entered) + " [" + s.Text + "] " + s.Path);
  };
  EXPECT_TRUE(tok.Tokenize("<a x=\"1\"><b/></a>"));
  const std::vector<std::string> expected = {
      "NULL>TAG [] ",   "TAG>ATTR [a] .a",  "ATTR>VALUE [x] .a", "VALUE>ATTR [1] .a", "ATTR>TEXT [] .a",
      "TEXT>TAG [] .a", "TAG>TEXT [b/] .a", "TEXT>TAG [] .a",    "TAG>TEXT [/a] ",    "TEXT>NULL [] "};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(tok.LastText(), "");
  EXPECT_EQ(tok.PreviousKind(), TEXMLToken::Null);
}

// n elements nested in one another, each written as open + "<a" + attrs + ">".
std::string Nested(int n, const std::string& attrs = {}) {
  std::string xml;
  xml.reserve(static_cast<size_t>(n) * (9 + attrs.size()));
  for (int i = 0; i < n; ++i) xml += "<a" + attrs + ">";
  for (int i = 0; i < n; ++i) xml += "</a>";
  return xml;
}

struct DepthCase {
  const char* name;
  int depth;
  std::string attrs;
  bool ok;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.name;
}

class SAXDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(SAXDepth, LimitEndsTheTextAtTheTag) {
  const DepthCase& c = GetParam();
  TECustomSAXParser p;
  int starts = 0;
  std::vector<ESAXError> errors;
  p.OnStartElement = [&](std::string_view, TESAXAttributes&, bool&, std::string&, std::string&) { ++starts; };
  p.OnError = [&](const ESAXError& e) { errors.push_back(e); };
  EXPECT_EQ(p.Parse(Nested(c.depth, c.attrs)), c.ok);
  if (c.ok) {
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(starts, c.depth);
    return;
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ErrorCode, SAX_ERR_TOO_DEEP);
  EXPECT_EQ(errors[0].Message(), "Elements are nested deeper than 2048 levels.");
  EXPECT_EQ(errors[0].Line, 1);
  // At the blank or ">" that ends the name of the first element too many.
  const int tag = 3 + static_cast<int>(c.attrs.size());
  EXPECT_EQ(errors[0].Column, SAX_MAX_DEPTH * tag + 3);
  EXPECT_EQ(starts, SAX_MAX_DEPTH);
}

INSTANTIATE_TEST_SUITE_P(Cases, SAXDepth,
                         ::testing::Values(DepthCase{"AtTheLimit", SAX_MAX_DEPTH, "", true},
                                           DepthCase{"AtTheLimitWithAttributes", SAX_MAX_DEPTH, " x=\"1\"", true},
                                           DepthCase{"OneBeyond", SAX_MAX_DEPTH + 1, "", false},
                                           DepthCase{"OneBeyondWithAttributes", SAX_MAX_DEPTH + 1, " x=\"1\"", false},
                                           DepthCase{"HundredThousand", 100000, "", false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(XMLTokenizer, DepthErrorEndsTheTextEvenWhenTheHandlerGoesOn) {
  TEXMLParser tok;
  std::vector<int> codes;
  tok.OnError = [&](int code, const TEXMLState&, bool& cont) {
    codes.push_back(code);
    cont = true;
  };
  EXPECT_FALSE(tok.Tokenize(Nested(SAX_MAX_DEPTH + 10)));
  EXPECT_EQ(codes, std::vector<int>{SAX_ERR_TOO_DEEP});
}

TEST(XMLTokenizer, SiblingsAndEmptyElementsDoNotAddDepth) {
  std::string xml = "<r>";
  for (int i = 0; i < SAX_MAX_DEPTH * 2; ++i) xml += i % 2 ? "<b/>" : "<c x=\"1\"></c>";
  xml += "</r>";
  TECustomSAXParser p;
  bool failed = false;
  p.OnError = [&](const ESAXError&) { failed = true; };
  EXPECT_TRUE(p.Parse(xml));
  EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace qx
