/*
 * Turns rich-text values into CSS and HTML pieces and repeat instructions into XSL text. Paragraph
 * and list styles go into a buffer the caller passes in, while rules and pictures use the shared
 * buffer from TableStyle() on a stack level of their own, which has to be popped again. A link
 * starts as one string from the view, with its extra values packed behind "$..name.." marks, and
 * is unpacked here into attributes. Repeat tables are filled once by CreateFromTable, which checks
 * that the row entries fit together; the lookup and the XSL writers afterwards only read them.
 */
#include "compiler/richtext/richutils.h"

#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/support.h"
#include "compiler/richtext/richview.h"
#include "compiler/stylestacks.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/colorutils.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/richdoc/richrepeat.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Inheritable properties that the CSS style codes do not name.
constexpr int kLineHeight = 6, kTextIndent = 9;

std::string Px(int n) {
  return std::to_string(n) + "px";
}

// The style buffer cuts attribute values before "px"; the location goes in afterwards.
constexpr const char* kSourcePlaceholder = "\x01src\x01";

// The first name is the kind of row entry already met, the second the kind that clashes with it.
const char* const kMissingRowsError = "When \"%s\" parameter is used \"%s\" parameter cannot be used";

}  // namespace

// Both special values are answered before ColorToRGB sees them, so window text is a fixed black
// and not a system colour, and no colour gives no text.
std::string TMRVUtils::ColorToHtml(TColor color) {
  if (color == clWindowText) return "#000000";
  if (color == clNone) return {};
  return ColorToHexText(ColorToRGB(color));
}

std::string TMRVUtils::SizeText(int n) {
  if (n == 0) return {};
  // Widened before the sign is turned, because the lowest int has no positive counterpart in int.
  // For example, -50 gives "50%".
  if (n < 0) return std::to_string(-static_cast<long long>(n)) + "%";
  return std::to_string(n);
}

// Both parts are trimmed before the test, so a value of blanks drops the whole attribute. The
// result begins with a blank and can be appended straight to a tag name.
std::string TMRVUtils::AttrText(const std::string& name, const std::string& value) {
  const std::string n = Trim(name), v = Trim(value);
  if (n.empty() || v.empty()) return {};
  return Format(" %s=\"%s\"", n, v);
}

// A zero is written as "0" here, because its text is not empty; a caller that wants zero left out
// goes through SizeText first.
std::string TMRVUtils::AttrText(const std::string& name, int value) {
  return AttrText(name, std::to_string(value));
}

// Each bit adds its own group of properties, and only psPadding and psMargins affect each other.
// Defaults such as a first indent of 0 or a line spacing of 100 write nothing, so the surrounding
// style stays in force.
void TMRVUtils::ApplyParaStyle(TStyleBuffer& buffer, const TRichStyleSheet& sheet, const TRichItem& item, int bits) {
  const TRichParaStyle& para = sheet.ParaStyle(item.ParaNo);
  const TRichBorder& border = para.Border;
  if (bits & psIndent) {
    if (para.FirstIndent != 0) SetStackedStyle(buffer, kTextIndent, Px(para.FirstIndent));
    if (para.LineSpacing != 100) SetStackedStyle(buffer, kLineHeight, std::to_string(para.LineSpacing) + "%");
  }
  // Set for left alignment too, so that a left paragraph can differ from a surrounding element
  // that is centred.
  if (bits & psAlign) SetStackedStyle(buffer, csTextAlign, AlignName(para.Alignment));
  if ((bits & psBorder) && border.Style != 0) {
    buffer.SetStyle("border-style", BorderStyleName(border.Style));
    if (const int width = BorderTotalWidth(border); width > 0) {
      buffer.SetStyle("border-width", Px(width));
      buffer.SetStyle("border-color", ColorToHtml(border.Color));
      // The style, width and colour above cover all four sides; a hidden side is switched off
      // singly.
      if (!border.VisibleTop) buffer.SetStyle("border-top", "none");
      if (!border.VisibleRight) buffer.SetStyle("border-right", "none");
      if (!border.VisibleBottom) buffer.SetStyle("border-bottom", "none");
      if (!border.VisibleLeft) buffer.SetStyle("border-left", "none");
    }
  }
  if ((bits & psBackground) && para.BackColor != clNone)
    SetStackedStyle(buffer, csBackgroundColor, ColorToHtml(para.BackColor));
  const bool offsets = (bits & psPadding) != 0;
  if (offsets &&
      (border.OffsetTop != 0 || border.OffsetRight != 0 || border.OffsetBottom != 0 || border.OffsetLeft != 0))
    buffer.SetStyle("padding", Format("%dpx %dpx %dpx %dpx", border.OffsetTop, border.OffsetRight, border.OffsetBottom,
                                      border.OffsetLeft));
  // The document measures its spacing from the text, whereas a CSS margin starts outside the
  // padding. With psPadding the offset is therefore taken out of the margin: a space before of 10
  // and a top offset of 4 give padding 4 and margin 6, still 10 in all. Without psPadding the
  // margin is the full 10. An offset larger than the spacing makes the margin negative.
  if (bits & psMargins) {
    const int top = para.SpaceBefore - (offsets ? border.OffsetTop : 0);
    const int right = para.RightIndent - (offsets ? border.OffsetRight : 0);
    const int bottom = para.SpaceAfter - (offsets ? border.OffsetBottom : 0);
    const int left = para.LeftIndent - (offsets ? border.OffsetLeft : 0);
    if (top == right && right == bottom && bottom == left)
      buffer.SetStyle("margin", Px(top));
    else
      buffer.SetStyle("margin", Format("%dpx %dpx %dpx %dpx", top, right, bottom, left));
  }
}

