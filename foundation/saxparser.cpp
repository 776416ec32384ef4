#include "foundation/saxparser.h"

#include <QString>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

#include "foundation/format.h"
#include "foundation/saxrawindex.h"

namespace qx {

namespace {

inline bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// The hot paths take views apart without substr(), whose range check keeps it
// from being inlined.
__attribute__((always_inline)) inline std::string_view part(std::string_view s, size_t from, size_t length) {
  return std::string_view(s.data() + from, length);
}

__attribute__((always_inline)) inline std::string_view trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return part(s, b, e - b);
}

// Copies a short text that is no part of to: clear and append take the
// string's room as it is, without the general replace's overlap handling.
void setText(std::string& to, std::string_view from) {
  to.clear();
  to.append(from.data(), from.size());
}

bool isWhite(char c) {
  return c == '\t' || c == '\r' || c == '\n' || c == ' ';
}

// Names and marks are short: compared in place rather than through memcmp.
inline bool sameChars(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// An end tag's name and the element's name are often the same characters of
// the document.
inline bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.data() == b.data() || sameChars(a.data(), b.data(), a.size()));
}

inline bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && sameChars(s.data() + s.size() - suffix.size(), suffix.data(), suffix.size());
}

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool sameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (isAscii(a) && isAscii(b)) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
      if (x != y) return false;
    }
    return true;
  }
  const QString qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
  const QString qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  return QString::compare(qa, qb, Qt::CaseInsensitive) == 0;
}

// A start tag has just closed: the finished token was a tag name without "/",
// or the rest of a tag after its attributes other than "/".
bool closesStartTag(TEXMLToken released, TEXMLToken entered, std::string_view text) {
  if (entered != TEXMLToken::Text) return false;
  if (released == TEXMLToken::Tag) return text.find('/') == std::string_view::npos;
  if (released == TEXMLToken::Attr) return trimmed(text) != "/";
  return false;
}

// Which predefined entity, or 0.
char entityChar(std::string_view entity) {
  if (entity == "&amp;") return '&';
  if (entity == "&apos;") return '\'';
  if (entity == "&gt;") return '>';
  if (entity == "&lt;") return '<';
  if (entity == "&quot;") return '"';
  return 0;
}

}  // namespace

std::string TokenKindName(int kind) {
  static const char* const names[] = {"TAG", "ATTR", "VALUE", "COMMENT", "CDATA", "TEXT", "PI", "PIDATA", "NULL"};
  if (kind < 0 || kind > 8) return {};
  return names[kind];
}

std::string SAXErrorMessage(int code) {
  switch (code) {
    case SAX_ERR_SAME_TOKEN: return "Entered token is same with released token.";
    case SAX_ERR_VALUE_EXPECTED: return "A value for the attribute \"%s\" was expected.";
    case SAX_ERR_TAG_IN_TAG: return "A new tag started when cursor is inside a tag.";
    case SAX_ERR_WHITE_SPACE: return "Required white space was missing.";
    case SAX_ERR_TOKEN_SEQUENCE: return "Unrecognized token sequence. Released token: \"%s\", entered token: \"%s\".";
    case SAX_ERR_FILE_NOT_FOUND: return "File not found.";
    case SAX_ERR_END_TAG: return "End tag \"%s\" does not match the start tag \"%s\".";
    case SAX_ERR_TAG_CLOSE: return "Tag close expected after \"%s\". Released token: \"%s\", entered token: \"%s\".";
    case SAX_ERR_TOO_DEEP: return "Elements are nested deeper than %d levels.";
    default: return "Unknown error.";
  }
}

// ---------------------------------------------------------------------------
// Tokenizer

namespace {

// Line counting: CR LF, a lone LF and a lone CR each end one line, so that
// positions are right whatever line ends the file was written with. A line
// break belongs to the line it ends: the count goes up after its last
// character is handled, so that an error found on it names its own line.
bool EndsLine(std::string_view text, size_t index) {
  const char c = text[index];
  return c == '\n' || (c == '\r' && (index + 1 >= text.size() || text[index + 1] != '\n'));
}

}  // namespace

TEXMLParser::TEXMLParser() = default;
TEXMLParser::~TEXMLParser() = default;

// Lines and columns for the characters [from, to), as the per-character
// count would leave them.
void TEXMLParser::countRun(size_t from, size_t to) {
  const char* s = text_.data();
  const size_t n = text_.size();
  size_t lastEnd = std::string_view::npos;
  for (size_t i = from; i < to; ++i) {
    const char c = s[i];
    if (c > '\r') continue;
    if (c == '\n' || (c == '\r' && (i + 1 >= n || s[i + 1] != '\n'))) {
      ++line_;
      lastEnd = i;
    }
  }
  if (lastEnd == std::string_view::npos)
    column_ += static_cast<int>(to - from);
  else
    column_ = static_cast<int>(to - 1 - lastEnd);
}

// The current element name is the last name of the path, kept as its length
// and made a string only when asked for.
// Where the last name of the path starts: after its last dot.
inline size_t TEXMLParser::lastNameStart() const {
  return dots_.empty() ? path_->size() : dots_.back() + 1;
}

void TEXMLParser::setNameLength(size_t length) {
  nameLength_ = length;
  nameStale_ = true;
}

const std::string& TEXMLParser::ElementName() const {
  if (nameStale_) {
    setText(name_, std::string_view(*path_).substr(path_->size() - nameLength_));
    nameStale_ = false;
  }
  return name_;
}

// The last text to be written: a view the SAX state held is given up.
inline std::string& TEXMLParser::lastText() {
  if (!textInState_) return lastText_;
  sax_->textLazy_ = false;
  return sax_->state_.Text;
}

inline std::string_view TEXMLParser::lastTextView() const {
  return textInState_ ? sax_->tokenText() : std::string_view(lastText_);
}

// A token text that is a part of the document, kept as a view where the SAX
// state holds it.
__attribute__((always_inline)) inline void TEXMLParser::setLastText(std::string_view text) {
  if (textInState_) {
    sax_->textView_ = text;
    sax_->textLazy_ = true;
  } else {
    setText(lastText_, text);
  }
}

const std::string& TEXMLParser::LastText() const {
  return textInState_ ? sax_->State().Text : lastText_;
}

