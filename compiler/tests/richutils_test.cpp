#include <gtest/gtest.h>

#include <string>

#include "compiler/richtext/richutils.h"
#include "compiler/tests/richtextfixture.h"
#include "foundation/exceptions.h"

namespace qx::test {
namespace {

class RichUtilsTest : public RichTextTest {
protected:
  static std::unique_ptr<TMRVRepeatTable> Repeat(const std::string& instruction) {
    TRichTableItem table(1, 1);
    table.RepeatText = instruction;
    return TMRVRepeatTable::CreateFromTable(table);
  }
  std::string Para(const TRichParaStyle& style, int bits) {
    TRichStyleSheet sheet;
    sheet.ParaStyles.assign(1, style);
    TRichTextItem item("x", 0);
    TStyleBuffer& buffer = ParagraphStyle();
    buffer.Reset(tkParagraph);
    TMRVUtils::ApplyParaStyle(buffer, sheet, item, bits);
    return buffer.GetAttributes(false, true);
  }
};

TEST_F(RichUtilsTest, SortKeysBecomeSortElements) {
  auto repeat = Repeat("$repeat(for-each=\"row\" sort=\"name,d,u,,t;id\" row=\"1\")");
  EXPECT_EQ(repeat->SortXsl(),
            "<xsl:sort  select=\"name\" order=\"descending\" case-order=\"upper-first\" data-type=\"text\"/>"
            "<xsl:sort  select=\"id\"/>");
}

TEST_F(RichUtilsTest, ParametersBecomeVariablesWithRewrittenPaths) {
  auto repeat = Repeat("$repeat(parms=\"a:/cust.id;b\")");
  EXPECT_EQ(repeat->ParamsXsl(),
            "<xsl:variable name=\"a\" select=\"/root/cust/id\"/><xsl:variable name=\"b\" select=\"b\"/>");
}

TEST_F(RichUtilsTest, RowRangesAndConditionalRowsDoNotMix) {
  const std::pair<const char*, const char*> cases[] = {
      {"$repeat(row=\"2\" row-when=\"3:x\")", "When \"row\" parameter is used \"row-when\" parameter cannot be used"},
      {"$repeat(row-when=\"3:x\" row=\"2\")", "When \"row-when\" parameter is used \"row\" parameter cannot be used"},
      {"$repeat(row=\"2\" row-otherwise=\"3\")",
       "When \"row\" parameter is used \"row-otherwise\" parameter cannot be used"},
  };
  for (const auto& [instruction, message] : cases) {
    try {
      Repeat(instruction);
      ADD_FAILURE() << instruction;
    } catch (const EOMUserError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  auto repeat = Repeat("$repeat(for-each=\"r\" row-when=\"2-3:a\" row-when=\"4:b\" row-otherwise=\"6-5\")");
  EXPECT_EQ(repeat->FirstRow, 2);
  EXPECT_EQ(repeat->LastRow, 6);
  ASSERT_NE(repeat->FindRow(4), nullptr);
  EXPECT_EQ(repeat->FindRow(4)->Test, "b");
  ASSERT_NE(repeat->FindRow(6), nullptr);
  EXPECT_TRUE(repeat->FindRow(6)->Otherwise);
  EXPECT_EQ(repeat->FindRow(3), nullptr);
  EXPECT_EQ(Repeat("")->FirstRow, -1);
}

TEST_F(RichUtilsTest, ParagraphMarginsAndBorders) {
  TRichParaStyle style;
  style.SpaceBefore = style.SpaceAfter = style.LeftIndent = style.RightIndent = 6;
  EXPECT_EQ(Para(style, psMargins), " style=\"margin:6px\"");
  style.LeftIndent = 10;
  EXPECT_EQ(Para(style, psMargins), " style=\"margin:6px 6px 6px 10px\"");
  style.Border.Style = 2;
  style.Border.Width = 2;
  style.Border.Color = 0x0000FF;
  style.Border.VisibleBottom = false;
  // The offsets go from the margins into the padding.
  style.Border.OffsetLeft = 4;
  EXPECT_EQ(Para(style, psBorder | psPadding | psMargins),
            " style=\"border-style:double; border-width:3px; border-color:#FF0000; border-bottom:none; "
            "padding:0px 0px 0px 4px; margin:6px\"");
}

TEST_F(RichUtilsTest, ColorsSizesAndNames) {
  EXPECT_EQ(TMRVUtils::ColorToHtml(clWindowText), "#000000");
  EXPECT_EQ(TMRVUtils::ColorToHtml(clNone), "");
  EXPECT_EQ(TMRVUtils::ColorToHtml(0xFF0000), "#0000FF");
  EXPECT_EQ(TMRVUtils::SizeText(0), "");
  EXPECT_EQ(TMRVUtils::SizeText(-50), "50%");
  EXPECT_EQ(TMRVUtils::AttrText("a", " "), "");
  EXPECT_EQ(TMRVUtils::AttrText("a", 3), " a=\"3\"");
  EXPECT_EQ(MacroValue("u$..target.._blank$..class..menu", "$..target.."), "_blank");
  EXPECT_EQ(MacroValue("u$..class..menu", "$..acckey.."), "");
  EXPECT_EQ(CheckpointAnchor({"my place", "", false}), "<a name=\"my_place\"></a>");
  EXPECT_EQ(CheckpointAnchor({" ", "", false}), "");
  TRichBorder border;
  const std::pair<int, int> widths[] = {{0, 0}, {1, 3}, {2, 4}, {3, 5}, {4, 5}, {6, 0}};
  border.Width = 3;
  border.InternalWidth = 1;
  for (const auto& [style, total] : widths) {
    border.Style = style;
    EXPECT_EQ(BorderTotalWidth(border), total) << style;
  }
}

TEST_F(RichUtilsTest, PicturesRulesAndLinks) {
  TRichPictureItem picture;
  picture.FileName = "img\\px logo.gif";
  picture.Width = 20;
  picture.Height = 10;
  picture.VAlign = vaMiddle;
  // Middle is what the stacks hold already; "px" in the location survives.
  EXPECT_EQ(ImageTag(picture, view),
            "<img border=\"0\" src=\"img/img/px logo.gif\" style=\"width:20px; height:10px\"/>");
  view.SaveImage = nullptr;
  EXPECT_EQ(ImageTag(picture, view), "");

  TRichBreakItem rule;
  rule.Width = 2;
  EXPECT_EQ(HrTag(rule), "<hr style=\"height:2px; margin:0px\"/>");

  TRichTextItem link("x", 0);
  link.Tag = "page.html$..target.._blank$..class..menu$..acckey..k";
  EXPECT_EQ(LinkOpenTag(link, view), "<a href=\"page.html\" target=\"_blank\" accesskey=\"k\" class=\"menu\">");
  CompileSettings().Strict = true;
  EXPECT_EQ(LinkOpenTag(link, view), "<a href=\"page.html\" accesskey=\"k\" class=\"menu\">");
  EXPECT_EQ(Logged(),
            std::vector<std::string>{
                "2 'target' attribute eliminated for element '/Panel1/Rich1' ; it is invalid for the Doctype"});
  link.Tag.clear();
  EXPECT_EQ(LinkOpenTag(link, view), "");
}

}  // namespace
}  // namespace qx::test
