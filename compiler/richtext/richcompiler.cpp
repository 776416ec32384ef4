/*
 * Walks a rich-text document item by item and prints it as HTML mixed with XSL instructions.
 * Compile sets up a TMRVCompiler, whose WriteAll sends tables to TMRVTablePrinter and other items
 * through WriteItem to the HTML writer. The table printer writes straight to the same stream and
 * calls WriteAll again for the content of its cells, so the walk is recursive. All of them share
 * the style stacks, the walk globals and one marker compiler, which is why tags are closed, levels
 * popped and markers reset at fixed points around a table.
 */
#include "compiler/richtext/richcompiler.h"

#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/emit/support.h"
#include "compiler/expr/template.h"
#include "compiler/richtext/htmlwriter.h"
#include "compiler/richtext/richutils.h"
#include "compiler/richtext/richview.h"
#include "compiler/stylestacks.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Covers both list kinds, because the walk remembers only a list's level number and not whether it
// was numbered.
constexpr std::uint32_t kListLevels = TagKindBit(tkOrderedList) | TagKindBit(tkBulletList);

// Non-ASCII characters as numeric character references, "&", "<" and ">" as entities.
std::string ToCharacterReferences(const std::string& text) {
  // Example: the bytes C3 A9 start with 3, then (3 << 6) | 0x29 gives 233, so "&#233;" goes out.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '&')
        out += "&amp;";
      else if (c == '<')
        out += "&lt;";
      else if (c == '>')
        out += "&gt;";
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A stray continuation byte (80 to BF) gets length 1 and so fails the validity test below.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::uint32_t code = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
    // A sequence cut off by the end of the text is invalid from the start, which also keeps the
    // loop from reading past the end.
    bool valid = length > 1 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      // A byte that is no UTF-8 goes out as it is.
      out += static_cast<char>(c);
      // Only one byte is consumed, so decoding picks up again at the very next byte.
      ++i;
      continue;
    }
    out += "&#" + std::to_string(code) + ";";
    i += static_cast<size_t>(length);
  }
  return out;
}

// Level N of the marker's list, N limited to the last level.
const TRichListLevel* MarkerLevel(const TRichStyleSheet& sheet, const TRichListMarkerItem& marker) {
  // Null for a list number outside the sheet or a list without levels; WriteItem then treats the
  // list as a bullet list.
  if (marker.ListNo < 0 || marker.ListNo >= static_cast<int>(sheet.ListStyles.size())) return nullptr;
  const std::vector<TRichListLevel>& levels = sheet.ListStyles[static_cast<size_t>(marker.ListNo)].Levels;
  if (levels.empty()) return nullptr;
  return &levels[static_cast<size_t>(std::clamp(marker.Level, 0, static_cast<int>(levels.size()) - 1))];
}

const char* VerticalAlignName(int valign) {
  switch (valign) {
    case cvMiddle: return "middle";
    case cvBottom: return "bottom";
    default: return "top";
  }
}

std::string Px(int n) {
  return std::to_string(n) + "px";
}

// A size of SizeText with "px" after a number, not after a percentage.
std::string SizeValue(int n) {
  // An empty size stays empty instead of becoming a bare "px".
  const std::string size = TMRVUtils::SizeText(n);
  if (size.empty() || size.back() == '%') return size;
  return size + "px";
}

// Without a resolver nothing can be ignored, so the answer is false. The table printer has to ask
// this itself because its tags go directly to the stream, not through the writer.
bool InsideFalseBlock() {
  T_MScriptResolver* resolver = RichTextContext().Resolver;
  return resolver && resolver->GetIgnoreStack().Ignoring();
}

}  // namespace

// --- compiler -------------------------------------------------------------------------------

TMRVCompiler::TMRVCompiler(TRichView& view, std::uint16_t options)
    : view_(view), options_(options), markers_(options) {}

// Must run before WriteAll, which hands these values to each writer it creates.
void TMRVCompiler::SetDefaults(const std::string& family, const std::string& size, const std::string& color) {
  family_ = Trim(family);
  if (family_.empty()) family_ = "Verdana";
  color_ = Trim(color);
  if (color_.empty()) color_ = "#000000";
  size_ = ParseRichFontSize(size);
  if (size_ <= 0) size_ = 10;
}

