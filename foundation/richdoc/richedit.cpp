/*
 * Presents a QTextDocument to the editor as a flat list of items (text runs, pictures, list
 * markers, tables) and edits it through cursors. The items are computed afresh from blocks and
 * fragments for a query, so positions and indexes hold just until the document changes. Text and
 * paragraph style numbers live in the formats and are checked against a TRichStyleSheet before
 * they index it. Edits group their steps in a TRichEditBlock, which also records the undo name on
 * the document. Changes are collected first and applied afterwards, because setting a format can
 * split or join the fragments being walked.
 */
#include "foundation/richdoc/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"

namespace qx {

namespace {

// A null cursor has no document, and asking it for one fails.
QTextDocument* DocOf(const QTextCursor& cursor) {
  return cursor.isNull() ? nullptr : cursor.document();
}

// Key of a dynamic property on the document. The destructor of TRichEditBlock writes it and
// RichLastUndoName reads it, so both must use this constant.
constexpr const char* kLastUndoProperty = "qxLastUndoName";

// Appends the items of one paragraph in position order. A list marker comes first, then the
// fragments; the callers' searches rely on this order.
void AddBlockItems(const QTextBlock& block, std::vector<TRichEditItem>& out) {
  if (RichIsFillerBlock(block)) return;
  // A paragraph without a style number counts as style 0, so ParaNo is never negative here.
  const int para = std::max(RichParaStyleNoOf(block.blockFormat()), 0);
  bool first = true;
  // The first item added starts the paragraph. In a list that is the marker, so the text after it
  // has StartsParagraph off, although both lie at the same position.
  auto add = [&](TRichEditItem item) {
    item.ParaNo = para;
    item.StartsParagraph = first;
    first = false;
    out.push_back(item);
  };
  if (QTextList* list = block.textList()) {
    TRichEditItem marker;
    marker.Kind = rkListMarker;
    marker.StyleNo = rkListMarker;
    marker.Position = block.position();
    // A list that carries no model numbers still gets a marker: list -1, with the level taken from
    // the indent. An indent of 1 gives level 0, an indent of 3 gives level 2.
    if (!RichListOf(list->format(), marker.ListNo, marker.ListLevel)) {
      marker.ListNo = -1;
      marker.ListLevel = std::max(list->format().indent() - 1, 0);
    }
    add(marker);
  }
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
      // Neighbouring pictures with equal formats share one fragment, so it is cut into one item
      // per character. A fragment at 7 of length 3 gives pictures at 7, 8 and 9.
      for (int k = 0; k < fragment.length(); ++k) {
        TRichEditItem image;
        image.Kind = RichItemKindOf(f);
        image.StyleNo = image.Kind;
        image.Position = fragment.position() + k;
        image.Length = 1;
        add(image);
      }
      continue;
    }
    TRichEditItem text;
    text.StyleNo = std::max(RichTextStyleNoOf(f), 0);
    text.Position = fragment.position();
    text.Length = fragment.length();
    add(text);
  }
  // A length of 1 is the paragraph separator alone. In an empty list paragraph this item follows
  // the marker.
  if (block.length() <= 1) {
    // An empty line is an empty text item, in the format of the block.
    TRichEditItem empty;
    empty.StyleNo = std::max(RichTextStyleNoOf(block.charFormat()), 0);
    empty.Position = block.position();
    add(empty);
  }
}

// Walks a frame in document order. A table becomes a single item and its cells are not entered;
// other frames are flattened into the same list.
void AddRangeItems(QTextFrame::iterator it, const QTextFrame::iterator& end, std::vector<TRichEditItem>& out) {
  for (; it != end; ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        TRichEditItem item;
        item.Kind = rkTable;
        item.StyleNo = rkTable;
        item.ParaNo = std::max(RichParaStyleNoOf(table->format()), 0);
        // The table item also covers the boundary characters before the first and after the last
        // cell position. With firstPosition 11 and lastPosition 30 it starts at 10, has length 21
        // and ends at 31.
        item.Position = table->firstPosition() - 1;
        item.Length = table->lastPosition() + 1 - item.Position;
        item.StartsParagraph = true;
        item.Table = table;
        out.push_back(item);
      } else {
        AddRangeItems(frame->begin(), frame->end(), out);
      }
    } else if (it.currentBlock().isValid()) {
      AddBlockItems(it.currentBlock(), out);
    }
  }
}

// The items of the table cell the cursor stands in, or those of the root frame when it is in no
// cell or Outer is set. Indexes from the two lists must not be mixed.
std::vector<TRichEditItem> ItemsOfPart(const QTextCursor& cursor, bool outer) {
  std::vector<TRichEditItem> items;
  QTextDocument* doc = DocOf(cursor);
  if (!doc) return items;
  if (!outer) {
    if (QTextTable* table = cursor.currentTable()) {
      const QTextTableCell cell = table->cellAt(cursor);
      if (cell.isValid()) {
        AddRangeItems(cell.begin(), cell.end(), items);
        return items;
      }
    }
  }
  AddRangeItems(doc->rootFrame()->begin(), doc->rootFrame()->end(), items);
  return items;
}

// Position ranges of the selection: one, or one per selected table cell.
std::vector<std::pair<int, int>> SelectionRanges(const QTextCursor& cursor) {
  std::vector<std::pair<int, int>> ranges;
  // A block of cells is not one run of text: the positions between its corners also cover cells
  // outside the selected columns. Therefore a range is given for each selected cell.
  if (cursor.hasComplexSelection() && cursor.currentTable()) {
    int row = 0, rows = 0, col = 0, cols = 0;
    cursor.selectedTableCells(&row, &rows, &col, &cols);
    QTextTable* table = cursor.currentTable();
    for (int r = row; r < row + rows; ++r)
      for (int c = col; c < col + cols; ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // cellAt gives the same cell for all grid places it spans. Taking it just at its own top
        // left place keeps its range from being listed twice.
        if (cell.row() != r || cell.column() != c) continue;  // covered by a spanning cell
        ranges.emplace_back(cell.firstPosition(), cell.lastPosition());
      }
    return ranges;
  }
  // Without a selection this is one empty range at the cursor, which paragraph commands read as
  // the current paragraph.
  ranges.emplace_back(cursor.selectionStart(), cursor.selectionEnd());
  return ranges;
}

// Turns anything that cannot index a style list into -1. With three styles, 2 stays 2 while 3 and
// -5 become -1; with an empty list, 0 becomes -1 too.
int ValidStyle(int no, std::size_t count) {
  return no >= 0 && no < static_cast<int>(count) ? no : -1;
}

}  // namespace

