// Spacing and packing the selected controls of a page window of the main
// window: 10 and 100 buttons side by side on one page, all selected.
// "Space horizontally" answers its dialog at once with a gap of 5; packing
// starts from overlapping buttons (they do not fit between the outer two).
// Pending events are processed after each move, as the commands do.
// Settings and the user's folders go to a temporary folder.
//
//   taskset -c 1 out/bench/qx_bench_layout

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>

#include "controller/layoutcommands.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "controller/spacerform.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/settings.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/mainform.h"
#include "studio/services.h"

namespace {

constexpr int kMost = 100;

// The fixture project of the layout tests with a page of kMost buttons.
bool WriteProject(const QString& from, const QString& to) {
  QDir().mkpath(to + "/Site1");
  for (const char* name : {"layout.qxpr", "Site1.qxsi"})
    if (!QFile::copy(from + "/" + name, to + "/" + name)) return false;
  QString page =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?qxf version=\"1.3\"?>\n<page>\n"
      "<rect><width>5000</width><height>700</height></rect>\n<elements>\n";
  for (int i = 0; i < kMost; ++i)
    page += QStringLiteral(
                "<button name=\"B%1\" id=\"%2\"><rect><left>%3</left><top>10</top><width>30</width>"
                "<height>23</height></rect><value>B</value></button>\n")
                .arg(i)
                .arg(30000001 + i)
                .arg(10 + i * 40);
  page += "</elements>\n</page>\n";
  QFile file(to + "/Site1/layout.qxpa");
  return file.open(QIODevice::WriteOnly) && file.write(page.toUtf8()) > 0;
}

struct TSetting {
  QTemporaryDir dir;
  std::unique_ptr<qx::TMainForm> form;
  qx::TPageForm* window = nullptr;
  qx::TVPage* page = nullptr;
  bool ready = false;
};

TSetting& Setting() {
  static TSetting s = [] {
    TSetting t;
    const QString root = t.dir.path();
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
    QDir().mkpath(root + "/home/.config");
    const QString project = root + "/work/layout";
    if (!WriteProject(QString(QX_SOURCE_ROOT) + "/controller/tests/data/layout", project)) return t;
    qx::WriteIniString("Paths", "Library", qx::FromNativePath(std::string(QX_SOURCE_ROOT) + "/library"));
    qx::WriteIniString("Paths", "Projects", qx::FromNativePath((root + "/work").toStdString()));
    qx::InstallStudioServices();
    qx::TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    t.form = std::make_unique<qx::TMainForm>(nullptr, qx::TMainFormProject{}, std::move(hooks));
    t.form->resize(1200, 800);
    t.form->show();
    qx::TProjectHandler* c = t.form->Controller();
    const std::string file = qx::FromNativePath((project + "/layout.qxpr").toStdString());
    if (!c->OpenProject(file, true) || !c->CloseProject() || !c->OpenProject(file, false)) return t;
    qx::TEPage* site = c->Project()->Sites().FindByName("Site1");
    t.page = site ? dynamic_cast<qx::TVPage*>(site->SubPages().Find("layout")) : nullptr;
    if (!t.page) return t;
    t.window = new qx::TPageForm();
    QMdiSubWindow* sub = t.form->MdiArea()->addSubWindow(t.window);
    sub->resize(1100, 700);
    sub->show();
    t.window->AttachPage(t.page);
    t.form->MdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    t.ready = t.window->IsPageLoaded() && t.window->IsDesignMode();
    return t;
  }();
  return s;
}

QWidget* Button(TSetting& s, int i) {
  qx::TBaseElement* e = s.page->Children().GetElement(i);
  return e ? qx::ElementControlWidget(e) : nullptr;
}

// The first N buttons selected, each at 10 + i * step.
void Arrange(TSetting& s, int n, int step) {
  qx::TFormDesigner* designer = s.window->PageDesigner();
  designer->ClearSelection();
  for (int i = 0; i < n; ++i) {
    QWidget* b = Button(s, i);
    qx::SetControlBounds(b, QRect(10 + i * step, 10, 30, 23));
    designer->AddToSelection(b);
  }
  QApplication::processEvents();
}

void BM_SpaceHorizontally(benchmark::State& state) {
  TSetting& s = Setting();
  if (!s.ready) {
    state.SkipWithError("the page window could not be opened");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Arrange(s, n, 40);
    QTimer::singleShot(0, [] {
      if (qx::TSpacerForm* form = qx::ExistingSpacerForm(); form && form->isVisible()) {
        form->SetSpace(5);
        form->OKButton()->click();
      }
    });
    state.ResumeTiming();
    qx::SpaceSelectionHorizontally();
  }
  state.counters["controls"] = n;
}
BENCHMARK(BM_SpaceHorizontally)->Arg(10)->Arg(kMost)->Unit(benchmark::kMillisecond);

void BM_PackHorizontally(benchmark::State& state) {
  TSetting& s = Setting();
  if (!s.ready) {
    state.SkipWithError("the page window could not be opened");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Arrange(s, n, 5);
    state.ResumeTiming();
    if (!qx::PackSelectionHorizontally(s.window)) {
      state.SkipWithError("nothing needed packing");
      return;
    }
  }
  state.counters["controls"] = n;
}
BENCHMARK(BM_PackHorizontally)->Arg(10)->Arg(kMost)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TSetting& s = Setting();
  if (s.form) {
    delete qx::ExistingSpacerForm();
    for (QMdiSubWindow* sub : s.form->MdiArea()->subWindowList()) delete sub;
    if (s.form->Controller()) s.form->Controller()->ReleaseProject();
    s.form.reset();
  }
  return 0;
}
