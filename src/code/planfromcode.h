// A plan made from code: one method per definition of a code tree, one link per distinct call
// between them, a colour per file, and the board laid out by its links.
#pragma once

#include <cstdint>
#include <string>

#include "code/codemodel.h"

namespace virlo {

struct App;

struct ImportReport {
    CodeReadCounts counts;
    std::int64_t methods = 0;
    std::int64_t links = 0;
    std::int64_t unresolvedCalls = 0;
    std::int64_t ambiguousCalls = 0;
    // A sentence saying why the board was not laid out by its links (it could not be, or its
    // layout was cancelled), its cells then standing in a grid; empty when it was.
    std::string notLaidOut;
};

// Replaces the plan in app's store with the tree's (the project named after its folder),
// lays the board out and draws it; the project is left unsaved and unnamed. The layout lets
// events run, and stops when the toolkit's progress window has been cancelled.
ImportReport putCodeTreeInPlan(App& app, const CodeTree& tree);

// The counts in Norwegian, one per line, as the program and the importer tell them.
std::string importReportText(const ImportReport& report);

} // namespace virlo
