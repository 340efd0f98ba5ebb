// The board's picture on its own, filled as a big plan's board fills it: every cell a filled
// box and three lines of text, drawn a second time as the board does, and the links as lines,
// some across the board. Times the drawing, the first question after it (which files the
// index) and a question after that, and tells the heap the drawing holds per operation and
// the process's peak memory. Then times the same board placed from drawings recorded ahead, as
// a redraw after a zoom step does.
//   bench/displaylist_bench [methods] [runs]
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "support/fixedmetrics.h"

using namespace virlo;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The most memory the process has held, in MB.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

struct Run {
    double drawing = 0, firstQuestion = 0, question = 0, peak = 0, placing = 0, redraw = 0;
    size_t ops = 0, bytes = 0;
};

// The board's shape: methods cells in rows and columns.
struct Board {
    int methods = 0, columns = 0;
    explicit Board(int count)
        : methods(count), columns(1 + static_cast<int>(std::sqrt(static_cast<double>(count)))) {}
    std::pair<float, float> cornerOf(int cell) const {
        return {static_cast<float>(cell % columns) * 160, static_cast<float>(cell / columns) * 100};
    }
};

void drawCell(Surface& s, const Board& board, int cell) {
    const auto [x, y] = board.cornerOf(cell);
    s.setFillPattern(0);
    s.setFillColor(0xC0FFFF);
    s.rectangle(x, y, x + 120, y + 60);
    s.setCurrentPosition(x + 4, y + 4);
    s.print("Metode " + std::to_string(cell));
    s.setCurrentPosition(x + 4, y + 20);
    s.print("pakke.modul.Klasse" + std::to_string(cell % 97));
    s.setCurrentPosition(x + 4, y + 36);
    s.print("(int antall, const std::string& navn)");
}

// Most calls go to a cell nearby, some across the board.
void drawLinks(Surface& s, const Board& board, int cell, std::mt19937& random) {
    const auto [x, y] = board.cornerOf(cell);
    for (int link = 0; link < 2; ++link) {
        const int near =
            cell + static_cast<int>(random() % 4) + board.columns * static_cast<int>(random() % 3);
        const int to = random() % 20 == 0
                           ? static_cast<int>(random() % static_cast<unsigned>(board.methods))
                           : std::min(board.methods - 1, near);
        const auto [tx, ty] = board.cornerOf(to);
        s.line(x + 60, y + 60, tx + 60, ty);
    }
}

// The seconds it takes to place the board from drawings recorded ahead, each cell a layer
// drawn again after, then the links.
double place(Surface& s, const Board& board) {
    DisplayList& picture = s.picture();
    std::vector<DrawOp> cells, links;
    std::vector<size_t> cellEnds;
    std::mt19937 random(7);
    s.clear();
    picture.recordInto(&cells);
    for (int cell = 0; cell < board.methods; ++cell) {
        drawCell(s, board, cell);
        cellEnds.push_back(cells.size());
    }
    picture.recordInto(&links);
    for (int cell = 0; cell < board.methods; ++cell)
        drawLinks(s, board, cell, random);
    picture.recordInto(nullptr);
    const auto start = std::chrono::steady_clock::now();
    s.clear();
    size_t begin = 0;
    for (int cell = 0; cell < board.methods; ++cell) {
        const size_t drawn = picture.opCount();
        picture.beginLayer(static_cast<std::uint64_t>(cell));
        picture.placeRecorded(cells, begin, cellEnds[static_cast<size_t>(cell)]);
        picture.endLayer(false);
        picture.drawAgain(drawn, picture.opCount());
        begin = cellEnds[static_cast<size_t>(cell)];
    }
    picture.placeRecorded(links, 0, links.size());
    return secondsSince(start);
}

Run fill(Surface& s, int methods) {
    DisplayList& picture = s.picture();
    const Board board(methods);
    std::mt19937 random(7);
    const size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    s.clear();
    for (int cell = 0; cell < methods; ++cell) {
        picture.beginLayer(static_cast<std::uint64_t>(cell));
        const size_t begin = picture.opCount();
        drawCell(s, board, cell);
        picture.endLayer(false);
        // The cell drawn again over the links, as the board does.
        picture.drawAgain(begin, picture.opCount());
    }
    for (int cell = 0; cell < methods; ++cell)
        drawLinks(s, board, cell, random);
    Run run;
    run.drawing = secondsSince(start);
    // Taken before the index is filed, whose threads allocate from heaps of their own.
    run.ops = picture.opCount();
    run.bytes = heapInUse() - heapBefore;
    std::vector<std::uint32_t> found;
    auto question = [&](int at) {
        const auto [x, y] = board.cornerOf(at);
        const auto asked = std::chrono::steady_clock::now();
        picture.opsMeeting({x, y, x + 1200, y + 800}, 2, found);
        return secondsSince(asked);
    };
    run.firstQuestion = question(methods / 2);
    run.question = question(methods / 3);
    // Redrawn in place, as after an edit: every drawing moved back in from the picture before,
    // a cell's at a time, and the area asked again.
    const auto redrawn = std::chrono::steady_clock::now();
    const size_t drawn = picture.opCount();
    picture.clearKeepingPrevious();
    for (size_t begin = 0; begin < drawn; begin += 5)
        picture.replay(begin, std::min(drawn, begin + 5));
    question(methods / 2);
    run.redraw = secondsSince(redrawn);
    // Before the recordings, which a redraw holds only a chunk at a time.
    run.peak = peakMegabytes();
    run.placing = place(s, board);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const int methods = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    test::FixedMetrics metrics;
    for (int r = 0; r < runs; ++r) {
        Surface s(metrics);
        s.setWidth(1000);
        s.setHeight(1000);
        s.setScale(1000, 1000);
        const Run run = fill(s, methods);
        std::printf("%d methods: %zu operations, drawn in %.3f s, first question %.3f s, "
                    "question %.6f s, drawing's heap %.1f MB (%.1f bytes an operation), "
                    "peak %.0f MB, placed from a recording in %.3f s, redrawn in place in %.4f s\n",
                    methods, run.ops, run.drawing, run.firstQuestion, run.question,
                    static_cast<double>(run.bytes) / 1e6,
                    static_cast<double>(run.bytes) / static_cast<double>(run.ops), run.peak,
                    run.placing, run.redraw);
    }
    return 0;
}
