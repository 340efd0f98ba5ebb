// The plan held against the code: planned methods with no definition, definitions the plan
// lacks, planned uses the code does not make, calls the plan does not show, and methods whose
// parameters differ; and the report of them as an HTML page or a text.
#pragma once

#include <string>
#include <vector>

#include "code/codemodel.h"

namespace virlo {

struct App;
class Store;

struct ComparisonEntry {
    std::string name;   // the method, or "user → used" for a use or call
    std::string detail; // what differs, when more than the name says
    std::string file;   // where in the code; empty for what only the plan has
    int line = 0;
};

struct CodeComparison {
    std::vector<ComparisonEntry> missingDefinitions;    // planned, not defined
    std::vector<ComparisonEntry> unplannedDefinitions;  // defined, not planned
    std::vector<ComparisonEntry> unmadeUses;            // planned uses the code does not make
    std::vector<ComparisonEntry> unplannedCalls;        // calls the plan does not show
    std::vector<ComparisonEntry> differingParameters;   // matched, parameters differ
    std::vector<int> missingCells; // the cells of missingDefinitions, ascending
};

CodeComparison compareWithCode(const Store& store, const CodeTree& tree);

// The report as a page in the plan's font and colours, and as text (UTF-8, LF).
std::string comparisonHtml(const App& app, const CodeComparison& comparison,
                           const CodeTree& tree);
std::string comparisonText(const CodeComparison& comparison, const CodeTree& tree);

} // namespace virlo
