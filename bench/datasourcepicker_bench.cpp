// Opening the data-source picker (FillForRule and the read-back selection)
// on a generated site of 20 and of 200 lookup pages with 10 definitions
// each, the current page open with 10 of its own; beside it the lookup
// cache's site-wide list alone. Every opening asks the
// lookup cache for the site-wide list, and the cache refreshes first (the
// pages that are not open are checked against their files).
//   taskset -c 1 out/bench/qx_bench_datasourcepicker

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <string>

#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "inspector/datasourcepicker.h"
#include "model/builtindefs.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace {

using namespace qx;

constexpr int kDefinitions = 10;

void Put(const test::TempUser& user, const std::string& rel, const std::string& text) {
  const QString native = user.Native(ToQString(rel));
  QDir().mkpath(QFileInfo(native).path());
  QFile f(native);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  f.write(text.data(), static_cast<qint64>(text.size()));
}

struct TWorld {
  test::TempUser user;
  NodePtr<TProject> project;
  TVPage* current20 = nullptr;
  TVPage* current200 = nullptr;
  TVPage* active = nullptr;
  std::unique_ptr<TDatasourceSelectForm> form;

  // A site of Pages lookup pages beside its open current page.
  TVPage* MakeSite(const std::string& name, int pages) {
    std::string site = "<?xml version=\"1.0\"?><site name=\"" + name + "\"><page name=\"current\"/>";
    for (int p = 0; p < pages; ++p) {
      const std::string page = "l" + std::to_string(p);
      site += "<page name=\"" + page + "\" lookup=\"true\" ajaxsourcepage=\"true\"/>";
      std::string comment = "<!-- LookUp Cache";
      for (int d = 0; d < kDefinitions; ++d) {
        const std::string def = "d" + std::to_string(p) + "_" + std::to_string(d);
        comment += " -- DataSource;" + def + ";/" + def + ";;;;h" + std::to_string(d);
      }
      Put(user, "shop/" + name + "/" + page + ".qxpa",
          "<?xml version=\"1.0\"?>\n<?qxf version=\"1.3\"?>\n" + comment + " -->\n<page locked=\"false\"/>\n");
    }
    std::string elements;
    for (int d = 0; d < kDefinitions; ++d)
      elements += "<panel name=\"own" + std::to_string(d) + "\" elmtype=\"DataSource\"><rect><left>0</left><top>" +
                  std::to_string(d * 30) + "</top></rect></panel>";
    Put(user, "shop/" + name + ".qxsi", site + "</site>");
    Put(user, "shop/" + name + "/current.qxpa",
        "<?xml version=\"1.0\"?><?qxf version=\"1.3\"?><page locked=\"false\"><elements>" + elements +
            "</elements></page>");
    TProjectSite* s = project->Sites().AddNew(name);
    s->LoadFromFile(name + ".qxsi");
    auto* page = dynamic_cast<TVPage*>(s->SubPages().Find("current"));
    if (!page) std::abort();
    page->LoadFromFile(page->GetFileName(), "");
    return page;
  }

  TWorld() {
    InstallPageElementFactory();
    InstallElementSaver();
    InstallProjectServices();
    InstallObjectModelServices();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
    QDir().mkpath(user.Native("inst"));
    QDir().mkpath(user.Native("lib"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    WriteIniString("Paths", "Library", user.Studio("lib"));
    SetPathOrganizer(nullptr);
    project = MakeNode<TProject>();
    project->SetFileName(user.Studio("shop/@.qxpr"));
    SetCurrentProject(project.get());
    current20 = MakeSite("S20", 20);
    current200 = MakeSite("S200", 200);
    TElementLoaderServices loader = ElementLoaderServices();
    loader.ActivePage = [this] { return static_cast<TBaseElement*>(active); };
    SetElementLoaderServices(loader);
    form = std::make_unique<TDatasourceSelectForm>();
    form->SetProject(project.get());
  }
  ~TWorld() {
    form.reset();
    SetCurrentProject(nullptr);
    project.reset();
    SetPathOrganizer(nullptr);
  }
};

std::unique_ptr<TWorld> g_world;

TWorld& World() {
  if (!g_world) g_world = std::make_unique<TWorld>();
  return *g_world;
}

void BM_OpenPicker(benchmark::State& state) {
  TWorld& w = World();
  const int pages = static_cast<int>(state.range(0));
  w.active = pages == 20 ? w.current20 : w.current200;
  // A value of two definitions of the last page, read back at each opening.
  const std::string last = std::to_string(pages - 1);
  w.form->SetSelectionRule("*DataSource;;/%n/item;*ms");
  int rows = 0;
  for (auto _ : state) {
    w.form->SetSource("/d" + last + "_3/item,/d" + last + "_7/item");
    rows = w.form->FillForRule();
    w.form->SelectReadBackValues();
  }
  state.counters["rows"] = rows;
  state.counters["selected"] = static_cast<double>(w.form->DSTreeList()->selectedItems().size());
}
BENCHMARK(BM_OpenPicker)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The cache's share: the site-wide list alone, refresh included.
void BM_SiteWideList(benchmark::State& state) {
  TWorld& w = World();
  w.active = state.range(0) == 20 ? w.current20 : w.current200;
  TLookupCache& cache = dynamic_cast<TProjectSite*>(w.active->GetSite())->LookupCache();
  size_t entries = 0;
  for (auto _ : state) entries = cache.GetLookupList("*DataSource", 0).size();
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SiteWideList)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_world.reset();
  return 0;
}
