// Find on the big plan: one keystroke's update of the matches (and the go to the first one),
// the same just after an edit, opening the bar on a plan never searched before, and going to a
// match with the board's repaint.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bigplan.h"
#include "board/find.h"
#include "board/viewport.h"
#include "core/codec.h"
#include "platform/qtwidgets/boardwidget.h"

namespace virlo::bench {
namespace {

// Typed one character at a time: a noun of the generated names, which a summary word shares
// the first letter with, so the first keystrokes match most of the plan.
constexpr std::string_view kQuery = "faktura";

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}

// The query as typed so far, for the k-th keystroke: "f", "fa", … "faktura", then "f" again.
std::string_view typedSoFar(size_t k) {
    return kQuery.substr(0, k % kQuery.size() + 1);
}

void findKeystroke(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    MethodSearch search;
    search.beginAtSelection(w.app); // the texts folded, as opening the bar does
    size_t k = 0;
    int matches = 0;
    for (auto _ : st)
        matches = search.type(w.app, typedSoFar(k++)).count;
    st.counters["matches"] = matches;
}

// A method renamed between two keystrokes: only its texts are folded again.
void findKeystrokeAfterEdit(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    TextList& items = w.app.store.itemList;
    MethodSearch search;
    search.type(w.app, kQuery);
    const std::string record = items.line(7);
    size_t k = 0;
    for (auto _ : st) {
        items.replace(7, setTagValue(record, "methodName", "omdøpt" + std::to_string(k)));
        benchmark::DoNotOptimize(search.type(w.app, typedSoFar(k++)));
    }
    items.replace(7, record);
}

// Ctrl+F on a plan just opened, which folds every text so that the keystrokes only search.
void findBarOpens(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        MethodSearch search;
        search.beginAtSelection(w.app);
    }
}

void goToMatchAndRepaint(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    MethodSearch search;
    search.type(w.app, kQuery);
    const std::vector<int> matches = search.matches(w.app);
    size_t k = 0;
    for (auto _ : st) {
        goToCell(w.app, matches[k++ % matches.size()]);
        w.window.board()->repaint();
    }
    untilIdle();
}

} // namespace

BENCHMARK(findKeystroke)->Apply(sizes)->MinTime(0.5);
BENCHMARK(findKeystrokeAfterEdit)->Apply(sizes)->MinTime(0.5);
BENCHMARK(findBarOpens)->Apply(sizes)->MinTime(0.5);
BENCHMARK(goToMatchAndRepaint)->Apply(sizes)->MinTime(0.5);

} // namespace virlo::bench
