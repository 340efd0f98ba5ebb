/*
 * Runs the comparison command, from choosing a folder through reading and comparing its code to
 * showing the report; without a folder or a tree it ends early.
 */
#include "code/comparecommand.h"

#include "app/app.h"
#include "code/codecomparison.h"
#include "code/codereadprogress.h"

namespace virlo {

void comparePlanWithCode(App& app) {
    const std::optional<std::string> folder = app.toolkit.folderDialog("Sammenlign med kode");
    if (!folder || folder->empty())
        return;
    const std::optional<CodeTree> tree = readCodeTreeWithProgress(app, *folder);
    if (!tree)
        return;
    const CodeComparison comparison = compareWithCode(app.store, *tree);
    // Without a window function set, no report is built.
    if (app.windows.showComparison)
        app.windows.showComparison(comparisonHtml(app, comparison, *tree), comparison.missingCells);
}

} // namespace virlo
