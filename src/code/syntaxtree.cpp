/*
 * Turns source text into a tree-sitter tree with the grammar of its language. The SyntaxTree
 * constructor borrows this thread's parser for the language, made at first use, and owns the tree
 * that comes out, so the parser is free for the next text.
 */
#include "code/syntaxtree.h"

#include <cstdint>

extern "C" {
const TSLanguage* tree_sitter_c();
const TSLanguage* tree_sitter_cpp();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_java();
}

namespace virlo {

const TSLanguage* grammarOf(CodeLanguage language) {
    switch (language) {
    case CodeLanguage::C:
        return tree_sitter_c();
    case CodeLanguage::Cpp:
        return tree_sitter_cpp();
    case CodeLanguage::Python:
        return tree_sitter_python();
    case CodeLanguage::Java:
        return tree_sitter_java();
    }
    return tree_sitter_c();
}

namespace {

// A parser per thread and language: making one is cheap, but files are parsed by the
// thousand.
TSParser* parserFor(CodeLanguage language) {
    struct Parsers {
        TSParser* of[4] = {};
        ~Parsers() {
            for (TSParser* p : of)
                if (p)
                    ts_parser_delete(p);
        }
    };
    thread_local Parsers parsers;
    // The enum's value is the index, so the array needs a slot for each language.
    TSParser*& parser = parsers.of[static_cast<int>(language)];
    if (!parser) {
        parser = ts_parser_new();
        ts_parser_set_language(parser, grammarOf(language));
    }
    return parser;
}

} // namespace

// No old tree is passed, so each text is parsed from scratch. Its length must fit in 32 bits.
SyntaxTree::SyntaxTree(std::string_view text, CodeLanguage language)
    : text_(text),
      tree_(ts_parser_parse_string(parserFor(language), nullptr, text.data(),
                                   static_cast<std::uint32_t>(text.size()))) {}

} // namespace virlo
