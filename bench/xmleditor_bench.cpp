// The XML editor's tree view on large documents: parsing a generated 5 MB and
// 50 MB document into our DOM, beside pugixml and libxml2's tree on the same
// bytes, the time until the tree view shows the root's children, and the
// document window's resident memory before a 50 MB file opens, with its tree
// shown and after the window closed. Beside them the cost of showing the file
// as text: the editor's whole load into a shown window, and Qt's own filling
// of a bare text document with the same text, the floor of any load that
// keeps its text in a QTextDocument.
//
// Counters: "heldMB" is the heap the finished tree holds (glibc's count of
// bytes in use, taken before and after the parse), "nodes" the items of the
// tree as that library keeps them (elements, attributes, texts and the rest),
// "B/node" the held bytes per node, "maxRssMB" the process's peak resident
// size so far; run one benchmark per process for a peak of its own
// (--benchmark_filter=Pugixml/50 and so on). "lines" counts the text's lines
// and "perMline" gives the seconds per million of them, which is microseconds
// per line. Pinned to one CPU:
//   taskset -c 1 out/bench/qx_bench_xmleditor

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/widestrings.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/domtree.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/textstore.h"

#ifdef QX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

struct TDocument {
  std::string Bytes;
  std::u16string Text;
};

// Records of a catalogue, indented, with attributes, text, a comment and CDATA.
const TDocument& Document(std::size_t megabytes) {
  static std::map<std::size_t, TDocument> docs;
  TDocument& d = docs[megabytes];
  if (!d.Bytes.empty()) return d;
  std::string& s = d.Bytes;
  s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<catalog>\n";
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
  }
  s += "</catalog>\n";
  d.Text = qx::Utf8ToWide(s);
  return d;
}

long CountNodes(const qx::TAXDomElement& element) {
  long n = 1 + element.AttributeCount();
  for (int i = 0; i < element.ChildCount(); ++i) {
    const qx::TAXDomTreeNode* child = element.GetChild(i);
    n += child->Kind() == qx::sxElement ? CountNodes(*static_cast<const qx::TAXDomElement*>(child)) : 1;
  }
  return n;
}

#ifdef QX_HAVE_PUGIXML
long CountNodes(const pugi::xml_node& node) {
  long n = 1;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) ++n;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) n += CountNodes(c);
  return n;
}
#endif

long CountNodes(const xmlNode* node) {
  long n = 1;
  for (const xmlAttr* a = node->properties; a; a = a->next) ++n;
  for (const xmlNode* c = node->children; c; c = c->next) n += c->type == XML_ELEMENT_NODE ? CountNodes(c) : 1;
  return n;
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

double CurrentRssMB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Heap bytes held by what Build makes.
// Count: the nodes of what Build made (elements, attributes, text items,
// comments, CDATA sections, processing instructions), each tree as it keeps them.
template <typename Build, typename Count>
void Measure(benchmark::State& state, const TDocument& doc, Build build, Count count) {
  std::size_t held = 0;
  double resident = 0;
  long nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const std::size_t before = HeapInUse();
    const double rssBefore = CurrentRssMB();
    state.ResumeTiming();
    auto result = build();
    state.PauseTiming();
    held = HeapInUse() - before;
    resident = CurrentRssMB() - rssBefore;
    nodes = count(*result);
    result = {};
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["heldMB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["rssGrowthMB"] = resident;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["B/node"] = nodes > 0 ? static_cast<double>(held) / static_cast<double>(nodes) : 0;
  state.counters["maxRssMB"] = MaxRssMB();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.Bytes.size()));
}

void OurDom(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  Measure(
      state, doc,
      [&] {
        qx::TAXDomParser parser;
        parser.SetIgnoreWhiteSpaces(false);
        return parser.ParseText(doc.Text, true);
      },
      [](const qx::TAXDomDocument& tree) { return CountNodes(tree); });
}
BENCHMARK(OurDom)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef QX_HAVE_PUGIXML
void Pugixml(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  Measure(
      state, doc,
      [&] {
        auto tree = std::make_unique<pugi::xml_document>();
        // Comments, CDATA and instructions as nodes, runs of blanks between tags
        // dropped: what our tree holds.
        if (!tree->load_buffer(doc.Bytes.data(), doc.Bytes.size(),
                               pugi::parse_default | pugi::parse_comments | pugi::parse_pi))
          std::abort();
        return tree;
      },
      [](const pugi::xml_document& tree) { return CountNodes(tree); });
}
BENCHMARK(Pugixml)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

