#include "foundation/unisax.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {
namespace {

std::string U8(std::u16string_view s) {
  return WideToUtf8(s);
}

// Records every event as one line of text.
struct Recorder {
  std::vector<std::string> events;
  void Attach(TAXCustomUniSaxParser& p) {
    p.OnStartDocument = [this](bool&) { events.push_back("start-document"); };
    p.OnEndDocument = [this](bool&) { events.push_back("end-document"); };
    p.OnStartElement = [this](std::u16string_view n, int l, int c, bool&) {
      events.push_back(Format("start %s %d:%d", U8(n), l, c));
    };
    p.OnEndElement = [this](std::u16string_view n, int l, int c, bool&) {
      events.push_back(Format("end %s %d:%d", U8(n), l, c));
    };
    p.OnAttribute = [this](std::u16string_view n, std::u16string_view v, char16_t d, int l, int c, bool&) {
      events.push_back(Format("attr %s=%s%s %d:%d", U8(n), d == u'"' ? "\"" : "'", U8(v), l, c));
    };
    p.OnCharData = [this](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("chars '%s' %d:%d", U8(t), l, c));
    };
    p.OnComment = [this](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("comment '%s' %d:%d", U8(t), l, c));
    };
    p.OnStartCData = [this](std::u16string_view, int l, int c, bool&) {
      events.push_back(Format("cdata-start %d:%d", l, c));
    };
    p.OnEndCData = [this](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("cdata '%s' %d:%d", U8(t), l, c));
    };
    p.OnProcessingInstruction = [this](std::u16string_view t, std::u16string_view d, int l, int c, bool&) {
      events.push_back(Format("pi %s '%s' %d:%d", U8(t), U8(d), l, c));
    };
    p.OnError = [this](int code, int l, int c, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view,
                       std::u16string_view path) {
      events.push_back(Format("error %d %d:%d %s", code, l, c, U8(path)));
    };
    p.OnDTDStart = [this](std::u16string_view n, std::u16string_view pub, std::u16string_view sys, int, int, bool&) {
      events.push_back(Format("dtd-start %s [%s] [%s]", U8(n), U8(pub), U8(sys)));
    };
    p.OnDTDFileStart = [this](std::u16string_view n, std::u16string_view pub, std::u16string_view sys, int, int,
                              bool&) { events.push_back(Format("dtd-file %s [%s] [%s]", U8(n), U8(pub), U8(sys))); };
    p.OnDTDEnd = [this](std::u16string_view n, int, int, bool&) { events.push_back("dtd-end " + U8(n)); };
    p.OnDTDElement = [this](std::u16string_view n, std::u16string_view child, TAXDTDElementContentType t,
                            TAXDTDElementOccurrence o, int l, int c, bool&) {
      events.push_back(Format("dtd-element %s [%s] %d %d %d:%d", U8(n), U8(child), t, o, l, c));
    };
    p.OnDTDAttribute = [this](std::u16string_view e, std::u16string_view n, TAXDTDAttributeType t,
                              TAXDTDAttributeDefault d, std::u16string_view en, std::u16string_view v, char16_t, int,
                              int, bool&) {
      events.push_back(Format("dtd-attr %s %s %d %d [%s] [%s]", U8(e), U8(n), t, d, U8(en), U8(v)));
    };
    p.OnDTDEntity = [this](std::u16string_view n, std::u16string_view v, char16_t, int, int, bool&) {
      events.push_back(Format("dtd-entity %s [%s]", U8(n), U8(v)));
    };
    p.OnDTDComment = [this](std::u16string_view t, int, int, bool&) { events.push_back("dtd-comment " + U8(t)); };
  }
};

TEST(UniSax, EventOrderOfNestedEmptyElement) {
  TAXCustomUniSaxParser p;
  Recorder r;
  r.Attach(p);
  EXPECT_TRUE(p.Parse(u"<a><b/></a>"));
  const std::vector<std::string> expected = {"start-document", "start a 1:1",  "chars '' 1:4", "start b 1:4",
                                             "end b 1:7",      "chars '' 1:8", "end a 1:11",   "end-document"};
  EXPECT_EQ(r.events, expected);
  EXPECT_EQ(p.ErrorCode(), 0);
  EXPECT_EQ(p.RootName(), u"a");
  EXPECT_EQ(p.Depth(), 0);
}

