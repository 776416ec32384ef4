#pragma once
// Rich-text values made HTML and CSS: colours, sizes, paragraph styles,
// horizontal lines, anchors, links and pictures, written into the shared
// style buffers; and the repeat table from which the table printer writes the
// XSL that repeats and picks table rows for the page's data.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <memory>
#include <string>
#include <vector>

#include "foundation/richdoc/richdoc.h"

namespace qx {

class TRichView;
class TStyleBuffer;

// Bits of ApplyParaStyle.
enum : int {
  psBorder = 1,
  psBackground = 2,
  psIndent = 4,
  psAlign = 8,
  psMargins = 16,
  psPadding = 32,
  psAll = 63,
  psList = psIndent | psAlign,
  psListItem = psIndent | psAlign | psMargins,
};

class TMRVUtils {
public:
  TMRVUtils() = delete;

  // clWindowText is black, clNone gives ""; "#RRGGBB" otherwise.
  static std::string ColorToHtml(TColor color);
  // 0 gives "", a negative number a percentage, a positive one the number.
  static std::string SizeText(int n);
  // ` name="value"` when both have text; the value is not escaped.
  static std::string AttrText(const std::string& name, const std::string& value);
  static std::string AttrText(const std::string& name, int value);
  // The CSS of the item's paragraph style that Bits select.
  static void ApplyParaStyle(TStyleBuffer& buffer, const TRichStyleSheet& style, const TRichItem& item, int bits);
};

// The list's font as inherited styles of the buffer.
void ListFontStyles(const TRichTextStyle& textStyle, TStyleBuffer& buffer);
std::string HrTag(const TRichBreakItem& item);
std::string AlignName(int align);
std::string BorderStyleName(int style);
int BorderTotalWidth(const TRichBorder& border);
bool ParaHasBoxStyle(const TRichStyleSheet& style, const TRichItem& item);
// <a name="..."></a> for a named checkpoint; "" otherwise.
std::string CheckpointAnchor(const TRichCheckpoint& checkpoint);
// The text after Key up to the next "$.." or the end; "" when Key does not occur.
std::string MacroValue(const std::string& url, const std::string& key);
// The opening a tag of a link item; "" when it has no URL.
std::string LinkOpenTag(const TRichItem& item, TRichView& view);
std::string VAlignName(int valign);
// The img tag of a picture; "" when it has no location.
std::string ImageTag(const TRichPictureItem& item, TRichView& view);

// --- repeat tables ----------------------------------------------------------------

class TMRVRepeatRow {
public:
  std::string Test;  // empty for the otherwise row
  bool Otherwise = false;
  int FirstRow = -1;
  int LastRow = -1;  // never below FirstRow
};

class TMRVRepeatTable {
public:
  // Raises EOMUserError when plain rows and conditional rows are mixed.
  static std::unique_ptr<TMRVRepeatTable> CreateFromTable(const TRichTableItem& table);
  static std::unique_ptr<TMRVRepeatTable> CreateEmpty();

  std::string SortXsl() const;
  std::string ParamsXsl() const;
  // The row entry that starts at RowNumber (1-based); nil for none.
  const TMRVRepeatRow* FindRow(int rowNumber) const;

  std::string If, Sort, Params, ForEach;
  std::vector<std::unique_ptr<TMRVRepeatRow>> Rows;
  int FirstRow = -1;  // 1-based; -1 none
  int LastRow = -1;
  bool RowRangeUsed = false;
  bool WhenRowsUsed = false;
};

}  // namespace qx
