#include "files/privatefile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths.h"
#include "core/textfile.h"

namespace virlo {
namespace {

bool failed(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

std::string tooLargeText(std::uint64_t limit) {
    return "Filen er større enn de " + std::to_string(limit / 1024) +
           " kB en slik fil kan være, og er ikke lest.";
}

} // namespace

std::optional<std::string> readPrivateFile(const std::string& path, std::uint64_t limit,
                                           std::string* reason) {
    // Without O_NONBLOCK a FIFO would wait here for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        failed(reason,
               errno == ELOOP ? "Filen er en lenke, ikke en vanlig fil." : systemErrorText(errno));
        return std::nullopt;
    }
    struct stat st {};
    std::string refusal;
    if (::fstat(fd, &st) != 0)
        refusal = systemErrorText(errno);
    else if (!S_ISREG(st.st_mode))
        refusal = "Filen er ikke en vanlig fil.";
    else if (static_cast<std::uint64_t>(st.st_size) > limit)
        refusal = tooLargeText(limit);
    if (!refusal.empty()) {
        ::close(fd);
        failed(reason, refusal);
        return std::nullopt;
    }
    // The size is only where the reading starts: the file may still grow, up to the limit.
    std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t filled = 0;
    while (filled <= limit) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refusal = systemErrorText(errno);
        if (n <= 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    if (refusal.empty() && filled > limit)
        refusal = tooLargeText(limit);
    if (!refusal.empty()) {
        failed(reason, refusal);
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* reason) {
    // The temporary name does not end as the program's own files do, so one left by a crash
    // is never taken for a copy.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(reason, systemErrorText(errno));
    int error = ::fchmod(fd, S_IRUSR | S_IWUSR) != 0 ? errno : writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    // A rename puts the new file in the place of whatever is at path, a link included.
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (!error)
        return true;
    ::unlink(temp.c_str());
    return failed(reason, systemErrorText(error));
}

std::string privateFolderRefusal(const std::string& folder) {
    // A final separator would have a link at the end followed after all.
    std::string path = folder;
    while (path.size() > 1 && path.back() == kFolderSeparator)
        path.pop_back();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP || errno == ENOTDIR)
            return "Stien er en lenke eller en fil, ikke en mappe.";
        return systemErrorText(errno);
    }
    struct stat st {};
    const int error = ::fstat(fd, &st) != 0 ? errno : 0;
    ::close(fd);
    if (error)
        return systemErrorText(error);
    if (st.st_uid != ::geteuid())
        return "Mappen tilhører en annen bruker.";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "Andre brukere kan skrive i mappen.";
    return {};
}

} // namespace virlo