TEST(UniSax, EmptyDocuments) {
  TAXCustomUniSaxParser p;
  Recorder r;
  r.Attach(p);
  EXPECT_FALSE(p.Parse(u""));
  EXPECT_EQ(r.events, std::vector<std::string>({"error -1017 1:0 "}));
  r.events.clear();
  EXPECT_FALSE(p.Parse(u"  \r\n "));
  EXPECT_EQ(r.events, std::vector<std::string>({"start-document", "error -1017 2:1 "}));
  r.events.clear();
  EXPECT_FALSE(p.Parse(u"<!-- only a comment -->"));
  EXPECT_EQ(p.ErrorCode(), -1018);
  EXPECT_EQ(r.events.front(), "start-document");
}

struct ErrorCase {
  const char* text;
  int code;
  unsigned options = 0;
};

class UniSaxErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(UniSaxErrors, ReportTheirCode) {
  const ErrorCase& c = GetParam();
  TAXCustomUniSaxParser p;
  p.ErrorOptions = c.options;
  int reported = 0, count = 0;
  p.OnError = [&](int code, int, int, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view, std::u16string_view) {
    reported = code;
    ++count;
  };
  bool ok = p.Parse(Utf8ToWide(c.text));
  EXPECT_EQ(ok, c.code == 0) << c.text;
  EXPECT_EQ(p.ErrorCode(), c.code) << c.text;
  EXPECT_EQ(reported, c.code) << c.text;
  EXPECT_EQ(count, c.code ? 1 : 0) << c.text;
}

