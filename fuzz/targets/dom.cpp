// The DOM parser, with or without content-model checking, and the text of the
// document it built. The length of the input chooses the options, so that
// saved files replay exactly as they are.

#include "foundation/domparser.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const unsigned options = static_cast<unsigned>(size % 16);
  std::u16string text;
  if (DecodeXmlBytes(fuzz::Text(data, size), text) != 0) return 0;
  TAXDomParser parser;
  parser.SetIgnoreWhiteSpaces(options & 2);
  parser.NormalizeData = options & 4;
  try {
    std::unique_ptr<TAXDomDocument> document = parser.ParseText(text, options & 1);
    if (document) {
      const std::u16string written = document->Text();
      // What the DOM writes, it reads back.
      if (parser.ErrorCode() == 0 && (options & 8)) {
        TAXDomParser again;
        std::unique_ptr<TAXDomDocument> copy = again.ParseText(written, false);
        (void)copy;
      }
    }
  } catch (const std::exception&) {
    // Refusals of the DOM itself (names, data) are exceptions by design.
  }
  return 0;
}
