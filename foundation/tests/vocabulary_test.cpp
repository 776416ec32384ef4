/*
 * Pins the translations between short words or text and their values: property type and element
 * kind codes, rule flags, HTML colors, control character escapes and box records. Tables and loops
 * call a reader, and several feed a writer's output back into it, so that an entry changed on one
 * side of a pair shows up. Unknown input is expected to give a marker (0, bit 0, clNone or an
 * empty string) or to come back unchanged. The tests share no state and can run in any order.
 */
#include "foundation/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qx {
namespace {

// Names compare case-sensitively, and 0 answers an unknown or empty name, so no type can use that
// code. Both 23 and 35 are written as "params", but the word reads back as 23.
TEST(PropertyTypes, NamesAndCodes) {
  EXPECT_EQ(PropertyTypeFromName("rect"), 10);
  EXPECT_EQ(PropertyTypeFromName("Rect"), 0);
  EXPECT_EQ(PropertyTypeFromName("params"), 23);
  EXPECT_EQ(PropertyTypeFromName("clipboard"), 64);
  EXPECT_EQ(PropertyTypeFromName(""), 0);
  EXPECT_EQ(PropertyTypeName(35), "params");
  EXPECT_EQ(PropertyTypeName(23), "params");
  EXPECT_EQ(PropertyTypeName(0), "");
  EXPECT_EQ(PropertyTypeName(65), "");
  // Every code 1..64 has a name that leads back to it (except the second "params").
  for (int code = 1; code <= 64; ++code) {
    const std::string name = PropertyTypeName(code);
    ASSERT_FALSE(name.empty()) << code;
    // The name of 35 leads to 23, so the round trip can't hold for it; that it has a name is still
    // checked above.
    if (code != 35) {
      EXPECT_EQ(PropertyTypeFromName(name), code) << name;
    }
  }
}

// Reading and writing are not inverse here: "page" reads as 2, yet 3 is written as "page". A code
// between named ones can lack a name, as 4 does.
TEST(ElementKinds, NamesAndCodes) {
  EXPECT_EQ(ElementKindFromName("page"), 2);
  EXPECT_EQ(ElementKindName(3), "page");
  EXPECT_EQ(ElementKindName(4), "");
  EXPECT_EQ(ElementKindName(29), "grtext");
  EXPECT_EQ(ElementKindFromName("Panel"), 0);
  EXPECT_EQ(ElementKindFromName("datasrc"), 9);
}

// An unknown word sets bit 0 and the words beside it still count: "ro, req" gives bit 5 for "ro"
// and bit 0 for " req", together 33.
TEST(RuleWords, PropertyFlags) {
  struct Case {
    const char* text;
    std::uint16_t flags;
  };
  const Case cases[] = {
      {"hidden,ro", 1 << 1 | 1 << 5},
      {"hi,-hid,readonly,-readonly,req,mul", 1 << 1 | 1 << 2 | 1 << 5 | 1 << 6 | 1 << 9 | 1 << 10},
      {"  ", 0},
      {"", 0},
      // Items keep their blanks and words compare case-sensitively: both count as unknown.
      {"ro, req", 1 << 5 | 1},
      {"RO", 1},
      {"-hidden,multipleinstance,required", 1 << 2 | 1 << 10 | 1 << 9},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePropertyFlags(c.text), c.flags) << c.text;

  // The word lookup returns a bit number, not a mask. Its 0 for an unknown word is the bit the
  // parser then sets.
  EXPECT_EQ(PropertyFlagFromWord("hid"), 1);
  EXPECT_EQ(PropertyFlagFromWord("x"), 0);

  // The second argument drops a plain word whose negated form is also set: bits 1 and 2 give
  // "-hid,hid" without it and "-hid" with it. Bit 0 has no word, so unknown items are lost in
  // writing.
  const std::uint16_t set = 1 << 1 | 1 << 2 | 1 << 5 | 1 << 9;
  EXPECT_EQ(PropertyFlagsToText(set, false), "-hid,hid,ro,req");
  EXPECT_EQ(PropertyFlagsToText(set, true), "-hid,ro,req");
  EXPECT_EQ(PropertyFlagsToText(1 << 5 | 1 << 6 | 1 << 10, true), "-ro,mul");
  EXPECT_EQ(PropertyFlagsToText(1, false), "");
  EXPECT_EQ(PropertyFlagsToText(0, true), "");
}

// Long and short spellings share a bit, and some words are the negation of another: "-addchild" is
// written as "nc". The writer uses its own order, so "nd,ro,nm" comes out as "nm,nd,ro".
TEST(RuleWords, DesignFlags) {
  EXPECT_EQ(ParseDesignFlags("add,noaddchild"), 1u << 20 | 1u << 21);
  EXPECT_EQ(DesignFlagsToText(ParseDesignFlags("add,noaddchild")), "-nc,nc");
  EXPECT_EQ(DesignFlagsToText(ParseDesignFlags("nd,ro,nm")), "nm,nd,ro");
  EXPECT_EQ(DesignFlagsToText(ParseDesignFlags("all,nomove,nosize,lockleft,locktop,lockheight,lockwidth")),
            "all,nm,ns,ll,lt,lh,lw");
  EXPECT_EQ(DesignFlagsToText(ParseDesignFlags("-nodelete,-noselect,noselect,-readonly,-addchild")),
            "-nd,-nl,nl,-ro,nc");
  EXPECT_EQ(ParseDesignFlags("bogus"), 1u);
  EXPECT_EQ(DesignFlagsToText(1u), "");
  EXPECT_EQ(ParseDesignFlags(""), 0u);
  EXPECT_EQ(DesignFlagFromWord("-nonewchild"), 20);
  EXPECT_EQ(DesignFlagWord(21), "nc");
  EXPECT_EQ(DesignFlagWord(10), "");
  // Every written word reads back as its own bit.
  for (int bit = 0; bit < 32; ++bit) {
    const std::string w = DesignFlagWord(bit);
    if (!w.empty()) {
      EXPECT_EQ(DesignFlagFromWord(w), bit) << w;
    }
  }
}

// A TColor holds red in its lowest byte, so "#1a2b3c" becomes 0x3C2B1A, while a "$" number is
// taken as it stands. Blanks are skipped around "#" and its digits but not around a name.
TEST(HtmlColors, Parsing) {
  struct Case {
    const char* text;
    TColor color;
  };
  const Case cases[] = {
      {"#FF0000", 0x0000FF},
      {"#1a2b3c", 0x3C2B1A},
      {" # 00ff00 ", 0x00FF00},
      {"red", 0x0000FF},
      {"RED", 0x0000FF},
      {" red", clNone},
      {"#12345", clNone},
      {"#12345G", clNone},
      {"#", clNone},
      {"", clNone},
      {"12ab", clNone},
      {"clRed", 0x0000FF},
      {"CLRED", 0x0000FF},
      {"clNone", clNone},
      {"clBtnFace", 0xC8D0D4},
      {"$00FF00", 0x00FF00},
      {"255", 255},
      {"black", 0},
      {"white", 0xFFFFFF},
      {"deepskyblue", 0xFFBF00},
      // The correct keyword, and the misspelling older files hold.
      {"mediumspringgreen", 0x9AFA00},
      {"mediumspringgree", 0x9AFA00},
      // Both spellings of every gray/grey pair.
      {"gray", 0x808080},
      {"grey", 0x808080},
      {"lightgrey", 0xD3D3D3},
      {"LightGray", 0xD3D3D3},
      {"darkslategrey", 0x4F4F2F},
      {"lightslategray", 0x998877},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHtmlColor(c.text), c.color) << "'" << c.text << "'";
}

TEST(HtmlColors, NormalizeKeepsTextItCannotRead) {
  EXPECT_EQ(NormalizeHtmlColor("#1A2B3C"), "$3C2B1A");
  EXPECT_EQ(NormalizeHtmlColor("  #1A2B3C "), "$3C2B1A");
  EXPECT_EQ(NormalizeHtmlColor(" #12345 "), " #12345 ");
  EXPECT_EQ(NormalizeHtmlColor(" red "), " red ");
}

TEST(HtmlColors, TableAndNamesWritten) {
  EXPECT_EQ(HtmlColorTable().size(), 140u);
  std::set<std::string> names;
  for (const THtmlColor& c : HtmlColorNames()) {
    EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
    // Every accepted name reads back, and the name written for its value reads as the same value.
    EXPECT_EQ(ParseHtmlColor(c.Name), c.Value) << c.Name;
    // Several names can share a value and one of them is written, so the values are compared, not
    // the names: "LightGray" comes back as "lightgrey".
    const std::string written = HtmlColorNameOf(c.Value);
    ASSERT_FALSE(written.empty()) << c.Name;
    EXPECT_EQ(ParseHtmlColor(written), c.Value) << c.Name;
  }
  struct Case {
    TColor color;
    const char* name;
  };
  const Case cases[] = {
      {0xFFFF00, "aqua"},           {0xFF00FF, "fuchsia"},           {0x808080, "gray"}, {0xD3D3D3, "lightgrey"},
      {0x998877, "lightslategrey"}, {0x9AFA00, "mediumspringgreen"}, {0x123456, ""},     {clNone, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlColorNameOf(c.color), c.name) << c.name;
}

// Codes up to 0x20 are decoded; 0x21 and above, bad digits or a missing semicolon leave the text
// as it was.
TEST(ControlEscapes, Decoding) {
  struct Case {
    const char* text;
    // A std::string, since a C string would lose the decoded NUL.
    std::string decoded;
  };
  const Case cases[] = {
      {"a#0x$0A;b", "a\nb"},  {"#0X$0d;#0x$0a;", "\r\n"}, {"#0x$00;", std::string(1, '\0')},
      {"x#0x$20;y", "x y"},   {"#0x$21;", "#0x$21;"},     {"#0x$29;", "#0x$29;"},
      {"#0x$41;", "#0x$41;"}, {"#0x$0A", "#0x$0A"},       {"#0x$G0;", "#0x$G0;"},
      {"##0x$09;;", "#\t;"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeControlEscapes(c.text), c.decoded) << c.text;
}

// Arguments come as left, top, width, height. Negative sizes become 0, negative positions stay.
TEST(BoxRec, OrderAndClamping) {
  const TBoxRec r = MakeBoxRec(1, 2, -3, 4);
  EXPECT_EQ(r.Top, 2);
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Width, 0);
  EXPECT_EQ(r.Height, 4);
  EXPECT_EQ(MakeBoxRec(-1, -2, 3, -4).Height, 0);
  EXPECT_EQ(MakeBoxRec(-1, -2, 3, -4).Left, -1);
}

}  // namespace
}  // namespace qx
