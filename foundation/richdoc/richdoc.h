#pragma once
// The studio's rich-document model: a style sheet (text, paragraph and list
// styles, referred to by index) and documents made of items in order. A
// document is flat, as the rich-text compiler walks it: every item says whether
// it starts a paragraph, starts a new line inside its paragraph or continues
// the line, and carries the index of its paragraph style. Table cells hold
// documents of their own that share the style sheet of the whole.
//
// The stored form is read and written by richdocxml.h, the editor works on it
// through QTextDocument (richdocqt.h).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/colorutils.h"

namespace qx {

// --- style sheet ----------------------------------------------------------

enum TRichAlignment : int { raLeft = 0, raRight = 1, raCenter = 2, raJustify = 3 };

struct TRichTextStyle {
  std::string StyleName;
  std::string FontName = "Verdana";
  int Size = 10;  // points
  TColor Color = clWindowText;
  TColor BackColor = clNone;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Jump = false;     // a hyperlink style: its items' tags hold the link text
  int NextStyleNo = -1;  // style for text typed after an item of this style; -1 this one
  int CharSpacing = 0;   // pixels
  bool Standard = true;  // false: appended by the program, dropped when no item uses it
  bool Unicode = true;

  bool operator==(const TRichTextStyle&) const = default;
  // Equal in everything that shows: not the name, NextStyleNo or Standard.
  bool SameFormat(const TRichTextStyle& other) const;
  // Equal in the properties of Mask (TRichTextProp bits).
  bool SameFormatUnder(const TRichTextStyle& other, unsigned mask) const;
};

// The properties of a text style that a style search compares.
enum TRichTextProp : unsigned {
  rtpFontName = 1u << 0,
  rtpSize = 1u << 1,
  rtpColor = 1u << 2,
  rtpBackColor = 1u << 3,
  rtpBold = 1u << 4,
  rtpItalic = 1u << 5,
  rtpUnderline = 1u << 6,
  rtpStrikeOut = 1u << 7,
  rtpJump = 1u << 8,
  rtpCharSpacing = 1u << 9,
  rtpUnicode = 1u << 10,
  rtpAll = (1u << 11) - 1,  // what SameFormat compares
};

// Border styles of a paragraph: 0 none, 1 single, 2 double, 3 triple, 4 thick inside, 5 thick outside.
struct TRichBorder {
  int Style = 0;
  TColor Color = clWindowText;
  int Width = 1;
  int InternalWidth = 1;
  bool VisibleLeft = true;
  bool VisibleTop = true;
  bool VisibleRight = true;
  bool VisibleBottom = true;
  int OffsetLeft = 0;
  int OffsetTop = 0;
  int OffsetRight = 0;
  int OffsetBottom = 0;

  bool operator==(const TRichBorder&) const = default;
};

struct TRichParaStyle {
  std::string StyleName;
  int Alignment = raLeft;
  int FirstIndent = 0;  // pixels; negative hangs
  int LeftIndent = 0;
  int RightIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineSpacing = 100;  // percent
  TColor BackColor = clNone;
  TRichBorder Border;
  bool NoWrap = false;
  bool ReadOnly = false;
  bool StyleProtect = false;  // style conversions leave such paragraphs alone
  bool Standard = true;

  bool operator==(const TRichParaStyle&) const = default;
  // Equal in everything but the name and Standard.
  bool SameFormat(const TRichParaStyle& other) const;
};

// List types; the numbered ones start at ltDecimal.
enum TRichListType : int {
  ltBullet = 0,     // FormatString is the bullet character in the marker font
  ltPicture = 1,    // PictureName is the bullet picture
  ltImageList = 2,  // ImageIndex is a bullet of the bullet image list
  ltDecimal = 3,
  ltLowerAlpha = 4,
  ltUpperAlpha = 5,
  ltLowerRoman = 6,
  ltUpperRoman = 7,
};

// The three bullet characters of the marker font "Wingdings": filled circle,
// hollow circle (the character with code $A1) and filled square.
inline constexpr const char* kRichBulletDisc = "l";
inline constexpr const char* kRichBulletCircle = "\u00A1";
inline constexpr const char* kRichBulletSquare = "n";

struct TRichListLevel {
  int ListType = ltBullet;
  // A bullet: its character. A number: the marker text, "%N:s" standing for the counter of level N.
  std::string FormatString = "l";
  int MarkerIndent = 0;
  int LeftIndent = 20;
  int FirstIndent = 0;
  int MarkerAlignment = raLeft;
  std::string FontName = "Wingdings";  // marker font
  int FontSize = 7;
  TColor FontColor = clWindowText;
  int Charset = 2;
  int StartFrom = 1;
  std::string PictureName;
  int ImageIndex = 0;

