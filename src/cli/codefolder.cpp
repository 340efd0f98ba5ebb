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
    if (!tree) {
        printError(reason.empty() ? "Koden i mappen '" + folder + "' kan ikke leses." : reason);
        return std::nullopt;
    }
    // A folder without code is far more often a slip of the keyboard than a wish for an empty
    // plan or a plan with nothing defined, and what is written would replace a file.
    if (tree->counts.filesRead == 0) {
        printError("Mappen '" + folder + "' har ingen kildefiler i C, C++, Python eller Java" +
                   (languages.empty() ? "" : " i språkene --lang oppgir") +
                   "; ingenting ble skrevet.");
        return std::nullopt;
    }
    return tree;
}

} // namespace virlo
