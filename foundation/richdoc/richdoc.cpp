/*
 * Holds the working parts of the rich-document model: style lookup, deep copy and comparison of
 * items, table geometry, and the passes that keep a whole TRichData consistent. Items refer to
 * styles by index, so a change to a style list must be followed by a change to the items, as
 * DeleteUnusedStyles does in one go. The passes over the whole go through WalkRichItems or
 * WalkRichDocuments, which descend into table cells. After edits, TRichData::Normalize brings
 * style numbers into range, spreads each paragraph's style over its items and then numbers the
 * list markers.
 */
#include "foundation/richdoc/richdoc.h"

#include <algorithm>
#include <map>
#include <set>

#include "foundation/strutils.h"

namespace qx {

// --- style sheet ----------------------------------------------------------

bool TRichTextStyle::SameFormat(const TRichTextStyle& o) const {
  // A new field that shows must be added here and, with a bit of its own, in SameFormatUnder;
  // otherwise the searches would take two styles that look different for the same one.
  return FontName == o.FontName && Size == o.Size && Color == o.Color && BackColor == o.BackColor && Bold == o.Bold &&
         Italic == o.Italic && Underline == o.Underline && StrikeOut == o.StrikeOut && Jump == o.Jump &&
         CharSpacing == o.CharSpacing && Unicode == o.Unicode;
}

// An unequal property counts only when its bit is in the mask. With rtpBold | rtpSize, two styles
// that differ in colour alone still match; with mask 0 any two styles do.
bool TRichTextStyle::SameFormatUnder(const TRichTextStyle& o, unsigned mask) const {
  auto differs = [mask](unsigned prop, bool unequal) { return (mask & prop) && unequal; };
  return !(differs(rtpFontName, FontName != o.FontName) || differs(rtpSize, Size != o.Size) ||
           differs(rtpColor, Color != o.Color) || differs(rtpBackColor, BackColor != o.BackColor) ||
           differs(rtpBold, Bold != o.Bold) || differs(rtpItalic, Italic != o.Italic) ||
           differs(rtpUnderline, Underline != o.Underline) || differs(rtpStrikeOut, StrikeOut != o.StrikeOut) ||
           differs(rtpJump, Jump != o.Jump) || differs(rtpCharSpacing, CharSpacing != o.CharSpacing) ||
           differs(rtpUnicode, Unicode != o.Unicode));
}

// NoWrap, ReadOnly and StyleProtect take part although they steer behaviour, so a list paragraph
// style is not taken for a plain one with the same indents.
bool TRichParaStyle::SameFormat(const TRichParaStyle& o) const {
  return Alignment == o.Alignment && FirstIndent == o.FirstIndent && LeftIndent == o.LeftIndent &&
         RightIndent == o.RightIndent && SpaceBefore == o.SpaceBefore && SpaceAfter == o.SpaceAfter &&
         LineSpacing == o.LineSpacing && BackColor == o.BackColor && Border == o.Border && NoWrap == o.NoWrap &&
         ReadOnly == o.ReadOnly && StyleProtect == o.StyleProtect;
}

namespace {

// Never fails, so callers need no check of their own. The fallback is static because a reference
// to it leaves the function; a reference into the list is good only until the list grows or is
// rebuilt.
template <class T>
const T& StyleAt(const std::vector<T>& list, int no) {
  static const T fallback{};
  if (list.empty()) return fallback;
  if (no < 0 || no >= static_cast<int>(list.size())) return list.front();
  return list[no];
}

// Trying the preferred number first lets an item keep its style when several have the same format:
// if styles 1 and 4 match, preferred 4 answers 4, while preferred -1 answers 1. A preferred number
// out of range is ignored.
template <class T>
int FindSame(const std::vector<T>& list, const T& style, int preferred) {
  const int n = static_cast<int>(list.size());
  if (preferred >= 0 && preferred < n && list[preferred].SameFormat(style)) return preferred;
  for (int i = 0; i < n; ++i)
    if (list[i].SameFormat(style)) return i;
  return -1;
}

// Skipping one index lets a caller ask whether a style has a twin: with equal styles 2 and 5,
// except 2 answers 5.
template <class T>
int FindOther(const std::vector<T>& list, const T& style, int except) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i)
    if (i != except && list[i].SameFormat(style)) return i;
  return -1;
}

