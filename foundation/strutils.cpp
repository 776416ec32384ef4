#include "foundation/strutils.h"

#include <algorithm>
#include <cstdint>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t FindFirst(std::string_view s, std::string_view sep) {
  return sep.empty() ? std::string_view::npos : s.find(sep);
}

std::size_t FindLast(std::string_view s, std::string_view sep) {
  return sep.empty() ? std::string_view::npos : s.rfind(sep);
}

}  // namespace

std::string Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerChar(c);
  return r;
}

std::vector<std::string_view> TextLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : TextLineViews(text)) lines.emplace_back(line);
  return lines;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  const std::string lowText = LowerCase(text), lowWhat = LowerCase(what);
  std::string out;
  size_t from = 0;
  for (size_t p = lowText.find(lowWhat); p != std::string::npos; p = lowText.find(lowWhat, from)) {
    out.append(text.substr(from, p - from)).append(with);
    from = p + what.size();
  }
  return out.append(text.substr(from));
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(LowerChar(a[i]));
    const auto cb = static_cast<unsigned char>(LowerChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TryReadInteger(std::string_view s, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  std::int64_t v = 0;
  if (s[i] == '$') {
    ++i;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i) {
      int d = HexValue(s[i]);
      if (d < 0) return false;
      v = v * 16 + d;
      if (v > 0xFFFFFFFFLL) return false;
    }
    // The 32-bit pattern, as the class library reads "$FFFFFFFF".
    std::int32_t bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    value = negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    return true;
  }
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 0x80000000LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::int32_t StrToInt(std::string_view s) {
  std::int32_t v;
  if (!TryReadInteger(s, v)) throw EConvertError(Format("'%s' is not a valid integer value", s));
  return v;
}

std::int32_t ToIntDef(std::string_view s, std::int32_t def) {
  std::int32_t v;
  return TryReadInteger(s, v) ? v : def;
}

bool IsIntegerText(std::string_view s) {
  std::int32_t v;
  return TryReadInteger(s, v);
}

std::int32_t TextToBool(std::string_view s) {
  const std::string l = LowerCase(s);
  if (l == "true" || l == "yes") return 1;
  if (l == "false" || l == "no") return 0;
  return ToIntDef(s, 0);
}

std::string TextBeforeFirst(std::string_view s, std::string_view sep, std::string_view def) {
  std::size_t p = FindFirst(s, sep);
  return p == std::string_view::npos ? std::string(def) : std::string(s.substr(0, p));
}

std::string TextAfterFirst(std::string_view s, std::string_view sep, std::string_view def) {
  std::size_t p = FindFirst(s, sep);
  return p == std::string_view::npos ? std::string(def) : std::string(s.substr(p + sep.size()));
}

std::string TextBeforeLast(std::string_view s, std::string_view sep, std::string_view def) {
  std::size_t p = FindLast(s, sep);
  if (s.empty() || p == std::string_view::npos || p == 0) return std::string(def);
  return std::string(s.substr(0, p));
}

std::string TextAfterLast(std::string_view s, std::string_view sep, std::string_view def) {
  std::size_t p = FindLast(s, sep);
  if (s.empty() || p == std::string_view::npos || p + sep.size() >= s.size()) return std::string(def);
  return std::string(s.substr(p + sep.size()));
}

std::string TextBefore(std::string_view s, std::string_view sep) {
  return TextBeforeFirst(s, sep, s);
}

std::string TextAfter(std::string_view s, std::string_view sep) {
  return TextAfterFirst(s, sep, "");
}

void SplitAtFirst(std::string_view s, std::string_view sep, std::string& left, std::string& right) {
  std::size_t p = FindFirst(s, sep);
  if (p == std::string_view::npos) {
    left = std::string(s);
    right.clear();
  } else {
    // Build both before assigning: S may be a view of Left or Right.
    std::string l(s.substr(0, p)), r(s.substr(p + sep.size()));
    left = std::move(l);
    right = std::move(r);
  }
}

void SplitAtLast(std::string_view s, std::string_view sep, std::string& left, std::string& right) {
  std::size_t p = FindLast(s, sep);
  if (p == std::string_view::npos) {
    left = std::string(s);
    right.clear();
  } else {
    std::string l(s.substr(0, p)), r(s.substr(p + sep.size()));
    left = std::move(l);
    right = std::move(r);
  }
}

int LastPosOf(std::string_view sub, std::string_view s, int count) {
  if (sub.empty() || s.empty()) return 0;
  const int len = static_cast<int>(s.size());
  if (count <= 0 || count > len) count = len;
  const int n = static_cast<int>(sub.size());
  for (int pos = count; pos >= 1; --pos) {
    if (pos - 1 + n > len) continue;
    if (s.compare(pos - 1, n, sub) == 0) return pos;
  }
  return 0;
}

int CharPosFrom(char ch, std::string_view s, int from) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(s.size())) return 0;
  std::size_t p = s.find(ch, from - 1);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool EndsWithText(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string DropPrefix(std::string_view s, std::string_view prefix) {
  return std::string(s.substr(std::min(prefix.size(), s.size())));
}

std::string RightText(std::string_view s, int n) {
  if (n <= 0) return {};
  std::size_t k = std::min(static_cast<std::size_t>(n), s.size());
  return std::string(s.substr(s.size() - k));
}

std::string StripEnds(std::string_view s) {
  return s.size() < 2 ? std::string() : std::string(s.substr(1, s.size() - 2));
}

std::string DropLastChar(std::string_view s) {
  return s.empty() ? std::string() : std::string(s.substr(0, s.size() - 1));
}

void AppendDelimited(std::string& s, std::string_view value, std::string_view sep) {
  if (value.empty()) return;
  if (s.empty()) {
    s = std::string(value);
  } else {
    s.append(sep);
    s.append(value);
  }
}

std::string NonEmptyOr(std::string_view s, std::string_view def) {
  return std::string(s.empty() ? def : s);
}

bool TextInList(std::string_view item, std::string_view listText, char delim) {
  if (item.empty() || listText.empty()) return false;
  TItemParserEx p{std::string(listText), delim, true};
  while (!p.Eof())
    if (p.Next() == item) return true;
  return false;
}

std::vector<std::string> SplitAndTrim(std::string_view text, char delim) {
  std::vector<std::string> items;
  TItemParserEx p{std::string(text), delim, true};
  while (!p.Eof()) items.push_back(Trim(p.Next()));
  return items;
}

// --- TItemParser ----------------------------------------------------------

TItemParser::TItemParser(std::string text, char delim) : text_(std::move(text)), delim_(delim) {}

TItemParser TItemParser::CreateQuoted(std::string text, char delim, char quote) {
  TItemParser p(std::move(text), delim);
  p.quote_ = quote;
  p.quoted_ = true;
  return p;
}

TItemParser TItemParser::CreateBracketed(std::string text, char delim, char open, char close) {
  TItemParser p(std::move(text), delim);
  p.open_ = open;
  p.close_ = close;
  p.bracketed_ = true;
  return p;
}

std::string TItemParser::Next() {
  const std::size_t start = pos_;
  bool inQuote = false;
  int depth = 0;
  std::size_t i = pos_;
  for (; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == delim_ && !inQuote && depth == 0) break;
    if (quoted_ && c == quote_) {
      inQuote = !inQuote;
    } else if (bracketed_ && !inQuote) {
      if (c == open_) {
        ++depth;
      } else if (c == close_ && depth > 0) {
        // A stray closer closes nothing; letting the depth go negative would glue the rest together.
        --depth;
      }
    }
  }
  std::string item = text_.substr(start, i - start);
  pos_ = i < text_.size() ? i + 1 : text_.size();
  return item;
}

