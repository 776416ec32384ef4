// The DTD subset parser and the content-model parser on the same text.

#include "foundation/dtd.h"
#include "foundation/widestrings.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = Utf8ToWide(fuzz::Text(data, size));
  TAXSaxDTDParser parser;
  // Taken from the input length, so a saved file replays with the same setting.
  parser.RefuseDuplicateElements = size % 2 == 1;
  std::size_t seen = 0;
  // One content parser serves both the callbacks and the direct call at the end, so it is also run
  // repeatedly, after refused models too. The callbacks hold it and the counter by reference.
  TAXSaxContentParser content;
  parser.OnElement = [&](std::u16string_view, std::u16string_view child, TAXDTDElementContentType type,
                         TAXDTDElementOccurrence, int, int, bool&) {
    ++seen;
    // Only element declarations with child content have a model to parse.
    if (type == ctChildren && !child.empty()) {
      TAXElementContentNode root;
      TAXDTDErrorInfo info;
      if (content.Parse(child, root, 1, info) == 0) {
        std::vector<std::u16string_view> names;
        root.CollectNames(names);
        seen += root.ModelText().size() + names.size();
      }
    }
  };
  parser.OnAttribute = [&](std::u16string_view, std::u16string_view, TAXDTDAttributeType, TAXDTDAttributeDefault,
                           std::u16string_view, std::u16string_view, char16_t, int, int, bool&) { ++seen; };
  parser.OnEntity = [&](std::u16string_view, std::u16string_view, char16_t, int, int, bool&) { ++seen; };
  parser.OnComment = [&](std::u16string_view, int, int, bool&) { ++seen; };
  TAXDTDErrorInfo info;
  parser.Parse(text, info);

  // The raw input goes in as a model as well, so the content parser is reached even when no
  // element declaration parses.
  TAXElementContentNode root;
  TAXDTDErrorInfo modelInfo;
  if (content.Parse(text, root, 1, modelInfo) == 0) seen += root.ModelText().size();
  // Uses the sum of the results, and gives 0 for any count that can really occur.
  return seen == static_cast<std::size_t>(-1);
}
