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
// A relative path put after the working folder, as a shell means it; an absolute or empty one
// as it stands. Nothing is looked up or tidied.
std::string absolutePath(std::string_view path);
// Whether folder, or a folder above it, holds the CMakeCache.txt of a build tree: a program
// there runs from where it was built, not from where it was installed.
bool insideBuildFolder(std::string_view folder);

} // namespace virlo
