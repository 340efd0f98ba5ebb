// The board's keys on the big plan: an arrow's step to the nearest cell that way, Tab's step in
// reading order, and a nudge of the selected cell, each through the board's key handler (one
// user action) with the board's repaint after it.
#include <benchmark/benchmark.h>

#include <array>

#include "bigplan.h"
#include "board/viewport.h"
#include "platform/inputcodes.h"
#include "platform/qtwidgets/boardwidget.h"

namespace virlo::bench {
namespace {

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}

// The window with one cell in the middle of the plan selected, as the user left it.
BigPlanWindow& withCellSelected(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    goToCell(w.app, w.app.store.itemList.count() / 2);
    untilIdle();
    return w;
}

void press(BigPlanWindow& w, int keyCode, int shift) {
    w.window.board()->handlers().keyDown(keyCode, shift);
    w.window.board()->repaint();
}

// Round the four ways, so the selection stays among the cells. The view is narrower than
// the four cells, so every other step pans the board: those repaint the whole client area.
void arrowStep(benchmark::State& st) {
    BigPlanWindow& w = withCellSelected(st);
    constexpr std::array kWays{kRightArrow, kDownArrow, kLeftArrow, kUpArrow};
    size_t k = 0;
    for (auto _ : st)
        press(w, kWays[k++ % kWays.size()], 0);
}

void tabStep(benchmark::State& st) {
    BigPlanWindow& w = withCellSelected(st);
    for (auto _ : st)
        press(w, kTab, 0);
}

// Right and back again in turn, one run of nudges; the cell ends where it began.
void nudgeStep(benchmark::State& st) {
    BigPlanWindow& w = withCellSelected(st);
    size_t k = 0;
    for (auto _ : st)
        press(w, k++ % 2 == 0 ? kRightArrow : kLeftArrow, kShift);
    if (k % 2 == 1)
        press(w, kLeftArrow, kShift);
}

} // namespace

BENCHMARK(arrowStep)->Apply(sizes);
BENCHMARK(tabStep)->Apply(sizes);
BENCHMARK(nudgeStep)->Apply(sizes);

} // namespace virlo::bench