void TEXMLParser::keepTextHere() {
  if (!textInState_) return;
  lastText_ = sax_->State().Text;
  textInState_ = false;
}

void TEXMLParser::advanceTo(size_t index) {
  if (pos_ < index) countRun(pos_ + 1, index + 1);
  pos_ = index;
}

namespace {

// Per token kind, a class for every byte: 0 for the characters that are simply
// added, so that a run of them is taken in one piece; kStop for those that the
// kind's rules act on; kBreak for CR and LF, which count lines.
constexpr std::uint8_t kStop = 1;
constexpr std::uint8_t kBreak = 2;

struct ByteClasses {
  std::uint8_t of[9][256] = {};
  ByteClasses() {
    auto set = [this](TEXMLToken kind, std::string_view chars) {
      std::uint8_t* row = of[static_cast<int>(kind)];
      for (char c : chars) row[static_cast<unsigned char>(c)] = kStop;
      row[static_cast<unsigned char>('\r')] = kBreak;
      row[static_cast<unsigned char>('\n')] = kBreak;
    };
    set(TEXMLToken::Text, "<");
    set(TEXMLToken::Tag, " >?-[");
    set(TEXMLToken::Attr, " \"<>");
    set(TEXMLToken::Value, "\"");
    set(TEXMLToken::Comment, ">");
    set(TEXMLToken::CData, ">");
    set(TEXMLToken::PI, " ?");
    set(TEXMLToken::PIData, ">?");
  }
};
const ByteClasses kByteClasses;

// The first index from i on whose character is one of Chars; n when none.
// Sixteen characters at a time where the processor has SSE2.
template <char... Chars>
size_t findAny(const char* s, size_t i, size_t n) {
#if defined(__SSE2__)
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i hit = (_mm_cmpeq_epi8(v, _mm_set1_epi8(Chars)) | ...);
    if (const int bits = _mm_movemask_epi8(hit)) return i + static_cast<size_t>(__builtin_ctz(bits));
    i += 16;
  }
#endif
  for (; i < n; ++i) {
    const char c = s[i];
    if (((c == Chars) || ...)) return i;
  }
  return n;
}

// The next character from i on that is not simply added in the kind: one
// its rules act on, or a line break.
size_t findStop(TEXMLToken kind, const char* s, size_t i, size_t n) {
  switch (kind) {
    case TEXMLToken::Text: return findAny<'<', '\r', '\n'>(s, i, n);
    case TEXMLToken::Tag: return findAny<' ', '>', '?', '-', '[', '\r', '\n'>(s, i, n);
    case TEXMLToken::Attr: return findAny<' ', '"', '<', '>', '\r', '\n'>(s, i, n);
    case TEXMLToken::Value: return findAny<'"', '\r', '\n'>(s, i, n);
    case TEXMLToken::Comment:
    case TEXMLToken::CData: return findAny<'>', '\r', '\n'>(s, i, n);
    case TEXMLToken::PI: return findAny<' ', '?', '\r', '\n'>(s, i, n);
    case TEXMLToken::PIData: return findAny<'>', '?', '\r', '\n'>(s, i, n);
    case TEXMLToken::Null: break;
  }
  return i;
}

}  // namespace

// Takes the run of plain characters from pos_ in the current kind in one
// pass: adds them as add() would (CR LF folded outside CDATA) and counts
// their lines and columns. False when the character at pos_ needs its rule.
bool TEXMLParser::takeRun() {
  // After a "?" every character of PI data is checked.
  if (cur_ == TEXMLToken::Null || (cur_ == TEXMLToken::PIData && questionSeen_)) return false;
  const std::uint8_t* cls = kByteClasses.of[static_cast<int>(cur_)];
  const char* s = text_.data();
  const size_t n = text_.size();
  const bool fold = cur_ != TEXMLToken::CData;
  size_t chunk = pos_;
  size_t lastEnd = std::string_view::npos;
  size_t i = pos_;
  for (;;) {
    i = findStop(cur_, s, i, n);
    if (i >= n || cls[static_cast<unsigned char>(s[i])] == kStop) break;
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') {
      // CR LF, the studio's own line end, in one step.
      ++line_;
      lastEnd = i + 1;
      if (fold) {
        if (i > chunk) buf_.append(s + chunk, i - chunk);
        chunk = i + 1;
      }
      i += 2;
      continue;
    }
    if (s[i] == '\n') {
      ++line_;
      lastEnd = i;
      if (fold) {
        if (i > chunk) {
          if (s[i - 1] == '\r') {
            buf_.append(s + chunk, i - 1 - chunk);
            chunk = i;
          }
        } else if (!buf_.empty() && buf_.back() == '\r') {
          buf_.pop_back();
        }
      }
    } else if (i + 1 >= n || s[i + 1] != '\n') {
      ++line_;
      lastEnd = i;
    }
    ++i;
  }
  if (i == pos_) return false;
  buf_.append(s + chunk, i - chunk);
  if (lastEnd == std::string_view::npos)
    column_ += static_cast<int>(i - pos_);
  else
    column_ = static_cast<int>(i - 1 - lastEnd);
  pos_ = i;
  return true;
}

bool TEXMLParser::Tokenize(std::string_view text) {
  // On its own the tokenizer keeps its own path (also in a copy of it).
  if (!sax_) path_ = &ownPath_;
  if (sax_ && sax_->nameLazy_) sax_->takeName();
  path_->clear();
  dots_.clear();
  ++pathVersion_;
  setNameLength(0);
  depth_ = 0;
  buf_.clear();
  lastText().clear();
  cur_ = prev_ = TEXMLToken::Null;
  line_ = 1;
  column_ = 0;
  questionSeen_ = false;
  stopped_ = false;
  text_ = text;
  pos_ = 0;
  endTags_.reset();
  markers_.reset();
  const size_t n = text_.size();
  while (pos_ < n && !stopped_) {
    if (sax_ && (cur_ == TEXMLToken::Text || cur_ == TEXMLToken::Attr) && buf_.empty() && saxMarkup()) continue;
    takeRun();
    if (pos_ >= n) break;
    if (sax_ && saxMarkup()) continue;
    const size_t at = pos_;
    ++column_;
    step(text_[at]);
    // A jump counted what it passed over itself.
    if (pos_ == at && EndsLine(text_, at)) {
      ++line_;
      column_ = 0;
    }
    ++pos_;
  }
  const bool ok = !stopped_;
  changeTo(TEXMLToken::Null);
  textInState_ = false;
  lastText_.clear();
  prev_ = TEXMLToken::Null;
  text_ = {};
  return ok;
}

