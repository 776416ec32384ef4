// The strict mode of the Unicode SAX parser (sxStrict): the document read by the
// grammar of XML 1.0 (fifth edition) with every well-formedness constraint and
// those of Namespaces in XML, for the XML editor's check. The lenient reading of
// unisax.cpp stays as the studio's files rely on it; nothing here runs without
// the option.
//
// Characters are checked before the markup: the text is cut at its first
// character that XML does not allow (a byte not valid in the encoding comes
// through the decoder as such a character), so that the reader below never sees
// one, and running out of that cut text reports the character where a reader of
// the whole text would have stopped.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "foundation/unisax.h"
#include "foundation/widestrings.h"

namespace qx {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;
// Replacement texts read within replacement texts; libxml2 allows 40.
constexpr int kMaxEntityDepth = 64;

// ---------------------------------------------------------------------------
// Characters

// ASCII classes, one bit each.
enum : unsigned char {
  kNameStart = 1,
  kNameChar = 2,
  kTextStop = 4,   // ends a run of character data: < & ] CR LF
  kValueStop = 8,  // ends a run of an attribute value: < & CR LF and both quotes
  kPubid = 16,     // a public identifier's characters
};

// The table is filled once, so a scanner settles a plain ASCII character with one load and one
// mask. It holds 128 entries and no more: code that indexes it tests c < 128 first, as IsNameStart
// and ReadText do.
struct AsciiClasses {
  unsigned char bits[128] = {};
  AsciiClasses() {
    for (int c = 0; c < 128; ++c) {
      // Letters, "_" and ":" get both name bits, while digits, "-" and "." get kNameChar alone. So
      // "a1" is a name and "1a" is not, though "1a" is still a name token. The colon counts as a
      // plain name character here; IsQName looks at its place later.
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      const bool digit = c >= '0' && c <= '9';
      if (letter || c == '_' || c == ':') bits[c] |= kNameStart | kNameChar;
      if (digit || c == '-' || c == '.') bits[c] |= kNameChar;
      if (letter || digit || std::strchr(" \r\n-'()+,./:=?;!*#@$_%", c)) bits[c] |= kPubid;
    }
    bits[0] = 0;  // strchr finds the terminator
    for (char c : {'<', '&', ']', '\r', '\n'}) bits[static_cast<unsigned char>(c)] |= kTextStop;
    for (char c : {'<', '&', '\r', '\n', '"', '\''}) bits[static_cast<unsigned char>(c)] |= kValueStop;
  }
};
const AsciiClasses kAscii;

// The gaps between the ranges matter: U+00D7 and U+00F7 (the multiplication and division signs)
// and U+037E lie in them and cannot start a name. The surrogates from U+D800 to U+DFFF are outside
// too, which is why a lone one is refused.
constexpr bool NameStartAbove127(char32_t c) {
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
constexpr bool NameCharAbove127(char32_t c) {
  return NameStartAbove127(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
bool IsNameStart(char32_t c) {
  return c < 128 ? (kAscii.bits[c] & kNameStart) != 0 : NameStartAbove127(c);
}
bool IsNameChar(char32_t c) {
  return c < 128 ? (kAscii.bits[c] & kNameChar) != 0 : NameCharAbove127(c);
}

// The code point at text[i] and its length in units; a lone surrogate is itself
// (no name character).
char32_t CodePointAt(std::u16string_view t, std::size_t i, std::size_t& length) {
  // The caller must make sure that i is inside the text. Both halves of a pair are checked before
  // they are joined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 with length 2. A
  // high half at the very end of the text comes back alone with length 1, so the loops that add
  // length still move on.
  const char16_t c = t[i];
  length = 1;
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
    length = 2;
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
  }
  return c;
}

// Index of the first character XML does not allow (a control character, a
// surrogate without its other half, U+FFFE or U+FFFF); the size when none.
std::size_t FirstInvalidChar(std::u16string_view t) {
  // The commonest range is tested first, so ordinary text costs one comparison pair per unit.
  // Below 0x20 just tab, LF and CR pass. For a valid pair the index steps over the low half, which
  // would otherwise be taken for a surrogate standing alone.
  const char16_t* s = t.data();
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (c >= 0x20 && c < 0xD800) continue;
    if (c < 0x20) {
      if (c == 0x9 || c == 0xA || c == 0xD) continue;
      return i;
    }
    if (c <= 0xDBFF) {
      if (i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return i;
    }
    if (c <= 0xDFFF || c >= 0xFFFE) return i;
  }
  return n;
}

bool IsPredefinedEntity(std::u16string_view name) {
  return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}
// Expects a name that IsPredefinedEntity has accepted; whatever is not one of the first four comes
// back as the double quote.
char16_t PredefinedEntityChar(std::u16string_view name) {
  if (name == u"lt") return u'<';
  if (name == u"gt") return u'>';
  if (name == u"amp") return u'&';
  if (name == u"apos") return u'\'';
  return u'"';
}

constexpr std::u16string_view kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";
constexpr std::u16string_view kXmlnsNamespace = u"http://www.w3.org/2000/xmlns/";

// A valid qualified name: no colon, or one with a name on either side.
bool IsQName(std::u16string_view name) {
  // The name must have come through ReadName, so its characters and its first one are already
  // known to be good. What is left to check is the colon and the start of the second part: "a:b"
  // passes, while ":a", "a:", "a:b:c" and "a:1b" do not, the last because "1b" cannot start a
  // name.
  const std::size_t colon = name.find(u':');
  if (colon == npos) return true;
  if (colon == 0 || colon + 1 >= name.size() || name.find(u':', colon + 1) != npos) return false;
  std::size_t length;
  return IsNameStart(CodePointAt(name, colon + 1, length));
}

// RFC 3986: a URI or a relative reference. IP literals are only checked for their characters.
bool IsUriReference(std::u16string_view u) {
  // The reference is taken apart from the outside in: fragment, query, scheme, authority, and what
  // remains is the path. Each piece is checked against its own character class and cut off before
  // the next is looked for. An empty string passes, since every piece of it is empty.
  auto unreserved = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~';
  };
  // strchr also finds the terminating zero, so a zero character would count as a delimiter without
  // the last test. The c < 128 test comes first because the cast to char would fold larger units
  // onto ASCII.
  auto subDelim = [](char16_t c) { return c < 128 && std::strchr("!$&'()*+,;=", static_cast<char>(c)) && c; };
  auto hex = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  };
  // Every character of s in the class, "%" with two hexadecimal digits allowed too.
  auto all = [&](std::u16string_view s, auto&& allowed) {
    // A "%" must have both digits inside the same piece: "%41" passes, "%4" fails on the length
    // and "%4G" on the second digit. The index then stands on the last digit and the loop steps
    // past it.
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == u'%') {
        if (i + 2 >= s.size() || !hex(s[i + 1]) || !hex(s[i + 2])) return false;
        i += 2;
      } else if (!allowed(s[i])) {
        return false;
      }
    }
    return true;
  };
  auto pchar = [&](char16_t c) { return unreserved(c) || subDelim(c) || c == u':' || c == u'@'; };
  auto query = [&](char16_t c) { return pchar(c) || c == u'/' || c == u'?'; };
  auto path = [&](char16_t c) { return pchar(c) || c == u'/'; };
  // The fragment has to go first, because it may hold a "?" of its own: in "a#b?c" the "?" belongs
  // to the fragment and starts no query.
  std::size_t cut = u.find(u'#');
  if (cut != npos) {
    if (!all(u.substr(cut + 1), query)) return false;
    u = u.substr(0, cut);
  }
  cut = u.find(u'?');
  if (cut != npos) {
    if (!all(u.substr(cut + 1), query)) return false;
    u = u.substr(0, cut);
  }
  // A colon ends a scheme if no slash comes before it. "urn:x" has the scheme "urn"; in "a/b:c"
  // the colon belongs to the path; "1a:b" is refused because its first segment holds a colon and
  // yet is no scheme. colon > 0 also guarantees that u[0] exists.
  const std::size_t colon = u.find(u':');
  const std::size_t slash = u.find(u'/');
  bool scheme = colon != npos && colon > 0 && (slash == npos || colon < slash) && u[0] < 128 &&
                std::isalpha(static_cast<int>(u[0]));
  for (std::size_t i = 1; scheme && i < colon; ++i)
    scheme = u[i] < 128 && (std::isalnum(static_cast<int>(u[i])) || u[i] == u'+' || u[i] == u'-' || u[i] == u'.');
  if (scheme) {
    u = u.substr(colon + 1);
  } else if (colon != npos && (slash == npos || colon < slash)) {
    return false;  // a relative reference's first segment has no colon
  }
  // The authority runs to the next slash or the end, and may be empty: "///x" leaves "" as the
  // authority and "/x" as the path. It is shortened in turn by the user part, a bracketed literal
  // and the port, so the final test sees the bare host name.
  if (u.substr(0, 2) == u"//") {
    u = u.substr(2);
    const std::size_t end = u.find(u'/');
    std::u16string_view authority = u.substr(0, end);
    u = end == npos ? std::u16string_view() : u.substr(end);
    // The last "@" divides the user part from the host. An earlier one then stays in the user
    // part, whose class has no "@", so two of them are refused.
    if (const std::size_t at = authority.rfind(u'@'); at != npos) {
      if (!all(authority.substr(0, at), [&](char16_t c) { return unreserved(c) || subDelim(c) || c == u':'; }))
        return false;
      authority = authority.substr(at + 1);
    }
    if (!authority.empty() && authority[0] == u'[') {
      const std::size_t close = authority.find(u']');
      if (close == npos) return false;
      for (char16_t c : authority.substr(1, close - 1))
        if (!(hex(c) || c == u':' || c == u'.' || c == u'v' || c == u'V')) return false;
      // After "[::1]:80" the rest is ":80", which the port code below reduces to an empty host.
      // Any other character right after the bracket is refused here.
      authority = authority.substr(close + 1);
      if (!authority.empty() && authority[0] != u':') return false;
    }
    const std::size_t port = authority.rfind(u':');
    // The digits may be missing, so "host:" passes; a letter after the colon does not.
    if (port != npos) {
      for (char16_t c : authority.substr(port + 1))
        if (c < u'0' || c > u'9') return false;
      authority = authority.substr(0, port);
    }
    if (!all(authority, [&](char16_t c) { return unreserved(c) || subDelim(c); })) return false;
  }
  return all(u, path);
}

// An encoding name compared loosely: lower case, without "-" and "_".
std::string CanonicalEncoding(std::string_view name) {
  // This form is for comparing names with the lists in this code: "ISO_8859-1" and "iso-8859-1"
  // both become "iso88591". Just ASCII letters are lowered.
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}
bool IsUtf16Family(const std::string& canonical) {
  return canonical == "utf16" || canonical == "utf16le" || canonical == "utf16be" || canonical == "ucs2" ||
         canonical == "iso10646ucs2" || canonical == "unicode";
}

// ---------------------------------------------------------------------------
// Decoding

// Appends a code point as one or two units.
inline char16_t* PutCodePoint(char16_t* dst, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    *dst++ = static_cast<char16_t>(cp);
  }
  return dst;
}

