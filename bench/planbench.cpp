// Timings of the operations a user waits for on plans of 1,000, 8,000 and 32,000 methods,
// with Google Benchmark. Also writes the plans (--write N FILE) and reports the peak memory of
// opening one (--peak FILE), for scripts/bench, and times a zoom step of one (--zoom FILE).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/app.h"
#include "board/cell.h"
#include "board/gestures.h"
#include "board/keys.h"
#include "board/view.h"
// Older commits, timed with this bench for a before, had the redraw in one header of board/.
#if __has_include("board/redraw/redraw.h")
#include "board/redraw/redraw.h"
#else
#include "board/redraw.h"
#endif
#include "core/codec.h"
#include "core/numbers.h"
#include "files/projectfile.h"
// Older commits, timed with this bench for a before, had no history of changes.
#if __has_include("board/history.h")
#include "board/history.h"
#include "board/selection.h"
#include "board/undo.h"
#define VIRLO_BENCH_UNDO 1
#endif
#include "plangen.h"
#include "platform/inputcodes.h"
#include "platform/qt/qttextmetrics.h"
#include "platform/qt/retainedpicture.h"
#include "platform/qt/surfacepainter.h"
#include "support/scriptedtoolkit.h"

using namespace virlo;

namespace {

constexpr double kPixelsPerMm = 96 / 25.4;

std::string planPath(int methods) {
    return (std::filesystem::temp_directory_path() /
            ("virlo-plan-" + std::to_string(methods) + ".vlp"))
        .string();
}

// A program as start-up leaves it: the board in a window of about 1280 × 870 pixels at zoom 2.
struct Program {
    QtTextMetrics metrics;
    test::ScriptedToolkit toolkit;
    App app{toolkit, metrics};
    RetainedPicture retained;
    Program() {
        app.canvas.setWidth(338);
        app.canvas.setHeight(230);
        app.canvas.setScale(169, 115);
    }
};

void writePlan(int methods, const std::string& path) {
    Program p;
    generatePlan(p.app, methods);
    std::filesystem::path file(path);
    writeProjectFile(p.app, file.filename().string(), file.parent_path().string() + "/");
}

const std::string& planFile(int methods) {
    static std::map<int, std::string> written;
    auto it = written.find(methods);
    if (it == written.end()) {
        writePlan(methods, planPath(methods));
        it = written.emplace(methods, planPath(methods)).first;
    }
    return it->second;
}

QRectF windowArea() {
    return {0, 0, 1280, 870};
}

// What the window repaints after an edit: the changed area of the board, from the pixels it
// keeps of the part of the board it shows, as the board widget does.
void repaintWindow(Program& p, QImage& window, const QRectF& area,
                   const QRect& shown = windowArea().toRect()) {
    const QImage& picture = p.retained.over(p.app.canvas, kPixelsPerMm, shown);
    QPainter painter(&window);
    const QRectF inWindow = area.translated(-shown.topLeft());
    painter.drawImage(inWindow.topLeft(), picture, inWindow);
}

// The plan opened and shown in the window once, as the program shows it: what the first paint
// of a board drawn afresh sets up is not counted in the rows after it.
std::unique_ptr<Program> opened(int methods) {
    auto p = std::make_unique<Program>();
    readProjectFile(p->app, planFile(methods));
    QImage window(1280, 870, QImage::Format_RGB32);
    repaintWindow(*p, window, windowArea());
    return p;
}

// The window scrolled so that it shows an area near its top-left corner.
QRect windowShowing(const QRectF& area) {
    return {area.topLeft().toPoint() - QPoint(100, 100), windowArea().size().toSize()};
}

// Painting an exposed area from the picture itself.
void paintExposed(const App& app, QImage& window, const QRectF& area) {
    QPainter painter(&window);
    painter.translate(-area.topLeft());
    paintSurface(painter, app.canvas, kPixelsPerMm, area);
}

// Board point a little inside the box of cell i.
std::pair<float, float> insideCell(const App& app, int i) {
    const std::string& box = app.store.sizeList.line(i);
    return {numberFloat(getTagValue(box, "X1")) + 3, numberFloat(getTagValue(box, "Y1")) + 3};
}

// The device pixels of cell i's box.
QRectF cellPixels(const App& app, int i) {
    const std::string& box = app.store.sizeList.line(i);
    const double ppu = kPixelsPerMm * app.canvas.unitLength();
    return QRectF(QPointF(numberFloat(getTagValue(box, "X1")) * ppu - 4,
                          numberFloat(getTagValue(box, "Y1")) * ppu - 4),
                  QPointF(numberFloat(getTagValue(box, "X2")) * ppu + 4,
                          numberFloat(getTagValue(box, "Y2")) * ppu + 4));
}

// The program opened is let go untimed: the open of a user waits for no such thing.
void open(benchmark::State& st) {
    planFile(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        auto p = opened(static_cast<int>(st.range(0)));
        benchmark::DoNotOptimize(p);
        st.PauseTiming();
        p.reset();
        st.ResumeTiming();
    }
}

void firstRedraw(benchmark::State& st) {
    auto loaded = opened(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        // Fresh metrics and layouts: nothing measured yet.
        auto p = std::make_unique<Program>();
        for (int i = 0; i < loaded->app.store.itemList.count(); ++i)
            p->app.store.addMethod(loaded->app.store.itemList.line(i), "");
        for (int j = 0; j < loaded->app.store.linkList.count(); ++j)
            p->app.store.addLoadedLink(loaded->app.store.linkList.line(j));
        st.ResumeTiming();
        redrawAll(p->app);
        st.PauseTiming();
        p.reset();
        st.ResumeTiming();
    }
}

void warmRedraw(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    for (auto _ : st)
        redrawAll(p->app);
}

// A cell dragged by 30 units and dropped, back and forth, and the window repainted.
void drop(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    const int cell = 5;
    float dx = 30;
    for (auto _ : st) {
        auto [x, y] = insideCell(p->app, cell);
        canvas_MouseDown(p->app, kLeft, 0, x, y);
        canvas_MouseMove(p->app, kLeft, 0, x + dx, y);
        canvas_MouseUp(p->app, kLeft, 0, x + dx, y);
        repaintWindow(*p, window, windowArea());
        dx = -dx;
    }
}

// A cell deleted; untimed, it comes back at the end of the list with its links, so every
// delete is timed on a plan of the same size.
void deleteCell(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    Store& store = p->app.store;
    for (auto _ : st) {
        st.PauseTiming();
        const int cell = 3;
        const std::string record = store.itemList.line(cell);
        const std::string name = getTagValue(record, "methodName");
        std::vector<std::string> links;
        for (const std::string& link : store.linkList.lines())
            if (getTagValue(link, "linkSource") == name || getTagValue(link, "linkTarget") == name)
                links.push_back(link);
        auto [x, y] = insideCell(p->app, cell);
        st.ResumeTiming();
        canvas_MouseDown(p->app, kLeft, 0, x, y);
        p->toolkit.answers.push_back(Answer::Yes);
        canvas_KeyDown(p->app, kDelete, 0);
        repaintWindow(*p, window, windowArea());
        st.PauseTiming();
        store.addMethod(record, "");
        for (const std::string& link : links)
            store.addLoadedLink(link);
        redrawAll(p->app);
        st.ResumeTiming();
    }
}

void colourKey(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    auto [x, y] = insideCell(p->app, 7);
    canvas_MouseDown(p->app, kLeft, 0, x, y);
    const QRect shown = windowShowing(cellPixels(p->app, 7));
    int key = 0;
    for (auto _ : st) {
        canvas_KeyDown(p->app, kDigit1 + key, 0);
        repaintWindow(*p, window, cellPixels(p->app, 7), shown);
        key = (key + 1) % 9;
    }
}

// Presses on two see-through cells in turn: each press draws the new selection and the old one
// again, over the drawings before.
void press(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    const QRect shown = windowShowing(cellPixels(p->app, 10).united(cellPixels(p->app, 11)));
    int k = 0;
    for (auto _ : st) {
        const int cell = 10 + k;
        auto [x, y] = insideCell(p->app, cell);
        canvas_MouseDown(p->app, kLeft, 0, x, y);
        canvas_MouseUp(p->app, kLeft, 0, x, y);
        repaintWindow(*p, window, cellPixels(p->app, 10).united(cellPixels(p->app, 11)), shown);
        k = 1 - k;
    }
}

void paintArea(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    for (auto _ : st)
        paintExposed(p->app, window, QRectF(900, 600, 200, 120));
}

void save(benchmark::State& st) {
    auto p = opened(static_cast<int>(st.range(0)));
    const std::string folder = std::filesystem::temp_directory_path().string() + "/";
    for (auto _ : st)
        writeProjectFile(p->app, "virlo-saved.vlp", folder);
}

#ifdef VIRLO_BENCH_UNDO
// A program with its history, as the window keeps it, and one user action done in it.
std::unique_ptr<Program> openedWithHistory(int methods) {
    auto p = opened(methods);
    keepEditHistory(p->app);
    editHistory(p->app)->closeStep();
    return p;
}

template <typename Action> void asUserAction(App& app, Action action) {
    const UserAction userAction(app);
    action();
}

// A cell deleted (untimed), then the delete undone: the cell and its links back, the board
// redrawn and the window repainted.
void undoDelete(benchmark::State& st) {
    auto p = openedWithHistory(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    for (auto _ : st) {
        st.PauseTiming();
        auto [x, y] = insideCell(p->app, 3);
        asUserAction(p->app, [&] {
            canvas_MouseDown(p->app, kLeft, 0, x, y);
            canvas_MouseUp(p->app, kLeft, 0, x, y);
            p->toolkit.answers.push_back(Answer::Yes);
            canvas_KeyDown(p->app, kDelete, 0);
        });
        st.ResumeTiming();
        asUserAction(p->app, [&] { undoLastStep(p->app); });
        repaintWindow(*p, window, windowArea());
    }
    st.counters["history_bytes"] = static_cast<double>(editHistory(p->app)->memoryBytes());
}

// The first 1,000 cells selected and dragged 30 units together (untimed), then the move
// undone, with the redraw and the window repainted.
void undoGroupMove(benchmark::State& st) {
    auto p = openedWithHistory(static_cast<int>(st.range(0)));
    QImage window(1280, 870, QImage::Format_RGB32);
    std::vector<int> group(1000);
    for (int i = 0; i < 1000; ++i)
        group[static_cast<size_t>(i)] = i;
    size_t stepBytes = 0;
    for (auto _ : st) {
        st.PauseTiming();
        asUserAction(p->app, [&] { selectCells(p->app, group, 0); });
        auto [x, y] = insideCell(p->app, 0);
        const size_t before = editHistory(p->app)->memoryBytes();
        asUserAction(p->app, [&] {
            canvas_MouseDown(p->app, kLeft, 0, x, y);
            canvas_MouseMove(p->app, kLeft, 0, x + 30, y + 20);
            canvas_MouseUp(p->app, kLeft, 0, x + 30, y + 20);
        });
        // The first move is the only step then: later ones take the place of the one undone.
        if (stepBytes == 0)
            stepBytes = editHistory(p->app)->memoryBytes() - before;
        st.ResumeTiming();
        asUserAction(p->app, [&] { undoLastStep(p->app); });
        repaintWindow(*p, window, windowArea());
    }
    st.counters["step_bytes"] = static_cast<double>(stepBytes);
}

// The history's memory after a drop left of the board's corner, which moves every cell.
void shiftingDropStep(benchmark::State& st) {
    auto p = openedWithHistory(static_cast<int>(st.range(0)));
    size_t stepBytes = 0;
    for (auto _ : st) {
        auto [x, y] = insideCell(p->app, 5);
        const size_t before = editHistory(p->app)->memoryBytes();
        asUserAction(p->app, [&] {
            canvas_MouseDown(p->app, kLeft, 0, x, y);
            canvas_MouseMove(p->app, kLeft, 0, -40, y);
            canvas_MouseUp(p->app, kLeft, 0, -40, y);
        });
        if (stepBytes == 0)
            stepBytes = editHistory(p->app)->memoryBytes() - before;
        st.PauseTiming();
        asUserAction(p->app, [&] { undoLastStep(p->app); });
        st.ResumeTiming();
    }
    st.counters["step_bytes"] = static_cast<double>(stepBytes);
}
#endif

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
}

// Older commits, timed with this bench for a before, are not checked.
#if __has_include("board/redraw/redraw.h")
// The fast paths against plain drawing on the 32k plan: after the open, a drop and a delete, the
// box records and the pictures of several window-sized areas are the same. Prints what differs.
int checkAgainstPlainDrawing() {
    auto fast = opened(32000);
    auto plain = std::make_unique<Program>();
    setRedrawOptions(plain->app,
                     {.reuseDrawings = false, .keepLayouts = false, .coverLayers = false});
    readProjectFile(plain->app, planFile(32000));
    auto same = [&](const char* after) {
        bool ok = fast->app.store.sizeList.lines() == plain->app.store.sizeList.lines() &&
                  fast->app.store.linkSizeList.lines() == plain->app.store.linkSizeList.lines();
        for (const QRectF& area :
             {windowArea(), QRectF(5000, 3000, 1280, 870), QRectF(20000, 12000, 1280, 870)}) {
            QImage a(1280, 870, QImage::Format_RGB32), b(1280, 870, QImage::Format_RGB32);
            a.fill(Qt::white);
            b.fill(Qt::white);
            paintExposed(fast->app, a, area);
            paintExposed(plain->app, b, area);
            ok = ok && a == b;
        }
        std::printf("%s: %s\n", after, ok ? "the same" : "DIFFERENT");
        return ok;
    };
    bool ok = same("open");
    for (Program* p : {fast.get(), plain.get()}) {
        auto [x, y] = insideCell(p->app, 5);
        canvas_MouseDown(p->app, kLeft, 0, x, y);
        canvas_MouseMove(p->app, kLeft, 0, x + 30, y + 12);
        canvas_MouseUp(p->app, kLeft, 0, x + 30, y + 12);
    }
    ok = same("drop") && ok;
    for (Program* p : {fast.get(), plain.get()}) {
        auto [x, y] = insideCell(p->app, 3);
        canvas_MouseDown(p->app, kLeft, 0, x, y);
        p->toolkit.answers.push_back(Answer::Yes);
        canvas_KeyDown(p->app, kDelete, 0);
    }
    ok = same("delete") && ok;
    return ok ? 0 : 1;
}
#else
int checkAgainstPlainDrawing() {
    return 0;
}
#endif

BENCHMARK(open)->Apply(sizes)->MinTime(0.5);
BENCHMARK(firstRedraw)->Apply(sizes)->MinTime(0.5);
BENCHMARK(warmRedraw)->Apply(sizes)->MinTime(0.5);
BENCHMARK(drop)->Apply(sizes)->MinTime(0.5);
BENCHMARK(deleteCell)->Apply(sizes)->MinTime(0.5);
BENCHMARK(colourKey)->Apply(sizes)->MinTime(0.3);
BENCHMARK(press)->Apply(sizes)->MinTime(0.3);
BENCHMARK(paintArea)->Apply(sizes)->MinTime(0.3);
BENCHMARK(save)->Apply(sizes)->MinTime(0.5);
#ifdef VIRLO_BENCH_UNDO
BENCHMARK(undoDelete)->Apply(sizes)->MinTime(0.5);
BENCHMARK(undoGroupMove)->Apply(sizes)->MinTime(0.5);
BENCHMARK(shiftingDropStep)->Apply(sizes)->MinTime(0.5);
#endif

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        writePlan(std::atoi(argv[2]), argv[3]);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0)
        return checkAgainstPlainDrawing();
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) {
        Program p;
        readProjectFile(p.app, argv[2]);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.0f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    // A zoom step in and out again, each drawing the board afresh: the seconds of each step and
    // the peak memory in MB.
    if (argc == 3 && std::strcmp(argv[1], "--zoom") == 0) {
        Program p;
        readProjectFile(p.app, argv[2]);
        for (int step = 0; step < 4; ++step) {
            const auto start = std::chrono::steady_clock::now();
            step % 2 == 0 ? zoomIn(p.app) : zoomOut(p.app);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::printf("%s %.3f s\n", step % 2 == 0 ? "in" : "out", took.count());
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
