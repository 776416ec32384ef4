#pragma once
// Wide (UTF-16) text helpers of the Unicode XML parser family: a wide string
// list, trimming and comparing, the XML name and version checks, the encoding
// table with its lookups, XML escaping, and the UTF-8 / Windows-1252 / UTF-16
// conversions the parser's decoding is made of.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// ---------------------------------------------------------------------------
// Wide string list

class TmacUniStringList {
public:
  using TNotifyEvent = std::function<void(TmacUniStringList& sender)>;

  TmacUniStringList() = default;
  virtual ~TmacUniStringList() = default;
  TmacUniStringList(const TmacUniStringList&) = default;
  TmacUniStringList& operator=(const TmacUniStringList&) = default;

  virtual void Changed();
  virtual void Changing();
  virtual const std::u16string& Get(int index) const;
  virtual int GetCount() const { return static_cast<int>(items_.size()); }
  virtual std::intptr_t GetObject(int index) const;
  virtual void Put(int index, std::u16string_view text);
  virtual void PutObject(int index, std::intptr_t value);
  // true calls Changing, false calls Changed.
  virtual void SetUpdateState(bool updating);
  // Every item followed by CR LF, the last one included.
  virtual std::u16string GetTextStr() const;
  virtual std::u16string GetTextBuffer() const { return GetTextStr(); }
  virtual int Add(std::u16string_view text);
  virtual int AddObject(std::u16string_view text, std::intptr_t value);
  virtual void Clear();
  virtual void Delete(int index);
  // Swaps two items without events.
  virtual void Exchange(int index1, int index2);
  virtual bool Find(std::u16string_view text, int& index, bool caseSensitive) const;
  virtual int IndexOf(std::u16string_view text, bool caseSensitive = true) const;
  virtual void Insert(int index, std::u16string_view text);

