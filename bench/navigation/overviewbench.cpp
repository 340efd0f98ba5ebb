// The overview on the big plan: brought up to date and painted after a colour key on a selected
// cell (the key pressed on the board as the user presses it), after a pan, and drawn whole at a
// new size for comparison.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "bigplan.h"
#include "board/viewport.h"
#include "platform/qtwidgets/boardwidget.h"
#include "ui/overview.h"

namespace virlo::bench {
namespace {

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}

// The overview of the window's plan, opened and drawn.
OverviewWidget& openOverview(BigPlanWindow& w) {
    QAction* item = w.window.item("overviewMenu");
    if (!item->isChecked())
        item->trigger();
    untilIdle();
    return *w.window.findChild<OverviewWidget*>("overviewPicture");
}

void pressKey(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The overview brought up to date and painted, once what the board itself repaints is done;
// its time is added to seconds, for a figure of its own beside that of the whole row.
void followAndPaint(OverviewWidget& overview, double& seconds) {
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    overview.follow();
    overview.repaint();
    seconds += static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void reportOverviewTime(benchmark::State& st, double seconds) {
    st.counters["overviewMs"] =
        benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
}

// Keys 1 and 2 in turn, so every press gives the cell another colour.
void overviewAfterEdit(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    OverviewWidget& overview = openOverview(w);
    goToCell(w.app, w.app.store.itemList.count() / 2);
    untilIdle();
    double seconds = 0;
    int k = 0;
    for (auto _ : st) {
        const bool first = k++ % 2 == 0;
        pressKey(w.window.board(), first ? Qt::Key_1 : Qt::Key_2, first ? "1" : "2");
        followAndPaint(overview, seconds);
    }
    reportOverviewTime(st, seconds);
}

// The board panned to and fro: only the view rectangle moves.
void overviewAfterPan(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    OverviewWidget& overview = openOverview(w);
    const Box shown = shownBoardArea(w.app);
    double seconds = 0;
    int k = 0;
    for (auto _ : st) {
        const float dx = k++ % 2 == 0 ? 100.f : 0.f;
        centreBoardOn(w.app, (shown.x1 + shown.x2) / 2 + dx, (shown.y1 + shown.y2) / 2);
        followAndPaint(overview, seconds);
    }
    reportOverviewTime(st, seconds);
}

// A size one pixel wider or narrower in turn: everything drawn afresh.
void overviewFull(benchmark::State& st) {
    BigPlanWindow& w = bigPlanWindow(static_cast<int>(st.range(0)));
    OverviewWidget& overview = openOverview(w);
    const QSize size = overview.size();
    int k = 0;
    for (auto _ : st) {
        overview.resize(size + QSize(k++ % 2, 0));
        overview.repaint();
    }
    overview.resize(size);
}

BENCHMARK(overviewAfterEdit)->Apply(sizes);
BENCHMARK(overviewAfterPan)->Apply(sizes);
BENCHMARK(overviewFull)->Apply(sizes);

} // namespace
} // namespace virlo::bench