// The style comes by value, so clearing Standard leaves the caller's style alone, even when that
// is an element of this very list. The false flag is what later lets DeleteUnusedStyles drop the
// copy.
template <class T>
int AppendCopy(std::vector<T>& list, T style) {
  style.Standard = false;
  list.push_back(std::move(style));
  return static_cast<int>(list.size()) - 1;
}

// Unlike AppendCopy this keeps Standard as given, so the caller decides whether the new style may
// be dropped later. Names are not compared, so the style found may carry another name than the one
// asked for.
template <class T>
int FindOrAdd(std::vector<T>& list, const T& style, int preferred) {
  const int found = FindSame(list, style, preferred);
  if (found >= 0) return found;
  list.push_back(style);
  return static_cast<int>(list.size()) - 1;
}

}  // namespace

const TRichTextStyle& TRichStyleSheet::TextStyle(int no) const {
  return StyleAt(TextStyles, no);
}

const TRichParaStyle& TRichStyleSheet::ParaStyle(int no) const {
  return StyleAt(ParaStyles, no);
}

// There is no fallback here, unlike for text and paragraph styles: a marker may name a list or
// level that does not exist, and callers such as Renumber test for nullptr.
const TRichListLevel* TRichStyleSheet::ListLevel(int listNo, int level) const {
  if (listNo < 0 || listNo >= static_cast<int>(ListStyles.size())) return nullptr;
  const auto& levels = ListStyles[listNo].Levels;
  if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
  return &levels[level];
}

int TRichStyleSheet::FindTextStyle(const TRichTextStyle& style, int preferred) const {
  return FindSame(TextStyles, style, preferred);
}
int TRichStyleSheet::FindParaStyle(const TRichParaStyle& style, int preferred) const {
  return FindSame(ParaStyles, style, preferred);
}
int TRichStyleSheet::FindListStyle(const TRichListStyle& style) const {
  return FindSame(ListStyles, style, -1);
}
int TRichStyleSheet::FindOtherTextStyle(const TRichTextStyle& style, int except) const {
  return FindOther(TextStyles, style, except);
}
int TRichStyleSheet::FindOtherParaStyle(const TRichParaStyle& style, int except) const {
  return FindOther(ParaStyles, style, except);
}
// The same order of search as FindSame, but comparing under the mask; with mask 0 it answers the
// preferred number when that is in range, else 0 if there is a style at all.
int TRichStyleSheet::FindTextStyleUnder(const TRichTextStyle& style, unsigned mask, int preferred) const {
  const int n = static_cast<int>(TextStyles.size());
  if (preferred >= 0 && preferred < n && TextStyles[preferred].SameFormatUnder(style, mask)) return preferred;
  for (int i = 0; i < n; ++i)
    if (TextStyles[i].SameFormatUnder(style, mask)) return i;
  return -1;
}
int TRichStyleSheet::AppendTextStyleCopy(const TRichTextStyle& style) {
  return AppendCopy(TextStyles, style);
}
int TRichStyleSheet::AppendParaStyleCopy(const TRichParaStyle& style) {
  return AppendCopy(ParaStyles, style);
}
int TRichStyleSheet::FindOrAddTextStyle(const TRichTextStyle& style, int preferred) {
  return FindOrAdd(TextStyles, style, preferred);
}
int TRichStyleSheet::FindOrAddParaStyle(const TRichParaStyle& style, int preferred) {
  return FindOrAdd(ParaStyles, style, preferred);
}
int TRichStyleSheet::FindOrAddListStyle(const TRichListStyle& style) {
  return FindOrAdd(ListStyles, style, -1);
}