  int Count() const { return GetCount(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

private:
  struct Item {
    std::u16string text;
    std::intptr_t object = 0;
  };
  [[noreturn]] static void IndexError(int index);
  void CheckIndex(int index) const;

  std::vector<Item> items_;
};

// ---------------------------------------------------------------------------
// Characters and texts

inline bool IsBlankW(char16_t ch) {
  return ch == u' ' || ch == u'\t';
}
inline bool IsLineBreakW(char16_t ch) {
  return ch == u'\r' || ch == u'\n';
}
inline bool IsWhiteW(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n';
}
bool IsAllWhiteW(std::u16string_view text);  // true for an empty text

std::u16string TrimLeftW(std::u16string_view text);
std::u16string TrimRightW(std::u16string_view text);
std::u16string TrimW(std::u16string_view text);
std::u16string_view TrimViewW(std::u16string_view text);
// An empty text when the text is all white, otherwise the text unchanged.
std::u16string TrimIfAllWhiteW(std::u16string_view text);
std::u16string ReverseW(std::u16string_view text);
void SwapBytesW(std::u16string& text);
// Tabs become blanks up to the next multiple of width (0 counts as 1); columns
// count from 0 at the start and again after every CR or LF.
std::u16string ExpandTabsW(std::u16string_view text, int width);
inline bool SameW(std::u16string_view a, std::u16string_view b) {
  return a == b;
}
bool SameTextW(std::u16string_view a, std::u16string_view b);
// Simple upper-case mapping of every character (surrogate pairs as one).
std::u16string UpperCaseW(std::u16string_view text);
std::u16string ReplaceW(std::u16string_view text, std::u16string_view oldText, std::u16string_view newText, bool all);
// 1-based position of the first sub after the first offset characters of text; 0 when none.
int PosFromW(std::u16string_view sub, std::u16string_view text, int offset);
// A zero-filled wide buffer of length characters.
std::u16string NewWideBuffer(int length);

// Reads a wide text one character at a time and keeps the position as the XML
// parsers report it: lines from 1, the column of the last character read (0 at
// the start of a line); CR LF, a lone LF and a lone CR each end one line.
struct TWideTextCursor {
  explicit TWideTextCursor(std::u16string_view t = {}) : text(t) {}

  bool AtEnd() const { return pos >= text.size(); }
  std::size_t Left() const { return text.size() - pos; }
  char16_t Peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : char16_t(0); }
  bool LookingAt(std::u16string_view s) const { return text.substr(pos, s.size()) == s; }
  char16_t Read() {
    char16_t c = text[pos++];
    if (c == u'\r') {
      ++line;
      column = 0;
    } else if (c == u'\n') {
      if (pos < 2 || text[pos - 2] != u'\r') ++line;
      column = 0;
    } else {
      ++column;
    }
    return c;
  }
  void Advance(std::size_t n) { AdvanceTo(pos + n < text.size() ? pos + n : text.size()); }
  // Moves to an index at or after the current one, counting the lines passed.
  void AdvanceTo(std::size_t target) {
    const char16_t* p = text.data() + pos;
    const char16_t* e = text.data() + target;
    char16_t prev = pos ? text[pos - 1] : char16_t(0);
    int ln = line, col = column;
    for (; p < e; ++p) {
      char16_t c = *p;
      if (c > u'\r') {
        ++col;
      } else if (c == u'\r') {
        ++ln;
        col = 0;
      } else if (c == u'\n') {
        if (prev != u'\r') ++ln;
        col = 0;
      } else {
        ++col;
      }
      prev = c;
    }
    pos = target;
    line = ln;
    column = col;
  }
  // Skips space, tab, CR and LF; answers whether any was skipped.
  bool SkipWhite() {
    std::size_t from = pos;
    while (pos < text.size() && IsWhiteW(text[pos])) Read();
    return pos != from;
  }

  std::u16string_view text;
  std::size_t pos = 0;
  int line = 1;
  int column = 0;
};

// ---------------------------------------------------------------------------
// XML names and versions

// Characters refused anywhere in a name, and refused as a name's first character.
extern const std::u16string_view XmlNameForbiddenChars;
extern const std::u16string_view XmlNameStartForbiddenChars;
// The tag scanner's quick checks of later characters of element and attribute names.
extern const std::u16string_view XmlElementScanChars;
extern const std::u16string_view XmlAttributeScanChars;

inline bool IsWideCharIn(char16_t ch, std::u16string_view set) {
  return set.find(ch) != std::u16string_view::npos;
}

// Letters and decimal digits by the Unicode tables (a surrogate is neither).
bool IsLetterW(char32_t ch);
bool IsDigitW(char32_t ch);

// position is 1-based: the first character must be "_" or a letter, later ones
// may also be ".", "-", ":" or a digit; none may be a forbidden character.
bool IsXmlNameCharW(char32_t ch, int position);
// IsXmlNameCharW's answers for the 128 ASCII characters, for scanners that
// look at many: bit 0 valid first, bit 1 valid later.
const unsigned char* AsciiXmlNameRules();
bool IsXmlNameW(std::u16string_view text);
bool IsSupportedVersionW(std::u16string_view text);
// A name that is not "xml" written in another letter case ("xml" itself passes).
bool IsValidTargetNameW(std::u16string_view text);

// ---------------------------------------------------------------------------
// Encodings the parser accepts in an XML declaration

struct TAXsxEncodingMap {
  int Charset;   // Windows font charset, -1 for none
  int CodePage;  // -1 for none
  const char* Name;
  const char* Description;
  bool CanSwitch;
};
constexpr int AXsxEncodingCount = 29;
extern const TAXsxEncodingMap AXsxEncodingMap[AXsxEncodingCount];

// Row of a name (or of "windows-" plus a row's code page), ignoring case and
// surrounding white space; -1 when none or empty.
int EncodingIndexW(std::u16string_view name);
inline bool IsKnownEncodingW(std::u16string_view name) {
  return EncodingIndexW(name) >= 0;
}
bool CanSwitchEncodingW(std::u16string_view from, std::u16string_view to);

// ---------------------------------------------------------------------------
// XML escaping

// "&", "'", "<", ">" and the double quote become entities; characters from 256
// up become decimal references (a surrogate pair one reference).
std::u16string XmlEscapeWide(std::u16string_view text);
// The five named entities and decimal references of XML characters are
// replaced; any other entity stays as written.
std::u16string XmlUnescapeWide(std::u16string_view text);

// The characters XML 1.0 allows: #x9 #xA #xD #x20-#xD7FF #xE000-#xFFFD #x10000-#x10FFFF.
constexpr bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}
// Appends a code point as one or two UTF-16 units.
void AppendCodePoint(std::u16string& out, char32_t cp);

// ---------------------------------------------------------------------------
// Conversions (IsValidUtf8 is in xmltext.h)

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
void AppendUtf8AsWide(std::u16string& out, std::string_view bytes);
// The same in place of out's text, reusing its memory.
void AssignUtf8AsWide(std::u16string& out, std::string_view bytes);
std::u16string Utf8ToWide(std::string_view bytes);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);
std::u16string Windows1252ToWide(std::string_view bytes);

}  // namespace qx
