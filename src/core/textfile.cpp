#include "core/textfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cp1252.h"
#include "core/paths.h"

namespace virlo {

std::string systemErrorText(int e) {
    switch (e) {
    case ENOENT:
        return "Filen eller mappen finnes ikke.";
    case EACCES:
    case EPERM:
        return "Ingen tilgang.";
    case ENOSPC:
    case EDQUOT:
        return "Det er ikke mer plass på disken.";
    case EROFS:
        return "Stedet er skrivebeskyttet.";
    case EISDIR:
        return "Navnet er en mappe, ikke en fil.";
    case ENOTDIR:
        return "En del av stien er ikke en mappe.";
    case ENAMETOOLONG:
        return "Filnavnet er for langt.";
    case EIO:
        return "Inn- eller utlesing feilet.";
    default:
        return std::string("Systemfeil: ") + std::strerror(e);
    }
}

namespace {
void setReason(std::string* reason, int e) {
    if (reason)
        *reason = systemErrorText(e);
}
} // namespace

std::optional<std::string> readFileBytes(const std::string& path, std::string* reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setReason(reason, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        setReason(reason, EISDIR);
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            ::close(fd);
            setReason(reason, e);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> readTextFile(const std::string& path, std::string* reason) {
    auto bytes = readFileBytes(path, reason);
    if (!bytes)
        return std::nullopt;
    return decodeCp1252(*bytes);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::uint64_t fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

namespace {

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

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// For a folder that takes no new files: the file itself is rewritten. Its old content is gone
// once this starts, so it is the last resort.
bool writeInPlace(const std::string& path, std::string_view bytes, std::string* reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        setReason(reason, errno);
        return false;
    }
    if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        setReason(reason, e);
        return false;
    }
    if (::close(fd) != 0) {
        setReason(reason, errno);
        return false;
    }
    return true;
}

} // namespace

bool writeFileSafely(const std::string& requestedPath, std::string_view bytes, std::string* reason,
                     Links links) {
    // Through a symbolic link the file it points at is replaced, and the link stays a link;
    // where links are not to be followed, a link at the path is replaced like any file.
    std::string path = requestedPath;
    int linkError = 0;
    if (links == Links::Follow && !resolveLinks(requestedPath, &path, &linkError)) {
        setReason(reason, linkError);
        return false;
    }
    struct stat target {};
    const bool exists = (links == Links::Follow ? ::stat(path.c_str(), &target)
                                                : ::lstat(path.c_str(), &target)) == 0 &&
                        !S_ISLNK(target.st_mode);
    if (exists && S_ISDIR(target.st_mode)) {
        setReason(reason, EISDIR);
        return false;
    }
    if (exists && !modeAllowsWriting(target)) {
        if (reason)
            *reason = "Filen er skrivebeskyttet.";
        return false;
    }

    // A short temporary name fits beside any file name that fits.
    const std::string folder = directoryOf(path);
    std::string temp = (folder.empty() ? std::string("./") : folder) + ".virlo-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int e = errno;
        if (exists && (e == EACCES || e == EPERM))
            return writeInPlace(path, bytes, reason);
        setReason(reason, e);
        return false;
    }
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        setReason(reason, e);
        return false;
    };
    if (!writeAll(fd, bytes))
        return fail(errno);
    // An existing file keeps its permissions and, where allowed, its owner; a new one gets the
    // usual permissions.
    mode_t mode = 0666;
    if (exists) {
        mode = target.st_mode & 0777;
        // Only the superuser may give a file away; anyone else stays the owner of the new one.
        if (::fchown(fd, target.st_uid, target.st_gid) != 0 && errno != EPERM)
            return fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0 && errno != EPERM)
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        setReason(reason, e);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        setReason(reason, e);
        return false;
    }
    return true;
}

void LineWriter::line(std::string_view text) {
    utf8_.append(text);
    utf8_.append("\r\n");
}

std::string LineWriter::bytes(bool* lossy) const {
    return encodeCp1252(utf8_, lossy);
}

} // namespace virlo