// The order of the styles matters, since items refer to them by index: "Normal text" must stay
// text style 0 and "Left" paragraph style 0, because those are what numbers out of range fall back
// to.
TRichStyleSheet DefaultRichStyleSheet(const TRichTextStyle& normal) {
  TRichStyleSheet sheet;
  TRichTextStyle text = normal;
  text.StyleName = "Normal text";
  sheet.TextStyles.push_back(text);
  struct Derived {
    const char* name;
    TColor color;
    bool bold;
    bool italic;
  };
  const Derived derived[] = {
      {"Heading", 0xFF0000, true, false},
      {"Subheading", 0x800000, true, false},
      {"Keywords", 0x000080, false, true},
  };
  for (const Derived& d : derived) {
    // Starts from the defaults, not from a copy of normal, so only font name and size carry over;
    // an underline or back colour set in normal does not reach the headings.
    TRichTextStyle s;
    s.StyleName = d.name;
    s.FontName = normal.FontName;
    s.Size = normal.Size;
    s.Color = d.color;
    s.Bold = d.bold;
    s.Italic = d.italic;
    sheet.TextStyles.push_back(s);
  }
  const std::pair<const char*, int> aligned[] = {
      {"Left", raLeft}, {"Centered", raCenter}, {"Right", raRight}, {"Justify", raJustify}};
  for (const auto& [name, align] : aligned) {
    TRichParaStyle p;
    p.StyleName = name;
    p.Alignment = align;
    sheet.ParaStyles.push_back(p);
  }
  for (const char* name :
       {"BulletParagraph", "NumberBulletParagraph", "AlphaBulletParagraph", "RomanBulletParagraph"}) {
    TRichParaStyle p;
    p.StyleName = name;
    // These three flags set the list paragraph styles, numbers 4 to 7, apart from "Left", whose
    // format they would otherwise share.
    p.NoWrap = p.ReadOnly = p.StyleProtect = true;
    sheet.ParaStyles.push_back(p);
  }
  return sheet;
}

// --- items ----------------------------------------------------------------

TRichItem::~TRichItem() = default;

// Kind is compared first, and the overrides rely on it: once this has answered true, both items
// are of one kind and their static_cast is valid. It also keeps a hot picture from equalling a
// plain picture with the same fields.
bool TRichItem::Equals(const TRichItem& o) const {
  return Kind() == o.Kind() && ParaNo == o.ParaNo && Start == o.Start && Tag == o.Tag && Checkpoint == o.Checkpoint;
}

bool TRichTextItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichTextItem&>(other);
  return Text == o.Text && TextStyleNo == o.TextStyleNo;
}

bool TRichBreakItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichBreakItem&>(other);
  return Width == o.Width && Color == o.Color && Style == o.Style;
}

bool TRichPictureItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichPictureItem&>(other);
  return FileName == o.FileName && Width == o.Width && Height == o.Height && VAlign == o.VAlign;
}

bool TRichBulletItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichBulletItem&>(other);
  return ImageIndex == o.ImageIndex && Name == o.Name && VAlign == o.VAlign;
}

// The base comparison must stay on the left of &&, as it proves the kind before the cast on the
// right.
bool TRichHotspotItem::Equals(const TRichItem& other) const {
  return TRichBulletItem::Equals(other) && HotImageIndex == static_cast<const TRichHotspotItem&>(other).HotImageIndex;
}

bool TRichListMarkerItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichListMarkerItem&>(other);
  return ListNo == o.ListNo && Level == o.Level && UseStartFrom == o.UseStartFrom && StartFrom == o.StartFrom;
}

// --- documents ------------------------------------------------------------

TRichDocument::TRichDocument() = default;
TRichDocument::~TRichDocument() = default;
TRichDocument::TRichDocument(TRichDocument&&) noexcept = default;
TRichDocument& TRichDocument::operator=(TRichDocument&&) noexcept = default;

// Each item is cloned through its virtual Clone, so the copy shares nothing with the source; a
// table's cells copy their documents by this same constructor, one recursion per nesting level.
TRichDocument::TRichDocument(const TRichDocument& other) {
  items_.reserve(other.items_.size());
  for (const auto& item : other.items_) items_.push_back(item->Clone());
}

