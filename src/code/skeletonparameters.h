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

// The node of type listType that spans exactly [start, start + length) of the tree's text, the
// parameter list of the wrapper it was parsed in; null when the parser met an error anywhere.
TSNode wrappedParameterList(const SyntaxTree& tree, size_t start, size_t length,
                            std::string_view listType);
std::string_view typeOf(TSNode node);
// The child in the given field, null when there is none.
TSNode fieldOf(TSNode node, std::string_view field);
// The node's named children, comments left out.
std::vector<TSNode> namedChildrenOf(TSNode node);

} // namespace virlo
