/*
 * Wraps the toolkit's progress calls as plain callbacks; they hold the toolkit by reference, so it
 * must outlive them.
 */
#include "code/toolkitprogress.h"

#include "platform/toolkit.h"

namespace virlo {

std::function<void(std::int64_t done, std::int64_t total)> progressBarOf(Toolkit& toolkit) {
    return [&toolkit](std::int64_t done, std::int64_t total) { toolkit.progress(done, total); };
}

std::function<bool()> cancelButtonOf(Toolkit& toolkit) {
    return [&toolkit] {
        toolkit.processPendingEvents();
        return toolkit.progressCancelled();
    };
}

} // namespace virlo
