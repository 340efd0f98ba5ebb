#include "core/textfile.h"

#include <cerrno>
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
    case EFBIG:
        return "Filen blir for stor for stedet den skal lagres.";
    case ENXIO:
        return "Ingen leser fra rørledningen, eller enheten finnes ikke.";
    case EPIPE:
        return "Den som leste fra rørledningen, sluttet før alt var skrevet.";
    default:
        return std::string("Systemfeil: ") + std::strerror(e);
    }
}

namespace {
constexpr const char* kNotARegularFile = "Navnet er ikke en vanlig fil.";
constexpr const char* kALink = "Filen er en lenke, ikke en vanlig fil.";

std::string tooLargeText(std::uint64_t limit) {
    return "Filen er større enn de " + std::to_string(limit / 1024) +
           " kB en slik fil kan være, og er ikke lest.";
}

void setReason(std::string* reason, int e) {
    if (reason)
        *reason = systemErrorText(e);
}
} // namespace

ReadableFile openReadableFile(const std::string& path, std::string* reason,
                              const ReadLimits& limits) {
    // Only a regular file has an end: a device may give bytes for ever and a pipe may never
    // give any. The open does not wait for a pipe's writer, and what was opened is looked at
    // before anything is read.
    const int noLink = limits.followLinks ? 0 : O_NOFOLLOW;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | noLink);
    if (fd < 0) {
        if (errno == ELOOP && !limits.followLinks && reason)
            *reason = kALink;
        else
            setReason(reason, errno);
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        setReason(reason, e);
        return {};
    }
    std::string refusal;
    if (S_ISDIR(st.st_mode))
        refusal = systemErrorText(EISDIR);
    else if (!S_ISREG(st.st_mode))
        refusal = kNotARegularFile;
    else if (static_cast<std::uint64_t>(st.st_size) > limits.maxBytes)
        refusal = tooLargeText(limits.maxBytes);
    if (!refusal.empty()) {
        ::close(fd);
        if (reason)
            *reason = refusal;
        return {};
    }
    return {fd, static_cast<std::uint64_t>(st.st_size)};
}

std::optional<std::string> readFileBytes(const std::string& path, std::string* reason,
                                         const ReadLimits& limits) {
    const ReadableFile file = openReadableFile(path, reason, limits);
    if (file.fd < 0)
        return std::nullopt;
    const int fd = file.fd;
    // The size now is only a hint: the file may grow or shrink while it is read. It is read
    // straight into the text, which grows when the file turns out longer, up to the limit.
    std::string bytes(file.size > 0 ? static_cast<size_t>(file.size) + 1 : 65536, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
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
        filled += static_cast<size_t>(n);
        if (filled > limits.maxBytes) {
            ::close(fd);
            if (reason)
                *reason = tooLargeText(limits.maxBytes);
            return std::nullopt;
        }
    }
    bytes.resize(filled);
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
std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

FileStamp fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true,
            static_cast<std::uint64_t>(st.st_size),
            nanoseconds(st.st_mtim),
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            nanoseconds(st.st_ctim)};
}

bool FileStamp::operator==(const FileStamp& other) const {
    const bool sameFile =
        inode == 0 || other.inode == 0 || (device == other.device && inode == other.inode);
    const bool sameChange = changedNs == 0 || other.changedNs == 0 || changedNs == other.changedNs;
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
           sameFile && sameChange;
}

int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

namespace {

constexpr const char* kPartlyRewritten =
    "\nFilen ble skrevet om bare delvis, så det som sto i den fra før, kan være tapt. Lagre i en "
    "annen fil.";

// Room on the disk for the file's first length bytes, 0 or the error number. Bytes already
// there are kept.
int reserve(int fd, size_t length) {
    if (length == 0)
        return 0;
    int error = 0;
    do
        error = ::posix_fallocate(fd, 0, static_cast<off_t>(length));
    while (error == EINTR);
    return error;
}

// For a folder that takes no new files: the file itself is rewritten. Its whole new length is
// reserved first, so a disk without room for it refuses before any old byte is overwritten;
// a failure after that may leave the file half old, half new, and says so.
bool writeInPlace(const std::string& path, std::string_view bytes, std::string* reason) {
    // Opened for reading too: where the file system cannot reserve room itself, the C library
    // does it by reading and writing a byte of each block.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == EACCES) // a file this user may write but not read
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        setReason(reason, errno);
        return false;
    }
    if (const int error = reserve(fd, bytes.size())) {
        ::close(fd);
        setReason(reason, error);
        return false;
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0 && reason)
        *reason = systemErrorText(error) + kPartlyRewritten;
    return error == 0;
}

} // namespace

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* reason,
                     Links links, Backup backup) {
    ReplacingFile file;
    if (!file.open(path, reason, links, backup))
        return file.mayWriteInPlace() && writeInPlace(file.target(), bytes, reason);
    return file.write(bytes, reason) && file.commit(reason);
}

void LineWriter::line(std::string_view text) {
    utf8_.append(text);
    utf8_.append("\r\n");
}

std::string LineWriter::bytes(bool* lossy) const {
    return encodeCp1252(utf8_, lossy);
}

} // namespace virlo