// Adds with line-break folding: CR LF becomes one LF, except inside CDATA.
void TEXMLParser::add(char c) {
  if (c == '\n' && !buf_.empty() && buf_.back() == '\r' && cur_ != TEXMLToken::CData)
    buf_.back() = '\n';
  else
    buf_ += c;
}

bool TEXMLParser::report(int code, TEXMLToken released, TEXMLToken entered, int column) {
  bool cont = true;
  if (OnError) {
    TEXMLState st{line_, column, released, entered, false, buf_, *path_};
    OnError(code, st, cont);
  }
  if (!cont) stopped_ = true;
  return cont;
}

bool TEXMLParser::check(TEXMLToken from, TEXMLToken to) {
  bool ok = true;
  if (from == TEXMLToken::Attr && to == TEXMLToken::Text) {
    const std::string_view t = trimmed(buf_);
    if (!t.empty() && t != "/") ok = report(SAX_ERR_VALUE_EXPECTED, from, to, column_);
  } else if (from == TEXMLToken::Attr && to == TEXMLToken::Tag) {
    ok = report(SAX_ERR_TAG_IN_TAG, from, to, column_);
  } else if (from == to) {
    if (from == TEXMLToken::Attr && !trimmed(buf_).empty())
      ok = report(SAX_ERR_VALUE_EXPECTED, from, to, column_) && ok;
    if (from != TEXMLToken::Null) ok = report(SAX_ERR_SAME_TOKEN, from, to, column_) && ok;
  }
  return ok;
}

void TEXMLParser::sendToken(TEXMLToken released, TEXMLToken entered, bool accumulated) {
  if (sax_) {
    // The parser copies what it keeps straight from the tokenizer.
    sax_->token(released, entered, accumulated);
  } else if (OnToken) {
    // One state object for every token, so that its strings keep their room.
    TEXMLState& st = token_;
    st.Line = line_;
    st.Column = column_;
    st.Released = released;
    st.Entered = entered;
    st.Accumulated = accumulated;
    st.Text.assign(lastText_);
    // The path changes at tags only; most tokens keep the one they had.
    if (tokenPathVersion_ != pathVersion_) {
      st.Path.assign(*path_);
      tokenPathVersion_ = pathVersion_;
    }
    OnToken(st);
  }
  if (Accumulate || !JumpCommentStart.empty()) {
    if (!closesStartTag(released, entered, lastTextView())) {
      Accumulate = false;
      JumpCommentStart.clear();
      JumpCommentEnd.clear();
    }
  } else {
    JumpCommentEnd.clear();
  }
}

bool TEXMLParser::changeTo(TEXMLToken kind, bool accumulated, bool keepBuffer) {
  // Only a change from ATTR or to the same kind has anything to check.
  if ((cur_ == TEXMLToken::Attr || cur_ == kind) && !check(cur_, kind)) return false;
  if (kind != cur_) {
    const TEXMLToken old = cur_;
    prev_ = cur_;
    cur_ = kind;
    // The finished token's text becomes the last text; buf_ starts afresh.
    std::string& last = lastText();
    last.swap(buf_);
    if (keepBuffer)
      buf_ = last;
    else
      buf_.clear();
    sendToken(old, kind, accumulated);
    return true;
  }
  if (!keepBuffer) buf_.clear();
  return true;
}

// False when the tag opened one level too many: that error always ends the
// text, whatever the error handler answers.
bool TEXMLParser::updatePath(std::string_view text) {
  return changePath<false>(trimmed(text));
}

// updatePath for a tag text without blanks around it; InDocument when the
// text is a part of the document, which outlives the token.
template <bool InDocument>
__attribute__((always_inline)) inline bool TEXMLParser::changePath(std::string_view t) {
  if (t.empty()) return true;
  if (t[0] == '/') {
    const std::string_view rest = part(t, 1, t.size() - 1);
    const bool closesLast =
        path_->size() > rest.size() && endsWith(*path_, rest) && (*path_)[path_->size() - rest.size() - 1] == '.';
    // A SAX name kept as a part of the path is copied before the cut, or,
    // where the end tag names it plainly, taken from the end tag.
    if (sax_ && sax_->nameLazy_) {
      if (InDocument && closesLast && plainName_)
        sax_->nameText_ = rest.data();  // the same length as the name
      else
        sax_->takeName();
    }
    if (rest.empty() || closesLast) {
      // Drops from the last dot on (one inside a dotted name included).
      if (!dots_.empty()) {
        path_->erase(dots_.back());  // a cut, where resize would take a call
        dots_.pop_back();
      }
      if (depth_ > 0) --depth_;
    } else {
      path_->clear();
      dots_.clear();
      depth_ = 0;
    }
    ++pathVersion_;
    setNameLength(path_->size() - lastNameStart());
  } else if (t.back() != '/') {
    if (depth_ >= SAX_MAX_DEPTH) {
      report(SAX_ERR_TOO_DEEP, cur_, TEXMLToken::Text, column_);
      stopped_ = true;
      return false;
    }
    ++depth_;
    setNameLength(t.size());
    const size_t at = path_->size();
    dots_.push_back(at);
    if (!plainName_ && findAny<'.'>(t.data(), 0, t.size()) != t.size())
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '.') dots_.push_back(at + 1 + i);
    // "." and the name in one growth of the path.
    path_->append(t.size() + 1, '.');
    std::memcpy(path_->data() + at + 1, t.data(), t.size());
    ++pathVersion_;
  }
  return true;
}

void TEXMLParser::afterStartTag() {
  if (JumpCommentStart.empty() && !Accumulate) {
    JumpCommentEnd.clear();
    return;
  }
  const bool startTag = closesStartTag(prev_, TEXMLToken::Text, lastTextView());
  const bool textRemains = pos_ + 1 < text_.size();
  bool taken = false;
  if (!JumpCommentStart.empty() && startTag && textRemains) taken = tryCommentJump();
  JumpCommentStart.clear();
  JumpCommentEnd.clear();
  if (!taken && Accumulate && nameLength_ != 0 && startTag && textRemains) tryAccumulate();
}

