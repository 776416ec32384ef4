/*
 * Passes rich text through the XML writer without indentation and back through the XML reader; the
 * value pair wraps the same two calls in control escapes, so the test for a leading "<" sees
 * decoded text.
 */
#include "foundation/richdoc/richdocstream.h"

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"

namespace qx {

std::string WriteRichStreamText(const TRichData& data) {
  TRichXmlOptions options;
  options.Indent = false;
  return WriteRichXml(data, options);
}

bool ReadRichStreamText(std::string_view text, TRichData& data) {
  // Leading white space is trimmed for this test only; the reader gets the text as it came.
  if (!StartsWithText(TrimLeft(text), "<")) {
    GetEventHandler()->AddEvent("Rich text in the original binary stream format cannot be read", 2);
    return false;
  }
  return ReadRichXml(text, data);
}

std::string WriteRichStreamValue(const TRichData& data) {
  return EncodeControlEscapes(WriteRichStreamText(data));
}

bool ReadRichStreamValue(std::string_view value, TRichData& data) {
  return ReadRichStreamText(DecodeControlEscapes(value), data);
}

}  // namespace qx
