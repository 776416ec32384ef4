/*
 * Turns XML bytes into UTF-16 and scans that text from front to back, reporting what it meets
 * through handler callbacks. A file goes through ParseFile, ParseStream and ParseBytes to Parse,
 * whose loop lets token_ choose between ReadCharData inside the root and ReadDocumentLevel outside
 * it. The readers share the cursor cur_, the open-element path (path_, pathMarks_, depth_) and
 * errorContext_, which must be filled before a failure is reported. Fail reports and then throws
 * Stop, which Parse turns into false. A reader that runs out of text in mid-markup mostly just
 * returns, and EndOfText judges the state it left behind. Names and values handed to handlers are
 * mostly views into the parsed text, so that text must outlive the parse.
 */
#include "foundation/unisax.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

// Membership of ASCII characters in the name sets, one bit each.
struct AsciiSet {
  // Characters 0 to 63 live in lo and 64 to 127 in hi: "<" (60) is bit 60 of lo, and a backslash
  // (92) is bit 28 of hi.
  std::uint64_t lo = 0, hi = 0;
  // Characters from 128 on are dropped here, so Has answers false for them even when the source
  // string lists them.
  explicit AsciiSet(std::u16string_view chars) {
    for (char16_t c : chars) {
      if (c < 64)
        lo |= std::uint64_t(1) << c;
      else if (c < 128)
        hi |= std::uint64_t(1) << (c - 64);
    }
  }
  // The range tests come before the shifts because shifting a 64-bit value by 64 or more is
  // undefined.
  bool Has(char16_t c) const { return c < 64 ? (lo >> c) & 1 : c < 128 ? (hi >> (c - 64)) & 1 : false; }
};

// Built on the first call and kept for the life of the program; C++ makes that first construction
// thread-safe. The three functions after it work the same way.
const AsciiSet& StartForbidden() {
  static const AsciiSet s(XmlNameStartForbiddenChars);
  return s;
}
const AsciiSet& ElementScan() {
  static const AsciiSet s(XmlElementScanChars);
  return s;
}
const AsciiSet& AttributeScan() {
  static const AsciiSet s(XmlAttributeScanChars);
  return s;
}
const AsciiSet& Forbidden() {
  static const AsciiSet s(XmlNameForbiddenChars);
  return s;
}

// The first unit from p on that character data cannot pass over as it is:
// "<", "&", or one at or below CR (a line end, a tab or a control).
const char16_t* NextCharDataStop(const char16_t* p, const char16_t* end) {
  // Every unit up to 13 stops the scan, so the caller can count lines and columns; units 14 to 31
  // are passed over like letters.
  for (; p < end; ++p)
    if (*p <= u'\r' || *p == u'<' || *p == u'&') return p;
  // The end pointer, not null, so the caller can subtract the two pointers without a test.
  return end;
}

// An ASCII name, a valid first character and valid later ones, passes every
// check of element and attribute names: none of those characters is in the
// scanner's or the forbidden sets.
bool IsPlainNameStart(char16_t c) {
  // The range test guards the table, which is indexed with ASCII values only. Bit 1 of a rule
  // marks a valid first character, bit 2 a valid later one.
  return c < 128 && (AsciiXmlNameRules()[c] & 1);
}

// Where a run of ASCII characters valid later in a name, from "from", ends.
std::size_t PlainNameEnd(std::u16string_view text, std::size_t from) {
  // The character at "from" is tested only as a later name character, so callers pair this with
  // IsPlainNameStart. For "item>" from 0 the answer is 4.
  const unsigned char* rules = AsciiXmlNameRules();
  while (from < text.size() && text[from] < 128 && (rules[text[from]] & 2)) ++from;
  // May equal text.size(); callers compare before they look at the character there.
  return from;
}

// A code with its message template. The placeholders are filled in by UniSaxErrorMessage, which
// must know which arguments a code takes.
struct ErrorText {
  int code;
  const char* text;
};

// Searched from the top by code, so the order of the entries carries no meaning. Codes -900 to
// -903 are missing because UniSaxErrorMessage builds them from the name sets before it looks here.
const ErrorText kErrors[] = {
    {-904, "Blank element names can not be used."},
    {-1000, "Internal error."},
    {-1001, "Released and entered tokens are same."},
    {-1002, "An attributed started but it does not have any value."},
    {-1003, "Another tag opened while processing in a tag."},
    {-1004, "A space is required at the given position."},
    {-1005, "An unexpected token started."},
    {-1006, "Given file does not exists."},
    {-1007, "Closed element does not have an opened pair."},
    {-1008, "Entered tag must be closed at the given position."},
    {-1009, "Space is not required at the given position."},
    {-1010, "A name started with an invalid character."},
    {-1011, "Document can not have more than one root."},
    {-1012, "Document ended without closing the given tags: %s."},
    {-1013, "Declaration is not valid."},
    {-1014, "Comment blocks can not contain '--'."},
    {-1015, "Character data at document top is not allowed."},
    {-1016, "Element names can not contain space characters."},
    {-1017, "Empty document."},
    {-1018, "XML documents must have a top level root element."},
    {-1019, "Document is not in Unicode form."},
    {-1020, "Blank attribute name is not allowed."},
    {-1021, "Duplicate attribute."},
    {-1037, "Duplicate element."},
    {-1038, "Duplicate entity."},
    {-1039, "Duplicate notation."},
    {-1022, "A semi colon character was expected."},
    {-1023, "Reference to undefined entity."},
    {-1024, "The character '%s' cannot be used in '%s'."},
    {-1025, "The name '%s' is reserved and must be lower case."},
    {-1026, "Switch from current encoding to specified encoding not supported."},
    {-1027, "Switch from current version to specified version not supported."},
    {-1028, "System does not support the specified encoding."},
    {-1029, "Invalid syntax for an xml declaration."},
    {-1030, "The specified attribute was not expected at this location."},
    {-1031, "Invalid version number."},
    {-1032, "A CDATA section was not closed."},
    {-1033, "A comment was not closed."},
    {-1041, "Required white space was missing."},
    {-1043, "An expected character can not be found."},
    {-1042, "Attribute values can not contain any of '%s'."},
    {-1034, "Invalid unicode character."},
    {-1035, "The standalone attribute must have the value 'yes' or 'no'."},
    {-1036, "Invalid replacement. Xml instructions must be in 'version, encoding, standalone' order."},
    {-1040, "The character '%s' was expected."},
    {-1500, "Invalid DTD name."},
    {-1501, "Invalid DTD location."},
    {-1504, "Invalid DTD parameter."},
    {-1502, "Invalid DTD Public value."},
    {-1503, "Invalid DTD System value."},
    {-1505, "Invalid element name in DTD."},
    {-1517, "A name was expected."},
    {-1506, "Invalid DTD attribute value."},
    {-1507, "Invalid DTD attribute default."},
    {-1508, "Invalid DTD entity value."},
    {-1509, "Invalid character found in DTD."},
    {-1510, "A string literal was expected, but no opening quote character was found."},
    {-1511, "An XML element is not allowed inside a DTD."},
    {-1512, "Declaration has an invalid name."},
    {-1513, "Content model is invalid."},
    {-1514, "External ID is invalid."},
    {-1515, "Invalid type defined in ATTLIST."},
    {-1516, "Invalid ATTDEF declaration."},
    {-1044, "Cannot have multiple DOCTYPE declarations."},
    {-1045, "Cannot have a DOCTYPE declaration outside of a prolog."},
    {-1046, "Elements are nested deeper than %d levels."},
    {-1047, "Recursive reference to entity '%s'."},
    {-1048, "The text ']]>' is not allowed in character data."},
    {-1049, "An XML declaration is allowed only at the very start of the document."},
    {-1050, "The bytes are not valid in the encoding '%s'."},
    {-1051, "The document is not in the declared encoding '%s'."},
    {-1052, "Reference to unparsed entity '%s'."},
    {-1053, "The replacement text of entity '%s' is not well formed: %s"},
    {-1054, "Namespace prefix '%s' is not declared."},
    {-1055, "'%s' is not a valid qualified name."},
    {-1056, "The namespace declaration '%s' binds a reserved prefix or namespace."},
    {-1057, "Attribute '%s' is given twice in one namespace."},
    {-1058, "The name '%s' can not contain a colon."},
    {-1059, "Parameter entity references can not be used inside markup declarations of the internal subset."},
    {-1060, "Invalid character reference."},
    {-1061, "A processing instruction was not closed."},
    {-1062, "Entity references expand to too much text."},
    {-1063, "An attribute value can not refer to the external entity '%s'."},
    {-1064, "The namespace declaration '%s' has an empty value."},
    {-1065, "A system identifier can not hold a fragment identifier ('#')."},
    {-1066, "The namespace name '%s' is not a URI reference."},
    {-1067, "Entity references are nested deeper than 64 levels."},
    {-1518, "Element '%s' already defined."},
    {-1519, "Element '%s'is not defined in schema."},
    {-1520, "Content model groups are nested deeper than %d levels."},
};

// Indexed directly with the token kind: the order must follow the enumeration, with sxElement at 0
// and sxDTD last.
const char* const kTokenNames[] = {"Element",
                                   "Attribute",
                                   "Attribute value",
                                   "Comment",
                                   "CDATA",
                                   "Character data",
                                   "Processing instruction",
                                   "Processing instruction data",
                                   "Document",
                                   "Declaration loop",
                                   "Declaration",
                                   "DTD"};

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// signed char gives from byte 128 on. Bytes are changed one by one, so in the default C locale
// letters outside ASCII keep their case.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Utf8(std::u16string_view s) {
  return WideToUtf8(s);
}

