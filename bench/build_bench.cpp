// Times the build road of the batch builder on a project: the project load
// alone, a full build, a build after touching one page (the median of five),
// one after touching the site template and a full build again. The last is
// there because later builds in one process run slower than its first, with
// the same work (the heap is no longer fresh): the template touch is given
// beside a full build made as late as itself. The library folder as committed
// and the programs' build hooks are used. One line per step, "<step> <seconds> <pages compiled>
// <processor seconds>", for build_vs_hugo.sh.
//   qx_bench_build <project file> <page file to touch> <site template file>
// The files are native paths (relative ones from the current folder); the project's build folder goes to a temporary
// folder that is removed at the end (kept with QX_BENCH_KEEP=1).

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "compiler/compilesettings.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/buildsubsystem.h"
#include "deploy/filedates.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "model/buildservices.h"
#include "model/node.h"
#include "pagemodel/objectmodelservices.h"
#include "pagemodel/project.h"

namespace {

// Processor time of the process: on a shared machine it moves less than the clock.
double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Absolute(const char* native) {
  return QFileInfo(QString::fromLocal8Bit(native)).absoluteFilePath().toStdString();
}

int Compiled(const qx::TBuildProgress& progress) {
  int n = 0;
  for (const qx::TBuildRow* row : progress.AllRows())
    if (row->KindCode == "7") ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qx_bench_build <project file> <page file to touch> <site template file>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  // QX_BENCH_KEEP=1 keeps the build folder for a look at what was written.
  if (qEnvironmentVariableIntValue("QX_BENCH_KEEP") == 1) {
    home.setAutoRemove(false);
    std::fprintf(stderr, "build folder kept in %s\n", qPrintable(home.path()));
  }
  qputenv("HOME", (home.path() + "/home").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/home/.config").toUtf8());
  QDir().mkpath(home.path() + "/home/.config");
  QDir().mkpath(home.path() + "/inst");
  qputenv("QX_INSTALL_DIR", (home.path() + "/inst").toUtf8());
  QGuiApplication app(argc, argv);
  using namespace qx;
  SetUIServices(std::make_unique<LoggingUIServices>());
  WriteIniString("Paths", "Library", FromNativePath(QX_SOURCE_ROOT "/library"));
  WriteIniString("Paths", "Tomcat", FromNativePath(home.path().toStdString() + "/tomcat"));
  QDir().mkpath(home.path() + "/tomcat");
  StartCoreServices();
  InstallBuildSubsystem();
  CompileSettings().PreviewFolder = FromNativePath(home.path().toStdString() + "/preview");

  auto start = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
  NodePtr<TProject> project = MakeNode<TProject>();
  try {
    project->LoadFromFile(FromNativePath(Absolute(argv[1])));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("load %.3f 0 %.3f\n", Seconds(start), CpuSeconds() - cpu);
  SetCurrentProject(project.get());
  TDepConfig* config = project->GetActiveDepConfig();
  if (!config) {
    std::fprintf(stderr, "the project has no active deployment configuration\n");
    return 1;
  }
  config->SetSubValue("build-dir", FromNativePath(home.path().toStdString() + "/builds"));
  PathOrganizer().SetProject(&project->PathView());

  struct TStep {
    double seconds = 0;
    int compiled = 0;
    double cpu = 0;
    bool ok = false;
  };
  auto run = [&](bool full) {
    TBuildProgress progress;
    SetBatchProgress(&progress);
    const auto t = std::chrono::steady_clock::now();
    const double c = CpuSeconds();
    TStep step;
    step.ok = BuildDeployment(config, full);
    step.seconds = Seconds(t);
    step.cpu = CpuSeconds() - c;
    step.compiled = Compiled(progress);
    SetBatchProgress(nullptr);
    if (!step.ok || qEnvironmentVariableIntValue("QX_BENCH_ROWS") == 1)
      for (const TBuildRow* row : progress.AllRows())
        std::fprintf(stderr, "%s %s\n", row->KindCode.c_str(), row->Text.c_str());
    return step;
  };
  auto print = [](const char* name, const TStep& step) {
    std::printf("%s %.3f %d %.3f\n", name, step.seconds, step.compiled, step.cpu);
    std::fflush(stdout);
    return step.ok;
  };
  auto build = [&](const char* name, bool full) { return print(name, run(full)); };
  auto touch = [](const char* native, int seconds) {
    SetFileDate(FromNativePath(Absolute(native)),
                static_cast<std::uint32_t>(DosDateOf(QDateTime::currentDateTime().addSecs(seconds))));
  };
  // The touched files get their dates back at the end, so that the next run
  // on the same project does not meet inputs dated in the future.
  const QDateTime pageDate = QFileInfo(QString::fromLocal8Bit(argv[2])).lastModified();
  const QDateTime templateDate = QFileInfo(QString::fromLocal8Bit(argv[3])).lastModified();
  bool ok = build("full", true);
  // A build after touching one page is short enough for a busy machine to
  // double it: the page is touched five times, each later than the last, and
  // the median of the five builds is given, with the most pages any of them
  // compiled.
  std::vector<TStep> touched;
  for (int k = 0; k < 5; ++k) {
    touch(argv[2], 40 + 5 * k);
    touched.push_back(run(false));
  }
  std::nth_element(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(touched.size() / 2), touched.end(),
                   [](const TStep& a, const TStep& b) { return a.seconds < b.seconds; });
  TStep median = touched[touched.size() / 2];
  for (const TStep& step : touched) {
    median.compiled = std::max(median.compiled, step.compiled);
    median.ok = median.ok && step.ok;
  }
  ok = print("touch-page", median) && ok;
  touch(argv[3], 80);
  ok = build("touch-template", false) && ok;
  ok = build("full-again", true) && ok;
  SetCurrentProject(nullptr);
  project.reset();
  for (const auto& [file, date] : {std::pair{argv[2], pageDate}, std::pair{argv[3], templateDate}}) {
    QFile f(QString::fromLocal8Bit(file));
    if (f.open(QIODevice::ReadWrite)) f.setFileTime(date, QFileDevice::FileModificationTime);
  }
  return ok ? 0 : 1;
}
