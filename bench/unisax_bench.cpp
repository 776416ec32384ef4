// Unicode SAX parsing of a generated document of some megabytes, beside
// libxml2's SAX parser on the same bytes. Both report bytes per second.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/libxml2_counting.h"
#include "foundation/format.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"

namespace {

// A catalogue with attributes, references, comments, CDATA and non-ASCII text.
const std::string& Document() {
  static const std::string doc = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<catalog>\n";
    for (int i = 0; s.size() < 6u * 1024 * 1024; ++i) {
      s += qx::Format("  <item id=\"i%d\" kind=\"%s\" price=\"%d.50\">\n", i, i % 3 ? "part" : "set", i % 97);
      s += "    <!-- generated entry -->\n";
      s += qx::Format(
          "    <name>Item %d \xE2\x80\x94 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
          "e</name>\n",
          i);
      s += "    <description>A long description of the item &amp; its parts, with &lt;markup&gt; written "
           "as text and some more words so that runs of character data are longer than a hundred "
           "characters.</description>\n";
      s += "    <tags><tag>a</tag><tag>b</tag><tag>c</tag></tags>\n";
      s += "    <![CDATA[ raw <data> & more ]]>\n";
      s += "  </item>\n";
    }
    s += "</catalog>\n";
    return s;
  }();
  return doc;
}

using Counts = qx::bench::TSaxCounts;

void UniSaxFromBytes(benchmark::State& state) {
  const std::string& bytes = Document();
  qx::TAXCustomUniSaxParser parser;
  Counts counts;
  parser.OnStartElement = [&](std::u16string_view, int, int, bool&) { ++counts.elements; };
  parser.OnAttribute = [&](std::u16string_view, std::u16string_view, char16_t, int, int, bool&) {
    ++counts.attributes;
  };
  parser.OnCharData = [&](std::u16string_view t, int, int, bool&) { counts.text += static_cast<long>(t.size()); };
  for (auto _ : state) {
    if (!parser.ParseBytes(bytes)) state.SkipWithError("parse failed");
  }
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(UniSaxFromBytes)->Unit(benchmark::kMillisecond);

// The parser alone, on text already decoded.
void UniSaxFromText(benchmark::State& state) {
  const std::string& bytes = Document();
  const std::u16string text = qx::Utf8ToWide(bytes);
  qx::TAXCustomUniSaxParser parser;
  parser.ErrorOptions = qx::sxCheckEscapes;
  long elements = 0;
  parser.OnStartElement = [&](std::u16string_view, int, int, bool&) { ++elements; };
  for (auto _ : state) {
    if (!parser.Parse(text)) state.SkipWithError("parse failed");
  }
  benchmark::DoNotOptimize(elements);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(UniSaxFromText)->Unit(benchmark::kMillisecond);

void LibXml2Sax(benchmark::State& state) {
  const std::string& bytes = Document();
  Counts counts;
  for (auto _ : state)
    if (!qx::bench::LibXml2CountingParse(bytes, counts)) state.SkipWithError("libxml2 parse failed");
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(LibXml2Sax)->Unit(benchmark::kMillisecond);

}  // namespace
