/*
 * Implements the UTF-16 side of XML text handling: an observable string list, trimming and case
 * folding, name checks, encoding lookup, entity escaping and conversions between byte texts and
 * wide texts. List edits other than Exchange check their index, announce the change, edit and then
 * report it, so a bad index raises before a listener hears anything. Name checks go from whole
 * text to single character, with ASCII answered from a table derived once from the forbidden sets.
 * Both UTF-8 to UTF-16 entry points share one decoder that does no bounds check on its output, so
 * they must size the buffer first and cut it back afterwards.
 */
#include "foundation/widestrings.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/xmltext.h"

namespace qx {

// ---------------------------------------------------------------------------
// TmacUniStringList

void TmacUniStringList::IndexError(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

// Counts through the virtual GetCount; valid indexes run from 0 to count - 1, so an empty list
// refuses every index.
void TmacUniStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) IndexError(index);
}

void TmacUniStringList::Changed() {
  if (OnChange) OnChange(*this);
}

void TmacUniStringList::Changing() {
  if (OnChanging) OnChanging(*this);
}

// Answers a reference into the item store, not a copy; an edit of the list can change it or leave
// it dangling.
const std::u16string& TmacUniStringList::Get(int index) const {
  CheckIndex(index);
  return items_[index].text;
}

std::intptr_t TmacUniStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TmacUniStringList::Put(int index, std::u16string_view text) {
  CheckIndex(index);
  Changing();
  items_[index].text.assign(text);
  Changed();
}

void TmacUniStringList::PutObject(int index, std::intptr_t value) {
  CheckIndex(index);
  Changing();
  items_[index].object = value;
  Changed();
}

// Keeps no counter and holds nothing back: edits made between the two calls still raise their own
// events.
void TmacUniStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

// Measures first, so the text is built in one allocation: "a" and "bc" need (1 + 2) + (2 + 2) = 7
// units. An empty list gives an empty text.
std::u16string TmacUniStringList::GetTextStr() const {
  std::size_t size = 0;
  for (const Item& i : items_) size += i.text.size() + 2;
  std::u16string out;
  out.reserve(size);
  for (const Item& i : items_) {
    out += i.text;
    out += u"\r\n";
  }
  return out;
}

// The count before the insertion is the index of the new last item. Equal texts are not merged.
int TmacUniStringList::Add(std::u16string_view text) {
  int index = GetCount();
  Insert(index, text);
  return index;
}

// Insert already stores object 0, so only another value needs PutObject. In that case listeners
// get two Changing/Changed pairs, and at the first Changed the item still has object 0.
int TmacUniStringList::AddObject(std::u16string_view text, std::intptr_t value) {
  int index = Add(text);
  if (value != 0) PutObject(index, value);
  return index;
}

void TmacUniStringList::Clear() {
  // Clearing an empty list raises no events.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TmacUniStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TmacUniStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[index1], items_[index2]);
}

// On a miss, index is overwritten with -1.
bool TmacUniStringList::Find(std::u16string_view text, int& index, bool caseSensitive) const {
  index = IndexOf(text, caseSensitive);
  return index >= 0;
}

int TmacUniStringList::IndexOf(std::u16string_view text, bool caseSensitive) const {
  if (caseSensitive) {
    for (int i = 0; i < GetCount(); ++i)
      if (items_[i].text == text) return i;
    return -1;
  }
  // The wanted text is folded once, outside the loop. UpperCaseW keeps the number of units, so the
  // length test below can reject an item without folding it and loses no match.
  const std::u16string upper = UpperCaseW(text);
  for (int i = 0; i < GetCount(); ++i)
    if (items_[i].text.size() == upper.size() && UpperCaseW(items_[i].text) == upper) return i;
  return -1;
}

void TmacUniStringList::Insert(int index, std::u16string_view text) {
  // Has its own range test because index == count is valid here and appends, while CheckIndex
  // would refuse it.
  if (index < 0 || index > GetCount()) IndexError(index);
  Changing();
  items_.insert(items_.begin() + index, Item{std::u16string(text), 0});
  Changed();
}

