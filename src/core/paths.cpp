#include "core/paths.h"

namespace virlo {

std::string directoryOf(std::string_view path) {
    size_t p = path.rfind(kFolderSeparator);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string fileNameOf(std::string_view path) {
    size_t p = path.rfind(kFolderSeparator);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

} // namespace virlo
