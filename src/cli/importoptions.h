// The importer's command line: the folder of code, the plan file to write, and the languages
// read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

struct ImportOptions {
    std::string folder;                  // as given, with or without its closing "/"
    std::string output;                  // the plan file
    std::vector<CodeLanguage> languages; // empty: all four
    bool help = false;
    bool version = false;
};

// The options in args (without the program name), or nullopt with a Norwegian reason.
std::optional<ImportOptions> parseImportOptions(const std::vector<std::string>& args,
                                                std::string* reason);

// The text of --help.
std::string importUsage();

} // namespace virlo