bool TEXMLParser::tryCommentJump() {
  const size_t n = text_.size();
  size_t i = pos_ + 1;
  while (i < n && isWhite(text_[i])) ++i;
  const std::string open = "<!--" + JumpCommentStart + "-->";
  if (text_.substr(i, open.size()) != open) return false;
  const size_t contentStart = i + open.size();
  const std::string close = "<!--" + JumpCommentEnd + "-->";
  size_t end = std::string_view::npos, after = n;
  if (!markers_ || !markers_->Find(JumpCommentEnd, contentStart, end, after)) {
    end = text_.find(close, contentStart);
    if (end != std::string_view::npos) {
      after = end + close.size();
      while (after < n && isWhite(text_[after])) ++after;
    }
  }
  if (end == std::string_view::npos || after >= n || text_[after] != '<') {
    // The content is read as markup; the next search asks the index.
    if (!markers_) markers_ = TSaxMarkerIndex::Build(text_, contentStart);
    return false;
  }
  size_t s = contentStart;
  while (s < end && (text_[s] == '\t' || text_[s] == ' ')) ++s;
  if (s + 2 <= end && text_.substr(s, 2) == "\r\n") s += 2;
  size_t e = end;
  while (e > s && isBlank(text_[e - 1])) --e;
  const std::string taken(text_.substr(s, e - s));
  advanceTo(after);
  buf_ = taken;
  changeTo(TEXMLToken::Tag, true);
  return true;
}

void TEXMLParser::tryAccumulate() {
  const size_t start = pos_ + 1;
  // A search that finds the end is paid for by the content it takes; one that
  // does not has gone over the rest of the text, which the index spares the next.
  if (endTags_ && !endTags_->MayStand(ElementName(), start)) return;
  const size_t end = text_.find("</" + ElementName(), start);
  if (end == std::string_view::npos) {
    if (!endTags_) endTags_ = TSaxEndTagIndex::Build(text_, start);
    return;
  }
  const std::string_view content = text_.substr(start, end - start);
  size_t b = 0, e = content.size();
  while (b < e && isWhite(content[b])) ++b;
  while (e > b && isWhite(content[e - 1])) --e;
  std::string taken;
  if (e - b >= 2)
    taken = std::string(content.substr(b, e - b));
  else if (content.size() >= 2)
    taken = std::string(content);
  else
    return;
  advanceTo(end);
  buf_ = taken;
  changeTo(TEXMLToken::Tag, true);
}

// SAX mode: the common markup taken in one go. A start or end tag whose name
// is plain, and an attribute written name="value" on one line, give the same
// tokens, positions and path changes as the character steps, without them.
// Anything else (and anything that would raise an error) is left to step():
// the look ahead changes nothing until it has seen the whole piece.
namespace {

// The first index from i on whose character is a blank or control character
// or one of Chars; n when none.
template <char... Chars>
size_t findBlankOr(const char* s, size_t i, size_t n) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Unsigned v <= ' ': the minimum of both is v.
    const __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, space), v) | (_mm_cmpeq_epi8(v, _mm_set1_epi8(Chars)) | ...);
    if (const int bits = _mm_movemask_epi8(hit)) return i + static_cast<size_t>(__builtin_ctz(bits));
    i += 16;
  }
#endif
  for (; i < n; ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) <= ' ' || ((c == Chars) || ...)) return i;
  }
  return n;
}

}  // namespace

// sendToken() for a SAX parser and a token that was not taken raw.
__attribute__((always_inline)) inline void TEXMLParser::saxToken(TEXMLToken released, TEXMLToken entered) {
  sax_->token(released, entered, false);
  if (Accumulate || !JumpCommentStart.empty()) {
    if (!closesStartTag(released, entered, lastTextView())) {
      Accumulate = false;
      JumpCommentStart.clear();
      JumpCommentEnd.clear();
    }
  } else if (!JumpCommentEnd.empty()) {
    JumpCommentEnd.clear();
  }
}

// The token that ends with the text in view: as changeTo() for a change of kind
// that has nothing to check. The kinds are known where it is called, so that
// only their branch of the SAX layer's token handling remains.
template <TEXMLToken From, TEXMLToken Kind>
__attribute__((always_inline)) inline void TEXMLParser::finishToken(std::string_view text) {
  prev_ = From;
  cur_ = Kind;
  setLastText(text);
  buf_.clear();
  saxToken(From, Kind);
}

// "<!--" at pos_ - 1, in TAG: a comment on one line up to the first "-->".
void TEXMLParser::saxComment() {
  const char* s = text_.data();
  const size_t n = text_.size();
  const size_t a = pos_;  // the "!"
  if (a + 2 >= n || s[a + 2] != '-') return;
  // The first "-->" after "<!--", with no line break before it, in one scan.
  size_t end = 0;
  for (size_t i = findAny<'>', '\r', '\n'>(s, a + 3, n);; i = findAny<'>', '\r', '\n'>(s, i + 1, n)) {
    if (i >= n || s[i] != '>') return;
    if (i >= a + 5 && s[i - 1] == '-' && s[i - 2] == '-') {
      end = i - 2;
      break;
    }
  }
  // "!" and "-" are the tag's text; at the second "-" the tag becomes a comment.
  column_ += 3;
  pos_ = a + 2;
  finishToken<TEXMLToken::Tag, TEXMLToken::Comment>(std::string_view());
  pos_ = a + 3;
  if (stopped_) return;
  column_ += static_cast<int>(end + 2 - (a + 2));
  pos_ = end + 2;
  finishToken<TEXMLToken::Comment, TEXMLToken::Text>(std::string_view(s + a + 3, end - (a + 3)));
  ++pos_;
}

// One piece after another while they are common markup; false when not even
// the first one is. Each piece leaves buf_ empty, as the first one needs it.
bool TEXMLParser::saxMarkup() {
  const size_t n = text_.size();
  bool any = false;
  while (saxPiece()) {
    any = true;
    if (pos_ >= n || stopped_) break;
  }
  return any;
}