// Runs for the main document and again, nested, for the cells of a table. Each call has its own
// writer, but the globals, the list level and the marker compiler are shared, so they are set back
// at the start.
void TMRVCompiler::WriteAll(const TRichDocument& document) {
  if (!out_) return;
  TMHTMLWriter writer(*out_);
  TRichWalkGlobals& globals = RichWalkGlobals();
  currentListLevel_ = -1;
  globals.NewListAllowed = true;
  globals.ListStart = false;
  markers_.Reset();
  writer.SetDefaultFont(family_, size_, color_);
  for (int i = 0; i < document.Count(); ++i) {
    const TRichItem& item = document.Item(i);
    // Null unless the item is a marker with something after it; WriteItem takes the font styles of
    // a new list from here.
    globals.TextAfterMarker = item.Kind() == rkListMarker && i + 1 < document.Count() ? &document.Item(i + 1) : nullptr;
    if (item.Kind() == rkTable) {
      writer.MarkTableFollows();
      // The table printer writes to the stream behind the writer's back, so every open tag has to
      // end first or the table would land inside it.
      writer.CloseTags(true, htParagraphBlock);
      TMRVTablePrinter(*this, view_.Data.Style, writer, static_cast<const TRichTableItem&>(item)).Print();
      // The walks of the cells used the same marker compiler, with cell items and with writers
      // that no longer exist.
      markers_.Reset();
    } else {
      WriteItem(document, i, writer);
    }
  }
  writer.CloseTags(true, htParagraphBlock);
}

// Call only for text items, since the cast is unchecked. For a Unicode style, "a&lt;é" is decoded
// to "a<é", turned into "a&lt;&#233;" and decoded again to "a<&#233;": non-ASCII characters end up
// as references and markup characters as plain text.
std::string TMRVCompiler::ItemText(const TRichItem& item) const {
  const auto& textItem = static_cast<const TRichTextItem&>(item);
  const bool unicode = view_.Data.TextStyleOf(item).Unicode && !Trim(textItem.Text).empty();
  std::string text = textItem.Text;
  if (unicode) text = DecodeEntities(ToCharacterReferences(DecodeEntities(text)));
  if (const auto& expand = RichTextContext().ExpandShortHands) text = expand(text);
  // Done after the short-hands are expanded, so the expander sees ordinary "&#233;" references,
  // and any that it adds are marked as well.
  if (unicode) text = ReplaceAllText(text, "&#", "\x0E#");
  // A blank text run reaches the writer as "\f", which sets it apart from the empty text passed
  // for pictures, rules and markers.
  if (Trim(text).empty()) text = "\f";
  return text;
}