// ---------------------------------------------------------------------------
// Characters and texts

bool IsAllWhiteW(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsWhiteW(c); });
}

// The result points into the caller's characters and must not outlive them. The second loop stops
// at b, so an all-white text gives an empty view instead of a negative length.
std::u16string_view TrimViewW(std::u16string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsWhiteW(text[b])) ++b;
  while (e > b && IsWhiteW(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::u16string TrimLeftW(std::u16string_view text) {
  std::size_t b = 0;
  while (b < text.size() && IsWhiteW(text[b])) ++b;
  return std::u16string(text.substr(b));
}

std::u16string TrimRightW(std::u16string_view text) {
  std::size_t e = text.size();
  while (e > 0 && IsWhiteW(text[e - 1])) --e;
  return std::u16string(text.substr(0, e));
}

std::u16string TrimW(std::u16string_view text) {
  return std::u16string(TrimViewW(text));
}

std::u16string TrimIfAllWhiteW(std::u16string_view text) {
  return IsAllWhiteW(text) ? std::u16string() : std::u16string(text);
}

std::u16string ReverseW(std::u16string_view text) {
  return std::u16string(text.rbegin(), text.rend());
}

void SwapBytesW(std::u16string& text) {
  // The shifts are done in int, and the cast drops what moved above bit 15: 0x1234 gives 0x12 |
  // 0x123400, cut to 0x3412. A second call restores the text.
  for (char16_t& c : text) c = static_cast<char16_t>((c >> 8) | (c << 8));
}

std::u16string ExpandTabsW(std::u16string_view text, int width) {
  if (width <= 0) width = 1;
  std::u16string out;
  out.reserve(text.size());
  int column = 0;
  for (char16_t c : text) {
    if (c == u'\t') {
      // A tab always yields at least one blank: with width 4, column 2 gives 4 - 2 = 2 blanks, and
      // column 4 gives a full 4.
      int n = width - column % width;
      out.append(static_cast<std::size_t>(n), u' ');
      column += n;
    } else {
      out += c;
      column = IsLineBreakW(c) ? 0 : column + 1;
    }
  }
  return out;
}

bool SameTextW(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && UpperCaseW(a) == UpperCaseW(b);
}

// Folds in place and never changes the number of units; IndexOf and SameTextW rely on this when
// they compare lengths first.
std::u16string UpperCaseW(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    char16_t c = out[i];
    if (c < 0x80) {
      if (c >= u'a' && c <= u'z') out[i] = static_cast<char16_t>(c - 32);
      continue;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < out.size() && QChar::isLowSurrogate(out[i + 1])) {
      char32_t up = QChar::toUpper(QChar::surrogateToUcs4(c, out[i + 1]));
      // The result is stored only if it still fills two units; otherwise the pair stays as it was.
      // The step after it skips the low half, which must not be mapped on its own.
      if (QChar::requiresSurrogates(up)) {
        out[i] = QChar::highSurrogate(up);
        out[i + 1] = QChar::lowSurrogate(up);
      }
      ++i;
      continue;
    }
    char32_t up = QChar::toUpper(static_cast<char32_t>(c));
    // A mapping that would need two units is not applied, as there is only one place to put it.
    if (!QChar::requiresSurrogates(up)) out[i] = static_cast<char16_t>(up);
  }
  return out;
}

std::u16string ReplaceW(std::u16string_view text, std::u16string_view oldText, std::u16string_view newText, bool all) {
  // An empty search text would be found at every position without moving from, and the loop would
  // never end.
  if (oldText.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (true) {
    std::size_t at = text.find(oldText, from);
    if (at == std::u16string_view::npos) break;
    out.append(text.substr(from, at - from));
    out.append(newText);
    // The search goes on behind the replaced part, and inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    from = at + oldText.size();
    if (!all) break;
  }
  out.append(text.substr(from));
  return out;
}

// The result counts from the start of text, not from offset: "b" in "abcb" gives 2 with offset 0
// and 4 with offset 2. A negative offset counts as 0, and an empty sub is never found.
int PosFromW(std::u16string_view sub, std::u16string_view text, int offset) {
  if (offset < 0) offset = 0;
  if (sub.empty() || static_cast<int>(text.size()) <= offset) return 0;
  std::size_t at = text.find(sub, static_cast<std::size_t>(offset));
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// A negative length gives an empty buffer.
std::u16string NewWideBuffer(int length) {
  return std::u16string(static_cast<std::size_t>(std::max(length, 0)), 0);
}

// ---------------------------------------------------------------------------
// XML names

// U+00E9 (e acute) stands in none of these sets: XML allows it, like every
// letter, in names.
const std::u16string_view XmlNameForbiddenChars = u"?<>[]{}()#$@\"=*&/\\!'^+%~;,|`";
// Adds the digits, ".", ":" and "-", which are allowed later in a name. It lacks "?" and "/", so
// it has to be tested together with XmlNameForbiddenChars.
const std::u16string_view XmlNameStartForbiddenChars = u"0123456789.:<>[]{}()#$@=*&\\!'^+%~;,|`'\"-";
// The forbidden set without "#".
const std::u16string_view XmlElementScanChars = u"?<>[]{}()$@\"=*&/\\!'^+%~;,|`";
// The forbidden set without the double quote and "=".
const std::u16string_view XmlAttributeScanChars = u"?<>[]{}()#$@*&/\\!'^+%~;,|`";

bool IsLetterW(char32_t ch) {
  if (ch < 0x80) return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
  return QChar::isLetter(ch);
}

bool IsDigitW(char32_t ch) {
  if (ch < 0x80) return ch >= U'0' && ch <= U'9';
  return QChar::isDigit(ch);
}

static bool InSet(char32_t ch, std::u16string_view set) {
  // The range test must come before the cast, which would cut U+10023 down to 0x23 and take it for
  // "#".
  return ch < 0x10000 && set.find(static_cast<char16_t>(ch)) != std::u16string_view::npos;
}

namespace {

// Name rules of the ASCII characters, worked out once: bit 0 valid first, bit 1 valid later.
struct AsciiNameTable {
  unsigned char bits[128] = {};
  // Reads the two sets above, so a change to them reaches the table by itself. Examples: "_" and
  // letters get 3, "-" and "5" get 2, "#" gets 0.
  AsciiNameTable() {
    for (char32_t c = 0; c < 128; ++c) {
      if (InSet(c, XmlNameForbiddenChars)) continue;
      const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
      if (!InSet(c, XmlNameStartForbiddenChars) && (c == U'_' || letter)) bits[c] |= 1;
      if (c == U'.' || c == U'-' || c == U'_' || c == U':' || letter || (c >= U'0' && c <= U'9')) bits[c] |= 2;
    }
  }
};

}  // namespace

const unsigned char* AsciiXmlNameRules() {
  // Built on the first call and kept until the program ends, so the pointer may be stored. It
  // holds 128 entries; callers must test for ASCII before indexing.
  static const AsciiNameTable table;
  return table.bits;
}

bool IsXmlNameCharW(char32_t ch, int position) {
  // The mask picks the bit for the position: ":" has only bit 1 set, so it fails at position 1 and
  // passes at position 2.
  if (ch < 128) return AsciiXmlNameRules()[ch] & (position <= 1 ? 1 : 2);
  if (InSet(ch, XmlNameForbiddenChars)) return false;
  if (position <= 1) return !InSet(ch, XmlNameStartForbiddenChars) && IsLetterW(ch);
  // Beyond ASCII only letters and digits pass, so a combining mark is refused even inside a name.
  return IsLetterW(ch) || IsDigitW(ch);
}

bool IsXmlNameW(std::u16string_view text) {
  if (text.empty()) return false;
  int position = 1;
  // i counts units but position counts characters: a surrogate pair moves i by two and position by
  // one. A lone surrogate is neither letter nor digit and fails the name.
  for (std::size_t i = 0; i < text.size(); ++i, ++position) {
    char32_t c = text[i];
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!IsXmlNameCharW(c, position)) return false;
  }
  return true;
}

bool IsSupportedVersionW(std::u16string_view text) {
  // An exact comparison: "1.1" and " 1.0" are both refused.
  return text == u"1.0";
}

bool IsValidTargetNameW(std::u16string_view text) {
  if (!IsXmlNameW(text)) return false;
  // "XML" and "Xml" are refused, while "xml-stylesheet" passes because only the whole name is
  // compared.
  return text == u"xml" || !SameTextW(text, u"xml");
}

// ---------------------------------------------------------------------------
// Encodings

const TAXsxEncodingMap AXsxEncodingMap[AXsxEncodingCount] = {
    {0, 1252, "iso-8859-1", "US/Western European (Latin-1)", true},
    {128, 932, "Shift_JIS", "Japanese (Shift JIS)", true},
    {128, 932, "iso-2022-jp", "Japanese (JIS)", true},
    {128, 932, "euc-jp", "Japanese (EUC)", true},
    {134, 936, "gb2312", "Simplified Chinese (gb2312)", true},
    {136, 950, "big5", "Traditional Chinese (Big5)", true},
    {161, 1253, "iso-8859-7", "Greek (iso-8859-7)", true},
    {161, 1253, "windows-1253", "Greek (Windows-1253)", true},
    {162, 1254, "iso-8859-9", "Turkish (iso-8859-9)", true},
    {162, 1254, "windows-1254", "Turkish (Windows-1254)", true},
    {163, 1258, "windows-1258", "Vietnamese", true},
    {177, 1255, "iso-8859-8", "Hebrew (iso-8859-8)", true},
    {177, 1255, "windows-1255", "Hebrew (Windows-1255)", true},
    {178, 1256, "iso-8859-6", "Arabic (iso-8859-6)", true},
    {178, 1256, "windows-1256", "Arabic (Windows-1256)", true},
    {186, 1257, "windows-1257", "Baltic (Windows-1257)", true},
    {186, 1257, "iso-8859-13", "Baltic (iso-8859-13)", true},
    {204, 1251, "iso-8859-5", "Cyrillic (iso-8859-5)", true},
    {204, 1251, "windows-1251", "Cyrillic (Windows-1251)", true},
    {204, 1251, "koi8-r", "Cyrillic (KOI8-R)", true},
    {222, 874, "windows-874", "Thai (Windows-874)", true},
    {222, 874, "iso-8859-11", "Thai (iso-8859-11)", true},
    {238, 1250, "iso-8859-2", "Central European (iso-8859-2)", true},
    {238, 1250, "windows-1250", "Central European (Windows-1250)", true},
    {-1, -1, "ks_c_5601-1987", "Korean (Wansung)", true},
    {-1, -1, "euc-kr", "Korean (EUC-KR)", true},
    {-1, -1, "iso-8859-1", "Icelandic Mac (iso-8859-1)", true},
    {-1, -1, "utf-8", "Utf-8", true},
    {-1, -1, "utf-16", "Utf-16", false},
};

static bool SameAsciiText(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    // Only A to Z are folded. The unsigned cast keeps a char above 0x7F from turning negative in
    // the comparison.
    if (x != static_cast<unsigned char>(y)) return false;
  }
  return true;
}

int EncodingIndexW(std::u16string_view name) {
  std::u16string_view n = TrimViewW(name);
  if (n.empty()) return -1;
  // The first matching row wins, so row order matters: "iso-8859-1" stands in the table twice and
  // gives row 0. "windows-1252" has no row of its own and is found through the code page of row 0.
  for (int i = 0; i < AXsxEncodingCount; ++i) {
    const TAXsxEncodingMap& row = AXsxEncodingMap[i];
    if (SameAsciiText(n, row.Name)) return i;
    // Rows with code page -1 are left out, or "windows--1" would count as a known name.
    if (row.CodePage >= 0 && SameAsciiText(n, "windows-" + std::to_string(row.CodePage))) return i;
  }
  return -1;
}

bool CanSwitchEncodingW(std::u16string_view from, std::u16string_view to) {
  if (from.empty() || to.empty()) return false;
  int f = EncodingIndexW(from);
  if (f < 0) return false;
  // From a row that cannot switch, which is only utf-16, any non-empty target is accepted without
  // being looked up. From the others the target must be known and switchable: utf-8 to koi8-r is
  // true, utf-8 to utf-16 is false.
  if (!AXsxEncodingMap[f].CanSwitch) return true;
  int t = EncodingIndexW(to);
  return t >= 0 && AXsxEncodingMap[t].CanSwitch;
}

// ---------------------------------------------------------------------------
// Escaping

void AppendCodePoint(std::u16string& out, char32_t cp) {
  // Example: U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its lower ten
  // bits 0x200 give 0xDE00. The range is not checked, so callers must pass at most 0x10FFFF.
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

static void AppendDecimal(std::u16string& out, std::uint32_t v) {
  // Ten places hold the largest 32-bit value, 4294967295. Digits come out lowest first and are
  // appended backwards; the do loop makes 0 give "0".
  char16_t digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  while (n) out += digits[--n];
}

std::u16string XmlEscapeWide(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    switch (c) {
      case u'&': out += u"&amp;"; continue;
      case u'\'': out += u"&apos;"; continue;
      case u'<': out += u"&lt;"; continue;
      case u'>': out += u"&gt;"; continue;
      case u'"': out += u"&quot;"; continue;
      default: break;
    }
    // Units below 256, control characters included, are copied as they are: U+00E9 stays one unit,
    // while U+20AC becomes "&#8364;".
    if (c < 256) {
      out += c;
      continue;
    }
    std::uint32_t code = c;
    // A pair stands for one character; two references to its halves would not be XML.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      code = QChar::surrogateToUcs4(c, text[i + 1]);
      ++i;
    }
    out += u"&#";
    AppendDecimal(out, code);
    out += u';';
  }
  return out;
}

