#pragma once
// Text helpers on the studio's 8-bit strings and the two list tokenizers.
// Positions that these routines take or answer are 1-based; 0 means "none".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// --- blanks and case ------------------------------------------------------

// Blanks are the space and every control character, as the class library cuts them.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// ASCII letters only; other bytes (UTF-8 sequences among them) stay as they are.
std::string LowerCase(std::string_view s);
// The lines of a text as a string list reads them: CR LF, LF and CR end a
// line; a last line break adds no empty line. The views point into text.
std::vector<std::string_view> TextLineViews(std::string_view text);
std::vector<std::string> SplitTextLines(std::string_view text);
// Every occurrence of what, found ignoring the case of ASCII letters, replaced
// by with; an empty what changes nothing.
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with);
std::string UpperCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
// Orders texts ignoring the case of ASCII letters: below 0, 0 or above 0.
int CompareText(std::string_view a, std::string_view b);

// --- integers -------------------------------------------------------------

// Reads a whole text as a 32-bit integer the way the class library does: an optional
// sign, then decimal digits or "$" and hexadecimal digits. No blanks are allowed.
// Hexadecimal values up to $FFFFFFFF are taken as the 32-bit pattern ($FFFFFFFF is -1);
// decimal values must fit the signed range.
bool TryReadInteger(std::string_view s, std::int32_t& value);

// Raises EConvertError "'%s' is not a valid integer value" for a text that does not read.
std::int32_t StrToInt(std::string_view s);
std::int32_t ToIntDef(std::string_view s, std::int32_t def);
bool IsIntegerText(std::string_view s);
// 1 for "true"/"yes", 0 for "false"/"no" (any case), else the integer value of S, else 0.
// Callers treat any value other than 0 as true.
std::int32_t TextToBool(std::string_view s);

// --- splitting at a separator ---------------------------------------------
// An empty separator never occurs in a text.

std::string TextBeforeFirst(std::string_view s, std::string_view sep, std::string_view def);
std::string TextAfterFirst(std::string_view s, std::string_view sep, std::string_view def);
// Default also when S is empty or the part found is empty.
std::string TextBeforeLast(std::string_view s, std::string_view sep, std::string_view def);
std::string TextAfterLast(std::string_view s, std::string_view sep, std::string_view def);
// S itself when Sep does not occur.
std::string TextBefore(std::string_view s, std::string_view sep);
// Empty when Sep does not occur.
std::string TextAfter(std::string_view s, std::string_view sep);
// Left = S and Right empty when Sep does not occur.
void SplitAtFirst(std::string_view s, std::string_view sep, std::string& left, std::string& right);
void SplitAtLast(std::string_view s, std::string_view sep, std::string& left, std::string& right);

// Last occurrence of Sub starting at or before position Count (0: the whole text).
int LastPosOf(std::string_view sub, std::string_view s, int count = 0);
// First Ch at or after position From.
int CharPosFrom(char ch, std::string_view s, int from);

bool StartsWithText(std::string_view s, std::string_view prefix);
bool EndsWithText(std::string_view s, std::string_view suffix);
// Drops as many leading characters as Prefix has, whether or not S begins with it.
std::string DropPrefix(std::string_view s, std::string_view prefix);
std::string RightText(std::string_view s, int n);
// S without its first and last character (quotes, brackets).
std::string StripEnds(std::string_view s);
std::string DropLastChar(std::string_view s);
void AppendDelimited(std::string& s, std::string_view value, std::string_view sep);
std::string NonEmptyOr(std::string_view s, std::string_view def);
inline std::string IfText(std::string_view trueText, std::string_view falseText, bool cond) {
  return std::string(cond ? trueText : falseText);
}
inline int IfInt(int trueValue, int falseValue, bool cond) {
  return cond ? trueValue : falseValue;
}

// Items are cut with TItemParserEx at Delim, "<" ">" counted as brackets.
bool TextInList(std::string_view item, std::string_view listText, char delim);
std::vector<std::string> SplitAndTrim(std::string_view text, char delim);

// --- tokenizers -----------------------------------------------------------

// Cuts a text at one delimiter. Optionally a delimiter between two quote characters, or
// inside an open/close pair (nesting counted), does not split. Items keep their quotes
// and brackets and are not cut of blanks; a trailing delimiter gives no empty last item.
class TItemParser {
public:
  TItemParser(std::string text, char delim);
  static TItemParser CreateQuoted(std::string text, char delim, char quote);
  static TItemParser CreateBracketed(std::string text, char delim, char open, char close);

  std::string Next();
  std::string First();
  void Reset() { pos_ = 0; }
  bool Eof() const { return pos_ >= text_.size(); }

private:
  std::string text_;
  std::size_t pos_ = 0;
  char delim_;
  char quote_ = 0;
  char open_ = 0;
  char close_ = 0;
  bool quoted_ = false;
  bool bracketed_ = false;
};

// Cuts property values, rule words and expression lists: both quote characters and
// nested (), [], {} (and <> on request) protect the delimiters inside them.
class TItemParserEx {
public:
  TItemParserEx(std::string text, char delim, bool angleBrackets);

  // At most 10 extra delimiters are held; an eleventh replaces the tenth.
  void AddDelimiter(char ch);
  std::string Next();
  bool Eof() const { return pos_ >= text_.size(); }

  static constexpr int kMaxExtraDelimiters = 10;

private:
  bool IsDelimiter(char c) const;

  std::string text_;
  std::size_t pos_ = 0;
  char delim_;
  char extra_[kMaxExtraDelimiters] = {};
  int extraCount_ = 0;
  bool useExtra_ = false;
  bool angle_;
  // Closers expected for the open brackets; grows with the nesting.
  std::vector<char> closers_;
};

// Field splitting on a set of delimiter characters; every delimiter ends a field.
class TStrUtil {
public:
  TStrUtil() = delete;

  // The Index-th field (1-based); empty when out of range.
  static std::string GetField(std::string_view delimiters, std::string_view text, int index);
  // Number of delimiter characters plus one: an empty text has one field.
  static int FieldCount(std::string_view delimiters, std::string_view text);
  static std::vector<std::string> Split(std::string_view delimiters, std::string_view text);
  static std::vector<std::string> MakeArray(std::initializer_list<std::string> items) { return items; }
  static std::vector<std::string> Concat(const std::vector<std::string>& a, const std::vector<std::string>& b);
};

}  // namespace qx