const ErrorCase kErrorCases[] = {
    // attributes
    {"<a x='1' x='2'/>", -1021},
    {"<a ab='1' b='2'/>", 0},
    {"<a x='1'y='2'/>", 0},
    {"<a x=1/>", -1002},
    {"<a x/>", -1002},
    {"<a x y='1'/>", -1002},
    {"<a x>", -1002},
    {"<a ='1'/>", -1020},
    {"<a x='1' ='2'/>", -1020},
    {"<a x!='1'/>", -903},
    {"<a 1x='1'/>", -902},
    {"<a x='1' / >", -1008},
    // names
    {"<1a/>", -901},
    {"<.a/>", -901},
    {"<a#b/>", -900},
    {"<a\u00a7/>", -902},
    {"<a?b/>", -903},
    {"<a/b>", -1008},
    {"< a/>", -1009},
    {"<>", -1010},
    {"</>", -1010},
    {"<caf\u00e9/>", 0},
    // nesting
    {"<a></b>", -1007},
    {"<a><b></a>", -1007},
    {"<a></ a>", -1009},
    {"<a></a x>", -903},
    {"<a></a >", 0},
    {"<a><b>", -1012},
    {"<a/><b/>", -1011},
    {"<a></a><b></b>", -1011},
    {"<a/>x", -1015},
    {"x<a/>", -1015},
    {"<!--c--><a/><!--d-->", 0},
    {"<a/><", -1008},
    {"<a/><?pi x", -1008},
    {"<a", -1018},
    // comments, CDATA, declarations
    {"<a><!-- x -- y --></a>", -1014},
    {"<a><!-- x</a>", -1033},
    {"<a><!-- x --</a>", -1014},
    {"<a><![CDATA[x</a>", -1032},
    {"<a><![CDATA[<x>]]></a>", 0},
    {"<![CDATA[x]]><a/>", -1015},
    {"<a><! x></a>", -1009},
    {"<a><!></a>", -1010},
    {"<a><!FOO x></a>", -1013},
    {"<!DOCTYPE a><!DOCTYPE b><a/>", -1044},
    {"<a><!DOCTYPE a></a>", -1045},
    {"<a/><!DOCTYPE a>", 0},
    // processing instructions and the XML declaration
    {"<? pi?><a/>", -1009},
    {"<?\?><a/>", -1010},
    {"<?pi a?b?><a/>", -1008},
    {"<?pi a? ><a/>", -1009},
    {"<?pi a=\"?\"?><a/>", 0},
    {"<?XML version='1.0'?><a/>", -1025},
    {"<?xml encoding='utf-8' version='1.0'?><a/>", -1036},
    {"<?xml version='1.0' standalone='yes' encoding='utf-8'?><a/>", -1036},
    {"<?xml version='1.0' standalone='yes'?><a/>", 0},
    {"<?xml version='1.0' encoding='utf-8' standalone='no'?><a/>", 0},
    {"<?xml version='1.1'?><a/>", -1031},
    {"<?xml version='1.0' encoding='ebcdic'?><a/>", -1028},
    {"<?xml version='1.0' standalone='maybe'?><a/>", -1035},
    {"<?xml version='1.0' foo='x'?><a/>", -1030},
    {"<?xml version='1.0' version='1.0'?><a/>", -1030},
    {"<?xml version='1.0?><a/>", -1002},
    {"<?xml version?><a/>", -1002},
    {"<?xml?><a/>", -1029},
    {"<?xml version='1.0' encoding='utf-8'?><a><?xml version='1.0' encoding='iso-8859-1'?></a>", 0},
    {"<?xml version='1.0' encoding='utf-16'?><a><?xml version='1.0' encoding='utf-8'?></a>", -1026},
    {"<?xml version='1.0' encoding='utf-8'?><a><?xml version='1.0' encoding='utf-16'?></a>", -1026},
    // references, checked only on request
    {"<a>&nbsp;</a>", 0},
    {"<a>&nbsp;</a>", -1010, sxCheckEscapes},
    {"<a>&#1114112;</a>", -1034, sxCheckEscapes},
    {"<a>&#0;</a>", -1034, sxCheckEscapes},
    {"<a>&#xFFFE;</a>", -1034, sxCheckEscapes},
    {"<a>&#65536;&#x10FFFF;&#9;</a>", 0, sxCheckEscapes},
    {"<a>x & y</a>", -1022, sxCheckEscapes},
    {"<a>x &</a>", -1010, sxCheckEscapes},
    {"<a>&amp&lt;</a>", -1023, sxCheckEscapes},
    {"<a>&#;</a>", -1023, sxCheckEscapes},
    {"<a>&amp; x > y</a>", 0, sxCheckEscapes},
    {"<a x='&lt;&#60;&quot;'/>", 0, sxCheckEscapes},
    {"<a x='a&lt;<'/>", -1024, sxCheckEscapes},
    {"<a x='1<2'/>", -1024, sxCheckEscapes},
    {"<a x='1<2'/>", 0},
    // DTD
    {"<!DOCTYPE a [<!ELEMENT a (b, c | d)>]><a/>", -1509},
    {"<!DOCTYPE a [<!ELEMENT a (#PCDATA | b)*>]><a/>", 0},
    {"<!DOCTYPE a [<!ELEMENT a (b | #PCDATA)>]><a/>", -1010},
    {"<!DOCTYPE a [<!ELEMENT a ()>]><a/>", -1505},
    {"<!DOCTYPE a [<!ELEMENT a (b,)>]><a/>", -1517},
    {"<!DOCTYPE a [<!ELEMENT a (b>]><a/>", -1040},
    {"<!DOCTYPE a [<!ELEMENT a #PCDATA>]><a/>", -1513},
    {"<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT a EMPTY>]><a/>", 0},
    {"<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT a EMPTY>]><a/>", -1518, sxDuplicateDTDElement},
    {"<!DOCTYPE a [<!ENTITY e SYSTEM \"f\">]><a/>", -1514},
    {"<!DOCTYPE a [<!ENTITY e \"a>b\">]><a/>", -1040},
    {"<!DOCTYPE a [<!NOTATION n SYSTEM \"f\">]><a/>", -1512},
    {"<!DOCTYPE a [<a/>]><a/>", -1511},
    {"<!DOCTYPE a [x]><a/>", -1509},
    {"<!DOCTYPE a [<!ELEMENT>]><a/>", -1041},
    {"<!DOCTYPE a [<!ATTLIST a b FOO #IMPLIED>]><a/>", -1515},
    {"<!DOCTYPE a [<!ATTLIST a b CDATA #SOMETIMES>]><a/>", -1516},
    {"<!DOCTYPE a [<!ATTLIST a b CDATA x>]><a/>", -1510},
    {"<!DOCTYPE a [<!-- x ]><a/>", -1033},
    {"<!DOCTYPE a [<!ELEMENT a ANY>", -1040},
    {"<!DOCTYPE a [<!ELEMENT a ANY>] x><a/>", -1040},
    {"<!DOCTYPE a [<!ELEMENT a ANY>] ><a/>", 0},
    {"<!DOCTYPE 1a><a/>", -1500},
    {"<!DOCTYPEa><a/>", -1041},
    {"<!DOCTYPE a LOCAL \"x\"><a/>", -1501},
    {"<!DOCTYPE a PUBLIC x><a/>", -1502},
    {"<!DOCTYPE a PUBLIC \"p\"><a/>", -1503},
    {"<!DOCTYPE a PUBLIC \"p\" 's'><a/>", -1510},
    {"<!DOCTYPE a SYSTEM \"s\" x><a/>", -1504},
    {"<!DOCTYPE a SYSTEM \"s\" PUBLIC \"p\"><a/>", -1502},
    {"<!DOCTYPE a SYSTEM ''><a/>", -1503},
};