std::vector<TRichEditItem> RichEditItems(const QTextCursor& cursor) {
  return ItemsOfPart(cursor, false);
}

// Finds the item the cursor belongs to, in a list sorted by position. Within a line the item
// before the cursor wins; at a paragraph start, the one that begins there. Returns -1 when nothing
// matches.
int RichItemNoAt(const std::vector<TRichEditItem>& items, const QTextCursor& cursor) {
  const int pos = cursor.position();
  const int n = static_cast<int>(items.size());
  if (cursor.atBlockStart()) {
    int marker = -1;
    for (int i = 0; i < n; ++i) {
      if (items[i].Position > pos) break;
      // Applies when the list is the root's and the cursor stands inside a cell: the whole table
      // is then the current item.
      if (items[i].Kind == rkTable && items[i].Position < pos && pos < items[i].End()) return i;
      if (items[i].Position == pos && items[i].StartsParagraph) {
        if (items[i].Kind != rkListMarker) return i;
        // A marker shares its position with the item after it. It is remembered and the search
        // goes on, so the text or picture wins, and the marker is returned when nothing follows it
        // there.
        marker = i;
      } else if (marker >= 0 && items[i].Position == pos) {
        return i;
      }
    }
    if (marker >= 0) return marker;
  }
  // The end counts as inside and the start does not. With items 0 to 5 and 5 to 9, position 5
  // gives the first and position 6 the second.
  for (int i = 0; i < n; ++i)
    if (items[i].Position < pos && pos <= items[i].End()) return i;
  // Items the range test cannot match, such as an empty one or the first in the list, are found by
  // their exact start.
  for (int i = 0; i < n; ++i)
    if (items[i].Position == pos) return i;
  return -1;
}

int RichCurrentItemNo(const QTextCursor& cursor) {
  return RichItemNoAt(RichEditItems(cursor), cursor);
}

// Falls back to rkText when there is no current item, so callers cannot tell that case from real
// text.
TRichItemKind RichCurrentItemKind(const QTextCursor& cursor) {
  const auto items = RichEditItems(cursor);
  const int i = RichItemNoAt(items, cursor);
  return i >= 0 ? items[i].Kind : rkText;
}

int RichCurrentTextStyleNo(const QTextCursor& cursor) {
  if (!DocOf(cursor)) return -1;
  return RichTextStyleNoOf(cursor.charFormat());
}

int RichCurrentParaStyleNo(const QTextCursor& cursor) {
  if (!DocOf(cursor)) return -1;
  return RichParaStyleNoOf(cursor.blockFormat());
}

// Hit testing for the mouse: the item drawn under the point, or -1 when the point is on no text.
int RichItemNoAtPoint(const QTextDocument& doc, const QPointF& point) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  if (!layout) return -1;
  const int pos = layout->hitTest(point, Qt::ExactHit);
  if (pos < 0) return -1;
  // QTextCursor takes a non-const document. The cursor is used here for reading alone.
  QTextCursor c(const_cast<QTextDocument*>(&doc));
  c.setPosition(pos);
  const auto items = RichEditItems(c);
  // Half open, unlike RichItemNoAt: the character at Pos is the one hit. With items 0 to 5 and 5
  // to 9, a hit at 5 means the second item.
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i)
    if (items[i].Kind != rkListMarker && items[i].Position <= pos && pos < items[i].End()) return i;
  return RichItemNoAt(items, c);
}

// Steps back to the item that opens the paragraph, which for a list paragraph is its marker. An
// index outside the list gives -1.
int RichParagraphStart(const std::vector<TRichEditItem>& items, int itemNo) {
  if (itemNo < 0 || itemNo >= static_cast<int>(items.size())) return -1;
  while (itemNo > 0 && !items[itemNo].StartsParagraph) --itemNo;
  return itemNo;
}

// Gives the first and last item the selection touches, both inclusive, or -1 and false when there
// is none. The indexes count in the cell's items while the selection stays in that cell, otherwise
// in the root's.
bool RichSelectedItemRange(const QTextCursor& cursor, int& first, int& last) {
  first = last = -1;
  if (!DocOf(cursor)) return false;
  // The selection's start decides the part, not the cursor's moving end, so selecting backwards
  // gives the same result.
  QTextCursor at = cursor;
  at.setPosition(cursor.selectionStart());
  std::vector<TRichEditItem> items = ItemsOfPart(at, false);
  // A selection that covers several cells or runs past the end of its cell cannot be expressed in
  // that cell's items, so it is counted in the root's, where a table is one item.
  const bool leavesPart =
      !items.empty() && (cursor.hasComplexSelection() || cursor.selectionEnd() > items.back().End());
  if (leavesPart) items = ItemsOfPart(at, true);
  const int n = static_cast<int>(items.size());
  if (n == 0) return false;
  if (!cursor.hasSelection()) {
    first = last = RichItemNoAt(items, cursor);
    return first >= 0;
  }
  // Items that merely touch the selection stay out. With items 0 to 5 and 5 to 9, a selection from
  // 5 to 9 gives the second alone, and one from 4 to 6 gives both.
  const int s = cursor.selectionStart(), e = cursor.selectionEnd();
  for (int i = 0; i < n && first < 0; ++i)
    if (items[i].End() > s) first = i;
  for (int i = n - 1; i >= 0 && last < 0; --i)
    if (items[i].Position < e) last = i;
  if (first < 0 || last < 0 || last < first) {
    first = last = -1;
    return false;
  }
  return true;
}

// True when the selected items are all of one sort: text with text whatever its style, other items
// by equal style number. An empty selection or a single item counts as uniform.
bool RichSelectionUniform(const QTextCursor& cursor) {
  int first = -1, last = -1;
  if (!RichSelectedItemRange(cursor, first, last) || first == last) return true;
  QTextCursor at = cursor;
  at.setPosition(cursor.selectionStart());
  std::vector<TRichEditItem> items = ItemsOfPart(at, false);
  // The same choice of part as in RichSelectedItemRange. First and Last index that list, so the
  // two conditions have to stay in step.
  if (items.empty() || cursor.hasComplexSelection() || cursor.selectionEnd() > items.back().End())
    items = ItemsOfPart(at, true);
  const bool text = items[first].Kind == rkText;
  for (int i = first + 1; i <= last; ++i) {
    if (text && items[i].Kind != rkText) return false;
    if (!text && items[i].StyleNo != items[first].StyleNo) return false;
  }
  return true;
}

