// One walk over a syntax tree that finds the definitions and the calls in their bodies, led
// by what a language's rules make of each node: a class, a definition, a call or nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "code/codemodel.h"
#include "code/syntaxtree.h"

namespace virlo {

// The comments standing right above a node, no blank line between, the first alone on its
// line; empty when there are none.
struct LeadingComments {
    std::string_view all;  // from the first comment's start to the last one's end
    std::string_view last; // the last comment alone
};

// What a language's rules make of one node of its tree.
struct NodeMeaning {
    enum class Kind {
        Other,          // its children are walked as they come
        Class,          // name: definitions inside are qualified with it
        Definition,     // name, parameters, comment; inner: where its calls stand
        Call,           // name, qualifier
        AnonymousClass, // its methods are not definitions; their calls are the enclosing one's
        PassesComments, // a wrapper whose comments belong to the definition inside it
    };
    NodeMeaning() = default;
    NodeMeaning(Kind kind, std::string name = {}, std::string parameters = {})
        : kind(kind), name(std::move(name)), parameters(std::move(parameters)) {}

    Kind kind = Kind::Other;
    std::string name;
    std::string parameters;
    std::string qualifier;
    std::string comment;
    std::vector<TSNode> inner;
};

class LanguageRules {
public:
    // separator: "::" or ".", between a qualified name's parts. definitionsNest: whether a
    // definition's own name qualifies the definitions inside it (Python's nested functions), or
    // those stand at the level of the one they are in.
    LanguageRules(std::string_view separator, bool definitionsNest)
        : separator_(separator), definitionsNest_(definitionsNest) {}
    virtual ~LanguageRules() = default;

    // comments: those right above node, or above the wrapper it stands in.
    virtual NodeMeaning meaningOf(TSNode node, const SyntaxTree& tree,
                                  const LeadingComments& comments) const = 0;
    virtual bool isComment(TSNode node) const = 0;
    std::string_view separator() const { return separator_; }
    bool definitionsNest() const { return definitionsNest_; }

private:
    std::string_view separator_;
    bool definitionsNest_;
};

// The definitions of tree in the order they start, each with the calls inside it that no
// definition nested in it holds.
std::vector<CodeDefinition> walkDefinitions(const SyntaxTree& tree, const LanguageRules& rules,
                                            const std::string& file, CodeLanguage language);

// A node's child in the named field: a null node when it has none, or is null itself.
TSNode field(TSNode node, const char* name);
// The text of a node's field, or empty when the node has none.
std::string_view fieldText(TSNode node, const char* field, const SyntaxTree& tree);
// Whether node is there and of that type.
bool isType(TSNode node, std::string_view type);

// A definition from a node's fields "name", "parameters" and "body", its calls in the body;
// Other when one of them is missing (a method without a body is only declared).
NodeMeaning definitionFromFields(TSNode node, const SyntaxTree& tree);
// A class named by a node's field "name"; Other for one without a name.
NodeMeaning classFromFields(TSNode node, const SyntaxTree& tree);

} // namespace virlo
