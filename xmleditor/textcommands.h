#pragma once
// The text work behind the document window's editing and search commands,
// apart from any widget: the open tag before the caret, block indent and
// outdent of a line, the word at a position and the search of a text with
// case and whole-word matching. Positions count characters from 0; a line
// break is one character.

#include <string>
#include <string_view>

namespace qx {

// The text view's word separators: tab, blank, the double quote,
// $ % & , . / : ; < = > and the backslash; line breaks end words too.
bool IsWordSeparator(char16_t c);

// The name of the element whose start tag ends before the caret, when the
// caret stands after it with no tag or slash between; empty otherwise.
// Double quotes toggle a quoted state in which markup characters count for
// nothing, so a ">" inside an attribute value does not end the tag.
std::u16string FindOpenTagName(std::u16string_view text, int caret);

// The line with its tabs expanded and N blanks in front.
std::u16string IndentLine(std::u16string_view line, int n, int tabWidth);
// The line with its tabs expanded and up to N leading blanks taken away;
// Removed tells how many went.
std::u16string OutdentLine(std::u16string_view line, int n, int tabWidth, int& removed);

// The word that holds the position or ends at it, by the word separators.
std::u16string WordAt(std::u16string_view text, int position);

struct TTextSearch {
  std::u16string Pattern;
  bool CaseSensitive = false;
  bool WholeWords = false;
};
// The start of the first match at or after From (forward), or of the last
// match that ends at or before From (backward); -1 when there is none. The
// search never wraps around.
int FindInText(std::u16string_view text, const TTextSearch& search, int from, bool forward);

}  // namespace qx