// Opens one undo step for its lifetime. It keeps a reference to the cursor, which must outlive it.
// The revision is read before beginEditBlock and compared again in the destructor.
TRichEditBlock::TRichEditBlock(QTextCursor& cursor, std::string name)
    : cursor_(cursor), name_(std::move(name)), steps_(DocOf(cursor) ? DocOf(cursor)->revision() : 0) {
  cursor_.beginEditBlock();
}

// The edit block is closed first; then the name is stored if the revision is no longer the one
// read at the start.
TRichEditBlock::~TRichEditBlock() {
  cursor_.endEditBlock();
  QTextDocument* doc = DocOf(cursor_);
  if (doc && doc->revision() != steps_) doc->setProperty(kLastUndoProperty, ToQString(name_));
}

// Empty when no name was recorded yet, because an unset property reads as an invalid variant.
std::string RichLastUndoName(const QTextDocument& doc) {
  return FromQString(doc.property(kLastUndoProperty).toString());
}

// Asks Answer for a new style number for each selected text run and restyles the run when the
// number is valid and different. Pictures keep their format. Without a selection the format for
// typing changes instead.
void ApplyStyleConversion(QTextCursor& cursor, TRichStyleSheet& sheet, int code, const TRichStyleAnswer& answer) {
  QTextDocument* doc = DocOf(cursor);
  if (!doc || !answer) return;
  TRichEditBlock group(cursor, kRichUndoStyleConversion);
  auto convert = [&](const QTextCharFormat& f, QTextCharFormat& out) {
    // A format without a valid number is treated as style 0, so Answer gets no negative number.
    const int no = std::max(ValidStyle(RichTextStyleNoOf(f), sheet.TextStyles.size()), 0);
    int answered = no;
    try {
      answered = answer(no, code);  // may append styles
    } catch (const std::exception& e) {
      // A failing answer keeps the fragment as it is.
      qWarning("Style conversion: %s", e.what());
      return false;
    }
    // Checked against the size after the answer, since the answer may have appended the very style
    // it returns. The style is likewise looked up by number only now, because appending can move
    // the vector's elements.
    const int next = ValidStyle(answered, sheet.TextStyles.size());
    if (next < 0 || next == no) return false;
    out = RichRestyledFormat(f, sheet.TextStyles[next], next);
    return true;
  };
  if (!cursor.hasSelection()) {
    QTextCharFormat changed;
    if (!convert(cursor.charFormat(), changed)) return;
    // The format set on a bare cursor is lost when it moves. An empty paragraph has no characters
    // to hold it either, so the block's format keeps it as well.
    if (cursor.block().length() <= 1) cursor.setBlockCharFormat(changed);
    cursor.setCharFormat(changed);
    return;
  }
  struct Change {
    int from, to;
    QTextCharFormat format;
    bool wholeBlock;
  };
  std::vector<Change> changes;
  for (const auto& [s, e] : SelectionRanges(cursor)) {
    for (QTextBlock b = doc->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
      if (b.length() <= 1) {
        QTextCharFormat changed;
        // An empty paragraph takes part when its position lies in the half-open selection. One at
        // position 12 counts for a selection from 5 to 13, but not for 5 to 12.
        if (b.position() >= s && b.position() < e && convert(b.charFormat(), changed))
          changes.push_back({b.position(), b.position(), changed, true});
        continue;
      }
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().isImageFormat()) continue;
        // Cuts the run to the selection. A fragment from 10 to 20 with a selection from 15 to 30
        // changes just 15 to 20.
        const int from = std::max(fragment.position(), s);
        const int to = std::min(fragment.position() + fragment.length(), e);
        if (from >= to) continue;
        QTextCharFormat changed;
        if (convert(fragment.charFormat(), changed)) changes.push_back({from, to, changed, false});
      }
    }
  }
  // A cursor of its own, so the caller's selection stays as it is. Its edits still fall into the
  // open edit block, which belongs to the document. Format changes move no characters, so the
  // collected positions remain right.
  QTextCursor c(doc);
  for (const Change& change : changes) {
    c.setPosition(change.from);
    if (change.wholeBlock) {
      c.setBlockCharFormat(change.format);
      continue;
    }
    c.setPosition(change.to, QTextCursor::KeepAnchor);
    c.setCharFormat(change.format);
  }
}

// The paragraph counterpart of ApplyStyleConversion. It covers whole paragraphs from the one with
// the selection's start to the one with its end, and the current paragraph when nothing is
// selected.
void ApplyParaStyleConversion(QTextCursor& cursor, TRichStyleSheet& sheet, int code, const TRichStyleAnswer& answer) {
  QTextDocument* doc = DocOf(cursor);
  if (!doc || !answer) return;
  TRichEditBlock group(cursor, kRichUndoParaConversion);
  std::vector<std::pair<int, QTextBlockFormat>> changes;
  for (const auto& [s, e] : SelectionRanges(cursor)) {
    const QTextBlock last = doc->findBlock(e);
    for (QTextBlock b = doc->findBlock(s); b.isValid(); b = b.next()) {
      if (!RichIsFillerBlock(b)) {
        const QTextBlockFormat f = b.blockFormat();
        const int no = std::max(ValidStyle(RichParaStyleNoOf(f), sheet.ParaStyles.size()), 0);
        int answered = no;
        try {
          answered = answer(no, code);  // may append styles
        } catch (const std::exception& e) {
          // Answered still equals No here, so the paragraph drops out below and the others go on.
          qWarning("Paragraph style conversion: %s", e.what());
        }
        const int next = ValidStyle(answered, sheet.ParaStyles.size());
        if (next >= 0 && next != no)
          changes.emplace_back(b.position(), RichRestyledBlockFormat(f, sheet.ParaStyles[next], next));
      }
      if (b == last) break;
    }
  }
  QTextCursor c(doc);
  for (const auto& [pos, format] : changes) {
    c.setPosition(pos);
    c.setBlockFormat(format);
  }
}