TRichDocument& TRichDocument::operator=(const TRichDocument& other) {
  if (this != &other) {
    // The copy is finished before the old items go. A failure while cloning thus leaves this
    // document as it was, and assigning from a document inside one of its own table cells works
    // too.
    TRichDocument copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Compares the items behind the pointers in order; comparing the pointers themselves would make
// any copy unequal to its source.
bool TRichDocument::operator==(const TRichDocument& other) const {
  if (items_.size() != other.items_.size()) return false;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->Equals(*other.items_[i])) return false;
  return true;
}

void TRichDocument::Insert(int index, std::unique_ptr<TRichItem> item) {
  // An index below 0 inserts at the front, one beyond the end appends. Start and ParaNo of the
  // neighbours are not adjusted; Normalize does that.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::move(item));
}

// The index must name an existing item, from 0 to Count() - 1; it is not clamped as in Insert.
// References to the item end here.
void TRichDocument::Delete(int index) {
  items_.erase(items_.begin() + index);
}

std::unique_ptr<TRichItem> TRichDocument::Extract(int index) {
  // at() throws for a bad index before anything changes. The pointer is moved out first, because
  // erasing the slot while it still owned the item would destroy it.
  std::unique_ptr<TRichItem> item = std::move(items_.at(index));
  items_.erase(items_.begin() + index);
  return item;
}

bool TRichDocument::IsEmpty() const {
  if (items_.empty()) return true;
  // IsText guards the cast below. A single picture, break or table therefore counts as content,
  // and so do two empty text items, which make up two lines or paragraphs.
  if (items_.size() != 1 || !items_[0]->IsText()) return false;
  return static_cast<const TRichTextItem&>(*items_[0]).Text.empty();
}

int TRichDocument::ParagraphStart(int index) const {
  // For an empty document the bounds become 0 and 0, so the answer is 0 and the loop does not
  // touch any item; callers must not take that 0 for an existing item.
  index = std::clamp(index, 0, std::max(Count() - 1, 0));
  while (index > 0 && !items_[index]->StartsParagraph()) --index;
  return index;
}

// The item that starts a paragraph decides its style. With ParaNo 2 on a paragraph start and 5 and
// 0 on the two items continuing it, all three end up with 2.
void TRichDocument::Normalize() {
  int para = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TRichItem& item = *items_[i];
    // Without a paragraph start at the front, the leading items would take style 0 from the
    // initial value of para instead of the first item's own.
    if (i == 0) item.Start = rsParagraph;
    if (item.StartsParagraph())
      para = item.ParaNo;
    else
      item.ParaNo = para;
  }
}

// The empty text item gives a new cell one paragraph to hold a style and take text, and
// TRichDocument::IsEmpty still answers true for it.
TRichTableCell::TRichTableCell() {
  Document.Add(std::make_unique<TRichTextItem>());
}

TRichTableItem::TRichTableItem(int rows, int cols) {
  // resize takes an unsigned size, so a negative row count has to be raised to 0 first. A negative
  // column count needs no such care, as the loop below then does not run.
  Rows.resize(std::max(rows, 0));
  for (auto& row : Rows)
    for (int c = 0; c < cols; ++c) row.push_back(std::make_unique<TRichTableCell>());
}

// Written out because Rows holds unique_ptr, which rules out a default copy. Every new table field
// has to be added here and in Equals, or clones lose it without notice.
TRichTableItem::TRichTableItem(const TRichTableItem& other)
    : TRichItem(other),
      BestWidth(other.BestWidth),
      Color(other.Color),
      BorderStyle(other.BorderStyle),
      BorderWidth(other.BorderWidth),
      BorderColor(other.BorderColor),
      BorderLightColor(other.BorderLightColor),
      BorderHSpacing(other.BorderHSpacing),
      BorderVSpacing(other.BorderVSpacing),
      CellBorderStyle(other.CellBorderStyle),
      CellBorderWidth(other.CellBorderWidth),
      CellBorderColor(other.CellBorderColor),
      CellBorderLightColor(other.CellBorderLightColor),
      CellPadding(other.CellPadding),
      CellHSpacing(other.CellHSpacing),
      CellVSpacing(other.CellVSpacing),
      RepeatText(other.RepeatText),
      TableClass(other.TableClass) {
  // Covered places are copied as nullptr instead of being left out, so each cell keeps its column
  // and the spans still fit.
  Rows.resize(other.Rows.size());
  for (std::size_t r = 0; r < other.Rows.size(); ++r)
    for (const auto& cell : other.Rows[r]) Rows[r].push_back(cell ? std::make_unique<TRichTableCell>(*cell) : nullptr);
}

