// The XML editor's well-formedness check (the Unicode SAX parser's strict mode
// on a file's bytes) beside libxml2 on the same bytes: its tree, as a command-
// line well-formedness check builds it, and its SAX parser with counting
// handlers. A 50 MB document with a declaration, an internal subset, entity and
// character references, namespaces, comments, CDATA and non-ASCII text. The
// lenient parse of the same bytes shows that the check costs that path nothing.
// Alternated runs the check and libxml2's tree in turn and gives the ratio of
// their fastest passes.
//   taskset -c 1 out/bench/qx_bench_wellformed

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "foundation/format.h"
#include "foundation/unisax.h"

namespace {

const std::string& Document() {
  static const std::string doc = [] {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE catalog [\r\n"
        "  <!ENTITY shop \"Shoes &amp; bags\">\r\n"
        "  <!ENTITY note \"new this week\">\r\n"
        "  <!ELEMENT catalog (item)*>\r\n"
        "  <!ATTLIST item id ID #REQUIRED kind (part|set) 'part'>\r\n"
        "]>\r\n"
        "<catalog xmlns:p=\"urn:example:price\">\r\n";
    for (int i = 0; s.size() < 50u * 1024 * 1024; ++i) {
      s += qx::Format("  <item id=\"i%d\" kind=\"%s\" p:amount=\"%d.50\" p:currency=\"EUR\">\r\n", i,
                      i % 3 ? "part" : "set", i % 97);
      s += "    <!-- generated entry -->\r\n";
      s += qx::Format(
          "    <name>Item %d \xE2\x80\x94 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
          "e &#233;t&#xE9;</name>\r\n",
          i);
      s += "    <description>From &shop;: a long description of the item &amp; its parts, with &lt;markup&gt; "
           "written as text and some more words so that runs of character data are longer than a hundred "
           "characters. &note;</description>\r\n";
      s += "    <tags><tag>a</tag><tag>b</tag><tag>c</tag></tags>\r\n";
      s += "    <![CDATA[ raw <data> & more ]]><?render fast?>\r\n";
      s += "  </item>\r\n";
    }
    s += "</catalog>\r\n";
    return s;
  }();
  return doc;
}

void SetBytes(benchmark::State& state, const std::string& bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The check as the editor runs it: a parser without handlers.
bool Check(qx::TAXCustomUniSaxParser& parser, const std::string& bytes) {
  parser.ErrorOptions = qx::sxStrict;
  return parser.ParseBytes(bytes);
}

// What a command-line check does: the tree, then nothing.
bool LibXml2Tree(const std::string& bytes) {
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "doc.xml", nullptr, XML_PARSE_NONET);
  const bool ok = doc != nullptr;
  xmlFreeDoc(doc);
  return ok;
}

void StrictCheck(benchmark::State& state) {
  const std::string& bytes = Document();
  qx::TAXCustomUniSaxParser parser;
  for (auto _ : state)
    if (!Check(parser, bytes)) state.SkipWithError(parser.ErrorMessage(parser.ErrorCode()).c_str());
  SetBytes(state, bytes);
}
BENCHMARK(StrictCheck)->Unit(benchmark::kMillisecond);

void LibXml2TreeCheck(benchmark::State& state) {
  const std::string& bytes = Document();
  for (auto _ : state)
    if (!LibXml2Tree(bytes)) state.SkipWithError("libxml2 parse failed");
  SetBytes(state, bytes);
}
BENCHMARK(LibXml2TreeCheck)->Unit(benchmark::kMillisecond);

// libxml2's SAX parser with its own handlers for the subset (the entities must
// be known) and none for the content: every check, no tree.
bool LibXml2Sax(const std::string& bytes) {
  xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!context) return false;
  xmlSAXHandler* sax = context->sax;
  sax->startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                           const xmlChar**) {};
  sax->endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
  sax->characters = [](void*, const xmlChar*, int) {};
  sax->cdataBlock = sax->characters;
  sax->ignorableWhitespace = sax->characters;
  sax->comment = [](void*, const xmlChar*) {};
  sax->processingInstruction = [](void*, const xmlChar*, const xmlChar*) {};
  sax->reference = [](void*, const xmlChar*) {};
  xmlCtxtUseOptions(context, XML_PARSE_NONET);
  xmlParseDocument(context);
  const bool ok = context->wellFormed && context->nsWellFormed;
  xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
  return ok;
}

void LibXml2SaxCheck(benchmark::State& state) {
  const std::string& bytes = Document();
  for (auto _ : state)
    if (!LibXml2Sax(bytes)) state.SkipWithError("libxml2 parse failed");
  SetBytes(state, bytes);
}
BENCHMARK(LibXml2SaxCheck)->Unit(benchmark::kMillisecond);

// The lenient parse the studio's readers use, on the same bytes.
void LenientParse(benchmark::State& state) {
  const std::string& bytes = Document();
  qx::TAXCustomUniSaxParser parser;
  for (auto _ : state)
    if (!parser.ParseBytes(bytes)) state.SkipWithError(parser.ErrorMessage(parser.ErrorCode()).c_str());
  SetBytes(state, bytes);
}
BENCHMARK(LenientParse)->Unit(benchmark::kMillisecond);

// The check, libxml2's tree and libxml2's SAX parser in turn, the order turned
// every iteration, each one's fastest pass kept: whatever slows one pass down
// on a shared machine slows the passes around it as well.
void Alternated(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& bytes = Document();
  qx::TAXCustomUniSaxParser parser;
  double best[3] = {1e30, 1e30, 1e30};
  int first = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const int which = (first + k) % 3;
      const auto t0 = Clock::now();
      const bool ok = which == 0 ? Check(parser, bytes) : which == 1 ? LibXml2Tree(bytes) : LibXml2Sax(bytes);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (!ok) state.SkipWithError("parse failed");
      best[which] = std::min(best[which], ms);
    }
    first = (first + 1) % 3;
  }
  state.counters["check_ms"] = best[0];
  state.counters["libxml2_tree_ms"] = best[1];
  state.counters["libxml2_sax_ms"] = best[2];
  state.counters["check_per_tree"] = best[0] / best[1];
  state.counters["check_per_sax"] = best[0] / best[2];
}
BENCHMARK(Alternated)->Unit(benchmark::kMillisecond)->MinTime(8);

}  // namespace
