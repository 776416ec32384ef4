#pragma once
// Editing operations of the rich-text editor on a QTextDocument built by the
// bridge (richdocqt.h), together with the element's style sheet: what the caret
// and the selection hold, counted in the model's items, and the style
// conversions that the formatting commands ask for. QtGui only, no widgets, so
// that every operation runs without a window.
//
// Items are counted in the part of the document that holds the caret: the
// table cell being edited, else the whole document, where a table is one item.
// Each block gives its list marker (when it is in a list), then one item per
// text fragment and per picture or bullet.

#include <QImage>
#include <QPointF>
#include <QTextCursor>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/richdoc/richdoc.h"

class QTextBlock;
class QTextDocument;
class QTextTable;

namespace qx {

struct TRichEditItem {
  TRichItemKind Kind = rkText;
  int StyleNo = 0;  // the text style of text, the kind's code otherwise
  int ParaNo = 0;
  int Position = 0;  // first document position
  int Length = 0;    // characters; 0 for a list marker
  bool StartsParagraph = false;
  QTextTable* Table = nullptr;  // a table item's table
  int ListNo = -1;              // a marker's list style and level
  int ListLevel = -1;

  int End() const { return Position + Length; }
};

// The items of the part of the document that holds the cursor.
std::vector<TRichEditItem> RichEditItems(const QTextCursor& cursor);
// The item at the caret (the one before it, as the typing format; the first of its
// block at a block start); -1 in an empty part.
int RichItemNoAt(const std::vector<TRichEditItem>& items, const QTextCursor& cursor);
int RichCurrentItemNo(const QTextCursor& cursor);
// The kind of the current item; rkText when there is none.
TRichItemKind RichCurrentItemKind(const QTextCursor& cursor);
// The text style of the typing format, and the paragraph style of the caret's block; -1 when none.
int RichCurrentTextStyleNo(const QTextCursor& cursor);
int RichCurrentParaStyleNo(const QTextCursor& cursor);
// The item under Point of a laid-out document (in document coordinates); -1 off the text.
int RichItemNoAtPoint(const QTextDocument& doc, const QPointF& point);
// The item that starts the paragraph of item ItemNo, walking back; -1 for an invalid number.
int RichParagraphStart(const std::vector<TRichEditItem>& items, int itemNo);
// The selection as an item range: a start at the end of its item moves on to the
// next, an end at the start of its item back to the one before. An empty selection
// gives the current item twice. False (and -1, -1) when there is no document or item.
bool RichSelectedItemRange(const QTextCursor& cursor, int& first, int& last);
// Empty or one item, all text items (first one text), or all of the first item's style.
bool RichSelectionUniform(const QTextCursor& cursor);

// The new style number for an item of style StyleNo under conversion Code; answering
// StyleNo keeps the item as it is. The answer may append styles to the style sheet.
using TRichStyleAnswer = std::function<int(int styleNo, int code)>;

// Names of the undo steps of the editing operations (one edit block each).
inline constexpr const char* kRichUndoStyleConversion = "Style conversion";
inline constexpr const char* kRichUndoParaConversion = "Paragraph style conversion";
inline constexpr const char* kRichUndoApplyTextStyle = "Apply text style";

// One edit block of the document, the one undo step of a command. The name of the
// last block that changed the document is kept on it for the log and for tests.
class TRichEditBlock {
public:
  TRichEditBlock(QTextCursor& cursor, std::string name);
  ~TRichEditBlock();
  TRichEditBlock(const TRichEditBlock&) = delete;
  TRichEditBlock& operator=(const TRichEditBlock&) = delete;

private:
  QTextCursor& cursor_;
  std::string name_;
  int steps_;
};
std::string RichLastUndoName(const QTextDocument& doc);

// Each text fragment of the selection gets the format of the style Answer gives
// for its own, with that style's number; without a selection the typing format
// does. Pictures and bullets stay. Styles of Sheet are read after each answer.
void ApplyStyleConversion(QTextCursor& cursor, TRichStyleSheet& sheet, int code, const TRichStyleAnswer& answer);
// The same for the paragraphs of the selection (the caret's one without), table cells included.
void ApplyParaStyleConversion(QTextCursor& cursor, TRichStyleSheet& sheet, int code, const TRichStyleAnswer& answer);
// Every text fragment of the selection (the typing format without one) takes style No.
void ApplyTextStyle(QTextCursor& cursor, TRichStyleSheet& sheet, int no);
// Before typing at the caret: right after an item whose style names a style for the
// text that follows (a link's plain copy), the typing format becomes that style.
// Answers whether it changed.
bool PrepareTypingFormat(QTextCursor& cursor, const TRichStyleSheet& sheet);

// --- lists -----------------------------------------------------------------

// What the list marker of a paragraph says.
struct TRichMarker {
  int ListNo = -1;  // -1: the paragraph is in no list
  int Level = 0;
  bool UseStartFrom = false;  // the paragraph restarts its list with StartFrom
  int StartFrom = 1;