bool TRichTableItem::Equals(const TRichItem& other) const {
  if (!TRichItem::Equals(other)) return false;
  const auto& o = static_cast<const TRichTableItem&>(other);
  if (BestWidth != o.BestWidth || Color != o.Color || BorderStyle != o.BorderStyle || BorderWidth != o.BorderWidth ||
      BorderColor != o.BorderColor || BorderLightColor != o.BorderLightColor || BorderHSpacing != o.BorderHSpacing ||
      BorderVSpacing != o.BorderVSpacing || CellBorderStyle != o.CellBorderStyle ||
      CellBorderWidth != o.CellBorderWidth || CellBorderColor != o.CellBorderColor ||
      CellBorderLightColor != o.CellBorderLightColor || CellPadding != o.CellPadding ||
      CellHSpacing != o.CellHSpacing || CellVSpacing != o.CellVSpacing || RepeatText != o.RepeatText ||
      TableClass != o.TableClass || Rows.size() != o.Rows.size())
    return false;
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    if (Rows[r].size() != o.Rows[r].size()) return false;
    for (std::size_t c = 0; c < Rows[r].size(); ++c) {
      const auto& a = Rows[r][c];
      const auto& b = o.Rows[r][c];
      // Two places match when both are covered or when both hold equal cells. Comparing emptiness
      // first ensures that b is not null when it is dereferenced. Comparing the cells compares
      // their documents, and so nested tables as well.
      if (!a != !b || (a && !(*a == *b))) return false;
    }
  }
  return true;
}

// Rows may differ in length, so a column below ColCount need not exist in each row; Cell checks
// against the row itself.
int TRichTableItem::ColCount() const {
  std::size_t n = 0;
  for (const auto& row : Rows) n = std::max(n, row.size());
  return static_cast<int>(n);
}

TRichTableCell* TRichTableItem::Cell(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= static_cast<int>(Rows[row].size())) return nullptr;
  return Rows[row][col].get();
}

// Searches from the place leftwards, then row by row upwards, for a cell whose spans reach it.
// With a 2 x 2 span at (0,0), asking for (1,1) passes the nullptrs at (1,1), (1,0) and (0,1) and
// stops at (0,0), since 0 + 2 > 1 both ways. When nothing reaches the place the answer is false
// and the two outputs are left untouched.
bool TRichTableItem::CoveringCell(int row, int col, int& cellRow, int& cellCol) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return false;
  for (int r = row; r >= 0; --r)
    for (int c = std::min(col, static_cast<int>(Rows[r].size()) - 1); c >= 0; --c)
      if (const TRichTableCell* cell = Rows[r][c].get(); cell && r + cell->RowSpan > row && c + cell->ColSpan > col) {
        cellRow = r;
        cellCol = c;
        return true;
      }
  return false;
}

void TRichTableItem::MergeCells(int row, int col, int colSpan, int rowSpan) {
  TRichTableCell* cell = Cell(row, col);
  // A covered place has no cell to grow, so nothing happens; use CoveringCell first to find the
  // cell that owns it.
  if (!cell) return;
  colSpan = std::max(colSpan, 1);
  rowSpan = std::max(rowSpan, 1);
  // The places are cleared only as far as the rows really go. Merging 2 x 2 at (1,1) empties
  // (1,2), (2,1) and (2,2), and the contents of those cells are destroyed, not joined to the
  // growing cell.
  for (int r = row; r < row + rowSpan && r < RowCount(); ++r)
    for (int c = col; c < col + colSpan && c < static_cast<int>(Rows[r].size()); ++c)
      if (r != row || c != col) Rows[r][c].reset();
  cell->ColSpan = colSpan;
  cell->RowSpan = rowSpan;
}

// --- the whole ------------------------------------------------------------

TRichData::TRichData() : Style(DefaultRichStyleSheet()) {}

bool TRichData::IsJump(const TRichItem& item) const {
  switch (item.Kind()) {
    // For text the answer lies in the style, so changing Jump in one style turns all its items
    // into links or back; pictures and bullets show it by their kind.
    case rkText: return TextStyleOf(item).Jump;
    case rkHotPicture:
    case rkHotspot: return true;
    default: return false;
  }
}

void WalkRichItems(TRichDocument& document, const std::function<void(TRichItem&)>& visit) {
  for (int i = 0; i < document.Count(); ++i) {
    TRichItem& item = document.Item(i);
    // The item is visited before its cells, and its kind is read after the call, so the visitor
    // may change the item but must not remove it from the document.
    visit(item);
    if (item.Kind() == rkTable)
      for (auto& row : static_cast<TRichTableItem&>(item).Rows)
        for (auto& cell : row)
          if (cell) WalkRichItems(cell->Document, visit);
  }
}