__attribute__((always_inline)) inline bool TEXMLParser::saxPiece() {
  const char* s = text_.data();
  const size_t n = text_.size();
  if (cur_ == TEXMLToken::Text) {
    // The text before the tag: taken by takeRun into buf_, or not yet taken.
    // A text that starts a line at most and has no other line break needs no
    // folding: it is a view of the document.
    size_t lt = pos_;
    std::string_view textView;
    bool inView = false;
    bool plain = false;
    int line = line_, column = column_;
    if (s[pos_] != '<') {
      if (!buf_.empty()) return false;
      size_t start = pos_, i = pos_;
      size_t lastEnd = std::string_view::npos;
      if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') {
        lastEnd = i + 1;
        start = i + 1;  // CR LF becomes LF
        i += 2;
      } else if (s[i] == '\n') {
        lastEnd = i;
        ++i;
      }
      // The same scan tells whether the text holds an entity.
      lt = findAny<'<', '\r', '\n', '&'>(s, i, n);
      plain = lt >= n || s[lt] != '&';
      if (!plain) lt = findAny<'<', '\r', '\n'>(s, lt, n);
      if (lt >= n || s[lt] != '<') return false;
      textView = std::string_view(s + start, lt - start);
      inView = true;
      if (lastEnd == std::string_view::npos) {
        column += static_cast<int>(lt - pos_);
      } else {
        ++line;
        column = static_cast<int>(lt - 1 - lastEnd);
      }
    }
    line_ = line;
    column_ = column + 1;  // with the "<"
    pos_ = lt;
    {
      prev_ = TEXMLToken::Text;
      cur_ = TEXMLToken::Tag;
      if (inView) {
        setLastText(textView);
        // No "&" and no line break but at its start: Characters need not
        // look for the places to cut it.
        if (plain) {
          sax_->plainText_ = textView.data();
          sax_->plainSize_ = textView.size();
        }
      } else {
        lastText().swap(buf_);
        buf_.clear();
      }
      saxToken(TEXMLToken::Text, TEXMLToken::Tag);
      sax_->plainText_ = nullptr;
    }
    const size_t a = lt + 1;
    if (stopped_) {
      pos_ = a;
      return true;
    }
    // "<name>" or "</name>" or "<name " with a plain name; any other tag is
    // left to the steps from its first character on.
    // The scan notes a dot or a slash in the name (after an end tag's own).
    const size_t from = a < n && s[a] == '/' ? a + 1 : a;
    size_t j = findBlankOr<'>', '?', '-', '[', '.', '/'>(s, from, n);
    plainName_ = !(j < n && (s[j] == '.' || s[j] == '/'));
    if (!plainName_) j = findBlankOr<'>', '?', '-', '['>(s, j, n);
    if (j >= n || j == a || s[a] == '!' || (s[j] != '>' && s[j] != ' ')) {
      plainName_ = false;
      pos_ = a;
      if (j < n && s[j] == '-' && j == a + 1 && s[a] == '!') saxComment();
      return true;
    }
    const std::string_view name(s + a, j - a);
    column_ += static_cast<int>(j - a) + 1;
    pos_ = j;
    // Only a tag one level too deep reports, with the tag's text.
    if (depth_ >= SAX_MAX_DEPTH) setText(buf_, name);
    if (changePath<true>(name)) {
      if (s[j] == '>') {
        finishToken<TEXMLToken::Tag, TEXMLToken::Text>(name);
        // Most elements ask for neither raw content nor a jump.
        if (JumpCommentStart.empty() && !Accumulate)
          JumpCommentEnd.clear();
        else
          afterStartTag();
      } else {
        finishToken<TEXMLToken::Tag, TEXMLToken::Attr>(name);
      }
    }
    plainName_ = false;
    ++pos_;
    return true;
  }
  if (cur_ == TEXMLToken::Attr) {
    if (!buf_.empty()) return false;
    if (s[pos_] == '>') {
      // The end of a start tag after its attributes: the path is as it was.
      ++column_;
      finishToken<TEXMLToken::Attr, TEXMLToken::Text>(std::string_view());
      if (JumpCommentStart.empty() && !Accumulate)
        JumpCommentEnd.clear();
      else
        afterStartTag();
      ++pos_;
      return true;
    }
    // ' name="value"' on one line, with nothing the steps would report; the
    // first attribute of a tag comes after the space that ended its name.
    const size_t a = s[pos_] == ' ' ? pos_ + 1 : pos_;
    const size_t j = findBlankOr<'"', '<', '>', '='>(s, a, n);
    if (j + 1 >= n || j == a || s[j] != '=' || s[j + 1] != '"') return false;
    const size_t v = findAny<'"', '\r', '\n'>(s, j + 2, n);
    if (v >= n || s[v] != '"') return false;
    if (v + 1 < n) {
      const char next = s[v + 1];
      if (next != '>' && static_cast<unsigned char>(next) >= 33 && next != '/') return false;
    }
    column_ += static_cast<int>(j + 2 - pos_);
    finishToken<TEXMLToken::Attr, TEXMLToken::Value>(std::string_view(s + a, j - a));
    if (stopped_) {
      pos_ = j + 2;
      return true;
    }
    column_ += static_cast<int>(v - (j + 2)) + 1;
    finishToken<TEXMLToken::Value, TEXMLToken::Attr>(std::string_view(s + j + 2, v - (j + 2)));
    pos_ = v + 1;
    return true;
  }
  return false;
}

