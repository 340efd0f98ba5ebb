// A source text parsed by tree-sitter in one of the four grammars: the tree owned, its root,
// the text of a node and whether the parser met a syntax error.
#pragma once

#include <memory>
#include <string_view>

#include <tree_sitter/api.h>

#include "code/codemodel.h"

namespace virlo {

// The grammar of language, compiled in from its generated parser.
const TSLanguage* grammarOf(CodeLanguage language);

class SyntaxTree {
public:
    // Parses text, which must outlive the tree.
    SyntaxTree(std::string_view text, CodeLanguage language);

    TSNode root() const { return ts_tree_root_node(tree_.get()); }
    std::string_view text() const { return text_; }
    std::string_view textOf(TSNode node) const {
        return text_.substr(ts_node_start_byte(node), ts_node_end_byte(node) - ts_node_start_byte(node));
    }
    // Whether the parser had to recover anywhere: an error or a missing node.
    bool hasErrors() const { return ts_node_has_error(root()); }

private:
    struct TreeDeleter {
        void operator()(TSTree* tree) const { ts_tree_delete(tree); }
    };
    std::string_view text_;
    std::unique_ptr<TSTree, TreeDeleter> tree_;
};

} // namespace virlo
