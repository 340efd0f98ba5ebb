// The status bar and the recent plans on the big plan: the bar looked at as the program is
// about to wait, with nothing changed and after every cell was selected; the recent menu
// filled as it opens; and a plan put first in the list, as every open and save does.
// Run with XDG_STATE_HOME pointing at a folder of the run's own: the list is written there.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <string>

#include "bigplan.h"
#include "board/selection.h"

namespace virlo::bench {
namespace {

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(32000)->Unit(benchmark::kMicrosecond);
}

// Everything the program looks at before it waits runs, the status bar among it.
void aboutToWait() {
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
}

void statusBarUnchanged(benchmark::State& st) {
    bigPlanWindow(static_cast<int>(st.range(0)));
    aboutToWait();
    for (auto _ : st)
        aboutToWait();
}

// Every cell selected and then one alone, by turns: the counts change at every wait.
void statusBarAfterSelecting(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    bool all = false;
    for (auto _ : st) {
        st.PauseTiming();
        all = !all;
        if (all)
            selectAllCells(w.app);
        else
            w.app.state.alsoSelectedCells.clear();
        st.ResumeTiming();
        aboutToWait();
    }
    w.app.state.alsoSelectedCells.clear();
}

// Ten plans in the list, each put first in turn.
void rememberPlan(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    int k = 0;
    for (auto _ : st)
        w.app.planOpenedOrSaved("/plans/p" + std::to_string(k++ % 10) + ".vlp");
}

void recentMenuOpens(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    for (int k = 0; k < 10; ++k)
        w.app.planOpenedOrSaved("/plans/p" + std::to_string(k) + ".vlp");
    QMenu* menu = w.window.submenu("recentMenu");
    for (auto _ : st) {
        emit menu->aboutToShow();
        st.PauseTiming();
        untilIdle(); // the items of the last fill are let go of
        st.ResumeTiming();
    }
}

} // namespace

BENCHMARK(statusBarUnchanged)->Apply(sizes);
BENCHMARK(statusBarAfterSelecting)->Apply(sizes)->Iterations(20);
BENCHMARK(rememberPlan)->Apply(sizes);
BENCHMARK(recentMenuOpens)->Apply(sizes);

} // namespace virlo::bench
