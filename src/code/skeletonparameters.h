// Whether a parameter list from a plan's method name can stand in a skeleton as written: parsed
// by tree-sitter in a small wrapper, and only the forms the compiler is sure to take; with what
// the list needs from elsewhere (headers, imports, types the plan names but nobody defines).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "code/skeleton.h"
#include "code/syntaxtree.h"

namespace virlo {

struct ParameterCheck {
    bool usable = false;
    int count = 0;                  // parameters, for overloads
    std::set<std::string> includes; // C++ headers ("<string>") or Java imports ("java.util.List")
    std::set<std::string> newTypes; // plain type names to declare as empty types
};

// parameters is the list with its parentheses, every run of white space one space.
ParameterCheck checkParameters(std::string_view parameters, SkeletonLanguage language);

// One per language, in their own files.
ParameterCheck checkCppParameters(std::string_view parameters);
ParameterCheck checkPythonParameters(std::string_view parameters);
ParameterCheck checkJavaParameters(std::string_view parameters);

// The Java types a skeleton knows, with the package to import them from (none for java.lang)
// and the number of type arguments they take.
struct JavaKnownType {
    const char* name;
    const char* package;
    int typeArguments;
};
const std::vector<JavaKnownType>& javaKnownTypes();

// A parameter list parsed in a small wrapper that makes it a function's, such as "void f" +
// list + ";". list() is the node of type listType that spans exactly the parameters, null
// when the parser met an error anywhere.
class WrappedParameters {
public:
    WrappedParameters(std::string_view before, std::string_view parameters, std::string_view after,
                      CodeLanguage language, std::string_view listType);
    WrappedParameters(const WrappedParameters&) = delete; // the tree reads text_ where it is
    WrappedParameters& operator=(const WrappedParameters&) = delete;

    const SyntaxTree& tree() const { return tree_; }
    TSNode list() const { return list_; }

private:
    std::string text_;
    SyntaxTree tree_;
    TSNode list_{};
};

std::string_view typeOf(TSNode node);
// The child in the given field, null when there is none.
TSNode fieldOf(TSNode node, std::string_view field);
// The node's named children, comments left out.
std::vector<TSNode> namedChildrenOf(TSNode node);

} // namespace virlo