  bool operator==(const TRichMarker&) const = default;
};

inline constexpr const char* kRichUndoApplyList = "Apply list style";
inline constexpr const char* kRichUndoRemoveLists = "Remove lists";
inline constexpr const char* kRichUndoListLevels = "Change list levels";
inline constexpr const char* kRichUndoListMarkers = "Renew list markers";
inline constexpr const char* kRichUndoListIndent = "Change list indent";

// The marker of a paragraph; false (ListNo -1) outside a list of the bridge.
bool RichBlockMarker(const QTextBlock& block, TRichMarker& marker);
// The marker of the caret's paragraph.
bool RichCurrentMarker(const QTextCursor& cursor, TRichMarker& marker);
// The paragraphs of the selection (the caret's one without), the selection's end
// at a paragraph start not counting that paragraph. Recursive takes in the
// paragraphs of tables inside the selection; otherwise only those of the part
// the selection starts in.
std::vector<QTextBlock> RichSelectedParagraphs(const QTextCursor& cursor, bool recursive);

// Each operation is one edit block. The paragraphs of the selection join list
// ListNo at Level, or each at its own level for a negative Level (0 for those in
// no list); with UseStartFrom the first of them restarts the list at StartFrom.
void RichApplyListStyle(QTextCursor& cursor, const TRichStyleSheet& sheet, int listNo, int level, int startFrom,
                        bool useStartFrom, bool recursive);
// The paragraphs of the selection leave their lists.
void RichRemoveLists(QTextCursor& cursor, const TRichStyleSheet& sheet, bool recursive);
// The list paragraphs of the selection move Delta levels, within the levels of their list.
void RichChangeListLevels(QTextCursor& cursor, const TRichStyleSheet& sheet, int delta);
// Every paragraph of the lists Lists gets its marker again, with the same list,
// level and start, shown anew from the style sheet.
void RichSetListMarkersAgain(QTextDocument& doc, const TRichStyleSheet& sheet, const std::set<int>& lists);

// --- paragraphs, pictures, bookmarks, links and lines -------------------------

inline constexpr const char* kRichUndoChangePicture = "Change picture";
inline constexpr const char* kRichUndoInsertPicture = "Insert picture";
inline constexpr const char* kRichUndoInsertBookmark = "Insert bookmark";
inline constexpr const char* kRichUndoRemoveBookmark = "Remove bookmark";
inline constexpr const char* kRichUndoSetTag = "Set tag";
inline constexpr const char* kRichUndoInsertLine = "Insert line";
inline constexpr const char* kRichUndoTypingStyle = "Typing style";

// The paragraph styles of the paragraphs of the selection (the caret's one
// without) in order, the paragraphs of table cells inside it included; -1 for a
// paragraph without a valid style.
std::vector<int> RichSelectedParaStyles(const QTextCursor& cursor, const TRichStyleSheet& sheet);
// The thickness of a paragraph border from its outer edge to the text side: 0 without one.
int RichBorderTotalWidth(const TRichBorder& border);

struct TRichPictureState {
  TRichItemKind Kind = rkPicture;  // rkPicture or rkHotPicture
  std::string FileName;            // as stored
  QImage Picture;                  // what the document shows; null when it has none
  int Width = 0;                   // 0: the picture's own size
  int Height = 0;
  int VAlign = vaBaseline;
  std::string Tag;
};
// The current item when it is a picture or a hot picture; false otherwise.
bool RichCurrentPicture(const QTextCursor& cursor, TRichPictureState& picture);
// The current picture takes the file, the picture and the size (0 its own); its
// vertical alignment and tag stay. One edit block; false when the item is no picture.
bool RichSetCurrentPicture(QTextCursor& cursor, const std::string& fileName, const QImage& picture, int width,
                           int height);
// Inserts a picture stored under FileName at the caret, in place of a selection.
void RichInsertPicture(QTextCursor& cursor, const TRichStyleSheet& sheet, const std::string& fileName,
                       const QImage& picture, int vAlign);

struct TRichCheckpointState {
  std::string Name;
  int Number = -1;  // of the checkpoints of the document in order, from 0
  std::string Tag;
  bool RaiseEvent = false;
};
// The checkpoint of the current item; false when it has none.
bool RichCurrentCheckpoint(const QTextCursor& cursor, TRichCheckpointState& checkpoint);
// The current item (only its selected part when the selection lies inside it)
// gets the checkpoint Name, keeping a tag it had, raising no event. One edit block named UndoName.
void RichSetCurrentCheckpoint(QTextCursor& cursor, const std::string& name, const std::string& undoName);
// The checkpoint of the current item goes. One edit block named UndoName.
void RichRemoveCurrentCheckpoint(QTextCursor& cursor, const std::string& undoName);
// The tag of the current item; empty when there is none.
std::string RichCurrentItemTag(const QTextCursor& cursor);
// The current item (its selected part as above) takes Tag. One edit block.
void RichSetCurrentItemTag(QTextCursor& cursor, const std::string& tag);
// With several items selected and a picture last, the selection becomes that
// picture. Answers whether something is selected afterwards.
bool RichReduceToLastPicture(QTextCursor& cursor);
// A horizontal line at the caret: Width (at least 1), Style (0 plain) and Color.
void RichInsertLine(QTextCursor& cursor, const TRichStyleSheet& sheet, int width, int style, TColor color);
// The selection collapses to its end, where text style No is the style for further typing.
void RichCollapseWithStyle(QTextCursor& cursor, const TRichStyleSheet& sheet, int no);

// --- style conversions -----------------------------------------------------

// Text-style conversion codes.
enum TRichTextConversion : int {
  rcBoldOn = 1,
  rcItalicOn = 2,
  rcUnderlineOn = 3,
  rcStrikeOutOn = 4,
  rcFontName = 5,
  rcTextColor = 6,
  rcBoldOff = 8,
  rcItalicOff = 9,
  rcUnderlineOff = 10,
  rcStrikeOutOff = 11,
  rcFontSize = 12,
  rcMakeLink = 13,
  rcMakePlain = 14,
  rcHighlight = 17,
};
// Paragraph-style conversion codes.
enum TRichParaConversion : int {
  rpIndentDown = 15,
  rpIndentUp = 16,
  rpAlignLeft = 18,
  rpAlignCenter = 19,
  rpAlignRight = 20,
  rpAlignJustify = 21,
};

// What the link searches compare: every property, the font name too, so that a
// link keeps the font of its text.
inline constexpr unsigned kRichLinkCompareMask = rtpAll;

// The values the conversions take, set by the command that asks for one.
struct TRichConversionValues {
  std::string FontName;        // code 5, only when not blank
  int FontSize = -1;           // code 12, points, only when not negative
  TColor TextColor = -1;       // code 6, only when not negative
  TColor BackColor = clNone;   // searched together with TextColor
  TColor HighlightColor = -1;  // code 17, only when not negative
};

// The style for an item of style StyleNo under text conversion Code: StyleNo itself
// when it has the wanted value, else the first other style equal to it but for the
// change, else a copy appended with Standard false. StyleNo when nothing applies.
int RichConvertTextStyle(TRichStyleSheet& sheet, int styleNo, int code, const TRichConversionValues& values);
// A style equal to style No but not a link: found (No first) or appended.
int RichPlainCopyOfStyle(TRichStyleSheet& sheet, int no);
// The paragraph style for paragraph conversion Code: codes 15 and 16 limit the left
// indent to MaxIndent, 18 to 21 set the alignment; the first equal style, else the
// copy appended. A style-protected paragraph and unknown codes keep StyleNo.
int RichConvertParaStyle(TRichStyleSheet& sheet, int styleNo, int code, int maxIndent);

}  // namespace qx