// Gathers what the writer must know about one item (pending picture, rule, anchor, paragraph and
// list state) and ends with WriteText, which writes the run. The pending parts therefore have to
// be set before that last call.
void TMRVCompiler::WriteItem(const TRichDocument& document, int index, TMHTMLWriter& writer) {
  const TRichItem& item = document.Item(index);
  const TRichStyleSheet& sheet = view_.Data.Style;
  const TRichItemKind kind = item.Kind();
  TRichWalkGlobals& globals = RichWalkGlobals();
  TStyleStackManager& stacks = StyleStacks();

  std::string text;
  if (kind == rkPicture || kind == rkHotPicture)
    writer.SetPendingImage(ImageTag(static_cast<const TRichPictureItem&>(item), view_));
  else if (kind == rkBreak)
    writer.SetPendingRule(HrTag(static_cast<const TRichBreakItem&>(item)));
  else if (kind == rkText)
    text = ItemText(item);

  if (item.Checkpoint) writer.SetPendingAnchor(CheckpointAnchor(*item.Checkpoint));
  const std::string linkTag = view_.Data.IsJump(item) ? LinkOpenTag(item, view_) : std::string();

  const int align = sheet.ParaStyle(item.ParaNo).Alignment;
  // The first item takes the other branch even when it is marked as continuing a line, because
  // there is no line before it.
  if (item.Start == rsSameLine && index > 0) {
    writer.SetParagraph(false, false, align);
  } else {
    const int previousAlign = index > 0 ? sheet.ParaStyle(document.Item(index - 1).ParaNo).Alignment : align;
    // Cleared for every item that starts a line and set again only for a marker that opens a list;
    // OpenList in the marker compiler depends on it.
    globals.ListStart = false;
    bool block = false;
    // The previous run's font span closes before every run; closed here, before this
    // paragraph's levels open, its pop cannot take them along.
    writer.CloseTags(false, htFontSpan);
    if (kind == rkListMarker) {
      const auto& marker = static_cast<const TRichListMarkerItem&>(item);
      // After an ordinary paragraph any marker opens a list. Directly after another list item only
      // counter 1 does, so counters 1, 2, 3 open one list and a nested item numbered 1 opens
      // another.
      if (globals.NewListAllowed || marker.Counter == 1) {
        // A new list closes the open paragraph anyway; so it does before the list's level opens.
        writer.CloseTags(false, htParagraph);
        globals.NewListAllowed = false;
        currentListLevel_ = marker.Level;
        const TRichListLevel* level = MarkerLevel(sheet, marker);
        const std::uint8_t listKind = level && level->Numbered() ? tkOrderedList : tkBulletList;
        stacks.PushAll(listKind);
        TStyleBuffer& listStyle = ListStyle();
        listStyle.Reset(listKind);
        globals.ListStart = true;
        // The list takes its font from the text that follows the marker; a picture after the
        // marker, or nothing, adds no font styles.
        if (globals.TextAfterMarker && globals.TextAfterMarker->IsText())
          ListFontStyles(sheet.TextStyle(globals.TextAfterMarker->StyleNo()), listStyle);
        TMRVUtils::ApplyParaStyle(listStyle, sheet, item, psList);
      } else {
        // Back at a shallower level, the inner list's styles must no longer apply to the item
        // pushed next.
        if (marker.Level < currentListLevel_) {
          stacks.PopAll(kListLevels);
          currentListLevel_ = marker.Level;
        }
        stacks.PushAll(tkListItem);
        TStyleBuffer& itemStyle = ListItemStyle();
        itemStyle.Reset(tkListItem);
        TMRVUtils::ApplyParaStyle(itemStyle, sheet, item, psListItem);
      }
    } else {
      // Any line start that is not a marker ends the run of items, so the next marker opens a list
      // whatever its counter.
      globals.NewListAllowed = true;
      if (currentListLevel_ > 0) {
        stacks.PopAll(TagKindBit(tkListItem));
        // From level 2 this pops twice and leaves the level at 0.
        while (currentListLevel_ > 0) {
          stacks.PopAll(kListLevels);
          --currentListLevel_;
        }
      }
      // A paragraph gets a block of its own only for what a line break cannot carry:
      // box styles (its own, or the previous paragraph's that must not reach over it),
      // an alignment other than the one in force, or a horizontal line.
      block =
          (item.StartsParagraph() || index == 0) && (kind == rkBreak || ParaHasBoxStyle(sheet, item) ||
                                                     (index > 0 && ParaHasBoxStyle(sheet, document.Item(index - 1))) ||
                                                     stacks.DiffersFrom(csTextAlign, AlignName(align)));
      // At the start of a cell only non-empty text may get a block; the cell's own tag already
      // carries the first paragraph's alignment.
      if (globals.FirstItemInCell)
        block = block && kind == rkText && !static_cast<const TRichTextItem&>(item).Text.empty();
      TStyleBuffer& paragraphStyle = ParagraphStyle();
      if (block) {
        // A new block closes every open tag anyway; closed before the paragraph's level
        // opens, their pops leave it alone.
        writer.CloseTags(true, htParagraphBlock);
        stacks.PushAll(tkParagraph);
        paragraphStyle.Reset(tkParagraph);
        TMRVUtils::ApplyParaStyle(paragraphStyle, sheet, item, psAll);
      } else {
        // A block the writer opens by itself (after a list) takes no earlier paragraph's style.
        paragraphStyle.Reset(tkParagraph);
      }
    }
    // The first item of a document always comes through this branch, so the flag affects that item
    // alone.
    globals.FirstItemInCell = false;

    // An explicit new line stays a plain line break and leaves the marker compiler untouched.
    bool lineBreak = item.Start == rsNewLine;
    if (!lineBreak) {
      if (kind == rkListMarker) {
        // With marker, text, marker the item two places back is a marker. With two runs of text
        // between them it is not, and IsNewList then reports no restart as long as a current
        // marker exists.
        const bool afterMarker = index >= 2 && document.Item(index - 2).Kind() == rkListMarker;
        markers_.MarkerStart(static_cast<const TRichListMarkerItem&>(item), sheet, afterMarker, writer);
      } else if (kind != rkBreak) {
        markers_.EndList(writer);
        const TRichItemKind previous = index > 0 ? document.Item(index - 1).Kind() : rkText;
        // A paragraph that needs no block and keeps the alignment of the text or linked picture
        // before it is joined to it by a line break.
        if (!block && align == previousAlign && index > 0 && (previous == rkText || previous == rkHotPicture))
          lineBreak = true;
      }
    }
    writer.SetParagraph(lineBreak, block, align);
    if (block && kind == rkBreak) {
      // A rule's block has no tag whose end would close its level.
      WriteText(text, view_.Data.TextStyleOf(item), writer, linkTag);
      // Pairs with the paragraph level pushed above for this block.
      stacks.PopAll(TagKindBit(tkParagraph));
      return;
    }
  }
  WriteText(text, view_.Data.TextStyleOf(item), writer, linkTag);
}

