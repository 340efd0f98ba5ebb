#include "code/codereader.h"

namespace virlo {

std::optional<CodeLanguage> languageOfPath(std::string_view) {
    return std::nullopt; // TODO(reader)
}

std::vector<CodeDefinition> readSourceText(std::string_view, CodeLanguage, const std::string&,
                                           bool*) {
    return {}; // TODO(reader)
}

std::optional<CodeTree> readCodeTree(const std::string& folder, const CodeReadOptions&,
                                     std::string*) {
    CodeTree tree;
    tree.folder = folder;
    return tree; // TODO(reader)
}

} // namespace virlo
