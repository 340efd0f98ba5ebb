#include <cctype>
#include <string>

#include "code/doccomments.h"
#include "code/languagerules.h"

namespace virlo {

namespace {

using Kind = NodeMeaning::Kind;

// A name as the declarator or the call writes it, its parts joined with "::" and their
// template arguments left out, so that "Box<T>::put" is the same class's as "Box::put".
std::string declaredName(TSNode node, const SyntaxTree& tree) {
    const std::string_view type = ts_node_type(node);
    if (type == "qualified_identifier") {
        const TSNode scope = field(node, "scope");
        const TSNode name = field(node, "name");
        if (ts_node_is_null(name))
            return oneSpaced(tree.textOf(node));
        std::string last = declaredName(name, tree);
        return ts_node_is_null(scope) ? last : declaredName(scope, tree) + "::" + last;
    }
    if (type == "dependent_name" && ts_node_named_child_count(node) > 0)
        return declaredName(ts_node_named_child(node, 0), tree); // "template f<T>"
    if (type == "template_type" || type == "template_function" || type == "template_method") {
        const TSNode name = field(node, "name");
        if (!ts_node_is_null(name))
            return declaredName(name, tree);
    }
    std::string name = oneSpaced(tree.textOf(node));
    if (type == "destructor_name")
        std::erase(name, ' ');
    if (type == "operator_name" && name.size() > 9 && name[8] == ' ' &&
        !std::isalpha(static_cast<unsigned char>(name[9]))) {
        // "operator ==" as "operator==", while "operator new" keeps its space.
        name.erase(8, 1);
        std::erase(name, ' ');
    }
    return name;
}

std::string lastPart(const std::string& name) {
    const size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

// The declarator that holds the name and the parameters: the innermost function declarator,
// as a function returning a pointer to a function has two.
TSNode functionDeclarator(TSNode declarator) {
    TSNode found{};
    for (TSNode node = declarator; !ts_node_is_null(node);) {
        if (isType(node, "function_declarator") || isType(node, "abstract_function_declarator"))
            found = node;
        node = isType(node, "parenthesized_declarator") ? ts_node_named_child(node, 0)
                                                        : field(node, "declarator");
    }
    return found;
}

class CRules final : public LanguageRules {
public:
    explicit CRules(bool cpp) : LanguageRules("::", false), cpp_(cpp) {}

    NodeMeaning meaningOf(TSNode node, const SyntaxTree& tree,
                          const LeadingComments& comments) const override {
        const std::string_view type = ts_node_type(node);
        if (type == "function_definition")
            return definition(node, tree, comments);
        if (type == "call_expression")
            return call(node, tree);
        if (type == "template_declaration")
            return {Kind::PassesComments};
        if (cpp_ && (type == "class_specifier" || type == "struct_specifier" ||
                     type == "union_specifier")) {
            const TSNode name = field(node, "name");
            // An unnamed struct's members belong to the one it stands in.
            if (ts_node_is_null(name) || ts_node_is_null(field(node, "body")))
                return {};
            return {Kind::Class, declaredName(name, tree)};
        }
        return {};
    }
    bool isComment(TSNode node) const override { return isType(node, "comment"); }

private:
    static NodeMeaning definition(TSNode node, const SyntaxTree& tree,
                                  const LeadingComments& comments) {
        const TSNode body = field(node, "body");
        const TSNode declarator = field(node, "declarator");
        // "= default" and "= delete" have no body: nothing is written there.
        if (ts_node_is_null(body) || ts_node_is_null(declarator))
            return {};
        // "operator bool() const", in its class or out of it, declares no function: the cast
        // holds the parameters, and its name is all that stands before them.
        TSNode cast = declarator;
        while (isType(cast, "qualified_identifier"))
            cast = field(cast, "name");
        const bool isCast = isType(cast, "operator_cast");
        const TSNode function = functionDeclarator(isCast ? cast : declarator);
        const TSNode parameters = field(function, "parameters");
        const TSNode named = field(function, "declarator");
        if (ts_node_is_null(function) || ts_node_is_null(parameters) ||
            (!isCast && ts_node_is_null(named)))
            return {};
        NodeMeaning meaning{Kind::Definition};
        if (isCast) {
            const uint32_t start = ts_node_start_byte(declarator);
            meaning.name =
                oneSpaced(tree.text().substr(start, ts_node_start_byte(parameters) - start));
        } else {
            meaning.name = declaredName(named, tree);
        }
        meaning.parameters = oneSpaced(tree.textOf(parameters));
        meaning.comment = commentText(comments.all);
        // A constructor's initialisers call as much as its body does.
        for (uint32_t i = 0, n = ts_node_named_child_count(node); i < n; ++i) {
            const TSNode child = ts_node_named_child(node, i);
            if (isType(child, "field_initializer_list"))
                meaning.inner.push_back(child);
        }
        meaning.inner.push_back(body);
        return meaning;
    }

    static NodeMeaning call(TSNode node, const SyntaxTree& tree) {
        const TSNode function = field(node, "function");
        if (ts_node_is_null(function))
            return {};
        const std::string_view type = ts_node_type(function);
        NodeMeaning meaning{Kind::Call};
        if (type == "identifier" || type == "qualified_identifier" || type == "template_function") {
            const std::string name = declaredName(function, tree);
            meaning.name = lastPart(name);
            if (name.size() > meaning.name.size())
                meaning.qualifier = name.substr(0, name.size() - meaning.name.size() - 2);
        } else if (type == "field_expression") {
            const TSNode member = field(function, "field");
            if (ts_node_is_null(member))
                return {};
            meaning.name = lastPart(declaredName(member, tree));
            meaning.qualifier = oneSpaced(fieldText(function, "argument", tree));
        } else {
            return {}; // through a pointer, a lambda or what a call gave: no name to follow
        }
        return meaning;
    }

    bool cpp_;
};

} // namespace

const LanguageRules& cRules() {
    static const CRules rules(false);
    return rules;
}

const LanguageRules& cppRules() {
    static const CRules rules(true);
    return rules;
}

} // namespace virlo
