/*
 * Checks XML text or bytes, finds the element at a position and writes text again in pretty
 * layout, using a parser that the caller lends. Wrapped text passes through WrapInTopRoot before
 * the parse, and the line numbers that come back are shifted to the caller's own text. The parsing
 * functions switch the parser to raising errors, so a syntax error arrives as an exception and is
 * turned into a TXmlTextError. The error position is read from the parser itself, so this must
 * happen before the parser is used again.
 */
#include "xmleditor/xmltextparse.h"

#include <algorithm>
#include <memory>

#include "foundation/domparser.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"

namespace qx {

namespace {

// The break after the start tag leaves the text's columns as they were, so only the line number
// needs shifting. A change here must be matched in WrapperLines and in the name test of
// FindXmlElementAt.
constexpr std::u16string_view kWrapStart = u"<toproot>\r\n";
constexpr std::u16string_view kWrapEnd = u"\r\n</toproot>";

// Lines of the text as the view counts them: CR LF, CR and LF each end one.
int LineCount(std::u16string_view text, int* lastLength) {
  // Counting starts at one, so an empty text has one line of length 0. "ab\r\nc" gives 2 lines and
  // a last length of 1; a text that ends in a break has an empty last line.
  int lines = 1;
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      ++lines;
      length = 0;
    } else {
      ++length;
    }
  }
  if (lastLength) *lastLength = length;
  return lines;
}

// The parser's message again, with the position given.
void SetError(TXmlTextError& error, const std::string& message, int line, int column) {
  error.Message = Format("%s Line %d, Position %d.", message, line, column);
  error.Line = line;
  error.Column = column;
}

// Must run inside the catch block, while the parser still holds the failure. Unwrapped text keeps
// the exception's message, since its position already refers to the caller's text; wrapped text
// gets a message built from the error code and the shifted position.
void TakeSaxError(const TAXCustomUniSaxParser& parser, std::u16string_view text, bool wrapped, TXmlTextError& error,
                  const char* fallback) {
  int line = parser.ErrorLine();
  int column = parser.ErrorColumn();
  if (!wrapped) {
    error.Message = fallback;
    error.Line = line;
    error.Column = column;
    return;
  }
  UnwrapPosition(text, line, column);
  SetError(error, parser.ErrorMessage(parser.ErrorCode()), line, column);
}

// The length of an XML declaration the text begins with, 0 without one. The
// wrapper goes after it, on the same line, so that the declaration stays first.
std::size_t DeclarationLength(std::u16string_view text) {
  // The blank or tab after the name is required, so that an instruction such as "<?xml-stylesheet"
  // is not taken for a declaration.
  if (text.substr(0, 6) != u"<?xml " && text.substr(0, 6) != u"<?xml\t") return 0;
  const std::size_t end = text.find(u"?>");
  // For `<?xml version="1.0"?><a/>` the "?>" is found at 19 and the length is 21. A declaration
  // that is never closed counts as none, and the wrapper then goes in front of it.
  return end == std::u16string_view::npos ? 0 : end + 2;
}

// Lines the wrapper adds in front of the text.
int WrapperLines(std::u16string_view text) {
  return DeclarationLength(text) > 0 ? 0 : 1;
}

}  // namespace

std::u16string WrapInTopRoot(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + kWrapStart.size() + kWrapEnd.size());
  if (const std::size_t declaration = DeclarationLength(text)) {
    out += text.substr(0, declaration);
    out += u"<toproot>";
    out += text.substr(declaration);
  } else {
    out += kWrapStart;
    out += text;
  }
  out += kWrapEnd;
  return out;
}

void UnwrapPosition(std::u16string_view text, int& line, int& column) {
  int lastLength = 0;
  const int lines = LineCount(text, &lastLength);
  // The wrapper's start tag is line 1; the text begins on line 2 (after a
  // declaration the wrapper shares its line).
  line -= WrapperLines(text);
  if (line < 1) {
    line = 1;
    column = 0;
  } else if (line > lines) {
    line = lines;
    column = lastLength;
  }
  column = std::max(0, column);
}

bool CheckXmlText(TAXCustomUniSaxParser& parser, std::u16string_view text, bool wrapped, TXmlTextError& error) {
  const bool raise = parser.RaiseErrors;
  parser.RaiseErrors = true;
  // Puts the caller's setting back on every way out, including exceptions not caught below.
  struct TRestore {
    TAXCustomUniSaxParser& p;
    bool raise;
    ~TRestore() { p.RaiseErrors = raise; }
  } restore{parser, raise};
  try {
    const bool ok = wrapped ? parser.Parse(WrapInTopRoot(text)) : parser.Parse(text);
    // A handler that stopped the parse leaves no message.
    if (!ok) error = {};
    return ok;
  } catch (const Exception& e) {
    TakeSaxError(parser, text, wrapped, error, e.what());
    return false;
  }
}

bool CheckXmlBytes(TAXCustomUniSaxParser& parser, std::string_view bytes, TXmlTextError& error) {
  struct TRestore {
    TAXCustomUniSaxParser& p;
    bool raise;
    TAXSaxErrorOptions options;
    ~TRestore() {
      p.RaiseErrors = raise;
      // Both settings are saved when the guard is built, so it has to stand before the assignments
      // that follow it.
      p.ErrorOptions = options;
    }
  } restore{parser, parser.RaiseErrors, parser.ErrorOptions};
  parser.RaiseErrors = true;
  parser.ErrorOptions = sxStrict;
  try {
    const bool ok = parser.ParseBytes(bytes);
    if (!ok) error = {};
    return ok;
  } catch (const Exception& e) {
    error.Message = e.what();
    error.Line = parser.ErrorLine();
    error.Column = parser.ErrorColumn();
    return false;
  }
}

