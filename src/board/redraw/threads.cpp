#include "board/redraw/threads.h"

#include <algorithm>

#include "platform/chunkedwork.h"

namespace virlo {

unsigned threadsToUse(const RedrawOptions& options, int cells) {
    if (cells < options.threadsFromCells)
        return 0;
    // Beyond eight, measuring text gains little.
    constexpr unsigned kMostThreads = 8;
    return options.threads != 0 ? options.threads : std::clamp(processorsToUse(), 1u, kMostThreads);
}

} // namespace virlo
