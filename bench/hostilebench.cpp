// Opening the hostile project files: for each, the time to read it into a started program
// (scripted toolkit, exact metrics) and the peak memory of a process that did only that.
//   QT_QPA_PLATFORM=offscreen bench/hostile_bench
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/textfile.h"
#include "files/projectfile.h"
#include "support/hostilefiles.h"
#include "support/testapp.h"

using namespace virlo;

int main() {
    std::printf("%-36s %10s %10s %10s\n", "case", "file MB", "open s", "peak MB");
    for (const test::HostileFile& file : test::hostileFiles()) {
        const std::string path = "/tmp/virlo-hostile-bench.vlp";
        const std::string bytes = file.bytes();
        writeFileSafely(path, bytes);
        std::fflush(stdout); // the child would print what is still buffered again
        const pid_t child = ::fork();
        if (child == 0) {
            test::TestApp t;
            t.start();
            const auto start = std::chrono::steady_clock::now();
            const bool read = readProjectFile(*t.app, path);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-36s %10.1f %10.3f ", file.name.c_str(), bytes.size() / 1048576.0,
                        seconds);
            std::fflush(stdout);
            ::_exit(read ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        std::printf("%10.1f%s\n", usage.ru_maxrss / 1024.0, status == 0 ? "" : "  (failed)");
        ::unlink(path.c_str());
    }
}
