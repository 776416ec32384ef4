// Bold over a whole long rich text: 5,000 fragments of 20 styles in 1,000
// paragraphs (about 50 pages), converted through the style rules as the
// editor's Bold command does. Reports the time per fragment and how many styles
// the conversion appended.
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>

#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"

namespace {

constexpr int kFragments = 5000;
constexpr int kStyles = 20;
constexpr int kPerParagraph = 5;

qx::TRichData LongText() {
  qx::TRichData d;
  d.Style.TextStyles.clear();
  for (int s = 0; s < kStyles; ++s) {
    qx::TRichTextStyle style;
    style.Size = 8 + s % 5;
    style.Italic = s % 2 == 1;
    style.Color = 0x010101 * (s * 10);
    style.Bold = s % 7 == 0;  // some are bold already
    d.Style.TextStyles.push_back(style);
  }
  for (int i = 0; i < kFragments; ++i) {
    auto item = std::make_unique<qx::TRichTextItem>(
        "Fragment " + std::to_string(i) + " of a long text, written to fill a page line. ", i % kStyles);
    item->Start = i % kPerParagraph == 0 ? qx::rsParagraph : qx::rsSameLine;
    d.Document.Add(std::move(item));
  }
  return d;
}

void BM_BoldOverLongText(benchmark::State& state) {
  const qx::TRichData source = LongText();
  std::size_t appended = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qx::TRichData data = source;
    QTextDocument doc;
    qx::RichToTextDocument(data, doc);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    state.ResumeTiming();
    qx::ApplyStyleConversion(all, data.Style, qx::rcBoldOn,
                             [&](int no, int code) { return qx::RichConvertTextStyle(data.Style, no, code, {}); });
    appended = data.Style.TextStyles.size() - source.Style.TextStyles.size();
  }
  state.counters["styles_appended"] = static_cast<double>(appended);
  state.counters["per_fragment"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFragments,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoldOverLongText)->Unit(benchmark::kMillisecond);

}  // namespace
