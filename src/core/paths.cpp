/*
 * Splits and joins paths as plain text; only finding the working folder and looking for a build
 * tree's cache file ask the system.
 */
#include "core/paths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace virlo {

std::string directoryOf(std::string_view path) {
    size_t p = path.rfind(kFolderSeparator);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string fileNameOf(std::string_view path) {
    size_t p = path.rfind(kFolderSeparator);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string absolutePath(std::string_view path) {
    if (path.empty() || path.front() == kFolderSeparator)
        return std::string(path);
    std::string folder(4096, '\0');
    // ERANGE means the buffer was too small, so it doubles and getcwd runs again; any other
    // failure hands the path back still relative.
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string(path);
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    if (folder.back() != kFolderSeparator)
        folder += kFolderSeparator;
    return folder + std::string(path);
}

bool insideBuildFolder(std::string_view folder) {
    // The walk needs the ending separator: from /a/b/ it tries /a/b/, /a/ and /, while /a/b would
    // begin at /a/.
    std::string here = directoryOf(folder);
    while (!here.empty()) {
        struct stat info {};
        if (::stat((here + "CMakeCache.txt").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
        here.pop_back(); // the separator, so the folder above is found next
        here = directoryOf(here);
    }
    return false;
}

} // namespace virlo
