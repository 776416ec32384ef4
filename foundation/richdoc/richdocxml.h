#pragma once
// The stored form of rich text: XML under the root element "richdata" (see
// README.md in this folder for the elements and attributes). The writer gives
// well-formed UTF-8 without an XML declaration and never the text "]]>", so the
// result can stand inside a CDATA section. The reader is tolerant: unknown
// elements and values that do not read are skipped with a warning (level 2) in
// the event log; text that is not well-formed, or whose root element is not
// "richdata", is refused with a warning and leaves the document as it was.

#include <string>
#include <string_view>

#include "foundation/richdoc/richdoc.h"

namespace qx {

struct TRichXmlOptions {
  bool Indent = true;  // one element a line (CR LF), indented; off: all on one line
};

// The whole of Data, the style sheet first. An empty document is written too
// ("<richdata>...<document/></richdata>"); callers that store "" for an empty
// document test TRichData::IsEmpty first.
std::string WriteRichXml(const TRichData& data, const TRichXmlOptions& options = {});

// Replaces Data's document with the one read. A style list element
// ("textstyles", "parastyles", "liststyles") replaces that list of the style
// sheet; a list the text does not hold stays as it was. Style numbers out of
// range become 0 (with a warning); the result is normalized and numbered.
// False, with Data unchanged, when the text cannot be read.
bool ReadRichXml(std::string_view text, TRichData& data);

}  // namespace qx