// DTD failure kinds to error codes.
int DTDFailureCode(int kind) {
  // These numbers are the failure kinds of the subset parser, and ReadDocType uses the same ones
  // for the header. A kind without an entry gives 0, which DTDFailure takes as nothing to report.
  switch (kind) {
    case 2: return -1041;
    case 3: return -1043;
    case 4: return -1509;
    case 5: return -1500;
    case 6: return -1501;
    case 7: return -1502;
    case 8: return -1503;
    case 9: return -1504;
    case 10: return -1510;
    case 11: return -1040;
    case 12: return -1511;
    case 13: return -1512;
    case 14: return -1505;
    case 15: return -1010;
    case 16: return -1517;
    case 17: return -1513;
    case 18: return -1514;
    case 19: return -1515;
    case 20: return -1516;
    case 21: return -1042;
    case 22: return -1518;
    case 23: return -1033;
    case 24: return -1014;
    case 25: return -1520;
    default: return 0;
  }
}

}  // namespace

// The range test keeps a kind outside the table from indexing it; such a kind has an empty name.
const char* TokenKindName(TAXSxTokenKind kind) {
  return kind >= sxElement && kind <= sxDTD ? kTokenNames[kind] : "";
}

// Codes whose text depends on the forbidden-character sets are formatted first, then the table is
// searched. The context must be the one filled for this very code, since texts, expected
// characters and token kinds are taken from it as they stand.
std::string UniSaxErrorMessage(int code, const TAXErrorContext& context) {
  const std::string forbidden = Utf8(XmlNameForbiddenChars);
  const std::string startForbidden = Utf8(XmlNameStartForbiddenChars);
  switch (code) {
    case -900: return Format("Element names can not contain any of '%s' characters.", forbidden);
    case -901: return Format("Element names can not start with any of '%s' characters.", startForbidden);
    case -902:
      return Format("Element names can not start with any of '%s' characters \rand can not contain any of '%s'.",
                    startForbidden, forbidden);
    // The kind is lowered to fit inside a sentence: sxAttribute gives "Given character is not a
    // valid for attribute."
    case -903: return Format("Given character is not a valid for %s.", Lower(TokenKindName(context.TokenKind)));
    default: break;
  }
  for (const ErrorText& e : kErrors) {
    if (e.code != code) continue;
    // The templates differ in number and type of arguments, so each one with a placeholder needs
    // its own case here; the default hands the template out with its "%s" still in it.
    switch (code) {
      case -1012:
        // An empty list gets a sentence of its own, so that the message does not end in a blank.
        if (context.Text.empty()) return "Document ended without closing some tags.";
        return Format(e.text, Utf8(context.Text));
      case -1024: return Format(e.text, Utf8(context.Text), Lower(TokenKindName(context.TokenKind)));
      case -1025: return Format(e.text, Lower(Utf8(context.Text)));
      // An Expected of 0 means that no character is known. The view then has length 0, which keeps
      // a NUL out of the message.
      case -1040: return Format(e.text, Utf8(std::u16string_view(&context.Expected, context.Expected ? 1 : 0)));
      case -1046: return Format(e.text, UNISAX_MAX_DEPTH);
      case -1520: return Format(e.text, DTD_MAX_GROUP_DEPTH);
      case -1053: return Format(e.text, Utf8(context.Text), context.Detail);
      case -1047:
      case -1050:
      case -1051:
      case -1052:
      case -1054:
      case -1055:
      case -1056:
      case -1057:
      case -1058:
      case -1063:
      case -1064:
      case -1066:
      case -1042:
      case -1518:
      case -1519: return Format(e.text, Utf8(context.Text));
      default: return e.text;
    }
  }
  return "Undefined error.";
}

// ---------------------------------------------------------------------------
// TAXEscapeParser

int EscapeFailureCode(int failure) {
  // efNone maps to 0 along with unknown values; CheckEscapes returns before asking for a code in
  // that case.
  switch (failure) {
    case TAXEscapeParser::efSemicolonExpected: return -1022;
    case TAXEscapeParser::efUndefinedReference: return -1023;
    case TAXEscapeParser::efForbiddenChar: return -1024;
    case TAXEscapeParser::efInvalidName: return -1010;
    case TAXEscapeParser::efInvalidChar: return -1034;
    default: return 0;
  }
}

namespace {

// A reference's text between "&" and ";".
TAXEscapeParser::TFailure ClassifyReference(std::u16string_view name) {
  // Only the five names predefined by XML pass. Any other text that does not start with "#" is
  // answered with efInvalidName.
  if (name == u"amp" || name == u"lt" || name == u"gt" || name == u"apos" || name == u"quot")
    return TAXEscapeParser::efNone;
  if (name.empty() || name[0] != u'#') return TAXEscapeParser::efInvalidName;
  // Only a small "x" starts a hexadecimal reference. In "#X41" the "X" is read as a decimal digit
  // and fails as efUndefinedReference.
  bool hex = name.size() > 1 && name[1] == u'x';
  std::u16string_view digits = name.substr(hex ? 2 : 1);
  // Catches "#" and "#x", which have no digits to convert.
  if (digits.empty()) return TAXEscapeParser::efUndefinedReference;
  std::uint32_t value = 0;
  for (char16_t c : digits) {
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return TAXEscapeParser::efUndefinedReference;
    // The value stops growing once it passes 0x10FFFF. The largest it can reach is 0x10FFFF * 16 +
    // 15, which fits in 32 bits, so a long run of digits cannot wrap round to a valid character.
    // The loop still goes on, to refuse a bad digit further back. For "#x41" the steps are 4, then
    // 4 * 16 + 1 = 65.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + d;
  }
  return IsXmlChar(value) ? TAXEscapeParser::efNone : TAXEscapeParser::efInvalidChar;
}

// Whether the reference at "&" ends with ";" before any other "&" or "<" and
// is one the escape check accepts.
bool IsSoundReference(const char16_t* amp, const char16_t* end) {
  // In "&lt;" the text between the marks is "lt" and passes. In "&a &lt;" the second "&" comes
  // before any ";" and the answer is false. False reports nothing by itself: ReadCharData then
  // runs the full check, which finds the position.
  for (const char16_t* p = amp + 1; p < end; ++p) {
    if (*p == u';')
      return ClassifyReference(std::u16string_view(amp + 1, static_cast<std::size_t>(p - amp - 1))) ==
             TAXEscapeParser::efNone;
    if (*p == u'&' || *p == u'<') return false;
  }
  return false;
}

}  // namespace

// Forbidden must be set beforehand. Line, Column and Char are written only on failure, so after
// efNone they still hold what an earlier failure left.
TAXEscapeParser::TFailure TAXEscapeParser::Check(std::u16string_view text, int startLine, int startColumn) {
  // Positions are worked out only for a failure.
  auto fail = [&](TFailure f, std::size_t at, char16_t ch) {
    // The text is walked again from its start to find line and column, a cost paid only when there
    // is something to report. The offset given is one past the character at fault, so the column
    // counts that character.
    TWideTextCursor c(text);
    c.line = startLine;
    c.column = startColumn;
    c.AdvanceTo(at);
    Line = c.line;
    Column = c.column;
    Char = ch;
    return f;
  };
  // The forbidden string becomes two bit masks once per call, so that most characters are tested
  // with a shift instead of a search.
  std::uint64_t lo = 0, hi = 0;
  bool wide = false;
  for (char16_t f : Forbidden) {
    if (f < 64)
      lo |= std::uint64_t(1) << f;
    else if (f < 128)
      hi |= std::uint64_t(1) << (f - 64);
    else
      wide = true;
  }
  auto forbidden = [&](char16_t c) {
    if (c < 64) return ((lo >> c) & 1) != 0;
    if (c < 128) return ((hi >> (c - 64)) & 1) != 0;
    // Reached only for characters from 128 on; the string is searched only when it holds such a
    // character at all.
    return wide && Forbidden.find(c) != std::u16string::npos;
  };
  // Only the forbidden characters, "&" and ";" need a look. When all of them
  // lie below 64, as the usual "<" and quotes do, a run of other characters is
  // passed over with one mask.
  const std::uint64_t stops = lo | (std::uint64_t(1) << u'&') | (std::uint64_t(1) << u';');
  // One forbidden character at or above 64 turns the skipping off, because the low mask could not
  // stop at it.
  const bool lowStopsOnly = hi == 0 && !wide;
  bool inRef = false;
  std::size_t refStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lowStopsOnly) {
      while (i < text.size() && (text[i] >= 64 || ((stops >> text[i]) & 1) == 0)) ++i;
      // The skip may run off the end, and the next line reads text[i].
      if (i == text.size()) break;
    }
    const char16_t ch = text[i];
    // Tested before the reference logic, so a forbidden character inside an unfinished reference
    // counts as forbidden: with "<" in the set, "&a<" gives efForbiddenChar.
    if (forbidden(ch)) return fail(efForbiddenChar, i + 1, ch);
    if (ch == u'&') {
      // A reference may not hold another "&". For "&a&lt;" the failure lies at the second "&",
      // index 2, and is placed at offset 3.
      if (inRef) return fail(efUndefinedReference, i + 1, ch);
      inRef = true;
      refStart = i + 1;
    } else if (ch == u';' && inRef) {
      // Without an open reference a ";" is ordinary text and does not come here.
      inRef = false;
      TFailure f = ClassifyReference(text.substr(refStart, i - refStart));
      if (f != efNone) return fail(f, i + 1, ch);
    }
  }
  // The text ended inside a reference. For "a&", refStart is 2 and equals the size, so the name is
  // missing; for "a&b" the size is 3 and only the ";" is. Char 0 tells the caller that there is no
  // character to show.
  if (inRef) return fail(refStart == text.size() ? efInvalidName : efSemicolonExpected, text.size(), 0);
  return efNone;
}

