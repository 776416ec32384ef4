// Token by token, with line and column, across the places where the
// tokenizer takes runs of characters at once: line breaks of every kind at
// the edges of text, values, comments and CDATA, markup characters inside
// runs, raw content, comment jumps and errors after many lines.
#include <gtest/gtest.h>

#include <string>

#include "foundation/saxparser.h"

namespace qx {
namespace {

// Makes "\r", "\n" and tabs readable, so a kept CR LF can be told from one turned into LF. Paths
// are printed without it, which is why TabInTagName and TagInsideTag expect a raw tab and a raw
// line break after the bracketed text.
std::string Visible(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// One row of the table. The expected text holds a line for each token or error in the order of the
// callbacks, then a closing line without a line break.
struct TokenCase {
  const char* name;
  std::string xml;
  std::string expected;
  // Element whose start tag asks for its content raw; one that asks for a jump.
  std::string accumulateFor = {};
  // Comes after accumulateFor, so a row that wants only a jump passes "" for that field first.
  std::string jumpFor = {};
};

// gtest finds this overload by argument lookup and shows the case name in place of a dump of the
// struct.
void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << c.name;
}

// The tokenizer driven the way the SAX layer drives it, going on after errors.
std::string Tokens(const TokenCase& c) {
  std::string out;
  // A new parser for each call, so no position or flag carries over from one case to the next.
  TEXMLParser tok;
  tok.OnToken = [&](const TEXMLState& s) {
    // Released is the token that just ended and Entered the one that begins: "TAG>TEXT 1:3 [a] .a"
    // says that the tag a ended at column 3. Columns count from 1, and a line break sets the
    // column to 0, so TextEndsWithCr finishes at 3:0. The path is the one after the change, so an
    // end tag has already left its element.
    out += TokenKindName(s.Released) + ">" + TokenKindName(s.Entered) + " " + std::to_string(s.Line) + ":" +
           std::to_string(s.Column) + (s.Accumulated ? " acc" : "") + " [" + Visible(s.Text) + "] " + s.Path + "\n";
    // A start tag passes into text from Tag when it has no attributes and from Attr when it has
    // some, so both must be accepted. The flags have to be set in this callback, before the
    // tokenizer goes on to read the content.
    if (s.Entered == TEXMLToken::Text && (s.Released == TEXMLToken::Tag || s.Released == TEXMLToken::Attr)) {
      // AccumulatedContent gets the inner markup as one text marked "acc", without the line breaks
      // and tab around it. AccumulatedShortContent shows that " x " keeps its blanks, and that the
      // single character "y" comes as ordinary text without the mark.
      if (!c.accumulateFor.empty() && tok.ElementName() == c.accumulateFor) tok.Accumulate = true;
      // Both ends of the jump are the same comment, <!--m-->. In CommentJump the text between them
      // arrives as one piece with its inner CR LF kept, and the line break next to each marker
      // dropped. When text instead of a tag follows the second marker, there is no jump and both
      // markers come out as ordinary comments.
      if (!c.jumpFor.empty() && tok.ElementName() == c.jumpFor) tok.JumpCommentStart = tok.JumpCommentEnd = "m";
    }
  };
  tok.OnError = [&](int code, const TEXMLState& s, bool& go) {
    // An error can come before the token it interrupts and point further on. In
    // ErrorsAfterManyLines the missing blank is reported at 5:9, on the "d", and the value that
    // ended at 5:8 is released after it.
    out += "error " + std::to_string(code) + " " + std::to_string(s.Line) + ":" + std::to_string(s.Column) + " [" +
           Visible(s.Text) + "]\n";
    // Going on lets one case list several errors and the tokens after them; QuestionMarkThenText
    // gets -1007 three times in a row.
    go = true;
  };
  const bool ok = tok.Tokenize(c.xml);
  // The closing word is the result of Tokenize, not a count of errors: cases with errors end in
  // "ok" since the handler let them pass, and so does TextCutShort, whose value is never closed.
  return out + (ok ? "ok" : "stopped") + " " + std::to_string(tok.Line()) + ":" + std::to_string(tok.Column());
}

class TokenRunTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenRunTest, GivesTheTokensWithTheirPositions) {
  // The message after << is evaluated only on a mismatch, and then shows the whole token list.
  EXPECT_EQ(Tokens(GetParam()), GetParam().expected) << Tokens(GetParam());
}

// CR LF, a lone LF and a lone CR each count as one line break. In LineBreaksInText the five breaks
// put "v" at 6:1 and the "<" after it at 6:2. CR LF becomes "\n" in text, attribute values and
// comments, and a lone CR stays as it is; CDATA and raw content keep CR LF. Changing a source text
// shifts the expected positions of all tokens after the change.
const TokenCase kTokenCases[] = {
    {"LineBreaksInText", "<a>x\r\ny\rz\nw\r\r\nv</a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 6:2 [x\\ny\\rz\\nw\\r\\nv] .a\n"
     "TAG>TEXT 6:5 [/a] \n"
     "TEXT>NULL 6:5 [] \n"
     "ok 6:5"},
    {"TextEndsWithCr", "<a>x\r</a>\r\n",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 2:1 [x\\r] .a\n"
     "TAG>TEXT 2:4 [/a] \n"
     "TEXT>NULL 3:0 [\\n] \n"
     "ok 3:0"},
    {"CrBeforeTextStarts", "\r\n<a/>\r",
     "NULL>TEXT 1:1 [\\r] \n"
     "TEXT>TAG 2:1 [\\n] \n"
     "TAG>TEXT 2:4 [a/] \n"
     "TEXT>NULL 3:0 [\\r] \n"
     "ok 3:0"},
    {"TextBeforeTheRoot", "  lead\r\n<a>t</a> tail ",
     "NULL>TEXT 1:3 [l] \n"
     "TEXT>TAG 2:1 [lead\\n] \n"
     "TAG>TEXT 2:3 [a] .a\n"
     "TEXT>TAG 2:5 [t] .a\n"
     "TAG>TEXT 2:8 [/a] \n"
     "TEXT>NULL 2:14 [ tail ] \n"
     "ok 2:14"},
    {"ValueWithLineBreaks", "<a b=\"1\r\n2\r3\" c=\"\">\r\n</a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>ATTR 1:3 [a] .a\n"
     "ATTR>VALUE 1:6 [b] .a\n"
     "VALUE>ATTR 3:2 [1\\n2\\r3] .a\n"
     "ATTR>VALUE 3:6 [c] .a\n"
     "VALUE>ATTR 3:7 [] .a\n"
     "ATTR>TEXT 3:8 [] .a\n"
     "TEXT>TAG 4:1 [\\n] .a\n"
     "TAG>TEXT 4:4 [/a] \n"
     "TEXT>NULL 4:4 [] \n"
     "ok 4:4"},
    {"ValueWithMarkup", "<a b=\"x>y<z/\" c=\"&amp;\"/>",
     "NULL>TAG 1:1 [] \n"
     "TAG>ATTR 1:3 [a] .a\n"
     "ATTR>VALUE 1:6 [b] .a\n"
     "VALUE>ATTR 1:13 [x>y<z/] .a\n"
     "ATTR>VALUE 1:17 [c] .a\n"
     "VALUE>ATTR 1:23 [&amp;] .a\n"
     "ATTR>TEXT 1:25 [/] \n"
     "TEXT>NULL 1:25 [] \n"
     "ok 1:25"},
    {"TabInTagName", "<a\tb=\"1\">t</a\t>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:9 [a\\tb=\"1\"] .a	b=\"1\"\n"
     "TEXT>TAG 1:11 [t] .a	b=\"1\"\n"
     "TAG>TEXT 1:15 [/a\\t] \n"
     "TEXT>NULL 1:15 [] \n"
     "ok 1:15"},
    {"CommentWithMarkup", "<a><!-- x > y -- z\r\n--></a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 1:4 [] .a\n"
     "TAG>COMMENT 1:7 [] .a\n"
     "COMMENT>TEXT 2:3 [ x > y -- z\\n] .a\n"
     "TEXT>TAG 2:4 [] .a\n"
     "TAG>TEXT 2:7 [/a] \n"
     "TEXT>NULL 2:7 [] \n"
     "ok 2:7"},
    {"CommentEndsAtOnce", "<a><!----><!---->x</a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 1:4 [] .a\n"
     "TAG>COMMENT 1:7 [] .a\n"
     "COMMENT>TEXT 1:10 [] .a\n"
     "TEXT>TAG 1:11 [] .a\n"
     "TAG>COMMENT 1:14 [] .a\n"
     "COMMENT>TEXT 1:17 [] .a\n"
     "TEXT>TAG 1:19 [x] .a\n"
     "TAG>TEXT 1:22 [/a] \n"
     "TEXT>NULL 1:22 [] \n"
     "ok 1:22"},
    {"CDataKeepsCrLf", "<a><![CDATA[1\r\n2]>]]x]]></a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 1:4 [] .a\n"
     "TAG>CDATA 1:12 [![CDATA] .a\n"
     "CDATA>TEXT 2:9 [1\\r\\n2]>]]x] .a\n"
     "TEXT>TAG 2:10 [] .a\n"
     "TAG>TEXT 2:13 [/a] \n"
     "TEXT>NULL 2:13 [] \n"
     "ok 2:13"},
    {"ProcessingInstructions", "<?xml version=\"1.0\"?>\r\n<?p a?b?>\r\n<a><?q?></a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>PI 1:2 [] \n"
     "PI>PIDATA 1:6 [xml] \n"
     "PIDATA>TEXT 1:21 [version=\"1.0\"] \n"
     "TEXT>TAG 2:1 [\\n] \n"
     "TAG>PI 2:2 [] \n"
     "PI>PIDATA 2:4 [p] \n"
     "error -1007 2:7 [a?]\n"
     "PIDATA>TEXT 2:9 [a?b] \n"
     "TEXT>TAG 3:1 [\\n] \n"
     "TAG>TEXT 3:3 [a] .a\n"
     "TEXT>TAG 3:4 [] .a\n"
     "TAG>PI 3:5 [] .a\n"
     "PI>PIDATA 3:7 [q] .a\n"
     "PIDATA>TEXT 3:8 [] .a\n"
     "TEXT>TAG 3:9 [] .a\n"
     "TAG>TEXT 3:12 [/a] \n"
     "TEXT>NULL 3:12 [] \n"
     "ok 3:12"},
    {"QuestionMarkThenText", "<?p x?y z?>",
     "NULL>TAG 1:1 [] \n"
     "TAG>PI 1:2 [] \n"
     "PI>PIDATA 1:4 [p] \n"
     "error -1007 1:7 [x?]\n"
     "error -1007 1:8 [x?y]\n"
     "error -1007 1:9 [x?y ]\n"
     "PIDATA>TEXT 1:11 [x?y z] \n"
     "TEXT>NULL 1:11 [] \n"
     "ok 1:11"},
    {"EmptyElements", "<r><a/><b c=\"1\"/><d c=\"1\" /></r>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [r] .r\n"
     "TEXT>TAG 1:4 [] .r\n"
     "TAG>TEXT 1:7 [a/] .r\n"
     "TEXT>TAG 1:8 [] .r\n"
     "TAG>ATTR 1:10 [b] .r.b\n"
     "ATTR>VALUE 1:13 [c] .r.b\n"
     "VALUE>ATTR 1:15 [1] .r.b\n"
     "ATTR>TEXT 1:17 [/] .r\n"
     "TEXT>TAG 1:18 [] .r\n"
     "TAG>ATTR 1:20 [d] .r.d\n"
     "ATTR>VALUE 1:23 [c] .r.d\n"
     "VALUE>ATTR 1:25 [1] .r.d\n"
     "ATTR>TEXT 1:28 [/] .r\n"
     "TEXT>TAG 1:29 [] .r\n"
     "TAG>TEXT 1:32 [/r] \n"
     "TEXT>NULL 1:32 [] \n"
     "ok 1:32"},
    {"ErrorsAfterManyLines", "<a>\r\n\r\n\n\r<b c=\"1\"d=\"2\">\r\n<e f g=\"3\"></b></a>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [a] .a\n"
     "TEXT>TAG 5:1 [\\n\\n\\n\\r] .a\n"
     "TAG>ATTR 5:3 [b] .a.b\n"
     "ATTR>VALUE 5:6 [c] .a.b\n"
     "error -1003 5:9 [1]\n"
     "VALUE>ATTR 5:8 [1] .a.b\n"
     "ATTR>VALUE 5:11 [d] .a.b\n"
     "VALUE>ATTR 5:13 [2] .a.b\n"
     "ATTR>TEXT 5:14 [] .a.b\n"
     "TEXT>TAG 6:1 [\\n] .a.b\n"
     "TAG>ATTR 6:3 [e] .a.b.e\n"
     "error -1001 6:5 [f]\n"
     "error -1000 6:5 [f]\n"
     "ATTR>VALUE 6:8 [g] .a.b.e\n"
     "VALUE>ATTR 6:10 [3] .a.b.e\n"
     "ATTR>TEXT 6:11 [] .a.b.e\n"
     "TEXT>TAG 6:12 [] .a.b.e\n"
     "TAG>TEXT 6:15 [/b] \n"
     "TEXT>TAG 6:16 [] \n"
     "TAG>TEXT 6:19 [/a] \n"
     "TEXT>NULL 6:19 [] \n"
     "ok 6:19"},
    {"TagInsideTag", "<a\r\nb<c>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 2:4 [a\\nb<c] .a\n"
     "b<c\n"
     "TEXT>NULL 2:4 [] .a\n"
     "b<c\n"
     "ok 2:4"},
    {"AccumulatedContent", "<r>\r\n<a>\r\n\t<b x=\"1\">t</b>\r\n</a>\r\n<c/></r>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [r] .r\n"
     "TEXT>TAG 2:1 [\\n] .r\n"
     "TAG>TEXT 2:3 [a] .r.a\n"
     "TEXT>TAG 4:1 acc [<b x=\"1\">t</b>] .r.a\n"
     "TAG>TEXT 4:4 [/a] .r\n"
     "TEXT>TAG 5:1 [\\n] .r\n"
     "TAG>TEXT 5:4 [c/] .r\n"
     "TEXT>TAG 5:5 [] .r\n"
     "TAG>TEXT 5:8 [/r] \n"
     "TEXT>NULL 5:8 [] \n"
     "ok 5:8",
     "a"},
    {"AccumulatedShortContent", "<r><a> x </a><a>y</a></r>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [r] .r\n"
     "TEXT>TAG 1:4 [] .r\n"
     "TAG>TEXT 1:6 [a] .r.a\n"
     "TEXT>TAG 1:10 acc [ x ] .r.a\n"
     "TAG>TEXT 1:13 [/a] .r\n"
     "TEXT>TAG 1:14 [] .r\n"
     "TAG>TEXT 1:16 [a] .r.a\n"
     "TEXT>TAG 1:18 [y] .r.a\n"
     "TAG>TEXT 1:21 [/a] .r\n"
     "TEXT>TAG 1:22 [] .r\n"
     "TAG>TEXT 1:25 [/r] \n"
     "TEXT>NULL 1:25 [] \n"
     "ok 1:25",
     "a"},
    {"CommentJump", "<r><j>\r\n\t<!--m-->\r\n\tline 1\r\n\tline 2 <x>\r\n<!--m-->\r\n<k/></j></r>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [r] .r\n"
     "TEXT>TAG 1:4 [] .r\n"
     "TAG>TEXT 1:6 [j] .r.j\n"
     "TEXT>TAG 6:1 acc [\\tline 1\\r\\n\\tline 2 <x>] .r.j\n"
     "TAG>TEXT 6:4 [k/] .r.j\n"
     "TEXT>TAG 6:5 [] .r.j\n"
     "TAG>TEXT 6:8 [/j] .r\n"
     "TEXT>TAG 6:9 [] .r\n"
     "TAG>TEXT 6:12 [/r] \n"
     "TEXT>NULL 6:12 [] \n"
     "ok 6:12",
     "", "j"},
    {"CommentJumpNotFollowedByTag", "<r><j> <!--m--> raw <!--m--> text</j></r>",
     "NULL>TAG 1:1 [] \n"
     "TAG>TEXT 1:3 [r] .r\n"
     "TEXT>TAG 1:4 [] .r\n"
     "TAG>TEXT 1:6 [j] .r.j\n"
     "TEXT>TAG 1:8 [ ] .r.j\n"
     "TAG>COMMENT 1:11 [] .r.j\n"
     "COMMENT>TEXT 1:15 [m] .r.j\n"
     "TEXT>TAG 1:21 [ raw ] .r.j\n"
     "TAG>COMMENT 1:24 [] .r.j\n"
     "COMMENT>TEXT 1:28 [m] .r.j\n"
     "TEXT>TAG 1:34 [ text] .r.j\n"
     "TAG>TEXT 1:37 [/j] .r\n"
     "TEXT>TAG 1:38 [] .r\n"
     "TAG>TEXT 1:41 [/r] \n"
     "TEXT>NULL 1:41 [] \n"
     "ok 1:41",
     "", "j"},
    {"TextCutShort", "<a b=\"open",
     "NULL>TAG 1:1 [] \n"
     "TAG>ATTR 1:3 [a] .a\n"
     "ATTR>VALUE 1:6 [b] .a\n"
     "VALUE>NULL 1:10 [open] .a\n"
     "ok 1:10"},
};

// The case name becomes the end of the test name, so gtest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TokenRunTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx
