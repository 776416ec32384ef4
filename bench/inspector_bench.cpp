// The inspector binding over a generated page: inspecting one element with
// about 30 and about 150 properties and multi-selections of 10, 50 and 200
// edit boxes (Reinspect merges the selection first, InspectSelection shows
// the merged rows alone); one typed value written
// back on one element and on a 50-element selection; and the two linear row
// scans, RefreshRectRows and SetRowTextByPath, on the large element.
//   taskset -c 1 out/bench/qx_bench_inspector

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/builtindefs.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/page.h"
#include "pagemodel/multielement.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace {

using namespace qx;

constexpr int kSmallExtra = 5;    // a text element has about 25 top-level properties of its own
constexpr int kLargeExtra = 125;  // ... so these give about 30 and about 150
constexpr int kEditBoxes = 200;

void Put(const test::TempUser& user, const std::string& rel, const std::string& text) {
  const QString native = user.Native(ToQString(rel));
  QDir().mkpath(QFileInfo(native).path());
  QFile f(native);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  f.write(text.data(), static_cast<qint64>(text.size()));
}

std::string TextElement(const std::string& name, int extra) {
  std::string s = "<text name=\"" + name + "\"><rect><left>0</left><top>0</top></rect><value>v</value>";
  for (int i = 0; i < extra; ++i)
    s += "<prop name=\"p" + std::to_string(i) + "\" type=\"string\">" + std::to_string(i) + "</prop>";
  return s + "</text>";
}

struct TWorld {
  test::TempUser user;
  NodePtr<TProject> project;
  TVPage* page = nullptr;
  std::unique_ptr<TInspectorGrid> grid;
  std::unique_ptr<TPropEdit> binding;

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
    std::string elements = TextElement("Small", kSmallExtra) + TextElement("Large", kLargeExtra);
    for (int i = 0; i < kEditBoxes; ++i)
      elements += "<editbox name=\"E" + std::to_string(i) + "\"><rect><left>0</left><top>" + std::to_string(i * 30) +
                  "</top><width>120</width></rect></editbox>";
    Put(user, "shop/S.qxsi", "<?xml version=\"1.0\"?><site name=\"S\"><page name=\"p\"/></site>");
    Put(user, "shop/S/p.qxpa",
        "<?xml version=\"1.0\"?><?qxf version=\"1.3\"?><page locked=\"false\"><elements>" + elements +
            "</elements></page>");
    project = MakeNode<TProject>();
    project->SetFileName(user.Studio("shop/@.qxpr"));
    SetCurrentProject(project.get());
    TProjectSite* site = project->Sites().AddNew("S");
    site->LoadFromFile("S.qxsi");
    page = dynamic_cast<TVPage*>(site->SubPages().Find("p"));
    if (!page) std::abort();
    page->LoadFromFile(page->GetFileName(), "");
    grid = std::make_unique<TInspectorGrid>();
    grid->resize(360, 600);
    grid->show();
    binding = std::make_unique<TPropEdit>(grid.get());
  }
  ~TWorld() {
    binding.reset();
    grid.reset();
    SetCurrentProject(nullptr);
    project.reset();
    SetPathOrganizer(nullptr);
  }

  TBaseElement* E(const std::string& name) const { return page->Children().FindLive(name); }
  TMultiElement* Select(int count) {
    std::vector<TBaseElement*> list;
    for (int i = 0; i < count; ++i) list.push_back(E("E" + std::to_string(i)));
    page->Selection()->SetSelection(list);
    return page->Selection();
  }
};

// Made inside main's application and gone before it.
std::unique_ptr<TWorld> g_world;

TWorld& World() {
  if (!g_world) g_world = std::make_unique<TWorld>();
  return *g_world;
}

void BM_InspectElement(benchmark::State& state) {
  TWorld& w = World();
  TBaseElement* e = w.E(state.range(0) == 30 ? "Small" : "Large");
  for (auto _ : state) {
    w.binding->InspectNode(nullptr);
    w.binding->InspectNode(e);
  }
  state.counters["rows"] = w.grid->RowCount();
}
BENCHMARK(BM_InspectElement)->Arg(30)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_ReinspectSelection(benchmark::State& state) {
  TWorld& w = World();
  TMultiElement* selection = w.Select(static_cast<int>(state.range(0)));
  w.binding->InspectNode(selection);
  for (auto _ : state) w.binding->Reinspect();
  state.counters["rows"] = w.grid->RowCount();
  w.binding->InspectNode(nullptr);
}
BENCHMARK(BM_ReinspectSelection)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The rows alone, without the merge: the share of the binding in the above.
void BM_InspectSelection(benchmark::State& state) {
  TWorld& w = World();
  TMultiElement* selection = w.Select(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.binding->InspectNode(nullptr);
    w.binding->InspectNode(selection);
  }
  state.counters["rows"] = w.grid->RowCount();
  w.binding->InspectNode(nullptr);
}
BENCHMARK(BM_InspectSelection)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_WriteBack(benchmark::State& state) {
  TWorld& w = World();
  TOMNode* node = state.range(0) == 1 ? static_cast<TOMNode*>(w.E("E0")) : w.Select(50);
  w.binding->InspectNode(node);
  TProperty* width = dynamic_cast<TProperty*>(node)->FindByPath("rect.width");
  TInspectorRow* row = w.binding->FindPropertyRow(width);
  int i = 0;
  for (auto _ : state) {
    row->SetText(QString::number(100 + (i++ % 50)));
    w.binding->DoEdited(row);
  }
  w.binding->InspectNode(nullptr);
}
BENCHMARK(BM_WriteBack)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_RowScans(benchmark::State& state) {
  TWorld& w = World();
  w.binding->InspectNode(w.E("Large"));
  const bool rect = state.range(0) == 0;
  for (auto _ : state) {
    if (rect)
      w.binding->RefreshRectRows(false, false);
    else
      w.binding->SetRowTextByPath("p124", "x");
  }
  state.SetLabel(rect ? "RefreshRectRows" : "SetRowTextByPath");
  state.counters["rows"] = w.grid->RowCount();
}
BENCHMARK(BM_RowScans)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
