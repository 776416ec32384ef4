// The 8-bit SAX parser that reads project, site and page files, beside
// libxml2's SAX parser on the same bytes: documents of 5 MB and 50 MB made of
// page elements as the studio writes them (tabs, CR LF, double-quoted
// attributes, entities in text). Both report bytes per second; Alternated
// runs the two in turn and gives the ratio of their fastest passes.
//   taskset -c 1 out/bench/qx_bench_saxparser

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "bench/libxml2_counting.h"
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

using Counts = qx::bench::TSaxCounts;
using qx::bench::LibXml2CountingParse;

// One document through our parser, with handlers that count; false when it failed.
bool OwnParse(const std::string& bytes, Counts& counts) {
  // A fresh parser per document, as the readers use it.
  qx::TECustomSAXParser parser;
  parser.OnStartElement = [&](std::string_view, qx::TESAXAttributes& attributes, bool&, std::string&, std::string&) {
    ++counts.elements;
    counts.attributes += attributes.Count();
  };
  parser.OnEndElement = [&](std::string_view, bool) {};
  parser.OnCharacters = [&](std::string_view t, bool) { counts.text += static_cast<long>(t.size()); };
  parser.OnComment = [&](const std::string&) {};
  return parser.Parse(bytes);
}

void OwnSax(benchmark::State& state) {
  const std::string& bytes = Document(static_cast<int>(state.range(0)));
  Counts counts;
  for (auto _ : state)
    if (!OwnParse(bytes, counts)) state.SkipWithError("parse failed");
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(OwnSax)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void LibXml2Sax(benchmark::State& state) {
  const std::string& bytes = Document(static_cast<int>(state.range(0)));
  Counts counts;
  for (auto _ : state)
    if (!LibXml2CountingParse(bytes, counts)) state.SkipWithError("libxml2 parse failed");
  benchmark::DoNotOptimize(counts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(LibXml2Sax)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

// Both parsers in turn on the same document, the order swapped every
// iteration, each one's fastest pass kept: on a shared machine whatever slows
// one pass down slows the passes around it as well, so the ratio of the two
// minima holds where the runs above, taken seconds apart, drift.
void Alternated(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& bytes = Document(static_cast<int>(state.range(0)));
  Counts counts;
  double own = 1e30, lib = 1e30;
  bool ownFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool runOwn = (k == 0) == ownFirst;
      const auto t0 = Clock::now();
      const bool ok = runOwn ? OwnParse(bytes, counts) : LibXml2CountingParse(bytes, counts);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (!ok) state.SkipWithError("parse failed");
      double& best = runOwn ? own : lib;
      if (ms < best) best = ms;
    }
    ownFirst = !ownFirst;
  }
  benchmark::DoNotOptimize(counts);
  state.counters["own_ms"] = own;
  state.counters["libxml2_ms"] = lib;
  state.counters["own_per_libxml2"] = own / lib;
}
BENCHMARK(Alternated)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