INSTANTIATE_TEST_SUITE_P(Table, UniSaxErrors, ::testing::ValuesIn(kErrorCases));

TEST(UniSax, MessagesAndPositions) {
  TAXCustomUniSaxParser p;
  EXPECT_FALSE(p.Parse(u"<a><b>"));
  EXPECT_EQ(p.ErrorMessage(p.ErrorCode()), "Document ended without closing the given tags: a, b.");
  EXPECT_FALSE(p.Parse(u"<?XML version='1.0'?><a/>"));
  EXPECT_EQ(p.ErrorMessage(-1025), "The name 'xml' is reserved and must be lower case.");
  p.ErrorOptions = sxCheckEscapes;
  EXPECT_FALSE(p.Parse(u"<a x='&amp;<'/>"));
  EXPECT_EQ(p.ErrorMessage(-1024), "The character '<' cannot be used in 'attribute value'.");
  EXPECT_EQ(p.ErrorColumn(), 12);
  p.ErrorOptions = sxDuplicateDTDElement;
  EXPECT_FALSE(p.Parse(u"<!DOCTYPE a [<!ELEMENT a ANY>\n<!ELEMENT a EMPTY>]><a/>"));
  EXPECT_EQ(p.ErrorMessage(-1518), "Element 'a' already defined.");
  EXPECT_EQ(p.ErrorLine(), 2);
  EXPECT_FALSE(p.Parse(u"<!DOCTYPE a [<!ELEMENT a (b>]><a/>"));
  EXPECT_EQ(p.ErrorMessage(-1040), "The character ')' was expected.");
  EXPECT_EQ(p.ErrorMessage(-903), "Given character is not a valid for document.");
  EXPECT_EQ(p.ErrorMessage(12345), "Undefined error.");
  EXPECT_EQ(UniSaxErrorMessage(-1012), "Document ended without closing some tags.");
  EXPECT_EQ(UniSaxErrorMessage(-902),
            "Element names can not start with any of '0123456789.:<>[]{}()#$@=*&\\!'^+%~;,|`'\"-' characters \rand "
            "can not contain any of '?<>[]{}()#$@\"=*&/\\!'^+%~;,|`'.");
}

// A text whose first references are sound and a later one is not: the fault
// is the later one's, placed where it stands.
TEST(UniSax, ABadReferenceAfterSoundOnesIsPlacedWhereItStands) {
  struct Case {
    std::u16string text;
    int code, line, column;
  };
  const Case cases[] = {
      {u"<a>\n  &amp; fine &#65;\n  then &bogus; x</a>", -1010, 3, 14},
      {u"<a>&lt; and &amp then</a>", -1022, 1, 21},
      {u"<a>&lt;&gt;&</a>", -1010, 1, 12},
      {u"<a>&quot; &#xD800; </a>", -1034, 1, 18},
  };
  for (const Case& c : cases) {
    TAXCustomUniSaxParser p;
    p.ErrorOptions = sxCheckEscapes;
    EXPECT_FALSE(p.Parse(c.text)) << U8(c.text);
    EXPECT_EQ(p.ErrorCode(), c.code) << U8(c.text);
    EXPECT_EQ(p.ErrorLine(), c.line) << U8(c.text);
    EXPECT_EQ(p.ErrorColumn(), c.column) << U8(c.text);
  }
}

TEST(UniSax, EveryLineEndCountsOnce) {
  for (std::u16string_view nl : {u"\n", u"\r\n", u"\r"}) {
    std::u16string text = u"<a>";
    text += nl;
    text += u"<b>";
    text += nl;
    text += nl;
    text += u"  </a>";
    TAXCustomUniSaxParser p;
    EXPECT_FALSE(p.Parse(text));
    EXPECT_EQ(p.ErrorCode(), -1007);
    EXPECT_EQ(p.ErrorLine(), 4);
    EXPECT_EQ(p.ErrorColumn(), 6);
    p.WrappedInput = true;
    EXPECT_FALSE(p.Parse(text));
    EXPECT_EQ(p.ErrorLine(), 3);
  }
}