  bool Numbered() const { return ListType >= ltDecimal; }
  bool operator==(const TRichListLevel&) const = default;
};

struct TRichListStyle {
  std::string StyleName;
  bool Standard = true;
  std::vector<TRichListLevel> Levels;  // level 0 is the outermost

  bool operator==(const TRichListStyle&) const = default;
  bool SameFormat(const TRichListStyle& other) const { return Levels == other.Levels; }
};

struct TRichStyleSheet {
  std::vector<TRichTextStyle> TextStyles;
  std::vector<TRichParaStyle> ParaStyles;
  std::vector<TRichListStyle> ListStyles;

  bool operator==(const TRichStyleSheet&) const = default;

  // The style of a number; a number out of range answers style 0, and an empty list a default style.
  const TRichTextStyle& TextStyle(int no) const;
  const TRichParaStyle& ParaStyle(int no) const;
  // Level Level of list ListNo; nullptr when either does not exist.
  const TRichListLevel* ListLevel(int listNo, int level) const;

  // The first style with the same format, Preferred tried first; -1 when none.
  int FindTextStyle(const TRichTextStyle& style, int preferred = -1) const;
  int FindParaStyle(const TRichParaStyle& style, int preferred = -1) const;
  int FindListStyle(const TRichListStyle& style) const;
  // The first style other than Except with the format of Style; -1 when none. The
  // conversions ask it for a style equal to Except but for the changed property.
  int FindOtherTextStyle(const TRichTextStyle& style, int except) const;
  int FindOtherParaStyle(const TRichParaStyle& style, int except) const;
  // The first style equal to Style in the properties of Mask (TRichTextProp bits),
  // Preferred tried first; -1 when none.
  int FindTextStyleUnder(const TRichTextStyle& style, unsigned mask, int preferred = -1) const;
  // Appends a copy of Style with Standard false (one the program added) and answers its number.
  int AppendTextStyleCopy(const TRichTextStyle& style);
  int AppendParaStyleCopy(const TRichParaStyle& style);
  // As the finds, appending the style when none has its format.
  int FindOrAddTextStyle(const TRichTextStyle& style, int preferred = -1);
  int FindOrAddParaStyle(const TRichParaStyle& style, int preferred = -1);
  int FindOrAddListStyle(const TRichListStyle& style);
};

// The style sheet of a new rich-text element: "Normal text" as given (its name
// is set here), "Heading", "Subheading" and "Keywords" in its font name and
// size, and the eight paragraph styles "Left" to "RomanBulletParagraph".
TRichStyleSheet DefaultRichStyleSheet(const TRichTextStyle& normal = {});

// --- items ----------------------------------------------------------------

// Item kinds. A text item's style number is its text style (0 or more); every
// other kind has a negative number of its own.
enum TRichItemKind : int {
  rkText = 0,
  rkBreak = -1,  // horizontal line
  rkPicture = -3,
  rkHotspot = -4,  // a bullet of the image list that is a link
  rkBullet = -6,
  rkHotPicture = -10,
  rkListMarker = -11,
  rkTable = -60,
};

// How an item begins.
enum TRichItemStart : int {
  rsSameLine = 0,   // continues the line of the item before
  rsNewLine = 1,    // a line break inside the paragraph
  rsParagraph = 2,  // starts a paragraph
};

struct TRichCheckpoint {
  std::string Name;  // a named checkpoint is a bookmark
  std::string Tag;
  bool RaiseEvent = false;

  bool operator==(const TRichCheckpoint&) const = default;
};

class TRichItem {
public:
  virtual ~TRichItem();
  virtual TRichItemKind Kind() const = 0;
  virtual std::unique_ptr<TRichItem> Clone() const = 0;
  // Deep comparison; list counters are derived and not compared.
  virtual bool Equals(const TRichItem& other) const;

  // The text style for text items, the kind's number otherwise.
  virtual int StyleNo() const { return Kind(); }
  bool IsText() const { return Kind() == rkText; }
  bool StartsParagraph() const { return Start == rsParagraph; }
  bool StartsLine() const { return Start != rsSameLine; }

  int ParaNo = 0;
  TRichItemStart Start = rsParagraph;
  std::string Tag;  // a link's text: "<value><site><target><class><access key>"
  std::optional<TRichCheckpoint> Checkpoint;

protected:
  TRichItem() = default;
  TRichItem(const TRichItem&) = default;
  TRichItem& operator=(const TRichItem&) = default;
};

class TRichTextItem : public TRichItem {
public:
  TRichTextItem() = default;
  TRichTextItem(std::string text, int styleNo) : Text(std::move(text)), TextStyleNo(styleNo) {}
  TRichItemKind Kind() const override { return rkText; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichTextItem>(*this); }
  bool Equals(const TRichItem& other) const override;
  int StyleNo() const override { return TextStyleNo; }

