// The whole program on a big generated plan, its window offscreen, for the timings of finding
// the way on the board: made once per size and kept for every benchmark that asks for it.
#pragma once

#include "app/app.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qtwidgets/qttoolkit.h"
#include "ui/mainwindow.h"

namespace virlo::bench {

struct BigPlanWindow {
    QtTextMetrics metrics;
    QtToolkit toolkit;
    App app{toolkit, metrics};
    MainWindow window{app, toolkit};
};

// The program with the generated plan of that many methods open and drawn, its window shown.
BigPlanWindow& bigPlanWindow(int methods);
// Closes every program made, while the Qt application is still there.
void closeBigPlanWindows();
// Lets the program run what it has queued (repaints, timers) until it would wait for input.
void untilIdle();

} // namespace virlo::bench
