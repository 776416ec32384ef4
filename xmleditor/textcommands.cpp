/*
 * Stateless helpers over UTF-16 text: scans for a tag name, a word or a search match, and indents
 * or outdents single lines. IsWordSeparator is the shared rule for where words end, used both by
 * WordAt and by the whole-word test in MatchesAt, which FindInText calls at one start after
 * another.
 */
#include "xmleditor/textcommands.h"

#include <QChar>
#include <algorithm>

#include "foundation/widestrings.h"

namespace qx {

namespace {

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Folds one UTF-16 unit to one unit, so a match is as long as the pattern.
char16_t Fold(char16_t c) {
  return QChar(c).toCaseFolded().unicode();
}

bool MatchesAt(std::u16string_view text, const TTextSearch& search, std::size_t at) {
  const std::u16string& p = search.Pattern;
  if (at + p.size() > text.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char16_t a = text[at + i], b = p[i];
    if (a != b && (search.CaseSensitive || Fold(a) != Fold(b))) return false;
  }
  // Only the neighbours of the match are tested, and an end of the text counts as a boundary:
  // "cat" matches in "a cat," but not in "cats".
  if (search.WholeWords) {
    if (at > 0 && !IsWordSeparator(text[at - 1])) return false;
    const std::size_t end = at + p.size();
    if (end < text.size() && !IsWordSeparator(text[end])) return false;
  }
  return true;
}

}  // namespace

bool IsWordSeparator(char16_t c) {
  switch (c) {
    case u'\t':
    case u' ':
    case u'"':
    case u'$':
    case u'%':
    case u'&':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'\\': return true;
    default: return IsLineBreak(c);
  }
}

// Scans back to the nearest ">" and from there to its "<", then reads the name forward. With the
// caret at 9 in <a x="1">, the ">" at 8 leads over the quoted 1 to the "<" at 0 and gives "a".
std::u16string FindOpenTagName(std::u16string_view text, int caret) {
  const int size = static_cast<int>(text.size());
  bool quoted = false;
  // The first character of the text is never looked at here.
  for (int i = std::min(caret, size) - 1; i > 0; --i) {
    const char16_t c = text[static_cast<std::size_t>(i)];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == u'/' || c == u'<') return {};
    if (c != u'>') continue;
    // The tag this ">" ends.
    for (int j = i - 1; j >= 0; --j) {
      const char16_t t = text[static_cast<std::size_t>(j)];
      if (t == u'"') {
        quoted = !quoted;
        continue;
      }
      if (quoted) continue;
      // A slash inside the tag means a closing or self-closing tag, as in </b> or <b/>, and "?" a
      // declaration; none of them leaves an element open.
      if (t == u'>' || t == u'/' || t == u'?') return {};
      if (t != u'<') continue;
      std::u16string name;
      bool inName = false;
      for (int k = j + 1; k < size; ++k) {
        const char16_t n = text[static_cast<std::size_t>(k)];
        if (n == u'"') inName = !inName;
        // A tab ends the name as a blank does: both separate it from the attributes.
        if (!inName && (IsLineBreak(n) || n == u' ' || n == u'\t' || n == u'!' || n == u'>' || n == u'?')) break;
        name += n;
      }
      return name;
    }
    return {};
  }
  return {};
}

std::u16string IndentLine(std::u16string_view line, int n, int tabWidth) {
  return std::u16string(static_cast<std::size_t>(std::max(0, n)), u' ') + ExpandTabsW(line, tabWidth);
}

std::u16string OutdentLine(std::u16string_view line, int n, int tabWidth, int& removed) {
  // Tabs are expanded first, so an outdent can take away part of a tab's width.
  std::u16string expanded = ExpandTabsW(line, tabWidth);
  std::size_t count = 0;
  while (count < expanded.size() && static_cast<int>(count) < n && expanded[count] == u' ') ++count;
  removed = static_cast<int>(count);
  return expanded.substr(count);
}

std::u16string WordAt(std::u16string_view text, int position) {
  const int size = static_cast<int>(text.size());
  if (position < 0 || position > size) return {};
  int start = position, end = position;
  while (start > 0 && !IsWordSeparator(text[static_cast<std::size_t>(start - 1)])) --start;
  while (end < size && !IsWordSeparator(text[static_cast<std::size_t>(end)])) ++end;
  return std::u16string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

int FindInText(std::u16string_view text, const TTextSearch& search, int from, bool forward) {
  const std::size_t length = search.Pattern.size();
  // Checked before the subtraction below, which is unsigned and would wrap for a pattern longer
  // than the text.
  if (length == 0 || length > text.size()) return -1;
  const int last = static_cast<int>(text.size() - length);
  if (forward) {
    for (int at = std::max(0, from); at <= last; ++at)
      if (MatchesAt(text, search, static_cast<std::size_t>(at))) return at;
  } else {
    // A match must end by From: with From 10 and a pattern of 3 the first start tried is 7. A
    // negative start skips the loop and gives -1.
    for (int at = std::min(last, from - static_cast<int>(length)); at >= 0; --at)
      if (MatchesAt(text, search, static_cast<std::size_t>(at))) return at;
  }
  return -1;
}

}  // namespace qx
