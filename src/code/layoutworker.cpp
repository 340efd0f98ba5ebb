/*
 * Runs one layout on a detached thread while the caller waits in short steps and asks between them
 * whether it is still wanted. Graph, engine and result travel in a job that both sides hold, so
 * the caller can return early without taking the thread's data away. The graph and engine are set
 * before the thread starts and only the result is guarded by the mutex.
 */
#include "code/layoutworker.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace virlo {
namespace {

// Shared by the caller and the thread; whichever lets go last frees it.
struct LayoutJob {
    LayoutGraph graph;
    LayoutEngine engine = LayoutEngine::Dot;
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<GraphLayout> result;
};

constexpr auto kPollInterval = std::chrono::milliseconds(25);

} // namespace

std::optional<GraphLayout> layOutOnWorker(LayoutGraph graph, LayoutEngine engine,
                                          const StillWanted& stillWanted) {
    auto job = std::make_shared<LayoutJob>();
    job->graph = std::move(graph);
    job->engine = engine;
    try {
        std::thread([job] {
            GraphLayout layout = layOutGraph(job->graph, job->engine);
            const std::lock_guard lock(job->mutex);
            job->result = std::move(layout);
            job->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the layout runs here, and cannot be cancelled.
        return layOutGraph(job->graph, job->engine);
    }

    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        {
            // The predicate is checked before waiting, so a result stored earlier is not missed.
            // The lock is released before stillWanted runs, so a slow callback cannot hold up the
            // thread.
            std::unique_lock lock(job->mutex);
            if (job->finished.wait_for(lock, kPollInterval,
                                       [&] { return job->result.has_value(); }))
                return std::move(job->result);
        }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        // An empty stillWanted means waiting until the layout is done.
        if (stillWanted && !stillWanted(seconds.count()))
            return std::nullopt;
    }
}

} // namespace virlo