  std::string Text;  // UTF-8, without line breaks
  int TextStyleNo = 0;
};

class TRichBreakItem : public TRichItem {
public:
  TRichItemKind Kind() const override { return rkBreak; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichBreakItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  int Width = 1;          // thickness in pixels
  TColor Color = clNone;  // clNone: the text colour
  int Style = 0;          // 0 a plain line
};

// Vertical alignment of pictures and bullets against the line.
enum TRichVAlign : int { vaBaseline = 0, vaMiddle = 1, vaTop = 2, vaBottom = 3 };

class TRichPictureItem : public TRichItem {
public:
  TRichItemKind Kind() const override { return rkPicture; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichPictureItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  std::string FileName;  // as stored: studio notation, resolved by the reader of the picture
  int Width = 0;         // 0: the picture's own width
  int Height = 0;
  int VAlign = vaBaseline;
};

// A picture that is a link; its tag holds the link text.
class TRichHotPictureItem : public TRichPictureItem {
public:
  TRichItemKind Kind() const override { return rkHotPicture; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichHotPictureItem>(*this); }
};

// A picture of the bullet image list.
class TRichBulletItem : public TRichItem {
public:
  TRichItemKind Kind() const override { return rkBullet; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichBulletItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  int ImageIndex = 0;
  std::string Name;  // "bullet_" and the index for the program's bullets
  int VAlign = vaBaseline;
};

// A bullet that is a link, with a second picture shown under the mouse.
class TRichHotspotItem : public TRichBulletItem {
public:
  TRichItemKind Kind() const override { return rkHotspot; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichHotspotItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  int HotImageIndex = 0;
};

// Starts a list paragraph: the paragraph's text follows it.
class TRichListMarkerItem : public TRichItem {
public:
  TRichItemKind Kind() const override { return rkListMarker; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichListMarkerItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  int ListNo = 0;  // list style
  int Level = 0;   // 0 the outermost
  bool UseStartFrom = false;
  int StartFrom = 1;  // the number of this item when UseStartFrom
  int Counter = 0;    // the item's number, set by TRichData::Renumber
};

// --- documents ------------------------------------------------------------

class TRichDocument {
public:
  TRichDocument();
  ~TRichDocument();
  TRichDocument(const TRichDocument& other);
  TRichDocument& operator=(const TRichDocument& other);
  TRichDocument(TRichDocument&&) noexcept;
  TRichDocument& operator=(TRichDocument&&) noexcept;
  bool operator==(const TRichDocument& other) const;

  int Count() const { return static_cast<int>(items_.size()); }
  TRichItem& Item(int index) { return *items_.at(index); }
  const TRichItem& Item(int index) const { return *items_.at(index); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Takes the item and answers it.
  template <class T>
  T& Add(std::unique_ptr<T> item) {
    T& r = *item;
    items_.push_back(std::move(item));
    return r;
  }
  void Insert(int index, std::unique_ptr<TRichItem> item);
  void Delete(int index);
  std::unique_ptr<TRichItem> Extract(int index);
  void Clear() { items_.clear(); }

  // No items, or a single text item without text.
  bool IsEmpty() const;
  // Index of the item that starts the paragraph of item Index.
  int ParagraphStart(int index) const;
  // The first item starts a paragraph, and every item takes its paragraph's style.
  void Normalize();

private:
  std::vector<std::unique_ptr<TRichItem>> items_;
};

// Table border styles (outer border and cell borders).
enum TRichTableBorderStyle : int {
  tbRaised = 0,
  tbLowered = 1,
  tbColor = 2,
  tbRaisedColor = 3,
  tbLoweredColor = 4,
};

enum TRichCellVAlign : int { cvTop = 0, cvMiddle = 1, cvBottom = 2, cvDefault = 3 };

// Deepest nesting of tables (a table in a cell of a table ...) that the
// readers accept. Real documents nest a few; copying, writing and showing a
// document recurse once per level, so the limit keeps a hostile file from
// overflowing the stack.
constexpr int RICH_MAX_TABLE_DEPTH = 64;
// Most attributes that one tag of stored rich text may have. The writer gives
// a table two dozen at most; the XML reader compares each attribute of a tag
// with all before it, so a hostile tag of very many would take minutes.
constexpr int RICH_MAX_ATTRIBUTES = 256;

struct TRichTableCell {
  TRichTableCell();  // with one empty paragraph
  bool operator==(const TRichTableCell&) const = default;