// Uses the stacked setter for all three, since these properties are inherited by the list's
// content and are compared with the level around it.
void ListFontStyles(const TRichTextStyle& textStyle, TStyleBuffer& buffer) {
  SetStackedStyle(buffer, csFontFamily, textStyle.FontName);
  SetStackedStyle(buffer, csFontSize, std::to_string(textStyle.Size) + "pt");
  SetStackedStyle(buffer, csColor, TMRVUtils::ColorToHtml(textStyle.Color));
}

std::string HrTag(const TRichBreakItem& item) {
  // The rule's colour is its own: on a level of its own it does not reach the text after it.
  TStyleStackManager& stacks = StyleStacks();
  // PushAll and PopAll have to pair up, and the attributes are read while the level is still
  // pushed.
  stacks.PushAll(tkRule);
  TStyleBuffer& style = TableStyle();
  style.Reset(tkRule);
  // The item's width is the thickness of the line, so it becomes the CSS height. The zero margin
  // takes away the space browsers put around a rule by default.
  style.SetStyle("height", Px(item.Width));
  style.SetStyle("color", TMRVUtils::ColorToHtml(item.Color));
  style.SetStyle("margin", "0px");
  const std::string attributes = style.GetAttributes(true, true);
  stacks.PopAll(TagKindBit(tkRule));
  return "<hr" + attributes + CompileSettings().Closer + ">";
}

// Left doubles as the answer for values the switch does not know.
std::string AlignName(int align) {
  switch (align) {
    case raRight: return "right";
    case raCenter: return "center";
    case raJustify: return "justify";
    default: return "left";
  }
}

// Styles 2 to 5 share "double" and differ only in the total width that BorderTotalWidth gives
// them. A number outside 0 to 5 gives "".
std::string BorderStyleName(int style) {
  if (style == 0) return "none";
  if (style == 1) return "solid";
  if (style >= 2 && style <= 5) return "double";
  return {};
}

// The lines and the gaps between them added up, as CSS wants one width for the whole border. With
// Width 2 and InternalWidth 3, style 1 gives 2, style 2 gives 5, style 3 gives 8, and styles 4 and
// 5 give 6. The halving rounds down: Width 1 counts as 1 there.
int BorderTotalWidth(const TRichBorder& border) {
  switch (border.Style) {
    case 1: return border.Width;
    case 2: return border.Width + border.InternalWidth;
    case 3: return border.Width + 2 * border.InternalWidth;
    case 4:
    case 5: return border.Width * 3 / 2 + border.InternalWidth;
    default: return 0;
  }
}

// Spacing and side indents count only when positive, but a first indent counts when negative too.
// Alignment and border play no part in the answer.
bool ParaHasBoxStyle(const TRichStyleSheet& sheet, const TRichItem& item) {
  const TRichParaStyle& para = sheet.ParaStyle(item.ParaNo);
  return para.FirstIndent != 0 || para.BackColor != clNone || para.LineSpacing != 100 || para.SpaceBefore > 0 ||
         para.SpaceAfter > 0 || para.LeftIndent > 0 || para.RightIndent > 0;
}

std::string CheckpointAnchor(const TRichCheckpoint& checkpoint) {
  // The trimmed name serves only for this test; the anchor keeps outer blanks as underscores, so "
  // part 1" becomes "_part_1".
  if (Trim(checkpoint.Name).empty()) return {};
  // Names are typed by users; escaped so that the fragment stays well-formed.
  return "<a name=\"" + XmlAttrEscape(ReplaceAllText(checkpoint.Name, " ", "_")) + "\"></a>";
}