TEST(UniSax, EventPositionsAcrossLines) {
  TAXCustomUniSaxParser p;
  Recorder r;
  r.Attach(p);
  EXPECT_TRUE(p.Parse(u"<?xml version=\"1.0\"?>\n<a x=\"1\">\n  <!--c--><![CDATA[d]]>t\n</a>"));
  const std::vector<std::string> expected = {"start-document",    "pi xml 'version=\"1.0\"' 1:1",
                                             "start a 2:1",       "attr x=\"1 2:6",
                                             "chars '\n  ' 2:10", "comment 'c' 3:3",
                                             "chars '' 3:11",     "cdata-start 3:11",
                                             "cdata 'd' 3:23",    "chars 't\n' 3:24",
                                             "end a 4:4",         "end-document"};
  EXPECT_EQ(r.events, expected);
  EXPECT_EQ(p.Version(), u"1.0");
}

// Where each "<" of a text is, counted as an editor counts: CR, LF and CR LF end one line each.
std::vector<std::string> TagPositions(std::u16string_view text) {
  std::vector<std::string> at;
  int line = 1, column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n' && i > 0 && text[i - 1] == u'\r') continue;
    if (c == u'\r' || c == u'\n') {
      ++line;
      column = 0;
      continue;
    }
    ++column;
    if (c == u'<' && i + 1 < text.size() && text[i + 1] != u'/') at.push_back(Format("%d:%d", line, column));
  }
  return at;
}

TEST(UniSax, PositionsAfterLongRunsOfText) {
  // Runs of every length from 0 to 24 units, with line ends, tabs, references and
  // other than ASCII at every place in them.
  for (int k = 0; k <= 24; ++k) {
    const std::u16string x(static_cast<std::size_t>(k), u'x');
    const std::u16string text = u"<r>" + x + u"\r\n" + x + u"&amp;\t\u00e9\u00e9\u00e9" + x + u"\n" + x +
                                u"<b/>" + x + u"\r" + x + u"<c k='v'/></r>";
    TAXCustomUniSaxParser p;
    std::vector<std::string> starts;
    p.OnStartElement = [&](std::u16string_view, int l, int c, bool&) { starts.push_back(Format("%d:%d", l, c)); };
    ASSERT_TRUE(p.Parse(text)) << k;
    EXPECT_EQ(starts, TagPositions(text)) << k;
    // The same text with the escape checks on, and an error after it at its place.
    p.ErrorOptions = sxCheckEscapes;
    std::u16string broken = text;
    broken.replace(broken.size() - 4, 4, u"</q>");
    EXPECT_FALSE(p.Parse(broken));
    EXPECT_EQ(p.ErrorCode(), -1007);
    // On the last line, at the ">" of "</q>" after the run and "<c k='v'/>".
    EXPECT_EQ(Format("%d:%d", p.ErrorLine(), p.ErrorColumn()), Format("4:%d", k + 14)) << k;
  }
}

TEST(UniSax, NamesOfLettersDigitsAndPunctuation) {
  TAXCustomUniSaxParser p;
  Recorder r;
  r.Attach(p);
  EXPECT_TRUE(p.Parse(u"<ns:a-b.c_1 x.y-z_:w9='1' _q = \"2\"><\u00e9t\u00e9 a\u00e9='3'/></ns:a-b.c_1>"));
  const std::vector<std::string> expected = {"start-document",       "start ns:a-b.c_1 1:1",
                                             "attr x.y-z_:w9='1 1:23", "attr _q=\"2 1:32",
                                             "chars '' 1:36",          "start \u00e9t\u00e9 1:36",
                                             "attr a\u00e9='3 1:44",   "end \u00e9t\u00e9 1:48",
                                             "chars '' 1:49",          "end ns:a-b.c_1 1:61",
                                             "end-document"};
  EXPECT_EQ(r.events, expected);
  // A name that stops being plain still gets every check.
  const std::pair<std::u16string_view, int> refused[] = {
      {u"<a$b/>", -903}, {u"<a x$='1'/>", -903}, {u"<1a/>", -901}, {u"<a 1x='1'/>", -902}, {u"<a x='1' x='2'/>", -1021}};
  for (const auto& [text, code] : refused) {
    EXPECT_FALSE(p.Parse(text)) << U8(text);
    EXPECT_EQ(p.ErrorCode(), code) << U8(text);
  }
}