// ---------------------------------------------------------------------------
// TAXPathInfo

// Frees the subtree with a list of its own, not by recursion: a deep tree would
// overflow the stack.
TAXPathInfo::~TAXPathInfo() {
  // Each node gives up its children before it is destroyed. Its own destructor then finds an empty
  // list, so the calls nest one deep whatever the height of the tree.
  std::vector<std::unique_ptr<TAXPathInfo>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<TAXPathInfo> node = std::move(pending.back());
    pending.pop_back();
    for (auto& c : node->children_) pending.push_back(std::move(c));
    node->children_.clear();
    node->parent_ = nullptr;
  }
}

// Null for an index out of range, so callers may probe. The node stays owned by this one.
TAXPathInfo* TAXPathInfo::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

// The pointer stays valid while more children are added, since the vector moves the owning
// pointers and not the nodes. It ends with this node.
TAXPathInfo* TAXPathInfo::AddChild(std::u16string_view name) {
  children_.push_back(std::make_unique<TAXPathInfo>(name));
  children_.back()->parent_ = this;
  return children_.back().get();
}

bool TAXPathInfo::Holds(int line, int column) const {
  if (line < StartLine || (line == StartLine && column < StartColumn)) return false;
  if (line > EndLine || (line == EndLine && column >= EndColumn)) return false;
  return true;
}

// Goes down one level at a time and answers the deepest node that holds the position, or null when
// this one does not. At each level the first matching child is taken, and only the nodes on that
// way have their children looked at.
TAXPathInfo* TAXPathInfo::FindAt(int line, int column) {
  if (line < 0 || column < 0 || !Holds(line, column)) return nullptr;
  TAXPathInfo* node = this;
  while (true) {
    TAXPathInfo* inner = nullptr;
    for (const auto& c : node->children_)
      if (c->Holds(line, column)) {
        inner = c.get();
        break;
      }
    if (!inner) return node;
    node = inner;
  }
}

// ---------------------------------------------------------------------------
// Decoding

namespace {

// The encoding an XML declaration at the start of ASCII-compatible bytes names, or "".
std::string DeclaredEncoding(std::string_view bytes) {
  // The declaration counts only at byte 0. With white space or a byte order mark before it the
  // answer is "".
  if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6) return {};
  std::size_t end = bytes.find("?>");
  // Without a closing "?>" the search is limited to the first 1024 bytes, so a long document is
  // not combed for the word.
  if (end == std::string_view::npos) end = std::min<std::size_t>(bytes.size(), 1024);
  // "end" is at least 5 here: "?>" cannot occur within "<?xml", and the fallback is at least 6.
  // The subtraction cannot wrap.
  std::string_view decl = bytes.substr(5, end - 5);
  std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  // Steps over the 8 letters of "encoding"; then "=" and a quote must follow, with optional white
  // space before each. Anything else gives "", which sends the caller to its other ways of
  // choosing.
  std::size_t i = at + 8;
  auto white = [&](std::size_t k) {
    return k < decl.size() && std::string_view(" \t\r\n").find(decl[k]) != std::string_view::npos;
  };
  while (white(i)) ++i;
  if (i >= decl.size() || decl[i] != '=') return {};
  ++i;
  while (white(i)) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  char quote = decl[i++];
  std::size_t close = decl.find(quote, i);
  if (close == std::string_view::npos) return {};
  // A copy, so the name does not depend on how long the bytes live.
  return std::string(decl.substr(i, close - i));
}

// False means that the name is unknown to Qt; the text is then untouched and the caller may try
// another encoding. The names handled here without Qt are compared in lower case.
bool DecodeWith(const std::string& name, std::string_view bytes, std::u16string& text) {
  const std::string lower = Lower(name);
  if (lower == "utf-8" || lower == "utf8") {
    AssignUtf8AsWide(text, bytes);
    return true;
  }
  // Files that say Latin-1 are written on systems whose Latin-1 is Windows-1252.
  if (lower == "iso-8859-1" || lower == "windows-1252" || lower == "cp1252" || lower == "us-ascii" ||
      lower == "latin1") {
    // Windows-1252 agrees with ASCII below 128, so one conversion serves these names together.
    text = Windows1252ToWide(bytes);
    return true;
  }
  QStringDecoder decoder(name.c_str());
  if (!decoder.isValid()) return false;
  QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The characters must be copied because the QString dies with this function. The cast works
  // because QString stores 16-bit units.
  text.assign(reinterpret_cast<const char16_t*>(decoded.utf16()), static_cast<std::size_t>(decoded.size()));
  return true;
}

}  // namespace

// The tests go from the surest sign to the weakest: byte order mark, declaration, valid UTF-8,
// then Windows-1252 for whatever is left. A mark therefore wins over a declaration that names
// something else. The result is 0 or an error code, -1017 for no bytes and -1019 for half a UTF-16
// unit.
int DecodeXmlBytes(std::string_view bytes, std::u16string& text, TXmlTextEncoding* encoding) {
  // Every way below writes the whole text, over what it held before, whose
  // memory is reused.
  TXmlTextEncoding used;
  // Every return goes through here, so the caller's encoding is written on failure too. For empty
  // input it is a default value.
  auto done = [&](int result) {
    if (encoding) *encoding = used;
    return result;
  };
  if (bytes.empty()) {
    text.clear();
    return done(-1017);
  }
  // Plain char may be signed, and 0xFF would then compare as -1; the cast makes the byte tests
  // work on every platform.
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    bool little = b(0) == 0xFF;
    used = {little ? "utf-16le" : "utf-16be", true};
    std::string_view body = bytes.substr(2);
    // An odd number of bytes after the mark means that the last code unit is cut in half. The text
    // is emptied so that nothing from an earlier decode stays in it.
    if (body.size() % 2) {
      text.clear();
      return done(-1019);
    }
    text.resize(body.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The low byte comes first in little-endian input and second in big-endian: 41 00 and 00 41
      // both give lo 0x41 and hi 0, the letter "A".
      unsigned char lo = static_cast<unsigned char>(body[2 * i + (little ? 0 : 1)]);
      unsigned char hi = static_cast<unsigned char>(body[2 * i + (little ? 1 : 0)]);
      text[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return done(0);
  }
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    used = {"utf-8", true};
    AssignUtf8AsWide(text, bytes.substr(3));
    return done(0);
  }
  std::string declared = DeclaredEncoding(bytes);
  // A declared "utf-16" is passed over: the declaration was just read as single bytes, so the text
  // cannot be in UTF-16. An encoding that DecodeWith does not know falls through to the guess
  // below as well.
  if (!declared.empty() && Lower(declared) != "utf-16" && DecodeWith(declared, bytes, text)) {
    used = {declared, false};
    return done(0);
  }
  // Pure ASCII is valid UTF-8 and ends up here as "utf-8". Only bytes that break the UTF-8 rules
  // are taken as Windows-1252.
  if (IsValidUtf8(bytes)) {
    used = {"utf-8", false};
    AssignUtf8AsWide(text, bytes);
  } else {
    used = {"windows-1252", false};
    text = Windows1252ToWide(bytes);
  }
  return done(0);
}

// ---------------------------------------------------------------------------
// TAXCustomUniSaxParser

TAXCustomUniSaxParser::TAXCustomUniSaxParser() {
  // The handlers of the subset parser are bound once, for the life of the object.
  BindDTDParser();
}

TAXCustomUniSaxParser::~TAXCustomUniSaxParser() = default;

// The lambdas keep "this", so a copied or moved parser would still send its events to the old
// object. They look up the OnDTD handlers when an event arrives, which lets callers set those
// after construction.
void TAXCustomUniSaxParser::BindDTDParser() {
  // The subset parser counts from the subset's start; events leave here with document positions.
  auto place = [this](int& line, int& column) {
    if (line == 1) {
      line = subsetLine_;
      column += subsetColumn_;
    } else {
      line += subsetLine_ - 1;
    }
  };
  // "place" is captured by copy because the local one is gone when the events come. Without a
  // handler, "go" stays as the subset parser set it.
  dtd_.OnComment = [this, place](std::u16string_view chars, int line, int column, bool& go) {
    place(line, column);
    if (OnDTDComment) OnDTDComment(chars, line, column, go);
  };
  dtd_.OnElement = [this, place](std::u16string_view name, std::u16string_view child, TAXDTDElementContentType type,
                                 TAXDTDElementOccurrence occurrence, int line, int column, bool& go) {
    place(line, column);
    if (OnDTDElement) OnDTDElement(name, child, type, occurrence, line, column, go);
  };
  dtd_.OnAttribute = [this, place](std::u16string_view element, std::u16string_view name, TAXDTDAttributeType type,
                                   TAXDTDAttributeDefault kind, std::u16string_view enumValues,
                                   std::u16string_view value, char16_t delimiter, int line, int column, bool& go) {
    place(line, column);
    if (OnDTDAttribute) OnDTDAttribute(element, name, type, kind, enumValues, value, delimiter, line, column, go);
  };
  dtd_.OnEntity = [this, place](std::u16string_view name, std::u16string_view data, char16_t delimiter, int line,
                                int column, bool& go) {
    place(line, column);
    if (OnDTDEntity) OnDTDEntity(name, data, delimiter, line, column, go);
  };
  dtd_.OnNotation = [this, place](std::u16string_view name, std::u16string_view publicId, std::u16string_view systemId,
                                  int line, int column, bool& go) {
    place(line, column);
    if (OnDTDNotation) OnDTDNotation(name, publicId, systemId, line, column, go);
  };
}