// Font and style flags are set for every item, pictures and rules included, so nothing carries
// over from the previous run.
void TMRVCompiler::WriteText(const std::string& text, const TRichTextStyle& style, TMHTMLWriter& writer,
                             const std::string& linkTag) {
  writer.SetFont(style.FontName, style.Size, style.CharSpacing, TMRVUtils::ColorToHtml(style.BackColor),
                 TMRVUtils::ColorToHtml(style.Color));
  writer.SetStyleFlags(style.Bold, style.Italic, style.Underline, style.StrikeOut);
  // The setter marks a link as pending even for an empty text, so it must not be called for a run
  // without a link.
  if (!linkTag.empty()) writer.SetPendingLink(linkTag);
  writer.WriteText(text);
}

// --- table printer --------------------------------------------------------------------------

TMRVTablePrinter::TMRVTablePrinter(TMRVCompiler& compiler, const TRichStyleSheet& style, TMHTMLWriter& writer,
                                   const TRichTableItem& table)
    : compiler_(compiler), style_(style), writer_(writer), table_(table) {
  // Fixed once, because the table's level kind, which must match between push and pop, and all
  // border styles depend on it.
  simpleBorder_ = CheckSimpleBorder();
}

// True for a raised table with lowered cell borders of 1 pixel: table width 2 passes, table width
// 0 does not. In that case TableBorder writes only the width, and CellBorders only the hidden
// sides.
bool TMRVTablePrinter::CheckSimpleBorder() const {
  return GetStyleLevel() < 6 && table_.BorderWidth >= table_.CellBorderWidth && table_.CellBorderWidth == 1 &&
         table_.BorderStyle == tbRaised && table_.CellBorderStyle == tbLowered;
}

// A missing cell and a cell without items both count as left-aligned.
std::string TMRVTablePrinter::FirstParagraphAlign(const TRichTableCell* cell) const {
  if (!cell || cell->Document.Count() == 0) return "left";
  return AlignName(style_.ParaStyle(cell->Document.Item(0).ParaNo).Alignment);
}