TEST(UniSax, IgnoreWhiteSpacesSkipsLeadingBlanksOfARun) {
  TAXCustomUniSaxParser p;
  p.IgnoreWhiteSpaces = true;
  std::vector<std::u16string> runs;
  p.OnCharData = [&](std::u16string_view t, int, int, bool&) { runs.emplace_back(t); };
  EXPECT_TRUE(p.Parse(u"<a>  x y <b/>\n</a>"));
  EXPECT_EQ(runs, std::vector<std::u16string>({u"x y ", u""}));
}

TEST(UniSax, ReferencesAreReportedRaw) {
  TAXCustomUniSaxParser p;
  std::u16string text, value;
  p.OnCharData = [&](std::u16string_view t, int, int, bool&) { text += t; };
  p.OnAttribute = [&](std::u16string_view, std::u16string_view v, char16_t, int, int, bool&) { value = v; };
  EXPECT_TRUE(p.Parse(u"<a v='&amp;&#65;'>&nbsp;&#65536;</a>"));
  EXPECT_EQ(text, u"&nbsp;&#65536;");
  EXPECT_EQ(value, u"&amp;&#65;");
}

TEST(UniSax, HandlerStopsQuietly) {
  TAXCustomUniSaxParser p;
  int errors = 0, starts = 0;
  p.OnError = [&](int, int, int, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view, std::u16string_view) {
    ++errors;
  };
  p.OnStartElement = [&](std::u16string_view, int, int, bool& go) {
    ++starts;
    go = false;
  };
  EXPECT_FALSE(p.Parse(u"<a><b/></a>"));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(p.ErrorCode(), 0);
  EXPECT_FALSE(p.Parsing());
}

TEST(UniSax, TokenChangesAreReportedAndMayStopTheParse) {
  TAXCustomUniSaxParser p;
  std::vector<std::string> changes;
  int stopAt = -1;  // the change whose handler says no
  p.OnTokenChange = [&](int l, int c, TAXSxTokenKind released, TAXSxTokenKind entered, std::u16string_view value,
                        std::u16string_view, bool& go) {
    changes.push_back(Format("%d>%d '%s' %d:%d", released, entered, U8(value), l, c));
    if (static_cast<int>(changes.size()) == stopAt) go = false;
  };
  Recorder rec;
  rec.Attach(p);
  const std::u16string text = u"<a x='1'>t</a>";
  EXPECT_TRUE(p.Parse(text));
  // released>entered, the text collected, where the new token starts
  EXPECT_EQ(changes, (std::vector<std::string>{"8>0 '' 1:1", "0>1 '' 1:3", "1>2 'x' 1:6", "2>5 '' 1:9", "5>0 '' 1:11",
                                               "0>8 '' 1:14"}));
  EXPECT_EQ(rec.events.size(), 6u);

  // Saying no on entering the attribute value ends the parse there, quietly.
  changes.clear();
  rec.events.clear();
  stopAt = 3;
  EXPECT_FALSE(p.Parse(text));
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(p.ErrorCode(), 0);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"start-document", "start a 1:1"}));
  EXPECT_FALSE(p.Parsing());
}

TEST(UniSax, RaiseErrorsAfterOnError) {
  TAXCustomUniSaxParser p;
  p.RaiseErrors = true;
  bool reported = false;
  p.OnError = [&](int, int, int, TAXSxTokenKind, TAXSxTokenKind, std::u16string_view, std::u16string_view) {
    reported = true;
  };
  try {
    p.Parse(u"<root a=\"1\" a=\"2\"/>");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(reported);
    EXPECT_STREQ(e.what(), "Duplicate attribute. Line 1, Position 15.");
  }
  EXPECT_FALSE(p.Parsing());
  // The parser is usable again at once.
  EXPECT_TRUE(p.Parse(u"<a/>"));
}

TEST(UniSax, ManyAttributesStayDistinct) {
  std::u16string text = u"<a";
  for (int i = 0; i < 40; ++i) text += Utf8ToWide(Format(" n%d='v'", i));
  TAXCustomUniSaxParser p;
  EXPECT_TRUE(p.Parse(text + u"/>"));
  EXPECT_FALSE(p.Parse(text + u" n33='x'/>"));
  EXPECT_EQ(p.ErrorCode(), -1021);
}

