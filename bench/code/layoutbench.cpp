// Times "Ordne brettet" on generated plans shaped like code, by dot and by sfdp, for the size
// above which dot takes too long (kDotNodeLimit):
//   QT_QPA_PLATFORM=offscreen bench/layout_bench [largest size] [seconds dot may take]
//   QT_QPA_PLATFORM=offscreen bench/layout_bench --plan PLAN.vlp
// Each size is laid out once per engine; dot stops at the first size that takes longer than
// the seconds given (60 by default), since it only gets slower.

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "cli/headlesstoolkit.h"
#include "code/boardarrangement.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectfile.h"
#include "platform/qt/qttextmetrics.h"
#include "startup/startup.h"

using namespace virlo;

namespace {

std::string definitionName(int i) {
    return "Modul" + std::to_string(i / 12) + "::metode" + std::to_string(i) + "(int verdi)";
}

// Definitions in files of twelve, the files in eight layers as a program's folders are: each
// definition uses one to three others, half of them others of its own file (which makes the
// small cycles of code), the rest in a lower layer. The program's own src/ read as a plan has
// about as many links per method and as many layers.
void generateCodeShapedPlan(App& app, int methods) {
    std::mt19937 dice(20261219);
    auto below = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
    constexpr int kPerFile = 12;
    constexpr int kLayers = 8;
    const int files = (methods + kPerFile - 1) / kPerFile;
    auto layerOf = [&](int file) { return file * kLayers / files; };
    // Files of layer l are [firstFile[l], firstFile[l + 1]).
    std::vector<int> firstFile(kLayers + 1, files);
    for (int f = files - 1; f >= 0; --f)
        firstFile[static_cast<size_t>(layerOf(f))] = f;
    for (int l = kLayers - 1; l >= 0; --l)
        firstFile[static_cast<size_t>(l)] =
            std::min(firstFile[static_cast<size_t>(l)], firstFile[static_cast<size_t>(l) + 1]);

    for (int i = 0; i < methods; ++i)
        app.store.addMethod(
            makeItemRecord({numberText(20 + (i % 40) * 60), numberText(20 + (i / 40) * 30),
                            definitionName(i), "Leser data og skriver dem ut.", numberText(kWhite),
                            numberText(0)}),
            "");
    for (int i = 0; i < methods; ++i) {
        const int file = i / kPerFile;
        const int lowerFiles = files - firstFile[static_cast<size_t>(layerOf(file)) + 1];
        const int uses = 1 + below(3);
        for (int k = 0; k < uses; ++k) {
            int used = std::min(methods - 1, file * kPerFile + below(kPerFile));
            if (below(2) == 0 && lowerFiles > 0)
                used = std::min(methods - 1, (files - lowerFiles + below(lowerFiles)) * kPerFile +
                                                 below(kPerFile));
            app.store.addLoadedLink(makeLinkRecord(definitionName(i), definitionName(used)));
        }
    }
}

// How many drawn boxes overlap a box after them, found in a sweep from left to right.
int overlappingBoxes(const App& app) {
    struct Drawn {
        double x1, y1, x2, y2;
    };
    std::vector<Drawn> boxes;
    for (int i = 0; i < app.store.sizeList.count(); ++i) {
        const std::string& b = app.store.sizeList.line(i);
        boxes.push_back({numberValue(getTagValue(b, "X1")), numberValue(getTagValue(b, "Y1")),
                         numberValue(getTagValue(b, "X2")), numberValue(getTagValue(b, "Y2"))});
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const Drawn& a, const Drawn& b) { return a.x1 < b.x1; });
    int overlaps = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t k = i + 1; k < boxes.size() && boxes[k].x1 < boxes[i].x2; ++k)
            if (boxes[k].y1 < boxes[i].y2 && boxes[i].y1 < boxes[k].y2) {
                ++overlaps;
                break;
            }
    return overlaps;
}

// The plan read from plan, or else generated with that many methods.
double secondsToArrange(const std::string& plan, int methods, int dotNodeLimit) {
    HeadlessToolkit toolkit;
    QtTextMetrics metrics;
    App app(toolkit, metrics);
    StartupEnvironment environment;
    environment.programPath = "/nonexistent/layout_bench";
    startBoard(app, environment);
    if (plan.empty())
        generateCodeShapedPlan(app, methods);
    else if (!readProjectFile(app, plan))
        std::fprintf(stderr, "%s cannot be read\n", plan.c_str());
    ArrangeOptions options;
    options.dotNodeLimit = dotNodeLimit;
    const auto start = std::chrono::steady_clock::now();
    const auto positions = arrangedPositions(app, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!positions) {
        std::fprintf(stderr, "layout of %d failed\n", methods);
        return took.count();
    }
    placeCells(app, *positions);
    if (const int overlaps = overlappingBoxes(app))
        std::fprintf(stderr, "%d cells of %d overlap another\n", overlaps, methods);
    return took.count();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--plan") {
        const double dot = secondsToArrange(argv[2], 0, INT_MAX);
        const double sfdp = secondsToArrange(argv[2], 0, 0);
        std::printf("| plan | dot (s) | sfdp (s) |\n|---|---:|---:|\n| %s | %.2f | %.2f |\n",
                    argv[2], dot, sfdp);
        return 0;
    }
    const int largest = argc > 1 ? std::atoi(argv[1]) : 8000;
    const double dotLimit = argc > 2 ? std::atof(argv[2]) : 60;
    std::printf("| cells | dot (s) | sfdp (s) |\n|---:|---:|---:|\n");
    bool dotTooSlow = false;
    for (int n : {250, 500, 1000, 1500, 2000, 3000, 4000, 6000, 8000, 16000, 32000}) {
        if (n > largest)
            break;
        double dot = -1;
        if (!dotTooSlow) {
            dot = secondsToArrange({}, n, INT_MAX);
            dotTooSlow = dot > dotLimit;
        }
        const double sfdp = secondsToArrange({}, n, 0);
        if (dot < 0)
            std::printf("| %d | – | %.2f |\n", n, sfdp);
        else
            std::printf("| %d | %.2f | %.2f |\n", n, dot, sfdp);
        std::fflush(stdout);
    }
    return 0;
}
