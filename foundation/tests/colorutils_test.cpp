/*
 * Checks the conversions between font-size texts, points and HTML sizes, and between TColor values
 * and HTML colour texts. The tables run many inputs through one function and quote the input on a
 * mismatch, so that blanks stay visible. A TColor holds red in its lowest byte, so #FF0000 is
 * 0x0000FF. The system colour resolver outlives a test, so a test that installs one sets nullptr
 * again at its end.
 */
#include "foundation/colorutils.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(FontSizes, ParseFontSize) {
  // A bare number up to 7 is an HTML size ("1" gives 8, "7" gives 36); a larger one is points held
  // to 6..72, so "100" gives 72. With a bracket the HTML size is read before it, and "9 (x)" ends
  // at the largest, 36. Blank or unreadable text gives 10, a lone "pt" 12.
  const std::pair<const char*, int> cases[] = {
      {"", 10},   {"  ", 10},    {"3", 12},          {"0", 12},       {"1", 8},      {"7", 36},
      {"9pt", 9}, {"100pt", 72}, {"2PT", 6},         {"pt", 12},      {"9", 9},      {"100", 72},
      {"-4", 10}, {"abc", 10},   {"3  (12 pt)", 12}, {"1 (8 pt)", 8}, {"9 (x)", 36}, {"(x)", 36},
  };
  for (const auto& [text, points] : cases) EXPECT_EQ(ParseFontSize(text), points) << '"' << text << '"';
}

TEST(FontSizes, DisplayAndHtmlTexts) {
  EXPECT_EQ(FontSizeDisplayText(8), "1  (  8 pt)");
  EXPECT_EQ(FontSizeDisplayText(12), "3  (12 pt)");
  EXPECT_EQ(FontSizeDisplayText(36), "7  (36 pt)");
  // No HTML size has 9 points, so the point count stands alone, after being held to 6..72.
  EXPECT_EQ(FontSizeDisplayText(9), "9pt");
  EXPECT_EQ(FontSizeDisplayText(2), "6pt");
  EXPECT_EQ(FontSizeDisplayText(99), "72pt");

  EXPECT_EQ(HtmlSizeForPoints(12), 0);
  EXPECT_EQ(HtmlSizeForPoints(18), 5);
  // -1 marks points without an HTML size; FontSizeToHtmlText writes those as points.
  EXPECT_EQ(HtmlSizeForPoints(13), -1);
  EXPECT_EQ(FontSizeToHtmlText(12), "3");
  EXPECT_EQ(FontSizeToHtmlText(8), "1");
  EXPECT_EQ(FontSizeToHtmlText(4), "6pt");
  EXPECT_EQ(FontSizeToHtmlText(13), "13pt");
}

TEST(FontSizes, NormalizeFontSizeText) {
  // Unreadable text becomes "2", in step with the 10 points ParseFontSize gives it.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"4", "4"},         {"0", "0"},       {"9", "9pt"},   {"100", "72pt"},
      {"x", "2"},         {"-1", "2"},        {"14pt", "14pt"}, {"2pt", "6pt"}, {"pt", "12pt"},
      {"5 (18 pt)", "5"}, {"9 (9 pt)", "36"}, {"(12 pt)", "3"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeFontSizeText(text), expected) << '"' << text << '"';
}

TEST(SystemColors, ResolveThroughTheInstalledResolver) {
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
  // The resolver is asked with the COLOR_ index, not with the cl constant.
  SetSystemColorResolver([](int index) { return index == COLOR_BTNFACE ? 0x010203 : 0; });
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x010203);
  SetSystemColorResolver(nullptr);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(HtmlColors, TextToColour) {
  struct Case {
    const char* text;
    TColor expected;
  };
  // Hex texts may have blanks around them but need six digits; names must match without blanks, in
  // either case. Plain digits are read as a decimal TColor.
  const Case cases[] = {
      {"red", 0x0000FF},
      {"RED", 0x0000FF},
      {" red ", clNone},
      {"#FF0000", 0x0000FF},
      {"  #ff0000 ", 0x0000FF},
      {"#", clNone},
      {"#F00", clNone},
      {"123", 123},
      {"12AB", clNone},
      {"clRed", clNone},
      {"deepskyblue", 0xFFBF00},
      {"nonsense", clNone},
      {"", clNone},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlColorToColor(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(TextToColorOrNone(""), clNone);
  EXPECT_EQ(TextToColorOrNone("white"), 0xFFFFFF);
}

TEST(HtmlColors, Validity) {
  EXPECT_TRUE(IsHtmlColorName("Navy"));
  // Blanks are ignored here, while HtmlColorToColor refuses " red ".
  EXPECT_TRUE(IsHtmlColorName(" navy "));
  EXPECT_FALSE(IsHtmlColorName("navyblue"));
  EXPECT_TRUE(IsValidHtmlColor("#00ff00"));
  EXPECT_TRUE(IsValidHtmlColor("00ff00"));
  EXPECT_FALSE(IsValidHtmlColor("#"));
  EXPECT_FALSE(IsValidHtmlColor("#00ff0g"));
  EXPECT_FALSE(IsValidHtmlColor("0#0"));
}

TEST(HtmlColors, ColourToText) {
  EXPECT_EQ(ColorToHtmlName(0xFFFF00), "aqua");
  EXPECT_EQ(ColorToHtmlName(0x0000FF), "red");
  // The bytes swap ends: 0x56 is red, 0x34 green and 0x12 blue.
  EXPECT_EQ(ColorToHtmlName(0x123456), "#563412");
  EXPECT_EQ(ColorToHexText(0x0000FF), "#FF0000");
  EXPECT_EQ(ColorToHexText(0x0A0B0C), "#0C0B0A");
  // System colours are turned into their current value first.
  SetSystemColorResolver([](int) { return 0xFFFFFF; });
  EXPECT_EQ(ColorToHtmlName(clWindow), "white");
  EXPECT_EQ(ColorToHexText(clWindow), "#FFFFFF");
  SetSystemColorResolver(nullptr);
}

}  // namespace
}  // namespace qx