TEST(UniSax, DocTypeEvents) {
  TAXCustomUniSaxParser p;
  Recorder r;
  r.Attach(p);
  EXPECT_TRUE(p.Parse(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" \"http://x/a>b.dtd\"><html/>"));
  EXPECT_EQ(r.events[1], "dtd-file html [-//W3C//DTD XHTML 1.0//EN] [http://x/a>b.dtd]");
  EXPECT_EQ(r.events[2], "dtd-end html");
  r.events.clear();
  EXPECT_TRUE(
      p.Parse(u"<!DOCTYPE a SYSTEM 'a.dtd' [\n<!-- c -->\n<!ELEMENT a (b?, (c | d)+)*>\n<!ATTLIST a k (x|y) 'x' "
              u"m CDATA #FIXED \"1\">\n<!ENTITY e 'v'>]><a/>"));
  const std::vector<std::string> expected = {"start-document",
                                             "dtd-start a [] [a.dtd]",
                                             "dtd-comment  c ",
                                             "dtd-element a [b?, (c | d)+] 3 2 3:1",
                                             "dtd-attr a k 2 3 [x|y] [x]",
                                             "dtd-attr a m 1 2 [] [1]",
                                             "dtd-entity e [v]",
                                             "dtd-end a",
                                             "start a 5:18",
                                             "end a 5:21",
                                             "end-document"};
  EXPECT_EQ(r.events, expected);
}

TEST(UniSax, PathInfoSpans) {
  TAXCustomUniSaxParser p;
  std::unique_ptr<TAXPathInfo> tree = p.ParseWithPathInfo(u"<a>\n  <b/>\n  <c>x</c>\n</a>");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Name, u"a");
  ASSERT_EQ(tree->ChildCount(), 2);
  TAXPathInfo* b = tree->Child(0);
  TAXPathInfo* c = tree->Child(1);
  EXPECT_EQ(std::vector<int>({b->StartLine, b->StartColumn, b->EndLine, b->EndColumn}), std::vector<int>({2, 2, 2, 6}));
  EXPECT_EQ(std::vector<int>({c->StartLine, c->StartColumn, c->EndLine, c->EndColumn}),
            std::vector<int>({3, 2, 3, 10}));
  EXPECT_EQ(std::vector<int>({tree->StartLine, tree->StartColumn, tree->EndLine, tree->EndColumn}),
            std::vector<int>({1, 0, 4, 4}));
  EXPECT_TRUE(tree->Closed && b->Closed && c->Closed);
  EXPECT_EQ(tree->FindAt(2, 3), b);
  EXPECT_EQ(tree->FindAt(3, 6), c);
  EXPECT_EQ(tree->FindAt(2, 0), tree.get());
  EXPECT_EQ(tree->FindAt(4, 3), tree.get());
  EXPECT_EQ(tree->FindAt(4, 4), nullptr);
  EXPECT_EQ(tree->FindAt(-1, 0), nullptr);
  EXPECT_EQ(p.PathInfo(), nullptr);

  // An unfinished document still gives the spans read so far.
  tree = p.ParseWithPathInfo(u"<a><b>\n<c/>");
  ASSERT_TRUE(tree);
  EXPECT_EQ(p.ErrorCode(), -1012);
  ASSERT_EQ(tree->ChildCount(), 1);
  EXPECT_FALSE(tree->Child(0)->Closed);
  EXPECT_EQ(tree->Child(0)->ChildCount(), 1);
  EXPECT_EQ(p.ParseWithPathInfo(u"x"), nullptr);
}

struct DecodeCase {
  std::string bytes;
  std::u16string text;
  std::string encoding;
};