// One pass over the input; replaced text is not read again, so "&amp;lt;" gives "&lt;" and not
// "<".
std::u16string XmlUnescapeWide(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c != u'&') {
      out += c;
      ++i;
      continue;
    }
    std::size_t semi = text.find(u';', i + 1);
    std::size_t amp = text.find(u'&', i + 1);
    // The ";" must come before the next "&", otherwise it belongs to a later entity: in "a & b
    // &lt;" the first "&" stays and "&lt;" is still replaced.
    if (semi != std::u16string_view::npos && (amp == std::u16string_view::npos || semi < amp)) {
      std::u16string_view name = text.substr(i + 1, semi - i - 1);
      bool done = true;
      if (name == u"amp")
        out += u'&';
      else if (name == u"lt")
        out += u'<';
      else if (name == u"gt")
        out += u'>';
      else if (name == u"apos")
        out += u'\'';
      else if (name == u"quot")
        out += u'"';
      else if (name.size() >= 2 && name[0] == u'#') {
        std::uint32_t v = 0;
        for (std::size_t k = 1; k < name.size() && done; ++k) {
          // Testing v before the multiplication keeps it from overflowing: it is at most 1114111
          // there, so the result is at most 11141119. The "x" of a hexadecimal reference is no
          // digit, so "&#x41;" stays as written.
          if (name[k] < u'0' || name[k] > u'9' || v > 0x10FFFF)
            done = false;
          else
            v = v * 10 + (name[k] - u'0');
        }
        // Also catches a last digit that took v above the range, and codes XML refuses, such as
        // "&#0;".
        done = done && IsXmlChar(v);
        if (done) AppendCodePoint(out, v);
      } else {
        done = false;
      }
      if (done) {
        i = semi + 1;
        continue;
      }
    }
    // Not an entity we know: the "&" stays and the rest is read on.
    out += u'&';
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