// UTF-8 by RFC 3629 (no overlong forms, no surrogates, nothing above U+10FFFF).
// At the first invalid sequence the text ends in U+FFFF and badAt tells where.
void DecodeUtf8Strict(std::string_view bytes, std::u16string& text, std::size_t& badAt) {
  // UTF-8 never yields more units than it has bytes: one to three bytes give one unit and four
  // bytes give two. The buffer can therefore be written through a bare pointer without a check per
  // character, and is cut to the used length at the end.
  text.resize(bytes.size() + 1);
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  auto* const end = p + bytes.size();
  char16_t* const start = text.data();
  char16_t* dst = start;
  while (p < end) {
    // Eight ASCII bytes at a time.
    while (end - p >= 8) {
      // memcpy reads the eight bytes whatever their alignment. The mask tests the top bit of each
      // byte at once; if one is set, the code below takes a single character by hand and the outer
      // loop tries the fast way again.
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) dst[k] = p[k];
      dst += 8;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
      *dst++ = b0;
      ++p;
      continue;
    }
    const std::ptrdiff_t left = end - p;
    char32_t cp = 0;
    int n = 0;
    // A lead byte of C0 or C1 could only begin an overlong form, so the range starts at C2. In
    // each branch the length test stands first, which keeps p[1] to p[3] inside the buffer when a
    // sequence is cut off by the end.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      if (left >= 2 && (p[1] & 0xC0) == 0x80) {
        cp = ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
        n = 2;
      }
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      // E0 followed by less than A0 would be an overlong form, and ED followed by A0 or more would
      // be a surrogate. A good sequence such as E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      if (left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && !(b0 == 0xE0 && p[1] < 0xA0) &&
          !(b0 == 0xED && p[1] >= 0xA0)) {
        cp = ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        n = 3;
      }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      // F0 followed by less than 90 is overlong, and F4 followed by 90 or more lies above
      // U+10FFFF.
      if (left >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80 &&
          !(b0 == 0xF0 && p[1] < 0x90) && !(b0 == 0xF4 && p[1] >= 0x90)) {
        cp = ((b0 & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        n = 4;
      }
    }
    // n stays 0 for every kind of fault: a stray continuation byte, a lead byte outside the
    // ranges, a bad or missing follower. badAt counts units of the decoded text and not bytes,
    // because InvalidCharacter compares it with cut_, which is such an index.
    if (!n) {
      badAt = static_cast<std::size_t>(dst - start);
      *dst++ = 0xFFFF;
      break;
    }
    dst = PutCodePoint(dst, cp);
    p += n;
  }
  text.resize(static_cast<std::size_t>(dst - start));
}

// 16-bit units; an odd last byte or a surrogate without its other half is not valid.
void DecodeUtf16Strict(std::string_view bytes, bool little, std::u16string& text, std::size_t& badAt) {
  const std::size_t units = bytes.size() / 2;
  text.resize(units);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The units are built from single bytes, so the result does not depend on the machine's byte
  // order. For the bytes 3C 00, little gives 0x003C and big gives 0x3C00.
  for (std::size_t i = 0; i < units; ++i)
    text[i] = static_cast<char16_t>(little ? p[2 * i] | (p[2 * i + 1] << 8) : (p[2 * i] << 8) | p[2 * i + 1]);
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    // The text is cut at the bad unit and closed with U+FFFF in its place, so FirstInvalidChar
    // stops exactly at badAt unless a forbidden character stands earlier.
    badAt = i;
    text.resize(i);
    text += char16_t(0xFFFF);
    return;
  }
  // Reached when all whole units are good; the odd byte is then the first fault and the marker
  // goes after the last unit.
  if (bytes.size() % 2) {
    badAt = text.size();
    text += char16_t(0xFFFF);
  }
}

// Windows-1252 leaves five bytes unassigned.
void DecodeWindows1252Strict(std::string_view bytes, std::u16string& text, std::size_t& badAt) {
  // The table covers the bytes 80 to 9F, and a zero in it marks a byte without a character. All
  // other bytes equal their code point: 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  text.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const char16_t c = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
    if (b >= 0x80 && b < 0xA0 && !c) {
      badAt = i;
      text.resize(i);
      text += char16_t(0xFFFF);
      return;
    }
    text[i] = c;
  }
}

// Another encoding through Qt's converters; the first invalid byte is found by
// halving the prefix (an incomplete sequence at a prefix's end is no error).
bool DecodeNamedStrict(const std::string& name, std::string_view bytes, std::u16string& text, std::size_t& badAt) {
  // Each call makes a fresh decoder, since a decoder keeps its state and its error flag from one
  // piece of input to the next.
  auto decode = [&](std::size_t length, bool& error) {
    QStringDecoder decoder(name.c_str());
    QString out = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(length)));
    error = decoder.hasError();
    return out;
  };
  if (!QStringDecoder(name.c_str()).isValid()) return false;
  bool error = false;
  QString all = decode(bytes.size(), error);
  if (error) {
    // The search relies on an error staying an error when the prefix grows. It narrows until bad
    // is good + 1, so for a million bytes it takes about twenty decodings, and it runs just when
    // the full decoding has failed.
    std::size_t good = 0, bad = bytes.size();  // decode(good) has no error, decode(bad) has one
    while (bad - good > 1) {
      const std::size_t mid = good + (bad - good) / 2;
      decode(mid, error);
      (error ? bad : good) = mid;
    }
    // The longest prefix without an error is decoded once more, because the last probe may have
    // been a failing one. Its length in units is where the marker goes and what badAt reports.
    all = decode(good, error);
    badAt = static_cast<std::size_t>(all.size());
    all += QChar(0xFFFF);
  }
  text.assign(reinterpret_cast<const char16_t*>(all.utf16()), static_cast<std::size_t>(all.size()));
  return true;
}

bool IsWhiteByte(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding an XML declaration at the start of ASCII-compatible bytes names, or "".
std::string DeclaredEncodingName(std::string_view bytes) {
  // An empty result covers a document without a declaration, one without an encoding and one whose
  // declaration is malformed. The caller then reads the bytes as UTF-8, and ReadXmlDeclaration
  // reports a malformed declaration at its place.
  if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !IsWhiteByte(bytes[5])) return {};
  // The name is looked for inside the declaration or, when no "?>" is found, within the first 4096
  // bytes at most. find returns npos in that case, and the minimum turns it into the smaller
  // bound.
  const std::size_t end = std::min(bytes.find("?>"), std::min<std::size_t>(bytes.size(), 4096));
  const std::string_view decl = bytes.substr(0, end);
  std::size_t at = decl.find("encoding");
  if (at == npos) return {};
  std::size_t i = at + 8;
  auto white = [&](std::size_t k) { return k < decl.size() && IsWhiteByte(decl[k]); };
  while (white(i)) ++i;
  if (i >= decl.size() || decl[i] != '=') return {};
  ++i;
  while (white(i)) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  const char quote = decl[i++];
  const std::size_t close = decl.find(quote, i);
  if (close == npos) return {};
  return std::string(decl.substr(i, close - i));
}

// Decodes by a name; false when no decoder knows it.
bool DecodeByName(const std::string& name, std::string_view bytes, std::u16string& text, std::size_t& badAt) {
  const std::string canonical = CanonicalEncoding(name);
  if (canonical == "utf8" || IsUtf16Family(canonical)) {
    // 8-bit bytes that call themselves UTF-16 are read as UTF-8; the declaration is refused.
    DecodeUtf8Strict(bytes, text, badAt);
    return true;
  }
  // Each byte is its own code point here, so this decoding cannot fail and leaves badAt alone.
  if (canonical == "iso88591" || canonical == "latin1") {
    text.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return true;
  }
  if (canonical == "usascii" || canonical == "ascii") {
    text.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b >= 0x80) {
        badAt = i;
        text.resize(i);
        text += char16_t(0xFFFF);
        return true;
      }
      text[i] = b;
    }
    return true;
  }
  if (canonical == "windows1252" || canonical == "cp1252") {
    DecodeWindows1252Strict(bytes, text, badAt);
    return true;
  }
  // The converter gets the name as written and not the canonical form, from which the hyphens have
  // been removed.
  return DecodeNamedStrict(name, bytes, text, badAt);
}

bool KnownEncoding(std::u16string_view name) {
  if (IsKnownEncodingW(name)) return true;
  // This serves a document that was handed over as text, where no bytes were decoded and the
  // declared name can only be checked for being known. The names that DecodeByName handles itself
  // are accepted without asking Qt.
  const std::string n = WideToUtf8(name);
  const std::string canonical = CanonicalEncoding(n);
  if (canonical == "utf8" || IsUtf16Family(canonical) || canonical == "iso88591" || canonical == "latin1" ||
      canonical == "usascii" || canonical == "ascii" || canonical == "windows1252" || canonical == "cp1252")
    return true;
  return QStringDecoder(n.c_str()).isValid();
}

// Heterogeneous lookups of the entity tables by a view.
struct ViewHash {
  using is_transparent = void;
  // A string and a view with the same characters have the same hash by the standard, so the tables
  // can be searched with a piece of the document without building a string for each reference.
  std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
};
struct ViewEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};

}  // namespace

