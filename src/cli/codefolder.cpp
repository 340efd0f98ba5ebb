#include "cli/codefolder.h"

#include "cli/headlesstoolkit.h"
#include "code/codereader.h"
#include "core/paths.h"

namespace virlo {

std::optional<CodeTree> readCodeFolder(const std::string& folder,
                                       const std::vector<CodeLanguage>& languages) {
    const std::string closed =
        !folder.empty() && folder.back() == kFolderSeparator ? folder : folder + kFolderSeparator;
    CodeReadOptions options;
    options.languages = languages;
    std::string reason;
    std::optional<CodeTree> tree = readCodeTree(closed, options, &reason);
    if (!tree)
        printError("Koden i mappen '" + folder + "' kan ikke leses. " + reason);
    return tree;
}

} // namespace virlo
