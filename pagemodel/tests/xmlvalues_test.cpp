/*
 * Checks the parsers that turn a property text into parallel lists or records. The tables for
 * parameters, metas, options and image maps hold both a short text form and an XML form, since the
 * parsers take either. Some outputs start with stale entries, so a parser that added to them
 * instead of replacing them would fail. Font data is read through a callback, one sub-property at
 * a time.
 */
#include "pagemodel/xmlvalues.h"

#include <gtest/gtest.h>

#include <map>

namespace qx {
namespace {

using Strings = std::vector<std::string>;

std::vector<bool> Flags(const TBooleanList& list) {
  std::vector<bool> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetItem(i));
  return out;
}

// The lists run in parallel: entry i of first, second and flags describes the same item.
// Parameters have no flags, so their rows leave that list empty.
struct ListCase {
  const char* text;
  Strings first, second;
  std::vector<bool> flags = {};
};

TEST(XmlValues, Parameters) {
  // The name is trimmed but the value is not: "b = 2" gives "b" and " 2". "A" gets 1 and not 2, as
  // in a lookup by name that ignores case and stops at the first match. Markup other than param,
  // such as "<p>x</p>", is taken as a plain line without a value.
  const ListCase cases[] = {
      {"", {}, {}},
      {"a=1\r\nb = 2", {"a", "b"}, {"1", " 2"}},
      {"a=1\nA=2\rc", {"a", "A", "c"}, {"1", "1", ""}},
      {"<param name=\"x\">1 &amp; 2</param><param name=\"y\"/>", {"x", "y"}, {"1 & 2", ""}},
      {" \r\n\t<!-- c --><param name='p'>v</param>", {"p"}, {"v"}},
      {"<param name=\"a\">1</param><param name=\"b\">", {"a", "b"}, {"1", ""}},  // malformed: what is read
      {"<p>x</p>", {"<p>x</p>"}, {""}},
  };
  for (const ListCase& c : cases) {
    Strings names{"old"}, values{"old"};
    ParseParametersValue(c.text, names, values);
    EXPECT_EQ(names, c.first) << c.text;
    EXPECT_EQ(values, c.second) << c.text;
  }
}

TEST(XmlValues, Metas) {
  // In the short form "h" gives true and "u" gives false, and a semicolon inside quotes does not
  // split entries. A meta tag without attributes may hold the short form; one that starts with
  // another letter, as in x,y,"z", is dropped.
  const ListCase cases[] = {
      {"", {}, {}, {}},
      {"h,refresh,\"5\"", {"refresh"}, {"5"}, {true}},
      {"u,keywords,\"a;b\";h,refresh,\"5\"", {"keywords", "refresh"}, {"a;b", "5"}, {false, true}},
      {"<meta name=\"keywords\" ishttp=\"false\">x, y</meta>", {"keywords"}, {"x, y"}, {false}},
      {"\r\n<meta name=\"a&amp;b\" ishttp=\"true\">c &lt; d</meta>\r\n<meta name=\"e\"/>",
       {"a&b", "e"},
       {"c < d", ""},
       {true, false}},
      {"<meta>h,refresh,\"5\"</meta><meta> u,author,\"me\" </meta><meta>x,y,\"z\"</meta>",
       {"refresh", "author"},
       {"5", "me"},
       {true, false}},
  };
  for (const ListCase& c : cases) {
    Strings names{"old"}, contents;
    TBooleanList http;
    http.Add(true);
    ParseMetasValue(c.text, names, contents, http);
    EXPECT_EQ(names, c.first) << c.text;
    EXPECT_EQ(contents, c.second) << c.text;
    EXPECT_EQ(Flags(http), c.flags) << c.text;
  }
}

TEST(XmlValues, Options) {
  // The parentheses protect separators, so "(a;b),(A, B),1" is one option. An empty "<o></o>"
  // gives nothing, while an option tag without text is kept with an empty caption, and a missing
  // selected attribute means false.
  const ListCase cases[] = {
      {" \r\n ", {}, {}, {}},
      {"(1),(One),1;(2),(Two),0", {"1", "2"}, {"One", "Two"}, {true, false}},
      {"<o>(1),(One),1</o><o>(2),(Two),0</o>", {"1", "2"}, {"One", "Two"}, {true, false}},
      {"<o></o><o>(a;b),(A, B),1</o>", {"a;b"}, {"A, B"}, {true}},
      {"\r\n  <option name=\"a\" selected=\"true\">A &amp; a</option>\r\n<option name=\"b\">B</option><option "
       "name=\"c\"/>",
       {"a", "b", "c"},
       {"A & a", "B", ""},
       {true, false, false}},
  };
  for (const ListCase& c : cases) {
    Strings values{"old"}, captions;
    TBooleanList selected;
    ParseOptionsValue(c.text, values, captions, selected);
    EXPECT_EQ(values, c.first) << c.text;
    EXPECT_EQ(captions, c.second) << c.text;
    EXPECT_EQ(Flags(selected), c.flags) << c.text;
  }
}

std::vector<Strings> Areas(const TMapAreaList& list) {
  std::vector<Strings> out;
  for (const TMapAreaRec& a : list)
    out.push_back(
        {a.HRef.Value, a.HRef.Server, a.HRef.Type, a.HRef.Target, a.Shape, a.Coords, a.HRef.CurrentSite, a.Extra});
  return out;
}

TEST(XmlValues, ImageMaps) {
  struct Case {
    const char* text;
    std::vector<Strings> areas;
  };
  // The strings follow the order set in Areas. The short form has no link type, so the third one
  // is empty there, and an area without a link still gives a record.
  const Case cases[] = {
      {"", {}},
      {"(page.qxpa,,_top),rect,(0,0,10,10)", {{"page.qxpa", "", "", "_top", "rect", "0,0,10,10", "", ""}}},
      {"(a.qxpa,s1,_self),circle,(5,5,3);(b.qxpa,,),poly,(1,2,3,4,5,6)",
       {{"a.qxpa", "s1", "", "_self", "circle", "5,5,3", "", ""},
        {"b.qxpa", "", "", "", "poly", "1,2,3,4,5,6", "", ""}}},
      {"  <imgmap><shape type=\"circle\">5,5,3</shape><href><value>a.qxpa</value><server>s</server>"
       "<type>page</type><target>_blank</target></href></imgmap><imgmap><shape type=\"rect\"/></imgmap>",
       {{"a.qxpa", "s", "page", "_blank", "circle", "5,5,3", "", ""}, {"", "", "", "", "rect", "", "", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Areas(ParseImageMapValue(c.text)), c.areas) << c.text;
}

TEST(XmlValues, FontDescriptor) {
  TCSSFontRec font;
  font.Family = "old";
  font.Weight = 1;
  GetFontDesc(nullptr, font);  // not a node property
  EXPECT_EQ(font.Family, "");
  EXPECT_EQ(font.Size, "");
  EXPECT_EQ(font.Style + font.Weight + font.Decoration, 0);
  EXPECT_EQ(font.Color, clNone);

  std::map<std::string, std::string, std::less<>> subs;
  // Returns false and leaves value alone when the name is absent. It sees subs by reference, so
  // assigning a new map changes what the next GetFontDesc call reads.
  auto reader = [&](std::string_view name, std::string& value) {
    auto it = subs.find(name);
    if (it == subs.end()) return false;
    value = it->second;
    return true;
  };
  GetFontDesc(reader, font);  // a font property without sub-properties
  EXPECT_EQ(font.Color, clNone);
  EXPECT_EQ(font.Family, "");

  subs = {{"family", "Arial, sans-serif"}, {"size", "12pt"}, {"style", "Italic"}, {"weight", "BOLD"},
          {"decoration", "line-through"},  {"color", "red"}};
  GetFontDesc(reader, font);
  EXPECT_EQ(font.Family, "Arial, sans-serif");
  EXPECT_EQ(font.Size, "12pt");
  EXPECT_EQ(font.Style, 1);
  EXPECT_EQ(font.Weight, 1);
  EXPECT_EQ(font.Decoration, 3);
  EXPECT_EQ(font.Color, ParseHtmlColor("red"));
  // Needed beside the line above, which would also pass if both sides were clNone.
  EXPECT_NE(font.Color, clNone);

  struct Word {
    const char* text;
    int style, weight, decoration;
  };
  const Word words[] = {{"oblique", 2, 0, 0},   {"normal", 0, 0, 0}, {"OVERLINE", 0, 0, 2},
                        {"underline", 0, 0, 1}, {"blink", 0, 0, 4},  {"bold", 0, 1, 0}};
  // Each word goes through all three functions, and one that a function does not know gives 0:
  // "oblique" is style 2 but weight 0 and decoration 0.
  for (const Word& w : words) {
    EXPECT_EQ(FontStyleCode(w.text), w.style) << w.text;
    EXPECT_EQ(FontWeightCode(w.text), w.weight) << w.text;
    EXPECT_EQ(FontDecorationCode(w.text), w.decoration) << w.text;
  }
  // The record still holds red from the earlier call, so clNone shows that an empty colour resets
  // it.
  subs = {{"color", ""}};
  GetFontDesc(reader, font);
  EXPECT_EQ(font.Color, clNone);
  subs = {{"color", "no such colour"}};
  GetFontDesc(reader, font);
  EXPECT_EQ(font.Color, clNone);
}

}  // namespace
}  // namespace qx