// Gives the selected text runs style No without asking for an answer. An invalid number does
// nothing, and pictures are left out.
void ApplyTextStyle(QTextCursor& cursor, TRichStyleSheet& sheet, int no) {
  if (ValidStyle(no, sheet.TextStyles.size()) < 0) return;
  QTextDocument* doc = DocOf(cursor);
  if (!doc) return;
  // Direct: a fragment already of style No still takes its look.
  TRichEditBlock group(cursor, kRichUndoApplyTextStyle);
  const TRichTextStyle& style = sheet.TextStyles[no];
  if (!cursor.hasSelection()) {
    const QTextCharFormat changed = RichRestyledFormat(cursor.charFormat(), style, no);
    // As in ApplyStyleConversion, an empty paragraph needs the format on its block to keep it.
    if (cursor.block().length() <= 1) cursor.setBlockCharFormat(changed);
    cursor.setCharFormat(changed);
    return;
  }
  std::vector<std::pair<int, int>> spans;
  std::vector<QTextCharFormat> formats;
  for (const auto& [s, e] : SelectionRanges(cursor))
    for (QTextBlock b = doc->findBlock(s); b.isValid() && b.position() <= e; b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().isImageFormat()) continue;
        const int from = std::max(fragment.position(), s);
        const int to = std::min(fragment.position() + fragment.length(), e);
        if (from >= to) continue;
        spans.emplace_back(from, to);
        formats.push_back(RichRestyledFormat(fragment.charFormat(), style, no));
      }
  QTextCursor c(doc);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    c.setPosition(spans[i].first);
    c.setPosition(spans[i].second, QTextCursor::KeepAnchor);
    c.setCharFormat(formats[i]);
  }
}

// Called before text is typed. At the end of an item whose style names a next style, the cursor
// switches to that one, so typing after a link, for example, need not extend the link. True when
// the format was changed.
bool PrepareTypingFormat(QTextCursor& cursor, const TRichStyleSheet& sheet) {
  if (!DocOf(cursor) || cursor.hasSelection() || cursor.atBlockStart()) return false;
  // The cursor's format is that of the character before it. At a paragraph start there is no such
  // character in the paragraph, which is why that case was turned away above.
  const QTextCharFormat before = cursor.charFormat();
  if (before.isImageFormat()) return false;
  const int no = ValidStyle(RichTextStyleNoOf(before), sheet.TextStyles.size());
  if (no < 0) return false;
  const int next = ValidStyle(sheet.TextStyles[no].NextStyleNo, sheet.TextStyles.size());
  if (next < 0 || next == no) return false;
  if (!cursor.atBlockEnd()) {
    // Inside the item the text goes on in its style.
    QTextCursor after = cursor;
    // After this step charFormat describes the character that followed the original position. If
    // style and tag both match, the cursor stood inside one item.
    after.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat f = after.charFormat();
    if (RichTextStyleNoOf(f) == no && RichTagOf(f) == RichTagOf(before)) return false;
  }
  cursor.setCharFormat(RichTextFormat(sheet.TextStyles[next], next));
  return true;
}

// --- lists -----------------------------------------------------------------

namespace {

// The blocks of one part (the root frame or one table cell) in order; the cells
// of the tables in it are parts of their own, added to Others.
void CollectPart(QTextFrame::iterator it, const QTextFrame::iterator& end, std::vector<QTextBlock>& part,
                 std::vector<std::vector<QTextBlock>>& others) {
  for (; it != end; ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int r = 0; r < table->rows(); ++r)
          for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A spanning cell is collected once, at its own top left place.
            if (cell.row() != r || cell.column() != c) continue;
            std::vector<QTextBlock> inCell;
            // Tables nested in the cell add their cells to Others first, so an inner cell comes
            // before the one that holds it. Parts are counted separately, so this order has no
            // effect on numbering.
            CollectPart(cell.begin(), cell.end(), inCell, others);
            others.push_back(std::move(inCell));
          }
      } else {
        CollectPart(frame->begin(), frame->end(), part, others);
      }
    } else if (it.currentBlock().isValid() && !RichIsFillerBlock(it.currentBlock())) {
      part.push_back(it.currentBlock());
    }
  }
}

// Part 0 is the root frame and may be empty; the table cells follow.
std::vector<std::vector<QTextBlock>> DocumentParts(QTextDocument& doc) {
  std::vector<std::vector<QTextBlock>> parts(1);
  std::vector<std::vector<QTextBlock>> cells;
  CollectPart(doc.rootFrame()->begin(), doc.rootFrame()->end(), parts[0], cells);
  for (auto& cell : cells) parts.push_back(std::move(cell));
  return parts;
}

// The table cell that holds a block directly, as (table, row, column); (nil, -1, -1) for the root.
struct PartKey {
  QTextTable* Table = nullptr;
  int Row = -1, Column = -1;
  bool operator==(const PartKey&) const = default;
};

// Uses the innermost table at the block, so two blocks compare equal just when they lie directly
// in the same cell, or both in none.
PartKey PartOf(const QTextBlock& block) {
  QTextCursor c(block);
  PartKey key;
  if (QTextTable* table = c.currentTable()) {
    const QTextTableCell cell = table->cellAt(block.position());
    key = {table, cell.row(), cell.column()};
  }
  return key;
}

// A block leaves its list and keeps the indent it had of its own.
void Detach(const QTextBlock& block) {
  QTextList* list = block.textList();
  if (!list) return;
  // QTextList::remove adds the list's indent to the block's own. The old value is read before and
  // merged back after; without this, a block of indent 0 leaving a list of indent 2 would end with
  // 2.
  const int indent = block.blockFormat().indent();
  list->remove(block);
  QTextBlockFormat f;
  f.setIndent(indent);
  QTextCursor(block).mergeBlockFormat(f);
}

// What a block's marker is to become; none leaves the block as it is.
using TMarkerWish = std::function<std::optional<TRichMarker>(const QTextBlock& block)>;

// Gives every block the marker Wish asks for and groups the blocks of each part
// into QTextLists as the model counts: a restart and a shallower marker of the same
// list begin a new one. A list that already shows a group as asked is kept.
void RegroupLists(QTextDocument& doc, const TRichStyleSheet& sheet, const TMarkerWish& wish) {
  for (const std::vector<QTextBlock>& part : DocumentParts(doc)) {
    // For a list number, the QTextList now being filled at each level. It begins empty for each
    // part, so numbering does not run on from the text into a cell or between cells.
    std::map<int, std::vector<QTextList*>> open;
    // Lists already given to a group in this part. A list kept or created for one group must not
    // be taken over as the start of another.
    std::set<QTextList*> claimed;
    for (const QTextBlock& block : part) {
      const std::optional<TRichMarker> wanted = wish(block);
      // Such a block is passed over without ending the open lists, so numbering goes on after it.
      if (!wanted) continue;
      QTextList* current = block.textList();
      if (wanted->ListNo < 0) {
        Detach(block);
        continue;
      }
      std::vector<QTextList*>& levels = open[wanted->ListNo];
      const int level = std::max(wanted->Level, 0);
      // For markers of levels 0, 1, 1, 0, 1, the second 0 cuts the vector to one entry. The last
      // marker then finds no list at level 1 and starts a new one, counting afresh. A jump
      // straight to level 2 leaves null entries at the levels between.
      levels.resize(level + 1, nullptr);  // a marker ends the counting of the deeper levels
      if (wanted->UseStartFrom || !levels[level]) {
        const QTextListFormat lf =
            RichListFormat(sheet, wanted->ListNo, wanted->Level, wanted->UseStartFrom, wanted->StartFrom);
        // Keeping a list that already fits avoids needless changes in the undo step. The block
        // must be its first item, since this group begins here.
        if (current && !claimed.count(current) && current->format() == lf && current->itemNumber(block) == 0) {
          levels[level] = current;
        } else {
          QTextCursor c(block);
          levels[level] = c.createList(lf);
        }
        claimed.insert(levels[level]);
      } else if (current != levels[level]) {
        levels[level]->add(block);
      }
    }
  }
}

