// The board's picture on its own, filled as a big plan's board fills it: every cell a filled
// box and three lines of text, drawn a second time as the board does, and the links as lines,
// some across the board. Times the drawing, the first question after it (which files the
// index) and a question after that, and tells the heap the drawing holds per operation and
// the process's peak memory.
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
    double drawing = 0, firstQuestion = 0, question = 0;
    size_t ops = 0, bytes = 0;
};

Run fill(Surface& s, int methods) {
    DisplayList& picture = s.picture();
    const int columns = 1 + static_cast<int>(std::sqrt(static_cast<double>(methods)));
    std::mt19937 random(7);
    const size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    s.clear();
    auto cornerOf = [&](int cell) {
        return std::pair<float, float>(static_cast<float>(cell % columns) * 160,
                                       static_cast<float>(cell / columns) * 100);
    };
    for (int cell = 0; cell < methods; ++cell) {
        const auto [x, y] = cornerOf(cell);
        picture.beginLayer(static_cast<std::uint64_t>(cell));
        const size_t begin = picture.opCount();
        s.setFillPattern(0);
        s.setFillColor(0xC0FFFF);
        s.rectangle(x, y, x + 120, y + 60);
        s.setCurrentPosition(x + 4, y + 4);
        s.print("Metode " + std::to_string(cell));
        s.setCurrentPosition(x + 4, y + 20);
        s.print("pakke.modul.Klasse" + std::to_string(cell % 97));
        s.setCurrentPosition(x + 4, y + 36);
        s.print("(int antall, const std::string& navn)");
        picture.endLayer(false);
        // The cell drawn again over the links, as the board does.
        picture.drawAgain(begin, picture.opCount());
    }
    for (int cell = 0; cell < methods; ++cell) {
        const auto [x, y] = cornerOf(cell);
        // Most calls go to a cell nearby, some across the board.
        for (int link = 0; link < 2; ++link) {
            const int near =
                cell + static_cast<int>(random() % 4) + columns * static_cast<int>(random() % 3);
            const int to = random() % 20 == 0
                               ? static_cast<int>(random() % static_cast<unsigned>(methods))
                               : std::min(methods - 1, near);
            const auto [tx, ty] = cornerOf(to);
            s.line(x + 60, y + 60, tx + 60, ty);
        }
    }
    Run run;
    run.drawing = secondsSince(start);
    // Taken before the index is filed, whose threads allocate from heaps of their own.
    run.ops = picture.opCount();
    run.bytes = heapInUse() - heapBefore;
    std::vector<std::uint32_t> found;
    auto question = [&](int at) {
        const auto [x, y] = cornerOf(at);
        const auto asked = std::chrono::steady_clock::now();
        picture.opsMeeting({x, y, x + 1200, y + 800}, 2, found);
        return secondsSince(asked);
    };
    run.firstQuestion = question(methods / 2);
    run.question = question(methods / 3);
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
                    "peak %.0f MB\n",
                    methods, run.ops, run.drawing, run.firstQuestion, run.question,
                    static_cast<double>(run.bytes) / 1e6,
                    static_cast<double>(run.bytes) / static_cast<double>(run.ops), peakMegabytes());
    }
    return 0;
}
