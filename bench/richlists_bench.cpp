// Bringing pasted lists into the studio's shape: N list items in 10 list styles
// of three levels each, with indents and marker fonts from another program, put
// into a rich-text editor as a paste leaves them, then normalized as the
// controller does after a paste. Reports the time per list item; 200 and 2,000
// items show how it grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "controller/projecthandler.h"
#include "elements/richtext.h"
#include "foundation/richdoc/richdoc.h"

namespace {

constexpr int kLists = 10;
constexpr int kLevels = 3;

qx::TRichData Pasted(int items) {
  qx::TRichData d;
  d.Style.ListStyles.clear();
  for (int n = 0; n < kLists; ++n) {
    qx::TRichListStyle list;
    for (int k = 0; k < kLevels; ++k) {
      qx::TRichListLevel level;
      level.ListType = n % 2 ? qx::ltDecimal : qx::ltBullet;
      level.FormatString = n % 2 ? "%" + std::to_string(k) + ":s." : "o";
      level.MarkerIndent = 37 * k + n;
      level.LeftIndent = 37 * k + n + 18;
      level.FontName = "Symbol";
      level.FontSize = 12;
      list.Levels.push_back(level);
    }
    d.Style.ListStyles.push_back(list);
  }
  for (int i = 0; i < items; ++i) {
    auto m = std::make_unique<qx::TRichListMarkerItem>();
    m->ListNo = (i / 20) % kLists;  // runs of 20 items per list
    m->Level = i % kLevels;
    d.Document.Add(std::move(m));
    auto t = std::make_unique<qx::TRichTextItem>("Pasted list item " + std::to_string(i), 0);
    t->Start = qx::rsSameLine;
    d.Document.Add(std::move(t));
  }
  return d;
}

void BM_NormalizePastedLists(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const qx::TRichData source = Pasted(items);
  qx::TProjectHandler handler;
  qx::TERichViewEdit editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.LoadData(source);
    state.ResumeTiming();
    handler.NormalizeListStyles(&editor);
  }
  int changed = 0;
  for (int n = 0; n < kLists; ++n) changed += editor.Data().Style.ListStyles[n] == source.Style.ListStyles[n] ? 0 : 1;
  state.counters["lists_changed"] = changed;
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NormalizePastedLists)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
