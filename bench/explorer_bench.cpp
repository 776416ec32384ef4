// The project explorer over a generated project: filling the tree with a
// site of 2,000 pages (and 20,000 element nodes of open pages) inside one
// update bracket and with a bracket per page, ordering those nodes with
// CompareExplorerNodes, and the "Restore site" dialog catching up with 1,000
// site files written into its folder while it is open.
//
//   taskset -c 1 out/bench/qx_bench_explorer

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controller/explorer.h"
#include "controller/projecthandler.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "model/builtindefs.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "studio/restoredialogs.h"

namespace {

using namespace qx;

constexpr int kPages = 2000;
constexpr int kOpenPages = 20;
constexpr int kElementsPerPage = 1000;

struct Fixture {
  QTreeWidget tree;
  std::unique_ptr<TProjectHandler> handler;
  TProjectExplorer* ex = nullptr;
  TProjectSite* site = nullptr;

  Fixture() {
    handler = std::make_unique<TProjectHandler>(&tree);
    handler->NewProject(false);
    ex = ProjectExplorerOf(handler.get());
    site = handler->Project()->Sites().AddNew("Site1");
    for (int i = 0; i < kPages; ++i) site->SubPages().AddPage("page" + std::to_string((i * 7919) % kPages));
  }
  ~Fixture() { handler->ReleaseProject(); }

  void Clear() { ex->ResetProjectRootNode(); }

  void AddElements() {
    TExplorerUpdate update(*ex);
    for (int p = 0; p < kOpenPages; ++p) {
      QTreeWidgetItem* page = ex->NodeOf(site->SubPages().GetItem(p * (kPages / kOpenPages)));
      for (int e = 0; e < kElementsPerPage; ++e) ex->AddElementNode(page, "element" + std::to_string(e), 27);
    }
  }
};

std::unique_ptr<Fixture> g_fixture;

Fixture& Shared() {
  if (!g_fixture) g_fixture = std::make_unique<Fixture>();
  return *g_fixture;
}

void BM_FillExplorerOneBracket(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.Clear();
    state.ResumeTiming();
    {
      TExplorerUpdate update(*f.ex);
      f.ex->AddSiteNodes(f.site);
      f.AddElements();
    }
  }
  state.counters["nodes"] = kPages + kOpenPages * kElementsPerPage;
}
BENCHMARK(BM_FillExplorerOneBracket)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each page added on its own, as the model's notifications add them one by one.
void BM_FillExplorerBracketPerPage(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.Clear();
    {
      TExplorerUpdate update(*f.ex);
      f.ex->AddSiteNodes(f.site);
    }
    // Keep the site node, drop its pages.
    for (int i = 0; i < f.site->SubPages().Count(); ++i) f.ex->PageNodeRemoved(f.site, f.site->SubPages().GetItem(i));
    state.ResumeTiming();
    for (int i = 0; i < f.site->SubPages().Count(); ++i) f.ex->AddPageNode(f.site, f.site->SubPages().GetItem(i));
  }
  state.counters["nodes"] = kPages;
}
BENCHMARK(BM_FillExplorerBracketPerPage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompareExplorerNodes(benchmark::State& state) {
  Fixture& f = Shared();
  f.Clear();
  {
    TExplorerUpdate update(*f.ex);
    f.ex->AddSiteNodes(f.site);
    f.AddElements();
  }
  std::vector<QTreeWidgetItem*> nodes;
  QTreeWidgetItem* siteNode = f.ex->NodeOf(f.site);
  for (int i = 0; i < siteNode->childCount(); ++i) {
    QTreeWidgetItem* page = siteNode->child(i);
    nodes.push_back(page);
    for (int j = 0; j < page->childCount(); ++j) nodes.push_back(page->child(j));
  }
  for (auto _ : state) {
    std::vector<QTreeWidgetItem*> order = nodes;
    std::sort(order.begin(), order.end(),
              [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return CompareExplorerNodes(a, b) < 0; });
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_CompareExplorerNodes)->Unit(benchmark::kMillisecond);

void BM_RestoreSiteFollowsAFolderFilling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    TDovaruVivaForm dialog;
    dialog.SuspendSearch();
    dialog.SetSearchFolder(FromNativePath(dir.path().toStdString()));
    dialog.SetFileMask("*.qxsi");
    dialog.ResumeSearch();
    dialog.show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      QFile f(dir.path() + "/site" + QString::number(i) + ".qxsi");
      if (f.open(QIODevice::WriteOnly)) f.write("<site/>");
    }
    QDeadlineTimer deadline(60000);
    while ((dialog.RowNames().size() < 1000 || dialog.Searching()) && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.PauseTiming();
    state.counters["rows"] = static_cast<double>(dialog.RowNames().size());
    state.counters["searches"] = dialog.Searches();
    dialog.reject();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RestoreSiteFollowsAFolderFilling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::SetBuildMode(false);
  qx::InstallPageElementFactory();
  qx::InstallProjectServices();
  qx::BuildBaseDefinitions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The tree goes while the application still stands.
  g_fixture.reset();
  return 0;
}
