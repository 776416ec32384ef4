// "Paragraph..." over a whole selection of N paragraphs, every tenth of them in
// a table cell: the walk that compares the paragraph styles, and the one
// conversion that answers each paragraph from the dialog (answered at once
// with OK). Reports the time per paragraph; 200 and 2,000 show how it grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>
#include <memory>
#include <string>

#include "controller/projecthandler.h"
#include "controller/richtextitems.h"
#include "designer/dialogs/paragraphdialogs.h"
#include "elements/richtext.h"
#include "foundation/richdoc/richdoc.h"

namespace {

qx::TRichData Paragraphs(int count) {
  qx::TRichData d;
  for (int indent = 0; indent < 4; ++indent) {
    qx::TRichParaStyle p;
    p.LeftIndent = indent * 10;
    d.Style.ParaStyles.push_back(p);
  }
  const int base = static_cast<int>(d.Style.ParaStyles.size()) - 4;
  int made = 0;
  while (made < count) {
    if (made % 10 == 9 && made + 4 <= count) {
      // A 2 x 2 table: four paragraphs, one a cell.
      auto table = std::make_unique<qx::TRichTableItem>(2, 2);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          qx::TRichDocument& cell = table->Cell(r, c)->Document;
          cell.Clear();
          auto t = std::make_unique<qx::TRichTextItem>("cell " + std::to_string(made++), 0);
          t->ParaNo = base + made % 4;
          cell.Add(std::move(t));
        }
      d.Document.Add(std::move(table));
      continue;
    }
    auto t = std::make_unique<qx::TRichTextItem>("Paragraph " + std::to_string(made), 0);
    t->ParaNo = base + made % 4;
    d.Document.Add(std::move(t));
    ++made;
  }
  return d;
}

void BM_ParagraphProperties(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const qx::TRichData source = Paragraphs(count);
  qx::TProjectHandler handler;
  qx::TERichViewEdit editor;
  qx::RichItemDialogRunner() = [](qx::TRVItemDialog& form) {
    static_cast<qx::TRV_ParagraphPropsForm&>(form).SetAlignment(3);
    return 1;
  };
  for (auto _ : state) {
    state.PauseTiming();
    editor.LoadData(source);
    QTextCursor all = editor.EditCursor();
    all.select(QTextCursor::Document);
    editor.SetEditCursor(all);
    state.ResumeTiming();
    handler.ParagraphProperties(&editor);
  }
  state.counters["per_paragraph"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParagraphProperties)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
