// The main window's command states over a generated project of 1,000 pages
// with 20 open page windows: the idle update (every idle rule group plus the
// local server's port check) and the full recomputation, each with the
// snapshot taken from the project as the window takes it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/sysutils.h"
#include "studio/actionrules.h"

namespace {

struct TPageRec {
  std::string Name;
  bool Modified = false, Excluded = false, ReadOnly = false;
  int Status = 0;
};

struct TWindowRec {
  const TPageRec* Page = nullptr;
  bool Design = true, Locked = false;
  int Selected = 0;
};

struct TProjectRec {
  std::vector<TPageRec> Pages;
  std::vector<TWindowRec> Windows;
  size_t FocusedPage = 0;
};

const TProjectRec& Project() {
  static const TProjectRec project = [] {
    TProjectRec p;
    for (int i = 0; i < 1000; ++i)
      p.Pages.push_back({"page" + std::to_string(i), false, i % 7 == 0, i % 11 == 0, i % 5});
    for (int i = 0; i < 20; ++i) p.Windows.push_back({&p.Pages[static_cast<size_t>(i) * 50], i % 2 == 0, false, i % 4});
    p.Pages[999].Modified = true;  // not open: the scan runs through every window
    p.FocusedPage = 500;
    return p;
  }();
  return project;
}

qx::TActionSnapshot TakeSnapshot(const TProjectRec& p, bool portCheck) {
  qx::TActionSnapshot s;
  s.ControllerExists = s.ProjectOpen = true;
  s.MdiChildren = static_cast<int>(p.Windows.size());
  for (const TWindowRec& w : p.Windows) s.AnyPageModified = s.AnyPageModified || w.Page->Modified;
  const TWindowRec& active = p.Windows.back();
  qx::TWindowSnapshot& w = s.Window;
  w.Exists = w.PageLoaded = true;
  w.Design = active.Design;
  w.Locked = active.Locked;
  w.Minimised = false;
  w.Selected = active.Selected;
  w.PageModified = active.Page->Modified;
  const TPageRec& node = p.Pages[p.FocusedPage];
  s.Node.Kind = qx::TExplorerKind::Page;
  s.Node.FileExists = true;
  s.Node.FileReadOnly = node.ReadOnly;
  s.Node.Excluded = node.Excluded;
  s.Node.Status = node.Status;
  s.Target.Exists = s.Target.Editable = true;
  s.Target.Kind = qx::ekText;
  for (auto& prop : s.Target.Props) prop.Exists = true;
  s.Target.FontName = "Verdana";
  if (portCheck) s.ServerListening = qx::PortChecker().IsPortListening(18080);
  return s;
}

void BM_IdleUpdate(benchmark::State& state) {
  qx::TRuleResult result;
  for (auto _ : state) {
    const qx::TActionSnapshot s = TakeSnapshot(Project(), true);
    result.Clear();
    qx::IdleRules(s, result);
    benchmark::DoNotOptimize(result.States().data());
  }
}
BENCHMARK(BM_IdleUpdate);

void BM_FullRecomputation(benchmark::State& state) {
  qx::TRuleResult result;
  for (auto _ : state) {
    const qx::TActionSnapshot s = TakeSnapshot(Project(), false);
    result.Clear();
    qx::FullRules(s, result);
    benchmark::DoNotOptimize(result.States().data());
  }
}
BENCHMARK(BM_FullRecomputation);

// The local server's port check alone, read from the system's socket tables.
void BM_PortCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qx::PortChecker().IsPortListening(18080));
}
BENCHMARK(BM_PortCheck);

// What most idle moments cost: the gate refuses within the second.
void BM_IdleGateClosed(benchmark::State& state) {
  qx::TCommandStateRunner runner;
  runner.UpdateCommandStates(5000, [] { return TakeSnapshot(Project(), true); });
  for (auto _ : state)
    benchmark::DoNotOptimize(runner.UpdateCommandStates(5500, [] { return TakeSnapshot(Project(), true); }));
}
BENCHMARK(BM_IdleGateClosed);

}  // namespace
