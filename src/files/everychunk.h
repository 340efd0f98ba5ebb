// Work cut into chunks that are independent of each other, done on as many threads as the
// process may use, for the steps of an open that read a whole text or list at once.
#pragma once

#include <cstddef>
#include <functional>

namespace virlo {

// Calls work(chunk) for every chunk in [0, chunks), on this thread and up to mostThreads - 1
// others, and returns once all are done; throws what a chunk threw.
void doEveryChunk(size_t chunks, const std::function<void(size_t chunk)>& work,
                  unsigned mostThreads = 8);

} // namespace virlo
