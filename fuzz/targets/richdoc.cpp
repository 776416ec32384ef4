// The stored rich-text reader; what it reads is written and read back.

#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietServices();
  const std::string_view text = fuzz::Text(data, size);
  TRichData document;
  if (ReadRichXml(text, document)) {
    const std::string written = WriteRichXml(document);
    TRichData again;
    if (!ReadRichXml(written, again)) __builtin_trap();  // the writer gave what the reader refuses
    (void)WriteRichStreamValue(again);
  }
  TRichData stream;
  ReadRichStreamValue(text, stream);
  fuzz::ClearLog();
  return 0;
}
