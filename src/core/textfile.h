// Whole-file reading and safe writing. A write goes to a temporary file beside the target,
// is flushed and then renamed over it, so a failed write never destroys the previous file.
// Failures come back as a Norwegian reason for the message box.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/replacingfile.h"

namespace virlo {

// What a reader takes beyond a regular file: a file of the program's own, in a folder of its
// own, is never read through a link, and one longer than it can be is not read at all.
struct ReadLimits {
    bool followLinks = true;
    std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max();
};

// A file opened for reading as readFileBytes opens it, with its size when opened; fd -1 with
// the reason when it cannot be read, is no regular file or is larger than the limits take.
struct ReadableFile {
    int fd = -1;
    std::uint64_t size = 0;
};
ReadableFile openReadableFile(const std::string& path, std::string* reason,
                              const ReadLimits& limits = {});

// The bytes of a whole file; nullopt with a reason when it cannot be read, is no regular file
// (a folder, a device, a pipe: never waited for or read) or lies outside the limits.
std::optional<std::string> readFileBytes(const std::string& path, std::string* reason = nullptr,
                                         const ReadLimits& limits = {});
// A whole Windows-1252 file as UTF-8 text.
std::optional<std::string> readTextFile(const std::string& path, std::string* reason = nullptr);

bool fileExists(const std::string& path);
// Size in bytes; 0 when there is no such file.
std::uint64_t fileSize(const std::string& path);

// An existing file keeps its permission bits, and one whose bits give this user no write
// access is refused. Where the folder takes no new file but the file itself can be written, it
// is written in place (without a backup: the folder takes none), once the disk has room for it.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* reason = nullptr,
                     Links links = Links::Follow, Backup backup = Backup::None);

// What tells one version of a file from the next without reading it: its size, its time of
// last change, which file the name holds and when that file's inode last changed, so that a
// file put in its place, or bytes written with the old time set again, still differ. Two stamps
// of the same path are equal until someone writes the file.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch
    // 0 in a stamp read back from a record that did not keep them: they are then left out of
    // the comparison.
    std::uint64_t device = 0, inode = 0;
    std::int64_t changedNs = 0; // since the epoch
    bool operator==(const FileStamp& other) const;
};
FileStamp fileStamp(const std::string& path);

// Collects UTF-8 lines, each ended by CR LF, and gives them as Windows-1252 bytes.
class LineWriter {
public:
    void line(std::string_view text);
    void text(std::string_view text) { utf8_.append(text); } // without a line end
    void reserve(size_t bytes) { utf8_.reserve(bytes); }
    const std::string& utf8() const { return utf8_; }
    std::string bytes(bool* lossy = nullptr) const;

private:
    std::string utf8_;
};

// Writes all of bytes to the open file fd, going on after interruptions; 0 or the error number.
int writeAll(int fd, std::string_view bytes);

// Norwegian text for a system error number.
std::string systemErrorText(int errorNumber);

} // namespace virlo
