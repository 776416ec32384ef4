// The element loader on generated page documents (bench/genproject.py, the
// project's own file format, pages based on the site template) beside the
// 8-bit SAX parser alone and libxml2's SAX parser on the same bytes. Each
// benchmark reports bytes per second; the ratios to libxml2 are printed at
// the end. The library folder as committed is used.
//   taskset -c 1 out/bench/qx_bench_elementloader

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/saxparser.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "model/elementloader.h"
#include "model/page.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"

namespace {

struct TPages {
  std::vector<std::string> files;  // in the studio's notation
  std::vector<std::string> bytes;
  size_t total = 0;
};

struct TSetting {
  QTemporaryDir dir;
  qx::NodePtr<qx::TProject> project;
  std::map<int, TPages> pages;
  bool ready = false;
};

TSetting& Setting() {
  static TSetting s;
  return s;
}

// Opens a generated project of the given size (generated once per size) and
// collects its page files.
const TPages* Pages(int count) {
  TSetting& s = Setting();
  if (auto it = s.pages.find(count); it != s.pages.end()) return &it->second;
  const QString out = s.dir.path() + "/work/gen" + QString::number(count);
  const int rc = QProcess::execute("/usr/bin/python3", {QString(QX_SOURCE_ROOT) + "/bench/genproject.py", "--pages",
                                                        QString::number(count), "--out", out});
  if (rc != 0) return nullptr;
  using namespace qx;
  if (s.project) SetCurrentProject(nullptr);
  s.project = MakeNode<TProject>();
  try {
    s.project->LoadFromFile(FromNativePath((out + "/gen.qxpr").toStdString()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return nullptr;
  }
  SetCurrentProject(s.project.get());
  PathOrganizer().SetProject(&s.project->PathView());
  TPages pages;
  QDirIterator it(out, {"*.qxpa"}, QDir::Files, QDirIterator::Subdirectories);
  std::vector<QString> found;
  while (it.hasNext()) found.push_back(it.next());
  std::sort(found.begin(), found.end());
  for (const QString& path : found) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray b = f.readAll();
    pages.files.push_back(FromNativePath(path.toStdString()));
    pages.bytes.emplace_back(b.constData(), static_cast<size_t>(b.size()));
    pages.total += static_cast<size_t>(b.size());
  }
  return &s.pages.emplace(count, std::move(pages)).first->second;
}

// Seconds per pass over all pages, by benchmark, for the ratios.
std::map<std::string, double>& PassSeconds() {
  static std::map<std::string, double> m;
  return m;
}

template <class Pass>
void Run(benchmark::State& state, const char* name, Pass&& pass) {
  const int count = static_cast<int>(state.range(0));
  const TPages* pages = Pages(count);
  if (!pages) {
    state.SkipWithError("the generated project did not open");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    if (!pass(*pages)) {
      state.SkipWithError("a page did not load");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  PassSeconds()[std::string(name) + "/" + std::to_string(count)] = seconds / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pages->total));
  state.counters["pages"] = static_cast<double>(pages->files.size());
}

void ElementLoader(benchmark::State& state) {
  Run(state, "ElementLoader", [](const TPages& pages) {
    using namespace qx;
    for (const std::string& file : pages.files) {
      NodePtr<TEPage> page = MakeNode<TEPage>();
      TElementLoader loader(nullptr, page.get(), 2, file, true, "", false);
      if (loader.Failed()) return false;
    }
    return true;
  });
}
BENCHMARK(ElementLoader)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void OwnSax(benchmark::State& state) {
  Run(state, "OwnSax", [](const TPages& pages) {
    long events = 0;
    for (const std::string& bytes : pages.bytes) {
      qx::TECustomSAXParser parser;
      parser.OnStartElement = [&](std::string_view, qx::TESAXAttributes& attributes, bool&, std::string&,
                                  std::string&) { events += 1 + attributes.Count(); };
      parser.OnEndElement = [&](std::string_view, bool) {};
      parser.OnCharacters = [&](std::string_view t, bool) { events += static_cast<long>(t.size()); };
      parser.OnComment = [&](const std::string&) {};
      if (!parser.Parse(bytes)) return false;
    }
    benchmark::DoNotOptimize(events);
    return true;
  });
}
BENCHMARK(OwnSax)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void LibXml2Sax(benchmark::State& state) {
  Run(state, "LibXml2Sax", [](const TPages& pages) {
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                                int nb_attributes, int, const xmlChar**) {
      *static_cast<long*>(ctx) += 1 + nb_attributes;
    };
    handler.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    handler.characters = [](void* ctx, const xmlChar*, int len) { *static_cast<long*>(ctx) += len; };
    handler.ignorableWhitespace = handler.characters;
    handler.comment = [](void*, const xmlChar*) {};
    handler.processingInstruction = [](void*, const xmlChar*, const xmlChar*) {};
    long events = 0;
    for (const std::string& bytes : pages.bytes)
      if (xmlSAXUserParseMemory(&handler, &events, bytes.data(), static_cast<int>(bytes.size())) != 0) return false;
    benchmark::DoNotOptimize(events);
    return true;
  });
}
BENCHMARK(LibXml2Sax)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TSetting& s = Setting();
  const QString root = s.dir.path();
  qputenv("HOME", (root + "/home").toUtf8());
  qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
  qputenv("QX_INSTALL_DIR", (root + "/inst").toUtf8());
  QDir().mkpath(root + "/home/.config");
  QDir().mkpath(root + "/inst");
  QGuiApplication app(argc, argv);
  using namespace qx;
  SetUIServices(std::make_unique<LoggingUIServices>());
  WriteIniString("Paths", "Library", FromNativePath(QX_SOURCE_ROOT "/library"));
  StartCoreServices();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The ratios of one run: how many times libxml2's time each reader takes.
  for (int count : {100, 1000}) {
    const std::string n = "/" + std::to_string(count);
    const auto& m = PassSeconds();
    const auto xml = m.find("LibXml2Sax" + n);
    if (xml == m.end() || xml->second <= 0) continue;
    for (const char* name : {"ElementLoader", "OwnSax"})
      if (const auto it = m.find(name + n); it != m.end())
        std::printf("%s%s: %.2f times libxml2's SAX time\n", name, n.c_str(), it->second / xml->second);
  }
  SetCurrentProject(nullptr);
  s.project.reset();
  return 0;
}
