// Paths and folders. Folder values end with the platform's separator.
#pragma once

#include <string>
#include <string_view>

namespace virlo {

inline constexpr char kFolderSeparator = '/';

// The part of path up to and including its last separator; empty when there is none.
std::string directoryOf(std::string_view path);
// The part after the last separator.
std::string fileNameOf(std::string_view path);

} // namespace virlo
