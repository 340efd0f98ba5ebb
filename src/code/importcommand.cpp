#include "code/importcommand.h"

#include "app/app.h"
#include "code/codereadprogress.h"
#include "code/planfromcode.h"
#include "files/projectcommands.h"
#include "files/recovery.h"

namespace virlo {
namespace {

constexpr const char* kTitle = "Importer plan fra kode";

// Nothing to make a plan of: said, and the plan on the board stays.
bool holdsDefinitions(App& app, const CodeTree& tree) {
    if (!tree.definitions.empty())
        return true;
    app.toolkit.messageBox("Kildefilene i mappen «" + tree.folder +
                               "» har ingen funksjoner eller metoder.",
                           "", MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

} // namespace

void importPlanFromCode(App& app) {
    const std::optional<std::string> folder = app.toolkit.folderDialog(kTitle);
    if (!folder || folder->empty())
        return;
    if (!mayStartAfresh(app))
        return;
    // Read in full before anything of the plan on the board is touched.
    const std::optional<CodeTree> tree = readCodeTreeWithProgress(app, *folder);
    if (!tree || !holdsDefinitions(app, *tree))
        return;
    // Laying out and drawing a big plan takes a while too; "Avbryt" then leaves the cells in a
    // grid, to be arranged later.
    app.toolkit.beginCancellableProgress("Lager planen …");
    const ImportReport report = putCodeTreeInPlan(app, *tree);
    app.toolkit.endProgress();
    // The plan that was on the board is given up; the new one is copied afresh when due.
    removeRecoveryCopy();
    app.toolkit.messageBox("Planen er laget av koden i «" + tree->folder + "».\n\n" +
                               importReportText(report),
                           kTitle, MessageIcon::None, MessageButtons::Ok);
}

} // namespace virlo
