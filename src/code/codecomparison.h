// The plan held against the code: planned methods with no definition, definitions the plan
// lacks, planned uses the code does not make, calls the plan does not show, and methods whose
// parameters differ; and the report of them as an HTML page or a text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "code/callresolution.h"
#include "code/codemodel.h"

namespace virlo {

struct App;
class Store;

struct ComparisonEntry {
    std::string name;   // the method, or "user → used" for a use or call
    std::string detail; // what differs, when more than the name says
    std::string file;   // where in the code; empty for what only the plan has
    int line = 0;
    int cell = -1; // the plan's cell the entry names (the user of a use), or -1
};

struct CodeComparison {
    std::vector<ComparisonEntry> missingDefinitions;   // planned, not defined
    std::vector<ComparisonEntry> unplannedDefinitions; // defined, not planned
    std::vector<ComparisonEntry> unmadeUses;           // planned uses the code does not make
    std::vector<ComparisonEntry> unplannedCalls;       // calls the plan does not show
    std::vector<ComparisonEntry> differingParameters;  // matched, parameters differ
    std::vector<int> missingCells;                     // the cells of missingDefinitions, ascending

    std::int64_t plannedMethods = 0;  // cells with a name
    std::int64_t unresolvedCalls = 0; // calls the code makes of names it does not define
    std::int64_t ambiguousCalls = 0;  // calls of names several definitions share
    bool allMatch() const;
};

// A plan method matches the definitions its name before the parentheses names: by the whole
// qualified name when it is qualified, otherwise by the definitions' last name part. Of those,
// the ones with equal parameters are the method's when there are any (one overload planned
// leaves the others unplanned); otherwise all of them are, and the parameters differ.
CodeComparison compareWithCode(const Store& store, const CodeTree& tree);
// The same with the calls already resolved.
CodeComparison compareWithCode(const Store& store, const CodeTree& tree,
                               const ResolvedCalls& calls);

// The report as a page in the plan's font and colours, and as text (UTF-8, LF).
std::string comparisonHtml(const App& app, const CodeComparison& comparison, const CodeTree& tree);
std::string comparisonText(const CodeComparison& comparison, const CodeTree& tree);

} // namespace virlo
