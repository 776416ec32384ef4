/*
 * Turns property texts into escaped XML, XSL or HTML output and decodes entities back to
 * characters. TextToXmlLines cuts a value at its line breaks and hands the pieces to TextToXml,
 * which walks them once: macro arguments go to CopyMacroArgument, runs of blanks are widened by
 * BlankRun, and other characters are escaped one at a time. The replacement functions share
 * NextMatch and Replaced, so a text without a match is searched once and not rebuilt. The output
 * mode is read from CompileSettings() during the call, so the settings must be in place before a
 * text is converted.
 */
#include "compiler/xsltext.h"

#include <algorithm>

#include "compiler/compilesettings.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Folds ASCII letters only. Other bytes, such as those of a multi-byte UTF-8 character, pass
// unchanged, so accented letters match in their own case alone.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesAt(std::string_view text, size_t at, std::string_view what, bool caseSensitive) {
  // This test must come first, because the loop below indexes Text without a check of its own.
  if (at + what.size() > text.size()) return false;
  for (size_t k = 0; k < what.size(); ++k) {
    const char a = text[at + k], b = what[k];
    if (caseSensitive ? a != b : Lower(a) != Lower(b)) return false;
  }
  return true;
}

// The dynamic macros whose arguments are left for the macro converter.
constexpr std::string_view kMacroNames[] = {"vof(", "xsl(", "if(", "bind(", "html("};

// Length of the macro name with "(" that opens at the "$" at At; 0 for none.
size_t MacroAt(std::string_view text, size_t at) {
  // A "$" behind another "$" opens no macro: in "$$if(" the first is followed by "$" and the
  // second is refused here, so the passage counts as plain text.
  if (text[at] != '$' || (at > 0 && text[at - 1] == '$')) return 0;
  for (std::string_view name : kMacroNames)
    if (MatchesAt(text, at + 1, name, true)) return name.size();
  return 0;
}

// Copies the argument that starts at I (just behind its "(") up to and
// including the ")" that closes it; "(" and "[" nest, quotes protect. With
// MarkLt a "<" outside quotes becomes the private marker. With DropClose the
// closing ")" is not written. Answers the index behind what was read.
size_t CopyMacroArgument(std::string_view text, size_t i, bool markLt, bool dropClose, std::string& out) {
  // Starts at 1 for the "(" the caller has already read. Both kinds of bracket share the counter:
  // for "a[1])" it goes 1, 2, 1, 0, and the last ")" ends the argument.
  int depth = 1;
  char quote = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Until the same quote character returns, brackets and "<" are plain text, so a ")" inside a
    // string does not end the argument.
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
      continue;
    }
    switch (c) {
      case '\'':
      case '"': quote = c; break;
      case '(':
      case '[': ++depth; break;
      case ')':
      case ']':
        if (--depth == 0) {
          if (!dropClose) out += c;
          return i + 1;
        }
        break;
      case '<':
        if (markLt) {
          out += kMacroLtMarker;
          // Goes on with the next character and skips the copy below the switch, so the marker
          // replaces the "<" instead of preceding it.
          continue;
        }
        break;
      default: break;
    }
    out += c;
  }
  // Reached when no bracket closes the argument: the rest of the text has been copied, and the
  // returned size ends the caller's loop.
  return i;
}

// N blanks as the browser keeps them: non-breaking spaces and blanks in turn.
std::string BlankRun(size_t count, bool atEdge) {
  if (count == 1 && !atEdge) return " ";
  const bool xsl = !CompileSettings().HtmlMode;
  std::string out;
  // Even positions give the non-breaking space, so 3 blanks become "&nbsp; &nbsp;" in HTML mode.
  // For XSL the "&" is escaped once more: the stylesheet parser turns "&amp;nbsp;" into "&nbsp;",
  // and the xsl:text with output escaping disabled writes it out unchanged.
  for (size_t k = 0; k < count; ++k) out += k % 2 == 0 ? (xsl ? "&amp;nbsp;" : "&nbsp;") : " ";
  if (xsl) out = "<xsl:text disable-output-escaping=\"yes\">" + out + "</xsl:text>";
  return out;
}

}  // namespace