void TEXMLParser::step(char c) {
  switch (cur_) {
    case TEXMLToken::Null:
      if (c == '<') {
        changeTo(TEXMLToken::Tag);
      } else if (c != ' ') {
        buf_.clear();
        add(c);
        changeTo(TEXMLToken::Text, false, true);
      }
      break;
    case TEXMLToken::Text:
      if (c == '<')
        changeTo(TEXMLToken::Tag);
      else
        add(c);
      break;
    case TEXMLToken::Tag:
      if (c == ' ') {
        if (updatePath(buf_)) changeTo(TEXMLToken::Attr);
      } else if (c == '>') {
        if (updatePath(buf_) && changeTo(TEXMLToken::Text)) afterStartTag();
      } else if (c == '?') {
        changeTo(TEXMLToken::PI);
      } else if (c == '-' && buf_.size() >= 2 && buf_[0] == '!' && buf_[1] == '-') {
        buf_.erase(0, 2);
        changeTo(TEXMLToken::Comment);
      } else if (c == '[' && buf_ == "![CDATA") {
        changeTo(TEXMLToken::CData);
      } else {
        add(c);
      }
      break;
    case TEXMLToken::Attr:
      if (c == ' ') {
        if (!trimmed(buf_).empty())
          changeTo(TEXMLToken::Attr);  // a name without a value: the check reports it
        else
          buf_.clear();
      } else if (c == '"') {
        if (buf_.size() >= 2 && buf_.back() == '=') {
          buf_.pop_back();
          changeTo(TEXMLToken::Value);
        }
      } else if (c == '<') {
        changeTo(TEXMLToken::Tag);
      } else if (c == '>') {
        if (updatePath(buf_) && changeTo(TEXMLToken::Text)) afterStartTag();
      } else {
        add(c);
      }
      break;
    case TEXMLToken::Value:
      if (c == '"') {
        if (pos_ + 1 < text_.size()) {
          const char next = text_[pos_ + 1];
          if (next != '>' && static_cast<unsigned char>(next) >= 33 && next != '/')
            if (!report(SAX_ERR_WHITE_SPACE, cur_, TEXMLToken::Attr, column_ + 1)) return;
        }
        changeTo(TEXMLToken::Attr);
      } else {
        add(c);
      }
      break;
    case TEXMLToken::Comment:
      if (c == '>' && buf_.size() >= 2 && endsWith(buf_, "--")) {
        buf_.resize(buf_.size() - 2);
        changeTo(TEXMLToken::Text);
      } else {
        add(c);
      }
      break;
    case TEXMLToken::CData:
      if (c == '>' && buf_.size() >= 2 && endsWith(buf_, "]]")) {
        buf_.resize(buf_.size() - 2);
        changeTo(TEXMLToken::Text);
      } else {
        add(c);
      }
      break;
    case TEXMLToken::PI:
      if (c == ' ') {
        changeTo(TEXMLToken::PIData);
      } else if (c == '?') {
        questionSeen_ = true;
        if (changeTo(TEXMLToken::PIData)) buf_ = "?";
      } else {
        add(c);
      }
      break;
    case TEXMLToken::PIData:
      if (c == '>') {
        if (!buf_.empty() && buf_.back() == '?') {
          buf_.pop_back();
          changeTo(TEXMLToken::Text);
        } else {
          if (questionSeen_) report(SAX_ERR_TAG_CLOSE, TEXMLToken::PIData, TEXMLToken::Text, column_);
          add(c);
        }
        questionSeen_ = false;
      } else if (c == '?') {
        questionSeen_ = true;
        add(c);
      } else {
        if (questionSeen_) report(SAX_ERR_TAG_CLOSE, TEXMLToken::PIData, TEXMLToken::Text, column_);
        add(c);
      }
      break;
  }
}

// ---------------------------------------------------------------------------
// Attributes

const std::string& TESAXAttributes::GetName(int index) const {
  if (index < 0 || index >= nameCount_) throw std::out_of_range(Format("Attribute name index %d out of range", index));
  return names_[static_cast<size_t>(index)];
}

const std::string& TESAXAttributes::GetValue(int index) const {
  if (index < 0 || index >= valueCount_)
    throw std::out_of_range(Format("Attribute value index %d out of range", index));
  return values_[static_cast<size_t>(index)];
}

std::string TESAXAttributes::GetValueByName(std::string_view name) const {
  for (int i = 0; i < nameCount_; ++i)
    if (sameTextIgnoreCase(names_[i], name)) return i < valueCount_ ? values_[i] : std::string();
  return {};
}

void TESAXAttributes::Clear() {
  nameCount_ = 0;
  valueCount_ = 0;
}

// The strings of earlier tags stay in the lists with their room, so that a
// document's attributes are read without allocating for each one.
std::string& TESAXAttributes::nextName() {
  if (static_cast<size_t>(nameCount_) == names_.size()) names_.emplace_back();
  return names_[static_cast<size_t>(nameCount_++)];
}

std::string& TESAXAttributes::nextValue() {
  if (static_cast<size_t>(valueCount_) == values_.size()) values_.emplace_back();
  return values_[static_cast<size_t>(valueCount_++)];
}

void TESAXAttributes::AddName(std::string name) {
  nextName() = std::move(name);
}
void TESAXAttributes::AddValue(std::string value) {
  nextValue() = std::move(value);
}

// ---------------------------------------------------------------------------
// SAX layer

TECustomSAXParser::TECustomSAXParser() = default;
TECustomSAXParser::~TECustomSAXParser() = default;

namespace {

// Character data cut into pieces, each given to take as a view: the runs up to
// and including each LF, the text before each predefined entity, the
// entity's character on its own, and the rest; empty pieces left out. Other
// entities stay as written, so every other piece is a part of the text.
template <class Emit>
void ForEachPiece(std::string_view text, Emit&& take) {
  static const char kEntityChars[] = "&'><\"";
  const size_t n = text.size();
  size_t start = 0;
  bool semicolonsLeft = true;  // once none follows, no later "&" starts an entity
  for (size_t i = findAny<'&', '\n'>(text.data(), 0, n); i < n; i = findAny<'&', '\n'>(text.data(), i, n)) {
    if (text[i] == '\n') {
      take(text.substr(start, i + 1 - start));
      start = ++i;
      continue;
    }
    const size_t semi = semicolonsLeft ? text.find(';', i + 1) : std::string_view::npos;
    if (semi == std::string_view::npos) {
      semicolonsLeft = false;
      ++i;
      continue;
    }
    if (const char ch = entityChar(text.substr(i, semi - i + 1))) {
      if (i > start) take(text.substr(start, i - start));
      take(std::string_view(std::strchr(kEntityChars, ch), 1));
      start = semi + 1;
    }
    // An entity's inside is never cut, not even at a line break.
    i = semi + 1;
  }
  if (start < n) take(text.substr(start));
}

}  // namespace

