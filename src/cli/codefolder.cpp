#include "cli/codefolder.h"

#include <filesystem>

#include "cli/headlesstoolkit.h"
#include "code/codereader.h"
#include "core/paths.h"

namespace virlo {

std::optional<CodeTree> readCodeFolder(const std::string& folder,
                                       const std::vector<CodeLanguage>& languages) {
    // The whole path without "." or "..", as the program's folder dialog gives it: the plan is
    // named after its last part (which "." is not), and the plan and the report show it.
    const std::string whole = std::filesystem::path(absolutePath(folder)).lexically_normal();
    const std::string closed = whole.back() == kFolderSeparator ? whole : whole + kFolderSeparator;
    CodeReadOptions options;
    options.languages = languages;
    std::string reason;
    std::optional<CodeTree> tree = readCodeTree(closed, options, &reason);
    if (!tree)
        printError(reason.empty() ? "Koden i mappen '" + folder + "' kan ikke leses." : reason);
    return tree;
}

} // namespace virlo