// Marks are tried first, then "<?" in 16-bit units, and last a declared name in ASCII-compatible
// bytes, with UTF-8 when none is given. Invalid bytes are no failure here: the function returns 0,
// and the text with its marker and BadAt let the reader report them at a line and column. Empty
// input alone gives an error code.
int DecodeXmlBytesStrict(std::string_view bytes, std::u16string& text, TXmlStrictDecoding& d) {
  d = TXmlStrictDecoding();
  text.clear();
  if (bytes.empty()) return -1017;
  // Past the end this gives 0x100, a value no byte has, so the tests below need no length checks
  // even for input of one or two bytes.
  auto b = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100; };
  if (b(0) == 0xFF && b(1) == 0xFE) {
    d.Name = "UTF-16LE";
    d.Mark = 16;
    d.Wide = true;
    DecodeUtf16Strict(bytes.substr(2), true, text, d.BadAt);
  } else if (b(0) == 0xFE && b(1) == 0xFF) {
    d.Name = "UTF-16BE";
    d.Mark = 16;
    d.Wide = true;
    DecodeUtf16Strict(bytes.substr(2), false, text, d.BadAt);
  } else if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    d.Mark = 8;
    DecodeUtf8Strict(bytes.substr(3), text, d.BadAt);
  } else if (b(0) == 0x3C && b(1) == 0 && b(2) == 0x3F && b(3) == 0) {
    // "<?" in 16-bit units without a mark: the declaration must say which.
    d.Name = "UTF-16LE";
    d.Wide = true;
    DecodeUtf16Strict(bytes, true, text, d.BadAt);
  } else if (b(0) == 0 && b(1) == 0x3C && b(2) == 0 && b(3) == 0x3F) {
    d.Name = "UTF-16BE";
    d.Wide = true;
    DecodeUtf16Strict(bytes, false, text, d.BadAt);
  } else {
    const std::string declared = DeclaredEncodingName(bytes);
    if (declared.empty()) {
      DecodeUtf8Strict(bytes, text, d.BadAt);
    } else {
      d.Name = declared;
      // When no decoder knows the name, the bytes are read as UTF-8 just to get as far as the
      // declaration. CheckDeclaredEncoding sees Unsupported and refuses the name there, with its
      // line and column.
      if (!DecodeByName(declared, bytes, text, d.BadAt)) {
        // Read as far as the declaration, which is refused there.
        d.Unsupported = true;
        d.BadAt = npos;
        DecodeUtf8Strict(bytes, text, d.BadAt);
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// TAXStrictReader

class TAXStrictReader {
public:
  TAXStrictReader(TAXCustomUniSaxParser& parser, std::u16string_view text, const TXmlStrictDecoding* decoding);
  // The whole document; throws TError for the first fault.
  void Run();

  // Thrown by value from any depth of the reader and caught in two places: Expand, which moves the
  // fault to the reference in the document, and ParseStrict, which hands it to the parser.
  struct TError {
    int code = 0;
    int line = 0, column = 0;
    TAXErrorContext context;
    std::u16string value;
  };

private:
  // One declared entity. ReadEntityDecl fills in the text for a literal value; an external entity
  // has no text here and is not read. unparsed is set together with external, never alone.
  struct TEntity {
    std::u16string text;  // the replacement text
    bool external = false;
    bool unparsed = false;
    // 0 not yet checked, 1 being checked, 2 checked and well formed.
    signed char content = 0;
    // The same three states for use in an attribute value. They are kept apart from content
    // because a text can be right in one place and wrong in the other: "<b/>" is good content, but
    // its "<" is refused in a value.
    signed char attribute = 0;
  };
  using TEntities = std::unordered_map<std::u16string, TEntity, ViewHash, ViewEqual>;
  // The prefix is a view into the text that declares it, and is empty for a plain xmlns. The uri
  // is a string of its own because it is the value after its references have been replaced.
  struct TNsBinding {
    std::u16string_view prefix;
    std::u16string uri;
    int level;  // nesting level of the element that declares it
  };
  // An entity's replacement text being read.
  struct TFrame {
    // Both bases are taken when the frame is pushed. Comparing with them tells what belongs to
    // this replacement text: an element below openBase cannot be closed by it, and a binding below
    // nsBase makes its check valid for this place alone.
    std::size_t nsBase;     // bindings declared before it
    std::size_t openBase;   // elements opened before it
    bool cacheable = true;  // its reading used no binding from outside it
  };
  // The value is raw, with its references still in it; Namespaces expands it when it needs the
  // real characters. line and column are those of the attribute's name.
  struct TAttr {
    std::u16string_view name, value;
    int line, column;
  };

  [[noreturn]] void ErrorAt(int code, int line, int column, std::u16string_view text = {}, char16_t expected = 0);
  // The fault is the next character, which is read first.
  [[noreturn]] void ErrorNext(int code, std::u16string_view text = {}, char16_t expected = 0);
  // The text ended: at the given position or where it ends; in a document cut at an
  // invalid character, that character is the fault.
  [[noreturn]] void EndError(int code, int line = -1, int column = -1, std::u16string_view text = {},
                             char16_t expected = 0);
  [[noreturn]] void InvalidCharacter();
  bool AtEnd() const { return cur_.AtEnd(); }
  void Expect(char16_t c, int code);
  // Required white space.
  void Space(int code = -1041);
  // A name at the cursor (code when it cannot start there).
  std::u16string_view ReadName(int code);
  std::u16string_view ReadNmtoken(int code);
  // Letters of a keyword after "<!" or "#".
  std::u16string_view ReadKeyword();

  void ReadDocument();
  void ReadXmlDeclaration();
  void CheckDeclaredEncoding(std::u16string_view name, int line, int column);
  void ReadRootContent();
  void ReadMarkup();
  void ReadStartTag(int line, int column);
  void ReadEndTag();
  // Specified attributes and the defaults declared for the element (those that bear on namespaces).
  void Namespaces(std::u16string_view element, int line, int column, const std::vector<TAttr>* defaults);
  std::u16string NamespaceValue(std::u16string_view raw);
  void ExpandValue(std::u16string_view raw, std::u16string& out, int depth);
  std::u16string_view Resolve(std::u16string_view prefix, int line, int column, std::u16string_view name);
  void OpenElement(std::u16string_view name, int line, int column);
  void CloseElement(std::u16string_view name);
  // Elements of the document are counted by the parser and those inside replacement texts by
  // open_. The sum grows by one with each open element wherever it was opened, so the levels in
  // ns_ can be compared.
  int Level() const { return p_.depth_ + static_cast<int>(open_.size()); }
  void ReadComment(int line, int column, bool inSubset);
  void ReadCData(int line, int column);
  void ReadProcessingInstruction(int line, int column, bool inSubset);

  std::u16string_view ReadText();
  std::u16string_view ReadAttValue(char16_t quote);
  // A reference after "&": its name, or empty for a character reference (whose value comes back).
  std::u16string_view ReadReference(char32_t& value);
  void ContentEntity(std::u16string_view name, int line, int column);
  void AttributeEntity(std::u16string_view name, int line, int column);
  // An undeclared entity is a fault when the document is standalone, or when it has no external
  // subset and no parameter reference has been met. Otherwise the declaration may stand in
  // something this reader does not read, and the reference is let through. The answer can change
  // while the subset is read, as peReferenced_ gets set.
  bool MustBeDeclared() const { return p_.standalone_ || (!externalSubset_ && !peReferenced_); }
  TEntity* Find(TEntities& table, std::u16string_view name);
  // Reads a replacement text in place of the document; false when the result
  // depends on where the entity is referenced.
  template <class F>
  bool Expand(const std::u16string& text, std::u16string_view name, int line, int column, F read);
  void ReadEntityContent();

  void ReadDocType(int line, int column);
  // publicIdAlone: a notation's; else the system id names an entity and may hold no fragment.
  void ReadExternalId(bool publicIdAlone, std::u16string_view& publicId, std::u16string_view& systemId, int code);
  // kind: 0 system id, 1 public id, 2 an entity's system id.
  std::u16string_view ReadLiteral(int code, int kind);
  void ReadSubset(bool inDocument);
  void ReadParameterReference();
  void ReadElementDecl(int line, int column);
  void ReadContentGroup(int depth);
  void ReadContentParticle(int depth);
  void ReadAttlistDecl(int line, int column);
  void ReadEntityDecl(int line, int column);
  std::u16string_view ReadEntityValue(char16_t quote, std::u16string& replacement);
  void ReadNotationDecl(int line, int column);
  bool LookingAtPercent();

  TAXCustomUniSaxParser& p_;
  // This is the parser's own cursor and not a copy. Expand replaces its contents while a
  // replacement text is read and puts them back afterwards, so positions must be taken before an
  // expansion if they are to be used for the document.
  TWideTextCursor& cur_;
  const std::u16string_view whole_;
  const std::size_t cut_;  // index of the first invalid character; whole_.size() when none
  const TXmlStrictDecoding* decoding_;
  int entityDepth_ = 0;
  std::vector<TFrame> frames_;
  std::vector<std::u16string_view> open_;  // elements opened inside replacement texts
  // Used as a stack with the innermost bindings at the back. Namespaces pushes, CloseElement pops
  // by level, and Resolve searches from the back so that an inner declaration hides an outer one.
  std::vector<TNsBinding> ns_;
  // One list serves all start tags. That works because tags do not nest in each other: a "<" in an
  // attribute value is refused, also inside an entity's text, so ReadStartTag is not entered again
  // before it has finished with the list.
  std::vector<TAttr> attrs_;
  // Two tables, because "&a;" and "%a;" are different entities with the same name. Cursors and
  // views point into the stored texts while more entities are being added; unordered_map keeps its
  // elements in place when it grows, and a container that moves them would break this.
  TEntities general_, parameter_;
  // Declared defaults of attributes that bind or use a prefix, by element: the
  // document has them whether the tags write them or not.
  std::unordered_map<std::u16string_view, std::vector<TAttr>> defaults_;
  bool externalSubset_ = false;
  bool peReferenced_ = false;
  // After a reference to an external parameter entity (not read), later entity and
  // attribute-list declarations are not processed (unless the document is standalone).
  bool externalPeReferenced_ = false;
  // Total of the replacement texts read so far. It is not reduced when an expansion ends.
  std::size_t expanded_ = 0;
  std::size_t expansionLimit_;
};

TAXStrictReader::TAXStrictReader(TAXCustomUniSaxParser& parser, std::u16string_view text,
                                 const TXmlStrictDecoding* decoding)
    : p_(parser), cur_(parser.cur_), whole_(text), cut_(FirstInvalidChar(text)), decoding_(decoding) {
  // The parser's cursor is set to the text before the first invalid character. The limit below is
  // taken from the full text: 1,000 units allow 10,010,000.
  cur_ = TWideTextCursor(text.substr(0, cut_));
  // Entities may refer to each other many times over; their checking reads at most this much.
  expansionLimit_ = 10'000'000 + 10 * text.size();
}

void TAXStrictReader::ErrorAt(int code, int line, int column, std::u16string_view text, char16_t expected) {
  // The token kind is stored at the moment of the throw, because Expand restores the parser's
  // token while the error travels up. The text goes into both the context and the value, which
  // ParseStrict passes on separately.
  TError e;
  e.code = code;
  e.line = line;
  e.column = column;
  e.context.Text.assign(text);
  e.context.Expected = expected;
  e.context.TokenKind = p_.token_;
  e.value.assign(text);
  throw e;
}

void TAXStrictReader::ErrorNext(int code, std::u16string_view text, char16_t expected) {
  // The cursor's column is that of the last character read. Reading the faulty character first
  // therefore makes line and column point at it; at the end there is nothing to read and EndError
  // takes over.
  if (AtEnd()) EndError(code, -1, -1, text, expected);
  cur_.Read();
  ErrorAt(code, cur_.line, cur_.column, text, expected);
}

void TAXStrictReader::EndError(int code, int line, int column, std::u16string_view text, char16_t expected) {
  // The end of an entity's text is its real end, so only at depth 0 can the end be the place where
  // the document was cut. There the invalid character is reported in place of the caller's code.
  if (entityDepth_ == 0 && cut_ < whole_.size()) InvalidCharacter();
  ErrorAt(code, line < 0 ? cur_.line : line, column < 0 ? cur_.column : column, text, expected);
}

void TAXStrictReader::InvalidCharacter() {
  // A fresh cursor walks the whole text up to the character, so line and column come out right
  // wherever the reader stood. If the decoder stopped at that very index, the bytes did not fit
  // the encoding and the encoding's name is given; otherwise the character was decoded well but
  // XML forbids it.
  TWideTextCursor at(whole_);
  at.AdvanceTo(cut_);
  if (decoding_ && decoding_->BadAt == cut_) ErrorAt(-1050, at.line, at.column + 1, Utf8ToWide(decoding_->Name));
  ErrorAt(-1034, at.line, at.column + 1);
}

void TAXStrictReader::Expect(char16_t c, int code) {
  if (AtEnd() || cur_.Peek() != c) ErrorNext(code, {}, c);
  cur_.Read();
}

void TAXStrictReader::Space(int code) {
  if (!cur_.SkipWhite()) {
    // Used between the parts of declarations, where a "%" means a parameter reference within
    // markup. It gets its own code, so the user is not told that a blank is missing.
    if (LookingAtPercent()) ErrorNext(-1059);
    ErrorNext(code);
  }
}

std::u16string_view TAXStrictReader::ReadName(int code) {
  // The scan works on an index and moves the cursor once at the end, which is cheaper than Read
  // for each character. The result is a view into the current text, and is never empty. A colon is
  // accepted, and the callers that care test for it.
  const std::u16string_view t = cur_.text;
  const std::size_t from = cur_.pos;
  if (from >= t.size()) EndError(code);
  std::size_t length;
  if (!IsNameStart(CodePointAt(t, from, length))) ErrorNext(code);
  std::size_t i = from + length;
  // ASCII characters are settled by the table; the others may take two units, so the index moves
  // by the length that CodePointAt reports. column grows by units, so a character outside the
  // first plane counts as two.
  while (i < t.size()) {
    const char16_t c = t[i];
    if (c < 128) {
      if (!(kAscii.bits[c] & kNameChar)) break;
      ++i;
      continue;
    }
    if (!NameCharAbove127(CodePointAt(t, i, length))) break;
    i += length;
  }
  // Names hold no line breaks.
  cur_.column += static_cast<int>(i - from);
  cur_.pos = i;
  return t.substr(from, i - from);
}

std::u16string_view TAXStrictReader::ReadNmtoken(int code) {
  const std::u16string_view t = cur_.text;
  const std::size_t from = cur_.pos;
  // Unlike a name, a token may begin with any name character, so "1a" or "-x" is accepted. At the
  // end of the text the loop does not run, and ErrorNext reports the end.
  std::size_t i = from, length;
  while (i < t.size() && IsNameChar(CodePointAt(t, i, length))) i += length;
  if (i == from) ErrorNext(code);
  cur_.column += static_cast<int>(i - from);
  cur_.pos = i;
  return t.substr(from, i - from);
}

std::u16string_view TAXStrictReader::ReadKeyword() {
  // Stops at the first character that is not a capital letter and may return an empty view.
  // Callers compare the whole run, so "ELEMENTS" does not pass for "ELEMENT".
  const std::size_t from = cur_.pos;
  while (!AtEnd() && cur_.Peek() >= u'A' && cur_.Peek() <= u'Z') cur_.Read();
  return cur_.text.substr(from, cur_.pos - from);
}

bool TAXStrictReader::LookingAtPercent() {
  return !AtEnd() && cur_.Peek() == u'%';
}

// --- document ------------------------------------------------------------------

void TAXStrictReader::Run() {
  ReadDocument();
}

void TAXStrictReader::ReadDocument() {
  // "<?xml" opens the declaration unless a longer target ("xml-stylesheet") begins there.
  if (cur_.LookingAt(u"<?xml") && (cur_.Left() == 5 || !IsNameChar(cur_.Peek(5)))) ReadXmlDeclaration();
  bool docType = false;
  while (true) {
    p_.token_ = sxDocument;
    cur_.SkipWhite();
    if (AtEnd()) break;
    // column is the position of the last character read, so adding 1 gives the column of the "<"
    // about to be read. The same sum is used wherever a start position is kept.
    const int line = cur_.line, column = cur_.column + 1;
    const char16_t c = cur_.Read();
    if (c != u'<') ErrorAt(-1015, line, column, std::u16string_view(&c, 1));
    if (AtEnd()) EndError(-1010);
    const char16_t next = cur_.Peek();
    if (next == u'?') {
      cur_.Read();
      ReadProcessingInstruction(line, column, false);
    } else if (next == u'!') {
      cur_.Read();
      if (cur_.LookingAt(u"--")) {
        cur_.Advance(2);
        ReadComment(line, column, false);
      } else if (cur_.LookingAt(u"DOCTYPE")) {
        cur_.Advance(7);
        // Two separate faults: a document type after the root has begun, and a second one before
        // it.
        if (p_.rootSeen_) ErrorAt(-1045, cur_.line, cur_.column);
        if (docType) ErrorAt(-1044, cur_.line, cur_.column);
        docType = true;
        p_.token_ = sxDTD;
        ReadDocType(line, column);
      } else if (cur_.LookingAt(u"[CDATA[")) {
        cur_.Advance(7);
        ErrorAt(-1015, cur_.line, cur_.column, u"<![CDATA[");
      } else {
        ErrorNext(-1013);
      }
    } else if (next == u'/') {
      cur_.Read();
      // No element is open at this level, so the end tag is wrong whatever it is called. Its name
      // is read first so that the message can give it.
      const std::u16string_view name = ReadName(-1010);
      ErrorAt(-1007, cur_.line, cur_.column, name);
    } else {
      ReadStartTag(line, column);
      // An empty root such as "<a/>" is closed within ReadStartTag and leaves depth_ at 0, so
      // there is no content to read.
      if (p_.depth_ > 0) ReadRootContent();
    }
  }
  // Must come before the test for a missing root. The loop also ends where the text was cut, and
  // then the invalid character is the first fault.
  if (cut_ < whole_.size()) InvalidCharacter();
  if (!p_.rootSeen_) {
    if (IsAllWhiteW(cur_.text)) ErrorAt(-1017, cur_.line, cur_.column);
    ErrorAt(-1018, cur_.line, cur_.column);
  }
}

void TAXStrictReader::ReadXmlDeclaration() {
  p_.token_ = sxProcessingInstruction;
  cur_.Advance(5);
  std::u16string_view version, encoding, standalone;
  bool given[3] = {false, false, false};
  int encodingLine = 0, encodingColumn = 0;
  const std::size_t dataFrom = cur_.pos;
  std::size_t dataTo = dataFrom;
  while (true) {
    // The white space is remembered and not demanded at once, because it may be absent before "?>"
    // but not before a name.
    const bool space = cur_.SkipWhite();
    if (AtEnd()) EndError(-1061, 1, 1);
    if (cur_.LookingAt(u"?>")) {
      dataTo = cur_.pos;
      cur_.Advance(2);
      break;
    }
    if (!space) ErrorNext(-1004);
    const int nameLine = cur_.line, nameColumn = cur_.column + 1;
    const std::u16string_view name = ReadName(-1029);
    const int slot = name == u"version" ? 0 : name == u"encoding" ? 1 : name == u"standalone" ? 2 : -1;
    // slot is 0 to 2 for the three known names and -1 for others. The test slot < 0 comes first
    // and keeps given[] from being indexed with -1. A repeated name gets the same code as an
    // unknown one.
    if (slot < 0 || given[slot]) ErrorAt(-1030, nameLine, nameColumn, name);
    // version first, encoding before standalone
    if ((slot > 0 && !given[0]) || (slot == 1 && given[2])) ErrorAt(-1036, nameLine, nameColumn, name);
    cur_.SkipWhite();
    Expect(u'=', -1002);
    cur_.SkipWhite();
    if (AtEnd()) EndError(-1002);
    const char16_t quote = cur_.Peek();
    if (quote != u'"' && quote != u'\'') ErrorNext(-1002);
    cur_.Read();
    const int valueLine = cur_.line, valueColumn = cur_.column + 1;
    const std::size_t from = cur_.pos;
    // Each of the three values has its own code, used both for a forbidden character here and for
    // a wrong value below.
    const int code = slot == 0 ? -1031 : slot == 1 ? -1028 : -1035;
    while (true) {
      if (AtEnd()) EndError(-1002);
      const char16_t c = cur_.Peek();
      if (c == quote) break;
      const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
      const bool digit = c >= u'0' && c <= u'9';
      const bool allowed = slot == 0   ? digit || c == u'.'
                           : slot == 1 ? letter || digit || c == u'.' || c == u'_' || c == u'-'
                                       : letter;
      if (!allowed) ErrorNext(code);
      cur_.Read();
    }
    const std::u16string_view value = cur_.text.substr(from, cur_.pos - from);
    cur_.Read();
    given[slot] = true;
    if (slot == 0) {
      // The loop above let through digits and dots alone. What remains is "1." and at least one
      // digit without another dot: "1.0" and "1.1" pass, "2.0", "1." and "1.0.1" do not.
      if (value.size() < 3 || value.substr(0, 2) != u"1." || value.find(u'.', 2) != npos)
        ErrorAt(-1031, valueLine, valueColumn, value);
      version = value;
    } else if (slot == 1) {
      if (value.empty() || !((value[0] >= u'a' && value[0] <= u'z') || (value[0] >= u'A' && value[0] <= u'Z')))
        ErrorAt(-1028, valueLine, valueColumn, value);
      encoding = value;
      encodingLine = valueLine;
      encodingColumn = valueColumn;
    } else {
      if (value != u"yes" && value != u"no") ErrorAt(-1035, valueLine, valueColumn, value);
      standalone = value;
    }
  }
  // Without a version the declaration is refused, which leaves "<?xml?>" as the case that gets
  // here: any other name before version was refused by the order test.
  if (!given[0]) ErrorAt(-1029, 1, 1);
  if (given[1]) CheckDeclaredEncoding(encoding, encodingLine, encodingColumn);
  // The parser's fields are set before the event, so a handler can read version, encoding and
  // standalone from it. standalone_ also steers MustBeDeclared and the handling of later
  // declarations.
  p_.version_.assign(version);
  p_.encoding_.assign(encoding);
  p_.standalone_ = standalone == u"yes";
  if (p_.OnProcessingInstruction) {
    bool go = true;
    p_.OnProcessingInstruction(u"xml", TrimViewW(cur_.text.substr(dataFrom, dataTo - dataFrom)), 1, 1, go);
    p_.Continue(go);
  }
}

void TAXStrictReader::CheckDeclaredEncoding(std::u16string_view name, int line, int column) {
  if (!decoding_) {
    if (!KnownEncoding(name)) ErrorAt(-1028, line, column, name);
    return;
  }
  if (decoding_->Unsupported) ErrorAt(-1028, line, column, name);
  const std::string canonical = CanonicalEncoding(WideToUtf8(name));
  // The bytes were read as their mark or their first units say; the declaration must agree.
  if ((decoding_->Mark == 8 && canonical != "utf8") || decoding_->Wide != IsUtf16Family(canonical))
    ErrorAt(-1051, line, column, name);
}

// Content of the root element up to its end tag.
void TAXStrictReader::ReadRootContent() {
  while (p_.depth_ > 0) {
    p_.token_ = sxCharData;
    // With this option the white space before each run is skipped here, so the run and its start
    // position begin at the first other character.
    if (p_.IgnoreWhiteSpaces) cur_.SkipWhite();
    const int line = cur_.line, column = cur_.column + 1;
    const std::u16string_view run = ReadText();
    // ReadText stops at "<" or at the end, and the end inside the root means that elements are
    // still open. Their names are gathered for the message, but EndError puts an invalid character
    // first if the text was cut there.
    if (AtEnd()) {
      const std::u16string open = p_.OpenTags();
      EndError(-1012, -1, -1, open);
    }
    p_.Continue(p_.DoCharData(run, line, column));
    ReadMarkup();
  }
}

// At "<" inside an element.
void TAXStrictReader::ReadMarkup() {
  const int line = cur_.line, column = cur_.column + 1;
  cur_.Read();
  if (AtEnd()) EndError(-1010);
  const char16_t c = cur_.Peek();
  if (c == u'/') {
    cur_.Read();
    ReadEndTag();
  } else if (c == u'!') {
    cur_.Read();
    if (cur_.LookingAt(u"--")) {
      cur_.Advance(2);
      ReadComment(line, column, false);
    } else if (cur_.LookingAt(u"[CDATA[")) {
      cur_.Advance(7);
      ReadCData(line, column);
    } else if (cur_.LookingAt(u"DOCTYPE")) {
      cur_.Advance(7);
      ErrorAt(-1045, cur_.line, cur_.column);
    } else {
      ErrorNext(-1013);
    }
  } else if (c == u'?') {
    cur_.Read();
    ReadProcessingInstruction(line, column, false);
  } else {
    ReadStartTag(line, column);
  }
}

// Elements in a replacement text are kept in open_ and away from the parser, because the text is
// read to be checked and must not change the parser's element stack.
void TAXStrictReader::OpenElement(std::u16string_view name, int line, int column) {
  if (entityDepth_ == 0)
    p_.PushElement(name, line, column);
  else
    open_.push_back(name);
}

void TAXStrictReader::CloseElement(std::u16string_view name) {
  // The level is taken before the pop, while the element still counts. Its bindings were stored
  // with this same level, so the loop removes those and leaves the ones of the elements around it.
  const int level = Level();
  if (entityDepth_ == 0)
    p_.PopElement(name, cur_.line, cur_.column);
  else
    open_.pop_back();
  while (!ns_.empty() && ns_.back().level >= level) ns_.pop_back();
}

// After "<", at the element's name.
void TAXStrictReader::ReadStartTag(int line, int column) {
  p_.token_ = sxElement;
  const int nameLine = cur_.line, nameColumn = cur_.column + 1;
  const std::u16string_view name = ReadName(-1010);
  // A second root is read whole before it is refused.
  const bool secondRoot = entityDepth_ == 0 && p_.depth_ == 0 && p_.rootSeen_;
  // The element is opened before its attributes are read, so that Level() in Namespaces already
  // counts it and its bindings go away when it is closed.
  if (!secondRoot) OpenElement(name, line, column);
  const bool events = entityDepth_ == 0 && !secondRoot;
  // A tag without a colon, without xmlns and without declared defaults has nothing to resolve, so
  // the flag spares it the namespace pass.
  bool namespaces = name.find(u':') != npos;
  bool empty = false;
  attrs_.clear();
  p_.attrNames_.clear();
  p_.attrSet_.clear();
  while (true) {
    p_.token_ = sxElement;
    const bool space = cur_.SkipWhite();
    if (AtEnd()) EndError(-1008);
    const char16_t c = cur_.Peek();
    if (c == u'>') {
      cur_.Read();
      break;
    }
    if (c == u'/') {
      cur_.Read();
      if (AtEnd() || cur_.Peek() != u'>') ErrorNext(-1008);
      cur_.Read();
      empty = true;
      break;
    }
    if (!space) {
      // The next character decides which fault it is: a name start means that the blank between
      // two attributes is missing, as in a="1"b="2"; any other character does not belong in the
      // tag.
      std::size_t length;
      ErrorNext(IsNameStart(CodePointAt(cur_.text, cur_.pos, length)) ? -1004 : -903);
    }
    p_.token_ = sxAttribute;
    const int attrLine = cur_.line, attrColumn = cur_.column + 1;
    const std::u16string_view attr = ReadName(-1010);
    cur_.SkipWhite();
    Expect(u'=', -1002);
    cur_.SkipWhite();
    if (AtEnd()) EndError(-1002);
    const char16_t quote = cur_.Peek();
    if (quote != u'"' && quote != u'\'') ErrorNext(-1002);
    cur_.Read();
    // The names are compared as written. Two different prefixes for the same namespace are caught
    // later, in Namespaces, when the bindings are known.
    if (p_.IsDuplicateAttribute(attr)) ErrorAt(-1021, attrLine, attrColumn, attr);
    p_.token_ = sxAttributeValue;
    const int valueLine = cur_.line, valueColumn = cur_.column;
    const std::u16string_view value = ReadAttValue(quote);
    // The event goes out as soon as the value has been checked, before the tag is complete. A
    // handler may therefore see attributes of a tag that Namespaces refuses afterwards.
    if (events) p_.Continue(p_.DoAttribute(attr, value, quote, valueLine, valueColumn));
    attrs_.push_back({attr, value, attrLine, attrColumn});
    namespaces = namespaces || attr.find(u':') != npos || attr == u"xmlns";
  }
  const std::vector<TAttr>* defaults = nullptr;
  // The defaults come from attribute-list declarations in the subset. They are looked up even if
  // the tag itself uses no prefix, since a declared default can bind one.
  if (!defaults_.empty())
    if (const auto it = defaults_.find(name); it != defaults_.end()) defaults = &it->second;
  if (namespaces || defaults) Namespaces(name, nameLine, nameColumn, defaults);
  if (secondRoot) ErrorAt(-1011, cur_.line, cur_.column, name);
  // An empty element goes through the same closing as an end tag, after Namespaces, so its
  // bindings live just as long as the tag is checked.
  if (empty) CloseElement(name);
}

// After "</".
void TAXStrictReader::ReadEndTag() {
  p_.token_ = sxElement;
  const std::u16string_view name = ReadName(-1010);
  cur_.SkipWhite();
  if (AtEnd()) EndError(-1008);
  if (cur_.Peek() != u'>') ErrorNext(-903);
  cur_.Read();
  std::u16string_view current;
  bool any;
  if (entityDepth_ == 0) {
    any = p_.depth_ > 0;
    current = p_.CurrentElement();
  } else {
    // Within a replacement text only elements it opened itself can end.
    any = open_.size() > frames_.back().openBase;
    if (any) current = open_.back();
  }
  if (!any || name != current) ErrorAt(-1007, cur_.line, cur_.column, name);
  CloseElement(name);
}

void TAXStrictReader::Namespaces(std::u16string_view element, int line, int column,
                                 const std::vector<TAttr>* defaults) {
  // All bindings of the tag are collected before any prefix is resolved, because a declaration may
  // follow its use: in <a:b a:x="1" xmlns:a="u"> the prefix is bound by the last attribute. Then
  // the element is resolved, and then the attributes.
  const int level = Level();
  if (defaults) {
    for (const TAttr& d : *defaults) {
      // A written attribute takes the place of the declared default of the same name. A default
      // that is used joins attrs_ and goes through the same checks as if it had been written.
      bool given = false;
      for (std::size_t i = 0; i < attrs_.size() && !given; ++i) given = attrs_[i].name == d.name;
      // A default shows where the element does.
      if (!given) attrs_.push_back({d.name, d.value, line, column});
    }
  }
  for (const TAttr& a : attrs_) {
    const bool isDefault = a.name == u"xmlns";
    if (!isDefault && a.name.substr(0, 6) != u"xmlns:") continue;
    const std::u16string_view prefix = isDefault ? std::u16string_view() : a.name.substr(6);
    if (!isDefault && !IsQName(a.name)) ErrorAt(-1055, a.line, a.column, a.name);
    std::u16string uri = NamespaceValue(a.value);
    // The prefix xml may be declared, but to its own namespace and nothing else. It is not stored,
    // since Resolve knows it without a binding.
    if (prefix == u"xml") {
      if (uri != kXmlNamespace) ErrorAt(-1056, a.line, a.column, a.name);
      continue;
    }
    if (prefix == u"xmlns" || uri == kXmlNamespace || uri == kXmlnsNamespace) ErrorAt(-1056, a.line, a.column, a.name);
    // An empty value is allowed for the plain xmlns, but a prefix cannot be unbound this way.
    if (!isDefault && uri.empty()) ErrorAt(-1064, a.line, a.column, a.name);
    if (!IsUriReference(uri)) ErrorAt(-1066, a.line, a.column, uri);
    ns_.push_back({prefix, std::move(uri), level});
  }
  if (!IsQName(element)) ErrorAt(-1055, line, column, element);
  if (const std::size_t colon = element.find(u':'); colon != npos)
    Resolve(element.substr(0, colon), line, column, element);
  // Prefixed attributes: the pair of local name and namespace is unique.
  struct TExpanded {
    std::u16string_view local, uri;
  };
  // Holds the prefixed attributes seen so far in this tag. If p and q are both bound to "u", then
  // p:x and q:x have the same pair and the second is refused. The views point into ns_, which does
  // not change during this loop.
  std::vector<TExpanded> expanded;
  for (const TAttr& a : attrs_) {
    const std::size_t colon = a.name.find(u':');
    if (colon == npos || a.name == u"xmlns" || a.name.substr(0, 6) == u"xmlns:") continue;
    if (!IsQName(a.name)) ErrorAt(-1055, a.line, a.column, a.name);
    const TExpanded e{a.name.substr(colon + 1), Resolve(a.name.substr(0, colon), a.line, a.column, a.name)};
    for (const TExpanded& o : expanded)
      if (o.local == e.local && o.uri == e.uri) ErrorAt(-1057, a.line, a.column, a.name);
    expanded.push_back(e);
  }
}

std::u16string_view TAXStrictReader::Resolve(std::u16string_view prefix, int line, int column,
                                             std::u16string_view name) {
  if (prefix == u"xml") return kXmlNamespace;
  if (prefix == u"xmlns") ErrorAt(-1056, line, column, name);
  // Runs from the innermost binding outwards. A text read inside another has a higher nsBase, so
  // one binding can be foreign to some frames and not to others: with bases 2 and 5, binding 3
  // lies outside the second text but inside the first, and clears just the second flag.
  for (std::size_t i = ns_.size(); i-- > 0;) {
    if (ns_[i].prefix != prefix) continue;
    // A binding from outside a replacement text makes its reading depend on the place.
    for (TFrame& f : frames_)
      if (i < f.nsBase) f.cacheable = false;
    return ns_[i].uri;
  }
  for (TFrame& f : frames_) f.cacheable = false;
  ErrorAt(-1054, line, column, prefix);
}

std::u16string TAXStrictReader::NamespaceValue(std::u16string_view raw) {
  std::u16string out;
  ExpandValue(raw, out, 0);
  return out;
}

// An attribute value with its references replaced and white space made blanks.
// The references were checked when the value was read.
void TAXStrictReader::ExpandValue(std::u16string_view raw, std::u16string& out, int depth) {
  // ReadAttValue has already checked this text, so every "&" has its ";" and find succeeds.
  // Written tabs and line breaks become blanks, while a character reference such as "&#10;" keeps
  // its line feed. An entity that is undeclared or external adds nothing.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char16_t c = raw[i];
    if (c != u'&') {
      out += IsWhiteW(c) ? u' ' : c;
      // Holds the expanded value to about a million units, since nested entities can make a short
      // value grow very fast.
      if (out.size() > (1u << 20)) ErrorAt(-1062, cur_.line, cur_.column);
      continue;
    }
    const std::size_t semi = raw.find(u';', i);
    const std::u16string_view ref = raw.substr(i + 1, semi - i - 1);
    i = semi;
    if (!ref.empty() && ref[0] == u'#') {
      const bool hex = ref.size() > 1 && ref[1] == u'x';
      char32_t v = 0;
      for (char16_t d : ref.substr(hex ? 2 : 1))
        v = std::min<char32_t>(0x110000, v * (hex ? 16 : 10) + (d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10));
      AppendCodePoint(out, v);
    } else if (IsPredefinedEntity(ref)) {
      out += PredefinedEntityChar(ref);
    } else if (TEntity* e = Find(general_, ref); e && !e->external && depth < 64) {
      ExpandValue(e->text, out, depth + 1);
    }
  }
}

void TAXStrictReader::ReadComment(int line, int column, bool inSubset) {
  const TAXSxTokenKind before = p_.token_;
  p_.token_ = sxComment;
  // The first "--" must be the one that ends the comment. In "<!-- a -- b -->" it is found after
  // "a", the next character is no ">", and the comment is refused there. When no end is found, the
  // position given is the start of the comment.
  const std::size_t end = cur_.text.find(u"--", cur_.pos);
  if (end == npos) EndError(-1033, line, column);
  const std::u16string_view body = cur_.text.substr(cur_.pos, end - cur_.pos);
  cur_.AdvanceTo(end + 2);
  if (AtEnd()) EndError(-1033, line, column);
  if (cur_.Peek() != u'>') ErrorAt(-1014, cur_.line, cur_.column);
  cur_.Read();
  p_.token_ = before;
  // Comments inside an entity's text, including a parameter entity's, are checked for their form
  // but raise no event.
  if (entityDepth_ > 0) return;
  if (inSubset) {
    bool go = true;
    if (p_.OnDTDComment) p_.OnDTDComment(body, line, column, go);
    p_.Continue(go);
  } else {
    p_.Continue(p_.DoComment(body, line, column));
  }
}

void TAXStrictReader::ReadCData(int line, int column) {
  p_.token_ = sxCData;
  if (entityDepth_ == 0) p_.Continue(p_.DoStartCData(line, column));
  // Nothing inside the section is markup, so the search for "]]>" is all the reading it needs. The
  // start event has gone out by then, also when the end turns out to be missing.
  const std::size_t end = cur_.text.find(u"]]>", cur_.pos);
  if (end == npos) EndError(-1032, line, column);
  const std::u16string_view body = cur_.text.substr(cur_.pos, end - cur_.pos);
  cur_.AdvanceTo(end + 3);
  if (entityDepth_ == 0) p_.Continue(p_.DoEndCData(body, cur_.line, cur_.column));
}

// After "<?".
void TAXStrictReader::ReadProcessingInstruction(int line, int column, bool inSubset) {
  const TAXSxTokenKind before = p_.token_;
  p_.token_ = sxProcessingInstruction;
  const int targetLine = cur_.line, targetColumn = cur_.column + 1;
  const std::u16string_view target = ReadName(-1010);
  // A declaration at the very start of the document was taken by ReadDocument, so "xml" here
  // stands in the wrong place. Other spellings, such as "XML", are reserved and get a code of
  // their own. Longer targets like "xml-stylesheet" are let through.
  if (target.size() == 3 && SameTextW(target, u"xml")) {
    if (target == u"xml") ErrorAt(-1049, line, column);
    ErrorAt(-1025, targetLine, targetColumn, target);
  }
  if (target.find(u':') != npos) ErrorAt(-1058, targetLine, targetColumn, target);
  std::u16string_view data;
  if (AtEnd()) EndError(-1061, line, column);
  if (cur_.LookingAt(u"?>")) {
    cur_.Advance(2);
  } else {
    // Something other than "?>" follows the target, so white space must part it from the data.
    // That space is skipped and is not part of data.
    if (!cur_.SkipWhite()) ErrorNext(-903);
    const std::size_t end = cur_.text.find(u"?>", cur_.pos);
    if (end == npos) EndError(-1061, line, column);
    data = cur_.text.substr(cur_.pos, end - cur_.pos);
    cur_.AdvanceTo(end + 2);
  }
  p_.token_ = before;
  if (entityDepth_ == 0 && !inSubset) p_.Continue(p_.DoProcessingInstruction(target, data, line, column));
}

// --- character data, attribute values and references -----------------------------

// Character data from the cursor to the next "<" or the end, its references and
// "]]>" checked on the way; the raw run comes back.
std::u16string_view TAXStrictReader::ReadText() {
  // The loop keeps position, line and line start in locals for speed, and the shared cursor is out
  // of date meanwhile. sync must therefore run before anything that uses cur_: an error, a
  // reference or the return.
  const std::u16string_view t = cur_.text;
  const char16_t* s = t.data();
  const std::size_t n = t.size(), from = cur_.pos;
  std::size_t i = from;
  int line = cur_.line;
  // The column is always the distance from the line's start.
  std::ptrdiff_t lineStart = static_cast<std::ptrdiff_t>(from) - cur_.column;
  auto sync = [&](std::size_t at) {
    cur_.pos = at;
    cur_.line = line;
    cur_.column = static_cast<int>(static_cast<std::ptrdiff_t>(at) - lineStart);
  };
  while (i < n) {
    const char16_t c = s[i];
    if (c >= 128 || !(kAscii.bits[c] & kTextStop)) {
      ++i;
      continue;
    }
    switch (c) {
      case u'<': sync(i); return t.substr(from, i - from);
      // A CR counts the line, and an LF right after it only moves the line start. In "a\r\nb" the
      // CR at index 1 adds the line and sets the start to 2; the LF at 2 does not count again but
      // moves the start to 3, so "b" is in column 1 of the next line.
      case u'\r':
        ++line;
        lineStart = static_cast<std::ptrdiff_t>(++i);
        break;
      case u'\n':
        if (i == 0 || s[i - 1] != u'\r') ++line;
        lineStart = static_cast<std::ptrdiff_t>(++i);
        break;
      case u']':
        if (i + 2 < n && s[i + 1] == u']' && s[i + 2] == u'>') {
          sync(i + 1);
          ErrorAt(-1048, cur_.line, cur_.column);
        }
        ++i;
        break;
      default: {  // "&"
        // The cursor goes just past the "&", so its column is that of the "&" itself, which is
        // where faults of the entity are reported.
        sync(i + 1);
        const int refLine = cur_.line, refColumn = cur_.column;
        char32_t value;
        const std::u16string_view name = ReadReference(value);
        if (!name.empty()) ContentEntity(name, refLine, refColumn);
        // ReadReference has moved the cursor past the ";" and Expand has put it back there, so the
        // locals are loaded from it again. Without this the loop would read the reference a second
        // time as text.
        i = cur_.pos;
        line = cur_.line;
        lineStart = static_cast<std::ptrdiff_t>(i) - cur_.column;
        break;
      }
    }
  }
  sync(n);
  return t.substr(from, n - from);
}

// After the opening quote, up to and with the closing one; quote 0 reads a
// replacement text whole. The raw value comes back.
std::u16string_view TAXStrictReader::ReadAttValue(char16_t quote) {
  const std::u16string_view t = cur_.text;
  const char16_t* s = t.data();
  const std::size_t n = t.size(), from = cur_.pos;
  std::size_t i = from;
  int line = cur_.line;
  std::ptrdiff_t lineStart = static_cast<std::ptrdiff_t>(from) - cur_.column;
  auto sync = [&](std::size_t at) {
    cur_.pos = at;
    cur_.line = line;
    cur_.column = static_cast<int>(static_cast<std::ptrdiff_t>(at) - lineStart);
  };
  while (i < n) {
    const char16_t c = s[i];
    if (c >= 128 || !(kAscii.bits[c] & kValueStop)) {
      ++i;
      continue;
    }
    // The quote is compared after the table test, which both quotes always fail. With quote 0 no
    // character matches, so quotes in an entity's text are ordinary characters and do not end the
    // value around it.
    if (c == quote) {
      sync(i + 1);
      return t.substr(from, i - from);
    }
    switch (c) {
      case u'<': sync(i + 1); ErrorAt(-1024, cur_.line, cur_.column, u"<");
      case u'\r':
        ++line;
        lineStart = static_cast<std::ptrdiff_t>(++i);
        break;
      case u'\n':
        if (i == 0 || s[i - 1] != u'\r') ++line;
        lineStart = static_cast<std::ptrdiff_t>(++i);
        break;
      case u'&': {
        sync(i + 1);
        const int refLine = cur_.line, refColumn = cur_.column;
        char32_t value;
        const std::u16string_view name = ReadReference(value);
        // The entity is checked at once, but its text is not put into the value. The raw run is
        // returned, and ExpandValue replaces references later where a namespace needs it.
        if (!name.empty()) AttributeEntity(name, refLine, refColumn);
        i = cur_.pos;
        line = cur_.line;
        lineStart = static_cast<std::ptrdiff_t>(i) - cur_.column;
        break;
      }
      default: ++i; break;  // the other quote
    }
  }
  sync(n);
  if (quote) EndError(-1040, -1, -1, {}, quote);
  return t.substr(from, n - from);
}

std::u16string_view TAXStrictReader::ReadReference(char32_t& value) {
  const int line = cur_.line, column = cur_.column;  // at the "&"
  value = 0;
  if (AtEnd()) EndError(-1010);
  if (cur_.Peek() != u'#') {
    const std::u16string_view name = ReadName(-1010);
    if (AtEnd() || cur_.Peek() != u';') ErrorNext(-1022);
    cur_.Read();
    // A name from ReadName has at least one character, so an empty result is free to mean a
    // character reference.
    return name;
  }
  cur_.Read();
  const bool hex = cur_.Peek() == u'x';
  if (hex) cur_.Read();
  int digits = 0;
  while (!AtEnd()) {
    const char16_t c = cur_.Peek();
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      break;
    // The value sticks at 0x110000, one above the last code point, so any number of digits stays
    // within 32 bits and still ends as an invalid character below.
    value = std::min<char32_t>(0x110000, value * (hex ? 16 : 10) + d);
    ++digits;
    cur_.Read();
  }
  if (!digits) ErrorNext(-1060);
  if (AtEnd() || cur_.Peek() != u';') ErrorNext(-1022);
  cur_.Read();
  if (!IsXmlChar(value)) ErrorAt(-1034, line, column);
  return {};
}

TAXStrictReader::TEntity* TAXStrictReader::Find(TEntities& table, std::u16string_view name) {
  const auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

void TAXStrictReader::ContentEntity(std::u16string_view name, int line, int column) {
  if (IsPredefinedEntity(name)) return;
  TEntity* e = Find(general_, name);
  // An undeclared entity that may be declared elsewhere is passed over without a check, since
  // there is no text to read.
  if (!e) {
    if (MustBeDeclared()) ErrorAt(-1023, line, column, name);
    return;
  }
  if (e->unparsed) ErrorAt(-1052, line, column, name);
  if (e->external || e->content == 2) return;
  // State 1 means that this entity's text is being read further up, so the reference leads back to
  // itself, directly or through others.
  if (e->content == 1) ErrorAt(-1047, line, column, name);
  e->content = 1;
  const bool cacheable = Expand(e->text, name, line, column, [this] { ReadEntityContent(); });
  // A text that used a prefix bound outside it goes back to 0 and is read again at the next
  // reference, where the prefix may be bound differently or not at all. Any other text is read
  // once, however often it is used.
  e->content = cacheable ? 2 : 0;
}

void TAXStrictReader::AttributeEntity(std::u16string_view name, int line, int column) {
  if (IsPredefinedEntity(name)) return;
  TEntity* e = Find(general_, name);
  if (!e) {
    if (MustBeDeclared()) ErrorAt(-1023, line, column, name);
    return;
  }
  // An attribute value may not refer to an external entity at all, whereas ContentEntity passes
  // over one. Unparsed entities are refused here too, since they are also marked as external.
  if (e->external) ErrorAt(-1063, line, column, name);
  if (e->attribute == 2) return;
  if (e->attribute == 1) ErrorAt(-1047, line, column, name);
  e->attribute = 1;
  Expand(e->text, name, line, column, [this] { ReadAttValue(0); });
  // A value's text holds no elements and so uses no bindings. Its check holds everywhere, and the
  // result of Expand is not needed.
  e->attribute = 2;
}

template <class F>
bool TAXStrictReader::Expand(const std::u16string& text, std::u16string_view name, int line, int column, F read) {
  // The added 1 makes empty texts count as well, so references to an empty entity also use up the
  // limit.
  expanded_ += text.size() + 1;
  if (expanded_ > expansionLimit_) ErrorAt(-1062, line, column);
  // Each level is a call deeper; a chain of entities must not exhaust the stack.
  if (entityDepth_ >= kMaxEntityDepth) ErrorAt(-1067, line, column);
  // Cursor and token are saved by value because the reading works on the parser's own ones. The
  // frame records how many bindings and elements existed before, so that leave can put everything
  // back.
  const TWideTextCursor saved = cur_;
  const TAXSxTokenKind token = p_.token_;
  cur_ = TWideTextCursor(text);
  frames_.push_back({ns_.size(), open_.size()});
  ++entityDepth_;
  auto leave = [&] {
    --entityDepth_;
    const bool cacheable = frames_.back().cacheable;
    // Drops elements that a failed reading left open. After a good reading nothing is above the
    // base, since each such text must be balanced.
    open_.resize(frames_.back().openBase);
    frames_.pop_back();
    cur_ = saved;
    p_.token_ = token;
    return cacheable;
  };
  try {
    read();
  } catch (TError& e) {
    leave();
    // Inner levels pass the error on unchanged, and the outermost one gives it the position in the
    // document. With a in b in the document, a fault in a is shown at "&b;".
    if (entityDepth_ > 0) throw;
    // The fault shows at the reference in the document.
    e.line = line;
    e.column = column;
    if (e.code != -1047 && e.code != -1062 && e.code != -1067) {
      // The detail must be built first, because it is made from the context's Text, which the next
      // line replaces with the entity's name. The three codes left out concern the expansion
      // itself and keep their own message. The error is changed by reference, so the bare throw
      // sends the changed one.
      e.context.Detail = UniSaxErrorMessage(e.code, e.context);
      e.context.Text.assign(name);
      e.code = -1053;
    }
    throw;
  }
  return leave();
}

// A replacement text read as content: balanced elements, text, references.
void TAXStrictReader::ReadEntityContent() {
  while (true) {
    p_.token_ = sxCharData;
    ReadText();
    if (AtEnd()) break;
    ReadMarkup();
  }
  // Elements above the base were opened by this text and not closed in it. For "<b><i>x" the
  // message gets "b, i".
  if (open_.size() > frames_.back().openBase) {
    std::u16string open;
    for (std::size_t i = frames_.back().openBase; i < open_.size(); ++i) {
      if (!open.empty()) open += u", ";
      open += open_[i];
    }
    ErrorAt(-1012, cur_.line, cur_.column, open);
  }
}

// --- document type declaration -------------------------------------------------

// After "<!DOCTYPE".
void TAXStrictReader::ReadDocType(int line, int column) {
  Space();
  const std::u16string_view name = ReadName(-1500);
  std::u16string_view publicId, systemId;
  bool space = cur_.SkipWhite();
  // A first letter is enough to choose this branch; ReadExternalId reads the whole keyword and
  // refuses a wrong one with the code given here.
  if (space && !AtEnd() && (cur_.Peek() == u'S' || cur_.Peek() == u'P')) {
    ReadExternalId(false, publicId, systemId, -1501);
    // From now on declarations may exist in a subset that is not read, which relaxes
    // MustBeDeclared unless the document is standalone.
    externalSubset_ = true;
    space = cur_.SkipWhite();
  }
  if (AtEnd()) EndError(-1040, -1, -1, {}, u'>');
  if (cur_.Peek() == u'[') {
    cur_.Read();
    // The start event goes out before the subset is read, so the events of the declarations fall
    // between it and DoDTDEnd.
    p_.Continue(p_.DoDTDStart(name, publicId, systemId, line, column));
    ReadSubset(true);
    cur_.SkipWhite();
    Expect(u'>', -1040);
  } else if (cur_.Peek() == u'>') {
    cur_.Read();
    p_.Continue(p_.DoDTDFileStart(name, publicId, systemId, line, column));
  } else {
    ErrorNext(-1504);
  }
  p_.Continue(p_.DoDTDEnd(name, cur_.line, cur_.column));
}

// "SYSTEM" or "PUBLIC" and their literals; a notation may have a public id alone.
void TAXStrictReader::ReadExternalId(bool publicIdAlone, std::u16string_view& publicId, std::u16string_view& systemId,
                                     int code) {
  const int line = cur_.line, column = cur_.column + 1;
  const std::u16string_view keyword = ReadKeyword();
  if (keyword == u"SYSTEM") {
    Space();
    systemId = ReadLiteral(-1503, publicIdAlone ? 0 : 2);
  } else if (keyword == u"PUBLIC") {
    Space();
    publicId = ReadLiteral(-1502, 1);
    const bool space = cur_.SkipWhite();
    const bool quote = !AtEnd() && (cur_.Peek() == u'"' || cur_.Peek() == u'\'');
    // A notation may end after its public id. For the others the literal is required, and
    // ReadLiteral reports the missing quote.
    if (publicIdAlone && !quote) return;
    // Reached with a quote directly after the public id: PUBLIC "a""b" lacks the blank between the
    // two literals.
    if (quote && !space) ErrorNext(-1041);
    systemId = ReadLiteral(-1503, publicIdAlone ? 0 : 2);
  } else {
    ErrorAt(code, line, column, keyword);
  }
}

std::u16string_view TAXStrictReader::ReadLiteral(int code, int kind) {
  // A public id is limited to the characters marked kPubid. The single quote is one of them, so it
  // can stand inside double quotes, but it ends a literal that it opened.
  const bool pubid = kind == 1;
  if (AtEnd()) EndError(-1510);
  const char16_t quote = cur_.Peek();
  if (quote != u'"' && quote != u'\'') ErrorNext(-1510);
  cur_.Read();
  const std::size_t from = cur_.pos;
  while (true) {
    if (AtEnd()) EndError(code, -1, -1, {}, quote);
    const char16_t c = cur_.Peek();
    if (c == quote) break;
    if (pubid && (c >= 128 || !(kAscii.bits[c] & kPubid))) ErrorNext(code);
    // An entity is the whole resource, never a part of one.
    if (kind == 2 && c == u'#') ErrorNext(-1065);
    cur_.Read();
  }
  const std::u16string_view value = cur_.text.substr(from, cur_.pos - from);
  cur_.Read();
  return value;
}

// Declarations up to "]" (the document's subset) or to the end (a parameter entity's text).
void TAXStrictReader::ReadSubset(bool inDocument) {
  while (true) {
    p_.token_ = sxDTD;
    cur_.SkipWhite();
    if (AtEnd()) {
      if (inDocument) EndError(-1040, -1, -1, {}, u']');
      return;
    }
    const int line = cur_.line, column = cur_.column + 1;
    const char16_t c = cur_.Peek();
    // Just the document's own subset is closed by "]". In a parameter entity's text the character
    // falls through and is refused below, so an entity cannot end the subset around it.
    if (c == u']' && inDocument) {
      cur_.Read();
      return;
    }
    if (c == u'%') {
      ReadParameterReference();
      continue;
    }
    if (c != u'<') ErrorNext(-1509);
    cur_.Read();
    if (cur_.LookingAt(u"?")) {
      cur_.Read();
      ReadProcessingInstruction(line, column, true);
      continue;
    }
    if (!cur_.LookingAt(u"!")) {
      std::size_t length;
      ErrorNext(!AtEnd() && IsNameStart(CodePointAt(cur_.text, cur_.pos, length)) ? -1511 : -1509);
    }
    cur_.Read();
    if (cur_.LookingAt(u"--")) {
      cur_.Advance(2);
      ReadComment(line, column, true);
      continue;
    }
    const int keywordLine = cur_.line, keywordColumn = cur_.column + 1;
    // The keyword is read whole before it is compared. An unknown one is reported at its last
    // letter: with keywordColumn 5 and "FOO" the column is 5 + 3 - 1 = 7.
    const std::u16string_view keyword = ReadKeyword();
    if (keyword == u"ELEMENT")
      ReadElementDecl(line, column);
    else if (keyword == u"ATTLIST")
      ReadAttlistDecl(line, column);
    else if (keyword == u"ENTITY")
      ReadEntityDecl(line, column);
    else if (keyword == u"NOTATION")
      ReadNotationDecl(line, column);
    else if (keyword.empty())
      ErrorNext(-1512);  // "<![" (conditional sections belong to external subsets) and the like
    else
      ErrorAt(-1512, keywordLine, keywordColumn + static_cast<int>(keyword.size()) - 1, keyword);
  }
}

// At "%" between declarations.
void TAXStrictReader::ReadParameterReference() {
  const int line = cur_.line, column = cur_.column + 1;
  cur_.Read();
  const std::u16string_view name = ReadName(-1010);
  if (AtEnd() || cur_.Peek() != u';') ErrorNext(-1022);
  cur_.Read();
  TEntity* e = Find(parameter_, name);
  if (!e) {
    if (MustBeDeclared()) ErrorAt(-1023, line, column, name);
    peReferenced_ = true;
    return;
  }
  // Set once the reference has been found valid. From here on an undeclared entity is tolerated in
  // a document that is not standalone.
  peReferenced_ = true;
  if (e->external) {
    externalPeReferenced_ = true;
    return;
  }
  if (e->content == 1) ErrorAt(-1047, line, column, name);
  e->content = 1;
  Expand(e->text, name, line, column, [this] { ReadSubset(false); });
  // Back to 0 and not to 2: a parameter entity's text holds declarations, so it is read at each
  // reference and not skipped as already checked. The state 1 in between is what catches an entity
  // that refers to itself.
  e->content = 0;
}

// After "<!ELEMENT".
void TAXStrictReader::ReadElementDecl(int line, int column) {
  Space();
  const int nameLine = cur_.line, nameColumn = cur_.column + 1;
  const std::u16string_view name = ReadName(-1505);
  if (!IsQName(name)) ErrorAt(-1055, nameLine, nameColumn, name);
  Space();
  TAXDTDElementContentType type;
  TAXDTDElementOccurrence occurrence = ocOnce;
  std::u16string_view model;
  if (!AtEnd() && cur_.Peek() == u'(') {
    cur_.Read();
    // The model handed to the event is the text between the outer parentheses, without them and
    // without the occurrence sign.
    const std::size_t from = cur_.pos;
    cur_.SkipWhite();
    if (cur_.LookingAt(u"#PCDATA")) {
      cur_.Advance(7);
      int names = 0;
      while (true) {
        cur_.SkipWhite();
        if (LookingAtPercent()) ErrorNext(-1059);
        if (AtEnd()) EndError(-1040, -1, -1, {}, u')');
        const char16_t c = cur_.Peek();
        if (c == u')') break;
        if (c != u'|') ErrorNext(-1513);
        cur_.Read();
        cur_.SkipWhite();
        if (LookingAtPercent()) ErrorNext(-1059);
        ReadName(-1505);
        ++names;
      }
      model = cur_.text.substr(from, cur_.pos - from);
      cur_.Read();
      // A model with names needs the "*", as in (#PCDATA|a)*; for (#PCDATA) alone it may be left
      // out.
      if (!AtEnd() && cur_.Peek() == u'*') {
        cur_.Read();
        occurrence = ocZeroOrMore;
      } else if (names) {
        ErrorNext(-1513);
      }
      type = names || TrimViewW(model) != u"#PCDATA" ? ctChildren : ctMixed;
    } else {
      ReadContentGroup(1);
      // ReadContentGroup has already read the ")", so one unit is taken off. For "(a,b)" the start
      // is index 1 and the cursor is at 5, which gives 5 - 1 - 1 = 3 units, "a,b".
      model = cur_.text.substr(from, cur_.pos - 1 - from);
      if (!AtEnd() && (cur_.Peek() == u'?' || cur_.Peek() == u'*' || cur_.Peek() == u'+'))
        occurrence = OccurrenceFromChar(cur_.Read());
      type = ctChildren;
    }
  } else {
    if (LookingAtPercent()) ErrorNext(-1059);
    const int keywordLine = cur_.line, keywordColumn = cur_.column + 1;
    const std::u16string_view keyword = ReadKeyword();
    if (keyword == u"EMPTY")
      type = ctEmpty;
    else if (keyword == u"ANY")
      type = ctAny;
    else if (keyword.empty())
      ErrorNext(-1513);
    else
      ErrorAt(-1513, keywordLine, keywordColumn, keyword);
  }
  cur_.SkipWhite();
  if (LookingAtPercent()) ErrorNext(-1059);
  Expect(u'>', -1040);
  if (!p_.OnDTDElement) return;
  bool go = true;
  p_.OnDTDElement(name, type == ctChildren ? model : std::u16string_view(), type, occurrence, line, column, go);
  p_.Continue(go);
}

// After a group's "(" (its white space not yet skipped), through its ")".
void TAXStrictReader::ReadContentGroup(int depth) {
  // Groups are read by recursion through ReadContentParticle, one level for each parenthesis, so
  // the depth has to be bounded to protect the stack.
  if (depth > DTD_MAX_GROUP_DEPTH) ErrorAt(-1520, cur_.line, cur_.column);
  cur_.SkipWhite();
  ReadContentParticle(depth);
  char16_t separator = 0;
  while (true) {
    cur_.SkipWhite();
    if (LookingAtPercent()) ErrorNext(-1059);
    if (AtEnd()) EndError(-1040, -1, -1, {}, u')');
    const char16_t c = cur_.Peek();
    if (c == u')') {
      cur_.Read();
      return;
    }
    // The first separator settles the kind of the group. In (a,b|c) it is the comma, and the "|"
    // is refused; a nested group such as (a,(b|c)) has its own.
    if ((c != u',' && c != u'|') || (separator && c != separator)) ErrorNext(-1513);
    separator = c;
    cur_.Read();
    cur_.SkipWhite();
    ReadContentParticle(depth);
  }
}

void TAXStrictReader::ReadContentParticle(int depth) {
  if (LookingAtPercent()) ErrorNext(-1059);
  if (AtEnd()) EndError(-1040, -1, -1, {}, u')');
  if (cur_.Peek() == u'(') {
    cur_.Read();
    ReadContentGroup(depth + 1);
  } else if (cur_.Peek() == u'#') {
    ErrorNext(-1513);  // "#PCDATA" only opens a model
  } else {
    ReadName(-1505);
  }
  // The sign has to follow the particle without a blank. For a nested group it is read here; for
  // the outermost one ReadElementDecl reads it, because it needs the value.
  if (!AtEnd() && (cur_.Peek() == u'?' || cur_.Peek() == u'*' || cur_.Peek() == u'+')) cur_.Read();
}

// After "<!ATTLIST".
void TAXStrictReader::ReadAttlistDecl(int line, int column) {
  Space();
  const int elementLine = cur_.line, elementColumn = cur_.column + 1;
  const std::u16string_view element = ReadName(-1505);
  if (!IsQName(element)) ErrorAt(-1055, elementLine, elementColumn, element);
  while (true) {
    const bool space = cur_.SkipWhite();
    if (LookingAtPercent()) ErrorNext(-1059);
    if (AtEnd()) EndError(-1040, -1, -1, {}, u'>');
    if (cur_.Peek() == u'>') {
      cur_.Read();
      return;
    }
    if (!space) ErrorNext(-1041);
    const int nameLine = cur_.line, nameColumn = cur_.column + 1;
    const std::u16string_view name = ReadName(-1505);
    if (!IsQName(name)) ErrorAt(-1055, nameLine, nameColumn, name);
    Space();
    const std::size_t typeFrom = cur_.pos;
    const int typeLine = cur_.line, typeColumn = cur_.column + 1;
    std::u16string_view typeText, enumValues;
    // Reads the list in parentheses for both kinds of enumeration: notation names must be names,
    // while plain values may be any tokens, so "1" is good in the second and not in the first.
    // enumValues keeps the parentheses.
    auto readList = [&](bool names) {
      const std::size_t from = cur_.pos;
      Expect(u'(', -1515);
      while (true) {
        cur_.SkipWhite();
        if (LookingAtPercent()) ErrorNext(-1059);
        names ? ReadName(-1515) : ReadNmtoken(-1515);
        cur_.SkipWhite();
        if (AtEnd()) EndError(-1040, -1, -1, {}, u')');
        if (cur_.Peek() == u')') break;
        if (cur_.Peek() != u'|') ErrorNext(-1515);
        cur_.Read();
      }
      cur_.Read();
      enumValues = cur_.text.substr(from, cur_.pos - from);
    };
    if (LookingAtPercent()) ErrorNext(-1059);
    if (!AtEnd() && cur_.Peek() == u'(') {
      readList(false);
      typeText = enumValues;
    } else {
      const std::u16string_view keyword = ReadKeyword();
      if (keyword == u"NOTATION") {
        Space();
        readList(true);
      } else if (keyword.empty()) {
        ErrorNext(-1515);
      } else if (keyword != u"CDATA" && keyword != u"ID" && keyword != u"IDREF" && keyword != u"IDREFS" &&
                 keyword != u"ENTITY" && keyword != u"ENTITIES" && keyword != u"NMTOKEN" && keyword != u"NMTOKENS") {
        ErrorAt(-1515, typeLine, typeColumn, keyword);
      }
      typeText = cur_.text.substr(typeFrom, cur_.pos - typeFrom);
      // For a notation the type is the keyword alone, and its list travels in enumValues.
      if (keyword == u"NOTATION") typeText = keyword;
    }
    Space();
    TAXDTDAttributeDefault kind = adValue;
    std::u16string_view value;
    char16_t delimiter = u'"';
    if (LookingAtPercent()) ErrorNext(-1059);
    if (!AtEnd() && cur_.Peek() == u'#') {
      cur_.Read();
      const int keywordLine = cur_.line, keywordColumn = cur_.column;
      const std::u16string_view keyword = ReadKeyword();
      kind = AttributeDefaultFromText(std::u16string(u"#") + std::u16string(keyword));
      // adValue is the kind of a default without a keyword, so getting it back here means that the
      // word after "#" was not recognised.
      if (kind == adValue) ErrorAt(-1516, keywordLine, keywordColumn, keyword);
      if (kind == adFixed) Space();
    }
    if (kind == adValue || kind == adFixed) {
      if (AtEnd()) EndError(-1516);
      delimiter = cur_.Peek();
      if (delimiter != u'"' && delimiter != u'\'') ErrorNext(-1516);
      cur_.Read();
      p_.token_ = sxAttributeValue;
      // The default is checked like a value in a tag, so an entity used in it must be declared
      // earlier in the subset, unless MustBeDeclared allows otherwise.
      value = ReadAttValue(delimiter);
      p_.token_ = sxDTD;
    }
    // The declaration has been read and checked in full by this point; what is dropped after an
    // unread external parameter entity is its effect and its event.
    const bool processed = !externalPeReferenced_ || p_.standalone_;
    if (processed && (kind == adValue || kind == adFixed) && (name == u"xmlns" || name.find(u':') != npos)) {
      // The key and the attributes are views into the document or into a stored entity's text,
      // both of which outlive this table's use. Other defaults are not kept, since only namespaces
      // are worked out from them.
      std::vector<TAttr>& list = defaults_[element];
      bool known = false;  // the first declaration of an attribute binds
      for (const TAttr& a : list) known = known || a.name == name;
      if (!known) list.push_back({name, value, nameLine, nameColumn});
    }
    if (processed && p_.OnDTDAttribute) {
      bool go = true;
      const TAXDTDAttributeType type = typeText.empty() ? atUnknown : AttributeTypeFromText(typeText);
      p_.OnDTDAttribute(element, name, type, kind, enumValues, value, delimiter, line, column, go);
      p_.Continue(go);
    }
  }
}

// After "<!ENTITY".
void TAXStrictReader::ReadEntityDecl(int line, int column) {
  Space();
  bool parameter = false;
  if (!AtEnd() && cur_.Peek() == u'%') {
    cur_.Read();
    // In a parameter entity's declaration the "%" stands alone: "<!ENTITY % a" declares one, while
    // "%a;" would be a reference, which is not allowed inside a declaration.
    if (!cur_.SkipWhite()) {
      // "%name;" here is a reference inside the declaration.
      std::size_t length;
      ErrorNext(!AtEnd() && IsNameStart(CodePointAt(cur_.text, cur_.pos, length)) ? -1059 : -1041);
    }
    parameter = true;
  }
  const int nameLine = cur_.line, nameColumn = cur_.column + 1;
  const std::u16string_view name = ReadName(-1517);
  if (name.find(u':') != npos) ErrorAt(-1058, nameLine, nameColumn, name);
  Space();
  TEntity entity;
  std::u16string_view literal;
  char16_t quote = 0;
  if (LookingAtPercent()) ErrorNext(-1059);
  if (!AtEnd() && (cur_.Peek() == u'"' || cur_.Peek() == u'\'')) {
    quote = cur_.Read();
    literal = ReadEntityValue(quote, entity.text);
  } else if (!AtEnd() && (cur_.Peek() == u'S' || cur_.Peek() == u'P')) {
    std::u16string_view publicId, systemId;
    ReadExternalId(false, publicId, systemId, -1514);
    entity.external = true;
    const bool space = cur_.SkipWhite();
    if (cur_.LookingAt(u"NDATA")) {
      // NDATA belongs to general entities only, and needs a blank before it.
      if (parameter || !space) ErrorNext(-1514);
      cur_.Advance(5);
      Space();
      ReadName(-1517);
      entity.unparsed = true;
    }
  } else {
    ErrorNext(-1508);
  }
  cur_.SkipWhite();
  if (LookingAtPercent()) ErrorNext(-1059);
  Expect(u'>', -1040);
  // The first declaration binds; the predefined entities stay what they are.
  if (externalPeReferenced_ && !p_.standalone_) return;
  if (!parameter && IsPredefinedEntity(name)) return;
  TEntities& table = parameter ? parameter_ : general_;
  // A second declaration of the same name is no fault. It is ignored together with its event, so
  // handlers see the one that counts.
  if (table.find(name) != table.end()) return;
  table.emplace(std::u16string(name), std::move(entity));
  if (!parameter && quote && p_.OnDTDEntity) {
    bool go = true;
    p_.OnDTDEntity(name, literal, quote, line, column, go);
    p_.Continue(go);
  }
}

// After the opening quote: the literal as written, its replacement text (character
// references replaced, entity references kept) into replacement.
std::u16string_view TAXStrictReader::ReadEntityValue(char16_t quote, std::u16string& replacement) {
  const std::size_t from = cur_.pos;
  // run is the start of the plain characters not yet copied; they are appended in one piece at
  // each reference and at the end. For a&#38;b&x; the replacement is "a&b&x;", while the literal
  // returned is the text as written.
  std::size_t run = from;
  while (true) {
    if (AtEnd()) EndError(-1040, -1, -1, {}, quote);
    const char16_t c = cur_.Peek();
    if (c == quote) break;
    // In the document's subset a "%" cannot stand in an entity value, either as a reference or
    // alone; the two cases differ only in the code. The message points at the "%", or at the last
    // character read.
    if (c == u'%') {
      cur_.Read();
      std::size_t length;
      if (!AtEnd() && IsNameStart(CodePointAt(cur_.text, cur_.pos, length))) ErrorAt(-1059, cur_.line, cur_.column);
      ErrorAt(-1508, cur_.line, cur_.column);
    }
    if (c != u'&') {
      cur_.Read();
      continue;
    }
    replacement.append(cur_.text.substr(run, cur_.pos - run));
    const std::size_t refFrom = cur_.pos;
    cur_.Read();
    char32_t value;
    // Only the form of an entity reference is checked here and its name is not looked up, so a
    // value may mention an entity that is declared later. A character reference is replaced at
    // once, so "&#60;" becomes a "<" that acts as markup when the text is read.
    if (ReadReference(value).empty())
      AppendCodePoint(replacement, value);
    else
      replacement.append(cur_.text.substr(refFrom, cur_.pos - refFrom));
    run = cur_.pos;
  }
  replacement.append(cur_.text.substr(run, cur_.pos - run));
  const std::u16string_view literal = cur_.text.substr(from, cur_.pos - from);
  cur_.Read();
  return literal;
}

// After "<!NOTATION".
void TAXStrictReader::ReadNotationDecl(int line, int column) {
  Space();
  const int nameLine = cur_.line, nameColumn = cur_.column + 1;
  const std::u16string_view name = ReadName(-1517);
  if (name.find(u':') != npos) ErrorAt(-1058, nameLine, nameColumn, name);
  Space();
  std::u16string_view publicId, systemId;
  if (LookingAtPercent()) ErrorNext(-1059);
  ReadExternalId(true, publicId, systemId, -1514);
  cur_.SkipWhite();
  Expect(u'>', -1040);
  if (!p_.OnDTDNotation) return;
  bool go = true;
  p_.OnDTDNotation(name, publicId, systemId, line, column, go);
  p_.Continue(go);
}

// ---------------------------------------------------------------------------
// The parser's side

void TAXCustomUniSaxParser::ParseStrict(std::u16string_view text) {
  // The reader lives for this one document. Its tables and positions refer to text, which must
  // stay in place until the parse is over.
  TAXStrictReader reader(*this, text, strictDecoding_);
  try {
    reader.Run();
  } catch (const TAXStrictReader::TError& e) {
    // Context and token are put back before Fail, because the parser's own token may have changed
    // while the error was on its way up.
    errorContext_ = e.context;
    token_ = e.context.TokenKind;
    Fail(e.code, e.value, e.line, e.column);
  }
  token_ = sxDocument;
  // Reached when the whole document was read without a fault; the path and position are reset
  // before the end event.
  path_.clear();
  pathMarks_.clear();
  cur_.line = 1;
  cur_.column = 0;
  Continue(DoEndDocument());
}

bool TAXCustomUniSaxParser::ParseBytesStrict(std::string_view bytes) {
  TXmlStrictDecoding decoding;
  // The text is decoded into a member and not a local, because Parse and the reader work on views
  // of it. A nonzero result here means that there was nothing to parse; invalid bytes are found
  // during the parse.
  if (const int result = DecodeXmlBytesStrict(bytes, decoded_, decoding)) {
    ReportInputError(result);
    return false;
  }
  // decoding is a local variable, so the pointer to it must not outlive this call. The destructor
  // clears it on every way out, including an exception from a handler or from the parse.
  struct TForget {
    const TXmlStrictDecoding*& d;
    ~TForget() { d = nullptr; }
  } forget{strictDecoding_};
  strictDecoding_ = &decoding;
  return Parse(decoded_);
}

}  // namespace qx