void WalkRichItems(const TRichDocument& document, const std::function<void(const TRichItem&)>& visit) {
  // The cast only serves to share one walk; the visitor still receives each item as const, so the
  // document is not changed.
  WalkRichItems(const_cast<TRichDocument&>(document), [&](TRichItem& item) { visit(item); });
}

void WalkRichDocuments(TRichDocument& document, const std::function<void(TRichDocument&)>& visit) {
  // The visitor runs before the descent, so tables it adds or removes in this document are already
  // taken into account by the loop below.
  visit(document);
  for (int i = 0; i < document.Count(); ++i)
    if (document.Item(i).Kind() == rkTable)
      for (auto& row : static_cast<TRichTableItem&>(document.Item(i)).Rows)
        for (auto& cell : row)
          if (cell) WalkRichDocuments(cell->Document, visit);
}

// For one list whose levels start from 1, markers on levels 0, 1, 1, 0, 1 get the numbers 1, 1, 2,
// 2, 1: the return to level 0 makes level 1 begin anew. The counters live inside the visitor, so a
// list in a table cell neither continues nor disturbs the same list outside.
void TRichData::Renumber() {
  WalkRichDocuments(Document, [this](TRichDocument& doc) {
    // list number -> counter per level; a missing entry is a level not yet counted
    std::map<int, std::map<int, int>> counters;
    for (int i = 0; i < doc.Count(); ++i) {
      if (doc.Item(i).Kind() != rkListMarker) continue;
      auto& marker = static_cast<TRichListMarkerItem&>(doc.Item(i));
      auto& levels = counters[marker.ListNo];
      auto it = levels.find(marker.Level);
      if (marker.UseStartFrom) {
        marker.Counter = marker.StartFrom;
      } else if (it != levels.end()) {
        marker.Counter = it->second + 1;
      } else {
        const TRichListLevel* level = ListLevelOf(marker);
        // A marker whose list or level does not exist still gets a number, counting from 1.
        marker.Counter = level ? level->StartFrom : 1;
      }
      levels[marker.Level] = marker.Counter;
      // upper_bound finds the first level deeper than this one, so the marker's own counter and
      // those of the outer levels survive.
      levels.erase(levels.upper_bound(marker.Level), levels.end());
    }
  });
}

// Numbers are put in range before doc.Normalize spreads them, so a bad number at a paragraph start
// reaches its other items as 0. With 4 paragraph styles, ParaNo 4 becomes 0 and 3 stays. A
// marker's ListNo is left as it is, since ListLevel copes with a missing list.
void TRichData::Normalize() {
  const int textCount = static_cast<int>(Style.TextStyles.size());
  const int paraCount = static_cast<int>(Style.ParaStyles.size());
  WalkRichDocuments(Document, [&](TRichDocument& doc) {
    for (int i = 0; i < doc.Count(); ++i) {
      TRichItem& item = doc.Item(i);
      if (item.ParaNo < 0 || item.ParaNo >= paraCount) item.ParaNo = 0;
      if (item.IsText()) {
        auto& text = static_cast<TRichTextItem&>(item);
        if (text.TextStyleNo < 0 || text.TextStyleNo >= textCount) text.TextStyleNo = 0;
      }
    }
    doc.Normalize();
  });
  Renumber();
}

namespace {

// Old index -> new index of the kept entries; the others map to 0.
template <class T>
std::vector<int> KeepOnly(std::vector<T>& list, const std::vector<bool>& keep) {
  std::vector<int> map(list.size(), 0);
  std::vector<T> kept;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (keep[i]) {
      // The size before the push is the entry's new index: with entries 0 and 2 of three kept, the
      // map becomes 0, 0, 1, and the middle 0 stands for the dropped one.
      map[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(list[i]));
    }
  list = std::move(kept);
  return map;
}

}  // namespace

