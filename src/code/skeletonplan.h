// What a skeleton is written from: each method of the plan with the name and parameters its
// function gets, its comment texts, and what the file needs besides (headers, imports, empty
// types); and the three writers that turn it into source text.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "code/skeleton.h"

namespace virlo {

struct SkeletonMethod {
    std::string planName;          // white space made single spaces
    std::string identifier;        // the function's name
    std::string parameters;        // as written when usable, otherwise "()"
    std::string droppedParameters; // as written when they could not be used; else empty
    bool renamed = false;          // identifier is not the name before the parentheses
    std::string summary;
    std::string procedure;
    std::vector<std::string> uses; // plan names, in link order, each once
};

struct SkeletonPlan {
    std::string projectName;
    std::string className; // Java's
    std::vector<SkeletonMethod> methods;
    std::set<std::string> includes; // C++ headers, Java imports
    std::set<std::string> newTypes; // declared empty so the parameters that name them compile
};

SkeletonPlan skeletonPlanOf(const Store& store, SkeletonLanguage language);

// The doc comment's lines: the summary, the uses, and what became of the plan's name.
std::vector<std::string> docLines(const SkeletonMethod& method);
// The comment that opens every skeleton.
std::string skeletonHeading(const SkeletonPlan& plan);
// What the body of a method fails with.
std::string notWrittenMessage(const SkeletonMethod& method);

std::string cppSkeleton(const SkeletonPlan& plan);
std::string pythonSkeleton(const SkeletonPlan& plan);
std::string javaSkeleton(const SkeletonPlan& plan);

} // namespace virlo
