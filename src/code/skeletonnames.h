// Names in a code skeleton: the nearest identifier a language accepts for a plan's name, the
// words each language keeps for itself, and the numbered suffixes that keep names apart.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "code/skeleton.h"

namespace virlo {

// Whether word may not name a function, type or parameter of the skeleton: a keyword, a word
// the skeleton itself uses, or (in C++) a macro name of the standard headers.
bool isReservedWord(std::string_view word, SkeletonLanguage language);

// ASCII letters, digits and "_", and the Latin-1 letters (æøå, é, ß …), which all three
// languages take in names and none of them folds into another.
bool isIdentifier(std::string_view word, SkeletonLanguage language);

// Every run of other characters becomes one "_", none at either end; a leading digit gets a
// "_" before it; a reserved word gets one after it. Nothing left: fallback.
std::string nearestIdentifier(std::string_view name, SkeletonLanguage language,
                              std::string_view fallback = "metode");

// Hands out names so that no two functions clash: a name already given, or kept for a type,
// gets "_2", "_3" … In C++ and Java a function may share its name with others that take a
// different number of parameters, as overloads.
class SkeletonNames {
public:
    explicit SkeletonNames(bool overloads) : overloads_(overloads) {}
    void keep(const std::string& name) { kept_.insert(name); }
    std::string give(const std::string& wanted, int parameterCount);

private:
    bool isFree(const std::string& name, int parameterCount) const;
    bool overloads_;
    std::unordered_set<std::string> kept_;
    std::unordered_map<std::string, std::unordered_set<int>> given_;
    std::unordered_map<std::string, int> nextNumber_; // the next suffix to try for a name
};

} // namespace virlo
