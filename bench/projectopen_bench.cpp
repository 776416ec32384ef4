// Opening a generated project of 500 pages from the main window: the
// window's open (two passes through the controller, the first one with its
// questions, then the page-design values and the recent list) beside one
// pass of the controller's own open, both in the same run and reported as a
// ratio. Settings and the user's folders go to a temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "controller/projecthandler.h"
#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"

namespace {

constexpr int kPages = 500;

struct TSetting {
  QTemporaryDir dir;
  std::unique_ptr<qx::TMainForm> form;
  std::string file;
  bool ready = false;
};

TSetting& Setting() {
  static TSetting s = [] {
    TSetting t;
    const QString root = t.dir.path();
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
    QDir().mkpath(root + "/home/.config");
    QDir().mkpath(root + "/work");
    const QString project = root + "/work/gen";
    const int rc = QProcess::execute("/usr/bin/python3", {QString(QX_SOURCE_ROOT) + "/bench/genproject.py", "--pages",
                                                          QString::number(kPages), "--out", project});
    if (rc != 0) return t;
    qx::WriteIniString("Paths", "Library", qx::FromNativePath(std::string(QX_SOURCE_ROOT) + "/library"));
    qx::WriteIniString("Paths", "Projects", qx::FromNativePath((root + "/work").toStdString()));
    qx::InstallStudioServices();
    qx::TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    t.form = std::make_unique<qx::TMainForm>(nullptr, qx::TMainFormProject{}, std::move(hooks));
    // Opening must not start a server here.
    t.form->ProjectCommands().Hooks().AfterOpen = nullptr;
    t.file = qx::FromNativePath((project + "/gen.qxpr").toStdString());
    t.ready = true;
    return t;
  }();
  return s;
}

void BM_OpenProject500(benchmark::State& state) {
  TSetting& s = Setting();
  if (!s.ready) {
    state.SkipWithError("the project could not be generated");
    return;
  }
  qx::TProjectCommands& commands = s.form->ProjectCommands();
  qx::TProjectHandler* controller = s.form->Controller();
  double window = 0, once = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const bool opened = commands.OpenProjectFile(s.file);
    const double twoPasses = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    commands.CloseProject();
    clock.restart();
    const bool openedOnce = controller->OpenProject(s.file, false);
    const double onePass = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    controller->CloseProject();
    if (!opened || !openedOnce) {
      state.SkipWithError("the project did not open");
      return;
    }
    window += twoPasses;
    once += onePass;
    state.SetIterationTime(twoPasses);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["window_s"] = window / n;
  state.counters["one_pass_s"] = once / n;
  state.counters["ratio"] = once > 0 ? window / once : 0;
}
BENCHMARK(BM_OpenProject500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Setting().form.reset();
  return 0;
}