// Writes nothing inside a false template block. Otherwise the nesting is condition, alignment div,
// table, loop, choice, row, cell, and everything opened here is closed in reverse order.
void TMRVTablePrinter::Print() {
  if (InsideFalseBlock() || !compiler_.Stream()) return;
  std::string& out = *compiler_.Stream();
  TXSLPrinter& printer = XSLPrinter();
  TStyleStackManager& stacks = StyleStacks();

  // Columns that no row gives a cell of their own are sized by an extra row.
  const int columns = table_.ColCount();
  // For each column, the first row with a cell that spans only that column. If row 0 is one cell
  // across two columns and row 1 has two cells, both entries are 1 and the widths go on row 1.
  std::vector<int> firstSingleRow(static_cast<size_t>(columns), -1);
  for (int r = 0; r < table_.RowCount(); ++r)
    for (int c = 0; c < columns; ++c)
      if (const TRichTableCell* cell = table_.Cell(r, c);
          cell && cell->ColSpan == 1 && firstSingleRow[static_cast<size_t>(c)] == -1)
        firstSingleRow[static_cast<size_t>(c)] = r;
  // One column without such a cell is enough to switch the whole table: no cell gets a width, and
  // all widths come from the extra row.
  const bool fixedColumns = std::any_of(firstSingleRow.begin(), firstSingleRow.end(), [](int r) { return r == -1; });
  std::vector<int> widths;

  const std::unique_ptr<TMRVRepeatTable> repeat = TMRVRepeatTable::CreateFromTable(table_);
  const bool conditional = !repeat->If.empty();
  if (conditional) out += "<xsl:if test=\"" + printer.RecordDataPaths(repeat->If) + "\">";

  const std::string tableAlign = AlignName(style_.ParaStyle(table_.ParaNo).Alignment);
  // The div is written only when the table's alignment differs from the one in force around it.
  const bool wrapped = stacks.DiffersFrom(csTextAlign, tableAlign);
  if (wrapped) {
    stacks.PushAll(tkDiv);
    TStyleBuffer& wrapper = TableStyle();
    wrapper.Reset(tkDiv);
    SetStackedStyle(wrapper, csTextAlign, tableAlign);
    out += "\x03\x04<div" + wrapper.GetAttributes(false, true) + ">";
  }

  const std::uint8_t tableKind = simpleBorder_ ? tkRichTable : tkTable;
  stacks.PushAll(tableKind);
  out += TableOpenTag();

  const TMRVRepeatRow* when = nullptr;
  for (int r = 0; r < table_.RowCount(); ++r) {
    // The repeat's rows count from 1. With FirstRow 2 and LastRow 3, the loop opens before the row
    // at index 1 and closes after the one at index 2; rows outside that range are printed once.
    const int rowNumber = r + 1;
    if (rowNumber == repeat->FirstRow) {
      out += "<xsl:for-each select=\"" + printer.RecordDataPaths(repeat->ForEach) + "\">" + repeat->SortXsl() +
             repeat->ParamsXsl();
      if (repeat->WhenRowsUsed) out += "<xsl:choose>";
    }
    if (repeat->WhenRowsUsed && rowNumber >= repeat->FirstRow && rowNumber <= repeat->LastRow) {
      // A branch stays current until its last row. If one covers rows 2 to 3, row 3 opens nothing,
      // and row 4 looks for the next branch.
      if (!when || rowNumber > when->LastRow) {
        when = repeat->FindRow(rowNumber);
        if (when) {
          if (when->Otherwise)
            out += "<xsl:otherwise>";
          else
            out += "<xsl:when test=\"" + printer.RecordDataPaths(when->Test) + "\">";
        }
      }
    }

    const std::vector<std::unique_ptr<TRichTableCell>>& row = table_.Rows[static_cast<size_t>(r)];
    int rowHeight = 0;
    // Cells that span several rows are left out, since their height is not that of this row alone.
    for (const auto& cell : row)
      if (cell && cell->RowSpan == 1) rowHeight = std::max(rowHeight, cell->BestHeight);
    stacks.PushAll(tkRow);
    out += RowOpenTag(r);
    // The new places start at 0, meaning no width found yet.
    if (fixedColumns) widths.resize(row.size(), 0);
    bool firstCell = true;
    for (size_t c = 0; c < row.size(); ++c) {
      const TRichTableCell* cell = row[c].get();
      if (!cell) continue;
      stacks.PushAll(tkRichCell);
      // CellOpenTag only adds to this buffer, so it has to be emptied here or the previous cell's
      // styles would show up again.
      CellStyle().Reset(tkCell);
      const bool withWidth = !fixedColumns && c < firstSingleRow.size() && firstSingleRow[c] == r;
      // The row height goes on the first cell only, which is enough to set it for the whole row.
      out += CellOpenTag(*cell, firstCell ? rowHeight : 0, withWidth);
      firstCell = false;
      // Set again for each cell, because WriteItem clears it with the first item.
      RichWalkGlobals().FirstItemInCell = true;
      compiler_.WriteAll(cell->Document);
      stacks.PopAll(TagKindBit(tkRichCell));
      out += "</td>";
      // A later row's width replaces an earlier one unless it is 0.
      if (fixedColumns && cell->BestWidth != 0) widths[c] = cell->BestWidth;
    }
    out += "\x03\x05</tr>";
    stacks.PopAll(TagKindBit(tkRow));

    // The branch closes before the choice and the loop, because a row can be the last of all
    // three.
    if (when && rowNumber == when->LastRow) {
      out += when->Otherwise ? "</xsl:otherwise>" : "</xsl:when>";
      when = nullptr;
    }
    if (rowNumber == repeat->LastRow) {
      if (repeat->WhenRowsUsed) out += "</xsl:choose>";
      out += "</xsl:for-each>";
    }
  }
  // Comes after the last row and outside the loop, so it is written once however many records are
  // repeated.
  if (fixedColumns) out += SizingRow(widths);
  stacks.PopAll(TagKindBit(tableKind));
  out += "\x03\x05</table>\x03\x04";
  if (wrapped) {
    out += "\x03\x04</div>";
    stacks.PopAll(TagKindBit(tkDiv));
  }
  if (conditional) out += "</xsl:if>";
}