// The marker a block has now; none for a list the bridge did not build.
std::optional<TRichMarker> Kept(const QTextBlock& block) {
  // A default marker means "in no list" and leads to Detach, which does nothing for a block
  // without one. A foreign list gives no wish at all and so keeps its blocks.
  if (!block.textList()) return TRichMarker{};
  TRichMarker m;
  if (!RichBlockMarker(block, m)) return std::nullopt;
  return m;
}

// Runs Change over the selected blocks, one edit block named Name.
void ChangeMarkers(QTextCursor& cursor, const TRichStyleSheet& sheet, const char* name, bool recursive,
                   const std::function<std::optional<TRichMarker>(const QTextBlock&, bool first)>& change) {
  // The whole document is regrouped, not just the selection, because a changed marker can split or
  // join the lists around it. Unselected blocks ask for the marker they have.
  QTextDocument* doc = DocOf(cursor);
  if (!doc) return;
  const std::vector<QTextBlock> selected = RichSelectedParagraphs(cursor, recursive);
  if (selected.empty()) return;
  // Regrouping adds and removes no blocks, so block numbers identify them for the whole run.
  std::map<int, int> order;  // block number -> place in the selection
  for (std::size_t i = 0; i < selected.size(); ++i) order[selected[i].blockNumber()] = static_cast<int>(i);
  TRichEditBlock group(cursor, name);
  RegroupLists(*doc, sheet, [&](const QTextBlock& block) -> std::optional<TRichMarker> {
    const auto it = order.find(block.blockNumber());
    if (it == order.end()) return Kept(block);
    return change(block, it->second == 0);
  });
}

}  // namespace

// Reads a block's marker back in the model's terms. False, with a default marker, for an invalid
// block, one in no list, or a list without model numbers.
bool RichBlockMarker(const QTextBlock& block, TRichMarker& marker) {
  marker = TRichMarker{};
  QTextList* list = block.isValid() ? block.textList() : nullptr;
  if (!list) return false;
  const QTextListFormat lf = list->format();
  int listNo = -1, level = 0;
  if (!RichListOf(lf, listNo, level)) return false;
  marker.ListNo = listNo;
  marker.Level = level;
  int start = 1;
  // The start number sits in the format shared by the whole list, so it is reported for the first
  // item alone. Otherwise each item would look like a restart and RegroupLists would give it a
  // list of its own.
  if (list->itemNumber(block) == 0 && RichListStartOf(lf, start)) {
    marker.UseStartFrom = true;
    marker.StartFrom = start;
  }
  return true;
}

bool RichCurrentMarker(const QTextCursor& cursor, TRichMarker& marker) {
  marker = TRichMarker{};
  if (!DocOf(cursor)) return false;
  return RichBlockMarker(cursor.block(), marker);
}

// The selected paragraphs in document order, filler blocks left out. Without Recursive, a
// selection in running text skips the paragraphs inside tables it crosses.
std::vector<QTextBlock> RichSelectedParagraphs(const QTextCursor& cursor, bool recursive) {
  std::vector<QTextBlock> out;
  QTextDocument* doc = DocOf(cursor);
  if (!doc) return out;
  std::set<int> seen;
  for (auto [s, e] : SelectionRanges(cursor)) {
    // With paragraphs at 0 and 10, a selection from 3 to 10 ends before any character of the
    // second, which therefore does not count. An empty range is not moved, so a bare cursor at a
    // paragraph start keeps its paragraph.
    if (e > s && doc->findBlock(e).position() == e) --e;  // an end at a paragraph start
    const QTextBlock first = doc->findBlock(s);
    const QTextBlock last = doc->findBlock(e);
    // The paragraph at the range's start fixes the part the others are compared with.
    const PartKey part = PartOf(first);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
      if (!RichIsFillerBlock(b) && (recursive || PartOf(b) == part) && seen.insert(b.blockNumber()).second)
        out.push_back(b);
      if (b == last) break;
    }
  }
  return out;
}

void RichApplyListStyle(QTextCursor& cursor, const TRichStyleSheet& sheet, int listNo, int level, int startFrom,
                        bool useStartFrom, bool recursive) {
  // A list number without a first level cannot be shown, so nothing changes and no edit block is
  // opened.
  if (!sheet.ListLevel(listNo, 0)) return;
  ChangeMarkers(cursor, sheet, kRichUndoApplyList, recursive, [&](const QTextBlock& block, bool first) {
    TRichMarker own;
    const bool inList = RichBlockMarker(block, own);
    TRichMarker m;
    m.ListNo = listNo;
    // A negative level keeps the one a paragraph already has, so applying another list style
    // preserves the outline. Paragraphs in no list start at level 0.
    m.Level = level >= 0 ? level : (inList ? own.Level : 0);
    // The restart goes to the first selected paragraph alone; the rest count on from it.
    m.UseStartFrom = useStartFrom && first;
    m.StartFrom = startFrom;
    return std::optional<TRichMarker>(m);
  });
}

void RichRemoveLists(QTextCursor& cursor, const TRichStyleSheet& sheet, bool recursive) {
  ChangeMarkers(cursor, sheet, kRichUndoRemoveLists, recursive,
                [](const QTextBlock&, bool) { return std::optional<TRichMarker>(TRichMarker{}); });
}

// Moves the selected markers by Delta levels within their list style. Paragraphs in no list, or in
// a list the sheet does not know, stay as they are.
void RichChangeListLevels(QTextCursor& cursor, const TRichStyleSheet& sheet, int delta) {
  ChangeMarkers(cursor, sheet, kRichUndoListLevels, false, [&](const QTextBlock& block, bool) {
    std::optional<TRichMarker> m = Kept(block);
    if (!m || m->ListNo < 0 || m->ListNo >= static_cast<int>(sheet.ListStyles.size())) return m;
    const int count = static_cast<int>(sheet.ListStyles[m->ListNo].Levels.size());
    // With 9 levels, level 8 and a Delta of 1 stay at 8, and level 1 with a Delta of -3 goes to 0.
    if (count > 0) m->Level = std::clamp(m->Level + delta, 0, count - 1);
    return m;
  });
}