std::vector<std::string> TECustomSAXParser::CharacterPieces(std::string_view text) {
  std::vector<std::string> pieces;
  ForEachPiece(text, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

std::string TECustomSAXParser::DecodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  ForEachPiece(text, [&](std::string_view piece) { out += piece; });
  return out;
}

void TECustomSAXParser::AppendDecodedEntities(std::string& out, std::string_view text) {
  if (findAny<'&'>(text.data(), 0, text.size()) == text.size()) {
    out.append(text.data(), text.size());
    return;
  }
  ForEachPiece(text, [&](std::string_view piece) { out.append(piece.data(), piece.size()); });
}

std::string TECustomSAXParser::DecodeAttributeValue(std::string_view text) {
  std::string out;
  decodeAttributeValue(text, out);
  return out;
}

void TECustomSAXParser::decodeAttributeValue(std::string_view text, std::string& out) {
  if (std::memchr(text.data(), '&', text.size())) {
    out.clear();
    ForEachPiece(text, [&](std::string_view piece) { out += piece; });
  } else {
    setText(out, text);
  }
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
}

bool TECustomSAXParser::Parse(std::string_view text) {
  TEXMLParser tokenizer;
  // Tokens come straight to token(); errors through the event.
  tokenizer.sax_ = this;
  tokenizer.textInState_ = true;
  tokenizer.path_ = &state_.Path;
  plainText_ = nullptr;
  statePathKnown_ = false;
  tokenizer.OnError = [this](int code, const TEXMLState& st, bool& cont) { tokenError(code, st, cont); };
  // A handler that throws leaves the state of its token, which must not
  // point into the text any more once Parse is left.
  struct Detach {
    TECustomSAXParser& p;
    ~Detach() {
      p.tokenizer_ = nullptr;
      try {
        if (p.textLazy_) p.takeText();
        if (p.nameLazy_) p.takeName();
      } catch (...) {
        p.textLazy_ = false;
        p.nameLazy_ = false;
        p.nameText_ = nullptr;
      }
    }
  } detach{*this};
  tokenizer_ = &tokenizer;
  const bool ok = tokenizer.Tokenize(text);
  return ok && !stopped_;
}

void TECustomSAXParser::takeText() const {
  setText(state_.Text, textView_);
  textLazy_ = false;
}

void TECustomSAXParser::takeName() const {
  setText(name_, nameView());
  nameLazy_ = false;
  nameText_ = nullptr;
}

inline std::string_view TECustomSAXParser::nameView() const {
  if (!nameLazy_) return name_;
  if (nameText_) return std::string_view(nameText_, nameEnd_ - nameStart_);
  return part(state_.Path, nameStart_, nameEnd_ - nameStart_);
}

void TECustomSAXParser::raise(int code, const std::string& message) {
  Error(ESAXError(message, code, state_.Line, state_.Column));
}

void TECustomSAXParser::tokenError(int code, const TEXMLState& st, bool& Continue) {
  // The first error ends tokenizing.
  Continue = false;
  if (stopped_) return;
  if (tokenizer_) tokenizer_->keepTextHere();
  if (nameLazy_) takeName();
  state_ = st;
  textLazy_ = false;
  statePathKnown_ = false;
  nameOfPath_ = false;
  const std::string fmt = SAXErrorMessage(code);
  std::string message;
  switch (code) {
    case SAX_ERR_VALUE_EXPECTED: message = Format(fmt, std::string(trimmed(st.Text))); break;
    case SAX_ERR_TAG_CLOSE:
      message = Format(fmt, st.Text, TokenKindName(st.Released), TokenKindName(st.Entered));
      break;
    case SAX_ERR_TOKEN_SEQUENCE: message = Format(fmt, TokenKindName(st.Released), TokenKindName(st.Entered)); break;
    case SAX_ERR_TOO_DEEP: message = Format(fmt, SAX_MAX_DEPTH); break;
    default: message = fmt; break;
  }
  raise(code, message);
}

void TECustomSAXParser::reportEmpty(std::string_view name) {
  // Nothing else changes the path while the handlers run.
  const size_t saved = state_.Path.size();
  state_.Path += '.';
  state_.Path += name;
  StartElement(name, attributes_);
  state_.Path.resize(saved);
  EndElement(name, state_.Accumulated);
}

// Inlined where the kinds are known, so that only their branch remains.
__attribute__((always_inline)) inline void TECustomSAXParser::token(TEXMLToken rel, TEXMLToken ent, bool accumulated) {
  if (stopped_) return;
  const TEXMLParser& tk = *tokenizer_;
  state_.Line = tk.line_;
  state_.Column = tk.column_;
  state_.Released = rel;
  state_.Entered = ent;
  state_.Accumulated = accumulated;
  // The token's text is already in the state (the tokenizer's last text), or
  // a view of it.
  // The path is copied only when the tokenizer changed it since the last token.
  if (!statePathKnown_ || statePathVersion_ != tk.pathVersion_) {
    statePathVersion_ = tk.pathVersion_;
    statePathKnown_ = true;
    nameOfPath_ = false;
  }
  entered_ = ent;
  using K = TEXMLToken;
  const std::string_view text = tokenText();
  bool unknown = false;
  switch (rel) {
    case K::Null: StartDocument(); break;
    case K::Tag:
      if (ent == K::Text) {
        const std::string_view t = trimmed(text);
        if (!t.empty() && t[0] == '/') {
          if (sameText(part(t, 1, t.size() - 1), nameView())) {
            EndElement(nameView(), state_.Accumulated);
            // The path is empty or begins with a dot.
            if (state_.Path.empty()) ended_ = true;
          } else {
            raise(SAX_ERR_END_TAG, Format(SAXErrorMessage(SAX_ERR_END_TAG), std::string(t), ElementName()));
          }
        } else if (tk.plainName_ || findAny<'/'>(t.data(), 0, t.size()) == t.size()) {
          attributes_.Clear();
          started_ = true;
          startElementOfPath();
        } else {
          // An empty element without attributes: "name/".
          attributes_.Clear();
          nameLazy_ = false;
          nameText_ = nullptr;
          setText(name_, t.substr(0, t.size() - 1));
          nameOfPath_ = false;
          reportEmpty(name_);
        }
      } else if (ent == K::Attr) {
        attributes_.Clear();
        started_ = true;
      } else if (ent == K::CData) {
        StartCData();
      } else if (ent != K::Comment && ent != K::PI) {
        unknown = true;
      }
      break;
    case K::Attr:
      if (ent == K::Value) {
        setText(attributes_.nextName(), trimmed(text));
      } else if (ent == K::Text) {
        if (trimmed(text) == "/")
          reportEmpty(ElementName());
        else
          startElementOfPath();
      } else {
        unknown = true;
      }
      break;
    case K::Value:
      if (ent == K::Attr)
        decodeAttributeValue(text, attributes_.nextValue());
      else
        unknown = true;
      break;
    case K::Comment:
      if (ent != K::Text)
        unknown = true;
      else if (!text.empty())
        Comment(State().Text);
      break;
    case K::CData:
      if (ent == K::Text) {
        if (started_ && !ended_ && !text.empty()) Characters(text, state_.Accumulated);
        EndCData();
      } else {
        unknown = true;
      }
      break;
    case K::Text:
      if (ent == K::Tag) {
        if (started_ && !ended_ && !text.empty()) Characters(text, state_.Accumulated);
      } else if (ent == K::Null) {
        EndDocument();
      } else {
        unknown = true;
      }
      break;
    case K::PI:
      if (ent == K::PIData)
        piTarget_ = text;
      else
        unknown = true;
      break;
    case K::PIData:
      if (ent == K::Text || ent == K::Null) {
        if (!sameTextIgnoreCase(piTarget_, "xml")) ProcessingInstruction(piTarget_, State().Text);
      } else {
        unknown = true;
      }
      break;
  }
  if (unknown)
    raise(SAX_ERR_TOKEN_SEQUENCE,
          Format(SAXErrorMessage(SAX_ERR_TOKEN_SEQUENCE), TokenKindName(rel), TokenKindName(ent)));
  if (!nameOfPath_) {
    nameStart_ = tokenizer_->lastNameStart();
    nameEnd_ = state_.Path.size();
    nameLazy_ = true;
    nameText_ = nullptr;
    nameOfPath_ = true;
  }
}

// The last name of state_.Path, which holds the tokenizer's path while a
// token is handled (outside an empty element's StartElement).
__attribute__((always_inline)) inline std::string_view TECustomSAXParser::pathName() const {
  const size_t start = tokenizer_->lastNameStart();
  return part(state_.Path, start, state_.Path.size() - start);
}

// StartElement with the last name of the state's path.
void TECustomSAXParser::startElementOfPath() {
  StartElement(pathName(), attributes_);
}

void TECustomSAXParser::StartDocument() {
  if (OnStartDocument) OnStartDocument();
}

void TECustomSAXParser::EndDocument() {
  if (OnEndDocument) OnEndDocument();
}

void TECustomSAXParser::StartElement(std::string_view name, TESAXAttributes& attributes) {
  bool accumulate = false;
  // The handler's answers, in strings that keep their room from tag to tag.
  std::string& jumpStart = jumpStart_;
  std::string& jumpEnd = jumpEnd_;
  jumpStart.clear();
  jumpEnd.clear();
  if (OnStartElement) OnStartElement(name, attributes, accumulate, jumpStart, jumpEnd);
  if (!tokenizer_) return;
  if (jumpStart.empty())
    jumpEnd.clear();
  else if (jumpEnd.empty())
    jumpEnd = jumpStart;
  tokenizer_->Accumulate = accumulate;
  // Most elements ask for no jump, and the tokenizer holds no marks then.
  if (!jumpStart.empty() || !tokenizer_->JumpCommentStart.empty()) tokenizer_->JumpCommentStart.swap(jumpStart);
  if (!jumpEnd.empty() || !tokenizer_->JumpCommentEnd.empty()) tokenizer_->JumpCommentEnd.swap(jumpEnd);
}

void TECustomSAXParser::EndElement(std::string_view name, bool accumulated) {
  if (tokenizer_) {
    tokenizer_->Accumulate = false;
    tokenizer_->JumpCommentStart.clear();
    tokenizer_->JumpCommentEnd.clear();
  }
  if (OnEndElement) OnEndElement(name, accumulated);
}

void TECustomSAXParser::Characters(std::string_view text, bool accumulated) {
  if (!OnCharacters) return;
  const size_t n = text.size();
  const char* s = text.data();
  if (s == plainText_ && n == plainSize_ && n != 0 && !accumulated) {
    // The text the reader found plain: cut after a line break at its start only.
    if (s[0] == '\n' && n > 1) {
      OnCharacters(std::string_view(s, 1), false);
      OnCharacters(std::string_view(s + 1, n - 1), false);
    } else {
      OnCharacters(text, false);
    }
    return;
  }
  cutCharacters(text, accumulated);
}

// Characters for text that may need cutting, apart, so that the common case
// above stays small.
void TECustomSAXParser::cutCharacters(std::string_view text, bool accumulated) {
  const size_t n = text.size();
  const char* s = text.data();
  // Raw text, and text that nothing cuts, come in one piece as they are.
  size_t i = n;
  if (accumulated || n == 0 || (i = findAny<'&', '\n'>(s, 0, n)) == n) {
    OnCharacters(text, accumulated);
    return;
  }
  // The runs up to and including each LF before the first "&"; from there on
  // entities are decoded (and an entity's inside is never cut).
  size_t start = 0;
  for (; i < n; i = findAny<'&', '\n'>(s, i, n)) {
    if (s[i] == '&') {
      ForEachPiece(text.substr(start), [&](std::string_view piece) { OnCharacters(piece, false); });
      return;
    }
    ++i;
    OnCharacters(std::string_view(s + start, i - start), false);
    start = i;
  }
  if (start < n) OnCharacters(std::string_view(s + start, n - start), false);
}

void TECustomSAXParser::ProcessingInstruction(const std::string& target, const std::string& data) {
  if (OnProcessingInstruction) OnProcessingInstruction(target, data);
}

void TECustomSAXParser::Comment(const std::string& text) {
  if (OnComment) OnComment(text);
}

void TECustomSAXParser::StartCData() {
  if (OnStartCData) OnStartCData();
}

void TECustomSAXParser::EndCData() {
  if (OnEndCData) OnEndCData();
}

void TECustomSAXParser::Error(const ESAXError& E) {
  if (stopped_) return;
  stopped_ = true;
  if (tokenizer_) {
    // What the tokenizer does after the stop no longer shows in State().
    tokenizer_->keepTextHere();
    tokenizer_->Stop();
  }
  if (OnError) OnError(E);
}

}  // namespace qx