// Each mark is the offset of a backslash in path_. With the path "\a\bc" and marks 0 and 2, the
// answer starts at 3 and is "bc". It is a view into path_, so it must not be used after an element
// is pushed or popped.
std::u16string_view TAXCustomUniSaxParser::CurrentElement() const {
  if (pathMarks_.empty()) return {};
  return std::u16string_view(path_).substr(pathMarks_.back() + 1);
}

// The details come from the last failure, so the text suits only the code reported last.
std::string TAXCustomUniSaxParser::ErrorMessage(int code) const {
  return UniSaxErrorMessage(code, errorContext_);
}

// Brings the state of one document back to its start; handlers and options stay. The error fields
// and the cursor are set by Parse itself.
void TAXCustomUniSaxParser::Reset() {
  path_.clear();
  pathMarks_.clear();
  rootName_.clear();
  rootSeen_ = false;
  depth_ = 0;
  docTypeSeen_ = false;
  version_.clear();
  encoding_.clear();
  standalone_ = false;
  attrNames_.clear();
  token_ = previousToken_ = sxDocument;
  tokenLine_ = 1;
  tokenColumn_ = 0;
}

// A line or column of -1 stands for the cursor's place. The error fields are stored before OnError
// runs, so the handler can already ask for them.
void TAXCustomUniSaxParser::ReportError(int code, int line, int column, std::u16string_view value) {
  errorCode_ = code;
  if (line == -1) line = cur_.line;
  if (column == -1) column = cur_.column;
  if (WrappedInput) --line;
  errorLine_ = line;
  errorColumn_ = column;
  // The messages of these two codes name the token kind, so it must be in the context before
  // anyone asks for the text.
  if (code == -1024 || code == -903) errorContext_.TokenKind = token_;
  if (OnError) OnError(code, line, column, previousToken_, token_, value, path_);
  // This is an Exception and not a Stop, so Parse does not catch it and it reaches the caller.
  // OnError has been called by then.
  if (RaiseErrors) throw Exception(Format("%s Line %d, Position %d.", ErrorMessage(code), line, column));
}

// Never returns: either ReportError throws or Stop does. The readers rely on this and go on
// without a return after calling it.
void TAXCustomUniSaxParser::Fail(int code, std::u16string_view value, int line, int column) {
  ReportError(code, line, column, value);
  throw Stop();
}

// Character data and the document level may be entered again while current; for any other kind it
// is an error with the given text as its value.
void TAXCustomUniSaxParser::EnterSameToken(TAXSxTokenKind kind, std::u16string_view text) {
  if (kind == sxCharData || kind == sxDocument) return;
  Fail(-1001, text);
}

// OnTokenChange is called without a test, so it must be set before this runs. token_ still holds
// the old kind at this point and is passed beside the new one.
void TAXCustomUniSaxParser::TellTokenChange(TAXSxTokenKind kind, std::u16string_view text) {
  bool go = true;
  OnTokenChange(cur_.line, cur_.column, token_, kind, text, path_, go);
  Continue(go);
}

// Answers true only when the whole text was read and judged complete. An error or a stop gives
// false, or an exception when RaiseErrors is set.
bool TAXCustomUniSaxParser::Parse(std::u16string_view text) {
  ++nesting_;
  const auto started = std::chrono::steady_clock::now();
  // Runs on every way out, exceptions included, so nesting_ always returns to its earlier value
  // and the time is taken even for a failed parse. attrNames_ is emptied because it holds views
  // into text that belongs to the caller.
  struct Leave {
    TAXCustomUniSaxParser& p;
    std::chrono::steady_clock::time_point started;
    ~Leave() {
      p.parseTime_ =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
      p.attrNames_.clear();
      p.token_ = sxDocument;
      --p.nesting_;
    }
  } leave{*this, started};
  // Cleared before the first possible Fail, so that an error on empty text carries no details from
  // an earlier parse.
  errorCode_ = 0;
  depth_ = 0;
  errorContext_ = TAXErrorContext();
  cur_ = TWideTextCursor(text);
  try {
    if (text.empty()) Fail(-1017);
    Reset();
    // -1 means that no error position is known yet.
    errorLine_ = errorColumn_ = -1;
    Continue(DoStartDocument());
    // Strict parsing does the whole document on its own but shares the set-up above and the
    // handling of Stop below.
    if (ErrorOptions & sxStrict) {
      ParseStrict(text);
      return true;
    }
    // White space alone counts as an empty document, just like no text at all.
    cur_.SkipWhite();
    if (cur_.AtEnd()) Fail(-1017);
    while (!cur_.AtEnd()) {
      // AfterTag leaves sxCharData inside the root and sxDocument outside it, which is all this
      // choice needs. Each reader takes at least one character, reaches the end or throws, so the
      // loop cannot stand still.
      if (token_ == sxCharData)
        ReadCharData();
      else
        ReadDocumentLevel();
    }
    EndOfText();
    return true;
  } catch (const Stop&) {
    // Stop carries nothing. errorCode_ tells an error from a plain stop: it is still 0 when
    // dtfStopped from the subset parser ended the parse.
    return false;
  }
}

// The text is used up. The document is complete when a root was seen and is closed again;
// otherwise the state picks the error.
void TAXCustomUniSaxParser::EndOfText() {
  if (depth_ == 0 && rootSeen_) {
    // Markup left open after the root (a dangling "<", an unfinished instruction) is not a complete document.
    if (token_ != sxDocument && token_ != sxCharData) Fail(-1008);
    EnterToken(sxDocument);
    path_.clear();
    pathMarks_.clear();
    cur_.line = 1;
    cur_.column = 0;
    Continue(DoEndDocument());
    return;
  }
  // No element was ever opened, as in a document that holds only a comment.
  if (depth_ == 0) Fail(-1018);
  // The message of -1012 reads its list from the context, so the list must be stored before Fail.
  // For "<a><b>" it is "a, b".
  errorContext_.Text = OpenTags();
  const std::u16string open = errorContext_.Text;
  Fail(-1012, open);
}

// Cuts path_ at the marks, outermost element first. For "\a\b\c" with marks 0, 2 and 4 the pieces
// start at 1, 3 and 5 and give "a, b, c".
std::u16string TAXCustomUniSaxParser::OpenTags() const {
  std::u16string open;
  for (std::size_t i = 0; i < pathMarks_.size(); ++i) {
    const std::size_t from = pathMarks_[i] + 1;
    const std::size_t end = i + 1 < pathMarks_.size() ? pathMarks_[i + 1] : path_.size();
    if (!open.empty()) open += u", ";
    open.append(path_, from, end - from);
  }
  return open;
}

// Must run after depth_ has changed: the end tag of the root brings it to 0, and the next piece is
// then read at document level.
void TAXCustomUniSaxParser::AfterTag() {
  EnterToken(depth_ > 0 ? sxCharData : sxDocument);
}

void TAXCustomUniSaxParser::ReadDocumentLevel() {
  cur_.SkipWhite();
  if (cur_.AtEnd()) return;
  // The cursor's column counts the characters already read, so the "<" about to be read stands one
  // further. Both numbers are taken before the read.
  const int line = cur_.line, column = cur_.column + 1;
  char16_t c = cur_.Read();
  // The value is a view of the character in the text itself, one back from the cursor that has
  // just passed it.
  if (c != u'<') Fail(-1015, std::u16string_view(&cur_.text[cur_.pos - 1], 1));
  if (cur_.Peek() == u'?') {
    cur_.Read();
    EnterToken(sxProcessingInstruction);
    ReadProcessingInstruction(line, column);
    return;
  }
  EnterToken(sxElement);
  ReadTag(line, column);
}

// The tests run from the particular to the general, so that the error names the closest cause: no
// name, a bad first character, a bad character anywhere, then the full XML rule. Names recognised
// as plain skip all of this.
void TAXCustomUniSaxParser::CheckStartName(std::u16string_view name, int line, int column) {
  if (name.empty()) Fail(-904);
  if (StartForbidden().Has(name[0])) Fail(-901, name);
  for (char16_t c : name)
    if (IsWhiteW(c) || Forbidden().Has(c)) Fail(-900, name);
  if (!IsXmlNameW(name)) Fail(-902, name, line, column);
}

