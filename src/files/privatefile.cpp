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

} // namespace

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
