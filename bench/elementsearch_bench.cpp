// "Search element..." in Values mode over 10 pages of 300 elements each, one
// in ten of them rich text (stored XML in CDATA, read into the rich-document
// model for every search). The walk handles pending events between elements
// and properties as the window does; the second run leaves that out, so the
// ratio shows what keeping the window responsive costs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "model/builtindefs.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/page.h"
#include "model/property.h"
#include "studio/elementsearch.h"

namespace {

constexpr int kPages = 10;
constexpr int kElements = 300;

struct TSetting {
  QTemporaryDir dir;
  std::vector<qx::NodePtr<qx::TEPage>> pages;
};

std::string RichXml(int n) {
  return "<![CDATA[<richdata><document><p><text>Paragraph " + std::to_string(n) +
         " of the offers</text></p><p><text>More words for the reader to skim through</text></p>"
         "</document></richdata>]]>";
}

TSetting& Setting() {
  static TSetting s = [] {
    TSetting t;
    const QString root = t.dir.path();
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
    QDir().mkpath(root + "/home/.config");
    qx::WriteIniString("Paths", "Library", qx::FromNativePath(std::string(QX_SOURCE_ROOT) + "/library"));
    qx::SetPathOrganizer(nullptr);
    qx::InstallPageElementFactory();
    qx::BuildBaseDefinitions();
    qx::LoadElementTypeDefinitions();
    for (int p = 0; p < kPages; ++p) {
      qx::NodePtr<qx::TEPage> page = qx::MakeNode<qx::TEPage>();
      page->SetName("Page" + std::to_string(p));
      page->SetBase(qx::StandardDefinition(2));
      page->SetPage(page.get());
      page->SetLoaded(true);
      for (int e = 0; e < kElements; ++e) {
        const bool rich = e % 10 == 0;
        qx::TBaseElement* element =
            page->Children().AddElement((rich ? "Notes" : "Edit") + std::to_string(e), rich ? 21 : 15);
        if (!element) continue;
        if (rich) {
          element->SubProperties().AddProperty("xmlvalue", 0)->SetValue(RichXml(e));
        } else {
          element->SubProperties().AddProperty("value", 0)->SetValue("field value " + std::to_string(e));
        }
      }
      t.pages.push_back(std::move(page));
    }
    return t;
  }();
  return s;
}

void Search(benchmark::State& state, bool handleEvents) {
  TSetting& s = Setting();
  qx::TElementSearchOptions options;
  // Found in every rich-text element, and in no other value.
  options.Text = "offers";
  if (handleEvents)
    options.KeepGoing = [] {
      QCoreApplication::processEvents();
      return true;
    };
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (auto& page : s.pages) qx::SearchPage(page.get(), options, [&hits](qx::TOMNode*) { ++hits; });
  }
  state.counters["hits"] = hits;
  state.counters["elements"] = kPages * kElements;
}

void BM_ValuesSearch(benchmark::State& state) {
  Search(state, true);
}
BENCHMARK(BM_ValuesSearch)->Unit(benchmark::kMillisecond);

void BM_ValuesSearchNoEvents(benchmark::State& state) {
  Search(state, false);
}
BENCHMARK(BM_ValuesSearchNoEvents)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Setting().pages.clear();
  return 0;
}
