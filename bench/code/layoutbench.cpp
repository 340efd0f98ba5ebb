// Times "Ordne brettet" on generated plans shaped like code, by dot and by sfdp, for the size
// above which dot takes too long (kDotNodeLimit):
//   QT_QPA_PLATFORM=offscreen bench/layout_bench [largest size] [seconds dot may take]
//   QT_QPA_PLATFORM=offscreen bench/layout_bench --plan PLAN.vlp
// Each size is laid out once per engine; dot stops at the first size that takes longer than
// the seconds given (60 by default), since it only gets slower.

#include <QGuiApplication>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/app.h"
#include "cli/headlesstoolkit.h"
#include "code/boardarrangement.h"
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

// Definitions in files of twelve; each uses one to four others: mostly later ones of its own
// file, some of any file, now and then an earlier one, which makes cycles.
void generateCodeShapedPlan(App& app, int methods) {
    std::mt19937 dice(20261219);
    auto below = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
    for (int i = 0; i < methods; ++i)
        app.store.addMethod(
            makeItemRecord({numberText(20 + (i % 40) * 60), numberText(20 + (i / 40) * 30),
                            definitionName(i), "Leser data og skriver dem ut.", numberText(kWhite),
                            numberText(0)}),
            "");
    for (int i = 0; i < methods; ++i) {
        const int fileEnd = std::min(methods, (i / 12 + 1) * 12);
        const int uses = 1 + below(4);
        for (int k = 0; k < uses; ++k) {
            const int kind = below(20);
            int used = below(methods);
            if (kind < 13 && i + 1 < fileEnd)
                used = i + 1 + below(fileEnd - i - 1);
            else if (kind == 19)
                used = below(i + 1);
            app.store.addLoadedLink(makeLinkRecord(definitionName(i), definitionName(used)));
        }
    }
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
    if (!positions)
        std::fprintf(stderr, "layout of %d failed\n", methods);
    return took.count();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--plan") {
        std::printf("| plan | dot (s) | sfdp (s) |\n|---|---:|---:|\n| %s | %.2f | %.2f |\n",
                    argv[2], secondsToArrange(argv[2], 0, INT_MAX),
                    secondsToArrange(argv[2], 0, 0));
        return 0;
    }
    const int largest = argc > 1 ? std::atoi(argv[1]) : 16000;
    const double dotLimit = argc > 2 ? std::atof(argv[2]) : 60;
    std::printf("| cells | dot (s) | sfdp (s) |\n|---:|---:|---:|\n");
    bool dotTooSlow = false;
    for (int n = 250; n <= largest; n *= 2) {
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
