// Opening the link editor on a generated project: FillTree with its sorting
// and the restored expansion, for 3 sites with 500 pages and 5,000 files
// beside 3 sites with 50 pages and 500 files.
//
//   taskset -c 1 out/bench/qx_bench_linkeditor

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "controller/projecthandler.h"
#include "foundation/buildstate.h"
#include "inspector/linkeditor.h"
#include "model/builtindefs.h"
#include "model/page.h"
#include "pagemodel/project.h"

namespace {

using namespace qx;

struct Fixture {
  std::unique_ptr<TProjectHandler> handler;
  std::unique_ptr<TVisualURLEditorForm> form;

  Fixture(int pages, int files) {
    handler = std::make_unique<TProjectHandler>();
    handler->NewProject(false);
    TProject* project = handler->Project();
    int file = 0;
    for (int s = 0; s < 3; ++s) {
      TProjectSite* site = project->Sites().AddNew("Site" + std::to_string(s + 1));
      const int sitePages = pages / 3 + (s < pages % 3 ? 1 : 0);
      // Pages ten to a parent page; files in folders of 25, a few on the pages.
      TEPage* parent = nullptr;
      for (int p = 0; p < sitePages; ++p) {
        const std::string name = "page" + std::to_string((p * 7919) % 100000);
        if (p % 10 == 0)
          parent = site->SubPages().AddPage(name);
        else
          parent->SubPages().AddPage(name);
      }
      const int siteFiles = files / 3 + (s < files % 3 ? 1 : 0);
      TEFolder* folder = nullptr;
      for (int f = 0; f < siteFiles; ++f, ++file) {
        if (f % 25 == 0) folder = site->Folders().FindOrAdd("folder" + std::to_string(f / 25));
        folder->Items().Add("file" + std::to_string((file * 104729) % 1000000) + ".gif");
      }
    }
    form = std::make_unique<TVisualURLEditorForm>();
    form->SetProject(project);
    // Open a few nodes, as a user leaves them, so that the restore has work.
    QTreeWidget* tree = form->PrjTreeList();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
      for (int j = 0; j < root->child(i)->childCount(); j += 3) root->child(i)->child(j)->setExpanded(true);
    form->SaveTreeState();
  }
  ~Fixture() {
    form.reset();
    handler->ReleaseProject();
  }
};

void BM_OpenLinkEditor(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const int files = static_cast<int>(state.range(1));
  Fixture f(pages, files);
  TProject* project = f.handler->Project();
  for (auto _ : state) {
    f.form->SetProject(project);
    benchmark::DoNotOptimize(f.form->PrjTreeList()->topLevelItemCount());
  }
  state.counters["nodes"] = static_cast<double>(pages + files);
}
BENCHMARK(BM_OpenLinkEditor)->Args({50, 500})->Args({500, 5000})->Unit(benchmark::kMillisecond);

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
  return 0;
}