// Rebuilds the markers of the given lists after their styles changed. The wishes are the present
// markers, but the list format is made anew from the sheet, so a list whose look differs no longer
// passes as a fit and is replaced.
void RichSetListMarkersAgain(QTextDocument& doc, const TRichStyleSheet& sheet, const std::set<int>& lists) {
  if (lists.empty()) return;
  QTextCursor cursor(&doc);
  TRichEditBlock group(cursor, kRichUndoListMarkers);
  RegroupLists(doc, sheet, [&](const QTextBlock& block) -> std::optional<TRichMarker> {
    std::optional<TRichMarker> m = Kept(block);
    if (!m || m->ListNo < 0 || !lists.count(m->ListNo)) return std::nullopt;
    return m;
  });
}

// --- style conversions -----------------------------------------------------

namespace {

// The reuse rule: the style itself when it has the wanted value, else the first
// other style with the copy's format, else the copy appended.
int Reuse(TRichStyleSheet& sheet, int no, bool hasValue, const TRichTextStyle& wanted, const TRichTextStyle& appended) {
  // The style itself comes first, so text that has the wanted value keeps its number and the sheet
  // does not grow with repeated commands.
  if (hasValue) return no;
  const int found = sheet.FindOtherTextStyle(wanted, no);
  if (found >= 0) return found;
  return sheet.AppendTextStyleCopy(appended);
}

// Finds or appends the twin of a style with Jump set as asked, comparing the fields in
// kRichLinkCompareMask.
int LinkStyle(TRichStyleSheet& sheet, int no, bool jump) {
  TRichTextStyle copy = sheet.TextStyles[no];
  copy.Jump = jump;
  int found = sheet.FindTextStyleUnder(copy, kRichLinkCompareMask, no);
  if (found < 0) {
    // A plain copy must not inherit the link's next style, or PrepareTypingFormat would switch
    // away from it at the end of its text.
    if (!jump) copy.NextStyleNo = -1;
    found = sheet.AppendTextStyleCopy(copy);
  }
  return found;
}

}  // namespace

// An invalid number comes back unchanged and the sheet is not touched.
int RichPlainCopyOfStyle(TRichStyleSheet& sheet, int no) {
  if (ValidStyle(no, sheet.TextStyles.size()) < 0) return no;
  return LinkStyle(sheet, no, false);
}

// Returns the number of a style that differs from StyleNo in the one property Code names,
// appending it when needed. StyleNo is never altered here. Invalid numbers, unknown codes and
// unset values give StyleNo back.
int RichConvertTextStyle(TRichStyleSheet& sheet, int styleNo, int code, const TRichConversionValues& values) {
  if (ValidStyle(styleNo, sheet.TextStyles.size()) < 0) return styleNo;
  // Taken by value: appending to TextStyles can move its elements, which would leave a reference
  // dangling.
  const TRichTextStyle style = sheet.TextStyles[styleNo];
  TRichTextStyle copy = style;
  // Shared by the on and off commands. Bold on for a style that is bold already returns the same
  // number.
  auto bit = [&](bool TRichTextStyle::*member, bool on) {
    copy.*member = on;
    return Reuse(sheet, styleNo, style.*member == on, copy, copy);
  };
  switch (code) {
    case rcBoldOn: return bit(&TRichTextStyle::Bold, true);
    case rcItalicOn: return bit(&TRichTextStyle::Italic, true);
    case rcUnderlineOn: return bit(&TRichTextStyle::Underline, true);
    case rcStrikeOutOn: return bit(&TRichTextStyle::StrikeOut, true);
    case rcBoldOff: return bit(&TRichTextStyle::Bold, false);
    case rcItalicOff: return bit(&TRichTextStyle::Italic, false);
    case rcUnderlineOff: return bit(&TRichTextStyle::Underline, false);
    case rcStrikeOutOff: return bit(&TRichTextStyle::StrikeOut, false);
    case rcFontName: {
      // A name that is empty or just spaces and tabs means no font was chosen.
      if (values.FontName.find_first_not_of(" \t") == std::string::npos) return styleNo;
      copy.FontName = values.FontName;
      return Reuse(sheet, styleNo, style.FontName == values.FontName, copy, copy);
    }
    case rcFontSize: {
      if (values.FontSize < 0) return styleNo;
      copy.Size = values.FontSize;
      return Reuse(sheet, styleNo, style.Size == values.FontSize, copy, copy);
    }
    case rcTextColor: {
      if (values.TextColor < 0) return styleNo;
      // Searched with the command's back colour; the copy keeps its own.
      copy.Color = values.TextColor;
      TRichTextStyle wanted = copy;
      wanted.BackColor = values.BackColor;
      return Reuse(sheet, styleNo, style.Color == values.TextColor, wanted, copy);
    }
    case rcHighlight: {
      if (values.HighlightColor < 0) return styleNo;
      copy.BackColor = values.HighlightColor;
      return Reuse(sheet, styleNo, style.BackColor == values.HighlightColor, copy, copy);
    }
    case rcMakeLink: {
      const int link = LinkStyle(sheet, styleNo, true);
      // The link gets a plain partner as its next style, so text typed after the link goes on
      // without it. An existing link style that was found again has its next style replaced as
      // well.
      const int plain = RichPlainCopyOfStyle(sheet, link);
      sheet.TextStyles[link].NextStyleNo = plain;
      return link;
    }
    case rcMakePlain: return LinkStyle(sheet, styleNo, false);
    default: return styleNo;
  }
}

int RichConvertParaStyle(TRichStyleSheet& sheet, int styleNo, int code, int maxIndent) {
  if (ValidStyle(styleNo, sheet.ParaStyles.size()) < 0) return styleNo;
  const TRichParaStyle& style = sheet.ParaStyles[styleNo];
  // A protected style is not exchanged for a variant, so its paragraphs ignore these commands.
  if (style.StyleProtect) return styleNo;
  TRichParaStyle copy = style;
  switch (code) {
    case rpIndentDown:
    case rpIndentUp: copy.LeftIndent = std::clamp(copy.LeftIndent, 0, std::max(maxIndent, 0)); break;
    case rpAlignLeft: copy.Alignment = raLeft; break;
    case rpAlignCenter: copy.Alignment = raCenter; break;
    case rpAlignRight: copy.Alignment = raRight; break;
    case rpAlignJustify: copy.Alignment = raJustify; break;
    default: return styleNo;
  }
  // The copy is compared with the existing styles first, so aligning many paragraphs alike does
  // not append a style for each.
  const int found = sheet.FindParaStyle(copy, styleNo);
  if (found >= 0) return found;
  return sheet.AppendParaStyleCopy(copy);
}

}  // namespace qx

