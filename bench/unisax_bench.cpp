// Unicode SAX parsing of a generated document of some megabytes, beside
// libxml2's SAX parser on the same bytes. Both report bytes per second;
// Alternated runs the two in turn and gives the ratio of their medians.
//   taskset -c 1 out/bench/qx_bench_unisax

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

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

// Our parser and libxml2's in turn on the same bytes, the order swapped every
// iteration, and the medians of each one's passes: on a shared machine
// whatever slows one pass down slows the passes around it as well. Arg 0:
// ours from the bytes, decoding included; 1: ours on the decoded text with
// the escape checks on.
void Alternated(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const bool checks = state.range(0) == 1;
  const std::string& bytes = Document();
  const std::u16string text = qx::Utf8ToWide(bytes);
  qx::TAXCustomUniSaxParser parser;
  if (checks) parser.ErrorOptions = qx::sxCheckEscapes;
  Counts counts;
  parser.OnStartElement = [&](std::u16string_view, int, int, bool&) { ++counts.elements; };
  std::vector<double> own, lib;
  bool ownFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool runOwn = (k == 0) == ownFirst;
      const auto t0 = Clock::now();
      const bool ok = runOwn ? (checks ? parser.Parse(text) : parser.ParseBytes(bytes))
                             : qx::bench::LibXml2CountingParse(bytes, counts);
      (runOwn ? own : lib).push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (!ok) state.SkipWithError("parse failed");
    }
    ownFirst = !ownFirst;
  }
  benchmark::DoNotOptimize(counts);
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["own_ms"] = median(own);
  state.counters["libxml2_ms"] = median(lib);
  state.counters["own_per_libxml2"] = median(own) / median(lib);
}
BENCHMARK(Alternated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
