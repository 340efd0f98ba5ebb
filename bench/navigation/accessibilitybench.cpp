// The board as assistive technology reads it, on the big plan: a first walk over every cell
// (each cell's interface made, its name, description and place read), the same walk once they
// are made, and a Tab step and a nudge of a cell, each with the look at the changes that follows
// when the program waits, with every cell's interface made and a listener hearing the news
// (listening 1) or with no one listening (0).
#include <benchmark/benchmark.h>

#include <QAccessible>

#include "bigplan.h"
#include "board/viewport.h"
#include "platform/inputcodes.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/boardaccessible.h"

namespace virlo::bench {
namespace {

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}

void sizesListening(benchmark::internal::Benchmark* b) {
    b->ArgNames({"methods", "listening"});
    for (int methods : {1000, 8000, 32000})
        for (int listening : {0, 1})
            b->Args({methods, listening});
    b->Unit(benchmark::kMillisecond);
}

QAccessibleInterface* boardInterface(BigPlanWindow& w) {
    return QAccessible::queryAccessibleInterface(w.window.board());
}

// Lets go of the board's interface and with it every cell's, as before anyone asked.
void forgetInterfaces(BigPlanWindow& w) {
    if (QAccessibleInterface* board = boardInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(board));
}

qsizetype walk(QAccessibleInterface* board) {
    qsizetype read = 0;
    for (int i = 0; i < board->childCount(); ++i) {
        QAccessibleInterface* cell = board->child(i);
        read += cell->text(QAccessible::Name).size() + cell->text(QAccessible::Description).size() +
                cell->rect().width();
    }
    return read;
}

void accessibleFirstWalk(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        forgetInterfaces(w);
        st.ResumeTiming();
        benchmark::DoNotOptimize(walk(boardInterface(w)));
    }
    forgetInterfaces(w);
}

void accessibleWalk(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    walk(boardInterface(w));
    for (auto _ : st)
        benchmark::DoNotOptimize(walk(boardInterface(w)));
    forgetInterfaces(w);
}

// Every cell's interface made and, when listening, a listener counting what it hears; both let
// go at the end, so the benchmarks after run on the board as it was.
struct Listening {
    Listening(BigPlanWindow& w, bool listening) : w(w) {
        goToCell(w.app, w.app.store.itemList.count() / 2);
        untilIdle();
        if (!listening)
            return;
        walk(boardInterface(w));
        BoardAccessContext::of(w.window.board())->listener = [this](QAccessibleEvent*) { ++heard; };
    }
    ~Listening() {
        BoardAccessContext::of(w.window.board())->listener = nullptr;
        forgetInterfaces(w);
    }
    BigPlanWindow& w;
    long heard = 0;
};

void step(BigPlanWindow& w, int keyCode, int shift) {
    w.window.board()->handlers().keyDown(keyCode, shift);
    w.window.board()->repaint();
    untilIdle();
}

void accessibleTabStep(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    Listening listening(w, st.range(1) != 0);
    for (auto _ : st)
        step(w, kTab, 0);
    st.counters["heard"] = benchmark::Counter(static_cast<double>(listening.heard),
                                              benchmark::Counter::kAvgIterations);
}

// Right and back again in turn; the cell ends where it began.
void accessibleNudgeStep(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    Listening listening(w, st.range(1) != 0);
    size_t k = 0;
    for (auto _ : st)
        step(w, k++ % 2 == 0 ? kRightArrow : kLeftArrow, kShift);
    if (k % 2 == 1)
        step(w, kLeftArrow, kShift);
    st.counters["heard"] = benchmark::Counter(static_cast<double>(listening.heard),
                                              benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(accessibleFirstWalk)->Apply(sizes);
BENCHMARK(accessibleWalk)->Apply(sizes);
BENCHMARK(accessibleTabStep)->Apply(sizesListening);
BENCHMARK(accessibleNudgeStep)->Apply(sizesListening);

} // namespace virlo::bench