// --- paragraphs, pictures, bookmarks, links and lines -------------------------

namespace qx {

namespace {

// The format of the character at Pos; the block's own for an empty paragraph.
QTextCharFormat FormatAt(const QTextDocument& doc, int pos) {
  const QTextBlock b = doc.findBlock(pos);
  if (!b.isValid()) return {};
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.isValid() && fragment.position() <= pos && pos < fragment.position() + fragment.length())
      return fragment.charFormat();
  }
  return b.charFormat();
}

// The current item and the characters a change of it reaches: the whole item, or the
// selected part when the selection lies inside it. Tables and list markers do not count.
bool CurrentSpan(const QTextCursor& cursor, TRichEditItem& item, int& from, int& to) {
  if (!DocOf(cursor)) return false;
  const std::vector<TRichEditItem> items = RichEditItems(cursor);
  const int i = RichItemNoAt(items, cursor);
  // Tables and markers hold no characters of their own whose format could be changed.
  if (i < 0 || items[i].Kind == rkTable || items[i].Kind == rkListMarker) return false;
  item = items[i];
  from = item.Position;
  to = item.End();
  const int s = cursor.selectionStart(), e = cursor.selectionEnd();
  // With the cursor in an item from 10 to 20, a selection from 12 to 15 gives that span. One from
  // 5 to 15 leaves the item, so the whole of 10 to 20 is taken.
  if (cursor.hasSelection() && !cursor.hasComplexSelection() && s >= from && e <= to) {
    from = s;
    to = e;
  }
  return true;
}

// Every character of From to To (the block's format when the span is empty) takes Change of its format.
void ChangeSpan(QTextDocument& doc, int from, int to, const std::function<void(QTextCharFormat&)>& change) {
  QTextCursor c(&doc);
  if (to <= from) {
    c.setPosition(from);
    // An empty paragraph has no fragment to change, so its block format is the one edited.
    // FormatAt reads from the same place.
    QTextCharFormat f = c.block().charFormat();
    change(f);
    c.setBlockCharFormat(f);
    return;
  }
  std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const int s = std::max(fragment.position(), from);
      const int e = std::min(fragment.position() + fragment.length(), to);
      if (s >= e) continue;
      // Change works on each fragment's own format, so differences between the fragments that it
      // does not touch survive.
      QTextCharFormat f = fragment.charFormat();
      change(f);
      pieces.push_back({{s, e}, f});
    }
  for (const auto& [span, f] : pieces) {
    c.setPosition(span.first);
    c.setPosition(span.second, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
  }
}

// The items the selection's range counts in, as RichSelectedItemRange takes them.
std::vector<TRichEditItem> SelectionItems(const QTextCursor& cursor) {
  // Must choose the part just as RichSelectedItemRange does, since callers use the indexes from
  // there with this list.
  QTextCursor at = cursor;
  at.setPosition(cursor.selectionStart());
  std::vector<TRichEditItem> items = ItemsOfPart(at, false);
  if (items.empty() || cursor.hasComplexSelection() || cursor.selectionEnd() > items.back().End())
    items = ItemsOfPart(at, true);
  return items;
}

bool IsPicture(TRichItemKind kind) {
  return kind == rkPicture || kind == rkHotPicture;
}

}  // namespace

// One entry per selected paragraph, table cells included. A number the sheet does not hold is
// given as -1, not as style 0.
std::vector<int> RichSelectedParaStyles(const QTextCursor& cursor, const TRichStyleSheet& sheet) {
  std::vector<int> out;
  for (const QTextBlock& b : RichSelectedParagraphs(cursor, true))
    out.push_back(ValidStyle(RichParaStyleNoOf(b.blockFormat()), sheet.ParaStyles.size()));
  return out;
}

// The total thickness of a border's lines and the gaps between them. With Width 2 and
// InternalWidth 3, style 1 gives 2, style 2 gives 7, style 3 gives 12, and styles 4 and 5 give 9.
// Negative widths count as 0, and so do other styles.
int RichBorderTotalWidth(const TRichBorder& border) {
  const int w = std::max(border.Width, 0), inner = std::max(border.InternalWidth, 0);
  switch (border.Style) {
    case 1: return w;
    case 2: return 2 * w + inner;
    case 3: return 3 * w + 2 * inner;
    case 4:
    case 5: return 3 * w + inner;  // a double-thick line and a thin one
    default: return 0;
  }
}

bool RichCurrentPicture(const QTextCursor& cursor, TRichPictureState& picture) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to) || !IsPicture(item.Kind)) return false;
  const QTextImageFormat f = FormatAt(*cursor.document(), item.Position).toImageFormat();
  picture = {};
  picture.Kind = item.Kind;
  picture.FileName = FromQString(f.name());
  // A size that is not set reads as 0, which RichSetCurrentPicture takes as "not set", so reading
  // and writing back keeps it unset.
  picture.Width = f.hasProperty(QTextFormat::ImageWidth) ? static_cast<int>(std::lround(f.width())) : 0;
  picture.Height = f.hasProperty(QTextFormat::ImageHeight) ? static_cast<int>(std::lround(f.height())) : 0;
  switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle: picture.VAlign = vaMiddle; break;
    case QTextCharFormat::AlignTop: picture.VAlign = vaTop; break;
    case QTextCharFormat::AlignBottom: picture.VAlign = vaBottom; break;
    default: picture.VAlign = vaBaseline; break;
  }
  picture.Tag = RichTagOf(f);
  const QVariant image = cursor.document()->resource(QTextDocument::ImageResource, QUrl(f.name()));
  // Picture stays null when the document has no image under this name.
  if (image.canConvert<QImage>()) picture.Picture = image.value<QImage>();
  return true;
}

