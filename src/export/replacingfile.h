// A file written piece by piece that replaces its target only when complete: the bytes go to
// a temporary file beside the target, which is flushed and renamed over it on commit. Anything
// short of a commit leaves the previous file as it was and removes the temporary one. For
// outputs too large to be built in memory first.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // False with a Norwegian reason when the temporary file cannot be made.
    bool open(const std::string& path, std::string* reason);
    bool write(std::string_view bytes, std::string* reason);
    bool commit(std::string* reason);

private:
    bool flush(std::string* reason);
    bool fail(int errorNumber, std::string* reason);

    std::string path_;
    std::string temp_;
    std::string buffer_;
    int fd_ = -1;
};

} // namespace virlo