void LibXml2Tree(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  struct TFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };
  Measure(
      state, doc,
      [&] {
        std::unique_ptr<xmlDoc, TFree> tree(xmlReadMemory(doc.Bytes.data(), static_cast<int>(doc.Bytes.size()),
                                                          "bench.xml", nullptr,
                                                          XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOBLANKS));
        if (!tree) std::abort();
        return tree;
      },
      [](const xmlDoc& tree) { return CountNodes(xmlDocGetRootElement(const_cast<xmlDoc*>(&tree))) + 1; });
}
BENCHMARK(LibXml2Tree)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef QX_HAVE_PUGIXML
// Our tree and pugixml's in turn on the same document, the order swapped
// every iteration: the medians of each one's parse and of freeing its tree,
// and their ratios. On a shared machine whatever slows one pass down slows
// the passes around it as well, so the ratios hold where separate runs drift.
void DomAlternated(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  std::vector<double> ownParse, ownFree, pugiParse, pugiFree;
  auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  bool ownFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      malloc_trim(0);
      if ((k == 0) == ownFirst) {
        const auto t0 = Clock::now();
        qx::TAXDomParser parser;
        parser.SetIgnoreWhiteSpaces(false);
        std::unique_ptr<qx::TAXDomDocument> tree = parser.ParseText(doc.Text, true);
        const auto t1 = Clock::now();
        if (!tree) state.SkipWithError("parse failed");
        tree.reset();
        ownParse.push_back(ms(t0, t1));
        ownFree.push_back(ms(t1, Clock::now()));
      } else {
        const auto t0 = Clock::now();
        auto tree = std::make_unique<pugi::xml_document>();
        if (!tree->load_buffer(doc.Bytes.data(), doc.Bytes.size(),
                               pugi::parse_default | pugi::parse_comments | pugi::parse_pi))
          state.SkipWithError("pugixml parse failed");
        const auto t1 = Clock::now();
        tree.reset();
        pugiParse.push_back(ms(t0, t1));
        pugiFree.push_back(ms(t1, Clock::now()));
      }
    }
    ownFirst = !ownFirst;
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["own_ms"] = median(ownParse);
  state.counters["own_free_ms"] = median(ownFree);
  state.counters["pugixml_ms"] = median(pugiParse);
  state.counters["pugixml_free_ms"] = median(pugiFree);
  state.counters["own_per_pugixml"] = median(ownParse) / median(pugiParse);
  state.counters["free_per_parse"] = median(ownFree) / median(ownParse);
}
BENCHMARK(DomAlternated)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(7);
#endif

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

void Idle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The generated document as a file in dir, in the studio's notation.
std::string WriteDocumentFile(const TDocument& doc, const QTemporaryDir& dir) {
  const QString path = dir.filePath("big.xml");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(doc.Bytes.data(), static_cast<qint64>(doc.Bytes.size())) < 0)
    std::abort();
  out.close();
  return qx::FromNativePath(path.toStdString());
}

void LineCounters(benchmark::State& state, int lines) {
  state.counters["lines"] = lines;
  state.counters["perMline"] = benchmark::Counter(
      static_cast<double>(lines) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Qt's own cost of a text document holding the text: no view, no layout, no
// highlighter, no listener of ours.
void QtDocumentFill(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  const QString text = QString::fromStdU16String(doc.Text);
  int lines = 0;
  for (auto _ : state) {
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(text);
    lines = document->blockCount();
    state.PauseTiming();
    document.reset();
    malloc_trim(0);
    state.ResumeTiming();
  }
  LineCounters(state, lines);
}
BENCHMARK(QtDocumentFill)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// The editor's load of the file into a shown document window, until the
// window has painted the text: reading, decoding, the document, the view, the
// gutter and the highlighter of the lines shown.
void DocumentLoad(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  QTemporaryDir dir;
  const std::string name = WriteDocumentFile(doc, dir);
  int lines = 0;
  for (auto _ : state) {
    auto* form = new qx::TChildEditForm(nullptr);
    form->resize(1000, 700);
    form->show();
    bool loaded = false;
    form->LoadDocument(name, loaded);
    if (!loaded) std::abort();
    form->grab();
    lines = form->Document().TextStore()->LineCount();
    state.PauseTiming();
    delete form;
    qx::ReleaseFreedMemory();
    state.ResumeTiming();
  }
  LineCounters(state, lines);
}
BENCHMARK(DocumentLoad)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// The editor's document window on the file: resident memory before it opens,
// with the file shown as a tree, and after the window closed.
void DocumentOpenTreeClose(benchmark::State& state) {
  const TDocument& doc = Document(static_cast<std::size_t>(state.range(0)));
  QTemporaryDir dir;
  const std::string name = WriteDocumentFile(doc, dir);
  double before = 0, open = 0, tree = 0, after = 0;
  // One small document first: fonts, styles and caches that stay are not the file's.
  {
    qx::TChildEditForm warm(nullptr);
    warm.show();
    warm.Document().SetText(u"<a><b/></a>");
    warm.SwitchView(1);
    Idle(200);
  }
  for (auto _ : state) {
    qx::ReleaseFreedMemory();
    before = CurrentRssMB();
    auto* form = new qx::TChildEditForm(nullptr);
    form->resize(1000, 700);
    form->show();
    bool loaded = false;
    form->LoadDocument(name, loaded);
    if (!loaded) std::abort();
    Idle(500);
    open = CurrentRssMB();
    form->SwitchView(1);
    while (form->Parsing()) Idle(50);
    Idle(500);
    tree = CurrentRssMB();
    delete form;
    Idle(200);
    qx::ReleaseFreedMemory();
    after = CurrentRssMB();
  }
  state.counters["beforeMB"] = before;
  state.counters["openMB"] = open;
  state.counters["treeMB"] = tree;
  state.counters["afterMB"] = after;
  state.counters["after/before"] = before > 0 ? after / before : 0;
}
BENCHMARK(DocumentOpenTreeClose)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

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