namespace {

// Every printed line is searched, mostly without a match: find the next match
// and copy the runs in between whole.
size_t NextMatch(std::string_view text, std::string_view from, size_t at, bool caseSensitive) {
  // From must not be empty, because its first character is read below; the public functions test
  // this before they search.
  if (caseSensitive) return text.find(from, at);
  constexpr size_t npos = std::string_view::npos;
  // Candidates are the next first character in either case, each found by block search.
  const char lower = Lower(from[0]);
  // For a character without case both forms are equal; the upper search then stays at npos, so no
  // position is visited twice.
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
  size_t nextLower = text.find(lower, at), nextUpper = upper == lower ? npos : text.find(upper, at);
  for (;;) {
    const size_t candidate = std::min(nextLower, nextUpper);
    if (candidate == npos || MatchesAt(text, candidate, from, false)) return candidate;
    // Only the search that supplied the failed candidate moves on. For "ab" in "xAaB" the
    // candidates are 1 (upper) and 2 (lower); "Aa" fails, the upper search runs out, and "aB"
    // matches at 2.
    if (candidate == nextLower)
      nextLower = text.find(lower, candidate + 1);
    else
      nextUpper = text.find(upper, candidate + 1);
  }
}

// Takes the first match from the caller, which has already searched for it.
std::string Replaced(std::string_view text, size_t match, std::string_view from, std::string_view to,
                     bool caseSensitive) {
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  while (match != std::string_view::npos) {
    out.append(text, done, match - done);
    out += to;
    // The search resumes behind the match in the source, so inserted text is not searched again
    // and matches do not overlap: "aa" to "b" turns "aaa" into "ba".
    done = match + from.size();
    match = NextMatch(text, from, done, caseSensitive);
  }
  out.append(text, done);
  return out;
}

}  // namespace

std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to, bool caseSensitive) {
  // An empty From counts as no match and leaves the text as it is.
  const size_t match = from.empty() ? std::string_view::npos : NextMatch(text, from, 0, caseSensitive);
  if (match == std::string_view::npos) return std::string(text);
  return Replaced(text, match, from, to, caseSensitive);
}

bool ReplaceAllTextIn(std::string& text, std::string_view from, std::string_view to, bool caseSensitive) {
  const size_t match = from.empty() ? std::string_view::npos : NextMatch(text, from, 0, caseSensitive);
  if (match == std::string_view::npos) return false;
  // The result is built completely before it is assigned, so From and To may be views into Text
  // itself.
  text = Replaced(text, match, from, to, caseSensitive);
  return true;
}

bool HasXmlSpecialChars(std::string_view text) {
  return text.find_first_of("&<>") != std::string_view::npos;
}

std::string SemicolonMarkerToSemicolon(std::string_view text) {
  return ReplaceAllText(text, kSemicolonMarker, ";");
}

std::string RemoveTabsAndLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

std::string NbspForMode(std::string_view text) {
  return ReplaceAllText(text, "&nbsp;", CompileSettings().Nbsp);
}

std::string XmlEscape(std::string_view text) {
  return EscapeXmlText(text);
}

// ">" and the apostrophe stay as they are, so the result belongs between double quotes.
std::string XmlAttrEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string XmlTextEscape(std::string_view text) {
  return EscapeXmlContent(text);
}

std::string XmlEntitiesToText(std::string_view text) {
  std::string s = ReplaceAllText(text, "&apos;", "'");
  s = ReplaceAllText(s, "&quot;", "\"");
  s = ReplaceAllText(s, "&gt;", ">");
  s = ReplaceAllText(s, "&lt;", "<");
  // "&amp;" must come last: "&amp;lt;" then ends as the text "&lt;". Decoded first, it would be
  // decoded a second time and end as "<".
  return ReplaceAllText(s, "&amp;", "&");
}

std::string XmlBlankEntitiesToText(std::string_view text) {
  return UnescapeSpaces(text);
}

std::string XmlBlankEntitiesAndAmpToText(std::string_view text) {
  return ReplaceAllText(UnescapeSpaces(text), "&amp;", "&");
}

std::string RepeatText(std::string_view text, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += text;
  return out;
}

