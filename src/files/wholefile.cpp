#include "files/wholefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/cp1252.h"
#include "core/textfile.h"
#include "files/everychunk.h"

namespace virlo {
namespace {

constexpr size_t kBytesPerChunk = size_t{1} << 20;

size_t chunksOf(size_t bytes) {
    return (bytes + kBytesPerChunk - 1) / kBytesPerChunk;
}

// Fills [at, at + length) of out from the file's bytes there; how many it got before the
// file's end, or -1 with errno.
ssize_t readAt(int fd, char* out, size_t length, size_t at) {
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, out + got, length - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The bytes a file has past `from`, read one after another: a file that grew while it was
// read is read to its end, as a plain read would.
bool readRest(int fd, size_t from, std::string& rest, int& error) {
    char piece[65536];
    for (size_t at = from;;) {
        const ssize_t n = ::pread(fd, piece, sizeof piece, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            return true;
        rest.append(piece, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
    }
}

} // namespace

std::optional<TextBuffer> readFileOnThreads(const std::string& path, std::string* reason) {
    const ReadableFile file = openReadableFile(path, reason);
    if (file.fd < 0)
        return std::nullopt;
    const size_t size = static_cast<size_t>(file.size);
    TextBuffer bytes(size);
    // Each thread reads pieces of its own, so that the memory is also first touched on threads.
    std::vector<ssize_t> got(chunksOf(size));
    doEveryChunk(got.size(), [&](size_t chunk) {
        const size_t at = chunk * kBytesPerChunk;
        const size_t length = std::min(kBytesPerChunk, size - at);
        got[chunk] = readAt(file.fd, bytes.data() + at, length, at);
        if (got[chunk] < 0)
            got[chunk] = -errno;
    });
    // A file that shrank while it was read ends where the first piece came short.
    size_t filled = 0;
    int error = 0;
    for (size_t chunk = 0; chunk < got.size(); ++chunk) {
        if (got[chunk] < 0) {
            error = static_cast<int>(-got[chunk]);
            break;
        }
        filled += static_cast<size_t>(got[chunk]);
        if (static_cast<size_t>(got[chunk]) <
            std::min(kBytesPerChunk, size - chunk * kBytesPerChunk))
            break;
    }
    std::string rest;
    if (error == 0 && filled == size && !readRest(file.fd, size, rest, error))
        rest.clear();
    ::close(file.fd);
    if (error != 0) {
        if (reason)
            *reason = systemErrorText(error);
        return std::nullopt;
    }
    bytes.shorten(filled);
    if (rest.empty())
        return bytes;
    TextBuffer longer(filled + rest.size());
    std::memcpy(longer.data(), bytes.data(), filled);
    std::memcpy(longer.data() + filled, rest.data(), rest.size());
    return longer;
}

TextBuffer decodeCp1252OnThreads(TextBuffer bytes) {
    const std::string_view all = bytes.view();
    const auto piece = [&](size_t chunk) {
        return all.substr(chunk * kBytesPerChunk, kBytesPerChunk);
    };
    std::vector<size_t> starts(chunksOf(all.size()));
    doEveryChunk(starts.size(),
                 [&](size_t chunk) { starts[chunk] = decodedCp1252Size(piece(chunk)); });
    size_t total = 0;
    for (size_t& start : starts)
        total += std::exchange(start, total);
    // Every byte above 0x7F becomes two or three: a text as long as its bytes is all ASCII.
    if (total == all.size())
        return bytes;
    TextBuffer text(total);
    doEveryChunk(starts.size(), [&](size_t chunk) {
        decodeCp1252Into(piece(chunk), text.data() + starts[chunk]);
    });
    return text;
}

} // namespace virlo
