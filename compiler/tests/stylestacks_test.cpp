// Style buffers and style stacks: the attribute text of a start tag by
// doctype and class usage mode, the generated classes it leaves with the
// printer, and the inherited text properties that inner tags write again.
#include "compiler/stylestacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/xslprinter.h"

namespace qx {
namespace {

class StyleTest : public testing::Test {
protected:
  void SetUp() override { Prepare(0, 0, false); }
  void TearDown() override {
    CompileSettings() = TCompileSettings();
    XSLPrinter().Reset("");
    StyleStacks().ClearAll();
    SetXSLPrinterHooks({});
    ExtraAttributes().Clear();
  }
  static void Prepare(int docType, int mode, bool compact) {
    XSLPrinter().Reset("");
    XSLPrinter().SetClassUsageMode(mode);
    XSLPrinter().SetCompactClasses(compact);
    CompileSettings().DocTypeLevel = docType;
    StyleStacks().ClearAll();
  }
  static std::string CssEntries() {
    std::string out;
    for (int i = 0; i < XSLPrinter().CssClassCount(); ++i) out += (i ? " | " : "") + XSLPrinter().GetCssClassEntry(i);
    return out;
  }
  // One tag at its own level.
  static std::string Tag(TStyleBuffer& buffer, std::uint8_t kind, const std::function<void(TStyleBuffer&)>& fill) {
    StyleStacks().PushAll(kind);
    buffer.Reset(kind);
    fill(buffer);
    return buffer.GetAttributes(false, true);
  }
};

TEST_F(StyleTest, AttributesFollowDoctypeAndClassUsage) {
  using Styles = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    int docType, mode;
    bool compact;
    std::uint8_t kind;
    Styles styles, attributes;
    std::string leading, trailing, expected, css;
  };
  const Styles cellStyles = {
      {"background-color", "#FF0000"}, {"width", "120px"}, {"height", "20px"}, {"text-align", "left"}};
  const Case cases[] = {
      {1,
       0,
       false,
       tkCell,
       {{"text-align", "center"}, {"color", "red"}},
       {},
       "",
       "box",
       " align=\"center\" class=\"box\" style=\"color:red\"",
       ""},
      // Transitional and no doctype: the old cell attributes, without "px".
      {0,
       0,
       false,
       tkCell,
       cellStyles,
       {},
       "",
       "",
       " bgcolor=\"#FF0000\" width=\"120\" height=\"20\" align=\"left\"",
       ""},
      {1,
       0,
       false,
       tkCell,
       cellStyles,
       {},
       "",
       "",
       " bgcolor=\"#FF0000\" width=\"120\" height=\"20\" align=\"left\"",
       ""},
      // HTML 4.01 Strict keeps only the alignments.
      {2,
       0,
       false,
       tkCell,
       {{"width", "120px"}, {"text-align", "left"}, {"vertical-align", "top"}},
       {},
       "",
       "",
       " align=\"left\" valign=\"top\" style=\"width:120px\"",
       ""},
      // "always" writes no presentational attribute at all.
      {1,
       3,
       true,
       tkCell,
       {{"text-align", "left"}, {"vertical-align", "top"}},
       {},
       "",
       "",
       " class=\"c1\"",
       ".c1=text-align: left; vertical-align: top"},
      // Compact classes: the cell's size gets its own class, the rest one class.
      {2,
       2,
       true,
       tkCell,
       {{"width", "120px"}, {"color", "red"}, {"font-size", "10pt"}},
       {},
       "",
       "",
       " class=\"w120 c1\"",
       ".c1=color: red; font-size: 10pt | .w120=width: 120px"},
      // One class per declaration.
      {0,
       2,
       false,
       tkSpan,
       {{"color", "red"}, {"font-weight", "bold"}},
       {},
       "",
       "",
       " class=\"c1 c2\"",
       ".c1=color: red | .c2=font-weight: bold"},
      // One class per tag, sizes included; the table's width stays an attribute.
      {3,
       1,
       false,
       tkTable,
       {{"width", "100%"}, {"height", "20px"}, {"color", "red"}},
       {},
       "",
       "",
       " width=\"100%\" class=\"c1\"",
       ".c1=height: 20px; color: red"},
      {0, 0, false, tkTable, {{"height", "50px"}}, {}, "", "", " height=\"50\"", ""},
      {1, 0, false, tkRichTable, {{"border-width", "1px"}}, {}, "", "", " border=\"1\"", ""},
      {1, 0, false, tkImage, {{"border-width", "0"}}, {}, "", "", " border=\"0\"", ""},
      {1, 0, false, tkRule, {{"border-size", "2px"}}, {}, "", "", " size=\"2\"", ""},
      {1, 0, false, tkRow, {{"vertical-align", "bottom"}}, {}, "", "", " valign=\"bottom\"", ""},
      // Forced attributes keep their names; a name with ":" keeps "px".
      {2,
       2,
       true,
       tkTable,
       {},
       {{"cellspacing", "2px"}, {"qz:gap", "3px"}},
       "",
       "",
       " cellspacing=\"2\" qz:gap=\"3px\"",
       ""},
      // A dynamic declaration keeps the whole style of its tag inline; a dynamic class is not printed.
      {0,
       2,
       true,
       tkSpan,
       {{"color", "$vof(/c)"}, {"font-size", "10pt"}},
       {},
       "",
       "$vof(/k)",
       " style=\"color: $vof(/c); font-size: 10pt\"",
       ""},
      {0, 0, false, tkSpan, {}, {}, "", "a * b", " class=\"b\"", ""},
      {0, 0, false, tkSpan, {}, {}, "x * y", "z", " class=\"y z\"", ""},
      // An empty value takes a declaration out again.
      {0, 0, false, tkSpan, {{"color", "red"}, {"color", ""}, {"margin", "0"}}, {}, "", "", " style=\"margin:0\"", ""},
  };
  for (const Case& c : cases) {
    Prepare(c.docType, c.mode, c.compact);
    const std::string out = Tag(ElementStyle(), c.kind, [&](TStyleBuffer& b) {
      for (const auto& [name, value] : c.styles) b.SetStyle(name, value);
      for (const auto& [name, value] : c.attributes) b.SetAttribute(name, value);
      b.AddClass(c.leading, true);
      b.AddClass(c.trailing, false);
    });
    EXPECT_EQ(out, c.expected) << "doctype " << c.docType << " mode " << c.mode << " kind " << int(c.kind);
    EXPECT_EQ(CssEntries(), c.css) << c.expected;
  }
}

TEST_F(StyleTest, InheritedPropertiesAreWrittenAgainWhereBrowsersDropThem) {
  const auto empty = [](TStyleBuffer&) {};
  // A panel table sets its font and colour.
  EXPECT_EQ(Tag(PanelStyle(), tkTable,
                [](TStyleBuffer& b) {
                  SetStackedStyle(b, 0, "Arial");
                  SetStackedStyle(b, 15, "Navy");
                }),
            " style=\"font-family:arial; color:navy\"");
  // Inputs and text areas do not inherit fonts, nor text areas colours; spans inherit both.
  EXPECT_EQ(Tag(ElementStyle(), tkInput, empty), " style=\"font-family:arial\"");
  TableStyle().Reset(tkInput);
  EXPECT_EQ(TableStyle().GetAttributes(false, true), "") << "reported once per level";
  StyleStacks().PopAll(0);
  EXPECT_EQ(Tag(ElementStyle(), tkTextArea, empty), " style=\"font-family:arial; color:navy\"");
  StyleStacks().PopAll(0);
  EXPECT_EQ(Tag(SpanStyle(), tkSpan, empty), "");
  StyleStacks().PopAll(0);

  // The same value again pushes nothing: repeated where the kind repeats it, silent elsewhere.
  EXPECT_EQ(Tag(ElementStyle(), tkSelect, [](TStyleBuffer& b) { SetStackedStyle(b, 0, "arial"); }),
            " style=\"font-family:arial; color:navy\"");
  StyleStacks().PopAll(0);
  EXPECT_EQ(Tag(SpanStyle(), tkSpan, [](TStyleBuffer& b) { SetStackedStyle(b, 0, "ARIAL"); }), "");
  StyleStacks().PopAll(0);

  StyleStacks().PopAll(0);
  EXPECT_EQ(StyleStacks().Stack(0).CurrentValue(), "");
  EXPECT_EQ(StyleStacks().Stack(0).LevelCount(), 0);
}

TEST_F(StyleTest, DefaultsAreOnlyWrittenToOverrideAnOuterValue) {
  const auto normal = [](TStyleBuffer& b) { SetStackedStyle(b, 4, "normal"); };
  Tag(PanelStyle(), tkPanel, [](TStyleBuffer& b) { SetStackedStyle(b, 4, "Bold"); });
  // An input starts from normal anyway; a span would inherit the bold.
  EXPECT_EQ(Tag(ElementStyle(), tkInput, normal), "");
  StyleStacks().PopAll(0);
  EXPECT_EQ(Tag(SpanStyle(), tkSpan, normal), " style=\"font-weight:normal\"");
  StyleStacks().PopAll(0);
  // A bare table level repeats the outer bold.
  EXPECT_EQ(Tag(TableStyle(), tkTable, [](TStyleBuffer&) {}), " style=\"font-weight:bold\"");
}

TEST_F(StyleTest, MasksCloseLevelsDownToTheirKind) {
  TStyleStackManager& stacks = StyleStacks();
  stacks.PushAll(tkTable);
  stacks.PushValue(7, "right");
  stacks.PushAll(tkRow);
  stacks.PushAll(tkCell);
  stacks.PushValueByName("text-align", "center");
  EXPECT_FALSE(stacks.DiffersFrom(7, "center"));
  stacks.PopAll(TagKindBit(tkRow));
  EXPECT_EQ(stacks.Stack(7).LevelCount(), 1);
  EXPECT_EQ(stacks.Stack(7).CurrentValue(), "right");
  // No open level of the kind: nothing closes.
  stacks.PopAll(TagKindBit(tkForm));
  EXPECT_EQ(stacks.Stack(7).LevelCount(), 1);
  // Values pushed at the base level stay until the stacks are cleared.
  stacks.PopAll(0);
  stacks.PushValue(7, "left");
  stacks.PopAll(0);
  EXPECT_EQ(stacks.Stack(7).CurrentValue(), "left");
  stacks.ClearAll();
  EXPECT_EQ(stacks.Stack(7).CurrentValue(), "");
}

TEST_F(StyleTest, ADynamicInheritableValueStaysOnItsTag) {
  EXPECT_EQ(Tag(PanelStyle(), tkTable, [](TStyleBuffer& b) { SetStackedStyle(b, 15, "$vof(/c)"); }),
            " style=\"color:$vof(/c)\"");
  EXPECT_EQ(Tag(ElementStyle(), tkTextArea, [](TStyleBuffer&) {}), "");
}

TEST_F(StyleTest, AttributeListModeHandsEverythingToTheElement) {
  Prepare(1, 0, false);
  std::vector<std::string> added;
  TXSLPrinterHooks hooks;
  hooks.AddElementAttribute = [&](const std::string& n, const std::string& v) { added.push_back(n + "=" + v); };
  SetXSLPrinterHooks(hooks);
  StyleStacks().PushAll(tkCell);
  TStyleBuffer& b = CellStyle();
  b.Reset(tkCell);
  b.SetStyle("width", "10px");
  b.SetStyle("color", "red");
  b.EmitAsAttributes();
  EXPECT_EQ(added, (std::vector<std::string>{"width=10", "style=color:red", "class="}));
  // Built once per reset; a copy carries the result along.
  TStyleBuffer copy;
  b.CopyTo(copy);
  copy.ExtraClasses = "extra";
  EXPECT_EQ(copy.GetAttributes(false, true), " class=\"extra\" style=\"color:red\"");
}

// A line's name is its text before the first "=": a later setting of that
// name replaces it in place, one of another name (even one holding "=") adds
// a line, and a forced attribute keeps its place among the styles.
TEST_F(StyleTest, SettingsReplaceTheLineOfTheirName) {
  const std::string text = Tag(ElementStyle(), tkDiv, [](TStyleBuffer& b) {
    b.SetStyle("top", "1px");
    b.SetStyle("x=y", "1");
    b.SetAttribute("title", "t");
    b.SetStyle("left", "2px");
    b.SetStyle("top", "3px");
    b.SetStyle("x", "4");  // replaces "x=y=1", whose name is "x"
    b.SetStyle("x=y", "5");
    b.SetStyle("left", "");  // an empty value takes the line out
    b.SetStyle("lef", "6");
  });
  EXPECT_EQ(text, " title=\"t\" style=\"top:3px; x:4; x:y=5; lef:6\"");
}

TEST_F(StyleTest, PendingAttrEntriesGoToTheBufferOfTheirTag) {
  TXSLAttrList list;
  list.Add("table:width", "?s:50%");
  list.Add("width", "2");
  list.Add("td:width", "?s:10px");
  list.Add("class", "x");
  list.Add("table:border", "1");
  TStyleBuffer& b = RichTableStyle();
  StyleStacks().PushAll(tkTable);
  b.Reset(tkTable);
  ApplyAttrList(b, "*table", list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetName(0), "td:width");
  EXPECT_EQ(b.GetAttributes(false, true), " width=\"2\" border=\"1\" class=\"x\"");

  list.Add("font-size", "?s:9pt");
  b.Reset(tkSpan);
  ApplyAttrList(b, "table", list);
  EXPECT_EQ(list.Count(), 2) << "unprefixed entries need the star";
  ApplyAttrList(b, "", list);
  EXPECT_EQ(b.GetAttributes(false, true), " style=\"font-size:9pt\"");
}

TEST_F(StyleTest, AttrNamesThatAreStyles) {
  const std::tuple<std::string, int, bool, std::string> cases[] = {
      {"width", 19, true, "width"},          {"align", 19, true, "text-align"},
      {"valign", 5, true, "vertical-align"}, {"bgcolor", 5, true, "background-color"},
      {"border", 22, true, "border-width"},  {"border", 19, false, "border"},
      {"title", 19, false, "title"},
  };
  for (const auto& [name, kind, isStyle, mapped] : cases) {
    std::string n = name;
    EXPECT_EQ(IsStyleAttribute(n, kind), isStyle) << name;
    EXPECT_EQ(n, mapped);
  }
}

}  // namespace
}  // namespace qx