// Everything is brought up to date before OnStartElement goes out, so the handler sees a path and
// a depth that include the new element.
void TAXCustomUniSaxParser::PushElement(std::u16string_view name, int line, int column) {
  if (depth_ == 0) {
    // rootSeen_ stays true after the root closes, so another element at depth 0 is a second root.
    if (rootSeen_) Fail(-1011, name);
    rootSeen_ = true;
    rootName_.assign(name);
  }
  // Tested before path_ grows, so on failure the path names only elements that were really opened.
  if (depth_ >= UNISAX_MAX_DEPTH) Fail(-1046, name, line, column);
  // The mark is the length of the path before the backslash, the very length PopElement cuts back
  // to: pushing "b" onto "\a" stores 2 and gives "\a\b".
  pathMarks_.push_back(path_.size());
  path_ += u'\\';
  path_ += name;
  ++depth_;
  if (recordPaths_) {
    TAXPathInfo* node;
    if (!pathTree_) {
      pathTree_ = std::make_unique<TAXPathInfo>(name);
      node = pathTree_.get();
    } else {
      // The Cursor of the tree's root node points at the innermost open element, which becomes the
      // parent of the new one.
      TAXPathInfo* parent = pathTree_->Cursor ? pathTree_->Cursor : pathTree_.get();
      if (parent->ChildCount() > 0) {
        TAXPathInfo* previous = parent->Child(parent->ChildCount() - 1);
        // A sibling that was never closed ends where this tag begins, so that the ranges of the
        // two do not overlap.
        if (!previous->Closed) {
          previous->EndLine = line;
          previous->EndColumn = column - 1;
          previous->Closed = true;
        }
      }
      node = parent->AddChild(name);
    }
    node->StartLine = line;
    // "column" counts from 1 and tree positions from 0. A tag at the start of a line has column 1
    // and is stored as 0.
    node->StartColumn = column - 1;
    // A provisional end, just behind what has been read so far; PopElement replaces it. If the
    // parse fails first, the node still has a usable range.
    node->EndLine = cur_.line;
    node->EndColumn = cur_.column;
    pathTree_->Cursor = node;
  }
  Continue(DoStartElement(name, line, column));
}

// The path is cut before OnEndElement goes out, so the handler sees the parent's path. The name
// must not be a view into path_, which changes here.
void TAXCustomUniSaxParser::PopElement(std::u16string_view name, int line, int column) {
  if (!pathMarks_.empty()) {
    path_.resize(pathMarks_.back());
    pathMarks_.pop_back();
  }
  if (depth_ > 0) --depth_;
  if (pathTree_ && pathTree_->Cursor) {
    TAXPathInfo* node = pathTree_->Cursor;
    node->EndLine = cur_.line;
    node->EndColumn = cur_.column;
    node->Closed = true;
    pathTree_->Cursor = node->Parent();
    // An open parent grows with each child that closes, so it covers them all even when its own
    // end tag never comes.
    if (TAXPathInfo* parent = node->Parent(); parent && !parent->Closed) {
      parent->EndLine = cur_.line;
      parent->EndColumn = cur_.column;
    }
  }
  Continue(DoEndElement(name, line, column));
}

// After "<" (token sxElement).
void TAXCustomUniSaxParser::ReadTag(int line, int column) {
  // At the end of the text the readers return with token_ left as it is. EndOfText then reports
  // either the open elements or, after the root, the unfinished markup.
  if (cur_.AtEnd()) return;
  char16_t c = cur_.Peek();
  if (c == u'!') {
    cur_.Read();
    EnterToken(sxDeclarationLoop);
    ReadDeclaration(line, column);
    return;
  }
  if (c == u'/') {
    cur_.Read();
    ReadEndTag(line, column);
    return;
  }
  // The character is read before Fail so that the reported column, taken from the cursor, counts
  // it.
  if (IsWhiteW(c)) {
    cur_.Read();
    Fail(-1009);
  }
  if (c == u'>') {
    cur_.Read();
    Fail(-1010);
  }
  const std::size_t from = cur_.pos;
  const int nameColumn = cur_.column + 1;
  // A plain name ended by white space, ">" or "/" needs none of the checks.
  const std::size_t plainEnd = PlainNameEnd(cur_.text, from);
  // A name that runs to the very end of the text is not plain: the character after it could not be
  // looked at. The slow way below takes it and returns at the end.
  const bool plain = IsPlainNameStart(c) && plainEnd < cur_.text.size() &&
                     (IsWhiteW(cur_.text[plainEnd]) || cur_.text[plainEnd] == u'>' || cur_.text[plainEnd] == u'/');
  if (plain) {
    // A plain name holds no line ends, so moving the column alone keeps the cursor right.
    cur_.column += static_cast<int>(plainEnd - from);
    cur_.pos = plainEnd;
  } else {
    cur_.Read();
    if (StartForbidden().Has(c)) Fail(-901, std::u16string_view(&c, 1));
    while (!cur_.AtEnd()) {
      c = cur_.Peek();
      if (IsWhiteW(c) || c == u'>' || c == u'/') break;
      cur_.Read();
      if (ElementScan().Has(c)) Fail(-903, std::u16string_view(&cur_.text[cur_.pos - 1], 1));
    }
  }
  if (cur_.AtEnd()) return;
  const std::u16string_view name = cur_.text.substr(from, cur_.pos - from);
  c = cur_.Read();
  // An empty element sends its start and its end one after the other. AfterTag comes last, when
  // depth_ is back to what it was before the tag.
  if (c == u'/') {
    if (cur_.AtEnd()) return;
    if (cur_.Peek() != u'>') {
      cur_.Read();
      Fail(-1008, name);
    }
    cur_.Read();
    if (!plain) CheckStartName(name, line, nameColumn);
    PushElement(name, line, column);
    PopElement(name, cur_.line, cur_.column);
    AfterTag();
    return;
  }
  // The name is checked before PushElement, so a bad name never gets into the path or to a
  // handler.
  if (!plain) CheckStartName(name, line, nameColumn);
  PushElement(name, line, column);
  if (c == u'>') {
    AfterTag();
    return;
  }
  // OnStartElement has gone out already; the attributes follow as events of their own.
  ReadAttributes(name);
}

// After "</".
void TAXCustomUniSaxParser::ReadEndTag(int line, int column) {
  (void)line;
  (void)column;
  if (cur_.AtEnd()) return;
  char16_t c = cur_.Peek();
  if (IsWhiteW(c)) {
    cur_.Read();
    Fail(-1009);
  }
  if (c == u'>') {
    cur_.Read();
    Fail(-1010);
  }
  const std::size_t from = cur_.pos;
  // Mostly the tag closes the current element, whose name has passed every
  // check: "name>" is taken at once.
  const std::u16string_view current = CurrentElement();
  // The length test comes first because the next one reads the character behind the name.
  // Comparing that one character then rejects most other tags before the names are compared.
  if (!current.empty() && cur_.Left() > current.size() && cur_.text[from + current.size()] == u'>' &&
      cur_.text.substr(from, current.size()) == current) {
    // Taken from the text and not from "current", which is a view into path_ that PopElement is
    // about to shorten.
    const std::u16string_view name = cur_.text.substr(from, current.size());
    cur_.pos += current.size() + 1;
    cur_.column += static_cast<int>(current.size()) + 1;
    PopElement(name, cur_.line, cur_.column);
    AfterTag();
    return;
  }
  cur_.Read();
  if (StartForbidden().Has(c)) Fail(-901, std::u16string_view(&c, 1));
  while (!cur_.AtEnd()) {
    c = cur_.Peek();
    if (IsWhiteW(c) || c == u'>') break;
    cur_.Read();
    if (c == u'/') Fail(-1008);
    if (ElementScan().Has(c)) Fail(-903, std::u16string_view(&cur_.text[cur_.pos - 1], 1));
  }
  if (cur_.AtEnd()) return;
  const std::u16string_view name = cur_.text.substr(from, cur_.pos - from);
  c = cur_.Read();
  // End tags must match the innermost open element. With nothing open, CurrentElement is empty and
  // no name can match it.
  if (name != CurrentElement()) Fail(-1007, name);
  // White space may stand between the name and ">", but nothing else may.
  if (IsWhiteW(c)) {
    cur_.SkipWhite();
    if (cur_.AtEnd()) return;
    c = cur_.Read();
    if (c != u'>') Fail(-903, std::u16string_view(&cur_.text[cur_.pos - 1], 1));
  }
  PopElement(name, cur_.line, cur_.column);
  AfterTag();
}

