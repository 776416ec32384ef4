// The 8-bit SAX parser that reads project, site and page files, beside
// libxml2's SAX parser on the same bytes: documents of 5 MB and 50 MB made of
// page elements as the studio writes them (tabs, CR LF, double-quoted
// attributes, entities in text). Both report bytes per second.
//   taskset -c 1 out/bench/qx_bench_saxparser

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <map>
#include <string>

#include "foundation/format.h"
#include "foundation/saxparser.h"

namespace {

const std::string& Document(int megabytes) {
  static std::map<int, std::string> docs;
  std::string& s = docs[megabytes];
  if (!s.empty()) return s;
  s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?qxf version=\"1.3\"?>\r\n<page locked=\"false\">\r\n"
      "\t<title>Generated &amp; more</title>\r\n\t<elements>\r\n";
  const size_t size = static_cast<size_t>(megabytes) * 1024 * 1024;
  for (int i = 0; s.size() < size; ++i) {
    s += qx::Format("\t\t<text name=\"Item%d\" id=\"%d\">\r\n", i, 10000000 + i);
    s += qx::Format(
        "\t\t\t<rect>\r\n\t\t\t\t<left>%d</left>\r\n\t\t\t\t<top>%d</top>\r\n\t\t\t\t<width>200</width>\r\n"
        "\t\t\t\t<height>20</height>\r\n\t\t\t</rect>\r\n",
        i % 700, (i * 30) % 5000);
    s += "\t\t\t<value>Shoes, bags &amp; hats, delivered in two days. A longer text so that runs of "
         "character data are like those of real pages.</value>\r\n";
    s += "\t\t\t<font>\r\n\t\t\t\t<inherit>False</inherit>\r\n\t\t\t\t<color>#1F3A6E</color>\r\n\t\t\t</font>\r\n";
    s += "\t\t\t<!-- generated -->\r\n";
    s += "\t\t</text>\r\n";
  }
  s += "\t</elements>\r\n</page>\r\n";
  return s;
}

struct Counts {
  long elements = 0;
  long attributes = 0;
  long text = 0;
};

void OwnSax(benchmark::State& state) {
  const std::string& bytes = Document(static_cast<int>(state.range(0)));
  Counts counts;
  for (auto _ : state) {
    // A fresh parser per document, as the readers use it.
    qx::TECustomSAXParser parser;
    parser.OnStartElement = [&](std::string_view, qx::TESAXAttributes& attributes, bool&, std::string&, std::string&) {
      ++counts.elements;
      counts.attributes += attributes.Count();
    };
    parser.OnEndElement = [&](std::string_view, bool) {};
    parser.OnCharacters = [&](std::string_view t, bool) { counts.text += static_cast<long>(t.size()); };
    parser.OnComment = [&](const std::string&) {};
    if (!parser.Parse(bytes)) state.SkipWithError("parse failed");
  }
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(OwnSax)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void LibXml2Sax(benchmark::State& state) {
  const std::string& bytes = Document(static_cast<int>(state.range(0)));
  // Handlers that count, like the ones above; no tree is built.
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                              int nb_attributes, int, const xmlChar**) {
    auto* c = static_cast<Counts*>(ctx);
    ++c->elements;
    c->attributes += nb_attributes;
  };
  handler.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
  handler.characters = [](void* ctx, const xmlChar*, int len) { static_cast<Counts*>(ctx)->text += len; };
  handler.cdataBlock = handler.characters;
  handler.comment = [](void*, const xmlChar*) {};
  handler.processingInstruction = [](void*, const xmlChar*, const xmlChar*) {};
  handler.ignorableWhitespace = handler.characters;
  Counts counts;
  for (auto _ : state) {
    if (xmlSAXUserParseMemory(&handler, &counts, bytes.data(), static_cast<int>(bytes.size())) != 0)
      state.SkipWithError("libxml2 parse failed");
  }
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(LibXml2Sax)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
