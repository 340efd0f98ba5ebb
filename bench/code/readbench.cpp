// Reading a source tree as the import reads it, with its calls resolved:
//   bench/code_read_bench DIR
// prints the files, lines, definitions and calls found, the seconds taken and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "code/callresolution.h"
#include "code/codereader.h"

// Times two phases apart: readCodeTree builds the tree from the folder, then resolveCalls works on
// that finished tree. Clock readings before, between and after give the two shares and their sum,
// while the counting and printing come after the last reading and cost nothing in the figures. The
// exit status is 2 for a wrong number of arguments, 1 when no tree comes back, with the reason on
// stderr, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: code_read_bench DIR\n");
        return 2;
    }
    std::string folder = argv[1];
    // "src" becomes "src/" and "src/" stays as it is; an empty argument becomes "/", the root of
    // the file system.
    if (!folder.ends_with('/'))
        folder += '/';
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    const std::optional<virlo::CodeTree> tree = virlo::readCodeTree(folder, {}, &reason);
    if (!tree) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    const auto read = std::chrono::steady_clock::now();
    const virlo::ResolvedCalls calls = virlo::resolveCalls(*tree);
    const auto end = std::chrono::steady_clock::now();

    long long callCount = 0;
    for (const virlo::CodeDefinition& definition : tree->definitions)
        callCount += static_cast<long long>(definition.calls.size());
    // What neither counter claims counts as resolved: 100 calls with 15 unresolved and 5 ambiguous
    // leave 80.
    const long long resolved = callCount - calls.unresolved - calls.ambiguous;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](auto from, auto to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const virlo::CodeReadCounts& counts = tree->counts;
    std::printf("files %lld (with errors %lld, binary %lld, unreadable %lld, links out %lld)\n",
                static_cast<long long>(counts.filesRead),
                static_cast<long long>(counts.filesWithErrors),
                static_cast<long long>(counts.binarySkipped),
                static_cast<long long>(counts.unreadableSkipped),
                static_cast<long long>(counts.outsideLinksSkipped));
    std::printf("lines %lld\ndefinitions %zu\n", static_cast<long long>(counts.lines),
                tree->definitions.size());
    std::printf("calls %lld: resolved %lld, unresolved %lld, ambiguous %lld\n", callCount, resolved,
                static_cast<long long>(calls.unresolved), static_cast<long long>(calls.ambiguous));
    // On Linux ru_maxrss is in kilobytes, so 1024 turns it into MB; it is the peak of the whole
    // process, both phases included.
    std::printf("seconds %.3f (reading %.3f, resolving %.3f)\npeak RSS %.1f MB\n",
                seconds(start, end), seconds(start, read), seconds(read, end),
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