// Builds the complete tag text at once, because RowOpenTag resets and reuses the same style
// buffer.
std::string TMRVTablePrinter::TableOpenTag() {
  TStyleBuffer& style = RichTableStyle();
  style.Reset(simpleBorder_ ? tkRichTable : tkTable);
  style.SetStyle("width", SizeValue(table_.BestWidth));
  SetStackedStyle(style, csBackgroundColor, TMRVUtils::ColorToHtml(table_.Color));
  TMRVUtils::ApplyParaStyle(style, style_, table_, psAll);
  const TRichTableCell* first = table_.RowCount() > 0 ? table_.Cell(0, 0) : nullptr;
  // The table starts from the alignment of its top left cell; a cell that differs sets its own.
  SetStackedStyle(style, csTextAlign, FirstParagraphAlign(first));
  TableBorder(style);
  // HTML has one spacing for both directions, so the two are averaged in whole numbers: 2 and 3
  // give "2px".
  style.SetAttribute("cellspacing", Px((table_.CellVSpacing + table_.CellHSpacing) / 2));
  style.SetAttribute("cellpadding", Px(table_.CellPadding));
  ApplyAttrList(style, "*table");
  style.ExtraClasses = table_.TableClass;
  return "\x03\x04<table" + style.GetAttributes(false, true) + ">" + "\x03\x03";
}

void TMRVTablePrinter::TableBorder(TStyleBuffer& style) const {
  style.SetStyle("border-width", Px(table_.BorderWidth));
  if (simpleBorder_) return;
  const std::string c = TMRVUtils::ColorToHtml(table_.BorderColor), l = TMRVUtils::ColorToHtml(table_.BorderLightColor);
  switch (table_.BorderStyle) {
    case tbRaised: style.SetStyle("border-style", "outset"); break;
    case tbLowered: style.SetStyle("border-style", "inset"); break;
    case tbColor:
      style.SetStyle("border-style", "solid");
      style.SetStyle("border-color", c);
      break;
    case tbRaisedColor:
      style.SetStyle("border-style", "solid");
      // CSS reads four colours as top, right, bottom, left: here the top and left sides get
      // BorderColor, the right and bottom sides BorderLightColor.
      style.SetStyle("border-color", Format("%s %s %s %s", c, l, l, c));
      break;
    case tbLoweredColor:
      style.SetStyle("border-style", "solid");
      style.SetStyle("border-color", Format("%s %s %s %s", l, c, c, l));
      break;
    default: break;
  }
}

std::string TMRVTablePrinter::RowOpenTag(int row) const {
  TStyleBuffer& style = RichTableStyle();
  style.Reset(tkRow);
  const TRichTableCell* first = nullptr;
  // Stops at the first place that holds a cell; in a row with none, the pointer ends as null and
  // the row falls back to "top".
  for (const auto& cell : table_.Rows[static_cast<size_t>(row)])
    if ((first = cell.get())) break;
  SetStackedStyle(style, csVerticalAlign, first ? VerticalAlignName(first->VAlign) : "top");
  return "\x03\x04<tr" + style.GetAttributes(false, true) + ">" + "\x03\x03";
}