std::string TextToXml(std::string_view input, bool attributeMode, bool blankMode, std::string_view macroHint) {
  // Most values hold nothing to escape, no macro and no blank that counts.
  static constexpr std::string_view kSpecials = "$&<>\"\x15 ";
  static_assert(kSpecials[5] == kHtmlMacroMarker);
  // The blank is the last character of kSpecials, so cutting one character off takes it out of the
  // search when BlankMode is off.
  if (input.find_first_of(kSpecials.substr(0, blankMode ? kSpecials.size() : kSpecials.size() - 1)) ==
      std::string_view::npos)
    return std::string(input);
  const bool html = CompileSettings().HtmlMode;
  // Shrinks "$html(", in any case of its letters, to one marker character that the loop can
  // recognise with a single comparison.
  const std::string text =
      html ? ReplaceAllText(input, "$html(", std::string(1, kHtmlMacroMarker), false) : std::string(input);
  if (text.empty()) return {};
  bool hasMacros;
  if (macroHint == "1")
    hasMacros = true;
  else if (macroHint == "2")
    hasMacros = false;
  else
    hasMacros = ContainsMacroCall(text);

  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!html) {
      if (const size_t name = MacroAt(text, i)) {
        const bool markLt = text.compare(i + 1, 4, "xsl(") != 0 && text.compare(i + 1, 5, "html(") != 0;
        out.append(text, i, name + 1);
        i = CopyMacroArgument(text, i + 1 + name, markLt, false, out);
        continue;
      }
    } else if (c == kHtmlMacroMarker) {
      // The marker stands for the "$html(" and the closing ")" is dropped, so "$html(<b>x</b>)"
      // leaves just "<b>x</b>".
      i = CopyMacroArgument(text, i + 1, false, true, out);
      continue;
    }
    if (c == ' ' && blankMode) {
      size_t end = i;
      while (end < text.size() && text[end] == ' ') ++end;
      const size_t count = end - i;
      const bool atStart = i == 0, atEnd = end == text.size();
      if (!attributeMode) {
        // A single blank stays plain only inside a text without macros. With macros the edge flag
        // below is set, so even one inner blank becomes non-breaking.
        if (count == 1 && !hasMacros && !atStart && !atEnd)
          out += ' ';
        else
          out += BlankRun(count, hasMacros || atStart || atEnd);
      } else if (!html && hasMacros && atStart) {
        // XSLT drops text nodes of nothing but whitespace from a stylesheet unless they stand in
        // xsl:text, so leading blanks are wrapped.
        out += "<xsl:text>" + std::string(count, ' ') + "</xsl:text>";
      } else {
        out.append(count, ' ');
      }
      i = end;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attributeMode)
          out += "&quot;";
        else
          out += c;
        break;
      default: out += c;
    }
    ++i;
  }
  return out;
}

std::string TextToXmlLines(std::string_view input, bool attributeMode, bool blankMode) {
  if (input.empty()) return {};
  // Decided once for the whole value, so a line without a macro has its blanks treated like the
  // lines that hold one.
  const std::string hint = ContainsMacroCall(input) ? "1" : "2";
  if (input.find_first_of("\r\n") == std::string_view::npos) return TextToXml(input, attributeMode, blankMode, hint);
  // Joins each CR LF pair first; otherwise the loop below, which also accepts a lone CR or LF,
  // would write two line breaks for it.
  const std::string text = ReplaceAllText(input, "\r\n", "\n");
  const std::string& lineBreak = CompileSettings().LineBreak;
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    // Empty lines add no text but still get their break, so "a\n\nb" gives two line breaks between
    // "a" and "b".
    if (i > start) out += TextToXml(std::string_view(text).substr(start, i - start), attributeMode, blankMode, hint);
    if (i < text.size()) out += lineBreak;
    start = i + 1;
  }
  return out;
}

// These are refused in the first place only: "a-1" passes, "1a" does not.
const std::string kXmlNameStartChars = "-:.0123456789";
const std::string kXmlNameForbiddenChars = " ?<>[]{}()$@\"=*&/\\!'^+%~;,|`";

bool ValidateXmlName(const std::string& name, std::string& message) {
  message.clear();
  // An empty name fails with Message left empty, so callers must go by the result and not by the
  // message.
  if (name.empty()) return false;
  if (kXmlNameStartChars.find(name[0]) != std::string::npos) {
    message = Format("A name can not start with the following characters: %s", kXmlNameStartChars);
    return false;
  }
  if (name.find_first_of(kXmlNameForbiddenChars) != std::string::npos) {
    message = Format("A name cannot contain the following characters: %s ", kXmlNameForbiddenChars);
    return false;
  }
  return true;
}

}  // namespace qx
