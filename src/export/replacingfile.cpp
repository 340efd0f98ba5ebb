/*
 * Collects bytes in a buffer, passes them to a temporary file and renames that over the target.
 * The order is open, writes, then one commit. While fd_ is open the temporary file is still owed
 * removal, which fail and the destructor carry out.
 */
#include "export/replacingfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths.h"
#include "core/textfile.h"

namespace virlo {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

} // namespace

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

// The error number comes by value, so the cleanup calls cannot change it through errno.
bool ReplacingFile::fail(int errorNumber, std::string* reason) {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
        fd_ = -1;
    }
    if (reason)
        *reason = systemErrorText(errorNumber);
    return false;
}

bool ReplacingFile::open(const std::string& path, std::string* reason) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return fail(EISDIR, reason);
    path_ = path;
    const std::string folder = directoryOf(path);
    // The same folder keeps the rename within one file system. Folder "ut/" and name "a.png" give
    // "ut/.a.png.XXXXXX", whose X's mkstemp fills in.
    temp_ = (folder.empty() ? std::string("./") : folder) + "." + fileNameOf(path) + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0)
        return fail(errno, reason);
    buffer_.reserve(kBufferBytes);
    return true;
}

bool ReplacingFile::write(std::string_view bytes, std::string* reason) {
    if (fd_ < 0)
        return fail(EBADF, reason);
    buffer_.append(bytes);
    return buffer_.size() < kBufferBytes || flush(reason);
}

bool ReplacingFile::flush(std::string* reason) {
    size_t done = 0;
    while (done < buffer_.size()) {
        // A write may take only part of the bytes, so done advances by what was taken.
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, reason);
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool ReplacingFile::commit(std::string* reason) {
    if (fd_ < 0)
        return fail(EBADF, reason);
    if (!flush(reason))
        return false;
    // An existing file keeps its permissions, without set-id bits; a new one gets the usual.
    struct stat target {};
    mode_t mode = 0666;
    if (::stat(path_.c_str(), &target) == 0) {
        mode = target.st_mode & 0777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. Mask 022 turns 0666
        // into 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd_, mode) != 0 && errno != EPERM)
        return fail(errno, reason);
    // The data must reach the disk before the rename puts it in the old file's place.
    if (::fsync(fd_) != 0)
        return fail(errno, reason);
    const int fd = fd_;
    // Cleared first so that nothing closes the descriptor twice; from here each failure must
    // unlink the file itself.
    fd_ = -1;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        return fail(e, reason);
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        return fail(e, reason);
    }
    return true;
}

} // namespace virlo