// With "a.htm$..target.._blank$..class..big" and the key "$..target.." the result is "_blank". An
// empty value and a missing key both give "".
std::string MacroValue(const std::string& url, const std::string& key) {
  const size_t at = url.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  // The search starts behind the key, which itself begins with "$.." and would otherwise end the
  // value at once.
  const size_t end = url.find("$..", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string LinkOpenTag(const TRichItem& item, TRichView& view) {
  const std::string url = view.URLNeeded ? view.URLNeeded(item) : std::string();
  if (url.empty()) return {};
  const std::string cls = MacroValue(url, "$..class.."), onclick = MacroValue(url, "$..onclick..");
  const std::string target = MacroValue(url, "$..target.."), accessKey = MacroValue(url, "$..acckey..");
  // The address is what stands before the first mark; without a mark, find gives npos and substr
  // takes the whole string.
  const std::string href = url.substr(0, url.find("$.."));
  const auto attribute = [](const std::string& value) { return TextToXml(value, true, false); };
  // The attribute list is shared, so it is emptied before this link adds to it; whatever an
  // earlier element left would end up in the tag.
  ResetElementAttributes();
  AddElementAttribute("href", attribute(href));
  // A strict doctype drops the target with a warning.
  AddTargetAttribute(attribute(target));
  AddElementAttribute("accesskey", attribute(accessKey));
  AddElementAttribute("onclick", attribute(onclick));
  AddElementAttribute("class", attribute(cls));
  // Static attributes go inside the tag and dynamic ones directly behind it, so the link's content
  // must be appended after this string.
  return "<a" + GetStaticAttributes() + ">" + GetDynamicAttributes(false);
}

// Only the middle position has a CSS value here; any other gives "", which leaves the picture on
// the baseline unless a style says otherwise.
std::string VAlignName(int valign) {
  return valign == vaMiddle ? "middle" : std::string();
}

std::string ImageTag(const TRichPictureItem& item, TRichView& view) {
  const std::string location = view.SaveImage ? view.SaveImage(item) : std::string();
  // The picture's alignment is its own: on a level of its own it does not reach what follows.
  TStyleStackManager& stacks = StyleStacks();
  stacks.PushAll(tkImage);
  // The guard pops the level on the early return for an empty location, at the normal end and when
  // one of the view's answers throws.
  struct TPop {
    ~TPop() { StyleStacks().PopAll(TagKindBit(tkImage)); }
  } pop;
  TStyleBuffer& style = TableStyle();
  style.Reset(tkImage);
  SetStackedStyle(style, csVerticalAlign, VAlignName(item.VAlign));
  if (location.empty()) return {};
  style.SetStyle("border-width", "0px");
  int width = item.Width, height = item.Height;
  // The view is asked only when a side is missing, and only that side is filled in. A document
  // width of 120 without a height and a file of 200 by 100 give 120 by 100.
  if ((width <= 0 || height <= 0) && view.PictureSize) {
    int ownWidth = 0, ownHeight = 0;
    if (view.PictureSize(item, ownWidth, ownHeight)) {
      if (width <= 0) width = ownWidth;
      if (height <= 0) height = ownHeight;
    }
  }
  // A size that is not known is left to the browser.
  if (width > 0) style.SetStyle("width", Px(width));
  if (height > 0) style.SetStyle("height", Px(height));
  style.SetAttribute("src", kSourcePlaceholder);
  const TCompileSettings& cs = CompileSettings();
  const std::string attributes =
      ReplaceAllText(style.GetAttributes(false, true), kSourcePlaceholder, SlashesForBackslashes(location));
  return "<img" + attributes + cs.AltAttr + cs.Closer + ">";
}

// --- repeat tables ------------------------------------------------------------------------

std::unique_ptr<TMRVRepeatTable> TMRVRepeatTable::CreateEmpty() {
  return std::make_unique<TMRVRepeatTable>();
}

// Never returns null: without any instruction the caller gets the empty table, whose rows are -1.
std::unique_ptr<TMRVRepeatTable> TMRVRepeatTable::CreateFromTable(const TRichTableItem& table) {
  auto result = CreateEmpty();
  const TRichTableRepeat repeat = ParseRepeatInstruction(table.RepeatText);
  // An entry with neither row numbers nor a condition does not make the table active by itself.
  const bool anyRow = std::any_of(repeat.Rows.begin(), repeat.Rows.end(), [](const TRichRepeatRow& r) {
    return r.FirstRow != -1 || r.LastRow != -1 || !r.Condition.empty();
  });
  const bool active = !repeat.If.empty() || !repeat.ForEach.empty() || !repeat.Sort.empty() || !repeat.Params.empty() ||
                      repeat.OtherwiseFirst != -1 || anyRow;
  if (!active) return result;
  TMRVRepeatTable& t = *result;
  t.If = repeat.If;
  t.Sort = repeat.Sort;
  t.Params = repeat.Params;
  t.ForEach = repeat.ForEach;
  for (const TRichRepeatRow& entry : repeat.Rows) {
    if (!entry.Condition.empty()) {
      // The clash is tested in both branches, because the two kinds of entry can come in either
      // order.
      if (t.RowRangeUsed) RaiseOMErrorFmt<EOMUserError>(kMissingRowsError, "row", "row-when");
      // The range of the table spans its conditional entries, with -1 meaning none yet. Entries 3
      // to 4 and then 2 to 2 give a first row of 3, then 2, and a last row of 4.
      t.FirstRow = t.FirstRow == -1 ? entry.FirstRow : std::min(t.FirstRow, entry.FirstRow);
      t.LastRow = std::max({t.LastRow, entry.FirstRow, entry.LastRow});
      t.WhenRowsUsed = true;
      auto row = std::make_unique<TMRVRepeatRow>();
      row->Test = entry.Condition;
      row->FirstRow = entry.FirstRow;
      // A missing last row is -1, so the larger value turns an entry with only a first row of 3
      // into 3 to 3.
      row->LastRow = std::max(entry.FirstRow, entry.LastRow);
      t.Rows.push_back(std::move(row));
    } else {
      if (t.WhenRowsUsed) RaiseOMErrorFmt<EOMUserError>(kMissingRowsError, "row-when", "row");
      t.RowRangeUsed = true;
      // A plain entry adds nothing to Rows; it sets the table's range and replaces that of an
      // earlier plain entry.
      t.FirstRow = entry.FirstRow;
      t.LastRow = std::max(entry.FirstRow, entry.LastRow);
    }
  }
  // Handled after the loop, so that the otherwise entry stands last in Rows, behind the
  // conditions, the order XSL asks for in a choice.
  if (repeat.OtherwiseFirst != -1) {
    if (t.RowRangeUsed) RaiseOMErrorFmt<EOMUserError>(kMissingRowsError, "row", "row-otherwise");
    const int last = std::max(std::max(repeat.OtherwiseFirst, repeat.OtherwiseLast), -1);
    t.LastRow = std::max(t.LastRow, last);
    auto row = std::make_unique<TMRVRepeatRow>();
    row->Otherwise = true;
    row->FirstRow = repeat.OtherwiseFirst;
    row->LastRow = last;
    t.Rows.push_back(std::move(row));
  }
  return result;
}

// A row inside an entry's range but not at its start gives null: with an entry for 2 to 4, only 2
// finds it. When two entries share a start, the one added first wins.
const TMRVRepeatRow* TMRVRepeatTable::FindRow(int rowNumber) const {
  if (rowNumber < FirstRow) return nullptr;
  for (const auto& row : Rows)
    if (row->FirstRow == rowNumber) return row.get();
  return nullptr;
}

// Semicolons part the sort keys and commas the fields of a key, whose position decides the
// attribute. The key "name,d" selects name in descending order; "price,a,u,en,n" fills all five
// attributes. Values without a short form are written as they stand.
std::string TMRVRepeatTable::SortXsl() const {
  static const char* const kNames[] = {"select", "order", "case-order", "lang", "data-type"};
  std::string out;
  for (const std::string& key : SplitAndTrim(Trim(Sort), ';')) {
    const std::vector<std::string> fields = SplitAndTrim(key, ',');
    std::string attributes;
    // Fields past the fifth name nothing.
    for (size_t i = 0; i < fields.size() && i < std::size(kNames); ++i) {
      std::string value = fields[i];
      // An empty field leaves its attribute out, so the XSLT default applies.
      if (value.empty()) continue;
      if (i == 1 && value == "a") value = "ascending";
      if (i == 1 && value == "d") value = "descending";
      if (i == 2 && value == "l") value = "lower-first";
      if (i == 2 && value == "u") value = "upper-first";
      if (i == 4 && value == "t") value = "text";
      if (i == 4 && value == "n") value = "number";
      if (i == 4 && value == "q") value = "QName";
      attributes += Format(" %s=\"%s\"", kNames[i], value);
    }
    if (!attributes.empty()) out += Format("<xsl:sort %s/>", attributes);
  }
  return out;
}

std::string TMRVRepeatTable::ParamsXsl() const {
  // A single comma anywhere makes the comma the delimiter; semicolons part the entries only in a
  // list without commas.
  const char delimiter = Params.find(',') == std::string::npos ? ';' : ',';
  TItemParserEx parser(Params, delimiter, false);
  std::string out;
  while (!parser.Eof()) {
    const std::string item = Trim(parser.Next());
    if (item.empty()) continue;
    std::string name = item, select = item;
    // Only the first colon parts name and value, so "p:ns:item" declares p with the path
    // "ns:item". An entry without a colon, such as "city", serves as both name and path.
    if (const size_t colon = item.find(':'); colon != std::string::npos) {
      name = Trim(item.substr(0, colon));
      select = Trim(item.substr(colon + 1));
    }
    out += "<xsl:variable name=\"" + name + "\" select=\"" + XSLPrinter().RecordDataPaths(select) + "\"/>";
  }
  return out;
}

}  // namespace qx
