// A file that replaces its target only when complete: the bytes go to a temporary file beside
// the target, which is flushed and renamed over it on commit. Anything short of a commit leaves
// the previous file as it was and removes the temporary one. Every file the program writes
// goes through here, whole or piece by piece. A target that exists and is no regular file (a
// device such as /dev/null, a named pipe) is written straight and never replaced.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

// Follow: through a symbolic link the file it points at is replaced and the link stays (a
// user's plan in a linked folder). Replace: a link at the path is itself replaced, never
// written through (a file of the program's own in a shared folder).
enum class Links { Follow, Replace };

// KeepPrevious: an existing file is kept as NAME~ beside the file replaced (one generation).
// The old file is hard-linked to a temporary name that is renamed over NAME~ before the new
// file is renamed over NAME, so NAME always holds the old or the new bytes.
enum class Backup { None, KeepPrevious };

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // False with a Norwegian reason when the file may not be replaced: a folder, a file whose
    // permission bits give this user no write access, no temporary file beside it, or a pipe
    // that nobody reads.
    bool open(const std::string& path, std::string* reason, Links links = Links::Follow,
              Backup backup = Backup::None);
    bool write(std::string_view bytes, std::string* reason);
    bool commit(std::string* reason);

    // After a failed open: the folder takes no new file, but the file (target()) exists and
    // its bits allow writing, so it may be written in place as a last resort.
    bool mayWriteInPlace() const { return mayWriteInPlace_; }
    const std::string& target() const { return path_; }

private:
    bool openStraight(std::string* reason);
    bool flush(std::string_view bytes, std::string* reason);
    bool commitStraight(std::string* reason);
    bool fail(int errorNumber, std::string* reason);
    void discard();
    void keepPrevious() const;

    std::string path_; // the file replaced, links followed
    std::string temp_;
    std::string buffer_;
    int fd_ = -1;
    bool exists_ = false;
    Backup backup_ = Backup::None;
    unsigned mode_ = 0; // of the existing file
    unsigned owner_ = 0, group_ = 0;
    bool mayWriteInPlace_ = false;
    bool straight_ = false; // the target itself is written, without a temporary file
};

} // namespace virlo