std::string TItemParser::First() {
  Reset();
  return Next();
}

// --- TItemParserEx --------------------------------------------------------

TItemParserEx::TItemParserEx(std::string text, char delim, bool angleBrackets)
    : text_(std::move(text)), delim_(delim), angle_(angleBrackets) {}

void TItemParserEx::AddDelimiter(char ch) {
  if (extraCount_ < kMaxExtraDelimiters)
    extra_[extraCount_++] = ch;
  else
    extra_[kMaxExtraDelimiters - 1] = ch;
  useExtra_ = true;
}

bool TItemParserEx::IsDelimiter(char c) const {
  if (c == delim_) return true;
  if (!useExtra_) return false;
  return std::find(extra_, extra_ + extraCount_, c) != extra_ + extraCount_;
}

std::string TItemParserEx::Next() {
  const std::size_t start = pos_;
  char quote = 0;
  closers_.clear();
  std::size_t i = pos_;
  for (; i < text_.size(); ++i) {
    const char c = text_[i];
    if (quote == 0 && closers_.empty() && IsDelimiter(c)) break;
    if (quote == 0 && (c == '\'' || c == '"'))
      quote = c;
    else if (quote != 0 && c == quote)
      quote = 0;
    if (quote != 0) continue;
    switch (c) {
      case '(': closers_.push_back(')'); break;
      case '[': closers_.push_back(']'); break;
      case '{': closers_.push_back('}'); break;
      case '<':
        if (angle_) {
          closers_.push_back('>');
          break;
        }
        [[fallthrough]];
      default:
        if (!closers_.empty() && c == closers_.back()) closers_.pop_back();
    }
  }
  std::string item = text_.substr(start, i - start);
  pos_ = i < text_.size() ? i + 1 : text_.size();
  return item;
}

// --- TStrUtil -------------------------------------------------------------

std::string TStrUtil::GetField(std::string_view delimiters, std::string_view text, int index) {
  if (index < 1) return {};
  int field = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || delimiters.find(text[i]) != std::string_view::npos) {
      if (field == index) return std::string(text.substr(start, i - start));
      ++field;
      start = i + 1;
    }
  }
  return {};
}

int TStrUtil::FieldCount(std::string_view delimiters, std::string_view text) {
  int n = 1;
  for (char c : text)
    if (delimiters.find(c) != std::string_view::npos) ++n;
  return n;
}

std::vector<std::string> TStrUtil::Split(std::string_view delimiters, std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || delimiters.find(text[i]) != std::string_view::npos) {
      fields.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

std::vector<std::string> TStrUtil::Concat(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> r;
  r.reserve(a.size() + b.size());
  r.insert(r.end(), a.begin(), a.end());
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

}  // namespace qx
