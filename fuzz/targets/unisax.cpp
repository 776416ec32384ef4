// The Unicode SAX parser on raw bytes (decoded by their byte-order mark or
// declaration), with and without the span tree the XML editor uses, and in the
// strict mode of the editor's well-formedness check.

#include "foundation/unisax.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  {
    TAXCustomUniSaxParser parser;
    parser.IgnoreWhiteSpaces = size % 2 == 0;
    parser.ParseBytes(bytes);
    (void)parser.ErrorMessage(parser.ErrorCode());
  }
  {
    TAXCustomUniSaxParser parser;
    parser.ErrorOptions = sxStrict;
    parser.ParseBytes(bytes);
    (void)parser.ErrorMessage(parser.ErrorCode());
  }
  std::u16string text;
  if (DecodeXmlBytes(bytes, text) != 0) return 0;
  TAXCustomUniSaxParser parser;
  std::unique_ptr<TAXPathInfo> tree = parser.ParseWithPathInfo(text);
  if (tree) {
    // Look up a few places, as the editor does for the cursor.
    for (int line = 1; line <= 3; ++line)
      for (int column : {0, 1, 7, 40}) (void)tree->FindAt(line, column);
  }
  return 0;
}
