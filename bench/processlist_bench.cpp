// Process lists: reading and writing 1,000 calls, and the editor's view
// refresh after one tree action (the tree written as XML and the code view
// replaced) for lists of 50 and 300 calls.
//   taskset -c 1 out/bench/qx_bench_processlist

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <string>

#include "foundation/testing/tempuser.h"
#include "inspector/core/processlist.h"
#include "inspector/processeditor.h"

namespace {

using namespace qx;

// Calls in groups of five: a query process with three sub-calls, then a template.
std::string MakeList(int calls) {
  std::string xml;
  for (int i = 0; i < calls;) {
    const std::string n = std::to_string(i);
    xml += "<callQueryProcess name=\"blk/q" + n + "\" stepName=\"s" + n + "\" if=\"_maxlcc = 0\" blockName=\"B" + n +
           "\" recordFilter=\"_selected:OnlyOne\" logger=\"L\" logLevel=\"2\">";
    ++i;
    for (int k = 0; k < 3 && i < calls; ++k, ++i)
      xml += "<callProcess name=\"p" + std::to_string(i) + "\" blockName=\"B" + n +
             "\"><param name=\"x\">a &lt; b</param></callProcess>";
    xml += "</callQueryProcess>";
    if (i < calls) {
      xml += "<callTemplate name=\"t" + std::to_string(i) + "\" blockName=\"B" + n + ":oos,C:aom\"/>";
      ++i;
    }
  }
  return xml;
}

void BM_LoadFromXml(benchmark::State& state) {
  const std::string xml = MakeList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TCallElement root;
    benchmark::DoNotOptimize(root.LoadFromXml(xml));
  }
}
BENCHMARK(BM_LoadFromXml)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveToXml(benchmark::State& state) {
  TCallElement root;
  root.LoadFromXml(MakeList(static_cast<int>(state.range(0))));
  root.NamePrefix = "F";
  for (auto _ : state) {
    benchmark::DoNotOptimize(root.SaveToXml(false, 0));
    benchmark::DoNotOptimize(root.SaveToXml(true, 2));
  }
}
BENCHMARK(BM_SaveToXml)->Arg(1000)->Unit(benchmark::kMillisecond);

// One tree action's refresh: the buttons, the tree written as XML and the code view replaced.
void BM_EditorRefresh(benchmark::State& state) {
  TProcessEditorForm form;
  form.SetValue(MakeList(static_cast<int>(state.range(0))));
  QTreeWidget* tree = form.ProcessTreeList();
  tree->setCurrentItem(tree->topLevelItem(0));
  for (auto _ : state) form.RefreshView();
}
BENCHMARK(BM_EditorRefresh)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::test::TempUser user;  // the editor's position saver writes its settings there
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