// Length of the valid UTF-8 sequence at p (1..4) and its code point, or 0.
inline int DecodeUtf8At(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  unsigned char b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::ptrdiff_t left = end - p;
  // Lead bytes start at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms; those and
  // stray continuation bytes fall through to the final return 0. Example: C3 A9 gives (3 << 6) |
  // 0x29 = 0xE9.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    // The length is tested first, so a sequence cut off by the end of the input is never read past
    // it.
    if (left < 2 || (p[1] & 0xC0) != 0x80) return 0;
    cp = ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    cp = ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
    if (b0 == 0xF0 && p[1] < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && p[1] >= 0x90) return 0;  // above U+10FFFF
    cp = ((b0 & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to the C1 controls.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

namespace {

// Decodes into dst, which has room for one unit per byte; answers the end of what was written.
char16_t* DecodeUtf8(const unsigned char* p, const unsigned char* end, char16_t* dst) {
  // Each round copies a run of ASCII in the largest steps that fit, then handles one character
  // singly.
  while (p < end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time; of a block that is not all ASCII, the ASCII bytes before the first other one.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // One bit per byte, set where the byte is 0x80 or above. The lowest set bit is the number of
      // leading ASCII bytes: a mask of 0x0008 means three can be copied. The count is undefined
      // for 0, hence the test before it.
      const int high = _mm_movemask_epi8(v);
      if (high) {
        const int ascii = __builtin_ctz(static_cast<unsigned>(high));
        for (int k = 0; k < ascii; ++k) dst[k] = p[k];
        p += ascii;
        dst += ascii;
        break;
      }
      // Interleaving with zero bytes widens each ASCII byte to one 16-bit unit, eight units per
      // store.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
      p += 16;
      dst += 16;
    }
#endif
    // Eight ASCII bytes at a time, tested together.
    while (end - p >= 8) {
      std::uint64_t word;
      // memcpy because p need not be aligned for a 64-bit read.
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080u) break;
      for (int k = 0; k < 8; ++k) dst[k] = p[k];
      p += 8;
      dst += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      *dst++ = *p++;
      continue;
    }
    char32_t cp;
    int n = DecodeUtf8At(p, end, cp);
    // Only one byte is skipped, so decoding can resume at the next valid lead byte. Each byte of a
    // broken sequence gets its own U+FFFD: a cut-off E2 82 gives two.
    if (!n) {
      *dst++ = char16_t(0xFFFD);
      ++p;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *dst++ = static_cast<char16_t>(cp);
    }
    p += n;
  }
  return dst;
}

}  // namespace

void AppendUtf8AsWide(std::u16string& out, std::string_view bytes) {
  // No sequence gives more UTF-16 units than it has bytes: size once, cut back at the end.
  const std::size_t old = out.size();
  out.resize(old + bytes.size());
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = DecodeUtf8(p, p + bytes.size(), out.data() + old);
  // The length is taken from the start of out, so it includes the text that was there before.
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

void AssignUtf8AsWide(std::u16string& out, std::string_view bytes) {
  // Only the part of the room that the text does not already hold is cleared.
  if (out.size() < bytes.size()) out.resize(bytes.size());
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* dst = DecodeUtf8(p, p + bytes.size(), out.data());
  // Also cuts off what is left of a longer old text: "xy" assigned over "abcdef" leaves two units.
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::u16string Utf8ToWide(std::string_view bytes) {
  std::u16string out;
  AppendUtf8AsWide(out, bytes);
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // Joins the halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        // i is not moved further here, so the unit after a lone surrogate is still read on its
        // own.
        c = 0xFFFD;
      }
    }
    AppendUtf8CodePoint(out, c);
  }
  return out;
}

std::u16string Windows1252ToWide(std::string_view bytes) {
  std::u16string out(bytes.size(), 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // Each byte gives exactly one unit, so this cannot fail. Only 0x80 to 0x9F need the table:
    // 0x80 gives U+20AC, while 0xE9 is already its own code point.
    out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
  }
  return out;
}

}  // namespace qx
