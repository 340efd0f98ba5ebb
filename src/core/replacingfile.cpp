#include "core/replacingfile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths.h"
#include "core/textfile.h"

namespace virlo {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

// The file a path finally names, following symbolic links (relative ones from the link's own
// folder), also when the last one points at a file that does not exist yet.
bool resolveLinks(std::string path, std::string* resolved, int* error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            *error = errno;
            return false;
        }
        target.resize(static_cast<size_t>(n));
        path = target.starts_with(kFolderSeparator) ? target : directoryOf(path) + target;
    }
    *error = ELOOP;
    return false;
}

bool isMember(gid_t group) {
    if (group == ::getegid())
        return true;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int k = 0; k < n; ++k)
        if (groups[k] == group)
            return true;
    return false;
}

// Whether the file's own permission bits let this user write it. The bits are read as they
// stand, also for the superuser, so a file the user made read-only stays as it is.
bool modeAllowsWriting(const struct stat& st) {
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (isMember(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// A name beside the others that nothing uses yet, made by mkstemp and freed again so that a
// hard link can take it.
std::string freeTemporaryName(const std::string& folder) {
    std::string name = (folder.empty() ? std::string("./") : folder) + ".virlo-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    ::unlink(name.c_str());
    return name;
}

// While a pipe is written, a reader that goes away would end the program with SIGPIPE. The
// signal is held for the writes, and one they raised is taken back, so the write fails with
// EPIPE and is reported like any other.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld() {
        const timespec noWait{};
        if (!wasPending_)
            while (sigtimedwait(&pipe_, nullptr, &noWait) == SIGPIPE) {
            }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{}, previous_{};
    bool wasPending_ = false;
};

} // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

// Closes the file; a temporary one is removed, a file written straight stays as it is.
void ReplacingFile::discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    if (!straight_)
        ::unlink(temp_.c_str());
    fd_ = -1;
}

bool ReplacingFile::fail(int errorNumber, std::string* reason) {
    discard();
    if (reason)
        *reason = systemErrorText(errorNumber);
    return false;
}

bool ReplacingFile::open(const std::string& path, std::string* reason, Links links, Backup backup) {
    mayWriteInPlace_ = false;
    straight_ = false;
    backup_ = backup;
    path_ = path;
    // A device or a pipe is written through the name as given: the system follows the links
    // to it, also one that names no path (/dev/stdout on a pipe).
    struct stat given {};
    const bool deviceOrPipe = links == Links::Follow && ::stat(path.c_str(), &given) == 0 &&
                              !S_ISREG(given.st_mode) && !S_ISDIR(given.st_mode);
    int linkError = 0;
    if (links == Links::Follow && !deviceOrPipe && !resolveLinks(path, &path_, &linkError))
        return fail(linkError, reason);
    struct stat target {};
    exists_ = (links == Links::Follow ? ::stat(path_.c_str(), &target)
                                      : ::lstat(path_.c_str(), &target)) == 0 &&
              !S_ISLNK(target.st_mode);
    if (exists_ && S_ISDIR(target.st_mode))
        return fail(EISDIR, reason);
    if (exists_ && !modeAllowsWriting(target)) {
        if (reason)
            *reason = "Filen er skrivebeskyttet.";
        return false;
    }
    if (exists_ && !S_ISREG(target.st_mode))
        return openStraight(reason);
    mode_ = target.st_mode & 0777;
    owner_ = target.st_uid;
    group_ = target.st_gid;

    // A short temporary name fits beside any file name that fits.
    const std::string folder = directoryOf(path_);
    temp_ = (folder.empty() ? std::string("./") : folder) + ".virlo-XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        const int e = errno;
        mayWriteInPlace_ = exists_ && (e == EACCES || e == EPERM);
        return fail(e, reason);
    }
    buffer_.reserve(kBufferBytes);
    return true;
}

// A device or a pipe cannot be replaced by a file and must not be: the bytes go into it. The
// open does not wait for a pipe's reader; a pipe nobody reads is refused at once.
bool ReplacingFile::openStraight(std::string* reason) {
    straight_ = true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        return fail(errno, reason);
    // Once open, writes wait for a slow reader as usual.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(errno, reason);
    buffer_.reserve(kBufferBytes);
    return true;
}

bool ReplacingFile::write(std::string_view bytes, std::string* reason) {
    if (fd_ < 0)
        return fail(EBADF, reason);
    if (buffer_.size() + bytes.size() < kBufferBytes) {
        buffer_.append(bytes);
        return true;
    }
    return flush(buffer_, reason) && flush(bytes, reason);
}

bool ReplacingFile::flush(std::string_view bytes, std::string* reason) {
    std::optional<PipeSignalHeld> held;
    if (straight_)
        held.emplace();
    if (const int error = writeAll(fd_, bytes))
        return fail(error, reason);
    if (bytes.data() == buffer_.data())
        buffer_.clear();
    return true;
}

bool ReplacingFile::commit(std::string* reason) {
    if (fd_ < 0)
        return fail(EBADF, reason);
    if (!flush(buffer_, reason))
        return false;
    if (straight_)
        return commitStraight(reason);
    // An existing file keeps its permission bits and, where allowed, its owner; a new one gets
    // the usual permissions. Only the superuser may give a file away.
    mode_t mode = exists_ ? static_cast<mode_t>(mode_) : 0666;
    if (exists_) {
        if (::fchown(fd_, owner_, group_) != 0 && errno != EPERM)
            return fail(errno, reason);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd_, mode) != 0 && errno != EPERM)
        return fail(errno, reason);
    if (::fsync(fd_) != 0)
        return fail(errno, reason);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        return fail(e, reason);
    }
    if (backup_ == Backup::KeepPrevious && exists_)
        keepPrevious();
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        return fail(e, reason);
    }
    return true;
}

// Pipes and most devices have nothing to flush to a disk, and say so with EINVAL.
bool ReplacingFile::commitStraight(std::string* reason) {
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fail(errno, reason);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno, reason);
    return true;
}

// The backup is a courtesy: when it cannot be made the save itself still goes on, and the
// previous NAME~ stays as it was.
void ReplacingFile::keepPrevious() const {
    const std::string folder = directoryOf(path_);
    const std::string backup = path_ + "~";
    const std::string staged = freeTemporaryName(folder);
    if (!staged.empty() && ::link(path_.c_str(), staged.c_str()) == 0) {
        if (::rename(staged.c_str(), backup.c_str()) != 0)
            ::unlink(staged.c_str());
        return;
    }
    // A file system without hard links: the old bytes are copied, through a replacing file of
    // their own, and keep the old file's permission bits.
    const std::optional<std::string> bytes = readFileBytes(path_);
    ReplacingFile copy;
    if (bytes && copy.open(backup, nullptr, Links::Replace) && copy.write(*bytes, nullptr) &&
        copy.commit(nullptr))
        ::chmod(backup.c_str(), static_cast<mode_t>(mode_));
}

} // namespace virlo