// Works in four steps whose order matters: mark what is standard or in use, extend the marks along
// NextStyleNo, shrink the three lists, then rewrite the numbers through the maps. The marks must
// be complete before KeepOnly runs, as it moves the styles and the old numbers lose their meaning.
void TRichData::DeleteUnusedStyles() {
  const int textCount = static_cast<int>(Style.TextStyles.size());
  std::vector<bool> keepText(textCount), keepPara(Style.ParaStyles.size()), keepList(Style.ListStyles.size());
  for (int i = 0; i < textCount; ++i) keepText[i] = Style.TextStyles[i].Standard;
  for (std::size_t i = 0; i < keepPara.size(); ++i) keepPara[i] = Style.ParaStyles[i].Standard;
  for (std::size_t i = 0; i < keepList.size(); ++i) keepList[i] = Style.ListStyles[i].Standard;
  // Numbers out of range mark nothing, so this may run on a document that has not been normalized.
  auto mark = [](std::vector<bool>& keep, int no) {
    if (no >= 0 && no < static_cast<int>(keep.size())) keep[no] = true;
  };
  WalkRichItems(Document, [&](TRichItem& item) {
    mark(keepPara, item.ParaNo);
    if (item.IsText()) mark(keepText, item.StyleNo());
    if (item.Kind() == rkListMarker) mark(keepList, static_cast<TRichListMarkerItem&>(item).ListNo);
  });
  // The styles that typing after a kept style continues in stay too.
  for (bool grown = true; grown;) {
    // One pass is not enough when a chain runs to lower numbers: with 5 kept, 5 -> 3 and 3 -> 1,
    // the first pass marks 3, the second 1, and the third finds nothing and ends the loop. Each
    // further pass needs a new mark, so cyclic chains end as well.
    grown = false;
    for (int i = 0; i < textCount; ++i) {
      const int next = Style.TextStyles[i].NextStyleNo;
      if (keepText[i] && next >= 0 && next < textCount && !keepText[next]) keepText[next] = grown = true;
    }
  }
  const std::vector<int> textMap = KeepOnly(Style.TextStyles, keepText);
  const std::vector<int> paraMap = KeepOnly(Style.ParaStyles, keepPara);
  const std::vector<int> listMap = KeepOnly(Style.ListStyles, keepList);
  // A number that was out of range becomes 0. One that was in use always finds its style again,
  // because the marking pass kept it.
  auto remap = [](const std::vector<int>& map, int no) {
    return no >= 0 && no < static_cast<int>(map.size()) ? map[no] : 0;
  };
  // Runs on the shrunken list, whose styles still carry old numbers in NextStyleNo. Negative
  // values are skipped because -1 means the style itself, and remap would turn it into 0.
  for (TRichTextStyle& s : Style.TextStyles)
    if (s.NextStyleNo >= 0) s.NextStyleNo = remap(textMap, s.NextStyleNo);
  WalkRichItems(Document, [&](TRichItem& item) {
    item.ParaNo = remap(paraMap, item.ParaNo);
    if (item.IsText()) {
      auto& text = static_cast<TRichTextItem&>(item);
      text.TextStyleNo = remap(textMap, text.TextStyleNo);
    } else if (item.Kind() == rkListMarker) {
      auto& marker = static_cast<TRichListMarkerItem&>(item);
      marker.ListNo = remap(listMap, marker.ListNo);
    }
  });
}

std::vector<std::string> RichCheckpointNames(const TRichDocument& document) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  WalkRichItems(document, [&](const TRichItem& item) {
    if (!item.Checkpoint) return;
    const std::string name = Trim(item.Checkpoint->Name);
    // insert reports true only for a name not met before, so the vector keeps document order while
    // the set, which is sorted, only detects repeats. Names that are equal after Trim count as
    // one.
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
  });
  return names;
}

std::vector<std::string> RichPictureNames(const TRichData& data) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
  };
  WalkRichItems(data.Document, [&](const TRichItem& item) {
    // Both kinds may be cast to TRichPictureItem, since the hot picture derives from it. Plain
    // bullets are left out: they hold an image index, not a file.
    if (item.Kind() == rkPicture || item.Kind() == rkHotPicture)
      add(static_cast<const TRichPictureItem&>(item).FileName);
  });
  // These share the set with the document's pictures, so a bullet picture that also stands in the
  // text is not listed twice. All list styles count, whether a marker uses them or not.
  for (const TRichListStyle& list : data.Style.ListStyles)
    for (const TRichListLevel& level : list.Levels)
      if (level.ListType == ltPicture) add(level.PictureName);
  return names;
}

}  // namespace qx
