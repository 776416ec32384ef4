#pragma once
// The HTML writer of the rich-text compiler: turns the runs that the compiler
// hands it (text with a font and style flags, paragraph and line-break
// decisions, list items, links, pictures, rules and anchors) into well-nested
// HTML. It keeps a stack of the tags it opened; before each run it closes
// exactly the tags whose state ends, with everything opened after them, and
// then opens what the run needs in a fixed order. Every run goes through the
// rich-text element's % template resolver first.
//
// The output is 8-bit text with the printer's layout codes ("\003\003",
// "\003\004", "\003\005").
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class T_MScriptResolver;
class TProperty;
class TRichItem;

// Tag kinds of the writer.
enum THTMLTagKind : std::uint8_t {
  htSpan = 0,
  htFontSpan = 1,
  htDiv = 2,
  htAnchor = 3,
  htBold = 4,
  htItalic = 5,
  htUnderline = 6,
  htStrikeOut = 7,
  htBreak = 8,
  htImage = 9,
  htRule = 10,
  htParagraph = 11,
  htListItem = 12,
  htBulletList = 13,
  htNumberList = 14,
  htParagraphBlock = 16,  // not a tag: CloseTags closes by the schedule
  htNone = 17,
};

// What the rich-text element emitter installs around a rich-text compile.
struct TRichTextContext {
  // The element's % template resolver; none: runs are written as they stand.
  T_MScriptResolver* Resolver = nullptr;
  // The property being printed ("xmlvalue"), for messages.
  TProperty* Property = nullptr;
  // The element's short-hands expanded in a text run; none: the text stays.
  std::function<std::string(const std::string&)> ExpandShortHands;
};
TRichTextContext& RichTextContext();

// Shared by the walk of one document, its list markers and its writer; the
// compiler resets them per document.
struct TRichWalkGlobals {
  bool FirstItemInCell = false;  // the table printer sets it before a cell's content
  bool ListStart = false;        // a marker opens a new list
  bool NewListAllowed = true;    // set by every paragraph that is not a list item
  const TRichItem* TextAfterMarker = nullptr;
};
TRichWalkGlobals& RichWalkGlobals();

struct THTMLFont {
  std::string Family;
  int Size = 0;           // points
  std::string Color;      // #RRGGBB
  std::string BackColor;  // may be empty
  int CharSpacing = 0;    // pixels
};

class THTMLTag {
public:
  explicit THTMLTag(std::uint8_t kind) : Kind(kind) {}
  virtual ~THTMLTag() = default;
  std::uint8_t Kind;
};

class THTMLListTag : public THTMLTag {
public:
  THTMLListTag(bool numbered, std::uint8_t style, int level)
      : THTMLTag(numbered ? htNumberList : htBulletList), Numbered(numbered), Style(style), Level(level) {}
  bool Numbered;
  std::uint8_t Style;  // bullet style code of the list markers
  int Level;
};

// Position 0 is the innermost (most recently opened) tag.
class TTagStack {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  THTMLTag& Item(int position) const { return *items_.at(items_.size() - 1 - static_cast<size_t>(position)); }
  bool IsOpen(std::uint8_t kind) const { return IndexOf(kind, 0) >= 0; }
  // -1 when absent.
  int IndexOf(std::uint8_t kind, int fromPosition) const;
  // Nil when empty.
  THTMLTag* Top() const { return items_.empty() ? nullptr : items_.back().get(); }
  void Pop();
  void Push(std::uint8_t kind);
  void PushList(bool numbered, std::uint8_t style, int level);
  // Removes the tag at Position.
  void Remove(int position);
  void Clear() { items_.clear(); }
  // Blanks removed; empty parts keep the defaults "Verdana", 10 and "#000000".
  void SetBaseFont(const std::string& family, int size, const std::string& color);
  const std::string& BaseFamily() const { return baseFamily_; }
  int BaseSize() const { return baseSize_; }
  const std::string& BaseColor() const { return baseColor_; }
  // The position of the list tag N levels out whose kind and style match
  // (see the writer); Level is adjusted. -1 when there is no list tag.
  int FindListLevel(int n, std::uint8_t kind, int& level, std::uint8_t style) const;

private:
  std::vector<std::unique_ptr<THTMLTag>> items_;  // innermost last
  std::string baseFamily_ = "Verdana";
  int baseSize_ = 10;
  std::string baseColor_ = "#000000";
};

