// Timings of finding the way on a big plan: find, the overview, the keyboard. Each file of this
// folder adds its own benchmarks; run by scripts/bench, or by hand:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/navigation_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bigplan.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    virlo::bench::closeBigPlanWindows();
    return 0;
}
