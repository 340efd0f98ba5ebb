/*
 * Runs numbered chunks through ChunkedWork, or a single one directly on the calling thread.
 */
#include "files/everychunk.h"

#include <algorithm>

#include "platform/chunkedwork.h"

namespace virlo {

void doEveryChunk(size_t chunks, const std::function<void(size_t chunk)>& work,
                  unsigned mostThreads) {
    if (chunks == 0)
        return;
    if (chunks == 1) {
        work(0);
        return;
    }
    // Never below 1, as chunks is at least 2 here, so the subtraction cannot wrap.
    const size_t threads =
        std::min<size_t>({std::max(processorsToUse(), 1u), std::max(mostThreads, 1u), chunks});
    ChunkedWork(chunks, static_cast<unsigned>(threads) - 1, chunks,
                [&work](unsigned, size_t chunk) { work(chunk); })
        .waitForAll();
}

} // namespace virlo
