#pragma once
// Text conversions of the page compiler: escaping for XML text and attributes,
// entity decoding, property texts made XML or XSL output with their dynamic
// macros kept intact and runs of blanks preserved, and element-name checks.
// Several of them follow the output mode of the most recent page compile
// (CompileSettings().HtmlMode). Writing a text as a UTF-8 file is
// SaveTextAsUtf8File of foundation/xmltext.h.

#include <string>
#include <string_view>

#include "foundation/xmltext.h"

namespace qx {

// Private marker characters of property texts during a compile.
inline constexpr char kMacroLtMarker = '\x14';    // "<" inside a macro argument
inline constexpr char kHtmlMacroMarker = '\x15';  // "$html(" in HTML mode

// Every occurrence of From; with CaseSensitive off letters match in any case.
std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to,
                           bool caseSensitive = true);
// The same on Text itself, which is left untouched (and uncopied) without a
// match; true when something was replaced.
bool ReplaceAllTextIn(std::string& text, std::string_view from, std::string_view to, bool caseSensitive = true);

bool HasXmlSpecialChars(std::string_view text);
// The marker of a ";" that the XSL output spells out; see SemicolonMarkerToSemicolon.
inline constexpr std::string_view kSemicolonMarker = "$semi-column.";
// Every "$semi-column." becomes ";".
std::string SemicolonMarkerToSemicolon(std::string_view text);
std::string RemoveTabsAndLineBreaks(std::string_view text);
// Every "&nbsp;" becomes the non-breaking space of the output mode.
std::string NbspForMode(std::string_view text);

// "&", the apostrophe (not in HTML-document mode), ">", "<" and the double quote.
std::string XmlEscape(std::string_view text);
// "&", "<" and the double quote.
std::string XmlAttrEscape(std::string_view text);
// "&", ">" and "<".
std::string XmlTextEscape(std::string_view text);
// "&apos;", "&quot;", "&gt;", "&lt;" and last "&amp;" back to their characters.
std::string XmlEntitiesToText(std::string_view text);
// "&nbsp;" and "&#x20;" (any case) a blank, "&#xa;" (any case) CR LF.
std::string XmlBlankEntitiesToText(std::string_view text);
// The same, then "&amp;" becomes "&".
std::string XmlBlankEntitiesAndAmpToText(std::string_view text);
// Empty for Count below 1.
std::string RepeatText(std::string_view text, int count);

// A property value as XML or XSL output text. Outside the dynamic macros
// "&", "<", ">" (and in AttributeMode the double quote) become entities;
// inside them nothing is escaped, except that "<" outside quotes becomes the
// private marker 20 in macros other than "$xsl(" and "$html(". In HTML mode
// a "$html(...)" passage is copied raw. With BlankMode runs of blanks survive
// the browser as alternating non-breaking spaces. MacroHint "1": the text holds
// macros, "2": it does not, blank: decided from the text.
std::string TextToXml(std::string_view text, bool attributeMode, bool blankMode, std::string_view macroHint = {});
// The same per line; every line break becomes the mode's line break tag.
std::string TextToXmlLines(std::string_view text, bool attributeMode, bool blankMode);

// The characters a name must not start with, and those it must not contain.
extern const std::string kXmlNameStartChars;
extern const std::string kXmlNameForbiddenChars;
// False with the reason in Message for an empty or ill-formed element name.
bool ValidateXmlName(const std::string& name, std::string& message);

}  // namespace qx