// Exchanges the current picture's name, image and size in place. False when the current item is no
// picture.
bool RichSetCurrentPicture(QTextCursor& cursor, const std::string& fileName, const QImage& picture, int width,
                           int height) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to) || !IsPicture(item.Kind)) return false;
  QTextDocument& doc = *cursor.document();
  TRichEditBlock group(cursor, kRichUndoChangePicture);
  const QString name = ToQString(fileName);
  // With a null image just the name changes, and the picture shown is whatever the document finds
  // under it.
  if (!picture.isNull()) doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
  ChangeSpan(doc, item.Position, item.End(), [&](QTextCharFormat& f) {
    QTextImageFormat image = f.toImageFormat();
    image.setName(name);  // the alignment, tag and checkpoint stay as they are
    // Clearing the property differs from storing 0: without it the image takes its natural size.
    if (width > 0)
      image.setWidth(width);
    else
      image.clearProperty(QTextFormat::ImageWidth);
    if (height > 0)
      image.setHeight(height);
    else
      image.clearProperty(QTextFormat::ImageHeight);
    f = image;
  });
  return true;
}

void RichInsertPicture(QTextCursor& cursor, const TRichStyleSheet& sheet, const std::string& fileName,
                       const QImage& picture, int vAlign) {
  if (!DocOf(cursor)) return;
  TRichEditBlock group(cursor, kRichUndoInsertPicture);
  // Inside the edit block, so one undo brings the replaced text back and removes the picture.
  if (cursor.hasSelection()) cursor.removeSelectedText();
  TRichData data;
  // The part is given the document's own sheet, so its style numbers mean the same at the place of
  // insertion.
  data.Style = sheet;
  TRichDocument part;
  auto& item = part.Add(std::make_unique<TRichPictureItem>());
  item.FileName = fileName;
  item.VAlign = vAlign;
  item.Start = rsSameLine;
  item.ParaNo = std::max(RichParaStyleNoOf(cursor.blockFormat()), 0);
  TRichQtImages images;
  // Gives the picture for any name asked, as the part holds just one.
  images.Picture = [&](const std::string&) { return picture; };
  RichInsertDocument(cursor, data, part, images);
}

bool RichCurrentCheckpoint(const QTextCursor& cursor, TRichCheckpointState& checkpoint) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to)) return false;
  const QTextDocument& doc = *cursor.document();
  // The format at the first character of the span decides, so a selection inside the item is
  // judged by its start.
  const std::optional<TRichCheckpoint> cp = RichCheckpointOf(FormatAt(doc, from));
  if (!cp) return false;
  checkpoint = {};
  checkpoint.Name = cp->Name;
  checkpoint.Tag = cp->Tag;
  checkpoint.RaiseEvent = cp->RaiseEvent;
  // Counted over the whole document, table cells in their place.
  int number = 0;
  for (QTextBlock b = doc.begin(); b.isValid() && b.position() <= from; b = b.next()) {
    if (b.length() <= 1) {
      if (b.position() < from && RichCheckpointOf(b.charFormat())) ++number;
      continue;
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.position() + fragment.length() <= from &&
          RichCheckpointOf(fragment.charFormat()))
        ++number;
    }
  }
  checkpoint.Number = number;
  return true;
}

void RichSetCurrentCheckpoint(QTextCursor& cursor, const std::string& name, const std::string& undoName) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to)) return;
  QTextDocument& doc = *cursor.document();
  TRichCheckpoint cp;
  // Renaming keeps the old tag, while RaiseEvent is reset below.
  if (const auto old = RichCheckpointOf(FormatAt(doc, from))) cp.Tag = old->Tag;
  cp.Name = name;
  cp.RaiseEvent = false;
  TRichEditBlock group(cursor, undoName);
  ChangeSpan(doc, from, to, [&](QTextCharFormat& f) { RichSetCheckpoint(f, cp); });
}

void RichRemoveCurrentCheckpoint(QTextCursor& cursor, const std::string& undoName) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to)) return;
  TRichEditBlock group(cursor, undoName);
  // The whole item: a checkpoint belongs to all of it.
  ChangeSpan(*cursor.document(), item.Position, item.End(),
             [&](QTextCharFormat& f) { RichSetCheckpoint(f, std::nullopt); });
}

// Empty both when there is no current item and when it has no tag.
std::string RichCurrentItemTag(const QTextCursor& cursor) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to)) return {};
  return RichTagOf(FormatAt(*cursor.document(), from));
}

void RichSetCurrentItemTag(QTextCursor& cursor, const std::string& tag) {
  TRichEditItem item;
  int from = 0, to = 0;
  if (!CurrentSpan(cursor, item, from, to)) return;
  TRichEditBlock group(cursor, kRichUndoSetTag);
  ChangeSpan(*cursor.document(), from, to, [&](QTextCharFormat& f) { RichSetTag(f, tag); });
}

// Cuts a selection of several items down to its last one when that is a picture; other selections
// stay as they are. The result tells whether anything is selected.
bool RichReduceToLastPicture(QTextCursor& cursor) {
  int first = -1, last = -1;
  if (!cursor.hasSelection()) return false;
  if (!RichSelectedItemRange(cursor, first, last)) return cursor.hasSelection();
  if (first == last) return true;
  // Last counts in the part RichSelectedItemRange chose, so the items come from the matching list
  // and not from RichEditItems.
  const std::vector<TRichEditItem> items = SelectionItems(cursor);
  if (last < static_cast<int>(items.size()) && IsPicture(items[last].Kind)) {
    cursor.setPosition(items[last].Position);
    cursor.setPosition(items[last].End(), QTextCursor::KeepAnchor);
  }
  return cursor.hasSelection();
}

void RichInsertLine(QTextCursor& cursor, const TRichStyleSheet& sheet, int width, int style, TColor color) {
  if (!DocOf(cursor)) return;
  TRichEditBlock group(cursor, kRichUndoInsertLine);
  // Grouped with the insertion, so a single undo restores the replaced text.
  if (cursor.hasSelection()) cursor.removeSelectedText();
  TRichData data;
  data.Style = sheet;
  TRichDocument part;
  auto& line = part.Add(std::make_unique<TRichBreakItem>());
  line.Width = std::max(width, 1);
  line.Style = style;
  line.Color = color;
  // The line takes over the paragraph style at the cursor.
  line.ParaNo = std::max(RichParaStyleNoOf(cursor.blockFormat()), 0);
  RichInsertDocument(cursor, data, part);
}

void RichCollapseWithStyle(QTextCursor& cursor, const TRichStyleSheet& sheet, int no) {
  if (!DocOf(cursor)) return;
  // Happens even when No is invalid: the selection is dropped in any case and the cursor stands at
  // its end.
  cursor.setPosition(cursor.selectionEnd());
  if (ValidStyle(no, sheet.TextStyles.size()) < 0) return;
  // Without a selection this changes no text, just the format of what is typed next at this
  // cursor.
  cursor.setCharFormat(RichTextFormat(sheet.TextStyles[no], no));
}

}  // namespace qx
