// The Library Explorer over a generated library of 5,000 definitions in 200
// folders: reading the top level, expanding every folder (each level lists
// its folders once per sub-folder for their flags and parses every
// definition for its icon) and rebuilding the tree with all folders open.
//
//   taskset -c 1 out/bench/qx_bench_libexplorer

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "studio/libexplorer.h"

namespace {

using namespace qx;

constexpr int kFolders = 200;
constexpr int kPerFolder = 25;

struct Library {
  QTemporaryDir dir;
  Library() {
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("QX_INSTALL_DIR", dir.filePath("inst").toUtf8());
    QDir().mkpath(dir.filePath("inst"));
    const QString cpn = dir.filePath("lib/cpn");
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    for (int f = 0; f < kFolders; ++f) {
      // Groups of ten folders under twenty parents, so levels hold folders too.
      const QString folder = QString("%1/group%2/folder%3").arg(cpn).arg(f / 10).arg(f);
      QDir().mkpath(folder);
      QFile(folder + "/@.ico").open(QIODevice::WriteOnly);
      icon.save(folder + "/@icon.bmp", "BMP");
      icon.save(folder + "/shared.bmp", "BMP");
      for (int d = 0; d < kPerFolder; ++d) {
        QFile def(QString("%1/Element%2.qxel").arg(folder).arg(d));
        def.open(QIODevice::WriteOnly);
        def.write(
            "<?xml version=\"1.0\"?>\n<component name=\"e\">\n  <caption>An element</caption>\n"
            "  <iconfile>shared.bmp</iconfile>\n  <helpfile>help.htm</helpfile>\n</component>\n");
      }
    }
    WriteIniString("Paths", "Library", FromNativePath(FromQString(dir.filePath("lib"))));
    SetPathOrganizer(nullptr);
  }
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void ExpandAll(QTreeWidget* tree) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = tree->topLevelItem(i);
    group->setExpanded(true);
    for (int k = 0; k < group->childCount(); ++k) group->child(k)->setExpanded(true);
  }
}

void BM_TopLevel(benchmark::State& state) {
  TheLibrary();
  TLibExplorerForm form(nullptr);
  for (auto _ : state) form.BuildLibraryTree();
  state.counters["nodes"] = form.LibraryTreeList()->topLevelItemCount();
}
BENCHMARK(BM_TopLevel)->Unit(benchmark::kMillisecond);

void BM_ExpandEveryFolder(benchmark::State& state) {
  TheLibrary();
  TLibExplorerForm form(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    form.BuildLibraryTree();
    state.ResumeTiming();
    ExpandAll(form.LibraryTreeList());
  }
  state.counters["definitions"] = kFolders * kPerFolder;
}
BENCHMARK(BM_ExpandEveryFolder)->Unit(benchmark::kMillisecond);

void BM_RebuildExpanded(benchmark::State& state) {
  TheLibrary();
  TLibExplorerForm form(nullptr);
  ExpandAll(form.LibraryTreeList());
  for (auto _ : state) form.RebuildTree();
}
BENCHMARK(BM_RebuildExpanded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::SetBuildMode(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
