#include "code/callresolution.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "code/planmethodname.h"

namespace virlo {

namespace {

using Candidates = std::vector<int>;

// The parts of a qualified name or a call's qualifier, split at "::", "." and "->".
std::vector<std::string_view> partsOf(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < name.size();) {
        const size_t separator = name.compare(i, 2, "::") == 0 || name.compare(i, 2, "->") == 0 ? 2
                                 : name[i] == '.'                                               ? 1
                                                                                                : 0;
        if (separator == 0) {
            ++i;
            continue;
        }
        parts.push_back(name.substr(start, i - start));
        i += separator;
        start = i;
    }
    parts.push_back(name.substr(start));
    return parts;
}

// Whether the shorter of the two runs of parts ends the other: "Store" and "virlo::Store"
// name the same class, as an out-of-class definition may write it either way.
bool endsAlike(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 1; k <= n; ++k)
        if (a[a.size() - k] != b[b.size() - k])
            return false;
    return true;
}

std::string keyOf(std::string_view where, std::string_view name) {
    std::string key;
    key.reserve(where.size() + name.size() + 1);
    key.append(where).append(1, '\x1f').append(name);
    return key;
}

bool namesTheObject(std::string_view part) {
    return part == "self" || part == "this";
}

// The C++ standard library is never among the definitions read, while its names ("find",
// "swap", "move") often are.
bool namesTheStandardLibrary(const std::vector<std::string_view>& qualifier) {
    return qualifier.front() == "std" ||
           (qualifier.front().empty() && qualifier.size() > 1 && qualifier[1] == "std");
}

bool namesTheBase(std::string_view qualifier) {
    return qualifier == "super" || qualifier == "super()";
}

// The definitions found by the last part of their names, within a class, a file, or the
// whole tree.
class DefinitionIndex {
public:
    explicit DefinitionIndex(const std::vector<CodeDefinition>& definitions)
        : definitions_(definitions) {
        for (const CodeDefinition& definition : definitions)
            if (definition.language == CodeLanguage::Python)
                pythonFunctions_.insert(keyOf(definition.file, definition.qualifiedName));
        for (int i = 0; i < static_cast<int>(definitions.size()); ++i) {
            const CodeDefinition& definition = definitions[i];
            const std::string name(lastNamePart(definition.qualifiedName));
            inTree_[name].push_back(i);
            inFile_[keyOf(definition.file, name)].push_back(i);
            if (!definition.scope.empty()) {
                const std::string_view scopeName = lastNamePart(definition.scope);
                inScope_[scopeKeyOf(definition, name)].push_back(i);
                inClassNamed_[keyOf(scopeName, name)].push_back(i);
                classNames_.insert(std::string(scopeName));
            }
            if (definition.language == CodeLanguage::Python && !isPythonMethod(definition)) {
                functionsInTree_[name].push_back(i);
                functionsInFile_[keyOf(definition.file, name)].push_back(i);
            }
        }
    }

    // What a call of caller reaches: the candidates of the first level that has any, some of
    // them put in narrowed.
    std::span<const int> candidates(int caller, const CodeCall& call, Candidates& narrowed) const {
        const CodeDefinition& from = definitions_[caller];
        const std::vector<std::string_view> qualifier = partsOf(call.qualifier);
        if (from.language == CodeLanguage::Cpp && namesTheStandardLibrary(qualifier))
            return {};
        if (!call.qualifier.empty() && !namesTheObject(qualifier.back()) &&
            classNames_.count(std::string(qualifier.back())))
            return inClass(qualifier, call.name, narrowed);
        if (namesTheBase(call.qualifier)) {
            // The method overridden: one of the name, but never the caller's own.
            for (const Candidates* found :
                 {find(inFile_, keyOf(from.file, call.name)), find(inTree_, call.name)}) {
                narrowed.clear();
                if (found)
                    std::ranges::copy_if(*found, std::back_inserter(narrowed),
                                         [&](int i) { return i != caller; });
                if (!narrowed.empty())
                    return narrowed;
            }
            return {};
        }
        // In Python a plain name never reaches a method, only functions: those of the module,
        // or those nested in the function the caller is nested in.
        const bool plainPython = from.language == CodeLanguage::Python && call.qualifier.empty();
        const bool inScope = !from.scope.empty() && !(plainPython && isPythonMethod(from));
        for (const Candidates* found :
             {inScope ? find(inScope_, scopeKeyOf(from, call.name)) : nullptr,
              find(plainPython ? functionsInFile_ : inFile_, keyOf(from.file, call.name)),
              find(plainPython ? functionsInTree_ : inTree_, call.name)})
            if (found)
                return *found;
        return {};
    }

private:
    // The key of a definition's class level: a Python class lives in its module, while a C++
    // class's members may stand in any file.
    static std::string scopeKeyOf(const CodeDefinition& definition, std::string_view name) {
        if (definition.language == CodeLanguage::Python)
            return keyOf(keyOf(definition.file, definition.scope), name);
        return keyOf(definition.scope, name);
    }

    // Whether a Python definition stands in a class rather than at the top of its module or
    // in a function.
    bool isPythonMethod(const CodeDefinition& definition) const {
        return !definition.scope.empty() &&
               !pythonFunctions_.count(keyOf(definition.file, definition.scope));
    }

    const Candidates& inClass(const std::vector<std::string_view>& qualifier,
                              const std::string& name, Candidates& narrowed) const {
        narrowed.clear();
        if (const Candidates* found = find(inClassNamed_, keyOf(qualifier.back(), name)))
            for (int i : *found)
                if (endsAlike(partsOf(definitions_[i].scope), qualifier))
                    narrowed.push_back(i);
        return narrowed;
    }

    static const Candidates* find(const std::unordered_map<std::string, Candidates>& map,
                                  const std::string& key) {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }

    const std::vector<CodeDefinition>& definitions_;
    std::unordered_map<std::string, Candidates> inTree_;
    std::unordered_map<std::string, Candidates> inFile_;
    std::unordered_map<std::string, Candidates> inScope_;
    std::unordered_map<std::string, Candidates> inClassNamed_;
    std::unordered_set<std::string> classNames_;
    std::unordered_map<std::string, Candidates> functionsInTree_; // Python's, methods left out
    std::unordered_map<std::string, Candidates> functionsInFile_;
    std::unordered_set<std::string> pythonFunctions_; // by file and qualified name
};

} // namespace

ResolvedCalls resolveCalls(const CodeTree& tree) {
    const std::vector<CodeDefinition>& definitions = tree.definitions;
    ResolvedCalls resolved;
    resolved.calls.resize(definitions.size());
    const DefinitionIndex index(definitions);
    // The caller that last took each target, so each target is taken once per caller.
    std::vector<int> takenBy(definitions.size(), -1);
    Candidates narrowed;
    for (int caller = 0; caller < static_cast<int>(definitions.size()); ++caller) {
        for (const CodeCall& call : definitions[caller].calls) {
            const std::span<const int> found = index.candidates(caller, call, narrowed);
            if (found.empty()) {
                ++resolved.unresolved;
                continue;
            }
            if (found.size() > 1) {
                ++resolved.ambiguous;
                continue;
            }
            const int target = found.front();
            // A recursive call is resolved, but the board has no link from a cell to itself.
            if (target == caller || takenBy[target] == caller)
                continue;
            takenBy[target] = caller;
            resolved.calls[caller].push_back({target, call.line});
        }
    }
    return resolved;
}

} // namespace virlo