// Expects CellStyle to be reset by the caller. A rowHeight of 0 means that no height is written,
// and spans of 1 are left to the HTML default.
std::string TMRVTablePrinter::CellOpenTag(const TRichTableCell& cell, int rowHeight, bool withWidth) const {
  TStyleBuffer& style = CellStyle();
  if (cell.RowSpan > 1) style.SetAttribute("rowspan", std::to_string(cell.RowSpan));
  if (cell.ColSpan > 1) style.SetAttribute("colspan", std::to_string(cell.ColSpan));
  if (withWidth) style.SetStyle("width", SizeValue(cell.BestWidth));
  // A row without a height of its own is as high as its content.
  if (rowHeight > 0) style.SetStyle("height", Px(rowHeight));
  SetStackedStyle(style, csVerticalAlign, VerticalAlignName(cell.VAlign));
  SetStackedStyle(style, csTextAlign, FirstParagraphAlign(&cell));
  // A cell in the table's own colour needs no background of its own.
  if (cell.Color != table_.Color) SetStackedStyle(style, csBackgroundColor, TMRVUtils::ColorToHtml(cell.Color));
  CellBorders(style, cell);
  return "\x03\x04<td" + style.GetAttributes(false, true) + ">";
}

void TMRVTablePrinter::CellBorders(TStyleBuffer& style, const TRichTableCell& cell) const {
  if (!simpleBorder_) {
    // clNone on a cell means that it uses the table's cell border colour; the light colour falls
    // back separately.
    const TColor color = cell.BorderColor != clNone ? cell.BorderColor : table_.CellBorderColor;
    const TColor light = cell.BorderLightColor != clNone ? cell.BorderLightColor : table_.CellBorderLightColor;
    const std::string c = TMRVUtils::ColorToHtml(color), l = TMRVUtils::ColorToHtml(light);
    if (table_.CellBorderWidth != 0) style.SetStyle("border-width", Px(table_.CellBorderWidth));
    if (table_.CellBorderWidth > 0) {
      switch (table_.CellBorderStyle) {
        case tbRaised: style.SetStyle("border-style", "outset"); break;
        case tbLowered: style.SetStyle("border-style", "inset"); break;
        case tbColor:
          style.SetStyle("border-style", "solid");
          if (table_.BorderStyle != tbColor || color != table_.BorderColor) style.SetStyle("border-color", c);
          break;
        case tbRaisedColor:
          style.SetStyle("border-style", "solid");
          style.SetStyle("border-color", Format("%s %s %s %s", l, c, c, l));
          break;
        case tbLoweredColor:
          style.SetStyle("border-style", "solid");
          style.SetStyle("border-color", Format("%s %s %s %s", c, l, l, c));
          break;
        default: break;
      }
    }
  }
  // Applies to simple borders too, and is set after the general border styles because it takes
  // single sides away from them.
  if (!cell.VisibleTop) style.SetStyle("border-top", "none");
  if (!cell.VisibleRight) style.SetStyle("border-right", "none");
  if (!cell.VisibleBottom) style.SetStyle("border-bottom", "none");
  if (!cell.VisibleLeft) style.SetStyle("border-left", "none");
}

// One empty cell per column carries the width. The height of 0 is needed only on the first cell,
// since all share the row.
std::string TMRVTablePrinter::SizingRow(const std::vector<int>& widths) const {
  std::string out = "<tr>";
  TStyleBuffer& style = ElementStyle();
  const std::string& closer = CompileSettings().Closer;
  for (size_t i = 0; i < widths.size(); ++i) {
    style.Reset(tkRow);
    if (i == 0) style.SetStyle("height", "0px");
    style.SetStyle("width", SizeValue(widths[i]));
    out += "<td" + style.GetAttributes(false, true) + closer + ">";
  }
  return out + "</tr>";
}

// --- entry ----------------------------------------------------------------------------------

void TMRVXSLCompiler::SetDefaultFont(const std::string& family, const std::string& size, const std::string& color) {
  // Family and colour are kept as given; SetDefaults trims them and fills in defaults when Compile
  // runs.
  family_ = family;
  size_ = NormalizeFontSize(size);
  color_ = color;
}

void TMRVXSLCompiler::Compile() {
  if (!out_) return;
  TMRVCompiler compiler(view_, options_);
  compiler.SetDefaults(family_, size_, color_);
  compiler.SetStream(*out_);
  // The page's levels are as they were whatever the rich text left open.
  TStyleStackManager& stacks = StyleStacks();
  // The level count of stack 0 is the mark to return to; the loop after the walk relies on each
  // PopAll(0) lowering it.
  const int levels = stacks.Stack(0).LevelCount();
  compiler.WriteAll(view_.Data.Document);
  while (stacks.Stack(0).LevelCount() > levels) stacks.PopAll(0);
}

}  // namespace qx