TEST(UniSax, DecodingOfBytes) {
  const DecodeCase cases[] = {
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='iso-8859-1'?><a>\xC3\xA9</a>",
       u"<?xml version='1.0' encoding='iso-8859-1'?><a>\u00e9</a>", "utf-8"},
      {"<?xml version='1.0' encoding='windows-1252'?><a>\xE9\x80</a>",
       u"<?xml version='1.0' encoding='windows-1252'?><a>\u00e9\u20ac</a>", "windows-1252"},
      {"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a>\xC1</a>",
       u"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a>\u0430</a>", "koi8-r"},
      {"<a>\xC3\xA9</a>", u"<a>\u00e9</a>", "utf-8"},
      {"<a>\xE9</a>", u"<a>\u00e9</a>", "windows-1252"},
      {"<?xml version='1.0' encoding='utf-8'?><a>\xE9</a>", u"<?xml version='1.0' encoding='utf-8'?><a>\uFFFD</a>",
       "utf-8"},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), u"<a/>", "utf-16le"},
      {std::string("\xFE\xFF\0<\0a\0/\0>", 10), u"<a/>", "utf-16be"},
  };
  for (const DecodeCase& c : cases) {
    std::u16string text;
    TXmlTextEncoding used;
    EXPECT_EQ(DecodeXmlBytes(c.bytes, text, &used), 0) << c.bytes;
    EXPECT_EQ(text, c.text) << c.bytes;
    EXPECT_EQ(used.Name, c.encoding) << c.bytes;
  }
  std::u16string text;
  EXPECT_EQ(DecodeXmlBytes("", text), -1017);
  EXPECT_EQ(DecodeXmlBytes(std::string("\xFF\xFE<\0a", 5), text), -1019);

  TAXCustomUniSaxParser p;
  std::u16string chars;
  p.OnCharData = [&](std::u16string_view t, int, int, bool&) { chars = t; };
  std::istringstream in("\xEF\xBB\xBF<a>\xE2\x82\xAC</a>");
  EXPECT_TRUE(p.ParseStream(in));
  EXPECT_EQ(chars, u"\u20ac");
  std::istringstream empty("");
  EXPECT_FALSE(p.ParseStream(empty));
  EXPECT_EQ(p.ErrorCode(), -1017);
  EXPECT_EQ(p.ErrorLine(), 1);
  EXPECT_EQ(p.ErrorColumn(), 0);
  EXPECT_FALSE(p.ParseFile("/nonexistent/file.xml"));
  EXPECT_EQ(p.ErrorCode(), -1006);
}

// The first fault of a text, wherever it stands: after a long run of plain
// characters, inside or after a reference, with refused characters below 64
// and above it.
TEST(EscapeParser, FindsTheFirstFaultAndItsPosition) {
  struct Case {
    std::u16string forbidden, text;
    TAXEscapeParser::TFailure failure;
    int line, column;
    char16_t ch;
  };
  using E = TAXEscapeParser;
  const Case cases[] = {
      {u"<\"", u"plain text without anything to look at", E::efNone, 0, 0, 0},
      {u"<\"", u"fish &amp; chips; &#233; &#x4e2d; more", E::efNone, 0, 0, 0},
      {u"<\"", u"a long run of text then < here", E::efForbiddenChar, 1, 25, u'<'},
      {u"<\"", u"say \"hello\"", E::efForbiddenChar, 1, 5, u'"'},
      {u"<\"", u"x &unknown; y", E::efInvalidName, 1, 11, u';'},
      {u"<\"", u"number &#xZZ; here", E::efUndefinedReference, 1, 13, u';'},
      {u"<\"", u"nul &#0;", E::efInvalidChar, 1, 8, u';'},
      {u"<\"", u"a & b & c", E::efUndefinedReference, 1, 7, u'&'},
      {u"<\"", u"ends in &amp", E::efSemicolonExpected, 1, 12, 0},
      {u"<\"", u"ends in &", E::efInvalidName, 1, 9, 0},
      {u"<\"", u"ab\ncd<", E::efForbiddenChar, 2, 3, u'<'},
      {u"<~", u"tilde~x", E::efForbiddenChar, 1, 6, u'~'},
      {u"<\u00e9", u"caf\u00e9 &amp;", E::efForbiddenChar, 1, 4, u'\u00e9'},
      {u"<\u00e9", u"cafe &bad;", E::efInvalidName, 1, 10, u';'},
  };
  for (const Case& c : cases) {
    TAXEscapeParser p;
    p.Forbidden = c.forbidden;
    EXPECT_EQ(p.Check(c.text), c.failure) << U8(c.text);
    if (c.failure == E::efNone) continue;
    EXPECT_EQ(p.Line, c.line) << U8(c.text);
    EXPECT_EQ(p.Column, c.column) << U8(c.text);
    EXPECT_EQ(p.Char, c.ch) << U8(c.text);
  }
}

}  // namespace
}  // namespace qx
