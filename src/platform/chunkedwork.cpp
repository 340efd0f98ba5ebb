/*
 * Hands out chunk numbers from one atomic counter to worker threads and to the thread that waits.
 * Workers hold back once they are too far past the highest chunk waited for, so each wait also
 * lets them go on. A done flag per chunk publishes its result and any stored exception.
 */
#include "platform/chunkedwork.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace virlo {

unsigned processorsToUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown, so the answer is held to at
    // least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

ChunkedWork::ChunkedWork(size_t chunks, unsigned threads, size_t lead, Work work,
                         std::function<void(unsigned worker)> leaving)
    : chunks_(chunks), lead_(std::max<size_t>(lead, 1)), work_(std::move(work)),
      leaving_(std::move(leaving)), done_(std::make_unique<std::atomic<bool>[]>(chunks)),
      errors_(chunks) {
    for (unsigned t = 1; t <= threads; ++t) {
        try {
            threads_.emplace_back([this, t] {
                while (doNext(t)) {
                }
                if (leaving_)
                    leaving_(t);
            });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the waiting thread does what they leave.
            break;
        }
    }
}

ChunkedWork::~ChunkedWork() {
    stop();
}

void ChunkedWork::stop() {
    // Set before the workers are woken, so that their next turn finds no chunk left.
    next_.store(chunks_);
    waitedFor_.store(kStopped);
    waitedFor_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

bool ChunkedWork::doNext(unsigned worker) {
    const size_t chunk = next_.fetch_add(1);
    if (chunk >= chunks_)
        return false;
    // With lead_ 2 and chunk 3 waited for, chunk 4 may begin while chunk 5 sleeps here. A lead of
    // at least 1 keeps the awaited chunk itself from being held back.
    for (size_t waited = waitedFor_.load(); worker != 0 && chunk >= waited + lead_;
         waited = waitedFor_.load()) {
        if (waited == kStopped)
            return false;
        waitedFor_.wait(waited);
    }
    if (worker == 0) {
        // On the waiting thread a failure goes straight to the caller.
        work_(worker, chunk);
    } else {
        try {
            work_(worker, chunk);
        } catch (...) {
            errors_[chunk] = std::current_exception();
        }
    }
    // Pairs with the acquire in waitFor, which then sees the chunk's results and its errors_
    // entry.
    done_[chunk].store(true, std::memory_order_release);
    done_[chunk].notify_all();
    return true;
}

void ChunkedWork::waitForAll() {
    for (size_t chunk = 0; chunk < chunks_; ++chunk)
        waitFor(chunk);
}

void ChunkedWork::waitFor(size_t chunk) {
    if (chunk > waitedFor_.load()) {
        waitedFor_.store(chunk);
        waitedFor_.notify_all();
    }
    while (!done_[chunk].load(std::memory_order_acquire)) {
        // No chunk is left to take, so another thread has this one: sleep until its flag is set.
        if (!doNext(0))
            done_[chunk].wait(false, std::memory_order_acquire);
    }
    if (errors_[chunk])
        std::rethrow_exception(errors_[chunk]);
}

} // namespace virlo
