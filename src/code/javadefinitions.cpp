#include "code/doccomments.h"
#include "code/languagerules.h"

namespace virlo {

namespace {

using Kind = NodeMeaning::Kind;

bool hasClassBody(TSNode creation) {
    for (uint32_t i = ts_node_named_child_count(creation); i > 0; --i)
        if (isType(ts_node_named_child(creation, i - 1), "class_body"))
            return true;
    return false;
}

class JavaRules final : public LanguageRules {
public:
    JavaRules() : LanguageRules(".", false) {}

    NodeMeaning meaningOf(TSNode node, const SyntaxTree& tree,
                          const LeadingComments& comments) const override {
        const std::string_view type = ts_node_type(node);
        if (type == "method_declaration" || type == "constructor_declaration") {
            // An abstract method, or one of an interface without a default, has no body.
            NodeMeaning meaning = definitionFromFields(node, tree);
            if (meaning.kind == Kind::Definition && comments.last.starts_with("/**"))
                meaning.comment = commentText(comments.last);
            return meaning;
        }
        if (type == "class_declaration" || type == "interface_declaration" ||
            type == "enum_declaration" || type == "record_declaration" ||
            type == "annotation_type_declaration")
            return classFromFields(node, tree);
        // An anonymous class's methods, and those of an enum constant's body, have no name to
        // be found by: what they call, the method they stand in calls.
        if ((type == "object_creation_expression" && hasClassBody(node)) ||
            (type == "enum_constant" && !ts_node_is_null(field(node, "body"))))
            return {Kind::AnonymousClass};
        if (type == "method_invocation") {
            NodeMeaning meaning{Kind::Call, std::string(fieldText(node, "name", tree))};
            if (meaning.name.empty())
                return {};
            meaning.qualifier = oneSpaced(fieldText(node, "object", tree));
            return meaning;
        }
        return {};
    }
    bool isComment(TSNode node) const override {
        return isType(node, "line_comment") || isType(node, "block_comment");
    }
};

} // namespace

const LanguageRules& javaRules() {
    static const JavaRules rules;
    return rules;
}

} // namespace virlo
