#include "code/comparecommand.h"

#include "app/app.h"
#include "code/codecomparison.h"
#include "code/codereader.h"

namespace virlo {
namespace {

// The code under folder, read under the progress window with "Avbryt"; nullopt when it was
// cancelled or could not be read (the user told why).
std::optional<CodeTree> readCodeWithProgress(App& app, const std::string& folder) {
    Toolkit& toolkit = app.toolkit;
    CodeReadOptions options;
    options.progress = [&toolkit](std::int64_t done, std::int64_t total) {
        toolkit.progress(done, total);
    };
    options.cancelled = [&toolkit] { return toolkit.progressCancelled(); };
    std::string reason;
    toolkit.beginCancellableProgress("Leser koden …");
    std::optional<CodeTree> tree = readCodeTree(folder, options, &reason);
    toolkit.endProgress();
    // A cancel leaves no reason: the user knows.
    if (!tree && !reason.empty())
        toolkit.messageBox("Koden i mappen '" + folder + "' kunne ikke leses.\n" + reason, "",
                           MessageIcon::Critical, MessageButtons::Ok);
    return tree;
}

} // namespace

void comparePlanWithCode(App& app) {
    const std::optional<std::string> folder = app.toolkit.folderDialog("Sammenlign med kode");
    if (!folder)
        return;
    const std::optional<CodeTree> tree = readCodeWithProgress(app, *folder);
    if (!tree)
        return;
    const CodeComparison comparison = compareWithCode(app.store, *tree);
    if (app.windows.showComparison)
        app.windows.showComparison(comparisonHtml(app, comparison, *tree), comparison.missingCells);
}

} // namespace virlo
