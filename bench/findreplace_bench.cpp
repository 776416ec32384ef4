// Replace All in a page window in live editing: 1,000 and 10,000 hits in a
// text area and in a rich-text element of the sample shop's contact page, in
// the main window with the project open. Every step of the search reads the
// element's whole text again. Settings go to a temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "controller/pagebinding.h"
#include "designer/pageform.h"
#include "elements/elementcontrols.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/settings.h"
#include "model/element.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/services.h"

namespace {

struct TSetting {
  QTemporaryDir dir;
  std::unique_ptr<qx::TMainForm> form;
  qx::TPageForm* window = nullptr;
  QPlainTextEdit* area = nullptr;
  QTextEdit* rich = nullptr;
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
    const std::string work = qx::FromNativePath((root + "/work").toStdString());
    if (!qx::CopyFolderTree(qx::FromNativePath(std::string(QX_SOURCE_ROOT) + "/samples/shop"), work + "\\shop"))
      return t;
    qx::WriteIniString("Paths", "Library", qx::FromNativePath(std::string(QX_SOURCE_ROOT) + "/library"));
    qx::WriteIniString("Paths", "Projects", work);
    qx::InstallStudioServices();
    qx::TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    t.form = std::make_unique<qx::TMainForm>(nullptr, qx::TMainFormProject{}, std::move(hooks));
    t.form->ProjectCommands().Hooks().AfterOpen = nullptr;
    if (!t.form->ProjectCommands().OpenProjectFile(work + "\\shop\\shop.qxpr")) return t;
    t.form->resize(1000, 700);
    t.form->show();
    qx::TProject* project = qx::CurrentProject();
    qx::TProjectSite* site = project ? project->Sites().FindByName("Shop") : nullptr;
    auto* page = site ? dynamic_cast<qx::TVPage*>(site->SubPages().Find("contact")) : nullptr;
    if (!page) return t;
    t.window = new qx::TPageForm();
    t.form->AttachPageWindow(t.window);
    QMdiSubWindow* sub = t.form->MdiArea()->addSubWindow(t.window);
    sub->resize(800, 600);
    sub->show();
    t.window->AttachPage(page);
    QApplication::processEvents();
    qx::TBaseElement* area = page->Children().AddElement("Area", 20);
    qx::TBaseElement* rich = page->Children().AddElement("Notes", 21);
    if (!area || !rich) return t;
    area->SetRect(10, 600, 400, 120);
    rich->SetRect(10, 740, 400, 120);
    qx::ApplyElementRectToControl(qx::ElementControlWidget(area));
    qx::ApplyElementRectToControl(qx::ElementControlWidget(rich));
    t.window->SetDesignerActive(false);
    t.area = qobject_cast<QPlainTextEdit*>(qx::ElementControlWidget(area));
    t.rich = qobject_cast<QTextEdit*>(qx::ElementControlWidget(rich));
    t.ready = t.area && t.rich && !t.window->IsDesignMode();
    return t;
  }();
  return s;
}

// One Replace All of "word" by "term" over Hits words in the element, without questions.
void ReplaceAll(benchmark::State& state, bool rich) {
  TSetting& s = Setting();
  if (!s.ready) {
    state.SkipWithError("the page window could not be set up");
    return;
  }
  const int hits = static_cast<int>(state.range(0));
  const QString text = QString("word ").repeated(hits);
  qx::TPageForm::TSearchOptions& o = s.window->SearchOptions();
  s.window->SetLastSearchText("word");
  o = {};
  o.Replacement = "term";
  o.ReplaceAll = true;
  for (auto _ : state) {
    state.PauseTiming();
    QWidget* target = nullptr;
    if (rich) {
      s.rich->setPlainText(text);
      s.rich->moveCursor(QTextCursor::Start);
      target = s.rich;
    } else {
      s.area->setPlainText(text);
      s.area->moveCursor(QTextCursor::Start);
      target = s.area;
    }
    target->setFocus();
    QApplication::processEvents();
    state.ResumeTiming();
    int replaced = 0, found = 0;
    s.window->FindReplaceText("", "", replaced, found, false, true, false, false, true);
    if (replaced != hits) {
      state.SkipWithError("not every hit was replaced");
      return;
    }
  }
  state.counters["hits"] = hits;
}

void BM_ReplaceAllTextArea(benchmark::State& state) {
  ReplaceAll(state, false);
}
void BM_ReplaceAllRichText(benchmark::State& state) {
  ReplaceAll(state, true);
}
BENCHMARK(BM_ReplaceAllTextArea)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllRichText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
