#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "compiler/expr/template.h"
#include "compiler/richtext/htmlwriter.h"
#include "compiler/tests/richtextfixture.h"
#include "foundation/eventlog.h"
#include "model/varpool.h"

namespace qx::test {
namespace {

struct TRun {
  std::string Text;
  bool Bold = false, Italic = false, Underline = false;
};

struct TNestingCase {
  const char* Name;
  std::vector<TRun> Runs;
  const char* Expected;
};

void PrintTo(const TNestingCase& c, std::ostream* os) {
  *os << c.Name;
}

class HtmlWriterTest : public RichTextTest {
protected:
  void Default(TMHTMLWriter& writer) { writer.SetFont("Verdana", 10, 0, "", "#000000"); }
};

class TagNestingTest : public HtmlWriterTest, public ::testing::WithParamInterface<TNestingCase> {};

TEST_P(TagNestingTest, ClosesWhatEndsAndReopensWhatWasClosedWithIt) {
  std::string out;
  TMHTMLWriter writer(out);
  for (const TRun& run : GetParam().Runs) {
    Default(writer);
    writer.SetStyleFlags(run.Bold, run.Italic, run.Underline, false);
    writer.WriteText(run.Text);
  }
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TagNestingTest,
    ::testing::Values(TNestingCase{"BoldThenPlain", {{"x", true}, {"y"}}, "<b>x</b>y"},
                      TNestingCase{"BoldItalicThenBold", {{"x", true, true}, {"y", true}}, "<b><i>x</i>y</b>"},
                      TNestingCase{
                          "BoldItalicThenItalic", {{"x", true, true}, {"y", false, true}}, "<b><i>x</i></b><i>y</i>"},
                      TNestingCase{"UnderlineInsideBold",
                                   {{"x", true}, {"y", true, false, true}, {"z"}},
                                   "<b>x<span style=\"text-decoration: underline\">y</span></b>z"},
                      // A blank run closes nothing: the bold goes on around it.
                      TNestingCase{"BlankRunKeepsTags", {{"x", true}, {" "}, {"y", true}}, "<b>x y</b>"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HtmlWriterTest, AFontSpanOnlyForAFontOtherThanTheDefault) {
  std::string out;
  TMHTMLWriter writer(out);
  writer.SetDefaultFont("Verdana", 10, "#000000");
  Default(writer);
  writer.WriteText("same");
  writer.SetFont("Arial", 12, 0, "", "#FF0000");
  writer.WriteText("other");
  Default(writer);
  writer.WriteText("back");
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), "same<span style=\"font-family:arial; font-size:12pt; color:#ff0000\">other</span>back");
}

TEST_F(HtmlWriterTest, AnEmptyParagraphIsANonBreakingSpace) {
  std::string out;
  TMHTMLWriter writer(out);
  Default(writer);
  writer.SetParagraph(false, true, 0);
  writer.WriteText("\f");
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), "<p><xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></p>");
}

TEST_F(HtmlWriterTest, ARunTheTemplatesRemoveWritesNothingAndDropsItsLink) {
  T_MScriptResolver resolver(VarPool(), "");
  RichTextContext().Resolver = &resolver;
  std::string out;
  TMHTMLWriter writer(out);
  for (const char* line : {"%doif(1 = 2)", "hidden"}) {
    Default(writer);
    writer.SetPendingLink("<a href=\"x\">");
    writer.WriteText(line);
  }
  for (const char* line : {"%doend()", "shown"}) {
    Default(writer);
    writer.WriteText(line);
  }
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), "shown");
}

TEST_F(HtmlWriterTest, ATemplateErrorIsLoggedAndTheRunGoesOnEmpty) {
  T_MScriptResolver resolver(VarPool(), "");
  RichTextContext().Resolver = &resolver;
  std::string out;
  TMHTMLWriter writer(out);
  Default(writer);
  writer.SetStyleFlags(true, false, false, false);
  writer.WriteText("%doelse()");
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), "<b></b>");
  ASSERT_FALSE(Logged().empty());
  EXPECT_EQ(Logged()[0], "3 Error when processing element \"Rich1:\"");
}

TEST_F(HtmlWriterTest, AnOpenXslMacroIsNotSplitByNewTags) {
  std::string out;
  TMHTMLWriter writer(out);
  Default(writer);
  writer.SetStyleFlags(true, false, false, false);
  writer.WriteText("$xsl(<xsl:value-of select=\"a\"");
  EXPECT_EQ(Flat(out).find("<b>"), std::string::npos) << Flat(out);
}

TEST_F(HtmlWriterTest, ANumberedItemCarriesItsNumber) {
  RichWalkGlobals().ListStart = true;
  std::string out;
  TMHTMLWriter writer(out);
  Default(writer);
  writer.SetListTag(true, true, "<ol>");
  writer.SetListItem(true, true, false, 3);
  writer.SetListLevel(0);
  writer.WriteText("three");
  writer.CloseTags(true, htParagraphBlock);
  EXPECT_EQ(Flat(out), "<ol><li value=\"3\">three</li></ol>");
}

TEST(RichTextHelpers, EntitiesAndFontSizes) {
  EXPECT_EQ(DecodeEntities("&lt;b&gt; &amp;amp; &nbsp;&quot;&#65;"), "<b> &amp;  &quot;&#65;");
  const std::pair<const char*, const char*> sizes[] = {{" 3 ", "3"}, {"7", "7"}, {"8", "8pt"},     {"100", "72pt"},
                                                       {"0", ""},    {"-2", ""}, {"10pt", "10pt"}, {"small", ""}};
  for (const auto& [text, normal] : sizes) EXPECT_EQ(NormalizeFontSize(text), normal) << text;
  EXPECT_EQ(ParseRichFontSize("9"), 9);
  EXPECT_EQ(ParseRichFontSize("small"), 12);
  std::string text = "kept";
  OpenTagText(99, text);
  EXPECT_EQ(text, "kept");
  CloseTagText(htNumberList, text);
  EXPECT_EQ(text, "\x03\x05</ol>");
}

}  // namespace
}  // namespace qx::test
