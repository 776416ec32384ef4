#pragma once
// The dynamic property macros: $vof(, $bind(, $if(, $xsl( and $html( calls in
// property values become the XSL that evaluates them per request; $repeat(
// only marks a value as dynamic. Also the scanners other code uses to find
// macro calls, and the syntax checks that run generated tests, selects and
// fragments through the XSLT processor. In HTML-document mode nothing is
// converted or checked.
//
// ContainsMacroCall and FindDelimiterOutsideNesting live in foundation/xmltext.h,
// where the file readers below the compiler need them too.

#include <string>
#include <vector>

#include "foundation/xmltext.h"

namespace qx {

// Private marker characters of property texts during a compile.
inline constexpr char kEntityOpenMarker = '\x0E';   // "&" opening an entity reference
inline constexpr char kSingleQuoteMarker = '\x0F';  // private single quote
inline constexpr char kDoubleQuoteMarker = '\x10';  // private double quote
inline constexpr char kOpenMarker = '\x11';         // "<"; opens a marked section
inline constexpr char kCloseMarker = '\x12';        // ">"; closes a marked section
inline constexpr char kBlankMarker = '\x13';        // a blank
// kMacroLtMarker (20, "<" inside a macro argument) is in compiler/xsltext.h.

// 1-based position of the first $bind(, $if(, $vof( or $xsl( call; 0 for none.
int FirstMacroPos(const std::string& text);
// True when some Marker is followed by a name of the expression language and "(".
bool ContainsFunctionCall(const std::string& text, char marker);

// The ";"-separated items of a $if( argument list (the call itself may lead):
// condition;value pairs and an optional else value. A longer list of an even
// count gets an empty else value.
std::vector<std::string> SplitIfArguments(const std::string& text);
// Removes every run from a marker 17 through the next marker 18.
std::string StripMarkedSections(const std::string& text);
// A test expression with its data paths rewritten and recorded.
std::string PrepareXslTest(const std::string& expression);

// Every macro call of Text made XSL; Context names the property in messages.
std::string ConvertMacrosToXsl(const std::string& text, const std::string& context = {});
// The argument of a $vof( call; Chained writes the xsl:when of an enclosing choose.
std::string VofToXsl(const std::string& argument, bool chained);
// The argument of a $if( call. Fewer than two items raise EOMUserError.
std::string IfToXsl(const std::string& arguments, const std::string& context);
// An attribute that is present or absent (checked, disabled ...) from a
// dynamic value; problems come back as a message text in place of the XSL.
std::string BoolAttributeToXsl(const std::string& name, const std::string& value);

// How $vof( writes a plain value: blank xsl:value-of, "1" the spaces template,
// "2" the line-breaks template. Only the text emitter changes it, for the
// time of one conversion.
const std::string& VofOutputMode();
void SetVofOutputMode(const std::string& mode);

// The element path of the current element, ":" and Context.
std::string GetMessagePrefix(const std::string& context);

// Syntax checks; errors are logged at level 3 with the message prefix and the
// compile goes on.
void CheckXslTest(const std::string& expression, const std::string& context);
void CheckXslSelect(const std::string& expression, const std::string& context);
void CheckXslFragment(const std::string& fragment, const std::string& context);
// Parses Stylesheet and runs it once over an empty document.
void CheckXslWithParser(const std::string& stylesheet, const std::string& context);

// Makes the page printer convert macros through ConvertMacrosToXsl.
void InstallMacroConverter();

}  // namespace qx