// After the element name and one white-space character.
void TAXCustomUniSaxParser::ReadAttributes(std::u16string_view element) {
  // Both hold the names of one start tag only, so the same name in the next tag is no duplicate.
  attrNames_.clear();
  attrSet_.clear();
  while (true) {
    cur_.SkipWhite();
    if (cur_.AtEnd()) return;
    char16_t c = cur_.Peek();
    if (c == u'/') {
      cur_.Read();
      if (cur_.AtEnd()) return;
      if (cur_.Peek() != u'>') {
        cur_.Read();
        Fail(-1008);
      }
      cur_.Read();
      PopElement(element, cur_.line, cur_.column);
      AfterTag();
      return;
    }
    if (c == u'>') {
      cur_.Read();
      AfterTag();
      return;
    }
    if (c == u'=') {
      cur_.Read();
      Fail(-1020);
    }
    EnterToken(sxAttribute);
    const std::size_t from = cur_.pos;
    // A plain name ended by white space or "=" needs none of the checks.
    const std::size_t plainEnd = PlainNameEnd(cur_.text, from);
    const bool plain = IsPlainNameStart(c) && plainEnd < cur_.text.size() &&
                       (IsWhiteW(cur_.text[plainEnd]) || cur_.text[plainEnd] == u'=');
    // The cursor jumps over the name, and the loop after this is skipped.
    if (plain) {
      cur_.column += static_cast<int>(plainEnd - from);
      cur_.pos = plainEnd;
    }
    while (!plain && !cur_.AtEnd()) {
      c = cur_.Peek();
      if (IsWhiteW(c) || c == u'=') break;
      cur_.Read();
      // The tag ended while its last name was still being read. The value leaves out the ending
      // character: for "<a b>" it is "b".
      if (c == u'>' || c == u'/') Fail(-1002, cur_.text.substr(from, cur_.pos - 1 - from));
      if (AttributeScan().Has(c)) Fail(-903, std::u16string_view(&cur_.text[cur_.pos - 1], 1));
    }
    if (cur_.AtEnd()) return;
    const std::u16string_view name = cur_.text.substr(from, cur_.pos - from);
    cur_.SkipWhite();
    if (cur_.AtEnd()) return;
    // A name with no "=" after it has no value, whatever follows.
    if (cur_.Read() != u'=') Fail(-1002, name);
    cur_.SkipWhite();
    if (cur_.AtEnd()) return;
    const char16_t quote = cur_.Read();
    if (quote != u'"' && quote != u'\'') Fail(-1002, name);
    // The test also records the name, so it must run once for each attribute. It comes before the
    // name check, so a repeated bad name is told as a duplicate.
    if (IsDuplicateAttribute(name)) Fail(-1021, name);
    if (!plain && !IsXmlNameW(name)) Fail(-902, name);
    EnterToken(sxAttributeValue, name);
    // The place just behind the opening quote, taken before the cursor moves on; both the escape
    // check and the event use it.
    const int valueLine = cur_.line, valueColumn = cur_.column;
    const std::size_t close = cur_.text.find(quote, cur_.pos);
    // Without a closing quote the rest of the text is taken as read. The element is already open,
    // so EndOfText reports it among the unclosed tags.
    if (close == std::u16string_view::npos) {
      cur_.AdvanceTo(cur_.text.size());
      return;
    }
    const std::u16string_view value = cur_.text.substr(cur_.pos, close - cur_.pos);
    // A value may hold line ends, so the cursor has to walk through it to keep line and column
    // right.
    cur_.AdvanceTo(close + 1);
    // "<" is checked too: otherwise it would pass here and only the tree would refuse it, without a position.
    if ((ErrorOptions & sxCheckEscapes) && value.find_first_of(u"&<") != std::u16string_view::npos) {
      const char16_t forbidden[2] = {u'<', quote};
      CheckEscapes(value, std::u16string_view(forbidden, 2), valueLine, valueColumn);
    }
    // The value goes out as it was written, with its references still in it.
    Continue(DoAttribute(name, value, quote, valueLine, valueColumn));
  }
}

bool TAXCustomUniSaxParser::IsDuplicateAttribute(std::u16string_view name) {
  // Start tags with many attributes switch to a set, so that the test stays linear.
  constexpr std::size_t kLinear = 16;
  // Up to 15 names are only compared one by one. The 16th puts all 16 into the set, and from the
  // 17th on the set alone decides; the vector stays at 16, which keeps this branch closed.
  if (attrNames_.size() < kLinear) {
    for (std::u16string_view n : attrNames_)
      if (n == name) return true;
    attrNames_.push_back(name);
    if (attrNames_.size() == kLinear) attrSet_.insert(attrNames_.begin(), attrNames_.end());
    return false;
  }
  // The insertion answers false when the name was there already.
  return !attrSet_.insert(name).second;
}

// Returns only when the text passes. The line and column given are where the text starts, so the
// parser of escapes can place a failure in the document.
void TAXCustomUniSaxParser::CheckEscapes(std::u16string_view text, std::u16string_view forbidden, int line,
                                         int column) {
  escapes_.Forbidden.assign(forbidden);
  TAXEscapeParser::TFailure f = escapes_.Check(text, line, column);
  if (f == TAXEscapeParser::efNone) return;
  // Char is 0 when the text ended inside a reference; the test keeps a NUL out of the message.
  errorContext_.Text.assign(escapes_.Char ? std::u16string(1, escapes_.Char) : std::u16string());
  Fail(EscapeFailureCode(f), text, escapes_.Line, escapes_.Column);
}

// Between tags inside the root element.
void TAXCustomUniSaxParser::ReadCharData() {
  // Only the white space before the text is dropped; any that stands before the next tag stays in
  // the run.
  if (IgnoreWhiteSpaces) cur_.SkipWhite();
  const int line = cur_.line, column = cur_.column + 1;
  const std::size_t from = cur_.pos;
  // One pass finds the next "<", counts the lines before it as the cursor
  // does and notes whether the run holds a reference other than a well-formed
  // one: only then does the run need the escape check, which finds and
  // places its first fault.
  const char16_t* const start = cur_.text.data();
  const char16_t* p = start + from;
  const char16_t* const end = start + cur_.text.size();
  // Line and column are counted in locals and written back after the loop. Nothing in between may
  // report an error, since the cursor still stands at the start of the run.
  int ln = cur_.line, col = cur_.column;
  const bool checkReferences = (ErrorOptions & sxCheckEscapes) != 0;
  bool needsEscapeCheck = false;
  for (;;) {
    const char16_t* const stop = NextCharDataStop(p, end);
    col += static_cast<int>(stop - p);
    p = stop;
    if (p == end) break;
    const char16_t c = *p;
    if (c == u'<') break;
    if (c == u'&') {
      // One unsound reference is enough, as the full check goes over the whole run anyway; the
      // later ones are not looked at.
      if (checkReferences && !needsEscapeCheck) needsEscapeCheck = !IsSoundReference(p, end);
      ++col;
    } else if (c == u'\r') {
      ++ln;
      col = 0;
    } else if (c == u'\n') {
      // CR LF counts as one line end: in "a\r\nb" the CR adds the line and the LF only sets the
      // column back. The first test keeps p[-1] from reading before the text.
      if (p == start || p[-1] != u'\r') ++ln;
      col = 0;
    } else {
      ++col;
    }
    ++p;
  }
  cur_.pos = static_cast<std::size_t>(p - start);
  cur_.line = ln;
  cur_.column = col;
  // Text that no tag follows is not reported as character data. An element is still open here, so
  // EndOfText fails with the list of open tags.
  if (p == end) return;
  const std::u16string_view run = cur_.text.substr(from, cur_.pos - from);
  // Text may hold ">" (XML allows it); references are checked whatever the run's length.
  if (needsEscapeCheck) CheckEscapes(run, u"<", line, column - 1);
  // The event goes out even when the run is empty, as between two tags that touch.
  Continue(DoCharData(run, line, column));
  // The cursor still stands before the "<", hence the 1 added for its column.
  const int tagLine = cur_.line, tagColumn = cur_.column + 1;
  cur_.Read();
  if (cur_.Peek() == u'?') {
    cur_.Read();
    EnterToken(sxProcessingInstruction);
    ReadProcessingInstruction(tagLine, tagColumn);
    return;
  }
  EnterToken(sxElement);
  ReadTag(tagLine, tagColumn);
}

// After "<!" (token sxDeclarationLoop).
void TAXCustomUniSaxParser::ReadDeclaration(int line, int column) {
  if (cur_.AtEnd()) return;
  char16_t c = cur_.Peek();
  if (IsWhiteW(c)) {
    cur_.Read();
    Fail(-1009);
  }
  if (c == u'/' || c == u'<' || c == u'>') {
    cur_.Read();
    Fail(-1010);
  }
  // Starts at the "!" so that an error value shows the declaration as written, such as "!ELEMENT".
  const std::size_t from = cur_.pos - 1;  // at the "!"
  // Moves the cursor only on a match, so the keywords can be tried one after the other. They hold
  // no line ends, so adding the length to the column is enough.
  const auto take = [this](std::u16string_view keyword) {
    if (!cur_.LookingAt(keyword)) return false;
    cur_.pos += keyword.size();
    cur_.column += static_cast<int>(keyword.size());
    return true;
  };
  if (take(u"--")) {
    EnterToken(sxComment);
    ReadComment(line, column);
    return;
  }
  if (take(u"[CDATA[")) {
    // CDATA sections belong inside the root element.
    if (depth_ == 0) Fail(-1015, cur_.text.substr(from, cur_.pos - from));
    // This event carries no text; the body comes with the end event.
    Continue(DoStartCData(line, column));
    EnterToken(sxCData);
    ReadCData(line, column);
    return;
  }
  if (take(u"DOCTYPE")) {
    if (depth_ > 0) Fail(-1045);
    if (docTypeSeen_) Fail(-1044);
    EnterToken(sxDTD);
    ReadDocType(line, column);
    return;
  }
  // Any other declaration is refused where its name ends.
  while (!cur_.AtEnd()) {
    c = cur_.Read();
    if (IsWhiteW(c) || c == u'/' || c == u'<' || c == u'>') Fail(-1013, cur_.text.substr(from, cur_.pos - 1 - from));
  }
}

void TAXCustomUniSaxParser::ReadComment(int line, int column) {
  // The first "--" must be the end of the comment, since XML allows none inside. In "<!--a--b-->"
  // it is found after "a", "b" follows instead of ">", and -1014 is reported with "a".
  const std::size_t end = cur_.text.find(u"--", cur_.pos);
  // An unclosed comment is placed at its start, which is easier to find than the end of the text.
  if (end == std::u16string_view::npos) Fail(-1033, {}, line, column);
  const std::u16string_view body = cur_.text.substr(cur_.pos, end - cur_.pos);
  cur_.AdvanceTo(end + 2);
  if (cur_.AtEnd()) Fail(-1033, {}, line, column);
  if (cur_.Read() != u'>') Fail(-1014, body);
  Continue(DoComment(body, line, column));
  AfterTag();
}

