#include <gtest/gtest.h>

#include <string>

#include "compiler/expr/template.h"
#include "compiler/tests/richtextfixture.h"
#include "model/varpool.h"

namespace qx::test {
namespace {

class RichCompilerTest : public RichTextTest {
protected:
  // A table of Rows x Cols cells holding "rc" texts.
  static TRichTableItem& AddTable(TRichData& d, int rows, int cols) {
    auto table = std::make_unique<TRichTableItem>(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        static_cast<TRichTextItem&>(table->Cell(r, c)->Document.Item(0)).Text =
            std::to_string(r + 1) + std::to_string(c + 1);
    return AddRichItem(d.Document, std::move(table), 0, rsParagraph);
  }
  static void Paragraph(TRichData& d, const std::string& text, int para = 0, int style = 0) {
    AddRichText(d.Document, text, style, para, rsParagraph);
  }
  // The text between the first "<table" and its ">".
  static std::string TableTag(const std::string& html) {
    const size_t at = html.find("<table");
    return at == std::string::npos ? std::string() : html.substr(at, html.find('>', at) - at + 1);
  }
};

TEST_F(RichCompilerTest, ParagraphsShareABlockUntilTheirStyleNeedsOne) {
  TRichData d = Plain();
  TRichParaStyle indented;
  indented.LeftIndent = 10;
  const int boxed = AddParaStyle(d, indented);
  Paragraph(d, "one");
  Paragraph(d, "two");
  Paragraph(d, "three", boxed);
  Paragraph(d, "");
  EXPECT_EQ(Compile(d),
            "one<br/>two<p style=\"margin:0px 0px 0px 10px\">three</p>"
            "<p style=\"margin:0px\"><xsl:text disable-output-escaping=\"yes\">&amp;nbsp;</xsl:text></p>");
}

TEST_F(RichCompilerTest, RunsKeepTheirFontsAndCharacterReferences) {
  TRichData d = Plain();
  TRichTextStyle note;
  note.FontName = "Arial";
  note.Size = 8;
  note.BackColor = 0xCCFFFF;
  note.CharSpacing = 1;
  const int style = AddTextStyle(d, note);
  Paragraph(d, "Gr\u00FC\u00DFe & <b>");
  AddRichText(d.Document, "small", style);
  const std::string raw = CompileRaw(d);
  // The private character stands for "&" of character references only.
  EXPECT_NE(raw.find("Gr\x0E#252;\x0E#223;e &amp; &lt;b&gt;"), std::string::npos) << Flat(raw);
  EXPECT_NE(Flat(raw).find("<span style=\"font-family:arial; font-size:8pt; letter-spacing:1px; "
                           "background-color:#ffffcc; color:#000000\">small</span>"),
            std::string::npos)
      << Flat(raw);
}

TEST_F(RichCompilerTest, ASimpleBorderBecomesTheBorderAttribute) {
  TRichData d = Plain();
  TRichTableItem& table = AddTable(d, 1, 1);
  table.BorderWidth = table.CellBorderWidth = 1;
  const std::string html = Compile(d);
  EXPECT_EQ(TableTag(html),
            "<table border=\"1\" cellspacing=\"2\" cellpadding=\"1\" style=\"margin:0px; letter-spacing:0px; "
            "text-align:left\">");
  // The row's alignment is the cell's: the cell does not repeat it, and has no border styles.
  EXPECT_NE(html.find("<tr valign=\"top\"><td>11</td></tr>"), std::string::npos) << html;
}

struct TBorderCase {
  const char* Name;
  int Style, CellStyle;
  const char* Table;
  const char* Cell;
};

void PrintTo(const TBorderCase& c, std::ostream* os) {
  *os << c.Name;
}

class TableBorderTest : public RichCompilerTest, public ::testing::WithParamInterface<TBorderCase> {};

TEST_P(TableBorderTest, BordersByStyle) {
  TRichData d = Plain();
  TRichTableItem& table = AddTable(d, 1, 1);
  table.BorderWidth = table.CellBorderWidth = 2;
  table.BorderStyle = GetParam().Style;
  table.CellBorderStyle = GetParam().CellStyle;
  table.BorderColor = 0x0000FF;
  table.BorderLightColor = 0xFFFFFF;
  table.CellBorderColor = 0x00FF00;
  table.CellBorderLightColor = 0xFFFFFF;
  const std::string html = Compile(d);
  EXPECT_EQ(TableTag(html), std::string("<table cellspacing=\"2\" cellpadding=\"1\" style=\"margin:0px; ") +
                                GetParam().Table + "; letter-spacing:0px; text-align:left\">");
  const size_t td = html.find("<td");
  EXPECT_EQ(html.substr(td, html.find('>', td) - td + 1), std::string("<td style=\"") + GetParam().Cell + "\">");
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TableBorderTest,
    ::testing::Values(
        TBorderCase{"RaisedLowered", tbRaised, tbLowered, "border-width:2px; border-style:outset",
                    "border-width:2px; border-style:inset"},
        TBorderCase{"Colour", tbColor, tbColor, "border-width:2px; border-style:solid; border-color:#FF0000",
                    "border-width:2px; border-style:solid; border-color:#00FF00"},
        TBorderCase{"RaisedColour", tbRaisedColor, tbLoweredColor,
                    "border-width:2px; border-style:solid; border-color:#FF0000 #FFFFFF #FFFFFF #FF0000",
                    "border-width:2px; border-style:solid; border-color:#00FF00 #FFFFFF #FFFFFF #00FF00"},
        TBorderCase{"LoweredColour", tbLoweredColor, tbRaisedColor,
                    "border-width:2px; border-style:solid; border-color:#FFFFFF #FF0000 #FF0000 #FFFFFF",
                    "border-width:2px; border-style:solid; border-color:#FFFFFF #00FF00 #00FF00 #FFFFFF"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cell's colour border is left to the table's when it is the same colour.
TEST_F(RichCompilerTest, CellBordersAndHiddenSides) {
  TRichData d = Plain();
  TRichTableItem& table = AddTable(d, 1, 2);
  table.BorderWidth = table.CellBorderWidth = 1;
  table.BorderStyle = table.CellBorderStyle = tbColor;
  table.BorderColor = table.CellBorderColor = 0x808080;
  TRichTableCell& second = *table.Cell(0, 1);
  second.BorderColor = 0x0000FF;
  second.VisibleTop = second.VisibleLeft = false;
  const std::string html = Compile(d);
  EXPECT_NE(html.find("<td style=\"border-width:1px; border-style:solid\">11</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td style=\"border-width:1px; border-style:solid; border-color:#FF0000; border-top:none; "
                      "border-left:none\">12</td>"),
            std::string::npos)
      << html;
}

TEST_F(RichCompilerTest, ATableAlignedOtherThanItsSurroundingsIsWrapped) {
  TRichData d = Plain();
  TRichParaStyle centred;
  centred.Alignment = raCenter;
  const int para = AddParaStyle(d, centred);
  AddTable(d, 1, 1).ParaNo = para;
  const std::string html = Compile(d);
  EXPECT_EQ(html.substr(0, html.find("<table")), "<div style=\"text-align:center\">") << html;
  EXPECT_EQ(html.substr(html.size() - 14), "</table></div>");

  TRichData left = Plain();
  AddTable(left, 1, 1);
  EXPECT_EQ(Compile(left).find("<div"), std::string::npos);
}

TEST_F(RichCompilerTest, SpansWidthsAndHeights) {
  TRichData d = Plain();
  TRichTableItem& table = AddTable(d, 2, 2);
  table.MergeCells(0, 0, 1, 2);
  table.Cell(0, 0)->BestWidth = 40;
  table.Cell(0, 1)->BestHeight = 20;
  table.Cell(0, 1)->BestWidth = -30;
  table.Cell(1, 1)->BestWidth = 50;
  const std::string html = Compile(d);
  // The row's height goes on its first cell; a width on the first row where the column has a cell of its own.
  EXPECT_NE(html.find("<tr valign=\"top\"><td rowspan=\"2\" width=\"40\" height=\"20\">11</td><td width=\"30%\">12</td>"
                      "</tr><tr valign=\"top\"><td>22</td></tr></table>"),
            std::string::npos)
      << html;

  TRichData spanned = Plain();
  TRichTableItem& wide = AddTable(spanned, 2, 2);
  wide.MergeCells(0, 0, 2, 1);
  wide.MergeCells(1, 0, 2, 1);
  wide.Cell(0, 0)->BestWidth = 90;
  // No cell of its own in a column: the widths go to a sizing row; an automatic width gives none.
  const std::string sized = Compile(spanned);
  EXPECT_NE(sized.find("<td colspan=\"2\">11</td></tr><tr valign=\"top\"><td colspan=\"2\">21</td></tr>"
                       "<tr><td style=\"height:0px; width:90px\"/><td/></tr></table>"),
            std::string::npos)
      << sized;
}

TEST_F(RichCompilerTest, RepeatRowsAreWrappedInXsl) {
  TRichData d = Plain();
  TRichTableItem& table = AddTable(d, 3, 1);
  table.RepeatText = "$repeat(for-each=\"row\" row=\"2-3\")";
  const std::string html = Compile(d);
  EXPECT_NE(html.find("<td>11</td></tr><xsl:for-each select=\"row\"><tr"), std::string::npos) << html;
  EXPECT_NE(html.find(">31</td></tr></xsl:for-each></table>"), std::string::npos) << html;

  TRichData chosen = Plain();
  AddTable(chosen, 3, 1).RepeatText =
      "$repeat(if=\"/list\" for-each=\"row\" row-when=\"2:@a = 1\" row-otherwise=\"3\")";
  const std::string choose = Compile(chosen);
  EXPECT_EQ(choose.find("<xsl:if test=\"/root/list\"><table"), 0u) << choose;
  EXPECT_NE(choose.find("</tr><xsl:for-each select=\"row\"><xsl:choose><xsl:when test=\"@a = 1\"><tr"),
            std::string::npos)
      << choose;
  EXPECT_NE(choose.find("</tr></xsl:when><xsl:otherwise><tr"), std::string::npos) << choose;
  EXPECT_NE(choose.find("</tr></xsl:otherwise></xsl:choose></xsl:for-each></table></xsl:if>"), std::string::npos)
      << choose;
}

TEST_F(RichCompilerTest, ATableInsideAFalseTemplateBlockWritesNothing) {
  T_MScriptResolver resolver(VarPool(), "");
  RichTextContext().Resolver = &resolver;
  TRichData d = Plain();
  Paragraph(d, "before");
  Paragraph(d, "%doif(1 = 2)");
  AddTable(d, 1, 1);
  Paragraph(d, "%doend()");
  Paragraph(d, "after");
  EXPECT_EQ(Compile(d), "before<br/>after");
}

TEST_F(RichCompilerTest, ACellsFirstParagraphAlignedLikeTheCellOpensNoBlock) {
  TRichData d = Plain();
  TRichParaStyle right;
  right.Alignment = raRight;
  const int para = AddParaStyle(d, right);
  TRichTableItem& table = AddTable(d, 1, 2);
  table.Cell(0, 1)->Document.Item(0).ParaNo = para;
  AddRichText(table.Cell(0, 1)->Document, "second", 0, para, rsParagraph);
  const std::string html = Compile(d);
  EXPECT_NE(html.find("<td>11</td>"), std::string::npos) << html;
  // The cell takes the alignment of its first paragraph; its next one with the same alignment is a line.
  EXPECT_NE(html.find("<td align=\"right\">12<br/>second</td>"), std::string::npos) << html;
}

}  // namespace
}  // namespace qx::test
