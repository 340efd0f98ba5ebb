// The code under a folder named on the command line, read as the program reads it, for the
// importer and for the exporter's comparison.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

// folder (not empty) may be relative and lack its closing "/". Nullopt, said on standard
// error, when it cannot be read or holds no source file in the languages (empty: all four).
std::optional<CodeTree> readCodeFolder(const std::string& folder,
                                       const std::vector<CodeLanguage>& languages = {});

} // namespace virlo