void TAXCustomUniSaxParser::ReadCData(int line, int column) {
  // Everything up to the first "]]>" is content as it stands; "&" and "<" have no meaning here and
  // are not checked.
  const std::size_t end = cur_.text.find(u"]]>", cur_.pos);
  if (end == std::u16string_view::npos) Fail(-1032, {}, line, column);
  const std::u16string_view body = cur_.text.substr(cur_.pos, end - cur_.pos);
  cur_.AdvanceTo(end + 3);
  // The position is the one behind "]]>", while comments are reported where they begin.
  Continue(DoEndCData(body, cur_.line, cur_.column));
  AfterTag();
}

// After "<?" (token sxProcessingInstruction).
void TAXCustomUniSaxParser::ReadProcessingInstruction(int line, int column) {
  if (cur_.AtEnd()) return;
  char16_t c = cur_.Peek();
  if (IsWhiteW(c)) {
    cur_.Read();
    Fail(-1009);
  }
  const std::size_t from = cur_.pos;
  while (!cur_.AtEnd() && !IsWhiteW(cur_.Peek()) && cur_.Peek() != u'?') cur_.Read();
  if (cur_.AtEnd()) return;
  const std::u16string_view target = cur_.text.substr(from, cur_.pos - from);
  if (target.empty()) {
    cur_.Read();
    Fail(-1010);
  }
  if (!IsXmlNameW(target)) Fail(IsXmlNameCharW(target[0], 1) ? -903 : -1010, target);
  // "xml" is reserved in any mixture of cases and valid only in small letters, so "XML" fails
  // here. The name goes into the context because the message shows it.
  if (target != u"xml" && SameTextW(target, u"xml")) {
    errorContext_.Text.assign(target);
    Fail(-1025, target);
  }
  EnterToken(sxProcessingInstructionData, target);
  // Stays empty when "?>" follows the target at once.
  std::u16string_view data;
  c = cur_.Read();
  if (c == u'?') {
    if (cur_.AtEnd()) return;
    c = cur_.Read();
    if (c != u'>') Fail(IsWhiteW(c) ? -1009 : -1008, target);
    declLine_ = cur_.line;
    declColumn_ = cur_.column;
  } else {
    cur_.SkipWhite();
    // Where the data begins. XmlDeclaration counts from here, so that its errors have positions in
    // the document.
    declLine_ = cur_.line;
    declColumn_ = cur_.column;
    const std::size_t dataFrom = cur_.pos;
    bool inQuotes = false;
    while (true) {
      if (cur_.AtEnd()) return;
      c = cur_.Read();
      if (c == u'"') {
        inQuotes = !inQuotes;
      } else if (c == u'?' && !inQuotes) {
        if (cur_.AtEnd()) return;
        char16_t next = cur_.Read();
        if (next != u'>') Fail(IsWhiteW(next) ? -1009 : -1008, target);
        // The cursor stands behind "?>", hence the 2. With data from 5 and the cursor at 8 the
        // length is 1.
        data = cur_.text.substr(dataFrom, cur_.pos - 2 - dataFrom);
        break;
      }
    }
  }
  Continue(DoProcessingInstruction(target, data, line, column));
  AfterTag();
}

// Reads the whole declaration first and applies it afterwards, so a fault in a later part leaves
// version and encoding as they were. It works on a cursor of its own, started at the document
// position of the data.
void TAXCustomUniSaxParser::XmlDeclaration(std::u16string_view data, int dataLine, int dataColumn) {
  TWideTextCursor d(data);
  d.line = dataLine;
  d.column = dataColumn;
  struct Pseudo {
    bool given = false;
    std::u16string_view value;
    int line = 0, column = 0;
  } version, encoding, standalone;
  bool any = false;
  while (true) {
    d.SkipWhite();
    if (d.AtEnd()) break;
    const int nameLine = d.line, nameColumn = d.column + 1;
    const std::size_t from = d.pos;
    while (!d.AtEnd() && !IsWhiteW(d.Peek()) && d.Peek() != u'=') d.Read();
    const std::u16string_view name = data.substr(from, d.pos - from);
    // An unknown name gives null and is refused, as is a name given a second time.
    Pseudo* slot = name == u"version"      ? &version
                   : name == u"encoding"   ? &encoding
                   : name == u"standalone" ? &standalone
                                           : nullptr;
    if (!slot || slot->given) Fail(-1030, name, nameLine, nameColumn);
    // Version first; encoding after version and before standalone; standalone after version.
    if ((slot == &version && any) || (slot == &encoding && (!version.given || standalone.given)) ||
        (slot == &standalone && !version.given))
      Fail(-1036, name, nameLine, nameColumn);
    d.SkipWhite();
    if (d.AtEnd() || d.Peek() != u'=') {
      // Reads the character that stands in place of "=", so that the position counts it.
      if (!d.AtEnd()) d.Read();
      Fail(-1002, name, d.line, d.column);
    }
    d.Read();
    d.SkipWhite();
    if (d.AtEnd()) Fail(-1002, name, d.line, d.column);
    const char16_t quote = d.Read();
    if (quote != u'"' && quote != u'\'') Fail(-1002, name, d.line, d.column);
    slot->line = d.line;
    slot->column = d.column + 1;
    const std::size_t close = data.find(quote, d.pos);
    if (close == std::u16string_view::npos) {
      d.AdvanceTo(data.size());
      Fail(-1002, name, d.line, d.column);
    }
    slot->value = data.substr(d.pos, close - d.pos);
    d.AdvanceTo(close + 1);
    if (slot == &standalone && slot->value != u"yes" && slot->value != u"no")
      Fail(-1035, slot->value, slot->line, slot->column);
    slot->given = true;
    any = true;
  }
  // Nothing but white space, or no data at all.
  if (!any) Fail(-1029, data, dataLine, dataColumn);
  if (version.given) {
    // DoVersion and DoEncoding get only the value; the position for their errors travels in these
    // two fields, which must be set before each call.
    declLine_ = version.line;
    declColumn_ = version.column;
    DoVersion(version.value);
  }
  if (encoding.given) {
    declLine_ = encoding.line;
    declColumn_ = encoding.column;
    DoEncoding(encoding.value);
  }
  if (standalone.given) standalone_ = standalone.value == u"yes";
}

void TAXCustomUniSaxParser::DoVersion(std::u16string_view value) {
  if (value == version_) return;
  if (!IsSupportedVersionW(value)) Fail(-1031, value, declLine_, declColumn_);
  version_.assign(value);
}

// The text is already UTF-16, so this records the name and converts nothing. Reset empties
// encoding_, so the first declaration of a document does not count as a switch.
void TAXCustomUniSaxParser::DoEncoding(std::u16string_view value) {
  if (value == encoding_) return;
  if (!encoding_.empty() && Parsing()) {
    // Changing from one named encoding to another during a parse needs both in the map and both
    // marked as switchable; a negative index means the name is not there.
    int from = EncodingIndexW(encoding_), to = EncodingIndexW(value);
    if (from < 0 || to < 0 || !AXsxEncodingMap[from].CanSwitch || !AXsxEncodingMap[to].CanSwitch)
      Fail(-1026, value, declLine_, declColumn_);
  }
  // An empty value clears the setting, but only between parses.
  if ((value.empty() && !Parsing()) || IsKnownEncodingW(value))
    encoding_.assign(value);
  else
    Fail(-1028, value, declLine_, declColumn_);
}

