// The 8-bit tokenizer and SAX parser of the project files, on raw bytes. The
// length of the input chooses which elements ask for their content raw or for
// a comment jump, so that saved files replay exactly as they are.

#include "foundation/saxparser.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const unsigned options = static_cast<unsigned>(size % 8);
  const std::string_view text = fuzz::Text(data, size);

  TECustomSAXParser parser;
  std::size_t events = 0;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes& attributes, bool& accumulate,
                              std::string& jumpStart, std::string& jumpEnd) {
    ++events;
    for (int i = 0; i < attributes.Count(); ++i) events += attributes.GetValue(i).size();
    (void)attributes.GetValueByName("name");
    if ((options & 1) && !name.empty() && name[0] == 'a') accumulate = true;
    if ((options & 2) && !name.empty() && name[0] == 'j') {
      jumpStart = "begin";
      if (options & 4) jumpEnd = "end";
    }
  };
  parser.OnEndElement = [&](std::string_view, bool) { ++events; };
  parser.OnCharacters = [&](std::string_view t, bool) { events += t.size(); };
  parser.OnComment = [&](const std::string& t) { events += t.size(); };
  parser.OnProcessingInstruction = [&](const std::string&, const std::string& d) { events += d.size(); };
  parser.OnError = [&](const ESAXError& e) { events += e.Message().size(); };
  parser.Parse(text);

  // The tokenizer alone, going on after every error.
  TEXMLParser tokenizer;
  tokenizer.OnToken = [&](const TEXMLState& s) { events += s.Text.size(); };
  tokenizer.OnError = [&](int, const TEXMLState&, bool& go) { go = true; };
  tokenizer.Tokenize(text);
  return events == static_cast<std::size_t>(-1);
}
