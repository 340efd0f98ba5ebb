// The steps of opening a plan before its first redraw, each timed on its own (the fastest of a
// few runs, in milliseconds), and the whole open with the redraw beside them:
//   QT_QPA_PLATFORM=offscreen bench/opensteps_bench PLAN.vlp [runs]
// Pin it with taskset to see the steps on fewer cores.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/view.h"
#include "core/store.h"
#include "files/projectfile.h"
#include "platform/qt/qttextmetrics.h"
#include "support/scriptedtoolkit.h"

using namespace virlo;

namespace {

struct Program {
    QtTextMetrics metrics;
    test::ScriptedToolkit toolkit;
    App app{toolkit, metrics};
    Program() {
        app.canvas.setWidth(338);
        app.canvas.setHeight(230);
        app.canvas.setScale(169, 115);
    }
};

// The fastest of runs timings of step, set up afresh by prepare before each, untimed.
double fastestMs(int runs, const std::function<void()>& prepare,
                 const std::function<void()>& step) {
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: opensteps_bench PLAN.vlp [runs]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string doc = *readProjectText(path);
    std::unique_ptr<Program> p;
    std::string copy;
    const auto freshProgram = [&] { p = std::make_unique<Program>(); };
    const auto freshText = [&] {
        freshProgram();
        copy = doc;
    };
    const auto loaded = [&] {
        freshText();
        loadAndReleaseProjectText(p->app, std::move(copy), BoardAfterLoad::NotLaidOut);
    };

    // What a step gives is let go untimed, as an open keeps it.
#if __has_include("files/wholefile.h")
    std::optional<TextBuffer> text;
    const auto readText = [&] { text = readProjectBuffer(path); };
#else
    std::optional<std::string> text;
    const auto readText = [&] { text = readProjectText(path); };
#endif
    const double read = fastestMs(
        runs, [&] { text.reset(); }, readText);
    ScannedProject scanned;
    const double scan = fastestMs(
        runs, [&] { scanned = {}; }, [&] { scanned = scanProjectText(doc); });
    const double load = fastestMs(runs, freshText, [&] {
        loadAndReleaseProjectText(p->app, std::move(copy), BoardAfterLoad::NotLaidOut);
    });
    const double compress = fastestMs(runs, loaded, [&] { compressBoard(p->app); });
    // A line taken out with others makes the name index read the whole list again.
    const auto lastMethodRemoved = [&] {
        loaded();
        std::vector<bool> remove(static_cast<size_t>(p->app.store.itemList.count()), false);
        remove.back() = true;
        p->app.store.itemList.removeMarked(remove);
    };
    const double index = fastestMs(runs, lastMethodRemoved,
                                   [&] { p->app.store.lastItemIndexNamed("no such name"); });
    const double open = fastestMs(runs, freshProgram, [&] { readProjectFile(p->app, path); });
    std::printf("read %.1f  scan %.1f  scan+add+links %.1f  compress %.1f  name index %.1f  "
                "whole open %.1f ms\n",
                read, scan, load, compress, index, open);
    return 0;
}
