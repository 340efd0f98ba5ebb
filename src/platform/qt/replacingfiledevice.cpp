/*
 * Passes Qt's writes on to the file until one fails or is refused.
 */
#include "platform/qt/replacingfiledevice.h"

namespace virlo {

qint64 ReplacingFileDevice::writeData(const char* data, qint64 length) {
    if (failed_)
        return -1;
    if (!file_.write(std::string_view(data, static_cast<size_t>(length)), &failure_)) {
        failed_ = true;
        return -1;
    }
    written_ += length;
    // These bytes are already passed on, and a refusal leaves failure_ untouched.
    if (watcher_ && !watcher_(written_)) {
        failed_ = true;
        return -1;
    }
    return length;
}

} // namespace virlo