// The open and close texts of a kind; Text stays as it is for a kind not in the table.
void OpenTagText(std::uint8_t kind, std::string& text);
void CloseTagText(std::uint8_t kind, std::string& text);
// "&lt;", "&gt;", "&amp;" and "&nbsp;" back to "<", ">", "&" and a blank.
std::string DecodeEntities(const std::string& text);
// A positive whole number (a "pt" after it allowed), at most 72, with "pt"
// above 7; anything else "".
std::string NormalizeFontSize(const std::string& text);
// The number of NormalizeFontSize; 12 when there is none.
int ParseRichFontSize(const std::string& text);

class TMHTMLWriter {
public:
  explicit TMHTMLWriter(std::string& out);

  void SetDefaultFont(const std::string& family, int size, const std::string& color);
  void SetFont(const std::string& family, int size, int charSpacing, const std::string& backColor,
               const std::string& color);
  void SetStyleFlags(bool bold, bool italic, bool underline, bool strikeOut);
  void SetParagraph(bool lineBreak, bool newBlock, int align);
  void SetListItem(bool pending, bool numbered, bool restart, int number);
  void SetListLevel(int level);
  void SetListTag(bool isList, bool numbered, const std::string& text);
  void SetListStyleCode(std::uint8_t code) { listStyleCode_ = code; }
  void SetPendingImage(const std::string& text) { image_ = text; }
  void SetPendingRule(const std::string& text) {
    rule_ = text;
    rulePending_ = true;
  }
  void SetPendingLink(const std::string& text) {
    link_ = text;
    linkPending_ = true;
  }
  void SetPendingAnchor(const std::string& text) { anchor_ = text; }
  void MarkTableFollows() { tableFollows_ = true; }
  // The marker compiler's callback for the first deeper list level that opens.
  void SetLevelCallback(std::function<void(int)> callback) { levelCallback_ = std::move(callback); }

  // Kind 16 closes by the schedule (with All: everything); another kind
  // closes tags from the innermost out to the first of that kind.
  void CloseTags(bool all, std::uint8_t kind);
  void WriteText(const std::string& text);

  const TTagStack& TagStack() const { return open_; }

private:
  void ScheduleCloses();
  int DeepestScheduled();
  // Closes the innermost open tag.
  void CloseInnermost(bool last, bool closingAll);
  void OpenTags();
  void OpenParagraph();
  void OpenListTag();
  void OpenListItem();
  void OpenFontSpan();
  void OpenSimple(std::uint8_t kind);
  void ResetState();
  void WriteEscapedText(const std::string& text);
  bool FontIsDefault() const;

  std::string& out_;
  THTMLFont font_;
  bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
  TTagStack open_, schedule_;
  bool lineBreak_ = false, newBlock_ = false;
  int align_ = 0, prevAlign_ = 0;
  bool blankRun_ = false;
  std::string listText_;
  bool numberedStart_ = false, bulletedStart_ = false;
  bool itemPending_ = false, itemNumbered_ = false, restart_ = false;
  int number_ = 0, prevNumber_ = 0;
  std::uint8_t listStyleCode_ = 0;
  int currentLevel_ = -1, previousLevel_ = -1, newLevel_ = -1;
  int levelsToClose_ = 0, openLists_ = 0;
  std::string link_, image_, rule_, anchor_;
  bool linkPending_ = false, rulePending_ = false;
  bool tableFollows_ = false, pendingXsl_ = false;
  std::function<void(int)> levelCallback_;
};

}  // namespace qx
