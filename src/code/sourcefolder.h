// The source files under a folder, by path: symbolic links that stay inside it followed, those
// leading out or round in a loop counted, hidden folders (".git") left out, each file once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

struct SourceFile {
    std::string path;     // relative to the folder, with "/" between its parts
    std::string fullPath; // with the symbolic links on its way resolved
    CodeLanguage language = CodeLanguage::C;
    bool regular = true; // false for a device or a pipe, which are not read
};

struct SourceFiles {
    std::vector<SourceFile> files; // by path
    std::int64_t outsideLinks = 0; // links out of the folder, or round to a folder above them
    std::int64_t unreadable = 0;   // folders inside that could not be listed
};

// The files of the languages asked for (all four when none is). A ".h" is C++ when C++
// sources are among them, and C otherwise. Nullopt with a Norwegian reason when the folder
// itself cannot be read.
std::optional<SourceFiles> findSourceFiles(const std::string& folder,
                                           const std::vector<CodeLanguage>& languages,
                                           std::string* reason);

} // namespace virlo