bool FindXmlElementAt(TAXCustomUniSaxParser& parser, std::u16string_view text, bool wrapped, int line, int column,
                      TXmlElementSpan& span, TXmlTextError& error) {
  // Cleared first, so that Found is false on each early return, whether the parse failed or no
  // element was hit.
  span = {};
  const bool raise = parser.RaiseErrors;
  parser.RaiseErrors = true;
  struct TRestore {
    TAXCustomUniSaxParser& p;
    bool raise;
    ~TRestore() { p.RaiseErrors = raise; }
  } restore{parser, raise};
  std::unique_ptr<TAXPathInfo> paths;
  try {
    paths = parser.ParseWithPathInfo(wrapped ? WrapInTopRoot(text) : std::u16string(text));
  } catch (const Exception& e) {
    TakeSaxError(parser, text, wrapped, error, e.what());
    return false;
  }
  if (!paths) return true;
  const int offset = wrapped ? WrapperLines(text) : 0;
  TAXPathInfo* node = paths->FindAt(line + offset, column);
  // Finding nothing is not an error: the result is true with Found still false.
  if (!node) return true;
  // The wrapper itself is no element of the text.
  if (wrapped && !node->Parent() && node->Name == u"toproot") return true;
  int lastLength = 0;
  const int lines = LineCount(text, &lastLength);
  span.Found = true;
  span.StartLine = node->StartLine - offset;
  span.StartColumn = node->StartColumn;
  span.EndLine = node->EndLine - offset;
  span.EndColumn = node->EndColumn;
  // An end beyond the last line is drawn back to the end of the text, so that the caller can
  // select the span in its own lines.
  if (span.EndLine > lines) {
    span.EndLine = lines;
    span.EndColumn = lastLength;
  }
  span.StartLine = std::clamp(span.StartLine, 1, lines);
  return true;
}

bool FormatXmlText(TAXDomParser& parser, std::u16string_view text, bool wrapped, int indent, bool normalize,
                   std::u16string& out, TXmlTextError& error) {
  std::unique_ptr<TAXDomDocument> document;
  const bool raise = parser.RaiseErrors();
  // No guard object is used here; the setting is put back by hand in the catch block and again
  // after a successful parse.
  parser.SetRaiseErrors(true);
  try {
    document = parser.ParseText(wrapped ? WrapInTopRoot(text) : std::u16string(text), true);
  } catch (const Exception& e) {
    parser.SetRaiseErrors(raise);
    int line = parser.ErrorLine();
    int column = parser.ErrorColumn();
    if (wrapped) {
      UnwrapPosition(text, line, column);
      SetError(error, parser.Parser().ErrorMessage(parser.ErrorCode()), line, column);
    } else {
      error.Message = e.what();
      error.Line = line;
      error.Column = column;
    }
    return false;
  }
  parser.SetRaiseErrors(raise);
  if (!document) {
    error = {"The document could not be read.", 0, 0};
    return false;
  }
  try {
    if (wrapped && document->ChildCount() == 1 && document->GetChild(0)->Kind() == sxElement) {
      auto* wrapper = static_cast<TAXDomElement*>(document->GetChild(0));
      // Held owns the detached wrapper and so keeps Top valid while its children are moved out.
      // Only a sole top-level element is unwrapped in this way.
      std::unique_ptr<TAXDomTreeNode> held = document->ExtractChild(wrapper);
      auto* top = static_cast<TAXDomElement*>(held.get());
      // Taking the first child each time shortens the list until it is empty. A blank text node is
      // dropped and freed at the end of its pass; text with other characters moves to the
      // document's top level like the elements.
      while (top->ChildCount() > 0) {
        std::unique_ptr<TAXDomTreeNode> child = top->ExtractChild(top->GetChild(0));
        // The breaks around the elements are the wrapper's, not the text's.
        if (child->Kind() == sxCharData && Trim(WideToUtf8(static_cast<TAXDomCharData*>(child.get())->Data())).empty())
          continue;
        document->AddElementNode(std::move(child));
      }
    }
    document->ExpandTabs(indent);
    std::u16string written;
    document->WriteNode(written, indent, true, normalize, {});
    // Lines, not their breaks.
    std::u16string lines;
    // CR LF and a lone CR both become one LF, so "a\r\nb\rc" turns into "a\nb\nc". The result is
    // never longer than Written, so the reserved space is enough.
    lines.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] == u'\r') {
        if (i + 1 < written.size() && written[i + 1] == u'\n') ++i;
        lines += u'\n';
      } else {
        lines += written[i];
      }
    }
    // Assigned last, after the steps that can throw, so a failure leaves the caller's text as it
    // was.
    out = std::move(lines);
    return true;
  } catch (const std::exception& e) {
    // The catch is wider than the one around the parse, so standard library failures while
    // writing, such as running out of memory, are reported too.
    error = {e.what(), 0, 0};
    return false;
  }
}

}  // namespace qx