  TRichDocument Document;
  TColor Color = clNone;
  TColor BorderColor = clNone;  // clNone: the table's cell border colours
  TColor BorderLightColor = clNone;
  int BestWidth = 0;  // pixels; negative: percent of the table; 0 automatic
  int BestHeight = 0;
  int VAlign = cvDefault;
  bool VisibleLeft = true;
  bool VisibleTop = true;
  bool VisibleRight = true;
  bool VisibleBottom = true;
  int ColSpan = 1;
  int RowSpan = 1;
};

class TRichTableItem : public TRichItem {
public:
  TRichTableItem() = default;
  // Rows x Cols cells, each with an empty paragraph.
  TRichTableItem(int rows, int cols);
  TRichTableItem(const TRichTableItem& other);
  TRichItemKind Kind() const override { return rkTable; }
  std::unique_ptr<TRichItem> Clone() const override { return std::make_unique<TRichTableItem>(*this); }
  bool Equals(const TRichItem& other) const override;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  // The width of the widest row.
  int ColCount() const;
  // nullptr outside the grid and where a spanning cell covers the place.
  TRichTableCell* Cell(int row, int col) const;
  // Row and column of the cell that covers a place; false outside the grid.
  bool CoveringCell(int row, int col, int& cellRow, int& cellCol) const;
  // Grows the covering cell over the places; the covered cells are dropped.
  void MergeCells(int row, int col, int colSpan, int rowSpan);

  // Each row has one place per column; a place covered by a spanning cell holds nullptr.
  std::vector<std::vector<std::unique_ptr<TRichTableCell>>> Rows;

  int BestWidth = 0;  // pixels; negative: percent; 0 automatic
  TColor Color = clNone;
  int BorderStyle = tbRaised;
  int BorderWidth = 0;
  TColor BorderColor = clWindowText;
  TColor BorderLightColor = clBtnHighlight;
  int BorderHSpacing = 2;
  int BorderVSpacing = 2;
  int CellBorderStyle = tbLowered;
  int CellBorderWidth = 0;
  TColor CellBorderColor = clWindowText;
  TColor CellBorderLightColor = clBtnHighlight;
  int CellPadding = 1;
  int CellHSpacing = 2;
  int CellVSpacing = 2;
  std::string RepeatText;  // the repeat instruction, "$repeat(...)" (richrepeat.h)
  std::string TableClass;
};

// --- the whole ------------------------------------------------------------

// What a rich-text element holds: the style sheet and the main document.
class TRichData {
public:
  TRichData();  // with the default style sheet and no items
  bool operator==(const TRichData&) const = default;

  TRichStyleSheet Style;
  TRichDocument Document;

  bool IsEmpty() const { return Document.IsEmpty(); }

  const TRichTextStyle& TextStyleOf(const TRichItem& item) const { return Style.TextStyle(item.StyleNo()); }
  const TRichParaStyle& ParaStyleOf(const TRichItem& item) const { return Style.ParaStyle(item.ParaNo); }
  // The list level of a marker; nullptr when it does not exist.
  const TRichListLevel* ListLevelOf(const TRichListMarkerItem& marker) const {
    return Style.ListLevel(marker.ListNo, marker.Level);
  }
  // Text of a link style, hot pictures and hotspots.
  bool IsJump(const TRichItem& item) const;

  // Sets every list marker's Counter, each document numbered on its own: a marker
  // with UseStartFrom takes StartFrom, else one more than the last marker of its
  // list and level, else its level's StartFrom; a marker ends the counting of the
  // deeper levels of its list.
  void Renumber();
  // Deletes the text, paragraph and list styles that are not Standard and that no
  // item (and no used style's NextStyleNo) refers to, and renumbers the items.
  void DeleteUnusedStyles();
  // Every document normalized (TRichDocument::Normalize) and numbered; style numbers
  // out of range become 0.
  void Normalize();
};

// Every item of a document in order, descending into the cells of tables row by row.
void WalkRichItems(const TRichDocument& document, const std::function<void(const TRichItem&)>& visit);
void WalkRichItems(TRichDocument& document, const std::function<void(TRichItem&)>& visit);
// Every document: the given one first, then those of the cells, depth first.
void WalkRichDocuments(TRichDocument& document, const std::function<void(TRichDocument&)>& visit);

// The non-blank names of the checkpoints in document order, each once.
std::vector<std::string> RichCheckpointNames(const TRichDocument& document);
// The file names of the pictures and hot pictures as stored, each once in the
// order first met, then those of the picture bullets of the list styles.
std::vector<std::string> RichPictureNames(const TRichData& data);

}  // namespace qx
