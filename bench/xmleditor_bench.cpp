// The XML editor's tree view on large documents: parsing a generated 5 MB and
// 50 MB document into our DOM, beside pugixml and libxml2's tree on the same
// bytes, and the time until the tree view shows the root's children.
//
// Counters: "heldMB" is the heap the finished tree holds (glibc's count of
// bytes in use, taken before and after the parse), "B/node" the same per
// element, attribute and text item, "maxRssMB" the process's peak resident
// size so far; run one benchmark per process for a peak of its own (the
// script editor_memory.sh beside this file does). Pinned to one CPU:
//   taskset -c 1 out/bench/qx_bench_xmleditor

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/format.h"
#include "foundation/widestrings.h"
#include "xmleditor/domtree.h"

#ifdef QX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

struct TDocument {
  std::string Bytes;
  std::u16string Text;
  long Nodes = 0;  // elements, attributes and text items
};

// Records of a catalogue, indented, with attributes, text, a comment and CDATA.
const TDocument& Document(std::size_t megabytes) {
  static std::map<std::size_t, TDocument> docs;
  TDocument& d = docs[megabytes];
  if (!d.Bytes.empty()) return d;
  std::string& s = d.Bytes;
  s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<catalog>\n";
  long n = 1;
  for (int i = 0; s.size() < megabytes * 1024 * 1024; ++i) {
    s += qx::Format("  <item id=\"i%d\" kind=\"%s\" price=\"%d.50\">\n", i, i % 3 ? "part" : "set", i % 97);
    s += "    <!-- generated entry -->\n";
    s += qx::Format(
        "    <name>Item %d cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
        "e</name>\n",
        i);
    s += "    <description>A description of the item &amp; its parts, long enough to be a real one.</description>\n";
    s += "    <tags><tag>a</tag><tag>b</tag><tag>c</tag></tags>\n";
    s += "    <![CDATA[ raw <data> & more ]]>\n";
    s += "  </item>\n";
    // 7 elements, 3 attributes, a comment, a CDATA section, 5 texts and the
    // 7 runs of blanks between the tags.
    n += 7 + 3 + 1 + 1 + 5 + 7;
  }
  s += "</catalog>\n";
  d.Nodes = n;
  d.Text = qx::Utf8ToWide(s);
  return d;
}

double MaxRssMB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap bytes held by what Build makes.
template <typename Build>
void Measure(benchmark::State& state, const TDocument& doc, Build build) {
  std::size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    auto result = build();
    state.PauseTiming();
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(result);
    result = {};
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["heldMB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["B/node"] = static_cast<double>(held) / static_cast<double>(doc.Nodes);
  state.counters["maxRssMB"] = MaxRssMB();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.Bytes.size()));
}

void OurDom(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  Measure(state, doc, [&] {
    qx::TAXDomParser parser;
    parser.SetIgnoreWhiteSpaces(false);
    return parser.ParseText(doc.Text, true);
  });
}
BENCHMARK(OurDom)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef QX_HAVE_PUGIXML
void Pugixml(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  Measure(state, doc, [&] {
    auto tree = std::make_unique<pugi::xml_document>();
    // White space kept, comments and CDATA as nodes: what our tree shows.
    if (!tree->load_buffer(doc.Bytes.data(), doc.Bytes.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi))
      std::abort();
    return tree;
  });
}
BENCHMARK(Pugixml)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

void LibXml2Tree(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  struct TFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };
  Measure(state, doc, [&] {
    std::unique_ptr<xmlDoc, TFree> tree(xmlReadMemory(doc.Bytes.data(), static_cast<int>(doc.Bytes.size()), "bench.xml",
                                                      nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
    if (!tree) std::abort();
    return tree;
  });
}
BENCHMARK(LibXml2Tree)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the text to the tree view showing the root's children: the parse,
// the model and the view laying out and painting its first rows.
void TreeViewFirstRows(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  qx::TDomTreeList view;
  view.resize(800, 600);
  view.show();
  std::size_t rows = 0;
  for (auto _ : state) {
    qx::TAXDomParser parser;
    parser.SetIgnoreWhiteSpaces(false);
    view.ShowDocument(parser.ParseText(doc.Text, true), false);
    view.grab();  // lays out and paints the rows that show
    rows = view.Model()->RowsMade();
    state.PauseTiming();
    view.Clear();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["rowsMade"] = static_cast<double>(rows);
  state.counters["maxRssMB"] = MaxRssMB();
}
BENCHMARK(TreeViewFirstRows)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // --write <megabytes> <file>: the generated document, for the scripts beside this file.
  if (argc == 4 && std::string(argv[1]) == "--write") {
    const TDocument& doc = Document(static_cast<std::size_t>(std::atoi(argv[2])));
    std::FILE* f = std::fopen(argv[3], "wb");
    if (!f || std::fwrite(doc.Bytes.data(), 1, doc.Bytes.size(), f) != doc.Bytes.size() || std::fclose(f) != 0)
      return 1;
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
