#include "code/codereadprogress.h"

#include "app/app.h"
#include "code/codereader.h"

namespace virlo {

std::optional<CodeTree> readCodeTreeWithProgress(App& app, const std::string& folder) {
    Toolkit& toolkit = app.toolkit;
    CodeReadOptions options;
    options.progress = [&toolkit](std::int64_t done, std::int64_t total) {
        toolkit.progress(done, total);
    };
    // The bar lets the windows repaint and takes the press on "Avbryt"; running every pending
    // event here would let a click or a key start another command in the middle of this one.
    options.cancelled = [&toolkit] { return toolkit.progressCancelled(); };
    std::string reason;
    toolkit.beginCancellableProgress("Leser koden …");
    std::optional<CodeTree> tree = readCodeTree(folder, options, &reason);
    // "Avbryt" pressed after the reading last asked still stops the command.
    const bool cancelled = toolkit.progressCancelled();
    toolkit.endProgress();
    if (cancelled)
        return std::nullopt;
    if (!tree && !reason.empty())
        toolkit.messageBox(reason, "", MessageIcon::Critical, MessageButtons::Ok);
    // A folder without code is the wrong folder more likely than one meant: a plan of nothing,
    // or a list of every method as missing, would say nothing.
    if (tree && tree->counts.filesRead == 0) {
        toolkit.messageBox("Mappen «" + tree->folder +
                               "» har ingen kildefiler i C, C++, Python eller Java.",
                           "", MessageIcon::Exclamation, MessageButtons::Ok);
        return std::nullopt;
    }
    return tree;
}

} // namespace virlo
