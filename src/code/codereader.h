// Reading code with tree-sitter: every source file of C, C++, Python and Java under a folder,
// parsed on several threads, into the definitions it holds and the calls each makes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

// The language a file's ending names, or nullopt for one that is not read.
std::optional<CodeLanguage> languageOfPath(std::string_view path);

// The definitions of one source text, by line; hadErrors tells whether the parser had to
// recover from a syntax error.
std::vector<CodeDefinition> readSourceText(std::string_view text, CodeLanguage language,
                                           const std::string& file, bool* hadErrors = nullptr);

struct CodeReadOptions {
    std::vector<CodeLanguage> languages; // empty: all four
    // Told now and then how many of the files found have been read; may be empty.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Asked now and then; true stops the reading, which then gives nullopt. May be empty.
    std::function<bool()> cancelled;
};

// Every source file under folder (which ends with "/"), symbolic links inside the folder
// followed. Nullopt with a Norwegian reason when the folder cannot be read or the reading was
// cancelled (reason empty then).
std::optional<CodeTree> readCodeTree(const std::string& folder, const CodeReadOptions& options,
                                     std::string* reason = nullptr);

} // namespace virlo