// After "<!DOCTYPE" (token sxDTD).
void TAXCustomUniSaxParser::ReadDocType(int line, int column) {
  // Works in two passes: the first only looks for the end of the header, the second takes it apart
  // with a cursor of its own that counts in document positions.
  const int headerLine = cur_.line, headerColumn = cur_.column;
  const std::size_t from = cur_.pos;
  char16_t quote = 0;
  while (!cur_.AtEnd()) {
    char16_t c = cur_.Peek();
    // Inside quotes "[" and ">" are part of an identifier and do not end the header.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'[' || c == u'>') {
      break;
    }
    cur_.Read();
  }
  if (cur_.AtEnd()) return;
  const std::u16string_view header = cur_.text.substr(from, cur_.pos - from);

  TWideTextCursor h(header);
  h.line = headerLine;
  h.column = headerColumn;
  // Each kind passed here has an error code, so this never returns; the code after each call
  // relies on it.
  auto fail = [&](int kind, char16_t expected = 0) {
    TAXDTDErrorInfo info;
    info.Expected = expected;
    DTDFailure(kind, info, h.line, h.column);
  };
  // A quote ends a word too, so in PUBLIC"x" the keyword is still recognised and the missing white
  // space is what gets reported.
  auto word = [&]() {
    const std::size_t start = h.pos;
    while (!h.AtEnd() && !IsWhiteW(h.Peek()) && h.Peek() != u'"' && h.Peek() != u'\'') h.Read();
    return header.substr(start, h.pos - start);
  };
  // A quoted id; kind when it is missing, unquoted, empty or unterminated.
  auto literal = [&](int kind, std::u16string_view& value, char16_t& q) {
    if (h.AtEnd()) fail(kind);
    q = h.Peek();
    if (q != u'"' && q != u'\'') {
      h.Read();
      fail(kind);
    }
    h.Read();
    const std::size_t close = header.find(q, h.pos);
    if (close == std::u16string_view::npos) {
      h.AdvanceTo(header.size());
      fail(kind);
    }
    // The view leaves out both quotes, and the cursor goes on behind the closing one.
    value = header.substr(h.pos, close - h.pos);
    h.AdvanceTo(close + 1);
    if (value.empty()) fail(kind);
  };

  // White space must follow the keyword; kind 2 becomes -1041.
  if (!h.SkipWhite()) fail(2);
  const std::u16string_view name = word();
  if (!IsXmlNameW(name)) fail(5);
  std::u16string_view publicId, systemId;
  h.SkipWhite();
  if (!h.AtEnd()) {
    const std::u16string_view keyword = word();
    if (keyword != u"PUBLIC" && keyword != u"SYSTEM") fail(6);
    if (!h.SkipWhite()) fail(6);
    char16_t q = 0;
    if (keyword == u"PUBLIC") {
      literal(7, publicId, q);
      if (h.AtEnd()) fail(8);
      if (!h.SkipWhite()) fail(9);
      if (h.AtEnd()) fail(8);
      const char16_t next = h.Peek();
      if ((next == u'"' || next == u'\'') && next != q) {
        h.Read();
        fail(10, q);
      }
      literal(8, systemId, q);
    } else {
      literal(8, systemId, q);
    }
    h.SkipWhite();
    if (!h.AtEnd()) {
      // Something is left over after the identifiers. The word PUBLIC there gives kind 7, anything
      // else kind 9.
      const bool again = header.substr(h.pos, 6) == u"PUBLIC";
      h.Read();
      fail(again ? 7 : 9);
    }
  }

  // Set before the events, once the header has been found sound; a second DOCTYPE is then refused
  // by ReadDeclaration.
  docTypeSeen_ = true;
  // A ">" means that there is no internal subset, and the start and end events follow each other
  // at once. Otherwise the character was "[" and the subset comes next.
  if (cur_.Read() == u'>') {
    Continue(DoDTDFileStart(name, publicId, systemId, line, column));
    Continue(DoDTDEnd(name, cur_.line, cur_.column));
    AfterTag();
    return;
  }
  Continue(DoDTDStart(name, publicId, systemId, line, column));
  const int openLine = cur_.line, openColumn = cur_.column;
  const std::size_t close = cur_.text.find(u']', cur_.pos);
  if (close == std::u16string_view::npos) {
    TAXDTDErrorInfo info;
    info.Expected = u']';
    DTDFailure(11, info, openLine, openColumn);
  }
  const std::u16string_view subset = cur_.text.substr(cur_.pos, close - cur_.pos);
  // The start of the subset, used by the lambdas of BindDTDParser. It must be set before
  // dtd_.Parse, which sends its events while it runs.
  subsetLine_ = cur_.line;
  subsetColumn_ = cur_.column;
  dtd_.RefuseDuplicateElements = (ErrorOptions & sxDuplicateDTDElement) != 0;
  TAXDTDErrorInfo info;
  const int result = dtd_.Parse(subset, info);
  // The subset parser was stopped, not failed, so no error is reported.
  if (result == dtfStopped) throw Stop();
  if (result) {
    // Events were moved to document positions on their way out, but the error comes back with
    // subset positions and needs the same shift here.
    int l = info.Line, c = info.Column;
    if (l == 1) {
      l = subsetLine_;
      c += subsetColumn_;
    } else {
      l += subsetLine_ - 1;
    }
    DTDFailure(result, info, l, c);
  }
  cur_.AdvanceTo(close + 1);
  cur_.SkipWhite();
  if (cur_.AtEnd() || cur_.Read() != u'>') {
    TAXDTDErrorInfo end;
    end.Expected = u'>';
    // -1 for both stands for the cursor's place, behind the character that was not ">".
    DTDFailure(11, end, -1, -1);
  }
  Continue(DoDTDEnd(name, cur_.line, cur_.column));
  AfterTag();
}

// The context is filled before Fail because the message takes the expected character and the text
// from it. Kinds without a code return quietly.
void TAXCustomUniSaxParser::DTDFailure(int kind, const TAXDTDErrorInfo& info, int line, int column) {
  const int code = DTDFailureCode(kind);
  if (!code) return;
  errorContext_.Expected = info.Expected;
  errorContext_.Text = info.Text;
  Fail(code, info.Text, line, column);
}

// ---------------------------------------------------------------------------
// Handlers

bool TAXCustomUniSaxParser::DoStartDocument() {
  // "go" starts as true, so a missing handler means carry on, and a handler stops the parse by
  // setting it to false. The other Do methods follow the same pattern.
  bool go = true;
  if (OnStartDocument) OnStartDocument(go);
  return go;
}

bool TAXCustomUniSaxParser::DoEndDocument() {
  bool go = true;
  if (OnEndDocument) OnEndDocument(go);
  return go;
}

bool TAXCustomUniSaxParser::DoStartElement(std::u16string_view name, int line, int column) {
  bool go = true;
  if (OnStartElement) OnStartElement(name, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoEndElement(std::u16string_view name, int line, int column) {
  bool go = true;
  if (OnEndElement) OnEndElement(name, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoStartCData(int line, int column) {
  bool go = true;
  if (OnStartCData) OnStartCData({}, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoEndCData(std::u16string_view cdata, int line, int column) {
  bool go = true;
  if (OnEndCData) OnEndCData(cdata, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoComment(std::u16string_view chars, int line, int column) {
  bool go = true;
  if (OnComment) OnComment(chars, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoAttribute(std::u16string_view name, std::u16string_view value, char16_t delimiter,
                                        int line, int column) {
  bool go = true;
  if (OnAttribute) OnAttribute(name, value, delimiter, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoCharData(std::u16string_view chars, int line, int column) {
  bool go = true;
  if (OnCharData) OnCharData(chars, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoProcessingInstruction(std::u16string_view target, std::u16string_view data, int line,
                                                    int column) {
  // The declaration is checked and applied before the event, so a handler already finds the
  // version and encoding set. A faulty one fails here and sends no event.
  if (target == u"xml") XmlDeclaration(data, declLine_, declColumn_);
  bool go = true;
  if (OnProcessingInstruction) OnProcessingInstruction(target, data, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoDTDStart(std::u16string_view name, std::u16string_view publicId,
                                       std::u16string_view systemId, int line, int column) {
  bool go = true;
  if (OnDTDStart) OnDTDStart(name, publicId, systemId, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoDTDFileStart(std::u16string_view name, std::u16string_view publicId,
                                           std::u16string_view systemId, int line, int column) {
  bool go = true;
  if (OnDTDFileStart) OnDTDFileStart(name, publicId, systemId, line, column, go);
  return go;
}

bool TAXCustomUniSaxParser::DoDTDEnd(std::u16string_view name, int line, int column) {
  bool go = true;
  if (OnDTDEnd) OnDTDEnd(name, line, column, go);
  return go;
}

// ---------------------------------------------------------------------------
// Other inputs

bool TAXCustomUniSaxParser::ParseBytes(std::string_view bytes) {
  if (ErrorOptions & sxStrict) return ParseBytesStrict(bytes);
  // The decoded text is kept between parses, so that its memory is reused.
  const int result = DecodeXmlBytes(bytes, decoded_);
  if (result) {
    ReportInputError(result);
    return false;
  }
  // The views given to handlers point into decoded_, so it must stay unchanged until Parse
  // returns.
  return Parse(decoded_);
}

void TAXCustomUniSaxParser::ReportInputError(int code) {
  errorContext_ = TAXErrorContext();
  cur_ = TWideTextCursor();
  ReportError(code, 1, 0, {});
}

// Takes everything from the stream's present position to its end into memory. A stream with
// nothing left fails as an empty document.
bool TAXCustomUniSaxParser::ParseStream(std::istream& stream) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  return ParseBytes(bytes);
}

bool TAXCustomUniSaxParser::ParseFile(const std::string& fileName) {
  // Binary mode keeps the bytes as they are; text mode on Windows would change line ends and
  // damage UTF-16 input.
  std::ifstream in(ToNativePath(fileName), std::ios::binary);
  if (!in) {
    errorContext_ = TAXErrorContext();
    cur_ = TWideTextCursor();
    // The file name is the value given to OnError, since the message itself does not show it.
    ReportError(-1006, 1, 0, Utf8ToWide(fileName));
    return false;
  }
  return ParseStream(in);
}

// The caller owns the tree. It is null when no element was opened.
std::unique_ptr<TAXPathInfo> TAXCustomUniSaxParser::ParseWithPathInfo(std::u16string_view text) {
  pathTree_.reset();
  recordPaths_ = true;
  try {
    // The result is ignored on purpose of the tree: after a parse that failed without an
    // exception, the nodes recorded so far are still handed out.
    Parse(text);
  } catch (...) {
    // Recording must be off again on this way too, or the next ordinary parse would build a tree.
    // The partial one is dropped, as nobody will receive it.
    recordPaths_ = false;
    pathTree_.reset();
    throw;
  }
  recordPaths_ = false;
  // Cursor serves only while the tree is built; after a failed parse it would still point at an
  // open element.
  if (pathTree_) pathTree_->Cursor = nullptr;
  // The move is needed because a member is not moved by a plain return; it leaves pathTree_ empty
  // for the next run.
  return std::move(pathTree_);
}

}  // namespace qx
