// Work cut into chunks that threads of its own do, taking the chunks in rising order, while the
// thread that started it uses the results chunk by chunk. While it waits for a chunk, that
// thread does chunks nobody has begun. The threads keep at most a few chunks ahead of the one
// waited for, so the results waiting to be used stay few.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace virlo {

// How many threads this process can run at once: the processors it may use, which a machine
// shared with others or a process pinned to a few may hold to fewer than the machine has.
unsigned processorsToUse();

class ChunkedWork {
public:
    // worker is 0 for the thread that waits and 1 to threads for the others, so that each can
    // have state of its own.
    using Work = std::function<void(unsigned worker, size_t chunk)>;
    // leaving, when given, is called on each of the other threads once no chunk is left for it.
    // The other threads begin no chunk more than lead chunks past the last one waited for.
    ChunkedWork(size_t chunks, unsigned threads, size_t lead, Work work,
                std::function<void(unsigned worker)> leaving = {});
    // Chunks not begun are left undone; the threads are waited for.
    ~ChunkedWork();
    ChunkedWork(const ChunkedWork&) = delete;
    ChunkedWork& operator=(const ChunkedWork&) = delete;

    // Returns once the chunk is done, and throws what its work threw.
    void waitFor(size_t chunk);
    // The same for every chunk, in rising order.
    void waitForAll();

private:
    // Does the next chunk nobody has begun; false when there is none.
    bool doNext(unsigned worker);
    void stop();

    size_t chunks_;
    size_t lead_;
    Work work_;
    std::function<void(unsigned worker)> leaving_;
    std::atomic<size_t> next_{0};
    std::atomic<size_t> waitedFor_{0}; // the highest chunk waited for, or kStopped
    static constexpr size_t kStopped = ~size_t{0} / 2;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::thread> threads_;
};

} // namespace virlo
