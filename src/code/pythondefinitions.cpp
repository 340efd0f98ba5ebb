/*
 * Tells what a Python syntax node means: a function or class definition, a call, or nothing of
 * interest. PythonRules decides by node type and leaves most of the field reading to shared
 * helpers. A function's comment comes from the docstring in its body, so the comments standing
 * before it are ignored.
 */
#include "code/doccomments.h"
#include "code/languagerules.h"

namespace virlo {

namespace {

using Kind = NodeMeaning::Kind;

// The string standing first in a body, before any other statement: its docstring.
std::string docstringOf(TSNode body, const SyntaxTree& tree) {
    for (uint32_t i = 0, n = ts_node_named_child_count(body); i < n; ++i) {
        const TSNode statement = ts_node_named_child(body, i);
        if (isType(statement, "comment"))
            continue;
        // Only a statement holding a single expression can be a docstring, and the test below it
        // wants a plain string: two literals side by side parse as concatenated_string and give
        // none.
        if (!isType(statement, "expression_statement") || ts_node_named_child_count(statement) != 1)
            return {};
        const TSNode string = ts_node_named_child(statement, 0);
        return isType(string, "string") ? docstringComment(tree.textOf(string)) : std::string{};
    }
    return {};
}

class PythonRules final : public LanguageRules {
public:
    PythonRules() : LanguageRules(".", true) {}

    NodeMeaning meaningOf(TSNode node, const SyntaxTree& tree,
                          const LeadingComments&) const override {
        const std::string_view type = ts_node_type(node);
        if (type == "function_definition") {
            NodeMeaning meaning = definitionFromFields(node, tree);
            if (meaning.kind == Kind::Definition)
                meaning.comment = docstringOf(field(node, "body"), tree);
            return meaning;
        }
        if (type == "class_definition")
            return classFromFields(node, tree);
        if (type == "call") {
            // "f(x)" gives the name f alone, and "a.b.f(x)" the name f with the qualifier "a.b".
            // Any other callee, as in "f()(x)", falls through to the empty meaning.
            const TSNode function = field(node, "function");
            if (isType(function, "identifier"))
                return {Kind::Call, std::string(tree.textOf(function))};
            if (isType(function, "attribute")) {
                const std::string_view name = fieldText(function, "attribute", tree);
                if (name.empty())
                    return {};
                NodeMeaning meaning{Kind::Call, std::string(name)};
                meaning.qualifier = oneSpaced(fieldText(function, "object", tree));
                return meaning;
            }
        }
        return {};
    }
    bool isComment(TSNode node) const override { return isType(node, "comment"); }
};

} // namespace

const LanguageRules& pythonRules() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PythonRules rules;
    return rules;
}

} // namespace virlo
