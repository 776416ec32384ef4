#pragma once
// The parse-and-format steps of the XML commands (check, select the current
// element, pretty format, normalise), over a text rather than a window, so that
// the editor's document window and the studio's XML editor run the same code.
//
// With Wrapped the text is parsed inside a "<toproot>" element on lines of
// its own, so that a text with several top-level elements (or none) passes;
// every position reported back is one of the text itself.

#include <string>
#include <string_view>

namespace qx {

class TAXCustomUniSaxParser;
class TAXDomParser;

// Where the parser stopped: the message, a line counted from 1 and a column
// from 0 of the text given (not of the wrapped one).
struct TXmlTextError {
  std::string Message;
  int Line = 0;
  int Column = 0;
};

// "<toproot>" CR LF + text + CR LF "</toproot>"; after an XML declaration
// that begins the text the start tag follows it on its line instead.
std::u16string WrapInTopRoot(std::u16string_view text);
// A position the parser reported in the wrapped text, as one of the text:
// the wrapper's lines fall onto the text's first and last positions.
void UnwrapPosition(std::u16string_view text, int& line, int& column);

// True for a well-formed text; false with the error otherwise (an empty
// message when a handler stopped the parse without one).
bool CheckXmlText(TAXCustomUniSaxParser& parser, std::u16string_view text, bool wrapped, TXmlTextError& error);

// The well-formedness check of a document's bytes, as a file holds them: every
// constraint of XML and of namespaces, the bytes' encoding included (the
// parser's strict mode). False with the first fault otherwise.
bool CheckXmlBytes(TAXCustomUniSaxParser& parser, std::string_view bytes, TXmlTextError& error);

// The span of the innermost element holding the position (line from 1,
// column from 0); Found is false when no element holds it. False (with the
// error) when the text is not well formed.
struct TXmlElementSpan {
  bool Found = false;
  int StartLine = 0, StartColumn = 0, EndLine = 0, EndColumn = 0;
};
bool FindXmlElementAt(TAXCustomUniSaxParser& parser, std::u16string_view text, bool wrapped, int line, int column,
                      TXmlElementSpan& span, TXmlTextError& error);

// The text written again in pretty layout with Indent blanks a level,
// character data normalised when asked; lines are joined with "\n". False
// (with the error, Out untouched) when it cannot be parsed or written.
bool FormatXmlText(TAXDomParser& parser, std::u16string_view text, bool wrapped, int indent, bool normalize,
                   std::u16string& out, TXmlTextError& error);

}  // namespace qx
